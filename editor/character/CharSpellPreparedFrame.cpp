/*
 * Implements the spells-prepared page for a caster that prepares spells. It fills the offered list
 * from the class's spells, the spells known, or the domain spells, filtered by school or domain
 * and by level, and marks each row as usable or not. It also lists the prepared spells with their
 * counts. The filter boxes change meaning with mSelectionMode: a caster with domains gets a
 * school/domain view selector in the first box. The Add, Remove and extra-slot buttons reach
 * PerformActionPrepare as button-group ids, and it refreshes the counts and row states after each
 * action. HandleChanges turns the character's change flags into either a deferred full rebuild or
 * partial refreshes.
 */
#include "editor/character/CharSpellPreparedFrame.h"

#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpell.h"
#include "editor/character/RaceCasterItem.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QHash>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>

#include <exception>
#include <memory>

namespace {

// Title bar, system menu and normal border.
constexpr int kPickerFlags = 0x1b0;
// Metamagic feats that raise the spell's own level, not only its slot.
constexpr unsigned kRaisesSpellLevel = 0x10000;

// The page is registered with CharPages during static initialization.
CharFrame* MakeSpellPreparedPage(QWidget* parent) { return new CharSpellPreparedFrame(parent); }
const bool gSpellPreparedRegistered = CharPages::Register(CharPages::kSpellsPrepared, &MakeSpellPreparedPage);

// Free slots at the level: extra class slots for domain and school spells.
int RemainingSlots(const DSpellCaster* caster, int level, unsigned flags)
{
    // Any nonzero flags (domain or specialist) draw on the extra class slots; zero draws on the
    // normal slots.
    return flags != 0 ? caster->GetRemainingExtraClassSpellsPerDay(level) : caster->GetRemainingSpellsPerDay(level);
}

} // namespace

CharSpellPreparedFrame::CharSpellPreparedFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharSpellPreparedFrameBase(parent, name, flags)
{
    // Referencing the flag keeps the registration variable from counting as unused.
    Q_UNUSED(gSpellPreparedRegistered);
    ConnectSpellLists();
    // How often each spell is prepared.
    mToList->headerItem()->setTextAlignment(2, Qt::AlignHCenter);
    // A third column shows how many times each spell is prepared; UpdatePreparedCount writes it as
    // text.
    mToList->setColumnCount(3);
    mToList->headerItem()->setText(2, tr("Count"));
    // Ids: 0 adds, 1 removes, 4 (the metamagic box) is ignored, and any other id adds into an
    // extra slot.
    connect(mActionButtons, &QButtonGroup::idClicked, this, &CharSpellPreparedFrame::PerformActionPrepare);
}

CharSpellPreparedFrame::~CharSpellPreparedFrame() = default;

// ---- The page calls ----

void CharSpellPreparedFrame::HandleChanges()
{
    // A change of everything only marks the page, so the next SetCharacter runs the full rebuild.
    if (mChangeFlags.testAnyFlag(DCharacter::kChangeEverything)) {
        SetNeedsUpdate(true);
    } else if (mPrepares) {
        // Other changes are only acted on while the caster prepares; otherwise the lists stay
        // cleared.
        if (mChangeFlags.testAnyFlag(DCharacter::kChangeSpellCasting))
            UpdateCounts();
        if (mChangeFlags.testAnyFlag(DCharacter::kChangeKnownSpells)) {
            // New known spells change what may be prepared, their states, the prepared list and
            // the slot counts.
            FillFromList();
            UpdateFromStates();
            FillToList();
            FillPerDayList();
        }
    }
    // Flags are cleared on every path, including when nothing was refreshed.
    ClearChangeFlags();
}

void CharSpellPreparedFrame::UpdateCounts()
{
    // A caster that does not prepare leaves the page disabled, so nothing is refreshed.
    if (!mPrepares)
        return;
    FillPerDayList();
    UpdateFromStates();
    UpdateButtons();
}

// ---- The caster ----

void CharSpellPreparedFrame::SetupForCaster()
{
    DSpellCaster* caster = GetCaster();
    // Both are reset first, so a missing caster, or one without kCasterCasts, leaves the page in
    // the disabled branch.
    mPrepares = false;
    mKnows = false;
    // Domains are counted for the chosen caster's class, which may be a racial caster's.
    mHasDomains = mCharacter != nullptr && mCharacter->GetAvailableDomainCount(GetCasterClassGuid()) > 0;
    if (caster != nullptr && caster->HasCasterFlag(DSpellCaster::kCasterCasts)) {
        mKnows = caster->HasCasterFlag(DSpellCaster::kCasterKnows);
        mPrepares = caster->HasCasterFlag(DSpellCaster::kCasterPrepares);
    }
    if (mPrepares) {
        if (mHasDomains) {
            // Mode 1: box 1 picks the school or domain view, box 2 the school or domain, box 3 the
            // level.
            mSelectionMode = 1;
            FillSelectionCombo(mComboBox1);
            if (mDomainView != 0)
                FillDomainCombo(mComboBox2);
            else
                FillSchoolCombo(mComboBox2);
            FillLevelCombo(mComboBox3);
        } else {
            // Mode 0: box 1 is the school, box 2 the level, and box 3 goes unused.
            mSelectionMode = 0;
            FillSchoolCombo(mComboBox1);
            FillLevelCombo(mComboBox2);
            mComboBox3->setEnabled(false);
        }
        // The offered rows must exist before UpdateFromStates marks them.
        FillFromList();
        UpdateFromStates();
        FillToList();
        FillPerDayList();
        // The racial caster box is only enabled when it offers at least one caster.
        mRaceSpellCaster->setEnabled(mRaceSpellCaster->count() > 0);
        mActionButtonGroup->setEnabled(true);
        UpdateExtraButton();
        if (mHelpBrowser != nullptr)
            mHelpBrowser->setText(QString());
    } else {
        mRaceSpellCaster->setEnabled(false);
        for (QTreeWidget* list : {mFromList, mToList, mPerDay}) {
            list->clear();
            list->setEnabled(false);
        }
        mPerDayLabel->setEnabled(false);
        for (QComboBox* combo : {mComboBox1, mComboBox2, mComboBox3})
            combo->setEnabled(false);
        mActionButtonGroup->setEnabled(false);
        if (mHelpBrowser != nullptr)
            mHelpBrowser->setText(tr("Select an appropriate class to view spells."));
    }
    // Metamagic needs an enabled first box (which here means a preparing caster) and at least one
    // metamagic feat.
    mMetamagic->setEnabled(mComboBox1->isEnabled() && mCharacter != nullptr &&
                           mCharacter->GetFeatTypeCount(kFeatTypeMetamagic) > 0);
}

// ---- Filter boxes ----

void CharSpellPreparedFrame::FillSelectionCombo(QComboBox* combo)
{
    // The upper bound is the largest int, so every id in the table is taken.
    Util::FillComboWithTable(combo, kTableTypesSchoolDomainSelections, 0, 2147483647, FCString("ID"), FCString());
    // The view kept from before, when the box still offers it.
    SelectOrFirst(combo, Util::GetIndexOfItemWithData(combo, mDomainView));
    // A negative current value becomes 0, the school view.
    mDomainView = qMax(0, Util::GetCurrentItemData(combo));
    combo->setEnabled(true);
}

void CharSpellPreparedFrame::FillSchoolCombo(QComboBox* combo)
{
    QListWidget* list = Util::ListBox(combo);
    list->clear();
    // The "All" entry comes first; the filtering treats a null school filter as no filter.
    auto* all = new UIListBoxGuidItem(tr("All"));
    all->SetData(-1);
    list->addItem(all);
    // The list must be started before NextObjectInList walks it.
    DDatabase::InitializeListOfType(DDatabase::kListSchools);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(DDatabase::kListSchools, &object)) {
        const auto* school = dynamic_cast<const DSchoolInfo*>(object);
        // Objects in the list that are not school records are skipped.
        if (school == nullptr)
            continue;
        auto* item = new UIListBoxGuidItem(school->GetSchoolName());
        item->SetGuid(school->GetSchoolId());
        list->addItem(item);
    }
    SelectOrFirst(combo, Util::GetIndexOfItemWithGuid(combo, mSchoolFilter));
    mSchoolFilter = Util::GetCurrentItemGuid(combo);
    combo->setEnabled(true);
}

void CharSpellPreparedFrame::FillDomainCombo(QComboBox* combo)
{
    Util::FillComboWithGuidTable(combo, kTableInfoDomain, true, FCString("GUID"), FCString());
    QListWidget* list = Util::ListBox(combo);
    // The domains are sorted before "All" goes in at index 0, so it stays first.
    list->sortItems(Qt::AscendingOrder);
    auto* all = new UIListBoxGuidItem(tr("All"));
    all->SetData(-1);
    list->insertItem(0, all);
    SelectOrFirst(combo, Util::GetIndexOfItemWithGuid(combo, mDomainFilter));
    mDomainFilter = Util::GetCurrentItemGuid(combo);
    combo->setEnabled(true);
}

void CharSpellPreparedFrame::ComboBox1Changed(int)
{
    if (mSelectionMode == 1) {
        // In mode 1 the first box switches the view, and the second box is refilled for it. The
        // filter of the other view is kept but not used.
        mDomainView = Util::GetCurrentItemData(mComboBox1);
        if (mDomainView != 0)
            FillDomainCombo(mComboBox2);
        else
            FillSchoolCombo(mComboBox2);
    } else {
        // In mode 0 the first box is the school.
        mSchoolFilter = Util::GetCurrentItemGuid(mComboBox1);
    }
    FillFromList();
    UpdateFromStates();
}

void CharSpellPreparedFrame::ComboBox2Changed(int)
{
    if (mSelectionMode == 1) {
        if (mDomainView != 0)
            mDomainFilter = Util::GetCurrentItemGuid(mComboBox2);
        else
            mSchoolFilter = Util::GetCurrentItemGuid(mComboBox2);
    } else {
        // In mode 0 the second box is the level.
        mLevelFilter = Util::GetCurrentItemData(mComboBox2);
    }
    FillFromList();
    UpdateFromStates();
}

void CharSpellPreparedFrame::ComboBox3Changed(int)
{
    // The third box only filters in mode 1.
    if (mSelectionMode != 1)
        return;
    mLevelFilter = Util::GetCurrentItemData(mComboBox3);
    FillFromList();
    UpdateFromStates();
}

// ---- The spells that may be prepared ----

void CharSpellPreparedFrame::FillFromList()
{
    mFromList->setEnabled(true);
    mFromList->clear();
    // Sorting is off while the rows go in, and turning it back on sorts the whole list once.
    mFromList->setSortingEnabled(false);
    // The domain view shows domain spells, a caster that knows spells shows its known spells, and
    // any other caster shows every spell of its class.
    if (mSelectionMode == 1 && mDomainView != 0)
        AddDomainSpells();
    else if (mKnows)
        AddKnownSpells();
    else
        AddClassSpells(GetCasterClassGuid());
    mFromList->setSortingEnabled(true);
    mFromList->scrollToTop();
}

void CharSpellPreparedFrame::AddClassSpells(const QUuid& classGuid)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection the list stays empty.
    if (connection == nullptr)
        return;
    const QString spells = DDatabase::GetTableName(kTableInfoSpell);
    const QString levels = DDatabase::GetTableName(kTableInfoSpellLevel);
    // The spells are joined to their level rows for this class, with the source filter appended.
    // The level and school filters are applied per row below.
    const QString sql =
        QStringLiteral("SELECT %1.[Guid], Name, %2.[Level], SchoolId FROM %1 INNER JOIN %2 ON "
                       "%1.[Guid] = %2.[Id] WHERE (%2.[ClassId] = %3)%4")
            .arg(spells, levels, toODBCString(classGuid), DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString()));
    try {
        // The unique_ptr releases the statement even when the query throws.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int levelColumn = rows->findColumn(QStringLiteral("Level"));
        const int schoolColumn = rows->findColumn(QStringLiteral("SchoolId"));
        while (rows->next()) {
            const int level = int(rows->getLong(levelColumn));
            const QUuid school = rows->getGUID(schoolColumn);
            // -1 and a null school mean no filter. Example: a level filter of 3 skips a level-2
            // row.
            if ((mLevelFilter != -1 && mLevelFilter != level) || (!mSchoolFilter.isNull() && mSchoolFilter != school))
                continue;
            NewSchoolSpellRow(mFromList, rows->getGUID(guid), level, school, DRecordRow::ShownString(rows, name));
        }
    } catch (const std::exception& error) {
        // The error is reported, and the rows added before it stay.
        DDatabase::ReportQueryFailed(error);
    }
}

void CharSpellPreparedFrame::AddKnownSpells()
{
    const QUuid classGuid = GetCasterClassGuid();
    // A wizard prepares every cantrip of the class without learning it.
    if (classGuid == kClassWizard && (mLevelFilter == -1 || mLevelFilter == 0)) {
        const int kept = mLevelFilter;
        mLevelFilter = 0;
        AddClassSpells(classGuid);
        mLevelFilter = kept;
    }
    if (mCharacter != nullptr) {
        mCharacter->GetKnownSpellSet();
        DChosenSpell* spell = nullptr;
        while (mCharacter->GetNextKnownSpell(&spell)) {
            // Only spells known for the chosen caster's class are listed.
            if (spell == nullptr || spell->GetCasterClassGuid() != classGuid)
                continue;
            if (mLevelFilter != -1 && mLevelFilter != spell->GetSpellLevel())
                continue;
            const QUuid school = DDatabase::GetSpellSchool(spell->GetSpellGuid());
            // The school comes from the spell database, and the spell must also belong to the
            // racial or class view.
            if ((!mSchoolFilter.isNull() && mSchoolFilter != school) || !IsSpellInView(spell))
                continue;
            NewSchoolSpellRow(mFromList, spell->GetSpellGuid(), spell->GetSpellLevel(), school, spell->GetSpellDescription());
        }
    }
    mFromList->scrollToTop();
    mFromList->setEnabled(true);
}

void CharSpellPreparedFrame::AddDomainSpells()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    const QString spells = DDatabase::GetTableName(kTableInfoSpell);
    const QString levels = DDatabase::GetTableName(kTableInfoSpellLevel);
    const QString domains = DDatabase::GetTableName(kTableInfoDomain);
    // GUIDs are stored as braced text: rows without a domain hold the all-zero text.
    const QString sql =
        QStringLiteral("SELECT %1.[Guid], %1.[Name], %2.[Level], %2.[DomainId] AS DId, %3.[Name] AS DName "
                       "FROM (%1 INNER JOIN %2 ON %1.[Guid] = %2.[Id]) INNER JOIN %3 ON "
                       "%2.[DomainId] = %3.[Guid] WHERE (%2.[DomainId]>%4)%5")
            .arg(spells, levels, domains, toODBCString(QUuid()), DDatabase::MakeSourceFilter(kTableInfoSpell, false, spells));
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int levelColumn = rows->findColumn(QStringLiteral("Level"));
        const int domainColumn = rows->findColumn(QStringLiteral("DId"));
        const int domainName = rows->findColumn(QStringLiteral("DName"));
        while (rows->next()) {
            const int level = int(rows->getLong(levelColumn));
            const QUuid domain = rows->getGUID(domainColumn);
            // A null domain filter shows every domain.
            if ((mLevelFilter != -1 && mLevelFilter != level) || (!mDomainFilter.isNull() && mDomainFilter != domain))
                continue;
            NewSpellRow(mFromList, rows->getGUID(guid), level, DRecordRow::ShownString(rows, name),
                        DRecordRow::ShownString(rows, domainName))
                ->SetDomainId(domain);
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

void CharSpellPreparedFrame::UpdateFromStates()
{
    DSpellCaster* caster = GetCaster();
    const QUuid classGuid = GetCasterClassGuid();
    const bool wizard = classGuid == kClassWizard;
    int abilityScore = -1;
    if (DClassInfo* info = Class::getInfo(classGuid); info != nullptr && mCharacter != nullptr) {
        const int ability = DHandBook::GetSpellBonusAbilityId(mCharacter, info);
        // Only ability ids 0 to 5 are read; otherwise the score stays -1 and the ability check is
        // skipped.
        if (ability >= 0 && ability < 6)
            abilityScore = mCharacter->GetAbilityStat(ability);
    }
    // A cleric may not prepare spells of an alignment opposed to his or his deity's.
    const int barred = DHandBook::GetBarredSpellAlignments(mCharacter, classGuid);
    // The aligned-spell table is only fetched when some alignment is barred.
    const QHash<QUuid, int> aligned = barred != 0 ? DHandBook::GetAlignedSpells() : QHash<QUuid, int>();
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<SpellItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        const int level = row->GetSpellLevel();
        bool usable = mCharacter != nullptr && caster != nullptr;
        if (usable)
            usable = (aligned.value(row->GetSpellGuid()) & barred) == 0;
        // A domain row needs a domain the character worships.
        if (usable && mHasDomains && !row->GetDomainId().isNull())
            usable = mCharacter->WorshipsDomain(row->GetDomainId());
        if (usable && wizard)
            usable = !mCharacter->IsSchoolProhibited(row->GetSchoolId());
        if (usable)
            usable = caster->GetSpellsPerDay(level) > 0;
        // The spell level plus 10 is the least score. Example: a level-3 spell needs 13, so a
        // score of 12 blocks it.
        if (usable && abilityScore >= 0)
            usable = abilityScore >= 10 + level;
        // State 0 is usable; UpdateButtons only lets Add act on state 0.
        row->SetItemState(usable ? 0 : 1);
    }
    Util::UpdateSelectionStatus(mFromList);
    UpdateButtons();
}

// ---- Counts and the prepared list ----

void CharSpellPreparedFrame::FillPerDayList()
{
    mPerDay->clear();
    // Without a caster the list stays empty but enabled.
    if (DSpellCaster* caster = GetCaster())
        AddPerDayLevels(caster);
    mPerDay->setEnabled(true);
    mPerDayLabel->setEnabled(true);
}

void CharSpellPreparedFrame::FillToList()
{
    mToList->clear();
    if (mCharacter != nullptr) {
        const QUuid classGuid = GetCasterClassGuid();
        mToList->setSortingEnabled(false);
        mCharacter->GetPreparedSpellSet();
        DChosenSpell* spell = nullptr;
        while (mCharacter->GetNextPreparedSpell(&spell))
            if (spell != nullptr && spell->GetCasterClassGuid() == classGuid && IsSpellInView(spell))
                Util::AddChosenSpellToList(spell, mToList, 2, mKnows);
        mToList->setSortingEnabled(true);
    }
    mToList->scrollToTop();
    mToList->setEnabled(true);
}

void CharSpellPreparedFrame::UpdateButtons()
{
    QTreeWidgetItem* from = SelectedRow(mFromList);
    const auto* fromRow = dynamic_cast<UIItemBase*>(from);
    const bool canAdd = fromRow != nullptr && fromRow->GetItemState() == 0;
    const auto* toRow = dynamic_cast<ChosenSpellItem*>(SelectedRow(mToList));
    const bool canRemove = toRow != nullptr && toRow->GetChosenSpell() != nullptr;
    const bool canExtra = from != nullptr && CanAddExtra(from);
    // A wizard may Add when either a normal slot or a school slot fits. Other casters may Add only
    // when the row does not fit an extra slot. Example: a cleric's row from a worshipped domain
    // with a domain slot free enables only the extra button.
    if (GetCasterClassGuid() == kClassWizard)
        mAddButton->setEnabled(canAdd || canExtra);
    else
        mAddButton->setEnabled(canAdd && !canExtra);
    mAddExtraButton->setEnabled(canExtra);
    mRemoveButton->setEnabled(canRemove);
}

bool CharSpellPreparedFrame::CanAddExtra(QTreeWidgetItem* item) const
{
    const auto* row = dynamic_cast<const SpellItem*>(item);
    DSpellCaster* caster = GetCaster();
    if (row == nullptr || caster == nullptr || mCharacter == nullptr)
        return false;
    const bool wizard = GetCasterClassGuid() == kClassWizard;
    // Only wizards and casters with domains have extra slots.
    if (!wizard && !mHasDomains)
        return false;
    if (caster->GetExtraClassSpellsPerDay(row->GetSpellLevel()) <= 0)
        return false;
    // A wizard's extra slot takes only spells of the character's own school; anyone else's takes
    // only spells of a domain they worship.
    if (wizard)
        return !row->GetSchoolId().isNull() && row->GetSchoolId() == mCharacter->GetSchool();
    return !row->GetDomainId().isNull() && mCharacter->WorshipsDomain(row->GetDomainId());
}

void CharSpellPreparedFrame::UpdateExtraButton()
{
    // UpdateButtons later enables this button per chosen row; here only its label and a first
    // state are set.
    mAddExtraButton->setEnabled(false);
    if (mHasDomains) {
        mAddExtraButton->setText(tr("Add &Domain"));
        mAddExtraButton->setEnabled(true);
    } else if (GetCasterClassGuid() == kClassWizard) {
        mAddExtraButton->setText(tr("Add &School"));
        mAddExtraButton->setEnabled(true);
    }
}

// ---- Actions ----

void CharSpellPreparedFrame::PerformActionPrepare(int id)
{
    // The metamagic check box only says how the next Add asks.
    if (id == 4 || mCharacter == nullptr)
        return;
    bool changed = false;
    // Id 0 adds into a normal slot. Id 1 removes. Any other id adds into a specialist slot for a
    // wizard or a domain slot for a caster with domains, and does nothing for any other caster.
    if (id == 0) {
        changed = AddPrepared(0);
    } else if (id == 1) {
        RemovePrepared();
        changed = true;
    } else if (GetCasterClassGuid() == kClassWizard) {
        changed = AddPrepared(DChosenSpell::kFlagSpecialist);
    } else if (mHasDomains) {
        changed = AddPrepared(DChosenSpell::kFlagDomain);
    }
    // The counts, row states and selections are refreshed after every action, even when nothing
    // changed.
    FillPerDayList();
    UpdateFromStates();
    Util::UpdateSelectionStatus(mToList);
    // Nothing prepared (no slot, metamagic cancelled): the document stays unchanged.
    if (changed)
        emit dataChanged();
}

bool CharSpellPreparedFrame::AddPrepared(unsigned flags)
{
    auto* row = dynamic_cast<SpellItem*>(SelectedRow(mFromList));
    if (row == nullptr)
        return false;
    int spellLevel = row->GetSpellLevel();
    int slotLevel = spellLevel;
    FCArray<QUuid> metamagic;
    DSpellCaster* caster = GetCaster();
    const bool racial = mUseRaceSpellCasters->isChecked();
    // Metamagic is only offered for class casters, and only while the box is checked.
    if (!racial && mMetamagic->isChecked() && caster != nullptr) {
        int top = caster->GetMaxSpellInfoLevel();
        // Searches down from the highest level for the highest level that still has a free slot of
        // the kind the flags choose.
        while (top >= spellLevel && RemainingSlots(caster, top, flags) <= 0)
            --top;
        if (top > spellLevel) {
            PickerMulti picker(this, "Picker", true, kPickerFlags, 1);
            picker.setWindowTitle(tr("Select Metamagic Feats"));
            DPickTargetValues values;
            values.pickType = picktype::kMetamagic;
            values.character = mCharacter;
            // The feats may raise the spell by up to that many levels. Example: a level-1 spell
            // with free slots up to level 3 allows 2.
            values.count = top - spellLevel;
            picker.SetupForPickType(values, nullptr);
            // A cancelled picker prepares nothing.
            if (picker.exec() != 1)
                return false;
            QTreeWidget* chosen = picker.GetToList();
            for (int i = 0; i < chosen->topLevelItemCount(); ++i) {
                const auto* feat = dynamic_cast<const UIListViewGuidItem*>(chosen->topLevelItem(i));
                if (feat == nullptr)
                    continue;
                // Each feat raises the slot level by its data; only feats with kRaisesSpellLevel
                // also raise the spell's own level.
                slotLevel += feat->GetData();
                if (feat->HasItemFlag(kRaisesSpellLevel))
                    spellLevel += feat->GetData();
                metamagic.Add(feat->GetGuid());
            }
        }
    }
    if (racial) {
        // A racial caster's spell is marked, and no slot is searched for.
        flags |= DChosenSpell::kFlagMarked;
    } else if (caster != nullptr) {
        int level = slotLevel;
        const int top = caster->GetMaxSpellInfoLevel();
        // Searches up from the needed level for the first level with a free slot. Example: a
        // needed level of 2 that is full, with level 3 free, uses a level-3 slot.
        while (level <= top && RemainingSlots(caster, level, flags) <= 0)
            ++level;
        if (level > top) {
            FCReport::Warning(this, tr("Add failed"), tr("There are no remaining spell slots."));
            return false;
        }
        slotLevel = level;
    }
    DChosenSpell* prepared = DHandBook::AddSpellPrepared(mCharacter, row->GetSpellGuid(), GetCasterClassGuid(), spellLevel,
                                                         slotLevel, flags, metamagic);
    if (prepared == nullptr)
        return false;
    // A first copy gets a new row; later copies only update the count of the existing row.
    if (prepared->GetPreparedCount() == 1)
        Util::AddChosenSpellToList(prepared, mToList, 2, mKnows);
    else
        UpdatePreparedCount(prepared);
    return true;
}

void CharSpellPreparedFrame::UpdatePreparedCount(DChosenSpell* spell)
{
    // The row is found by its chosen spell; if no row matches, nothing changes.
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<ChosenSpellItem*>(mToList->topLevelItem(i));
        if (row != nullptr && row->GetChosenSpell() == spell) {
            row->setText(2, QString::number(spell->GetPreparedCount()));
            return;
        }
    }
}

void CharSpellPreparedFrame::RemovePrepared()
{
    auto* row = dynamic_cast<ChosenSpellItem*>(SelectedRow(mToList));
    if (row == nullptr || row->GetChosenSpell() == nullptr)
        return;
    DChosenSpell* spell = row->GetChosenSpell();
    // For the last copy the row goes first, so the list never holds a row for a spell that is no
    // longer prepared.
    if (spell->GetPreparedCount() <= 1) {
        delete row;
        DHandBook::RemoveSpellPrepared(mCharacter, spell);
        return;
    }
    // Otherwise one copy and its cost are taken off, and the row's count text is updated.
    spell->AdjustPreparedCount(-1);
    DHandBook::RemoveSpellCostPrepared(mCharacter, spell, -1);
    UpdatePreparedCount(spell);
    mCharacter->AddChangeFlag(DCharacter::kChangePreparedSpells);
}

// ---- Help ----
