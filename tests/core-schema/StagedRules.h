#pragma once

// The rules database the build stages, opened once per test suite by the content tests, and
// the plain queries they ask of it.
#include "core/odbc/Odbc.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

inline QString StagedDatabase()
{
    return QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR")) + QStringLiteral("/Database/rules_v30e.sqlite");
}

class StagedRulesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sError.clear();
        try {
            sConnection.reset(
                odbc::DriverManager::getConnection(QStringLiteral("Driver=SQLite3;NoCreat=1;Database=") + StagedDatabase()));
        } catch (const odbc::SQLException& error) {
            sError = error.getMessage();
        }
    }
    static void TearDownTestSuite() { sConnection.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(StagedDatabase())) << StagedDatabase().toStdString();
        ASSERT_NE(sConnection, nullptr) << sError.toStdString();
    }

    // The first column of the first row as a number; -1 when there is none.
    static qint64 Number(const QString& sql)
    {
        std::unique_ptr<odbc::Statement> statement(sConnection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(sql);
        return row->next() ? row->getLong(1) : -1;
    }

    // The first column of the first row as text; "<no row>" when there is none.
    static QString Text(const QString& sql)
    {
        std::unique_ptr<odbc::Statement> statement(sConnection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(sql);
        return row->next() ? row->getString(1) : QStringLiteral("<no row>");
    }

    // The first column of every row as text, in row order.
    static QStringList Texts(const QString& sql)
    {
        QStringList out;
        std::unique_ptr<odbc::Statement> statement(sConnection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(sql);
        while (row->next())
            out << row->getString(1);
        return out;
    }

    static inline std::unique_ptr<odbc::Connection> sConnection;
    static inline QString sError;
};
