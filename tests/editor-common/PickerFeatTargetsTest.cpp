// The multi-choice picker's feat targets on the bundled rules: which targets each kind of feat
// offers a character or a race, which are greyed, and the dialog driven by its buttons.

#include "tests/editor-common/PickerWorld.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DWeaponInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <set>

namespace picker_feat_targets_test {

namespace {

using namespace pickerworld;

// A row of the from list, reduced to what these tests compare: the target, the sub-target, and
// whether the row can be added.
struct Row
{
    QUuid target;
    QUuid sub;
    bool usable;
};

// Reads only the top-level items, so the level rows under a class header are not collected. Items
// that are not FeatItems are skipped. A row counts as usable only when its item state is exactly
// 0, so any state flag at all makes it greyed.
QList<Row> FromRows(PickerMulti& picker)
{
    QList<Row> rows;
    QTreeWidget* list = picker.GetFromList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<FeatItem*>(list->topLevelItem(i));
        if (row != nullptr)
            rows.append({row->GetTargetGuid(), row->GetSubGuid(), row->GetItemState() == 0});
    }
    return rows;
}

// A set of strings, so duplicate targets collapse and order is lost. Comparing two of these checks
// which targets are offered, not how many rows each one has.
std::set<QString> Targets(const QList<Row>& rows)
{
    std::set<QString> out;
    for (const Row& row : rows)
        out.insert(row.target.toString());
    return out;
}

// Returns the first row with the target. The pointer points into the list, so the list has to
// outlive it. The tests read through it only when the list is held in a named variable.
const Row* Find(const QList<Row>& rows, const QUuid& target)
{
    for (const Row& row : rows)
        if (row.target == target)
            return &row;
    return nullptr;
}

// The expected size of an unrestricted weapon pick. It counts the DWeaponInfo objects in the
// database's list of type 3 that act as no other weapon. InitializeListOfType starts the walk
// again, so each call counts from the beginning of the list.
int StandardWeaponCount()
{
    int count = 0;
    DDatabase::InitializeListOfType(3);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(3, &object)) {
        auto* weapon = dynamic_cast<DWeaponInfo*>(object);
        if (weapon != nullptr && weapon->GetActsAsWeaponId().isNull())
            ++count;
    }
    return count;
}

class FeatTargets : public PickerWorld
{
protected:
    // If the base SetUp fails because the database did not start, the early return skips the name
    // lookups. Only the fighter and the longsword are checked here. A missing wizard, rapier or
    // dagger turns up later, in the tests that use them.
    void SetUp() override
    {
        PickerWorld::SetUp();
        if (HasFatalFailure())
            return;
        mFighter = GuidOf("[info Class]", "Fighter");
        mWizard = GuidOf("[info Class]", "Wizard");
        mLongsword = GuidOf("[info Weapons]", "Longsword");
        mRapier = GuidOf("[info Weapons]", "Rapier");
        mDagger = GuidOf("[info Weapons]", "Dagger");
        ASSERT_FALSE(mFighter.isNull());
        ASSERT_FALSE(mLongsword.isNull());
    }

    // The from list for the feat, set up as the rules engine or a page does it.
    QList<Row> Offered(PickerMulti& picker, DCharRaceBase* who, bool isCharacter, const QUuid& feat, bool enforce)
    {
        // Feat::getInfo gives null for a guid it does not know. The other overload then reports
        // that null through its expectation.
        return Offered(picker, who, isCharacter, Feat::getInfo(feat), enforce);
    }
    QList<Row> Offered(PickerMulti& picker, DCharRaceBase* who, bool isCharacter, DFeatInfo* feat, bool enforce)
    {
        DPickFeatTargetValues values;
        values.charRace = who;
        values.isCharacter = isCharacter;
        values.feat = feat;
        values.enforcePrereqs = enforce;
        // One target per pick, as a page asks for a single feat target.
        values.targetCount = 1;
        EXPECT_NE(values.feat, nullptr);
        // SetupForPickFeatTarget fills the from list, and FromRows reads that list straight
        // afterwards.
        picker.SetupForPickFeatTarget(values);
        return FromRows(picker);
    }

    QUuid mFighter, mWizard, mLongsword, mRapier, mDagger;
};

TEST_F(FeatTargets, WeaponFeatsOfferWhatTheChosenFeatsAndProficienciesAllow)
{
    FCRef<DCharacter> fighter(NewCharacter(mFighter, 12));
    const QUuid sub = PickerMulti::WeaponSubTarget();
    GiveFeat(fighter.get(), kFeatWeaponFocus, mLongsword, sub);
    GiveFeat(fighter.get(), kFeatWeaponFocus, mRapier, sub);
    GiveFeat(fighter.get(), kFeatGreaterWeaponFocus, mLongsword, sub);
    GiveFeat(fighter.get(), kFeatGreaterWeaponFocus, mRapier, sub);
    GiveFeat(fighter.get(), kFeatWeaponSpecialization, mLongsword, sub);
    // Taken before any picker runs. A free pick must offer every standard weapon plus each of
    // these attacks.
    const int attacks = fighter->GetAttackMap().GetSize();

    struct Case
    {
        const char* what;
        QUuid feat;
        bool enforce;
        std::set<QString> expected; // empty: every standard weapon and attack
    } cases[] = {
        {"specialization, enforced", kFeatWeaponSpecialization, true, {mLongsword.toString(), mRapier.toString()}},
        {"specialization, free", kFeatWeaponSpecialization, false, {}},
        {"greater specialization", kFeatGreaterWeaponSpecialization, true, {mLongsword.toString()}},
    };
    for (const Case& c : cases) {
        PickerMulti picker;
        const QList<Row> rows = Offered(picker, fighter.get(), true, c.feat, c.enforce);
        if (c.expected.empty()) {
            // The sizes match only if every standard weapon and every attack appears exactly once.
            EXPECT_EQ(rows.size(), StandardWeaponCount() + attacks) << c.what;
        } else {
            EXPECT_EQ(Targets(rows), c.expected) << c.what;
            // Each offered weapon row carries the weapon sub-target that the feats were given
            // with.
            for (const Row& row : rows)
                EXPECT_EQ(row.sub, sub) << c.what;
        }
    }
    // The longsword is already specialised: greyed, the rapier is not.
    PickerMulti picker;
    // This is a new picker, because each setup fills the list it is given. The rapier has Weapon
    // Focus but no Specialization, so it stays addable.
    const QList<Row> rows = Offered(picker, fighter.get(), true, kFeatWeaponSpecialization, true);
    ASSERT_NE(Find(rows, mLongsword), nullptr);
    EXPECT_FALSE(Find(rows, mLongsword)->usable);
    EXPECT_TRUE(Find(rows, mRapier)->usable);
    // No message reached the program's report recorder while these lists were built.
    EXPECT_EQ(NewReports(), 0);
}

TEST_F(FeatTargets, ExoticAndMartialProficiencies)
{
    // A first-level wizard, who has no martial or exotic proficiency of his own.
    FCRef<DCharacter> wizard(NewCharacter(mWizard, 1));
    for (const int strength : {12, 13}) {
        // Ability 0 is set to the strength value of each pass. The bastard sword and the waraxe
        // are greyed at 12 and usable at 13. The urgrosh is usable at either value.
        wizard->SetAbilityStatBase(0, strength);
        PickerMulti picker;
        const QList<Row> rows = Offered(picker, wizard.get(), true, kFeatExoticWeaponProf, true);
        ASSERT_NE(Find(rows, kWeaponBastardSword), nullptr);
        ASSERT_NE(Find(rows, kWeaponDwarvenWaraxe), nullptr);
        EXPECT_EQ(Find(rows, kWeaponBastardSword)->usable, strength >= 13);
        EXPECT_EQ(Find(rows, kWeaponDwarvenWaraxe)->usable, strength >= 13);
        EXPECT_TRUE(Find(rows, kWeaponDwarvenUrgrosh)->usable);
    }
    // Martial: never a weapon the character can use already; the urgrosh only in game style 1
    // for a dwarf.
    FCRef<DCharacter> fighter(NewCharacter(mFighter, 1));
    {
        PickerMulti picker;
        // The fighter can already use a longsword, so Martial Weapon Proficiency leaves it out.
        // The wizard cannot use one, so it is offered to him.
        EXPECT_EQ(Find(Offered(picker, fighter.get(), true, kFeatMartialWeaponProf, true), mLongsword), nullptr);
        PickerMulti wizardPicker;
        EXPECT_NE(Find(Offered(wizardPicker, wizard.get(), true, kFeatMartialWeaponProf, true), mLongsword), nullptr);
    }
    FCRef<DCharacter> dwarf(NewCharacter(mWizard, 1, "Dwarf"));
    ASSERT_EQ(dwarf->GetRace()->GetRaceFamilyId(), 2);
    for (const int style : {0, 1}) {
        // The game style is global. TearDown restores it, so the value of the last pass does not
        // leak into later tests.
        DDatabase::gameStyle = style;
        PickerMulti picker;
        const QList<Row> rows = Offered(picker, dwarf.get(), true, kFeatMartialWeaponProf, true);
        const bool offeredUrgrosh = Find(rows, kWeaponDwarvenUrgrosh) != nullptr;
        // For example, style 0 never offers the urgrosh. Style 1 offers it only while the dwarf is
        // not yet proficient with it.
        EXPECT_EQ(offeredUrgrosh,
                  style == 1 && !DHandBook::IsCharacterProfWithWeapon(dwarf.get(), kWeaponDwarvenUrgrosh, true, false));
    }
}

TEST_F(FeatTargets, FinesseOffersTheUnarmedStrikeAndFinessableWeaponsWithTheAttacks)
{
    FCRef<DCharacter> fighter(NewCharacter(mFighter, 1));
    // Simple and martial weapons, as the fighter's class gives them.
    fighter->AddProfFlag(1 | 2);
    // Where the rules give Weapon Finesse a weapon to pick (the bundled rules' game style gives
    // it none: it serves every weapon it may).
    ASSERT_NE(Feat::getInfo(kFeatWeaponFinesse), nullptr);
    // A copy of the feat record, so that retargeting it to weapons leaves the shared rules record
    // unchanged for other tests.
    DFeatInfo finesse(*Feat::getInfo(kFeatWeaponFinesse));
    finesse.SetFeatTargetType(DFeatInfo::kTargetWeapon);
    PickerMulti picker;
    const QList<Row> rows = Offered(picker, fighter.get(), true, &finesse, true);
    EXPECT_NE(Find(rows, kWeaponUnarmed), nullptr);
    EXPECT_NE(Find(rows, mRapier), nullptr);
    EXPECT_NE(Find(rows, mDagger), nullptr);
    EXPECT_EQ(Find(rows, mLongsword), nullptr);
    // Rows with a sub-target are weapons and rows without one are attacks. Every weapon row must
    // be the unarmed strike or a weapon the fighter can finesse, and the attack rows must match
    // the attack map one for one.
    int weapons = 0;
    for (const Row& row : rows) {
        if (row.sub.isNull())
            continue;
        ++weapons;
        DWeaponInfo* weapon = DDatabase::GetWeaponInfo(row.target);
        ASSERT_NE(weapon, nullptr);
        EXPECT_TRUE(row.target == kWeaponUnarmed || DHandBook::CanFinesseWeapon(fighter.get(), weapon));
    }
    EXPECT_EQ(rows.size() - weapons, fighter->GetAttackMap().GetSize());
}

TEST_F(FeatTargets, EpicSkillFocusListsOnlySkillsOfTwentyRanks)
{
    FCRef<DCharacter> fighter(NewCharacter(mFighter, 1));
    const QUuid climb = GuidOf("[info Skill]", "Climb");
    const QUuid jump = GuidOf("[info Skill]", "Jump");
    ASSERT_FALSE(climb.isNull());
    ASSERT_FALSE(jump.isNull());
    for (const auto& [skill, ranks] : {std::pair{climb, 20.0f}, std::pair{jump, 19.5f}}) {
        // The skill the character already holds is used if there is one. Otherwise a new skill is
        // added.
        DChosenSkill* chosen = fighter->GetSkillPointer(skill, QUuid());
        if (chosen == nullptr) {
            const FCRef<DChosenSkill> added(new DChosenSkill(skill, QUuid()));
            fighter->AddSkill(added.get());
            chosen = added.get();
        }
        // Any ranks from the class setup are cleared first, so each skill ends with exactly the
        // ranks given. Jump at 19.5 falls just short of the 20 the feat needs.
        chosen->RemoveAllRanks();
        chosen->SetRanks(mFighter, DSkillUsabilityType(0), ranks);
    }
    PickerMulti picker;
    const QList<Row> rows = Offered(picker, fighter.get(), true, kFeatEpicSkillFocus, true);
    EXPECT_EQ(Targets(rows), std::set<QString>{climb.toString()});
}

TEST_F(FeatTargets, SpellLevelsSchoolsEnergiesItemKindsAndARaceAttacks)
{
    // A 9th-level wizard casts 5th-level spells: type 9 offers 6th down to 0 under the class.
    FCRef<DCharacter> wizard(NewCharacter(mWizard, 9));
    // Spells of every level a day, as the rules give a wizard at the top of his table.
    for (int level = 0; level <= 9; ++level)
        wizard->GetClassPointer(mWizard)->SetSpellsPerDay(level, 2);
    // A feat built in the test with no target type of its own. Each pass sets the type to be
    // tried. The FCRef keeps it alive after the raw pointer is handed out.
    auto* feat = new DFeatInfo;
    feat->SetFeatGuid(G(500));
    feat->SetFeatName(FCString("Test Spell Level Feat"));
    FCRef<DFeatInfo> held(feat);
    for (const int type : {9, 10}) {
        feat->SetFeatTargetType(type);
        PickerMulti picker;
        DPickFeatTargetValues values;
        values.charRace = wizard.get();
        values.isCharacter = true;
        values.feat = feat;
        picker.SetupForPickFeatTarget(values);
        QTreeWidget* list = picker.GetFromList();
        // The whole pick is a single class header, with data1 of its sub-target set to -1 and the
        // spell levels as its children.
        ASSERT_EQ(list->topLevelItemCount(), 1) << type;
        auto* header = dynamic_cast<FeatItem*>(list->topLevelItem(0));
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->IsHeader());
        EXPECT_EQ(int(header->GetSubGuid().data1), -1);
        DCharacterClass* wizardClass = wizard->GetClassPointer(mWizard);
        const int castable = DHandBook::GetMaxSpellLevelForClass(mWizard);
        // Counts down from the highest level of the class until one has a spell count that is not
        // negative.
        int known = wizardClass->GetMaxSpellInfoLevel();
        while (known >= 0 && wizardClass->GetSpellsPerDay(known) < 0)
            --known;
        // Type 9 runs from one above the larger of the castable and recorded levels. Type 10 runs
        // from one below the highest level with spells. For example, if both levels are 9, type 9
        // gives 11 rows (10 down to 0) and type 10 gives 9 rows (8 down to 0).
        const int top = type == 9 ? qMax(castable, wizardClass->GetMaxSpellInfoLevel()) + 1 : known - 1;
        ASSERT_EQ(header->childCount(), top + 1) << type;
        for (int i = 0; i < header->childCount(); ++i) {
            auto* level = dynamic_cast<FeatItem*>(header->child(i));
            EXPECT_EQ(int(level->GetSubGuid().data1), top - i);
            EXPECT_EQ(level->GetTargetGuid(), mWizard);
        }
        // The class row cannot be added.
        list->setCurrentItem(header);
        header->setSelected(true);
        EXPECT_FALSE(picker.mAddButton->isEnabled());
        list->setCurrentItem(header->child(0));
        header->child(0)->setSelected(true);
        EXPECT_TRUE(picker.mAddButton->isEnabled());
    }

    // Schools: Greater Spell Focus needs Spell Focus in the school.
    {
        PickerMulti picker;
        // Greater Spell Focus offers nothing until Spell Focus is held in a school, and then only
        // that school.
        EXPECT_TRUE(Offered(picker, wizard.get(), true, kFeatGreaterSpellFocus, true).isEmpty());
        const QUuid evocation = GuidOf("[info Spell Schools]", "Evocation");
        ASSERT_FALSE(evocation.isNull());
        GiveFeat(wizard.get(), kFeatSpellFocus, evocation, QUuid());
        PickerMulti again;
        EXPECT_EQ(Targets(Offered(again, wizard.get(), true, kFeatGreaterSpellFocus, true)),
                  std::set<QString>{evocation.toString()});
        PickerMulti all;
        EXPECT_GT(Offered(all, wizard.get(), true, kFeatSpellFocus, true).size(), 1);
    }
    // Energy types and item kinds from their tables.
    feat->SetFeatTargetType(11);
    {
        PickerMulti picker;
        DPickFeatTargetValues values;
        values.charRace = wizard.get();
        values.isCharacter = true;
        values.feat = feat;
        picker.SetupForPickFeatTarget(values);
        const std::set<QString> energies = Targets(FromRows(picker));
        // The two rows that the suite's extra SQL inserts into the energy table have to be among
        // the targets.
        EXPECT_TRUE(energies.count(kEnergyFire.toString()) == 1 && energies.count(kEnergyCold.toString()) == 1);
    }
    feat->SetFeatTargetType(12);
    {
        PickerMulti picker;
        DPickFeatTargetValues values;
        values.feat = feat;
        // No character or race is given, only the feat.
        picker.SetupForPickFeatTarget(values);
        const QList<Row> rows = FromRows(picker);
        std::set<int> kinds;
        for (const Row& row : rows)
            kinds.insert(int(row.target.data1));
        EXPECT_EQ(kinds.count(-6), 1u);
        EXPECT_EQ(kinds.count(-1), 1u);
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        odbc::ResultSet* limited =
            statement->executeQuery(QStringLiteral("SELECT Id FROM [types Magic Item Sub] WHERE [Limit]>0"));
        size_t positive = 0;
        while (limited->next()) {
            ++positive;
            EXPECT_EQ(kinds.count(limited->getInt(1)), 1u);
        }
        // Every kind with a positive limit appears, plus exactly the two fixed kinds -6 and -1,
        // and nothing else.
        EXPECT_EQ(kinds.size(), positive + 2);
        // For a race nothing limits the count: the points are hidden.
        EXPECT_FALSE(picker.mPoints->isVisibleTo(&picker));
    }
    // A race: the weapon feats offer its attacks only.
    auto* race = new DRace;
    FCRef<DRace> heldRace(race);
    FCRef<DAttackInfo> bite(new DAttackInfo);
    bite->SetItemGuid(G(600));
    bite->SetItemName(FCString("Bite"));
    // The race's single attack. The weapon feats are expected to offer it, and no weapon, to a
    // race.
    race->AddAttack(bite.get(), -1);
    for (const QUuid& weaponFeat : {kFeatWeaponFocus, kFeatWeaponSpecialization, kFeatMartialWeaponProf}) {
        PickerMulti picker;
        const QList<Row> rows = Offered(picker, race, false, weaponFeat, true);
        // Only Weapon Focus offers the bite. Specialization and Martial Weapon Proficiency offer
        // nothing to a race.
        if (weaponFeat == kFeatWeaponFocus)
            EXPECT_EQ(Targets(rows), std::set<QString>{G(600).toString()});
        else
            EXPECT_TRUE(rows.isEmpty());
    }
}

} // namespace

} // namespace picker_feat_targets_test
