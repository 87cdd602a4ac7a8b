/*
 * Declares a Qt Test suite for a character window; QTest runs its private slots as tests in
 * declaration order, with initTestCase running once before all the others.
 */
#pragma once

#include <QObject>

class CharWindowTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void initTestCase();
    // QTest pairs this with pageRulesOfAllNineteen by name: it fills the data rows, and the test
    // runs once per row.
    void pageRulesOfAllNineteen_data();
    void pageRulesOfAllNineteen();
    void headerShowsTheCharacter();
    void monsterTypeIsTheRulesName();
    void newWindowsCascade();
    void closingAsksByTheDocumentsKind();
    void changeBitsReachUpToDatePages();
    void companionsPageComesAndGoes();
    void missingItemsAndDialogMode();
    void saveReloadAndFailedSave();
    void openingNamesMissingRecordsAndMarksItChanged();
    void exportAndPrint();
    void statsPageFollowsTheEngine();
    void pagesFollowThePageArea();
    void monkBoxAndGameStyle();
    void detailsListsAndRemovesBonuses();
    void hostOpensCharactersAndMonsters();
    // Only with VALTOR_SCREENSHOT_DIR set: the window and the roll dialog in point buy as PNGs.
    void screenshots();
};
