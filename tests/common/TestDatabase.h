#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A small SQLite database file made from SQL text in a temporary folder, for tests that
// need a rules database. The sqlite3 program builds it and stops at the first error.
class TestDatabase
{
public:
    explicit TestDatabase(const QString& sql, const QString& fileName = QStringLiteral("rules.sqlite"))
        : mPath(mDir.path() + QLatin1Char('/') + fileName)
    {
        if (!mDir.isValid())
            mError = QStringLiteral("no temporary folder");
        else
            Build(mPath, sql, &mError);
    }

    // Runs SQL text on the database file at path (made when missing); false with the
    // sqlite3 program's message in error when it fails.
    static bool Build(const QString& path, const QString& sql, QString* error = nullptr)
    {
        QProcess process;
        process.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral("-batch"), path});
        if (!process.waitForStarted()) {
            if (error)
                *error = QStringLiteral("sqlite3 did not start");
            return false;
        }
        process.write(sql.toUtf8());
        process.write("\n");
        process.closeWriteChannel();
        process.waitForFinished(60000);
        const QString messages = QString::fromUtf8(process.readAllStandardError());
        const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && messages.isEmpty();
        if (error)
            *error = ok ? QString() : messages;
        return ok;
    }

    // A database of the program's own tables (database/schema.sql below VALTOR_TEST_SOURCE)
    // with the given rows; null, with the reason in why, when either cannot be made.
    static std::unique_ptr<TestDatabase> WithSchema(const QString& rows, QString* why)
    {
        const QString schema = Schema();
        if (schema.isEmpty()) {
            *why = QStringLiteral("no schema at ") + SchemaPath();
            return nullptr;
        }
        auto database = std::make_unique<TestDatabase>(schema + rows);
        if (!database->isValid()) {
            *why = database->error();
            return nullptr;
        }
        return database;
    }

    // The program's schema (database/schema.sql below VALTOR_TEST_SOURCE); empty when unread.
    static QString SchemaPath() { return qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/schema.sql"); }
    static QString Schema()
    {
        QFile schema(SchemaPath());
        return schema.open(QIODevice::ReadOnly) ? QString::fromUtf8(schema.readAll()) : QString();
    }

    bool isValid() const { return mError.isEmpty() && QFile::exists(mPath); }
    const QString& error() const { return mError; }
    const QString& path() const { return mPath; }
    QString folder() const { return mDir.path(); }
    QString connectString() const { return QStringLiteral("Driver=SQLite3;Database=") + mPath; }
    bool exec(const QString& sql) { return Build(mPath, sql, &mError); }

private:
    QTemporaryDir mDir;
    QString mPath;
    QString mError;
};
