/*
 * Database and list helpers shared by the record pages: running one statement, or several as a
 * transaction, writing only the changed columns of a record, and filling, marking and selecting
 * the rows of record lists. Bind passes values by their QVariant type, and UpdateChanged uses the
 * same type switch to compare and write each column. Failures are reported through
 * DDatabase::ReportQueryFailed, except in ExecuteAll, which builds its own warning with the
 * rollback's outcome; without a connection the database calls give false silently. Each list row
 * carries its record's GUID, and MarkRecordRow greys a shipped record's row and marks a user
 * record's row.
 */
#include "Customize/D_UI/DB_Records.h"

#include "System/FCReport.h"
#include "System/UIListItems.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/RowHeights.h"
#include "core/database/DDatabase.h"
#include "core/database/DRulesKept.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStringBuilder>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

namespace DB_Records {

namespace {

// Parameters are numbered from 1 in the order of the values. An invalid QVariant falls to the
// string case and binds as an empty string, and any type not listed binds as its toString text.
void Bind(odbc::PreparedStatement* statement, const QVariantList& values)
{
    int index = 1;
    for (const QVariant& value : values) {
        switch (value.typeId()) {
        case QMetaType::QUuid: statement->setGUID(index, value.toUuid()); break;
        case QMetaType::Bool: statement->setInt(index, value.toBool() ? 1 : 0); break;
        case QMetaType::Double:
        case QMetaType::Float: statement->setDouble(index, value.toDouble()); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: statement->setLong(index, value.toLongLong()); break;
        default: statement->setString(index, value.toString()); break;
        }
        ++index;
    }
}

// Takes the driver's message from an SQLException; any other exception gives its what() text read
// in the local 8-bit encoding.
QString Message(const std::exception& error)
{
    if (const auto* sqlError = dynamic_cast<const odbc::SQLException*>(&error))
        return sqlError->getMessage();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

// Apostrophes are stored as backticks, so "Ogre's Club" is written as "Ogre`s Club" and Shown
// turns it back; a backtick the user typed therefore comes back as an apostrophe.
QString Stored(const QString& typed)
{
    QString text = typed;
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QString Shown(const QString& stored)
{
    QString text = stored;
    return text.replace(QLatin1Char('`'), QLatin1Char('\''));
}

// The reader runs inside the try, so an exception it throws is reported as a failed query and
// gives false, though rows it handled before then stay handled. Without a connection nothing is
// reported.
bool Query(const Sql& sql, const std::function<void(odbc::ResultSet*)>& read)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        const odbc::KeptStatement statement(connection, sql.text);
        Bind(&*statement, sql.values);
        odbc::ResultSet* rows = statement->executeQuery();
        read(rows);
        return true;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

std::shared_ptr<const ListedRecords> KeptRecords(const QString& sql,
                                                 const std::function<void(odbc::ResultSet*, ListedRecords&)>& read)
{
    // One static store serves every caller. The lambda handed to it fills a ListedRecords from the
    // query, with no bound values, and returns whether the query ran.
    static DRulesKept<ListedRecords> kept;
    return kept.Get(DDatabase::GetConnection(), sql, [&sql, &read](ListedRecords& records) {
        return Query({sql, {}}, [&records, &read](odbc::ResultSet* rows) { read(rows, records); });
    });
}

bool Execute(const Sql& sql)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql.text));
        Bind(statement.get(), sql.values);
        statement->executeUpdate();
        return true;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// Autocommit is off for the batch and back on after the commit; the statements run in order, and
// the first failure stops the rest.
bool ExecuteAll(const QList<Sql>& statements)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        connection->setAutoCommit(false);
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
    try {
        for (const Sql& sql : statements) {
            std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql.text));
            Bind(statement.get(), sql.values);
            statement->executeUpdate();
        }
        connection->commit();
        connection->setAutoCommit(true);
        return true;
    } catch (const std::exception& error) {
        QString text = Message(error);
        try {
            connection->rollback();
            text += QStringLiteral("\n\nNothing was changed.");
        } catch (const std::exception& rollbackError) {
            text += QStringLiteral("\n\nThe change could not be undone: ") + Message(rollbackError);
        }
        try {
            connection->setAutoCommit(true);
        } catch (const std::exception&) {
            // The next statement reports the broken connection.
        }
        FCReport::Warning(nullptr, QStringLiteral("Query failed"), text);
        return false;
    }
}

UpdateResult UpdateChanged(const QString& table, const QUuid& guid, const QList<Field>& fields)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return UpdateResult::Failed;
    // Guid is column 1 of the result, so the field at index i is read and written at column i + 2.
    // When bracketed, "Weight" becomes "[Weight]", while "[Cost]" is kept as given.
    QStringList columns{QStringLiteral("Guid")};
    for (const Field& field : fields)
        // Bracketed, so names with blanks, slashes or a leading digit read as one column.
        columns.append(field.column.startsWith(QLatin1Char('[')) ? field.column : QStringLiteral("[%1]").arg(field.column));
    try {
        // The result set is opened updatable so changed values are written back into the row read,
        // with a single updateRow at the end.
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT %1 FROM %2 WHERE (Guid=?)").arg(columns.join(QLatin1Char(',')), table),
            odbc::ResultSet::TYPE_SCROLL_SENSITIVE, odbc::ResultSet::CONCUR_UPDATABLE));
        statement->setGUID(1, guid);
        odbc::ResultSet* row = statement->executeQuery();
        // With no fields the select reads only Guid, which still tells a present record from a
        // vanished one.
        if (!row->next())
            return UpdateResult::Vanished;
        bool changed = false;
        for (int i = 0; i < int(fields.size()); ++i) {
            const int column = i + 2;
            const QVariant& value = fields.at(i).value;
            switch (value.typeId()) {
            case QMetaType::QUuid:
                if (row->getGUID(column) != value.toUuid()) {
                    row->updateGUID(column, value.toUuid());
                    changed = true;
                }
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                // A stored NULL is always overwritten; otherwise differences up to 1e-9 count as
                // equal, so 2.35 read back as 2.3500000001 is not rewritten.
                if (const double stored = row->getDouble(column); row->wasNull() || qAbs(stored - value.toDouble()) > 1e-9) {
                    row->updateDouble(column, value.toDouble());
                    changed = true;
                }
                break;
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong: {
                // Bool is compared and written as 0 or 1, as Bind passes it.
                const qint64 number = value.typeId() == QMetaType::Bool ? (value.toBool() ? 1 : 0) : value.toLongLong();
                if (const qint64 stored = row->getLong(column); row->wasNull() || stored != number) {
                    row->updateLong(column, number);
                    changed = true;
                }
                break;
            }
            default:
                if (const QString stored = row->getString(column); row->wasNull() || stored != value.toString()) {
                    row->updateString(column, value.toString());
                    changed = true;
                }
                break;
            }
        }
        // Written is returned whether or not any column differed; updateRow runs only when one
        // did.
        if (changed)
            row->updateRow();
        return UpdateResult::Written;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return UpdateResult::Failed;
    }
}

// A column in now that is missing from shown counts as changed, columns only in shown are ignored,
// and with duplicates the first match in shown is compared. For example, now {Name="Axe", Cost=5}
// against shown {Name="Axe", Cost=4} gives {Cost=5}.
QList<Field> ChangedFields(const QList<Field>& now, const QList<Field>& shown)
{
    QList<Field> changed;
    for (const Field& field : now) {
        const auto before =
            std::find_if(shown.begin(), shown.end(), [&field](const Field& old) { return old.column == field.column; });
        if (before == shown.end() || before->value != field.value)
            changed.append(field);
    }
    return changed;
}

// Rounds to hundredths: 2.346 pounds gives 234.6, rounded to 235, so 2.35.
double Weight(double pounds) { return std::round(pounds * 100.0) / 100.0; }

QString WeightText(double pounds, const QString& unit)
{
    // Whole hundredths written directly (a list writes hundreds of weights): the same text as
    // the rounded value written with two decimals, far below where a double loses hundredths.
    const double hundredths = std::round(pounds * 100.0);
    // The direct path covers 0 up to below 1e12 hundredths. NaN fails the comparisons, and -0.0,
    // which rounding -0.004 gives, passes >= 0 but signbit sends it to the fallback. Example: 12.3
    // with unit " lb" is 1230 hundredths, 12 whole and 30 cents, giving "12.30 lb".
    if (hundredths >= 0 && hundredths < 1e12 && !std::signbit(hundredths)) {
        const qint64 whole = qint64(hundredths);
        const int cents = int(whole % 100);
        return QString::number(whole / 100) % QLatin1Char('.') % QLatin1Char(char('0' + cents / 10)) %
               QLatin1Char(char('0' + cents % 10)) % unit;
    }
    return QString::number(Weight(pounds), 'f', 2) + unit;
}

// Stops at the first box without a current entry (index -1) and names its caption; boxes after it
// are not checked until the next attempt.
bool CheckChoices(QWidget* parent, const QList<Choice>& choices)
{
    for (const Choice& choice : choices) {
        if (choice.box->currentIndex() >= 0)
            continue;
        FCReport::Warning(
            parent, QStringLiteral("Accept"),
            QStringLiteral("Choose an entry for \"%1\" first: the list shows no record without one.").arg(choice.caption));
        return false;
    }
    return true;
}

void ReportVanished(QWidget* parent)
{
    FCReport::Warning(parent, QStringLiteral("Accept"),
                      QStringLiteral("This record is no longer in the database, so nothing was written."));
}

// Only fields that differ from the shown values reach the database. A failure was already reported
// inside UpdateChanged, so only the vanished case is reported here; the result is true only when
// the row was found.
bool WriteChanged(QWidget* parent, const QString& table, const QUuid& guid, const QList<Field>& now, const QList<Field>& shown)
{
    const UpdateResult result = UpdateChanged(table, guid, ChangedFields(now, shown));
    if (result == UpdateResult::Vanished)
        ReportVanished(parent);
    return result == UpdateResult::Written;
}

bool ConfirmDeletion(DRecordKind kind)
{
    // No is the default button, so pressing Enter without a choice keeps the record.
    return FCReport::Ask(nullptr, QMessageBox::Warning, QStringLiteral("Item deletion confirmation"),
                         QStringLiteral("You are about to remove this item from the database permanently.\n\n%1\nThe "
                                        "program cannot know which of your documents use it: each tells what it lost "
                                        "when it is next opened.\n\nAre you sure?")
                             .arg(DocumentLossText(kind)),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

namespace {
// A list's type-ahead matches the current cell's column, which is the column the user clicked;
// names are typed, so a typed key moves the current cell to the name column first, on the same
// row, quietly (the row stays the current record).
class NameTypeAhead : public QObject
{
public:
    explicit NameTypeAhead(QTreeWidget* view) : QObject(view), mView(view) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only printable keys move the cell, and only when the current cell is outside column 0.
        // False is returned so the key still reaches the view's keyboard search, which then
        // matches column 0.
        if (watched == mView && event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            const QModelIndex current = mView->currentIndex();
            if (!typed.isEmpty() && typed.at(0).isPrint() && current.isValid() && current.column() != 0) {
                QItemSelectionModel* selection = mView->selectionModel();
                const QSignalBlocker quiet(selection);
                // NoUpdate moves the current index without touching the selection, and the blocker
                // keeps the selection model's current-change signal from firing.
                selection->setCurrentIndex(current.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
            }
        }
        return false;
    }

private:
    QTreeWidget* mView;
};

// A shipped record's row cannot be selected, yet the record the page shows is the current row,
// reached by a click or by typing its name: the row is drawn highlighted all the same.
class CurrentRowShown : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
        const QModelIndex current = view != nullptr ? view->currentIndex() : QModelIndex();
        // Comparing row and parent, not the whole index, marks every column of the current row,
        // not only the current cell.
        if (current.isValid() && current.row() == index.row() && current.parent() == index.parent())
            option->state |= QStyle::State_Selected;
    }
};
} // namespace

void SetupListView(QTreeWidget* view, const QStringList& columns)
{
    // The delegate and the event filter are parented to the view and are destroyed with it.
    view->setItemDelegate(new CurrentRowShown(view));
    view->setColumnCount(int(columns.size()));
    view->setHeaderLabels(columns);
    view->setRootIsDecorated(false);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->header()->setSortIndicatorShown(true);
    view->setSortingEnabled(true);
    // After the list is filled, topLevelItem(0) is the first record by column 0, which
    // MakeFirstRowCurrent takes.
    view->sortByColumn(0, Qt::AscendingOrder);
    view->installEventFilter(new NameTypeAhead(view));
    // Each column as wide as its heading and its texts; the last takes the room left. The
    // texts of the rows in view and some around them, as the header measures them: a list of
    // a thousand records is measured in a few milliseconds.
    view->header()->setResizeContentsPrecision(100);
    auto* widths = new ContentColumns(view);
    QList<int> all;
    for (int column = 0; column < int(columns.size()); ++column)
        all.append(column);
    widths->SetColumns(all);
}

namespace {
void MarkRecordRow(UIListViewGuidItem* row, const QUuid& setType)
{
    // Any set type other than kSetCore marks the row as a user record; a shipped record's row is
    // greyed instead.
    if (setType != kSetCore)
        row->SetData(DB_Records::kUserRecordRow);
    else
        row->SetItemState(UIItemBase::StateUnusable);
}
} // namespace

UIListViewGuidItem* AddRecordRow(QTreeWidget* view, const QUuid& guid, const QUuid& setType, const QStringList& texts)
{
    UIListViewGuidItem* row = AddGuidRow(view, guid, texts);
    MarkRecordRow(row, setType);
    return row;
}

RowBatch::RowBatch(QTreeWidget* view) : mView(view) {}

RowBatch::~RowBatch() { Finish(); }

void RowBatch::NoteTexts(const QStringList& texts)
{
    // Once any text fails IsOneLineText the batch stays not one-line, and later texts are no
    // longer checked.
    if (mOneLine)
        mOneLine = std::all_of(texts.begin(), texts.end(), [](const QString& text) { return IsOneLineText(text); });
}

UIListViewGuidItem* RowBatch::AddRecord(const QUuid& guid, const QUuid& setType, const QStringList& texts)
{
    // The row is built without a view and joins the list only in Finish.
    auto* row = new RecordRow;
    row->KeepTexts(texts);
    row->SetGuid(guid);
    MarkRecordRow(row, setType);
    mRows.append(row);
    NoteTexts(texts);
    return row;
}

void RowBatch::Add(QTreeWidgetItem* row, const QStringList& texts)
{
    for (int column = 0; column < int(texts.size()); ++column)
        row->setText(column, texts.at(column));
    mRows.append(row);
    NoteTexts(texts);
}

void RowBatch::Finish()
{
    // Runs only once, whether called directly or from the destructor.
    if (mFinished)
        return;
    mFinished = true;
    // Rows already listed keep the view measuring each row unless they were all one line.
    const bool uniform = mOneLine && (mView->topLevelItemCount() == 0 || mView->uniformRowHeights());
    WatchRowHeights(mView);
    mView->setUniformRowHeights(false);
    // Inserted unsorted and sorted once, in the order added, as rows added one by one with
    // sorting off were.
    mView->setSortingEnabled(false);
    mView->addTopLevelItems(mRows);
    mRows.clear();
    mView->setSortingEnabled(true);
    mView->setUniformRowHeights(uniform);
}

UIListViewGuidItem* AddGuidRow(QTreeWidget* view, const QUuid& guid, const QStringList& texts)
{
    // Built with the view as parent, the row joins the list at once, in place if sorting is on.
    auto* row = new UIListViewGuidItem(view);
    for (int column = 0; column < int(texts.size()); ++column)
        row->setText(column, texts.at(column));
    row->SetGuid(guid);
    return row;
}

bool SelectRecordRow(QTreeWidget* view, const QUuid& guid)
{
    // Only top-level rows are searched, and the first with the GUID wins; on false, selection and
    // current row are unchanged. Making the row current emits currentItemChanged, which
    // DB_RecordPage::Start connected to loading the record.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(view->topLevelItem(i));
        if (row == nullptr || row->GetGuid() != guid)
            continue;
        row->setSelected(true);
        view->setCurrentItem(row);
        view->scrollToItem(row);
        return true;
    }
    return false;
}

UIListViewGuidItem* SelectedRow(QTreeWidget* view)
{
    // Gives the first selected row that carries a GUID, or null when there is none.
    const QList<QTreeWidgetItem*> selected = view->selectedItems();
    for (QTreeWidgetItem* item : selected)
        if (auto* row = dynamic_cast<UIListViewGuidItem*>(item))
            return row;
    return nullptr;
}

void MakeFirstRowCurrent(QTreeWidget* view)
{
    QTreeWidgetItem* first = view->topLevelItem(0);
    // An empty list gives no row to make current.
    if (first == nullptr)
        return;
    // Selected before it is made current, the list's own signals held back meanwhile: a page
    // showing the current row on a new current row and on a changed selection alike then
    // reads the record once, not twice.
    {
        const QSignalBlocker quiet(view);
        view->clearSelection();
        first->setSelected(true);
    }
    view->setCurrentItem(first);
}

void FillRecordList(QTreeWidget* view, const QString& sql, const QString& setColumn, const QList<ListedColumn>& columns)
{
    view->clear();
    view->setSortingEnabled(false);
    Query({sql, {}}, [&](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int set = rows->findColumn(setColumn);
        QList<int> shown;
        for (const ListedColumn& column : columns)
            shown.append(rows->findColumn(column.name));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            // Rows with a null Guid are skipped and never listed.
            if (key.isNull())
                continue;
            QStringList texts;
            for (int i = 0; i < int(columns.size()); ++i) {
                const QString text = rows->getString(shown.at(i));
                // Only columns marked typed pass through Shown, turning stored backticks back into
                // apostrophes.
                texts.append(columns.at(i).typed ? Shown(text) : text);
            }
            AddRecordRow(view, key, rows->getGUID(set), texts);
        }
    });
    view->setSortingEnabled(true);
    MakeFirstRowCurrent(view);
}

void RepaintRow(UIListViewGuidItem* row)
{
    // A row outside any view is ignored; otherwise only its rectangle is redrawn.
    if (row != nullptr && row->treeWidget() != nullptr)
        row->treeWidget()->viewport()->update(row->treeWidget()->visualItemRect(row));
}

} // namespace DB_Records
