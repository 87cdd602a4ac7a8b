// Character documents of older object versions, made by a writer of this test that lays the
// block out as each version did, and read with the repairs those versions need.
#include "tests/core-character/CharacterWorld.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DVariable.h"
#include "tests/common/ReportRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace character_old_version_test {

namespace {

using namespace world;

const QUuid kOldPsion = QUuid::fromString(QStringLiteral("{06F7B3B3-B2AD-40DA-80D7-147367284411}"));
const QUuid kTelepath = QUuid::fromString(QStringLiteral("{94EA6576-7106-4E71-8731-C94EC8897BF6}"));

// What the writer puts into an old document.
struct OldCharacter
{
    QUuid classGuid = kFighter;
    int constitution = 12;
    int constitutionEquip = 0;
    int historyHitPoints = 20;
    float historyLevel = 3.0f;
    int bonusModifyType = 4;
    bool racialSpell = false;
    // A second history entry of one fighter level with these hit points, when not negative.
    int secondHitPoints = -1;
    QString race = QStringLiteral("Elf.rac");
};

// Counts of the statistics of each version.
int Statistics(int v) { return v >= 22 ? 70 : v >= 14 ? 66 : v >= 11 ? 63 : v == 10 ? 62 : 61; }

void EmptyPointerContainer(Bytes& b) { b.I32(2).I32(0); }

void Byte(Bytes& b, char value) { b.Append(QByteArray(1, value)); }

// The race base as version v wrote it, empty.
void RaceBase(Bytes& b, int v)
{
    EmptyPointerContainer(b); // skills
    EmptyPointerContainer(b); // feats
    if (v > 3)
        EmptyPointerContainer(b); // available feats
    EmptyPointerContainer(b); // languages
    b.I32(0).Str(QStringLiteral("old.png")).Str(QString());
    EmptyPointerContainer(b); // attacks
    EmptyPointerContainer(b); // offense groups
    EmptyPointerContainer(b); // speeds
    if (v >= 23)
        b.I32(0); // allowed companions
}

void History(Bytes& b, int v, const OldCharacter& c, float level, int hitPoints)
{
    b.Object("DCharHistory").Guid(c.classGuid).F32(level).U32(0);
    if (v < 20)
        b.Guid(QUuid()); // the one further class, none
    b.I32(-1).I32(hitPoints).I32(12);
    if (v >= 19)
        b.I32(3).I32(7).I32(7).I32(6);
    if (v >= 20)
        b.I32(1).Guid(kRogue);
}

void CharacterClass(Bytes& b, int v, const OldCharacter& c)
{
    b.Object("DCharacterClass").Guid(c.classGuid).F32(3.0f).F32(2.0f).I32(0).I32(12).I32(0).I32(4).I32(1).I32(0);
    if (v <= 14) {
        // Ten spell levels of seven counts: spells per day 2 at level 1, else the defaults.
        for (int level = 0; level < 10; ++level)
            b.I32(level == 1 ? 2 : -1).I32(0).I32(0).I32(0).I32(0).I32(level == 1 ? 1 : 0).I32(0);
    } else {
        // The level read first, then the levels the rules fill in on loading, from the highest:
        // the world's fighter gets one spell a day and one to know at level 1, and Wisdom's
        // bonus spells at levels 1 to 4; Wisdom 18 reaches no 9th-level spell.
        b.I32(2).I32(10).Object("DSpellCasterLevelInfo").I32(1).I32(2).I32(0).I32(0).I32(0).I32(0).I32(1).I32(1).I32(-1);
        for (int level : {9, 8, 7, 6, 5, 4, 3, 2, 0})
            b.Object("DSpellCasterLevelInfo")
                .I32(level)
                .I32(level == 9                 ? -1
                     : level >= 2 && level <= 4 ? 1
                                                : 0)
                .I32(0)
                .I32(0)
                .I32(0)
                .I32(0)
                .I32(0)
                .I32(0)
                .I32(0);
    }
    // Highest level, bonus spell levels, caster flags (casts and knows).
    b.I32(4).I32(0).I32(3);
    Byte(b, 1);
    b.I32(2).I32(1).U32(0x20);
    if (v >= 15)
        b.I32(3).I32(2);
    if (v >= 19)
        b.I32(1);
    if (v >= 25)
        b.I32(1).Guid(fixture::kDynamicGroupShapes);
}

void Animal(Bytes& b, int v, int type, const QString& name)
{
    b.Object("DChosenAnimal").I32(kObjectTypeMonster).Guid(kSetCore).Str(QStringLiteral("Wolf.mon"));
    b.I32(type).Guid(kFighter);
    if (v >= 18)
        b.Str(name);
}

// A whole character document at object version v.
QByteArray OldDocument(int v, const OldCharacter& c = OldCharacter())
{
    Bytes b;
    b.U32(DCharacter::kMagicNumber).U32(0x00020000u | quint32(v)).Object("DCharacter");
    b.U32(0).Guid(kElfRaceClass);
    b.I32(kObjectTypeRace).Guid(kSetCore).Str(c.race);
    b.Str(QStringLiteral("Old Timer")).Str(QStringLiteral("Bo"));
    b.I32(2).I32(c.secondHitPoints < 0 ? 1 : 2);
    History(b, v, c, c.historyLevel, c.historyHitPoints);
    if (c.secondHitPoints >= 0)
        History(b, v, c, 1.0f, c.secondHitPoints);
    b.I32(2).I32(1);
    CharacterClass(b, v, c);
    b.F32(3.0f).F32(2.0f).I32(1).I32(1);
    for (int a = 0; a < kAbilityCount; ++a) {
        const int base = a == kAbilityConstitution ? c.constitution : 10 + a;
        b.I32(base).I32(a).I32(a == kAbilityConstitution ? c.constitutionEquip : 0).I32(0);
        if (v < 6)
            b.I32(a == kAbilityStrength ? 0x43 : 0).I32(a == kAbilityWisdom ? 1 : 0);
        b.I32(a * 2);
    }
    if (v >= 6) {
        b.I32(1).I32(DCharacter::PackAbilityEntry(kAbilityDexterity, 4, 1));
        b.I32(0);
    }
    // The spell caster level is the one the rules give the fighter's three levels.
    for (int s = 0; s < Statistics(v); ++s)
        b.I32(s == kStatSpellCasterLevel ? 3 : 100 + s);
    for (int s = 0; s < kRKStatCount; ++s)
        b.I32(s);
    b.I32(5);
    RaceBase(b, v);
    b.I32(1).I32(2).I32(30).I32(0).I32(400).I32(0);
    EmptyPointerContainer(b); // items
    b.I32(0).I32(0).I32(0).I32(0).I32(-1).I32(-1).I32(-1);
    // One bonus to every save (or to Reflex, or to Fortitude, in the oldest forms).
    b.I32(2).I32(1).Object("DMagicBonus").I32(3).I32(2).I32(c.bonusModifyType).Guid(QUuid());
    if (v >= 15)
        b.Guid(QUuid());
    b.I32(kItemRing);
    Byte(b, 1);
    b.F32(12.5f).I32(0);
    for (int array = 0; array < 3; ++array)
        EmptyPointerContainer(b);
    b.Guid(W(95));
    if (v >= 8)
        b.I32(0).I32(2).Object("DChosenDomain").Guid(kDomainFire).U32(0).Object("DChosenDomain").Guid(kDomainLaw).U32(8);
    else if (v >= 6)
        b.I32(2).Guid(kDomainFire).Guid(kDomainLaw);
    else
        b.Guid(kDomainFire).Guid(QUuid());
    if (v >= 2)
        b.Guid(fixture::kSchoolEvocation).I32(2).I32(1).Guid(kSchoolMinor);
    else
        b.I32(5).I32(6).I32(2).I32(7).I32(8);
    // Known spells: one the race grants (spell flag 1) when asked.
    if (c.racialSpell) {
        b.I32(2).I32(1).Object("DChosenSpell").Guid(fixture::kSpellLight).I32(1).Guid(c.classGuid).I32(-1);
        b.I32(1).U32(1).I32(0);
        if (v >= 15)
            b.I32(-1);
        if (v >= 27)
            b.I32(0);
    } else {
        EmptyPointerContainer(b);
    }
    EmptyPointerContainer(b); // prepared spells
    if (c.racialSpell)
        b.I32(2).I32(1).Object("DSpellCaster").Guid(c.classGuid).F32(2.0f).I32(2).I32(0).I32(-1).I32(0).I32(0);
    else
        EmptyPointerContainer(b);
    if (v >= 23) {
        b.I32(2).I32(1);
        Animal(b, v, kAnimalCompanion, QStringLiteral("Grey"));
    } else {
        Animal(b, v, kAnimalCompanion, QStringLiteral("Grey"));
        b.NullObject();
        Animal(b, v, kAnimalFamiliar, QStringLiteral("Hoot"));
        Animal(b, v, kAnimalSpecialMount, QStringLiteral("Dobbin"));
        b.NullObject();
        Animal(b, v, kAnimalFiendishServant, QStringLiteral("Imp"));
    }
    b.I32(1).Guid(kFighter).Guid(fixture::kCraftSkill);
    if (v >= 12)
        b.Guid(fixture::kSubSkillPottery);
    // Casts and knows spells as the rules find; its own portrait and sound, not the race's.
    b.U32(0x3).U32(DCharacter::kFlagCasts | DCharacter::kFlagKnowsSpells | DCharacter::kFlagOwnPortrait |
                   DCharacter::kFlagOwnSound);
    if (v >= 2)
        for (int t = 0; t < DCharacter::kTextCount; ++t)
            b.Str(QStringLiteral("text %1").arg(t));
    if (v >= 15) {
        b.I32(2).I32(2).Object("DVariable").I32(16).I32(6).Object("DVariable").I32(7).I32(9);
        b.Guid(kTelepath).Str(QStringLiteral("grey")).Str(QStringLiteral("blue"));
    }
    if (v >= 17)
        b.Guid(fixture::kWeaponLongsword);
    if (v >= 19) {
        b.I32(1).Guid(kTemplate);
        b.I32(2).I32(1).Object("DTemplateEffect").Guid(W(41)).Guid(kTemplate).I32(4).I32(1).I32(10);
        b.Guid(QUuid()).Guid(QUuid()).I32(2).I32(-1);
        Byte(b, 0);
    }
    return b;
}

class OldCharacterFile : public world::WorldTest
{
protected:
    DCharacter* Read(const QByteArray& bytes, bool headerOnly = false)
    {
        const QString path = mFolder + QStringLiteral("/Old.chr");
        if (!world::WriteFile(path, bytes))
            return nullptr;
        return DCharacter::CreateFromFile(FCString(path), headerOnly, nullptr);
    }
};

std::vector<int> ModifyTypes(DCharacter* c)
{
    std::vector<int> types;
    for (int i = 0; i < c->GetMagicBonusCount(); ++i)
        types.push_back(c->GetMagicBonusArray().GetAt(i)->GetModifyType());
    return types;
}

// The writer above at version 27 lays out what the program writes.
TEST_F(OldCharacterFile, TheTestWriterAgreesWithTheProgramAtTheCurrentVersion)
{
    const QByteArray bytes = OldDocument(27);
    FCRef<DCharacter> c(Read(bytes));
    ASSERT_NE(c.get(), nullptr);
    EXPECT_EQ(world::SaveBytes(*c.get()), bytes);
    EXPECT_TRUE(Reports().messages.isEmpty());
}

TEST_F(OldCharacterFile, EachVersionBranchReadsItsLayout)
{
    for (int v : {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27}) {
        SCOPED_TRACE(v);
        FCRef<DCharacter> c(Read(OldDocument(v)));
        ASSERT_NE(c.get(), nullptr);
        EXPECT_TRUE(c->GetIsComplete());
        EXPECT_EQ(c->GetLoadResult(), DCharacter::kLoadComplete);
        EXPECT_EQ(c->GetCharacterName(), QStringLiteral("Old Timer"));
        EXPECT_EQ(c->GetCurrencyAmount(kCoinGold), 30);

        // Abilities: the oldest documents packed the increases into two words per ability.
        EXPECT_EQ(c->GetAbilityStatBonus(kAbilityCharisma), 5);
        EXPECT_EQ(c->GetSkillBonus(kAbilityCharisma), 10);
        const FCArray<int> earned = c->GetEarnedAbilityStatByLevel();
        if (v < 6) {
            ASSERT_EQ(earned.GetSize(), 2);
            EXPECT_EQ(earned.GetAt(0), DCharacter::PackAbilityEntry(kAbilityStrength, 3, 1));
            EXPECT_EQ(earned.GetAt(1), DCharacter::PackAbilityEntry(kAbilityStrength, 2, 1));
            EXPECT_EQ(c->GetInherentAbilityStat(kAbilityWisdom), 1);
        } else {
            ASSERT_EQ(earned.GetSize(), 1);
            EXPECT_EQ(c->GetEarnedAbilityStat(kAbilityDexterity), 1);
        }

        // Only the statistics of the version; the others keep a new record's 0, but for the
        // magic save statistics the three bonuses made from the old one apply to.
        const int count = Statistics(v);
        EXPECT_EQ(c->GetCharacterStat(count - 1), 100 + count - 1);
        if (count < kCharStatCount) {
            EXPECT_EQ(c->GetCharacterStat(count), count == kStatMagicFortitude && v < 22 ? 2 : 0);
        }
        EXPECT_EQ(c->GetCharacterStat(kStatOldMagicSaves), v < 22 ? 0 : 113);

        // Domains: objects, a GUID array, or two GUIDs where a null one is none.
        EXPECT_EQ(c->GetNumDomains(), v < 6 ? 1 : 2);
        EXPECT_EQ(c->GetDomain(0), kDomainFire);
        if (v >= 6) {
            ASSERT_NE(c->GetChosenDomain(kDomainLaw), nullptr);
            EXPECT_EQ(c->GetChosenDomain(kDomainLaw)->HasDomainFlag(8), v >= 8);
        }

        // Schools and texts came with version 2.
        EXPECT_EQ(c->GetSchool(), v < 2 ? QUuid() : fixture::kSchoolEvocation);
        EXPECT_EQ(c->GetNumProhibitedSchools(), v < 2 ? 1 : 2);
        EXPECT_EQ(c->GetProhibitedSchoolCount(), v < 2 ? 0 : 1);
        EXPECT_EQ(c->GetText(4), v < 2 ? QString() : QStringLiteral("text 4"));

        // Companions: six slots, two of them empty, before version 23; names from 18.
        ASSERT_EQ(c->GetAnimalCount(), v < 23 ? 4 : 1);
        EXPECT_EQ(c->GetAnimalAtIndex(0)->GetAnimalName(), v < 18 ? QString() : QStringLiteral("Grey"));
        if (v < 23) {
            ASSERT_NE(c->GetAnimalAtIndex(3), nullptr);
            EXPECT_EQ(c->GetAnimalAtIndex(3)->GetAnimalType(), kAnimalFiendishServant);
        }
        EXPECT_EQ(c->GetAnimalAtIndex(0)->GetFileObject()->GetRelativeFilePath(), QStringLiteral("Wolf.mon"));

        // Extra class skills held no sub-skill before version 12.
        EXPECT_EQ(c->HasClassSkill(kFighter, fixture::kCraftSkill, v < 12 ? QUuid() : fixture::kSubSkillPottery), true);

        // Variables, discipline, hair and eyes from 15: before, the default variable 16.
        EXPECT_EQ(c->GetVariable(16), v < 15 ? 8 : 6);
        EXPECT_EQ(c->GetVariable(7), v < 15 ? 0 : 9);
        EXPECT_EQ(c->GetHairInfo(), v < 15 ? QString() : QStringLiteral("grey"));
        EXPECT_EQ(c->GetDeityWeapon(), v < 17 ? QUuid() : fixture::kWeaponLongsword);
        EXPECT_EQ(c->GetAppliedTemplateCount(), v < 19 ? 0 : 1);
        EXPECT_EQ(c->GetTemplateEffectArray().GetSize(), v < 19 ? 0 : 1);

        // One bonus to all saves became three before version 22.
        EXPECT_EQ(ModifyTypes(c.get()), v < 22 ? std::vector<int>({13, 14, 15}) : std::vector<int>({4}));

        // The history entry: one further class, the rolls rebuilt from its hit points before 24.
        DCharHistory* entry = c->GetHistoryAtPosition(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->GetSpecialClassCount(), 1);
        EXPECT_EQ(entry->GetSpecialClassGuid(0), v < 20 ? QUuid() : kRogue);
        EXPECT_EQ(entry->GetClassDescription(), v < 20 ? QStringLiteral("Fighter") : QStringLiteral("Fighter (Rog)"));
        ASSERT_EQ(entry->GetRollCount(), 3);
        const std::vector<int> rolls = {entry->GetRoll(0), entry->GetRoll(1), entry->GetRoll(2)};
        EXPECT_EQ(rolls, v < 24 ? std::vector<int>({5, 5, 4}) : std::vector<int>({7, 7, 6}));

        // The class: spell counts of ten fixed levels before 15, epic points from 15, spent
        // class skills from 19, feature groups from 25; old classes have atoned, which the
        // class features taken anew on loading use up.
        DCharacterClass* characterClass = c->GetClassAtPosition(0);
        ASSERT_NE(characterClass, nullptr);
        EXPECT_EQ(characterClass->GetSpellsPerDay(1), 2);
        EXPECT_EQ(characterClass->GetSpellsKnown(1), 1);
        EXPECT_EQ(characterClass->GetEpicBonusFeatPoints(), v < 15 ? 0 : 3);
        EXPECT_EQ(characterClass->GetSpentClassSkills(), v < 19 ? 0 : 1);
        EXPECT_EQ(characterClass->GetDynamicClassFeatureGroupCount(), v < 25 ? 0 : 1);
        EXPECT_FALSE(characterClass->hasAtoned());
        EXPECT_TRUE(characterClass->GetIsExClass());
        EXPECT_EQ(characterClass->GetPreviousLevel(), v < 15 ? 3.0f : 2.0f);

        // Every older document saves as the current version and reads back the same.
        const QByteArray saved = world::SaveBytes(*c.get());
        FCRef<DCharacter> again(Read(saved));
        ASSERT_NE(again.get(), nullptr);
        EXPECT_EQ(world::SaveBytes(*again.get()), saved);
    }
    EXPECT_TRUE(Reports().messages.isEmpty());
}

TEST_F(OldCharacterFile, OldestBonusFormsBecomeSingleSaves)
{
    const struct
    {
        int version;
        int modifyType;
        int expected;
    } cases[] = {{21, 1007000, 14}, {21, 1007001, 13}, {9, 9, 9}, {21, 12, 12}};
    for (const auto& [version, modifyType, expected] : cases) {
        OldCharacter old;
        old.bonusModifyType = modifyType;
        FCRef<DCharacter> c(Read(OldDocument(version, old)));
        ASSERT_NE(c.get(), nullptr);
        EXPECT_EQ(ModifyTypes(c.get()), std::vector<int>({expected}));
        EXPECT_TRUE(c->GetMagicBonusArray().GetAt(0)->GetIsApplied());
    }
}

TEST_F(OldCharacterFile, OldPsionicClassesBecomeThePsionBefore15)
{
    OldCharacter old;
    old.classGuid = kOldPsion;
    for (int v : {14, 15}) {
        FCRef<DCharacter> c(Read(OldDocument(v, old)));
        ASSERT_NE(c.get(), nullptr);
        const QUuid expected = v < 15 ? kClassPsion : kOldPsion;
        EXPECT_EQ(c->GetClassAtPosition(0)->GetClassGuid(), expected) << v;
        EXPECT_EQ(c->GetHistoryAtPosition(0)->GetClassGuid(), expected) << v;
        // Before 15 the old class names the discipline; from 15 the document does.
        EXPECT_EQ(c->GetDiscipline(), kTelepath) << v;
    }
    // Known spells of the old classes move to the psion up to version 16.
    old.racialSpell = true;
    FCRef<DCharacter> c(Read(OldDocument(16, old)));
    ASSERT_NE(c.get(), nullptr);
    DChosenSpell* spell = nullptr;
    c->GetKnownSpellSet();
    ASSERT_TRUE(c->GetNextKnownSpell(&spell));
    EXPECT_EQ(spell->GetCasterClassGuid(), kClassPsion);
}

TEST_F(OldCharacterFile, RacialSpellsCountForTheClassBefore27)
{
    OldCharacter old;
    old.racialSpell = true;
    for (int v : {26, 27}) {
        FCRef<DCharacter> c(Read(OldDocument(v, old)));
        ASSERT_NE(c.get(), nullptr);
        DCharacterClass* fighter = c->GetClassPointer(kFighter);
        DSpellCaster* racial = c->GetRaceSpellCaster(kFighter);
        ASSERT_NE(racial, nullptr);
        DChosenSpell* spell = nullptr;
        c->GetKnownSpellSet();
        ASSERT_TRUE(c->GetNextKnownSpell(&spell));
        EXPECT_EQ(spell->HasSpellFlag(1), v == 27) << v;
        EXPECT_EQ(fighter->GetBonusSpellLevels(), v < 27 ? 2 : 0) << v;
        EXPECT_EQ(fighter->GetSpellsKnown(1), v < 27 ? 2 : 1) << v;
        EXPECT_EQ(racial->GetSpellsKnown(1), v < 27 ? -1 : 0) << v;
        EXPECT_EQ(c->HasChangeFlag(DCharacter::kChangeKnownSpells), v < 27) << v;
    }
}

// Before version 8 an item's Constitution bonus was left out of the hit points: a full load
// asks whether to recompute them; a header-only load has nothing to ask about.
TEST_F(OldCharacterFile, ConstitutionItemsOfVersionsBefore8AreAskedAbout)
{
    // Constitution 12 + 2 + item 2 gives +3: a fighter level is worth 13, the entry holds 9.
    OldCharacter old;
    old.constitutionEquip = 2;
    old.secondHitPoints = 9;
    FCRef<DCharacter> header(Read(OldDocument(7, old), true));
    ASSERT_NE(header.get(), nullptr);
    EXPECT_TRUE(Reports().messages.isEmpty());
    Reports().answerNext(QMessageBox::No);
    FCRef<DCharacter> full(Read(OldDocument(7, old)));
    ASSERT_NE(full.get(), nullptr);
    ASSERT_EQ(full->GetHistoryCount(), 2);
    ASSERT_EQ(Reports().messages.size(), 1);
    EXPECT_EQ(Reports().messages[0].title, QStringLiteral("Warning"));
    EXPECT_TRUE(Reports().messages[0].text.startsWith(QStringLiteral("This is an older character with an item equipped")));
    EXPECT_EQ(Reports().messages[0].defaultButton, QMessageBox::Yes);

    // Hit points that match, a later version or no item: no question.
    Reports().messages.clear();
    old.secondHitPoints = 13;
    FCRef<DCharacter> matching(Read(OldDocument(7, old)));
    old.secondHitPoints = 9;
    FCRef<DCharacter> later(Read(OldDocument(8, old)));
    old.constitutionEquip = 0;
    FCRef<DCharacter> plain(Read(OldDocument(5, old)));
    EXPECT_TRUE(Reports().messages.isEmpty());
}

TEST_F(OldCharacterFile, MissingRaceOfAnOldDocument)
{
    OldCharacter old;
    old.race = QStringLiteral("monsters\\Gnome.rac");
    FCRef<DCharacter> header(Read(OldDocument(10, old), true));
    ASSERT_NE(header.get(), nullptr);
    EXPECT_EQ(header->GetLoadResult(), DCharacter::kLoadRaceMissing);
    EXPECT_TRUE(Reports().messages.isEmpty());
    FCRef<DCharacter> full(Read(OldDocument(10, old)));
    ASSERT_NE(full.get(), nullptr);
    EXPECT_EQ(full->GetLoadResult(), DCharacter::kLoadRaceMissing);
    EXPECT_EQ(full->GetCharacterName(), QStringLiteral("Old Timer"));
    ASSERT_EQ(Reports().messages.size(), 1);
    EXPECT_EQ(Reports().messages[0].text, full->GetRaceFileObject()->GetRelativeFilePath());
}

} // namespace

} // namespace character_old_version_test
