// The treasure document: its file, copies, coins and value.
#include "System/FCArchive.h"
#include "System/FCObject.h"
#include "tests/common/FileSizeLimit.h"
#include "core/documents/DDocumentFile.h"
#include "core/documents/DTable.h"
#include "core/documents/DTreasure.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace treasure_file_test {

namespace {

// Reads a whole file into memory; a file that can't be opened gives an empty array, the same as an
// empty file, so callers can't tell the two apart.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only when the file opens for writing and every byte is written; a short write counts as
// failure.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds a gem item whose record carries the unit cost in gold, while the item's own market cost
// is the unit cost times the count. For example, Gem("Banded Agate", 2, 10) has a market cost of
// 20 gp, which Lines reports as 2000 copper.
DItem* Gem(const char* name, int count, int gold)
{
    FCRef<DSimpleItemInfo> record(new DSimpleItemInfo);
    record->SetSimpleItemType(kItemGem);
    record->SetItemName(FCString(name));
    record->SetCost(gold);
    record->SetCostCoinType(kCoinGold);
    auto* item = new DItem;
    item->SetItemInfo(record.get());
    item->SetCount(count);
    item->AddMarketCost(gold * count, kCoinGold);
    return item;
}

// A hoard with a gem, an art object, an item without a record, coins and notes.
DTreasure* Hoard()
{
    auto* hoard = new DTreasure;
    const FCRef<DItem> items[] = {FCRef<DItem>(Gem("Banded Agate", 2, 10)), FCRef<DItem>(Gem("Eye Agate", 1, 12)),
                                  FCRef<DItem>(new DItem)};
    items[2]->SetItemFlags(DItem::kFlagCarried);
    items[2]->AddMarketCost(7, kCoinSilver);
    for (const FCRef<DItem>& item : items)
        hoard->AddItem(item.get());
    hoard->SetCurrencyAmount(kCoinCopper, 11);
    hoard->SetCurrencyAmount(kCoinSilver, 22);
    hoard->SetCurrencyAmount(kCoinGold, 333);
    hoard->SetCurrencyAmount(kCoinPlatinum, 4);
    hoard->SetNotes(FCString(QStringLiteral("Under the \u00e9tang, \u6c34")));
    return hoard;
}

// Turns each item into "name|count|flags|copper" so two treasures can be compared as string lists.
// An item without a record shows "-" as its name, and its cost is shown as one copper total.
QStringList Lines(const DTreasure& hoard)
{
    QStringList lines;
    const DItemCollection::ItemArray& items = hoard.GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i) {
        const DItem* item = items.GetAt(i);
        DCurrency cost;
        item->GetMarketCost(cost);
        lines.append(QStringLiteral("%1|%2|%3|%4")
                         .arg(item->GetItemInfo() ? QString(item->GetItemInfo()->GetItemName()) : QStringLiteral("-"))
                         .arg(item->GetCount())
                         .arg(item->GetItemFlags())
                         .arg(cost.GetCopperCost()));
    }
    return lines;
}

class TreasureFile : public ::testing::Test
{
protected:
    // Runs before every test, so the class setup is done before any document is built, saved or
    // read in the test body.
    void SetUp() override
    {
        FCClassInfo::InitializeClasses();
        ASSERT_TRUE(mFolder.isValid());
    }
    QString path(const char* name) const { return mFolder.filePath(QLatin1String(name)); }

    QTemporaryDir mFolder;
};

TEST_F(TreasureFile, AnEmptyTreasureIsSixtyBytesAndReadsBackEmpty)
{
    DTreasure empty;
    ASSERT_TRUE(empty.SaveToFile(path("empty.trs")));
    const QByteArray bytes = ReadAll(path("empty.trs"));
    ASSERT_EQ(bytes.size(), 60);
    // Magic, version 2.27, a present root object named "DTreasure" (18 bytes of UTF-16).
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData()), 0x02020202u);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 4), 0x0002001Bu);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 8), 0xFFFFu);
    // Unlike the little-endian fields around it, the name length is read big-endian. The name
    // bytes are built the same way, each character as a zero byte followed by its ASCII byte,
    // which gives 9 characters times 2, or 18 bytes.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 10), 18u);
    QByteArray name;
    for (const char c : QByteArray("DTreasure"))
        name.append('\0').append(c);
    EXPECT_EQ(bytes.mid(14, 18), name);
    // Ownership mode 2, no items, four coin amounts of 0.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 32), 2);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 36), 0);
    EXPECT_EQ(bytes.mid(40, 16), QByteArray(16, '\0'));

    FCRef<DTreasure> read(DTreasure::CreateFromFile(path("empty.trs")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetItemArray().GetSize(), 0);
    for (int type = kCoinCopper; type < kCoinTypeCount; ++type)
        EXPECT_EQ(read->GetCurrencyAmount(DCoinType(type)), 0);
    EXPECT_TRUE(read->GetNotes().isEmpty());
}

TEST_F(TreasureFile, ARoundTripKeepsItemsCoinsAndNotesToTheByte)
{
    FCRef<DTreasure> hoard(Hoard());
    // An amount may go below 0 and is saved as it is.
    hoard->AdjustCurrencyAmount(kCoinCopper, -20);
    ASSERT_TRUE(hoard->SaveToFile(path("hoard.trs")));

    FCRef<DTreasure> read(DTreasure::CreateFromFile(path("hoard.trs")));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Lines(*read), Lines(*hoard));
    EXPECT_EQ(Lines(*read), QStringList({QStringLiteral("Banded Agate|2|0|2000"), QStringLiteral("Eye Agate|1|0|1200"),
                                         QStringLiteral("-|1|2|70")}));
    EXPECT_EQ(read->GetCurrencyAmount(kCoinCopper), -9);
    EXPECT_EQ(read->GetCurrencyAmount(kCoinSilver), 22);
    EXPECT_EQ(read->GetCurrencyAmount(kCoinGold), 333);
    EXPECT_EQ(read->GetCurrencyAmount(kCoinPlatinum), 4);
    EXPECT_EQ(read->GetNotes(), hoard->GetNotes());
    ASSERT_TRUE(read->SaveToFile(path("again.trs")));
    // Saving what was read must give the same bytes, so nothing is lost or reordered on load.
    EXPECT_EQ(ReadAll(path("again.trs")), ReadAll(path("hoard.trs")));
}

TEST_F(TreasureFile, CopiesHoldTheirOwnItems)
{
    FCRef<DTreasure> hoard(Hoard());
    DTreasure copied(*hoard);
    FCRef<DTreasure> cloned(static_cast<DTreasure*>(hoard->Clone()));
    DTreasure assigned;
    assigned.SetNotes(FCString("old"));
    FCRef<DItem> stale(new DItem);
    assigned.AddItem(stale.get());
    // Assignment must replace the stale item and the "old" notes, not append to them; Lines
    // comparing equal shows only the hoard's three items remain.
    assigned = *hoard;
    for (const DTreasure* copy : {&copied, cloned.get(), &assigned}) {
        EXPECT_EQ(Lines(*copy), Lines(*hoard));
        EXPECT_EQ(copy->GetNotes(), hoard->GetNotes());
        EXPECT_EQ(copy->GetCurrency().GetCopperCost(), hoard->GetCurrency().GetCopperCost());
        for (int i = 0; i < hoard->GetItemArray().GetSize(); ++i)
            EXPECT_NE(copy->GetItemArray().GetAt(i), hoard->GetItemArray().GetAt(i));
    }
    // Changing the copy's first item must leave the original's count of 2 alone, which shows the
    // items are deep copies and not shared.
    copied.GetItemArray().GetAt(0)->SetCount(9);
    EXPECT_EQ(hoard->GetItemArray().GetAt(0)->GetCount(), 2);
}

TEST_F(TreasureFile, TotalCostAddsItemsAndCoinsToThePurseGiven)
{
    DTreasure coinsOnly;
    coinsOnly.SetCurrencyAmount(kCoinCopper, 1);
    coinsOnly.SetCurrencyAmount(kCoinSilver, 2);
    coinsOnly.SetCurrencyAmount(kCoinGold, 3);
    coinsOnly.SetCurrencyAmount(kCoinPlatinum, 4);
    DCurrency purse;
    purse.SetAmount(kCoinGold, 100);
    // GetTotalCost adds to whatever the purse already holds, coin type by coin type, so 100 gp
    // becomes 103 gp.
    coinsOnly.GetTotalCost(purse);
    // Nothing is exchanged and the purse is not emptied first.
    EXPECT_EQ(purse.GetAmount(kCoinCopper), 1);
    EXPECT_EQ(purse.GetAmount(kCoinSilver), 2);
    EXPECT_EQ(purse.GetAmount(kCoinGold), 103);
    EXPECT_EQ(purse.GetAmount(kCoinPlatinum), 4);

    FCRef<DTreasure> hoard(Hoard());
    DCurrency total;
    hoard->GetTotalCost(total);
    // Items add their market cost in their own coin: the gems add 20 and 12 gp, and the recordless
    // item adds 7 sp.
    EXPECT_EQ(total.GetAmount(kCoinGold), 20 + 12 + 333);
    EXPECT_EQ(total.GetAmount(kCoinSilver), 7 + 22);
}

TEST_F(TreasureFile, AddingATreasureAddsCopiesOfItsItemsAndCoins)
{
    FCRef<DTreasure> chest(Hoard());
    const QStringList chestLines = Lines(*chest);
    // Gems 20 + 12 gp, the recordless item 7 sp, and 11 cp, 22 sp, 333 gp, 4 pp loose.
    const qint64 chestCopper = 2000 + 1200 + 70 + 11 + 22 * 10 + 333 * 100 + 4 * 1000;
    const auto value = [](const DTreasure& treasure) {
        DCurrency total;
        treasure.GetTotalCost(total);
        return total.GetCopperCost();
    };
    ASSERT_EQ(value(*chest), chestCopper);

    const struct
    {
        int times;
        int copies;
    } cases[] = {{1, 1}, {3, 3}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        DTreasure hoard;
        hoard.SetNotes(FCString("mine"));
        FCRef<DItem> own(new DItem);
        own->AddMarketCost(5, kCoinGold);
        hoard.AddItem(own.get());
        hoard.SetCurrencyAmount(kCoinGold, 1);
        hoard.AddContents(*chest, c.times);

        // The hoard's own item, 5 gp or 500 copper, always stays first, and each copy of the
        // chest's lines follows it.
        QStringList expected{QStringLiteral("-|1|0|500")};
        for (int copy = 0; copy < c.copies; ++copy)
            expected += chestLines;
        EXPECT_EQ(Lines(hoard), expected) << c.times;
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinCopper), 11 * c.copies) << c.times;
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinSilver), 22 * c.copies) << c.times;
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinGold), 1 + 333 * c.copies) << c.times;
        EXPECT_EQ(hoard.GetCurrencyAmount(kCoinPlatinum), 4 * c.copies) << c.times;
        // 500 is the own item and 100 is the hoard's single gold piece; each copy adds the chest's
        // full copper value.
        EXPECT_EQ(value(hoard), 500 + 100 + chestCopper * c.copies) << c.times;
        EXPECT_EQ(hoard.GetNotes(), QStringLiteral("mine"));
        // Every copy is an item of its own.
        for (int i = 1; i < hoard.GetItemArray().GetSize(); ++i)
            for (int j = 0; j < chest->GetItemArray().GetSize(); ++j)
                EXPECT_NE(hoard.GetItemArray().GetAt(i), chest->GetItemArray().GetAt(j));
        if (c.copies > 1) {
            hoard.GetItemArray().GetAt(1)->SetCount(9);
            // In the three-copy case the first copy starts at index 1 and the second at 1 + 3 = 4.
            // Setting the first copy's Banded Agate count to 9 must leave the second copy's count
            // at 2.
            EXPECT_EQ(hoard.GetItemArray().GetAt(1 + chestLines.size())->GetCount(), 2);
        }
    }
    // The chest given as the source must be unchanged after every case.
    EXPECT_EQ(Lines(*chest), chestLines);

    // Into itself: twice what it held. Amounts stay within int.
    chest->SetCurrencyAmount(kCoinPlatinum, 2000000000);
    // Adding a treasure to itself must read the original contents before appending. The result is
    // 3 items doubled to 6, and gold 333 doubled to 666. Platinum at 2000000000 doubled would
    // exceed int, so the amount is capped at INT_MAX.
    chest->AddContents(*chest, 1);
    EXPECT_EQ(Lines(*chest), chestLines + chestLines);
    EXPECT_EQ(chest->GetCurrencyAmount(kCoinGold), 666);
    EXPECT_EQ(chest->GetCurrencyAmount(kCoinPlatinum), INT_MAX);
}

TEST_F(TreasureFile, TheReaderRefusesOtherKindsAndDamagedFiles)
{
    FCRef<DTreasure> hoard(Hoard());
    ASSERT_TRUE(hoard->SaveToFile(path("hoard.trs")));
    const QByteArray good = ReadAll(path("hoard.trs"));
    DTable table;
    ASSERT_TRUE(table.SaveToFile(path("table.tbl")));
    // A table written under the treasure's magic number: the right magic, the wrong class.
    ASSERT_TRUE(DDocumentFile::WriteFile(path("table.trs"), DTreasure::kMagicNumber, &table));

    QByteArray character = good;
    // Overwrites the magic number with another document kind's value and leaves the rest of a
    // valid hoard.
    qToLittleEndian<quint32>(0x08080808u, character.data());
    // Keeps the 8 bytes of magic and version, then puts two zero bytes where the 0xFFFF
    // present-root marker belongs.
    QByteArray noRoot = good.left(8);
    noRoot.append(2, '\0');
    QByteArray hugeCount = good;
    // Offset 36 is the item count, as in the empty-file layout. The largest positive count claims
    // far more items than the file holds.
    qToLittleEndian<qint32>(0x7fffffff, hugeCount.data() + 36);
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"character magic", character},
        {"table file", ReadAll(path("table.tbl"))},
        {"table under the treasure magic", ReadAll(path("table.trs"))},
        {"no root object", noRoot},
        {"item count beyond the file", hugeCount},
        {"empty file", QByteArray()},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteAll(path("case.trs"), c.bytes)) << c.name;
        EXPECT_EQ(DTreasure::CreateFromFile(path("case.trs")), nullptr) << c.name;
    }
    // Every cut of a good file fails; the whole file reads.
    for (qsizetype size = 0; size < good.size(); ++size) {
        ASSERT_TRUE(WriteAll(path("cut.trs"), good.left(size)));
        EXPECT_EQ(DTreasure::CreateFromFile(path("cut.trs")), nullptr) << size;
    }
    EXPECT_EQ(DTreasure::CreateFromFile(path("missing.trs")), nullptr);
    FCRef<DTreasure> whole(DTreasure::CreateFromFile(path("hoard.trs")));
    EXPECT_NE(whole, nullptr);
}

TEST_F(TreasureFile, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    FCRef<DTreasure> hoard(Hoard());
    ASSERT_TRUE(hoard->SaveToFile(path("hoard.trs")));
    const QByteArray old = ReadAll(path("hoard.trs"));
    hoard->SetNotes(FCString(QString(4000, QLatin1Char('x'))));
    {
        // The limit lasts only inside these braces. Within them, a save carrying 4000 characters
        // of notes is expected to fail and report false.
        FileSizeLimit limit(64);
        EXPECT_FALSE(hoard->SaveToFile(path("hoard.trs")));
    }
    // The failed save must leave the earlier file's bytes exactly as they were.
    EXPECT_EQ(ReadAll(path("hoard.trs")), old);
    // A path in a folder that doesn't exist must also make the save return false.
    EXPECT_FALSE(hoard->SaveToFile(path("no such folder/hoard.trs")));
}

} // namespace

} // namespace treasure_file_test
