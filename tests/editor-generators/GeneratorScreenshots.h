#pragma once

#include <QObject>

// Pictures of both panels with results and stat blocks, in the program's skins and with its
// style sheets; only when VALTOR_SCREENSHOT_DIR names a folder.
class GeneratorScreenshots : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "panels")

private slots:
    void panels();
};
