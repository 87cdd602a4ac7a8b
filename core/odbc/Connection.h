#pragma once

#include "core/core_export.h"
#include "core/odbc/Types.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <set>

struct sqlite3;
struct sqlite3_stmt;
class QByteArray;

namespace odbc {

namespace detail {
class BlockPool;
}

// What changes whenever the database may have: the rows written through the connection, the
// commits of any other connection and the schema; no two connections share one.
struct VALTOR_CORE_EXPORT ChangeStamp
{
    quint64 connection = 0;
    qint64 changes = 0;
    qint64 data = 0;
    qint64 schema = 0;
    bool operator==(const ChangeStamp&) const = default;
};

// One open connection. Deleting it closes it; statements still alive lose their handles
// and throw on further use instead of touching a closed connection.
class VALTOR_CORE_EXPORT Connection
{
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Statement* createStatement();
    Statement* createStatement(int resultSetType, int resultSetConcurrency);
    PreparedStatement* prepareStatement(const QString& sql);
    PreparedStatement* prepareStatement(const QString& sql, int resultSetType, int resultSetConcurrency);

    // A statement of this text prepared once and kept by the connection for the queries run
    // over and over (the driver's preparing costs more than most of them). Null while the kept
    // statement's result set is still being read: the caller then prepares one of its own.
    // The caller closes the result set when done and never deletes the statement.
    PreparedStatement* cachedStatement(const QString& sql);

    bool getAutoCommit() const { return mAutoCommit; }
    // Reads between these run in one transaction, so the database is locked once for all of
    // them instead of once per statement. They nest; only the outermost pair does anything,
    // and only while the connection commits on its own. A write, or turning the automatic
    // commit off, ends the reading transaction first, so writes commit as they always did.
    void beginReading();
    void endReading();
    void setAutoCommit(bool autoCommit);
    void commit();
    void rollback();

    // The database's stamp now, for rows read and kept until it changes. None when it cannot
    // be read, or while the connection does not commit on its own: rows written then may yet
    // be rolled back, which leaves no trace in the stamp.
    std::optional<ChangeStamp> changeStamp();

private:
    friend class DriverManager;
    friend struct ConnectionTestAccess; // tests take the path of in-order drivers
    friend class PreparedStatement;
    friend class ResultSet;
    friend class Statement;
    explicit Connection(void* dbc);
    explicit Connection(sqlite3* db);
    // The SQLite database opened without the driver manager, null for a driver's connection.
    sqlite3* direct() const { return mDb; }
    // Where the direct connection's results keep their values; it outlives the connection
    // while a result does.
    const std::shared_ptr<detail::BlockPool>& blockPool() const { return mPool; }
    void* allocateStatementHandle();
    // Before a statement runs on a direct connection: a transaction is begun when the
    // connection does not commit on its own and none is open, as the driver does.
    void beginIfManual();
    bool run(const char* sql);
    // Prepares sql on the direct connection; throws with SQLite's message. More than one
    // statement is refused but for schema changes when rest is given: the text after the
    // first goes there, to be run after it.
    sqlite3_stmt* prepareDirect(const QString& sql, bool single, QByteArray* rest = nullptr);
    // Called before a statement runs: anything but a query ends the reading transaction.
    void beforeExecute(const QString& sql);
    void finishReading();
    // Whether the driver lets SQLGetData read a row's columns in any order (asked once).
    bool getDataInAnyOrder();

    // Numbers the connections of the process, so that a stamp is never another one's.
    const quint64 mSerial;
    void* mDbc = nullptr;
    sqlite3* mDb = nullptr;
    std::shared_ptr<detail::BlockPool> mPool;
    bool mAutoCommit = true;
    int mGetDataExtensions = -1; // SQL_GETDATA_EXTENSIONS, -1 until asked
    std::set<Statement*> mStatements;
    QHash<QString, PreparedStatement*> mCached;
    int mReadingDepth = 0;
    bool mReading = false; // a transaction begun by beginReading is open
};

// A statement of one text for one run: the connection's kept statement while it is free,
// otherwise one of its own (a query asked again while its rows are still read). The kept
// statement's parameters are cleared at the start and its result set closed at the end, so
// it is free again however the run ends. Preparing may throw SQLException.
class VALTOR_CORE_EXPORT KeptStatement
{
public:
    KeptStatement(Connection* connection, const QString& sql);
    ~KeptStatement();
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;

    PreparedStatement& operator*() const { return *mStatement; }
    PreparedStatement* operator->() const { return mStatement; }

private:
    PreparedStatement* mStatement = nullptr;
    bool mOwn = false;
};

// One operation's reads in one transaction (see Connection::beginReading). A null
// connection does nothing.
class VALTOR_CORE_EXPORT ReadTransaction
{
public:
    explicit ReadTransaction(Connection* connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    Connection* mConnection;
};

} // namespace odbc
