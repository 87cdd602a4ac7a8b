/*
 * Checks DTargetData and DVariable. The long, short and sub-long accessors of DTargetData act as
 * views onto bytes of the target and sub-target GUIDs, and equality compares every stored field
 * except the text. Copies, clones and assignment give independent objects whose reference count
 * starts at 1. The archive tests write a record, compare its bytes with a fixed layout, and read
 * it back through Serialize or ReadObject; the text is not stored, and a cut stream yields no
 * object. DVariable is checked for its default id and value, its archive form and an independent
 * clone.
 */
#include "tests/core-records/ItemDataSupport.h"
#include "core/records/DTargetData.h"
#include "core/records/DVariable.h"

#include <gtest/gtest.h>

namespace target_data_test {

using namespace itemdata;

namespace {

// Chosen so each view reads back a distinct value: the test below expects 0x0a0b0c0d through the
// long and 0x1122 through the short.
const QUuid kWeapon = QUuid::fromString(QStringLiteral("{0a0b0c0d-1122-3344-5566-778899aabbcc}"));
// The test compares its sub-long with int(0xcccccccc), so the view must return the raw 32 bits
// even when they exceed INT_MAX as unsigned.
const QUuid kSubSkill = QUuid::fromString(QStringLiteral("{cccccccc-0000-4000-8000-000000000001}"));

} // namespace

TEST(DTargetData, FreshTargetIsEmpty)
{
    DTargetData target;
    EXPECT_TRUE(target.GetTargetGuid().isNull());
    EXPECT_TRUE(target.GetTargetSubGuid().isNull());
    // Extra data starts at -1, while every numeric view of the null GUIDs reads 0.
    EXPECT_EQ(target.GetExtraData(), -1);
    EXPECT_TRUE(target.GetTargetString().isEmpty());
    EXPECT_EQ(target.GetTargetLong(), 0);
    EXPECT_EQ(target.GetTargetShort(), 0);
    EXPECT_EQ(target.GetTargetSubLong(), 0);
}

TEST(DTargetData, LongAndShortShareTheTargetBytes)
{
    DTargetData target;
    target.SetTargetLong(5);
    // The long is the GUID's first field (QUuid's data1), so setting it leaves the short, the
    // second field, at 0.
    EXPECT_EQ(target.GetTargetGuid(), QUuid(5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(target.GetTargetShort(), 0);

    // Setting the short fills data2 and leaves the long's bytes as they were.
    target.SetTargetShort(7);
    EXPECT_EQ(target.GetTargetLong(), 5);
    EXPECT_EQ(target.GetTargetShort(), 7);
    EXPECT_EQ(target.GetTargetGuid(), QUuid(5, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0));

    // Negative values keep their sign through the unsigned GUID fields.
    target.SetTargetLong(-2);
    target.SetTargetShort(-3);
    // Both read back with their sign even though QUuid holds data1 and data2 as unsigned.
    EXPECT_EQ(target.GetTargetLong(), -2);
    EXPECT_EQ(target.GetTargetShort(), -3);
    EXPECT_EQ(target.GetTargetGuid().toString(), QStringLiteral("{fffffffe-fffd-0000-0000-000000000000}"));
}

TEST(DTargetData, GuidReadsAsItsLongAndShort)
{
    DTargetData target;
    target.SetTargetGuid(kWeapon);
    // Setting a whole GUID makes its first two fields readable through the long and short views.
    EXPECT_EQ(target.GetTargetLong(), 0x0a0b0c0d);
    EXPECT_EQ(target.GetTargetShort(), 0x1122);

    // A view changes only its own bytes of the GUID.
    target.SetTargetShort(1);
    // Only the second group changes; the third group and the trailing bytes of kWeapon stay as
    // they were.
    EXPECT_EQ(target.GetTargetGuid().toString(), QStringLiteral("{0a0b0c0d-0001-3344-5566-778899aabbcc}"));

    target.SetTargetSubGuid(kSubSkill);
    EXPECT_EQ(target.GetTargetSubLong(), int(0xcccccccc));
    // The sub-long is data1 of the sub-target, so the sub-target's other groups keep kSubSkill's
    // values.
    target.SetTargetSubLong(9);
    EXPECT_EQ(target.GetTargetSubGuid().toString(), QStringLiteral("{00000009-0000-4000-8000-000000000001}"));
}

TEST(DTargetData, ComparisonIgnoresOnlyTheText)
{
    DTargetData a;
    a.SetTargetGuid(kWeapon);
    a.SetTargetSubLong(3);
    a.SetExtraData(2);
    a.SetTargetString(FCString("Longsword"));

    DTargetData b(a);
    b.SetTargetString(FCString("another text"));
    EXPECT_TRUE(a == b);

    // Each of c, d and e differs from a copy of a in one stored field, and any one of them breaks
    // equality.
    DTargetData c(a);
    c.SetExtraData(4);
    EXPECT_FALSE(a == c);

    DTargetData d(a);
    d.SetTargetSubLong(4);
    EXPECT_FALSE(a == d);

    DTargetData e(a);
    e.SetTargetShort(1);
    EXPECT_FALSE(a == e);
}

TEST(DTargetData, CopiesAndClonesAreIndependent)
{
    DTargetData a;
    a.SetTargetLong(12);
    a.SetExtraData(6);
    a.SetTargetString(FCString("Orc"));

    // Clone returns a base pointer, so the cast must yield a DTargetData; the FCRef is then its
    // only holder.
    FCRef<DTargetData> clone(dynamic_cast<DTargetData*>(a.Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    EXPECT_TRUE(*clone == a);
    EXPECT_EQ(clone->GetTargetString(), QStringLiteral("Orc"));
    // Changing the clone must leave the source at 12.
    clone->SetTargetLong(13);
    EXPECT_EQ(a.GetTargetLong(), 12);

    DTargetData assigned;
    // Assignment copies the text too, though equality and the archive ignore it, and leaves the
    // target with a reference count of its own.
    assigned = a;
    EXPECT_EQ(assigned.GetReferenceCount(), 1);
    EXPECT_TRUE(assigned == a);
    EXPECT_EQ(assigned.GetTargetString(), QStringLiteral("Orc"));
}

TEST(DTargetData, ArchiveLayoutAndRoundTrip)
{
    DTargetData target;
    target.SetTargetLong(5);
    target.SetTargetShort(7);
    target.SetTargetSubLong(-1);
    target.SetExtraData(3);
    target.SetTargetString(FCString("Goblinoid"));

    const QByteArray bytes = StoreObject(target);
    const QByteArray expected = QByteArray::fromHex("05000000"
                                                    "0700"
                                                    "0000"
                                                    "0000000000000000"
                                                    "ffffffff"
                                                    "0000"
                                                    "0000"
                                                    "0000000000000000"
                                                    "03000000");
    // Compared as hex strings so a failure prints both byte sequences in readable form.
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    Reader reader(bytes);
    DTargetData read;
    // Serialize is given a reader's archive here, so it fills the record from the bytes.
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    // AtEnd confirms that reading consumed every byte that was written.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(read == target);
    EXPECT_EQ(read.GetTargetLong(), 5);
    EXPECT_EQ(read.GetTargetShort(), 7);
    EXPECT_EQ(read.GetTargetSubLong(), -1);
    // The text is not stored.
    EXPECT_TRUE(read.GetTargetString().isEmpty());
}

TEST(DTargetData, ReadsBackAsAnArchiveObject)
{
    FCClassInfo::InitializeClasses();
    DTargetData target;
    target.SetTargetGuid(kWeapon);
    target.SetTargetSubGuid(kSubSkill);
    target.SetExtraData(0);
    // Writes through the archive's object interface so the bytes can be read back with ReadObject
    // and the class info.
    const QByteArray bytes = Store([&target](FCArchive& archive) { archive.WriteObject(&target); });

    Reader reader(bytes);
    const FCRef<FCObject> object(reader.archive.ReadObject(nullptr, DTargetData::GetStaticClassInfo()));
    auto* read = dynamic_cast<DTargetData*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == target);

    // Cut inside the sub-target: nothing is handed out.
    Reader cut(bytes.left(bytes.size() - 10));
    // A read that runs out of bytes returns null and leaves the archive in a failed state.
    EXPECT_EQ(cut.archive.ReadObject(nullptr, DTargetData::GetStaticClassInfo()), nullptr);
    EXPECT_FALSE(cut.archive.IsOk());
}

TEST(DVariable, ConstructorsAndArchive)
{
    // The default id is -1; the one-argument form sets only the id and leaves the value at 0.
    EXPECT_EQ(DVariable().GetId(), -1);
    EXPECT_EQ(DVariable().GetValue(), 0);
    EXPECT_EQ(DVariable(16).GetId(), 16);
    EXPECT_EQ(DVariable(16).GetValue(), 0);

    DVariable variable(24, -3);
    const QByteArray bytes = StoreObject(variable);
    EXPECT_EQ(bytes.toHex(), QByteArray("18000000fdffffff"));

    Reader reader(bytes);
    DVariable read;
    // Reading into a default DVariable restores both the id and the negative value.
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_EQ(read.GetId(), 24);
    EXPECT_EQ(read.GetValue(), -3);

    FCRef<DVariable> clone(dynamic_cast<DVariable*>(variable.Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetId(), 24);
    EXPECT_EQ(clone->GetValue(), -3);
    // The clone's new value must not reach the original.
    clone->SetValue(1);
    EXPECT_EQ(variable.GetValue(), -3);
}

} // namespace target_data_test
