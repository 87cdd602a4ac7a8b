/*
 * Parses a CSV file into records of fields and serves them by header name. ReadCsv walks the text
 * one character at a time, splitting on commas and newlines outside double quotes. FactsTable
 * takes the first record as its header, maps each name to its index, and keeps the rest as rows
 * for Cell.
 */
#include "FactsTable.h"

#include <QFile>

QList<QStringList> ReadCsv(const QString& path)
{
    QFile file(path);
    QList<QStringList> rows;
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QString text = QString::fromUtf8(file.readAll());
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote; the second one is
            // skipped.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            row << field;
            field.clear();
            rows << row;
            row.clear();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    // Keeps a last record that has no trailing newline; a file that ends in a newline adds no
    // empty row.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

FactsTable::FactsTable(const QString& path)
{
    QList<QStringList> records = ReadCsv(path);
    if (records.isEmpty())
        return;
    const QStringList header = records.takeFirst();
    for (int i = 0; i < header.size(); ++i)
        mColumns.insert(header.at(i), i);
    mRows = records;
}

QString FactsTable::Cell(int row, const QString& column) const
{
    const auto found = mColumns.constFind(column);
    if (found == mColumns.constEnd() || row < 0 || row >= mRows.size())
        return QString();
    // value() gives an empty string when this row has fewer fields than the header.
    return mRows.at(row).value(found.value());
}
