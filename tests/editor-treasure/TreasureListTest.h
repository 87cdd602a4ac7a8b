#pragma once

#include <QObject>

// The treasure-list logic on a list of its own: rows, groups and totals, the buttons, removal,
// generation with and without append, and editing through the item dialogs.
class TreasureListTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsAndTotals_data();
    void rowsAndTotals();
    void anItemOfAGroupWithoutRecordIsLeftOut();
    void buttonsFollowTheSelectedRow();
    void removingACoinRowClearsThatCoinOnly();
    void removingAnItemRowRemovesExactlyThatItem();
    void generationReplacesOrAppends();
    void editingAMagicItemReplacesItOrLeavesIt();
    void refusedDialogsChangeNothing();
};
