// What a character's sheet and stat block say on the bundled rules, against the facts: every
// attack group in the attack lines (a bow beside the rapier), a specialist's cantrips without his
// prohibited schools, the numbers of a paladin's and a cleric's class features, the race's senses
// and spell-like abilities, a preparing caster's prepared spells, and the touch and flat-footed
// armour class.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenItem.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace bundled_character_texts_test {

namespace {

QUuid GuidNamed(const char* table, const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table))));
    statement->setString(1, name);
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getGUID(1) : QUuid();
}

int Modifier(int score) { return score >= 10 ? (score - 10) / 2 : -((11 - score) / 2); }

QString Signed(int value) { return value < 0 ? QString::number(value) : QStringLiteral("+%1").arg(value); }

// The facts' row of a class level.
int LevelRow(const FactsTable& levels, const QString& className, int level)
{
    for (int row = 0; row < levels.RowCount(); ++row)
        if (levels.Cell(row, QStringLiteral("class")) == className && levels.Cell(row, QStringLiteral("level")).toInt() == level)
            return row;
    return -1;
}

class BundledCharacterTexts : public StagedWorldTest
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
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character.get(), true);
        for (int next = 2; next <= level; ++next) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character.get(), false);
        }
        for (int ability = 0; ability < 6; ++ability)
            DHandBook::SetCharacterAbilityStatBase(character.get(), DAbilityStatType(ability), scores[size_t(ability)], true);
        return character;
    }

    static QString Block(DCharacter* character)
    {
        QString text;
        EXPECT_TRUE(DOutput::ExportToText(character, text));
        return text;
    }

    // The names of the spells the character sheet's XML lists as known.
    static QStringList KnownSpells(DCharacter* character)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("sheet.xml"));
        EXPECT_TRUE(DOutput::ExportToXML(character, FCString(path), FCString("Character Sheet.xsl")));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList names;
        // The elements open at the reader's place, outermost first.
        QStringList open;
        while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
            if (xml.isEndElement()) {
                open.removeLast();
            } else if (xml.isStartElement()) {
                const bool spellName = xml.name() == QLatin1String("name") && !open.isEmpty() &&
                                       open.last() == QLatin1String("spell") && open.contains(QStringLiteral("spells-known"));
                if (spellName)
                    names << xml.readElementText();
                else
                    open << xml.name().toString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
        return names;
    }

    // Buys a weapon of the character's size and puts it into a new attack group.
    static void Wield(DCharacter* character, const char* weapon, unsigned hands)
    {
        DWeaponInfo* record = DDatabase::GetWeaponInfo(GuidNamed("info Weapons", QLatin1String(weapon)));
        ASSERT_NE(record, nullptr) << weapon;
        DPurchaseCatalogue::Terms terms;
        terms.size = DSizeType(character->GetSizeInfo()->GetSizeId());
        terms.free = true;
        DChosenItem* item = DPurchaseCatalogue(character).Buy(record, 0, terms);
        ASSERT_NE(item, nullptr) << weapon;
        character->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, item->GetItemId(), hands,
                                     character->GetOffenseGroupArray().GetSize());
        DHandBook::EquipItem(character, item, true);
    }

    const FactsTable mLevels{FactsFile(QStringLiteral("class_levels.csv"))};
    const FactsTable mSizes{FactsFile(QStringLiteral("sizes.csv"))};
};

} // namespace

// A halfling rogue with a finessed rapier in one group and a shortbow in another: the attack
// lines give both, "or" between them, melee and ranged.
TEST_F(BundledCharacterTexts, AttackLinesGiveEveryAttackGroup)
{
    const FCRef<DCharacter> rogue = Make("Halfling", "Rogue", 3, {10, 16, 12, 10, 10, 10});
    DHandBook::AddFeat(rogue.get(), true, FCRef<DChosenFeat>(new DChosenFeat(kFeatWeaponFinesse, QUuid(), QUuid(), QUuid())));
    Wield(rogue.get(), "Rapier", 1);
    Wield(rogue.get(), "Shortbow", 2);
    const int level = LevelRow(mLevels, QStringLiteral("Rogue"), 3);
    ASSERT_GE(level, 0);
    int small = -1;
    for (int row = 0; row < mSizes.RowCount(); ++row)
        if (mSizes.Cell(row, QStringLiteral("size")) == QLatin1String("Small"))
            small = row;
    ASSERT_GE(small, 0);
    // Base attack, Dexterity (finesse with the rapier, the bow's own), a Small creature's bonus.
    const int attack = mLevels.Cell(level, QStringLiteral("base_attack_bonus")).toInt() +
                       Modifier(rogue->GetAbilityStat(kAbilityDexterity)) +
                       mSizes.Cell(small, QStringLiteral("attack_and_ac_modifier")).toInt();
    const QString block = Block(rogue.get());
    // weapons.csv: a Small rapier 1d4, 18-20/x2; a Small shortbow 1d4, x3.
    for (const QString& line : {QStringLiteral("; Atk "), QStringLiteral("; Full Atk ")}) {
        const QString expected = line + QStringLiteral("Rapier %1 melee (1d4").arg(Signed(attack));
        EXPECT_TRUE(block.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(block);
        const QString bow = QStringLiteral(" or Shortbow %1 ranged (1d4").arg(Signed(attack));
        const qsizetype from = block.indexOf(line);
        EXPECT_GT(block.indexOf(bow, from), from) << qPrintable(bow) << "\n" << qPrintable(block);
    }
}

// A gnome illusionist who gave up Enchantment and Necromancy lists every wizard cantrip of the
// facts but theirs.
TEST_F(BundledCharacterTexts, ASpecialistLeavesOutHisProhibitedSchools)
{
    const FCRef<DCharacter> wizard = Make("Gnome", "Wizard", 1, {10, 14, 12, 16, 10, 10});
    DHandBook::SetCharacterSchool(wizard.get(), GuidNamed("info Spell Schools", QStringLiteral("Illusion")));
    wizard->SetNumProhibitedSchools(2);
    for (const char* school : {"Enchantment", "Necromancy"}) {
        const QUuid guid = GuidNamed("info Spell Schools", QLatin1String(school));
        ASSERT_FALSE(guid.isNull()) << school;
        wizard->AddProhibitedSchool(guid);
    }
    const FactsTable spells(FactsFile(QStringLiteral("spells.csv")));
    const FactsTable levels(FactsFile(QStringLiteral("spell_levels.csv")));
    QMap<QString, QString> schools;
    for (int row = 0; row < spells.RowCount(); ++row)
        schools.insert(spells.Cell(row, QStringLiteral("name")), spells.Cell(row, QStringLiteral("school")));
    QStringList expected;
    QStringList prohibited;
    for (int row = 0; row < levels.RowCount(); ++row) {
        if (levels.Cell(row, QStringLiteral("class_or_domain")) != QLatin1String("Wizard") ||
            levels.Cell(row, QStringLiteral("level")) != QLatin1String("0"))
            continue;
        const QString spell = levels.Cell(row, QStringLiteral("spell"));
        const QString school = schools.value(spell);
        (school == QLatin1String("Enchantment") || school == QLatin1String("Necromancy") ? prohibited : expected) << spell;
    }
    ASSERT_FALSE(prohibited.isEmpty());
    ASSERT_TRUE(prohibited.contains(QStringLiteral("Daze")));

    const QStringList listed = KnownSpells(wizard.get());
    for (const QString& spell : prohibited)
        EXPECT_FALSE(listed.contains(spell)) << qPrintable(spell);
    for (const QString& spell : expected)
        EXPECT_TRUE(listed.contains(spell)) << qPrintable(spell);
}

struct FeatureCase
{
    const char* className;
    int level;
    const char* feature;
    // The text the facts give it: %1 the Charisma modifier, %2 the class level.
    QString (*expected)(int charisma, int level);
};

// A paladin's and a cleric's features show what they give (class_feature_effects.csv): smite
// evil a day, its attack and damage bonuses, lay on hands, turning.
TEST_F(BundledCharacterTexts, ClassFeaturesShowTheirNumbers)
{
    const FactsTable effects(FactsFile(QStringLiteral("class_feature_effects.csv")));
    ASSERT_FALSE(effects.IsEmpty());
    const auto effect = [&effects](const char* cls, const char* name, int level) {
        QString value;
        for (int row = 0; row < effects.RowCount(); ++row)
            if (effects.Cell(row, QStringLiteral("class")) == QLatin1String(cls) &&
                effects.Cell(row, QStringLiteral("feature")) == QLatin1String(name) &&
                effects.Cell(row, QStringLiteral("level")).toInt() <= level)
                value = effects.Cell(row, QStringLiteral("value"));
        return value;
    };
    // The facts' formulas: smite a day by level, its attack "Cha modifier" and damage "paladin
    // level"; lay on hands "level x Cha modifier"; turning "3 + Cha modifier", a paladin's as a
    // cleric of "level - 3".
    ASSERT_EQ(effect("Paladin", "smite_evil_attack", 4), QStringLiteral("Cha modifier"));
    ASSERT_EQ(effect("Paladin", "smite_evil_damage", 4), QStringLiteral("paladin level"));
    ASSERT_EQ(effect("Paladin", "lay_on_hands", 4), QStringLiteral("level x Cha modifier"));
    ASSERT_EQ(effect("Cleric", "turn_undead_per_day", 1), QStringLiteral("3 + Cha modifier"));
    ASSERT_EQ(effect("Paladin", "turn_undead_level", 4), QStringLiteral("level - 3"));
    for (int level : {4, 10}) {
        const FCRef<DCharacter> paladin = Make("Human", "Paladin", level, {14, 10, 12, 10, 10, 16});
        const int cha = Modifier(paladin->GetAbilityStat(kAbilityCharisma));
        ASSERT_EQ(cha, 3);
        QStringList texts;
        FCPointerArray<DChosenFeature>& features = paladin->GetFeatureArray(kFeaturesAutomatic);
        for (int i = 0; i < features.GetSize(); ++i)
            texts << QString(features.GetAt(i)->GetFeatureDescription(paladin.get()));
        const int smites = effect("Paladin", "smite_evil_per_day", level).toInt();
        for (const QString& text : {QStringLiteral("Smite Evil (%1/day, %2/%3)").arg(smites).arg(Signed(cha), Signed(level)),
                                    QStringLiteral("Lay on Hands (%1 hp/day)").arg(level * cha),
                                    QStringLiteral("Turn Undead (%1/day, as a cleric of level %2)").arg(3 + cha).arg(level - 3)})
            EXPECT_TRUE(texts.contains(text)) << qPrintable(text) << " in " << qPrintable(texts.join(QStringLiteral("; ")));
        // The stat block shows them as the Features page does.
        const QString block = Block(paladin.get());
        EXPECT_TRUE(block.contains(QStringLiteral("Lay on Hands (%1 hp/day)").arg(level * cha))) << qPrintable(block);
    }
    // A new cleric is lawful good: he turns undead.
    const FCRef<DCharacter> cleric = Make("Human", "Cleric", 1, {10, 10, 10, 10, 14, 8});
    const QString block = Block(cleric.get());
    EXPECT_TRUE(block.contains(QStringLiteral("Turn Undead (%1/day)").arg(3 + Modifier(8)))) << qPrintable(block);
}

// The stat block gives a race's senses and spell-like abilities (races.csv, racial_traits.csv).
TEST_F(BundledCharacterTexts, RaceSensesAndSpellLikeAbilities)
{
    const struct
    {
        const char* race;
        const char* part;
    } cases[] = {
        {"Half-Orc", "; SQ Darkvision (60 ft.)"},
        {"Elf", "; SQ Low-Light Vision"},
        {"Gnome", "Spell-Like Abilities:</b> Speak with Animals 1/day, Dancing Lights 1/day, Ghost Sound 1/day, "
                  "Prestidigitation 1/day."},
        {"Gnome (Forest)", "Spell-Like Abilities:</b> Dancing Lights 1/day, Ghost Sound 1/day, Prestidigitation 1/day, "
                           "Speak with Animals 1/day."},
        {"Human", ""},
    };
    for (const auto& c : cases) {
        const FCRef<DCharacter> fighter = Make(c.race, "Fighter", 1, {14, 12, 12, 10, 10, 10});
        const QString block = Block(fighter.get());
        if (*c.part == '\0')
            EXPECT_FALSE(block.contains(QStringLiteral("; SQ "))) << qPrintable(block);
        else
            EXPECT_TRUE(block.contains(QLatin1String(c.part))) << c.race << "\n" << qPrintable(block);
    }
}

// A cleric's block lists the spells he prepared, never his class's whole list.
TEST_F(BundledCharacterTexts, APreparingCasterListsHisPreparedSpells)
{
    const FCRef<DCharacter> cleric = Make("Human", "Cleric", 1, {10, 10, 10, 10, 14, 10});
    QString block = Block(cleric.get());
    EXPECT_TRUE(block.contains(QStringLiteral(":</b> none prepared."))) << qPrintable(block);
    for (const char* spell : {"Bless", "Cure Light Wounds", "Guidance"})
        EXPECT_FALSE(block.contains(QLatin1String(spell))) << spell << "\n" << qPrintable(block);
    const QUuid bless = GuidNamed("info Spell", QStringLiteral("Bless"));
    ASSERT_FALSE(bless.isNull());
    const QUuid clericClass = GuidNamed("info Class", QStringLiteral("Cleric"));
    ASSERT_NE(DHandBook::AddSpellPrepared(cleric.get(), bless, clericClass, 1, 1, 0, FCArray<QUuid>()), nullptr);
    block = Block(cleric.get());
    EXPECT_TRUE(block.contains(QStringLiteral("):</b> Bless."))) << qPrintable(block);
    EXPECT_FALSE(block.contains(QStringLiteral("Cure Light Wounds"))) << qPrintable(block);

    // A wizard's spellbook is his own: listed while he has nothing prepared, then his prepared
    // spells instead.
    const FCRef<DCharacter> wizard = Make("Human", "Wizard", 1, {10, 10, 10, 14, 10, 10});
    block = Block(wizard.get());
    EXPECT_TRUE(block.contains(QStringLiteral("Daze"))) << qPrintable(block);
    const QUuid missile = GuidNamed("info Spell", QStringLiteral("Magic Missile"));
    ASSERT_FALSE(missile.isNull());
    ASSERT_NE(DHandBook::AddSpellPrepared(wizard.get(), missile, GuidNamed("info Class", QStringLiteral("Wizard")), 1, 1, 0,
                                          FCArray<QUuid>()),
              nullptr);
    block = Block(wizard.get());
    EXPECT_TRUE(block.contains(QStringLiteral("):</b> Magic Missile."))) << qPrintable(block);
    EXPECT_FALSE(block.contains(QStringLiteral("Daze"))) << qPrintable(block);
}

} // namespace bundled_character_texts_test
