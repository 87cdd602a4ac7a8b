#pragma once

#include <QObject>

// The class feature dialog and the spell table dialog on the user class of the class page's
// rows: boxes and stored columns per feature kind, info texts, exact removal; spell rows by
// level, levels added and dropped, the edited cell, and OK as one change.
class ClassDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void featureBoxesAndStoredColumns_data();
    void featureBoxesAndStoredColumns();
    void featureInfoTexts();
    void domainValueAndEntryExcludeEachOther();
    void featureHeadingsShowWhole();
    void removeTakesExactlyTheRow();
    void spellRowsLoadByLevel();
    void levelNeedingBonus_data();
    void levelNeedingBonus();
    void shrinkingAsksAndGrowingCopies();
    void editedCellIsWritten();
    void failingInsertKeepsOldRows();
};
