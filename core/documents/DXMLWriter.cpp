#include "core/documents/DXMLWriter.h"

#include <QTextStream>

namespace {

int gDepth = 0;

} // namespace

int xmlDepth() { return gDepth; }

void xmlSetDepth(int depth) { gDepth = depth; }

FCString xmlIndent()
{
    if (gDepth <= 0)
        return FCString();
    return FCString(QString(gDepth, QLatin1Char('\t')));
}

namespace {

void appendLatin1(QString& out, const char* text) { out.append(QLatin1StringView(text)); }

} // namespace

FCString xmlEscape(const QString& text)
{
    // Most texts need nothing: they are kept as they are. Otherwise one pass over the text,
    // copying the plain stretches whole. A run of tabs is written as it stands before
    // "Category" (two references whatever its length), dropped before a line feed, and
    // otherwise as one reference for each pair and one for a tab left over.
    const auto plain = [](char16_t c) { return c >= 0x20 ? c <= 127 && c != u'&' && c != u'<' && c != u'>' : c == u'\r'; };
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    qsizetype i = 0;
    while (i < size && plain(data[i].unicode()))
        ++i;
    if (i == size)
        return FCString(text);
    static const QString kCategory = QStringLiteral("Category");
    QString out;
    out.reserve(size + size / 4 + 16);
    out.append(data, i);
    while (i < size) {
        qsizetype end = i;
        while (end < size && plain(data[end].unicode()))
            ++end;
        if (end > i) {
            out.append(data + i, end - i);
            i = end;
            continue;
        }
        const char16_t c = data[i].unicode();
        switch (c) {
        case u'&':
            appendLatin1(out, "&amp;");
            ++i;
            continue;
        case u'>':
            appendLatin1(out, "&gt;");
            ++i;
            continue;
        case u'<':
            appendLatin1(out, "&lt;");
            ++i;
            continue;
        case u'\n':
            appendLatin1(out, "&#xA;");
            ++i;
            continue;
        case u'\t': {
            while (end < size && data[end].unicode() == u'\t')
                ++end;
            if (QStringView(text).sliced(end).startsWith(kCategory)) {
                appendLatin1(out, "&#x9;&#x9;");
            } else if (end < size && data[end].unicode() == u'\n') {
                appendLatin1(out, "&#xA;");
                ++end;
            } else {
                for (qsizetype pairs = (end - i + 1) / 2; pairs > 0; --pairs)
                    appendLatin1(out, "&#x9;");
            }
            i = end;
            continue;
        }
        default: break;
        }
        // XML has no form at all for most control characters, a lone surrogate or the two
        // non-characters at the plane's end: they become the replacement character. A
        // surrogate pair is one character and one reference.
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(data[i + 1].unicode()))
            code = QChar::surrogateToUcs4(c, data[++i].unicode());
        else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF || c < 0x20)
            code = 0xFFFD;
        appendLatin1(out, "&#");
        out.append(QString::number(uint(code)));
        out.append(QLatin1Char(';'));
        ++i;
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

namespace {

// The pieces of a line go straight onto the stream: a line of the document is written without
// building it first.
void writeIndent(QTextStream& stream)
{
    static const QString kTabs(32, QLatin1Char('\t'));
    for (qsizetype left = gDepth; left > 0; left -= kTabs.size())
        stream << QStringView(kTabs).left(qMin(left, kTabs.size()));
}

template <class Name> void writeStart(QTextStream& stream, const Name& name)
{
    writeIndent(stream);
    stream << '<' << name << QLatin1StringView(">\n");
    ++gDepth;
}

template <class Name> void writeEnd(QTextStream& stream, const Name& name)
{
    --gDepth;
    writeIndent(stream);
    stream << QLatin1StringView("</") << name << QLatin1StringView(">\n");
}

// The value as it stands: escaped already, or a number.
template <class Name> void writeElement(QTextStream& stream, const Name& name, const QString& value)
{
    writeIndent(stream);
    stream << '<' << name << '>' << value << QLatin1StringView("</") << name << QLatin1StringView(">\n");
}

QLatin1StringView latin1(const char* text) { return QLatin1StringView(text); }

} // namespace

void startXMLElement(QTextStream& stream, const char* name) { writeStart(stream, latin1(name)); }

void startXMLElement(QTextStream& stream, const QString& name) { writeStart(stream, name); }

void endXMLElement(QTextStream& stream, const char* name) { writeEnd(stream, latin1(name)); }

void endXMLElement(QTextStream& stream, const QString& name) { writeEnd(stream, name); }

void writeXMLElement(QTextStream& stream, const QString& name, const QString& value)
{
    writeElement(stream, name, xmlEscape(value));
}

void writeXMLElement(QTextStream& stream, const QString& name, int value)
{
    // A number needs no escaping.
    writeElement(stream, name, QString::number(value));
}

void writeXMLElement(QTextStream& stream, const char* name, const QString& value)
{
    writeElement(stream, latin1(name), xmlEscape(value));
}

void writeXMLElement(QTextStream& stream, const char* name, const FCString& value)
{
    writeElement(stream, latin1(name), xmlEscape(value));
}

void writeXMLElement(QTextStream& stream, const char* name, const char* value)
{
    writeElement(stream, latin1(name), xmlEscape(QString::fromLatin1(value)));
}

void writeXMLElement(QTextStream& stream, const char* name, int value)
{
    writeElement(stream, latin1(name), QString::number(value));
}

void writeXMLElement(QTextStream& stream, const char* name, float value)
{
    writeElement(stream, latin1(name), QString::number(double(value), 'g', 6));
}

void writeXMLNameValue(QTextStream& stream, const char* tag, const QString& name, const QString& value)
{
    writeIndent(stream);
    stream << '<' << latin1(tag) << QLatin1StringView(" name=\"") << xmlAttributeText(name) << QLatin1StringView("\" value=\"")
           << xmlAttributeText(value) << QLatin1StringView("\"/>\n");
}

void startXMLNameValue(QTextStream& stream, const char* tag, const char* name, const QString& value)
{
    writeIndent(stream);
    stream << '<' << latin1(tag) << QLatin1StringView(" name=\"") << xmlAttributeText(QString::fromLatin1(name))
           << QLatin1StringView("\" value=\"") << xmlAttributeText(value) << QLatin1StringView("\">\n");
    ++gDepth;
}

void writeXMLNameValue(QTextStream& stream, const char* tag, const char* name, const QString& value)
{
    writeXMLNameValue(stream, tag, QString::fromLatin1(name), value);
}
