/*
 * Rows for list and tree widgets that carry UIItemBase's data, state and flags, and show them
 * through data() overrides. Error rows turn red, unusable rows lose selection and, in list views,
 * take the skin's unusable colour, and bold rows get a bold font. List-view rows sort through the
 * virtual key(); numberKey pads numbers so that text order is number order. Check-list rows keep
 * radio siblings exclusive in setData.
 */
#include "System/UIListItems.h"

#include "System/Style.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>

namespace {
// Pure red for rows in the error state, in every data() override that checks it.
const QColor kErrorColor(255, 0, 0);

// Keeps an item's selectable flag in step with its unusable bit.
template <typename Item> void applySelectable(Item* item, int state)
{
    // Clearing the flag alone would leave a row that is already selected selected, so it is also
    // deselected.
    const bool unusable = (state & UIItemBase::StateUnusable) != 0;
    Qt::ItemFlags flags = item->flags();
    flags.setFlag(Qt::ItemIsSelectable, !unusable);
    item->setFlags(flags);
    if (unusable && item->isSelected())
        item->setSelected(false);
}

// The skin of the nearest widget from the view up to its window that loaded its colours.
const Style* skinOf(const QWidget* view)
{
    // The walk stops at the first window, so a widget in a dialog never takes the skin of the
    // window that owns the dialog; a null view gives null.
    for (const QWidget* w = view; w != nullptr; w = w->parentWidget()) {
        const auto* style = qobject_cast<const Style*>(w->style());
        // A Style whose colours are not loaded is passed over, and the search goes on to the
        // parent.
        if (style != nullptr && style->activeLoaded())
            return style;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

QVariant boldFont(const QVariant& own, const QWidget* view)
{
    // The row's own font wins, then the view's font, then the default font; only the weight
    // changes.
    QFont font = own.isValid() ? own.value<QFont>() : (view != nullptr ? view->font() : QFont());
    font.setBold(true);
    return font;
}
}

bool UIItemBase::SetItemState(int state)
{
    // An unchanged state reports false, so the overrides skip the selectable update.
    if (state == mItemState)
        return false;
    mItemState = state;
    return true;
}

// List box.

UIListBoxItem::UIListBoxItem(const QString& text) : QListWidgetItem(text) {}

// Both bases are copied, so a clone keeps the caller's data, state and flags.
UIListBoxItem::UIListBoxItem(const UIListBoxItem& other) : QListWidgetItem(other), UIItemBase(other) {}

bool UIListBoxItem::SetItemState(int state)
{
    const bool changed = UIItemBase::SetItemState(state);
    if (changed)
        applySelectable(this, state);
    return changed;
}

QVariant UIListBoxItem::data(int role) const
{
    // Error red replaces any foreground the row sets itself; every other role passes through.
    if (role == Qt::ForegroundRole && (GetItemState() & StateError) != 0)
        return QBrush(kErrorColor);
    return QListWidgetItem::data(role);
}

void UIListBoxDoubleGuidItem::setGuid(const QUuid& guid, int index)
{
    // Any other index is ignored.
    if (index == 0 || index == 1)
        mGuids[index] = guid;
}

QUuid UIListBoxDoubleGuidItem::getGuid(int index) const { return index == 0 || index == 1 ? mGuids[index] : QUuid(); }

// baseName stops at the first dot, so "report.tar.gz" shows as "report".
UIFileInfoItem::UIFileInfoItem(const QFileInfo& info) : QListWidgetItem(info.baseName()), mFileInfo(info) {}

// List view.

UIListViewItem::UIListViewItem(QTreeWidget* view) : QTreeWidgetItem(view) {}

UIListViewItem::UIListViewItem(QTreeWidgetItem* parent) : QTreeWidgetItem(parent) {}

UIListViewItem::UIListViewItem(QTreeWidget* view, QTreeWidgetItem* after) : QTreeWidgetItem(view, after) {}

UIListViewItem::UIListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after) : QTreeWidgetItem(parent, after) {}

UIListViewItem::UIListViewItem(const UIListViewItem& other) : QTreeWidgetItem(other), UIItemBase(other) {}

bool UIListViewItem::SetItemState(int state)
{
    const bool changed = UIItemBase::SetItemState(state);
    if (changed)
        applySelectable(this, state);
    return changed;
}

QVariant UIListViewItem::data(int column, int role) const
{
    // Error red wins over the unusable colour. An unusable row in a view with no loaded skin keeps
    // its own foreground.
    if (role == Qt::FontRole && HasItemFlag(FlagBold))
        return boldFont(QTreeWidgetItem::data(column, role), treeWidget());
    if (role == Qt::ForegroundRole) {
        if ((GetItemState() & StateError) != 0)
            return QBrush(kErrorColor);
        if ((GetItemState() & StateUnusable) != 0) {
            if (const Style* skin = skinOf(treeWidget()))
                return QBrush(skin->findTrait(StyleTrait::UnusableText, false)->color());
        }
    }
    return QTreeWidgetItem::data(column, role);
}

// The default key is the text; ascending plays no part here.
QString UIListViewItem::key(int column, bool) const { return text(column); }

// Zero-padding to ten digits makes text order match number order for non-negative values: 7 gives
// "0000000007", which sorts before 12, "0000000012".
QString UIListViewItem::numberKey(int value) { return QString::asprintf("%010d", value); }

bool UIListViewItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* view = treeWidget();
    // A row outside any view sorts as column 0, ascending.
    const int column = view != nullptr ? view->sortColumn() : 0;
    const bool ascending = view == nullptr || view->header() == nullptr ||
                           view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    return SortsBefore(other, column, ascending);
}

bool UIListViewItem::SortsBefore(const QTreeWidgetItem& other, int column, bool ascending) const
{
    // A row that is not a UIListViewItem is compared by its plain text.
    const auto* item = dynamic_cast<const UIListViewItem*>(&other);
    const QString otherKey = item != nullptr ? item->key(column, ascending) : other.text(column);
    // ascending is only handed to key(); the comparison itself is the same either way.
    return QString::localeAwareCompare(key(column, ascending), otherKey) < 0;
}

// Every column of an ordered row sorts by its order number.
QString UIListViewOrderedItem::key(int, bool) const { return numberKey(mOrder); }

void UIListViewDoubleGuidItem::setGuid(const QUuid& guid, int index)
{
    if (index == 0 || index == 1)
        mGuids[index] = guid;
}

QUuid UIListViewDoubleGuidItem::getGuid(int index) const { return index == 0 || index == 1 ? mGuids[index] : QUuid(); }

void UIListViewCompositeItem::setStore(const int& value, int index)
{
    if (index >= 0 && index < 4)
        mStore[index] = value;
}

int UIListViewCompositeItem::getStore(int index) const { return index >= 0 && index < 4 ? mStore[index] : 0; }

QString UIListViewCompositeItem::key(int column, bool ascending) const
{
    // Only the one column set with setCompositeKey's number sorts by that number; while no column
    // is set (-1), all columns sort by text.
    if (mCompositeColumn >= 0 && column == mCompositeColumn)
        return numberKey(mCompositeKey);
    return UIListViewItem::key(column, ascending);
}

void UIListViewSuperCompositeItem::setStore(const int& value, int group, int index)
{
    // The two groups of four share one array: group 1, index 2 is slot 6.
    if (group >= 0 && group < 2 && index >= 0 && index < 4)
        mStore[group * 4 + index] = value;
}

int UIListViewSuperCompositeItem::getStore(int group, int index) const
{
    return group >= 0 && group < 2 && index >= 0 && index < 4 ? mStore[group * 4 + index] : 0;
}

void UIListViewSuperCompositeItem::setCompositeColumn(const int& column, int n)
{
    if (n == 0 || n == 1)
        mCompositeColumns[n] = column;
}

void UIListViewSuperCompositeItem::setCompositeKey(const int& value, int n, int k)
{
    if ((n == 0 || n == 1) && (k == 0 || k == 1))
        mKeys[n][k] = value;
}

QString UIListViewSuperCompositeItem::key(int column, bool ascending) const
{
    for (int n = 0; n < 2; ++n) {
        // The first column match with a non-negative first key decides. A negative second key
        // gives that number alone. Otherwise the two padded numbers are joined, so keys 3 and 15
        // give "0000000003" followed by "0000000015", and rows sort by the first number, then the
        // second.
        if (column == mCompositeColumns[n] && mKeys[n][0] >= 0) {
            if (mKeys[n][1] < 0)
                return numberKey(mKeys[n][0]);
            return numberKey(mKeys[n][0]) + numberKey(mKeys[n][1]);
        }
    }
    return UIListViewItem::key(column, ascending);
}

// Check list.

UICheckListViewItem::UICheckListViewItem(QTreeWidget* view, const QString& text, CheckType type)
    : QTreeWidgetItem(view), mCheckType(type)
{
    init(text);
}

UICheckListViewItem::UICheckListViewItem(QTreeWidgetItem* parent, const QString& text, CheckType type)
    : QTreeWidgetItem(parent), mCheckType(type)
{
    init(text);
}

// The sibling argument is dropped; the delegated constructor appends the row.
UICheckListViewItem::UICheckListViewItem(QTreeWidget* view, QTreeWidgetItem*, const QString& text, CheckType type)
    : UICheckListViewItem(view, text, type)
{
}

UICheckListViewItem::UICheckListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem*, const QString& text, CheckType type)
    : UICheckListViewItem(parent, text, type)
{
}

UICheckListViewItem::UICheckListViewItem(const UICheckListViewItem& other)
    : QTreeWidgetItem(other), UIItemBase(other), mCheckType(other.mCheckType)
{
}

void UICheckListViewItem::init(const QString& text)
{
    setText(0, text);
    // Only the plain Controller type has no box, and setOn ignores it; both controller variants do
    // get a box.
    if (mCheckType != Controller) {
        setFlags(flags() | Qt::ItemIsUserCheckable);
        // Setting the check-state role is what makes the box appear, and the row starts unchecked.
        QTreeWidgetItem::setData(0, Qt::CheckStateRole, Qt::Unchecked);
    }
}

// A partly checked row counts as off.
bool UICheckListViewItem::isOn() const { return checkState(0) == Qt::Checked; }

void UICheckListViewItem::setOn(bool on)
{
    if (mCheckType != Controller)
        setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

bool UICheckListViewItem::SetItemState(int state)
{
    const bool changed = UIItemBase::SetItemState(state);
    if (changed)
        applySelectable(this, state);
    return changed;
}

QVariant UICheckListViewItem::data(int column, int role) const
{
    if (role == Qt::FontRole && HasItemFlag(FlagBold))
        return boldFont(QTreeWidgetItem::data(column, role), treeWidget());
    // Unlike UIListViewItem, an unusable check row keeps its normal colour.
    if (role == Qt::ForegroundRole && (GetItemState() & StateError) != 0)
        return QBrush(kErrorColor);
    return QTreeWidgetItem::data(column, role);
}

void UICheckListViewItem::setData(int column, int role, const QVariant& value)
{
    QTreeWidgetItem::setData(column, role, value);
    // The value is always stored. Only a radio row's column 0 becoming fully checked goes on to
    // clear its siblings.
    if (mCheckType != RadioButton || role != Qt::CheckStateRole || column != 0 || value.value<Qt::CheckState>() != Qt::Checked)
        return;
    // Turning one radio row on turns its radio siblings off.
    const int count = parent() != nullptr ? parent()->childCount()
                                          : (treeWidget() != nullptr ? treeWidget()->topLevelItemCount() : 0);
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* sibling = parent() != nullptr ? parent()->child(i) : treeWidget()->topLevelItem(i);
        auto* radio = dynamic_cast<UICheckListViewItem*>(sibling);
        // Only RadioButton siblings are cleared, not RadioButtonController ones. Their
        // setOn(false) re-enters setData, which returns early on an unchecked value, so this does
        // not recurse.
        if (radio != nullptr && radio != this && radio->mCheckType == RadioButton && radio->isOn())
            radio->setOn(false);
    }
}

UIFileInfoListViewItem::UIFileInfoListViewItem(QTreeWidget* view, const QFileInfo& info) : QTreeWidgetItem(view), mFileInfo(info)
{
    // As with UIFileInfoItem, the shown name stops at the first dot.
    setText(0, info.baseName());
}

UIIconViewItem::UIIconViewItem(QListWidget* view) : QListWidgetItem(view) {}

// The pixmap becomes the row's icon, and the row is added to the view.
UIIconViewItem::UIIconViewItem(QListWidget* view, const QString& text, const QPixmap& pixmap)
    : QListWidgetItem(QIcon(pixmap), text, view)
{
}
