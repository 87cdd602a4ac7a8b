#include "System/UIPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// The margins of the frame around a shown window. The window's own frame geometry follows a
// frame only once the window moves; the native window's margins follow the window manager.
QMargins MarginsOf(const QWidget* window)
{
    if (const QWindow* native = window->windowHandle())
        return native->frameMargins();
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

bool Framed(const QWidget* window) { return window->isVisible() && !MarginsOf(window).isNull(); }

// Where a shown window is with its frame; one the window manager has not framed yet (shown a
// moment ago) with the frame the others have.
QRect FrameOf(const QWidget* window) { return window->geometry().marginsAdded(UIFrameMargins(window)); }

QList<const QWidget*> Shown(const QWidget* window, const QList<QWidget*>& others)
{
    QList<const QWidget*> shown;
    for (const QWidget* other : others)
        if (other != nullptr && other != window && other->isVisible() && !other->isMinimized())
            shown.append(other);
    return shown;
}

QRect Area(const QWidget* window, const QList<const QWidget*>& shown)
{
    const QScreen* screen = !shown.isEmpty() ? shown.last()->screen() : window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

// The frame's place at the frame's top-left at.
QRect FrameAt(const QWidget* window, const QPoint& at)
{
    const QMargins margins = UIFrameMargins(window);
    return {at, window->size().grownBy(margins)};
}

// Within the area; where the frame is the larger, its top or left edge no further in than slack
// (a window larger than the screen cascades too, its title bar on the screen).
bool Fits(const QRect& frame, const QRect& area, QSize slack = {})
{
    const bool across = frame.width() > area.width() ? frame.left() >= area.left() && frame.left() <= area.left() + slack.width()
                                                     : frame.left() >= area.left() && frame.right() <= area.right();
    const bool down = frame.height() > area.height() ? frame.top() >= area.top() && frame.top() <= area.top() + slack.height()
                                                     : frame.top() >= area.top() && frame.bottom() <= area.bottom();
    return across && down;
}
} // namespace

QMargins UIFrameMargins(const QWidget* window)
{
    if (window != nullptr && Framed(window))
        return MarginsOf(window);
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window && Framed(other))
            return MarginsOf(other);
    // Before any frame is drawn: a title bar of the title's font and its padding.
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).height() + 14;
    return {4, title, 4, 4};
}

void UICascade(QWidget* window, const QList<QWidget*>& others)
{
    const QList<const QWidget*> shown = Shown(window, others);
    const QRect area = Area(window, shown);
    const int step = qMax(UIFrameMargins(window).top(), 24);
    const QSize frame = FrameAt(window, QPoint()).size();
    const QSize slack = area.size() / 2;
    // A window as wide as the screen steps down only, one as high steps right only: a step
    // would take it off the screen.
    const bool fitsAcross = frame.width() <= area.width();
    const bool fitsDown = frame.height() <= area.height();
    const QPoint stepBy(!fitsAcross || frame.width() + step <= area.width() ? step : 0,
                        !fitsDown || frame.height() + step <= area.height() ? step : 0);
    // The next place one step on; a window at the screen's right edge steps down only, one at
    // its bottom right only, so that windows nearly as large as the screen still cascade.
    const auto next = [&](const QPoint& from) {
        QPoint to = from + stepBy;
        const bool across = to.x() + frame.width() <= area.right() + 1;
        const bool down = to.y() + frame.height() <= area.bottom() + 1;
        if (fitsAcross && !across && down)
            to.setX(from.x());
        else if (fitsDown && !down && across)
            to.setY(from.y());
        return to;
    };
    QPoint at;
    if (shown.isEmpty()) {
        at = QPoint(area.x() + qMax(0, area.width() - frame.width()) / 2, area.y() + qMax(0, area.height() - frame.height()) / 2);
    } else {
        at = next(FrameOf(shown.last()).topLeft());
    }
    const auto taken = [&shown, step](const QPoint& place) {
        for (const QWidget* other : shown)
            if ((FrameOf(other).topLeft() - place).manhattanLength() < step)
                return true;
        return false;
    };
    int column = 0;
    for (int tries = 0; tries < 200 && !area.isEmpty(); ++tries) {
        if (!Fits(QRect(at, frame), area, slack)) {
            // A new column at the top, one step further right than the last.
            ++column;
            at = area.topLeft() + QPoint(column * stepBy.x(), 0);
            if (!Fits(QRect(at, frame), area, slack)) {
                column = 0;
                at = area.topLeft();
            }
        }
        if (!taken(at) || stepBy.isNull())
            break;
        at = next(at);
    }
    window->move(at);
}

void UICenterOver(QWidget* window, const QWidget* parent)
{
    const QRect area = Area(parent != nullptr ? parent : window, {});
    if (area.isEmpty())
        return;
    const QSize frame = FrameAt(window, QPoint()).size();
    const QRect over = parent != nullptr && parent->isVisible() ? FrameOf(parent) : area;
    QPoint at(over.x() + (over.width() - frame.width()) / 2, over.y() + (over.height() - frame.height()) / 2);
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - frame.width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - frame.height())));
    window->move(at);
}

void UIKeepOnScreen(QWidget* window)
{
    const QRect area = Area(window, {});
    if (area.isEmpty())
        return;
    const QRect frame = FrameOf(window);
    QPoint at = frame.topLeft();
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - frame.width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - frame.height())));
    if (at != frame.topLeft())
        window->move(at);
}

void UIPlaceBeside(QWidget* window, const QList<QWidget*>& others)
{
    const QList<const QWidget*> shown = Shown(window, others);
    if (shown.isEmpty()) {
        UICascade(window, others);
        return;
    }
    const QRect area = Area(window, shown);
    const QSize frame = FrameAt(window, QPoint()).size();
    const auto isFree = [&](const QRect& place) {
        if (!Fits(place, area) || place.width() > area.width() || place.height() > area.height())
            return false;
        for (const QWidget* other : shown)
            if (FrameOf(other).intersects(place))
                return false;
        return true;
    };
    // Where no place is free, the one that covers the least of the others.
    QPoint best;
    qint64 least = -1;
    const auto covered = [&shown](const QRect& place) {
        qint64 area = 0;
        for (const QWidget* other : shown) {
            const QRect common = FrameOf(other) & place;
            area += qint64(common.width()) * common.height();
        }
        return area;
    };
    for (qsizetype i = shown.size() - 1; i >= 0; --i) {
        const QRect next = FrameOf(shown.at(i));
        const QPoint places[] = {{next.right() + 1, next.top()},
                                 {next.left() - frame.width(), next.top()},
                                 {next.left(), next.bottom() + 1},
                                 {next.left(), next.top() - frame.height()}};
        for (QPoint at : places) {
            // Moved up or left as far as needed to stay on the screen.
            at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - frame.height())));
            at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - frame.width())));
            if (isFree(QRect(at, frame))) {
                window->move(at);
                return;
            }
            if (const qint64 area = covered(QRect(at, frame)); least < 0 || area < least) {
                least = area;
                best = at;
            }
        }
    }
    window->move(best);
}
