/*
 * Checks the XML writing helpers: xmlEscape, the element and name/value writers, and the global
 * depth that sets their indentation. Written runs a writer on a string-backed stream from a chosen
 * depth, and the fixture puts the depth back to 0 after each test because it is shared state.
 * Escaping is checked against fixed cases and against EscapedStepByStep, a chain of replacements
 * run in a fixed order, over 5000 random mixes of the pieces it treats specially. The element
 * tests check that each element takes its own line indented one tab per level, and that an
 * unmatched end leaves the depth negative until it is set again.
 */
#include "core/documents/DXMLWriter.h"

#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace xml_writer_test {

namespace {

// The text the writers put on a stream, starting at the given depth.
QString Written(int depth, const std::function<void(QTextStream&)>& write)
{
    QString text;
    QTextStream stream(&text);
    // The depth is global, so setting it here decides the indentation of everything the callback
    // writes.
    xmlSetDepth(depth);
    write(stream);
    // Flushing moves buffered output into the string before it is returned.
    stream.flush();
    return text;
}

class XMLWriter : public ::testing::Test
{
protected:
    // Tests change the global depth; resetting it keeps one test's leftover depth out of the next.
    void TearDown() override { xmlSetDepth(0); }
};

TEST_F(XMLWriter, EscapesMarkupTabsLineFeedsAndWideCharacters)
{
    struct Case
    {
        QString text;
        QString escaped;
    };
    // Tab runs collapse in pairs, so two tabs give one reference and three give two; tabs before a
    // line feed are dropped, and any run before Category becomes exactly two references.
    const Case cases[] = {
        {QStringLiteral("A & B < C"), QStringLiteral("A &amp; B &lt; C")},
        {QStringLiteral("x > y"), QStringLiteral("x &gt; y")},
        {QStringLiteral("x\ty"), QStringLiteral("x&#x9;y")},
        {QStringLiteral("x\t\ty"), QStringLiteral("x&#x9;y")},
        {QStringLiteral("x\t\t\ty"), QStringLiteral("x&#x9;&#x9;y")},
        {QStringLiteral("line\t\t\nnext"), QStringLiteral("line&#xA;next")},
        {QStringLiteral("a\nb\n"), QStringLiteral("a&#xA;b&#xA;")},
        {QStringLiteral("\tCategory"), QStringLiteral("&#x9;&#x9;Category")},
        {QStringLiteral("\t\t\tCategory"), QStringLiteral("&#x9;&#x9;Category")},
        {QStringLiteral("caf\u00e9 \"q\" 'a'\r"), QStringLiteral("caf&#233; \"q\" 'a'\r")},
        // Outside the basic plane: one reference for the character (a reference to each
        // surrogate would not parse).
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("&#128512;")},
        // A lone surrogate has no form in XML; the text around it is escaped as usual.
        {QString(QChar(0xD83D)) + QStringLiteral("\t\nx\tCategory"), QStringLiteral("&#65533;&#xA;x&#x9;&#x9;Category")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlEscape(c.text), c.escaped) << c.text.toStdString();
    EXPECT_STREQ(xmlBoolText(true), "true");
    EXPECT_STREQ(xmlBoolText(false), "false");
}

// The escaping as it was first written, one replacement after another: the one-pass escaping
// must give the same text for any mix of the pieces it treats specially. (Its patterns matched
// nothing in a text with a lone surrogate, whose line feeds then became replacement characters;
// the one pass treats them as in any other text.)
QString EscapedStepByStep(const QString& text)
{
    // Ampersands go first, so the & that later references begin with is not escaped again.
    QString work = text;
    work.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    work.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    work.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    // Category runs are handled before the line-feed and pair rules, which would otherwise consume
    // their tabs.
    work.replace(QRegularExpression(QStringLiteral("\t+Category")), QStringLiteral("&#x9;&#x9;Category"));
    // Tabs directly before a line feed disappear with it.
    work.replace(QRegularExpression(QStringLiteral("\t*\n")), QStringLiteral("&#xA;"));
    // Pairs before singles: three tabs become one reference for the pair and one for the last tab.
    work.replace(QStringLiteral("\t\t"), QStringLiteral("&#x9;"));
    work.replace(QLatin1Char('\t'), QStringLiteral("&#x9;"));
    QString out;
    // The text is plain ASCII apart from the input's own characters, so this pass only acts on
    // those above 127, surrogates and leftover controls.
    for (qsizetype i = 0; i < work.size(); ++i) {
        const char16_t c = work.at(i).unicode();
        char32_t code = c;
        // A valid pair is joined into one code point and the index steps past its low half.
        if (QChar::isHighSurrogate(c) && i + 1 < work.size() && QChar::isLowSurrogate(work.at(i + 1).unicode()))
            code = QChar::surrogateToUcs4(c, work.at(++i).unicode());
        else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != '\r'))
            code = 0xFFFD;
        // Anything above 127 becomes a decimal reference: é (233) gives &#233; and a replaced
        // character (0xFFFD) gives &#65533;, while \r passes through as itself.
        out += code > 127 ? QStringLiteral("&#%1;").arg(uint(code)) : QString(QChar(c));
    }
    return out;
}

TEST_F(XMLWriter, EscapingMatchesTheReplacementsForAnyMixOfSpecialPieces)
{
    // The tab is listed twice so tab runs come up often; Cat checks a partial Category match, and
    // \x01 and U+FFFF the replacement path.
    const QString pieces[] = {QStringLiteral("\t"),
                              QStringLiteral("\t"),
                              QStringLiteral("\n"),
                              QStringLiteral("Category"),
                              QStringLiteral("Cat"),
                              QStringLiteral("&"),
                              QStringLiteral("<"),
                              QStringLiteral(">"),
                              QStringLiteral("\r"),
                              QStringLiteral("\x01"),
                              QStringLiteral("a "),
                              QStringLiteral("\u00e9"),
                              QString::fromUtf8("\xF0\x9F\x98\x80"),
                              QString(QChar(0xFFFF)),
                              QStringLiteral("\"")};
    // A fixed seed makes every run check the same 5000 texts, so a failure can be reproduced.
    std::mt19937 random(57);
    std::uniform_int_distribution<int> piece(0, int(std::size(pieces)) - 1);
    // Lengths start at 0, so empty texts are among those checked.
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 5000; ++round) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        // ASSERT stops at the first mismatching text and prints it.
        ASSERT_EQ(xmlEscape(text), EscapedStepByStep(text)) << text.toStdString();
    }
}

TEST_F(XMLWriter, ElementsStandOnTheirOwnLinesIndentedByDepth)
{
    const QString text = Written(0, [](QTextStream& s) {
        // Each start raises the depth by one and each end lowers it, so children get one tab more
        // than their parent.
        startXMLElement(s, "item");
        writeXMLElement(s, "name", QStringLiteral("A & B"));
        writeXMLElement(s, "empty", QString());
        writeXMLElement(s, "count", 5);
        writeXMLElement(s, "debt", -3);
        writeXMLElement(s, "half", 1.5f);
        // Floats print without a trailing .0 or rounding noise: 20.0f as 20 and 0.8f as 0.8.
        writeXMLElement(s, "whole", 20.0f);
        writeXMLElement(s, "ratio", 0.8f);
        // The narrow-string overload escapes its text as the QString overload does.
        writeXMLElement(s, "narrow", "x<y");
        startXMLElement(s, QStringLiteral("inner"));
        // A name/value pair is written as a self-closing element with both values escaped.
        writeXMLNameValue(s, "modifier", "ability", QStringLiteral("-1"));
        writeXMLNameValue(s, "cost", QStringLiteral("gp"), QStringLiteral("1 < 2"));
        endXMLElement(s, QStringLiteral("inner"));
        endXMLElement(s, "item");
    });
    EXPECT_EQ(text, QStringLiteral("<item>\n"
                                   "\t<name>A &amp; B</name>\n"
                                   "\t<empty></empty>\n"
                                   "\t<count>5</count>\n"
                                   "\t<debt>-3</debt>\n"
                                   "\t<half>1.5</half>\n"
                                   "\t<whole>20</whole>\n"
                                   "\t<ratio>0.8</ratio>\n"
                                   "\t<narrow>x&lt;y</narrow>\n"
                                   "\t<inner>\n"
                                   "\t\t<modifier name=\"ability\" value=\"-1\"/>\n"
                                   "\t\t<cost name=\"gp\" value=\"1 &lt; 2\"/>\n"
                                   "\t</inner>\n"
                                   "</item>\n"));
    // Balanced starts and ends bring the depth back to where Written set it.
    EXPECT_EQ(xmlDepth(), 0);
}

TEST_F(XMLWriter, UnbalancedEndsLeaveTheDepthOffUntilReset)
{
    const QString text = Written(0, [](QTextStream& s) {
        // An end at depth 0 still writes its tag and takes the depth to -1.
        endXMLElement(s, "stray");
        EXPECT_EQ(xmlDepth(), -1);
        // A negative depth indents with nothing.
        EXPECT_EQ(xmlIndent(), QString());
        // The start brings the depth back to 0, so the element inside gets no indent.
        startXMLElement(s, "next");
        writeXMLElement(s, "inside", 1);
    });
    EXPECT_EQ(text, QStringLiteral("</stray>\n<next>\n<inside>1</inside>\n"));
    EXPECT_EQ(xmlDepth(), 0);
    // Setting the depth directly gives one tab per level.
    xmlSetDepth(3);
    EXPECT_EQ(xmlIndent(), QStringLiteral("\t\t\t"));
}

} // namespace

} // namespace xml_writer_test
