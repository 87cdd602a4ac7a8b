// Weapons and attacks on the bundled rules: damage dice by size in both kinds of rules, the
// damage, critical and range texts, attack sequences for low and high base attack (monks
// included), die steps and the monk's unarmed strike.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

namespace weapons_test {

namespace {

using bundled::BundledRulesTest;

// Every test starts from a new medium character with each ability at 10. Feats, classes, variables
// and game style set inside a test stay in effect for that test's later checks, so the order of
// steps within a test matters.
class Weapons : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        // Under gtest a fatal failure in set-up skips the test body, so building the character
        // here would serve no purpose.
        if (HasFatalFailure())
            return;
        mCharacter.reset(new DCharacter);
        // Medium is the size the damage-by-size cases start from (size id 4) and the size the monk
        // die expectations assume.
        mCharacter->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
        for (int ability = 0; ability < kAbilityCount; ++ability)
            mCharacter->SetAbilityStatBase(ability, 10);
    }

    // Only the critical test asserts that the looked-up record is non-null before using it.
    DWeaponInfo* Weapon(const char* name) const { return DDatabase::GetWeaponInfo(GuidOf("[info Weapons]", name)); }

    // With the default null guids the feat has no target. Improved Critical passes the weapon's
    // guid so that it applies to one weapon only.
    void AddFeat(const QUuid& feat, const QUuid& target = QUuid(), const QUuid& subTarget = QUuid())
    {
        FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, subTarget, QUuid()));
        mCharacter->AddFeat(chosen.get());
    }

    // Sets base attack and Strength, then builds the attack text for index 0. With Strength 14
    // (+2) and base 6 the text is "+8/+3"; baseOnly leaves Strength out, giving "+6/+1".
    QString AttackText(int baseAttack, int strength, bool monk = false, bool baseOnly = false)
    {
        mCharacter->SetCharacterStat(kStatBaseAttack, baseAttack);
        mCharacter->SetAbilityStatBase(kAbilityStrength, strength);
        FCString text;
        DHandBook::BuildAttackString(mCharacter.get(), 0, monk, text, baseOnly);
        return text;
    }

    FCRef<DCharacter> mCharacter;
};

// A count of 0 on the second end makes the weapon single-ended: it drops out of the damage text
// but keeps its die id through size changes.
DWeaponDamageValues Dice(int count1, int die1, int count2 = 0, int die2 = 0)
{
    DWeaponDamageValues values;
    values.dieCount[0] = count1;
    values.dieId[0] = die1;
    values.dieCount[1] = count2;
    values.dieId[1] = die2;
    return values;
}

// Style 1 reads the size table; style 0 moves one damage step per size id. For example, style 0
// takes 1d8 from size 4 to 6 by two steps: 1d8, then 2d6, then 2d8.
TEST_F(Weapons, DamageDiceBySizeInBothKindsOfRules)
{
    const struct
    {
        int gameStyle;
        DWeaponDamageValues before;
        int from;
        int to;
        DWeaponDamageValues after;
    } cases[] = {
        // The size table: 4d6 is found as twice 2d6; 3d6 is in no cell of medium and stays.
        {1, Dice(1, 8), 4, 5, Dice(2, 6)},
        {1, Dice(4, 6), 4, 5, Dice(6, 6)},
        {1, Dice(3, 6), 4, 5, Dice(3, 6)},
        {1, Dice(1, 8, 1, 6), 4, 3, Dice(1, 6, 1, 4)},
        {1, Dice(2, 6), 4, 2, Dice(1, 8)},
        // One damage step per size id, through the database's rows.
        {0, Dice(1, 8), 4, 5, Dice(2, 6)},
        {0, Dice(1, 8), 4, 6, Dice(2, 8)},
        {0, Dice(1, 6, 1, 6), 4, 3, Dice(1, 4, 1, 4)},
        {0, Dice(1, 8, 0, 6), 4, 5, Dice(2, 6, 0, 6)},
    };
    for (const auto& c : cases) {
        DDatabase::gameStyle = c.gameStyle;
        DWeaponDamageValues values = c.before;
        // A null weapon guid asks for the size change alone, with no weapon record involved.
        DHandBook::GetDamageChange(QUuid(), values, DSizeType(c.from), DSizeType(c.to));
        SCOPED_TRACE(testing::Message() << "style " << c.gameStyle << " " << c.before.dieCount[0] << "d" << c.before.dieId[0]
                                        << " from " << c.from << " to " << c.to);
        // Both ends are compared, so a 0d6 second end must still read 0d6 after the change.
        for (int end = 0; end < 2; ++end) {
            EXPECT_EQ(values.dieCount[end], c.after.dieCount[end]) << "end " << end;
            EXPECT_EQ(values.dieId[end], c.after.dieId[end]) << "end " << end;
        }
    }
}

TEST_F(Weapons, DamageAndRangeTexts)
{
    // When the flag is true, the bonus is added to each end.
    EXPECT_EQ(QString(DHandBook::BuildWeaponDamageString(Dice(1, 8, 1, 6), true, 1)), QStringLiteral("1d8+1/1d6+1"));
    EXPECT_EQ(QString(DHandBook::BuildWeaponDamageString(Dice(1, 8, 0, 6), true, 1)), QStringLiteral("1d8+1"));
    // With the flag false only the first end is printed, followed by the signed bonus.
    EXPECT_EQ(QString(DHandBook::BuildWeaponDamageString(Dice(2, 6, 1, 6), false, -1)), QStringLiteral("2d6-1"));
    // A one-sided die prints as its count alone, here a flat 3.
    EXPECT_EQ(QString(DHandBook::BuildWeaponDamageString(Dice(3, 1), false, 0)), QStringLiteral("3"));
    EXPECT_EQ(QString(DHandBook::BuildSimpleWeaponDamageString(1, 8, 1, 6)), QStringLiteral("1d8/1d6"));
    EXPECT_EQ(QString(DHandBook::BuildWeaponDamageString(Weapon("Greatsword"))), QStringLiteral("2d6"));

    EXPECT_EQ(QString(DHandBook::BuildWeaponRangeString(mCharacter.get(), Weapon("Longsword"))), QStringLiteral("-"));
    EXPECT_EQ(QString(DHandBook::BuildWeaponRangeString(mCharacter.get(), Weapon("Javelin"))), QStringLiteral("30 ft"));
    // The feat stays on the character for the rest of the test. A javelin's 30 ft doubles to 60
    // because it is thrown; the longbow gets half again.
    AddFeat(kFeatFarShot);
    // Far Shot: half again, or double for a thrown weapon.
    EXPECT_EQ(QString(DHandBook::BuildWeaponRangeString(mCharacter.get(), Weapon("Javelin"))), QStringLiteral("60 ft"));
    EXPECT_EQ(QString(DHandBook::BuildWeaponRangeString(mCharacter.get(), Weapon("Longbow"))), QStringLiteral("150 ft"));
}

TEST_F(Weapons, CriticalTextsWithImprovedCriticalAndKeenness)
{
    DWeaponInfo* longsword = Weapon("Longsword");
    DWeaponInfo* longbow = Weapon("Longbow");
    ASSERT_NE(longsword, nullptr);
    ASSERT_NE(longbow, nullptr);
    // Keenness doubles the threat range: 19-20 (two numbers) becomes 17-20 (four). The bow has no
    // range text of its own, so keenness gives it 19-20.
    EXPECT_EQ(QString(DHandBook::BuildWeaponCriticalString(mCharacter.get(), longsword, false, 0)), QStringLiteral("19-20/x2"));
    EXPECT_EQ(QString(DHandBook::BuildWeaponCriticalString(mCharacter.get(), longbow, false, 0)), QStringLiteral("x3"));
    // A keen weapon without the feat.
    EXPECT_EQ(QString(DHandBook::BuildWeaponCriticalString(mCharacter.get(), longsword, false, 1)), QStringLiteral("17-20/x2"));
    EXPECT_EQ(QString(DHandBook::BuildWeaponCriticalString(mCharacter.get(), longbow, false, 1)), QStringLiteral("19-20/x3"));

    AddFeat(kFeatImprovedCritical, longsword->GetItemGuid(), DCharRaceBase::MakeTargetGuid(1));
    const struct
    {
        int gameStyle;
        int keen;
        const char* text;
    } cases[] = {{0, 0, "17-20/x2"}, {1, 0, "17-20/x2"}, {1, 1, "17-20/x2"}, {0, 1, "15-20/x2"}};
    for (const auto& c : cases) {
        DDatabase::gameStyle = c.gameStyle;
        EXPECT_EQ(QString(DHandBook::BuildWeaponCriticalString(mCharacter.get(), longsword, false, c.keen)),
                  QLatin1String(c.text))
            << "style " << c.gameStyle << " keen " << c.keen;
    }
    // The feat names one weapon only.
    EXPECT_EQ(QString(DHandBook::BuildWeaponCriticalString(mCharacter.get(), longbow, false, 0)), QStringLiteral("x3"));

    // Arguments are the threat start, the two multipliers and a flag. The second multiplier
    // appears only when the flag is true, and a threat start of 0 prints no range.
    EXPECT_EQ(QString(DHandBook::BuildSimpleWeaponCriticalString(19, 2, 3, true)), QStringLiteral("19-20/x2/x3"));
    EXPECT_EQ(QString(DHandBook::BuildSimpleWeaponCriticalString(19, 2, 3, false)), QStringLiteral("19-20/x2"));
    EXPECT_EQ(QString(DHandBook::BuildSimpleWeaponCriticalString(0, 3, 0, true)), QStringLiteral("x3"));
}

TEST_F(Weapons, AttackSequencesForLowAndHighBaseAttack)
{
    // Each extra attack is 5 lower. Base 21 with Strength 14 stops at four attacks even though a
    // fifth would reach +3. Strength 3 (-4) takes base 1 down to -3.
    const struct
    {
        int baseAttack;
        int strength;
        bool baseOnly;
        const char* text;
    } cases[] = {
        {0, 10, false, "+0"},
        {1, 8, false, "+0"},
        {5, 16, false, "+8"},
        {6, 14, false, "+8/+3"},
        {6, 14, true, "+6/+1"},
        {11, 10, false, "+11/+6/+1"},
        {16, 12, false, "+17/+12/+7/+2"},
        {21, 14, false, "+23/+18/+13/+8"},
        {1, 3, false, "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttackText(c.baseAttack, c.strength, false, c.baseOnly), QLatin1String(c.text))
            << "base " << c.baseAttack << " Strength " << c.strength;
}

TEST_F(Weapons, MonkAttackSequencesInBothKindsOfRules)
{
    // Outside game style 1 the unarmed attacks run on variable 18, three points apart.
    mCharacter->AdjustVariable(18, 13);
    // With 13 on variable 18 and Strength 14 (+2), the first attack is +15 regardless of the base
    // of 10. Each following attack is 3 lower, giving five attacks down to +3.
    EXPECT_EQ(AttackText(10, 14, true), QStringLiteral("+15/+12/+9/+6/+3"));

    // Game style 1: flurry attacks at a penalty by monk level, a third one above level 10.
    DDatabase::gameStyle = 1;
    DCharacterClass* monk = mCharacter->AddClass(kClassMonk);
    const struct
    {
        float monkLevel;
        int baseAttack;
        int strength;
        const char* text;
    } cases[] = {{1.0f, 0, 10, "-2/-2"}, {6.0f, 4, 12, "+4/+4"}, {11.0f, 8, 14, "+10/+10/+10/+5"}};
    for (const auto& c : cases) {
        monk->SetLevel(c.monkLevel);
        EXPECT_EQ(AttackText(c.baseAttack, c.strength, true), QLatin1String(c.text)) << "monk level " << c.monkLevel;
    }
}

TEST_F(Weapons, DieStepsUpAndDown)
{
    const struct
    {
        int sides;
        int steps;
        int result;
    } cases[] = {{8, 2, 12},  {12, 1, 20}, {20, -1, 12}, {6, -3, 2}, {1, -1, 0},  {24, -1, 20},
                 {24, 1, 24}, {5, 1, 5},   {4, 1, 6},    {2, 3, 6},  {20, 5, 20}, {0, 0, 0}};
    // From these cases: 8 moves up through 10 to 12, and 12 moves up to 20. A 24 steps down to 20
    // but not up. A 5 is on no step and stays. A 20 cannot rise, and a 1 steps down to 0.
    for (const auto& c : cases)
        EXPECT_EQ(DHandBook::AdjustDieSides(c.sides, c.steps), c.result) << c.sides << " by " << c.steps;
}

TEST_F(Weapons, AMonkStrikesWithTheMonkDieAndLosesItWithTheMonkLevel)
{
    // Returns -1 dice when there is no unarmed item, so a missing item fails on the count check
    // instead of dereferencing null.
    const auto unarmedDie = [this]() {
        DChosenItem* plain = nullptr;
        DChosenItem* masterwork = nullptr;
        mCharacter->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &plain, &masterwork);
        const auto* weapon = plain != nullptr ? dynamic_cast<const DWeaponInfo*>(plain->GetItemInfo()) : nullptr;
        return weapon != nullptr ? weapon->GetDamageValues() : Dice(-1, -1);
    };
    DHandBook::SetupUnarmedAttack(mCharacter.get());
    EXPECT_EQ(unarmedDie().dieCount[0], 1);
    EXPECT_EQ(unarmedDie().dieId[0], 3);
    // A single item after set-up shows the unarmed weapon is the only item the character holds.
    EXPECT_EQ(mCharacter->GetItemMap().GetSize(), 1);

    // A medium monk: 1d6 up to level 3, 1d8 from 4.
    DCharacterClass* monk = mCharacter->AddClass(kClassMonk);
    const struct
    {
        float level;
        int die;
    } levels[] = {{2.0f, 6}, {4.0f, 8}, {3.0f, 6}};
    for (const auto& l : levels) {
        monk->SetLevel(l.level);
        DHandBook::SetupUnarmedAttack(mCharacter.get());
        EXPECT_EQ(unarmedDie().dieCount[0], 1);
        EXPECT_EQ(unarmedDie().dieId[0], l.die) << "monk level " << l.level;
    }

    // After every class is removed, set-up again yields 1d3, and the item count stays at one, so
    // repeated set-up does not pile up unarmed items.
    mCharacter->GetClassList().RemoveAll();
    DHandBook::SetupUnarmedAttack(mCharacter.get());
    EXPECT_EQ(unarmedDie().dieCount[0], 1);
    EXPECT_EQ(unarmedDie().dieId[0], 3);
    EXPECT_EQ(mCharacter->GetItemMap().GetSize(), 1);
}

} // namespace

} // namespace weapons_test
