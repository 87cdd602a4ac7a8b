/*
 * Backs the languages page. The list comes from the language table joined with the set table
 * inside one read transaction and is filled through a RowBatch. A shown record is read with
 * DDatabase::GetInfo and GetHelpText. Inserts are stamped with the user set, and updates write
 * name and help text through UpdateChanged. SetEditEnabled switches the fields one by one.
 */
#include "Customize/D_UI/DB_CustomLanguage.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DLanguageInfo.h"
#include "core/records/DRulesGuids.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

using namespace DB_Records;

namespace {
const QString& Table() { return DDatabase::GetTableName(kTableInfoLanguage); }
} // namespace

DB_CustomLanguage::DB_CustomLanguage(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomLanguageBase(parent, name, flags)
{
    FillList();
    Start();
}

DB_CustomLanguage::~DB_CustomLanguage() = default;

void DB_CustomLanguage::FillList()
{
    const QString L = Table();
    const QString S = DDatabase::GetTableName(kTableTypesSet);
    // Eight args fill %1 to %8: L stands for the language table and S for the set table. The
    // source filter is %8, appended directly after the join condition.
    const QString sql = QStringLiteral("SELECT %1.[Guid],%2.Name As Name,SetType,HelpText,%3.Name as SetName FROM %4 "
                                       "INNER JOIN %5 ON %6.Guid = %7.SetType%8")
                            .arg(L, L, S, L, S, S, L, DDatabase::MakeSourceFilter(kTableInfoLanguage, true, FCString()));
    // The read transaction is held from before the clear until FillList returns, so it spans the
    // whole query.
    const odbc::ReadTransaction reading(DDatabase::GetConnection());
    mList->clear();
    RowBatch batch(mList);
    Query({sql, {}}, [&batch](odbc::ResultSet* rows) {
        // Column positions are looked up once by name, before the row loop.
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            if (key.isNull())
                continue;
            // The row's set Guid is passed beside its three texts: name, set name and help text.
            batch.AddRecord(key, rows->getGUID(set),
                            {Shown(rows->getString(name)), rows->getString(setName), Shown(rows->getString(text))});
        }
    });
    batch.Finish();
    MakeFirstRowCurrent(mList);
}

bool DB_CustomLanguage::ShowRecord(UIListViewItem*)
{
    DLanguageInfo info;
    // With no info for mRecordGuid, it returns false and the widgets are left untouched.
    if (!DDatabase::GetInfo(kTableInfoLanguage, mRecordGuid, &info))
        return false;
    mName->setText(Shown(info.GetLanguageName()));
    FCString text;
    DDatabase::GetHelpText(kTableInfoLanguage, mRecordGuid, text);
    mHelpText->setPlainText(Shown(text));
    return true;
}

void DB_CustomLanguage::SetEditEnabled(bool enabled)
{
    // The two fields and Accept are switched together; the frame itself is not touched here.
    mName->setEnabled(enabled);
    mHelpText->setEnabled(enabled);
    mAcceptButton->setEnabled(enabled);
}

void DB_CustomLanguage::ClearForNew() { mName->clear(); }

QUuid DB_CustomLanguage::InsertRecord()
{
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, HelpText) VALUES (?, ?, ?, ?)").arg(Table());
    // SetType is always kSetUser for a new language.
    if (!Execute({sql, {guid, Stored(mName->text()), kSetUser, Stored(mHelpText->toPlainText())}}))
        return QUuid();
    return guid;
}

void DB_CustomLanguage::UpdateRecord()
{
    // Nothing follows a record that is gone or could not be written.
    if (UpdateChanged(Table(), mRecordGuid,
                      {{QStringLiteral("Name"), Stored(mName->text())},
                       {QStringLiteral("HelpText"), Stored(mHelpText->toPlainText())}}) != UpdateResult::Written)
        return;
    // Columns 0 and 2, name and text, are patched in place; the set column stays.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, Shown(Stored(mName->text())));
        current->setText(2, Shown(Stored(mHelpText->toPlainText())));
    }
}

QList<Sql> DB_CustomLanguage::DeleteStatements() const
{
    // A single statement deletes the shown language by its Guid.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(Table()), {mRecordGuid}}};
}
