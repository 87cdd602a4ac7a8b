#pragma once
// A rules-facts CSV file kept in the project (RFC 4180 quoting, a header row), read by column name.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The records of a CSV file with quoted fields, the header first; empty when the file is missing.
QList<QStringList> ReadCsv(const QString& path);

class FactsTable
{
public:
    explicit FactsTable(const QString& path);
    bool IsEmpty() const { return mRows.isEmpty(); }
    int RowCount() const { return int(mRows.size()); }
    // The cell of a row (0 is the first record after the header) under the column of that name;
    // empty for a column the file does not have.
    QString Cell(int row, const QString& column) const;

private:
    QMap<QString, int> mColumns;
    QList<QStringList> mRows;
};
