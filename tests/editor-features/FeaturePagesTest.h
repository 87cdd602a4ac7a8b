/*
 * Declares the Qt Test class whose private slots are the test cases for the Features, Schools, God
 * & Domains and Companions pages. QTest calls init before each test slot and cleanup after it, and
 * runs schoolAllowances once for every row that schoolAllowances_data adds. The class info puts
 * pictures under the ScreenshotWriters key.
 */
#pragma once

#include <QObject>

// The Features, Schools, God & Domains and Companions pages in the real character window, on
// the bundled rules and documents.
class FeaturePagesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void init();
    void cleanup();

    void monsterOpensOnItsSpecialAttacks();
    void featureCountsMerge();
    void sneakAttackOfTwoClassesShowsTheSum();
    void favoredEnemiesCountDown();
    void classPickerAcceptedAndCancelled();
    // By the QTest naming rule, this slot fills the table whose rows schoolAllowances reads one at
    // a time.
    void schoolAllowances_data();
    void schoolAllowances();
    void choosingTheNumberResetsProhibitedSchools();
    void deitiesAndDomains();
    void clicksChooseDeityDomainAndSchool();
    void removedDomainTakesItsPreparedSpells();
    void druidsNatureSenseOnTheSkillsPage();
    void aSpecialistIsToldWhereTheGreyedSchoolsAre();
    void greyedSpecialistSchoolsSayWhy();
    void choiceColumnIsLabelled();
    void helpFollowsTheHighlightedRowAfterAClassChange();
    void cleaveFollowsPowerAttackAtOnce();
    void classGrantedDomainIsKept();
    void companionCacheAndAnimals();
    void companionRebuildAsCompleteLoadsSayIt();
    void wizardsCatFamiliarByClicks();
    void aCompanionOpensToChooseItsFeatsAndSkills();
    void refusingDatabaseWarnsOnce();
    void pictures();
};
