#pragma once

class QListWidget;

// A list of a few entries that are read whole, as a window's page list: never narrower than
// its widest entry, its frame and the vertical scroll bar it may show. Call again after the
// entries change.
void FitWidthToEntries(QListWidget* list);
