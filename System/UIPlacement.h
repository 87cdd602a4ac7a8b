#pragma once

#include "System/system_export.h"

#include <QList>
#include <QMargins>

class QWidget;

// Where a new window of the program opens: whole on its screen and hiding no other window
// where the screen has the room.

// The frame a window manager draws around the window: what it drew around a shown window,
// else around another shown window of the program, else a title bar and thin borders.
VALTOR_SYSTEM_EXPORT QMargins UIFrameMargins(const QWidget* window);

// Down and right of the last of others that is shown, a title bar's height on, so that each
// title stays in view; a step that would leave the screen starts a new column at its top.
VALTOR_SYSTEM_EXPORT void UICascade(QWidget* window, const QList<QWidget*>& others);

// Centred over parent's frame (over its screen without one), at the size it has, and whole on
// the screen as far as its size allows.
VALTOR_SYSTEM_EXPORT void UICenterOver(QWidget* window, const QWidget* parent);

// A window grown beyond its screen's edge moves back onto the screen, as far as its size
// allows: up and left, its title bar and its left edge stay in view.
VALTOR_SYSTEM_EXPORT void UIKeepOnScreen(QWidget* window);

// Beside the last of others that is shown (right of it, else left, else below or above),
// covering none of them; where no place beside them is free, where it covers the least of
// them; with none shown, cascaded.
VALTOR_SYSTEM_EXPORT void UIPlaceBeside(QWidget* window, const QList<QWidget*>& others);
