// The bundled bestiary beyond its blocks' numbers: the racial skill bonuses a monster race keeps
// when it is played, the weapons and armour the ready monsters carry, the true dragons' full
// attacks and qualities, and what the half-dragon template makes of a creature.
#include "tests/bundled-content/StagedWorld.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutputXML.h"
#include "System/FCObject.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <gtest/gtest.h>
#include <memory>

namespace monster_content_test {

namespace {

const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));
// The GUIDs of shipped rows are made from their kind and name in this namespace.
const QUuid kContentNamespace = QUuid::fromString(QStringLiteral("{6f1c2b0e-0d3a-4b5e-9c1f-7a2d4e8b9c30}"));

QUuid ContentGuid(const char* kind, const QString& name)
{
    return QUuid::createUuidV5(kContentNamespace, (QString::fromLatin1(kind) + QLatin1Char(':') + name.toLower()).toUtf8());
}


FCRef<DCharacter> Monster(const QString& file)
{
    DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(file), kSetFauna);
    return FCRef<DCharacter>(document != nullptr ? DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr)
                                                 : nullptr);
}

int RaceMod(DCharRaceBase* holder, const QString& skillName)
{
    FCPointerSet<DChosenSkill>& skills = holder->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor))
        if (skill != nullptr && QString(skill->GetSkillDescription()) == skillName)
            return skill->GetRaceMod();
    return 0;
}

// The natural attacks as "count kind dice", in the order of the creature's attack group (the
// first by default).
QStringList NaturalAttacks(DCharacter* creature, int routine = 0)
{
    QStringList texts;
    DOffenseGroup* group = creature->GetOffenseGroup(routine);
    for (int i = 0; group != nullptr && i < group->GetOffenseItemCount(); ++i) {
        DOffenseItem* entry = group->GetOffenseItem(i);
        const DAttackInfo* attack =
            entry->GetOffenseType() == DOffenseItem::kOffenseAttack ? creature->GetAttack(entry->GetOffenseId()) : nullptr;
        // The description leads with the count of two or more.
        static const QRegularExpression count(QStringLiteral("^\\d+ "));
        if (attack != nullptr)
            texts << QStringLiteral("%1 %2 %3d%4")
                         .arg(attack->GetOffenseCount())
                         .arg(QString(attack->GetAttackDescription()).remove(count))
                         .arg(attack->GetDamageDieCount())
                         .arg(attack->GetDamageDieId());
    }
    return texts;
}

// The special qualities of the race and of the applied template effects, as the Features page
// lists them.
QStringList Qualities(DCharacter* creature)
{
    QStringList texts;
    FCPointerArray<DSpecialQuality>& own = creature->GetRace()->GetSpecialQualityArray();
    for (int i = 0; i < own.GetSize(); ++i)
        texts << QString(own.GetAt(i)->GetDescription(0));
    for (int i = 0; i < creature->GetTemplateEffectArray().GetSize(); ++i)
        if (const FCRef<DSpecialQuality> made{creature->MakeSpecialQualityFromTemplateEffect(i)})
            texts << QString(made->GetDescription(0));
    return texts;
}

QStringList TemplateAttacks(DCharacter* creature)
{
    QStringList texts;
    for (int i = 0; i < creature->GetTemplateEffectArray().GetSize(); ++i)
        if (const FCRef<DSpecialAttack> made{creature->MakeSpecialAttackFromTemplateEffect(i)})
            texts << QString(made->GetDescription(0));
    return texts;
}

class MonsterContent : public StagedWorldTest
{
};

TEST_F(MonsterContent, MonsterRacesKeepTheirRacialSkillBonusesWhenPlayed)
{
    struct Case
    {
        const char* race;
        const char* skill;
        int bonus;
    } const cases[] = {
        // The rules' +4 on Bluff and Disguise.
        {"Doppelganger", "Bluff", 4},
        {"Doppelganger", "Disguise", 4},
        {"Doppelganger", "Listen", 0},
        // racial_traits.csv.
        {"Blue", "Move Silently", 4},
        {"Blue", "Ride", 4},
        // A swim speed gives +8 on Swim.
        {"Merfolk", "Swim", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race) + " " + c.skill);
        DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(QString::fromLatin1(c.race)), kSetFauna);
        ASSERT_NE(document, nullptr);
        // Played: the race alone, then a class level, as New Character does.
        FCRef<DCharacter> character(new DCharacter);
        DHandBook::SetupCharacterWithRace(character.get(), document);
        character->AddHistory(ContentGuid("class", QStringLiteral("Fighter")), 1.0f);
        DHandBook::CharacterSetup(character.get(), true);
        EXPECT_EQ(RaceMod(character.get(), QString::fromLatin1(c.skill)), c.bonus);
    }
}

TEST_F(MonsterContent, TheReadyOgreCarriesItsGreatclubAndJavelinAndIsProficientWithThem)
{
    FCRef<DCharacter> ogre = Monster(QStringLiteral("Ogre"));
    ASSERT_NE(ogre, nullptr);
    // Greatclub +8 melee (2d8+7) or javelin +1 ranged (1d8+5): two attack groups of one weapon each.
    ASSERT_EQ(ogre->GetOffenseGroupArray().GetSize(), 2);
    struct Expected
    {
        const char* weapon;
        const char* bonus;
        int dice, die, damage;
    } const expected[] = {{"Greatclub", "+8", 2, 8, 7}, {"Javelin", "+1", 1, 8, 5}};
    for (int group = 0; group < 2; ++group) {
        SCOPED_TRACE(expected[group].weapon);
        DOffenseGroup* offense = ogre->GetOffenseGroup(group);
        ASSERT_NE(offense, nullptr);
        ASSERT_EQ(offense->GetOffenseItemCount(), 1);
        DOffenseItem* entry = offense->GetOffenseItem(0);
        ASSERT_EQ(entry->GetOffenseType(), DOffenseItem::kOffenseWeapon);
        DChosenItem* item = ogre->GetItem(entry->GetOffenseId());
        ASSERT_NE(item, nullptr);
        auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(QString(weapon->GetItemName()), QString::fromLatin1(expected[group].weapon));
        EXPECT_TRUE(DHandBook::IsCharacterProfWithWeapon(ogre.get(), weapon, true, false));
        // Sized for the Large ogre.
        EXPECT_EQ(weapon->GetDamageDieCount(0), expected[group].dice);
        EXPECT_EQ(weapon->GetDamageDieId(0), expected[group].die);
        EXPECT_EQ(QString(DHandBook::BuildOffenseBonusString(ogre.get(), entry, nullptr)),
                  QString::fromLatin1(expected[group].bonus));
        EXPECT_EQ(DHandBook::GetWeaponDamageModifier(ogre.get(), entry), expected[group].damage);
    }
    // Its hide armour costs it nothing on the attack: it is proficient with it.
    ASSERT_NE(ogre->GetRace(), nullptr);
    EXPECT_TRUE(ogre->GetRace()->HasRaceFlag(DRace::kFlagArmorMedium));
    // The stat block's attack is the first group's: the greatclub, not a bare +4 melee.
    QString xml;
    QTextStream stream(&xml);
    writeCharacterXML(ogre.get(), stream, FCString(), 0, false);
    stream.flush();
    const qsizetype weapons = xml.indexOf(QStringLiteral("<weapons>"));
    ASSERT_GE(weapons, 0);
    const QString first = xml.mid(weapons, xml.indexOf(QStringLiteral("</weapons>"), weapons) - weapons).simplified();
    EXPECT_TRUE(first.contains(QStringLiteral("Greatclub")) && first.contains(QStringLiteral("<bonus>+8</bonus>")))
        << first.toStdString();
}

TEST_F(MonsterContent, TrueDragonsHaveTheirFullAttackAndQualitiesBySize)
{
    struct Case
    {
        const char* file;
        QStringList attacks;
        const char* claws;
    } const cases[] = {
        // Tiny, bite +6.
        {"Dragon, Black, Wyrmling", {"1 Bite 1d4", "2 Claw 1d3"}, "+1"},
        // Medium, bite +12.
        {"Dragon, Black, Young", {"1 Bite 1d8", "2 Claw 1d6", "2 Wing 1d4"}, "+7"},
        // Large, bite +19.
        {"Dragon, Red, Young", {"1 Bite 2d6", "2 Claw 1d8", "2 Wing 1d6", "1 Tail slap 1d8"}, "+14"},
        // Huge, bite +27.
        {"Dragon, Red, Young Adult", {"1 Bite 2d8", "2 Claw 2d6", "2 Wing 1d8", "1 Tail slap 2d6"}, "+22"},
        // Colossal, bite +51.
        {"Dragon, Gold, Great Wyrm", {"1 Bite 4d8", "2 Claw 4d6", "2 Wing 2d8", "1 Tail slap 4d6"}, "+46"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FCRef<DCharacter> dragon = Monster(QString::fromLatin1(c.file));
        ASSERT_NE(dragon, nullptr);
        EXPECT_EQ(NaturalAttacks(dragon.get()), c.attacks);
        // The bite is the block's bonus; the claws are secondary, 5 lower.
        DOffenseGroup* group = dragon->GetOffenseGroup(0);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(QString(DHandBook::BuildOffenseBonusString(dragon.get(), group->GetOffenseItem(1), nullptr)),
                  QString::fromLatin1(c.claws));
        const QStringList qualities = Qualities(dragon.get());
        for (const char* quality :
             {"Blindsense 60 ft.", "Darkvision 120 ft.", "Immunity to sleep and paralysis", "Low-light vision"})
            EXPECT_TRUE(qualities.contains(QString::fromLatin1(quality))) << quality;
    }
    // The colour's own immunity stays beside them.
    FCRef<DCharacter> black = Monster(QStringLiteral("Dragon, Black, Young"));
    ASSERT_NE(black, nullptr);
    EXPECT_TRUE(Qualities(black.get()).contains(QStringLiteral("Immunity to acid")));
}

TEST_F(MonsterContent, AHalfDragonTrollBreathesFliesAndBitesAsTheRulesSay)
{
    FCRef<DCharacter> troll = Monster(QStringLiteral("Troll"));
    ASSERT_NE(troll, nullptr);
    const QUuid redHalfDragon = ContentGuid("template", QStringLiteral("Half Dragon (Red)"));
    ASSERT_TRUE(DHandBook::ApplyTemplate(troll.get(), redHalfDragon));

    // Its type is a dragon's.
    EXPECT_EQ(troll->GetRaceClassGuid(true), ContentGuid("class", QStringLiteral("Dragon")));
    // Large: wings, twice its land speed of 30 ft., average.
    const DChosenSpeed* fly = troll->GetSpeedPointer(4);
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->GetSpeedValue(), 60);
    EXPECT_EQ(fly->GetSpeedModId(), 4);
    // 6d8, DC 10 + 3 (half its 6 hit dice) + 7 (Constitution 23 + 2).
    EXPECT_EQ(TemplateAttacks(troll.get()), QStringList{QStringLiteral("Breath weapon (cone of fire) 6d8 (DC 20)")});
    // A Large half-dragon bites for 1d8 and claws for 1d6: the troll's 1d6 bite gives way, its
    // claws of 1d6 stay.
    EXPECT_EQ(NaturalAttacks(troll.get()), (QStringList{QStringLiteral("2 Claw 1d6"), QStringLiteral("1 Bite 1d8")}));
    const QStringList qualities = Qualities(troll.get());
    EXPECT_TRUE(qualities.contains(QStringLiteral("Immunity to fire"))) << qualities.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(qualities.contains(QStringLiteral("Immunity to sleep and paralysis")));
    // Its own darkvision of 90 ft. is better than the template's.
    EXPECT_FALSE(qualities.contains(QStringLiteral("Darkvision 60 ft.")));

    // Taken off, the troll is a troll again.
    ASSERT_TRUE(troll->RemoveTemplate(redHalfDragon));
    EXPECT_EQ(troll->GetSpeedPointer(4), nullptr);
    EXPECT_EQ(NaturalAttacks(troll.get()), (QStringList{QStringLiteral("2 Claw 1d6"), QStringLiteral("1 Bite 1d6")}));
}

TEST_F(MonsterContent, AMediumHalfDragonGetsBiteAndClawsButNoWings)
{
    FCRef<DCharacter> orc = Monster(QStringLiteral("Orc, 1st-Level Warrior"));
    ASSERT_NE(orc, nullptr);
    ASSERT_TRUE(DHandBook::ApplyTemplate(orc.get(), ContentGuid("template", QStringLiteral("Half Dragon (Black)"))));
    EXPECT_EQ(orc->GetSpeedPointer(4), nullptr);
    // The bite beside its falchion, as a secondary attack; both hands hold the falchion, so the
    // claws come in a routine of their own with the bite.
    const QStringList attacks = NaturalAttacks(orc.get());
    EXPECT_EQ(attacks, QStringList{QStringLiteral("1 Bite 1d6")});
    QStringList clawing;
    for (int routine = 1; routine < orc->GetOffenseGroupArray().GetSize() && clawing.isEmpty(); ++routine)
        if (NaturalAttacks(orc.get(), routine).contains(QStringLiteral("2 Claw 1d4")))
            clawing = NaturalAttacks(orc.get(), routine);
    EXPECT_EQ(clawing, (QStringList{QStringLiteral("2 Claw 1d4"), QStringLiteral("1 Bite 1d6")}));
    // 1 hit die, Constitution 12 + 2: DC 10 + 0 + 2.
    EXPECT_EQ(TemplateAttacks(orc.get()), QStringList{QStringLiteral("Breath weapon (line of acid) 6d8 (DC 12)")});
}

} // namespace

} // namespace monster_content_test
