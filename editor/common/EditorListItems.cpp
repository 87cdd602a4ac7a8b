/*
 * Holds the sort keys, the reference handling and the cell storage of the editor's list rows. Most
 * priced rows make their column-1 key a ten-digit, zero-padded copper number, so that a string
 * comparison orders them by value. Inventory rows instead compare through ItemRowLess, using
 * copper prices or a numeric-aware collator. Hold pairs Retain and Release for the retained
 * pointers, and the destructors release them. InventoryItem keeps the texts of columns 0 and 1
 * inline while the row is outside a list, and PlainCellText hands out a cell's text only when the
 * cell is known to be a plain string.
 */
#include "editor/common/EditorListItems.h"

#include "System/UIDocWindowBase.h"
#include "core/character/DChosenItem.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"

#include <QCollator>
#include <QHeaderView>
#include <QTreeWidget>

namespace {

// For example, 42 gives "0000000042" and 1000 gives "0000001000", and the first sorts before the
// second as a string.
QString NumberKey(int value) { return QString::asprintf("%010d", value); }

// Texts of an item list in the order a reader expects: without regard to case, and numbers by
// their values ("2 lb." before "10 lb.", "Ring +2" before "Ring +10").
int CompareItemTexts(const QString& a, const QString& b)
{
    // The collator is built once, on the first call, and then shared by every comparison.
    static const QCollator collator = [] {
        QCollator made;
        made.setNumericMode(true);
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a, b);
}

// A row of a priced item list before another: by the copper price in the price column, by the
// texts in the others, by name where those are alike.
bool ItemRowLess(const QTreeWidgetItem& row, int rowCopper, const QTreeWidgetItem& other, const int* otherCopper)
{
    const QTreeWidget* view = row.treeWidget();
    // A row that is not in a view sorts by column 0.
    const int column = view != nullptr ? view->sortColumn() : 0;
    int order = 0;
    // Copper prices are compared only when the other row is an inventory row; otherwise column 1
    // is compared as text.
    if (column == 1 && otherCopper != nullptr)
        order = rowCopper < *otherCopper ? -1 : (rowCopper > *otherCopper ? 1 : 0);
    else
        order = CompareItemTexts(row.text(column), other.text(column));
    // A tie in any column other than the name falls back to the name. For example, two rows that
    // both cost 10 copper sort by name.
    if (order == 0 && column != 0)
        order = CompareItemTexts(row.text(0), other.text(0));
    return order < 0;
}

// Drops the held reference and takes one of the new object; nothing when it is the same.
template <class T> void Hold(T*& held, T* object)
{
    // Returning early when the pointers are equal keeps the only reference from being released
    // before it is taken again.
    if (held == object)
        return;
    if (object != nullptr)
        object->Retain();
    if (held != nullptr)
        held->Release();
    held = object;
}

} // namespace

void PickItem::SetCost(const DCoinData& cost)
{
    mCost = cost;
    // The copper cost is cached for the column-1 key.
    mCopperCost = cost.GetCopperCost();
}

QString PickItem::key(int column, bool ascending) const
{
    if (column == 1)
        return NumberKey(mCopperCost);
    return UIListViewItem::key(column, ascending);
}

// Passing null releases the retained item.
ChosenItem::~ChosenItem() { Hold<DItem>(mItem, nullptr); }

void ChosenItem::SetItem(DItem* item) { Hold(mItem, item); }

QString ChosenItem::key(int column, bool ascending) const
{
    if (column == 1)
        return NumberKey(mCopperCost);
    return UIListViewGuidItem::key(column, ascending);
}

void TreasureItem::SetCoinData(const DCoinData& coins)
{
    mCoinData = coins;
    // Setting the copper cost here makes column 1 sort by the coin amount.
    SetCopperCost(coins.GetCopperCost());
}

InventoryItemBase::~InventoryItemBase()
{
    Hold<DItemInfo>(mItemInfo, nullptr);
    Hold<DItem>(mItem, nullptr);
}

void InventoryItemBase::SetItemInfo(DItemInfo* info) { Hold(mItemInfo, info); }

void InventoryItemBase::SetItem(DItem* item) { Hold(mItem, item); }

// The result is null both when no item is held and when the item is not a DChosenItem.
DChosenItem* InventoryItemBase::GetChosenItem() const { return dynamic_cast<DChosenItem*>(mItem); }

QString InventoryItem::key(int column, bool ascending) const
{
    if (column == 1)
        return NumberKey(GetCopperCost());
    return UIListViewGuidItem::key(column, ascending);
}

bool InventoryItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* item = dynamic_cast<const InventoryItemBase*>(&other);
    // When the other row is not an inventory row, no copper value is passed, so the rows are
    // compared by their texts.
    const int otherCopper = item != nullptr ? item->GetCopperCost() : 0;
    return ItemRowLess(*this, GetCopperCost(), other, item != nullptr ? &otherCopper : nullptr);
}

QVariant InventoryItem::data(int column, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // An inline text, once set (not null), takes the place of the item's own display and edit
        // value.
        if (column >= 0 && size_t(column) < mApartTexts.size() && !mApartTexts[size_t(column)].isNull())
            return mApartTexts[size_t(column)];
    } else if (role == Qt::TextAlignmentRole && mColumnAlignments != nullptr && column >= 0 &&
               column < mColumnAlignments->size()) {
        // An alignment stored on this row comes first; otherwise the column's alignment from the
        // shared list is used.
        QVariant own = UIListViewGuidItem::data(column, role);
        return own.isValid() ? own : QVariant::fromValue(mColumnAlignments->at(column));
    } else if (role == kRole) {
        return Self();
    }
    return UIListViewGuidItem::data(column, role);
}

bool InventoryItem::KeepsApart(int column) const
{
    // Only while the item holds no text of its own there, so that its own never goes stale.
    return column >= 0 && size_t(column) < mApartTexts.size() && treeWidget() == nullptr &&
           (column >= columnCount() || !UIListViewGuidItem::data(column, Qt::DisplayRole).isValid());
}

void InventoryItem::KeepApart(int column, const QString& text)
{
    // Never null, so that an empty text still counts as set.
    mApartTexts[size_t(column)] = text.isNull() ? QLatin1String("") : text;
}

void InventoryItem::SetCellText(int column, const QString& text)
{
    if (KeepsApart(column))
        KeepApart(column, text);
    else
        setText(column, text);
}

void InventoryItem::setData(int column, int role, const QVariant& value)
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // Only string values can be kept inline; any other value is stored on the item.
        if (value.typeId() == QMetaType::QString && KeepsApart(column)) {
            KeepApart(column, value.toString());
            return;
        }
        // Storing a value on the item clears the inline text, so that data() cannot return the old
        // text.
        if (column >= 0 && size_t(column) < mApartTexts.size())
            mApartTexts[size_t(column)] = QString();
    } else {
        // Any other role sets mOtherData for good, and from then on PlainCellText always returns
        // false.
        mOtherData = true;
    }
    UIListViewGuidItem::setData(column, role, value);
}

bool InventoryItem::PlainCellText(int column, QString& text) const
{
    // A bold or auto-tristate row, or one with any data other than text, may show more than plain
    // text, so the method declines.
    if (mOtherData || HasItemFlag(FlagBold) || (flags() & Qt::ItemIsAutoTristate))
        return false;
    if (column >= 0 && size_t(column) < mApartTexts.size() && !mApartTexts[size_t(column)].isNull()) {
        text = mApartTexts[size_t(column)];
        return true;
    }
    // A column past the item's column count is plain and empty.
    if (column >= columnCount()) {
        text.clear();
        return true;
    }
    const QVariant display = UIListViewGuidItem::data(column, Qt::DisplayRole);
    // A display value that is not a string, such as a number, does not count as plain. An invalid
    // value gives an empty text.
    if (display.isValid() && display.typeId() != QMetaType::QString)
        return false;
    text = display.toString();
    return true;
}

QString EquipInventoryItem::key(int column, bool) const
{
    if (column == 1)
        return NumberKey(GetCopperCost());
    // Other columns sort by their raw text rather than by the base class key.
    return text(column);
}

bool EquipInventoryItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* item = dynamic_cast<const InventoryItemBase*>(&other);
    const int otherCopper = item != nullptr ? item->GetCopperCost() : 0;
    return ItemRowLess(*this, GetCopperCost(), other, item != nullptr ? &otherCopper : nullptr);
}

QString SpellItem::key(int column, bool ascending) const
{
    // For example, a level of "3" and the name "Fireball" give the key "3Fireball", so rows with
    // the same column text order by name.
    if (column == 1 || column == 2)
        return text(column) + text(0);
    return UIListViewGuidItem::key(column, ascending);
}

QString ChosenSpellItem::key(int column, bool ascending) const
{
    if (column == 1 || column == 2)
        return text(column) + text(0);
    return UIListViewItem::key(column, ascending);
}

QString FeatureItem::key(int column, bool ascending) const
{
    // The key is the row's data as a zero-padded number.
    if (column == 1)
        return NumberKey(GetData());
    return UIListViewItem::key(column, ascending);
}

bool DocWindowItem::MatchesFileName(const FCString& fileName) const
{
    if (mWindow == nullptr)
        return false;
    // Both names are lower-cased before comparing, so letter case is ignored.
    return fileName.toLower() == mWindow->getFileName().toLower();
}

void SortListItem::setText(int column, const QString& text, int value)
{
    // A value of -1 means the column sorts by its text.
    if (column >= 0 && column < kSortColumns)
        mSortValues[column] = value;
    QTreeWidgetItem::setText(column, text);
}

QString SortListItem::key(int column, bool ascending) const
{
    // With no sort value, the column uses FileObjectItem's key.
    if (column >= 0 && column < kSortColumns && mSortValues[column] != -1)
        return NumberKey(mSortValues[column]);
    return FileObjectItem::key(column, ascending);
}

namespace {
// A dragon's age categories, youngest first.
const QStringList& DragonAges()
{
    static const QStringList ages{QStringLiteral("Wyrmling"),     QStringLiteral("Very Young"),  QStringLiteral("Young"),
                                  QStringLiteral("Juvenile"),     QStringLiteral("Young Adult"), QStringLiteral("Adult"),
                                  QStringLiteral("Mature Adult"), QStringLiteral("Old"),         QStringLiteral("Very Old"),
                                  QStringLiteral("Ancient"),      QStringLiteral("Wyrm"),        QStringLiteral("Great Wyrm")};
    return ages;
}
} // namespace

QString MonsterRaceItem::key(int column, bool ascending) const
{
    // The ages of one dragon are listed by age, not by name.
    if (column == 0 && parent() != nullptr) {
        const qsizetype age = DragonAges().indexOf(text(0));
        if (age >= 0)
            return QString::asprintf("%02d", int(age));
    }
    if (column == 1) {
        // A row with children sorts by its first child's column-1 text and then by its own name.
        const QTreeWidgetItem* first = child(0);
        return (first != nullptr ? first->text(1) : text(1)) + text(0);
    }
    if (column == 2) {
        bool ok = false;
        // A text that is not a number counts as 0. The width of 4 pads with spaces, so "   7"
        // sorts before "  12".
        const int number = text(2).trimmed().toInt(&ok, 10);
        return QString::asprintf("%4d", ok ? number : 0);
    }
    return FileObjectItem::key(column, ascending);
}
