// Creatures of the bundled bestiary grown by hit dice and size as the Monster Generator's Advance
// grows them, companions at every band of their master's level as the Companions page adds
// them, and challenge ratings as the rules write them: space and reach of each size step, the
// feats and skill points of the added dice, the creature's own good saves, a construct's hit
// points for its size, Improved Natural Attack and the dragon's attacks. Expected values come
// from database/facts.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "tests/common/FactsTable.h"

#include <QRegularExpression>

namespace advanced_creatures_test {

namespace {

using bundled::BundledRulesTest;

const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));
const QStringList kSizes = {QStringLiteral("Fine"),  QStringLiteral("Diminutive"), QStringLiteral("Tiny"),
                            QStringLiteral("Small"), QStringLiteral("Medium"),     QStringLiteral("Large"),
                            QStringLiteral("Huge"),  QStringLiteral("Gargantuan"), QStringLiteral("Colossal")};
// A challenge rating as the rules write one.
const QRegularExpression kRatingText(QStringLiteral("^(\\d+|1/(2|3|4|6|8|10))$"));

int Modifier(int score) { return score / 2 - 5; }

// The rules' challenge rating of added racial hit dice: +1 for every two of a dragon or outsider,
// every three of an animal, magical beast or monstrous humanoid, every four of the other types.
int HitDicePerStep(const QString& type)
{
    if (type == QLatin1String("Dragon") || type == QLatin1String("Outsider"))
        return 2;
    if (type == QLatin1String("Animal") || type == QLatin1String("Magical Beast") || type == QLatin1String("Monstrous Humanoid"))
        return 3;
    return 4;
}

// A rating as the rules write it: "1/3" below 1, a whole number (rounded down) above.
QString RatingText(double rating)
{
    if (rating >= 1.0 - 1e-3)
        return QString::number(int(std::floor(rating + 1e-3)));
    for (const int denominator : {2, 3, 4, 6, 8, 10})
        if (rating + 1e-3 >= 1.0 / denominator)
            return QStringLiteral("1/%1").arg(denominator);
    return QStringLiteral("0");
}

double RatingOf(const QString& cell)
{
    const QString first = cell.section(QLatin1Char(' '), 0, 0);
    if (first.contains(QLatin1Char('/')))
        return first.section(QLatin1Char('/'), 0, 0).toDouble() / first.section(QLatin1Char('/'), 1, 1).toDouble();
    return first.toDouble();
}

// The field of a stat block's first line: "Space/Reach 10 ft./5 ft." gives "10 ft./5 ft.".
QString Field(const QString& block, const QString& label)
{
    const QRegularExpression field(QStringLiteral("; %1 ([^;]*)[;.]").arg(QRegularExpression::escape(label)));
    const QRegularExpressionMatch match = field.match(block.section(QStringLiteral("<br>"), 0, 0));
    return match.hasMatch() ? match.captured(1) : QStringLiteral("(none)");
}

class AdvancedCreatures : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        if (HasFatalFailure())
            return;
        // The style the bundled rules ship: the revised rules.
        DDatabase::gameStyle = 1;
        ASSERT_FALSE(mMonsters.IsEmpty() || mTypes.IsEmpty()) << "the facts are not in database/facts";
    }

    QString Cell(const QString& monster, const char* column) const
    {
        const int row = int(mMonsters.Column(QStringLiteral("name")).indexOf(monster));
        EXPECT_GE(row, 0) << monster.toStdString();
        return row < 0 ? QString() : mMonsters.Cell(row, QLatin1String(column)).trimmed();
    }
    int HitDice(const QString& monster) const { return Cell(monster, "hit_dice").section(QLatin1Char('d'), 0, 0).toInt(); }
    // "Space/Reach" as the block of a creature of the facts writes it: "10 ft./5 ft.".
    QString SpaceReach(const QString& monster) const
    {
        return Cell(monster, "space") + QLatin1Char('/') + Cell(monster, "reach");
    }

    static FCRef<DCharacter> Load(const char* document)
    {
        DFileObject* file = DObjectManager::FindObject(kObjectSetMonsters, FCString(QLatin1String(document)), kSetFauna);
        EXPECT_NE(file, nullptr) << document;
        return FCRef<DCharacter>(file != nullptr ? DCharacter::CreateFromFile(file->GetAccessFilePath(), false, nullptr)
                                                 : nullptr);
    }
    // As the Monster Generator's Advance does it; the skill points open before the picks (a block
    // whose totals need more ranks than its dice pay for has none).
    static int Advance(DCharacter* monster, int hitDice)
    {
        monster->AddChangeFlag(DCharacter::kChangeEverything);
        DHandBook::AdvanceCharacterWithHD(monster, monster->GetRaceClassPointer()->GetLevel(), float(hitDice), false);
        const int open = monster->GetRemainingSkillPoints();
        DHandBook::TakeOpenFeatsAndSkills(monster);
        monster->HandleHasChanged();
        return open;
    }
    static QString Block(DCharacter* creature)
    {
        QString text;
        EXPECT_TRUE(DOutput::ExportToText(creature, text));
        return text;
    }
    // Feats still open: of the first twenty hit dice and of those above.
    static int FeatsLeft(DCharacter* creature)
    {
        return creature->GetCharacterStat(kStatFeatPoints) - creature->GetCharacterStat(kStatFeatsTaken) +
               creature->GetCharacterStat(kStatEpicClassFeatPoints) + creature->GetCharacterStat(kStatEpicRaceFeatPoints) -
               creature->GetCharacterStat(kStatEpicFeatsTaken);
    }
    static int FeatsHeld(DCharacter* creature)
    {
        int held = 0;
        FCPointerSet<DChosenFeat>& feats = creature->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor cursor;
        feats.InitializeIterator(cursor);
        DChosenFeat* feat = nullptr;
        while (feats.NextObject(feat, cursor))
            if (feat != nullptr && !feat->HasFeatFlag(DChosenFeat::kFlagBonus))
                held += feat->GetCount();
        return held;
    }

    FactsTable mMonsters{FactsFile(QStringLiteral("monsters.csv"))};
    FactsTable mTypes{FactsFile(QStringLiteral("creature_types.csv"))};
};

// Every step of size, Fine to Colossal: the grown creature takes the space and reach of a
// creature of the facts of its new size and shape (tall or long), its challenge rating rises by
// the added dice and the steps to Large and above and is written as the rules write one, and the
// Monster Generator's Advance leaves no feat of the added dice open (1 + 1 per 3 hit dice) and no
// skill point unspent. Fine and Diminutive creatures of the bestiary do not advance: their step
// is the size change alone, which Advance makes.
TEST_F(AdvancedCreatures, EverySizeStepGivesTheSpaceReachRatingFeatsAndSkillsOfTheNewSize)
{
    struct Case
    {
        const char* facts;
        const char* document;
        int hitDice; // 0: the size change alone
        const char* size;
        const char* like; // a creature of the facts of that size and shape
    } const cases[] = {
        {"Puppeteer", "Puppeteer", 0, "Diminutive", "Toad"},
        {"Toad", "Toad", 0, "Tiny", "Monkey"},
        {"Monkey", "Monkey", 2, "Small", "Eagle"},
        {"Eagle", "Eagle", 3, "Medium", "Wolf"},
        {"Wolf", "Wolf", 5, "Large", "Dire Wolf"},
        {"Hound Archon", "Archon, Hound", 10, "Large", "Ogre"},
        {"Tiger", "Tiger", 13, "Huge", "Elephant"},
        {"Constrictor Snake, Giant", "Constrictor Snake, Giant", 17, "Gargantuan", "Purple Worm"},
        {"Baleen Whale", "Baleen Whale", 19, "Colossal", "Red Dragon, Great Wyrm"},
    };
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.facts);
        SCOPED_TRACE(std::string(c.facts) + " to " + c.size);
        FCRef<DCharacter> monster = Load(c.document);
        ASSERT_NE(monster, nullptr);
        const int from = HitDice(name);
        const int oldSize = int(kSizes.indexOf(Cell(name, "size")));
        const int newSize = int(kSizes.indexOf(QLatin1String(c.size)));
        ASSERT_EQ(newSize, oldSize + 1);
        // At its own size the block's own.
        EXPECT_EQ(Field(Block(monster.get()), QStringLiteral("Space/Reach")), SpaceReach(name));
        if (c.hitDice == 0) {
            DHandBook::AdvanceCharacter(monster.get(), DSizeType(oldSize), DSizeType(newSize), false);
        } else {
            const int open = Advance(monster.get(), c.hitDice);
            EXPECT_EQ(FeatsLeft(monster.get()), 0);
            EXPECT_EQ(FeatsHeld(monster.get()), 1 + c.hitDice / 3);
            EXPECT_EQ(monster->GetRemainingSkillPoints(), std::min(open, 0));
        }
        const QString block = Block(monster.get());
        EXPECT_EQ(Field(block, QStringLiteral("Space/Reach")), SpaceReach(QLatin1String(c.like)).section(QLatin1Char(' '), 0, 2))
            << block.left(600).toStdString();
        const int added = c.hitDice == 0 ? 0 : c.hitDice - from;
        const double rating = RatingOf(Cell(name, "challenge_rating")) + added / HitDicePerStep(Cell(name, "type")) +
                              (c.hitDice != 0 && newSize >= kSizes.indexOf(QStringLiteral("Large")) ? 1 : 0);
        const QString written = Field(block, QStringLiteral("CR"));
        EXPECT_TRUE(kRatingText.match(written).hasMatch()) << written.toStdString();
        if (c.hitDice != 0) {
            EXPECT_EQ(written, RatingText(rating));
        }
    }
}

// Advanced by hit dice, a creature keeps the saves its block shows good (a dire rat's Will, an
// air elemental's Reflex), where its type's row says poor; a construct's hit points for its size
// belong to its hit dice line; Improved Natural Attack, taken with the added feats, raises the
// natural weapon's damage one step (a dire wolf's bite 1d8: 2d6).
TEST_F(AdvancedCreatures, AdvancingKeepsOwnSavesConstructHitPointsAndRaisesImprovedNaturalAttacks)
{
    struct Save
    {
        const char* facts;
        const char* document;
        int hitDice;
        const char* column;
        const char* abilityColumn;
        int ability;
    } const saves[] = {
        {"Dire Rat", "Dire Rat", 4, "will", "wis", kAbilityWisdom},
        {"Air Elemental, Small", "Elemental, Air, Small", 3, "ref", "dex", kAbilityDexterity},
        {"Wolf", "Wolf", 6, "fort", "con", kAbilityConstitution},
    };
    for (const Save& c : saves) {
        SCOPED_TRACE(c.facts);
        const QString name = QLatin1String(c.facts);
        const int from = HitDice(name);
        const int score = Cell(name, c.abilityColumn).toInt();
        // The block's base save tells a good save (2 + HD/2) from a poor one (HD/3).
        const int base = Cell(name, c.column).toInt() - Modifier(score);
        ASSERT_TRUE(base == 2 + from / 2 || base == from / 3) << base;
        const bool good = base == 2 + from / 2;
        FCRef<DCharacter> monster = Load(c.document);
        ASSERT_NE(monster, nullptr);
        Advance(monster.get(), c.hitDice);
        const int save = QLatin1String(c.column) == QLatin1String("fort")  ? kStatFortitude
                         : QLatin1String(c.column) == QLatin1String("ref") ? kStatReflex
                                                                           : kStatWill;
        EXPECT_EQ(monster->GetCharacterStat(save),
                  (good ? 2 + c.hitDice / 2 : c.hitDice / 3) + Modifier(monster->GetAbilityStat(c.ability)));
    }

    const FactsTable sizeHitPoints(FactsFile(QStringLiteral("construct_size_hit_points.csv")));
    ASSERT_FALSE(sizeHitPoints.IsEmpty());
    const auto bonusOf = [&](const QString& size) {
        return sizeHitPoints
            .Cell(int(sizeHitPoints.Column(QStringLiteral("size")).indexOf(size)), QStringLiteral("bonus_hit_points"))
            .toInt();
    };
    struct Construct
    {
        const char* facts;
        const char* document;
        int hitDice;
        const char* size;
    } const constructs[] = {{"Stone Golem", "Golem, Stone", 14, "Large"}, {"Stone Golem", "Golem, Stone", 22, "Huge"}};
    for (const Construct& c : constructs) {
        SCOPED_TRACE(std::to_string(c.hitDice) + " HD");
        FCRef<DCharacter> golem = Load(c.document);
        ASSERT_NE(golem, nullptr);
        if (c.hitDice != HitDice(QLatin1String(c.facts)))
            Advance(golem.get(), c.hitDice);
        const int bonus = bonusOf(QLatin1String(c.size));
        EXPECT_EQ(Field(Block(golem.get()), QStringLiteral("HD")), QStringLiteral("%1d10+%2").arg(c.hitDice).arg(bonus));
        // Constructs have no Constitution: an average d10 (every other one rounded up) and the bonus.
        EXPECT_EQ(golem->GetCharacterStat(kStatHitPoints), c.hitDice * 5 + c.hitDice / 2 + bonus);
    }

    // The dire wolf's block: bite 1d8+10, feats Alertness, Run, Track (B), Weapon Focus (bite); at
    // 12 hit dice it has two feats more, the first of them Improved Natural Attack with its bite.
    FCRef<DCharacter> wolf = Load("Dire Wolf");
    ASSERT_NE(wolf, nullptr);
    EXPECT_TRUE(Field(Block(wolf.get()), QStringLiteral("Atk")).contains(QStringLiteral("(1d8+10)")));
    Advance(wolf.get(), 12);
    const QUuid improved = GuidOf("[info Feat]", "Improved Natural Attack");
    const QUuid bite = GuidOf("[types Race Attack]", "Bite");
    EXPECT_EQ(wolf->GetFeatCount(improved, bite, DCharRaceBase::MakeTargetGuid(0)), 1);
    const QString block = Block(wolf.get());
    EXPECT_TRUE(Field(block, QStringLiteral("Atk")).contains(QStringLiteral("(2d6+"))) << block.left(600).toStdString();
}

// An advanced monster's hit points are the average of its whole hit dice, rounded down once, and
// its Constitution bonus on each die: every monster of the bestiary whose block follows that rule
// (monsters.csv: "5d10+25", 52) and an odd number of dice of an even die, advanced to the top of
// its first range of its own size (its advancement), which its feats leave open; and the owlbear
// grown Huge at 12 hit dice, Constitution 21 and +4 for the size (12d10+84: 150).
TEST_F(AdvancedCreatures, AnAdvancedMonstersHitPointsAreItsWholeAverageRoundedOnce)
{
    const QMap<QString, QString> documents = bundled::DocumentsOfRows();
    ASSERT_FALSE(documents.isEmpty()) << "no database/races/monsters.json";
    const QRegularExpression dice(QStringLiteral("^(\\d+)d(\\d+)(?:\\+(\\d+))?$"));
    const QRegularExpression advancement(QStringLiteral("^(\\d+)-(\\d+) HD \\((\\w+)\\)"));
    const auto advanceDice = [](DCharacter* monster, int hitDice) {
        monster->AddChangeFlag(DCharacter::kChangeEverything);
        DHandBook::AdvanceCharacterWithHD(monster, monster->GetRaceClassPointer()->GetLevel(), float(hitDice), false);
        monster->HandleHasChanged();
    };
    int checked = 0;
    for (int r = 0; r < mMonsters.RowCount(); ++r) {
        const QString name = mMonsters.Cell(r, QStringLiteral("name")).trimmed();
        const QRegularExpressionMatch own = dice.match(Cell(name, "hit_dice"));
        const QRegularExpressionMatch range = advancement.match(Cell(name, "advancement"));
        bool scored = false;
        const int constitution = Cell(name, "con").toInt(&scored);
        if (!own.hasMatch() || !range.hasMatch() || !scored)
            continue;
        const int count = own.captured(1).toInt();
        const int die = own.captured(2).toInt();
        const int bonus = own.captured(3).toInt();
        const int top = range.captured(2).toInt();
        if (bonus != count * Modifier(constitution) || Modifier(constitution) < 0 ||
            Cell(name, "hit_points").toInt() != count * (die + 1) / 2 + bonus || range.captured(1).toInt() != count + 1 ||
            range.captured(3) != Cell(name, "size") || count % 2 == 0 || die % 2 != 0 || top - count < 2)
            continue;
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(documents.contains(name));
        FCRef<DCharacter> monster = Load(qPrintable(documents.value(name)));
        ASSERT_NE(monster, nullptr);
        advanceDice(monster.get(), top);
        EXPECT_EQ(monster->GetCharacterStat(kStatBaseHitPoints),
                  top * (die + 1) / 2 + top * Modifier(monster->GetAbilityStat(kAbilityConstitution)));
        ++checked;
    }
    EXPECT_GT(checked, 50);

    FCRef<DCharacter> owlbear = Load("Owlbear");
    ASSERT_NE(owlbear, nullptr);
    advanceDice(owlbear.get(), 12);
    EXPECT_EQ(Modifier(owlbear->GetAbilityStat(kAbilityConstitution)),
              Modifier(Cell(QStringLiteral("Owlbear"), "con").toInt() + 4));
    EXPECT_EQ(owlbear->GetCharacterStat(kStatBaseHitPoints),
              12 * 11 / 2 + 12 * Modifier(Cell(QStringLiteral("Owlbear"), "con").toInt() + 4));
    const QString block = Block(owlbear.get());
    EXPECT_EQ(Field(block, QStringLiteral("HD")), QStringLiteral("12d10+84"));
    EXPECT_EQ(Field(block, QStringLiteral("hp")), QString::number(12 * 11 / 2 + 84));
}

// A true dragon's block gives its bite reach, its tail slap one and a half times its Strength
// bonus and, where the facts name none, the feats and skill ranks of its hit dice: 1 + 1 per 3
// hit dice, and (6 + Int modifier) x (hit dice + 3) skill points, all spent.
TEST_F(AdvancedCreatures, ATrueDragonHasItsBiteReachTailSlapFeatsAndSkills)
{
    struct Case
    {
        const char* facts;
        const char* document;
    } const cases[] = {{"Red Dragon, Young", "Dragon, Red, Young"},
                       {"White Dragon, Wyrmling", "Dragon, White, Wyrmling"},
                       {"Gold Dragon, Great Wyrm", "Dragon, Gold, Great Wyrm"}};
    const int dragon = int(mTypes.Column(QStringLiteral("creature_type")).indexOf(QStringLiteral("Dragon")));
    ASSERT_GE(dragon, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facts);
        const QString name = QLatin1String(c.facts);
        FCRef<DCharacter> creature = Load(c.document);
        ASSERT_NE(creature, nullptr);
        const QString block = Block(creature.get());
        EXPECT_EQ(Field(block, QStringLiteral("Space/Reach")), SpaceReach(name)) << block.left(600).toStdString();
        const int hitDice = HitDice(name);
        EXPECT_EQ(FeatsLeft(creature.get()), 0);
        EXPECT_EQ(FeatsHeld(creature.get()), 1 + hitDice / 3);
        const int points =
            (mTypes.Cell(dragon, QStringLiteral("skill_points_per_hd")).toInt() + Modifier(Cell(name, "int").toInt())) *
            (hitDice + 3);
        float ranks = 0.0f;
        FCPointerSet<DChosenSkill>& skills = creature->GetSkillSet();
        FCPointerSet<DChosenSkill>::Cursor cursor;
        skills.InitializeIterator(cursor);
        DChosenSkill* skill = nullptr;
        while (skills.NextObject(skill, cursor))
            if (skill != nullptr)
                ranks += skill->GetTotalRanks();
        EXPECT_EQ(ranks, float(points));
        EXPECT_EQ(creature->GetRemainingSkillPoints(), 0);
        const int strength = Modifier(Cell(name, "str").toInt());
        if (Cell(name, "size") == QLatin1String("Large")) {
            // The dragon table: a Large dragon's tail slap 1d8.
            EXPECT_TRUE(Field(block, QStringLiteral("Full Atk")).contains(QStringLiteral("tail slap"), Qt::CaseInsensitive));
            EXPECT_TRUE(block.contains(QStringLiteral("(1d8+%1)").arg(strength * 3 / 2))) << block.left(900).toStdString();
        }
    }
}

// A challenge rating is written as the rules write one: a whole number, or 1/2, 1/3, 1/4, 1/6,
// 1/8 or 1/10; a sum between two (a third and one more) is rounded down.
TEST_F(AdvancedCreatures, AChallengeRatingIsWrittenAsTheRulesWriteOne)
{
    struct Case
    {
        float rating;
        const char* text;
    } const cases[] = {{0.1f, "1/10"},  {0.125f, "1/8"},   {0.167f, "1/6"}, {1.0f / 6, "1/6"}, {0.25f, "1/4"},
                       {0.333f, "1/3"}, {1.0f / 3, "1/3"}, {0.5f, "1/2"},   {1.0f, "1"},       {1.333f, "1"},
                       {2.5f, "2"},     {3.5f, "3"},       {6.5f, "6"},     {13.0f, "13"},     {0.0f, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QString(DHandBook::BuildChallengeRatingString(c.rating)), QLatin1String(c.text));
    }
    // Every rating of the bestiary as the facts write it; a creature with class levels keeps its
    // block's (a celestial charger cleric 7: 13).
    for (const char* document : {"Toad", "Dire Rat", "Pony, War", "Celestial Charger, 7th-Level Cleric",
                                 "Hound Archon Hero, 11th-Level Paladin", "Dragon, Red, Young"}) {
        SCOPED_TRACE(document);
        FCRef<DCharacter> creature = Load(document);
        ASSERT_NE(creature, nullptr);
        // The facts name a true dragon by its colour first.
        const QString facts = QLatin1String(document) == QLatin1String("Dragon, Red, Young") ? QStringLiteral("Red Dragon, Young")
                                                                                             : QLatin1String(document);
        EXPECT_EQ(Field(Block(creature.get()), QStringLiteral("CR")),
                  Cell(facts, "challenge_rating").section(QLatin1Char(' '), 0, 0));
    }
}

// Companions added as the Companions page adds them, at every band of the companion table: an
// animal companion and a paladin's mount take the feats and skill points of their bonus hit dice
// (no feat left open), list their bonus tricks, and write their rating as the rules write one; a
// familiar keeps its own rating.
TEST_F(AdvancedCreatures, CompanionsAtEveryBandTakeTheirFeatsAndShowTheirTricks)
{
    const FactsTable table(FactsFile(QStringLiteral("companion_advancement.csv")));
    ASSERT_FALSE(table.IsEmpty());
    struct Kind
    {
        const char* companion;
        const char* className;
        const char* animal;
        const char* facts;
        DAnimalType type;
    } const kinds[] = {
        {"Animal companion", "Druid", "Wolf", "Wolf", kAnimalAnimalCompanion},
        {"Animal companion", "Druid", "Eagle", "Eagle", kAnimalAnimalCompanion},
        {"Paladin's mount", "Paladin", "Warhorse, Heavy", "Warhorse, Heavy", kAnimalSpecialMount},
        {"Familiar", "Wizard", "Toad", "Toad", kAnimalFamiliar},
    };
    int bands = 0;
    for (const Kind& kind : kinds) {
        for (int row = 0; row < table.RowCount(); ++row) {
            if (table.Cell(row, QStringLiteral("companion")) != QLatin1String(kind.companion))
                continue;
            ++bands;
            const int level = table.Cell(row, QStringLiteral("master_level_min")).toInt();
            SCOPED_TRACE(std::string(kind.className) + " " + std::to_string(level) + ": " + kind.animal);
            FCRef<DCharacter> master(NewCharacterOfClass(kind.className, std::max(level, 1)));
            DChosenAnimal* chosen = DHandBook::AddCharacterAnimal(
                master.get(), DObjectManager::FindObject(kObjectSetMonsters, FCString(QLatin1String(kind.animal)), kSetFauna),
                kind.type);
            ASSERT_NE(chosen, nullptr);
            DCharacter* animal = chosen->GetAnimal();
            ASSERT_NE(animal, nullptr);
            const QString name = QLatin1String(kind.facts);
            const QString block = Block(animal);
            const QString written = Field(block, QStringLiteral("CR"));
            EXPECT_TRUE(kRatingText.match(written).hasMatch()) << written.toStdString();
            if (kind.type == kAnimalFamiliar) {
                EXPECT_EQ(written, Cell(name, "challenge_rating"));
                continue;
            }
            const int hitDice = HitDice(name) + table.Cell(row, QStringLiteral("bonus_hd")).toInt();
            EXPECT_EQ(animal->GetRaceClassPointer()->GetLevel(), float(hitDice));
            EXPECT_EQ(FeatsLeft(animal), 0);
            EXPECT_EQ(FeatsHeld(animal), 1 + hitDice / 3);
            EXPECT_EQ(animal->GetRemainingSkillPoints(), 0);
            const int tricks = table.Cell(row, QStringLiteral("bonus_tricks")).toInt();
            if (tricks > 0) {
                const QString shown = tricks > 1 ? QStringLiteral("Bonus Trick (%1)").arg(tricks) : QStringLiteral("Bonus Trick");
                EXPECT_TRUE(Field(block, QStringLiteral("SQ")).contains(shown)) << block.left(900).toStdString();
                EXPECT_FALSE(Field(block, QStringLiteral("SQ")).contains(QStringLiteral("Bonus Trick (%1)").arg(tricks + 1)));
            }
        }
    }
    EXPECT_EQ(bands, 7 + 7 + 4 + 10);
}

} // namespace

} // namespace advanced_creatures_test
