#pragma once

#include "editor/editor_export.h"

class QAbstractItemModel;
class QModelIndex;
class QTreeWidget;

// Whether rows first..last under parent, in columns left..right, or any of their children may
// be higher or lower than a row of one-line texts in the view's font: a font, an icon, a check
// box or a size of their own, a text of more than one line or one a fallback font may draw.
VALTOR_EDITOR_EXPORT bool RowsMayChangeHeight(const QAbstractItemModel* model, const QModelIndex& parent, int first, int last,
                                              int left, int right);

// Keeps the view's rows measured one by one once a row inserted or changed while its rows are
// uniform may differ from the others. The caller turns uniform heights on when it knows the
// rows it listed are all one line; a view of uniform rows measures one row instead of each.
VALTOR_EDITOR_EXPORT void WatchRowHeights(QTreeWidget* view);
