/*
 * Tests how DCharRaceBase writes and reads its block at each document version, copies itself, and
 * looks up, adds and removes its skills, feats, attacks, offense groups, speeds and companions.
 * Body serializes a record into bytes through Store. Block hand-assembles the layout the base is
 * expected to write, using the same BlockContents records that Fill clones into a base, so a test
 * can compare the base's own output with that layout byte by byte. Load reads bytes into a fresh
 * base at a given version. The tests that read feat or attack records first check
 * CharacterDatabaseReady and stop with its reason when it fails.
 */
#include "tests/core-character/CharacterFixture.h"

#include "core/character/DCharRaceBase.h"

#include <gtest/gtest.h>

namespace char_race_base_test {

namespace {

using namespace fixture;

// The bytes a record writes when serialized at version, 27 unless given; Block uses it for each
// record's body, and the tests use it to compare whole bases.
template <class T> QByteArray Body(T& record, int version = 27)
{
    return Store([&record](FCArchive& archive) { record.Serialize(archive); }, version);
}

// The records of the block below, one of each kind.
struct BlockContents
{
    // The values the version test reads back: the bite GUID on attack id 0, speed 30 on speed id
    // 1, and language flags 8.
    BlockContents()
    {
        attack.SetAttackTypeId(7);
        attack.SetItemGuid(kAttackBite);
        attack.SetItemId(0);
        speed.SetSpeedId(1);
        speed.SetSpeedValue(30);
        language.SetLanguageFlags(8);
        // One attack item for attack 0, the same group that AddOffenseToGroup(kOffenseAttack, 0,
        // 0, 0) builds in Fill, so the group bodies agree.
        group.AddOffenseItem(DOffenseItem(DOffenseItem::kOffenseAttack, 0, 0));
    }

    DChosenSkill skill{kSkillClimb, QUuid()};
    DChosenFeat feat{kFeatAlertness, QUuid(), QUuid(), QUuid()};
    DChosenFeat available{kFeatToughness, QUuid(), QUuid(), QUuid()};
    DChosenLanguage language{kCommonLanguage};
    DAttackInfo attack;
    DOffenseGroup group;
    DChosenSpeed speed;
};

// Fills a base with the contents: each record a clone that the base alone holds.
void Fill(DCharRaceBase& base, const BlockContents& c)
{
    // The FCRef takes the clone for the length of the call and lets go when it ends, so after into
    // has added it the base's hold is the only one; CopiesOwnClonesOfEveryRecord expects a count
    // of 1.
    auto add = [](auto* record, auto&& into) {
        const FCRef<FCObject> clone(record);
        into(record);
    };
    add(static_cast<DChosenSkill*>(c.skill.Clone()), [&](DChosenSkill* r) { base.AddSkill(r); });
    add(static_cast<DChosenFeat*>(c.feat.Clone()), [&](DChosenFeat* r) { base.AddFeat(r); });
    add(static_cast<DChosenFeat*>(c.available.Clone()), [&](DChosenFeat* r) { base.AddAvailableFeat(r); });
    add(static_cast<DChosenLanguage*>(c.language.Clone()), [&](DChosenLanguage* r) { base.AddLanguage(r); });
    // Id -1 asks for the smallest free attack id, here 0, which is the key Block writes before the
    // attack.
    add(static_cast<DAttackInfo*>(c.attack.Clone()), [&](DAttackInfo* r) { base.AddAttack(r, -1); });
    // Group 0 gets attack 0, matching contents.group.
    base.AddOffenseToGroup(DOffenseItem::kOffenseAttack, 0, 0, 0);
    add(static_cast<DChosenSpeed*>(c.speed.Clone()), [&](DChosenSpeed* r) { base.AddSpeed(r); });
    base.SetPortraitName(FCString("hero.png"));
    base.SetSoundName(FCString("roar.wav"));
    // Two companions, ids 0 and 2, which Block writes as a count of 2 followed by each id.
    base.AddAllowedCompanion(0);
    base.AddAllowedCompanion(2);
}

// The block hand-assembled: rows 3 and 11 only where asked.
QByteArray Block(BlockContents& c, int version, bool availableFeats, bool companions)
{
    // Each set is written as a leading word, a count and then each record's class name and body.
    // The test below overwrites the first byte of that word with an ownership mode. The language
    // entry puts its GUID key before the class name, and the attack its id key.
    Bytes bytes;
    bytes.I32(2).I32(1).Object("DChosenSkill").Append(Body(c.skill, version));
    bytes.I32(2).I32(1).Object("DChosenFeat").Append(Body(c.feat, version));
    // The version cases write this set at version 4 and above and leave it out at 3 and 2.
    if (availableFeats)
        bytes.I32(2).I32(1).Object("DChosenFeat").Append(Body(c.available, version));
    bytes.I32(2).I32(1).Guid(kCommonLanguage).Object("DChosenLanguage").Append(Body(c.language, version));
    // Portrait and sound names follow the languages; Block puts them here at every version.
    bytes.I32(1).Str(QStringLiteral("hero.png")).Str(QStringLiteral("roar.wav"));
    bytes.I32(2).I32(1).I32(0).Object("DAttackInfo").Append(Body(c.attack, version));
    bytes.I32(2).I32(1).Object("DOffenseGroup").Append(Body(c.group, version));
    bytes.I32(2).I32(1).Object("DChosenSpeed").Append(Body(c.speed, version));
    // The cases write companions from version 23 on and leave them out at 22 and below; the bytes
    // are a count and then the ids 0 and 2.
    if (companions)
        bytes.I32(2).I32(0).I32(2);
    return bytes;
}

TEST(CharRaceBase, BlockIsWrittenInTheDocumentOrder)
{
    BlockContents contents;
    DCharRaceBase base;
    Fill(base, contents);
    // Hex with spaces, so that a failure shows the first byte that differs between the base's
    // output and the assembled block.
    EXPECT_EQ(Body(base).toHex(' '), Block(contents, 27, true, true).toHex(' '));

    DCharRaceBase empty;
    // An empty base still writes every set with a count of 0, two empty names and a companion
    // count of 0.
    EXPECT_EQ(Body(empty).toHex(' '), Bytes()
                                          .I32(2)
                                          .I32(0)
                                          .I32(2)
                                          .I32(0)
                                          .I32(2)
                                          .I32(0)
                                          .I32(2)
                                          .I32(0)
                                          .I32(0)
                                          .Str(QString())
                                          .Str(QString())
                                          .I32(2)
                                          .I32(0)
                                          .I32(2)
                                          .I32(0)
                                          .I32(2)
                                          .I32(0)
                                          .I32(0)
                                          .data()
                                          .toHex(' '));
}

TEST(CharRaceBase, BlockReadsAtEachVersionBranch)
{
    // One case for each version branch: 27 and 23 carry companions, 22 and 4 drop them, and 3
    // drops the available feats as well.
    const struct
    {
        int version;
        bool availableFeats;
        bool companions;
    } cases[] = {{27, true, true}, {23, true, true}, {22, true, false}, {4, true, false}, {3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        BlockContents contents;
        const QByteArray bytes = Block(contents, c.version, c.availableFeats, c.companions);
        DCharRaceBase base;
        ASSERT_TRUE(Load(
            bytes, [&base](FCArchive& archive) { base.Serialize(archive); }, c.version));
        EXPECT_EQ(base.GetSkillSet().GetSize(), 1);
        EXPECT_TRUE(base.HasSkill(kSkillClimb, QUuid()));
        EXPECT_TRUE(base.HasFeat(kFeatAlertness, QUuid(), QUuid(), QUuid()));
        EXPECT_EQ(base.HasAvailableFeat(kFeatToughness), c.availableFeats);
        ASSERT_NE(base.GetLanguagePointer(kCommonLanguage), nullptr);
        EXPECT_EQ(base.GetLanguagePointer(kCommonLanguage)->GetLanguageFlags(), 8u);
        ASSERT_NE(base.GetAttack(0), nullptr);
        EXPECT_EQ(base.GetAttack(0)->GetItemGuid(), kAttackBite);
        EXPECT_EQ(base.GetPortraitName(), QStringLiteral("hero.png"));
        EXPECT_EQ(base.GetSoundName(), QStringLiteral("roar.wav"));
        ASSERT_NE(base.GetOffenseGroup(0), nullptr);
        EXPECT_TRUE(base.GetOffenseGroup(0)->HasOffenseItem(0, DOffenseItem::kOffenseAttack));
        ASSERT_NE(base.GetBaseSpeedPointer(), nullptr);
        EXPECT_EQ(base.GetBaseSpeedPointer()->GetSpeedValue(), 30);
        EXPECT_EQ(base.GetAllowedCompanionCount(), c.companions ? 2 : 0);
        EXPECT_EQ(base.CanBeCompanion(2), c.companions);
        // Reading at these versions changes nothing, unlike the version 2 read below.
        EXPECT_FALSE(base.WasModified());
        // What was read is written back whole.
        if (c.version == 27) {
            // Only the version 27 bytes can match, because Body writes at 27.
            EXPECT_EQ(Body(base).toHex(' '), bytes.toHex(' '));
        }
    }
}

// A version 2 block gets its attack's item GUID filled in, and a weapon feat that targets attack
// id 0 is moved onto that GUID.
TEST(CharRaceBase, VersionTwoBlocksGetAttackAndWeaponFeatGuids)
{
    QString why;
    ASSERT_TRUE(CharacterDatabaseReady(&why)) << why.toStdString();
    BlockContents contents;
    // A null GUID, so the bite GUID below can only come from the load.
    contents.attack.SetItemGuid(QUuid()); // kept by kind id only
    // The target is built from the integer 0, the id of the only attack.
    contents.feat = DChosenFeat(kFeatFocusWeapon, DCharRaceBase::MakeTargetGuid(0), QUuid(), QUuid());
    const QByteArray bytes = Block(contents, 2, false, false);

    DCharRaceBase base;
    ASSERT_TRUE(Load(
        bytes, [&base](FCArchive& archive) { base.Serialize(archive); }, 2));
    // The changes made while loading set the modified flag.
    EXPECT_TRUE(base.WasModified());
    EXPECT_EQ(base.GetAttack(0)->GetItemGuid(), kAttackBite);
    EXPECT_TRUE(base.HasFeat(kFeatFocusWeapon, kAttackBite, QUuid(), QUuid()));
    EXPECT_EQ(base.GetFeatSet().GetSize(), 1);
    // The retargeted feat sits where its new target puts it in the set.
    DChosenFeat key(kFeatFocusWeapon, kAttackBite, QUuid(), QUuid());
    // Found by its new key, so the feat was put back in the set in the order its new target gives
    // it.
    EXPECT_NE(base.GetFeatPointer(key), nullptr);

    // Read at version 3, the same bytes are taken as they are.
    BlockContents later;
    later.attack.SetItemGuid(QUuid());
    // The same contents at version 3, where the null GUID must survive.
    const QByteArray v3 = Block(later, 3, false, false);
    DCharRaceBase untouched;
    ASSERT_TRUE(Load(
        v3, [&untouched](FCArchive& archive) { untouched.Serialize(archive); }, 3));
    EXPECT_FALSE(untouched.WasModified());
    EXPECT_TRUE(untouched.GetAttack(0)->GetItemGuid().isNull());

    // The copy keeps the flag.
    DCharRaceBase copy(base);
    EXPECT_TRUE(copy.WasModified());
}

TEST(CharRaceBase, DamagedBlocksFailTheLoad)
{
    BlockContents contents;
    const QByteArray bytes = Block(contents, 27, true, true);
    DCharRaceBase cut;
    // Cutting three bytes leaves the last companion id incomplete, so the read fails.
    EXPECT_FALSE(Load(bytes.left(bytes.size() - 3), [&cut](FCArchive& archive) { cut.Serialize(archive); }));
    // A companion count the bytes left cannot hold.
    QByteArray huge = bytes.left(bytes.size() - 12);
    huge += Bytes().I32(100000000).data();
    DCharRaceBase counted;
    EXPECT_FALSE(Load(huge, [&counted](FCArchive& archive) { counted.Serialize(archive); }));
    // A refused count leaves the companion list empty rather than partly filled.
    EXPECT_EQ(counted.GetAllowedCompanionCount(), 0);
}

TEST(CharRaceBase, EveryDamagedByteLoadsOrFailsCleanly)
{
    int loaded = 0;
    int failed = 0;
    for (int version : {2, 27}) {
        BlockContents contents;
        // The same flags as the version cases: available feats above version 3, companions above
        // 22. That means neither optional part at 2 and both at 27.
        const QByteArray bytes = Block(contents, version, version > 3, version > 22);
        for (qsizetype at = 0; at < bytes.size(); ++at) {
            // Each byte in turn is set to all ones, to the largest positive byte and to zero.
            for (char value : {char(0xFF), char(0x7F), char(0x00)}) {
                QByteArray damaged = bytes;
                damaged[at] = value;
                SCOPED_TRACE(testing::Message() << "version " << version << " byte " << at << " = " << int(value));
                DCharRaceBase base;
                const bool ok = Load(
                    damaged, [&base](FCArchive& archive) { base.Serialize(archive); }, version);
                (ok ? loaded : failed) += 1;
                // Whatever was taken in can be copied, and the copy writes what the record writes.
                DCharRaceBase copy(base);
                const QByteArray written = Body(base);
                EXPECT_EQ(Body(copy).toHex(' '), written.toHex(' '));
                // A block that loaded is saved as a block that loads again to the same.
                if (ok) {
                    DCharRaceBase again;
                    // Reread at Load's own default version, which must accept what Body wrote at
                    // 27.
                    EXPECT_TRUE(Load(written, [&again](FCArchive& archive) { again.Serialize(archive); }));
                    EXPECT_EQ(Body(again).toHex(' '), written.toHex(' '));
                }
            }
        }
    }
    // Some damage is taken in and some refused, so both paths above are taken.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
}

TEST(CharRaceBase, CopiesOwnClonesOfEveryRecord)
{
    BlockContents contents;
    DCharRaceBase base;
    Fill(base, contents);
    DCharRaceBase copy(base);
    EXPECT_EQ(Body(copy).toHex(' '), Body(base).toHex(' '));
    EXPECT_NE(copy.GetSkillPointer(kSkillClimb, QUuid()), base.GetSkillPointer(kSkillClimb, QUuid()));
    EXPECT_NE(copy.GetAttack(0), base.GetAttack(0));
    EXPECT_NE(copy.GetOffenseGroup(0), base.GetOffenseGroup(0));
    EXPECT_NE(copy.GetLanguagePointer(kCommonLanguage), base.GetLanguagePointer(kCommonLanguage));
    copy.GetSpeedPointer(1)->SetSpeedValue(40);
    EXPECT_EQ(base.GetSpeedPointer(1)->GetSpeedValue(), 30);
    // The copy holds its own clone of the skill, with no reference shared with base.
    EXPECT_EQ(copy.GetSkillPointer(kSkillClimb, QUuid())->GetReferenceCount(), 1);

    // A document that names the mode owning nothing, or the one deleting, still gives a
    // record that holds what is added later, and a copy that owns its clones and writes the
    // same block.
    for (char mode : {char(kFCNotOwning), char(kFCDeleting)}) {
        QByteArray bytes = Block(contents, 27, true, true);
        // Overwrites the first byte of the skill set's leading word with the mode.
        bytes[0] = mode;
        DCharRaceBase loaded;
        ASSERT_TRUE(Load(bytes, [&loaded](FCArchive& archive) { loaded.Serialize(archive); }));
        // Whatever mode the bytes name, the loaded set counts references.
        EXPECT_EQ(loaded.GetSkillSet().GetOwnershipMode(), kFCCounting);
        FCRef<DChosenSkill> added(new DChosenSkill(kSkillClimb, kSkillClimb));
        loaded.AddSkill(added.get());
        // Two holds: the test's FCRef and the set.
        EXPECT_EQ(added->GetReferenceCount(), 2);
        DCharRaceBase owner(loaded);
        EXPECT_EQ(owner.GetSkillSet().GetOwnershipMode(), kFCCounting);
        // The copy's clone is held by the copy alone, even though the source set also holds
        // records added from outside.
        EXPECT_EQ(owner.GetSkillPointer(kSkillClimb, QUuid())->GetReferenceCount(), 1);
        EXPECT_EQ(Body(owner).toHex(' '), Body(loaded).toHex(' '));
    }
}

TEST(CharRaceBase, SkillsAreLookedUpByPairAndBySubSkillAlone)
{
    DCharRaceBase base;
    FCRef<DChosenSkill> pottery(new DChosenSkill(kCraftSkill, kSubSkillPottery));
    base.AddSkill(pottery.get());
    FCRef<DChosenSkill> second(new DChosenSkill(kCraftSkill, kSubSkillPottery));
    second->SetRaceMod(5);
    // The same skill and sub-skill pair is refused. The set keeps the first record, with race mod
    // 0, and takes no reference to the second.
    base.AddSkill(second.get()); // refused: the set keeps the first
    EXPECT_EQ(second->GetReferenceCount(), 1);
    EXPECT_EQ(base.GetSkillSet().GetSize(), 1);
    EXPECT_EQ(base.GetSkillPointer(kCraftSkill, kSubSkillPottery)->GetRaceMod(), 0);

    EXPECT_TRUE(base.HasAnySkill(kCraftSkill));
    // A null sub-skill is compared as a value, so it does not match pottery.
    EXPECT_FALSE(base.HasSkill(kCraftSkill, QUuid()));
    // A null skill GUID searches by sub-skill alone and finds the same record.
    EXPECT_EQ(base.GetSkillPointer(QUuid(), kSubSkillPottery), base.GetSkillPointer(kCraftSkill, kSubSkillPottery));
    EXPECT_EQ(base.GetSkillPointer(QUuid(), kSubSkillMissing), nullptr);
}

TEST(CharRaceBase, FeatLookupsTreatNullAndIntTargetsAsWildcards)
{
    DCharRaceBase base;
    auto add = [&base](const QUuid& feat, const QUuid& target, const QUuid& sub, int count) {
        FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, sub, QUuid()));
        chosen->SetCount(count);
        base.AddFeat(chosen.get());
    };
    // The integer 1, turned into a GUID, as the sub target.
    add(kFeatFocusWeapon, kWeaponLongsword, DCharRaceBase::MakeTargetGuid(1), 1);
    add(kFeatFocusWeapon, kAttackBite, QUuid(), 2);
    add(kFeatFocusSkill, DCharRaceBase::MakeTargetGuid(5), QUuid(), 3);

    // In set order the first feat with that GUID: the bite's target sorts first.
    const QUuid first = GuidTextLess(kAttackBite, kWeaponLongsword) ? kAttackBite : kWeaponLongsword;
    ASSERT_NE(base.GetFeat(kFeatFocusWeapon, QUuid(), QUuid(), QUuid()), nullptr);
    EXPECT_EQ(base.GetFeat(kFeatFocusWeapon, QUuid(), QUuid(), QUuid())->GetTargetGuid(), first);
    // The integer overload turns 1 into the same GUID and matches; 2 does not.
    EXPECT_EQ(base.GetFeat(kFeatFocusWeapon, kWeaponLongsword, 1)->GetCount(), 1);
    EXPECT_EQ(base.GetFeat(kFeatFocusWeapon, kWeaponLongsword, 2), nullptr);
    EXPECT_TRUE(base.HasFeat(kFeatFocusSkill, 5, -1));
    // Both 0 and -1 match the target 5 here, so each stands for any target, while 6 is compared
    // and fails.
    EXPECT_TRUE(base.HasFeat(kFeatFocusSkill, 0, 0));
    EXPECT_TRUE(base.HasFeat(kFeatFocusSkill, -1, -1));
    EXPECT_FALSE(base.HasFeat(kFeatFocusSkill, 6, -1));
    EXPECT_FALSE(base.HasFeat(kFeatAlertness, -1, -1));

    // Counting compares null as a value.
    EXPECT_EQ(base.GetFeatCount(kFeatFocusWeapon, kAttackBite, QUuid()), 2);
    EXPECT_EQ(base.GetFeatCount(kFeatFocusWeapon, QUuid(), QUuid()), 0);
}

TEST(CharRaceBase, FeatTypesAreCountedFromTheRecords)
{
    QString why;
    ASSERT_TRUE(CharacterDatabaseReady(&why)) << why.toStdString();
    DCharRaceBase base;
    for (const QUuid& feat : {kFeatAlertness, kFeatCraftItem, kFeatToughness, kUnknown}) {
        FCRef<DChosenFeat> chosen(new DChosenFeat(feat, QUuid(), QUuid(), QUuid()));
        base.AddFeat(chosen.get());
    }
    // The four feats give two general and one item-creation, counted from the database's feat
    // records.
    EXPECT_EQ(base.GetFeatTypeCount(kFeatTypeGeneral), 2);
    EXPECT_EQ(base.GetFeatTypeCount(kFeatTypeItemCreation), 1);
}

TEST(CharRaceBase, AttackIdsReuseTheSmallestFreedId)
{
    DCharRaceBase base;
    auto attack = [] { return new DAttackInfo(); };
    FCRef<DAttackInfo> a(attack());
    // With -1 the base picks the smallest free id, 0 for an empty base.
    base.AddAttack(a.get(), -1);
    EXPECT_EQ(a->GetItemId(), 0);
    for (int id : {1, 2}) {
        FCRef<DAttackInfo> next(attack());
        // Explicit ids are kept as given, so 0, 1 and 2 are now taken.
        base.AddAttack(next.get(), id);
    }
    // Freeing id 1 leaves a gap that the next -1 fills.
    base.RemoveAttack(1);
    FCRef<DAttackInfo> reused(attack());
    base.AddAttack(reused.get(), -1);
    EXPECT_EQ(reused->GetItemId(), 1);
    FCRef<DAttackInfo> after(attack());
    // With 0 to 2 taken again, the next free id is 3.
    base.AddAttack(after.get(), -1);
    EXPECT_EQ(after->GetItemId(), 3);

    int seen = 0;
    FCObject* object = nullptr;
    // Called before the walk; the loop then visits ids 0, 1, 2 and 3.
    base.GetAttackMap();
    while (base.GetNextAttack(&object))
        ++seen;
    EXPECT_EQ(seen, 4);
    // After everything is removed, numbering starts again at 0.
    base.RemoveAllAttacks();
    FCRef<DAttackInfo> fresh(attack());
    base.AddAttack(fresh.get(), -1);
    EXPECT_EQ(fresh->GetItemId(), 0);
}

TEST(CharRaceBase, OffenseGroupsGrowAtTheEndAndLoseEmptyGroups)
{
    DCharRaceBase base;
    // Group indexes 0 and 1 are past the end and append new groups. Index 5 does the same, so the
    // third group lands at index 2.
    base.AddOffenseToGroup(DOffenseItem::kOffenseWeapon, 7, 0, 0);
    base.AddOffenseToGroup(DOffenseItem::kOffenseWeapon, 7, 0, 1);
    DOffenseGroup* third = base.AddOffenseToGroup(DOffenseItem::kOffenseAttack, 0, 0, 5);
    EXPECT_EQ(base.GetOffenseGroupArray().GetSize(), 3);
    EXPECT_EQ(base.GetOffenseGroup(2), third);
    EXPECT_TRUE(base.IsWeaponInAnyGroup(7));

    // The weapon was the only item of the first two groups: neither remains.
    base.RemoveWeaponFromAllGroups(7);
    EXPECT_FALSE(base.IsWeaponInAnyGroup(7));
    ASSERT_EQ(base.GetOffenseGroupArray().GetSize(), 1);
    EXPECT_EQ(base.GetOffenseGroup(0), third);

    // The group still holds its attack, so it is not removed.
    EXPECT_FALSE(base.RemoveGroupIfEmpty(0));
    // Removing its last item drops the group at once.
    base.RemoveAttackFromGroup(0, 0);
    EXPECT_EQ(base.GetOffenseGroupArray().GetSize(), 0);
    // Nothing happens for indexes without a group.
    base.RemoveAttackFromGroup(0, 3);
    EXPECT_FALSE(base.RemoveGroupIfEmpty(3));

    DOffenseGroup* group = base.AddOffenseToGroup(DOffenseItem::kOffenseWeapon, 1, 0, 0);
    base.AddOffenseToGroup(DOffenseItem::kOffenseWeapon, 2, 0, 0);
    DOffenseItem second(DOffenseItem::kOffenseWeapon, 2, 0);
    // Moving the second weapon up by one puts it first, and the first slot carries the main-hand
    // flag.
    base.MoveOffenseInGroup(&second, 0, -1);
    EXPECT_EQ(group->GetOffenseItem(0)->GetOffenseId(), 2);
    EXPECT_TRUE(group->GetOffenseItem(0)->HasOffenseFlag(DOffenseItem::kFlagMainHand));
    base.RemoveOffenseFromGroup(&second, 0, false);
    base.RemoveOffenseFromGroup(group->GetOffenseItem(0), 0, false);
    EXPECT_EQ(base.GetOffenseGroupArray().GetSize(), 1);
    // Both weapons were removed with false, which left the empty group in place until this call.
    EXPECT_TRUE(base.RemoveGroupIfEmpty(0));
}

TEST(CharRaceBase, BaseSpeedIsLandElseTheFirst)
{
    DCharRaceBase base;
    // With no speeds there is no base speed.
    EXPECT_EQ(base.GetBaseSpeedPointer(), nullptr);
    auto addSpeed = [&base](int id) {
        FCRef<DChosenSpeed> speed(new DChosenSpeed());
        speed->SetSpeedId(id);
        base.AddSpeed(speed.get());
        // Returns the raw pointer while the base keeps its own hold after the FCRef goes.
        return FCHeldElsewhere(speed);
    };
    DChosenSpeed* fly = addSpeed(3);
    // Without a land speed, the first speed, fly, is the base.
    EXPECT_EQ(base.GetBaseSpeedPointer(), fly);
    DChosenSpeed* land = addSpeed(1);
    // Speed id 1 is preferred over an earlier speed.
    EXPECT_EQ(base.GetBaseSpeedPointer(), land);
    base.RemoveSpeed(1);
    EXPECT_EQ(base.GetBaseSpeedPointer(), fly);
    // Removing an id that is not there leaves the array alone.
    base.RemoveSpeed(9);
    EXPECT_EQ(base.GetSpeedArray().GetSize(), 1);
}

TEST(CharRaceBase, CompanionsKeepDuplicatesAndLoseTheFirstOccurrence)
{
    DCharRaceBase base;
    // A duplicate is kept, so the count is 2.
    base.AddAllowedCompanion(1);
    base.AddAllowedCompanion(1);
    EXPECT_EQ(base.GetAllowedCompanionCount(), 2);
    // Each removal takes out one occurrence and reports true; the third finds none.
    EXPECT_TRUE(base.RemoveAllowedCompanion(1));
    EXPECT_TRUE(base.CanBeCompanion(1));
    EXPECT_TRUE(base.RemoveAllowedCompanion(1));
    EXPECT_FALSE(base.RemoveAllowedCompanion(1));
    EXPECT_FALSE(base.CanBeCompanion(1));
}

TEST(CharRaceBase, IteratorsWalkEachCollectionById)
{
    BlockContents contents;
    DCharRaceBase base;
    Fill(base, contents);
    auto count = [&base](int id) {
        int n = 0;
        FCObject* object = nullptr;
        // Starting from a null object, NextObject walks the collection with that id until it
        // returns false.
        while (base.NextObject(id, &object))
            ++n;
        return n;
    };
    EXPECT_EQ(count(DCharRaceBase::kIterateSkills), 1);
    EXPECT_EQ(count(DCharRaceBase::kIterateFeats), 1);
    EXPECT_EQ(count(DCharRaceBase::kIterateLanguages), 1);
    EXPECT_EQ(count(DCharRaceBase::kIterateAvailableFeats), 1);
    // 5 names no collection, so nothing is returned.
    EXPECT_EQ(count(5), 0);

    DCharRaceBase::SetCursor cursor;
    base.InitializeIterator(DCharRaceBase::kIterateAvailableFeats, cursor);
    // A non-null object continues from the cursor rather than restarting the walk.
    FCObject* object = reinterpret_cast<FCObject*>(&base); // not null: no restart
    ASSERT_TRUE(base.NextObject(DCharRaceBase::kIterateAvailableFeats, &object, cursor));
    EXPECT_EQ(static_cast<DChosenFeat*>(object)->GetFeatGuid(), kFeatToughness);
    EXPECT_FALSE(base.NextObject(DCharRaceBase::kIterateAvailableFeats, &object, cursor));
    // A cursor set up for available feats does not walk the languages.
    EXPECT_FALSE(base.NextObject(DCharRaceBase::kIterateLanguages, &object, cursor));
}

} // namespace

} // namespace char_race_base_test
