/*
 * Drives the spells-known page. From the active caster it decides whether spells are shown, known
 * and bought, then fills the filter combos, the candidate ("from") list, the known ("to") list and
 * the per-day and can-know counts. SetupForCaster sets the mode fields (mShowsSpells, mKnows,
 * mBuysSpells, mSelectionMode, mDomainView), and the fill, filter and buy methods read them later.
 * A filter change stores mSchoolFilter, mDomainFilter or mLevelFilter, refills the from list and
 * recomputes which rows are usable. Add and remove go through DHandBook; afterwards the counts,
 * row states, funds and selection status are refreshed and dataChanged is emitted.
 */
#include "editor/character/CharSpellKnownFrame.h"

#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpell.h"
#include "editor/character/RaceCasterItem.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DDisciplineInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

// Short local name for the combat-mode purchase code, which mBuyType is compared against alongside
// spell levels and the funds and free codes.
constexpr int kPurchaseCombatModes = DChosenSpell::kPurchaseCombatMode;

CharFrame* MakeSpellKnownPage(QWidget* parent) { return new CharSpellKnownFrame(parent); }
// The page factory is registered with CharPages while this file's namespace-scope statics are
// initialized; the constructor refers to the flag.
const bool gSpellKnownRegistered = CharPages::Register(CharPages::kSpellsKnown, &MakeSpellKnownPage);

// Adds a combo entry keyed by guid; its data is set to -1, apart from the real data values used by
// numeric entries.
void AddGuidEntry(QComboBox* combo, const QString& text, const QUuid& guid)
{
    auto* item = new UIListBoxGuidItem(text);
    item->SetGuid(guid);
    item->SetData(-1);
    Util::ListBox(combo)->addItem(item);
}

void AddDataEntry(QComboBox* combo, const QString& text, int data)
{
    auto* item = new UIListBoxItem(text);
    item->SetData(data);
    Util::ListBox(combo)->addItem(item);
}

// Returns the row's stored data, or -1 for any tree item that is not a UIItemBase.
int ItemData(QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<UIItemBase*>(item);
    return row != nullptr ? row->GetData() : -1;
}

} // namespace

CharSpellKnownFrame::CharSpellKnownFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharSpellKnownFrameBase(parent, name, flags)
{
    Q_UNUSED(gSpellKnownRegistered);
    ConnectSpellLists();
    // What may still be known is counted per level too, its rows kept in order.
    ContentColumns::NamesFirstWhole(mCanKnow);
    // Columns 1 and 2 hold the total and remaining counts from FillCanKnowList; with sorting off,
    // rows keep the order they were added: the combat-mode row first, then levels upward.
    for (int column : {1, 2})
        mCanKnow->headerItem()->setTextAlignment(column, Qt::AlignHCenter);
    mCanKnow->setSortingEnabled(false);
    mCanKnow->clear();
    // activated fires only on a user choice, so refilling the combo or selecting in code does not
    // call BuySpellTypeChanged; FillBuyWithCombo reads mBuyType back itself.
    connect(mBuyWith, &QComboBox::activated, this, &CharSpellKnownFrame::BuySpellTypeChanged);
    connect(mActionButtons, &QButtonGroup::idClicked, this, &CharSpellKnownFrame::PerformActionKnow);
}

CharSpellKnownFrame::~CharSpellKnownFrame() = default;

// ---- The page calls ----

void CharSpellKnownFrame::HandleChanges()
{
    // A full change only marks the page for a later rebuild; a spell-casting change refreshes the
    // counts and row states right away. Flags are cleared in both cases, and any other flag is
    // cleared with no work done here.
    if (mChangeFlags.testAnyFlag(DCharacter::kChangeEverything))
        SetNeedsUpdate(true);
    else if (mChangeFlags.testAnyFlag(DCharacter::kChangeSpellCasting))
        UpdateCounts();
    ClearChangeFlags();
}

void CharSpellKnownFrame::UpdateCounts()
{
    // Without a spell view only the funds line is refreshed, because ClearCasterView has already
    // emptied and disabled the lists.
    if (mShowsSpells) {
        FillPerDayList();
        FillCanKnowList();
        // The buy-with levels are rebuilt because how many spells the caster can know per level
        // may have changed; the current mBuyType is reselected if it is still listed.
        if (mBuysSpells)
            FillBuyWithCombo(false);
        UpdateFromStates();
        UpdateButtons();
    }
    UpdateTotalFunds();
}

// ---- The caster ----

bool CharSpellKnownFrame::IsPsionicCaster() const
{
    // A class with no class info counts as not psionic.
    const DClassInfo* info = Class::getInfo(GetCasterClassGuid());
    return info != nullptr && info->GetSpellCasterType() == kSpellCasterPsionic;
}

// Starts by clearing all three mode flags and disabling buy-with, so a class that does not cast,
// or casts without knowing, ends in ClearCasterView with nothing left over from the previous
// caster.
void CharSpellKnownFrame::SetupForCaster()
{
    DSpellCaster* caster = GetCaster();
    mShowsSpells = false;
    mKnows = false;
    mBuysSpells = false;
    mBuyWithLabel->setEnabled(false);
    mBuyWith->setEnabled(false);
    if (caster != nullptr && caster->HasCasterFlag(DSpellCaster::kCasterCasts)) {
        mKnows = caster->HasCasterFlag(DSpellCaster::kCasterKnows);
        if (mKnows) {
            mShowsSpells = true;
            const QUuid classGuid = GetCasterClassGuid();
            // Buying depends on a spellbook feature for this class; psionic casters are then
            // switched to buying whatever that says.
            mBuysSpells = mCharacter->GetFeatureWithId(kFeatureSpellbooks, 0, classGuid) != nullptr;
            if (IsPsionicCaster()) {
                mBuysSpells = true;
                mPerDayLabel->setText(tr("PP Per Day"));
                mCanKnowLabel->setText(tr("Powers Discovered"));
            } else {
                mPerDayLabel->setText(tr("Spells Per Day"));
                mCanKnowLabel->setText(tr("Spells Known"));
            }
            FillCanKnowList();
        }
    }
    UpdateTotalFunds();
    if (!mShowsSpells) {
        ClearCasterView();
        return;
    }
    // Clerics filter by selection (school or domain view), then by school or domain, then by
    // level. Psionics filter by school or discipline view, then by school or discipline, then by
    // level. Other casters filter by school and level, with the third combo shown but disabled.
    if (GetCasterClassGuid() == kClassCleric) {
        mDomainView = 1;
        mSelectionMode = 1;
        FillSelectionCombo(mComboBox1);
        // Picks the second entry when the selection table gives more than one, otherwise the
        // first; e.g. a count of 3 selects index 1.
        SelectOrFirst(mComboBox1, mComboBox1->count() > 1 ? 1 : 0);
        FillDomainCombo(mComboBox2);
        mComboBox3->show();
        FillLevelCombo(mComboBox3);
    } else if (IsPsionicCaster()) {
        mSelectionMode = 2;
        mDomainView = 1;
        mComboBox3->show();
        FillPsionicSelectionCombo(mComboBox1);
        // Prefers the entry whose data is 1. mDomainView is then read back from whatever is
        // current, so a school selection (data 0) leads to the school view with the level combo
        // hidden.
        SelectOrFirst(mComboBox1, Util::GetIndexOfItemWithData(mComboBox1, 1));
        mDomainView = Util::GetCurrentItemData(mComboBox1) == 0 ? 0 : 1;
        if (mDomainView == 0) {
            FillSchoolCombo(mComboBox2);
            mComboBox3->hide();
        } else {
            FillDisciplineCombo();
        }
        FillLevelCombo(mComboBox3);
    } else {
        mSelectionMode = 0;
        FillSchoolCombo(mComboBox1);
        FillLevelCombo(mComboBox2);
        mComboBox3->show();
        mComboBox3->setEnabled(false);
    }
    // The buy-with combo is filled before UpdateFromStates because the row states are judged
    // against mBuyType.
    if (mBuysSpells)
        FillBuyWithCombo(false);
    // The from list must be filled before UpdateFromStates, which marks its rows; the known list
    // and per-day counts follow.
    FillFromList();
    UpdateFromStates();
    FillToList();
    FillPerDayList();
    // The race-caster box is enabled only when it has entries.
    mRaceSpellCaster->setEnabled(mRaceSpellCaster->count() > 0);
    mActionButtonGroup->setEnabled(true);
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(QString());
}

// Empties and disables all four lists and every filter widget, disables the actions and puts a
// hint in the help browser.
void CharSpellKnownFrame::ClearCasterView()
{
    mRaceSpellCaster->setEnabled(false);
    for (QTreeWidget* list : {mFromList, mToList, mPerDay, mCanKnow}) {
        list->clear();
        list->setEnabled(false);
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(mPerDayLabel), static_cast<QWidget*>(mCanKnowLabel), static_cast<QWidget*>(mComboBox1),
          static_cast<QWidget*>(mComboBox2), static_cast<QWidget*>(mComboBox3)})
        widget->setEnabled(false);
    mActionButtonGroup->setEnabled(false);
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(tr("Select an appropriate class to view spells."));
}

// ---- Filter boxes ----

void CharSpellKnownFrame::FillSelectionCombo(QComboBox* combo)
{
    Util::FillComboWithTable(combo, kTableTypesSchoolDomainSelections, 0, 2147483647, FCString("ID"), FCString());
    combo->setEnabled(true);
}

void CharSpellKnownFrame::FillPsionicSelectionCombo(QComboBox* combo)
{
    // The revised rules have no combat modes.
    const int first = DDatabase::bUsingRevisedPsionics ? 1 : 0;
    Util::FillComboWithTable(combo, kTableTypesSchoolDisciplineSelections, first, 2147483647, FCString("ID"), FCString());
    combo->setEnabled(true);
}

void CharSpellKnownFrame::FillSchoolCombo(QComboBox* combo)
{
    Util::ListBox(combo)->clear();
    AddGuidEntry(combo, tr("All"), QUuid());
    // Psionic casters get only the attack-mode and defense-mode schools after "All"; the selection
    // goes back to "All" and mSchoolFilter is left unchanged.
    if (IsPsionicCaster()) {
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE [Guid] IN (%2,%3)")
                                .arg(DDatabase::GetTableName(kTableInfoSpellSchools), toODBCString(kPsionicAttackMode),
                                     toODBCString(kPsionicDefenseMode));
        Util::FillWidgetWithGuidTable(Util::ListBox(combo), Util::kWidgetListBox, FCString(sql), true, FCString("Guid"));
        combo->setCurrentIndex(0);
        return;
    }
    Util::AddGuidTableToCombo(combo, kTableInfoSpellSchools, FCString("GUID"), FCString("Name"));
    // Restores the earlier mSchoolFilter if that school is still listed, then reads the current
    // guid back so the filter matches what the combo shows.
    SelectOrFirst(combo, Util::GetIndexOfItemWithGuid(combo, mSchoolFilter));
    mSchoolFilter = Util::GetCurrentItemGuid(combo);
    combo->setEnabled(true);
}

void CharSpellKnownFrame::FillDomainCombo(QComboBox* combo)
{
    Util::ListBox(combo)->clear();
    AddGuidEntry(combo, tr("All"), QUuid());
    Util::AddGuidTableToCombo(combo, kTableInfoDomain, FCString("GUID"), FCString());
    // Same restore-then-read-back as for schools, keeping mDomainFilter equal to the selected
    // domain.
    SelectOrFirst(combo, Util::GetIndexOfItemWithGuid(combo, mDomainFilter));
    mDomainFilter = Util::GetCurrentItemGuid(combo);
    combo->setEnabled(true);
}

void CharSpellKnownFrame::FillDisciplineCombo()
{
    QListWidget* list = Util::ListBox(mComboBox2);
    list->clear();
    // Revised rules: each entry carries two guids, the school at part 0 and the discipline at part
    // 1. With no connection, or a failed query, the list holds only "All".
    if (DDatabase::bUsingRevisedPsionics) {
        list->addItem(new UIListBoxDoubleGuidItem(tr("All")));
        const QString schools = DDatabase::GetTableName(kTableInfoSpellSchools);
        const QString disciplines = DDatabase::GetTableName(kTableInfoPsionDisciplines);
        // Each discipline with the schools whose names begin with its name.
        const QString sql = QStringLiteral("SELECT %1.[Guid] AS Guid1, %2.[Guid] AS Guid2, %2.[Name]\nFROM %2,%1\n"
                                           "WHERE (%1.[Name] LIKE %2.[Name] || '%')")
                                .arg(schools, disciplines);
        if (odbc::Connection* connection = DDatabase::GetConnection()) {
            try {
                std::unique_ptr<odbc::Statement> statement(connection->createStatement());
                odbc::ResultSet* rows = statement->executeQuery(sql);
                const int school = rows->findColumn(QStringLiteral("Guid1"));
                const int discipline = rows->findColumn(QStringLiteral("Guid2"));
                const int name = rows->findColumn(QStringLiteral("Name"));
                while (rows->next()) {
                    auto* item = new UIListBoxDoubleGuidItem(rows->getString(name));
                    item->setGuid(rows->getGUID(school), 0);
                    item->setGuid(rows->getGUID(discipline), 1);
                    list->addItem(item);
                }
            } catch (const std::exception& error) {
                DDatabase::ReportQueryFailed(error);
            }
        }
    } else {
        // Classic rules: one discipline guid per entry, filled the same way as the school combo.
        AddGuidEntry(mComboBox2, tr("All"), QUuid());
        Util::AddGuidTableToCombo(mComboBox2, kTableInfoPsionDisciplines, FCString("GUID"), FCString("Name"));
    }
    // Reselects by the discipline part of mDomainFilter; ReadDisciplineSelection(-1, -1) then
    // writes both filters from the entry now current.
    SelectOrFirst(mComboBox2, FindDisciplineIndex(mDomainFilter, 1));
    ReadDisciplineSelection(-1, -1);
    mComboBox2->setEnabled(true);
}

// Revised entries are searched on the given part (0 school, 1 discipline); classic entries hold
// one guid and are searched by mDomainFilter. Returns -1 when nothing matches.
int CharSpellKnownFrame::FindDisciplineIndex(const QUuid& guid, int part)
{
    if (!DDatabase::bUsingRevisedPsionics)
        return Util::GetIndexOfItemWithGuid(mComboBox2, mDomainFilter);
    QListWidget* list = Util::ListBox(mComboBox2);
    for (int i = 0; i < list->count(); ++i) {
        const auto* item = dynamic_cast<const UIListBoxDoubleGuidItem*>(list->item(i));
        if (item != nullptr && item->getGuid(part) == guid)
            return i;
    }
    return -1;
}

// An index of -1 means the current entry. A part of -1 stores the discipline in mDomainFilter and
// the school in mSchoolFilter and returns the discipline; parts 0 and 1 only return the school or
// the discipline. Under classic rules the school stays null, so mSchoolFilter is cleared.
QUuid CharSpellKnownFrame::ReadDisciplineSelection(int part, int index)
{
    QUuid school;
    QUuid discipline;
    if (DDatabase::bUsingRevisedPsionics) {
        QListWidget* list = Util::ListBox(mComboBox2);
        const int row = index == -1 ? mComboBox2->currentIndex() : index;
        if (const auto* item = dynamic_cast<const UIListBoxDoubleGuidItem*>(list->item(row))) {
            school = item->getGuid(0);
            discipline = item->getGuid(1);
        }
    } else {
        discipline = Util::GetCurrentItemGuid(mComboBox2);
    }
    if (part == -1) {
        mDomainFilter = discipline;
        mSchoolFilter = school;
        return discipline;
    }
    return part == 0 ? school : discipline;
}

// For clerics the data picks the school view (0) or domain view (1) and refills combo 2; for
// psionics it also rebuilds buy-with and shows or hides the level combo; for other casters combo 1
// is the school filter itself.
void CharSpellKnownFrame::ComboBox1Changed(int)
{
    const int data = Util::GetCurrentItemData(mComboBox1);
    if (mSelectionMode == 1) {
        mDomainView = data;
        if (mDomainView == 0)
            FillSchoolCombo(mComboBox2);
        else
            FillDomainCombo(mComboBox2);
    } else if (mSelectionMode == 2) {
        mDomainView = data;
        if (mDomainView == 0) {
            FillBuyWithCombo(true);
            FillSchoolCombo(mComboBox2);
            mComboBox3->hide();
        } else {
            if (mBuysSpells)
                FillBuyWithCombo(false);
            FillDisciplineCombo();
            mComboBox3->show();
        }
        // ComboBox2Changed reads the refilled combo 2 into the filters and refills the from list,
        // so this returns early to avoid filling it twice.
        ComboBox2Changed(-1);
        return;
    } else {
        mSchoolFilter = Util::GetCurrentItemGuid(mComboBox1);
    }
    FillFromList();
    UpdateFromStates();
}

void CharSpellKnownFrame::ComboBox2Changed(int)
{
    if (mSelectionMode == 1) {
        if (mDomainView == 0)
            mSchoolFilter = Util::GetCurrentItemGuid(mComboBox2);
        else
            mDomainFilter = Util::GetCurrentItemGuid(mComboBox2);
    } else if (mSelectionMode == 2) {
        if (mDomainView == 0)
            mSchoolFilter = Util::GetCurrentItemGuid(mComboBox2);
        else
            ReadDisciplineSelection(-1, -1);
    } else {
        // For plain casters combo 2 is the level filter.
        mLevelFilter = Util::GetCurrentItemData(mComboBox2);
    }
    FillFromList();
    UpdateFromStates();
}

void CharSpellKnownFrame::ComboBox3Changed(int)
{
    // Plain casters keep combo 3 disabled and use combo 2 for level, so there is nothing to read
    // here.
    if (mSelectionMode == 0)
        return;
    mLevelFilter = Util::GetCurrentItemData(mComboBox3);
    FillFromList();
    UpdateFromStates();
}

// ---- Buying ----

void CharSpellKnownFrame::FillBuyWithCombo(bool combatModeView)
{
    // The psionic school view always gets the combat-mode list, whatever the caller passed.
    if (mSelectionMode == 2 && mDomainView == 0)
        combatModeView = true;
    Util::ListBox(mBuyWith)->clear();
    DSpellCaster* caster = GetCaster();
    if (combatModeView) {
        // Under revised rules the combat-mode list holds only "Free".
        if (!DDatabase::bUsingRevisedPsionics)
            AddDataEntry(mBuyWith, tr("Combat Modes"), kPurchaseCombatModes);
    } else {
        const bool psionic = IsPsionicCaster();
        // Levels start at 0 for psionics and at 1 otherwise, and only levels where the caster can
        // know at least one spell are listed, with the level as data. Funds is offered only to
        // non-psionic characters without info flag 1; Free is always last.
        for (int level = psionic ? 0 : 1; level <= kHighestSpellLevel; ++level)
            if (caster != nullptr && caster->GetSpellsCanKnow(level) > 0)
                AddDataEntry(mBuyWith, DHandBook::BuildLevelString(level), level);
        if (!psionic && mCharacter != nullptr && !mCharacter->HasInfoFlag(1))
            AddDataEntry(mBuyWith, tr("Funds"), DChosenSpell::kPurchaseFunds);
    }
    AddDataEntry(mBuyWith, tr("Free"), DChosenSpell::kPurchaseFree);
    mBuyWithLabel->setEnabled(true);
    mBuyWith->setEnabled(true);
    // Keeps the previous buy type when its entry still exists, then reads the current data back so
    // mBuyType matches the combo.
    SelectOrFirst(mBuyWith, Util::GetIndexOfItemWithData(mBuyWith, mBuyType));
    mBuyType = Util::GetCurrentItemData(mBuyWith);
}

void CharSpellKnownFrame::BuySpellTypeChanged(int)
{
    mBuyType = Util::GetCurrentItemData(mBuyWith);
    UpdateFromStates();
}

void CharSpellKnownFrame::UpdateFromStates()
{
    if (mCharacter == nullptr)
        return;
    DSpellCaster* caster = GetCaster();
    const int gold = mCharacter->GetCurrency().GetConvertedToGoldAmount();
    int modesLeft = 0;
    // Combat modes left is the character's combat-mode count minus the known attack and defense
    // modes; e.g. 3 allowed with 2 known leaves 1, so those rows stay usable. A count of 0 skips
    // the subtraction.
    if (mBuyType == kPurchaseCombatModes) {
        modesLeft = mCharacter->GetVariable(DCharacter::kVariableCombatModes);
        if (modesLeft != 0)
            modesLeft -= Class::getKnownSpellCount(mCharacter, QUuid(), kPsionicAttackMode, 9, false) +
                         Class::getKnownSpellCount(mCharacter, QUuid(), kPsionicDefenseMode, 9, false);
    }
    // With race casters checked, only marked entries count when checking whether a spell is
    // already known.
    const unsigned viewFlags = mUseRaceSpellCasters->isChecked() ? DChosenSpell::kFlagMarked : 0;
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<SpellItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        QUuid classGuid = GetCasterClassGuid();
        bool usable = true;
        const int level = row->GetSpellLevel();
        const bool canKnowLevel = caster != nullptr && caster->GetSpellsCanKnow(level) > 0;
        if (mBuysSpells) {
            if (mBuyType == DChosenSpell::kPurchaseFunds) {
                usable = gold >= DHandBook::ComputeBuySpellGoldCost(level);
            } else if (mBuyType == DChosenSpell::kPurchaseFree) {
                usable = true;
            } else if (mBuyType == kPurchaseCombatModes) {
                usable = modesLeft > 0;
                // Combat modes are known without a class.
                classGuid = QUuid();
            } else {
                // A row is usable when the caster can know its level and that level is at or below
                // the level bought with; a buy type above kHighestSpellLevel removes the level
                // limit. E.g. buying with level 3: a level 2 spell is usable, a level 4 spell is
                // not.
                usable = canKnowLevel && (mBuyType > kHighestSpellLevel || level <= mBuyType);
                if (usable && mSelectionMode == 2) {
                    const QUuid discipline = row->GetDomainId();
                    // Revised rules: a row with a discipline must match the character's
                    // discipline. Classic rules: the discipline's ability score must be at least
                    // 10 + level, so a level 3 power needs 13; if the discipline info is not
                    // found, nothing is restricted.
                    if (DDatabase::bUsingRevisedPsionics) {
                        if (!discipline.isNull() && discipline != mCharacter->GetDiscipline())
                            usable = false;
                    } else {
                        DDisciplineInfo info;
                        if (DDatabase::GetInfo(kTableInfoPsionDisciplines, discipline, &info) &&
                            mCharacter->GetAbilityStat(info.GetStatType()) < 10 + level)
                            usable = false;
                    }
                } else if (usable && mCharacter->IsSchoolProhibited(row->GetSchoolId())) {
                    usable = false;
                }
            }
        } else {
            // When nothing is bought, a row is usable only if the caster can know spells of its
            // level.
            usable = canKnowLevel;
        }
        // A spell already known for this class, or with no class in combat-mode buying, is never
        // usable; state 1 greys the row.
        if (usable && mCharacter->HasKnownSpell(row->GetSpellGuid(), classGuid, viewFlags))
            usable = false;
        row->SetItemState(usable ? 0 : 1);
    }
    // Row states feed the Add button, so the selection status and buttons are refreshed last.
    Util::UpdateSelectionStatus(mFromList);
    UpdateButtons();
}

// ---- Counts, purse and known list ----

void CharSpellKnownFrame::FillPerDayList()
{
    mPerDay->clear();
    mPerDay->setEnabled(true);
    mPerDayLabel->setEnabled(true);
    if (mCharacter == nullptr)
        return;
    // Psionic casters list their base and bonus power point lines. Each "label|value" line is
    // split at the first bar, and a line with no bar gets an empty value.
    if (IsPsionicCaster()) {
        auto addLines = [this](const QStringList& lines, const QString& kind) {
            for (const QString& line : lines) {
                const int bar = line.indexOf(QLatin1Char('|'));
                if (bar < 0)
                    AddPerDayRow(line, QString(), kind);
                else
                    AddPerDayRow(line.left(bar), line.mid(bar + 1), kind);
            }
        };
        QStringList lines;
        // Each kind's lines appear only when its points are nonzero; the Total row always appears
        // and is summed in 64 bits.
        const int base = DHandBook::GetBasePowerPoints(mCharacter, &lines);
        if (base != 0)
            addLines(lines, tr("Base"));
        lines.clear();
        const int bonus = DHandBook::GetBonusPowerPoints(mCharacter, &lines);
        if (bonus != 0)
            addLines(lines, tr("Bonus"));
        AddPerDayRow(tr("Total"), QString::number(qint64(base) + bonus), QString());
        return;
    }
    if (DSpellCaster* caster = GetCaster())
        AddPerDayLevels(caster);
}

void CharSpellKnownFrame::FillCanKnowList()
{
    mCanKnow->clear();
    DSpellCaster* caster = GetCaster();
    auto addRow = [this](const QString& level, const QString& total, const QString& left) {
        auto* row = new UIListViewItem(mCanKnow);
        row->setText(0, level);
        row->setText(1, total);
        row->setText(2, left);
        row->setTextAlignment(1, Qt::AlignHCenter);
        row->setTextAlignment(2, Qt::AlignHCenter);
    };
    // Classic psionics get a Combat Mode row first, showing the total and what is left; e.g. 3
    // modes with 1 known shows 3 and 2.
    if (mCharacter != nullptr && IsPsionicCaster() && !DDatabase::bUsingRevisedPsionics) {
        const int modes = mCharacter->GetVariable(DCharacter::kVariableCombatModes);
        if (modes != 0) {
            const int known = Class::getKnownSpellCount(mCharacter, QUuid(), kPsionicAttackMode, 0, true) +
                              Class::getKnownSpellCount(mCharacter, QUuid(), kPsionicDefenseMode, 0, true);
            addRow(tr("Combat Mode"), QString::number(modes), QString::number(qint64(modes) - known));
        }
    }
    // One row per level from 0 to kHighestSpellLevel where the caster can know at least one spell.
    if (caster != nullptr)
        for (int level = 0; level <= kHighestSpellLevel; ++level)
            if (caster->GetSpellsCanKnow(level) > 0)
                addRow(DHandBook::BuildLevelString(level), DHandBook::BuildSpellsCanKnowString(caster, level),
                       DHandBook::BuildRemainingSpellsCanKnowString(caster, level));
    mCanKnow->setEnabled(true);
    mCanKnowLabel->setEnabled(true);
}

void CharSpellKnownFrame::UpdateTotalFunds()
{
    // With no character the purse shows 0 gp.
    const int gold = mCharacter != nullptr ? mCharacter->GetCurrency().GetConvertedToGoldAmount() : 0;
    mTotalFunds->setText(QString::number(gold) + tr(" gp"));
}

void CharSpellKnownFrame::FillToList()
{
    mToList->clear();
    const QUuid classGuid = GetCasterClassGuid();
    const bool psionic = IsPsionicCaster();
    // Buying or psionic casters get a third "Acquired" column, added only once; otherwise the list
    // is cut back to two columns. Wizards also get cantrip rows.
    if (mBuysSpells || psionic) {
        if (mToList->columnCount() < 3) {
            mToList->setColumnCount(3);
            mToList->headerItem()->setText(2, tr("Acquired"));
            mToList->headerItem()->setTextAlignment(2, Qt::AlignHCenter);
        }
        if (classGuid == kClassWizard)
            AddCantrips(kClassWizard, 0);
    } else if (mToList->columnCount() > 2) {
        mToList->setColumnCount(2);
    }
    if (mCharacter != nullptr) {
        // Sorting is off while rows are added and turned back on afterwards, which sorts the list
        // once.
        mToList->setSortingEnabled(false);
        mCharacter->GetKnownSpellSet();
        DChosenSpell* spell = nullptr;
        while (mCharacter->GetNextKnownSpell(&spell)) {
            if (spell == nullptr)
                continue;
            const QUuid caster = spell->GetCasterClassGuid();
            // A spell is listed when its caster class is the active one, or, for psionics, when it
            // has no class as combat modes do, and when it passes the current filters.
            if ((caster == classGuid || (psionic && caster.isNull())) && IsSpellInView(spell))
                Util::AddChosenSpellToList(spell, mToList, 0, mKnows);
        }
        mToList->setSortingEnabled(true);
    }
    mToList->scrollToTop();
    mToList->setEnabled(true);
}

void CharSpellKnownFrame::UpdateButtons()
{
    QTreeWidgetItem* from = SelectedRow(mFromList);
    const auto* fromRow = dynamic_cast<UIItemBase*>(from);
    // Add needs a selected candidate in state 0 (usable); Remove needs a selected known row that
    // is not a cantrip.
    mAddButton->setEnabled(fromRow != nullptr && fromRow->GetItemState() == 0);
    QTreeWidgetItem* to = SelectedRow(mToList);
    mRemoveButton->setEnabled(to != nullptr && ItemData(to) != kCantripData);
}

// ---- Actions ----

void CharSpellKnownFrame::PerformActionKnow(int id)
{
    if (mCharacter == nullptr)
        return;
    // Id 0 adds and id 1 removes; any id still refreshes the character, the counts and the funds
    // and emits dataChanged.
    if (id == 0)
        AddKnown();
    else if (id == 1)
        RemoveKnown();
    mCharacter->HandleHasChanged();
    FillCanKnowList();
    // When buying, row states depend on funds, slots and modes left, so all of them are
    // recomputed; otherwise only the selection and buttons are updated.
    if (mBuysSpells) {
        UpdateFromStates();
    } else {
        Util::UpdateSelectionStatus(mFromList);
        UpdateButtons();
    }
    UpdateTotalFunds();
    Util::UpdateSelectionStatus(mToList);
    emit dataChanged();
}

void CharSpellKnownFrame::AddKnown()
{
    auto* row = dynamic_cast<SpellItem*>(SelectedRow(mFromList));
    if (row == nullptr)
        return;
    FCRef<DChosenSpell> spell(new DChosenSpell(row->GetSpellGuid(), GetCasterClassGuid()));
    spell->SetSpellLevel(row->GetSpellLevel());
    // Without buying, the purchase type is the spell's own level.
    const int purchase = mBuysSpells ? mBuyType : row->GetSpellLevel();
    // Combat modes are stored with no class, matching how UpdateFromStates checks whether they are
    // known.
    if (purchase == kPurchaseCombatModes)
        spell->SetCasterClassGuid(QUuid());
    spell->SetPurchaseType(purchase);
    if (mUseRaceSpellCasters->isChecked())
        spell->AddSpellFlag(DChosenSpell::kFlagMarked);
    DHandBook::AddSpellKnown(mCharacter, spell);
    // The known list gets a row only if the character's set now holds this very object; the
    // candidate row is greyed either way.
    const bool added = mCharacter->GetKnownSpellSet().Find(spell.get()) == spell.get();
    row->SetItemState(1);
    if (added)
        Util::AddChosenSpellToList(spell.get(), mToList, 0, mKnows);
}

void CharSpellKnownFrame::RemoveKnown()
{
    auto* row = dynamic_cast<ChosenSpellItem*>(SelectedRow(mToList));
    // Cantrip rows and rows without a chosen spell are left alone.
    if (row == nullptr || row->GetData() == kCantripData || row->GetChosenSpell() == nullptr)
        return;
    DHandBook::RemoveSpellKnown(mCharacter, row->GetChosenSpell());
    // The row is deleted after the spell leaves the character, and the candidate states are
    // recomputed so the spell can be chosen again.
    delete row;
    UpdateFromStates();
}

// ---- Help ----
