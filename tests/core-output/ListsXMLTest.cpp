// The treasure, roll-list, table and composite documents.

#include "OutputFixture.h"

#include "documents/DFileObject.h"
#include "documents/DOutput.h"
#include "documents/DOutputXML.h"
#include "documents/DTable.h"
#include "documents/DTableItem.h"
#include "documents/DTreasure.h"
#include "documents/DXMLWriter.h"
#include "records/DItem.h"
#include "records/DItemInfo.h"
#include "rules/DHandBook.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

using namespace output;

namespace {

DItem* Item(DItemInfo* record, int count, int amount, DCoinType coin)
{
    auto* item = new DItem;
    item->SetItemInfo(record);
    if (record != nullptr)
        record->Release();
    item->SetCount(count);
    item->AddMarketCost(amount, coin);
    return item;
}

DItemInfo* Gem(const char* name, int gold)
{
    auto* record = new DSimpleItemInfo;
    record->SetSimpleItemType(kItemGem);
    record->SetItemName(FCString(name));
    record->SetCost(gold);
    record->SetCostCoinType(kCoinGold);
    return record;
}

// A longsword, a chain shirt, two gems, an item without a record, every coin and notes with
// characters beyond ASCII and markup.
DTreasure* Hoard()
{
    auto* hoard = new DTreasure;
    DItem* items[] = {Item(DHandBook::BuildItemInfo(kItemWeapon, kLongsword), 1, 15, kCoinGold),
                      Item(DHandBook::BuildItemInfo(kItemArmor, kChainShirt), 1, 100, kCoinGold),
                      Item(Gem("Banded Agate", 10), 2, 20, kCoinGold), Item(nullptr, 1, 7, kCoinSilver)};
    items[0]->AddItemFlag(DItem::kFlagCarried);
    for (DItem* item : items) {
        hoard->AddItem(item);
        item->Release();
    }
    hoard->SetCurrencyAmount(kCoinCopper, 11);
    hoard->SetCurrencyAmount(kCoinSilver, 22);
    hoard->SetCurrencyAmount(kCoinGold, 333);
    hoard->SetCurrencyAmount(kCoinPlatinum, 4);
    hoard->SetNotes(FCString(QStringLiteral("Under the \u00e9tang & <the> \u6c34")));
    return hoard;
}

DTable* Forest()
{
    auto* table = new DTable;
    table->setName(FCString("Forest"));
    table->setNotes(FCString("Day & night"));
    table->setDie(20);
    const struct
    {
        int from, to, count, level;
        const char* text;
    } rows[] = {{1, 10, 2, 1, "Wolves"}, {11, 0, 1, 0, "A <quiet> glade"}};
    for (const auto& row : rows) {
        auto* item = new DTableItem;
        item->setResult(row.to != 0 ? kTableResultRange : kTableResultValue);
        item->setResultData(row.from, row.to);
        item->setCount(kTableCountFixed);
        item->setCountData(row.count, 0, 0, 1);
        item->setGenerate(kTableGenerateText);
        DFileObject none;
        item->setGenerateData(&none, FCString(row.text));
        item->setMiscData(row.level, nullptr, 0, FCString());
        table->AddItem(item);
        item->Release();
    }
    return table;
}

// Two roll sets of two and one rolls.
void FillRolls(QTreeWidget& list)
{
    auto* first = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Attack & damage")});
    new QTreeWidgetItem(first, QStringList{QStringLiteral("1d20+5 = 17")});
    new QTreeWidgetItem(first, QStringList{QStringLiteral("1d8+3 = 9")});
    auto* second = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Save")});
    new QTreeWidgetItem(second, QStringList{QStringLiteral("1d20 = 4")});
}

template <class Write> QString Written(Write write)
{
    QString text;
    QTextStream stream(&text);
    write(stream);
    stream.flush();
    return text;
}

TEST(ListsXML, TreasureDocumentMatchesItsGolden)
{
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    DTreasure* hoard = Hoard();
    const QString xml = Written([&](QTextStream& s) { writeTreasureXML(hoard, s, FCString("Treasure Sheet.xsl"), false); });
    hoard->Release();
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "treasure.xml"));
}

TEST(ListsXML, EmptyTreasureAndItsEmbeddedForm)
{
    DTreasure hoard;
    EXPECT_EQ(Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString(), false); }),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<treasure>\n\t<valtor-version>1.5.0</valtor-version>\n"
                             "\t<items>\n\t</items>\n</treasure>\n"));
    // Embedded: no declaration and no style sheet, but the empty line; an empty non-null note
    // is an empty element.
    hoard.SetNotes(FCString(QStringLiteral("")));
    hoard.SetCurrencyAmount(kCoinGold, 5);
    EXPECT_EQ(Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString("Sheet.xsl"), true); }),
              QStringLiteral("\n<treasure>\n\t<valtor-version>1.5.0</valtor-version>\n\t<notes></notes>\n\t<items>\n\t</items>\n"
                             "\t<currency>\n\t\t<gp>5</gp>\n\t</currency>\n</treasure>\n"));
}

TEST(ListsXML, RollListsMatchTheirGoldenAndStayWellFormedForOtherShapes)
{
    QTreeWidget list;
    FillRolls(list);
    const QString xml = Written([&](QTextStream& s) { writeRollListsXML(&list, s, FCString("Stat Block.xsl")); });
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "rolls.xml"));

    // No sets at all, a roll before any set, a set without rolls, a roll below a roll.
    QTreeWidget odd;
    EXPECT_EQ(Written([&](QTextStream& s) { writeRollListsXML(&odd, s, FCString()); }),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<roll-lists>\n"
                             "\t<valtor-version>1.5.0</valtor-version>\n</roll-lists>\n"));
    auto* stray = new QTreeWidgetItem(&odd, QStringList{QStringLiteral("stray")});
    Q_UNUSED(stray);
    auto* set = new QTreeWidgetItem(&odd, QStringList{QStringLiteral("Set")});
    auto* roll = new QTreeWidgetItem(set, QStringList{QStringLiteral("r1")});
    new QTreeWidgetItem(roll, QStringList{QStringLiteral("r2")});
    new QTreeWidgetItem(&odd, QStringList{QStringLiteral("Empty")});
    const QString shaped = Written([&](QTextStream& s) { writeRollListsXML(&odd, s, FCString()); });
    EXPECT_TRUE(Parses(shaped));
    EXPECT_EQ(shaped.count(QStringLiteral("<roll-list>")), 3);
    EXPECT_EQ(shaped.count(QStringLiteral("<roll>")), 2);
    EXPECT_EQ(xmlDepth(), 0);
}

TEST(ListsXML, TableDocumentMatchesItsGolden)
{
    DTable* table = Forest();
    const QString xml = Written([&](QTextStream& s) { writeTablesXML(table, s, FCString("Stat Block.xsl")); });
    table->Release();
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "table.xml"));
}

TEST(ListsXML, CompositeDocumentMatchesItsGolden)
{
    DTreasure hoard;
    hoard.SetCurrencyAmount(kCoinSilver, 3);
    xmlSetDepth(0);
    const QString xml = Written([&](QTextStream& s) {
        DOutput::ExportToCompositeStart(s);
        DOutput::ExportToComposite(FCString("Goblins & wolves"), 1, s, 3);
        DOutput::ExportToComposite(FCString("Camp"), 2, s, 0);
        DOutput::ExportToComposite(&hoard, s);
        DOutput::ExportToComposite(FCString("Tracks"), 0, s, -1);
        DOutput::ExportToCompositeEnd(s);
    });
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "composite.xml"));
    // The embedded document reset the depth, so the end leaves it one below.
    EXPECT_EQ(xmlDepth(), -1);
}

TEST(ListsXML, StyleSheetNamesAreQuotedSoTheDocumentParses)
{
    DTreasure hoard;
    const QString xml =
        Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString(QStringLiteral("Tom & \"Jerry\" ?>.xsl")), false); });
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(xml.contains(QStringLiteral("href=\"Tom &amp; &quot;Jerry&quot; ?&gt;.xsl\"?>")));
    // An empty name is a name; a null one is none.
    EXPECT_TRUE(Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString(QStringLiteral("")), false); })
                    .contains(QStringLiteral("href=\"\"")));
    EXPECT_FALSE(Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString(), false); })
                     .contains(QStringLiteral("xml-stylesheet")));
}

TEST(ListsXML, ExportToXMLWritesUtf8AndKeepsTheOldFileWhenItCannotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DTreasure hoard;
    hoard.SetNotes(FCString(QStringLiteral("caf\u00e9")));
    const QString path = dir.filePath(QStringLiteral("hoard.xml"));
    ASSERT_TRUE(WriteFileText(path, "old"));
    EXPECT_TRUE(DOutput::ExportToXML(&hoard, FCString(path), FCString("Treasure Sheet.xsl")));
    const QString text = ReadFileText(path);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet")));
    EXPECT_TRUE(text.contains(QStringLiteral("<notes>caf&#233;</notes>")));

    // A folder in the way of the file: nothing written, the folder untouched.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_FALSE(DOutput::ExportToXML(&hoard, FCString(blocked), FCString()));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_FALSE(DOutput::ExportToXML(&hoard, FCString(dir.filePath(QStringLiteral("no/such/folder.xml"))), FCString()));
}

} // namespace
