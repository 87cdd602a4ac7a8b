/*
 * The race editor's stats page. It loads the race's six ability scores and their "nonability"
 * flags, its armour-class bonuses, three save adjustments with good-save flags, and its favoured
 * class with a favoured spell school. Each edit goes straight into the race, followed by Report.
 * Slots shared by several widgets learn their index from the digit ending the sender's object
 * name; for example, mDEX1 gives 1. The spin-box and good-save handlers ignore signals while
 * NeedsUpdate is true, so SetRace's own setValue calls do not write back. The spell school is
 * enabled only while the favoured class is kClassWizard.
 */
#include "editor/race/RaceStatsFrame.h"

#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DArmorClassBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHelp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <climits>

namespace {

RaceFrame* MakeStatsPage(QWidget* parent) { return new RaceStatsFrame(parent); }

// Initialising this flag registers the page for the stats slot in the RacePages table.
const bool gStatsRegistered = RacePages::Register(RacePages::kStats, &MakeStatsPage);

// A first entry carrying the null GUID ("Any", "None").
void InsertNullEntry(QComboBox* combo, const QString& text)
{
    // Row 0 carries the null GUID, which FavoredClassChange looks up to clear the school.
    Util::InsertGuidRow(combo, 0, text, QUuid());
    combo->setCurrentIndex(0);
}

} // namespace

RaceStatsFrame::RaceStatsFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceStatsFrameBase(parent, name, flags)
{
    Q_UNUSED(gStatsRegistered);
    // The boxes are scores, not adjustments: say so where the user types.
    const char* const abilities[] = {"Strength", "Dexterity", "Constitution", "Intelligence", "Wisdom", "Charisma"};
    // Each of the six ability boxes gets its ability's name in the tooltip, in index order STR to
    // CHA.
    for (int i = 0; i < 6; ++i)
        AbilityBox(i)->setToolTip(tr("The race's %1 score, not an adjustment: 10 for an average member, 12 for a +2 "
                                     "racial bonus, 8 for a -2 penalty.")
                                      .arg(tr(abilities[i])));
    for (int i = 0; i < 6; ++i) {
        // One slot serves all six boxes; it reads the ability from the sender's object name.
        connect(AbilityBox(i), qOverload<int>(&QSpinBox::valueChanged), this, &RaceStatsFrame::AbilityModChanged);
        connect(NoAbilityBox(i), &QCheckBox::toggled, this, &RaceStatsFrame::NonAbilityChanged);
    }
    connect(mAddButton, &QPushButton::clicked, this, &RaceStatsFrame::addAcBonus);
    connect(mRemoveButton, &QPushButton::clicked, this, &RaceStatsFrame::removeAcBonus);
    connect(mAcBonusList, &QTreeWidget::itemSelectionChanged, this, [this] { ACItemSelected(mAcBonusList->currentItem()); });
    for (int i = 0; i < 3; ++i) {
        connect(SaveBox(i), qOverload<int>(&QSpinBox::valueChanged), this, &RaceStatsFrame::SaveModChanged);
        connect(GoodSaveBox(i), &QCheckBox::toggled, this, &RaceStatsFrame::ToggleGoodSaves);
    }
    // activated fires only on user choices, so SetRace selecting rows below does not reach these
    // unguarded handlers.
    connect(mFavoredClass, qOverload<int>(&QComboBox::activated), this, &RaceStatsFrame::FavoredClassChange);
    connect(mSpellSchool, qOverload<int>(&QComboBox::activated), this, &RaceStatsFrame::FavoredSchoolChange);

    // Class types compared as numbers and names in the order people read them.
    Util::FillComboBoxWithGuidQuery(
        mFavoredClass,
        FCString(QStringLiteral("SELECT * FROM %1 WHERE (CAST(ClassType AS INTEGER)=%2) OR (CAST(ClassType AS INTEGER)=%3)"
                                " ORDER BY Name COLLATE NOCASE")
                     .arg(DDatabase::GetTableName(kTableInfoClass))
                     .arg(1)
                     .arg(3)),
        true, FCString("Name"), FCString("Guid"));
    InsertNullEntry(mFavoredClass, tr("Any"));
    // Every school except kSchoolUniversal is offered.
    Util::FillComboBoxWithGuidQuery(
        mSpellSchool,
        FCString(QStringLiteral("SELECT * FROM %1 WHERE ([Guid]<>%2) ORDER BY Name COLLATE NOCASE")
                     .arg(DDatabase::GetTableName(kTableInfoSpellSchools), toODBCString(kSchoolUniversal))),
        true, FCString("Name"), FCString("Guid"));
    InsertNullEntry(mSpellSchool, tr("None"));
}

void RaceStatsFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    if (!NeedsUpdate() || race == nullptr)
        return;
    for (int i = 0; i < 6; ++i)
        AbilityBox(i)->setValue(race->GetAbility(i));
    for (int i = 0; i < 6; ++i)
        NoAbilityBox(i)->setChecked(race->GetNoAbility(i));
    UpdateAbilityStates();
    // Bonus types are filled from id 1 up, so addAcBonus's test for a type above 0 passes for
    // every listed row.
    Util::FillComboBoxWithTable(mAcBonusTypes, kTableLookupMagicBonusType, 1, INT_MAX, FCString("Name"));
    FillAcBonusList();
    for (int i = 0; i < 3; ++i) {
        SaveBox(i)->setValue(race->GetSaveBonus(i));
        GoodSaveBox(i)->setChecked(race->GetHasGoodSaves(i));
    }
    // A GUID not found in the combo leaves the current row as it was.
    const int favored = Util::GetIndexOfItemWithGuid(mFavoredClass, race->GetFavoredClass());
    if (favored >= 0)
        mFavoredClass->setCurrentIndex(favored);
    const int school = Util::GetIndexOfItemWithGuid(mSpellSchool, race->GetFavoredClassSchool());
    if (school >= 0)
        mSpellSchool->setCurrentIndex(school);
    // The school combo is usable only while the wizard is the favoured class.
    mSpellSchool->setEnabled(race->GetFavoredClass() == kClassWizard);
    SetNeedsUpdate(false);
}

int RaceStatsFrame::GetHelpId() { return DHelp::GetFrameHelpId(26); }

void RaceStatsFrame::UpdateAbilityStates()
{
    // With no race every box stays enabled; otherwise a box is disabled when its ability is
    // flagged missing.
    for (int i = 0; i < 6; ++i)
        AbilityBox(i)->setEnabled(mRace == nullptr || !mRace->GetNoAbility(i));
}

void RaceStatsFrame::FillAcBonusList()
{
    mAcBonusList->clear();
    if (mRace == nullptr)
        return;
    FCPointerArray<DArmorClassBonus>& bonuses = mRace->GetArmorClassBonusArray();
    for (int i = 0; i < bonuses.GetSize(); ++i) {
        const DArmorClassBonus* bonus = bonuses.GetAt(i);
        if (bonus == nullptr)
            continue;
        auto* row = new UIListViewItem(mAcBonusList);
        DSimpleInfo info;
        if (DDatabase::GetInfo(kTableLookupMagicBonusType, int(bonus->GetBonusType()), &info))
            row->setText(0, QString(info.GetInfoName()));
        row->setText(1, QString::number(bonus->GetBonus()));
        // The row keeps the bonus type, which removeAcBonus passes to the race to remove that
        // bonus.
        row->SetData(int(bonus->GetBonusType()));
    }
}

void RaceStatsFrame::AbilityModChanged(int value)
{
    if (NeedsUpdate() || mRace == nullptr)
        return;
    // The index comes from the sender's name; for example, mWIS4 sets ability 4.
    mRace->SetAbility(Util::GetObjectNameEndingNumber(sender()), value);
    Report();
}

void RaceStatsFrame::NonAbilityChanged(bool none)
{
    if (mRace == nullptr)
        return;
    const int ability = Util::GetObjectNameEndingNumber(sender());
    mRace->SetNoAbility(ability, none);
    UpdateAbilityStates();
    if (none) {
        // Flagging an ability as missing zeroes its score in the race and in the box. The blocker
        // keeps AbilityModChanged from writing and reporting a second time. Clearing the flag
        // leaves the score at 0 until it is edited.
        mRace->SetAbility(ability, 0);
        const QSignalBlocker blocker(AbilityBox(ability));
        AbilityBox(ability)->setValue(0);
    }
    Report();
}

void RaceStatsFrame::SaveModChanged(int value)
{
    if (NeedsUpdate() || mRace == nullptr)
        return;
    mRace->SetSaveBonus(Util::GetObjectNameEndingNumber(sender()), value);
    Report();
}

void RaceStatsFrame::ToggleGoodSaves(bool good)
{
    if (NeedsUpdate() || mRace == nullptr)
        return;
    mRace->SetHasGoodSaves(Util::GetObjectNameEndingNumber(sender()), good);
    Report();
}

void RaceStatsFrame::FavoredClassChange(int)
{
    if (mRace == nullptr)
        return;
    const QUuid favored = Util::GetCurrentItemGuid(mFavoredClass);
    mRace->SetFavoredClass(favored);
    // Any favoured class other than the wizard clears the school, both in the combo and in the
    // race, so no school survives for a non-wizard.
    if (favored == kClassWizard) {
        mSpellSchool->setEnabled(true);
    } else {
        mSpellSchool->setEnabled(false);
        const int none = Util::GetIndexOfItemWithGuid(mSpellSchool, QUuid());
        if (none >= 0)
            mSpellSchool->setCurrentIndex(none);
        mRace->SetFavoredClassSchool(QUuid());
    }
    Report();
}

void RaceStatsFrame::FavoredSchoolChange(int)
{
    if (mRace == nullptr)
        return;
    mRace->SetFavoredClassSchool(Util::GetCurrentItemGuid(mSpellSchool));
    Report();
}

void RaceStatsFrame::addAcBonus()
{
    const int type = Util::GetCurrentItemData(mAcBonusTypes);
    // The type must be above 0 and a race must exist; the bonus value comes from mAcBonus, which
    // ranges from 0 to 99.
    if (type <= 0 || mRace == nullptr)
        return;
    FCRef<DArmorClassBonus> bonus(new DArmorClassBonus(DMagicBonusType(type), mAcBonus->value()));
    mRace->AddArmorClassBonus(bonus.get());
    // The list is rebuilt from the race, so it shows whatever AddArmorClassBonus kept.
    FillAcBonusList();
    Report();
}

void RaceStatsFrame::removeAcBonus()
{
    // Refilling the list drops the selection, so removal is disabled first; ACItemSelected
    // re-enables it when a row is selected again.
    mRemoveButton->setEnabled(false);
    auto* row = dynamic_cast<UIListViewItem*>(mAcBonusList->currentItem());
    if (row == nullptr || mRace == nullptr)
        return;
    // The bonus is removed by its bonus type, taken from the row.
    mRace->RemoveArmorClassBonus(row->GetData());
    FillAcBonusList();
    Report();
}

// Emptying the list also reports a selection change; only a selected row enables removal.
void RaceStatsFrame::ACItemSelected(QTreeWidgetItem*) { mRemoveButton->setEnabled(!mAcBonusList->selectedItems().isEmpty()); }
