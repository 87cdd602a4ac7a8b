/*
 * Writes DTable documents as XML and checks the exact text and that QXmlStreamReader parses it
 * back. Xml resets the writers' shared indentation depth to zero before writeXML, since elements
 * are indented by that global depth, and a test checks the depth is zero again afterwards. Row
 * returns a new row whose reference the caller takes over into an FCRef. Other tests push unusual
 * characters through names, notes and attribute values.
 */
#include "core/documents/DFileObject.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DXMLWriter.h"
#include "core/records/DRulesGuids.h"

#include <QTextStream>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace table_xml_test {

namespace {

// Built like the roll tests' text row, but every kind gets a named file, and level goes into the
// misc data with no race and alignment 0.
DTableItem* Row(int from, int to, int count, int number, int die, int modifier, int multiplier, int generate, const QString& file,
                const QString& text, int level)
{
    auto* row = new DTableItem;
    row->setResult(to != 0 ? kTableResultRange : kTableResultValue);
    row->setResultData(from, to);
    row->setCount(count);
    row->setCountData(number, die, modifier, multiplier);
    row->setGenerate(generate);
    DFileObject named;
    named.SetRelativeFilePath(file);
    row->setGenerateData(&named, text);
    row->setMiscData(level, nullptr, 0, FCString());
    return row;
}

QString Xml(const DTable& table)
{
    QString text;
    QTextStream stream(&text);
    // Writers indent by a global depth; starting at zero leaves the first line unindented, as the
    // expected text wants.
    xmlSetDepth(0);
    table.writeXML(stream);
    stream.flush();
    return text;
}

// The text of the first element of that name, or a failure when the document does not parse.
QString ParsedText(const QString& xml, const QString& element, QString* error)
{
    // The loop reads to the end, not just to the element, so an error later in the document is
    // still reported.
    QXmlStreamReader reader(xml);
    QString found;
    bool seen = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!seen && reader.isStartElement() && reader.name() == element) {
            seen = true;
            found = reader.readElementText();
        }
    }
    *error = reader.hasError() ? reader.errorString() : QString();
    return found;
}

TEST(TableXML, WritesTheTableAndEachRowKind)
{
    DTable table;
    table.setName(FCString("Forest"));
    table.setNotes(FCString("A & B"));
    table.setCount(1);
    table.setDie(20);
    table.setModifier(-2);
    // Traced names: the text column is the file name without folders and up to its first dot, so
    // Sub/Kara.chr gives Kara and Mr. Bones.chr gives Mr; text rows write their own text.
    DTableItem* rows[] = {
        Row(3, 0, kTableCountDice, 2, 4, 0, 10, kTableGenerateMonster, QStringLiteral("Goblin.mon"), QString(), 3),
        Row(4, 6, kTableCountBetween, 1, 6, 0, 1, kTableGenerateCharacter, QStringLiteral("Sub/Kara.chr"), QString(), 5),
        Row(7, 0, kTableCountPercent, 50, 0, 0, 1, kTableGenerateTreasure, QStringLiteral("Hoard.trs"), QString(), 4),
        Row(8, 0, kTableCountPerPoints, 10, 0, 0, 1, kTableGenerateTable, QStringLiteral("Sub.tbl"), QString(), 1),
        Row(9, 0, kTableCountFixed, 2, 0, 0, 1, kTableGenerateText, QString(), QStringLiteral("Fire <hot>"), 2),
        Row(10, 0, kTableCountDice, 1, 6, -1, 1, kTableGenerateText, QString(), QStringLiteral("Plain"), 0),
        Row(11, 12, kTableCountDice, 1, 6, 2, 3, kTableGenerateCharacter, QStringLiteral("Mr. Bones.chr"), QString(), 1),
    };
    DFileObject drow;
    drow.SetRelativeFilePath(QStringLiteral("Elf, Drow.rac"));
    // The race file 'Elf, Drow.rac' appears in the extra as 'Elf, Drow', and the alignment is
    // written as its text, not as 4.
    rows[1]->setMiscData(5, &drow, 4, FCString("Chaotic Good"));
    for (DTableItem* row : rows) {
        // held takes over the reference made by new and drops it at the end of each pass, once the
        // table has the row.
        const FCRef<DTableItem> held(row);
        table.AddItem(row);
    }

    // Extras by kind: monster 'HD' and level, character 'Lvl' with race and alignment text,
    // treasure 'ECL', text 'Order', and none for a text of level 0. Counts read 2d4*10, 1-6, 50%,
    // per 10 and 2, and the roll writes +-2 for a negative modifier.
    EXPECT_EQ(Xml(table), QStringLiteral("<table>\n"
                                         "\t<name>Forest</name>\n"
                                         "\t<notes>A &amp; B</notes>\n"
                                         "\t<roll>1d20+-2</roll>\n"
                                         "\t<table-items>\n"
                                         "\t\t<table-item>\n"
                                         "\t\t\t<test>3</test>\n"
                                         "\t\t\t<count>2d4*10</count>\n"
                                         "\t\t\t<text>Goblin</text>\n"
                                         "\t\t\t<extra>HD 3</extra>\n"
                                         "\t\t</table-item>\n"
                                         "\t\t<table-item>\n"
                                         "\t\t\t<test>4-6</test>\n"
                                         "\t\t\t<count>1-6</count>\n"
                                         "\t\t\t<text>Kara</text>\n"
                                         "\t\t\t<extra>Lvl 5, Elf, Drow, Chaotic Good</extra>\n"
                                         "\t\t</table-item>\n"
                                         "\t\t<table-item>\n"
                                         "\t\t\t<test>7</test>\n"
                                         "\t\t\t<count>50%</count>\n"
                                         "\t\t\t<text>Hoard</text>\n"
                                         "\t\t\t<extra>ECL 4</extra>\n"
                                         "\t\t</table-item>\n"
                                         "\t\t<table-item>\n"
                                         "\t\t\t<test>8</test>\n"
                                         "\t\t\t<count>per 10</count>\n"
                                         "\t\t\t<text>Sub</text>\n"
                                         "\t\t\t<extra>per 10</extra>\n"
                                         "\t\t</table-item>\n"
                                         "\t\t<table-item>\n"
                                         "\t\t\t<test>9</test>\n"
                                         "\t\t\t<count>2</count>\n"
                                         "\t\t\t<text>Fire &lt;hot&gt;</text>\n"
                                         "\t\t\t<extra>Order 2</extra>\n"
                                         "\t\t</table-item>\n"
                                         "\t\t<table-item>\n"
                                         "\t\t\t<test>10</test>\n"
                                         "\t\t\t<count>1d6+-1</count>\n"
                                         "\t\t\t<text>Plain</text>\n"
                                         "\t\t</table-item>\n"
                                         "\t\t<table-item>\n"
                                         "\t\t\t<test>11-12</test>\n"
                                         "\t\t\t<count>1d6+2*3</count>\n"
                                         "\t\t\t<text>Mr</text>\n"
                                         "\t\t\t<extra>Lvl 1, </extra>\n"
                                         "\t\t</table-item>\n"
                                         "\t</table-items>\n"
                                         "</table>\n"));
    // writeXML leaves the global depth as it found it.
    EXPECT_EQ(xmlDepth(), 0);
    table.RemoveAllItems();
    // Its count is back to 1, so no removed row still refers to the race file.
    EXPECT_EQ(drow.GetReferenceCount(), 1);
}

TEST(TableXML, OutputParsesWhateverTheTextsHold)
{
    // The text mixes a control character, quotes, markup, a CDATA end marker, a character outside
    // the BMP, a lone surrogate and U+FFFF.
    const QString nasty = QStringLiteral("a\x01 & \"b\" <c> ]]> ") + QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xD800) +
                          QStringLiteral(" \xFFFF end");
    DTable table;
    table.setName(FCString(nasty));
    table.setNotes(FCString(nasty));
    const FCRef<DTableItem> row(Row(1, 0, kTableCountFixed, 1, 0, 0, 1, kTableGenerateText, QString(), nasty, 1));
    table.AddItem(row.get());

    QString error;
    const QString notes = ParsedText(Xml(table), QStringLiteral("notes"), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const QString replacement(QChar(0xFFFD));
    // The control character, the lone surrogate and U+FFFF each come back as U+FFFD, while the
    // non-BMP character survives whole and the markup returns as plain text.
    EXPECT_EQ(notes, QStringLiteral("a") + replacement + QStringLiteral(" & \"b\" <c> ]]> ") +
                         QString::fromUtf8("\xF0\x9F\x98\x80") + replacement + QStringLiteral(" ") + replacement +
                         QStringLiteral(" end"));
}

TEST(TableXML, NameValueAttributesParseWithQuotesInThem)
{
    QString text;
    QTextStream stream(&text);
    xmlSetDepth(0);
    // The value's quotes are escaped, so x="2 stays part of value and adds no attribute of its
    // own.
    writeXMLNameValue(stream, "modifier", QStringLiteral("say \"hi\" & <go>"), QStringLiteral("1\" x=\"2"));
    stream.flush();
    EXPECT_EQ(text, QStringLiteral("<modifier name=\"say &quot;hi&quot; &amp; &lt;go&gt;\" value=\"1&quot; x=&quot;2\"/>\n"));
    QXmlStreamReader reader(text);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.attributes().value(QStringLiteral("name")), QStringLiteral("say \"hi\" & <go>"));
    EXPECT_EQ(reader.attributes().value(QStringLiteral("value")), QStringLiteral("1\" x=\"2"));
}

TEST(TableXML, TheParserUsedHereRefusesReferencesToSurrogates)
{
    // What the check above relies on: one reference per UTF-16 unit would not parse.
    QString error;
    // The two references name the halves of one surrogate pair; the reader refuses them, so the
    // earlier check passes only when the pair was written as a real character.
    ParsedText(QStringLiteral("<a>&#55357;&#56832;</a>"), QStringLiteral("a"), &error);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

} // namespace table_xml_test
