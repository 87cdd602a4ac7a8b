/*
 * Edits a class's spell table: one grid row per class level and ten columns for spell levels 0 to
 * 9, each cell holding a count, where -1 shows as "---". SpellTableItem holds a cell's value and
 * range, SpinBoxSpellTable is its editor, and the delegate routes editing through the cell.
 * SetupForClass loads rows by SubId, the mRowCount box grows or shrinks the grid, and accept
 * replaces all of the class's rows in one ExecuteAll, adding a computed LevelNeedingBonus to each
 * row.
 */
#include "Customize/SpellTable.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/FCReport.h"
#include "System/Style.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>

using namespace DB_Records;

namespace {

// Matches the columns [0] to [9] read and written below.
constexpr int kSpellLevels = 10;
const QString kNone = QStringLiteral("---");

// Opens the cell's own editor and hands its value back to the cell.
class SpellTableDelegate : public QStyledItemDelegate
{
public:
    explicit SpellTableDelegate(QTableWidget* table) : QStyledItemDelegate(table), mTable(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // A cell that is not a SpellTableItem gets no editor.
        if (auto* cell = dynamic_cast<SpellTableItem*>(mTable->item(index.row(), index.column())))
            return cell->createEditor(parent);
        return nullptr;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* cell = dynamic_cast<SpellTableItem*>(mTable->item(index.row(), index.column()));
        auto* spin = qobject_cast<SpinBoxSpellTable*>(editor);
        // The "filled" property makes the cell value copy into an editor only once, so later calls
        // do not overwrite what the user typed.
        if (cell != nullptr && spin != nullptr && !spin->property("filled").toBool()) {
            spin->setValue(cell->GetValue());
            spin->setProperty("filled", true);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        // The value is written through the cell, keeping mValue and the shown text together.
        if (auto* cell = dynamic_cast<SpellTableItem*>(mTable->item(index.row(), index.column())))
            cell->setContentFromEditor(editor);
    }

private:
    QTableWidget* mTable;
};

} // namespace

// ---- SpinBoxSpellTable ----

SpinBoxSpellTable::SpinBoxSpellTable(QWidget* parent, const char* name) : QSpinBox(parent)
{
    setObjectName(QString::fromLatin1(name));
    setSingleStep(1);
}

// Any negative value shows as "---".
QString SpinBoxSpellTable::textFromValue(int value) const { return value < 0 ? kNone : QString::number(value); }

int SpinBoxSpellTable::valueFromText(const QString& text) const
{
    const QString trimmed = text.trimmed();
    // "---" maps to -1. Other text goes through toInt, which gives 0 if it cannot parse the text.
    return trimmed == kNone ? -1 : trimmed.toInt();
}

QValidator::State SpinBoxSpellTable::validate(QString& text, int& pos) const
{
    const QString trimmed = text.trimmed();
    if (trimmed == kNone)
        return QValidator::Acceptable;
    // "-", "--" and the empty string are prefixes of "---", so they stay Intermediate while being
    // typed.
    if (kNone.startsWith(trimmed))
        return QValidator::Intermediate;
    // Anything else falls back to the spin box's own range check.
    return QSpinBox::validate(text, pos);
}

// ---- SpellTableItem ----

SpellTableItem::SpellTableItem(QTableWidget* table, int minimum, int maximum, int value)
    : QTableWidgetItem(Text(value)), mTable(table), mValue(value), mMinimum(minimum), mMaximum(maximum)
{
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// For example, -1 gives "---" and 3 gives "3".
QString SpellTableItem::Text(int value) { return value < 0 ? kNone : QString::number(value); }

SpinBoxSpellTable* SpellTableItem::createEditor(QWidget* parent) const
{
    auto* editor = new SpinBoxSpellTable(parent, "qt_editor_sb");
    // The minimum comes from the cell; FillRow passes -1 so that "---" can be reached.
    editor->setRange(mMinimum, mMaximum);
    editor->setValue(mValue);
    return editor;
}

void SpellTableItem::setContentFromEditor(QWidget* editor)
{
    auto* spin = qobject_cast<SpinBoxSpellTable*>(editor);
    if (spin == nullptr)
        return;
    // interpretText commits the typed text before the value is read.
    spin->interpretText();
    mValue = spin->value();
    setText(Text(mValue));
}

int SpellTableItem::GetValue() const
{
    // tableWidget() is null until the item is placed in a table, so the stored table is used
    // instead.
    QTableWidget* table = tableWidget() != nullptr ? tableWidget() : mTable;
    if (table != nullptr) {
        const QModelIndex index = table->model()->index(row(), column());
        // An open editor's live value wins over mValue, so a read during editing sees the typed
        // number.
        if (auto* spin = qobject_cast<SpinBoxSpellTable*>(table->indexWidget(index))) {
            spin->interpretText();
            return spin->value();
        }
    }
    return mValue;
}

void SpellTableItem::SetValue(int value)
{
    mValue = value;
    setText(Text(value));
    // An open editor is kept in step with the new value.
    QTableWidget* table = tableWidget() != nullptr ? tableWidget() : mTable;
    if (table != nullptr)
        if (auto* spin = qobject_cast<SpinBoxSpellTable*>(table->indexWidget(table->model()->index(row(), column()))))
            spin->setValue(value);
}

// ---- SpellTable ----

SpellTable::SpellTable(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : SpellTableBase(parent, name, modal, flags)
{
    setStyle(GetStyle(9));
    for (int column = 0; column < kSpellLevels; ++column)
        Table1->setColumnWidth(column, 53);
    // The delegate is parented to the table, which owns it.
    Table1->setItemDelegate(new SpellTableDelegate(Table1));
    Table1->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::AnyKeyPressed);
    connect(mOkButton, &QPushButton::clicked, this, &SpellTable::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &SpellTable::reject);
    // Every change of the row-count box goes through setNumRows.
    connect(mRowCount, qOverload<int>(&QSpinBox::valueChanged), this, &SpellTable::setNumRows);
}

SpellTable::~SpellTable() = default;

// Gives null for an empty cell or another item type.
SpellTableItem* SpellTable::Cell(int row, int column) const { return dynamic_cast<SpellTableItem*>(Table1->item(row, column)); }

void SpellTable::FillRow(int row, const QList<int>& values, int maximum)
{
    // A missing value becomes -1, so an empty list gives a row of "---".
    for (int column = 0; column < kSpellLevels; ++column)
        Table1->setItem(row, column, new SpellTableItem(Table1, -1, maximum, values.value(column, -1)));
}

void SpellTable::SetupForClass(const QUuid& classGuid, int table, bool)
{
    mClassGuid = classGuid;
    mTable = table;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?) ORDER BY [SubId]").arg(DDatabase::GetTableName(table));
    Query({sql, {classGuid}}, [this](odbc::ResultSet* rows) {
        int columns[kSpellLevels];
        // The count columns are named "0" to "9".
        for (int k = 0; k < kSpellLevels; ++k)
            columns[k] = rows->findColumn(QString::number(k));
        const int subId = rows->findColumn(QStringLiteral("SubId"));
        while (rows->next()) {
            const int level = rows->getInt(subId);
            // Levels start at 1 and the grid holds no more than the box can count.
            if (level < 1 || level > mRowCount->maximum())
                continue;
            // Gaps are filled with empty rows. For example, after levels 1 and 4 are read, rows 2
            // and 3 are created as "---" before row 4 is written.
            while (Table1->rowCount() < level - 1) {
                Table1->setRowCount(Table1->rowCount() + 1);
                FillRow(Table1->rowCount() - 1, {}, 999);
            }
            if (Table1->rowCount() < level)
                Table1->setRowCount(level);
            // A repeated level takes its last row.
            QList<int> values;
            for (int k = 0; k < kSpellLevels; ++k)
                values.append(rows->getInt(columns[k]));
            FillRow(level - 1, values, 999);
        }
    });
    // The blocker keeps the box update from calling setNumRows.
    const QSignalBlocker blocker(mRowCount);
    mRowCount->setValue(Table1->rowCount());
}

void SpellTable::setNumRows()
{
    const int rows = Table1->rowCount();
    const int wanted = mRowCount->value();
    if (wanted == rows)
        return;
    if (wanted < rows) {
        // Only shrinking asks; growing goes straight on.
        const bool yes = FCReport::Ask(nullptr, QMessageBox::Warning, tr("Warning"),
                                       tr("You are about to delete levels. Are you sure?"), QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::Yes) == QMessageBox::Yes;
        mRowCount->setEnabled(false);
        mRowCount->setEnabled(true);
        if (!yes) {
            const QSignalBlocker blocker(mRowCount);
            // On No, the box is put back without signalling, and no rows change.
            mRowCount->setValue(rows);
            return;
        }
    }
    // Shrinking drops every row past the wanted count.
    Table1->setRowCount(wanted);
    // Each new row copies the row above it. Growing from 3 to 5 rows makes rows 4 and 5 both
    // copies of row 3, and a first row gets -1. The maximum here is 99, while loaded rows use 999.
    for (int row = rows; row < wanted; ++row) {
        QList<int> values;
        for (int column = 0; column < kSpellLevels; ++column) {
            SpellTableItem* above = row > 0 ? Cell(row - 1, column) : nullptr;
            values.append(above != nullptr ? above->GetValue() : -1);
        }
        FillRow(row, values, 99);
    }
}

// Returns the index of the last 0 count with no positive count after it. Negative counts neither
// set nor reset it. For example, {3, 2, 0, -1} gives 2, {0, 1} gives -1 and {3, 2, 1} gives -1.
int SpellTable::LevelNeedingBonus(const QList<int>& counts)
{
    int level = -1;
    for (int k = 0; k < counts.size(); ++k) {
        if (counts.at(k) == 0)
            level = k;
        else if (counts.at(k) > 0)
            level = -1;
    }
    return level;
}

void SpellTable::accept()
{
    const QString table = DDatabase::GetTableName(mTable);
    QList<Sql> statements;
    // Every old row of the class is deleted first, then one row is inserted per grid row.
    statements.append({QStringLiteral("DELETE FROM %1 WHERE ([Id]=?)").arg(table), {mClassGuid}});
    const QString insert = QStringLiteral("INSERT INTO %1 ([Id],[SubId],[0],[1],[2],[3],[4],[5],[6],[7],[8],[9],"
                                          "[LevelNeedingBonus]) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)")
                               .arg(table);
    for (int row = 0; row < Table1->rowCount(); ++row) {
        // SubId is the 1-based level, matching what SetupForClass reads.
        QVariantList values{mClassGuid, row + 1};
        QList<int> counts;
        for (int column = 0; column < kSpellLevels; ++column) {
            SpellTableItem* cell = Cell(row, column);
            // A missing cell counts as -1.
            counts.append(cell != nullptr ? cell->GetValue() : -1);
        }
        for (int count : counts)
            values.append(count);
        values.append(LevelNeedingBonus(counts));
        statements.append({insert, values});
    }
    // All rows or none: on a failure the old rows stay and the grid stays open to try again.
    if (!ExecuteAll(statements))
        return;
    // The dialog closes only after the write succeeds.
    QDialog::accept();
}
