/*
 * Walks the format once, copying each character and replacing only the recognised escapes. One
 * pointer steps through the numbers, so each number is used at most once and any extra numbers are
 * ignored.
 */
#include "core/database/FormatRecordText.h"

QString FormatRecordText(const QString& format, std::initializer_list<qint64> numbers)
{
    QString text;
    text.reserve(format.size() + 8);
    const qint64* next = numbers.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A lone '%' at the very end is copied as it is.
        if (c != QLatin1Char('%') || i + 1 == format.size()) {
            text += c;
            continue;
        }
        const QChar kind = format.at(i + 1);
        if (kind == QLatin1Char('%')) {
            text += QLatin1Char('%');
            ++i;
        } else if ((kind == QLatin1Char('d') || kind == QLatin1Char('i')) && next != numbers.end()) {
            text += QString::number(*next++);
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}
