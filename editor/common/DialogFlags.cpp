/*
 * Turns the editor's integer dialog-flag numbers into Qt window flags and puts them on a dialog.
 * WindowFlags reads the bits, HasNoCloseButton checks for the customize bit without the
 * system-menu bit, and Apply sets the flags. When a dialog gets no close button, Apply also
 * installs an EscapeBlocker that is parented to the dialog.
 */
#include "editor/common/DialogFlags.h"

#include <QDialog>
#include <QKeyEvent>

namespace {

// The bits of the callers' numbers.
constexpr int kCustomize = 0x10;
constexpr int kNormalBorder = 0x20;
constexpr int kDialogBorder = 0x40;
constexpr int kTitle = 0x80;
constexpr int kSystemMenu = 0x100;
constexpr int kMinimize = 0x200;
constexpr int kMaximize = 0x400;
constexpr int kNoBorder = 0x2000;

// Eats the Escape key of a dialog that has no way to be closed.
class EscapeBlocker : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only an Escape press with no modifier is consumed, so the dialog's own Escape handling never
    // sees it; Shift+Escape and every other event pass on.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

namespace DialogFlags {

Qt::WindowFlags WindowFlags(int flags)
{
    Qt::WindowFlags result = Qt::Dialog;
    // Without the customize bit every other bit is ignored: 0, or 0x20 alone, both give the plain
    // Qt::Dialog frame.
    if ((flags & kCustomize) == 0)
        return result;
    result |= Qt::CustomizeWindowHint;
    if (flags & kNoBorder)
        result |= Qt::FramelessWindowHint;
    // For example, 432 is 0x100|0x80|0x20|0x10, giving Customize, Title, SystemMenu and
    // CloseButton hints with no minimize or maximize button.
    if (flags & (kTitle | kNormalBorder | kDialogBorder))
        result |= Qt::WindowTitleHint;
    if (flags & kSystemMenu)
        result |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (flags & kMinimize)
        result |= Qt::WindowMinimizeButtonHint;
    if (flags & kMaximize)
        result |= Qt::WindowMaximizeButtonHint;
    return result;
}

bool HasNoCloseButton(int flags) { return (flags & kCustomize) != 0 && (flags & kSystemMenu) == 0; }

void Apply(QDialog* dialog, int flags)
{
    if (dialog == nullptr)
        return;
    dialog->setWindowFlags(WindowFlags(flags));
    // 176 (0x80|0x20|0x10) comes here: the customize bit is set and the system-menu bit is clear.
    if (HasNoCloseButton(flags)) {
        auto* blocker = new EscapeBlocker(dialog);
        blocker->setObjectName(QStringLiteral("escapeBlocker"));
        dialog->installEventFilter(blocker);
    }
}

} // namespace DialogFlags
