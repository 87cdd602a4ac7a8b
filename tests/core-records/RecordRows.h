#pragma once

#include "tests/common/TestDatabase.h"
#include "core/odbc/Odbc.h"

#include <gtest/gtest.h>

#include <memory>

// Rows of a small database made from SQL text, read through the driver as the loaders read
// them, for the record tests that fill one record from one row.
class RecordRowsTest : public ::testing::Test
{
protected:
    explicit RecordRowsTest(const QString& sql) : mDb(sql) {}

    void SetUp() override
    {
        ASSERT_TRUE(mDb.isValid()) << mDb.error().toStdString();
        mConnection.reset(odbc::DriverManager::getConnection(mDb.connectString()));
    }

    // The first row of sql, positioned for SetData; each call runs on a statement of its own,
    // so the rows of earlier calls stay readable.
    odbc::ResultSet* Row(const QString& sql)
    {
        mStatements.emplace_back(mConnection->createStatement());
        odbc::ResultSet* row = mStatements.back()->executeQuery(sql);
        EXPECT_TRUE(row->next()) << sql.toStdString();
        return row;
    }

    TestDatabase mDb;
    std::unique_ptr<odbc::Connection> mConnection;
    std::vector<std::unique_ptr<odbc::Statement>> mStatements;
};
