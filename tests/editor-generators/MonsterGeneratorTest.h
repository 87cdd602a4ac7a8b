/*
 * Declares the Qt Test slots of the monster generator tests; QtTest calls init before and cleanup
 * after every other slot, so each test starts with cleared reports and ends with no window
 * manager.
 */
#pragma once

#include <QObject>

class MonsterGeneratorTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void namesGroupByTheirParts();
    void dragonAgesListedByAge();
    void theTreeListsEveryMonsterWithARace();
    void groupsAndLeavesSetThePages();
    void advancementRunsWithinTheRace();
    void theStatBlockShowsTheMonsterAdvanced();
    void aMonsterThatNoLongerLoadsGivesNoStatBlock();
    void jumpOpensTheMonsterAdvanced();
    void jumpWindowSavesAsANewDocument();
    void aSavedAdvancedMonsterShowsAsSaved();
};
