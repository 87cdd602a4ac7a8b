#pragma once

// A picture of the widget's window as the user sees it, saved as name.png into the folder that
// VALTOR_SCREENSHOT_DIR names; nothing when it names none.

#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// The window with the title bar and borders a window manager drew around it, taken from the
// screen; the window alone where there is no title bar (offscreen, or no window manager).
inline QPixmap WindowPicture(QWidget* window)
{
    // The native window's margins follow the window manager (the widget's frame geometry only
    // once the window moves); a title bar is higher than the borders beside it.
    const QWindow* native = window->windowHandle();
    if (native != nullptr && native->frameMargins().top() > native->frameMargins().left() && window->screen() != nullptr) {
        // The window manager places and draws a new window a moment after it is shown.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        const QRect frame = window->geometry().marginsAdded(native->frameMargins());
        return window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    return window->grab();
}

inline bool SaveShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty() || widget == nullptr)
        return true;
    return WindowPicture(widget->window()).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
