#pragma once

#include "editor/editor_export.h"
#include <functional>

class QObject;
class QTreeWidget;
class QTreeWidgetItem;

// A click makes its row current before it moves the selection, so a slot on currentItemChanged
// that reads the selection still sees the row clicked before. The slot given here runs with the
// current row whenever the current row moves and again once the selection has followed, so a
// list's buttons, which read the selection, always match the row the user chose.
VALTOR_EDITOR_EXPORT void ConnectRowChosen(QTreeWidget* list, QObject* context, std::function<void(QTreeWidgetItem*)> slot);
