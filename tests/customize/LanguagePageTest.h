#pragma once

#include <QObject>

// The record-editor pattern on the language page: shipped rows read-only, stored and shown
// text, new records, removals and failures, rows checked in the database after each action.
class LanguagePageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shippedRowIsReadOnly();
    void apostrophesAreStoredAsBackticks();
    void newThenAnotherRowWritesNothing();
    void acceptedNewRecordIsSelectedAndScrolledIntoView();
    void removalAsksAndRefills_data();
    void removalAsksAndRefills();
    void failedInsertKeepsNewRecordMode();
    void emptyTableLeavesEditingOff();
    void updateKeyedOnGuidChangesOneRow();
    void listSortedWithEqualNamesInReadOrder();
};
