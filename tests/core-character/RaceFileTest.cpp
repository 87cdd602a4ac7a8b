/*
 * Covers the race file format end to end. A fully filled race is saved, read back field by field,
 * and saved again to the same bytes. A hand-built byte image (RaceBytes) pins the layout of each
 * field by object version. Header-only reads stop after the category, and foreign, damaged,
 * cut-short or missing files are refused. Older versions are checked for the fields they lack and
 * for the repairs the reader makes to natural armour, numbered special qualities, companion flags
 * and psionic ranks. The last tests cover file objects that load races on demand, the race combo
 * list filled from header reads, and the core races of a staged install.
 */
#include "tests/core-character/CharacterFixture.h"

#include "tests/common/FileSizeLimit.h"
#include "tests/common/ReportRecorder.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/odbc/Connection.h"
#include "core/odbc/Statement.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpell.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

namespace race_file_test {

namespace {

using fixture::G;

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so a missing file compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One byte, 1 or 0, the form a boolean takes in the byte image.
QByteArray Bool(bool value) { return QByteArray(1, value ? '\1' : '\0'); }

FCRef<DTargetData> Target(int targetLong, qint16 kind, int extra, const QUuid& sub)
{
    // Sets all four target fields at once, for the familiar bonus and the companion restriction
    // below.
    FCRef<DTargetData> target(new DTargetData);
    target->SetTargetLong(targetLong);
    target->SetTargetShort(kind);
    target->SetExtraData(extra);
    target->SetTargetSubGuid(sub);
    return target;
}

// A race with something in every field that the file keeps.
FCRef<DRace> SampleRace()
{
    FCRef<DRace> race(new DRace);
    race->SetRaceName(FCString("Sample"));
    race->SetSizeId(4);
    race->SetRaceClassGuid(kHumanoid);
    // Two sub-types, so the count read back is 2 and HasSubType(20) finds the second.
    race->AddSubType(9);
    race->AddSubType(20);
    race->SetSizeDirectionId(1);
    // A fractional hit-die count checks that the value comes back as the same float.
    race->SetHitDieCount(2.5f);
    race->AddRaceFlag(DRace::kFlagArmorLight | DRace::kFlagShield);
    race->SetChallengeRating(0.5f);
    race->AddRole(1);
    race->SetRaceCategoryId(1);
    race->SetRaceFamilyId(2);
    for (int i = 0; i < kAbilityCount; ++i)
        race->SetAbility(i, 8 + i);
    race->SetNoAbility(kAbilityCharisma, true);
    race->SetNaturalAC(2);
    // A bonus of type 5 worth 1; GetArmorClassBonusOfType(5) finds it after the read.
    FCRef<DArmorClassBonus> deflection(new DArmorClassBonus(5, 1));
    race->AddArmorClassBonus(deflection.get());
    race->SetSaveBonus(0, 1);
    race->SetSaveBonus(2, 2);
    race->SetHasGoodSaves(1, true);
    race->SetBaseSkillPoints(2);
    race->SetExtraSkillPointsFirstLevel(4);
    race->SetExtraSkillPointsPerLevel(1);
    race->SetExtraFeatPointsFirstLevel(1);
    race->SetExtraFeatPointsPerLevel(3);

    FCRef<DChosenSkill> skill(new DChosenSkill(fixture::kSkillClimb, QUuid()));
    skill->SetRaceMod(2);
    race->AddSkill(skill.get());
    FCRef<DChosenFeat> feat(new DChosenFeat(fixture::kFeatAlertness, QUuid(), QUuid(), QUuid()));
    race->AddFeat(feat.get());
    FCRef<DChosenLanguage> language(new DChosenLanguage(fixture::kCommonLanguage));
    race->AddLanguage(language.get());
    FCRef<DChosenSpeed> speed(new DChosenSpeed);
    speed->SetSpeedId(DChosenSpeed::kLandSpeed);
    speed->SetSpeedValue(20);
    race->AddSpeed(speed.get());
    race->AddAllowedCompanion(1);
    race->AddAllowedCompanion(3);
    race->SetPortraitName(FCString("dwarf.png"));
    race->SetSoundName(FCString("dwarf.wav"));

    race->AddAvailableLanguage(G(38));
    race->AddAvailableLanguage(G(60));
    // Two advance rows; the read checks size 5 of the second.
    const FCRef<DRaceAdvance> rows[] = {FCRef<DRaceAdvance>(new DRaceAdvance(1, 3, 4)),
                                        FCRef<DRaceAdvance>(new DRaceAdvance(4, 8, 5))};
    for (const FCRef<DRaceAdvance>& row : rows)
        race->AddAdvance(row.get());
    race->AddClimate(2);
    race->SetAlignmentModId(1);
    race->SetAlignmentId(17);
    race->SetRaceSizeStat(kRaceFaceWidth, 5.0f);
    race->SetRaceSizeStat(kRaceFaceLength, 5.0f);
    race->SetRaceSizeStat(kRaceReach, 10.0f);
    // Coins get type 3 with data 50, items only a type, so both halves of a treasure pair are
    // written.
    race->SetTreasureType(kRaceTreasureCoins, 3);
    race->SetTreasureData(kRaceTreasureCoins, 50);
    race->SetTreasureType(kRaceTreasureItems, 2);

    // One special attack of each kind (plain, spells, spell-caster), so all three are stored and
    // come back with their attack types.
    FCRef<DSpecialAttack> breath(new DSpecialAttack);
    breath->SetAttackId(fixture::kSpecialBreath);
    breath->SetParam(0, 2);
    breath->SetParam(1, 6);
    race->AddSpecialAttack(breath.get());
    FCRef<DSpecialAttackSpells> spells(new DSpecialAttackSpells);
    spells->SetAttackId(G(61));
    FCRef<DSpell> light(new DSpell(fixture::kSpellLight, 0));
    spells->AddSpell(light.get());
    race->AddSpecialAttack(spells.get());
    FCRef<DSpecialAttackSpellCaster> caster(new DSpecialAttackSpellCaster);
    caster->SetAttackId(G(62));
    caster->SetCasterClassGuid(fixture::kWizardClass);
    caster->SetCasterLevel(5);
    race->AddSpecialAttack(caster.get());
    race->AddSpecialQuality(fixture::kSpecialDarkvision, 60, 0, 0);
    race->AddRaceFeature(FCString("Stability"));
    for (int i = 0; i < kAgeTypeCount; ++i)
        race->SetStartAge(i, QList<int>{40, 125, 188, 250}[i]);
    race->SetMaxAgeMod(2, 100);
    // Gender 1 gets height 43 and weight 130 - 30 = 100, so the weight of 100 read back proves the
    // second slot was kept apart from the first.
    for (int gender = 0; gender < 2; ++gender) {
        race->SetStartHeight(gender, 45 - 2 * gender);
        race->SetStartWeight(gender, 130 - 30 * gender);
        race->SetHeightMod(gender, 2, 4);
        race->SetWeightMod(gender, 2, 6);
    }
    FCRef<DFamiliarBonus> bonus(new DFamiliarBonus);
    bonus->SetBonusType(DFamiliarBonus::kBonusSkill);
    bonus->SetBonus(3);
    // Extra data -1 with the climb skill's GUID: the familiar bonus targets that skill, and the
    // read checks the GUID.
    FCRef<DTargetData> skillTarget(Target(0, 0, -1, QUuid()));
    skillTarget->SetTargetGuid(fixture::kSkillClimb);
    bonus->SetTargetData(skillTarget.get());
    race->AddFamiliarBonus(bonus.get());
    race->AddWeaponProf(fixture::kWeaponLongsword);
    race->AddAvailableGod(G(63));
    for (int i = 0; i < DRace::kRaceTextCount; ++i)
        race->SetRaceText(i, FCString(QStringLiteral("Text %1 \u00e9").arg(i)));
    race->SetLevelAdjustment(1);
    race->SetFavoredClass(fixture::kWizardClass);
    race->SetFavoredClassSchool(fixture::kSchoolEvocation);
    race->SetAdvanceClass(kClassCommoner);
    // One restriction of kind 1 with extra data 5.
    FCRef<DTargetData> restriction(Target(0, 1, 5, QUuid()));
    race->AddCompanionRestriction(restriction.get());
    return race;
}

// The shared block with empty collections, as a file of that object version holds it.
QByteArray BaseBlock(int version, const QList<int>& companions)
{
    Bytes b;
    // Each object array is a stored mode, then a count: here mode 2 and count 0, the same pair
    // that ArraysOfAnyStoredModeHoldTheirObjects rewrites.
    b.I32(2).I32(0).I32(2).I32(0); // skills, feats
    // Version 4 added the feats the race offers; older blocks go straight on to languages.
    if (version >= 4)
        b.I32(2).I32(0); // feats the race offers
    b.I32(2).I32(0); // languages
    // The portrait in the shared block is base.png; the later race.png in the file overrides it on
    // read.
    b.I32(0).Str(QStringLiteral("base.png")).Str(QString());
    b.I32(2).I32(0).I32(2).I32(0).I32(2).I32(0); // attacks, offense groups, speeds
    // Version 23 added the companions to the block, stored as a count followed by the ids.
    if (version >= 23) {
        b.I32(qint32(companions.size()));
        for (int companion : companions)
            b.I32(companion);
    }
    return b;
}

// A race file of an object version, assembled as the layout of that version gives it.
struct RaceBytes
{
    int version = 27;
    // Written into the header as given; the version-22 test sets extra bits here to see them
    // converted.
    unsigned flags = 0x100;
    // From version 11 this is a bonus object, before that a bare integer.
    int naturalArmor = 4;
    // Numbered special qualities, written only by versions before 18.
    QList<int> oldQualities;
    // Companion ids, written into the generated block from version 23.
    QList<int> companions;
    QByteArray base; // the shared block; empty: BaseBlock of the version

    QByteArray Header() const
    {
        Bytes b;
        // The version word is 0x00020000 OR'd with the version, so 27 gives 0x0002001B, the value
        // the writer itself puts out.
        b.U32(DRace::kMagicNumber).U32(0x00020000u | unsigned(version)).Object("DRace");
        // The stored name Stored is ignored on read, which takes the name from the file name. Then
        // come size 4, the humanoid class, a sub-type count of 1 with 20, and direction 1.
        b.Str(QStringLiteral("Stored")).I32(4).Guid(kHumanoid).I32(1).I32(20);
        // Hit dice 2.0, maximum 8.0, the flags, challenge rating 0.5, one role 3, and category 1,
        // the last field a header-only read takes.
        b.I32(1).F32(2.0f).F32(8.0f).U32(flags).F32(0.5f).I32(1).I32(3).I32(1);
        return b;
    }

    QByteArray File() const
    {
        Bytes b;
        // Everything after the header, in the order the reader takes it; each version branch adds
        // the field that version brought in.
        b.Append(Header()).I32(2);
        // Each ability is a none-flag byte and a value; only index 5 is flagged, and the values
        // run up from 10.
        for (int i = 0; i < kAbilityCount; ++i)
            b.Append(Bool(i == 5)).I32(10 + i);
        // From version 11 natural armour is an object array (mode 0, count 1) holding one
        // DArmorClassBonus of type 12 with the value. Before that it is a bare integer, which
        // AVersionTenNaturalArmorBecomesABonus shows is turned into that bonus on read.
        if (version >= 11)
            b.I32(0).I32(1).Object("DArmorClassBonus").I32(12).I32(naturalArmor);
        else
            b.I32(naturalArmor);
        // Three saves, each a bonus (its own index here) and a good-save flag, with only save 1
        // good.
        for (int i = 0; i < 3; ++i)
            b.I32(i).Append(Bool(i == 1));
        b.I32(2).I32(4).I32(1).I32(1).I32(0);
        // A non-empty base replaces the generated block, so a test can splice in one produced by
        // the real writer.
        b.Append(base.isEmpty() ? BaseBlock(version, companions) : base);
        b.I32(1).Guid(G(38));
        // The advance rows: mode 2, count 1, one DRaceAdvance. This exact run of bytes is what
        // ArraysOfAnyStoredModeHoldTheirObjects looks up and rewrites.
        b.I32(2).I32(1).Object("DRaceAdvance").I32(1).I32(8).I32(5);
        b.I32(1).I32(2);
        b.I32(1).I32(17);
        // Face width, face length and reach.
        b.F32(5.0f).F32(5.0f).F32(10.0f);
        // Three treasure pairs of type and data, coins first with type 3 and data 50.
        b.I32(3).I32(50).I32(1).I32(0).I32(1).I32(0);
        b.I32(2).I32(0);
        // From version 18 special qualities are objects naming darkvision by GUID with params 60,
        // 0, 0. Earlier files store numbered ids, which the reader looks up in the database.
        if (version >= 18) {
            b.I32(2).I32(1).Object("DSpecialQuality").Guid(fixture::kSpecialDarkvision).I32(60).I32(0).I32(0);
        } else {
            b.I32(qint32(oldQualities.size()));
            for (int id : oldQualities)
                b.I32(id);
        }
        b.I32(1).Str(QStringLiteral("Stability"));
        b.I32(40).I32(125).I32(188).I32(250);
        // Height, weight, height die and weight die, repeated for three entries.
        for (int gender = 0; gender < 3; ++gender)
            b.I32(45).I32(130).I32(2).I32(4).I32(2).I32(6);
        b.I32(2).I32(0).I32(0).I32(0);
        // Seven race texts, Text 0 to Text 6; the version tests check the last.
        for (int i = 0; i < 7; ++i)
            b.Str(QStringLiteral("Text %1").arg(i));
        // The later portrait copy, the one the race keeps.
        b.Str(QStringLiteral("race.png"));
        // Level adjustment 1 exists after version 6, so the version-6 case reads it as 0.
        if (version > 6)
            b.I32(1);
        // Favored class and school exist after version 8.
        if (version > 8)
            b.Guid(fixture::kWizardClass).Guid(QUuid());
        // The maximum age die 2d100 exists after version 10; older cases keep 0d4.
        if (version > 10)
            b.I32(2).I32(100);
        // The advance class exists after version 16.
        if (version > 16)
            b.Guid(kClassCommoner);
        // From version 21, companion restrictions: mode 2, one DTargetData with empty GUIDs and
        // extra data 5.
        if (version >= 21)
            b.I32(2).I32(1).Object("DTargetData").Guid(QUuid()).Guid(QUuid()).I32(5);
        return b;
    }
};

class RaceFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        // Every case needs the character database, for lookups during reads, and a fresh temporary
        // folder.
        ASSERT_TRUE(CharacterDatabaseReady(&why)) << why.toStdString();
        ASSERT_TRUE(mDir.isValid());
    }

    QString path(const QString& name) const { return mDir.filePath(name); }

    // The race read from bytes written to a file, or null.
    FCRef<DRace> Read(const QByteArray& bytes, bool headerOnly = false, const QString& name = QStringLiteral("case.rac"))
    {
        // A failed write is reported, but the read still runs, so the failure shows in two places.
        EXPECT_TRUE(WriteBytes(path(name), bytes));
        return FCRef<DRace>(DRace::CreateFromFile(FCString(path(name)), headerOnly));
    }

    QTemporaryDir mDir;
};

TEST_F(RaceFile, ReadsBackEveryFieldAndWritesTheSameBytesAgain)
{
    FCRef<DRace> race(SampleRace());
    // The file name gives the race name Sample, which the header check below expects.
    ASSERT_TRUE(race->SaveToFile(FCString(path(QStringLiteral("Sample.rac")))));
    const QByteArray saved = ReadBytes(path(QStringLiteral("Sample.rac")));
    // The file begins with the magic, the version word with 27 (0x1B) in its low half, the DRace
    // root and the name.
    ASSERT_TRUE(saved.startsWith(Bytes().U32(0x01010101).U32(0x0002001B).Object("DRace").Str(QStringLiteral("Sample")).data()));

    // A complete read; every field set in SampleRace is checked below.
    FCRef<DRace> read(DRace::CreateFromFile(FCString(path(QStringLiteral("Sample.rac"))), false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRaceName(), QStringLiteral("Sample"));
    EXPECT_EQ(read->GetSizeId(), 4);
    EXPECT_EQ(read->GetRaceClassGuid(), kHumanoid);
    EXPECT_EQ(read->GetSubTypeArray().GetSize(), 2);
    EXPECT_TRUE(read->HasSubType(20));
    EXPECT_EQ(read->GetSizeDirectionId(), 1);
    EXPECT_EQ(read->GetHitDieCount(), 2.5f);
    EXPECT_EQ(read->GetMaxHitDieCount(), 8.0f);
    EXPECT_EQ(read->GetRaceFlags(), DRace::kFlagArmorLight | DRace::kFlagShield);
    EXPECT_EQ(read->GetChallengeRating(), 0.5f);
    EXPECT_TRUE(read->HasRole(1));
    EXPECT_EQ(read->GetRaceCategoryId(), 1);
    EXPECT_EQ(read->GetRaceFamilyId(), 2);
    EXPECT_EQ(read->GetAbility(kAbilityConstitution), 10);
    EXPECT_TRUE(read->GetNoAbility(kAbilityCharisma));
    EXPECT_FALSE(read->GetNoAbility(kAbilityWisdom));
    EXPECT_EQ(read->GetNaturalAC(), 2);
    EXPECT_EQ(read->GetArmorClassBonusOfType(5)->GetBonus(), 1);
    EXPECT_EQ(read->GetSaveBonus(2), 2);
    EXPECT_TRUE(read->GetHasGoodSaves(1));
    EXPECT_EQ(read->GetExtraSkillPointsFirstLevel(), 4);
    EXPECT_EQ(read->GetExtraFeatPointsPerLevel(), 3);
    EXPECT_NE(read->GetSkillPointer(fixture::kSkillClimb, QUuid()), nullptr);
    EXPECT_NE(read->GetLanguagePointer(fixture::kCommonLanguage), nullptr);
    EXPECT_EQ(read->GetBaseSpeedPointer()->GetSpeedValue(), 20);
    EXPECT_EQ(read->GetAllowedCompanionCount(), 2);
    EXPECT_EQ(read->GetPortraitName(), QStringLiteral("dwarf.png"));
    EXPECT_EQ(read->GetSoundName(), QStringLiteral("dwarf.wav"));
    EXPECT_TRUE(read->HasAvailableLanguage(G(60)));
    ASSERT_EQ(read->GetAdvanceArray().GetSize(), 2);
    EXPECT_EQ(read->GetAdvanceArray().GetAt(1)->GetSizeId(), 5);
    EXPECT_TRUE(read->HasClimate(2));
    EXPECT_EQ(read->GetAlignmentId(), 17);
    EXPECT_EQ(read->GetRaceSizeStat(kRaceReach), 10.0f);
    EXPECT_EQ(read->GetTreasureData(kRaceTreasureCoins), 50);
    ASSERT_EQ(read->GetSpecialAttackArray().GetSize(), 3);
    EXPECT_EQ(read->GetSpecialAttack(G(61))->GetAttackType(), DSpecialAttack::kAttackSpells);
    EXPECT_EQ(read->GetSpecialAttack(G(62))->GetAttackType(), DSpecialAttack::kAttackSpellCaster);
    EXPECT_EQ(read->GetSpecialQuality(fixture::kSpecialDarkvision)->GetParam(0), 60);
    EXPECT_EQ(read->GetRaceFeatureArray().GetAt(0), QStringLiteral("Stability"));
    EXPECT_EQ(read->GetStartAge(kAgeVenerable), 250);
    EXPECT_EQ(read->GetStartWeight(1), 100);
    EXPECT_EQ(read->GetHeightMod(1), DDieData(2, 4));
    EXPECT_EQ(read->GetMaxAgeMod(), DDieData(2, 100));
    ASSERT_EQ(read->GetFamiliarBonusArray().GetSize(), 1);
    EXPECT_EQ(read->GetFamiliarBonusArray().GetAt(0)->GetTargetData()->GetTargetGuid(), fixture::kSkillClimb);
    EXPECT_TRUE(read->HasWeaponProf(fixture::kWeaponLongsword));
    EXPECT_TRUE(read->HasAvailableGod(G(63)));
    EXPECT_EQ(read->GetRaceText(6), QStringLiteral("Text 6 \u00e9"));
    EXPECT_EQ(read->GetLevelAdjustment(), 1);
    EXPECT_EQ(read->GetFavoredClass(), fixture::kWizardClass);
    EXPECT_EQ(read->GetFavoredClassSchool(), fixture::kSchoolEvocation);
    EXPECT_EQ(read->GetAdvanceClass(), kClassCommoner);
    ASSERT_EQ(read->GetCompanionRestrictionArray().GetSize(), 1);
    EXPECT_EQ(read->GetCompanionRestrictionArray().GetAt(0)->GetExtraData(), 5);

    ASSERT_TRUE(read->SaveToFile(FCString(path(QStringLiteral("Again.rac")))));
    EXPECT_EQ(read->GetRaceName(), QStringLiteral("Again"));
    QByteArray again = ReadBytes(path(QStringLiteral("Again.rac")));
    EXPECT_EQ(again, saved);
}

TEST_F(RaceFile, TheLayoutOfEachFieldIsTheDocumentedOne)
{
    // Bytes assembled field by field read into a race that writes them back unchanged.
    const QByteArray bytes = RaceBytes{}.File();
    // The name Stored.rac is used so that saving keeps the name that Header wrote, and the bytes
    // can match.
    FCRef<DRace> race(Read(bytes, false, QStringLiteral("Stored.rac")));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetPortraitName(), QStringLiteral("race.png")); // the later copy wins
    EXPECT_EQ(race->GetNaturalAC(), 4);
    ASSERT_TRUE(race->SaveToFile(FCString(path(QStringLiteral("Stored.rac")))));
    QByteArray saved = ReadBytes(path(QStringLiteral("Stored.rac")));
    // The shared block is written with the portrait the race holds now.
    QByteArray expected = bytes;
    // Swapping the whole BaseBlock run, rather than the string alone, leaves the later race.png
    // copy where it is.
    expected.replace(BaseBlock(27, {}), BaseBlock(27, {}).replace(Bytes().Str(QStringLiteral("base.png")).data(),
                                                                  Bytes().Str(QStringLiteral("race.png")).data()));
    EXPECT_EQ(saved, expected);
}

TEST_F(RaceFile, TheNameIsTheFileNameUpToItsFirstDot)
{
    const struct
    {
        const char* file;
        const char* name;
    } cases[] = {{"Half Orc.rac", "Half Orc"}, {"Mr. Bones.rac", "Mr"}, {"plain", "plain"}, {".rac", ""}};
    for (const auto& c : cases) {
        FCRef<DRace> race(SampleRace());
        race->SetRaceName(FCString("Whatever"));
        const QString file = path(QString::fromUtf8(c.file));
        ASSERT_TRUE(race->SaveToFile(FCString(file))) << c.file;
        // Saving renames the race at once, not only the copy read back later.
        EXPECT_EQ(race->GetRaceName(), QString::fromUtf8(c.name)) << c.file;
        FCRef<DRace> read(DRace::CreateFromFile(FCString(file), false));
        ASSERT_NE(read, nullptr) << c.file;
        EXPECT_EQ(read->GetRaceName(), QString::fromUtf8(c.name)) << c.file;
    }
    // Both kinds of separator are accepted, and a dot in a folder name does not cut the name.
    EXPECT_EQ(DRace::BaseNameFromPath(FCString("Races\\Sub\\Wood Elf.rac")), QStringLiteral("Wood Elf"));
    EXPECT_EQ(DRace::BaseNameFromPath(FCString("/a.b/Gnome.rac")), QStringLiteral("Gnome"));
}

TEST_F(RaceFile, AHeaderOnlyReadStopsAfterTheCategory)
{
    const RaceBytes layout;
    // The header alone is all a header-only read needs; a complete read of it fails.
    FCRef<DRace> header(Read(layout.Header(), true));
    ASSERT_NE(header, nullptr);
    // The name comes from the file case.rac, not from the stored Stored.
    EXPECT_EQ(header->GetRaceName(), QStringLiteral("case"));
    EXPECT_EQ(header->GetSizeId(), 4);
    EXPECT_EQ(header->GetRaceClassGuid(), kHumanoid);
    EXPECT_TRUE(header->HasSubType(20));
    EXPECT_EQ(header->GetSizeDirectionId(), 1);
    EXPECT_EQ(header->GetHitDieCount(), 2.0f);
    EXPECT_EQ(header->GetMaxHitDieCount(), 8.0f);
    EXPECT_EQ(header->GetRaceFlags(), 0x100u);
    EXPECT_EQ(header->GetChallengeRating(), 0.5f);
    EXPECT_TRUE(header->HasRole(3));
    EXPECT_EQ(header->GetRaceCategoryId(), 1);
    // A complete read of the header alone runs out of bytes; a header-only read one byte short
    // fails too.
    EXPECT_EQ(Read(layout.Header(), false), nullptr);
    EXPECT_EQ(Read(layout.Header().chopped(1), true), nullptr);

    // Of a complete file, everything after the category keeps its default.
    FCRef<DRace> race(Read(layout.File(), true));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetRaceCategoryId(), 1);
    EXPECT_EQ(race->GetRaceFamilyId(), 0);
    EXPECT_EQ(race->GetAbility(kAbilityStrength), 0);
    EXPECT_EQ(race->GetArmorClassBonusCount(), 0);
    // The defaults a header-only read leaves: alignment 9, treasure type 1 for each kind, and zero
    // or empty for the rest.
    EXPECT_EQ(race->GetAlignmentId(), 9);
    for (int kind = 0; kind < kRaceTreasureCount; ++kind)
        EXPECT_EQ(race->GetTreasureType(kind), 1);
    EXPECT_EQ(race->GetAdvanceArray().GetSize(), 0);
    EXPECT_EQ(race->GetSpecialQualityArray().GetSize(), 0);
    EXPECT_TRUE(race->GetPortraitName().isEmpty());
    EXPECT_EQ(race->GetLevelAdjustment(), 0);
    EXPECT_TRUE(race->GetAdvanceClass().isNull());
}

TEST_F(RaceFile, RefusesOtherKindsDamageAndMissingFiles)
{
    const QByteArray good = RaceBytes{}.File();
    auto refused = [&](const QByteArray& bytes, const char* what, bool headerOnly = false) {
        const FCRef<DRace> race = Read(bytes, headerOnly);
        EXPECT_EQ(race, nullptr) << what;
    };
    // Each value replaces the magic in the first four bytes, written little-endian; none of them
    // is accepted as a race.
    for (qint32 magic : {0x02020202, 0x08080808, 0x09090909, 0x01010100}) {
        QByteArray other = good;
        qToLittleEndian(magic, other.data());
        refused(other, "another kind's magic");
    }
    // A table file, and race magic over other roots.
    DTable table;
    ASSERT_TRUE(table.SaveToFile(FCString(path(QStringLiteral("t.tbl")))));
    // A real table file is refused by the race reader.
    EXPECT_EQ(DRace::CreateFromFile(FCString(path(QStringLiteral("t.tbl"))), false), nullptr);
    // A table object under race magic, no root object, the shared base alone and a null root are
    // each refused: the root has to be a DRace.
    refused(Bytes().U32(DRace::kMagicNumber).U32(0x0002001B).Object("DTable").I32(2).I32(0).I32(1).I32(1).I32(0).Str(QString()),
            "a table under race magic");
    refused(Bytes().U32(DRace::kMagicNumber).U32(0x0002001B).Append(BaseBlock(27, {})), "no root object");
    refused(Bytes().U32(DRace::kMagicNumber).U32(0x0002001B).Object("DCharRaceBase").Append(BaseBlock(27, {})),
            "the shared block alone");
    refused(Bytes().U32(DRace::kMagicNumber).U32(0x0002001B).NullObject(), "a null root");
    // Counts the file cannot hold.
    QByteArray huge = RaceBytes{}.Header();
    const QByteArray subTypes = Bytes().I32(1).I32(20);
    // The header's sub-type count of 1 is raised to 0x7FFFFFFF with a single value after it. The
    // header-only read fails instead of trying to hold that many.
    huge.replace(huge.indexOf(subTypes), subTypes.size(), Bytes().I32(0x7FFFFFFF).I32(20).data());
    refused(huge, "a sub-type count", true);
    // Every file cut short, read completely; header-only when the cut is inside the header.
    const qsizetype headerSize = RaceBytes{}.Header().size();
    // Every prefix of a good file, from empty to one byte short, fails a complete read. Prefixes
    // shorter than the header also fail a header-only read.
    for (qsizetype length = 0; length < good.size(); ++length) {
        refused(good.left(length), "cut short");
        if (length < headerSize)
            refused(good.left(length), "header cut short", true);
    }

    // A missing path and a folder path both give null.
    EXPECT_EQ(DRace::CreateFromFile(FCString(path(QStringLiteral("missing.rac"))), false), nullptr);
    EXPECT_EQ(DRace::CreateFromFile(FCString(mDir.path()), false), nullptr);
}

TEST_F(RaceFile, AFailedSaveKeepsTheOldFileAndName)
{
    FCRef<DRace> race(SampleRace());
    const QString file = path(QStringLiteral("Kept.rac"));
    ASSERT_TRUE(race->SaveToFile(FCString(file)));
    const QByteArray before = ReadBytes(file);
    race->SetRaceName(FCString("Renamed"));
    // A 4096-character feature makes the new file far larger than the 256-byte limit set below.
    race->AddRaceFeature(FCString(QString(4096, QLatin1Char('x'))));
    {
        // A disk that fills up halfway through.
        FileSizeLimit limit(256);
        EXPECT_FALSE(race->SaveToFile(FCString(file)));
    }
    // The failed save left the old bytes in place and no other file in the folder.
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kept.rac")});
    // A missing folder, and a path under an existing file, both fail to save.
    EXPECT_FALSE(race->SaveToFile(FCString(path(QStringLiteral("none/x.rac")))));
    EXPECT_FALSE(race->SaveToFile(FCString(path(QStringLiteral("Kept.rac/x.rac")))));
    // Failed saves keep the name set before them; only a save that succeeds renames the race, as
    // the name tests show.
    EXPECT_EQ(race->GetRaceName(), QStringLiteral("Renamed"));
}

TEST_F(RaceFile, ArraysOfAnyStoredModeHoldTheirObjects)
{
    // The first integer of the advance array is its stored mode. Each of 0, 1 and 2 is written in
    // turn, and each must read the same row.
    for (qint32 mode : {0, 1, 2}) {
        QByteArray bytes = RaceBytes{}.File();
        const QByteArray rows = Bytes().I32(2).I32(1).Object("DRaceAdvance").data();
        QByteArray changed = rows;
        qToLittleEndian(mode, changed.data());
        bytes.replace(bytes.indexOf(rows), rows.size(), changed);
        FCRef<DRace> race(Read(bytes));
        ASSERT_NE(race, nullptr) << mode;
        // FCRetain adds the test's own reference, so a count of 1 after RemoveAdvance means the
        // race let go of its own.
        const FCRef<DRaceAdvance> kept = FCRetain(race->GetAdvanceArray().GetAt(0));
        race->RemoveAdvance(0);
        EXPECT_EQ(kept->GetReferenceCount(), 1) << mode;
        FCRef<DRaceAdvance> added(new DRaceAdvance(2, 4, 3));
        race->AddAdvance(added.get());
        // Adding takes a reference: 2, counting the test's.
        EXPECT_EQ(added->GetReferenceCount(), 2) << mode;
        // The natural armour of the file is held as well: replacing it frees the old one.
        const FCRef<DArmorClassBonus> natural = FCRetain(race->GetArmorClassBonusOfType(12));
        race->SetNaturalAC(1);
        EXPECT_EQ(natural->GetReferenceCount(), 1) << mode;
    }
}

// Older race files: the fields each version lacks, and the repairs of the older layouts.
class OldRaceFile : public RaceFile
{
protected:
    static void SetUpTestSuite()
    {
        // If the database is not ready this returns quietly, and each test's SetUp then reports
        // the failure.
        if (!CharacterDatabaseReady())
            return;
        // Special qualities that files before version 18 name by number.
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        // Id 41 gets its own quality row. The translation below maps id 40 to darkvision with
        // params 60 and 3.
        statement->executeUpdate(
            QStringLiteral("INSERT INTO [info Race Special Quality] (ID, Guid, Name) VALUES (41, %1, 'Scent')")
                .arg(QStringLiteral("'%1'").arg(G(80).toString())));
        statement->executeUpdate(
            QStringLiteral(
                "INSERT INTO [lookup Racial Special Translation] (FromId, ToGuid, Param1, Param2) VALUES (40, %1, 60, 3)")
                .arg(QStringLiteral("'%1'").arg(fixture::kSpecialDarkvision.toString())));
    }
};

TEST_F(OldRaceFile, EachVersionReadsTheFieldsItHas)
{
    const struct
    {
        int version;
        int levelAdjustment;
        bool favoredClass;
        DDieData maxAge;
        bool advanceClass;
        int restrictions;
    } cases[] = {
        {6, 0, false, DDieData(0, 4), false, 0},  {7, 1, false, DDieData(0, 4), false, 0},
        {9, 1, true, DDieData(0, 4), false, 0},   {11, 1, true, DDieData(2, 100), false, 0},
        {17, 1, true, DDieData(2, 100), true, 0}, {21, 1, true, DDieData(2, 100), true, 1},
    };
    for (const auto& c : cases) {
        RaceBytes layout;
        layout.version = c.version;
        FCRef<DRace> race(Read(layout.File()));
        ASSERT_NE(race, nullptr) << c.version;
        EXPECT_EQ(race->GetLevelAdjustment(), c.levelAdjustment) << c.version;
        EXPECT_EQ(race->GetFavoredClass().isNull(), !c.favoredClass) << c.version;
        EXPECT_EQ(race->GetMaxAgeMod(), c.maxAge) << c.version;
        EXPECT_EQ(race->GetAdvanceClass().isNull(), !c.advanceClass) << c.version;
        EXPECT_EQ(race->GetCompanionRestrictionArray().GetSize(), c.restrictions) << c.version;
        // Natural armour reads as 4 whether stored as an integer (before 11) or as a bonus.
        EXPECT_EQ(race->GetNaturalAC(), 4) << c.version;
        EXPECT_EQ(race->GetRaceText(6), QStringLiteral("Text 6")) << c.version;
    }
}

TEST_F(OldRaceFile, AVersionTenNaturalArmorBecomesABonus)
{
    RaceBytes layout;
    layout.version = 10;
    FCRef<DRace> race(Read(layout.File()));
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->GetArmorClassBonusCount(), 1);
    EXPECT_EQ(race->GetArmorClassBonusOfType(12)->GetBonus(), 4);
    EXPECT_EQ(race->GetMaxAgeMod(), DDieData(0, 4));

    // A natural armour integer of 0 creates no bonus at all.
    layout.naturalArmor = 0;
    race = Read(layout.File());
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetArmorClassBonusCount(), 0);
}

TEST_F(OldRaceFile, NumberedSpecialQualitiesAreTranslated)
{
    RaceBytes layout;
    layout.version = 17;
    // 40 goes through the translation table, 41 has a row of its own, and 99 has neither.
    layout.oldQualities = {40, 41, 99};
    FCRef<DRace> race(Read(layout.File()));
    ASSERT_NE(race, nullptr);
    const FCPointerArray<DSpecialQuality>& qualities = race->GetSpecialQualityArray();
    ASSERT_EQ(qualities.GetSize(), 2); // 99 has no translation and no row
    EXPECT_EQ(qualities.GetAt(0)->GetQualityId(), fixture::kSpecialDarkvision);
    EXPECT_EQ(qualities.GetAt(0)->GetParam(0), 60);
    EXPECT_EQ(qualities.GetAt(0)->GetParam(1), 3);
    // A param the translation does not set reads as -1.
    EXPECT_EQ(qualities.GetAt(0)->GetParam(2), -1);
    EXPECT_EQ(qualities.GetAt(1)->GetQualityId(), G(80));
    // A quality found by its own row gets params -1 and -2.
    EXPECT_EQ(qualities.GetAt(1)->GetParam(0), -1);
    EXPECT_EQ(qualities.GetAt(1)->GetParam(1), -2);

    // Without the translation table the warning is shown and the qualities' own rows still count.
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    // Renaming the table makes its query fail. It is renamed back before any assertion, so a
    // failed assert cannot leave it renamed for later tests.
    statement->executeUpdate(QStringLiteral("ALTER TABLE [lookup Racial Special Translation] RENAME TO [lookup Gone]"));
    // Messages are cleared, so the check below sees only this read's report.
    Reports().messages.clear();
    race = Read(layout.File());
    statement->executeUpdate(QStringLiteral("ALTER TABLE [lookup Gone] RENAME TO [lookup Racial Special Translation]"));
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(Reports().saw(QStringLiteral("Query failed")));
    ASSERT_EQ(race->GetSpecialQualityArray().GetSize(), 1);
    EXPECT_EQ(race->GetSpecialQualityArray().GetAt(0)->GetQualityId(), G(80));
}

TEST_F(OldRaceFile, CompanionFlagsAndRepeatedCompanionsAreRepaired)
{
    RaceBytes flags;
    flags.version = 22;
    // At version 22 companion bits in the flags become companion ids by bit position: 0x1 gives 0
    // and 0x8 gives 3, which leaves 0x100.
    flags.flags = 0x1 | 0x8 | 0x100;
    FCRef<DRace> race(Read(flags.File()));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetRaceFlags(), 0x100u);
    ASSERT_EQ(race->GetAllowedCompanionCount(), 2);
    EXPECT_EQ(race->GetAllowedCompanionArray().GetAt(0), 0);
    EXPECT_EQ(race->GetAllowedCompanionArray().GetAt(1), 3);

    // A header-only read converts the flags too.
    race = Read(flags.File(), true);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetRaceFlags(), 0x100u);
    EXPECT_TRUE(race->CanBeCompanion(3));

    const struct
    {
        int version;
        QList<int> stored;
        QList<int> loaded;
    } cases[] = {
        {25, {1, 2, 1}, {2, 1}}, {25, {1, 2, 1, 3}, {2, 1, 3}}, {25, {3, 1}, {3, 1}}, {26, {1, 2, 1}, {1, 2, 1}},
        {23, {0, 0}, {0}},
    };
    for (const auto& c : cases) {
        RaceBytes layout;
        layout.version = c.version;
        layout.flags = 0;
        layout.companions = c.stored;
        race = Read(layout.File());
        ASSERT_NE(race, nullptr) << c.version;
        QList<int> loaded;
        for (int i = 0; i < race->GetAllowedCompanionCount(); ++i)
            loaded.append(race->GetAllowedCompanionArray().GetAt(i));
        EXPECT_EQ(loaded, c.loaded) << c.version;
    }
}

TEST_F(OldRaceFile, OldPsionicRanksAndFeatsAreConvertedUpToVersionSixteen)
{
    const QUuid oldPsion = QUuid::fromString(QStringLiteral("{5B8ECC93-AB3A-4104-ADBC-75907CF08719}"));
    const QUuid oldFeat = QUuid::fromString(QStringLiteral("{DEAD69AE-4763-40C5-849F-F4A550F34773}"));
    DCharRaceBase base;
    FCRef<DChosenSkill> skill(new DChosenSkill(fixture::kSkillClimb, QUuid()));
    skill->SetRanks(oldPsion, 1, 2.0f);
    base.AddSkill(skill.get());
    FCRef<DChosenFeat> feat(new DChosenFeat(oldFeat, QUuid(), QUuid(), QUuid()));
    base.AddFeat(feat.get());
    // The writer always adds the companions; files before version 23 end without them.
    const QByteArray block = Store([&base](FCArchive& archive) { base.Serialize(archive); }).chopped(4);

    // Version 16 is converted: ranks under the old psion GUID move to kClassPsion, the old feat is
    // dropped, and psionics is added as a special attack. Version 17 is left as stored.
    for (int version : {16, 17}) {
        RaceBytes layout;
        layout.version = version;
        layout.base = block;
        FCRef<DRace> race(Read(layout.File()));
        ASSERT_NE(race, nullptr) << version;
        const bool converted = version == 16;
        EXPECT_EQ(race->GetSkillPointer(fixture::kSkillClimb, QUuid())->GetRanks(kClassPsion), converted ? 2.0f : 0.0f);
        EXPECT_EQ(race->HasFeat(oldFeat, QUuid(), QUuid(), QUuid()), !converted);
        EXPECT_EQ(race->HasSpecialAttack(kRaceSpecialAttackPsionics_Sp), converted);
    }
}

TEST_F(RaceFile, FileObjectsLoadRacesHeaderOnlyOrComplete)
{
    FCRef<DRace> race(SampleRace());
    const QString file = path(QStringLiteral("Dwarf.rac"));
    ASSERT_TRUE(race->SaveToFile(FCString(file)));

    FCRef<DRaceFileObject> entry(new DRaceFileObject);
    entry->SetObjectType(kObjectTypeRace);
    entry->SetObjectSet(kSetUser);
    entry->SetRelativeFilePath(FCString(file));
    // A header-only load fills the name and category, but not the family, which stays 0.
    auto* header = dynamic_cast<DRace*>(entry->GetCoreObject(kFileObjectHeaderOnly));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetRaceName(), QStringLiteral("Dwarf"));
    EXPECT_EQ(header->GetRaceCategoryId(), 1);
    EXPECT_EQ(header->GetRaceFamilyId(), 0);
    // Asking for the complete object reads the whole file; family 2 shows it did.
    auto* complete = dynamic_cast<DRace*>(entry->GetCoreObject(kFileObjectComplete));
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->GetRaceFamilyId(), 2);

    // The file object writes the race it holds.
    complete->SetRaceFamilyId(5);
    // The held race is written back to its path; purging it makes the next read come from disk.
    entry->SaveCoreObject();
    entry->PurgeCoreObject();
    race.reset(DRace::CreateFromFile(FCString(file), false));
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->GetRaceFamilyId(), 5);
}

TEST_F(RaceFile, RaceListsLearnCategoryAndClassFromTheHeader)
{
    int argc = 1;
    char name[] = "core-character";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    // QComboBox needs an application object. One is made only if none exists, and it is destroyed
    // when the test ends.
    if (QApplication::instance() == nullptr)
        application = std::make_unique<QApplication>(argc, argv);

    QList<DRaceFileObject*> entries;
    for (int category : {1, 2}) {
        FCRef<DRace> race(SampleRace());
        race->SetRaceCategoryId(category);
        race->SetRaceClassGuid(G(70 + category));
        const QString file = path(QStringLiteral("Listed %1.rac").arg(category));
        ASSERT_TRUE(race->SaveToFile(FCString(file)));
        FCRef<DRaceFileObject> entry(new DRaceFileObject);
        entry->SetObjectType(kObjectTypeRace);
        entry->SetObjectSet(G(79));
        entry->SetRelativeFilePath(FCString(file));
        // The entries join the global race set and are removed at the end, so no other test sees
        // them.
        DObjectManager::GetRaceFileSet().Add(entry.get());
        entries.append(entry.get());
    }
    QComboBox box;
    // Only category 2 in set G(79) is listed, so a single item named after its file. The category
    // and class come from a header read, as the checks below show.
    DObjectManager::insertRacesInto(&box, 2, G(79));
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Listed 2"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i]->GetRaceCategoryId(), i + 1);
        EXPECT_EQ(entries[i]->GetClassGuid(), G(71 + i));
        EXPECT_EQ(entries[i]->GetCoreObjectRaw(), nullptr); // released again
    }
    // Known categories are not read again: a file gone does not change the list.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Listed 1.rac"))));
    QComboBox again;
    DObjectManager::insertRacesInto(&again, 1, G(79));
    EXPECT_EQ(again.count(), 1);
    for (DRaceFileObject* entry : entries)
        DObjectManager::GetRaceFileSet().Remove(entry);
}

// The standard races bundled in the staged installation folder.
TEST(StagedRaces, TheCoreRacesAreBundledAndEachLoads)
{
    QString why;
    ASSERT_TRUE(CharacterDatabaseReady(&why)) << why.toStdString();
    // The staged folder comes from VALTOR_STAGE_DIR; without it the test fails at once.
    const QString stage = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VALTOR_STAGE_DIR"));
    ASSERT_FALSE(stage.isEmpty());
    const QDir folder(stage + QStringLiteral("/Core/Races"));
    const QStringList expected = {
        QStringLiteral("Dwarf (Deep).rac"),
        QStringLiteral("Dwarf (Duergar).rac"),
        QStringLiteral("Dwarf (Mountain).rac"),
        QStringLiteral("Dwarf.rac"),
        QStringLiteral("Elf (Aquatic).rac"),
        QStringLiteral("Elf (Drow).rac"),
        QStringLiteral("Elf (Gray).rac"),
        QStringLiteral("Elf (Wild).rac"),
        QStringLiteral("Elf (Wood).rac"),
        QStringLiteral("Elf.rac"),
        QStringLiteral("Gnome (Forest).rac"),
        QStringLiteral("Gnome (Svirfneblin).rac"),
        QStringLiteral("Gnome.rac"),
        QStringLiteral("Half-Elf.rac"),
        QStringLiteral("Half-Orc.rac"),
        QStringLiteral("Halfling (Deep).rac"),
        QStringLiteral("Halfling (Tallfellow).rac"),
        QStringLiteral("Halfling.rac"),
        QStringLiteral("Human.rac"),
    };
    // Sorted so the comparison does not depend on directory order.
    QStringList found = folder.entryList({QStringLiteral("*.rac")}, QDir::Files);
    found.sort();
    EXPECT_EQ(found, expected);

    // uuid5 of the generators' namespace: the GUID of a shipped class row by its name.
    const QUuid generated = QUuid::fromString(QStringLiteral("{6f1c2b0e-0d3a-4b5e-9c1f-7a2d4e8b9c30}"));
    auto classGuid = [&generated](const char* name) {
        // A version-5 UUID derives from the namespace and "class:" plus the name, so the fighter's
        // GUID is computed here instead of looked up.
        return QUuid::createUuidV5(generated, QStringLiteral("class:") + QLatin1String(name));
    };
    for (const QString& file : found) {
        FCRef<DRace> race(DRace::CreateFromFile(FCString(folder.filePath(file)), false));
        ASSERT_NE(race, nullptr) << file.toStdString();
        // The race name is the file name without its .rac.
        EXPECT_EQ(race->GetRaceName(), file.chopped(4));
        EXPECT_EQ(race->GetRaceClassGuid(), kHumanoid) << file.toStdString();
        EXPECT_EQ(race->GetRaceCategoryId(), 1) << file.toStdString();
        // No racial hit die: the first class level is a player character's first hit die.
        EXPECT_EQ(race->GetHitDieCount(), 0.0f) << file.toStdString();
        // A race rated as its monster entry (racial_traits.csv) has the rating of its 1st-level
        // warrior's block, 1 (monsters.csv); the others their class levels alone.
        const bool asMonster = file == QLatin1String("Dwarf (Duergar).rac") || file == QLatin1String("Elf (Drow).rac") ||
                               file == QLatin1String("Gnome (Svirfneblin).rac");
        EXPECT_EQ(race->GetChallengeRating(), asMonster ? 1.0f : 0.0f) << file.toStdString();
        EXPECT_NE(race->GetLanguagePointer(kLanguageCommon), nullptr) << file.toStdString();
        EXPECT_NE(race->GetBaseSpeedPointer(), nullptr) << file.toStdString();
        EXPECT_TRUE(race->GetHasGoodSaves(1)) << file.toStdString();
        EXPECT_GT(race->GetStartAge(kAgeAdult), 0) << file.toStdString();
        // Each names a bundled portrait of its base race.
        EXPECT_TRUE(QFileInfo::exists(stage + QStringLiteral("/Portraits/") + race->GetPortraitName() + QStringLiteral(".jpg")))
            << file.toStdString();
    }

    FCRef<DRace> dwarf(DRace::CreateFromFile(FCString(folder.filePath(QStringLiteral("Dwarf.rac"))), false));
    ASSERT_NE(dwarf, nullptr);
    EXPECT_EQ(dwarf->GetSizeId(), kSizeMedium);
    // Only the dwarf's Constitution and Charisma mods are nonzero here, with Strength at 0.
    EXPECT_EQ(dwarf->GetAbilityMod(kAbilityConstitution), 2);
    EXPECT_EQ(dwarf->GetAbilityMod(kAbilityCharisma), -2);
    EXPECT_EQ(dwarf->GetAbilityMod(kAbilityStrength), 0);
    EXPECT_EQ(dwarf->GetBaseSpeedPointer()->GetSpeedId(), DChosenSpeed::kLandSpeed);
    EXPECT_EQ(dwarf->GetBaseSpeedPointer()->GetSpeedValue(), 20);
    EXPECT_EQ(dwarf->GetFavoredClass(), classGuid("fighter"));
    EXPECT_EQ(dwarf->GetLanguageMap().GetSize(), 2);
    // Two languages are known at start and six more are on offer.
    EXPECT_EQ(dwarf->GetAvailableLanguageArray().GetSize(), 6);
    EXPECT_EQ(dwarf->GetStartAge(kAgeAdult), 40);
    EXPECT_EQ(dwarf->GetStartAge(kAgeVenerable), 250);
    EXPECT_EQ(dwarf->GetMaxAgeMod(), DDieData(2, 100));
    EXPECT_EQ(dwarf->GetStartHeight(0), 45);
    EXPECT_EQ(dwarf->GetWeightMod(1), DDieData(2, 6));
    EXPECT_EQ(dwarf->GetRaceFamilyId(), 2);
    EXPECT_TRUE(dwarf->HasSubType(9));
    EXPECT_EQ(dwarf->GetRaceSizeStat(kRaceReach), 5.0f);

    FCRef<DRace> human(DRace::CreateFromFile(FCString(folder.filePath(QStringLiteral("Human.rac"))), false));
    ASSERT_NE(human, nullptr);
    EXPECT_TRUE(human->GetFavoredClass().isNull()); // the highest-level class
    EXPECT_EQ(human->GetExtraSkillPointsFirstLevel(), 4);
    EXPECT_EQ(human->GetExtraSkillPointsPerLevel(), 1);
    EXPECT_EQ(human->GetExtraFeatPointsFirstLevel(), 1);
    EXPECT_EQ(human->GetMaxAgeMod(), DDieData(4, 10));

    FCRef<DRace> drow(DRace::CreateFromFile(FCString(folder.filePath(QStringLiteral("Elf (Drow).rac"))), false));
    ASSERT_NE(drow, nullptr);
    EXPECT_EQ(drow->GetLevelAdjustment(), 2);
    // Without a racial hit die the race's own level is its adjustment: a 1st-level drow is 3rd.
    EXPECT_EQ(drow->GetEffectiveCharacterLevel(), 2);
    EXPECT_EQ(drow->GetRaceFamilyId(), 3);

    FCRef<DRace> halfling(DRace::CreateFromFile(FCString(folder.filePath(QStringLiteral("Halfling.rac"))), false));
    ASSERT_NE(halfling, nullptr);
    EXPECT_EQ(halfling->GetSizeId(), kSizeSmall);
    for (int save = 0; save < 3; ++save)
        EXPECT_EQ(halfling->GetSaveBonus(save), 1);

    FCRef<DRace> aquatic(DRace::CreateFromFile(FCString(folder.filePath(QStringLiteral("Elf (Aquatic).rac"))), false));
    ASSERT_NE(aquatic, nullptr);
    ASSERT_EQ(aquatic->GetSpeedArray().GetSize(), 2);
    // The aquatic elf has a second speed of 40 after its base speed.
    EXPECT_EQ(aquatic->GetSpeedArray().GetAt(1)->GetSpeedValue(), 40);
}

} // namespace

} // namespace race_file_test
