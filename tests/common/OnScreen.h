#pragma once

// What of a shown window the user cannot reach on his screen: the window's frame beyond the
// screen's edge, a button out of the window's view or beyond the screen, a page or group laid
// out smaller than its content needs where no scroll bar brings the rest into view.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace onscreen {

// The frame a window manager drew around the shown window.
inline QMargins FrameMargins(const QWidget* window)
{
    if (const QWindow* native = window->windowHandle())
        return native->frameMargins();
    return {};
}

inline QString Place(const QRect& rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

inline QString Name(const QWidget* widget)
{
    const QString name = widget->objectName();
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       name.isEmpty() ? QStringLiteral("(unnamed)") : name);
}

// The scroll area whose viewport widget lies in, or null.
inline const QAbstractScrollArea* ScrolledBy(const QWidget* viewport)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(viewport->parentWidget());
    return area != nullptr && area->viewport() == viewport ? area : nullptr;
}

// Whether the scroll bar brings what lies beyond its view into it.
inline bool Scrolls(const QScrollBar* bar) { return bar != nullptr && bar->isVisible() && bar->maximum() > bar->minimum(); }

// Where widget's rect is cut by an ancestor, up to its window: empty when it lies whole in view,
// or beyond a scroll area's view only in a direction that area scrolls.
inline QString CutBy(const QWidget* widget)
{
    QRect rect = widget->rect();
    for (const QWidget* at = widget; !at->isWindow() && at->parentWidget() != nullptr; at = at->parentWidget()) {
        rect.translate(at->pos());
        const QWidget* parent = at->parentWidget();
        const QRect room = parent->rect();
        if (room.contains(rect))
            continue;
        if (const QAbstractScrollArea* area = ScrolledBy(parent)) {
            const bool across = rect.left() < room.left() || rect.right() > room.right();
            const bool down = rect.top() < room.top() || rect.bottom() > room.bottom();
            if ((!across || Scrolls(area->horizontalScrollBar())) && (!down || Scrolls(area->verticalScrollBar())))
                return {};
        }
        return QStringLiteral("lies at %1 in %2, which shows %3").arg(Place(rect), Name(parent), Place(room));
    }
    return {};
}

// The least size the widget's content needs: its layout's, and a least size it was given.
inline QSize Needed(const QWidget* widget)
{
    QSize needed = widget->minimumSize();
    if (widget->layout() != nullptr)
        needed = needed.expandedTo(widget->minimumSizeHint());
    return needed.boundedTo(widget->maximumSize());
}

} // namespace onscreen

// Everything of the shown window the user cannot reach, a line each, as "where: what"; none
// when the window lies whole on its screen with every button and page in view.
inline QStringList OffScreen(QWidget* window, const QString& where)
{
    using namespace onscreen;
    QStringList lines;
    const QScreen* screen = window->screen();
    if (screen == nullptr)
        return {where + QStringLiteral(": on no screen")};
    const QRect area = screen->availableGeometry();
    const QRect frame = window->geometry().marginsAdded(FrameMargins(window));
    if (!area.contains(frame))
        lines << QStringLiteral("%1: the window's frame at %2 leaves the screen %3").arg(where, Place(frame), Place(area));
    const QSize least = Needed(window);
    if (window->width() < least.width() || window->height() < least.height())
        lines << QStringLiteral("%1: the window is %2x%3, its content needs %4x%5")
                     .arg(where)
                     .arg(window->width())
                     .arg(window->height())
                     .arg(least.width())
                     .arg(least.height());
    // A window's page view scrolls a page only where the window, as large as its screen lets
    // it be, still shows less of it: a window sized before the window manager framed it (its
    // first) may miss the screen's edge by what it took the frame's borders to be.
    constexpr int kBorders = 8;
    for (const QScrollArea* view : window->findChildren<QScrollArea*>(QStringLiteral("mPageView"))) {
        if (!view->isVisible())
            continue;
        if (Scrolls(view->horizontalScrollBar()) && frame.width() < area.width() - kBorders)
            lines << QStringLiteral("%1: the page scrolls sideways, %2 px of the screen's width beside the window unused")
                         .arg(where)
                         .arg(area.width() - frame.width());
        if (Scrolls(view->verticalScrollBar()) && frame.height() < area.height() - kBorders)
            lines << QStringLiteral("%1: the page scrolls up and down, %2 px of the screen's height beside the window unused")
                         .arg(where)
                         .arg(area.height() - frame.height());
    }
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        if (qobject_cast<QAbstractButton*>(widget) != nullptr) {
            if (const QString cut = CutBy(widget); !cut.isEmpty()) {
                lines << QStringLiteral("%1: button %2 \"%3\" %4")
                             .arg(where, Name(widget), static_cast<QAbstractButton*>(widget)->text(), cut);
                continue;
            }
            // Where the window shows it (not scrolled out of its view), on the screen.
            const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
            if (window->rect().contains(inWindow) && !area.contains(global))
                lines << QStringLiteral("%1: button %2 \"%3\" at %4 leaves the screen")
                             .arg(where, Name(widget), static_cast<QAbstractButton*>(widget)->text(), Place(global));
            continue;
        }
        // Pages and groups laid out or sized by hand: smaller than they need, they cut their
        // content; within a scroll area's view they may lie beyond it, as far as it scrolls.
        if (widget->layout() == nullptr && widget->minimumSize().isNull())
            continue;
        if (ScrolledBy(widget) != nullptr)
            continue;
        const QSize needed = Needed(widget);
        if (widget->width() < needed.width() || widget->height() < needed.height()) {
            lines << QStringLiteral("%1: %2 is %3x%4, its content needs %5x%6")
                         .arg(where, Name(widget))
                         .arg(widget->width())
                         .arg(widget->height())
                         .arg(needed.width())
                         .arg(needed.height());
            continue;
        }
        if (const QString cut = CutBy(widget); !cut.isEmpty())
            lines << QStringLiteral("%1: %2 %3").arg(where, Name(widget), cut);
    }
    return lines;
}
