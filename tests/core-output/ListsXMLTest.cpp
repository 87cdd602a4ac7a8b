// The treasure, roll-list, table and composite documents.

#include "tests/core-output/OutputFixture.h"

#include "System/DOptions.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DXMLWriter.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"
#include "core/rules/DHandBook.h"
#include "tests/common/SyncFaults.h"

#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace lists_xml_test {

using namespace output;

namespace {

// Builds an item from a record, a count and one market cost, returning a raw pointer that each
// caller here wraps in an FCRef at once. The record may be null: Hoard passes nullptr for its
// fourth item.
DItem* Item(FCRef<DItemInfo> record, int count, int amount, DCoinType coin)
{
    auto* item = new DItem;
    item->SetItemInfo(record.get());
    item->SetCount(count);
    item->AddMarketCost(amount, coin);
    return item;
}

// A gem record priced in gold per piece. Hoard gives it a count of 2 and a market cost of 20 gp,
// so the agates show as "Banded Agate (2)" worth 20 gp.
FCRef<DItemInfo> Gem(const char* name, int gold)
{
    FCRef<DSimpleItemInfo> record(new DSimpleItemInfo);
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
    // The caller takes the hoard into an FCRef; the four items below are added in order, and that
    // order is the order the text export lists them.
    auto* hoard = new DTreasure;
    // The items are held in FCRefs for the whole function, so each stays referenced while it is
    // added. The last one has no record and a 7 sp market cost; the text export shows it as "
    // (Generic, 7 sp)", and it is left out of the total.
    const FCRef<DItem> items[] = {
        FCRef<DItem>(Item(FCRef<DItemInfo>(DHandBook::BuildItemInfo(kItemWeapon, kLongsword)), 1, 15, kCoinGold)),
        FCRef<DItem>(Item(FCRef<DItemInfo>(DHandBook::BuildItemInfo(kItemArmor, kChainShirt)), 1, 100, kCoinGold)),
        FCRef<DItem>(Item(Gem("Banded Agate", 10), 2, 20, kCoinGold)), FCRef<DItem>(Item(nullptr, 1, 7, kCoinSilver))};
    // Only the longsword carries the carried flag; the other three items are added without it.
    items[0]->AddItemFlag(DItem::kFlagCarried);
    for (const FCRef<DItem>& item : items)
        hoard->AddItem(item.get());
    // Worked total as the expected documents give it: items 15 + 100 + 20 = 135 gp, plus 4 pp = 40
    // gp and 333 gp makes 508 gp. Then 22 sp and 11 cp are 231 cp, which is 2 gp, 3 sp and 1 cp,
    // giving 510 gp, 3 sp, 1 cp.
    hoard->SetCurrencyAmount(kCoinCopper, 11);
    hoard->SetCurrencyAmount(kCoinSilver, 22);
    hoard->SetCurrencyAmount(kCoinGold, 333);
    hoard->SetCurrencyAmount(kCoinPlatinum, 4);
    // The notes mix characters beyond Latin-1, a letter with an accent, an ampersand and angle
    // brackets. The text export must escape the markup as &amp;, &lt; and &gt; while keeping the
    // other characters as they are.
    hoard->SetNotes(FCString(QStringLiteral("Under the \u00e9tang & <the> \u6c34")));
    return hoard;
}

// A d20 table with one range row and one single-value row. The caller owns the result through an
// FCRef.
DTable* Forest()
{
    auto* table = new DTable;
    table->setName(FCString("Forest"));
    table->setNotes(FCString("Day & night"));
    table->setDie(20);
    // Each row gives from, to, count, level and text. A to of 0 marks a single value rather than a
    // range.
    const struct
    {
        int from, to, count, level;
        const char* text;
    } rows[] = {{1, 10, 2, 1, "Wolves"}, {11, 0, 1, 0, "A <quiet> glade"}};
    for (const auto& row : rows) {
        FCRef<DTableItem> item(new DTableItem);
        // The result kind follows from to. Row one, 1 to 10, becomes a range printed "1-10:"; row
        // two has to == 0, so it becomes a value printed "11:".
        item->setResult(row.to != 0 ? kTableResultRange : kTableResultValue);
        item->setResultData(row.from, row.to);
        item->setCount(kTableCountFixed);
        // With a fixed count, the first value is the count shown in the text, "× 2" for the wolves
        // and "× 1" for the glade.
        item->setCountData(row.count, 0, 0, 1);
        item->setGenerate(kTableGenerateText);
        // A text row names no file object, so a default one is passed and the row's text goes in
        // the string argument.
        DFileObject none;
        item->setGenerateData(&none, FCString(row.text));
        // The level becomes "(Order 1)" in the text export for the wolves. The glade's level of 0
        // prints no order part.
        item->setMiscData(row.level, nullptr, 0, FCString());
        table->AddItem(item.get());
    }
    return table;
}

// Two roll sets of two and one rolls.
void FillRolls(QTreeWidget& list)
{
    // Top-level tree items become roll sets and their children become rolls. The ampersand in this
    // set's name checks escaping in both the XML and the text output.
    auto* first = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Attack & damage")});
    new QTreeWidgetItem(first, QStringList{QStringLiteral("1d20+5 = 17")});
    new QTreeWidgetItem(first, QStringList{QStringLiteral("1d8+3 = 9")});
    auto* second = new QTreeWidgetItem(&list, QStringList{QStringLiteral("Save")});
    new QTreeWidgetItem(second, QStringList{QStringLiteral("1d20 = 4")});
}

// Runs a writer against a QTextStream backed by a QString. The flush is needed so that buffered
// output reaches the string before it is returned.
template <class Write> QString Written(Write write)
{
    QString text;
    QTextStream stream(&text);
    write(stream);
    stream.flush();
    return text;
}

// The full treasure document is checked three ways: it parses, it matches treasure.xml, and its
// total agrees with the total on the HTML page.
TEST(ListsXML, TreasureDocumentMatchesItsGolden)
{
    // ASSERT stops the test when the World fixture reports a failure, printing its error.
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    FCRef<DTreasure> hoard(Hoard());
    // The last argument false asks for the standalone form, with a declaration and a style sheet
    // line. The next test shows that true gives the embedded form.
    const QString xml = Written([&](QTextStream& s) { writeTreasureXML(hoard.get(), s, FCString("Treasure Sheet.xsl"), false); });
    // The printed page says it too.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("hoard.html"));
    // The page is rendered through the same treasure sheet, so the HTML total must come out the
    // same as the XML one.
    ASSERT_TRUE(DOutput::ExportToHTML(hoard.get(), FCString(page), FCString("Treasure Sheet.xsl")));
    const QString html = ReadFileText(page);
    EXPECT_TRUE(html.contains(QStringLiteral("<b>Total value: </b>510 gp, 3 sp, 1 cp"))) << html.toStdString();
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "treasure.xml"));
    // What the hoard is worth, as its window adds it up: the longsword 15 gp, the chain shirt 100
    // gp, the two agates 20 gp (the item without a record is worth nothing in a group) and the
    // coins 4 pp, 333 gp, 22 sp and 11 cp.
    EXPECT_TRUE(xml.contains(QStringLiteral("<total-value>510 gp, 3 sp, 1 cp</total-value>"))) << xml.toStdString();
}

// An empty treasure written with a null sheet name, then again in embedded form.
TEST(ListsXML, EmptyTreasureAndItsEmbeddedForm)
{
    DTreasure hoard;
    // With nothing set, the document has no style sheet line, no notes and no currency element,
    // but it still has an empty items element and a total of "0 gp".
    EXPECT_EQ(
        Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString(), false); }),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<treasure>\n\t<valtor-version>1.5.0</valtor-version>\n"
                       "\t<items>\n\t</items>\n\t<total-value>0 gp</total-value>\n</treasure>\n"));
    // Embedded: no declaration and no style sheet, but the empty line; an empty non-null note
    // is an empty element.
    hoard.SetNotes(FCString(QStringLiteral("")));
    // Only gold is nonzero, so the currency element lists gp alone, and the total becomes "5 gp".
    hoard.SetCurrencyAmount(kCoinGold, 5);
    // Embedded output drops the declaration and the style sheet line even though a sheet name is
    // given. It keeps the leading newline.
    EXPECT_EQ(Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString("Sheet.xsl"), true); }),
              QStringLiteral("\n<treasure>\n\t<valtor-version>1.5.0</valtor-version>\n\t<notes></notes>\n\t<items>\n\t</items>\n"
                             "\t<currency>\n\t\t<gp>5</gp>\n\t</currency>\n\t<total-value>5 gp</total-value>\n</treasure>\n"));
}

// Normal roll lists are compared with rolls.xml; irregular tree shapes only have to parse and give
// the right element counts.
TEST(ListsXML, RollListsMatchTheirGoldenAndStayWellFormedForOtherShapes)
{
    QTreeWidget list;
    FillRolls(list);
    const QString xml = Written([&](QTextStream& s) { writeRollListsXML(&list, s, FCString("Stat Block.xsl")); });
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "rolls.xml"));

    // No sets at all, a roll before any set, a set without rolls, a roll below a roll.
    QTreeWidget odd;
    // An empty tree gives only the version element inside roll-lists.
    EXPECT_EQ(Written([&](QTextStream& s) { writeRollListsXML(&odd, s, FCString()); }),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<roll-lists>\n"
                             "\t<valtor-version>1.5.0</valtor-version>\n</roll-lists>\n"));
    // A top-level item with no children still counts as a set. So "stray", "Set" and "Empty" give
    // the three roll-list elements expected.
    auto* stray = new QTreeWidgetItem(&odd, QStringList{QStringLiteral("stray")});
    Q_UNUSED(stray);
    auto* set = new QTreeWidgetItem(&odd, QStringList{QStringLiteral("Set")});
    auto* roll = new QTreeWidgetItem(set, QStringList{QStringLiteral("r1")});
    // r2 hangs below another roll, not below a set. The test expects two roll elements across the
    // three sets and a document that still parses.
    new QTreeWidgetItem(roll, QStringList{QStringLiteral("r2")});
    new QTreeWidgetItem(&odd, QStringList{QStringLiteral("Empty")});
    const QString shaped = Written([&](QTextStream& s) { writeRollListsXML(&odd, s, FCString()); });
    EXPECT_TRUE(Parses(shaped));
    EXPECT_EQ(shaped.count(QStringLiteral("<roll-list>")), 3);
    EXPECT_EQ(shaped.count(QStringLiteral("<roll>")), 2);
    // The writer's shared depth must be back at zero, which shows that every level opened for
    // these odd shapes was closed again.
    EXPECT_EQ(xmlDepth(), 0);
}

TEST(ListsXML, TableDocumentMatchesItsGolden)
{
    FCRef<DTable> table(Forest());
    const QString xml = Written([&](QTextStream& s) { writeTablesXML(table.get(), s, FCString("Stat Block.xsl")); });
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(MatchesGolden(xml, "table.xml"));
}

// Builds a composite document: a start, three text entries around an embedded treasure, and an
// end.
TEST(ListsXML, CompositeDocumentMatchesItsGolden)
{
    DTreasure hoard;
    hoard.SetCurrencyAmount(kCoinSilver, 3);
    // The depth is shared state that other writes may leave anywhere. Resetting it makes the final
    // depth check below predictable.
    xmlSetDepth(0);
    const QString xml = Written([&](QTextStream& s) {
        // The order matters: start first, then entries, then end. The treasure is written embedded
        // between the text entries.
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

// The sheet name holds an ampersand, quotes and "?>". Left raw, these would end the href attribute
// or the processing instruction early and the document would not parse.
TEST(ListsXML, StyleSheetNamesAreQuotedSoTheDocumentParses)
{
    DTreasure hoard;
    const QString xml =
        Written([&](QTextStream& s) { writeTreasureXML(&hoard, s, FCString(QStringLiteral("Tom & \"Jerry\" ?>.xsl")), false); });
    EXPECT_TRUE(Parses(xml));
    EXPECT_TRUE(xml.contains(QStringLiteral("href=\"Tom &amp; &quot;Jerry&quot; ?&gt;.xsl\"?>")));
    // An empty name is a name; a null one is none.
    EXPECT_TRUE(Written([&](QTextStream& s) {
                    // An empty but non-null name is still written, as href="".
                    writeTreasureXML(&hoard, s, FCString(QStringLiteral("")), false);
                }).contains(QStringLiteral("href=\"\"")));
    EXPECT_FALSE(Written([&](QTextStream& s) {
                     // A null name leaves out the xml-stylesheet instruction entirely.
                     writeTreasureXML(&hoard, s, FCString(), false);
                 }).contains(QStringLiteral("xml-stylesheet")));
}

// ExportToXML must write UTF-8 and report failures. When it fails, it must leave the existing file
// and the folder's contents as they were.
TEST(ListsXML, ExportToXMLWritesUtf8AndKeepsTheOldFileWhenItCannotWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DTreasure hoard;
    hoard.SetNotes(FCString(QStringLiteral("caf\u00e9")));
    const QString path = dir.filePath(QStringLiteral("hoard.xml"));
    // A file with "old" in it is written first, so the test can see that the export replaces it.
    ASSERT_TRUE(WriteFileText(path, "old"));
    EXPECT_TRUE(DOutput::ExportToXML(&hoard, FCString(path), FCString("Treasure Sheet.xsl")));
    const QString text = ReadFileText(path);
    // With a sheet name, the stylesheet instruction follows the declaration directly on the next
    // line.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet")));
    // The é in the notes is written as the numeric reference &#233;.
    EXPECT_TRUE(text.contains(QStringLiteral("<notes>caf&#233;</notes>")));

    // A folder in the way of the file: nothing written, the folder untouched.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // The target path is an existing folder: the export returns false and the folder is still a
    // folder afterwards.
    EXPECT_FALSE(DOutput::ExportToXML(&hoard, FCString(blocked), FCString()));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    // A missing parent folder also makes the export return false.
    EXPECT_FALSE(DOutput::ExportToXML(&hoard, FCString(dir.filePath(QStringLiteral("no/such/folder.xml"))), FCString()));

    // A write the disk lost: the old file stays, and the system says why.
    ASSERT_TRUE(WriteFileText(path, "old"));
    QString error;
    {
        // The SyncFault object lives only inside this block, so its destructor runs at the closing
        // brace. While it exists, the export is expected to fail, and the optional error argument
        // receives the message.
        SyncFault lost(EIO);
        EXPECT_FALSE(DOutput::ExportToXML(&hoard, FCString(path), FCString("Treasure Sheet.xsl"), &error));
    }
    EXPECT_EQ(ReadFileText(path), QStringLiteral("old"));
    // The error text is the system's own message for EIO, converted from the local encoding.
    EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(EIO)));
    // The entry list includes hidden files, so no leftover temporary file from the failed write
    // may remain beside hoard.xml.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"hoard.xml"});
}

TEST(ListsXML, StatBlocksOfTreasureTablesAndRollsComeOutAsText)
{
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    FCRef<DTreasure> hoard(Hoard());
    FCRef<DTable> table(Forest());
    QTreeWidget rolls;
    FillRolls(rolls);
    // Each case names its kind for failure messages, an export to run and the exact text it must
    // produce.
    const struct
    {
        const char* kind;
        std::function<bool(QString&)> run;
        const char* expected;
    } cases[] = {
        {"treasure", [&](QString& text) { return DOutput::ExportToText(hoard.get(), text); },
         "<b>Treasure</b> <br>\n<b>Coins:</b> 4 pp, 333 gp, 22 sp, 11 cp<br>\n<b>Items:</b> <br>\n"
         "Longsword (Weapon, 1d8, 15 gp, 4 lb.)<br>\nChain Shirt (Armor, AC +4, 100 gp, 25 lb.)<br>\n"
         "Banded Agate (2) (Gem, 20 gp, 0 lb.)<br>\n (Generic, 7 sp)<br>\n"
         "<b>Total value:</b> 510 gp, 3 sp, 1 cp<br>\n"
         "<b>Notes:</b> Under the \u00e9tang &amp; &lt;the&gt; \u6c34<br>\n"},
        {"table", [&](QString& text) { return DOutput::ExportToText(table.get(), text); },
         "<b>Forest</b> (1d20)<br>\n<i>Day &amp; night</i><br>\n<b>1-10:</b> Wolves \u00d7 2 (Order 1)<br>\n"
         "<b>11:</b> A &lt;quiet&gt; glade \u00d7 1<br>\n"},
        {"rolls", [&](QString& text) { return DOutput::ExportToText(&rolls, text); },
         "<b>Attack &amp; damage</b> <br>\n1d20+5 = 17<br>\n1d8+3 = 9<br>\n<b>Save</b> <br>\n1d20 = 4<br>\n"},
    };
    for (const auto& c : cases) {
        // Text starts as "old", so an exact match shows that the export replaces the string rather
        // than appending to it.
        QString text = QStringLiteral("old");
        EXPECT_TRUE(c.run(text)) << c.kind;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.kind;
    }
    // After all three text exports, CachedFiles must be empty; any names left in it are printed.
    EXPECT_TRUE(CachedFiles().isEmpty()) << CachedFiles().join(QLatin1Char(' ')).toStdString();
}

TEST(ListsXML, TransformationFailuresKeepTheOldOutputAndSayWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString xml = dir.filePath(QStringLiteral("in.xml"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QString good = dir.filePath(QStringLiteral("good.xsl"));
    // The input holds the UTF-8 bytes of é, which come back as "café" in the output.
    ASSERT_TRUE(WriteFileText(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>caf\xc3\xa9</a>"));
    ASSERT_TRUE(WriteFileText(good, "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                    "<xsl:output method=\"text\" encoding=\"UTF-8\"/><xsl:template match=\"/\">"
                                    "<xsl:value-of select=\"a\"/></xsl:template></xsl:stylesheet>"));
    // bad.xsl is a cut-off sheet that cannot be parsed, and broken.xml below has tags that do not
    // match.
    ASSERT_TRUE(WriteFileText(dir.filePath(QStringLiteral("bad.xsl")), "<xsl:stylesheet"));
    ASSERT_TRUE(WriteFileText(dir.filePath(QStringLiteral("broken.xml")), "<a><b></a>"));
    // This sheet tries to write escaped.txt into the temporary folder through exsl:document, as a
    // side effect of the transformation.
    ASSERT_TRUE(WriteFileText(dir.filePath(QStringLiteral("writes.xsl")),
                              "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                              "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
                              "<xsl:template match=\"/\"><exsl:document href=\"" +
                                  dir.filePath(QStringLiteral("escaped.txt")).toUtf8() +
                                  "\" method=\"text\">x</exsl:document></xsl:template></xsl:stylesheet>"));
    QString error;
    // The good transform runs first, so that out.txt holds a known result for every later failure
    // to leave alone.
    EXPECT_TRUE(DOutput::doTransform(FCString(xml), FCString(out), FCString(good), &error)) << error.toStdString();
    EXPECT_EQ(ReadFileText(out), QStringLiteral("caf\u00e9"));
    // Each pair fails for a different reason: a missing sheet, an unparsable sheet, a missing
    // input, a malformed input, or a sheet that writes its own file.
    const struct
    {
        const char* xml;
        const char* sheet;
    } failures[] = {{"in.xml", "missing.xsl"},
                    {"in.xml", "bad.xsl"},
                    {"missing.xml", "good.xsl"},
                    {"broken.xml", "good.xsl"},
                    {"in.xml", "writes.xsl"}};
    for (const auto& f : failures) {
        error.clear();
        EXPECT_FALSE(DOutput::doTransform(FCString(dir.filePath(QLatin1String(f.xml))), FCString(out),
                                          FCString(dir.filePath(QLatin1String(f.sheet))), &error))
            << f.xml << " " << f.sheet;
        EXPECT_FALSE(error.isEmpty()) << f.xml << " " << f.sheet;
        // After each failure, out.txt must still hold the earlier "café", and the error must not
        // be empty.
        EXPECT_EQ(ReadFileText(out), QStringLiteral("caf\u00e9")) << f.xml << " " << f.sheet;
    }
    // A style sheet may not write files of its own.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escaped.txt"))));
}

// A style sheet is compiled once and kept, so a change to it or to a file it includes or imports,
// however quick and of whatever size, must be seen by the next transformation.
TEST(ListsXML, KeptStyleSheetsFollowChangesToTheirFiles)
{
    // Three sheets are laid out on disk: main imports base.xsl and includes sub/part.xsl.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    const QString xml = dir.filePath(QStringLiteral("in.xml"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QString main = dir.filePath(QStringLiteral("main.xsl"));
    const QString part = dir.filePath(QStringLiteral("sub/part.xsl"));
    const QString base = dir.filePath(QStringLiteral("base.xsl"));
    const QByteArray open = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
    const QByteArray close = "</xsl:stylesheet>";
    // The output is the part template, then the separator, then base's template for a. For example
    // "P1" + "-" + "B1" + "x" gives "P1-B1x".
    const auto mainSheet = [&](const char* separator) {
        return open +
               "<xsl:import href=\"base.xsl\"/><xsl:include href=\"sub/part.xsl\"/>"
               "<xsl:output method=\"text\" encoding=\"UTF-8\"/><xsl:template match=\"/\">"
               "<xsl:call-template name=\"part\"/><xsl:text>" +
               separator + "</xsl:text><xsl:apply-templates select=\"a\"/></xsl:template>" + close;
    };
    // The part sheet's named template prints only the given text.
    const auto partSheet = [&](const char* text) {
        return open + "<xsl:template name=\"part\">" + text + "</xsl:template>" + close;
    };
    // The base sheet's template for a prints its text followed by the value of a.
    const auto baseSheet = [&](const char* text) {
        return open + "<xsl:template match=\"a\">" + text + "<xsl:value-of select=\".\"/></xsl:template>" + close;
    };
    ASSERT_TRUE(WriteFileText(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>x</a>"));
    ASSERT_TRUE(WriteFileText(main, mainSheet("-")));
    ASSERT_TRUE(WriteFileText(part, partSheet("P1")));
    ASSERT_TRUE(WriteFileText(base, baseSheet("B1")));

    // Returns the file's text, or the word "failed" when doTransform returns false. The error is
    // cleared first, so a message from an earlier call cannot carry over.
    const auto transformed = [&](QString& error) {
        error.clear();
        if (!DOutput::doTransform(FCString(xml), FCString(out), FCString(main), &error))
            return QStringLiteral("failed");
        return ReadFileText(out);
    };
    QString error;
    EXPECT_EQ(transformed(error), QStringLiteral("P1-B1x")) << error.toStdString();
    // Compiled now, while the sheets say P1 and B1. Later checks show it keeps this version after
    // the files change or disappear.
    const DOutput::Transformer kept{FCString(main)};
    QString text;
    // toText takes the XML as bytes and returns the result in text, without using any files.
    ASSERT_TRUE(kept.toText("<a>y</a>", text, &error)) << error.toStdString();
    EXPECT_EQ(text, QStringLiteral("P1-B1y"));

    // Each change is written in place at once, the same size as before.
    const struct
    {
        const char* what;
        QString path;
        QByteArray bytes;
        QString expected;
    } changes[] = {
        {"included", part, partSheet("P2"), QStringLiteral("P2-B1x")},
        {"imported", base, baseSheet("B2"), QStringLiteral("P2-B2x")},
        {"main", main, mainSheet("+"), QStringLiteral("P2+B2x")},
        {"broken include", part, "<xsl:stylesheet", QStringLiteral("failed")},
        {"mended include", part, partSheet("P3"), QStringLiteral("P3+B2x")},
    };
    // The changes are applied in order, and each expected result includes the earlier ones. Every
    // rewrite keeps the file's size ("P1" to "P2", "-" to "+"), so size alone cannot reveal a
    // change.
    for (const auto& change : changes) {
        ASSERT_TRUE(WriteFileText(change.path, change.bytes)) << change.what;
        EXPECT_EQ(transformed(error), change.expected) << change.what << " " << error.toStdString();
        // The error is empty exactly when the transform succeeds. The broken include fails, and
        // mending it brings back output without restarting anything.
        EXPECT_EQ(error.isEmpty(), change.expected != QStringLiteral("failed")) << change.what;
    }
    // With the imported base.xsl deleted, the next transformation fails and names an error.
    ASSERT_TRUE(QFile::remove(base));
    EXPECT_EQ(transformed(error), QStringLiteral("failed"));
    EXPECT_FALSE(error.isEmpty());

    // A transformer keeps the sheet it was made with; a new one reads the files as they are.
    ASSERT_TRUE(kept.toText("<a>z</a>", text));
    // The kept transformer still gives its original P1 and B1 output, even though the files have
    // changed and base.xsl is gone.
    EXPECT_EQ(text, QStringLiteral("P1-B1z"));
    // A transformer built while base.xsl is missing is invalid. Its toText fails with an error and
    // leaves text as "old".
    const DOutput::Transformer missing{FCString(main)};
    EXPECT_FALSE(missing.isValid());
    text = QStringLiteral("old");
    EXPECT_FALSE(missing.toText("<a>z</a>", text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(text, QStringLiteral("old"));
    // Once base.xsl is back with B4, a new transformer reads the current files and gives "P3+B4z".
    ASSERT_TRUE(WriteFileText(base, baseSheet("B4")));
    const DOutput::Transformer fresh{FCString(main)};
    ASSERT_TRUE(fresh.toText("<a>z</a>", text));
    EXPECT_EQ(text, QStringLiteral("P3+B4z"));
    // An unclosed input document makes toText fail and set an error.
    EXPECT_FALSE(fresh.toText("<a>", text, &error));
    EXPECT_FALSE(error.isEmpty());
}

// The generators turn rows into text on several threads with one transformer, while the main
// thread may compile other sheets: every thread gets its own text and only its own messages.
TEST(ListsXML, OneTransformerServesSeveralThreadsAtOnce)
{
    // Four threads share one transformer while the main thread keeps compiling a broken sheet.
    // Each result and each error must belong to its own document.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray open = "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                            "<xsl:output method=\"text\" encoding=\"UTF-8\"/>";
    const QString sheet = dir.filePath(QStringLiteral("rows.xsl"));
    // Enough work per document that the threads overlap; a document with a stop attribute
    // ends its transformation with a message naming it.
    ASSERT_TRUE(WriteFileText(sheet, open + "<xsl:template match=\"/\"><xsl:if test=\"a/@stop\">"
                                            "<xsl:message terminate=\"yes\">stop <xsl:value-of select=\"a/@stop\"/>"
                                            "</xsl:message></xsl:if><xsl:value-of select=\"a/@id\"/>:"
                                            "<xsl:for-each select=\"a/v\"><xsl:sort select=\".\" data-type=\"number\"/>"
                                            "<xsl:value-of select=\". * 2\"/>,</xsl:for-each></xsl:template></xsl:stylesheet>"));
    // The select expression cannot be compiled, and the compile error must mention "bogus".
    const QString broken = dir.filePath(QStringLiteral("broken.xsl"));
    ASSERT_TRUE(WriteFileText(
        broken, open + "<xsl:template match=\"/\"><xsl:value-of select=\"bogus((\"/></xsl:template></xsl:stylesheet>"));

    enum Kind { kGood, kStopped, kMalformed };
    struct Case
    {
        Kind kind;
        QByteArray xml;
        QString expected;
    };
    // Cases follow number % 5. For example, number 8 gives 3, a stopped case, and number 9 gives
    // 4, an unclosed document; numbers such as 0, 1, 2, 5 and 6 give good cases.
    const auto makeCase = [](int thread, int number) {
        const QByteArray id = QByteArray::number(thread) + '-' + QByteArray::number(number);
        switch (number % 5) {
        case 3: return Case{kStopped, "<a stop=\"" + id + "\"/>", QStringLiteral("stop ") + QString::fromLatin1(id)};
        case 4: return Case{kMalformed, "<a id=\"" + id + "\"><v>", QString()};
        default: {
            QByteArray xml = "<a id=\"" + id + "\">";
            QString expected = QString::fromLatin1(id) + QLatin1Char(':');
            for (int v = 0; v < 200; ++v) {
                // 7919 % 200 is 119, which shares no factor with 200. So (119·v + number) % 200
                // visits each of 0 to 199 once, and sorting gives 0 to 199, doubled to 0, 2, …
                // 398, as expected.
                xml += "<v>" + QByteArray::number((v * 7919 + number) % 200) + "</v>";
                expected += QString::number(v * 2) + QLatin1Char(',');
            }
            return Case{kGood, xml + "</a>", expected};
        }
        }
    };

    // One transformer, built and checked before any thread starts, is used by all of them.
    const DOutput::Transformer transformer{FCString(sheet)};
    ASSERT_TRUE(transformer.isValid());
    constexpr int kThreads = 4;
    constexpr int kDocuments = 60;
    // Each thread appends only to its own list faults[t], so the lists need no lock. They are read
    // only after the join.
    std::vector<QStringList> faults(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < kDocuments; ++n) {
                const Case c = makeCase(t, n);
                QString text = QStringLiteral("old");
                QString error;
                const bool ok = transformer.toText(c.xml, text, &error);
                const QString where = QStringLiteral("%1-%2: ").arg(t).arg(n);
                // The checks in turn: success must match a good case; good output must match
                // exactly with no error; a failure must leave "old"; a stopped case's error must
                // start with its own message and a newline; a failure must contain "stop " once if
                // stopped, otherwise never.
                if (ok != (c.kind == kGood))
                    faults[t] << where + QStringLiteral("ok=%1 %2").arg(ok).arg(error);
                else if (ok && (text != c.expected || !error.isEmpty()))
                    faults[t] << where + text;
                else if (!ok && text != QStringLiteral("old"))
                    faults[t] << where + QStringLiteral("text changed");
                else if (c.kind == kStopped && !error.startsWith(c.expected + QLatin1Char('\n')))
                    faults[t] << where + error;
                // No other document's message, from this thread or another.
                else if (!ok && error.count(QStringLiteral("stop ")) != (c.kind == kStopped ? 1 : 0))
                    faults[t] << where + error;
            }
        });
    // Meanwhile this thread compiles a broken sheet again and again: its messages stay here.
    int compiled = 0;
    // Each compile of the broken sheet must report "bogus" and never a stop message from the
    // worker threads.
    for (; compiled < 20; ++compiled) {
        const DOutput::Transformer bogus{FCString(broken)};
        QString text;
        QString error;
        EXPECT_FALSE(bogus.isValid());
        EXPECT_FALSE(bogus.toText("<a/>", text, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("bogus"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("stop "))) << error.toStdString();
    }
    // Joining before the fault lists are read makes all of the threads' writes visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(faults[t].isEmpty()) << faults[t].join(QLatin1Char('\n')).toStdString();

    // The same documents one at a time give the same texts.
    for (int n = 0; n < 10; ++n) {
        // Thread 1's first ten documents are run again, now one at a time: success again matches a
        // good case, and good cases give the same text.
        const Case c = makeCase(1, n);
        QString text;
        EXPECT_EQ(transformer.toText(c.xml, text), c.kind == kGood) << n;
        if (c.kind == kGood) {
            EXPECT_EQ(text, c.expected) << n;
        }
    }
}

// The treasure and table sheets render HTML, and ExportToCompositeTransform uses the kind folder
// exactly as it is given.
TEST(ListsXML, TreasureAndTableSheetsAndTheCompositeFolderAsGiven)
{
    World world;
    ASSERT_TRUE(world.ok()) << world.error();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FCRef<DTreasure> hoard(Hoard());
    FCRef<DTable> table(Forest());
    const QString page = dir.filePath(QStringLiteral("page.html"));
    // The table export below overwrites the same page. Each check reads the page right after its
    // own export.
    ASSERT_TRUE(DOutput::ExportToHTML(hoard.get(), FCString(page), FCString("Treasure Sheet.xsl")));
    EXPECT_TRUE(ReadFileText(page).contains(QStringLiteral("<td><b>Chain Shirt</b></td>")));
    ASSERT_TRUE(DOutput::ExportToHTML(table.get(), FCString(page), FCString("Table Sheet.xsl")));
    EXPECT_TRUE(ReadFileText(page).contains(QStringLiteral("<h1>Forest (1d20)</h1>")));

    // The kind folder is appended to "xml" as given: without its slash there is no such folder.
    const QString xml = dir.filePath(QStringLiteral("composite.xml"));
    // A minimal composite document whose generated element is empty.
    ASSERT_TRUE(WriteFileText(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<generated>\n</generated>\n"));
    QString text = QStringLiteral("old");
    // With its leading slash the kind folder is found. The call succeeds, and the empty document
    // gives empty text.
    EXPECT_TRUE(DOutput::ExportToCompositeTransform(FCString("/Treasure"), FCString(xml), text));
    EXPECT_EQ(text, QString());
    text = QStringLiteral("old");
    // Without the slash the folder is not found. The call returns false and leaves text as "old".
    EXPECT_FALSE(DOutput::ExportToCompositeTransform(FCString("Treasure"), FCString(xml), text));
    EXPECT_EQ(text, QStringLiteral("old"));
    EXPECT_TRUE(CachedFiles().isEmpty());
}

} // namespace

// The stat block sheet of the installation on small creatures: a Skills line only with a skill
// that has ranks or a bonus, and spells lowest level first, by name within a level.
TEST(ListsXML, StatBlockSkillsAndSpellsReadCleanly)
{
    // Expected order is by level, then by name: Light (0), Alarm and Magic Missile (1), Fireball
    // (3).
    const char* const spells = "<spells-known><class><name>(Wiz 4/3/2)</name>"
                               "<spell><name>Magic Missile</name><level>1</level></spell>"
                               "<spell><name>Fireball</name><level>3</level></spell>"
                               "<spell><name>Light</name><level>0</level></spell>"
                               "<spell><name>Alarm</name><level>1</level></spell></class></spells-known>";
    // Rank 0 and misc 0 on the only skill means no Skills line at all.
    const char* const untrained = "<skills><skill><name>Climb</name><modifiers><modifier name=\"rank\" value=\"0\"/>"
                                  "<modifier name=\"misc\" value=\"0\"/></modifiers></skill></skills>";
    // Spot comes before Listen here, yet the expected line is "Listen +1, Spot +2.", so skills are
    // listed by name.
    const char* const ranked = "<skills><skill><name>Spot</name><modifiers><modifier name=\"rank\" value=\"2\"/>"
                               "<modifier name=\"misc\" value=\"0\"/></modifiers></skill><skill><name>Listen</name>"
                               "<modifiers><modifier name=\"rank\" value=\"1\"/><modifier name=\"misc\" value=\"0\"/>"
                               "</modifiers></skill></skills>";
    // The sheet's write-in Craft line, with the penalty for having no tools, is no skill of the creature.
    const char* const blankCraft = "<skills><skill><name>Craft (__________)</name><modifiers>"
                                   "<modifier name=\"rank\" value=\"0\"/><modifier name=\"misc\" value=\"-2\"/>"
                                   "</modifiers></skill><skill><name>Hide</name><modifiers><modifier name=\"rank\" "
                                   "value=\"3\"/><modifier name=\"misc\" value=\"0\"/></modifiers></skill></skills>";
    const struct
    {
        QString body;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {QString::fromLatin1(untrained), {}, {QStringLiteral("Skills:")}},
        {QString::fromLatin1(blankCraft), {QStringLiteral("<b>Skills:</b> Hide +3.")}, {QStringLiteral("Craft")}},
        {QString::fromLatin1(ranked), {QStringLiteral("<b>Skills:</b> Listen +1, Spot +2.")}, {}},
        {QString::fromLatin1(spells), {QStringLiteral("Light, Alarm, Magic Missile, Fireball.")}, {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The installed Monster stat block sheet, found under the application path.
    const QString sheet = QString(DOptions::GetAppPath()) + QStringLiteral("/xml/Monster/Stat Block.xsl");
    for (const auto& c : cases) {
        // The same creature.xml path is used for every case. Truncate clears the previous case's
        // content before the new body is written.
        const QString xml = dir.filePath(QStringLiteral("creature.xml"));
        QFile file(xml);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Each case's body sits inside a monster element named Blob, encoded as UTF-8.
        file.write((QStringLiteral("<?xml version=\"1.0\"?><monster><name>Blob</name>") + c.body + QStringLiteral("</monster>"))
                       .toUtf8());
        file.close();
        const QString out = dir.filePath(QStringLiteral("block.txt"));
        QString error;
        // The transform must succeed. Each case then checks the listed fragments for presence or
        // absence in the resulting text.
        ASSERT_TRUE(DOutput::doTransform(FCString(xml), FCString(out), FCString(sheet), &error)) << error.toStdString();
        QFile result(out);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(result.readAll());
        for (const QString& wanted : c.present)
            EXPECT_TRUE(text.contains(wanted)) << text.toStdString();
        for (const QString& unwanted : c.absent)
            EXPECT_FALSE(text.contains(unwanted)) << text.toStdString();
    }
}

} // namespace lists_xml_test
