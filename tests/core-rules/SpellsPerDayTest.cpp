// Spells per day and spells known on the bundled rules: a low casting ability, caster levels,
// the wizard's spellbook, a ring of wizardry, the extra school slot and fallen casters.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

namespace spells_per_day_test {

namespace {

using bundled::BundledRulesTest;

class SpellsPerDay : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        mCharacter.reset(new DCharacter);
        for (int ability = 0; ability < kAbilityCount; ++ability)
            mCharacter->SetAbilityStatBase(ability, 10);
    }

    DCharacterClass* Caster(const QUuid& classGuid, float level, int ability, int score)
    {
        DCharacterClass* caster = mCharacter->AddClass(classGuid);
        caster->SetLevel(level);
        mCharacter->SetAbilityStatBase(ability, score);
        DHandBook::ComputeAndSetSpellData(mCharacter.get());
        return caster;
    }

    FCRef<DCharacter> mCharacter;
};

TEST_F(SpellsPerDay, APaladinNeedsABonusSpellToCastHisFirstLevel)
{
    // The 4th-level paladin's row gives 0 first-level spells that only a bonus spell opens.
    const struct
    {
        int wisdom;
        int firstLevel;
        int highest;
    } cases[] = {{8, -1, -1}, {11, -1, -1}, {12, 1, 1}, {20, 2, 1}};
    for (const auto& c : cases) {
        mCharacter.reset(new DCharacter);
        DCharacterClass* paladin = Caster(kClassPaladin, 4.0f, kAbilityWisdom, c.wisdom);
        EXPECT_EQ(paladin->GetSpellsPerDay(1), c.firstLevel) << "Wisdom " << c.wisdom;
        EXPECT_EQ(paladin->GetSpellsPerDay(2), -1);
        EXPECT_EQ(paladin->GetMaxSpellLevel(), c.highest) << "Wisdom " << c.wisdom;
        EXPECT_EQ(QString(DHandBook::BuildSpellsPerDayString(paladin, 1)), QString::number(c.firstLevel));
    }
    // Half the class level from the 4th, nothing below; the character takes the highest.
    EXPECT_EQ(mCharacter->GetCharacterStat(kStatSpellCasterLevel), 2);
    DCharacterClass* paladin = mCharacter->GetClassPointer(kClassPaladin);
    const struct
    {
        float level;
        int casterLevel;
    } levels[] = {{1.0f, 0}, {3.0f, 0}, {4.0f, 2}, {7.0f, 3}, {20.0f, 10}};
    for (const auto& l : levels) {
        paladin->SetLevel(l.level);
        EXPECT_EQ(DHandBook::GetSpellCasterLevel(paladin), l.casterLevel) << "paladin level " << l.level;
    }
    EXPECT_TRUE(mCharacter->HasCharacterFlag(DCharacter::kFlagCasts | DCharacter::kFlagPreparesSpells));
    EXPECT_FALSE(mCharacter->HasCharacterFlag(DCharacter::kFlagKnowsSpells));
}

TEST_F(SpellsPerDay, BonusSpellsAddToEveryLevelButZero)
{
    // A 5th-level cleric: 5/3+1/2+1/1+1 with Wisdom 10.
    DCharacterClass* cleric = Caster(kClassCleric, 5.0f, kAbilityWisdom, 10);
    const int plain[] = {cleric->GetSpellsPerDay(0), cleric->GetSpellsPerDay(1), cleric->GetSpellsPerDay(2),
                         cleric->GetSpellsPerDay(3)};
    EXPECT_EQ(cleric->GetMaxSpellLevel(), 3);
    EXPECT_EQ(cleric->GetSpellsPerDay(4), -1);
    mCharacter->SetAbilityStatBase(kAbilityWisdom, 18);
    DHandBook::ComputeAndSetSpellsPerDay(mCharacter.get());
    EXPECT_EQ(cleric->GetSpellsPerDay(0), plain[0]);
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(cleric->GetSpellsPerDay(level), plain[level] + 1) << "spell level " << level;
    // Wisdom 18 would give a fourth-level bonus spell, but the cleric has no such level yet.
    EXPECT_EQ(cleric->GetSpellsPerDay(4), -1);
}

TEST_F(SpellsPerDay, AWizardsSpellbookGrowsByTwoSpellsOfHisHighestLevel)
{
    DCharacterClass* wizard = Caster(kClassWizard, 5.0f, kAbilityIntelligence, 16);
    // 3 + Intelligence modifier at first level, then two of the highest level each level.
    const int expected[] = {0, 8, 4, 2, 0};
    for (int level = 0; level <= 4; ++level)
        EXPECT_EQ(wizard->GetSpellsCanKnow(level), expected[level]) << "spell level " << level;
    EXPECT_EQ(QString(DHandBook::BuildSpellsCanKnowString(wizard, 1)), QStringLiteral("8"));

    // A specialist gets the school slot at every level he casts, level 0 included.
    EXPECT_EQ(wizard->GetExtraClassSpellsPerDay(0), 0);
    mCharacter->SetSchool(QUuid::createUuid());
    DHandBook::ComputeAndSetSpellsPerDay(mCharacter.get());
    for (int level = 0; level <= 3; ++level)
        EXPECT_EQ(wizard->GetExtraClassSpellsPerDay(level), 1) << "spell level " << level;
    EXPECT_EQ(wizard->GetExtraClassSpellsPerDay(4), 0);
    EXPECT_EQ(QString(DHandBook::BuildSpellsPerDayString(wizard, 0)), QString::number(wizard->GetSpellsPerDay(0)) + "+1");
}

TEST_F(SpellsPerDay, ARingOfWizardryDoublesItsLevelForArcaneCastersOnly)
{
    // A 4th-level sorcerer with Charisma 12: 6 first-level spells and one bonus spell.
    DCharacterClass* sorcerer = Caster(kClassSorcerer, 4.0f, kAbilityCharisma, 12);
    EXPECT_EQ(sorcerer->GetSpellsPerDay(1), 7);
    FCRef<DItemInfo> ring(DHandBook::BuildItemInfo(kItemRing, kRingWizardry[0]));
    ASSERT_NE(ring, nullptr);
    DChosenItem* worn = DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), ring.get(), 0, kSizeNone, true, true);
    DHandBook::EquipItem(mCharacter.get(), worn, false);
    // The table's spells double before the bonus spell is added.
    EXPECT_EQ(sorcerer->GetSpellsPerDay(1), 13);
    EXPECT_EQ(sorcerer->GetSpellsPerDay(2), 3);
    DHandBook::UnEquipItem(mCharacter.get(), worn, false);
    EXPECT_EQ(sorcerer->GetSpellsPerDay(1), 7);

    // A divine caster wearing it casts as before.
    DCharacterClass* cleric = Caster(kClassCleric, 1.0f, kAbilityWisdom, 10);
    const int before = cleric->GetSpellsPerDay(1);
    DHandBook::EquipItem(mCharacter.get(), worn, false);
    EXPECT_EQ(cleric->GetSpellsPerDay(1), before);
}

TEST_F(SpellsPerDay, AFallenDruidKeepsHisSpellsButNoLongerCounts)
{
    DCharacterClass* druid = Caster(kClassDruid, 3.0f, kAbilityWisdom, 10);
    EXPECT_TRUE(mCharacter->HasCharacterFlag(DCharacter::kFlagCasts));
    druid->SetIsExClass(true);
    DHandBook::ComputeAndSetSpellData(mCharacter.get());
    EXPECT_TRUE(druid->HasCasterFlag(DSpellCaster::kCasterCasts));
    EXPECT_GT(druid->GetSpellsPerDay(1), 0);
    EXPECT_FALSE(mCharacter->HasCharacterFlag(DCharacter::kFlagCasts));
    EXPECT_TRUE(mCharacter->HasCharacterFlag(DCharacter::kFlagPreparesSpells));

    // A class that casts nothing gets no caster flags and caster level -1.
    DCharacterClass* fighter = mCharacter->AddClass(GuidOf("[info Class]", "Fighter"));
    fighter->SetLevel(5.0f);
    DHandBook::ComputeAndSetSpellData(mCharacter.get());
    EXPECT_EQ(DHandBook::GetCasterFlags(fighter->GetClassGuid()), 0u);
    EXPECT_EQ(DHandBook::GetSpellCasterLevel(fighter), -1);
    EXPECT_EQ(DHandBook::GetMaxSpellLevelForClass(kClassWizard), 9);
    EXPECT_EQ(DHandBook::ComputeMaxSpellLevelCanCast(kClassWizard, 3), 2);
    EXPECT_EQ(DHandBook::ComputeMaxSpellLevelCanCast(fighter->GetClassGuid(), 3), -1);
}

} // namespace

} // namespace spells_per_day_test
