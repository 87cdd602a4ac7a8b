/*
 * Runs the dialog that creates a new character (mode 0: choose a race and any number of class
 * levels) or levels one up (mode 1: add exactly one level). The dialog edits mCharacter directly.
 * mFromList offers classes built from database queries and the race, and mToList mirrors the
 * character's class history. Every add, removal, race change or alignment change recomputes the
 * total level and judges again whether each offered class may be taken. mAddedCount and
 * mAdvanceAddedCount count the levels added in this session and enforce the one-level limit and
 * the removal order. Accepting applies size advancement and bonus caster choices; rejecting
 * removes the last history row if the removal rules allow it.
 */
#include "editor/character/CharDialog.h"
#include "System/FCFileManager.h"

#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "editor/character/CharRequirementsBox.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "core/records/DRulesTypes.h"
#include "core/character/DRaceAdvance.h"
#include "editor/common/ComboRows.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/Picker.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTargetData.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTreeWidget>
#include <climits>
#include <memory>

namespace {

constexpr int kDialogTableAlignment = 4;
constexpr int kTableClassFeatures = 167;
constexpr int kTableRaceCategory = 176;
constexpr int kTableClass = 209;
constexpr int kRowUnusable = UIItemBase::StateUnusable;
constexpr int kStyleCharacter = 1;
constexpr int kFlagsNoCloseButton = 176;

// Runs a SELECT on the one connection and hands each row on. A failure shows "Query failed"
// with the driver's message; the rows read so far stay. False when it failed.
template <class ReadRow> bool RunQuery(const QString& sql, ReadRow&& read)
{
    // Reading stops when the callback returns false. With no connection, nothing is read and true
    // is returned.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return true;
    try {
        // The unique_ptr owns the statement and releases it on both the normal path and the
        // exception path.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        while (rows->next())
            if (!read(rows))
                break;
        return true;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// A race's alignment as the dialog preselects it: the "any" alignments of races become one
// alignment a character can have.
int MapRaceAlignment(int alignmentId)
{
    // Each race "any" value maps to one fixed value; for example kAlignmentAnyNeutral becomes
    // kAlignmentNeutral. Any other id passes through unchanged.
    switch (alignmentId) {
    case kAlignmentAnyGood: return kAlignmentLawful | kAlignmentGood;
    case kAlignmentAnyEvil: return kAlignmentLawful | kAlignmentEvil;
    case kAlignmentAnyNeutral: return kAlignmentNeutral;
    case kAlignmentAnyLawful: return kAlignmentLawful | kAlignmentNeutral;
    case kAlignmentAnyChaotic: return kAlignmentChaotic | kAlignmentGood;
    default: return alignmentId;
    }
}

// Shows the busy cursor for one scope and restores it on every exit, early returns included;
// copying is deleted so the cursor is restored exactly once.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

CharDialog::CharDialog(QWidget* parent, const char* name, bool modal, int flags) : CharDialogBase(parent, name, modal, flags)
{
    connect(mOkButton, &QPushButton::clicked, this, &CharDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &CharDialog::reject);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharDialog::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(SelectedToRow()); });
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    connect(mRaceFilter, &QComboBox::activated, this, &CharDialog::RaceFilterChanged);
    connect(mRaceCombo, &QComboBox::activated, this, &CharDialog::RaceChanged);
    connect(mAlignment, &QComboBox::activated, this, &CharDialog::AlignmentChanged);
    connect(mFromList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { ClickAddItem(item); });
    connect(mToList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { ClickRemoveItem(item); });
    connect(mRequirementButton, &QPushButton::clicked, this, &CharDialog::showRequirements);
    if (mEnforcePrereq != nullptr)
        connect(mEnforcePrereq, &QCheckBox::toggled, this, &CharDialog::EnforcePrereqChanged);
    mToList->setSortingEnabled(false);
    // Whole class names in the class tree, prestige and epic ones too, and in the levels taken:
    // each list as wide as its texts, the dialog with them.
    ContentColumns::NamesFirstWhole(mFromList);
    auto* levels = new ContentColumns(mToList);
    mToList->header()->setSectionResizeMode(QHeaderView::Fixed);
    levels->SetColumns({0});
    levels->SetNameColumn(1);
    levels->SetWidthToColumns();
    // The filter and the alignment whole beside the race, which takes the room left.
    KeepWidthToEntries(mRaceFilter);
    KeepWidthToEntries(mAlignment);
    if (QStyle* skin = GetStyle(kStyleCharacter))
        setStyle(skin);
}

CharDialog::~CharDialog() = default;

// Returns an empty path when Qt knows no writable cache location, which turns the requirement log
// off.
QString CharDialog::DebugLogPath()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : cache + QStringLiteral("/class-debug.log");
}

// Resets the session counters and the character, then fills the race, offered classes, history and
// alignment in that order. FillFromList reads the race that FillRaceCombo's RaceChanged gives a
// new character, and FillAlignment then judges the tree FillFromList built.
void CharDialog::Setup(int mode, DCharacter* character)
{
    WaitCursor wait;
    mDialogMode = mode;
    mAddedCount = 0;
    mAdvanceAddedCount = 0;
    setWindowTitle(mode == 1 ? tr("Level Up") : tr("New Character"));
    if (character != nullptr) {
        // A character passed in is retained before mCharacter takes it; without one, the dialog
        // works on a new character.
        character->Retain();
        mCharacter.reset(character);
    } else {
        mCharacter.reset(new DCharacter);
    }
    SetActiveCharHistory(nullptr);

    Util::FillComboWithTable(mRaceFilter, kTableRaceCategory, 0, INT_MAX, FCString(QStringLiteral("Id")),
                             FCString(QStringLiteral("Name")));
    if (mDialogMode == 0) {
        // A new character starts on the race category whose id is 1.
        Util::SetCurrentItemWithData(mRaceFilter, 1);
    } else {
        // A level up shows the category of the character's own race, not the first by name.
        const DRace* race = mCharacter->GetRace();
        if (race == nullptr || Util::SetCurrentItemWithData(mRaceFilter, race->GetRaceCategoryId()) < 0)
            mRaceFilter->setCurrentIndex(-1);
    }
    mRaceFilter->setEnabled(mDialogMode == 0);

    FillRaceCombo();
    FillFromList();
    FillToList();
    FillAlignment();

    // Preselects the class of the character's last history entry, but only when its row is usable
    // (state 0); otherwise nothing is selected.
    const QUuid last = mCharacter->GetLastHistoryClassGuid();
    UIListViewGuidItem* found = nullptr;
    // Searches one level deep, among the children of each header, and stops at the first match.
    for (int i = 0; i < mFromList->topLevelItemCount() && found == nullptr; ++i) {
        QTreeWidgetItem* header = mFromList->topLevelItem(i);
        for (int j = 0; j < header->childCount(); ++j) {
            auto* row = dynamic_cast<UIListViewGuidItem*>(header->child(j));
            if (row != nullptr && row->GetGuid() == last) {
                found = row;
                break;
            }
        }
    }
    if (found != nullptr && found->GetItemState() == 0) {
        mFromList->setCurrentItem(found);
        found->setSelected(true);
        mFromList->scrollToItem(found);
    } else {
        mFromList->clearSelection();
    }
    UpdateActionButtons();
}

// ---- Race ----

void CharDialog::FillRaceCombo()
{
    // In mode 0 the combo lists the filtered category's races sorted by name and applies the first
    // one at once. In a level up it shows only the current race and is disabled.
    mRaceCombo->clear();
    if (mDialogMode == 0) {
        DObjectManager::insertRacesInto(mRaceCombo, Util::GetCurrentItemData(mRaceFilter), QUuid());
        mRaceCombo->model()->sort(0, Qt::AscendingOrder);
        if (mRaceCombo->count() > 0)
            mRaceCombo->setCurrentIndex(0);
        // RaceChanged is called directly because setCurrentIndex does not emit activated.
        RaceChanged(0);
    } else {
        DRace* race = mCharacter->GetRace();
        mRaceCombo->addItem(race != nullptr ? QString(race->GetRaceName()) : QString());
        mRaceCombo->setEnabled(false);
    }
}

void CharDialog::RaceFilterChanged(int)
{
    WaitCursor wait;
    FillRaceCombo();
    UpdateTotalLevel();
}

void CharDialog::RaceChanged(int)
{
    // The combo item's data is the race's file object. With no item or no data, the character is
    // left unchanged and only the totals are refreshed.
    auto* file = mRaceCombo->currentIndex() >= 0 ? mRaceCombo->currentData().value<DFileObject*>() : nullptr;
    if (file == nullptr) {
        UpdateTotalLevel();
        return;
    }
    // The old race's racial and advance class guids are read before SetupCharacterWithRace
    // replaces the race, so the old race's levels can be found afterwards.
    DRace* oldRace = mCharacter->GetRace();
    const QUuid oldClass = oldRace != nullptr ? oldRace->GetRaceClassGuid() : QUuid();
    const QUuid oldAdvance = oldRace != nullptr ? oldRace->GetAdvanceClass() : QUuid();

    DHandBook::SetupCharacterWithRace(mCharacter.get(), file);

    DFileObject* entry = DObjectManager::FindObject(kObjectSetRaces, file->GetBaseFileName(), file->GetObjectSet());
    FCRef<DRace> race(entry != nullptr ? DRace::CreateFromFile(entry->GetAccessFilePath(), false) : nullptr);
    if (race == nullptr) {
        UpdateTotalLevel();
        return;
    }

    if (!oldClass.isNull() || !oldAdvance.isNull()) {
        bool removed = false;
        // Walks backward from the last entry down to position 1, so each removal leaves the
        // entries still to visit where they were; position 0 is never removed.
        for (int i = mCharacter->GetHistoryCount() - 1; i >= 1; --i) {
            DCharHistory* history = mCharacter->GetHistoryAtPosition(i);
            if (history == nullptr)
                continue;
            const QUuid guid = history->GetClassGuid();
            if ((!oldClass.isNull() && guid == oldClass) || (!oldAdvance.isNull() && guid == oldAdvance)) {
                mCharacter->RemoveHistory(history);
                removed = true;
            }
        }
        if (removed)
            FillToList();
    }

    // The race's alignment, with its "any" values mapped, is preselected and applied at once, so
    // the class rows are judged against it.
    SelectAlignment(MapRaceAlignment(race->GetAlignmentId()));
    AlignmentChanged(0);

    AddRaceAdvanceClass(race.get());
    FillToList();

    // The racial row takes position 0's class name and guid, and it is marked unusable while only
    // the advance class may be added.
    if (mRaceClassItem != nullptr) {
        if (DCharHistory* first = mCharacter->GetHistoryAtPosition(0)) {
            mRaceClassItem->setText(0, first->GetClassDescription());
            mRaceClassItem->SetGuid(first->GetClassGuid());
        }
        if (OnlyAllowAdvanceClass())
            mRaceClassItem->SetItemState(kRowUnusable);
    }
    UpdateTotalLevel();
}

void CharDialog::SelectAlignment(int alignmentId)
{
    // An id that is not in the combo, including -1, falls back to the first entry; an empty combo
    // is left as it is.
    if (Util::SetCurrentItemWithData(mAlignment, alignmentId) < 0 && mAlignment->count() > 0)
        mAlignment->setCurrentIndex(0);
}

// ---- Offered classes ----

void CharDialog::FillFromList()
{
    // The cached row pointers are cleared together with the tree, which deletes their items.
    mFromList->clear();
    mRacialItem = nullptr;
    mRaceClassItem = nullptr;
    mAdvanceClassItem = nullptr;
    // One header row for each class type, filled by its own query; header rows keep a null guid,
    // which JudgeClassRow and the Add gates skip.
    const struct
    {
        const char* text;
        DCreatureClassType type;
    } headers[] = {{QT_TR_NOOP("Player Classes"), kClassTypePlayer},
                   {QT_TR_NOOP("NPC"), kClassTypeNPC},
                   {QT_TR_NOOP("Prestige"), kClassTypePrestige}};
    for (const auto& header : headers) {
        auto* row = new UIListViewGuidItem(mFromList);
        row->setText(0, tr(header.text));
        AddClasses(row, header.type);
        row->setExpanded(true);
    }
    // The Racial header exists only when there is a race. Its first child is the class at history
    // position 0, and a second child holds the advance class if the race has one.
    if (DRace* race = mCharacter->GetRace()) {
        mRacialItem = new UIListViewGuidItem(mFromList);
        mRacialItem->setText(0, tr("Racial"));
        mRaceClassItem = new UIListViewGuidItem(mRacialItem);
        if (DCharHistory* first = mCharacter->GetHistoryAtPosition(0)) {
            mRaceClassItem->setText(0, first->GetClassDescription());
            mRaceClassItem->SetGuid(first->GetClassGuid());
        }
        mRacialItem->setExpanded(true);
        AddRaceAdvanceClass(race);
    }
}

void CharDialog::AddClasses(UIListViewGuidItem* header, DCreatureClassType classType)
{
    const QString sql = QStringLiteral("SELECT Guid, Name FROM %1 WHERE (ClassType=%2)%3")
                            .arg(DDatabase::GetTableName(kTableClass))
                            .arg(int(classType))
                            .arg(DDatabase::MakeSourceFilter(kTableClass, false, FCString()));
    // When bit 0 of the debug flags is set, the listed classes are collected so that their
    // requirement lines go to the debug log.
    const bool debug = (DDatabase::DebugFlags & 1) != 0;
    QList<QPair<QUuid, QString>> listed;
    RunQuery(sql, [&](odbc::ResultSet* rows) {
        const QUuid guid = rows->getGUID(QStringLiteral("Guid"));
        // Rows with a null guid are skipped and get no tree item.
        if (guid.isNull())
            return true;
        const QString name = rows->getString(QStringLiteral("Name"));
        auto* row = new UIListViewGuidItem(header);
        row->setText(0, name);
        row->SetGuid(guid);
        if (debug)
            listed.append({guid, name});
        return true;
    });
    // The requirement checks run their own queries: only once this one is done.
    for (const auto& entry : std::as_const(listed))
        BuildRequirementString(entry.first, entry.second, false);
}

// Creates, updates or deletes the advance class row to match the race. A new row is made only
// under an existing Racial header, and an old row is deleted when the race has no known advance
// class.
void CharDialog::AddRaceAdvanceClass(DRace* race)
{
    const QUuid advance = race != nullptr ? race->GetAdvanceClass() : QUuid();
    const DClassInfo* info = advance.isNull() ? nullptr : Class::getInfo(advance);
    if (info != nullptr) {
        if (mAdvanceClassItem == nullptr && mRacialItem != nullptr)
            mAdvanceClassItem = new UIListViewGuidItem(mRacialItem);
        if (mAdvanceClassItem != nullptr) {
            mAdvanceClassItem->setText(0, info->GetClassFullName());
            mAdvanceClassItem->SetGuid(advance);
        }
    } else if (mAdvanceClassItem != nullptr) {
        delete mAdvanceClassItem;
        mAdvanceClassItem = nullptr;
    }
}

// ---- History list ----

void CharDialog::FillToList()
{
    Util::FillListViewWithHistory(mToList, mCharacter.get(), true);
    UpdateTotalLevel();
    SetActiveCharHistory(nullptr);
}

void CharDialog::UpdateToList()
{
    if (mCharacter->GetHistoryCount() == 0)
        return;
    // Position 0's class and level are read once and used to adjust the running class level shown
    // beside each row.
    const QUuid firstClass = mCharacter->GetHistoryAtPosition(0)->GetClassGuid();
    const float firstLevel = mCharacter->GetHistoryAtPosition(0)->GetLevel();
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<CharHistoryItem*>(mToList->topLevelItem(i));
        DCharHistory* entry = row != nullptr ? row->GetHistory() : nullptr;
        if (entry == nullptr)
            continue;
        // Each entry is checked again against the current alignment. A restricted class is flagged
        // ex-class and its row gets the error state, on top of the unusable state that applied
        // entries have.
        const bool exClass = Class::isAlignmentRestricted(entry->GetClassGuid(), mCharacter->GetAlignmentId());
        entry->SetIsExClass(exClass);
        int state = entry->HasHistoryFlag(DCharHistory::kFlagApplied) ? UIItemBase::StateUnusable : 0;
        if (exClass)
            state |= UIItemBase::StateError;
        row->SetItemState(state);
        // Column 0 shows the character level at that entry; column 1 shows the class with its
        // running level in parentheses.
        row->setText(0, QString::number(mCharacter->GetHistoryCharacterLevel(entry)));
        QString text = entry->GetClassDescription();
        float sum = mCharacter->GetHistoryClassLevelIsLast(entry->GetClassGuid(), entry);
        // When the class is position 0's and that level is at most 1, the level is subtracted:
        // with a position 0 level of 1 and a sum of 3, the row shows (2).
        if (sum > 0.0f) {
            if (entry->GetClassGuid() == firstClass && firstLevel <= 1.0f)
                sum -= firstLevel;
            text += QStringLiteral("(") + DHandBook::BuildFractionString(sum) + QStringLiteral(")");
        }
        row->setText(1, text);
    }
}

// ---- Which classes can be added ----

bool CharDialog::OnlyAllowAdvanceClass() const
{
    // True while the race's advance class is below its maximum epic level. For example, with a
    // maximum of 10 and 3 levels taken, only the advance class may be added.
    DRace* race = mCharacter->GetRace();
    if (race == nullptr || race->GetAdvanceClass().isNull())
        return false;
    const DClassInfo* info = Class::getInfo(race->GetAdvanceClass());
    if (info == nullptr)
        return false;
    return DTruncate(mCharacter->GetHistoryClassLevel(race->GetAdvanceClass())) < info->GetMaxEpicLevel();
}

void CharDialog::UpdateFromList(bool recheck)
{
    // The advance row's state is noted before the pass. If a pass that kept cached states changed
    // it, the whole tree is judged again with full requirement checks.
    const int advanceState = mAdvanceClassItem != nullptr ? mAdvanceClassItem->GetItemState() : 0;
    const bool advanceOnly = OnlyAllowAdvanceClass();
    UpdateFromItem(mFromList->topLevelItem(0), recheck, advanceOnly);
    if (!recheck && mAdvanceClassItem != nullptr && mAdvanceClassItem->GetItemState() != advanceState)
        UpdateFromItem(mFromList->topLevelItem(0), true, advanceOnly);
    Util::UpdateSelectionStatus(mFromList);
}

// Visits first and its later siblings, descending into the first child of any row that has
// children, and judges only leaves. Called with the first top-level row, it covers the whole tree.
void CharDialog::UpdateFromItem(QTreeWidgetItem* first, bool recheck, bool advanceOnly)
{
    if (first == nullptr)
        return;
    QTreeWidgetItem* parent = first->parent();
    const int count = parent != nullptr ? parent->childCount() : mFromList->topLevelItemCount();
    const int start = parent != nullptr ? parent->indexOfChild(first) : mFromList->indexOfTopLevelItem(first);
    for (int i = start; i < count; ++i) {
        QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : mFromList->topLevelItem(i);
        if (item->childCount() > 0)
            UpdateFromItem(item->child(0), recheck, advanceOnly);
        else if (auto* row = dynamic_cast<UIListViewGuidItem*>(item))
            JudgeClassRow(row, recheck, advanceOnly);
    }
}

void CharDialog::JudgeClassRow(UIListViewGuidItem* row, bool recheck, bool advanceOnly)
{
    // A header without classes stands for no class.
    if (row->GetGuid().isNull())
        return;
    DRace* race = mCharacter->GetRace();
    const int characterLevel = mCharacter->GetHistoryCharacterLevel();
    const int adjustment = mCharacter->GetLevelAdjustment();
    bool allowed = true;
    if (const DClassInfo* info = Class::getInfo(row->GetGuid())) {
        const int classLevel = DTruncate(mCharacter->GetHistoryClassLevel(row->GetGuid()));
        // The cap becomes the epic maximum once the character level plus the level adjustment
        // reaches 20; for example, level 18 with an adjustment of 2 uses GetMaxEpicLevel. A cap of
        // 0 sets no limit.
        const int cap = characterLevel + adjustment < 20 ? info->GetMaxLevel() : info->GetMaxEpicLevel();
        if (info->GetClassType() == kClassTypeRacial) {
            DCharHistory* first = mCharacter->GetHistoryAtPosition(0);
            // A racial class needs either non-monster classes or a race with more than one hit
            // die. It also needs the race's last advance row to allow more hit dice than position
            // 0's class has levels, and it is never allowed while only the advance class may be
            // taken.
            bool racial = race != nullptr && (!mCharacter->IsMonsterClassOnly() || race->GetHitDieCount() > 1.0f);
            if (racial) {
                FCPointerArray<DRaceAdvance>& advances = race->GetAdvanceArray();
                DRaceAdvance* last = advances.GetSize() > 0 ? advances.GetAt(advances.GetSize() - 1) : nullptr;
                racial = last != nullptr && first != nullptr &&
                         float(last->GetMaxHitDie()) > mCharacter->GetHistoryClassLevel(first->GetClassGuid());
            }
            allowed = racial && !advanceOnly;
        } else if (info->GetClassType() != kClassTypeAdvance && advanceOnly) {
            allowed = false;
        }
        if (allowed && cap > 0 && classLevel >= cap)
            allowed = false;
    }
    if (allowed) {
        // A recheck asks the requirement rules, unless the enforce box exists and is unchecked.
        // Without a recheck the row keeps its earlier verdict, so only rows that were usable
        // before can stay usable.
        if (recheck) {
            const bool enforce = mEnforcePrereq == nullptr || mEnforcePrereq->isChecked();
            if (enforce)
                allowed = Class::areRequirementsMet(mCharacter.get(), row->GetGuid(), nullptr);
        } else {
            allowed = row->GetItemState() == 0;
        }
    }
    // No row is usable once the total level has reached the database maximum.
    if (allowed && mTotalLevel >= DDatabase::GetMaxCharacterLevel())
        allowed = false;
    int state = allowed ? 0 : kRowUnusable;
    // In a level up, every row becomes unusable once one level has been added.
    if (mDialogMode == 1 && mAddedCount != 0)
        state = kRowUnusable;
    // The view is repainted only when SetItemState reports a change.
    if (row->SetItemState(state))
        mFromList->viewport()->update();
}

void CharDialog::UpdateTotalLevel()
{
    mTotalLevel = mCharacter->GetHistoryCharacterLevel();
    DRace* race = mCharacter->GetRace();
    // A character with only monster classes whose race has at most one hit die, or with no race,
    // cannot be accepted.
    const bool racialOnly = mCharacter->IsMonsterClassOnly() && (race == nullptr || race->GetHitDieCount() <= 1.0f);
    // Without a race there is nothing to build a character on; a level up needs its one level.
    const bool levelChosen = mDialogMode != 1 || mAddedCount > 0;
    mOkButton->setEnabled(race != nullptr && mTotalLevel <= DDatabase::GetMaxCharacterLevel() && !racialOnly && levelChosen);
}

// ---- Adding and removing levels ----

UIListViewGuidItem* CharDialog::SelectedFromRow() const
{
    // Returns the first selected item, or null when nothing is selected or the item is not a guid
    // row.
    const QList<QTreeWidgetItem*> selected = mFromList->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<UIListViewGuidItem*>(selected.constFirst());
}

CharHistoryItem* CharDialog::SelectedToRow() const
{
    const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
    return selected.isEmpty() ? nullptr : dynamic_cast<CharHistoryItem*>(selected.constFirst());
}

DCharHistory* CharDialog::GetSelectedCharHistory() const
{
    CharHistoryItem* row = SelectedToRow();
    return row != nullptr ? row->GetHistory() : nullptr;
}

void CharDialog::UpdateActionButtons()
{
    UIListViewGuidItem* from = SelectedFromRow();
    // Add needs a usable row with a class guid, so header rows never enable it. Remove refuses
    // applied entries and racial hit dice entries.
    bool add = from != nullptr && from->GetItemState() != kRowUnusable && !from->GetGuid().isNull();
    if (mDialogMode == 1 && mAddedCount != 0)
        add = false;
    mAddButton->setEnabled(add);
    DCharHistory* entry = GetSelectedCharHistory();
    mRemoveButton->setEnabled(entry != nullptr && !entry->HasHistoryFlag(DCharHistory::kFlagApplied) &&
                              !entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice));
    // A level up keeps both race combos disabled on every refresh.
    if (mDialogMode != 0) {
        mRaceCombo->setEnabled(false);
        mRaceFilter->setEnabled(false);
    }
}

void CharDialog::PerformAction(int id)
{
    // In the action button group, id 0 is Add and id 1 is Remove; any other id only refreshes.
    if (id == 0)
        AddSelection();
    else if (id == 1)
        RemoveSelection();
    UpdateTotalLevel();
    UpdateActionButtons();
}

void CharDialog::ClickAddItem(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<UIListViewGuidItem*>(item);
    // A double-click applies the same checks as the Add button before adding.
    if (row == nullptr || row->GetItemState() == kRowUnusable || row->GetGuid().isNull())
        return;
    if (mDialogMode == 1 && mAddedCount != 0)
        return;
    AddSelection();
    UpdateActionButtons();
}

void CharDialog::ClickRemoveItem(QTreeWidgetItem*)
{
    DCharHistory* entry = GetSelectedCharHistory();
    if (entry == nullptr || entry->HasHistoryFlag(DCharHistory::kFlagApplied) ||
        entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice))
        return;
    RemoveSelection();
    UpdateActionButtons();
}

void CharDialog::AddSelection()
{
    UIListViewGuidItem* row = SelectedFromRow();
    // With nothing addable selected, the lists are only refreshed.
    if (row == nullptr || row->GetGuid().isNull()) {
        UpdateToList();
        UpdateTotalLevel();
        UpdateFromList(false);
        return;
    }
    const QUuid guid = row->GetGuid();
    // Each add takes exactly one level; the session counts later decide the removal order and the
    // level-up limit.
    DCharHistory* added = mCharacter->AddHistory(guid, 1.0f);
    const DClassInfo* info = Class::getInfo(guid);
    if (info != nullptr && info->GetClassType() == kClassTypeAdvance)
        ++mAdvanceAddedCount;
    ++mAddedCount;
    // FillToList rebuilds the history rows and clears the active history, which is set again below
    // to the new entry.
    FillToList();

    const QUuid last = mCharacter->GetLastHistoryClassGuid();
    // When the new class bars the current alignment, the first alignment in sort order that it
    // allows is chosen, and the query stops at that id. If no alignment is allowed, -1 falls back
    // to the combo's first entry.
    if (Class::isAlignmentRestricted(last, Util::GetCurrentItemData(mAlignment))) {
        int allowedId = -1;
        RunQuery(QStringLiteral("SELECT Id, Name FROM %1 WHERE (Id>0)%2 ORDER BY SortNum")
                     .arg(DDatabase::GetTableName(kDialogTableAlignment),
                          DDatabase::MakeSourceFilter(kDialogTableAlignment, false, FCString())),
                 [&](odbc::ResultSet* rows) {
                     const int id = rows->getInt(QStringLiteral("Id"));
                     if (Class::isAlignmentRestricted(last, id))
                         return true;
                     allowedId = id;
                     return false;
                 });
        SelectAlignment(allowedId);
        AlignmentChanged(0);
    }
    SetActiveCharHistory(added);
    UpdateToList();
    UpdateTotalLevel();
    // With false, rows keep their cached state except where the level and total rules in
    // JudgeClassRow now bar them.
    UpdateFromList(false);
}

void CharDialog::RemoveSelection()
{
    // The enabled state of the Remove button carries the rules for applied and racial hit dice
    // entries, so a call from reject obeys them too.
    if (!mRemoveButton->isEnabled())
        return;
    DCharHistory* entry = GetSelectedCharHistory();
    if (mToList->topLevelItemCount() > 0 && entry != nullptr) {
        const DClassInfo* info = Class::getInfo(entry->GetClassGuid());
        const bool advance = info != nullptr && info->GetClassType() == kClassTypeAdvance;
        // An advance level may be removed only when every level added in this session is an
        // advance level. With 2 advance levels and 1 other level added, the counts are 2 and 3, so
        // removal is refused.
        if (advance && mAdvanceAddedCount != mAddedCount) {
            FCReport::Warning(this, tr("Warning"),
                              tr("Removing this class would violate the multi-classing rules. You may only remove "
                                 "this class after removing all non advance classes."));
            return;
        }
        if (advance)
            --mAdvanceAddedCount;
        mCharacter->RemoveHistory(entry);
        --mAddedCount;
        FillToList();
    }
    // A removal can change which requirements are met, so every row is checked again fully.
    UpdateFromList(true);
}

void CharDialog::FromItemSelected(QTreeWidgetItem* item)
{
    FromItemHelp(item);
    UpdateActionButtons();
}

void CharDialog::ToItemSelected(QTreeWidgetItem* item)
{
    ToItemHelp(item);
    UpdateActionButtons();
    // Only a new character uses the selected history entry as the active one.
    if (mDialogMode == 0)
        SetActiveCharHistory(GetSelectedCharHistory());
}

// ---- Alignment ----

void CharDialog::FillAlignment()
{
    comborows::Filler rows(mAlignment);
    rows.Clear();
    const bool withHistory = mCharacter->GetHistoryCount() > 0;
    RunQuery(QStringLiteral("SELECT Id, Name FROM %1 WHERE ([Id]>0) AND ([Id]<=20) ORDER BY SortNum")
                 .arg(DDatabase::GetTableName(kDialogTableAlignment)),
             [&](odbc::ResultSet* result) {
                 if (!withHistory)
                     return false;
                 rows.AddData(result->getString(QStringLiteral("Name")), result->getInt(QStringLiteral("Id")));
                 return true;
             });
    rows.Finish();
    // The selection falls back from the character's alignment to the race's, and then to the first
    // entry.
    if (Util::SetCurrentItemWithData(mAlignment, mCharacter->GetAlignmentId()) < 0) {
        DRace* race = mCharacter->GetRace();
        if (race == nullptr || Util::SetCurrentItemWithData(mAlignment, race->GetAlignmentId()) < 0)
            if (mAlignment->count() > 0)
                mAlignment->setCurrentIndex(0);
    }
    // Applied at once so that the history rows and class rows are judged against the alignment
    // shown.
    AlignmentChanged(0);
}

void CharDialog::AlignmentChanged(int)
{
    // A new alignment can restrict or allow classes, so both lists are refreshed and every offered
    // class is checked fully.
    mCharacter->SetAlignmentId(Util::GetCurrentItemData(mAlignment));
    UpdateToList();
    UpdateFromList(true);
}

void CharDialog::EnforcePrereqChanged(bool) { UpdateFromList(true); }

// ---- Requirements ----

void CharDialog::showRequirements()
{
    // Uses the current item; a header's null guid shows nothing.
    auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->currentItem());
    if (row == nullptr)
        return;
    BuildRequirementString(row->GetGuid(), row->text(0), true);
}

void CharDialog::BuildRequirementString(const QUuid& classGuid, const QString& className, bool show)
{
    if (classGuid.isNull())
        return;
    QStringList lines;
    // The requirement lines are collected whether or not the requirements are met.
    Class::areRequirementsMet(mCharacter.get(), classGuid, &lines);
    // The lines stay Unicode: record names may hold any letter.
    if (show) {
        CharRequirementsBox::Show(this, tr("Requirements for class: ") + className, CharRequirementsBox::Text(this, lines));
        return;
    }
    // For the log, lines are joined with "; ", an empty list becomes "None", and the placeholders
    // and font tags are stripped, so "<FONT color=<2>>None</FONT>" ends up as "None".
    QString text = lines.join(QStringLiteral("; "));
    if (text.isEmpty())
        text = QStringLiteral("<FONT color=<2>>None</FONT>");
    for (const char* placeholder : {"<1>", "<2>", "<3>"})
        text.replace(QLatin1String(placeholder), QString());
    text.remove(QStringLiteral("<FONT color=>"));
    text.remove(QStringLiteral("</FONT>"));
    const QString path = DebugLogPath();
    // Nothing is logged when no cache folder is known or it cannot be made; otherwise each call
    // appends one line of class name, tab and text.
    if (path.isEmpty() || !FCFileManager::MakeUserFolder(QFileInfo(path).path()))
        return;
    QFile log(path);
    if (!log.open(QIODevice::Append | QIODevice::WriteOnly))
        return;
    log.write((className + QStringLiteral(":\t") + text + QLatin1Char('\n')).toUtf8());
}

// ---- Help ----

void CharDialog::FromItemHelp(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<UIListViewGuidItem*>(item);
    ItemHelp(row != nullptr ? row->GetGuid() : QUuid());
}

void CharDialog::ToItemHelp(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<CharHistoryItem*>(item);
    ItemHelp(row != nullptr && row->GetHistory() != nullptr ? row->GetHistory()->GetClassGuid() : QUuid());
}

void CharDialog::ItemHelp(UIListViewGuidItem* item) { ItemHelp(item != nullptr ? item->GetGuid() : QUuid()); }

void CharDialog::ItemHelp(CharHistoryItem* item)
{
    ItemHelp(item != nullptr && item->GetHistory() != nullptr ? item->GetHistory()->GetClassGuid() : QUuid());
}

void CharDialog::ItemHelp(const QUuid& classGuid)
{
    // A null guid, as on header rows, shows empty help text.
    FCString text;
    if (!classGuid.isNull())
        DDatabase::GetHelpText(kTableClass, classGuid, text);
    mHelpText->setText(text);
}

// ---- Accepting and cancelling ----

void CharDialog::accept()
{
    DRace* race = mCharacter->GetRace();
    DCharHistory* first = mCharacter->GetHistoryAtPosition(0);
    // A race without an advance class takes the size that its hit dice give, and the character is
    // advanced only when that size differs from the current one.
    if (race != nullptr && race->GetAdvanceClass().isNull() && first != nullptr) {
        const int newSize = race->GetSizeForHitDie(mCharacter->GetHistoryClassLevel(first->GetClassGuid()));
        DSizeInfo* size = mCharacter->GetSizeInfo();
        if (size != nullptr && size->GetSizeId() != newSize)
            DHandBook::AdvanceCharacter(mCharacter.get(), DSizeType(size->GetSizeId()), DSizeType(newSize), false);
    }
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<CharHistoryItem*>(mToList->topLevelItem(i));
        DCharHistory* entry = row != nullptr ? row->GetHistory() : nullptr;
        // Unusable rows are skipped, and an entry that already has special classes is not asked
        // again.
        if (entry == nullptr || (row->GetItemState() & UIItemBase::StateUnusable) != 0)
            continue;
        if (entry->GetSpecialClassCount() == 0)
            AddBonusCasterInfo(entry->GetClassGuid(), DTruncate(mCharacter->GetHistoryClassLevel(entry)), entry);
    }
    setFocus();
    QDialog::accept();
}

bool CharDialog::AddBonusCasterInfo(const QUuid& classGuid, int classLevel, DCharHistory* entry)
{
    // The caster kinds of each row, as a bit mask.
    QList<int> masks;
    // Each bonus caster level feature row at this class level gives one mask, and each mask can
    // add one caster class to the entry.
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE (ClassId=%2) AND (Level=%3) AND (FeatureId=%4)%5")
            .arg(DDatabase::GetTableName(kTableClassFeatures), toODBCString(classGuid))
            .arg(classLevel)
            .arg(toODBCString(kFeatureBonusCasterLevel), DDatabase::MakeSourceFilter(kTableClassFeatures, false, FCString()));
    RunQuery(sql, [&](odbc::ResultSet* result) {
        masks.append(result->getInt(QStringLiteral("Data")));
        return true;
    });
    for (const int mask : std::as_const(masks)) {
        FCArray<QUuid> casters;
        DHandBook::BuildSpellCasterListFromHistory(mCharacter.get(), casters, entry);
        QList<QUuid> candidates;
        for (int i = casters.GetSize() - 1; i >= 0; --i) {
            const QUuid guid = casters.GetAt(i);
            const DClassInfo* info = Class::getInfo(guid);
            if (info == nullptr || guid == classGuid)
                continue;
            const int kind = info->GetSpellCasterType();
            // Caster kind k tests bit k-1, so kind 3 needs the bit 1 << 2 in the mask. Kinds
            // outside 1 to 32 and the class itself never qualify.
            if (kind < 1 || kind > 32 || (mask & (1 << (kind - 1))) == 0)
                continue;
            // Walking backward and prepending keeps the candidates in the caster list's order.
            candidates.prepend(guid);
        }
        if (candidates.isEmpty())
            continue;
        // A single candidate is taken without asking. Several go to the picker, and a cancel there
        // returns false, skipping the remaining masks.
        const QUuid choice = candidates.size() == 1 ? candidates.constFirst() : ChooseBonusCasterClass(candidates);
        if (choice.isNull())
            return false;
        entry->AddSpecialClass(choice);
    }
    return true;
}

QUuid CharDialog::ChooseBonusCasterClass(const QList<QUuid>& candidates)
{
    // A modal picker without a close button, limited to the given guids; a cancel or an empty pick
    // returns a null guid.
    Picker picker(this, "Picker", true, kFlagsNoCloseButton, kStyleCharacter);
    DPickTargetValues values;
    values.pickType = 9;
    values.character = mCharacter.get();
    values.guids = candidates;
    picker.SetupForPickType(values);
    if (picker.exec() != QDialog::Accepted || picker.GetTargetData() == nullptr)
        return QUuid();
    return picker.GetTargetData()->GetTargetGuid();
}

void CharDialog::reject()
{
    // Selects the last history row and removes it through the normal path, so the removal rules
    // still apply, before the dialog closes.
    if (mToList->topLevelItemCount() > 0) {
        QTreeWidgetItem* last = mToList->topLevelItem(mToList->topLevelItemCount() - 1);
        mToList->clearSelection();
        mToList->setCurrentItem(last);
        last->setSelected(true);
        UpdateActionButtons();
        RemoveSelection();
    }
    QDialog::reject();
}
