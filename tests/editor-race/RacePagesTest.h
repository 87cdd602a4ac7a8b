/*
 * Declares a QtTest object whose private slots QtTest runs as test functions, in the order
 * declared, with initTestCase run before all of them and cleanupTestCase after. The Q_CLASSINFO
 * pair is stored in the class's meta-object, where code can read it at run time through
 * metaObject()->classInfo.
 */
#pragma once

#include <QObject>

// The race window itself and the pages Misc., Advancement, Natural Attacks, Special and
// Language, on a rules database of their own.
class RacePagesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowHeadersAndMenus();
    void splitterResizesPagesWithinHalfASecond();
    void typeChangeMarksChangedOnlyWhenChanged();
    void pageIndexOutsideShowsNoPage();
    void helpAsksTheHelpService();
    void savesReportedOnlyAfterAWrite();
    void miscFillLeavesTheRaceAlone();
    void miscChallengeRatingSteps();
    void miscSpaceWritesBothFaceValues();
    void miscTreasurePercentages();
    void miscLevelsMoveTogether();
    void miscFollowsTypeChange();
    void advancementRows();
    void attackGroups();
    void attackFileWithManyGroupsAndADanglingEntry();
    void specialParameters();
    void specialEntriesNameTheirNumbersByLetters();
    void proficiencyListsByName();
    void newRaceStartsWithTheHumansAgesAndBody();
    void specialSpellLikeAndCasterAttacks();
    void specialQualitiesAndFeatures();
    void languagesGreyEachOther();
    void saveAndReloadKeepEveryEdit();
    void screenshots();
};
