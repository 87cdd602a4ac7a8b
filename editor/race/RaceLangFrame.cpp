/*
 * Runs the race's languages page, which has two list pairs. The first pair holds the languages
 * every member knows, stored in the race as DChosenLanguage objects flagged with kLanguageLocked.
 * The second pair holds bonus languages, stored as the race's available-language array. Both
 * source lists show every language in the database; a row's state 1 marks a language that cannot
 * be added, and a bonus row also counts as taken when the language is already automatic. Every
 * edit goes into the race at once and emits dataChanged. The help pane follows the last row
 * clicked or selected and is emptied by a click on empty space.
 */
#include "editor/race/RaceLangFrame.h"

#include "System/UIListItems.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DRace.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DLanguageInfo.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Factory that the page registry calls to build this page under the given parent.
RaceFrame* MakeLanguagePage(QWidget* parent) { return new RaceLangFrame(parent); }

const bool gLangRegistered = RacePages::Register(RacePages::kLanguage, &MakeLanguagePage);

// A language a member of the race cannot drop.
constexpr quint32 kLanguageLocked = 8;

// Rows that are not UIListViewGuidItem give a null guid, which empties the help pane wherever it
// is used.
QUuid RowGuid(QTreeWidgetItem* row)
{
    const auto* guidRow = dynamic_cast<UIListViewGuidItem*>(row);
    return guidRow != nullptr ? guidRow->GetGuid() : QUuid();
}

// Rows that are not UIListViewItem are reported as state 0.
int RowState(QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<UIListViewItem*>(row);
    return item != nullptr ? item->GetItemState() : 0;
}

// Rows of another type are left unchanged.
void SetRowState(QTreeWidgetItem* row, int state)
{
    if (auto* item = dynamic_cast<UIListViewItem*>(row))
        item->SetItemState(state);
}

// Returns the first selected row, or null when nothing is selected.
QTreeWidgetItem* LangSelected(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace

RaceLangFrame::RaceLangFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceLangFrameBase(parent, name, flags)
{
    Q_UNUSED(gLangRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceLangFrame::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(LangSelected(mToList)); });
    connect(mActionButtonGroup2, &QButtonGroup::idClicked, this, &RaceLangFrame::PerformAction2);
    ConnectRowChosen(mFromList2, this, [this](QTreeWidgetItem* current) { FromItem2Selected(current); });
    connect(mToList2, &QTreeWidget::itemSelectionChanged, this, [this] { ToItem2Selected(LangSelected(mToList2)); });
    // All four lists share one click handler and one event filter, installed on each viewport.
    for (QTreeWidget* list : {mFromList, mToList, mFromList2, mToList2}) {
        connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ItemHelp(item); });
        // A click beside the rows empties the help pane.
        list->viewport()->installEventFilter(this);
    }
}

bool RaceLangFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The loop finds which list's viewport got the release; the event is always passed on to the
    // base filter, so the list still handles it.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QTreeWidget* list : {mFromList, mToList, mFromList2, mToList2}) {
            if (watched != list->viewport())
                continue;
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The filter sits on the viewport, so the event position is already in the viewport
            // coordinates that itemAt expects.
            if (list->itemAt(mouse->position().toPoint()) == nullptr)
                ItemHelp(nullptr);
        }
    }
    return RaceLangFrameBase::eventFilter(watched, event);
}

void RaceLangFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    if (NeedsUpdate() && race != nullptr) {
        // Both source lists are filled from the same language table, keyed by its GUID column.
        Util::FillListViewWithGuidTable(mFromList, kTableInfoLanguage, FCString("GUID"));
        UpdateFromStates(mFromList);
        FillToList();
        Util::FillListViewWithGuidTable(mFromList2, kTableInfoLanguage, FCString("GUID"));
        UpdateFromStates(mFromList2);
        FillBonusList();
        SetNeedsUpdate(false);
    }
    // Buttons of both pairs are refreshed on every showing.
    UpdateButtons(mFromList, mToList);
    UpdateButtons(mFromList2, mToList2);
}

int RaceLangFrame::GetHelpId() { return DHelp::GetFrameHelpId(31); }

void RaceLangFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    if (!mHelpLanguage.isNull())
        DDatabase::GetHelpText(kTableInfoLanguage, mHelpLanguage, text);
    mHelpBrowser->setText(QString(text));
}

void RaceLangFrame::UpdateFromStates(QTreeWidget* fromList)
{
    // With no race the states are left as they were.
    if (mRace == nullptr)
        return;
    for (int i = 0; i < fromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = fromList->topLevelItem(i);
        const QUuid language = RowGuid(row);
        // Example: if language L is automatic and M is only a bonus, L gets state 1 in both lists,
        // while M gets 1 in mFromList2 and 0 in mFromList. A state is written only when it
        // differs.
        bool taken = mRace->GetLanguagePointer(language) != nullptr;
        if (fromList == mFromList2)
            taken = taken || mRace->HasAvailableLanguage(language);
        const int state = taken ? 1 : 0;
        if (RowState(row) != state)
            SetRowState(row, state);
    }
    Util::UpdateSelectionStatus(fromList);
}

void RaceLangFrame::FillToList()
{
    mToList->clear();
    if (mRace == nullptr)
        return;
    // The iterator must be reset before NextObject walks the race's languages; objects that are
    // not DChosenLanguage are skipped.
    mRace->InitializeIterator(DCharRaceBase::kIterateLanguages);
    FCObject* object = nullptr;
    while (mRace->NextObject(DCharRaceBase::kIterateLanguages, &object))
        if (auto* language = dynamic_cast<DChosenLanguage*>(object))
            AddLanguageRow(language);
}

void RaceLangFrame::FillBonusList()
{
    mToList2->clear();
    if (mRace == nullptr)
        return;
    // Rows follow the order of the race's array.
    FCArray<QUuid>& languages = mRace->GetAvailableLanguageArray();
    for (int i = 0; i < languages.GetSize(); ++i)
        AddBonusRow(languages.GetAt(i));
}

void RaceLangFrame::UpdateButtons(QTreeWidget* fromList, QTreeWidget* toList)
{
    QTreeWidgetItem* from = LangSelected(fromList);
    const bool canAdd = from != nullptr && RowState(from) == 0;
    const bool canRemove = LangSelected(toList) != nullptr;
    const bool canClear = toList->topLevelItemCount() > 0;
    if (fromList == mFromList) {
        mAddButton->setEnabled(canAdd);
        mRemoveButton->setEnabled(canRemove);
        mClearButton->setEnabled(canClear);
    } else {
        mAddButton2->setEnabled(canAdd);
        mRemoveButton2->setEnabled(canRemove);
        mClearButton2->setEnabled(canClear);
        // Add All is always enabled; with no row left at state 0 it adds nothing.
        mAddAllButton2->setEnabled(true);
    }
}

void RaceLangFrame::AddLanguageRow(DChosenLanguage* language)
{
    auto* row = new UIListViewGuidItem(mToList);
    row->SetGuid(language->GetLanguageGuid());
    // The text comes from the chosen language itself, not from a database lookup.
    row->setText(0, QString(language->GetLanguageDescription()));
}

void RaceLangFrame::AddBonusRow(const QUuid& language)
{
    auto* row = new UIListViewGuidItem(mToList2);
    row->SetGuid(language);
    DLanguageInfo info;
    // If the lookup fails the row has no name but keeps its guid, so Remove still works on it.
    if (DDatabase::GetInfo(kTableInfoLanguage, language, &info))
        row->setText(0, QString(info.GetLanguageName()));
}

void RaceLangFrame::PerformAction(int id)
{
    if (mRace != nullptr) {
        if (id == 0) {
            QTreeWidgetItem* from = LangSelected(mFromList);
            if (from != nullptr && RowState(from) == 0) {
                // The new language carries kLanguageLocked, so a member of the race cannot drop
                // it.
                FCRef<DChosenLanguage> language(new DChosenLanguage(RowGuid(from)));
                language->AddLanguageFlag(kLanguageLocked);
                mRace->AddLanguage(language.get());
                AddLanguageRow(language.get());
                SetRowState(from, 1);
                // Known automatically, it is no bonus language to choose.
                UpdateFromStates(mFromList2);
            }
        } else if (id == 1) {
            if (QTreeWidgetItem* row = LangSelected(mToList)) {
                mRace->RemoveLanguage(RowGuid(row));
                delete row;
                // Both source lists are re-marked, because a language that is no longer automatic
                // can be picked again as a bonus. The bonus list is not changed.
                UpdateFromStates(mFromList);
                UpdateFromStates(mFromList2);
            }
        } else if (id == 2) {
            // Clears the list and the race, then frees the rows in both source lists.
            mToList->clear();
            mRace->RemoveAllLanguages();
            UpdateFromStates(mFromList);
            UpdateFromStates(mFromList2);
        }
    }
    Util::UpdateSelectionStatus(mFromList);
    UpdateButtons(mFromList, mToList);
    UpdateButtons(mFromList2, mToList2);
    emit dataChanged();
}

// Needs a non-null mRace; both callers check it first. Setting the row's state to 1 keeps Add All
// from adding the same row twice.
void RaceLangFrame::AddBonus(QTreeWidgetItem* row)
{
    const QUuid language = RowGuid(row);
    mRace->AddAvailableLanguage(language);
    AddBonusRow(language);
    SetRowState(row, 1);
}

void RaceLangFrame::PerformAction2(int id)
{
    if (mRace != nullptr) {
        if (id == 0) {
            QTreeWidgetItem* from = LangSelected(mFromList2);
            if (from != nullptr && RowState(from) == 0)
                AddBonus(from);
        } else if (id == 1) {
            if (QTreeWidgetItem* row = LangSelected(mToList2)) {
                mRace->RemoveAvailableLanguage(RowGuid(row));
                delete row;
                UpdateFromStates(mFromList2);
            }
        } else if (id == 2) {
            mToList2->clear();
            mRace->RemoveAllAvailableLanguages();
            UpdateFromStates(mFromList2);
        } else {
            for (int i = 0; i < mFromList2->topLevelItemCount(); ++i)
                if (RowState(mFromList2->topLevelItem(i)) == 0)
                    AddBonus(mFromList2->topLevelItem(i));
        }
    }
    // Only the bonus source list's status is updated here; both button sets are still refreshed,
    // and dataChanged is emitted even when nothing changed.
    Util::UpdateSelectionStatus(mFromList2);
    UpdateButtons(mFromList, mToList);
    UpdateButtons(mFromList2, mToList2);
    emit dataChanged();
}

void RaceLangFrame::FromItemSelected(QTreeWidgetItem* item)
{
    // Each selection handler refreshes the buttons of its own pair, then points the help pane at
    // the row, or empties it for a null row.
    UpdateButtons(mFromList, mToList);
    SetHelpLanguage(RowGuid(item));
}

void RaceLangFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons(mFromList, mToList);
    SetHelpLanguage(RowGuid(item));
}

void RaceLangFrame::FromItem2Selected(QTreeWidgetItem* item)
{
    UpdateButtons(mFromList2, mToList2);
    SetHelpLanguage(RowGuid(item));
}

void RaceLangFrame::ToItem2Selected(QTreeWidgetItem* item)
{
    UpdateButtons(mFromList2, mToList2);
    SetHelpLanguage(RowGuid(item));
}

void RaceLangFrame::ItemHelp(QTreeWidgetItem* item) { SetHelpLanguage(RowGuid(item)); }

void RaceLangFrame::SetHelpLanguage(const QUuid& language)
{
    mHelpLanguage = language;
    ClearHelpText();
}
