/*
 * Runs each test of the suite on a database started from the bundled copy with the kNoRaces
 * option, and checks that no test adds reports. SetUp fails the test at once if that database did
 * not start and notes how many reports there were; TearDown expects the same count. The helpers
 * look a row's GUID up by name through the current ODBC connection, and find, list and select a
 * tree's top-level rows.
 */
#include "tests/editor-common/BundledItems.h"

#include "tests/editor-common/EditorFixture.h"
#include "System/FCGuid.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestWorld.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"

#include <QTreeWidget>

#include <memory>

namespace {

// Made in SetUpTestSuite and released in TearDownTestSuite, so one database lasts from the suite's
// first test to its last.
std::unique_ptr<SuiteDatabase> gDatabase;

} // namespace

void BundledItemsTest::SetUpTestSuite() { gDatabase = SuiteDatabase::OnBundledCopy(SuiteDatabase::kNoRaces); }

void BundledItemsTest::TearDownTestSuite() { gDatabase.reset(); }

void BundledItemsTest::SetUp()
{
    ASSERT_TRUE(gDatabase->Started()) << gDatabase->Why().toStdString();
    mReportsBefore = Reports().count();
}

void BundledItemsTest::TearDown()
{
    // When the count grew, the newest report's text is printed to show what went wrong.
    EXPECT_EQ(Reports().count(), mReportsBefore)
        << (Reports().count() > mReportsBefore ? Reports().messages.last().text.toStdString() : std::string());
}

QUuid BundledItemsTest::GuidOf(const char* table, const QString& name)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return {};
    // The table name is put into the SQL text, while the name is bound as a parameter.
    std::unique_ptr<odbc::PreparedStatement> statement(
        connection->prepareStatement(QStringLiteral("SELECT Guid FROM %1 WHERE Name = ?").arg(QString::fromLatin1(table))));
    statement->setString(1, name);
    odbc::ResultSet* rows = statement->executeQuery();
    // Only the first matching row is read; no connection or no row gives a null QUuid.
    return rows->next() ? rows->getGUID(1) : QUuid();
}

QTreeWidgetItem* BundledItemsTest::Row(QTreeWidget* view, const QString& text)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == text)
            return view->topLevelItem(i);
    return nullptr;
}

QStringList BundledItemsTest::Texts(QTreeWidget* view)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts << view->topLevelItem(i)->text(0);
    return texts;
}

void BundledItemsTest::Pick(QTreeWidget* view, QTreeWidgetItem* row)
{
    // Clearing first leaves this row as the only one selected; a null row leaves nothing selected.
    view->clearSelection();
    view->setCurrentItem(row);
    if (row != nullptr)
        row->setSelected(true);
}
