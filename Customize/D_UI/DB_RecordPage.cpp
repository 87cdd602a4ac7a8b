/*
 * Drives a record page through its states: showing the current row's record, entering a new one,
 * writing it and removing it, while the derived page supplies fields and statements through
 * virtual hooks. LoadRecord ends every selection, write and removal: it sets mRecordGuid,
 * mEditable and what is enabled, then takes the mShownValues snapshot that HasUnacceptedChange
 * compares against. mEditMode is 0 only between slot_new and a successful insert or a new
 * selection.
 */
#include "Customize/D_UI/DB_RecordPage.h"

#include "System/UIListItems.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace DB_Records;

DB_RecordPage::DB_RecordPage(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_Frame(parent, name, flags) {}

DB_RecordPage::~DB_RecordPage() = default;

void DB_RecordPage::ActivatePage() {}

void DB_RecordPage::MakeRecordButtons()
{
    const auto make = [this](const QString& text, const char* name, int width) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(width, 25);
        return button;
    };
    mNewButton = make(tr("&New"), "mNewButton", 60);
    mDeleteButton = make(tr("&Remove"), "mDeleteButton", 60);
    mAcceptButton = make(tr("&Accept"), "mAcceptButton", 80);
}

void DB_RecordPage::Start()
{
    // Both a new current row and a changed selection show the current row.
    connect(mList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { slot_selected(item); });
    connect(mList, &QTreeWidget::itemSelectionChanged, this, [this] { slot_selected(mList->currentItem()); });
    connect(mNewButton, &QPushButton::clicked, this, &DB_RecordPage::slot_new);
    connect(mDeleteButton, &QPushButton::clicked, this, &DB_RecordPage::slot_delete);
    connect(mAcceptButton, &QPushButton::clicked, this, &DB_RecordPage::slot_accept);
    SetEditMode(1);
    LoadRecord();
}

void DB_RecordPage::SetEditMode(int mode)
{
    mEditMode = mode;
    EditModeChanged(mode);
}

void DB_RecordPage::SetEditEnabled(bool enabled)
{
    mDataFrame->setEnabled(enabled);
    mAcceptButton->setEnabled(enabled);
}

// mEditable is cleared first so ShowRecord runs with it false. A row without a GUID keeps the
// previous GUID until ShowRecord sets one, and a record not found clears it. The snapshot is taken
// last, after RecordShown, so values that RecordShown puts into the fields count as unchanged.
void DB_RecordPage::LoadRecord()
{
    mEditable = false;
    bool found = false;
    if (auto* row = dynamic_cast<UIListViewItem*>(mList->currentItem())) {
        if (auto* guidRow = dynamic_cast<UIListViewGuidItem*>(row))
            mRecordGuid = guidRow->GetGuid();
        found = ShowRecord(row);
        mEditable = found && IsUserRecordRow(row);
    }
    if (!found)
        mRecordGuid = QUuid();
    mDeleteButton->setEnabled(found && mEditable);
    SetEditEnabled(found && mEditable);
    RecordShown(found);
    mShownValues = FieldValues({mDataFrame});
}

void DB_RecordPage::slot_selected(QTreeWidgetItem*)
{
    // Choosing a row abandons a new record being entered, and whatever was typed for it is
    // dropped.
    if (mEditMode == 0)
        SetEditMode(1);
    LoadRecord();
}

void DB_RecordPage::slot_new()
{
    // The mode is set first so EditModeChanged sees the new record before the fields are cleared.
    SetEditMode(0);
    mRecordGuid = QUuid();
    // Nothing stored to remove until the new record is written.
    mDeleteButton->setEnabled(false);
    SetEditEnabled(true);
    ClearForNew();
    mShownValues = FieldValues({mDataFrame});
}

bool DB_RecordPage::HasUnacceptedChange() const
{
    // Only where Accept would write: a new record, or the user's own shown.
    if (!(mEditMode == 0 || mEditable) || !mAcceptButton->isEnabled())
        return false;
    return FieldValues({mDataFrame}) != mShownValues;
}

QString DB_RecordPage::UnacceptedRecordName() const
{
    // The name field: the first line of the fields named for it.
    for (const QLineEdit* line : mDataFrame->findChildren<QLineEdit*>())
        if (line->objectName().endsWith(QLatin1String("Name")))
            return line->text().trimmed();
    return QString();
}

bool DB_RecordPage::AcceptChange()
{
    // True only when the fields now match the snapshot: a write ends in LoadRecord, which retakes
    // it, while a refusal in ChoicesMade or a failed insert leaves the typed values differing.
    slot_accept();
    return !HasUnacceptedChange();
}

void DB_RecordPage::slot_accept()
{
    if (!ChoicesMade())
        return;
    if (mEditMode == 0) {
        const QUuid guid = InsertRecord();
        // Nothing written: the user keeps what he typed and may try again.
        if (guid.isNull())
            return;
        RecordsChanged();
        SetEditMode(1);
        ShowInserted(guid);
    } else {
        UpdateRecord();
    }
    LoadRecord();
}

void DB_RecordPage::ShowInserted(const QUuid& guid)
{
    if (ListUpkeep() == Upkeep::Refill)
        FillList();
    mRecordGuid = guid;
    SelectRecordRow(mList, guid);
}

void DB_RecordPage::slot_delete()
{
    // The list follows even when the user said No or the removal failed, and LoadRecord then shows
    // whatever row is current.
    DeleteRecord();
    RecordsChanged();
    if (ListUpkeep() == Upkeep::Refill)
        FillList();
    LoadRecord();
}

bool DB_RecordPage::DeleteRecord()
{
    // Only the user's own record shown can go: a shipped one is read-only.
    if (mRecordGuid.isNull() || !mEditable || !ConfirmDeletion(RecordKind()))
        return false;
    const QList<Sql> statements = DeleteStatements();
    // An empty list goes to ExecuteAll, which runs nothing, commits and gives true.
    if (!(statements.size() == 1 ? Execute(statements.first()) : ExecuteAll(statements)))
        return false;
    RecordRemoved();
    return true;
}

void DB_RecordPage::RecordRemoved()
{
    // Deleting the item removes it from the view, which then has another current row or none.
    if (ListUpkeep() == Upkeep::OwnRows)
        delete mList->currentItem();
}
