#include "editor/common/ComboRows.h"

#include "editor/common/Util.h"

#include "System/UIListItems.h"

#include <QComboBox>
#include <QListWidget>
#include <QStandardItemModel>

#include <algorithm>

namespace comborows {

namespace {

// Roles no caller of a combo box uses: which list-box row a row stands for, its data, its GUID.
constexpr int kKindRole = Qt::UserRole + 0x5100;
constexpr int kDataRole = kKindRole + 1;
constexpr int kGuidRole = kKindRole + 2;
enum Kind { kPlainRow = 0, kDataRow = 1, kGuidRow = 2 };

int KindOf(const QStandardItem* item) { return item != nullptr ? item->data(kKindRole).toInt() : kPlainRow; }

QStandardItem* NewRow(const QString& text, int kind, int data)
{
    auto* item = new QStandardItem(text);
    item->setData(kind, kKindRole);
    item->setData(data, kDataRole);
    return item;
}

QStandardItem* NewGuidRow(const QString& text, const QUuid& guid)
{
    QStandardItem* item = NewRow(text, kGuidRow, -1);
    item->setData(guid, kGuidRole);
    return item;
}

// The list-box row an own row stands for, added behind the list's rows.
void AddListRow(QListWidget* list, const QStandardItem* item)
{
    const QString text = item->text();
    switch (KindOf(item)) {
    case kDataRow: {
        auto* row = new UIListBoxItem(text);
        row->SetData(item->data(kDataRole).toInt());
        list->addItem(row);
        break;
    }
    case kGuidRow: {
        auto* row = new UIListBoxGuidItem(text);
        row->SetData(item->data(kDataRole).toInt());
        row->SetGuid(item->data(kGuidRole).toUuid());
        list->addItem(row);
        break;
    }
    default: {
        auto* row = new QListWidgetItem(text, list);
        row->setData(Qt::UserRole, item->data(Qt::UserRole));
        break;
    }
    }
}

} // namespace

QStandardItemModel* OwnRows(const QComboBox* combo)
{
    if (combo == nullptr)
        return nullptr;
    // The model QComboBox makes for itself; a list box's model or a caller's is not one.
    auto* rows = qobject_cast<QStandardItemModel*>(combo->model());
    return rows != nullptr && rows->QObject::parent() == combo ? rows : nullptr;
}

int RowData(const QStandardItemModel* rows, int row)
{
    const QStandardItem* item = rows != nullptr && row >= 0 ? rows->item(row) : nullptr;
    return KindOf(item) != kPlainRow ? item->data(kDataRole).toInt() : -1;
}

QUuid RowGuid(const QStandardItemModel* rows, int row)
{
    const QStandardItem* item = rows != nullptr && row >= 0 ? rows->item(row) : nullptr;
    return KindOf(item) == kGuidRow ? item->data(kGuidRole).toUuid() : QUuid();
}

int IndexOfData(const QStandardItemModel* rows, int data)
{
    const int count = rows != nullptr ? rows->rowCount() : 0;
    for (int i = 0; i < count; ++i) {
        const QStandardItem* item = rows->item(i);
        if (KindOf(item) != kPlainRow && item->data(kDataRole).toInt() == data)
            return i;
    }
    return -1;
}

int IndexOfGuid(const QStandardItemModel* rows, const QUuid& guid)
{
    const int count = rows != nullptr ? rows->rowCount() : 0;
    for (int i = 0; i < count; ++i) {
        const QStandardItem* item = rows->item(i);
        if (KindOf(item) == kGuidRow && item->data(kGuidRole).toUuid() == guid)
            return i;
    }
    return -1;
}

void InsertGuid(QStandardItemModel* rows, int index, const QString& text, const QUuid& guid)
{
    rows->insertRow(std::clamp(index, 0, rows->rowCount()), NewGuidRow(text, guid));
}

void MoveInto(const QStandardItemModel* rows, QListWidget* list)
{
    const int count = rows != nullptr ? rows->rowCount() : 0;
    for (int i = 0; i < count; ++i) {
        if (const QStandardItem* item = rows->item(i))
            AddListRow(list, item);
    }
}

Filler::Filler(QComboBox* combo)
    : mCombo(combo), mOwn(OwnRows(combo)), mList(mOwn == nullptr ? Util::ListBox(combo) : nullptr), mMaking(mOwn != nullptr)
{
}

bool Filler::StillOwn() const { return mOwn != nullptr && mCombo != nullptr && OwnRows(mCombo) == mOwn; }

Filler::~Filler()
{
    // Rows read before a failure stay, as rows put in one by one did.
    Finish();
}

void Filler::Clear()
{
    qDeleteAll(mMade);
    mMade.clear();
    if (StillOwn()) {
        mOwn->removeRows(0, mOwn->rowCount());
        return;
    }
    QListWidget* list = mList;
    if (list == nullptr && mMaking && mCombo != nullptr)
        list = Util::ListBox(mCombo); // the own rows moved into a list box since
    if (list != nullptr)
        list->clear();
}

void Filler::AddData(const QString& text, int data)
{
    if (mMaking) {
        mMade.append(NewRow(text, kDataRow, data));
    } else if (mList != nullptr) {
        auto* row = new UIListBoxItem(text);
        mList->addItem(row);
        row->SetData(data);
    }
}

void Filler::AddGuid(const QString& text, const QUuid& guid)
{
    if (mMaking) {
        mMade.append(NewGuidRow(text, guid));
    } else if (mList != nullptr) {
        auto* row = new UIListBoxGuidItem(text);
        mList->addItem(row);
        row->SetGuid(guid);
    }
}

void Filler::Finish()
{
    if (mMade.isEmpty())
        return;
    if (StillOwn()) {
        // One insertion: the combo box hears of all the rows at once.
        mOwn->invisibleRootItem()->appendRows(mMade);
        mMade.clear();
        return;
    }
    // The own rows went into a list box made since (a slot that heard of the clearing).
    if (QListWidget* list = mCombo != nullptr ? Util::ListBox(mCombo) : nullptr) {
        for (const QStandardItem* item : std::as_const(mMade))
            AddListRow(list, item);
    }
    qDeleteAll(mMade);
    mMade.clear();
}

} // namespace comborows
