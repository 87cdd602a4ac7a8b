#include "documents/DXMLWriter.h"

#include <QTextStream>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The text the writers put on a stream, starting at the given depth.
QString Written(int depth, const std::function<void(QTextStream&)>& write)
{
    QString text;
    QTextStream stream(&text);
    xmlSetDepth(depth);
    write(stream);
    stream.flush();
    return text;
}

class XMLWriter : public ::testing::Test
{
protected:
    void TearDown() override { xmlSetDepth(0); }
};

TEST_F(XMLWriter, EscapesMarkupTabsLineFeedsAndWideCharacters)
{
    struct Case
    {
        QString text;
        QString escaped;
    };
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
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlEscape(c.text), c.escaped) << c.text.toStdString();
    EXPECT_STREQ(xmlBoolText(true), "true");
    EXPECT_STREQ(xmlBoolText(false), "false");
}

TEST_F(XMLWriter, ElementsStandOnTheirOwnLinesIndentedByDepth)
{
    const QString text = Written(0, [](QTextStream& s) {
        startXMLElement(s, "item");
        writeXMLElement(s, "name", QStringLiteral("A & B"));
        writeXMLElement(s, "empty", QString());
        writeXMLElement(s, "count", 5);
        writeXMLElement(s, "debt", -3);
        writeXMLElement(s, "half", 1.5f);
        writeXMLElement(s, "whole", 20.0f);
        writeXMLElement(s, "ratio", 0.8f);
        writeXMLElement(s, "narrow", "x<y");
        startXMLElement(s, QStringLiteral("inner"));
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
    EXPECT_EQ(xmlDepth(), 0);
}

TEST_F(XMLWriter, UnbalancedEndsLeaveTheDepthOffUntilReset)
{
    const QString text = Written(0, [](QTextStream& s) {
        endXMLElement(s, "stray");
        EXPECT_EQ(xmlDepth(), -1);
        EXPECT_EQ(xmlIndent(), QString());
        startXMLElement(s, "next");
        writeXMLElement(s, "inside", 1);
    });
    EXPECT_EQ(text, QStringLiteral("</stray>\n<next>\n<inside>1</inside>\n"));
    EXPECT_EQ(xmlDepth(), 0);
    xmlSetDepth(3);
    EXPECT_EQ(xmlIndent(), QStringLiteral("\t\t\t"));
}

} // namespace
