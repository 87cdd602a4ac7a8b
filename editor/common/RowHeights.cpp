/*
 * Decides whether tree rows may differ in height from a plain one-line row, and turns off a view's
 * uniform row heights once inserted or changed rows might. MayChangeRowHeight judges one cell,
 * RowsMayChangeHeight walks a block of rows and, recursively, all their children, and
 * WatchRowHeights connects the model's insert and change signals once per view.
 */
#include "editor/common/RowHeights.h"

#include "editor/common/ContentColumns.h"

#include <QAbstractItemModel>
#include <QTreeWidget>

#include <algorithm>

namespace {

// A dynamic property that marks a view already watched, so a second WatchRowHeights call does not
// connect the signals twice.
const char* const kRowHeightsWatched = "valtorRowHeightsWatched";

bool MayChangeRowHeight(const QModelIndex& cell)
{
    for (const int role : {Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::SizeHintRole})
        if (cell.data(role).isValid())
            return true;
    const QVariant text = cell.data(Qt::DisplayRole);
    // A display value that is not a string, a number for instance, counts as possibly changing the
    // height, because only strings are checked with IsOneLineText.
    return text.isValid() && (text.typeId() != QMetaType::QString || !IsOneLineText(text.toString()));
}

} // namespace

bool RowsMayChangeHeight(const QAbstractItemModel* model, const QModelIndex& parent, int first, int last, int left, int right)
{
    for (int row = first; row <= last; ++row) {
        for (int column = left; column <= right; ++column)
            if (MayChangeRowHeight(model->index(row, column, parent)))
                return true;
        const QModelIndex index = model->index(row, 0, parent);
        // Children are checked across all their own columns, because left..right limits only the
        // rows given.
        if (const int children = model->rowCount(index);
            children > 0 && RowsMayChangeHeight(model, index, 0, children - 1, 0, model->columnCount(index) - 1))
            return true;
    }
    return false;
}

void WatchRowHeights(QTreeWidget* view)
{
    if (view->property(kRowHeightsWatched).toBool())
        return;
    view->setProperty(kRowHeightsWatched, true);
    QAbstractItemModel* model = view->model();
    QObject::connect(
        model, &QAbstractItemModel::rowsInserted, view, [view, model](const QModelIndex& parent, int first, int last) {
            // Checks only while rows are uniform; nothing here turns uniform heights back on.
            if (view->uniformRowHeights() && RowsMayChangeHeight(model, parent, first, last, 0, model->columnCount(parent) - 1))
                view->setUniformRowHeights(false);
        });
    QObject::connect(model, &QAbstractItemModel::dataChanged, view,
                     [view, model](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                         if (!view->uniformRowHeights() || !from.isValid() || !to.isValid())
                             return;
                         static const QList<int> kShaping = {Qt::DisplayRole,    Qt::EditRole,       Qt::FontRole,
                                                             Qt::DecorationRole, Qt::CheckStateRole, Qt::SizeHintRole};
                         // An empty roles list means any role may have changed, so only a list
                         // naming no shaping role is skipped.
                         if (!roles.isEmpty() &&
                             std::none_of(roles.begin(), roles.end(), [](int role) { return kShaping.contains(role); }))
                             return;
                         if (RowsMayChangeHeight(model, from.parent(), from.row(), to.row(), from.column(), to.column()))
                             view->setUniformRowHeights(false);
                     });
}
