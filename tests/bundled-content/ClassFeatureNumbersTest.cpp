// What class features amount to on the bundled rules, against the facts: the numbers of the
// bard's, ranger's, druid's, monk's, barbarian's, paladin's, blackguard's and duelist's features in
// the stat block (as the Features page shows them), the monk's bonus feats and stunning attacks,
// his unarmed strike in hand with its damage for his size, his fast movement on a slow race, and
// the bestiary's blackguard and ranger with their class features.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace class_feature_numbers_test {

namespace {

QUuid GuidNamed(const char* table, const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table))));
    statement->setString(1, name);
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getGUID(1) : QUuid();
}

QString Stage() { return StagedWorld::Stage(); }

int Modifier(int score) { return score >= 10 ? (score - 10) / 2 : -((11 - score) / 2); }

QString Signed(int value) { return value < 0 ? QString::number(value) : QStringLiteral("+%1").arg(value); }

class ClassFeatureNumbers : public StagedWorldTest
{
protected:
    // A character of the bundled race and class raised level by level as New Character and the
    // level-up make him, his ability scores set before his race's adjustments.
    static FCRef<DCharacter> Make(const char* race, const char* className, int level, const std::array<int, 6>& scores)
    {
        FCRef<DCharacter> character(new DCharacter);
        DHandBook::SetupCharacterWithRace(character.get(), DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore));
        const QUuid classGuid = GuidNamed("info Class", QLatin1String(className));
        EXPECT_FALSE(classGuid.isNull()) << className;
        for (int next = 1; next <= level; ++next) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character.get(), next == 1);
        }
        for (int ability = 0; ability < 6; ++ability)
            DHandBook::SetCharacterAbilityStatBase(character.get(), DAbilityStatType(ability), scores[size_t(ability)], true);
        return character;
    }

    static void AddLevels(DCharacter* character, const char* className, int levels)
    {
        const QUuid classGuid = GuidNamed("info Class", QLatin1String(className));
        ASSERT_FALSE(classGuid.isNull()) << className;
        for (int i = 0; i < levels; ++i) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character, false);
        }
    }

    static QString Block(DCharacter* character)
    {
        QString text;
        EXPECT_TRUE(DOutput::ExportToText(character, text));
        return text;
    }

    // The value of the facts' effect row of the class at the level (the last row at or below it).
    QString Effect(const char* cls, const char* feature, int level) const
    {
        QString value;
        for (int row = 0; row < mEffects.RowCount(); ++row)
            if (mEffects.Cell(row, QStringLiteral("class")) == QLatin1String(cls) &&
                mEffects.Cell(row, QStringLiteral("feature")) == QLatin1String(feature) &&
                mEffects.Cell(row, QStringLiteral("level")).toInt() <= level)
                value = mEffects.Cell(row, QStringLiteral("value"));
        return value;
    }

    // The levels at which the class's effect changes its value, with the value.
    QList<QPair<int, QString>> Changes(const char* cls, const char* feature) const
    {
        QList<QPair<int, QString>> changes;
        for (int row = 0; row < mEffects.RowCount(); ++row)
            if (mEffects.Cell(row, QStringLiteral("class")) == QLatin1String(cls) &&
                mEffects.Cell(row, QStringLiteral("feature")) == QLatin1String(feature) &&
                (changes.isEmpty() || changes.last().second != mEffects.Cell(row, QStringLiteral("value"))))
                changes.append(
                    {mEffects.Cell(row, QStringLiteral("level")).toInt(), mEffects.Cell(row, QStringLiteral("value"))});
        return changes;
    }

    const FactsTable mEffects{FactsFile(QStringLiteral("class_feature_effects.csv"))};
    const FactsTable mLevels{FactsFile(QStringLiteral("class_levels.csv"))};
};

} // namespace

// Each feature with a number of the facts shows it, figured for the character (Int 12, Wis 16,
// Cha 16, Con 14): the formulas' words of class_feature_effects.csv are checked first, so that a change of
// the facts shows here.
TEST_F(ClassFeatureNumbers, FeaturesShowTheirNumbers)
{
    ASSERT_FALSE(mEffects.IsEmpty());
    ASSERT_EQ(Effect("Bard", "bardic_knowledge", 1), QStringLiteral("level + Int modifier"));
    ASSERT_EQ(Effect("Bard", "fascinate_targets", 1), QStringLiteral("1 per 3 levels"));
    ASSERT_EQ(Effect("Ranger", "wild_empathy", 1), QStringLiteral("level + Cha modifier"));
    ASSERT_EQ(Effect("Druid", "wild_empathy", 1), QStringLiteral("level + Cha modifier"));
    ASSERT_EQ(Effect("Monk", "spell_resistance", 13), QStringLiteral("level + 10"));
    ASSERT_EQ(Effect("Blackguard", "dark_blessing", 2), QStringLiteral("Cha modifier"));
    ASSERT_EQ(Effect("Paladin", "divine_grace", 2), QStringLiteral("Cha modifier"));
    ASSERT_EQ(Effect("Barbarian", "rage_duration", 1), QStringLiteral("3 + Con modifier"));
    const std::array<int, 6> scores{14, 14, 14, 12, 16, 16};
    const int intel = Modifier(12);
    const int wis = Modifier(16);
    const int cha = Modifier(16);

    struct Case
    {
        const char* className;
        int level;
        QStringList shown;
        QStringList absent;
    };
    const auto ki = [this](int level) {
        QStringList kinds;
        for (const auto& change : Changes("Monk", "unarmed_strike_ki"))
            if (change.first <= level)
                kinds << change.second;
        return QStringLiteral("Ki Strike (%1)").arg(kinds.join(QStringLiteral(", ")));
    };
    const auto flurry = [this](int level) {
        const int extra = Effect("Monk", "flurry_extra_attacks", level).toInt();
        return QStringLiteral("Flurry of Blows (%1, %2 extra attack%3)")
            .arg(Signed(Effect("Monk", "flurry_attack_modifier", level).toInt()))
            .arg(extra)
            .arg(extra == 1 ? QString() : QStringLiteral("s"));
    };
    // The bard's music: one fascinated creature for each three levels begun; its saves and the
    // suggestions' DC 10 + half his level + Cha.
    const auto bardDc = [cha](int level) { return 10 + level / 2 + cha; };
    const auto rage = [&](int level, const char* prefix) {
        const auto part = [&](const char* what) {
            return Effect("Barbarian", qPrintable(QLatin1String(prefix) + QLatin1String("rage_") + QLatin1String(what)), level)
                .toInt();
        };
        // Rounds: 3 + the Constitution modifier as the rage raises it.
        return QStringLiteral("%1 Str, %2 Con, %3 Will, %4 AC, %5 rounds")
            .arg(Signed(part("str")), Signed(part("con")), Signed(part("will")), Signed(part("ac")))
            .arg(3 + Modifier(14 + part("con")));
    };
    const Case cases[] = {
        {"Bard",
         6,
         {QStringLiteral("Bardic Knowledge (%1)").arg(Signed(6 + intel)), QStringLiteral("Countersong"),
          QStringLiteral("Fascinate (%1 targets, DC %2)").arg((6 + 2) / 3).arg(bardDc(6)),
          QStringLiteral("Inspire Competence (%1 competence on one skill)")
              .arg(Signed(Effect("Bard", "inspire_competence", 6).toInt())),
          QStringLiteral("Suggestion (DC %1)").arg(bardDc(6))},
         {QStringLiteral("Inspire Greatness")}},
        {"Bard",
         2,
         {QStringLiteral("Fascinate (1 target, DC %1)").arg(bardDc(2))},
         {QStringLiteral("Inspire Competence"), QStringLiteral("Suggestion")}},
        {"Ranger", 5, {QStringLiteral("Wild Empathy (%1)").arg(Signed(5 + cha))}, {}},
        {"Druid", 3, {QStringLiteral("Wild Empathy (%1)").arg(Signed(3 + cha))}, {}},
        {"Monk",
         7,
         {ki(7), QStringLiteral("Slow Fall (30 ft.)"), QStringLiteral("Wholeness of Body (14 hp/day)"), flurry(7),
          QStringLiteral("AC Bonus (%1)").arg(Signed(wis + Effect("Monk", "ac_bonus", 7).toInt()))},
         {QStringLiteral("Stunning Fist"), QStringLiteral("Wisdom Bonus to AC")}},
        {"Monk", 10, {ki(10), QStringLiteral("Slow Fall (50 ft.)"), flurry(10)}, {}},
        {"Monk", 13, {QStringLiteral("Diamond Soul (SR %1)").arg(13 + 10), flurry(13)}, {}},
        {"Monk",
         20,
         {ki(20), QStringLiteral("Slow Fall (any distance)"),
          QStringLiteral("AC Bonus (%1)").arg(Signed(wis + Effect("Monk", "ac_bonus", 20).toInt())),
          QStringLiteral("Perfect Self (DR %1)").arg(Effect("Monk", "damage_reduction", 20))},
         {}},
        {"Barbarian", 1, {QStringLiteral("Rage 1/day (%1)").arg(rage(1, ""))}, {}},
        {"Barbarian", 11, {QStringLiteral("Rage 3/day (%1)").arg(rage(11, "greater_"))}, {}},
        {"Paladin", 2, {QStringLiteral("Divine Grace (%1 on saves)").arg(Signed(cha))}, {}},
        {"Blackguard", 2, {QStringLiteral("Dark Blessing (%1 on saves)").arg(Signed(cha))}, {}},
    };
    ASSERT_EQ(ki(16).count(QLatin1Char(',')), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.className)).arg(c.level).toStdString());
        const FCRef<DCharacter> character = Make("Human", c.className, c.level, scores);
        const QString block = Block(character.get());
        for (const QString& text : c.shown)
            EXPECT_TRUE(block.contains(text)) << qPrintable(text) << "\n" << qPrintable(block);
        for (const QString& text : c.absent)
            EXPECT_FALSE(block.contains(text)) << qPrintable(text) << "\n" << qPrintable(block);
    }
}

// Dark Blessing adds the Charisma modifier to every save (class_levels.csv's saves, Con 12, Dex 12,
// Wis 10); the Frost Giant Jarl of the bestiary has the saves of his block and lists his class
// features.
TEST_F(ClassFeatureNumbers, DarkBlessingAddsCharismaToSaves)
{
    const FCRef<DCharacter> blackguard = Make("Human", "Blackguard", 3, {14, 12, 12, 10, 10, 16});
    int row = -1;
    for (int r = 0; r < mLevels.RowCount(); ++r)
        if (mLevels.Cell(r, QStringLiteral("class")) == QLatin1String("Blackguard") &&
            mLevels.Cell(r, QStringLiteral("level")) == QLatin1String("3"))
            row = r;
    ASSERT_GE(row, 0);
    const int cha = Modifier(16);
    EXPECT_EQ(blackguard->GetCharacterStat(kStatFortitude), mLevels.Cell(row, QStringLiteral("fort_save")).toInt() + 1 + cha);
    EXPECT_EQ(blackguard->GetCharacterStat(kStatReflex), mLevels.Cell(row, QStringLiteral("ref_save")).toInt() + 1 + cha);
    EXPECT_EQ(blackguard->GetCharacterStat(kStatWill), mLevels.Cell(row, QStringLiteral("will_save")).toInt() + cha);

    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    const QString name = QStringLiteral("Frost Giant Jarl, 8th-Level Blackguard");
    int jarl = -1;
    for (int r = 0; r < monsters.RowCount(); ++r)
        if (monsters.Cell(r, QStringLiteral("name")) == name)
            jarl = r;
    ASSERT_GE(jarl, 0);
    FCRef<DCharacter> monster(DCharacter::CreateFromFile(
        FCString(Stage() + QStringLiteral("/Core/Monsters/Fauna Register/") + name + QStringLiteral(".mon")), false, nullptr));
    ASSERT_NE(monster.get(), nullptr);
    const QString block = Block(monster.get());
    const QString saves = QStringLiteral("SV Fort %1, Ref %2, Will %3")
                              .arg(monsters.Cell(jarl, QStringLiteral("fort")), monsters.Cell(jarl, QStringLiteral("ref")),
                                   monsters.Cell(jarl, QStringLiteral("will")));
    EXPECT_TRUE(block.contains(saves)) << qPrintable(saves) << "\n" << qPrintable(block);
    // His class features of the block's special attacks and qualities.
    const QString classFeatures = block.section(QStringLiteral("Class Features:"), 1).section(QStringLiteral("<br>"), 0, 0);
    for (const char* feature : {"Smite good", "Sneak attack +2d6", "Aura of Despair", "Command Undead", "Poison Use"})
        EXPECT_TRUE(classFeatures.contains(QLatin1String(feature), Qt::CaseInsensitive)) << feature << "\n" << qPrintable(block);
}

// The Troll Hunter of the bestiary has the favoured enemies of his block, with their bonuses.
TEST_F(ClassFeatureNumbers, BestiaryRangerHasHisFavoredEnemies)
{
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    const QString name = QStringLiteral("Troll Hunter, 6th-Level Ranger");
    QMap<QString, int> expected;
    for (int r = 0; r < monsters.RowCount(); ++r)
        if (monsters.Cell(r, QStringLiteral("name")) == name)
            for (const QString& quality : monsters.Cell(r, QStringLiteral("special_qualities")).split(QLatin1Char(';'))) {
                const QRegularExpressionMatch found =
                    QRegularExpression(QStringLiteral("^Favored enemy (\\w+) \\(\\+(\\d+)\\)$")).match(quality.trimmed());
                if (found.hasMatch())
                    expected.insert(found.captured(1), found.captured(2).toInt());
            }
    ASSERT_EQ(expected.size(), 2);
    FCRef<DCharacter> monster(DCharacter::CreateFromFile(
        FCString(Stage() + QStringLiteral("/Core/Monsters/Fauna Register/") + name + QStringLiteral(".mon")), false, nullptr));
    ASSERT_NE(monster.get(), nullptr);
    // The block's plural words and the picker's kinds.
    const QMap<QString, QString> kinds{{QStringLiteral("elves"), QStringLiteral("Humanoid (Elf)")},
                                       {QStringLiteral("humans"), QStringLiteral("Humanoid (Human)")}};
    const QString block = Block(monster.get());
    for (auto enemy = expected.cbegin(); enemy != expected.cend(); ++enemy) {
        const QString text = QStringLiteral("Favored Enemy: %1 (+%2)").arg(kinds.value(enemy.key())).arg(enemy.value());
        EXPECT_TRUE(block.contains(text)) << qPrintable(text) << "\n" << qPrintable(block);
    }
}

// A new monk holds his unarmed strike in his first attack group, its damage that of his size at
// his level (unarmed_damage_medium, unarmed_damage_small); the Features page's unarmed damage says
// the same.
TEST_F(ClassFeatureNumbers, NewMonkStrikesWithTheDamageOfHisSize)
{
    struct Size
    {
        const char* race;
        const char* effect;
    };
    for (const Size& size : {Size{"Human", "unarmed_damage_medium"}, Size{"Halfling", "unarmed_damage_small"}}) {
        const auto changes = Changes("Monk", size.effect);
        ASSERT_GE(changes.size(), 6) << size.effect;
        for (const auto& change : changes) {
            SCOPED_TRACE(QStringLiteral("%1 monk %2").arg(QLatin1String(size.race)).arg(change.first).toStdString());
            const FCRef<DCharacter> monk = Make(size.race, "Monk", change.first, {10, 14, 12, 10, 14, 10});
            ASSERT_GE(monk->GetOffenseGroupArray().GetSize(), 1);
            const QString block = Block(monk.get());
            const QString attack = QStringLiteral("; Atk Unarmed Strike ");
            EXPECT_TRUE(block.contains(attack)) << qPrintable(block);
            EXPECT_TRUE(block.contains(QRegularExpression(
                QStringLiteral("Atk Unarmed Strike [+-]\\d+ melee \\(%1[,+-]").arg(QRegularExpression::escape(change.second)))))
                << qPrintable(change.second) << "\n"
                << qPrintable(block);
            EXPECT_TRUE(block.contains(
                QRegularExpression(QStringLiteral("Unarmed damage %1[;.]").arg(QRegularExpression::escape(change.second)))))
                << qPrintable(block);
        }
    }
}

// A monk's fast movement is the whole bonus of his level whatever his race's base speed
// (class_feature_effects.csv fast_movement; races.csv base_speed): a duergar monk 4 moves 30 ft.
TEST_F(ClassFeatureNumbers, FastMovementOnEveryBaseSpeed)
{
    const FactsTable races(FactsFile(QStringLiteral("races.csv")));
    for (const char* race : {"Human", "Halfling", "Dwarf (Duergar)"}) {
        int base = -1;
        for (int r = 0; r < races.RowCount(); ++r)
            if (races.Cell(r, QStringLiteral("name")) == QLatin1String(race))
                base = races.Cell(r, QStringLiteral("base_speed")).toInt();
        ASSERT_GT(base, 0) << race;
        for (int level : {2, 4, 9}) {
            SCOPED_TRACE(QStringLiteral("%1 monk %2").arg(QLatin1String(race)).arg(level).toStdString());
            const FCRef<DCharacter> monk = Make(race, "Monk", level, {10, 14, 12, 10, 14, 10});
            const int speed = base + Effect("Monk", "fast_movement", level).toInt();
            const QString block = Block(monk.get());
            EXPECT_TRUE(block.contains(QStringLiteral("; Spd %1 ft.;").arg(speed))) << speed << "\n" << qPrintable(block);
        }
    }
}

// A monk's Stunning Fist, taken as his bonus feat without its prerequisites, shows his stunning
// attacks: his monk level a day, one more per four levels of other classes, DC 10 + half his
// character level + Wis (feat_effects.csv); Bonus Feat names it. Without the feat no stunning
// attacks show.
TEST_F(ClassFeatureNumbers, StunningFistShowsItsUsesWhileHeld)
{
    ASSERT_EQ(Effect("Monk", "stunning_fist_uses", 1), QStringLiteral("level"));
    const FCRef<DCharacter> monk = Make("Human", "Monk", 7, {10, 14, 12, 10, 16, 10});
    EXPECT_FALSE(Block(monk.get()).contains(QStringLiteral("Stunning Fist")));
    const QUuid monkGuid = GuidNamed("info Class", QStringLiteral("Monk"));
    const QUuid stunning = GuidNamed("info Feat", QStringLiteral("Stunning Fist"));
    ASSERT_FALSE(stunning.isNull());
    const QHash<QUuid, Feat::BonusOffer> offers = Feat::getBonusFeatOffers(monkGuid);
    ASSERT_TRUE(Feat::isBonusFeatOpen(monk.get(), monkGuid, Feat::getInfo(stunning), QUuid(), QUuid(), offers));
    const FCRef<DChosenFeat> feat(new DChosenFeat(stunning, QUuid(), QUuid(), monkGuid));
    feat->AddFeatFlag(DChosenFeat::kFlagClassBonus);
    DHandBook::AddFeat(monk.get(), true, feat);
    const QString block = Block(monk.get());
    const int wis = Modifier(16);
    EXPECT_TRUE(block.contains(QStringLiteral("Stunning Fist (7/day, DC %1)").arg(10 + 7 / 2 + wis))) << qPrintable(block);
    EXPECT_TRUE(block.contains(QStringLiteral("Bonus Feat (3): Stunning Fist, 2 to choose"))) << qPrintable(block);
    // Four levels of another class add one stunning attack and two to the DC.
    AddLevels(monk.get(), "Fighter", 4);
    EXPECT_TRUE(Block(monk.get()).contains(QStringLiteral("Stunning Fist (8/day, DC %1)").arg(10 + 11 / 2 + wis)));
}

// The duelist's canny defense is one feature of that name with its number: the Intelligence
// bonus, at most his duelist level.
TEST_F(ClassFeatureNumbers, CannyDefenseIsOneFeature)
{
    for (int level : {1, 2}) {
        const FCRef<DCharacter> duelist = Make("Human", "Fighter", 6, {12, 16, 12, 14, 10, 8});
        AddLevels(duelist.get(), "Duelist", level);
        const QString block = Block(duelist.get());
        EXPECT_TRUE(block.contains(QStringLiteral("Canny Defense (+%1 AC)").arg(std::min(level, Modifier(14)))))
            << qPrintable(block);
        EXPECT_FALSE(block.contains(QStringLiteral("Intelligence Bonus to AC"))) << qPrintable(block);
        EXPECT_FALSE(block.contains(QStringLiteral("cap"))) << qPrintable(block);
    }
}

// The pre-built monks take one feat of each pick their levels give (bonus_feat_choice), none open.
TEST_F(ClassFeatureNumbers, PrebuiltMonksTakeTheirBonusFeats)
{
    QMap<int, QStringList> picks;
    for (int row = 0; row < mEffects.RowCount(); ++row)
        if (mEffects.Cell(row, QStringLiteral("class")) == QLatin1String("Monk") &&
            mEffects.Cell(row, QStringLiteral("feature")) == QLatin1String("bonus_feat_choice"))
            picks.insert(mEffects.Cell(row, QStringLiteral("level")).toInt(),
                         mEffects.Cell(row, QStringLiteral("value")).split(QLatin1Char(';')));
    ASSERT_EQ(picks.size(), 3);
    const QUuid monkGuid = GuidNamed("info Class", QStringLiteral("Monk"));
    for (const char* ordinal : {"1st", "2nd", "5th", "6th", "20th"}) {
        SCOPED_TRACE(ordinal);
        const int level = QString::fromLatin1(ordinal).chopped(2).toInt();
        FCRef<DCharacter> monk(DCharacter::CreateFromFile(
            FCString(Stage() + QStringLiteral("/Core/Characters/Human, Monk, %1 Level.chr").arg(QLatin1String(ordinal))), false,
            nullptr));
        ASSERT_NE(monk.get(), nullptr);
        const DCharacterClass* own = monk->GetClassPointer(monkGuid);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->GetSpentBonusFeatPoints(), own->GetBonusFeatPoints());
        for (auto pick = picks.cbegin(); pick != picks.cend(); ++pick) {
            int taken = 0;
            for (const QString& name : pick.value())
                taken += monk->HasFeat(GuidNamed("info Feat", name), monkGuid, QUuid()) ? 1 : 0;
            EXPECT_EQ(taken, pick.key() <= level ? 1 : 0) << pick.key();
        }
    }
}


namespace {

// The skill of the description ("Survival", "Knowledge (Nature)") the character holds, or null.
const DChosenSkill* HeldSkill(DCharacter* character, const QString& description)
{
    for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(character->GetSkillSet()))
        if (QString(skill->GetSkillDescription()) == description)
            return skill.get();
    return nullptr;
}

} // namespace

// Nature Sense: +2 on Knowledge (nature) and Survival checks for a druid of any level, nothing
// for another class; the druid knows Druidic, no one else does. No ranks: a total is the ability
// modifier and the feature's bonus.
TEST_F(ClassFeatureNumbers, NatureSenseAndDruidic)
{
    struct Case
    {
        const char* race;
        const char* className;
        int level;
        std::array<int, 6> scores;
        int natureSense;
    };
    const Case cases[] = {
        {"Elf", "Druid", 7, {10, 12, 12, 10, 16, 10}, 2},
        {"Human", "Druid", 1, {10, 10, 12, 14, 13, 10}, 2},
        {"Half-Orc", "Druid", 20, {14, 10, 12, 8, 18, 10}, 2},
        {"Elf", "Ranger", 7, {14, 14, 12, 10, 16, 10}, 0},
    };
    const QUuid druidic = GuidNamed("info Language", QStringLiteral("Druidic"));
    ASSERT_FALSE(druidic.isNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " " + c.className + " " + std::to_string(c.level));
        const FCRef<DCharacter> character = Make(c.race, c.className, c.level, c.scores);
        const int wis = Modifier(int(character->GetAbilityStat(kAbilityWisdom)));
        const int intel = Modifier(int(character->GetAbilityStat(kAbilityIntelligence)));
        const QString block = Block(character.get());
        EXPECT_EQ(character->GetLanguagePointer(druidic) != nullptr, c.natureSense > 0);
        EXPECT_EQ(block.contains(QStringLiteral("Druidic")), c.natureSense > 0) << qPrintable(block);
        if (c.natureSense == 0) {
            const DChosenSkill* survival = HeldSkill(character.get(), QStringLiteral("Survival"));
            EXPECT_TRUE(survival == nullptr || int(survival->GetTotalBonus()) == wis);
            continue;
        }
        const DChosenSkill* survival = HeldSkill(character.get(), QStringLiteral("Survival"));
        const DChosenSkill* nature = HeldSkill(character.get(), QStringLiteral("Knowledge (Nature)"));
        ASSERT_NE(survival, nullptr);
        ASSERT_NE(nature, nullptr);
        EXPECT_EQ(int(survival->GetTotalBonus()), wis + c.natureSense);
        EXPECT_EQ(int(nature->GetTotalBonus()), intel + c.natureSense);
        EXPECT_TRUE(block.contains(
            QRegularExpression(QStringLiteral("\\bSurvival %1\\b").arg(QRegularExpression::escape(Signed(wis + c.natureSense))))))
            << qPrintable(block);
    }
}

// A good cleric turns undead, an evil one rebukes them, a neutral one keeps both words.
TEST_F(ClassFeatureNumbers, ClericTurnsOrRebukesByAlignment)
{
    struct Case
    {
        int alignment;
        const char* shown;
    };
    // The ids of [info Alignment]: its two halves' bits.
    const Case cases[] = {{9, "Turn Undead"},           {12, "Turn Undead"},          {10, "Turn Undead"},
                          {17, "Rebuke Undead"},        {20, "Rebuke Undead"},        {18, "Rebuke Undead"},
                          {5, "Turn or Rebuke Undead"}, {4, "Turn or Rebuke Undead"}, {6, "Turn or Rebuke Undead"}};
    ASSERT_EQ(Effect("Cleric", "turn_undead_per_day", 1), QStringLiteral("3 + Cha modifier"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        const FCRef<DCharacter> cleric = Make("Human", "Cleric", 3, {10, 10, 12, 10, 16, 14});
        cleric->SetAlignmentId(c.alignment);
        const QString block = Block(cleric.get());
        const QString shown = QStringLiteral("%1 (%2/day)").arg(QLatin1String(c.shown)).arg(3 + Modifier(14));
        EXPECT_TRUE(block.contains(shown)) << qPrintable(shown) << "\n" << qPrintable(block);
        if (QLatin1String(c.shown) != QLatin1String("Turn or Rebuke Undead")) {
            EXPECT_FALSE(block.contains(QStringLiteral("Turn or Rebuke"))) << qPrintable(block);
        }
    }
}

// A domain the cleric gives up takes its spells out of his domain slots; the slots then hold only
// spells of his domains at their level (domains.csv).
TEST_F(ClassFeatureNumbers, GivenUpDomainTakesItsSpellsOutOfTheSlots)
{
    const FactsTable domains(FactsFile(QStringLiteral("domains.csv")));
    ASSERT_FALSE(domains.IsEmpty());
    QMap<QString, QMap<int, QString>> spellsOf;
    for (int row = 0; row < domains.RowCount(); ++row)
        for (int level = 1; level <= 9; ++level)
            spellsOf[domains.Cell(row, QStringLiteral("domain"))][level] =
                domains.Cell(row, QStringLiteral("spell_%1").arg(level)).toLower();
    const auto domainSpells = [](DCharacter* character) {
        QList<QPair<int, QString>> found;
        for (const FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetPreparedSpellSet())) {
            if (!spell->HasSpellFlag(DChosenSpell::kFlagDomain))
                continue;
            FCString name;
            DRecordNames::ByGuid(kTableInfoSpell, spell->GetSpellGuid(), name);
            found.append({spell->GetSpellLevel(), QString(name).toLower()});
        }
        return found;
    };
    const FCRef<DCharacter> cleric = Make("Human", "Cleric", 5, {10, 10, 12, 10, 16, 12});
    const QUuid protection = GuidNamed("info Domain", QStringLiteral("Protection"));
    const QUuid war = GuidNamed("info Domain", QStringLiteral("War"));
    const QUuid plant = GuidNamed("info Domain", QStringLiteral("Plant"));
    ASSERT_FALSE(protection.isNull() || war.isNull() || plant.isNull());
    DHandBook::AddCharacterDomain(cleric.get(), protection);
    DHandBook::AddCharacterDomain(cleric.get(), war);
    DHandBook::PrepareSpellsForDay(cleric.get(), kClassCleric, {});
    // His domains in their order: Protection fills the slots of levels 1-3.
    const QList<QPair<int, QString>> before = domainSpells(cleric.get());
    ASSERT_EQ(before.size(), 3);
    for (const auto& [level, name] : before)
        EXPECT_EQ(name, spellsOf[QStringLiteral("Protection")][level]);

    DHandBook::RemoveCharacterDomain(cleric.get(), protection);
    DHandBook::AddCharacterDomain(cleric.get(), plant);
    for (const auto& [level, name] : domainSpells(cleric.get()))
        EXPECT_TRUE(name == spellsOf[QStringLiteral("Plant")][level] || name == spellsOf[QStringLiteral("War")][level])
            << level << " " << qPrintable(name);
    EXPECT_TRUE(domainSpells(cleric.get()).isEmpty());
    // The day's preparation fills the free slots from the domains he has.
    DHandBook::PrepareSpellsForDay(cleric.get(), kClassCleric, {});
    const QList<QPair<int, QString>> after = domainSpells(cleric.get());
    EXPECT_EQ(after.size(), 3);
    for (const auto& [level, name] : after)
        EXPECT_TRUE(name == spellsOf[QStringLiteral("Plant")][level] || name == spellsOf[QStringLiteral("War")][level])
            << level << " " << qPrintable(name);
}

} // namespace class_feature_numbers_test
