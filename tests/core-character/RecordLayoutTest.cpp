/*
 * Checks the byte layout each character record writes into an archive, field by field, and checks
 * that reading, rewriting and cloning reproduce it. Cases() builds one LayoutCase per record
 * class: a factory that fills the record with distinct values, and the expected body built with
 * the fixture's Bytes() writer. The tests put that body behind the Object(className) header,
 * compare hex dumps, then load, rewrite and clone. Further tests feed truncated, oversized,
 * older-version or wrong-class input through Load with an explicit archive version. They check
 * that such loads fail or leave the later fields at their defaults.
 */
#include "tests/core-character/CharacterFixture.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DDieData.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpell.h"
#include "core/records/DTargetData.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace record_layout_test {

namespace {

using namespace fixture;


// A record filled with distinct values and the bytes of its own part of a document.
struct LayoutCase
{
    // Must equal the name the record's class info reports. The first test asserts this before
    // comparing bytes, because the expected header is built from this name.
    const char* className;
    // Returns a new record on each call, so each test works on its own instance held in an FCRef.
    std::function<FCObject*()> make;
    // Holds only the bytes after the object header; the tests prepend Bytes().Object(className)
    // themselves.
    QByteArray body;
};

// Space-separated hex, so a failed EXPECT_EQ shows exactly which byte differs.
QByteArray Hex(const QByteArray& bytes) { return bytes.toHex(' '); }

// Builds the cases afresh for each test. The lambdas capture the GUIDs by value, so they stay
// valid after this function returns.
std::vector<LayoutCase> Cases()
{
    // Distinct GUIDs from the fixture's G helper, so every GUID field in the expected bytes can be
    // told apart from the others.
    const QUuid classB = G(60);
    const QUuid owner = G(61);
    const QUuid metamagicA = G(62);
    const QUuid metamagicB = G(63);
    std::vector<LayoutCase> cases;

    // Skill body: skill and sub-skill GUIDs, then a count of rank entries (2 here). Each entry
    // holds the class GUID, the ranks, the locked ranks and the second SetRanks argument; classB's
    // locked ranks stay 0. Then come the eight modifiers in setter order, and one word that
    // combines the flag settings with the modified ability 4 shifted left by 17 bits.
    cases.push_back({"DChosenSkill",
                     [=] {
                         auto* skill = new DChosenSkill(kCraftSkill, kSubSkillPottery);
                         skill->SetRanks(kWizardClass, 1, 2.5f);
                         // Set through the rank info directly; the locked ranks are written as a
                         // float right after the ranks.
                         skill->GetSkillRankInfo(kWizardClass)->mLockedRanks = 3;
                         skill->SetRanks(classB, 2, 1.5f);
                         skill->SetAbilityMod(1);
                         skill->SetRaceMod(2);
                         skill->SetFeatMod(3);
                         skill->SetFamiliarMod(4);
                         skill->SetMagicMod(5);
                         skill->SetSkillMod(6);
                         skill->SetMiscMod(7);
                         skill->SetUserMod(-8);
                         skill->AddSkillFlag(DChosenSkill::kFlagKeepListed);
                         skill->SetModifiedAbility(4);
                         return skill;
                     },
                     Bytes()
                         .Guid(kCraftSkill)
                         .Guid(kSubSkillPottery)
                         .I32(2)
                         .Guid(kWizardClass)
                         .F32(2.5f)
                         .F32(3)
                         .I32(1)
                         .Guid(classB)
                         .F32(1.5f)
                         .F32(0)
                         .I32(2)
                         .I32(1)
                         .I32(2)
                         .I32(3)
                         .I32(4)
                         .I32(5)
                         .I32(6)
                         .I32(7)
                         .I32(-8)
                         .U32(8 | 0x10000 | (4u << 17))});

    // Feat body: feat GUID, count, target GUID, the sub-target long written as a GUID whose first
    // field is 1, the class GUID, then the single flag word of the two added flags.
    cases.push_back({"DChosenFeat",
                     [=] {
                         // The null third argument takes the same GUID slot that SetTargetSubLong
                         // fills below, which is why the body shows QUuid(1, 0, ...) there.
                         auto* feat = new DChosenFeat(kFeatFocusWeapon, kWeaponLongsword, QUuid(), kWizardClass);
                         feat->SetCount(3);
                         feat->SetTargetSubLong(1);
                         feat->AddFeatFlag(DChosenFeat::kFlagLocked | DChosenFeat::kFlagClassBonus);
                         return feat;
                     },
                     Bytes()
                         .Guid(kFeatFocusWeapon)
                         .I32(3)
                         .Guid(kWeaponLongsword)
                         .Guid(QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))
                         .Guid(kWizardClass)
                         .U32(40)});

    // Shared by both feature cases, so their bodies differ only in the dynamic flag and the
    // trailing owner GUID.
    auto fillFeature = [=](DChosenFeature* feature) {
        feature->SetFeatureGuid(kFeatureMovement);
        feature->SetFeatureGroup(2);
        feature->SetFeatureType(34);
        // The two data values are stored inside one GUID: 2 and 3 become its first two fields,
        // seen as QUuid(2, 3, 0, ...) in the body.
        feature->SetFeatureData(2);
        feature->SetFeatureData2(3);
        feature->SetClassGuid(kWizardClass);
        feature->SetVar1(5);
        feature->SetVar2(30);
        feature->AddFeatureFlag(8);
        return feature;
    };
    // Order: feature GUID, group, type, data GUID, flags, class GUID, then the two variable slots.
    const QByteArray featureBody = Bytes()
                                       .Guid(kFeatureMovement)
                                       .I32(2)
                                       .I32(34)
                                       .Guid(QUuid(2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0))
                                       .U32(8)
                                       .Guid(kWizardClass)
                                       .I32(5)
                                       .I32(30);
    cases.push_back({"DChosenFeature", [=] { return fillFeature(new DChosenFeature()); }, featureBody});
    // The dynamic subclass ORs kFlagDynamic into the written flags and appends the owner GUID
    // given to its constructor.
    cases.push_back({"DChosenDynamicFeature", [=] { return fillFeature(new DChosenDynamicFeature(owner)); },
                     Bytes()
                         .Guid(kFeatureMovement)
                         .I32(2)
                         .I32(34)
                         .Guid(QUuid(2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0))
                         .U32(8 | DChosenFeature::kFlagDynamic)
                         .Guid(kWizardClass)
                         .I32(5)
                         .I32(30)
                         .Guid(owner)});

    // Spell body: spell GUID, spell level, class GUID, caster level, purchase type (kPurchaseFunds
    // is written as 10), flags, prepared count and prepared level. Then come the metamagic count
    // and each feat GUID in the order added.
    cases.push_back({"DChosenSpell",
                     [=] {
                         auto* spell = new DChosenSpell(kSpellFireball, kWizardClass);
                         spell->SetSpellLevel(3);
                         spell->SetCasterLevel(5);
                         spell->SetPurchaseType(DChosenSpell::kPurchaseFunds);
                         spell->AddSpellFlag(6);
                         spell->SetPreparedCount(2);
                         spell->SetPreparedLevel(4);
                         spell->AddMetamagicFeat(metamagicA);
                         spell->AddMetamagicFeat(metamagicB);
                         return spell;
                     },
                     Bytes()
                         .Guid(kSpellFireball)
                         .I32(3)
                         .Guid(kWizardClass)
                         .I32(5)
                         .I32(10)
                         .U32(6)
                         .I32(2)
                         .I32(4)
                         .I32(2)
                         .Guid(metamagicA)
                         .Guid(metamagicB)});

    cases.push_back({"DChosenLanguage",
                     [=] {
                         auto* language = new DChosenLanguage(kCommonLanguage);
                         language->SetLanguageFlags(9);
                         return language;
                     },
                     Bytes().Guid(kCommonLanguage).U32(9)});

    // Three ints only: id, value and modifier id, in that order.
    cases.push_back({"DChosenSpeed",
                     [] {
                         auto* speed = new DChosenSpeed();
                         speed->SetSpeedId(1);
                         speed->SetSpeedValue(30);
                         speed->SetSpeedModId(3);
                         return speed;
                     },
                     Bytes().I32(1).I32(30).I32(3)});

    // The adjusted speed writes the base speed's three fields first, then its adjusted value.
    cases.push_back({"DAdjChosenSpeed",
                     [] {
                         DChosenSpeed speed;
                         speed.SetSpeedId(2);
                         speed.SetSpeedValue(60);
                         speed.SetSpeedModId(3);
                         auto* adjusted = new DAdjChosenSpeed(speed);
                         adjusted->SetAdjSpeedValue(40);
                         return adjusted;
                     },
                     Bytes().I32(2).I32(60).I32(3).I32(40)});

    // Writes the type and amount, then the target as a nested object with its own class header and
    // fields.
    cases.push_back({"DFamiliarBonus",
                     [] {
                         auto* bonus = new DFamiliarBonus();
                         bonus->SetBonusType(DFamiliarBonus::kBonusSkill);
                         bonus->SetBonus(3);
                         FCRef<DTargetData> target(new DTargetData());
                         target->SetTargetGuid(kCraftSkill);
                         target->SetTargetSubGuid(kSubSkillPottery);
                         target->SetExtraData(7);
                         bonus->SetTargetData(target.get());
                         return bonus;
                     },
                     Bytes().I32(10).I32(3).Object("DTargetData").Guid(kCraftSkill).Guid(kSubSkillPottery).I32(7)});

    // Attack GUID, then the three params in index order; the -1 checks that negative values
    // survive the round trip.
    cases.push_back({"DSpecialAttack",
                     [] {
                         auto* attack = new DSpecialAttack();
                         attack->SetAttackId(kSpecialBreath);
                         attack->SetParam(0, 2);
                         attack->SetParam(1, 6);
                         attack->SetParam(2, -1);
                         return attack;
                     },
                     Bytes().Guid(kSpecialBreath).I32(2).I32(6).I32(-1)});

    // Unset params are written as zeros before further ints. The spell list ends the body as a
    // count of 1 and one nested DSpell, whose unset GUID is written as the null GUID.
    cases.push_back({"DSpecialAttackSpells",
                     [] {
                         auto* attack = new DSpecialAttackSpells();
                         attack->SetAttackId(kSpecialBreath);
                         FCRef<DSpell> spell(new DSpell(kSpellLight, 0));
                         spell->SetCasterLevel(3);
                         spell->SetTimesPerDay(2);
                         attack->AddSpell(spell.get());
                         return attack;
                     },
                     Bytes()
                         .Guid(kSpecialBreath)
                         .I32(0)
                         .I32(0)
                         .I32(0)
                         .I32(2)
                         .I32(1)
                         .Object("DSpell")
                         .Guid(kSpellLight)
                         .I32(0)
                         .Guid(QUuid())
                         .I32(3)
                         .I32(2)});

    // Only param 1 is set, so the base fields read 0, 4, 0; the caster class GUID and caster level
    // follow them.
    cases.push_back({"DSpecialAttackSpellCaster",
                     [] {
                         auto* attack = new DSpecialAttackSpellCaster();
                         attack->SetAttackId(kSpecialBreath);
                         attack->SetParam(1, 4);
                         attack->SetCasterClassGuid(kWizardClass);
                         attack->SetCasterLevel(5);
                         return attack;
                     },
                     Bytes().Guid(kSpecialBreath).I32(0).I32(4).I32(0).Guid(kWizardClass).I32(5)});

    // The constructor's three numbers are written in argument order after the GUID.
    cases.push_back({"DSpecialQuality", [] { return new DSpecialQuality(kSpecialDarkvision, 60, 0, 1); },
                     Bytes().Guid(kSpecialDarkvision).I32(60).I32(0).I32(1)});

    // Item count 2, then three words per item; the flag word of the first item carries
    // kFlagOneHand.
    cases.push_back({"DOffenseGroup",
                     [] {
                         auto* group = new DOffenseGroup();
                         group->AddOffenseItem(DOffenseItem(DOffenseItem::kOffenseWeapon, 4, DOffenseItem::kFlagOneHand));
                         group->AddOffenseItem(DOffenseItem(DOffenseItem::kOffenseAttack, 0, 0));
                         return group;
                     },
                     Bytes().I32(2).I32(1).I32(4).U32(0x101).I32(0).I32(0).U32(0)});
    return cases;
}

// For each case: write through WriteObject and compare with header plus body. Then load back,
// rewrite and require identical bytes, and finally clone and require the clone to write them too.
TEST(RecordLayout, EachRecordWritesItsFieldsInOrderAndReadsBackEqual)
{
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.className);
        FCRef<FCObject> record(c.make());
        // Checked first because the expected header is built from className; a wrong class would
        // turn the byte diff into noise.
        ASSERT_STREQ(record->GetClassInfo()->GetClassName(), c.className);
        const QByteArray written = Store([&record](FCArchive& archive) { archive.WriteObject(record.get()); });
        const QByteArray expected = Bytes().Object(c.className).Append(c.body);
        EXPECT_EQ(Hex(written), Hex(expected));

        // LoadObject gives null on a failed read, so this ASSERT stops the case before anything is
        // dereferenced.
        FCRef<FCObject> back(LoadObject(written));
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->GetClassInfo()->GetClassName(), c.className);
        // Rewriting the loaded record shows that reading put every field back into the member it
        // came from.
        EXPECT_EQ(Hex(Store([&back](FCArchive& archive) { archive.WriteObject(back.get()); })), Hex(written));

        // A copy is an independent record with the same contents.
        FCRef<FCObject> copy(back->Clone());
        // The same class-info pointer shows that Clone keeps the runtime class and not only the
        // contents.
        EXPECT_EQ(copy->GetClassInfo(), back->GetClassInfo());
        EXPECT_EQ(Hex(Store([&copy](FCArchive& archive) { archive.WriteObject(copy.get()); })), Hex(written));
    }
}

// Removing 1 byte, half the stream, or all but one byte from the end must fail the whole load
// rather than give a partly filled record.
TEST(RecordLayout, CutShortRecordsFailTheLoad)
{
    for (const LayoutCase& c : Cases()) {
        SCOPED_TRACE(c.className);
        FCRef<FCObject> record(c.make());
        const QByteArray written = Store([&record](FCArchive& archive) { archive.WriteObject(record.get()); });
        // cut counts the bytes removed from the end, so written.size() - 1 leaves a single byte.
        for (qsizetype cut : {qsizetype(1), written.size() / 2, written.size() - 1}) {
            FCRef<FCObject> back(LoadObject(written.left(written.size() - cut)));
            EXPECT_EQ(back, nullptr) << "cut by " << cut;
        }
    }
}

TEST(RecordLayout, RankInfoCountBeyondTheBytesLeftFailsWithoutReading)
{
    // Count 1000000 asks for far more entries than the 8 bytes that follow. The load must fail and
    // leave the rank array at size 0, so no entry was appended.
    const QByteArray bytes = Bytes().Guid(kSkillClimb).Guid(QUuid()).I32(1000000).I32(0).I32(0);
    DChosenSkill skill;
    EXPECT_FALSE(Load(bytes, [&skill](FCArchive& archive) { skill.Serialize(archive); }));
    EXPECT_EQ(skill.GetRankInfoArray().GetSize(), 0);

    // A negative count must fail the load as well.
    const QByteArray negative = Bytes().Guid(kSkillClimb).Guid(QUuid()).I32(-1);
    EXPECT_FALSE(Load(negative, [&skill](FCArchive& archive) { skill.Serialize(archive); }));
}

TEST(RecordLayout, DiceAreCountThenSides)
{
    // A default DDieData writes count 0 and sides 4; DDieData(3, 8) writes 3 then 8 and reads back
    // equal.
    const DDieData none;
    EXPECT_EQ(Hex(Store([&none](FCArchive& archive) { archive << none; })), Hex(Bytes().I32(0).I32(4)));
    const DDieData dice(3, 8);
    const QByteArray bytes = Store([&dice](FCArchive& archive) { archive << dice; });
    EXPECT_EQ(Hex(bytes), Hex(Bytes().I32(3).I32(8)));
    DDieData back;
    EXPECT_TRUE(Load(bytes, [&back](FCArchive& archive) { archive >> back; }));
    EXPECT_EQ(back, dice);
}

TEST(RecordLayout, ClassSkillTriplesHoldTheSubSkillFromVersion12)
{
    const DClassSkillType triple(kWizardClass, kCraftSkill, kSubSkillPottery);
    // Class, skill and sub-skill GUIDs, written at archive version 12, which includes the third
    // GUID.
    const QByteArray bytes = Store([&triple](FCArchive& archive) { archive << triple; }, 12);
    EXPECT_EQ(Hex(bytes), Hex(Bytes().Guid(kWizardClass).Guid(kCraftSkill).Guid(kSubSkillPottery)));

    DClassSkillType back;
    EXPECT_TRUE(Load(
        bytes, [&back](FCArchive& archive) { archive >> back; }, 12));
    EXPECT_EQ(back, triple);

    // At version 11 only 32 bytes belong to the triple; the sub-skill stays as it was.
    DClassSkillType old(QUuid(), QUuid(), kUnknown);
    // Reads only the first two GUIDs, 16 bytes each; starting old at kUnknown shows that the third
    // field is left untouched.
    EXPECT_TRUE(Load(
        bytes.left(32), [&old](FCArchive& archive) { archive >> old; }, 11));
    EXPECT_EQ(old, DClassSkillType(kWizardClass, kCraftSkill, kUnknown));
}

TEST(RecordLayout, OlderFeaturesAndSpellsKeepTheLaterFieldsAtTheirDefaults)
{
    // A feature before version 15 has no variable slots.
    const QByteArray feature = Bytes().Guid(kFeaturePlain).I32(1).I32(12).Guid(kUnknown).U32(8).Guid(kWizardClass);
    // Var1 and Var2 come out as -1 because the version 14 stream lacks them.
    DChosenFeature oldFeature;
    EXPECT_TRUE(Load(
        feature, [&oldFeature](FCArchive& archive) { oldFeature.Serialize(archive); }, 14));
    EXPECT_EQ(oldFeature.GetFeatureGuid(), kFeaturePlain);
    EXPECT_EQ(oldFeature.GetFeatureDataGuid(), kUnknown);
    EXPECT_EQ(oldFeature.GetClassGuid(), kWizardClass);
    EXPECT_EQ(oldFeature.GetVar1(), -1);
    EXPECT_EQ(oldFeature.GetVar2(), -1);

    // A spell before version 15 has no prepared level, before 27 no metamagic feats.
    const QByteArray spell14 = Bytes().Guid(kSpellLight).I32(0).Guid(kWizardClass).I32(1).I32(11).U32(2).I32(3);
    DChosenSpell old14;
    EXPECT_TRUE(Load(
        spell14, [&old14](FCArchive& archive) { old14.Serialize(archive); }, 14));
    EXPECT_EQ(old14.GetPurchaseType(), 11);
    EXPECT_EQ(old14.GetPreparedCount(), 3);
    EXPECT_EQ(old14.GetPreparedLevel(), 0); // its own level
    EXPECT_EQ(old14.GetMetamagicFeatCount(), 0);

    // Adds only prepared level 2. Version 26 still lacks the metamagic count, so reading stops
    // after it.
    const QByteArray spell26 = Bytes().Append(spell14).I32(2);
    DChosenSpell old26;
    EXPECT_TRUE(Load(
        spell26, [&old26](FCArchive& archive) { old26.Serialize(archive); }, 26));
    EXPECT_EQ(old26.GetPreparedLevel(), 2);
    EXPECT_EQ(old26.GetMetamagicFeatCount(), 0);
}

TEST(RecordLayout, RetiredSkillsLoadAsKnowledgeWithTheirSubSkill)
{
    // Each retired skill id stored with a null sub-skill must read back as kSkillKnowledge with
    // the sub-skill paired with it in this table. Race modifier 2 checks that the other fields
    // survive the remapping.
    const struct
    {
        const char* retired;
        const char* subSkill;
    } cases[] = {
        {"{0A656CBE-C461-40A0-9397-BDF749DD4F2C}", "{80566475-D0B5-4958-B3BA-E714AC25AC84}"},
        {"{6E07A3D4-248E-4093-A5BF-123B134E39FA}", "{054CAAD9-D40C-4ACB-BA81-5F3CFE3531F9}"},
        {"{1674856A-9CD3-4F07-B3E0-36EA579269D0}", "{D47BD8CF-B072-40B5-904F-5A3666EFEE36}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retired);
        const QUuid retired = QUuid::fromString(QLatin1String(c.retired));
        DChosenSkill stored(retired, QUuid());
        stored.SetRaceMod(2);
        // Goes through the full write and load object path, so the remapping happens during
        // reading.
        FCRef<FCObject> back(LoadObject(Store([&stored](FCArchive& archive) { archive.WriteObject(&stored); })));
        auto* skill = dynamic_cast<DChosenSkill*>(back.get());
        ASSERT_NE(skill, nullptr);
        EXPECT_EQ(skill->GetSkillId(), kSkillKnowledge);
        EXPECT_EQ(skill->GetSubSkillId(), QUuid::fromString(QLatin1String(c.subSkill)));
        EXPECT_EQ(skill->GetRaceMod(), 2);

        // With a sub-skill of its own the record is left alone.
        DChosenSkill withSub(retired, kSubSkillPottery);
        FCRef<FCObject> kept(LoadObject(Store([&withSub](FCArchive& archive) { archive.WriteObject(&withSub); })));
        auto* keptSkill = dynamic_cast<DChosenSkill*>(kept.get());
        ASSERT_NE(keptSkill, nullptr);
        EXPECT_EQ(keptSkill->GetSkillId(), retired);
        EXPECT_EQ(keptSkill->GetSubSkillId(), kSubSkillPottery);
    }
}

TEST(RecordLayout, FamiliarBonusWithoutTargetIsTenBytesAndCopiesOwnTheirTarget)
{
    DFamiliarBonus bonus;
    bonus.SetBonusType(12);
    bonus.SetBonus(2);
    // A bonus without a target writes its type, its amount and a null-object marker in place of
    // the nested object.
    EXPECT_EQ(Hex(Store([&bonus](FCArchive& archive) { bonus.Serialize(archive); })), Hex(Bytes().I32(12).I32(2).NullObject()));

    FCRef<DTargetData> target(new DTargetData());
    target->SetTargetGuid(kFeatureVariables);
    bonus.SetTargetData(target.get());
    // The copy constructor must give the copy its own DTargetData. Changing the copy's GUID below
    // must leave the original's GUID as it was.
    DFamiliarBonus copy(bonus);
    ASSERT_NE(copy.GetTargetData(), nullptr);
    EXPECT_NE(copy.GetTargetData(), bonus.GetTargetData());
    copy.GetTargetData()->SetTargetGuid(kUnknown);
    EXPECT_EQ(bonus.GetTargetData()->GetTargetGuid(), kFeatureVariables);

    // A target of another class is damage, not a target.
    const QByteArray wrong = Bytes().I32(10).I32(1).Object("DChosenLanguage").Guid(kCommonLanguage).U32(0);
    // The load fails and the bonus keeps no target, so an object of the wrong class is never
    // stored as its target.
    DFamiliarBonus read;
    EXPECT_FALSE(Load(wrong, [&read](FCArchive& archive) { read.Serialize(archive); }));
    EXPECT_EQ(read.GetTargetData(), nullptr);
}

} // namespace

} // namespace record_layout_test
