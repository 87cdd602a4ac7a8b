#pragma once

#include <QObject>

// The bundled bestiary and the ranger's combat style in the character window: the choice named
// on the Features page and in its picker, a troll made a red half-dragon on the Templates page
// (its type, breath weapon, wings and immunities) and a young black dragon's qualities.
class BestiaryPagesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void init();
    void rangersCombatStyleIsNamed();
    void halfDragonTroll();
    void youngBlackDragonFeatures();
    void pictures();
};
