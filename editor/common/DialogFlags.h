#pragma once

#include "editor/editor_export.h"
#include <Qt>

class QDialog;

// Window flags of the editor's dialogs, given as the numbers their callers pass: 432 gives a
// title bar with only a close button; 176 a title bar without buttons, and then Escape does
// not close the dialog either. 0 leaves the toolkit's dialog frame.
namespace DialogFlags {

constexpr int kCloseButtonOnly = 432;
constexpr int kNoButtons = 176;

VALTOR_EDITOR_EXPORT Qt::WindowFlags WindowFlags(int flags);
// True when the flags give the window no close button.
VALTOR_EDITOR_EXPORT bool HasNoCloseButton(int flags);
// Sets the dialog's window flags; without a close button Escape is kept from closing it.
VALTOR_EDITOR_EXPORT void Apply(QDialog* dialog, int flags);

} // namespace DialogFlags
