#pragma once

#include <QObject>

// The single-choice picker, the New Character / level-up dialog, the experience page and
// the monster dialogs, on the test world with classes, races and monsters of their own.
class CreationTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void initTestCase();
    void pickerTypes();
    void pickerCasterClassCannotBeCancelled();
    void newCharacterByClicks();
    void addFollowsTheClickedClass();
    void raceChangeDropsOldClassesAndMapsAlignment();
    void barredClassSwitchesAlignment();
    void capsMaximumLevelAndPrerequisites();
    void advanceClassWarning();
    void requirementsBoxAndDebugLog();
    void bonusCasterLevelOpensThePicker();
    void levelUpFromTheExperiencePage();
    void levelUpShowsTheRacesCategory();
    void userPlayerRaceReachesNewCharacter();
    void experiencePage_data();
    void experiencePage();
    void penaltyAndHitPoints();
    void penaltyShares_data();
    void penaltyShares();
    void enteredRollForARacialLevel();
    void monsterNameGrouping();
    void monsterListAndEmptyCatalogue();
    void advancementRange();
    void screenshots();
};
