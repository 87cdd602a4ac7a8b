/*
 * A character page for choosing a wizard's specialist school and prohibited schools, or a psion's
 * discipline. The upper pair of lists (mFromList to mToList) holds the one chosen school or
 * discipline, and the lower pair with mNumProhibited handles prohibited schools, for wizards only.
 * Each action writes through DHandBook or DCharacter, refills the count combo, recomputes every
 * row's greyed state through UpdateAllStates and emits dataChanged. Both hints probe other
 * prohibited counts by writing each one into the character in turn and then putting back the
 * stored number. The page registers its factory with CharPages during static initialisation.
 */
#include "editor/character/CharSchoolFrame.h"

#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "core/records/DDisciplineInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSchoolInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QLabel>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <memory>

namespace {

CharFrame* MakeSchoolPage(QWidget* parent) { return new CharSchoolFrame(parent); }
// Runs during static initialisation; the constructor names the flag in Q_UNUSED so the variable
// counts as used.
const bool gSchoolRegistered = CharPages::Register(CharPages::kSchools, &MakeSchoolPage);

// A row that is not a UIListViewGuidItem comes back null, and callers skip it.
UIListViewGuidItem* SchoolGuidRow(QTreeWidgetItem* item) { return dynamic_cast<UIListViewGuidItem*>(item); }

// The selected row of a single-selection list, or null.
UIListViewGuidItem* SchoolSelectedRow(QTreeWidget* view)
{
    const QList<QTreeWidgetItem*> rows = view->selectedItems();
    // The first selected row, or null when nothing is selected.
    return rows.isEmpty() ? nullptr : SchoolGuidRow(rows.first());
}

bool SchoolIsUsable(const UIListViewGuidItem* row)
{
    // Usable means present and not flagged StateUnusable; a null row is never usable.
    return row != nullptr && (row->GetItemState() & UIItemBase::StateUnusable) == 0;
}

// The Ids of "[types School Prohibited Selections]" a wizard may choose.
QList<int> AllowedProhibitedCounts(DCharacter* character)
{
    // Sorts the picked school by category. A picked school whose info cannot be read counts as
    // kOther, and a character with no school picked counts as kNone. The result lists the Ids from
    // 1 to 3 that the combo may offer.
    enum Specialist { kNone, kCategory1, kCategory2, kCategory3, kOther } specialist = kNone;
    if (character->HasPickedSchool()) {
        DSchoolInfo school;
        if (!DDatabase::GetInfo(kTableInfoSpellSchools, character->GetSchool(), &school))
            specialist = kOther;
        else
            specialist = school.GetCategory() == 1   ? kCategory1
                         : school.GetCategory() == 2 ? kCategory2
                         : school.GetCategory() == 3 ? kCategory3
                                                     : kOther;
    }
    // In game style 1, a category 3 or other school gets an empty list, which leaves the combo
    // empty. With no school picked, the list is {1, 2}.
    if (DDatabase::gameStyle == 1) {
        switch (specialist) {
        case kNone: return {1, 2};
        case kCategory1: return {1};
        case kCategory2: return {2};
        default: return {};
        }
    }
    switch (specialist) {
    case kCategory1: return {1};
    case kCategory2: {
        // Example: with a category 2 school, a highest prohibited category of 1 offers only {2}, 0
        // offers {1, 2}, and any value other than 0, 1 or 2 offers all three.
        const int highest = character->GetMaxSchoolProhibitedCategory();
        if (highest == 0)
            return {1, 2};
        if (highest == 1)
            return {2};
        if (highest == 2)
            return {1};
        return {1, 2, 3};
    }
    case kCategory3: {
        const int highest = character->GetMaxSchoolProhibitedCategory();
        if (highest == 2)
            return {2, 3};
        if (highest == 3)
            return {1, 3};
        return {1, 2, 3};
    }
    default: return {1, 2, 3};
    }
}

} // namespace

CharSchoolFrame::CharSchoolFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharSchoolFrameBase(parent, name, flags)
{
    Q_UNUSED(gSchoolRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharSchoolFrame::PerformAction);
    connect(mActionButtonGroup2, &QButtonGroup::idClicked, this, &CharSchoolFrame::PerformAction2);
    // The from lists react when a row is chosen, the to lists on selection change. value(0) passes
    // null when the selection is empty, which disables Remove.
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* item) { FromItemSelected(item); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->selectedItems().value(0)); });
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ItemHelp(item); });
    ConnectRowChosen(mFromList2, this, [this](QTreeWidgetItem* item) { FromItem2Selected(item); });
    connect(mToList2, &QTreeWidget::itemSelectionChanged, this, [this] { ToItem2Selected(mToList2->selectedItems().value(0)); });
    // Activated fires only on a user's choice, so setting the current index in
    // FillNumProhibitedCombo does not call NumProhibitedChanged.
    connect(mNumProhibited, &QComboBox::activated, this, &CharSchoolFrame::NumProhibitedChanged);
}

bool CharSchoolFrame::IsWizard() const { return mCharacter != nullptr && mCharacter->GetActiveClassId() == kClassWizard; }

bool CharSchoolFrame::IsPsion() const { return mCharacter != nullptr && mCharacter->GetActiveClassId() == kClassPsion; }

void CharSchoolFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (NeedsUpdate()) {
        RefreshPage();
        SetNeedsUpdate(false);
        FillNumProhibitedCombo();
        // The hint names an entry of the box, filled only now.
        UpdateSchoolHint();
    }
    // Runs on every call, whether the page was refreshed or not.
    UpdateChoiceButtons();
    UpdateProhibitedButtons();
}

void CharSchoolFrame::HandleChanges()
{
    // A character read again or reshaped is shown afresh; other changes wait for the page's
    // own refreshes.
    if (GetChangeFlags() & DCharacter::kChangeEverything)
        SetNeedsUpdate(true);
    ClearChangeFlags();
}

int CharSchoolFrame::GetHelpId() { return DHelp::GetFrameHelpId(10); }

void CharSchoolFrame::RefreshPage()
{
    // Wizard: one column, schools above, and the prohibited half filled and enabled. Psion:
    // disciplines with a nickname column, and the prohibited half disabled and cleared. Any other
    // class: the whole page is disabled and all four lists are emptied.
    if (IsWizard()) {
        mActionButtonGroupBox->setTitle(tr("School"));
        mFromList->headerItem()->setText(0, tr("School"));
        mToList->headerItem()->setText(0, tr("School"));
        if (mFromList->columnCount() > 1)
            mFromList->setColumnCount(1);
        FillChoiceList(kTableInfoSpellSchools);
        UpdateChoiceStates();
        FillChosenList();
        FillProhibitedList();
        UpdateProhibitedStates();
        FillProhibitedChosenList();
        setEnabled(true);
        mFromList2->setEnabled(true);
        mNumProhibited->setEnabled(true);
        mActionButtonGroupBox2->setEnabled(true);
        mToList2->setEnabled(true);
    } else if (IsPsion()) {
        mActionButtonGroupBox->setTitle(tr("Discipline"));
        mFromList->headerItem()->setText(0, tr("Discipline"));
        mToList->headerItem()->setText(0, tr("Discipline"));
        FillChoiceList(kTableInfoPsionDisciplines);
        // The nickname column is added only once and keeps its header from then on; the wizard
        // branch drops it again.
        if (mFromList->columnCount() < 2) {
            mFromList->setColumnCount(2);
            mFromList->headerItem()->setText(1, tr("Nickname"));
            mFromList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        }
        // A row whose discipline info cannot be read keeps an empty nickname.
        for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
            UIListViewGuidItem* row = SchoolGuidRow(mFromList->topLevelItem(i));
            DDisciplineInfo discipline;
            if (row != nullptr && DDatabase::GetInfo(kTableInfoPsionDisciplines, row->GetGuid(), &discipline))
                row->setText(1, discipline.GetNickname());
        }
        UpdateChoiceStates();
        FillChosenList();
        mFromList2->setEnabled(false);
        mNumProhibited->setEnabled(false);
        mActionButtonGroupBox2->setEnabled(false);
        mToList2->setEnabled(false);
        mFromList2->clear();
        mToList2->clear();
        setEnabled(true);
    } else {
        setEnabled(false);
        mToList->clear();
        mFromList->clear();
        mToList2->clear();
        mFromList2->clear();
    }
    // The lists were made anew: the help follows the row chosen now, if the page is shown (the
    // pane is shared with the other pages).
    if (!isHidden())
        ClearHelpText();
}

// Help follows the selected row of the choice list, else that of the chosen list, else ItemHelp
// gets null and the browser is emptied.
void CharSchoolFrame::ClearHelpText()
{
    UIListViewGuidItem* chosen = SchoolSelectedRow(mFromList);
    ItemHelp(chosen != nullptr ? chosen : SchoolSelectedRow(mToList));
}

void CharSchoolFrame::FillChoiceList(int table)
{
    Util::FillListViewWithGuidTable(mFromList, table, FCString(QStringLiteral("GUID")));
}

void CharSchoolFrame::UpdateChoiceStates()
{
    const bool wizard = IsWizard();
    const bool psion = IsPsion();
    // A wizard who has picked a school sees every row greyed; otherwise only the schools DHandBook
    // refuses are greyed. A psion sees all rows greyed once a discipline is picked, and any other
    // class greys none.
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        UIListViewGuidItem* row = SchoolGuidRow(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        bool unusable = false;
        if (wizard)
            unusable = mCharacter->HasPickedSchool() || !DHandBook::CanChooseSchool(mCharacter, row->GetGuid());
        else if (psion)
            unusable = mCharacter->HasPickedDiscipline();
        row->SetItemState(unusable ? UIItemBase::StateUnusable : 0);
    }
    Util::UpdateSelectionStatus(mFromList);
    UpdateSchoolHint();
}

void CharSchoolFrame::UpdateSchoolHint()
{
    const bool wizard = IsWizard();
    // The number stored now. entryFor writes each other number the combo offers into the
    // character, asks CanChooseSchool, and always writes this one back before returning.
    const int required = wizard ? mCharacter->GetNumProhibitedSchools() : 0;
    // The entry of the box that would let a greyed school be chosen, for each greyed school.
    const auto entryFor = [this, required](const QUuid& school) {
        QString entry;
        // Returns empty without probing once prohibited schools are chosen or the combo is
        // disabled, so in those cases the character is not touched.
        if (mCharacter->GetProhibitedSchoolCount() > 0 || !mNumProhibited->isEnabled())
            return entry;
        for (int i = 0; i < mNumProhibited->count() && entry.isEmpty(); ++i) {
            const int number = mNumProhibited->itemData(i).toInt();
            if (number == required)
                continue;
            mCharacter->SetNumProhibitedSchools(number);
            if (DHandBook::CanChooseSchool(mCharacter, school))
                entry = mNumProhibited->itemText(i);
        }
        mCharacter->SetNumProhibitedSchools(required);
        return entry;
    };
    QString asked;
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        UIListViewGuidItem* row = SchoolGuidRow(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        QString why;
        // Reasons are checked in order and the first that fits becomes the tooltip. Ungreyed rows,
        // and every row for a non-wizard, get an empty tooltip, which clears an old one.
        if (wizard && row->GetItemState() != 0) {
            if (mCharacter->HasPickedSchool()) {
                why = tr("A school is chosen already: remove it to choose another.");
            } else if (mCharacter->IsSchoolProhibited(row->GetGuid())) {
                why = tr("Prohibited to this wizard: remove it from the prohibited schools first.");
            } else if (const QString entry = entryFor(row->GetGuid()); !entry.isEmpty()) {
                why =
                    tr("A specialist of this school gives up another number of schools: choose \"%1\" on the right.").arg(entry);
                // The page hint names only the first entry found. If several greyed schools open
                // under different entries, the hint shows the first of them and the rest only in
                // their tooltips.
                if (asked.isEmpty())
                    asked = entry;
            } else if (mCharacter->GetProhibitedSchoolCount() > 0) {
                why = tr("Does not go with the prohibited schools chosen: clear them to choose it.");
            } else {
                // Nothing the wizard chose stands in its way: no number of prohibited schools opens it.
                why = tr("A wizard cannot specialise in it.");
            }
        }
        row->setToolTip(0, why);
    }
    mSchoolHint->setText(
        asked.isEmpty() ? QString() : tr("Greyed schools ask for \"%1\" prohibited schools: choose it on the right.").arg(asked));
    mSchoolHint->setVisible(!asked.isEmpty());
}

void CharSchoolFrame::FillChosenList()
{
    // The chosen list holds at most one row: the picked school, or the picked discipline.
    mToList->clear();
    if (IsWizard() && mCharacter->HasPickedSchool())
        AddChoiceRow(mCharacter->GetSchool());
    else if (IsPsion() && mCharacter->HasPickedDiscipline())
        AddChoiceRow(mCharacter->GetDiscipline());
}

void CharSchoolFrame::AddChoiceRow(const QUuid& guid)
{
    auto* row = new UIListViewGuidItem(mToList);
    row->SetGuid(guid);
    DSimpleGuidInfo info;
    // If the lookup fails, the row keeps its guid but shows no name.
    if (DDatabase::GetInfo(IsWizard() ? kTableInfoSpellSchools : kTableInfoPsionDisciplines, guid, &info))
        row->setText(0, info.GetInfoName());
}

void CharSchoolFrame::UpdateChoiceButtons()
{
    // Add needs a usable selected choice; Remove needs any selected chosen row.
    mAddButton->setEnabled(SchoolIsUsable(SchoolSelectedRow(mFromList)));
    mRemoveButton->setEnabled(SchoolSelectedRow(mToList) != nullptr);
}

void CharSchoolFrame::PerformAction(int id)
{
    if (mCharacter == nullptr)
        return;
    // Ids: 0 adds the selected choice, 1 removes the chosen row, 2 clears the choice outright.
    // Removing and clearing also go through PerformAction2(2), which empties the prohibited
    // schools and itself refills, updates and emits; this method then does all three again.
    if (id == 0) {
        AddChoice();
    } else if (id == 1) {
        RemoveChoice();
        PerformAction2(2);
    } else if (id == 2) {
        if (IsWizard()) {
            DHandBook::SetCharacterSchool(mCharacter, QUuid());
        } else if (IsPsion()) {
            DHandBook::SetCharacterDiscipline(mCharacter, QUuid());
            // A discipline change also sends kChangeSkillMods, on top of the plain dataChanged
            // emitted at the end.
            emit dataChanged(DCharacter::kChangeSkillMods);
        }
        mToList->clear();
        PerformAction2(2);
    }
    FillNumProhibitedCombo();
    UpdateAllStates();
    emit dataChanged();
}

void CharSchoolFrame::AddChoice()
{
    UIListViewGuidItem* row = SchoolSelectedRow(mFromList);
    // Checked again here, since Add may be triggered without a fresh button update.
    if (row == nullptr || !SchoolIsUsable(row))
        return;
    const QUuid guid = row->GetGuid();
    if (IsWizard()) {
        DHandBook::SetCharacterSchool(mCharacter, guid);
    } else if (IsPsion()) {
        DHandBook::SetCharacterDiscipline(mCharacter, guid);
        emit dataChanged(DCharacter::kChangeSkillMods);
    } else {
        return;
    }
    AddChoiceRow(guid);
}

void CharSchoolFrame::RemoveChoice()
{
    UIListViewGuidItem* row = SchoolSelectedRow(mToList);
    if (row == nullptr)
        return;
    if (IsWizard()) {
        DHandBook::SetCharacterSchool(mCharacter, QUuid());
    } else if (IsPsion()) {
        DHandBook::SetCharacterDiscipline(mCharacter, QUuid());
        emit dataChanged(DCharacter::kChangeSkillMods);
    }
    // Deleting the item takes it out of mToList.
    delete row;
}

void CharSchoolFrame::FillNumProhibitedCombo()
{
    if (mCharacter == nullptr)
        return;
    const QList<int> allowed = AllowedProhibitedCounts(mCharacter);
    // Signals are held while the box is cleared and refilled, and the previous blocking state is
    // put back afterwards.
    const bool blocked = mNumProhibited->blockSignals(true);
    mNumProhibited->clear();
    odbc::Connection* connection = DDatabase::GetConnection();
    // With no connection the box stays empty. A failed query is reported, and any rows added
    // before the failure remain.
    if (connection != nullptr) {
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            std::unique_ptr<odbc::ResultSet> rows(
                statement->executeQuery(QStringLiteral("SELECT [Id],[Name] FROM %1")
                                            .arg(DDatabase::GetTableName(kTableTypesSchoolProhibitedSelections))));
            while (rows->next()) {
                const int id = rows->getInt(QStringLiteral("Id"));
                // Only Ids 1 to 3 that AllowedProhibitedCounts offers are added, in the table's
                // row order.
                if (id >= 1 && id <= 3 && allowed.contains(id))
                    mNumProhibited->addItem(rows->getString(QStringLiteral("Name")), id);
            }
        } catch (const odbc::SQLException& error) {
            DDatabase::ReportQueryFailed(error);
        }
    }
    // Showing the page never changes the character: the box only shows the stored number
    // when it may be chosen; choosing another is the user's.
    const int index = mNumProhibited->findData(mCharacter->GetNumProhibitedSchools());
    // Example: stored 3 with only Ids {1, 2} offered shows the first entry while the character
    // keeps 3. An empty box gets index -1.
    mNumProhibited->setCurrentIndex(index >= 0 ? index : (mNumProhibited->count() > 0 ? 0 : -1));
    mNumProhibited->blockSignals(blocked);
}

void CharSchoolFrame::NumProhibitedChanged(int)
{
    // Ignored when nothing is selected, when the Id is below 1, or when the Id equals the stored
    // number.
    if (mCharacter == nullptr || mNumProhibited->currentIndex() < 0)
        return;
    const int count = mNumProhibited->currentData().toInt();
    if (count < 1 || count == mCharacter->GetNumProhibitedSchools())
        return;
    mCharacter->SetNumProhibitedSchools(count);
    mToList2->clear();
    // Schools prohibited under the old number are all dropped, from both the character and
    // mToList2.
    mCharacter->RemoveAllProhibitedSchools();
    UpdateAllStates();
    emit dataChanged();
}

void CharSchoolFrame::FillProhibitedList()
{
    // Only schools with a Category above 0 are listed, narrowed further by the source filter.
    const QString query = QStringLiteral("SELECT * FROM %1 WHERE ([Category]>0)%2")
                              .arg(DDatabase::GetTableName(kTableInfoSpellSchools),
                                   DDatabase::MakeSourceFilter(kTableInfoSpellSchools, false, FCString()));
    Util::FillListViewWithGuidQuery(mFromList2, FCString(query), true, FCString(QStringLiteral("Name")));
}

void CharSchoolFrame::UpdateProhibitedStates()
{
    if (mCharacter == nullptr)
        return;
    // Full when the chosen count equals the required number; then every row is greyed. Example:
    // required 2 with two chosen greys all rows.
    const bool full = mCharacter->GetProhibitedSchoolCount() == mCharacter->GetNumProhibitedSchools();
    for (int i = 0; i < mFromList2->topLevelItemCount(); ++i) {
        UIListViewGuidItem* row = SchoolGuidRow(mFromList2->topLevelItem(i));
        if (row == nullptr)
            continue;
        const bool unusable = full || !DHandBook::CanChooseProhibitedSchool(mCharacter, row->GetGuid());
        row->SetItemState(unusable ? UIItemBase::StateUnusable : 0);
    }
    Util::UpdateSelectionStatus(mFromList2);
    UpdateProhibitedHint(full);
}

void CharSchoolFrame::UpdateProhibitedHint(bool full)
{
    // The schools this number leaves greyed that another number the box offers would let the
    // user give up: the hint names that number, so a specialist sees where the others are.
    QString other;
    const int required = mCharacter->GetNumProhibitedSchools();
    // Probes only while the list is not full, no prohibited school is chosen yet and the box is
    // enabled. It uses the same write-then-restore of the stored number as UpdateSchoolHint.
    if (!full && mCharacter->GetProhibitedSchoolCount() == 0 && mNumProhibited->isEnabled()) {
        for (int entry = 0; entry < mNumProhibited->count() && other.isEmpty(); ++entry) {
            const int number = mNumProhibited->itemData(entry).toInt();
            if (number == required)
                continue;
            mCharacter->SetNumProhibitedSchools(number);
            for (int i = 0; i < mFromList2->topLevelItemCount() && other.isEmpty(); ++i) {
                UIListViewGuidItem* row = SchoolGuidRow(mFromList2->topLevelItem(i));
                // Only greyed rows count, and the first number that makes one of them choosable is
                // the one named.
                if (row != nullptr && row->GetItemState() != 0 &&
                    DHandBook::CanChooseProhibitedSchool(mCharacter, row->GetGuid()))
                    other = mNumProhibited->itemText(entry);
            }
        }
        mCharacter->SetNumProhibitedSchools(required);
    }
    mProhibitedHint->setText(other.isEmpty() ? QString()
                                             : tr("Greyed schools can be given up under \"%1\": choose it above.").arg(other));
    mProhibitedHint->setVisible(!other.isEmpty());
}

void CharSchoolFrame::FillProhibitedChosenList()
{
    mToList2->clear();
    if (mCharacter == nullptr)
        return;
    // The guids are read into a list before any row is made, and rows follow the character's
    // order.
    const QList<QUuid> schools = [this] {
        QList<QUuid> copy;
        for (int i = 0; i < mCharacter->GetProhibitedSchoolCount(); ++i)
            copy.append(mCharacter->GetProhibitedSchool(i));
        return copy;
    }();
    for (const QUuid& school : schools)
        AddProhibitedRow(school);
}

void CharSchoolFrame::AddProhibitedRow(const QUuid& guid)
{
    auto* row = new UIListViewGuidItem(mToList2);
    row->SetGuid(guid);
    DSchoolInfo school;
    if (DDatabase::GetInfo(kTableInfoSpellSchools, guid, &school))
        row->setText(0, school.GetSchoolName());
}

void CharSchoolFrame::UpdateProhibitedButtons()
{
    mAddButton2->setEnabled(SchoolIsUsable(SchoolSelectedRow(mFromList2)));
    UIListViewGuidItem* chosen = SchoolSelectedRow(mToList2);
    // Remove stays off for a row whose guid is null.
    mRemoveButton2->setEnabled(chosen != nullptr && !chosen->GetGuid().isNull());
}

void CharSchoolFrame::PerformAction2(int id)
{
    if (mCharacter == nullptr)
        return;
    if (id == 0) {
        AddProhibited();
    } else if (id == 1) {
        RemoveProhibited();
    } else if (id == 2) {
        mCharacter->RemoveAllProhibitedSchools();
        mToList2->clear();
    }
    FillNumProhibitedCombo();
    UpdateAllStates();
    emit dataChanged();
}

void CharSchoolFrame::AddProhibited()
{
    UIListViewGuidItem* row = SchoolSelectedRow(mFromList2);
    if (row == nullptr || !SchoolIsUsable(row))
        return;
    // The character is changed first and the row added after. UpdateAllStates, called by
    // PerformAction2, rebuilds mToList2 from the character anyway.
    mCharacter->AddProhibitedSchool(row->GetGuid());
    AddProhibitedRow(row->GetGuid());
}

void CharSchoolFrame::RemoveProhibited()
{
    UIListViewGuidItem* row = SchoolSelectedRow(mToList2);
    if (row == nullptr)
        return;
    mCharacter->RemoveProhibitedSchool(row->GetGuid());
    delete row;
}

void CharSchoolFrame::UpdateAllStates()
{
    // Row states are set before the buttons read them. The prohibited chosen list is rebuilt last,
    // replacing any rows added or deleted directly.
    UpdateChoiceStates();
    UpdateProhibitedStates();
    UpdateChoiceButtons();
    UpdateProhibitedButtons();
    FillProhibitedChosenList();
}

void CharSchoolFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateChoiceButtons();
    ItemHelp(item);
}

void CharSchoolFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateChoiceButtons();
    ItemHelp(item);
}

// The prohibited lists only update their buttons; they show no help.
void CharSchoolFrame::FromItem2Selected(QTreeWidgetItem*) { UpdateProhibitedButtons(); }

void CharSchoolFrame::ToItem2Selected(QTreeWidgetItem*) { UpdateProhibitedButtons(); }

void CharSchoolFrame::ItemHelp(QTreeWidgetItem* item)
{
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    UIListViewGuidItem* row = SchoolGuidRow(item);
    // The text stays empty for a null row, a null guid, or a class that is neither wizard nor
    // psion, so the browser is cleared in those cases.
    if (row != nullptr && !row->GetGuid().isNull() && (IsWizard() || IsPsion()))
        DDatabase::GetHelpText(IsWizard() ? kTableInfoSpellSchools : kTableInfoPsionDisciplines, row->GetGuid(), text);
    mHelpBrowser->setText(text);
}
