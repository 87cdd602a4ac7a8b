/*
 * Declares two Qt Test suites, one for the treasure window and one for the treasure generator
 * panel with its die roller. QtTest runs each private slot as a test function, in the order
 * declared, and calls init before and cleanup after each of them.
 */
#pragma once

#include <QObject>

// The treasure window: its pages, saving and loading, export, print flags, help and the
// changed flag.
class TreasureWindowTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshot")

private slots:
    // Runs before every test function of this class, and cleanup runs after each one, so every
    // test starts from the same state.
    void init();
    void cleanup();
    void aNewWindowShowsAnEmptyTreasurePage();
    void editAndRemoveFollowTheClickedRow();
    void switchingPagesKeepsTheList();
    void anIndexOutsideThePagesShowsNoPage();
    void saveReloadSaveIsByteIdentical();
    void aFailedSaveKeepsTheOldFileAndAddsNoEntry();
    void exportWritesOnlyTheExport();
    // Fills the data table for the slot that follows; QtTest then runs failedSavesAndExportsSayWhy
    // once for each row.
    void failedSavesAndExportsSayWhy_data();
    void failedSavesAndExportsSayWhy();
    void exportNeverReplacesTheDocumentOrAFileUnasked();
    void modalWindowsOnlyPrintAndExport();
    void typedNotesShowOnTheStatBlock();
    void theChangedFlagRisesOnlyOnAChange();
    void helpAsksForThePagesTopic();
    void blockTextDropsLineFeedsAndBreaksAtAtSigns();
    void aCurseDescriptionReadsWhole();
    void screenshot();
};

// The treasure generator panel and the die roller.
class TreasurePanelTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshot")

private slots:
    // Like the window suite, each test here is framed by its own init and cleanup.
    void init();
    void cleanup();
    void levelsRunFromOneToThirty();
    void appendedRollsSum();
    void appendedRollsKeepTheRowsInTheListsOrder();
    void jumpBeforeGeneratingOpensAnEmptyTreasure();
    void theJumpedWindowsEditsLeaveThePanelAlone();
    void diceRollAnExpressionAsOften();
    void diceLabels();
    void diceAppendGroups();
    void quickRollSets();
    void theModifierFloorFollowsTheDie();
    void aCurseDescriptionReadsWhole();
    void aFortyLineHoardShowsWithoutScrolling();
    void screenshot();
};
