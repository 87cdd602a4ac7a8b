/*
 * Checks what DTemplateEffect produces from its fields: the description text of each effect type,
 * the hit-dice range text, the fields read from a template effect row, its archive layout, and the
 * special attacks and qualities built for a character. MakeEffect fills an effect from a type, two
 * GUIDs and two numbers, and the description cases form one table run in a loop, each failure
 * labelled by its case. Names come from the suite database the fixture starts once; a GUID with no
 * record is shown as its braced form in single quotes. Attacks and qualities are built only from
 * effects marked applied.
 */
#include "tests/core-records/RequirementFixture.h"

#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "tests/core-records/ItemArchive.h"
#include "core/records/DSpell.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DTemplateInfo.h"

namespace template_effect_text_test {

using namespace req;

namespace {

// One row of the description table: a label for SCOPED_TRACE, the effect's type, both GUIDs and
// both numbers, and the text GetDescription must return.
struct EffectCase
{
    const char* what;
    int type;
    QUuid guid1;
    QUuid guid2;
    int data1;
    int data2;
    QString text;
};

// Sets only the five fields the cases vary; the template GUID, hit dice and applied flag keep
// their defaults.
DTemplateEffect MakeEffect(int type, const QUuid& guid1, const QUuid& guid2, int data1, int data2)
{
    DTemplateEffect effect;
    effect.SetEffectType(type);
    effect.SetDataGuid1(guid1);
    effect.SetDataGuid2(guid2);
    effect.SetData1(data1);
    effect.SetData2(data2);
    return effect;
}

// A GUID with no record in the suite database, used wherever a lookup must fail.
const QUuid kMissing = G("{99999999-0000-4000-8000-000000000001}");
// The text a failed lookup shows in place of a name: the GUID's braced form between single quotes.
const QString kMissingText = QStringLiteral("'{99999999-0000-4000-8000-000000000001}'");

} // namespace

class TemplateEffectTextTest : public RequirementTest
{
protected:
    // One database serves the whole suite, started before the first test and stopped after the
    // last.
    static void SetUpTestSuite() { StartSuite(QString()); }
    static void TearDownTestSuite() { StopSuite(); }
    // Stops each test at once if the suite database could not be opened.
    void SetUp() override { ASSERT_NE(sSuiteDb, nullptr); }
};

TEST_F(TemplateEffectTextTest, DescriptionsOfEveryEffectType)
{
    // Guid1 names the attack, quality, feature, skill, feat or monster class the text starts with,
    // and a missing record puts kMissingText in its place; the natural armour and unknown type
    // rows fall back to data1 alone, with 0 giving empty text, and the row named like a format
    // shows its % sequences literally.
    const EffectCase cases[] = {
        {"plain attack, name as a format", 1, kBreath, QUuid(), 2, 6, "Breath 2/6"},
        {"spell-like at will", 1, kSpellLike, kDetect, 0, 0, "Spell-Like:Detect (hit dice At Will)"},
        {"spell-like per day", 18, kSpellLike, kDetect, 12, 3, "Spell-Like:Detect (12th 3/day)"},
        {"spell-like, unknown spell", 1, kSpellLike, kMissing, 1, 1, "Spell-Like:" + kMissingText + " (1st 1/day)"},
        {"casts as a class", 1, kCastsAs, kSorcerer, 5, 0, "Casts:Sorcerer 5"},
        {"missing attack", 1, kMissing, QUuid(), 0, 0, kMissingText},
        {"quality with a number", 2, kDamageReduction, QUuid(), 5, 0, "Damage Reduction 5/Magic"},
        {"quality named like a format", 19, kOddQuality, QUuid(), 7, 0, "Odd %s%n 7% quality"},
        {"missing quality", 2, kMissing, QUuid(), 5, 0, kMissingText},
        {"feature with a number", 3, kSneakAttack, QUuid(), 3, 0, "Sneak Attack +3d6"},
        {"feature of a size", 3, kSizeFeature, QUuid(), 5, 0, "Grows: Large"},
        {"missing feature", 3, kMissing, QUuid(), 5, 0, kMissingText},
        {"challenge rating", 4, QUuid(), QUuid(), 2, 0, "2"},
        {"any creature type", 5, QUuid(), kUndead, 0, 0, "All --> Undead"},
        {"one creature type", 5, kHumanoidClass, kUndead, 0, 0, "Humanoid --> Undead"},
        {"unknown new type", 5, QUuid(), kMissing, 0, 0, "All --> " + kMissingText},
        {"minimum ability", 6, QUuid(), QUuid(), 13, 1, "Dexterity:13"},
        {"ability modifier", 14, QUuid(), QUuid(), -2, 2, "Constitution:-2"},
        {"unknown ability", 14, QUuid(), QUuid(), 2, 9, "9:2"},
        {"two natural attacks", 8, kClaw, QUuid(), 20106, 4, "2 Claw 1d6"},
        {"one natural attack", 8, kClaw, QUuid(), 106, 4, "Claw 1d6"},
        {"quality per hit die", 9, kDamageReduction, QUuid(), 1, 0, "Damage Reduction (1*HD)/Magic"},
        {"quality per hit die without a number", 9, kDarkvision, QUuid(), 1, 0, "Darkvision"},
        {"missing quality per hit die", 9, kMissing, QUuid(), 2, 0, kMissingText + "(2*HD)"},
        {"hit die steps", 10, QUuid(), QUuid(), 2, 12, "2 (max d12)"},
        {"hit die steps to an unknown die", 10, QUuid(), QUuid(), 1, 7, "1 (max ?d7?)"},
        {"no hit die steps", 10, QUuid(), QUuid(), 0, 12, "0"},
        {"hit die", 11, QUuid(), QUuid(), 12, 0, "d12"},
        {"unknown hit die", 11, QUuid(), QUuid(), 5, 0, "?d5?"},
        {"skill", 13, kClimb, QUuid(), 4, 0, "Climb +4"},
        {"sub-skill", 13, kSkillKnowledge, kArcana, -2, 0, "Knowledge (Arcana) -2"},
        {"skill by nothing", 13, kClimb, QUuid(), 0, 0, "Climb +0"},
        {"missing skill", 13, kMissing, QUuid(), 1, 0, kMissingText + " +1"},
        {"null ability", 15, QUuid(), QUuid(), 0, 2, "Constitution"},
        {"sub-type", 16, QUuid(), QUuid(), 13, 0, "Extraplanar"},
        {"unknown sub-type", 16, QUuid(), QUuid(), 99, 0, "99"},
        {"bonus feat", 17, kPowerAttack, QUuid(), 0, 0, "Power Attack"},
        {"missing bonus feat", 17, kMissing, QUuid(), 0, 0, kMissingText},
        {"natural armour", 7, QUuid(), QUuid(), 3, 0, "3"},
        {"nothing", 7, QUuid(), QUuid(), 0, 0, ""},
        {"unknown type", 42, QUuid(), QUuid(), 6, 0, "6"},
    };
    for (const EffectCase& c : cases) {
        // SCOPED_TRACE tags any failure with the case's label, since every case fails on the same
        // line.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QString(MakeEffect(c.type, c.guid1, c.guid2, c.data1, c.data2).GetDescription()), c.text);
    }
}

TEST_F(TemplateEffectTextTest, HitDiceRanges)
{
    // A fresh effect has no hit-dice bounds and reads as Always; a minimum alone shows an open
    // range such as 5+.
    DTemplateEffectInfo effect;
    EXPECT_EQ(QString(effect.GetHitDieDescription()), QStringLiteral("Always"));
    effect.SetHitDiceMin(5);
    EXPECT_EQ(QString(effect.GetHitDieDescription()), QStringLiteral("5+"));
    effect.SetHitDiceMax(5);
    // Setting the maximum leaves the minimum as it was, and equal bounds collapse to one number.
    EXPECT_EQ(effect.GetHitDiceMin(), 5);
    EXPECT_EQ(QString(effect.GetHitDieDescription()), QStringLiteral("5"));
    effect.SetHitDiceMin(1);
    effect.SetHitDiceMax(4);
    EXPECT_EQ(QString(effect.GetHitDieDescription()), QStringLiteral("1-4"));
    // For a natural attack the range is followed by a size named from data2; a data2 with no size
    // name gives empty parentheses.
    effect.SetEffectType(DTemplateEffectInfo::kEffectNaturalAttack);
    effect.SetData2(5);
    EXPECT_EQ(QString(effect.GetHitDieDescription()), QStringLiteral("1-4 (Large)"));
    effect.SetData2(77);
    EXPECT_EQ(QString(effect.GetHitDieDescription()), QStringLiteral("1-4 ()"));
}

TEST_F(RequirementTest, TemplateEffectsReadFromTheirRowsKeepEveryField)
{
    // The row uses kMissing as its own key, and its Id column holds the template GUID that
    // GetTemplateGuid returns.
    ASSERT_TRUE(
        Start(QStringLiteral("INSERT INTO [info Template Effects] ([Guid], [Id], [Type], [HitDiceMin], [HitDiceMax], "
                             "[DataGuid1], [DataGuid2], [Data1], [Data2]) VALUES ('%1', '%2', 8, 3, 7, '%3', '%4', 20106, 5);")
                  .arg(T(kMissing), T(kVampire), T(kClaw), T(kUndead))));
    DTemplateEffect effect;
    ASSERT_TRUE(DDatabase::GetInfo(kTableInfoTemplateEffects, kMissing, &effect));
    EXPECT_EQ(effect.GetPrimaryKeyGuid(), kMissing);
    EXPECT_EQ(effect.GetTemplateGuid(), kVampire);
    EXPECT_EQ(effect.GetEffectType(), 8);
    EXPECT_EQ(effect.GetHitDiceMin(), 3);
    EXPECT_EQ(effect.GetHitDiceMax(), 7);
    EXPECT_EQ(effect.GetDataGuid1(), kClaw);
    EXPECT_EQ(effect.GetDataGuid2(), kUndead);
    EXPECT_EQ(effect.GetData1(), 20106);
    EXPECT_EQ(effect.GetData2(), 5);
    // The applied flag is not among the row's columns, and a loaded effect starts unapplied.
    EXPECT_FALSE(effect.GetIsApplied());
    // Type 8 gives the size suffix here just as kEffectNaturalAttack does in HitDiceRanges, with
    // data2 5 again shown as Large.
    EXPECT_EQ(QString(effect.GetHitDieDescription()), QStringLiteral("3-7 (Large)"));
}

TEST(TemplateEffectArchive, StoredAndReloadedInTheArchiveOrder)
{
    DTemplateEffect effect = MakeEffect(14, kClaw, kUndead, -2, 2);
    effect.SetTemplateGuid(kVampire);
    effect.SetHitDiceMin(3);
    effect.SetHitDiceMax(9999);
    effect.SetIsApplied(true);
    const QByteArray bytes = itemarchive::Store([&effect](FCArchive& archive) { effect.Serialize(archive); });
    // 85 bytes: two 16-byte GUIDs, three 4-byte ints, two more GUIDs, two ints and a one-byte
    // flag.
    ASSERT_EQ(bytes.size(), 16 + 16 + 4 + 4 + 4 + 16 + 16 + 4 + 4 + 1);
    // Type and hit dice come before the data GUIDs; the numbers after them.
    EXPECT_EQ(bytes.mid(32, 12), itemarchive::Ints({14, 3, 9999}));
    // 76 is 32 plus the three ints (12 bytes) and the two data GUIDs (32 bytes).
    EXPECT_EQ(bytes.mid(76, 8), itemarchive::Ints({-2, 2}));
    // The last byte is the applied flag, stored as 1 for true.
    EXPECT_EQ(bytes.at(84), char(1));

    itemarchive::Reader reader(bytes);
    DTemplateEffect loaded;
    loaded.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(loaded.GetTemplateGuid(), kVampire);
    EXPECT_EQ(loaded.GetEffectType(), 14);
    EXPECT_EQ(loaded.GetHitDiceMin(), 3);
    EXPECT_EQ(loaded.GetHitDiceMax(), 9999);
    EXPECT_EQ(loaded.GetDataGuid1(), kClaw);
    EXPECT_EQ(loaded.GetDataGuid2(), kUndead);
    EXPECT_EQ(loaded.GetData1(), -2);
    EXPECT_EQ(loaded.GetData2(), 2);
    EXPECT_TRUE(loaded.GetIsApplied());
    EXPECT_TRUE(loaded == effect);
}

TEST_F(TemplateEffectTextTest, SpecialAttacksAndQualitiesFromAppliedEffects)
{
    DCharacter* hero = MakeCharacter(kElf, kNE, 7);
    DTemplateEffect spells = MakeEffect(1, kSpellLike, kDetect, 0, 0);
    // An effect not yet marked applied yields no attack.
    EXPECT_EQ(spells.MakeSpecialAttackFromEffect(hero), nullptr);
    spells.SetIsApplied(true);
    // A spell-like effect becomes a spell-list attack holding one spell, the one named by guid2.
    FCRef<DSpecialAttack> attack(spells.MakeSpecialAttackFromEffect(hero));
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->GetAttackId(), kSpellLike);
    auto* list = dynamic_cast<DSpecialAttackSpells*>(attack.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetSpellArray().GetSize(), 1);
    EXPECT_EQ(list->GetSpellArray().GetAt(0)->GetSpellGuid(), kDetect);
    // The caster level is the 7 the character was made with, not data1, which is 0 here.
    EXPECT_EQ(list->GetSpellArray().GetAt(0)->GetCasterLevel(), 7);
    EXPECT_EQ(list->GetSpellArray().GetAt(0)->GetTimesPerDay(), 0);

    DTemplateEffect caster = MakeEffect(1, kCastsAs, kSorcerer, 5, 0);
    caster.SetIsApplied(true);
    // A casts-as effect becomes a caster attack whose class is guid2 and whose level is data1, 5.
    attack.reset(caster.MakeSpecialAttackFromEffect(hero));
    auto* asClass = dynamic_cast<DSpecialAttackSpellCaster*>(attack.get());
    ASSERT_NE(asClass, nullptr);
    EXPECT_EQ(asClass->GetCasterClassGuid(), kSorcerer);
    EXPECT_EQ(asClass->GetCasterLevel(), 5);

    DTemplateEffect breath = MakeEffect(1, kBreath, QUuid(), 2, 6);
    breath.SetIsApplied(true);
    attack.reset(breath.MakeSpecialAttackFromEffect(hero));
    ASSERT_NE(attack, nullptr);
    // A breath attack carries data1 and data2 as its first two parameters.
    EXPECT_EQ(attack->GetParam(0), 2);
    EXPECT_EQ(attack->GetParam(1), 6);
    // This attack effect yields no quality.
    EXPECT_EQ(breath.MakeSpecialQualityFromEffect(hero), nullptr);

    // A fractional level makes the per-hit-die product below easy to check.
    hero->SetCharacterLevel(5.5f);
    DTemplateEffect perHitDie = MakeEffect(9, kDamageReduction, QUuid(), 2, 3);
    EXPECT_EQ(perHitDie.MakeSpecialQualityFromEffect(hero), nullptr);
    perHitDie.SetIsApplied(true);
    FCRef<DSpecialQuality> quality(perHitDie.MakeSpecialQualityFromEffect(hero));
    ASSERT_NE(quality, nullptr);
    EXPECT_EQ(quality->GetQualityId(), kDamageReduction);
    // 11 is data1 (2) times the character level (5.5); data2 (3) passes through as the second
    // parameter and the third stays 0.
    EXPECT_EQ(quality->GetParam(0), 11);
    EXPECT_EQ(quality->GetParam(1), 3);
    EXPECT_EQ(quality->GetParam(2), 0);
    DTemplateEffect plain = MakeEffect(2, kDarkvision, QUuid(), 60, 0);
    plain.SetIsApplied(true);
    quality.reset(plain.MakeSpecialQualityFromEffect(hero));
    ASSERT_NE(quality, nullptr);
    // A plain quality effect passes data1 straight through as the first parameter, and the next
    // line checks that it yields no attack.
    EXPECT_EQ(quality->GetParam(0), 60);
    EXPECT_EQ(plain.MakeSpecialAttackFromEffect(hero), nullptr);
}

} // namespace template_effect_text_test
