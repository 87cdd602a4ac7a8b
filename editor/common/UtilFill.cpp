// Util: the fillers of combo boxes, list boxes and list views from the rules database.

#include "editor/common/Util.h"

#include "System/FCAssert.h"
#include "System/FCGuid.h"
#include "editor/common/ComboRows.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/SkillListBoxItem.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCoinInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesStrings.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"
#include "core/rules/DHandBook.h"

#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <memory>

namespace {

// The low 32 bits of a key read as a 64-bit integer.
int Low32(qint64 value) { return int(quint32(quint64(value))); }

// Runs a SELECT on the one connection and hands each row to read; a failure is reported once
// and the rows read so far stay where read put them. False when it failed.
template <class ReadRow> bool UtilFillRunQuery(const QString& sql, ReadRow&& read)
{
    // A connection is fetched on each call; without one no query runs, read is never called and
    // the widget keeps whatever its caller left in it.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return true;
    try {
        // The statement is owned here, so it is released on the normal path and on the exception
        // path. The result set is used only inside read, which runs before the statement goes out
        // of scope.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        // Any std::exception thrown by the query or by read lands in the catch, so rows that read
        // inserted before the throw stay in the widget.
        read(rows);
        return true;
    } catch (const std::exception& error) {
        // The failure is reported through the database once per query, whatever kind of
        // std::exception it was.
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// An empty ordering adds nothing, so rows come in the database's order. An ordering of "Name"
// becomes " ORDER BY Name".
QString OrderBy(const FCString& ordering) { return ordering.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordering; }

// Rows of an Id-keyed fill: the key's low 32 bits as data, the name as text.
void InsertIdRows(QWidget* widget, int kind, odbc::ResultSet* rows, const QString& keyColumn, const QString& textColumn)
{
    // kind must agree with the widget's real class. A list-box kind paired with a tree widget
    // leaves both pointers null, so rows are read but nothing is inserted.
    auto* list = kind == Util::kWidgetListBox ? qobject_cast<QListWidget*>(widget) : nullptr;
    auto* view = kind == Util::kWidgetListView ? qobject_cast<QTreeWidget*>(widget) : nullptr;
    // Both columns are found by name once, before the loop, so the key and the text may be any
    // selected columns.
    const int key = rows->findColumn(keyColumn);
    const int text = rows->findColumn(textColumn);
    while (rows->next()) {
        // The top half of the key is dropped and the rest is read as signed. For example,
        // 0x100000005 gives data 5 and 0xFFFFFFFF gives -1.
        const int data = Low32(rows->getLong(key));
        const QString name = DRecordRow::ShownString(rows, text);
        if (list != nullptr) {
            auto* item = new UIListBoxItem(name);
            list->addItem(item);
            item->SetData(data);
        } else if (view != nullptr) {
            // Constructed with the view as parent, the item appends itself as a top-level row;
            // only column 0 gets text.
            auto* item = new UIListViewItem(view);
            item->setText(0, name);
            item->SetData(data);
        }
    }
}

// The rows of an Id-keyed and of a GUID-keyed fill for a combo box.
void AddIdRows(comborows::Filler& filler, odbc::ResultSet* rows, const QString& keyColumn, const QString& textColumn)
{
    // Rows are appended through the filler; whether the combo was cleared first is up to the
    // filler's user.
    const int key = rows->findColumn(keyColumn);
    const int text = rows->findColumn(textColumn);
    while (rows->next()) {
        const int data = Low32(rows->getLong(key));
        filler.AddData(DRecordRow::ShownString(rows, text), data);
    }
}

// With skipNull, rows whose GUID is null are dropped; without it they enter the combo with a null
// GUID.
void AddGuidRows(comborows::Filler& filler, odbc::ResultSet* rows, const QString& guidColumn, const QString& textColumn,
                 bool skipNull)
{
    const int key = rows->findColumn(guidColumn);
    const int text = rows->findColumn(textColumn);
    while (rows->next()) {
        const QUuid guid = rows->getGUID(key);
        if (skipNull && guid.isNull())
            continue;
        filler.AddGuid(DRecordRow::ShownString(rows, text), guid);
    }
}

// The Id range is on the Id column whatever the key column.
QString IdTableSql(int table, int lowId, int highId, const FCString& keyColumn, const FCString& ordering)
{
    // keyColumn goes in unquoted, so it must be a valid column expression. The filter is given
    // false because the WHERE is already open here; GuidTableSql passes true only when it wrote no
    // WHERE. For example, lowId 10, highId 20, key Id and ordering Name give "SELECT Id, Name FROM
    // <table> WHERE (Id>=10) AND (Id<=20)<filter> ORDER BY Name".
    return QStringLiteral("SELECT %1, Name FROM %2 WHERE (Id>=%3) AND (Id<=%4)%5")
               .arg(keyColumn, DDatabase::GetTableName(table))
               .arg(lowId)
               .arg(highId)
               .arg(DDatabase::MakeSourceFilter(table, false, FCString())) +
           OrderBy(ordering);
}

QString GuidTableSql(int table, const FCString& keyColumn, const FCString& ordering, const FCString& whereText)
{
    QString sql = QStringLiteral("SELECT %1, Name FROM %2").arg(keyColumn, DDatabase::GetTableName(table));
    if (!whereText.isEmpty())
        sql += QStringLiteral(" WHERE ") + whereText;
    // The flag is true only when no WHERE was written above, so the filter learns whether a WHERE
    // clause is already open.
    sql += DDatabase::MakeSourceFilter(table, whereText.isEmpty(), FCString());
    sql += OrderBy(ordering);
    return sql;
}

// A combo box's fill from one query: its rows replaced when clear, else added behind.
template <class AddRows> void FillCombo(QComboBox* combo, bool clear, const QString& sql, AddRows&& add)
{
    // One filler wraps the combo for the whole fill. Finish is still reached when the query fails,
    // because UtilFillRunQuery handles std::exception itself.
    comborows::Filler filler(combo);
    if (clear)
        filler.Clear();
    // The success flag is ignored: after a failure the combo keeps the rows added before the
    // error.
    UtilFillRunQuery(sql, [&](odbc::ResultSet* rows) { add(filler, rows); });
    filler.Finish();
}

} // namespace

// ---- The list box of a combo box ----

QListWidget* Util::ListBox(QComboBox* combo)
{
    // Returns the hidden list box whose model the combo box shows, creating that list box on first
    // use; a null combo gives null.
    if (combo == nullptr)
        return nullptr;
    // After the switch, the combo's model belongs to the list widget, so later calls find the same
    // list here and do not build another.
    if (auto* list = qobject_cast<QListWidget*>(combo->model()->parent()))
        return list;
    // The list stays hidden: the combo box shows its model in its own pop-up.
    auto* list = new QListWidget(combo);
    list->setObjectName(QStringLiteral("listBox"));
    list->hide();
    // Rows held in the combo's own comborows model go through MoveInto. Otherwise each shown row
    // is copied, with its text and its Qt::UserRole data, so existing entries survive the model
    // switch.
    if (QStandardItemModel* own = comborows::OwnRows(combo)) {
        comborows::MoveInto(own, list);
        // Kept, not deleted with the combo box's model change: a fill or a sort may be running
        // on it when a slot asks for the list box.
        own->setParent(list);
    } else {
        for (int i = 0; i < combo->count(); ++i) {
            auto* item = new QListWidgetItem(combo->itemText(i), list);
            item->setData(Qt::UserRole, combo->itemData(i));
        }
    }
    // The current index is read before setModel and put back afterwards, but only if it still
    // names a row.
    const int current = combo->currentIndex();
    combo->setModel(list->model());
    if (current >= 0 && current < combo->count())
        combo->setCurrentIndex(current);
    return list;
}

// ---- Id-keyed table fillers ----

void Util::FillComboBoxWithTable(QComboBox* combo, int table, int lowId, int highId, const FCString& ordering)
{
    if (combo == nullptr)
        return;
    // Unlike IdTableSql, this query selects the fixed, bracketed Id and Name columns and reads
    // them by those names. The data of each row is the low 32 bits of its Id.
    const QString sql = QStringLiteral("SELECT [Id],[Name] FROM %1 WHERE (Id>=%2) AND (Id<=%3)%4")
                            .arg(DDatabase::GetTableName(table))
                            .arg(lowId)
                            .arg(highId)
                            .arg(DDatabase::MakeSourceFilter(table, false, FCString())) +
                        OrderBy(ordering);
    // clear is true, so the combo's old rows are replaced.
    FillCombo(combo, true, sql, [](comborows::Filler& filler, odbc::ResultSet* rows) {
        AddIdRows(filler, rows, QStringLiteral("Id"), QStringLiteral("Name"));
    });
}

void Util::FillComboWithTable(QComboBox* combo, int table, int lowId, int highId, const FCString& keyColumn,
                              const FCString& ordering)
{
    if (combo == nullptr)
        return;
    // Each row's data is the low 32 bits of keyColumn and its text is read from NAME; the Id range
    // always applies to the Id column.
    FillCombo(combo, true, IdTableSql(table, lowId, highId, keyColumn, ordering),
              [&keyColumn](comborows::Filler& filler, odbc::ResultSet* rows) {
                  AddIdRows(filler, rows, keyColumn, QStringLiteral("NAME"));
              });
}

void Util::AddTableToCombo(QComboBox* combo, int table, int lowId, int highId, const FCString& keyColumn,
                           const FCString& ordering)
{
    if (combo == nullptr)
        return;
    // This is the same query and reader as FillComboWithTable, but clear is false, so rows go
    // after those already in the combo. Calling it twice for one range shows the range twice.
    FillCombo(combo, false, IdTableSql(table, lowId, highId, keyColumn, ordering),
              [&keyColumn](comborows::Filler& filler, odbc::ResultSet* rows) {
                  AddIdRows(filler, rows, keyColumn, QStringLiteral("NAME"));
              });
}

void Util::FillListBoxWithTable(QListWidget* list, int table, int lowId, int highId, const FCString& keyColumn,
                                const FCString& ordering)
{
    if (list == nullptr)
        return;
    // The list is cleared here because FillWidgetWithTable only appends.
    list->clear();
    FillWidgetWithTable(list, kWidgetListBox, table, lowId, highId, keyColumn, ordering);
}

void Util::FillListViewWithTable(QTreeWidget* view, int table, int lowId, int highId, const FCString& keyColumn)
{
    if (view == nullptr)
        return;
    view->clear();
    // With no ordering, rows appear in the order the database returns them.
    FillWidgetWithTable(view, kWidgetListView, table, lowId, highId, keyColumn, FCString());
}

void Util::FillWidgetWithTable(QWidget* widget, int kind, int table, int lowId, int highId, const FCString& keyColumn,
                               const FCString& ordering)
{
    // Both Id-keyed widget fillers meet here. The widget is not cleared, and kind must match its
    // class as InsertIdRows requires.
    const QString sql = IdTableSql(table, lowId, highId, keyColumn, ordering);
    UtilFillRunQuery(sql, [&](odbc::ResultSet* rows) { InsertIdRows(widget, kind, rows, keyColumn, QStringLiteral("NAME")); });
}

// ---- GUID-keyed table fillers ----

void Util::FillComboBoxWithGuidTable(QComboBox* combo, int table, bool skipNull)
{
    if (combo == nullptr)
        return;
    // Names sort without regard to case: the Name columns are NOCASE.
    const QString sql = QStringLiteral("SELECT [Guid],[Name] FROM %1%2 ORDER BY [Name]")
                            .arg(DDatabase::GetTableName(table), DDatabase::MakeSourceFilter(table, true, FCString()));
    // Rows are read by Guid and Name; null GUIDs enter only when skipNull is false.
    FillCombo(combo, true, sql, [skipNull](comborows::Filler& filler, odbc::ResultSet* rows) {
        AddGuidRows(filler, rows, QStringLiteral("Guid"), QStringLiteral("Name"), skipNull);
    });
}

void Util::FillComboWithGuidTable(QComboBox* combo, int table, bool skipNull, const FCString& keyColumn, const FCString& ordering)
{
    if (combo == nullptr)
        return;
    // With empty where text, every row of the table that passes the source filter is selected.
    FillCombo(combo, true, GuidTableSql(table, keyColumn, ordering, FCString()),
              [&keyColumn, skipNull](comborows::Filler& filler, odbc::ResultSet* rows) {
                  AddGuidRows(filler, rows, keyColumn, QStringLiteral("NAME"), skipNull);
              });
}

void Util::AddGuidTableToCombo(QComboBox* combo, int table, const FCString& keyColumn, const FCString& ordering)
{
    if (combo == nullptr)
        return;
    // It appends without clearing and always drops null GUIDs, whereas FillComboWithGuidTable lets
    // the caller choose both.
    FillCombo(combo, false, GuidTableSql(table, keyColumn, ordering, FCString()),
              [&keyColumn](comborows::Filler& filler, odbc::ResultSet* rows) {
                  AddGuidRows(filler, rows, keyColumn, QStringLiteral("NAME"), true);
              });
}

void Util::FillListBoxWithGuidTable(QListWidget* list, int table, const FCString& keyColumn, const FCString& ordering)
{
    if (list == nullptr)
        return;
    list->clear();
    // Null GUIDs are skipped and no extra WHERE text is added.
    FillWidgetWithGuidTable(list, kWidgetListBox, table, true, keyColumn, ordering, FCString());
}

void Util::FillListViewWithGuidTable(QTreeWidget* view, int table, const FCString& keyColumn)
{
    if (view == nullptr)
        return;
    view->clear();
    FillWidgetWithGuidTable(view, kWidgetListView, table, true, keyColumn, FCString(), FCString());
}

void Util::FillWidgetWithGuidTable(QWidget* widget, int kind, int table, bool skipNull, const FCString& keyColumn,
                                   const FCString& ordering, const FCString& whereText)
{
    // Builds the SQL and hands it to the query overload, which does all the reading.
    FillWidgetWithGuidTable(widget, kind, FCString(GuidTableSql(table, keyColumn, ordering, whereText)), skipNull, keyColumn);
}

void Util::FillWidgetWithGuidTable(QWidget* widget, int kind, FCString query, bool skipNull, const FCString& keyColumn)
{
    // As in InsertIdRows, kind picks the widget class, and a mismatch reads rows but inserts none.
    auto* list = kind == kWidgetListBox ? qobject_cast<QListWidget*>(widget) : nullptr;
    auto* view = kind == kWidgetListView ? qobject_cast<QTreeWidget*>(widget) : nullptr;
    UtilFillRunQuery(query, [&](odbc::ResultSet* rows) {
        const int key = rows->findColumn(keyColumn);
        // The text column is fixed as NAME, so any query passed to this overload must select a
        // column by that name as well as keyColumn.
        const int text = rows->findColumn(QStringLiteral("NAME"));
        while (rows->next()) {
            const QUuid guid = rows->getGUID(key);
            const QString name = DRecordRow::ShownString(rows, text);
            if (skipNull && guid.isNull())
                continue;
            if (list != nullptr) {
                auto* item = new UIListBoxGuidItem(name);
                list->addItem(item);
                item->SetGuid(guid);
            } else if (view != nullptr) {
                auto* item = new UIListViewGuidItem(view);
                item->setText(0, name);
                item->SetGuid(guid);
            }
        }
    });
}

void Util::FillListViewWithGuidTableAndSet(QTreeWidget* view, int table, const FCString& keyColumn)
{
    if (view == nullptr)
        return;
    view->clear();
    // Only rows of t whose SetType equals the Guid of a row in s appear, since the two tables are
    // joined on that match.
    const QString t = DDatabase::GetTableName(table);
    const QString s = DDatabase::GetTableName(193);
    // Both tables have a Name column, so the second is renamed SetName to be found apart from the
    // first. Sorting uses the first table's Name.
    const QString sql = QStringLiteral("SELECT %1.[%2],%1.[Name],%3.[Name] AS SetName FROM %1,%3 WHERE "
                                       "(%1.[SetType]=%3.[Guid])%4 ORDER BY %1.[Name]")
                            .arg(t, keyColumn, s, DDatabase::MakeSourceFilter(table, false, FCString()));
    // This method runs its own query instead of UtilFillRunQuery so that it can log the error text
    // before reporting it.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        const int key = rows->findColumn(keyColumn);
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        while (rows->next()) {
            const QUuid guid = rows->getGUID(key);
            if (guid.isNull())
                continue;
            auto* item = new UIListViewGuidItem(view);
            item->setText(0, DRecordRow::ShownString(rows, name));
            // Column 1 gets the joined name exactly as returned, while column 0 goes through
            // ShownString.
            item->setText(1, rows->getString(setName));
            item->SetGuid(guid);
        }
    } catch (const std::exception& error) {
        // An odbc::SQLException supplies its own message; any other std::exception supplies
        // what(), decoded in the local 8-bit encoding.
        const auto* sqlError = dynamic_cast<const odbc::SQLException*>(&error);
        const QString text = sqlError != nullptr ? sqlError->getMessage() : QString::fromLocal8Bit(error.what());
        FCDebugWrite("%s", text.toLocal8Bit().constData());
        DDatabase::ReportQueryFailed(error);
    }
}

// ---- Query fillers ----

void Util::FillComboBoxWithGuidQuery(QComboBox* combo, const FCString& query, bool skipNull, const FCString& textColumn,
                                     const FCString& guidColumn)
{
    if (combo == nullptr)
        return;
    // The caller's query must select guidColumn and textColumn. The combo is cleared first, so it
    // shows only this query's rows.
    FillCombo(combo, true, query, [&](comborows::Filler& filler, odbc::ResultSet* rows) {
        AddGuidRows(filler, rows, guidColumn, textColumn, skipNull);
    });
}

void Util::FillListViewWithGuidQuery(QTreeWidget* view, const FCString& query, bool skipNull, const FCString& textColumn)
{
    if (view == nullptr)
        return;
    view->clear();
    UtilFillRunQuery(query, [&](odbc::ResultSet* rows) {
        // The key column is fixed as Guid, while the text column is the caller's choice.
        const int key = rows->findColumn(QStringLiteral("Guid"));
        const int text = rows->findColumn(textColumn);
        while (rows->next()) {
            const QUuid guid = rows->getGUID(key);
            if (skipNull && guid.isNull())
                continue;
            auto* item = new UIListViewGuidItem(view);
            item->setText(0, DRecordRow::ShownString(rows, text));
            item->SetGuid(guid);
        }
    });
}

// ---- Rules fillers ----

void Util::InsertGuidRow(QComboBox* combo, int index, const QString& text, const QUuid& guid)
{
    if (combo == nullptr)
        return;
    // A combo box with its own comborows model takes the row there. Only otherwise does the row go
    // to the hidden list box, which ListBox creates if it is missing.
    if (QStandardItemModel* own = comborows::OwnRows(combo)) {
        comborows::InsertGuid(own, index, text, guid);
        return;
    }
    auto* row = new UIListBoxGuidItem(text);
    row->SetGuid(guid);
    ListBox(combo)->insertItem(index, row);
}

// Clears through a temporary filler, the same way the fill helpers clear.
void Util::ClearRows(QComboBox* combo) { comborows::Filler(combo).Clear(); }

void Util::SortRows(QComboBox* combo)
{
    // Sorts whichever holds the rows: the combo's own model by column 0, or else the list box,
    // which ListBox may create at this point.
    if (QStandardItemModel* own = comborows::OwnRows(combo))
        own->sort(0, Qt::AscendingOrder);
    else if (QListWidget* list = ListBox(combo))
        list->sortItems(Qt::AscendingOrder);
}

void Util::FillComboWithRange(QComboBox* combo, int first, int last)
{
    if (combo == nullptr)
        return;
    comborows::Filler filler(combo);
    filler.Clear();
    // The counter is 64-bit, so a last of INT_MAX ends the loop instead of overflowing. A first
    // greater than last leaves the combo empty. For example, 1 to 3 gives rows "1", "2" and "3"
    // with data 1, 2 and 3.
    for (qint64 number = first; number <= last; ++number)
        filler.AddData(QString::number(number), int(number));
    filler.Finish();
}

void Util::FillComboWithCoins(QComboBox* combo)
{
    if (combo == nullptr)
        return;
    comborows::Filler filler(combo);
    // Nothing is cleared, so coin rows follow whatever the combo holds. Each type from kCoinCopper
    // to kCoinPlatinum that has coin info becomes a row: its short name as text and the type as
    // data.
    for (int type = kCoinCopper; type <= kCoinPlatinum; ++type) {
        if (DCoinInfo* coin = DDatabase::GetCoinInfo(type))
            filler.AddData(coin->GetShortName(), type);
    }
    filler.Finish();
}

void Util::FillComboWithSpellCasters(QComboBox* combo, int spellLevel)
{
    if (combo == nullptr)
        return;
    // The caster rows go into the list box from ListBox, which is created if needed and emptied
    // first.
    QListWidget* list = ListBox(combo);
    list->clear();
    // The class map is initialised before the walk; GetNextClass starts from a null object and
    // advances it on each call.
    Class::InitClassMap();
    FCObject* object = nullptr;
    while (Class::GetNextClass(&object)) {
        auto* info = dynamic_cast<DClassInfo*>(object);
        if (info == nullptr || !info->GetIsSpellCaster())
            continue;
        // A negative spellLevel admits every spell-casting class. Otherwise a class appears only
        // when DHandBook gives it a minimum caster level of at least 1 for that spell level.
        const int casterLevel = spellLevel < 0 ? 1 : DHandBook::GetMinCasterLevel(info->GetClassGuid(), spellLevel);
        if (casterLevel < 1)
            continue;
        auto* item = new UIListBoxGuidItem(info->GetClassFullName());
        list->addItem(item);
        item->SetGuid(info->GetClassGuid());
    }
    // Sorting after the walk orders the rows by full class name, whatever order the class map
    // uses.
    list->sortItems(Qt::AscendingOrder);
}

void Util::FillListViewWithSpells(QTreeWidget* view, const QUuid& classGuid, int spellLevel)
{
    if (view == nullptr)
        return;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement;
        std::unique_ptr<odbc::ResultSet> owned;
        odbc::ResultSet* rows = nullptr;
        // With no level and no class, every row of one table is listed with level 0. A null class
        // with a level of 0 or more still goes to the prepared statement.
        if (spellLevel < 0 && classGuid.isNull()) {
            statement.reset(connection->createStatement());
            rows =
                statement->executeQuery(QStringLiteral("SELECT [Guid], Name, 0 as [Level] FROM %1%2")
                                            .arg(DDatabase::GetTableName(30), DDatabase::MakeSourceFilter(30, true, FCString())));
        } else {
            // The prepared statements stay with the database; their result set is ours.
            odbc::PreparedStatement* prepared = spellLevel < 0 ? DDatabase::GetSpellsForClassStmt()
                                                               : DDatabase::GetSpellsForClassLevelStmt();
            if (prepared == nullptr)
                return;
            // Parameter 1 is the class GUID. Parameter 2, the level, is bound only when the level
            // statement was chosen.
            prepared->setGUID(1, classGuid);
            if (spellLevel >= 0)
                prepared->setInt(2, spellLevel);
            rows = prepared->executeQuery();
            // Only this path hands the result set to owned.
            owned.reset(rows);
        }
        const int guidColumn = rows->findColumn(QStringLiteral("Guid"));
        const int nameColumn = rows->findColumn(QStringLiteral("Name"));
        const int levelColumn = rows->findColumn(QStringLiteral("Level"));
        while (rows->next()) {
            const QUuid guid = rows->getGUID(guidColumn);
            // Rows with a null GUID are skipped on both paths.
            if (guid.isNull())
                continue;
            auto* item = new SpellItem(view);
            item->setText(0, DRecordRow::ShownString(rows, nameColumn));
            // On the unfiltered path the Level column is the constant 0.
            item->SetSpellLevel(rows->getInt(levelColumn));
            item->SetGuid(guid);
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

void Util::FillListWithWondrousSubItems(QTreeWidget* view, const QUuid& wondrousItem)
{
    if (view == nullptr)
        return;
    // The item GUID is written as SQL text by toODBCString and compared with the Id column.
    const QString sql = QStringLiteral("SELECT Id, SubId, Name FROM %1 WHERE (Id=%2)")
                            .arg(DDatabase::GetTableName(81), toODBCString(wondrousItem));
    UtilFillRunQuery(sql, [&](odbc::ResultSet* rows) {
        const int subId = rows->findColumn(QStringLiteral("SubId"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        while (rows->next()) {
            // SubId is stored three times: as the item's data, as its target long, and, next to
            // the name, as part of its target.
            const int sub = rows->getInt(subId);
            const QString text = rows->getString(name);
            auto* item = new TargetDataItem(view);
            item->setText(0, text);
            item->SetData(sub);
            item->SetTargetLong(sub);
            item->SetTargetString(text);
        }
    });
}

void Util::FillComboWithClasses(QComboBox* combo, DCreatureClassType classType)
{
    if (combo == nullptr)
        return;
    // The class type is written into the SQL as its integer value.
    const QString sql = QStringLiteral("SELECT Guid, Name FROM %1 WHERE (ClassType=%2)%3")
                            .arg(DDatabase::GetTableName(209))
                            .arg(int(classType))
                            .arg(DDatabase::MakeSourceFilter(209, false, FCString()));
    FillCombo(combo, true, sql, [](comborows::Filler& filler, odbc::ResultSet* rows) {
        // skipNull is false, so classes with a null Guid still appear.
        AddGuidRows(filler, rows, QStringLiteral("Guid"), QStringLiteral("Name"), false);
    });
}

void Util::FillComboWithDieMatching(QComboBox* combo, const FCString& className)
{
    if (combo == nullptr)
        return;
    // Every racial class row is fetched, and the name is matched in C++ by exact string comparison
    // with className rather than in SQL.
    const QString sql = QStringLiteral("SELECT Guid, Name, DieId FROM %1 WHERE (ClassType=%2)%3")
                            .arg(DDatabase::GetTableName(209))
                            .arg(int(kClassTypeRacial))
                            .arg(DDatabase::MakeSourceFilter(209, false, FCString()));
    FillCombo(combo, true, sql, [&className](comborows::Filler& filler, odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int die = rows->findColumn(QStringLiteral("DieId"));
        while (rows->next()) {
            if (rows->getString(name) != className)
                continue;
            // The shown text is the die built from DieId, not the class name. The GUIDs here are
            // not checked for null.
            filler.AddGuid(DHandBook::BuildDieTypeString(rows->getInt(die)), rows->getGUID(guid));
        }
    });
}

// Returns the Name of the row whose Id is familyId. With no connection, no such row or a failed
// query, it returns empty text, and the failure is not reported.
FCString Util::GetRacialFamilyName(int familyId)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return FCString();
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(
            QStringLiteral("SELECT Name FROM %1 WHERE (Id=%2)").arg(DDatabase::GetTableName(177)).arg(familyId));
        // Only the first matching row is used.
        if (rows->next())
            return FCString(rows->getString(QStringLiteral("Name")));
    } catch (const std::exception&) {
        // A missing family name shows as an empty text.
    }
    return FCString();
}

// ---- Skills ----

void Util::AddSkillItems(QTreeWidget* view, int columnMode) { AddSkillItems(view, nullptr, nullptr, columnMode); }

void Util::AddSkillItems(QTreeWidget* view, DFeatInfo* feat, int columnMode) { AddSkillItems(view, nullptr, feat, columnMode); }

// Takes a parent item instead of a view, so the skill rows become that item's children.
void Util::AddSkillItems(QTreeWidgetItem* parent, DFeatInfo* feat, int columnMode)
{
    AddSkillItems(nullptr, parent, feat, columnMode);
}

void Util::AddSkillItems(QTreeWidget* view, QTreeWidgetItem* parent, DFeatInfo* feat, int columnMode)
{
    // Exactly one of view and parent must be given; if both or neither are given, nothing is
    // added.
    if ((view == nullptr) == (parent == nullptr))
        return;
    // The skills list is initialised before NextObjectInList walks it from a null object.
    DDatabase::InitializeListOfType(DDatabase::kListSkills);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(DDatabase::kListSkills, &object)) {
        auto* skill = dynamic_cast<DSkillInfo*>(object);
        // Objects that are not skills, and skills without a GUID, are skipped.
        if (skill == nullptr || skill->GetSkillGuid().isNull())
            continue;
        AddSkillItem(view, parent, skill, feat, columnMode);
    }
}

void Util::AddSkillItem(QTreeWidget* view, QTreeWidgetItem* parent, DSkillInfo* skill, DFeatInfo* feat, int columnMode)
{
    if (skill == nullptr || (view == nullptr && parent == nullptr))
        return;
    // row is the common base that receives column text. Exactly one of skillRow and featRow holds
    // the specific type for the setters that need it.
    UIListViewItem* row = nullptr;
    SkillItem* skillRow = nullptr;
    FeatItem* featRow = nullptr;
    if (feat == nullptr) {
        // When both view and parent are given, the row goes into view.
        skillRow = view != nullptr ? new SkillItem(view) : new SkillItem(parent);
        skillRow->SetSkillGuid(skill->GetSkillGuid());
        row = skillRow;
    } else {
        featRow = view != nullptr ? new FeatItem(view) : new FeatItem(parent);
        featRow->SetFeatInfo(feat);
        // A feat row keeps the feat and targets the skill by its GUID.
        featRow->SetTargetGuid(skill->GetSkillGuid());
        row = featRow;
    }
    row->setText(0, skill->GetSkillName());
    if (feat == nullptr) {
        // The shifted mode moves the ability and untrained columns one place right. By default
        // they are columns 1 and 2; shifted, they are 2 and 3.
        const int column = columnMode == kSkillColumnsShifted ? 2 : 1;
        const int ability = skill->GetAbilityModId();
        // An ability id outside 0 to kAbilityCount-1 leaves its column empty, but the untrained
        // column is still written.
        if (ability >= 0 && ability < kAbilityCount)
            row->setText(column, QLatin1String(gModStrings[ability]));
        row->setText(column + 1, QLatin1String(gYesNoStrings[skill->GetUseUntrained() ? 1 : 0]));
    }
    // A multi-type skill becomes a header, with its sub-skills added as children under row.
    if (skill->GetIsMultiType()) {
        if (skillRow != nullptr)
            skillRow->SetIsMultiSkillHeader(true);
        else
            featRow->SetHeader(true);
        AddSubSkillsToItem(row, skill, feat);
    }
}

namespace {

// Query 10: the sub-skills of a skill in the loaded source sets.
QString SubSkillQuery(const DSkillInfo* skill)
{
    // Selects the rows of the sub-skill table whose Guid is the skill's GUID, limited by the
    // source filter; DSubSkillInfo::SetData reads every column.
    return QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)%3")
        .arg(DDatabase::GetTableName(11), toODBCString(skill->GetSkillGuid()),
             DDatabase::MakeSourceFilter(11, false, FCString()));
}

} // namespace

void Util::AddSubSkillsToItem(QTreeWidgetItem* skillRow, DSkillInfo* skill, DFeatInfo* feat)
{
    if (skillRow == nullptr || skill == nullptr)
        return;
    // Each sub-skill row becomes a child of skillRow. One DSubSkillInfo is reused, and SetData
    // replaces its contents on every row.
    UtilFillRunQuery(SubSkillQuery(skill), [&](odbc::ResultSet* rows) {
        DSubSkillInfo sub;
        while (rows->next()) {
            sub.SetData(rows);
            UIListViewItem* row = nullptr;
            if (feat == nullptr) {
                auto* item = new SkillItem(skillRow);
                item->SetSkillGuid(sub.GetSkillGuid());
                item->SetSubSkillGuid(sub.GetSubSkillGuid());
                row = item;
            } else {
                auto* item = new FeatItem(skillRow);
                item->SetFeatInfo(feat);
                // A feat child targets the parent skill's GUID and carries the sub-skill GUID
                // separately. A skill child takes its skill GUID from the sub-skill row instead.
                item->SetTargetGuid(skill->GetSkillGuid());
                item->SetSubGuid(sub.GetSubSkillGuid());
                row = item;
            }
            row->setText(0, sub.GetSubSkillName());
        }
    });
}

// The list is flat: a multi-type skill gets no row of its own, only one row per sub-skill.
void Util::AddSkillItems(QListWidget* list)
{
    if (list == nullptr)
        return;
    DDatabase::InitializeListOfType(DDatabase::kListSkills);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(DDatabase::kListSkills, &object)) {
        auto* skill = dynamic_cast<DSkillInfo*>(object);
        if (skill == nullptr || skill->GetSkillGuid().isNull())
            continue;
        if (skill->GetIsMultiType()) {
            AddSubSkillItems(list, skill);
            continue;
        }
        auto* item = new SkillListBoxItem(skill->GetSkillName());
        list->addItem(item);
        item->SetSkillGuid(skill->GetSkillGuid());
    }
}

void Util::AddSubSkillItems(QListWidget* list, DSkillInfo* skill)
{
    if (list == nullptr || skill == nullptr)
        return;
    UtilFillRunQuery(SubSkillQuery(skill), [&](odbc::ResultSet* rows) {
        DSubSkillInfo sub;
        while (rows->next()) {
            sub.SetData(rows);
            // The text joins the two names. For example, a skill X with a sub-skill Y shows "X:
            // Y".
            auto* item = new SkillListBoxItem(skill->GetSkillName() + QStringLiteral(": ") + sub.GetSubSkillName());
            list->addItem(item);
            item->SetSkillGuid(sub.GetSkillGuid());
            item->SetSubSkillGuid(sub.GetSubSkillGuid());
        }
    });
}
