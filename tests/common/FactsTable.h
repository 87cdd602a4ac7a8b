#pragma once
// A rules-facts CSV file of database/facts (RFC 4180 quoting, a header row), read by column name:
// the tests take the rows and names the content is generated from out of the same files.
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The path of a facts file in the checkout the tests were built from.
inline QString FactsFile(const QString& name)
{
    return qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/facts/") + name;
}

// The records of a CSV file with quoted fields, the header first; empty when the file is missing.
inline QList<QStringList> ReadCsv(const QString& path)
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
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

class FactsTable
{
public:
    explicit FactsTable(const QString& path)
    {
        QList<QStringList> records = ReadCsv(path);
        if (records.isEmpty())
            return;
        const QStringList header = records.takeFirst();
        for (int i = 0; i < header.size(); ++i)
            mColumns.insert(header.at(i), i);
        mRows = records;
    }
    bool IsEmpty() const { return mRows.isEmpty(); }
    int RowCount() const { return int(mRows.size()); }
    // The cell of a row (0 is the first record after the header) under the column of that name;
    // empty for a column the file does not have.
    QString Cell(int row, const QString& column) const
    {
        const auto found = mColumns.constFind(column);
        if (found == mColumns.constEnd() || row < 0 || row >= mRows.size())
            return QString();
        return mRows.at(row).value(found.value());
    }
    // Every row's cell of that column, trimmed, in row order.
    QStringList Column(const QString& column) const
    {
        QStringList cells;
        for (int row = 0; row < RowCount(); ++row)
            cells << Cell(row, column).trimmed();
        return cells;
    }
    // The ';'-separated values of that column's cells, trimmed, blanks left out.
    QStringList Items(const QString& column) const
    {
        QStringList items;
        for (const QString& cell : Column(column))
            for (const QString& item : cell.split(QLatin1Char(';')))
                if (!item.trimmed().isEmpty())
                    items << item.trimmed();
        return items;
    }

private:
    QMap<QString, int> mColumns;
    QList<QStringList> mRows;
};

// Every row's cell of that column of a facts file (database/facts), trimmed; empty when the file
// is missing.
inline QStringList FactsColumn(const char* file, const char* column)
{
    return FactsTable(FactsFile(QLatin1String(file))).Column(QLatin1String(column));
}
