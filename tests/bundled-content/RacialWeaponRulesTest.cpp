// The races' own weapon rules on the bundled races: the weapons a race is proficient or familiar
// with whatever its classes, and a Small monk's unarmed strike, on the attack breakdown and the
// stat block.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

namespace racial_weapon_rules_test {

namespace {

QUuid GuidNamed(const char* table, const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table))));
    statement->setString(1, name);
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getGUID(1) : QUuid();
}

// The rules' weapons of an elf's racial proficiency, and the drow's, which replace them.
const QStringList kElfWeapons = {QStringLiteral("Longsword"), QStringLiteral("Rapier"),
                                 QStringLiteral("Longbow"),   QStringLiteral("Longbow, Composite"),
                                 QStringLiteral("Shortbow"),  QStringLiteral("Shortbow, Composite")};
const QStringList kDrowWeapons = {QStringLiteral("Crossbow, Hand"), QStringLiteral("Rapier"), QStringLiteral("Sword, Short")};

const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));

bool TwoHanded(const QString& weapon)
{
    return weapon.contains(QLatin1String("bow")) && !weapon.startsWith(QLatin1String("Crossbow, Hand"));
}

class RacialWeaponRules : public StagedWorldTest
{
protected:
    // A new character of a bundled race with levels of one class, set up as New Character does,
    // with these Strength and Dexterity scores after the race's adjustments.
    static FCRef<DCharacter> Make(const QString& race, const char* className, int levels, int strength = 10, int dexterity = 10,
                                  const QUuid& set = kSetCore)
    {
        DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(race), set);
        const QUuid classGuid = GuidNamed("info Class", QLatin1String(className));
        if (document == nullptr || classGuid.isNull())
            return nullptr;
        FCRef<DCharacter> character(new DCharacter);
        DHandBook::SetupCharacterWithRace(character.get(), document);
        character->AddHistory(classGuid, float(levels));
        DHandBook::CharacterSetup(character.get(), true);
        for (const auto& [ability, score] : {std::pair{kAbilityStrength, strength}, std::pair{kAbilityDexterity, dexterity}})
            DHandBook::SetCharacterAbilityStatBase(
                character.get(), ability, character->GetAbilityStatBase(ability) + score - character->GetAbilityStat(ability),
                true);
        return character;
    }

    // Buys the weapon at the character's size and makes it his only attack group.
    static DOffenseItem* Wield(DCharacter* character, const QString& name)
    {
        DWeaponInfo* record = DDatabase::GetWeaponInfo(GuidNamed("info Weapons", name));
        if (record == nullptr)
            return nullptr;
        DPurchaseCatalogue::Terms terms;
        terms.size = DSizeType(character->GetSizeInfo()->GetSizeId());
        terms.free = true;
        DChosenItem* item = DPurchaseCatalogue(character).Buy(record, 0, terms);
        if (item == nullptr)
            return nullptr;
        character->RemoveAllOffenseGroups();
        const quint32 hands = TwoHanded(name) ? DOffenseItem::kFlagTwoHands : DOffenseItem::kFlagOneHand;
        DOffenseGroup* group = character->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, item->GetItemId(), hands, 0);
        DHandBook::EquipItem(character, item, true);
        return group != nullptr && group->GetOffenseItemCount() == 1 ? group->GetOffenseItem(0) : nullptr;
    }

    // The stat block's "Atk" field.
    static QString Atk(DCharacter* character)
    {
        QString block;
        EXPECT_TRUE(DOutput::ExportToText(character, block));
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("; Atk ([^;]*);")).match(block);
        EXPECT_TRUE(match.hasMatch()) << block.left(400).toStdString();
        return match.captured(1);
    }

    static int BaseAttack(const char* className, int level)
    {
        static const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
        for (int row = 0; row < levels.RowCount(); ++row)
            if (levels.Cell(row, QStringLiteral("class")) == QLatin1String(className) &&
                levels.Cell(row, QStringLiteral("level")).toInt() == level)
                return levels.Cell(row, QStringLiteral("base_attack_bonus")).section(QLatin1Char('/'), 0, 0).toInt();
        ADD_FAILURE() << "no level " << level << " of " << className << " in class_levels.csv";
        return -100;
    }

    static int SizeModifier(const QString& size)
    {
        static const FactsTable sizes(FactsFile(QStringLiteral("sizes.csv")));
        for (int row = 0; row < sizes.RowCount(); ++row)
            if (sizes.Cell(row, QStringLiteral("size")) == size)
                return sizes.Cell(row, QStringLiteral("attack_and_ac_modifier")).toInt();
        ADD_FAILURE() << "no size " << size.toStdString() << " in sizes.csv";
        return -100;
    }
};

// races.csv: every race whose traits name its weapon proficiency is proficient with the rules'
// weapons of it whatever its class (a wizard), and no other race is; racial_traits.csv: a race of
// a family with weapon familiarity treats those exotic weapons as martial (a fighter wields them,
// a wizard does not).
TEST_F(RacialWeaponRules, EveryRaceHasTheWeaponsOfItsTraits)
{
    const FactsTable races(FactsFile(QStringLiteral("races.csv")));
    const FactsTable traits(FactsFile(QStringLiteral("racial_traits.csv")));
    ASSERT_FALSE(races.IsEmpty()) << "no database/facts/races.csv";
    ASSERT_FALSE(traits.IsEmpty()) << "no database/facts/racial_traits.csv";
    QMap<QString, QStringList> familiar;
    for (int row = 0; row < traits.RowCount(); ++row)
        if (traits.Cell(row, QStringLiteral("kind")) == QLatin1String("weapon_familiarity"))
            familiar[traits.Cell(row, QStringLiteral("race"))] =
                traits.Cell(row, QStringLiteral("target")).split(QLatin1Char(';'));
    ASSERT_EQ(familiar.size(), 2);

    int checked = 0;
    int proficientRaces = 0;
    for (int row = 0; row < races.RowCount(); ++row) {
        const QString name = races.Cell(row, QStringLiteral("name"));
        // The psionic races of the facts ship elsewhere.
        if (!QFile::exists(StagedWorld::Stage() + QStringLiteral("/Core/Races/") + name + QStringLiteral(".rac")))
            continue;
        ++checked;
        SCOPED_TRACE(name.toStdString());
        const QStringList raceTraits = races.Cell(row, QStringLiteral("racial_traits")).split(QLatin1Char(';'));
        QStringList expected;
        if (raceTraits.contains(QStringLiteral("Weapon Proficiency"))) {
            ++proficientRaces;
            expected = name == QLatin1String("Elf (Drow)") ? kDrowWeapons : kElfWeapons;
        }
        FCRef<DCharacter> wizard = Make(name, "Wizard", 1);
        ASSERT_NE(wizard, nullptr);
        for (const QString& weapon : kElfWeapons + kDrowWeapons) {
            const QUuid guid = GuidNamed("info Weapons", weapon);
            ASSERT_FALSE(guid.isNull()) << weapon.toStdString();
            EXPECT_EQ(DHandBook::IsCharacterProfWithWeapon(wizard.get(), guid, TwoHanded(weapon), false),
                      expected.contains(weapon))
                << weapon.toStdString();
        }
        // A greatsword is no race's.
        EXPECT_FALSE(DHandBook::IsCharacterProfWithWeapon(wizard.get(), GuidNamed("info Weapons", QStringLiteral("Greatsword")),
                                                          true, false));

        const QStringList exotic = familiar.value(name.section(QStringLiteral(" ("), 0, 0));
        FCRef<DCharacter> fighter = Make(name, "Fighter", 1);
        ASSERT_NE(fighter, nullptr);
        for (const QString& weapon :
             {QStringLiteral("Waraxe, Dwarven"), QStringLiteral("Urgrosh, Dwarven"), QStringLiteral("Hammer, Gnome Hooked")}) {
            const QUuid guid = GuidNamed("info Weapons", weapon);
            ASSERT_FALSE(guid.isNull()) << weapon.toStdString();
            // The waraxe in one hand; the double weapons in two.
            const bool twoHanded = !weapon.startsWith(QLatin1String("Waraxe"));
            EXPECT_EQ(DHandBook::IsCharacterProfWithWeapon(fighter.get(), guid, twoHanded, false), exotic.contains(weapon))
                << "fighter, " << weapon.toStdString();
            EXPECT_FALSE(DHandBook::IsCharacterProfWithWeapon(wizard.get(), guid, twoHanded, false))
                << "wizard, " << weapon.toStdString();
        }
    }
    EXPECT_EQ(checked, 19);
    EXPECT_EQ(proficientRaces, 6);
}

// An elf (or drow) expert, proficient with simple weapons only, attacks with his race's weapons
// at his base attack and ability modifier; a human expert takes -4 with them. The same number on
// the attack breakdown and the stat block.
TEST_F(RacialWeaponRules, AnElfExpertAttacksWithHisRacesWeaponsWithoutPenalty)
{
    const struct
    {
        const char* race;
        const char* weapon;
        bool proficient;
    } cases[] = {
        {"Elf", "Longbow", true},         {"Elf", "Longbow, Composite", true},
        {"Elf", "Shortbow", true},        {"Elf", "Shortbow, Composite", true},
        {"Elf", "Longsword", true},       {"Elf", "Rapier", true},
        {"Elf (Wood)", "Longbow", true},  {"Elf (Drow)", "Crossbow, Hand", true},
        {"Elf (Drow)", "Longbow", false}, {"Human", "Longbow", false},
        {"Half-Elf", "Longsword", false},
    };
    for (const auto& c : cases) {
        const QString weapon = QLatin1String(c.weapon);
        SCOPED_TRACE(QStringLiteral("%1 expert with %2").arg(QLatin1String(c.race), weapon).toStdString());
        // Strength 10 and Dexterity 14 (+2) whatever the race.
        FCRef<DCharacter> expert = Make(QLatin1String(c.race), "Expert", 1, 10, 14);
        ASSERT_NE(expert, nullptr);
        DOffenseItem* entry = Wield(expert.get(), weapon);
        ASSERT_NE(entry, nullptr);
        const bool ranged = weapon.contains(QLatin1String("bow"));
        const int expected = BaseAttack("Expert", 1) + (ranged ? 2 : 0) + (c.proficient ? 0 : -4);
        const QString bonus = QString(FCString::numberWithSign(expected));
        EXPECT_EQ(QString(DHandBook::BuildOffenseBonusString(expert.get(), entry, nullptr)).toStdString(), bonus.toStdString());
        const QString atk = Atk(expert.get());
        EXPECT_TRUE(atk.contains(QStringLiteral("%1 %2").arg(bonus, QLatin1String(ranged ? "ranged" : "melee"))))
            << atk.toStdString();
    }
}

// A Small monk's unarmed strike is his own size: it hits with the size bonus of sizes.csv and his
// base attack (class_levels.csv), never a penalty for a weapon of another size. The same on the
// attack breakdown and the stat block.
TEST_F(RacialWeaponRules, ASmallMonksUnarmedStrikeHitsWithHisSizeBonus)
{
    const struct
    {
        const char* race;
        const char* size;
        int level;
        const char* madeOf; // the race he was made of first, as the generator makes other races of humans
    } cases[] = {{"Halfling", "Small", 1, nullptr}, {"Gnome", "Small", 1, nullptr},    {"Halfling", "Small", 4, nullptr},
                 {"Human", "Medium", 1, nullptr},   {"Halfling", "Small", 1, "Human"}, {"Gnome", "Small", 3, "Human"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 monk %2 made of %3")
                         .arg(QLatin1String(c.race))
                         .arg(c.level)
                         .arg(QLatin1String(c.madeOf != nullptr ? c.madeOf : "nothing"))
                         .toStdString());
        FCRef<DCharacter> monk = Make(QLatin1String(c.madeOf != nullptr ? c.madeOf : c.race), "Monk", c.level, 10, 10);
        ASSERT_NE(monk, nullptr);
        if (c.madeOf != nullptr) {
            DHandBook::ChangeCharacterRace(
                monk.get(), DObjectManager::FindObject(kObjectSetRaces, FCString(QLatin1String(c.race)), kSetCore));
            DHandBook::SetCharacterAbilityStatBase(
                monk.get(), kAbilityStrength,
                monk->GetAbilityStatBase(kAbilityStrength) + 10 - monk->GetAbilityStat(kAbilityStrength), true);
        }
        DOffenseGroup* group = monk->GetOffenseGroup(0);
        ASSERT_NE(group, nullptr);
        ASSERT_GE(group->GetOffenseItemCount(), 1);
        DOffenseItem* entry = group->GetOffenseItem(0);
        const DChosenItem* item = monk->GetItem(entry->GetOffenseId());
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->GetItemInfo()->GetItemGuid(), kWeaponUnarmed);
        const int expected = BaseAttack("Monk", c.level) + SizeModifier(QLatin1String(c.size));
        const QString bonus = QString(FCString::numberWithSign(expected));
        DOffenseBonusValues values;
        EXPECT_EQ(DHandBook::GetOffenseBonus(monk.get(), entry, values, false, nullptr), expected);
        EXPECT_EQ(values.miscModifier, 0);
        EXPECT_EQ(QString(DHandBook::BuildOffenseBonusString(monk.get(), entry, nullptr)).toStdString(), bonus.toStdString());
        const QString atk = Atk(monk.get());
        EXPECT_TRUE(atk.contains(QStringLiteral("%1 melee").arg(bonus))) << atk.toStdString();
    }
}

// The hobgoblin of the bestiary: the rules give it +4 on Move Silently and nothing else; its
// block's Hide +3 and Move Silently +3 in studded leather and a light shield hold no other
// racial bonus.
TEST_F(RacialWeaponRules, TheHobgoblinsRacialSkillBonusIsMoveSilentlyAlone)
{
    FCRef<DCharacter> hobgoblin = Make(QStringLiteral("Hobgoblin"), "Warrior", 1, 10, 10, kSetFauna);
    ASSERT_NE(hobgoblin, nullptr);
    QMap<QString, int> bonuses;
    FCPointerSet<DChosenSkill>& skills = hobgoblin->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor))
        if (skill != nullptr && skill->GetRaceMod() != 0)
            bonuses[QString(skill->GetSkillDescription())] = skill->GetRaceMod();
    EXPECT_EQ(bonuses, (QMap<QString, int>{{QStringLiteral("Move Silently"), 4}}));
}

} // namespace

} // namespace racial_weapon_rules_test
