#include "editor/common/WrappedTexts.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

class WrappingDelegate : public QStyledItemDelegate
{
public:
    WrappingDelegate(QTreeView* view, const QList<int>& columns) : QStyledItemDelegate(view), mView(view), mColumns(columns) {}

    // As wide as the text on one line, so the column is sized as before; as high as its lines
    // in the column's width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!mColumns.contains(index.column()))
            return size;
        QStyleOptionViewItem wrapped = option;
        wrapped.features |= QStyleOptionViewItem::WrapText;
        wrapped.rect = QRect(0, 0, qMax(1, TextRoom(index)), size.height());
        size.setHeight(qMax(size.height(), QStyledItemDelegate::sizeHint(wrapped, index).height()));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown = option;
        if (mColumns.contains(index.column()))
            shown.features |= QStyleOptionViewItem::WrapText;
        else
            shown.features &= ~QStyleOptionViewItem::WrapText;
        QStyledItemDelegate::paint(painter, shown, index);
    }

private:
    // The cell's column's width less what the tree indents the row by, as the view draws it.
    int TextRoom(const QModelIndex& index) const
    {
        int room = mView->header()->sectionSize(index.column());
        const int tree = mView->treePosition() >= 0 ? mView->treePosition() : mView->header()->logicalIndex(0);
        if (index.column() == tree) {
            int depth = mView->rootIsDecorated() ? 1 : 0;
            for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
                ++depth;
            room -= depth * mView->indentation();
        }
        return room;
    }

    QTreeView* mView;
    QList<int> mColumns;
};

} // namespace

void WrapLongTexts(QTreeView* view, const QList<int>& columns)
{
    view->setItemDelegate(new WrappingDelegate(view, columns));
    // Says that the list breaks long texts; the delegate keeps the other columns on one line.
    view->setWordWrap(true);
    view->setUniformRowHeights(false);
    // The rows' heights follow the columns' widths.
    QObject::connect(view->header(), &QHeaderView::sectionResized, view, [view, columns](int resized, int, int) {
        if (columns.contains(resized))
            view->doItemsLayout();
    });
}
