/*
 * Declares the roll dialog test slots that QtTest runs; each slot named with _data feeds rows to
 * the slot of the same name without it.
 */
#pragma once

#include <QObject>

class RollDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void opensOnMethodZero();
    void methods_data();
    void methods();
    void pointBuyCostsAndMaxima();
    void campaignBelowSpentResetsAdds();
    void lowRollCaptions_data();
    void lowRollCaptions();
    void switchAndAssignKeepTheirRules();
    void inOrderRerollKeepsTheHigher();
    void organicRerollReplacesTheLowestDie();
    void earnedLevelsAndInherentCap();
    void cancelPutsBackWhatWasWritten();
    void okAppliesNewScoresWithTheirEntries();
    void rollButtonOpensTheDialog();
    void everyMethodOneWidthRowsAligned();
    void typedAddsSayWhatTheyAddTo();
};
