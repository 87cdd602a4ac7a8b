/*
 * Tests DCursedData, an item curse made of a type, a sub type, a free data value and a
 * description. The curse's display text is looked up from curse-name tables, and the tests also
 * cover how it adds rows to a tree view, its archive layout and round trip, cloning, and the
 * rejection of bad description lengths on load. The fixture seeds a database whose names come only
 * from rows of the loaded set. Each test builds curses with setters or MakeCurse and checks the
 * text, rows or bytes they produce.
 */
#include "tests/core-records/ItemDataSupport.h"
#include "core/records/DCursedData.h"
#include "tests/core-records/RulesFixture.h"
#include "System/UIListItems.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

namespace cursed_data_test {

using namespace itemdata;

namespace {

// Curse names; the core set's rows only, one hidden row of a set that is not loaded.
QString CurseSql()
{
    // Types 2, 4, 6 and 7 have no row, so they exercise the missing-name path. Type 3 is the one
    // whose sub types have names.
    return rules::BaseSql() + QStringLiteral(R"SQL(
CREATE TABLE [types Curses] (Id INTEGER PRIMARY KEY, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Curses] VALUES
 (1, 'Delusion', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (3, 'Intermittent Functioning', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (5, 'Drawback', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (8, 'Hidden Curse', '{aaaaaaaa-0000-4000-8000-000000000001}');
CREATE TABLE [types Curses Intermittent] (Id INTEGER PRIMARY KEY, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Curses Intermittent] VALUES
 (1, 'Uncertain', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, 'Dependent', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
)SQL");
}

class CursedDataTest : public rules::RulesDatabaseTest
{
protected:
    // The database must start before any name lookup. Clearing afterwards means each final
    // zero-report check covers only what the curse calls raise.
    void SetUp() override
    {
        ASSERT_TRUE(Start(CurseSql()));
        // Only what the curses raise counts here.
        mReports.messages.clear();
    }
};

// The curse data is left at its default.
DCursedData MakeCurse(int type, int subType, const char* description)
{
    DCursedData curse;
    curse.SetCurseType(type);
    curse.SetCurseSubType(subType);
    curse.SetCurseDescription(FCString(description));
    return curse;
}

} // namespace

// A curse nothing was chosen on is the first curse, with no sub type, no data and no text: so
// it reads and so it is stored.
TEST_F(CursedDataTest, UnchosenCurseIsTheFirstWithoutDetail)
{
    DCursedData curse;
    EXPECT_EQ(curse.GetDescription(true, true), QStringLiteral("Cursed: Delusion"));
    const QByteArray bytes = StoreObject(curse);
    EXPECT_EQ(bytes.left(12).toHex(), QByteArray("01000000"
                                                 "ffffffff"
                                                 "ffffffff"));
    // The record being read into is filled with other values first, so the load must overwrite
    // every field; the data comes back as -1.
    Reader reader(bytes);
    DCursedData read = MakeCurse(3, 2, "Ab");
    read.SetCurseData(17);
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    // AtEnd shows that the load consumes exactly the bytes that were stored, no more and no fewer.
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.GetDescription(true, true), QStringLiteral("Cursed: Delusion"));
    EXPECT_EQ(read.GetCurseData(), -1);
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(CursedDataTest, Descriptions)
{
    struct Case
    {
        int type;
        int subType;
        const char* description;
        bool prefix;
        bool text;
        const char* expected;
    };
    // prefix adds "Cursed: ", and text adds ": " and the description when the description is not
    // empty. A sub type adds ", " and its name only for type 3 and only when its row exists, so 9
    // and -1 add nothing. A missing type row still keeps both separators, as in "Cursed: : Glows".
    const Case cases[] = {
        {1, -1, "", true, false, "Cursed: Delusion"},
        {1, -1, "", false, false, "Delusion"},
        {1, -1, "", true, true, "Cursed: Delusion"},
        {1, -1, "Thinks it flies", true, true, "Cursed: Delusion: Thinks it flies"},
        {1, -1, "Thinks it flies", false, false, "Delusion"},
        {3, 2, "", true, false, "Cursed: Intermittent Functioning, Dependent"},
        {3, 2, "At night", false, true, "Intermittent Functioning, Dependent: At night"},
        {3, -1, "", true, false, "Cursed: Intermittent Functioning"},
        {3, 9, "", true, false, "Cursed: Intermittent Functioning"},
        // Only intermittent curses show their sub type.
        {5, 2, "", true, false, "Cursed: Drawback"},
        // No row: the prefix and the text alone.
        {4, 2, "", true, false, "Cursed: "},
        {4, 2, "Glows", true, true, "Cursed: : Glows"},
        {4, 2, "", false, true, ""},
        // A row of a set that is not loaded counts as missing.
        {8, -1, "", false, false, ""},
    };
    for (const Case& c : cases) {
        const DCursedData curse = MakeCurse(c.type, c.subType, c.description);
        EXPECT_EQ(curse.GetDescription(c.prefix, c.text), QString::fromUtf8(c.expected))
            << c.type << "/" << c.subType << " " << c.prefix << c.text;
    }
    EXPECT_EQ(mReports.count(), 0) << (mReports.count() ? mReports.messages.front().text.toStdString() : std::string());
}

TEST_F(CursedDataTest, ListViewRows)
{
    // The Qt widgets below need an application object.
    EnsureApplication();
    QTreeWidget view;
    auto* item = new UIListViewItem(&view);
    const DCursedData plain = MakeCurse(3, 1, "");
    // The new row hangs under item, shows the prefixed name without the description, and starts
    // expanded.
    UIListViewItem* row = plain.AddSubItem(item);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), item);
    EXPECT_EQ(row->text(0), QStringLiteral("Cursed: Intermittent Functioning, Uncertain"));
    EXPECT_TRUE(row->isExpanded());

    // An empty description adds no row and returns null.
    EXPECT_EQ(plain.AddSubItemForDescription(row), nullptr);
    EXPECT_EQ(row->childCount(), 0);

    const DCursedData described = MakeCurse(1, -1, "Believes it is a vorpal sword");
    UIListViewItem* text = described.AddSubItemForDescription(row);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->parent(), row);
    EXPECT_EQ(text->text(0), QStringLiteral("Believes it is a vorpal sword"));
    // The description row went under row, not under item, so item still has one child.
    EXPECT_EQ(item->childCount(), 1);
}

TEST(DCursedData, ArchiveLayoutAndRoundTrip)
{
    DCursedData curse = MakeCurse(3, 2, "Ab");
    curse.SetCurseData(17);
    const QByteArray bytes = StoreObject(curse);
    EXPECT_EQ(bytes.toHex(), QByteArray("03000000"
                                        "02000000"
                                        "11000000"
                                        "00000004"
                                        "00410062"));

    Reader reader(bytes);
    DCursedData read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(read.GetCurseType(), 3);
    EXPECT_EQ(read.GetCurseSubType(), 2);
    // Shown nowhere, still kept.
    EXPECT_EQ(read.GetCurseData(), 17);
    EXPECT_EQ(read.GetCurseDescription(), QStringLiteral("Ab"));

    // Clone returns an FCObject; changing the clone's description leaves the original's unchanged.
    FCRef<DCursedData> clone(dynamic_cast<DCursedData*>(curse.Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCurseData(), 17);
    EXPECT_EQ(clone->GetCurseDescription(), QStringLiteral("Ab"));
    clone->SetCurseDescription(FCString("changed"));
    EXPECT_EQ(curse.GetCurseDescription(), QStringLiteral("Ab"));
}

TEST(DCursedData, BadDescriptionLengthFailsTheLoad)
{
    FCClassInfo::InitializeClasses();
    // The curse is written through WriteObject, so it can be read back with ReadObject below.
    const QByteArray good = Store([](FCArchive& archive) {
        DCursedData curse = MakeCurse(1, -1, "Ab");
        archive.WriteObject(&curse);
    });
    // Everything before the description's byte count, which is followed by "Ab".
    const QByteArray head = good.left(good.size() - 8);
    // A description longer than what is left, and one of an odd byte count.
    for (const char* length : {"7ffffffe", "00000003"}) {
        // Each bad length makes ReadObject return null and leaves the archive failed, instead of
        // reading past the data or accepting half a character.
        Reader reader(head + QByteArray::fromHex(length) + QByteArray::fromHex("00410062"));
        EXPECT_EQ(reader.archive.ReadObject(nullptr, DCursedData::GetStaticClassInfo()), nullptr) << length;
        EXPECT_FALSE(reader.archive.IsOk());
    }
    // The unaltered bytes read back as a DCursedData, which shows that the failures come from the
    // length alone.
    Reader reader(good);
    FCRef<FCObject> object(reader.archive.ReadObject(nullptr, DCursedData::GetStaticClassInfo()));
    ASSERT_NE(dynamic_cast<DCursedData*>(object.get()), nullptr);
}

} // namespace cursed_data_test
