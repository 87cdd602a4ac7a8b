/*
 * Declares the QtTest class for the table window and its Rules, Specification, Notes and Stat
 * Block pages. QtTest runs each private slot as a test function, calling init before and cleanup
 * after every one. aDieTheBoxDoesNotListIsKept_data supplies rows to the slot of the same name
 * without the suffix. The ScreenshotWriters class info names the screenshot slot.
 */
#pragma once

#include <QObject>

// The table window and its Rules, Specification, Notes and Stat Block pages.
class TableTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshot")

private slots:
    void init();
    void cleanup();
    // Rules page.
    void rangeRowsKeepTheirEndAboveTheStart();
    void countTextsAfterAddAndAfterRefill();
    void rollCountsSortByDieThenDice();
    void documentNamesFormATree();
    void documentRowsNeedADocument();
    void textRowsAndRemove();
    void updateKeepsTheSpecification();
    // Specification page.
    void treasureTextAndTableRows();
    void monsterRowsStoreTheirHitDice();
    void characterRowsStoreWhatDiffers();
    void unreadableDocumentsKeepTheirDetails();
    // Window.
    void theDocumentListShowsTenRows();
    void theTextBoxTakesTheWidth();
    void aNewWindowShowsRulesAndTheRoll();
    void theChangedFlagRisesOnlyOnAChange();
    void saveAndReloadKeepTheTable();
    void aDieTheBoxDoesNotListIsKept_data();
    void aDieTheBoxDoesNotListIsKept();
    void exportWritesOnlyTheExport();
    void statBlockFollowsTheTable();
    void helpTopicsAndPageBounds();
    void screenshot();
};
