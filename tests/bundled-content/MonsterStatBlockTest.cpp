// The stat blocks of the bundled bestiary against the statistics blocks they are made from
// (database/facts/monsters.csv): the touch armour class of monsters in magic armour, the grapple
// bonus, space and reach of the revised rules the bundled database plays by, and the attack
// action's "Atk", each attack alone.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "System/FCObject.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace monster_stat_block_test {

namespace {

class MonsterStatBlocks : public StagedWorldTest
{
protected:
    // The facts' row of the monster, by the name in its first column.
    static QString Fact(const QString& monster, const char* column)
    {
        static const FactsTable facts(FactsFile(QStringLiteral("monsters.csv")));
        for (int row = 0; row < facts.RowCount(); ++row)
            if (facts.Cell(row, QStringLiteral("name")) == monster)
                return facts.Cell(row, QLatin1String(column)).trimmed();
        ADD_FAILURE() << "no row " << monster.toStdString() << " in monsters.csv";
        return QString();
    }

    // The stat block of the bundled monster document made from the facts' row.
    static QString Block(const QString& monster)
    {
        static const QJsonArray rows = [] {
            QFile description(qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/races/monsters.json"));
            return description.open(QIODevice::ReadOnly)
                       ? QJsonDocument::fromJson(description.readAll()).object().value(QStringLiteral("monsters")).toArray()
                       : QJsonArray();
        }();
        QString file;
        for (const QJsonValue& row : rows)
            if (row.toObject().value(QStringLiteral("row")).toString() == monster)
                file = row.toObject().value(QStringLiteral("file")).toString();
        DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(file), QUuid());
        if (file.isEmpty() || document == nullptr) {
            ADD_FAILURE() << "no bundled monster document for " << monster.toStdString();
            return QString();
        }
        FCRef<DCharacter> creature(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
        QString text;
        if (creature == nullptr || !DOutput::ExportToText(creature.get(), text))
            ADD_FAILURE() << "no stat block for " << monster.toStdString();
        return text;
    }

    // The text of a field of the block's first line: "Grp +14" gives "+14".
    static QString Field(const QString& block, const QString& label)
    {
        const QRegularExpression field(QStringLiteral("; %1 ([^;]*)[;.]").arg(QRegularExpression::escape(label)));
        const QRegularExpressionMatch match = field.match(block.section(QStringLiteral("<br>"), 0, 0));
        return match.hasMatch() ? match.captured(1) : QStringLiteral("(none)");
    }
};

// Touch attacks ignore armour, its enhancement bonus too: the touch armour class of monsters in
// magic armour (and shields) is the facts'.
TEST_F(MonsterStatBlocks, TouchArmorClassLeavesOutTheArmoursEnhancement)
{
    for (const char* monster : {"Harpy Archer, 7th-Level Fighter", "Titan", "Werewolf Lord, Human Form",
                                "Troll Hunter, 6th-Level Ranger", "Ogre, 4th-Level Barbarian", "Nessian Warhound", "Minotaur"}) {
        const QString block = Block(QLatin1String(monster));
        static const QRegularExpression touch(QStringLiteral("; AC \\d+, touch (-?\\d+), flat-footed"));
        const QRegularExpressionMatch match = touch.match(block);
        ASSERT_TRUE(match.hasMatch()) << monster << ": " << block.toStdString();
        EXPECT_EQ(match.captured(1), Fact(QLatin1String(monster), "touch_ac")) << monster;
    }
}

// The revised rules' blocks give the grapple bonus ("-" for a creature that cannot grapple) and
// the space and reach, a creature of every size.
TEST_F(MonsterStatBlocks, GrappleSpaceAndReachAreTheFacts)
{
    for (const char* monster :
         {"Toad", "Cat", "Badger", "Aranea", "Minotaur", "Aboleth", "Cachalot Whale", "Tarrasque", "Allip", "Bat Swarm"}) {
        const QString block = Block(QLatin1String(monster));
        const QString grapple = Fact(QLatin1String(monster), "grapple");
        EXPECT_EQ(Field(block, QStringLiteral("Grp")), grapple) << monster << ": " << block.toStdString();
        const QString spaceReach =
            Fact(QLatin1String(monster), "space") + QLatin1Char('/') + Fact(QLatin1String(monster), "reach");
        EXPECT_EQ(Field(block, QStringLiteral("Space/Reach")), spaceReach) << monster << ": " << block.toStdString();
    }
}

// "Atk" is one attack action: each weapon and natural attack alone at its full bonus, "or"
// between them, as the facts' attack column gives them ("Greataxe +9 melee (3d6+6/x3) or gore +9
// melee (1d8+4)"), never the full attack's routine joined by "and".
TEST_F(MonsterStatBlocks, AtkIsEachAttackAlone)
{
    for (const char* monster : {"Minotaur", "Hobgoblin, 1st-Level Warrior", "Achaierai"}) {
        const QString block = Block(QLatin1String(monster));
        const QString atk = Field(block, QStringLiteral("Atk"));
        EXPECT_FALSE(atk.contains(QStringLiteral(" and "))) << monster << ": " << atk.toStdString();
        static const QRegularExpression attack(QStringLiteral("^(.+?) ([+-]\\d+) (melee|ranged)(?: touch)? \\(([^/)]+)"));
        for (const QString& part : Fact(QLatin1String(monster), "attack").split(QStringLiteral(" or "))) {
            const QRegularExpressionMatch match = attack.match(part.trimmed());
            ASSERT_TRUE(match.hasMatch()) << monster << ": " << part.toStdString();
            QString expected =
                QStringLiteral("%1 %2 %3 (%4").arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4));
            // The minotaur's block adds its Strength bonus once to its gore, its one natural
            // attack; used alone, that adds one and a half times the bonus (+6 of Strength 19),
            // as the astral deva's slam beside its mace and the ogre zombie's beside its club.
            if (qstrcmp(monster, "Minotaur") == 0 && match.captured(1) == QLatin1String("gore")) {
                const int strength = Fact(QLatin1String(monster), "str").toInt() / 2 - 5;
                expected = QStringLiteral("gore %1 melee (1d8+%2").arg(match.captured(2)).arg(strength * 3 / 2);
            }
            EXPECT_TRUE(atk.contains(expected, Qt::CaseInsensitive))
                << monster << ": " << expected.toStdString() << " in " << atk.toStdString();
        }
    }
    // The weapon first, then the natural attack, each at its own bonus.
    const QString minotaur = Field(Block(QStringLiteral("Minotaur")), QStringLiteral("Atk"));
    EXPECT_LT(minotaur.indexOf(QStringLiteral("Greataxe")), minotaur.indexOf(QStringLiteral(" or Gore")))
        << minotaur.toStdString();
}

} // namespace

} // namespace monster_stat_block_test
