#pragma once

#include "System/system_export.h"
#include <QString>

class QMessageBox;

// The width a window needs for its title bar to show the whole title: the title in the bold
// font of a window manager's title bar, with room for the icon and the three buttons.
VALTOR_SYSTEM_EXPORT int UITitleBarWidth(QString title);

// A message box sizes itself to its text when shown; a short text under a long title would
// cut the title.
VALTOR_SYSTEM_EXPORT void UIFitMessageBoxToTitle(QMessageBox& box);
