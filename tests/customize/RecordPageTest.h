#pragma once

#include <QObject>

// What every record page of the customisation window does alike, on the bundled database:
// a shipped record is shown read-only and is never removed, and New starts an empty record.
class RecordPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shippedRecordsStayOnEveryPage();
};
