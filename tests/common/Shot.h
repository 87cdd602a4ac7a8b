#pragma once

// A picture of the widget's window as the user sees it, saved as name.png into the folder that
// VALTOR_SCREENSHOT_DIR names; nothing when it names none.

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

inline bool SaveShot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty() || widget == nullptr)
        return true;
    return widget->window()->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
