/*
 * Runs a record page whose record is linked to records of another kind. The records that can be
 * linked are listed in mFromList and the record's links in mToList, and adding or removing a link
 * writes one row of the link table before both lists are read again. The derived page makes the
 * link lists and calls LayOutLinks, LayOutPage and then Start, which fills everything before the
 * record page connects its list and shows the first record. FillLinks alone decides the greying:
 * each offered row returns to the page's editability, then each linked one is greyed, so nothing
 * is linked twice or while a shipped record is shown.
 */
#include "Customize/D_UI/DB_LinkedRecordPage.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/UIListItems.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/odbc/Odbc.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace DB_Records;

DB_LinkedRecordPage::DB_LinkedRecordPage(QWidget* parent, const char* name, Qt::WindowFlags flags, const QString& recordColumn,
                                         const QString& linkedColumn)
    : DB_RecordPage(parent, name, flags), mRecordColumn(recordColumn), mLinkedColumn(linkedColumn)
{
    setWindowTitle(tr("QFrameForm"));
    setMinimumSize(530, 530);
    resize(530, 530);

    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("mList"));

    MakeRecordButtons();
    mRecordButtons = new QHBoxLayout;
    mRecordButtons->addWidget(mNewButton);
    mRecordButtons->addWidget(mDeleteButton);
    mRecordButtons->addStretch();
    mRecordButtons->addWidget(mAcceptButton);

    mDataFrame = new QFrame(this);
    mDataFrame->setObjectName(QStringLiteral("mDataFrame"));
    TextName = new QLabel(tr("Name:"), mDataFrame);
    TextName->setObjectName(QStringLiteral("TextName"));
    mName = new QLineEdit(mDataFrame);
    mName->setObjectName(QStringLiteral("mName"));
}

DB_LinkedRecordPage::~DB_LinkedRecordPage() = default;

QLabel* DB_LinkedRecordPage::MakeTextCaption(int width)
{
    TextText = new QLabel(tr("Text:"), mDataFrame);
    TextText->setObjectName(QStringLiteral("TextText"));
    TextText->setFixedSize(width, 65);
    TextText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return TextText;
}

QTreeWidget* DB_LinkedRecordPage::MakeLinkList(QWidget* box, const char* name, int width, int height, const QStringList& columns)
{
    auto* list = new QTreeWidget(box);
    list->setObjectName(QString::fromLatin1(name));
    list->setMinimumSize(width, height);
    SetupListView(list, columns);
    return list;
}

// Reads mFromList and mToList, so both must be made by MakeLinkList before this call; the records
// to link get twice the width share of the linked ones, with the two buttons centred vertically
// between them.
void DB_LinkedRecordPage::LayOutLinks(QWidget* box, QPushButton* add, QPushButton* remove)
{
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(remove);
    middle->addStretch();
    auto* links = new QHBoxLayout(box);
    links->addWidget(mFromList, 2);
    links->addLayout(middle);
    links->addWidget(mToList, 1);
}

// The record list takes three shares of height to the link box's two, while the buttons and fields
// keep their own height; Accept is left out of the tab chain set here.
void DB_LinkedRecordPage::LayOutPage(QWidget* links)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList, 3);
    layout->addLayout(mRecordButtons);
    layout->addWidget(mDataFrame);
    layout->addWidget(links, 2);

    setTabOrder(mList, mNewButton);
    setTabOrder(mNewButton, mDeleteButton);
    setTabOrder(mDeleteButton, mName);
}

// The lists are filled before DB_RecordPage::Start, whose LoadRecord sets mRecordGuid and
// mEditable and, through RecordShown, calls FillLinks again for the record actually shown.
void DB_LinkedRecordPage::Start()
{
    FillList();
    FillCombos();
    FillFromList();
    FillLinks();
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* item) { slot_linkSelected(item); });
    ConnectRowChosen(mToList, this, [this](QTreeWidgetItem* item) { slot_linkSelected(item); });
    connect(LinkDeleteButton(), &QPushButton::clicked, this, &DB_LinkedRecordPage::slot_linkDelete);
    connect(LinkAddButton(), &QPushButton::clicked, this, &DB_LinkedRecordPage::slot_linkAdd);
    DB_RecordPage::Start();
}

void DB_LinkedRecordPage::ActivatePage()
{
    // Records of the other kind may have been added or removed on its page.
    FillFromList();
    FillLinks();
}

void DB_LinkedRecordPage::EditModeChanged(int mode)
{
    // The links can be edited only while a stored record is shown; a new one has none.
    LinkBox()->setEnabled(mode == 1);
    if (mode == 0)
        mToList->clear();
}

// Each shown column is found by name in the result, and each row keeps the Guid column's value.
// Sorting is off while rows are appended, so the list is sorted once. On a failed query the rows
// read before the failure stay. Capturing the columns by reference holds because Query calls the
// reader before it returns.
void DB_LinkedRecordPage::FillFromRows(const QString& sql, const QStringList& columns)
{
    mFromList->clear();
    mFromList->setSortingEnabled(false);
    Query({sql, {}}, [this, &columns](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        QList<int> shown;
        for (const QString& column : columns)
            shown << rows->findColumn(column);
        while (rows->next()) {
            QStringList texts;
            for (int column : shown)
                texts << rows->getString(column);
            AddGuidRow(mFromList, rows->getGUID(guid), texts);
        }
    });
    mFromList->setSortingEnabled(true);
    Util::UpdateSelectionStatus(mFromList);
    UpdateLinkButtons();
}

void DB_LinkedRecordPage::FillLinks()
{
    mToList->clear();
    // Every offered row first returns to the page's state, usable while the user's record is shown
    // and greyed otherwise; only rows whose SetItemState gives true are repainted.
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->topLevelItem(i));
        if (row != nullptr && row->SetItemState(mEditable ? 0 : UIItemBase::StateUnusable))
            RepaintRow(row);
    }
    mToList->setSortingEnabled(false);
    // The one bound value is the shown record's GUID; column 1 of each result is the linked
    // record's GUID and column 2 its name.
    Query({LinkedQuery(), {mRecordGuid}}, [this](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid linked = rows->getGUID(1);
            UIListViewGuidItem* row = AddGuidRow(mToList, linked, {rows->getString(2)});
            // With a read-only record the linked rows are greyed too; otherwise the linked
            // record's offered row is greyed so it cannot be added a second time.
            if (!mEditable)
                row->SetItemState(UIItemBase::StateUnusable);
            else if (UIListViewItem* from = Util::GetItemWithGuid(mFromList, linked))
                if (from->SetItemState(UIItemBase::StateUnusable))
                    RepaintRow(dynamic_cast<UIListViewGuidItem*>(from));
        }
    });
    mToList->setSortingEnabled(true);
    Util::UpdateSelectionStatus(mFromList);
    Util::UpdateSelectionStatus(mToList);
    UpdateLinkButtons();
}

void DB_LinkedRecordPage::UpdateLinkButtons()
{
    LinkAddButton()->setEnabled(SelectedRow(mFromList) != nullptr && mEditable);
    LinkDeleteButton()->setEnabled(SelectedRow(mToList) != nullptr && mEditable);
}

void DB_LinkedRecordPage::slot_linkSelected(QTreeWidgetItem*) { UpdateLinkButtons(); }

void DB_LinkedRecordPage::RecordShown(bool) { FillLinks(); }

void DB_LinkedRecordPage::ClearForNew() { mName->clear(); }

// A record of this kind added or removed may be offered in a box of the fields.
void DB_LinkedRecordPage::RecordsChanged() { FillCombos(); }

// Nothing is written for a new record, whose GUID is null, or for a shipped one; the insert's
// result is not checked, and the refill below shows what the link table now holds.
void DB_LinkedRecordPage::slot_linkAdd()
{
    UIListViewGuidItem* row = SelectedRow(mFromList);
    if (row == nullptr || mRecordGuid.isNull() || !mEditable)
        return;
    Execute({QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                 .arg(DDatabase::GetTableName(kTableInfoGodDomain), mRecordColumn, mLinkedColumn),
             {mRecordGuid, row->GetGuid()}});
    // The refill greys exactly the records the database links.
    FillLinks();
    Util::UpdateSelectionStatus(mFromList);
    UpdateLinkButtons();
}

void DB_LinkedRecordPage::slot_linkDelete()
{
    UIListViewGuidItem* row = SelectedRow(mToList);
    if (row == nullptr || mRecordGuid.isNull() || !mEditable)
        return;
    // Both columns must match, so only the link between the shown record and the selected linked
    // record goes.
    Execute({QStringLiteral("DELETE FROM %1 WHERE (%2=?) AND (%3=?);")
                 .arg(DDatabase::GetTableName(kTableInfoGodDomain), mRecordColumn, mLinkedColumn),
             {mRecordGuid, row->GetGuid()}});
    FillLinks();
    Util::UpdateSelectionStatus(mFromList);
    UpdateLinkButtons();
}
