// What armour, shields and protective items do to a character on the bundled rules, against the
// facts: magic armour and shields are masterwork (their check penalty, the skills that take it),
// and the touch and flat-footed armour class of every item of item_effects.csv and of the
// pre-built characters, the same in the rules engine, the XML and the stat block.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DItemInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <QRegularExpression>
#include <QTextStream>
#include <iostream>

#include <gtest/gtest.h>

#include <memory>

namespace bundled_armor_class_test {

namespace {

QUuid GuidNamed(const char* table, const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table))));
    // Stored names keep apostrophes as backticks.
    statement->setString(1, QString(name).replace(QLatin1Char('\''), QLatin1Char('`')));
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getGUID(1) : QUuid();
}

DChosenSkill* FindSkill(DCharacter* character, const QString& name)
{
    FCPointerSet<DChosenSkill>& skills = character->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor))
        if (skill != nullptr && QString(skill->GetSkillDescription()) == name)
            return skill;
    return nullptr;
}

// A skill's total, the skill listed first as buying a rank lists it.
int SkillTotal(DCharacter* character, const QString& name)
{
    if (FindSkill(character, name) == nullptr)
        DHandBook::AddSkill(character, GuidNamed("info Skill", name), QUuid(), 1, 0.0f, true);
    const DChosenSkill* skill = FindSkill(character, name);
    return skill != nullptr ? int(skill->GetTotalBonus()) : -1000;
}

// The three numbers of a view: armour class, touch and flat-footed.
struct ArmorClass
{
    int total = 0;
    int touch = 0;
    int flatFooted = 0;
    bool operator==(const ArmorClass&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ArmorClass& ac)
{
    return out << "AC " << ac.total << ", touch " << ac.touch << ", flat-footed " << ac.flatFooted;
}

ArmorClass FromEngine(DCharacter* character)
{
    ArmorClass ac;
    ac.total = character->GetCharacterStat(kStatArmorClass);
    DHandBook::GetTouchAndFlatFootedArmorClass(character, ac.touch, ac.flatFooted);
    return ac;
}

// The "armor-class" element of the character's XML.
QString ArmorClassXml(DCharacter* character)
{
    QString xml;
    QTextStream stream(&xml);
    writeCombatXML(character, stream, -2, nullptr);
    stream.flush();
    return xml.section(QStringLiteral("<armor-class>"), 1).section(QStringLiteral("</armor-class>"), 0, 0);
}

int XmlNumber(const QString& xml, const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(xml);
    return match.hasMatch() ? match.captured(1).toInt() : -1000;
}

// The XML's numbers: the total is the sum of the parts, as the sheets add them.
ArmorClass FromXml(DCharacter* character)
{
    const QString xml = ArmorClassXml(character);
    ArmorClass ac;
    const QString modifiers = xml.section(QStringLiteral("<modifiers>"), 1).section(QStringLiteral("</modifiers>"), 0, 0);
    // The parts of "misc" have names of their own.
    for (const char* part : {"base", "natural", "ability", "armor", "shield", "size", "misc"})
        ac.total += XmlNumber(modifiers, QStringLiteral("<modifier name=\"%1\" value=\"(-?\\d+)\"").arg(QLatin1String(part)));
    ac.touch = XmlNumber(xml, QStringLiteral("<touch>(-?\\d+)</touch>"));
    ac.flatFooted = XmlNumber(xml, QStringLiteral("<flat-footed>(-?\\d+)</flat-footed>"));
    return ac;
}

ArmorClass FromStatBlock(DCharacter* character)
{
    QString block;
    EXPECT_TRUE(DOutput::ExportToText(character, block));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("; AC (-?\\d+), touch (-?\\d+), flat-footed (-?\\d+);")).match(block);
    EXPECT_TRUE(match.hasMatch()) << block.left(400).toStdString();
    return {match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

class BundledArmorClass : public StagedWorldTest
{
protected:
    // A 1st-level human fighter set up as New Character does, with these Strength and Dexterity.
    static FCRef<DCharacter> Fighter(int strength, int dexterity)
    {
        DFileObject* human = DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore);
        if (human == nullptr)
            return nullptr;
        FCRef<DCharacter> character(new DCharacter);
        character->AddCharacterFlag(1);
        DHandBook::SetupCharacterWithRace(character.get(), human);
        character->AddHistory(GuidNamed("info Class", QStringLiteral("Fighter")), 1.0f);
        DHandBook::CharacterSetup(character.get(), true);
        DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityStrength, strength, true);
        DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityDexterity, dexterity, true);
        return character;
    }

    // A +N armour or shield of the bundled record, as generated characters and treasure get it
    // (the item itself carries no masterwork flag).
    static FCRef<DCustomMagicItemInfo> MagicArms(bool shield, const QString& name, int enhancement)
    {
        const FCRef<DItemInfo> record(
            DHandBook::BuildItemInfo(shield ? kItemShield : kItemArmor, GuidNamed(shield ? "info Shield" : "info Armor", name)));
        if (record == nullptr)
            return FCRef<DCustomMagicItemInfo>();
        FCRef<DCustomMagicItemInfo> custom(new DCustomMagicItemInfo);
        custom->SetMagicType(shield ? kMagicCustomShield : kMagicCustomArmor);
        custom->SetItemInfo(record.get());
        custom->SetEnhanceBonus(0, enhancement);
        return custom;
    }

    static DChosenItem* Wear(DCharacter* character, DItemInfo* record)
    {
        DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(character, record, 0, kSizeNone, true, true);
        if (item != nullptr)
            DHandBook::EquipItem(character, item, true);
        return item;
    }

    // A ring, rod, staff or wondrous item of that name, worn.
    static DChosenItem* WearNamed(DCharacter* character, const QString& name)
    {
        const struct
        {
            DItemType type;
            const char* table;
        } kinds[] = {{kItemRing, "info Rings"},
                     {kItemWondrous, "info Wondrous Items"},
                     {kItemStaff, "info Staffs"},
                     {kItemRod, "info Rods"}};
        for (const auto& kind : kinds) {
            const QUuid guid = GuidNamed(kind.table, name);
            if (guid.isNull())
                continue;
            const FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kind.type, guid));
            return Wear(character, record.get());
        }
        return nullptr;
    }
};

// armor.csv: every armour and shield made magic is masterwork, its check penalty one less (never
// a bonus); skills.csv: the skills that take the penalty take the lesser one, Swim twice.
TEST_F(BundledArmorClass, MagicArmourAndShieldsAreMasterwork)
{
    const FactsTable armors(FactsFile(QStringLiteral("armor.csv")));
    const FactsTable skills(FactsFile(QStringLiteral("skills.csv")));
    ASSERT_EQ(armors.RowCount(), 30) << "database/facts/armor.csv";
    ASSERT_FALSE(skills.IsEmpty()) << "database/facts/skills.csv";
    QStringList penalised;
    QStringList doubled;
    for (int row = 0; row < skills.RowCount(); ++row) {
        const QString takes = skills.Cell(row, QStringLiteral("armor_check_penalty"));
        if (takes == QLatin1String("yes"))
            penalised << skills.Cell(row, QStringLiteral("name"));
        else if (takes == QLatin1String("double"))
            doubled << skills.Cell(row, QStringLiteral("name"));
    }
    ASSERT_EQ(penalised.size() + doubled.size(), 9);
    ASSERT_EQ(doubled, QStringList{QStringLiteral("Swim")});

    for (int row = 0; row < armors.RowCount(); ++row) {
        const QString name = armors.Cell(row, QStringLiteral("name"));
        const bool shield = armors.Cell(row, QStringLiteral("type")) == QLatin1String("shield");
        const int mundane = armors.Cell(row, QStringLiteral("check_penalty")).toInt();
        const int magic = std::min(mundane + 1, 0);
        for (int enhancement : {1, 3, 5}) {
            SCOPED_TRACE(QStringLiteral("+%1 %2").arg(enhancement).arg(name).toStdString());
            const FCRef<DCustomMagicItemInfo> custom = MagicArms(shield, name, enhancement);
            ASSERT_NE(custom, nullptr);
            // The Purchase page's column and the item worn.
            EXPECT_EQ(DPurchaseCatalogue::CheckPenalty(custom.get(), false), magic);
            // Strength 18 carries the heaviest (50 lb.) as a light load: no load penalty.
            FCRef<DCharacter> fighter = Fighter(18, 12);
            ASSERT_NE(fighter, nullptr);
            QMap<QString, int> before;
            for (const QString& skill : penalised + doubled)
                before[skill] = SkillTotal(fighter.get(), skill);
            DChosenItem* item = Wear(fighter.get(), custom.get());
            ASSERT_NE(item, nullptr);
            DArmorShieldValues values;
            DHandBook::GetArmorShieldValues(item, values);
            EXPECT_EQ(values.checkPenalty, magic);
            // Barding is for a mount's body; the skills are a wearer's.
            if (name.startsWith(QLatin1String("Barding")))
                continue;
            EXPECT_EQ(fighter->GetCharacterStat(kStatCheckPenalty), magic);
            for (const QString& skill : penalised)
                EXPECT_EQ(SkillTotal(fighter.get(), skill) - before[skill], magic) << skill.toStdString();
            EXPECT_EQ(SkillTotal(fighter.get(), QStringLiteral("Swim")) - before[QStringLiteral("Swim")], 2 * magic);
        }
    }
}

// Mundane armour keeps its penalty; masterwork makes it one less.
TEST_F(BundledArmorClass, MundaneArmourKeepsItsPenaltyUnlessMasterwork)
{
    const FactsTable armors(FactsFile(QStringLiteral("armor.csv")));
    ASSERT_FALSE(armors.IsEmpty());
    for (int row = 0; row < armors.RowCount(); ++row) {
        const QString name = armors.Cell(row, QStringLiteral("name"));
        const bool shield = armors.Cell(row, QStringLiteral("type")) == QLatin1String("shield");
        const int mundane = armors.Cell(row, QStringLiteral("check_penalty")).toInt();
        SCOPED_TRACE(name.toStdString());
        const FCRef<DItemInfo> record(
            DHandBook::BuildItemInfo(shield ? kItemShield : kItemArmor, GuidNamed(shield ? "info Shield" : "info Armor", name)));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(DPurchaseCatalogue::CheckPenalty(record.get(), false), mundane);
        EXPECT_EQ(DPurchaseCatalogue::CheckPenalty(record.get(), true), std::min(mundane + 1, 0));
    }
}

// item_effects.csv: every item that changes the armour class, worn by a fighter with Dexterity 14
// (+2). The armour class gains the value; touch armour class gains it only when it is no armour,
// shield or natural armour bonus (deflection, insight, luck); flat-footed loses the Dexterity
// bonus. The rules engine, the XML and the stat block give the same numbers.
TEST_F(BundledArmorClass, TouchAndFlatFootedArmorClassOfEveryProtectiveItem)
{
    const FactsTable effects(FactsFile(QStringLiteral("item_effects.csv")));
    ASSERT_FALSE(effects.IsEmpty()) << "database/facts/item_effects.csv";
    int rows = 0;
    for (int row = 0; row < effects.RowCount(); ++row) {
        if (effects.Cell(row, QStringLiteral("modifies")) != QLatin1String("ac"))
            continue;
        ++rows;
        const QString item = effects.Cell(row, QStringLiteral("item"));
        const QString type = effects.Cell(row, QStringLiteral("bonus_type"));
        const QString target = effects.Cell(row, QStringLiteral("target"));
        const int value = effects.Cell(row, QStringLiteral("value")).toInt();
        SCOPED_TRACE(item.toStdString());
        const bool body = type == QLatin1String("armor") || type == QLatin1String("shield") || target == QLatin1String("natural");
        const ArmorClass expected{10 + 2 + value, 10 + 2 + (body ? 0 : value), 10 + value};

        FCRef<DCharacter> fighter = Fighter(10, 14);
        ASSERT_NE(fighter, nullptr);
        ASSERT_NE(WearNamed(fighter.get(), item), nullptr);
        EXPECT_EQ(FromEngine(fighter.get()), expected);
        EXPECT_EQ(FromXml(fighter.get()), expected);
        EXPECT_EQ(FromStatBlock(fighter.get()), expected);
        // An amulet's enhancement of natural armour is shown as natural armour.
        DACValues values;
        DHandBook::GetArmorClassValues(fighter.get(), values);
        const int natural = target == QLatin1String("natural") ? value : 0;
        EXPECT_EQ(values.natural, natural);
        EXPECT_TRUE(
            ArmorClassXml(fighter.get()).contains(QStringLiteral("<modifier name=\"natural\" value=\"%1\"/>").arg(natural)));
    }
    EXPECT_EQ(rows, 24);
}

// Magic armour and shields: their enhancement, like their armour bonus, is nothing to a touch
// attack; bracers of armour add nothing over armour that is worth as much, and a ring's
// deflection counts everywhere.
TEST_F(BundledArmorClass, TouchArmorClassLeavesOutMagicArmourAndShields)
{
    // armor.csv: half-plate +7, maximum Dexterity +0; heavy steel shield +2; chain shirt +4,
    // maximum Dexterity +4.
    const struct
    {
        const char* what;
        const char* armor;
        int armorBonus;
        const char* shield;
        int shieldBonus;
        std::vector<const char*> items;
        int dexterity; // the part of Dexterity 14 the armour lets through
        int deflection;
    } cases[] = {
        {"+1 half-plate", "Half-Plate", 1, nullptr, 0, {}, 0, 0},
        {"+2 chain shirt and +1 heavy shield", "Chain Shirt", 2, "Shield, Heavy Metal", 1, {}, 2, 0},
        {"+1 chain shirt, ring of protection +2", "Chain Shirt", 1, nullptr, 0, {"Ring of Protection +2"}, 2, 2},
        {"+1 chain shirt and bracers of armour +3", "Chain Shirt", 1, nullptr, 0, {"Bracers of Armor +3"}, 2, 0},
    };
    const FactsTable armors(FactsFile(QStringLiteral("armor.csv")));
    const auto bonusOf = [&armors](const char* name) {
        const int row = int(armors.Column(QStringLiteral("name")).indexOf(QLatin1String(name)));
        return armors.Cell(row, QStringLiteral("armor_bonus")).toInt();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FCRef<DCharacter> fighter = Fighter(18, 14);
        ASSERT_NE(fighter, nullptr);
        const FCRef<DCustomMagicItemInfo> armor = MagicArms(false, QLatin1String(c.armor), c.armorBonus);
        ASSERT_NE(Wear(fighter.get(), armor.get()), nullptr);
        int worn = bonusOf(c.armor) + c.armorBonus;
        if (c.shield != nullptr) {
            const FCRef<DCustomMagicItemInfo> shield = MagicArms(true, QLatin1String(c.shield), c.shieldBonus);
            ASSERT_NE(Wear(fighter.get(), shield.get()), nullptr);
            worn += bonusOf(c.shield) + c.shieldBonus;
        }
        for (const char* item : c.items)
            ASSERT_NE(WearNamed(fighter.get(), QLatin1String(item)), nullptr) << item;
        const ArmorClass expected{10 + c.dexterity + worn + c.deflection, 10 + c.dexterity + c.deflection,
                                  10 + worn + c.deflection};
        EXPECT_EQ(FromEngine(fighter.get()), expected);
        EXPECT_EQ(FromXml(fighter.get()), expected);
        EXPECT_EQ(FromStatBlock(fighter.get()), expected);
    }
}

} // namespace

} // namespace bundled_armor_class_test
