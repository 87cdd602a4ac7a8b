#pragma once

#include <QObject>

// What every record page of the customisation window does alike, on the bundled database:
// a shipped record is shown read-only and is never removed, New starts an empty record, and
// the removal of the user's record says what documents lose with it.
class RecordPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shippedRecordsStayOnEveryPage();
    void removalSaysWhatDocumentsLose();
};
