/*
 * Declares the character generator's Qt Test slots. QTest runs them in the order they are
 * declared, calling init before each one.
 */
#pragma once

#include <QObject>

class CharacterGeneratorTest : public QObject
{
    Q_OBJECT

private slots:
    /* Runs before every test slot, and cleanup runs after every one. */
    void init();
    void cleanup();
    /* Each _data slot fills rows that Qt Test passes, one run per row, to the slot with the same
       name minus the suffix. */
    void alignmentWords_data();
    void alignmentWords();
    void documentNames_data();
    void documentNames();
    void boxesOfferWhatCanBeBuilt();
    void identicalRowsCountUp();
    void appendKeepsRowsAndGenerateWithoutItClears();
    void randomRollsFollowTheTables();
    void missingTablesWarnAndGoOn();
    void chainsOfThirtyThreeTablesRollAndLongerOnesDoNot();
    void aRollBetweenRowsYieldsNothing();
    void levelsStayWithinTheMaximum_data();
    void levelsStayWithinTheMaximum();
    void aboveTwentiethLevelTheTwentiethIsPaddedAndTheRaceChanged();
    void alignmentIsBoundAndBarsTheClass();
    void aStatBlockAsksTheRulesOnceAndTheNextAsksAgain();
    void rowsThatCannotBeBuiltSayWhy();
    void jumpFollowsTheSelection();
    void jumpOpensAListedCharacterWindow();
    void aRowBuildsTheSameCharacterEveryTime();
    void statBlockShowsEveryRowWithoutTabsOrLineFeeds();
    void statBlockOfRowsIsTheirCompositeDocumentAsOne();
    void aFailedTransformationClearsTheStatBlock();
    void cancellingTheProgressKeepsTheCharactersBuiltSoFar();
    void printShowsThePreview();
    void theGeneratorsMenuOpensPanelsOfTheirOwn();
};
