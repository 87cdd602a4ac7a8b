#pragma once

#include "editor/editor_export.h"

class QListWidget;

// A list of a few entries that are read whole, as a window's page list: never narrower than
// its widest entry, its frame and the vertical scroll bar it may show. Call again after the
// entries change.
VALTOR_EDITOR_EXPORT void FitWidthToEntries(QListWidget* list);

class QWidget;

// A window never narrower than its title needs on a title bar, beside the window's icon and
// its three buttons. Call again after the title changes.
VALTOR_EDITOR_EXPORT void FitWidthToTitle(QWidget* window);

class QSize;

// A window at least floor's size and, as its content grows (a list filled with long names),
// never smaller than its layout's least size: a least size set on the window itself would hold
// it at floor's and squeeze its content. Call again to raise the floor.
VALTOR_EDITOR_EXPORT void KeepLeastSize(QWidget* window, const QSize& floor);

class QComboBox;

// A combo box never narrower than its widest entry, however often it is filled again (its
// own minimum is measured once, often while still empty), up to a third of its screen.
// least: the narrowest it gets.
VALTOR_EDITOR_EXPORT void KeepWidthToEntries(QComboBox* combo, int least = 0);
