#pragma once

#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

class DItem;
class QTreeWidget;
class QTreeWidgetItem;

// The item dialogs' tests run on the rules database the build stages (the program's copy),
// started for each suite in place of the test rules database, which comes back after.
class BundledItemsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The GUID of the row of that name; null when there is none.
    static QUuid GuidOf(const char* table, const QString& name);
    // The top-level row with that text in column 0; null when there is none.
    static QTreeWidgetItem* Row(QTreeWidget* view, const QString& text);
    // The texts of column 0 of the top-level rows.
    static QStringList Texts(QTreeWidget* view);
    // Makes the row current and selected, as a click does.
    static void Pick(QTreeWidget* view, QTreeWidgetItem* row);

    int mReportsBefore = 0;
};
