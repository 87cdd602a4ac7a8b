#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_Frame.h"
#include "Customize/D_UI/DB_Records.h"

#include <QList>
#include <QUuid>

class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class UIListViewItem;

// A record page: the list of records over New, Remove and Accept, and the fields of the record
// shown. The user's own records can be changed and removed; shipped ones are shown read-only.
// The page supplies the fields and the statements through the hooks below; the order of the
// steps (show, start a new record, write, remove, what is enabled when) is kept here.
class VALTOR_CUSTOMIZE_EXPORT DB_RecordPage : public DB_Frame
{
    Q_OBJECT

public:
    ~DB_RecordPage() override;

    // Most record pages have nothing to refill when shown again.
    void ActivatePage() override;

    const QUuid& GetRecordGuid() const { return mRecordGuid; }
    // 0 while a new record is entered, 1 while a stored one is shown.
    int GetEditMode() const { return mEditMode; }

    bool HasUnacceptedChange() const override;
    QString UnacceptedRecordName() const override;
    bool AcceptChange() override;
    // The record shown is the user's own.
    bool GetEditable() const { return mEditable; }

    // Made by the page's form.
    QTreeWidget* mList = nullptr;
    QPushButton* mNewButton = nullptr;
    QPushButton* mDeleteButton = nullptr;
    QPushButton* mAcceptButton = nullptr;
    // The fields, enabled while the record shown can be changed.
    QFrame* mDataFrame = nullptr;

public slots:
    void slot_new();
    void slot_delete();
    void slot_accept();
    void slot_selected(QTreeWidgetItem* item);

protected:
    // How the list follows a write: read again, or the page adds the new record's row itself
    // (in InsertRecord) and a removed record's row goes.
    enum class Upkeep { Refill, OwnRows };

    explicit DB_RecordPage(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // New, Remove and Accept, named, 60, 60 and 80 pixels wide and 25 high; for the form.
    void MakeRecordButtons();
    // The list and buttons connected and the first record shown; called by the page once its
    // lists and boxes are filled.
    void Start();
    void SetEditMode(int mode);
    // Shows the current row's record, or none, and enables what the user may change.
    void LoadRecord();
    // Asks, then removes the user's record shown; false when nothing was removed.
    bool DeleteRecord();

    virtual Upkeep ListUpkeep() const { return Upkeep::Refill; }
    virtual void FillList() = 0;
    // Shows the stored record of the row; the row's GUID is the record's by then (a row without
    // one sets it here). False when the record cannot be read.
    virtual bool ShowRecord(UIListViewItem* row) = 0;
    // After a record or none was shown and the buttons set: what follows the record.
    virtual void RecordShown(bool /*found*/) {}
    // The fields of a new record; the buttons are set by then.
    virtual void ClearForNew() = 0;
    // False, after saying why, when the fields cannot be written.
    virtual bool ChoicesMade() { return true; }
    // The new record's GUID; null when nothing was written.
    virtual QUuid InsertRecord() = 0;
    virtual void UpdateRecord() = 0;
    // The kind of the page's records, for what the removal question says documents lose.
    virtual DRecordKind RecordKind() const = 0;
    // What removes the record shown: one statement alone, several as one transaction.
    virtual QList<DB_Records::Sql> DeleteStatements() const = 0;
    // After a removal was written: with OwnRows the current row goes.
    virtual void RecordRemoved();
    // After a record was added or a removal tried, before the list follows: what the program
    // keeps read from the table is read again.
    virtual void RecordsChanged() {}
    // After a record was added: it is the page's record and the list's current row.
    virtual void ShowInserted(const QUuid& guid);
    virtual void EditModeChanged(int /*mode*/) {}
    virtual void SetEditEnabled(bool enabled);

    QUuid mRecordGuid;
    int mEditMode = 1;
    bool mEditable = false;

private:
    // The fields as the record or the new one was shown.
    QStringList mShownValues;
};
