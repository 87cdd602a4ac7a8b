#pragma once

#include "Customize/customize_export.h"
#include "System/UIListItems.h"
#include "core/character/DMissingRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QUuid>
#include <QVariant>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

namespace odbc {
class ResultSet;
} // namespace odbc
class QComboBox;
class QWidget;

// What the record pages of the customisation window share: the stored and shown forms of
// typed text, statements whose values are bound rather than written into the SQL, several
// rows changed as one, the deletion question and the rows of the record list.
namespace DB_Records {

// An apostrophe typed by the user is stored as a backtick (so stored texts can stand between
// single quotes) and shown again as an apostrophe.
VALTOR_CUSTOMIZE_EXPORT QString Stored(const QString& typed);
VALTOR_CUSTOMIZE_EXPORT QString Shown(const QString& stored);
// A name with its number in parentheses; the name alone for 0.
inline QString WithNumber(const QString& name, int number)
{
    return number != 0 ? name + QStringLiteral(" (%1)").arg(number) : name;
}

// One statement and the values bound to its markers in order: a QUuid as GUID text, whole
// numbers, a bool as 1 or 0, texts as given.
struct VALTOR_CUSTOMIZE_EXPORT Sql
{
    QString text;
    QVariantList values;
};

// Runs a SELECT and hands its rows to read; a failure shows "Query failed" with the driver's
// message. False when it failed or there is no connection. The statement is prepared once per
// text and kept by the connection.
VALTOR_CUSTOMIZE_EXPORT bool Query(const Sql& sql, const std::function<void(odbc::ResultSet*)>& read);

// A record as a list shows it: its GUID, its set and the texts of its columns.
struct VALTOR_CUSTOMIZE_EXPORT ListedRecord
{
    QUuid guid;
    QUuid setType;
    QStringList texts;
};
using ListedRecords = std::vector<ListedRecord>;
// The records of a list's SELECT, made by read from its rows, kept until the rules change:
// the list filled again, or its page opened again, reads nothing while they hold. A failure is
// shown as Query shows it and keeps nothing.
VALTOR_CUSTOMIZE_EXPORT std::shared_ptr<const ListedRecords>
KeptRecords(const QString& sql, const std::function<void(odbc::ResultSet*, ListedRecords&)>& read);
// Runs one change; false after "Query failed".
VALTOR_CUSTOMIZE_EXPORT bool Execute(const Sql& sql);
// Runs the statements as one transaction: every one of them or none. A failure rolls back
// and says so in the "Query failed" box.
VALTOR_CUSTOMIZE_EXPORT bool ExecuteAll(const QList<Sql>& statements);

// One column of a stored record and the value the page would give it.
struct VALTOR_CUSTOMIZE_EXPORT Field
{
    QString column;
    QVariant value;
};
enum class UpdateResult { Written, Vanished, Failed };
// Writes into the record with that GUID only the fields whose stored value differs, so a
// value no widget can show survives an Accept. The SELECT names Guid so the row update is
// keyed on it. Vanished when no row has the GUID; Failed after "Query failed".
VALTOR_CUSTOMIZE_EXPORT UpdateResult UpdateChanged(const QString& table, const QUuid& guid, const QList<Field>& fields);
// The fields of now whose value differs from the one shown when the record was read: what
// the user changed.
VALTOR_CUSTOMIZE_EXPORT QList<Field> ChangedFields(const QList<Field>& now, const QList<Field>& shown);
// A weight as stored: two decimals, rounded, bound as a number (no locale in between).
VALTOR_CUSTOMIZE_EXPORT double Weight(double pounds);
// The weight column's text, "2.50 lb(s)." whatever the locale.
VALTOR_CUSTOMIZE_EXPORT QString WeightText(double pounds, const QString& unit = QStringLiteral(" lb(s)."));

// A box whose entry the record list joins on, and the caption naming it.
struct VALTOR_CUSTOMIZE_EXPORT Choice
{
    const QComboBox* box;
    QString caption;
};
// False, after saying which, while one of the boxes has no current entry: a record stored
// with -1 there would drop out of the list.
VALTOR_CUSTOMIZE_EXPORT bool CheckChoices(QWidget* parent, const QList<Choice>& choices);
// Says that the record shown was removed from the database meanwhile.
VALTOR_CUSTOMIZE_EXPORT void ReportVanished(QWidget* parent);
// Writes what the user changed (the fields of now that differ from shown) into the record
// with that GUID, saying so when the record is gone; true when it was written.
VALTOR_CUSTOMIZE_EXPORT bool WriteChanged(QWidget* parent, const QString& table, const QUuid& guid, const QList<Field>& now,
                                          const QList<Field>& shown);

// "Item deletion confirmation", No being the default, saying what documents lose with a record
// of the kind; true for Yes.
VALTOR_CUSTOMIZE_EXPORT bool ConfirmDeletion(DRecordKind kind);

// A list view as the pages have them: these columns, the focus on whole rows, sorted by the
// first column with the sort indicator shown.
VALTOR_CUSTOMIZE_EXPORT void SetupListView(QTreeWidget* view, const QStringList& columns);
// The data a record list's row of the user's own record carries: such a row is editable.
constexpr int kUserRecordRow = 100;
// A row of the user's own record; false for a shipped row and for none.
inline bool IsUserRecordRow(const UIItemBase* row) { return row != nullptr && row->GetData() == kUserRecordRow; }
// A row of a page's record list: GUID and texts; a row of a source set other than the
// shipped one is the user's (kUserRecordRow), a shipped row has the unusable state.
VALTOR_CUSTOMIZE_EXPORT UIListViewGuidItem* AddRecordRow(QTreeWidget* view, const QUuid& guid, const QUuid& setType,
                                                         const QStringList& texts);
// A plain GUID row of a link list.
VALTOR_CUSTOMIZE_EXPORT UIListViewGuidItem* AddGuidRow(QTreeWidget* view, const QUuid& guid, const QStringList& texts);
// Selects the row with that GUID, makes it current and scrolls it into view; false without one.
VALTOR_CUSTOMIZE_EXPORT bool SelectRecordRow(QTreeWidget* view, const QUuid& guid);
// The first selected row that is a GUID row, or null.
VALTOR_CUSTOMIZE_EXPORT UIListViewGuidItem* SelectedRow(QTreeWidget* view);
// A list row whose first columns' texts are kept as the one list a fill made them in, rather
// than cell by cell inside the item: a fill makes thousands of rows, and the item stores each
// cell apart. The first change of a text through the item hands the kept texts over to the
// item, which holds them from then on. Beside another row of its own kind it sorts as every
// list row does (the sort column's texts as the user's locale orders them), without the
// lookups a row of any kind needs: a sort compares rows many times over.
template <class Item> class TextRow : public Item
{
public:
    TextRow() : Item(static_cast<QTreeWidget*>(nullptr)) {}
    TextRow(const TextRow&) = default;

    // Only for a row not yet in a view: the view hears of no change.
    void KeepTexts(const QStringList& texts) { mTexts = texts; }

    QVariant data(int column, int role) const override
    {
        if (const QString* text = KeptText(column, role))
            return *text;
        return Item::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        mSortColumn = -1;
        mSortText = QString();
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && !mTexts.isEmpty()) {
            const QStringList texts = std::exchange(mTexts, QStringList());
            for (int kept = 0; kept < int(texts.size()); ++kept)
                Item::setData(kept, Qt::DisplayRole, texts.at(kept));
        }
        Item::setData(column, role, value);
    }

    bool operator<(const QTreeWidgetItem& other) const override
    {
        if (typeid(other) != typeid(*this))
            return Item::operator<(other);
        const QTreeWidget* view = this->treeWidget();
        const int column = view != nullptr ? view->sortColumn() : 0;
        return QString::localeAwareCompare(SortText(column), static_cast<const TextRow&>(other).SortText(column)) < 0;
    }

private:
    const QString* KeptText(int column, int role) const
    {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || column < 0 || column >= int(mTexts.size()))
            return nullptr;
        return &mTexts.at(column);
    }
    // The sort column's text, read once for the many comparisons of a sort when the item holds
    // it; any change of the row's data forgets it.
    const QString& SortText(int column) const
    {
        if (const QString* text = KeptText(column, Qt::DisplayRole))
            return *text;
        if (column != mSortColumn) {
            mSortText = Item::data(column, Qt::DisplayRole).toString();
            mSortColumn = column;
        }
        return mSortText;
    }

    QStringList mTexts;
    mutable QString mSortText;
    mutable int mSortColumn = -1;
};

// A record row made for a RowBatch.
class VALTOR_CUSTOMIZE_EXPORT RecordRow : public TextRow<UIListViewGuidItem>
{
public:
    RecordRow() = default;
    RecordRow(const RecordRow&) = default;
    QTreeWidgetItem* clone() const override { return new RecordRow(*this); }
};

// The rows of one fill of a sorted record list, made apart from the view and put into it in
// one call at Finish (or when the batch ends), after which the view sorts them once: the view
// hears of one insertion instead of several changes per row. Rows keep the order they were
// added in among equals, as rows added one by one did.
// When every text of the batch is one line in the list's own font, the view takes all rows to
// be as high as the first instead of measuring every row it lays out; a row that could be
// higher (a line break, a font, an icon or a check box of its own), added or changed later,
// makes it measure rows again.
class VALTOR_CUSTOMIZE_EXPORT RowBatch
{
public:
    explicit RowBatch(QTreeWidget* view);
    ~RowBatch();
    RowBatch(const RowBatch&) = delete;
    RowBatch& operator=(const RowBatch&) = delete;

    // A record row as AddRecordRow makes it.
    UIListViewGuidItem* AddRecord(const QUuid& guid, const QUuid& setType, const QStringList& texts);
    // A row made without a view, for the batch to insert.
    void Add(QTreeWidgetItem* row)
    {
        mRows.append(row);
        mOneLine = false;
    }
    // The same with these texts in its first columns.
    void Add(QTreeWidgetItem* row, const QStringList& texts);
    // The same for a row that keeps its texts itself.
    template <class Item> void Add(TextRow<Item>* row, const QStringList& texts)
    {
        row->KeepTexts(texts);
        mRows.append(row);
        NoteTexts(texts);
    }
    void Finish();

private:
    void NoteTexts(const QStringList& texts);

    QTreeWidget* mView;
    QList<QTreeWidgetItem*> mRows;
    bool mFinished = false;
    bool mOneLine = true;
};
// Makes the first row current, as a refilled list does.
VALTOR_CUSTOMIZE_EXPORT void MakeFirstRowCurrent(QTreeWidget* view);
// A column of a record list's SELECT shown in the list, and whether it holds text the user
// typed (shown as Shown gives it).
struct VALTOR_CUSTOMIZE_EXPORT ListedColumn
{
    QString name;
    bool typed;
};
// Fills a page's record list anew from its SELECT: a row for each record of a GUID (column
// Guid), of the set in column setColumn, with the texts of these columns; sorted as the list
// sorts, the first row current.
VALTOR_CUSTOMIZE_EXPORT void FillRecordList(QTreeWidget* view, const QString& sql, const QString& setColumn,
                                            const QList<ListedColumn>& columns);
// Repaints a row whose state changed.
VALTOR_CUSTOMIZE_EXPORT void RepaintRow(UIListViewGuidItem* row);

} // namespace DB_Records
