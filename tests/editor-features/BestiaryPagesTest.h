#pragma once

#include <QObject>

// The bundled bestiary and the ranger's combat style in the character window: the choice named
// on the Features page and in its picker, a troll made a red half-dragon on the Templates page
// (its type, breath weapon, wings and immunities), a young black dragon's qualities, and a new
// ankheg advanced in the Monster Advancement dialog (its rows, hit dice, skills and feats).
class BestiaryPagesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void init();
    void rangersCombatStyleIsNamed();
    void halfDragonTroll();
    void youngBlackDragonFeatures();
    void advancingANewAnkheg();
    void naturalFeatsOpenAsTheBlockMeetsTheirNeeds();
    void addStaysOnForAFeatTakenAgain();
    void performKindsStayOpen();
    void unnamedCharacterOfAMonstrousRace();
    void pictures();
};
