// The multi-choice picker driven by its buttons on the bundled rules: points and OK per pick
// type, the from list disabled at 0, greyed rows, Clear All, Cancel putting the character back,
// a second run, the pick types' own cases, and the rules engine's registered picker.

#include "tests/editor-common/PickerWorld.h"

#include "core/records/DFeatureInfo.h"
#include "tests/common/ClickRow.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DRace.h"
#include "editor/common/EditorFeatTargetPicker.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/PickerMultiRows.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWondrousInfo.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace picker_dialog_test {

namespace {

using namespace pickerworld;

// Returns the first row, at any depth, whose first column begins with the text, or nullptr when
// none matches, because QList::value returns a default value past the end. A prefix match means
// "Longsword" also finds a row whose text continues after the name.
QTreeWidgetItem* RowWithText(QTreeWidget* list, const QString& text)
{
    const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive, 0);
    return found.value(0);
}

// Selects a row as a click does and presses a button of the dialog.
void Select(QTreeWidget* list, QTreeWidgetItem* row)
{
    // Clearing first leaves this row as both the only selected row and the current item. Without
    // the clear, a row selected earlier would stay selected next to it.
    list->clearSelection();
    list->setCurrentItem(row);
    row->setSelected(true);
}

// Reads the dialog's points label as a number. An empty or non-numeric label gives 0, because
// QString::toInt returns 0 when it fails.
int Points(PickerMulti& picker) { return picker.mPoints->text().toInt(); }

// Fixture for the picker tests: it builds on PickerWorld and looks up the GUIDs it needs by name
// in the bundled tables once per test.
class PickerDialog : public PickerWorld
{
protected:
    void SetUp() override
    {
        PickerWorld::SetUp();
        // Stops if the base setup failed fatally, so no lookups run against a world that is not
        // there.
        if (HasFatalFailure())
            return;
        mFighter = GuidOf("[info Class]", "Fighter");
        mRanger = GuidOf("[info Class]", "Ranger");
        mLongsword = GuidOf("[info Weapons]", "Longsword");
        mRapier = GuidOf("[info Weapons]", "Rapier");
    }
    // A 4th-level fighter with Weapon Focus in the longsword and the rapier and Weapon
    // Specialization in the longsword.
    DCharacter* SpecializingFighter()
    {
        // Only the two weapons with Weapon Focus become candidates, and the longsword already
        // carries Specialization. That is why FeatTargetsByClicks expects exactly two rows with
        // the longsword greyed.
        DCharacter* fighter = NewCharacter(mFighter, 4);
        // Every grant shares one sub-target. The rules-engine test below expects the same value on
        // a chosen target.
        const QUuid sub = PickerMulti::WeaponSubTarget();
        GiveFeat(fighter, kFeatWeaponFocus, mLongsword, sub);
        GiveFeat(fighter, kFeatWeaponFocus, mRapier, sub);
        GiveFeat(fighter, kFeatWeaponSpecialization, mLongsword, sub);
        return fighter;
    }
    // The picker set up to choose the target of one more Weapon Specialization.
    static void PickSpecializationTarget(PickerMulti& picker, DCharacter* fighter)
    {
        // With prerequisites enforced, a weapon already specialised is offered but not selectable.
        // One target means the points label starts at 1.
        DPickFeatTargetValues values;
        values.charRace = fighter;
        values.isCharacter = true;
        values.feat = Feat::getInfo(kFeatWeaponSpecialization);
        values.enforcePrereqs = true;
        values.targetCount = 1;
        picker.SetupForPickFeatTarget(values);
    }
    // GUIDs filled by SetUp; they stay unset if the base setup failed.
    QUuid mFighter, mRanger, mLongsword, mRapier;
};

TEST_F(PickerDialog, FeatTargetsByClicks)
{
    // Walks one dialog through a full run: greyed rows, a double click, Clear All, Add then OK,
    // and a second exec that keeps the earlier choice.
    FCRef<DCharacter> fighter(SpecializingFighter());
    // The object name "Picker" is the one the rules-engine test later reads back from the dialog
    // it is shown.
    PickerMulti picker(nullptr, "Picker", true, 432, 1);
    PickSpecializationTarget(picker, fighter.get());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Select Targets for Weapon Specialization"));
    QTreeWidget* from = picker.GetFromList();
    QTreeWidget* to = picker.GetToList();
    ASSERT_EQ(from->topLevelItemCount(), 2);
    QTreeWidgetItem* longsword = RowWithText(from, QStringLiteral("Longsword"));
    QTreeWidgetItem* rapier = RowWithText(from, QStringLiteral("Rapier"));
    ASSERT_TRUE(longsword && rapier);
    // A greyed row is one whose flags lack ItemIsSelectable; the tests below check greying this
    // way or through a non-zero item state.
    EXPECT_FALSE(longsword->flags() & Qt::ItemIsSelectable);
    EXPECT_FALSE(picker.mOkButton->isEnabled());
    EXPECT_EQ(Points(picker), 1);

    // A double click on the greyed row adds nothing, even with the other row selected.
    picker.show();
    // Real mouse clicks need the window mapped. Without the wait, ClickRow and DoubleClickRow
    // could hit a widget with no geometry yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    ASSERT_TRUE(ClickRow(from, rapier));
    // The rapier is selected first, so this checks that a double click on the greyed row is not
    // turned into adding the selected rapier.
    ASSERT_TRUE(DoubleClickRow(from, longsword));
    EXPECT_EQ(to->topLevelItemCount(), 0);
    // The usable row by a double click: greyed once added, OK enabled, the count below zero
    // is allowed only by further rows.
    ASSERT_TRUE(DoubleClickRow(from, rapier));
    ASSERT_EQ(to->topLevelItemCount(), 1);
    EXPECT_EQ(dynamic_cast<FeatItem*>(to->topLevelItem(0))->GetTargetGuid(), mRapier);
    // After it is added, the rapier row reports a non-zero item state, which marks it as used.
    EXPECT_NE(dynamic_cast<UIItemBase*>(rapier)->GetItemState(), 0);
    EXPECT_TRUE(picker.mOkButton->isEnabled());
    EXPECT_TRUE(picker.mClearButton->isEnabled());
    EXPECT_EQ(Points(picker), 0);
    EXPECT_TRUE(from->isEnabled());

    // Clear All: the rapier is usable again, OK off.
    picker.mClearButton->click();
    EXPECT_EQ(to->topLevelItemCount(), 0);
    EXPECT_EQ(dynamic_cast<UIItemBase*>(rapier)->GetItemState(), 0);
    EXPECT_FALSE(picker.mOkButton->isEnabled());
    EXPECT_FALSE(picker.mClearButton->isEnabled());

    // Add, OK; a second run shows the row chosen before.
    ASSERT_TRUE(ClickRow(from, rapier));
    // A real mouse click on Add, unlike the click() calls elsewhere, goes through the widget's
    // mouse handling.
    QTest::mouseClick(picker.mAddButton, Qt::LeftButton);
    // The window is hidden because exec shows it again as a modal dialog. Since exec blocks until
    // the dialog closes, the WhenShown callback does the button work while it is up.
    picker.hide();
    WhenShown([&](QWidget* modal) {
        EXPECT_EQ(modal, &picker);
        picker.mOkButton->click();
    });
    // OK ends exec with Accepted and keeps the rapier in the target list for the next run.
    EXPECT_EQ(picker.exec(), int(QDialog::Accepted));
    // On the second run the rapier is already listed; Cancel rejects it but leaves that list
    // unchanged.
    WhenShown([&](QWidget*) {
        EXPECT_EQ(to->topLevelItemCount(), 1);
        picker.mCancelButton->click();
    });
    EXPECT_EQ(picker.exec(), int(QDialog::Rejected));
    EXPECT_EQ(to->topLevelItemCount(), 1);
}

// Add follows the row the mouse chose, not the one chosen before it.
TEST_F(PickerDialog, AddFollowsTheClickedTarget)
{
    // Uses the same two-row setup as FeatTargetsByClicks, so the rapier is usable and the
    // longsword is greyed.
    FCRef<DCharacter> fighter(SpecializingFighter());
    PickerMulti picker(nullptr, "Picker", true, 432, 1);
    PickSpecializationTarget(picker, fighter.get());
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTreeWidget* from = picker.GetFromList();
    QTreeWidgetItem* longsword = RowWithText(from, QStringLiteral("Longsword"));
    QTreeWidgetItem* rapier = RowWithText(from, QStringLiteral("Rapier"));
    ASSERT_TRUE(longsword && rapier);
    // Each pair is a row and whether Add should be enabled after clicking it. Rapier, then
    // longsword, then rapier again gives on, off, on. The last click leaves the rapier current, so
    // Add must take it rather than the longsword clicked in between.
    const std::pair<QTreeWidgetItem*, bool> clicks[] = {{rapier, true}, {longsword, false}, {rapier, true}};
    for (const auto& [row, add] : clicks) {
        ASSERT_TRUE(ClickRow(from, row));
        EXPECT_EQ(picker.mAddButton->isEnabled(), add) << row->text(0).toStdString();
    }
    QTest::mouseClick(picker.mAddButton, Qt::LeftButton);
    ASSERT_EQ(picker.GetToList()->topLevelItemCount(), 1);
    EXPECT_EQ(dynamic_cast<FeatItem*>(picker.GetToList()->topLevelItem(0))->GetTargetGuid(), mRapier);
    picker.hide();
}

TEST_F(PickerDialog, RogueAbilitiesCancelPutsTheCharacterBack)
{
    // AdjustVariable takes a difference, so adding 3 minus the current value sets variable 101 to
    // exactly 3. For example, a current value of 1 is raised by 2.
    FCRef<DCharacter> rogue(NewCharacter(mFighter, 10));
    rogue->AdjustVariable(101, 3 - rogue->GetVariable(101));
    // Stat 69 and the size of feature array 1 are kept so the test can show that the picker
    // changes them while it is open and that Cancel restores them.
    const int statBefore = rogue->GetCharacterStat(69);
    const int featuresBefore = rogue->GetFeatureArray(1).GetSize();

    PickerMulti picker(nullptr, "Picker", true, 432, 1);
    DPickTargetValues values;
    values.pickType = 5;
    values.character = rogue.get();
    // Pick type 5 is set up with no second argument. The points shown are 3 minus stat 69, so a
    // stat of 0 shows 3.
    picker.SetupForPickType(values, nullptr);
    QTreeWidget* from = picker.GetFromList();
    QTreeWidgetItem* evasion = RowWithText(from, QStringLiteral("Test Evasion"));
    QTreeWidgetItem* mastery = RowWithText(from, QStringLiteral("Test Skill Mastery"));
    ASSERT_TRUE(evasion && mastery);
    EXPECT_EQ(Points(picker), 3 - statBefore);

    // Both adds run inside exec, so Cancel can undo them. Each add raises stat 69 and the feature
    // count by one, so two adds give +2 and the points drop from 3 - s to 1 - s.
    WhenShown([&](QWidget*) {
        Select(from, evasion);
        picker.mAddButton->click();
        // Once only: greyed. A type-2 ability stays usable and goes again.
        EXPECT_FALSE(evasion->flags() & Qt::ItemIsSelectable);
        Select(from, mastery);
        picker.mAddButton->click();
        // The mastery row keeps state 0 after being added, so it stays usable.
        EXPECT_EQ(dynamic_cast<UIItemBase*>(mastery)->GetItemState(), 0);
        EXPECT_EQ(rogue->GetCharacterStat(69), statBefore + 2);
        EXPECT_EQ(rogue->GetFeatureArray(1).GetSize(), featuresBefore + 2);
        EXPECT_EQ(Points(picker), 1 - statBefore);
        picker.mCancelButton->click();
    });
    EXPECT_EQ(picker.exec(), int(QDialog::Rejected));
    // After Cancel, the stat, the feature count and the Evasion feature are all back as they were
    // before the dialog opened.
    EXPECT_EQ(rogue->GetCharacterStat(69), statBefore);
    EXPECT_EQ(rogue->GetFeatureArray(1).GetSize(), featuresBefore);
    EXPECT_FALSE(rogue->HasFeatureWithId(kRogueEvasion, 1, QUuid()));
}

TEST_F(PickerDialog, APickTypeWithoutItsClassShowsNoPointsAndAddsNothing)
{
    FCRef<DCharacter> fighter(NewCharacter(mFighter, 2));
    // A 2nd-level fighter is given each of these pick types in turn. Every one must show 0 points,
    // a disabled source list and an empty target list.
    for (const int type : {4, 6, 8, 11, 14}) {
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = type;
        values.character = fighter.get();
        picker.SetupForPickType(values, nullptr);
        EXPECT_EQ(Points(picker), 0) << type;
        EXPECT_FALSE(picker.GetFromList()->isEnabled()) << type;
        // Even a direct action changes nothing.
        if (QTreeWidgetItem* row = picker.GetFromList()->topLevelItem(0)) {
            picker.GetFromList()->setEnabled(true);
            Select(picker.GetFromList(), row);
            picker.PerformAction(0);
        }
        EXPECT_EQ(picker.GetToList()->topLevelItemCount(), 0) << type;
    }
}

TEST_F(PickerDialog, FavoredEnemiesAndTheirExtraBonus)
{
    // The ranger gets the feature that grants favored enemies in array 0, and four unspent bonus
    // features, so the first picker shows 4 points.
    FCRef<DCharacter> ranger(NewCharacter(mRanger, 10));
    DCharacterClass* rangerClass = ranger->GetClassPointer(mRanger);
    ASSERT_NE(rangerClass, nullptr);
    FCRef<DChosenFeature> grant(new DChosenFeature);
    grant->SetFeatureGuid(kFeatureFavoredEnemies);
    grant->SetClassGuid(mRanger);
    ranger->AddFeature(grant.get(), 0);
    rangerClass->SetBonusFeatures(4);
    rangerClass->SetSpentBonusFeatures(0);

    // Three enemies through pick type 4; each spends a bonus feature.
    PickerMulti picker;
    DPickTargetValues values;
    values.pickType = 4;
    values.character = ranger.get();
    picker.SetupForPickType(values, nullptr);
    QTreeWidget* from = picker.GetFromList();
    ASSERT_GE(from->topLevelItemCount(), 3);
    EXPECT_EQ(Points(picker), 4);
    // Each pass takes the first top-level row that is still selectable and adds it. Three adds
    // spend three bonus features: 4 - 3 = 1.
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* next = nullptr;
        for (int r = 0; r < from->topLevelItemCount() && next == nullptr; ++r)
            if (from->topLevelItem(r)->flags() & Qt::ItemIsSelectable)
                next = from->topLevelItem(r);
        ASSERT_NE(next, nullptr);
        Select(from, next);
        picker.mAddButton->click();
    }
    EXPECT_EQ(picker.GetToList()->topLevelItemCount(), 3);
    EXPECT_EQ(Points(picker), 1);
    // Bonuses 2, 4 and 6 with four bonus features: 3 - 0 - 1 - 2 = 0 points.
    FCPointerArray<DChosenFeature>& features = ranger->GetFeatureArray(1);
    int bonus = 2;
    for (int i = 0; i < features.GetSize(); ++i) {
        if (features.GetAt(i)->GetFeatureGuid() == kFeatureFavoredEnemy) {
            features.GetAt(i)->SetFeatureData2(bonus);
            bonus += 2;
        }
    }
    // Pick type 14 opens on a fully spent budget. Cancel is hidden, 0 points are shown and the
    // source list is disabled.
    PickerMulti extra;
    values.pickType = 14;
    extra.SetupForPickType(values, nullptr);
    EXPECT_FALSE(extra.mCancelButton->isVisibleTo(&extra));
    EXPECT_EQ(Points(extra), 0);
    EXPECT_FALSE(extra.GetFromList()->isEnabled());
    // Lowering the enemy of bonus 4 gives a point back; the one of bonus 2 cannot be lowered.
    QTreeWidget* to = extra.GetToList();
    // Each target row is selected in turn. Remove must be disabled on the bonus-2 row, and the
    // bonus-4 row is kept for the removal below.
    QTreeWidgetItem* four = nullptr;
    for (int i = 0; i < to->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<ChosenFeatureItem*>(to->topLevelItem(i));
        Select(to, row);
        if (row->GetChosenFeature()->GetFeatureData2() == 2) {
            EXPECT_FALSE(extra.mRemoveButton->isEnabled());
        }
        if (row->GetChosenFeature()->GetFeatureData2() == 4)
            four = row;
    }
    ASSERT_NE(four, nullptr);
    Select(to, four);
    // Removing lowers the bonus from 4 to 2 rather than dropping the row. The row text ends in "
    // (2)", one point comes back and the source list is enabled again.
    extra.mRemoveButton->click();
    EXPECT_TRUE(four->text(0).endsWith(QStringLiteral(" (2)")));
    EXPECT_EQ(Points(extra), 1);
    EXPECT_TRUE(extra.GetFromList()->isEnabled());
}

TEST_F(PickerDialog, SecretsRacialWeaponsMetamagicDynamicFeaturesAndItemTargets)
{
    // Loremaster secrets: the rows below level and Intelligence modifier stay usable.
    FCRef<DCharacter> sage(NewCharacter(mFighter, 1));
    // Ability 3 is set to 14 and Loremaster is added at level 3 with one bonus feature. The low
    // secret must be selectable and the high one greyed.
    sage->SetAbilityStatBase(3, 14);
    DCharacterClass* lore = sage->AddClass(kClassLoremaster);
    ASSERT_NE(lore, nullptr);
    lore->SetLevel(3.0f);
    lore->SetBonusFeatures(1);
    {
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = 8;
        values.character = sage.get();
        picker.SetupForPickType(values, nullptr);
        QTreeWidget* from = picker.GetFromList();
        // Pick type 8 shows a second column in the source list.
        EXPECT_EQ(from->columnCount(), 2);
        QTreeWidgetItem* low = RowWithText(from, QStringLiteral("Test Secret Low"));
        QTreeWidgetItem* high = RowWithText(from, QStringLiteral("Test Secret High"));
        ASSERT_TRUE(low && high);
        EXPECT_TRUE(low->flags() & Qt::ItemIsSelectable);
        EXPECT_FALSE(high->flags() & Qt::ItemIsSelectable);
    }
    // Racial weapons: a race class without rows falls back to its family; rows whose weapons are
    // all missing give nothing and no fall-back.
    FCRef<DCharacter> gnome(NewCharacter(mFighter, 1, "Gnome"));
    ASSERT_NE(gnome->GetRace(), nullptr);
    // The race's own class GUID and family are saved here and written back once the racial-weapon
    // checks end.
    const QUuid gnomeClass = gnome->GetRace()->GetRaceClassGuid();
    const int gnomeFamily = gnome->GetRace()->GetRaceFamilyId();
    // Both passes use family 4. With the gnome race class, every row is a weapon feature and one
    // is the Dwarven Waraxe. With the orc class, the list is empty.
    for (const bool orc : {false, true}) {
        gnome->GetRace()->SetRaceFamilyId(4);
        gnome->GetRace()->SetRaceClassGuid(orc ? kRaceClassOrc : kRaceClassGnome);
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = 12;
        values.character = gnome.get();
        picker.SetupForPickType(values, nullptr);
        QTreeWidget* from = picker.GetFromList();
        if (orc) {
            EXPECT_EQ(from->topLevelItemCount(), 0);
        } else {
            bool waraxe = false;
            for (int i = 0; i < from->topLevelItemCount(); ++i) {
                auto* row = dynamic_cast<FeatureItem*>(from->topLevelItem(i));
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->GetFeatureType(), DFeatureInfo::kFeatureWeapon);
                waraxe = waraxe || row->GetFeatureDataGuid() == kWeaponDwarvenWaraxe;
            }
            EXPECT_TRUE(waraxe);
        }
    }
    // A weapon proficiency greys only the row of its own weapon.
    {
        gnome->GetRace()->SetRaceFamilyId(4);
        gnome->GetRace()->SetRaceClassGuid(kRaceClassGnome);
        // A racial weapon proficiency in group 27 for the Dwarven Waraxe is added to feature array
        // 1 before the picker is built.
        FCRef<DChosenFeature> proficiency(new DChosenFeature);
        proficiency->SetFeatureGuid(kFeatureRacialWeaponProf);
        proficiency->SetFeatureGroup(27);
        proficiency->SetFeatureType(DFeatureInfo::kFeatureWeapon);
        proficiency->SetFeatureDataGuid(kWeaponDwarvenWaraxe);
        gnome->AddFeature(proficiency.get(), 1);
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = 12;
        values.character = gnome.get();
        picker.SetupForPickType(values, nullptr);
        QTreeWidget* from = picker.GetFromList();
        ASSERT_GE(from->topLevelItemCount(), 2);
        for (int i = 0; i < from->topLevelItemCount(); ++i) {
            auto* row = dynamic_cast<FeatureItem*>(from->topLevelItem(i));
            // Comparing two booleans checks both ways: a row is greyed if and only if it is the
            // waraxe row.
            EXPECT_EQ(row->GetItemState() != 0, row->GetFeatureDataGuid() == kWeaponDwarvenWaraxe) << i;
        }
    }
    gnome->GetRace()->SetRaceClassGuid(gnomeClass);
    gnome->GetRace()->SetRaceFamilyId(gnomeFamily);

    // Metamagic with a budget of 2: adjustment 3 greyed, of the variable feat +3 to +9 greyed;
    // the +2 child spends the budget and greys the rest.
    FCRef<DCharacter> caster(NewCharacter(mFighter, 1));
    // Three feats with no target give the caster the three source rows expected for pick type 16.
    GiveFeat(caster.get(), kFeatWeaponFocus, QUuid(), QUuid());
    GiveFeat(caster.get(), kFeatSkillFocus, QUuid(), QUuid());
    GiveFeat(caster.get(), kFeatImprovedCritical, QUuid(), QUuid());
    {
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = 16;
        values.character = caster.get();
        // A count of 2 is the budget: a row or child whose adjustment is above 2 is greyed.
        values.count = 2;
        picker.SetupForPickType(values, nullptr);
        QTreeWidget* from = picker.GetFromList();
        ASSERT_EQ(from->topLevelItemCount(), 3);
        QTreeWidgetItem* three = RowWithText(from, QStringLiteral("Weapon Focus"));
        QTreeWidgetItem* variable = RowWithText(from, QStringLiteral("Skill Focus"));
        QTreeWidgetItem* one = RowWithText(from, QStringLiteral("Improved Critical"));
        ASSERT_TRUE(three && variable && one);
        EXPECT_FALSE(three->flags() & Qt::ItemIsSelectable);
        // The variable feat shows nine children, each carrying its adjustment as feature data.
        // Only those with data up to 2 are selectable.
        ASSERT_EQ(variable->childCount(), 9);
        QTreeWidgetItem* plusTwo = nullptr;
        for (int i = 0; i < 9; ++i) {
            auto* child = dynamic_cast<FeatureItem*>(variable->child(i));
            ASSERT_NE(child, nullptr);
            const int n = child->GetFeatureData();
            EXPECT_EQ(bool(child->flags() & Qt::ItemIsSelectable), n <= 2) << n;
            if (n == 2)
                plusTwo = child;
        }
        ASSERT_NE(plusTwo, nullptr);
        // Selecting the parent row disables Add but leaves OK enabled.
        Select(from, variable);
        EXPECT_FALSE(picker.mAddButton->isEnabled());
        EXPECT_TRUE(picker.mOkButton->isEnabled());
        // Adding the +2 child stores 2 in the target row and sets flag 0x10000 on it. The budget
        // is then at 0, so the source list is disabled and every child is greyed.
        Select(from, plusTwo);
        picker.mAddButton->click();
        auto* chosen = dynamic_cast<UIListViewGuidItem*>(picker.GetToList()->topLevelItem(0));
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->GetData(), 2);
        EXPECT_TRUE(chosen->HasItemFlag(0x10000));
        EXPECT_EQ(Points(picker), 0);
        EXPECT_FALSE(from->isEnabled());
        for (int i = 0; i < 9; ++i)
            EXPECT_FALSE(variable->child(i)->flags() & Qt::ItemIsSelectable) << i;
    }
    // Dynamic feature group: a count of 0 allows one feature; Cancel hidden.
    {
        // Pick type 15 gets a single group GUID and a count of 0, yet shows 1 point and a usable
        // OK with Cancel hidden.
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = 15;
        values.character = caster.get();
        values.guids.append(kDynamicGroup);
        values.count = 0;
        picker.SetupForPickType(values, nullptr);
        EXPECT_EQ(Points(picker), 1);
        EXPECT_FALSE(picker.mCancelButton->isVisibleTo(&picker));
        EXPECT_TRUE(picker.mOkButton->isEnabled());
    }
    // Item targets: without an item both lists stay empty and OK is off; with one, a sub-item
    // goes in as often as it is added and Clear All empties the targets.
    {
        // With no item, the source list is empty, OK is off and the points label is hidden.
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = 3;
        picker.SetupForPickType(values, nullptr);
        EXPECT_EQ(picker.GetFromList()->topLevelItemCount(), 0);
        EXPECT_FALSE(picker.mOkButton->isEnabled());
        EXPECT_FALSE(picker.mPoints->isVisibleTo(&picker));
    }
    // The first sub-item id is read from the wondrous table. When the table has no rows, the
    // item-target block is skipped.
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* bag = statement->executeQuery(QStringLiteral("SELECT Id FROM [info Wondrous Items Sub] LIMIT 1"));
    if (bag->next()) {
        DWondrousInfo* item = DDatabase::GetWondrousInfo(bag->getGUID(1));
        ASSERT_NE(item, nullptr);
        PickerMulti picker;
        DPickTargetValues values;
        values.pickType = 3;
        values.item = item;
        picker.SetupForPickType(values, nullptr);
        QTreeWidget* from = picker.GetFromList();
        ASSERT_GT(from->topLevelItemCount(), 0);
        // Adding the same first row twice gives two target data entries, so a sub-item is not
        // limited to one pick.
        for (int i = 0; i < 2; ++i) {
            Select(from, from->topLevelItem(0));
            picker.mAddButton->click();
        }
        ASSERT_EQ(picker.GetTargetDataArray().GetSize(), 2);
        auto* row = dynamic_cast<PickedTargetItem*>(picker.GetToList()->topLevelItem(0));
        ASSERT_NE(row, nullptr);
        // The first target row holds the same target data pointer as the first entry of the
        // dialog's array.
        EXPECT_EQ(row->GetTargetData(), picker.GetTargetDataArray().GetAt(0));
        // Clear All empties both the array and the target list.
        picker.mClearButton->click();
        EXPECT_EQ(picker.GetTargetDataArray().GetSize(), 0);
        EXPECT_EQ(picker.GetToList()->topLevelItemCount(), 0);
    }
}

TEST_F(PickerDialog, TheRegisteredPickerGivesTheChosenTargetsToTheRulesEngine)
{
    FCRef<DCharacter> fighter(NewCharacter(mFighter, 1));
    EditorFeatTargetPicker editorPicker;
    // The registered picker is saved so it can be put back at the end. The editor picker then
    // serves the rules engine's requests.
    DFeatTargetPicker* before = DFeatTargetPicker::Registered();
    DFeatTargetPicker::Register(&editorPicker);
    DPickFeatTargetValues values;
    values.charRace = fighter.get();
    values.isCharacter = true;
    values.feat = Feat::getInfo(kFeatWeaponFocus);
    values.enforcePrereqs = false;
    QList<DFeatTarget> chosen;
    // Cancel: nothing; asked again for the same feat, the same dialog comes back.
    WhenShown([&](QWidget* modal) {
        auto* picker = qobject_cast<PickerMulti*>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), QStringLiteral("Picker"));
        picker->mCancelButton->click();
    });
    // Cancel makes PickFeatTargets return false. LastDialog keeps that dialog so the next request
    // can be checked against it.
    EXPECT_FALSE(DFeatTargetPicker::Registered()->PickFeatTargets(values, chosen));
    PickerMulti* first = editorPicker.LastDialog();
    WhenShown([&](QWidget* modal) {
        auto* picker = qobject_cast<PickerMulti*>(modal);
        // The second request for the same feat must show the very same dialog object.
        ASSERT_EQ(picker, first);
        QTreeWidgetItem* longsword = RowWithText(picker->GetFromList(), QStringLiteral("Longsword"));
        ASSERT_NE(longsword, nullptr);
        Select(picker->GetFromList(), longsword);
        picker->mAddButton->click();
        picker->mOkButton->click();
    });
    // OK makes the call return true, and chosen holds the longsword with the shared weapon
    // sub-target.
    EXPECT_TRUE(DFeatTargetPicker::Registered()->PickFeatTargets(values, chosen));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().target, mLongsword);
    EXPECT_EQ(chosen.first().subTarget, PickerMulti::WeaponSubTarget());
    DFeatTargetPicker::Register(before);
}

} // namespace

namespace {

using namespace pickerworld;

// Fixture for the screenshot test. Main filters out every PickerPicture test unless the screenshot
// directory is set or a filter is given.
class PickerPicture : public PickerWorld
{
};

// Drawn by scripts/screenshot: the targets a 4th-level fighter may specialise in.
TEST_F(PickerPicture, WeaponSpecializationTargets)
{
    // Without the folder the test skips, so it can still run unfiltered without writing files.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VALTOR_SCREENSHOT_DIR is not set";
    // Five weapons with Weapon Focus and Specialization in the longsword give four usable rows.
    // Two targets leave room to add one and show a second selected.
    FCRef<DCharacter> fighter(NewCharacter(GuidOf("[info Class]", "Fighter"), 4));
    const QUuid sub = PickerMulti::WeaponSubTarget();
    for (const char* weapon : {"Longsword", "Rapier", "Greatsword", "Longbow", "Dagger"})
        GiveFeat(fighter.get(), kFeatWeaponFocus, GuidOf("[info Weapons]", weapon), sub);
    GiveFeat(fighter.get(), kFeatWeaponSpecialization, GuidOf("[info Weapons]", "Longsword"), sub);
    PickerMulti picker(nullptr, "Picker", true, 432, 1);
    DPickFeatTargetValues values;
    values.charRace = fighter.get();
    values.isCharacter = true;
    values.feat = Feat::getInfo(kFeatWeaponSpecialization);
    values.enforcePrereqs = true;
    values.targetCount = 2;
    picker.SetupForPickFeatTarget(values);
    QTreeWidget* from = picker.GetFromList();
    // Exact matching is used here, unlike RowWithText's prefix match. The greatsword is added, and
    // the rapier is then only selected, so the picture shows one chosen target and one waiting
    // row.
    const QList<QTreeWidgetItem*> greatsword = from->findItems(QStringLiteral("Greatsword"), Qt::MatchExactly, 0);
    ASSERT_FALSE(greatsword.isEmpty());
    from->setCurrentItem(greatsword.first());
    greatsword.first()->setSelected(true);
    picker.mAddButton->click();
    const QList<QTreeWidgetItem*> rapier = from->findItems(QStringLiteral("Rapier"), Qt::MatchExactly, 0);
    ASSERT_FALSE(rapier.isEmpty());
    from->setCurrentItem(rapier.first());
    rapier.first()->setSelected(true);
    picker.show();
    // Pending events are processed so the shown dialog is laid out and painted before grab renders
    // it.
    QApplication::processEvents();
    // grab renders the dialog into a pixmap. save returns false when the file cannot be written,
    // which fails the expectation.
    EXPECT_TRUE(picker.grab().save(folder + QStringLiteral("/picker-weapon-specialization.png")));
    picker.hide();
}

} // namespace

namespace {

using namespace pickerworld;

// Fixture for the path where the rules engine, not the test, opens the picker.
class PickerForTheRules : public PickerWorld
{
};

// A class feature that grants Weapon Focus (feature type 1, the feat as its data): the rules
// engine asks the registered picker for the weapon.
TEST_F(PickerForTheRules, AChosenTargetIsStoredAndCancelThenNoGivesTheFeatPointBack)
{
    const QUuid fighterGuid = GuidOf("[info Class]", "Fighter");
    const QUuid longsword = GuidOf("[info Weapons]", "Longsword");
    EditorFeatTargetPicker editorPicker;
    DFeatTargetPicker* before = DFeatTargetPicker::Registered();
    DFeatTargetPicker::Register(&editorPicker);
    // Each call builds a new Weapon Focus grant tied to the fighter class, so each character gets
    // its own feature object.
    const auto grant = [&fighterGuid]() {
        auto* feature = new DChosenFeature;
        feature->SetFeatureType(DFeatureInfo::kFeatureFeat);
        feature->SetFeatureDataGuid(kFeatWeaponFocus);
        feature->SetClassGuid(fighterGuid);
        return feature;
    };

    FCRef<DCharacter> chooser(NewCharacter(fighterGuid, 1));
    WhenShown([&](QWidget* modal) {
        auto* picker = qobject_cast<PickerMulti*>(modal);
        ASSERT_NE(picker, nullptr);
        QTreeWidgetItem* row = RowWithText(picker->GetFromList(), QStringLiteral("Longsword"));
        ASSERT_NE(row, nullptr);
        Select(picker->GetFromList(), row);
        picker->mAddButton->click();
        picker->mOkButton->click();
    });
    FCRef<DChosenFeature> first(grant());
    // Applying the grant makes the rules engine call the registered picker. The callback above
    // picks the longsword, so the feat is stored with that target.
    DHandBook::AdjustCharacterForFeature(chooser.get(), first.get(), false);
    EXPECT_TRUE(static_cast<DCharRaceBase*>(chooser.get())->HasFeat(kFeatWeaponFocus, longsword, QUuid(), QUuid()));

    FCRef<DCharacter> quitter(NewCharacter(fighterGuid, 1));
    // Stats 39 and 43 are read before the cancelled grant; both must rise by one afterwards.
    const int points = quitter->GetCharacterStat(39);
    const int featurePoints = quitter->GetCharacterStat(43);
    WhenShown([](QWidget* modal) {
        auto* picker = qobject_cast<PickerMulti*>(modal);
        ASSERT_NE(picker, nullptr);
        picker->mCancelButton->click();
    });
    // The next message box is answered No. NewReports then confirms that exactly one was raised
    // after Cancel.
    Reports().answerNext(QMessageBox::No);
    FCRef<DChosenFeature> second(grant());
    DHandBook::AdjustCharacterForFeature(quitter.get(), second.get(), false);
    // With the picker cancelled and No answered, no Weapon Focus of any target is given.
    EXPECT_FALSE(static_cast<DCharRaceBase*>(quitter.get())->HasFeat(kFeatWeaponFocus, QUuid(), QUuid(), QUuid()));
    EXPECT_EQ(quitter->GetCharacterStat(39), points + 1);
    EXPECT_EQ(quitter->GetCharacterStat(43), featurePoints + 1);
    EXPECT_EQ(NewReports(), 1);
    // The earlier picker is registered again so later tests see it.
    DFeatTargetPicker::Register(before);
}

} // namespace

} // namespace picker_dialog_test
