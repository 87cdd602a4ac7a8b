// Monsters of the bundled bestiary advanced by hit dice as the monster window and the monster
// generator advance them, and monsters made of their race alone as New Monster makes them: the
// challenge rating, feats and skill points the added dice bring, by the rules and the facts.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "core/records/DSkillInfo.h"
#include "tests/common/FactsTable.h"

#include <QRegularExpression>

namespace monster_advancement_test {

namespace {

using bundled::BundledRulesTest;

const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));
const QStringList kSizes = {QStringLiteral("Fine"),  QStringLiteral("Diminutive"), QStringLiteral("Tiny"),
                            QStringLiteral("Small"), QStringLiteral("Medium"),     QStringLiteral("Large"),
                            QStringLiteral("Huge"),  QStringLiteral("Gargantuan"), QStringLiteral("Colossal")};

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

class MonsterAdvancement : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        if (HasFatalFailure())
            return;
        DDatabase::gameStyle = 1;
        ASSERT_FALSE(mMonsters.IsEmpty() || mTypes.IsEmpty()) << "the facts are not in database/facts";
    }

    QString Cell(const QString& monster, const char* column) const
    {
        return mMonsters.Cell(int(mMonsters.Column(QStringLiteral("name")).indexOf(monster)), QLatin1String(column));
    }
    int HitDice(const QString& monster) const { return Cell(monster, "hit_dice").section(QLatin1Char('d'), 0, 0).toInt(); }
    // The feats of the block a creature paid with its hit dice: its bonus feats "(B)" cost nothing.
    // A true dragon, whose block names none, took every feat of its hit dice.
    int PaidFeats(const QString& monster) const
    {
        if (Cell(monster, "type") == QLatin1String("Dragon") && Cell(monster, "feats").isEmpty() &&
            Cell(monster, "skills").isEmpty())
            return 1 + HitDice(monster) / 3;
        int paid = 0;
        for (const QString& feat : Cell(monster, "feats").split(QLatin1Char(';'), Qt::SkipEmptyParts))
            paid += feat.trimmed().endsWith(QLatin1String("(B)")) ? 0 : 1;
        return paid;
    }
    // Skill points a hit die of the monster's type gives: the type's points and its Intelligence
    // modifier, at least 1.
    int SkillPointsPerDie(const QString& monster) const
    {
        const int row = int(mTypes.Column(QStringLiteral("creature_type")).indexOf(Cell(monster, "type")));
        return std::max(1,
                        mTypes.Cell(row, QStringLiteral("skill_points_per_hd")).toInt() + Modifier(Cell(monster, "int").toInt()));
    }

    static int FeatsLeft(DCharacter* monster)
    {
        return monster->GetCharacterStat(kStatFeatPoints) - monster->GetCharacterStat(kStatFeatsTaken);
    }

    static float Ranks(DCharacter* monster)
    {
        float ranks = 0.0f;
        FCPointerSet<DChosenSkill>& skills = monster->GetSkillSet();
        FCPointerSet<DChosenSkill>::Cursor cursor;
        skills.InitializeIterator(cursor);
        DChosenSkill* skill = nullptr;
        while (skills.NextObject(skill, cursor))
            if (skill != nullptr)
                ranks += skill->GetTotalRanks();
        return ranks;
    }

    FactsTable mMonsters{FactsFile(QStringLiteral("monsters.csv"))};
    FactsTable mTypes{FactsFile(QStringLiteral("creature_types.csv"))};
};

// Monsters advanced across each step of size (and the ankheg and the dragon within theirs): the
// challenge rating rises by the added hit dice and by a step to Large or larger; the monster keeps
// the feats and skill ranks of its block and has the feats of its new hit dice (1 + 1 per 3) and
// their skill points to spend.
TEST_F(MonsterAdvancement, AddedHitDiceBringChallengeRatingFeatsAndSkillPoints)
{
    struct Case
    {
        const char* facts;
        const char* document;
        int hitDice;
        const char* size;
    } const cases[] = {
        {"Air Mephit", "Mephit, Air", 7, "Medium"}, {"Wolf", "Wolf", 4, "Large"},
        {"Ankheg", "Ankheg", 4, "Large"},           {"Ankheg", "Ankheg", 7, "Huge"},
        {"Owlbear", "Owlbear", 10, "Huge"},         {"Behir", "Behir", 14, "Gargantuan"},
        {"Kraken", "Kraken", 33, "Colossal"},       {"Black Dragon, Adult", "Dragon, Black, Adult", 21, "Large"},
    };
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.facts);
        SCOPED_TRACE(std::string(c.facts) + " to " + std::to_string(c.hitDice) + " HD");
        DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(QLatin1String(c.document)), kSetFauna);
        ASSERT_NE(document, nullptr);
        FCRef<DCharacter> monster(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(monster, nullptr);
        const int from = HitDice(name);
        ASSERT_EQ(monster->GetRaceClassPointer()->GetLevel(), float(from));
        // The block as it is: its own challenge rating, no feat left to choose.
        EXPECT_EQ(monster->GetChallengeRating(), Cell(name, "challenge_rating").toFloat());
        EXPECT_EQ(FeatsLeft(monster.get()), std::max(0, 1 + from / 3 - PaidFeats(name)));
        const int pointsBefore = monster->GetRemainingSkillPoints();
        const float ranksBefore = Ranks(monster.get());

        // As the monster window's Advance does it.
        monster->AddChangeFlag(DCharacter::kChangeEverything);
        DHandBook::AdvanceCharacterWithHD(monster.get(), monster->GetRaceClassPointer()->GetLevel(), float(c.hitDice), false);
        monster->HandleHasChanged();

        const int oldSize = int(kSizes.indexOf(Cell(name, "size")));
        const int newSize = int(kSizes.indexOf(QLatin1String(c.size)));
        int steps = 0;
        for (int size = oldSize + 1; size <= newSize; ++size)
            steps += size >= kSizes.indexOf(QStringLiteral("Large")) ? 1 : 0;
        const float rating =
            Cell(name, "challenge_rating").toFloat() + float((c.hitDice - from) / HitDicePerStep(Cell(name, "type")) + steps);
        EXPECT_EQ(monster->GetChallengeRating(), rating);
        EXPECT_EQ(FeatsLeft(monster.get()), 1 + c.hitDice / 3 - PaidFeats(name));
        EXPECT_EQ(monster->GetRemainingSkillPoints() - pointsBefore, (c.hitDice - from) * SkillPointsPerDie(name));
        EXPECT_EQ(Ranks(monster.get()), ranksBefore);
        QString block;
        ASSERT_TRUE(DOutput::ExportToText(monster.get(), block));
        EXPECT_TRUE(block.contains(QStringLiteral("; CR %1; %2 ").arg(double(rating)).arg(QLatin1String(c.size))))
            << block.left(300).toStdString();
        EXPECT_TRUE(block.contains(QStringLiteral("; HD %1d").arg(c.hitDice))) << block.left(300).toStdString();
    }
}

// A monster made of its race (New Monster) has the skill totals of its block: the race's ranks
// are bought beside its feats (the ankheg's and owlbear's Alertness) and nothing of its feats is
// left to choose; advanced, it has what the added dice bring and no more.
TEST_F(MonsterAdvancement, ANewMonsterHasTheSkillsOfItsBlock)
{
    struct Case
    {
        const char* name;
        int advancedTo;
    } const cases[] = {{"Ankheg", 7}, {"Owlbear", 10}, {"Wolf", 4}};
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.name);
        SCOPED_TRACE(c.name);
        DFileObject* race = DObjectManager::FindObject(kObjectSetRaces, FCString(name), kSetFauna);
        ASSERT_NE(race, nullptr);
        FCRef<DCharacter> monster(new DCharacter);
        DHandBook::SetupCharacterWithRace(monster.get(), race);
        monster->AddInfoFlag(DCharacter::kInfoMonster);
        DHandBook::CharacterSetup(monster.get(), true);
        ASSERT_NE(monster->GetRace(), nullptr);

        static const QRegularExpression total(QStringLiteral("^(.+?) ([+-]\\d+)\\*?$"));
        for (const QString& item : Cell(name, "skills").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = total.match(item.trimmed());
            ASSERT_TRUE(match.hasMatch()) << item.toStdString();
            const QUuid guid = GuidOf("[info Skill]", match.captured(1).toLatin1().constData());
            const DChosenSkill* skill = monster->GetSkillPointer(guid, QUuid());
            ASSERT_NE(skill, nullptr) << item.toStdString();
            EXPECT_EQ(skill->GetTotalBonus(), float(match.captured(2).toInt())) << item.toStdString();
        }
        EXPECT_EQ(FeatsLeft(monster.get()), std::max(0, 1 + HitDice(name) / 3 - PaidFeats(name)));

        const int points = monster->GetRemainingSkillPoints();
        const float ranks = Ranks(monster.get());
        monster->AddChangeFlag(DCharacter::kChangeEverything);
        DHandBook::AdvanceCharacterWithHD(monster.get(), monster->GetRaceClassPointer()->GetLevel(), float(c.advancedTo), false);
        monster->HandleHasChanged();
        EXPECT_EQ(monster->GetRemainingSkillPoints() - points, (c.advancedTo - HitDice(name)) * SkillPointsPerDie(name));
        EXPECT_EQ(Ranks(monster.get()), ranks);
        EXPECT_EQ(FeatsLeft(monster.get()), std::max(0, 1 + c.advancedTo / 3 - PaidFeats(name)));
    }
}

} // namespace

} // namespace monster_advancement_test
