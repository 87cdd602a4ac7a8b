// Spells per day and spells known on the bundled rules: a low casting ability, caster levels,
// the wizard's spellbook, a ring of wizardry, the extra school slot and fallen casters.
#include "tests/core-rules/BundledRules.h"

#include "tests/common/FactsTable.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/documents/DOutput.h"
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
        if (HasFatalFailure())
            return;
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
    // A 5th-level cleric: 5/3+1/2+1/1+1 with Wisdom 13 (the least that casts 3rd-level spells),
    // which gives one 1st-level bonus spell; Wisdom 18 gives one of each level 1 to 4.
    DCharacterClass* cleric = Caster(kClassCleric, 5.0f, kAbilityWisdom, 13);
    const int plain[] = {cleric->GetSpellsPerDay(0), cleric->GetSpellsPerDay(1) - 1, cleric->GetSpellsPerDay(2),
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
    DCharacterClass* druid = Caster(kClassDruid, 3.0f, kAbilityWisdom, 12);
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

// The class table's spells per day of a level (class_levels.csv), -1 where it has none.
int TableSpellsPerDay(const QString& className, int classLevel, int spellLevel)
{
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    for (int row = 0; row < levels.RowCount(); ++row) {
        if (levels.Cell(row, QStringLiteral("class")) != className ||
            levels.Cell(row, QStringLiteral("level")).toInt() != classLevel)
            continue;
        const QString cell = levels.Cell(row, QStringLiteral("spells_per_day_%1").arg(spellLevel)).trimmed();
        return cell.isEmpty() ? -1 : cell.toInt();
    }
    return -2;
}

// The bonus spells of a score by the ability modifier: one of each level up to the modifier,
// one more for every four points above the level.
int BonusSpellsOfScore(int spellLevel, int score)
{
    const int modifier = score >= 10 ? (score - 10) / 2 : -((11 - score) / 2);
    return spellLevel >= 1 && modifier >= spellLevel ? (modifier - spellLevel) / 4 + 1 : 0;
}

// A caster gets spells of a level only with his casting ability at 10 + that level, and none
// at all below 10; a level the table holds only for a bonus spell needs that bonus too. Each
// case is a new character of the class at that level whose casting ability is set on the
// abilities page; the counts are the table's with the score's bonus spells, and the stat
// block's "Spells (...)" line shows the levels he casts and no other.
TEST_F(SpellsPerDay, ASpellLevelNeedsTheCastingAbilityAtTenPlusThatLevel)
{
    const struct
    {
        const char* className;
        int classLevel;
        DAbilityStatType ability;
        int score;
        int highest; // the highest level he casts, -1 for none
    } cases[] = {
        {"Druid", 5, kAbilityWisdom, 9, -1},        {"Druid", 5, kAbilityWisdom, 10, 0},
        {"Druid", 5, kAbilityWisdom, 12, 2},        {"Druid", 5, kAbilityWisdom, 13, 3},
        {"Wizard", 1, kAbilityIntelligence, 8, -1}, {"Wizard", 1, kAbilityIntelligence, 10, 0},
        {"Wizard", 1, kAbilityIntelligence, 11, 1}, {"Paladin", 14, kAbilityWisdom, 12, 2},
        {"Paladin", 14, kAbilityWisdom, 13, 3},     {"Paladin", 14, kAbilityWisdom, 14, 3},
        {"Sorcerer", 4, kAbilityCharisma, 10, 0},   {"Sorcerer", 4, kAbilityCharisma, 11, 1},
        {"Cleric", 3, kAbilityWisdom, 11, 1},       {"Cleric", 3, kAbilityWisdom, 12, 2},
    };
    for (const auto& c : cases) {
        const QString className = QLatin1String(c.className);
        const QString label = QStringLiteral("%1 %2 with %3").arg(className).arg(c.classLevel).arg(c.score);
        FCRef<DCharacter> character(NewCharacterOfClass(c.className, c.classLevel));
        DHandBook::SetCharacterAbilityStatBase(
            character.get(), c.ability, character->GetAbilityStatBase(c.ability) + c.score - character->GetAbilityStat(c.ability),
            true);
        ASSERT_EQ(character->GetAbilityStat(c.ability), c.score) << label.toStdString();
        const QUuid classGuid = GuidOf("[info Class]", c.className);
        DCharacterClass* caster = character->GetClassPointer(classGuid);
        ASSERT_NE(caster, nullptr) << label.toStdString();

        QStringList counts;
        int highest = -1;
        for (int level = 0; level <= 9; ++level) {
            const int table = TableSpellsPerDay(className, c.classLevel, level);
            ASSERT_GE(table, -1) << label.toStdString() << ": no row in class_levels.csv";
            int expected = table < 0 ? -1 : table + BonusSpellsOfScore(level, c.score);
            if (c.score < 10 + level || (table == 0 && BonusSpellsOfScore(level, c.score) == 0))
                expected = -1;
            if (expected > 0)
                highest = level;
            counts << (expected < 0 ? QStringLiteral("--") : QString::number(expected));
            EXPECT_EQ(std::max(caster->GetSpellsPerDay(level), -1), expected) << label.toStdString() << ", spell level " << level;
        }
        EXPECT_EQ(highest, c.highest) << label.toStdString();
        // The block's counts: every level up to the highest, "--" for one he has none of.
        counts = counts.mid(0, highest + 1);
        EXPECT_EQ(caster->GetMaxSpellLevel(), c.highest) << label.toStdString();

        QString block;
        ASSERT_TRUE(DOutput::ExportToText(character.get(), block)) << label.toStdString();
        const QString line =
            QStringLiteral("(%1 %2)").arg(QString(Class::getInfo(classGuid)->GetClassShortName()), counts.join(QLatin1Char('/')));
        if (c.highest >= 0 && c.className != QLatin1String("Sorcerer")) {
            EXPECT_TRUE(block.contains(line))
                << label.toStdString() << ": " << line.toStdString() << " in " << block.toStdString();
        }
        // No count of a level he cannot cast, nor any spell line when he casts nothing.
        const QString other =
            QStringLiteral("(%1 %2/").arg(QString(Class::getInfo(classGuid)->GetClassShortName()), counts.join(QLatin1Char('/')));
        EXPECT_FALSE(block.contains(other)) << label.toStdString() << ": " << block.toStdString();
        if (c.highest < 0) {
            EXPECT_FALSE(block.contains(QStringLiteral("Spells ("))) << label.toStdString() << ": " << block.toStdString();
        }
    }
}

} // namespace

} // namespace spells_per_day_test
