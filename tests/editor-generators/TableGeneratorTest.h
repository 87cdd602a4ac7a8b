/*
 * Declares a Qt test object whose private slots QtTest runs as test functions in the order
 * declared. QtTest runs initTestCase once before the first of them and init before each one.
 */
#pragma once

#include <QObject>

class TableGeneratorTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "picture")

private slots:
    void initTestCase();
    void init();
    void theTreeFollowsTheNameParts();
    void countsStayWithinTheirBounds();
    void everyMatchingRowGivesAResult();
    void chainsStopAfterThirtyThreeTables();
    void monsterResultsGetDocumentsCleanedUp();
    void missingDocumentsWarnAndOfferNoJump();
    void treasureRollsShareOneHoard();
    void temporaryNamesAreUniqueAndExclusive();
    void changeNameKeepsTheDocument();
    void aDocumentSavedInItsEditorIsKept();
    void theStatBlockListsTheResults();
    void theFirstTableGeneratesOnItsFirstClick();
    /* QtTest calls this before the slot of the same name without the _data suffix, and runs that
       slot once for each data row added here. */
    void everyCallCountsTowardOneLimit_data();
    void everyCallCountsTowardOneLimit();
    void nestedRollsMergeInMemory();
    void anUnwritableFolderIsReportedOnce();
    void aLongGenerateShowsProgressAndCancels();
    void changeNameSaysWhyItRefuses();
    void aDocumentSavedUnchangedFromJumpIsKept();
    void longNamesShowWholeAtTheDefaultSize();
    void aDocumentSavedThroughFileOpenIsKept();
    void anEndedSessionsDocumentsGoAtTheNextStart();
    void theHoardHoldsEveryTreasureRolled();
    /* This is the slot named by the ScreenshotWriters class info, which can be read back through
       the class's meta-object. */
    void picture();
    void aJumpWindowLeavesOtherWindowsAtHand();
    void unreadableTablesAreNamedInOneMessage();
    void aTableSavedWhileOpenIsListedOnReturn();
};
