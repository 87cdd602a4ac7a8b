#include "common/ComboRows.h"

#include "common/Util.h"

#include "UIListItems.h"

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
    QStandardItem* item = NewRow(text, kGuidRow, -1);
    item->setData(guid, kGuidRole);
    rows->insertRow(std::clamp(index, 0, rows->rowCount()), item);
}

void MoveInto(const QStandardItemModel* rows, QListWidget* list)
{
    const int count = rows != nullptr ? rows->rowCount() : 0;
    for (int i = 0; i < count; ++i) {
        const QStandardItem* item = rows->item(i);
        if (item == nullptr)
            continue;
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
}

Filler::Filler(QComboBox* combo)
    : mOwn(OwnRows(combo))
    , mList(mOwn == nullptr ? Util::ListBox(combo) : nullptr)
{
}

Filler::~Filler()
{
    // Rows never put in belong to nobody else.
    qDeleteAll(mMade);
}

void Filler::Clear()
{
    qDeleteAll(mMade);
    mMade.clear();
    if (mOwn != nullptr)
        mOwn->removeRows(0, mOwn->rowCount());
    else if (mList != nullptr)
        mList->clear();
}

void Filler::AddData(const QString& text, int data)
{
    if (mOwn != nullptr) {
        mMade.append(NewRow(text, kDataRow, data));
    } else if (mList != nullptr) {
        auto* row = new UIListBoxItem(text);
        mList->addItem(row);
        row->SetData(data);
    }
}

void Filler::AddGuid(const QString& text, const QUuid& guid)
{
    if (mOwn != nullptr) {
        mMade.append(NewRow(text, kGuidRow, -1));
        mMade.last()->setData(guid, kGuidRole);
    } else if (mList != nullptr) {
        auto* row = new UIListBoxGuidItem(text);
        mList->addItem(row);
        row->SetGuid(guid);
    }
}

void Filler::Finish()
{
    if (mOwn == nullptr || mMade.isEmpty())
        return;
    // One insertion: the combo box hears of all the rows at once.
    mOwn->invisibleRootItem()->appendRows(mMade);
    mMade.clear();
}

} // namespace comborows
