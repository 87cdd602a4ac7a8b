#include "documents/DXMLWriter.h"

#include <QRegularExpression>
#include <QTextStream>

namespace {

int gDepth = 0;

void writeLine(QTextStream& stream, const QString& text)
{
    stream << xmlIndent() << text << '\n';
}

} // namespace

int xmlDepth() { return gDepth; }

void xmlSetDepth(int depth) { gDepth = depth; }

FCString xmlIndent()
{
    if (gDepth <= 0)
        return FCString();
    return FCString(QString(gDepth, QLatin1Char('\t')));
}

FCString xmlEscape(const QString& text)
{
    static const QRegularExpression kTabsBeforeCategory(QStringLiteral("\t+Category"));
    static const QRegularExpression kTabsBeforeLineFeed(QStringLiteral("\t*\n"));

    QString work = text;
    work.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    work.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    work.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    work.replace(kTabsBeforeCategory, QStringLiteral("&#x9;&#x9;Category"));
    work.replace(kTabsBeforeLineFeed, QStringLiteral("&#xA;"));
    work.replace(QStringLiteral("\t\t"), QStringLiteral("&#x9;"));
    work.replace(QLatin1Char('\t'), QStringLiteral("&#x9;"));

    QString out;
    out.reserve(work.size());
    for (qsizetype i = 0; i < work.size(); ++i) {
        const char16_t c = work.at(i).unicode();
        // XML has no form at all for most control characters, a lone surrogate or the two
        // non-characters at the plane's end: they become the replacement character. A
        // surrogate pair is one character and one reference.
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < work.size() && QChar::isLowSurrogate(work.at(i + 1).unicode()))
            code = QChar::surrogateToUcs4(c, work.at(++i).unicode());
        else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF || (c < 0x20 && c != '\r'))
            code = 0xFFFD;
        if (code > 127)
            out += QStringLiteral("&#%1;").arg(uint(code));
        else
            out += QChar(c);
    }
    return FCString(out);
}

namespace {

// An attribute value: escaped as text, and its quotation marks too, so the value cannot
// end the attribute early.
QString xmlAttributeText(const QString& text)
{
    QString escaped = xmlEscape(text);
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return escaped;
}

} // namespace

const char* xmlBoolText(bool value) { return value ? "true" : "false"; }

void startXMLElement(QTextStream& stream, const char* name) { startXMLElement(stream, QString::fromLatin1(name)); }

void startXMLElement(QTextStream& stream, const QString& name)
{
    writeLine(stream, QLatin1Char('<') + name + QLatin1Char('>'));
    ++gDepth;
}

void endXMLElement(QTextStream& stream, const char* name) { endXMLElement(stream, QString::fromLatin1(name)); }

void endXMLElement(QTextStream& stream, const QString& name)
{
    --gDepth;
    writeLine(stream, QStringLiteral("</") + name + QLatin1Char('>'));
}

void writeXMLElement(QTextStream& stream, const QString& name, const QString& value)
{
    writeLine(stream, QLatin1Char('<') + name + QLatin1Char('>') + xmlEscape(value) + QStringLiteral("</") + name +
                          QLatin1Char('>'));
}

void writeXMLElement(QTextStream& stream, const QString& name, int value)
{
    // A number needs no escaping.
    writeLine(stream, QLatin1Char('<') + name + QLatin1Char('>') + QString::number(value) + QStringLiteral("</") +
                          name + QLatin1Char('>'));
}

void writeXMLElement(QTextStream& stream, const char* name, const QString& value)
{
    writeXMLElement(stream, QString::fromLatin1(name), value);
}

void writeXMLElement(QTextStream& stream, const char* name, const FCString& value)
{
    writeXMLElement(stream, QString::fromLatin1(name), static_cast<const QString&>(value));
}

void writeXMLElement(QTextStream& stream, const char* name, const char* value)
{
    writeXMLElement(stream, QString::fromLatin1(name), QString::fromLatin1(value));
}

void writeXMLElement(QTextStream& stream, const char* name, int value)
{
    writeXMLElement(stream, QString::fromLatin1(name), value);
}

void writeXMLElement(QTextStream& stream, const char* name, float value)
{
    writeXMLElement(stream, QString::fromLatin1(name), QString::number(double(value), 'g', 6));
}

void writeXMLNameValue(QTextStream& stream, const char* tag, const QString& name, const QString& value)
{
    writeLine(stream, QLatin1Char('<') + QString::fromLatin1(tag) + QStringLiteral(" name=\"") + xmlAttributeText(name) +
                          QStringLiteral("\" value=\"") + xmlAttributeText(value) + QStringLiteral("\"/>"));
}

void writeXMLNameValue(QTextStream& stream, const char* tag, const char* name, const QString& value)
{
    writeXMLNameValue(stream, tag, QString::fromLatin1(name), value);
}
