#pragma once

#include <QObject>

// The encounter table the installation bundles, in the table window and rolled by the table
// generator.
class EncounterTableTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void theWindowShowsEveryRowAndItsDocument();
    void rollingYieldsEveryKind();
    void resultNamesShowWholeAtTheDefaultSize();
    void pictures();
};
