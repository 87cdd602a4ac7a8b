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
    for (QChar c : std::as_const(work)) {
        if (c.unicode() > 127)
            out += QStringLiteral("&#%1;").arg(c.unicode());
        else
            out += c;
    }
    return FCString(out);
}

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
    writeLine(stream, QLatin1Char('<') + QString::fromLatin1(tag) + QStringLiteral(" name=\"") + name +
                          QStringLiteral("\" value=\"") + xmlEscape(value) + QStringLiteral("\"/>"));
}

void writeXMLNameValue(QTextStream& stream, const char* tag, const char* name, const QString& value)
{
    writeXMLNameValue(stream, tag, QString::fromLatin1(name), value);
}
