/*
 * Tests the intelligent-item record DIntelligentData and its DIntelligentPower entries. It covers
 * how the ego total is built and how ids, powers and languages are added and removed. It also
 * covers deep copies and assignment, the exact archived byte layout, loads that must fail, and the
 * texts built from lookup rows. Pure data tests build objects directly, while the
 * IntelligentDataTest fixture loads the in-memory tables of IntelligentSql and fails any test that
 * leaves a report behind. MakeExample builds the item several tests share, and ObjectTag spells
 * out the header the archive writes before an object, so whole byte layouts can be compared.
 */
#include "core/character/DChosenLanguage.h"
#include "tests/core-records/ItemDataSupport.h"
#include "core/odbc/Odbc.h"
#include "core/records/DCursedData.h"
#include "core/records/DIntelligentData.h"
#include "tests/core-records/RulesFixture.h"
#include "System/UIListItems.h"

#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace intelligent_data_test {

using namespace itemdata;

namespace {

// kCommon and kElven have rows in the language table built below and kLost has none, so kLost is
// used to check the texts given to an unknown language.
const QUuid kCommon = QUuid::fromString(QStringLiteral("{1a000000-0000-4000-8000-000000000001}"));
const QUuid kElven = QUuid::fromString(QStringLiteral("{1a000000-0000-4000-8000-000000000002}"));
const QUuid kLost = QUuid::fromString(QStringLiteral("{1a000000-0000-4000-8000-0000000000ff}"));

// The lookups an intelligent item names, a few rows each; row 7 of the powers belongs to a
// set that is not loaded.
QString IntelligentSql()
{
    // Starts from the shared rules schema and replaces its alignment table so that only ids 4 and
    // 9 resolve. Ids without a row here (alignment 77, communication 3, ability 8, power 9,
    // purpose 6, purpose power 5) are what later tests use to show that missing rows are left out
    // or shown empty.
    return rules::BaseSql() + QStringLiteral(R"SQL(
DROP TABLE [info Alignment];
CREATE TABLE [info Alignment] (ID INTEGER, SORTNUM INTEGER, NAME TEXT, ShortName TEXT, ONEOFF0 INTEGER, ONEOFF1 INTEGER, ONEOFF2 INTEGER);
INSERT INTO [info Alignment] VALUES (4, 5, 'Neutral', 'N', -1, -1, -1), (9, 1, 'Lawful Good', 'LG', -1, -1, -1);
CREATE TABLE [info Language] (ID INTEGER, Guid TEXT COLLATE NOCASE, Name TEXT, IsSecret INTEGER, AutoOnly INTEGER, HelpText TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [info Language] VALUES
 (1, '{1a000000-0000-4000-8000-000000000001}', 'Common', 0, 0, '', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, '{1a000000-0000-4000-8000-000000000002}', 'Elven', 0, 0, '', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [types Intelligent Communication] (Id INTEGER PRIMARY KEY, Name TEXT);
INSERT INTO [types Intelligent Communication] VALUES (1, 'Empathy'), (2, 'Speech'), (4, 'Telepathy');
CREATE TABLE [types Intelligent Item Abilities] (Id INTEGER PRIMARY KEY, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Intelligent Item Abilities] VALUES
 (1, 'Detect magic at will', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, '10 ranks in Spot', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [types Intelligent Item Extraordinary Powers] (Id INTEGER PRIMARY KEY, Name TEXT, Frequency INTEGER, Data INTEGER, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Intelligent Item Extraordinary Powers] VALUES
 (1, 'Detect undead', 0, 0, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (4, 'Clairvoyance', 1, 3, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (7, 'Hidden power', 1, 1, '{aaaaaaaa-0000-4000-8000-000000000001}');
CREATE TABLE [types Intelligent Item Purposes] (Id INTEGER PRIMARY KEY, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Intelligent Item Purposes] VALUES
 (0, 'Choose one', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (3, 'Defeat/slay divine spellcasters', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [types Intelligent Item Special Purpose Powers] (Id INTEGER PRIMARY KEY, Name TEXT, SetType TEXT COLLATE NOCASE);
INSERT INTO [types Intelligent Item Special Purpose Powers] VALUES
 (1, 'Confusion', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (2, 'Ice storm', '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
CREATE TABLE [types Frequency] (Id INTEGER PRIMARY KEY, Name TEXT);
INSERT INTO [types Frequency] VALUES (0, 'at will'), (1, '/day'), (3, 'continuous');
)SQL");
}

class IntelligentDataTest : public rules::RulesDatabaseTest
{
protected:
    void SetUp() override
    {
        // A failed load stops the test here, before any check runs against a half-built database.
        ASSERT_TRUE(Start(IntelligentSql()));
        // Reports raised while the database was built are cleared, so TearDown counts only those
        // the test itself caused.
        mReports.messages.clear();
    }
    void TearDown() override
    {
        // Any report left at the end fails the test, and the first message is printed to say why.
        EXPECT_EQ(mReports.count(), 0) << (mReports.count() ? mReports.messages.front().text.toStdString() : std::string());
        rules::RulesDatabaseTest::TearDown();
    }
};

void AddLanguage(DIntelligentData& data, const QUuid& guid)
{
    // The local reference and the one AddLanguage takes overlap until return. After that, the
    // data's map holds the only reference, which the reference-count checks rely on.
    FCRef<DChosenLanguage> language(new DChosenLanguage(guid));
    data.AddLanguage(language.get());
}

// The item of the ego example: 16 points.
void MakeExample(DIntelligentData& data)
{
    // Ego 16: Int 19, Wis 14 and Cha 10 give 4, 2 and 0. The two primary abilities give 1 each,
    // one use of power 4 gives 2, purpose 3 gives 4, telepathy 1 and reading languages 1. Empathy
    // adds nothing.
    data.SetAbilityStat(kAbilityIntelligence, 19);
    data.SetAbilityStat(kAbilityWisdom, 14);
    data.SetAbilityStat(kAbilityCharisma, 10);
    data.AddAbility(1);
    data.AddAbility(2);
    data.AddPower(4, kFrequencyPerDay, 3);
    data.SetPurposeId(3);
    data.AddCommunication(1);
    data.AddCommunication(4);
    data.SetCanReadLanguages(true);
}

// Texts of the rows under the "Intelligent Stats" row.
QStringList ChildTexts(const QTreeWidgetItem* row)
{
    QStringList texts;
    // Direct children in index order, which is the order AddSubItem appended them, so the expected
    // lists below follow that order.
    for (int i = 0; i < row->childCount(); ++i)
        texts.append(row->child(i)->text(0));
    return texts;
}

// The bytes of an archive object header for the class name.
QByteArray ObjectTag(const char* className)
{
    // A 0xFFFF marker followed by the class name, which is what the layouts below expect in front
    // of each language and power object.
    return Store(
        [className](FCArchive& archive) { archive << static_cast<unsigned short>(0xFFFF) << QString::fromLatin1(className); });
}

} // namespace

TEST(DIntelligentData, Ego)
{
    struct Case
    {
        const char* name;
        std::function<void(DIntelligentData&)> setup;
        int ego;
    };
    // The cases isolate each part. A primary ability is worth 1, each use of a power 2, purposes 1
    // and 3 give 4 while purpose 0 gives nothing, and telepathy is worth 1 while speech and
    // empathy give nothing. Reading languages and reading magic are 1 each. A positive ability
    // modifier adds its value: 12, 17 and 30 give 1, 3 and 10. Scores of 11 or less, including
    // negative ones, add nothing.
    const Case cases[] = {
        {"default: three scores of 8 count nothing", [](DIntelligentData&) {}, 0},
        {"the example item", MakeExample, 2 + 2 + 4 + 1 + 1 + 4 + 2 + 0},
        {"a power taken twice",
         [](DIntelligentData& d) {
             d.AddPower(1, kFrequencyAtWill, 0);
             // A power taken more than once is held as one entry with a higher count. Count 2
             // gives 4, the same as two different powers with count 1.
             d.GetPower(1)->SetCount(2);
         },
         4},
        {"two powers",
         [](DIntelligentData& d) {
             d.AddPower(1, kFrequencyAtWill, 0);
             d.AddPower(4, kFrequencyPerDay, 3);
         },
         4},
        {"purpose 0 adds nothing", [](DIntelligentData& d) { d.SetPurposeId(0); }, 0},
        {"purpose 1", [](DIntelligentData& d) { d.SetPurposeId(1); }, 4},
        {"speech and empathy",
         [](DIntelligentData& d) {
             d.AddCommunication(1);
             d.AddCommunication(2);
         },
         0},
        {"telepathy", [](DIntelligentData& d) { d.AddCommunication(4); }, 1},
        {"reads languages and magic",
         [](DIntelligentData& d) {
             d.SetCanReadLanguages(true);
             d.SetCanReadMagic(true);
         },
         2},
        {"each positive modifier",
         [](DIntelligentData& d) {
             d.SetAbilityStat(kAbilityIntelligence, 12);
             d.SetAbilityStat(kAbilityWisdom, 17);
             d.SetAbilityStat(kAbilityCharisma, 30);
         },
         1 + 3 + 10},
        {"low and negative scores count nothing",
         [](DIntelligentData& d) {
             d.SetAbilityStat(kAbilityIntelligence, 1);
             d.SetAbilityStat(kAbilityWisdom, -8);
             d.SetAbilityStat(kAbilityCharisma, 11);
         },
         0},
        {"one primary ability", [](DIntelligentData& d) { d.AddAbility(7); }, 1},
        // A damaged file's counts: the sum stops at the largest int instead of overflowing.
        {"huge power counts",
         [](DIntelligentData& d) {
             d.AddPower(1, kFrequencyAtWill, 0);
             // Each use gives 2 points, so this count alone is 3254779906, past 2147483647. With
             // two such powers the total is held at the largest int.
             d.GetPower(1)->SetCount(1627389953);
             d.AddPower(2, kFrequencyAtWill, 0);
             d.GetPower(2)->SetCount(1627389953);
         },
         std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so no case sees another case's setup.
        DIntelligentData data;
        c.setup(data);
        EXPECT_EQ(data.GetEgo(), c.ego) << c.name;
    }
}

TEST(DIntelligentData, ScoresAndIdArrays)
{
    DIntelligentData data;
    // A new object starts at alignment 4 with no purpose (-1), a zero copper cost, and scores of 8
    // in the three mental abilities.
    EXPECT_EQ(data.GetAlignmentId(), 4);
    EXPECT_EQ(data.GetPurposeId(), -1);
    EXPECT_EQ(data.GetCost().GetCoinCount(), 0);
    EXPECT_EQ(data.GetCost().GetCoinType(), kCoinCopper);
    EXPECT_EQ(data.GetDescription(), QStringLiteral("Int 8 Wis 8 Cha 8"));

    // Only Intelligence, Wisdom and Charisma are kept. Setting Strength is ignored, and reading it
    // gives 0.
    data.SetAbilityStat(kAbilityStrength, 18);
    EXPECT_EQ(data.GetAbilityStat(kAbilityStrength), 0);
    data.SetAbilityStat(kAbilityWisdom, 15);
    EXPECT_EQ(data.GetAbilityStat(kAbilityWisdom), 15);
    EXPECT_EQ(data.GetDescription(), QStringLiteral("Int 8 Wis 15 Cha 8"));

    // The communication array keeps duplicates, and each remove takes out one entry. After two
    // adds and one remove, id 2 is still held once.
    data.AddCommunication(2);
    data.AddCommunication(2);
    data.RemoveCommunication(2);
    EXPECT_EQ(data.GetCommunicationArray().GetSize(), 1);
    EXPECT_TRUE(data.HasCommunication(2));
    data.RemoveCommunication(2);
    EXPECT_FALSE(data.HasCommunication(2));

    // RemoveAbility drops the first occurrence, so [3, 5, 3] becomes [5, 3].
    data.AddAbility(3);
    data.AddAbility(5);
    data.AddAbility(3);
    data.RemoveAbility(3);
    EXPECT_EQ(data.GetAbilityArray().GetAt(0), 5);
    EXPECT_EQ(data.GetAbilityArray().GetAt(1), 3);
    // RemoveAllPurposePowers empties the list, whatever it holds.
    data.AddPurposePower(1);
    EXPECT_TRUE(data.HasPurposePower(1));
    data.RemoveAllPurposePowers();
    EXPECT_FALSE(data.HasPurposePower(1));
}

TEST(DIntelligentData, PowersAndLanguagesAreHeldOnce)
{
    DIntelligentData data;
    // Three powers are stored, two of them with id 4. GetPower returns the first match, the
    // per-day one, and the second add of id 4 does not raise that entry's count.
    data.AddPower(4, kFrequencyPerDay, 3);
    data.AddPower(1, kFrequencyAtWill, 0);
    data.AddPower(4, kFrequencyPerWeek, 1);
    DIntelligentPower* power = data.GetPower(4);
    ASSERT_NE(power, nullptr);
    // Reference count 1: the array holds the only reference to a power that AddPower made.
    EXPECT_EQ(power->GetReferenceCount(), 1);
    EXPECT_EQ(power->GetCount(), 1);
    EXPECT_EQ(power->GetFrequencyType(), kFrequencyPerDay);
    EXPECT_EQ(data.GetPower(9), nullptr);
    // RemovePower also takes the first match, so the per-week power with id 4 is found next.
    // Removing the absent id 9 changes nothing, which leaves two powers.
    data.RemovePower(4);
    ASSERT_NE(data.GetPower(4), nullptr);
    EXPECT_EQ(data.GetPower(4)->GetFrequencyType(), kFrequencyPerWeek);
    data.RemovePower(9);
    EXPECT_EQ(data.GetPowerArray().GetSize(), 2);

    FCRef<DChosenLanguage> common(new DChosenLanguage(kCommon));
    data.AddLanguage(common.get());
    // The map adds its own reference to the caller's, making two.
    EXPECT_EQ(common->GetReferenceCount(), 2);
    EXPECT_EQ(data.GetLanguagePointer(kCommon), common.get());
    EXPECT_EQ(data.GetLanguagePointer(kElven), nullptr);
    AddLanguage(data, kElven);

    // NextLanguageObject moves the given pointer to the next language and returns false once past
    // the last one. Here Common is visited first.
    FCObject* walked = nullptr;
    QList<FCObject*> seen;
    while (data.NextLanguageObject(&walked))
        seen.append(walked);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.front(), common.get());
    // After the end, further calls keep returning false until the pointer is reset.
    EXPECT_FALSE(data.NextLanguageObject(&walked));
    // A null pointer starts again.
    walked = nullptr;
    EXPECT_TRUE(data.NextLanguageObject(&walked));
    EXPECT_EQ(walked, common.get());

    // Removing a language releases the map's reference and leaves only the test's own.
    data.RemoveLanguage(kCommon);
    EXPECT_EQ(common->GetReferenceCount(), 1);
    EXPECT_EQ(data.GetLanguageMap().GetSize(), 1);
    data.RemoveAllLanguages();
    EXPECT_EQ(data.GetLanguageMap().GetSize(), 0);
}

TEST(DIntelligentData, CopiesShareNothing)
{
    DIntelligentData original;
    // The example item plus two languages and a 2000 gp cost, so the clone has every kind of held
    // object to copy.
    MakeExample(original);
    AddLanguage(original, kCommon);
    AddLanguage(original, kElven);
    original.GetCost().SetCoinCount(2000);
    original.GetCost().SetCoinType(kCoinGold);

    // Clone returns a new object whose only reference is the one taken here.
    FCRef<DIntelligentData> clone(dynamic_cast<DIntelligentData*>(original.Clone()));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    EXPECT_EQ(clone->GetEgo(), 16);
    EXPECT_EQ(clone->GetCost().GetCoinCount(), 2000);
    EXPECT_EQ(clone->GetCost().GetCoinType(), kCoinGold);
    ASSERT_NE(clone->GetLanguagePointer(kCommon), nullptr);
    // Languages and powers are new objects in the clone, not shared pointers. Because of that, the
    // changes made below to the clone leave the original's language, power count, abilities, flags
    // and ego as they were.
    EXPECT_NE(clone->GetLanguagePointer(kCommon), original.GetLanguagePointer(kCommon));
    EXPECT_NE(clone->GetPower(4), original.GetPower(4));
    EXPECT_EQ(clone->GetPower(4)->GetData(), 3);

    clone->RemoveLanguage(kCommon);
    clone->GetPower(4)->SetCount(3);
    clone->AddAbility(9);
    clone->GetLanguagePointer(kElven)->AddLanguageFlag(DChosenLanguage::kFlagFixed);
    EXPECT_NE(original.GetLanguagePointer(kCommon), nullptr);
    EXPECT_EQ(original.GetPower(4)->GetCount(), 1);
    EXPECT_FALSE(original.HasAbility(9));
    EXPECT_FALSE(original.GetLanguagePointer(kElven)->HasLanguageFlag(DChosenLanguage::kFlagFixed));
    EXPECT_EQ(original.GetEgo(), 16);

    DIntelligentData assigned;
    AddLanguage(assigned, kLost);
    assigned.AddPower(1, kFrequencyAtWill, 0);
    // Assignment first drops what the target held (kLost and power 1), then copies the clone's one
    // language and one power into new objects, each referenced once.
    assigned = *clone;
    EXPECT_EQ(assigned.GetLanguagePointer(kLost), nullptr);
    EXPECT_EQ(assigned.GetLanguageMap().GetSize(), 1);
    EXPECT_EQ(assigned.GetPower(1), nullptr);
    ASSERT_NE(assigned.GetPower(4), nullptr);
    EXPECT_EQ(assigned.GetPower(4)->GetCount(), 3);
    EXPECT_EQ(assigned.GetPower(4)->GetReferenceCount(), 1);
    EXPECT_EQ(assigned.GetLanguagePointer(kElven)->GetReferenceCount(), 1);
    // Self-assignment keeps the content: the single language is still there afterwards.
    assigned = assigned;
    EXPECT_EQ(assigned.GetLanguageMap().GetSize(), 1);
}

TEST(DIntelligentData, ArchiveLayout)
{
    // Registers the archive classes so that language and power objects can be written and read
    // back by class name.
    FCClassInfo::InitializeClasses();
    DIntelligentData data;
    data.AddCommunication(4);
    data.AddPower(1, kFrequencyAtWill, 0);
    data.SetPurposeId(3);
    data.AddPurposePower(2);
    data.SetCanReadMagic(true);
    data.GetCost().SetCoinCount(9000);
    data.GetCost().SetCoinType(kCoinGold);
    AddLanguage(data, kCommon);

    // In order: the three scores and the alignment, then the language map with kCommon's UUID as
    // key, followed by a language object holding the UUID again and a zero. Next come the
    // communication list, an empty ability list and the power map with one power. Then purpose 3,
    // one purpose power (id 2), two bytes after it, and the 9000 gp cost with gold written as 2.
    const QByteArray expected = Int32(8) + Int32(8) + Int32(8) + Int32(4) +
                                // language map: mode, count, key, object
                                Int32(2) + Int32(1) +
                                QByteArray::fromHex("0000001a"
                                                    "0000"
                                                    "0040"
                                                    "8000000000000001") +
                                ObjectTag("DChosenLanguage") +
                                QByteArray::fromHex("0000001a"
                                                    "0000"
                                                    "0040"
                                                    "8000000000000001") +
                                Int32(0) +
                                // communication, abilities
                                Int32(1) + Int32(4) + Int32(0) +
                                // powers: mode, count, object (id, frequency, data, count)
                                Int32(2) + Int32(1) + ObjectTag("DIntelligentPower") + Int32(1) + Int32(0) + Int32(0) + Int32(1) +
                                Int32(3) + Int32(1) + Int32(2) + QByteArray::fromHex("0001") + Int32(9000) + Int32(2);
    const QByteArray bytes = StoreObject(data);
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    Reader reader(bytes);
    DIntelligentData read;
    // Serialize reads the body alone, without the object header that WriteObject would add.
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_TRUE(reader.AtEnd());
    // Writing the read object again gives the same bytes, and the archive was consumed to its end,
    // so nothing was skipped or left over.
    EXPECT_EQ(StoreObject(read).toHex(), bytes.toHex());
    EXPECT_EQ(read.GetEgo(), data.GetEgo());
    ASSERT_NE(read.GetLanguagePointer(kCommon), nullptr);
    // The read language is referenced once, by the map.
    EXPECT_EQ(read.GetLanguagePointer(kCommon)->GetReferenceCount(), 1);
    EXPECT_EQ(read.GetCost().GetCoinCount(), 9000);

    // Reading into an object that already holds things replaces them.
    Reader again(bytes);
    // If ability 5 survived, it would add four bytes to the written form. Equal bytes after the
    // second read show that loading replaces the old content.
    read.AddAbility(5);
    read.Serialize(again.archive);
    EXPECT_TRUE(again.archive.IsOk());
    EXPECT_EQ(StoreObject(read).toHex(), bytes.toHex());
}

TEST(DIntelligentData, BadCountsFailTheLoad)
{
    FCClassInfo::InitializeClasses();
    DIntelligentData data;
    data.AddCommunication(1);
    data.AddPower(1, kFrequencyAtWill, 0);
    // good is the object with its header. StoreObject writes only the body, so the size difference
    // is where the body starts.
    const QByteArray good = Store([&data](FCArchive& archive) { archive.WriteObject(&data); });
    const int body = good.size() - StoreObject(data).size();
    // Offsets in the body: scores and alignment 16, language map mode and count 8.
    const int languageCount = body + 16 + 4;
    const int communicationCount = body + 16 + 8;
    // The language map is empty here, so the fields sit at: mode +16, count +20, communication
    // count +24, its one id +28, ability count +32, power mode +36 and power count +40.
    const int powerCount = body + 16 + 8 + 8 + 4 + 4;

    struct Case
    {
        const char* name;
        int offset;
        int value;
    };
    const Case cases[] = {
        {"communication count beyond the data", communicationCount, 0x10000000},
        {"negative communication count", communicationCount, -1},
        {"language count beyond the data", languageCount, 1000},
        {"power count beyond the data", powerCount, 500},
        {"negative power count", powerCount, -2},
    };
    for (const Case& c : cases) {
        QByteArray bad = good;
        // Each case overwrites one count with a value the remaining bytes cannot hold, or a
        // negative one. Either way ReadObject returns null and the archive is left failed.
        bad.replace(c.offset, 4, Int32(c.value));
        Reader reader(bad);
        EXPECT_EQ(reader.archive.ReadObject(nullptr, DIntelligentData::GetStaticClassInfo()), nullptr) << c.name;
        EXPECT_FALSE(reader.archive.IsOk()) << c.name;
    }

    // Another class where a power belongs.
    QByteArray wrongClass = good;
    const QByteArray powerTag = ObjectTag("DIntelligentPower");
    const QByteArray curseTag = ObjectTag("DCursedData");
    // The power tag occurs once, so indexOf finds the stored power.
    const int at = wrongClass.indexOf(powerTag);
    ASSERT_GT(at, 0);
    DCursedData curse;
    // Replaces the power's tag and its four 4-byte fields (16 bytes) with a stored curse, so the
    // power map meets an object of the wrong class.
    wrongClass.replace(at, powerTag.size() + 16, curseTag + StoreObject(curse));
    Reader reader(wrongClass);
    EXPECT_EQ(reader.archive.ReadObject(nullptr, DIntelligentData::GetStaticClassInfo()), nullptr);
    EXPECT_FALSE(reader.archive.IsOk());

    Reader fine(good);
    // The unchanged bytes load, which shows the failures above come from the edits alone.
    FCRef<FCObject> object(fine.archive.ReadObject(nullptr, DIntelligentData::GetStaticClassInfo()));
    ASSERT_NE(object, nullptr);
}

TEST(DIntelligentPower, FieldsArchiveAndClone)
{
    DIntelligentPower blank;
    // A blank power has id -1, primary key -1, per-day frequency, data 0 and count 1.
    EXPECT_EQ(blank.GetId(), -1);
    EXPECT_EQ(blank.GetFrequencyType(), kFrequencyPerDay);
    EXPECT_EQ(blank.GetData(), 0);
    EXPECT_EQ(blank.GetCount(), 1);
    EXPECT_EQ(blank.GetPrimaryKey(), -1);

    DIntelligentPower power(4, kFrequencyPerWeek, 2);
    power.SetCount(3);
    // The primary key is the power's id.
    EXPECT_EQ(power.GetPrimaryKey(), 4);
    // The record's int slot stores the number.
    DInfo& info = power;
    // SetData(int) called through the DInfo base writes the same slot that GetData reads.
    info.SetData(5);
    EXPECT_EQ(power.GetData(), 5);
    // Equality compares only the id. Frequency and data may differ, but a different id makes the
    // powers unequal.
    EXPECT_TRUE(power == DIntelligentPower(4, kFrequencyAtWill, 0));
    EXPECT_FALSE(power == DIntelligentPower(1, kFrequencyPerWeek, 5));

    const QByteArray bytes = StoreObject(power);
    // Four ints in order: id, frequency (per week is written as 2), data and count.
    EXPECT_EQ(bytes.toHex(), (Int32(4) + Int32(2) + Int32(5) + Int32(3)).toHex());
    Reader reader(bytes);
    DIntelligentPower read;
    read.Serialize(reader.archive);
    EXPECT_TRUE(reader.archive.IsOk());
    EXPECT_EQ(read.GetId(), 4);
    EXPECT_EQ(read.GetFrequencyType(), kFrequencyPerWeek);
    EXPECT_EQ(read.GetData(), 5);
    EXPECT_EQ(read.GetCount(), 3);

    FCRef<DIntelligentPower> clone(dynamic_cast<DIntelligentPower*>(power.Clone()));
    ASSERT_NE(clone, nullptr);
    // The clone writes the same four values.
    EXPECT_EQ(StoreObject(*clone).toHex(), bytes.toHex());
}

TEST_F(IntelligentDataTest, PowerRowAndDescriptions)
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* row =
        statement->executeQuery(QStringLiteral("SELECT * FROM [types Intelligent Item Extraordinary Powers] WHERE Id=4"));
    ASSERT_TRUE(row->next());
    DIntelligentPower power;
    power.SetCount(2);
    // SetData(row) fills id, frequency and data from the row's columns but keeps the count set
    // before it.
    power.SetData(row);
    EXPECT_EQ(power.GetId(), 4);
    EXPECT_EQ(power.GetFrequencyType(), kFrequencyPerDay);
    EXPECT_EQ(power.GetData(), 3);
    EXPECT_EQ(power.GetCount(), 2);

    struct Case
    {
        int id;
        int frequency;
        int data;
        const char* expected;
    };
    // Frequency 1 writes the data number before its name, giving 3/day. Frequencies 0 and 3 write
    // only their name and ignore the data, and frequency 9 has no row, so only the number shows. A
    // power id with no row (9), or whose row belongs to a set that is not loaded (7), gives an
    // empty text.
    const Case cases[] = {
        {4, 1, 3, "Clairvoyance (3/day)"},
        {1, 0, 0, "Detect undead (at will)"},
        {1, 3, -2, "Detect undead (continuous)"},
        {1, 9, 2, "Detect undead (2)"},
        {9, 1, 1, ""},
        {7, 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DIntelligentPower(c.id, DFrequencyType(c.frequency), c.data).GetDescription(), QString::fromUtf8(c.expected))
            << c.id << "/" << c.frequency << "/" << c.data;
}

TEST_F(IntelligentDataTest, ListViewRows)
{
    // Widgets need an application object before any QTreeWidget is made.
    EnsureApplication();
    QTreeWidget view;
    // The view owns item. Each AddSubItem call below appends one more Intelligent Stats child
    // under it, so child(1) to child(3) belong to the later objects.
    auto* item = new UIListViewItem(&view);

    DIntelligentData plain;
    // AddSubItem shows the ego it is given rather than computing it. A default object gets only
    // score, alignment and ego rows: no rows for empty lists, for purpose -1 or for the read
    // flags.
    plain.AddSubItem(item, plain.GetEgo());
    ASSERT_EQ(item->childCount(), 1);
    QTreeWidgetItem* stats = item->child(0);
    EXPECT_EQ(stats->text(0), QStringLiteral("Intelligent Stats"));
    EXPECT_TRUE(stats->isExpanded());
    EXPECT_EQ(ChildTexts(stats), QStringList({"Ability Scores: Int 8 Wis 8 Cha 8", "Alignment: Neutral", "Ego: 0"}));

    DIntelligentData full;
    MakeExample(full);
    full.SetAlignmentId(9);
    full.AddCommunication(3); // no row: left out
    AddLanguage(full, kElven);
    // kLost has no row but is still listed, as its quoted UUID after the named languages.
    AddLanguage(full, kLost);
    AddLanguage(full, kCommon);
    // Ability 8, power 9 and purpose power 5 have no rows. The ability and the purpose power are
    // left out, but the power still gets a row with an empty text.
    full.AddAbility(8);
    full.AddPower(9, kFrequencyAtWill, 0);
    full.AddPurposePower(2);
    full.AddPurposePower(5);
    full.SetCanReadMagic(true);
    // 21 is shown as given, although the data itself would give 16.
    full.AddSubItem(item, 21);
    ASSERT_EQ(item->childCount(), 2);
    EXPECT_EQ(ChildTexts(item->child(1)), QStringList({
                                              "Ability Scores: Int 19 Wis 14 Cha 10",
                                              "Alignment: Lawful Good",
                                              "Communication: Empathy,Telepathy",
                                              "Languages: Common, Elven, '{1a000000-0000-4000-8000-0000000000ff}'",
                                              "Primary Ability: Detect magic at will",
                                              "Primary Ability: 10 ranks in Spot",
                                              "Extraordinary Power: Clairvoyance (3/day)",
                                              "Extraordinary Power: ",
                                              "Special Purpose: Defeat/slay divine spellcasters",
                                              "Special Purpose Power: Ice storm",
                                              "Ego: 21",
                                              "Read Languages",
                                              "Read Magic",
                                          }));

    // Purpose 0 counts nothing for the ego but is shown; an alignment without a row is not.
    DIntelligentData chosen;
    chosen.SetPurposeId(0);
    chosen.SetAlignmentId(77);
    chosen.AddPurposePower(1);
    chosen.AddSubItem(item, chosen.GetEgo());
    EXPECT_EQ(ChildTexts(item->child(2)), QStringList({"Ability Scores: Int 8 Wis 8 Cha 8", "Special Purpose: Choose one",
                                                       "Special Purpose Power: Confusion", "Ego: 0"}));

    // A purpose without a row still gives its row.
    DIntelligentData unknown;
    unknown.SetPurposeId(6);
    // Purpose 6 has no row, and its row keeps the label with nothing after it.
    unknown.AddSubItem(item, 4);
    EXPECT_TRUE(ChildTexts(item->child(3)).contains(QStringLiteral("Special Purpose: ")));
}

TEST_F(IntelligentDataTest, PrintText)
{
    // The text passed in is replaced, not appended to.
    FCString text("left over");
    DIntelligentData plain;
    plain.GetPrintCoreText(plain.GetEgo(), text);
    // Lines are joined with <br>: alignment first, then scores with ego, then communication,
    // languages and read flags, each only when present.
    EXPECT_EQ(text, QStringLiteral("Neutral<br>INT 8 WIS 8 CHA 8 EGO 0<br>"));

    DIntelligentData full;
    MakeExample(full);
    // Alignment 77 has no row, so the whole alignment line and its <br> are dropped. Communication
    // 3 has no row either and is left out of its list.
    full.SetAlignmentId(77);
    full.AddCommunication(3);
    AddLanguage(full, kElven);
    AddLanguage(full, kCommon);
    full.SetCanReadMagic(true);
    // Lists are joined with ", " here, while the list view row for communication uses a plain
    // comma.
    full.GetPrintCoreText(16, text);
    EXPECT_EQ(text, QStringLiteral("INT 19 WIS 14 CHA 10 EGO 16<br>Empathy, Telepathy<br>Common, Elven<br>"
                                   "Read Languages, Read Magic<br>"));

    DIntelligentData magic;
    // The only communication has no row, so no communication line is written at all, not even an
    // empty one.
    magic.AddCommunication(3);
    magic.SetCanReadMagic(true);
    magic.GetPrintCoreText(1, text);
    EXPECT_EQ(text, QStringLiteral("Neutral<br>INT 8 WIS 8 CHA 8 EGO 1<br>Read Magic<br>"));
}

TEST_F(IntelligentDataTest, UnknownLanguageBecomesRemovable)
{
    DChosenLanguage lost(kLost);
    // kLost has no language row. Its description is its UUID in quotes, and adding the fixed flag
    // drops that flag while the other bit, 1, is kept.
    lost.AddLanguageFlag(DChosenLanguage::kFlagFixed | 1);
    EXPECT_EQ(lost.GetLanguageDescription(), QStringLiteral("'{1a000000-0000-4000-8000-0000000000ff}'"));
    EXPECT_FALSE(lost.HasLanguageFlag(DChosenLanguage::kFlagFixed));
    EXPECT_TRUE(lost.HasLanguageFlag(1));

    DChosenLanguage common(kCommon);
    // A language with a row keeps the fixed flag.
    common.AddLanguageFlag(DChosenLanguage::kFlagFixed);
    EXPECT_EQ(common.GetLanguageDescription(), QStringLiteral("Common"));
    EXPECT_TRUE(common.HasLanguageFlag(DChosenLanguage::kFlagFixed));
}

} // namespace intelligent_data_test
