/*
 * Declares the Qt Test class whose private slots are the race editor test cases; Qt Test runs
 * initTestCase before the other slots and cleanupTestCase after them, so setup shared by all cases
 * belongs there.
 */
#pragma once

#include <QObject>

class RaceEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void headerAndPageList();
    void onlyFilledPagesAreCommitted();
    void newRaceDefaults();
    void dialogSizeStepsAndSubTypes();
    void okNeedsTypeAndHitDie();
    void typeButtonCopiesBackItsFields();
    void statsFillsWithoutFlagging();
    void statsEditsReachTheRace();
    void statsArmorClassBonuses();
    void statsFavoredClassAndSchool();
    void saveAndReloadKeepsEveryEdit();
    void speedEachTypeOnce();
    void skillsOverridesAndBonuses();
    void skillsAddWhatWasClicked();
    void featsStackAndNeverEpic();
    void availableFeatsOnlyRaceRequirements();
};
