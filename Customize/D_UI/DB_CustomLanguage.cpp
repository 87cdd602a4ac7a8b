#include "Customize/D_UI/DB_CustomLanguage.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/RecordControls.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DLanguageInfo.h"
#include "core/records/DRulesGuids.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

using namespace DB_Records;

namespace {
const QString& Table() { return DDatabase::GetTableName(kTableInfoLanguage); }
} // namespace

DB_CustomLanguage::DB_CustomLanguage(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomLanguageBase(parent, name, flags)
{
    FillList();
    DB_Records::ConnectRecordControls(this);
    mEditMode = 1;
    LoadRecord();
}

DB_CustomLanguage::~DB_CustomLanguage() = default;

void DB_CustomLanguage::ActivatePage() { QApplication::restoreOverrideCursor(); }

void DB_CustomLanguage::FillList()
{
    const QString L = Table();
    const QString S = DDatabase::GetTableName(kTableTypesSet);
    const QString sql = QStringLiteral("SELECT %1.[Guid],%2.Name As Name,SetType,HelpText,%3.Name as SetName FROM %4 "
                                       "INNER JOIN %5 ON %6.Guid = %7.SetType%8")
                            .arg(L, L, S, L, S, S, L, DDatabase::MakeSourceFilter(kTableInfoLanguage, true, FCString()));
    const odbc::ReadTransaction reading(DDatabase::GetConnection());
    mList->clear();
    RowBatch batch(mList);
    Query({sql, {}}, [&batch](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            if (key.isNull())
                continue;
            batch.AddRecord(key, rows->getGUID(set),
                            {Shown(rows->getString(name)), rows->getString(setName), Shown(rows->getString(text))});
        }
    });
    batch.Finish();
    MakeFirstRowCurrent(mList);
}

void DB_CustomLanguage::LoadRecord()
{
    mEditable = false;
    bool read = false;
    if (auto* row = dynamic_cast<UIListViewGuidItem*>(mList->currentItem())) {
        mRecordGuid = row->GetGuid();
        DLanguageInfo info;
        if (DDatabase::GetInfo(kTableInfoLanguage, mRecordGuid, &info)) {
            read = true;
            mName->setText(Shown(info.GetLanguageName()));
            FCString text;
            DDatabase::GetHelpText(kTableInfoLanguage, mRecordGuid, text);
            mHelpText->setPlainText(Shown(text));
            mEditable = DB_Records::IsUserRecordRow(row);
        }
    }
    if (!read)
        mRecordGuid = QUuid();
    mDeleteButton->setEnabled(read && mEditable);
    SetEditEnabled(read && mEditable);
}

void DB_CustomLanguage::SetEditEnabled(bool enabled)
{
    mName->setEnabled(enabled);
    mHelpText->setEnabled(enabled);
    mAcceptButton->setEnabled(enabled);
}

void DB_CustomLanguage::slot_selected(QTreeWidgetItem*)
{
    if (mEditMode == 0)
        mEditMode = 1;
    LoadRecord();
}

void DB_CustomLanguage::slot_new()
{
    mEditMode = 0;
    ClearForNew();
}

void DB_CustomLanguage::ClearForNew()
{
    mRecordGuid = QUuid();
    mName->clear();
    // Nothing to remove until the new language is written.
    mDeleteButton->setEnabled(false);
    SetEditEnabled(true);
}

void DB_CustomLanguage::slot_accept()
{
    if (mEditMode == 0) {
        const QUuid guid = InsertRecord();
        // Nothing written: the user keeps what he typed and may try again.
        if (guid.isNull())
            return;
        mRecordGuid = guid;
        mEditMode = 1;
        FillList();
        mRecordGuid = guid;
        SelectRecordRow(mList, mRecordGuid);
    } else {
        UpdateRecord();
    }
    LoadRecord();
}

QUuid DB_CustomLanguage::InsertRecord()
{
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, HelpText) VALUES (?, ?, ?, ?)").arg(Table());
    if (!Execute({sql, {guid, Stored(mName->text()), kSetUser, Stored(mHelpText->toPlainText())}}))
        return QUuid();
    return guid;
}

void DB_CustomLanguage::UpdateRecord()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        // The Guid keys the row's update.
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT Guid, Name, SetType, HelpText FROM %1 WHERE (Guid=?)").arg(Table()),
            odbc::ResultSet::TYPE_SCROLL_SENSITIVE, odbc::ResultSet::CONCUR_UPDATABLE));
        statement->setGUID(1, mRecordGuid);
        odbc::ResultSet* row = statement->executeQuery();
        if (!row->next())
            return;
        row->updateString(QStringLiteral("Name"), Stored(mName->text()));
        row->updateString(QStringLiteral("HelpText"), Stored(mHelpText->toPlainText()));
        row->updateRow();
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return;
    }
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, Shown(Stored(mName->text())));
        current->setText(2, Shown(Stored(mHelpText->toPlainText())));
    }
}

void DB_CustomLanguage::slot_delete()
{
    DeleteRecord();
    FillList();
    LoadRecord();
}

void DB_CustomLanguage::DeleteRecord()
{
    if (mRecordGuid.isNull() || !ConfirmDeletion())
        return;
    Execute({QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(Table()), {mRecordGuid}});
}
