#pragma once

#include "editor/editor_export.h"

#include <QList>

class QTreeView;

// The texts of a list's columns that are wider than their column show on as many lines as
// they need, broken between words, each row as high as its lines (a sentence rolled on a table,
// a curse's description); short texts and the other columns stay on one line. The rows follow
// the columns' widths as they change.
VALTOR_EDITOR_EXPORT void WrapLongTexts(QTreeView* view, const QList<int>& columns);
