#include "tests/common/TestDatabase.h"
#include "core/odbc/Odbc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace odbc {
struct ConnectionTestAccess
{
    // As a driver without SQL_GD_ANY_ORDER: columns can only be fetched in ascending order.
    static void useInOrderGetData(Connection& connection) { connection.mGetDataExtensions = 0; }
};
struct DriverManagerTestAccess
{
    // False: SQLite files go through the driver manager and the SQLite ODBC driver.
    static void openSqliteDirectly(bool direct) { DriverManager::sDirectSqlite = direct; }
};
} // namespace odbc

using namespace odbc;

namespace {

const char* const kSchema = R"sql(
CREATE TABLE [info Item] (
  Id INTEGER PRIMARY KEY,
  Guid TEXT COLLATE NOCASE NOT NULL DEFAULT '{00000000-0000-0000-0000-000000000000}',
  Name TEXT COLLATE NOCASE,
  Weight REAL,
  Big INTEGER);
INSERT INTO [info Item] VALUES (1, '{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Longsword', 4.5, 9007199254740993);
INSERT INTO [info Item] VALUES (2, '{00000000-0000-0000-0000-000000000000}', 'Rope', 10, NULL);
INSERT INTO [info Item] VALUES (3, '{1c163fa7-a5f6-4728-a5b1-db682419b930}', NULL, NULL, -4294967298);
-- no key: rows told apart only by their values
CREATE TABLE [types Loose] (Name TEXT, Data INTEGER);
INSERT INTO [types Loose] VALUES ('one', 1), ('twin', 2), ('twin', 2);
-- a text key, and a number the driver hands out rounded to fifteen digits
CREATE TABLE [info Keyed] (Guid TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, Weight REAL);
INSERT INTO [info Keyed] VALUES ('{aa000000-0000-0000-0000-000000000000}', 0.1 + 0.2), ('{bb000000-0000-0000-0000-000000000000}', 0.3);
-- names beyond ASCII, keyed on Id (the rounded number would match no row)
CREATE TABLE [info Ärger] (Id INTEGER PRIMARY KEY, [Größe] TEXT, Weight REAL);
INSERT INTO [info Ärger] VALUES (1, 'klein', 0.1 + 0.2);
-- each row's Ref is the other row's Id
CREATE TABLE [info Ref] (Id INTEGER PRIMARY KEY, Ref INTEGER, Name TEXT);
INSERT INTO [info Ref] VALUES (1, 2, 'first'), (2, 1, 'second');
CREATE VIEW [view Ref] AS SELECT Ref AS Id, Name FROM [info Ref];
)sql";

// Every case runs on SQLite opened directly, as the program opens its database, and through
// the driver manager and the SQLite ODBC driver, as any other ODBC source: both must answer alike.
class OdbcTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        DriverManagerTestAccess::openSqliteDirectly(GetParam());
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        connection.reset(DriverManager::getConnection(db.connectString()));
        ASSERT_NE(connection, nullptr);
    }

    // One value of a fresh query, so checks see what the file holds.
    QString scalar(const QString& sql)
    {
        std::unique_ptr<Statement> statement(connection->createStatement());
        ResultSet* rs = statement->executeQuery(sql);
        return rs->next() ? rs->getString(1) : QStringLiteral("<no row>");
    }

    void TearDown() override
    {
        connection.reset();
        DriverManagerTestAccess::openSqliteDirectly(true);
    }

    TestDatabase db{QString::fromUtf8(kSchema)};
    std::unique_ptr<Connection> connection;
};

INSTANTIATE_TEST_SUITE_P(Backends, OdbcTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Direct" : "Driver"; });

TEST_P(OdbcTest, ReadsTypedColumnsByNameIgnoringCaseAndNumber)
{
    std::unique_ptr<Statement> statement(connection->createStatement());
    ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT * FROM [info Item] ORDER BY Id"));
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getRow(), 1);
    EXPECT_EQ(rs->findColumn(QStringLiteral("NAME")), 3);
    EXPECT_EQ(rs->getString(QStringLiteral("name")), QStringLiteral("Longsword"));
    EXPECT_EQ(rs->getInt(1), 1);
    EXPECT_DOUBLE_EQ(rs->getDouble(QStringLiteral("Weight")), 4.5);
    EXPECT_FLOAT_EQ(rs->getFloat(QStringLiteral("Weight")), 4.5f);
    EXPECT_TRUE(rs->getBoolean(QStringLiteral("Id")));
    EXPECT_EQ(rs->getMetaData()->getColumnCount(), 5);
    EXPECT_EQ(rs->getMetaData()->getColumnName(2), QStringLiteral("Guid"));
    EXPECT_THROW(rs->findColumn(QStringLiteral("Missing")), SQLException);
    EXPECT_THROW(rs->getString(6), SQLException);
    EXPECT_THROW(rs->getString(0), SQLException);
}

TEST_P(OdbcTest, NullValuesSetWasNull)
{
    std::unique_ptr<Statement> statement(connection->createStatement());
    ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT Name, Weight, Big, Id FROM [info Item] WHERE Id=3"));
    ASSERT_TRUE(rs->next());
    EXPECT_TRUE(rs->getString(1).isEmpty());
    EXPECT_TRUE(rs->wasNull());
    EXPECT_EQ(rs->getInt(4), 3);
    EXPECT_FALSE(rs->wasNull());
    EXPECT_EQ(rs->getDouble(2), 0.0);
    EXPECT_TRUE(rs->wasNull());
    EXPECT_FALSE(rs->getBoolean(2));
    EXPECT_TRUE(rs->wasNull());
    // A NULL GUID column reads as the null GUID.
    ResultSet* nulls = statement->executeQuery(QStringLiteral("SELECT NULL AS Guid"));
    ASSERT_TRUE(nulls->next());
    EXPECT_TRUE(nulls->getGUID(1).isNull());
    EXPECT_TRUE(nulls->wasNull());
}

TEST_P(OdbcTest, GetLongKeepsSixtyFourBitsAndGetIntTheLowThirtyTwo)
{
    std::unique_ptr<Statement> statement(connection->createStatement());
    ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT Big FROM [info Item] WHERE Big IS NOT NULL ORDER BY Id"));
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getLong(1), Q_INT64_C(9007199254740993));
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getLong(1), Q_INT64_C(-4294967298));
    EXPECT_EQ(rs->getInt(1), -2);
    // Aggregates may come back as text with a fraction.
    ResultSet* sum = statement->executeQuery(QStringLiteral("SELECT SUM(Weight) AS Total, COUNT(*) AS N FROM [info Item]"));
    ASSERT_TRUE(sum->next());
    EXPECT_EQ(sum->getLong(QStringLiteral("Total")), 14);
    EXPECT_EQ(sum->getInt(QStringLiteral("N")), 3);
}

TEST_P(OdbcTest, GuidRoundTripsThroughSetAndUpdate)
{
    const QUuid guid = QUuid::fromString(QStringLiteral("{A0B1C2D3-E4F5-4677-8899-AABBCCDDEEFF}"));
    std::unique_ptr<PreparedStatement> insert(
        connection->prepareStatement(QStringLiteral("INSERT INTO [info Item] (Id, Guid, Name) VALUES (?, ?, ?)")));
    insert->setInt(1, 10);
    insert->setGUID(2, guid);
    insert->setString(3, QStringLiteral("New"));
    EXPECT_EQ(insert->executeUpdate(), 1);
    // Stored as the braced lowercase text GUID columns hold.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Guid FROM [info Item] WHERE Id=10")),
              QStringLiteral("{a0b1c2d3-e4f5-4677-8899-aabbccddeeff}"));

    std::unique_ptr<PreparedStatement> select(
        connection->prepareStatement(QStringLiteral("SELECT * FROM [info Item] WHERE Guid=?")));
    // The column compares without case, so an upper-case text finds it too.
    select->setString(1, QStringLiteral("{A0B1C2D3-E4F5-4677-8899-AABBCCDDEEFF}"));
    ResultSet* rs = select->executeQuery();
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getGUID(QStringLiteral("Guid")), guid);
    EXPECT_FALSE(rs->next());

    std::unique_ptr<Statement> updatable(connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
    ResultSet* row = updatable->executeQuery(QStringLiteral("SELECT * FROM [info Item] WHERE Id=2"));
    ASSERT_TRUE(row->next());
    EXPECT_TRUE(row->getGUID(QStringLiteral("Guid")).isNull());
    EXPECT_FALSE(row->wasNull()); // the null GUID is stored as text, never SQL NULL
    row->updateGUID(QStringLiteral("Guid"), guid);
    row->updateRow();
    EXPECT_EQ(row->getGUID(QStringLiteral("Guid")), guid);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [info Item] WHERE Guid='{a0b1c2d3-e4f5-4677-8899-aabbccddeeff}'")),
              QStringLiteral("2"));
    row->updateGUID(QStringLiteral("Guid"), QUuid());
    row->updateRow();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Guid FROM [info Item] WHERE Id=2")),
              QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
}

// GUID texts as columns hold them, and texts that only look like one: each read as QUuid reads
// the same text.
TEST_P(OdbcTest, GuidTextsReadAsQUuidReadsThem)
{
    const QStringList texts = {QStringLiteral("{a0b1c2d3-e4f5-4677-8899-aabbccddeeff}"),
                               QStringLiteral("A0B1C2D3-E4F5-4677-8899-AABBCCDDEEFF"),
                               QStringLiteral(" \t{A0b1C2d3-e4F5-4677-8899-aabbccddeeff}\r\n"),
                               QStringLiteral("{00000000-0000-0000-0000-000000000000}"),
                               QStringLiteral("{a0b1c2d3-e4f5-4677-8899-aabbccddeefg}"),
                               QStringLiteral("{a0b1c2d3e-4f5-4677-8899-aabbccddeeff}"),
                               QStringLiteral("{a0b1c2d3-e4f5-4677-8899-aabbccddeeff"),
                               QStringLiteral("(a0b1c2d3-e4f5-4677-8899-aabbccddeeff)"),
                               QStringLiteral("a0b1c2d3e4f546778899aabbccddeeff"),
                               QStringLiteral("\u00a0{a0b1c2d3-e4f5-4677-8899-aabbccddeeff}"),
                               QStringLiteral("{a0b1c2d3-e4f5-4677-8899-aabbccddee\u00e9}"),
                               QString(),
                               QStringLiteral("12")};
    std::unique_ptr<PreparedStatement> select(connection->prepareStatement(QStringLiteral("SELECT ?")));
    for (const QString& text : texts) {
        select->setString(1, text);
        ResultSet* rs = select->executeQuery();
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->getGUID(1), QUuid::fromString(QStringView(text).trimmed())) << text.toStdString();
    }
}

// Numbers as SQLite writes them and texts that only look like numbers: each read as Qt reads
// the same text (a long beyond its range or with a fraction through the double).
TEST_P(OdbcTest, NumberTextsReadAsQtReadsThem)
{
    const QStringList texts = {QStringLiteral("12"),
                               QStringLiteral("-12"),
                               QStringLiteral(" \t7\n"),
                               QStringLiteral("007"),
                               QStringLiteral("9223372036854775807"),
                               QStringLiteral("9223372036854775808"),
                               QStringLiteral("-9223372036854775808"),
                               QStringLiteral("5.0"),
                               QStringLiteral("-0"),
                               QStringLiteral("1.0e+20"),
                               QStringLiteral("1.25E-2"),
                               QStringLiteral("0.1"),
                               QStringLiteral("1e400"),
                               QStringLiteral("+4"),
                               QStringLiteral(".5"),
                               QStringLiteral("5."),
                               QStringLiteral("1e"),
                               QStringLiteral("abc"),
                               QStringLiteral("12abc"),
                               QString(),
                               QStringLiteral("0x10"),
                               QStringLiteral("inf"),
                               QStringLiteral("\u00a012")};
    std::unique_ptr<PreparedStatement> select(connection->prepareStatement(QStringLiteral("SELECT ?, ?, ?")));
    for (const QString& text : texts) {
        for (int column = 1; column <= 3; ++column)
            select->setString(column, text);
        ResultSet* rs = select->executeQuery();
        ASSERT_TRUE(rs->next());
        const QStringView trimmed = QStringView(text).trimmed();
        bool ok = false;
        const double real = trimmed.toDouble(&ok);
        const double expectedReal = ok ? real : 0;
        qint64 expectedLong = trimmed.toLongLong(&ok);
        if (!ok)
            expectedLong = std::isnan(expectedReal)  ? 0
                           : expectedReal >= 9.2e18  ? std::numeric_limits<qint64>::max()
                           : expectedReal <= -9.2e18 ? std::numeric_limits<qint64>::min()
                                                     : qint64(expectedReal);
        EXPECT_EQ(rs->getDouble(1), expectedReal) << text.toStdString();
        EXPECT_EQ(std::signbit(rs->getDouble(1)), std::signbit(expectedReal)) << text.toStdString();
        EXPECT_EQ(rs->getLong(2), expectedLong) << text.toStdString();
        EXPECT_EQ(rs->getBoolean(3), expectedReal != 0) << text.toStdString();
    }
    // Reals and integers stored as numbers, in the text SQLite makes of them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT 1.0e20")), QStringLiteral("1.0e+20"));
    std::unique_ptr<Statement> numbers(connection->createStatement());
    ResultSet* rs = numbers->executeQuery(QStringLiteral("SELECT 0.1, -2.5, 1.0e20, 42, -7"));
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getDouble(1), 0.1);
    EXPECT_EQ(rs->getDouble(2), -2.5);
    EXPECT_EQ(rs->getDouble(3), 1.0e20);
    EXPECT_EQ(rs->getLong(4), 42);
    EXPECT_EQ(rs->getInt(5), -7);
    // Integers read as text as SQLite writes them, to both ends of their range.
    ResultSet* integers = numbers->executeQuery(QStringLiteral(
        "SELECT 0, 42, -7, 9223372036854775807, -9223372036854775807 - 1, CAST(-9223372036854775807 - 1 AS TEXT)"));
    ASSERT_TRUE(integers->next());
    const QStringList written = {QStringLiteral("0"), QStringLiteral("42"), QStringLiteral("-7"),
                                 QStringLiteral("9223372036854775807"), QStringLiteral("-9223372036854775808")};
    for (int column = 1; column <= written.size(); ++column)
        EXPECT_EQ(integers->getString(column), written.at(column - 1)) << column;
    EXPECT_EQ(integers->getString(6), written.last());
}

TEST_P(OdbcTest, NonAsciiTextRoundTrips)
{
    const QString text = QStringLiteral("Äxe of Þunder – «ﬁre» 火 \U0001D11E");
    std::unique_ptr<PreparedStatement> insert(
        connection->prepareStatement(QStringLiteral("INSERT INTO [info Item] (Id, Name) VALUES (20, ?)")));
    insert->setString(1, text);
    insert->executeUpdate();
    std::unique_ptr<Statement> statement(connection->createStatement());
    statement->executeUpdate(QStringLiteral("INSERT INTO [info Item] (Id, Name) VALUES (21, '") + text + QStringLiteral("')"));
    ResultSet* rs =
        statement->executeQuery(QStringLiteral("SELECT Name, length(Name) FROM [info Item] WHERE Id IN (20, 21) ORDER BY Id"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->getString(1), text);
        EXPECT_EQ(rs->getInt(2), 25); // characters, so the file holds UTF-8 and not bytes of another code page
    }
    // Many long texts in one result: every one whole, however the layer keeps them.
    ResultSet* many =
        statement->executeQuery(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                                               "SELECT i, replace(hex(zeroblob(i * 97)), '0', 'é') FROM n"));
    for (int i = 1; i <= 120; ++i) {
        ASSERT_TRUE(many->next());
        ASSERT_EQ(many->getInt(1), i);
        ASSERT_EQ(many->getString(2), QString(2 * i * 97, QChar(0x00E9)));
    }
    EXPECT_FALSE(many->next());
    // Text longer than one read of the driver comes back whole.
    const QString longText(5000, QChar(0x00E9));
    std::unique_ptr<PreparedStatement> update(
        connection->prepareStatement(QStringLiteral("UPDATE [info Item] SET Name=? WHERE Id=20")));
    update->setString(1, longText);
    update->executeUpdate();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM [info Item] WHERE Id=20")), longText);
}

TEST_P(OdbcTest, AbsoluteMovesOnAScrollableReadOnlyResult)
{
    std::unique_ptr<Statement> statement(
        connection->createStatement(ResultSet::TYPE_SCROLL_INSENSITIVE, ResultSet::CONCUR_READ_ONLY));
    ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT Id FROM [info Item] ORDER BY Id"));
    ASSERT_TRUE(rs->absolute(3));
    EXPECT_EQ(rs->getInt(1), 3);
    EXPECT_EQ(rs->getRow(), 3);
    ASSERT_TRUE(rs->absolute(1));
    EXPECT_EQ(rs->getInt(1), 1);
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(1), 2);
    EXPECT_FALSE(rs->absolute(4));
    EXPECT_THROW(rs->getInt(1), SQLException);
    EXPECT_FALSE(rs->absolute(0));
    ASSERT_TRUE(rs->absolute(2));
    EXPECT_EQ(rs->getInt(1), 2);

    std::unique_ptr<Statement> forward(connection->createStatement());
    ResultSet* once = forward->executeQuery(QStringLiteral("SELECT Id FROM [info Item]"));
    EXPECT_THROW(once->absolute(1), SQLException);
}

TEST_P(OdbcTest, UpdateRowChangesExactlyOneRow)
{
    struct Case
    {
        const char* query;
        const char* column;
        const char* value;
        const char* check; // counts the rows holding the new value
        const char* expected;
    };
    const Case cases[] = {
        // Keyed on the primary key.
        {"SELECT * FROM [info Item] WHERE Id=1", "Name", "Bastard sword",
         "SELECT COUNT(*) FROM [info Item] WHERE Name='Bastard sword'", "1"},
        // No key selected: keyed on every original value, NULLs included.
        {"SELECT Name, Weight, Big FROM [info Item] WHERE Id=3", "Name", "Named", "SELECT Id FROM [info Item] WHERE Name='Named'",
         "3"},
        // A table without a key.
        {"SELECT * FROM [types Loose] WHERE Data=1", "Data", "7", "SELECT Name FROM [types Loose] WHERE Data=7", "one"},
        // Keyed on a text primary key, where the rounded number would match no row.
        {"SELECT * FROM [info Keyed] WHERE Weight > 0.3", "Weight", "2", "SELECT Guid FROM [info Keyed] WHERE Weight=2",
         "{aa000000-0000-0000-0000-000000000000}"},
        // Table and column names beyond ASCII.
        {"SELECT * FROM [info Ärger] WHERE Id=1", "Größe", "groß", "SELECT Id FROM [info Ärger] WHERE [Größe]='groß'", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        std::unique_ptr<Statement> statement(
            connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
        ResultSet* rs = statement->executeQuery(QString::fromUtf8(c.query));
        ASSERT_TRUE(rs->next());
        rs->updateString(QString::fromUtf8(c.column), QString::fromUtf8(c.value));
        ASSERT_NO_THROW(rs->updateRow());
        EXPECT_EQ(rs->getString(QString::fromUtf8(c.column)), QString::fromUtf8(c.value));
        EXPECT_EQ(scalar(QString::fromUtf8(c.check)), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [info Item] WHERE Name IS NULL")), QStringLiteral("0"));
    // Numbers of each kind.
    std::unique_ptr<Statement> statement(connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
    ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT * FROM [info Item] WHERE Id=2"));
    ASSERT_TRUE(rs->next());
    rs->updateLong(QStringLiteral("Big"), Q_INT64_C(1) << 40);
    rs->updateFloat(QStringLiteral("Weight"), 0.25f);
    rs->updateNull(QStringLiteral("Name"));
    rs->updateRow();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Big || '/' || Weight || '/' || coalesce(Name, 'null') FROM [info Item] WHERE Id=2")),
              QStringLiteral("1099511627776/0.25/null"));
}

TEST_P(OdbcTest, UpdateRowFailsAndChangesNothingUnlessTheKeyMatchesOneRow)
{
    const QString before = scalar(QStringLiteral("SELECT group_concat(Name || Data, ',') FROM [types Loose]"));
    {
        // Two identical rows: the key matches both.
        std::unique_ptr<Statement> statement(
            connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
        ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT * FROM [types Loose] WHERE Data=2"));
        ASSERT_TRUE(rs->next());
        rs->updateInt(QStringLiteral("Data"), 9);
        EXPECT_THROW(rs->updateRow(), SQLException);
    }
    {
        // The row went away after it was read: the key matches none.
        std::unique_ptr<Statement> statement(
            connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
        ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT * FROM [types Loose] WHERE Data=1"));
        ASSERT_TRUE(rs->next());
        std::unique_ptr<Statement> other(connection->createStatement());
        other->executeUpdate(QStringLiteral("UPDATE [types Loose] SET Name='gone' WHERE Data=1"));
        rs->updateInt(QStringLiteral("Data"), 9);
        EXPECT_THROW(rs->updateRow(), SQLException);
        other->executeUpdate(QStringLiteral("UPDATE [types Loose] SET Name='one' WHERE Data=1"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Name || Data, ',') FROM [types Loose]")), before);

    // Read-only sets and computed columns refuse updates outright.
    std::unique_ptr<Statement> readOnly(connection->createStatement());
    ResultSet* rs = readOnly->executeQuery(QStringLiteral("SELECT * FROM [types Loose]"));
    ASSERT_TRUE(rs->next());
    EXPECT_THROW(rs->updateInt(QStringLiteral("Data"), 1), SQLException);
    std::unique_ptr<Statement> computed(connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
    ResultSet* sum = computed->executeQuery(QStringLiteral("SELECT COUNT(*) AS N FROM [types Loose]"));
    ASSERT_TRUE(sum->next());
    EXPECT_THROW(sum->updateInt(QStringLiteral("N"), 1), SQLException);
}

TEST_P(OdbcTest, UpdateRowRefusesRenamedColumnsAndChangesNothing)
{
    // The driver reports a renamed column under its label as if it were the table's column
    // of that name: keyed or written by label, the update would hit another row or column.
    struct Case
    {
        const char* query;
        const char* column;
        const char* value;
    };
    const Case refused[] = {
        {"SELECT Ref AS Id, Name FROM [info Ref] WHERE Id=1", "Name", "changed"},
        {"SELECT Ref Id, Name FROM [info Ref] WHERE Id=1", "Name", "changed"},
        {"SELECT Id, Name AS Ref FROM [info Ref] WHERE Id=1", "Ref", "7"},
        {"SELECT Ref AS [Id], \"Name\" FROM [info Ref] WHERE Id=1", "Name", "changed"},
        {"SELECT Name AS Nm, Ref FROM [info Ref] WHERE Id=1", "Ref", "7"}, // no key: every value keys it
        {"WITH r AS (SELECT * FROM [info Ref]) SELECT * FROM r WHERE Id=1", "Name", "changed"},
        // Renamed out of sight of the outer select list: row 1's Name under row 2's Id.
        {"SELECT * FROM (SELECT Ref AS Id, Name FROM [info Ref]) WHERE Name='first'", "Name", "changed"},
        {"SELECT Id, Name FROM [view Ref] WHERE Name='first'", "Name", "changed"},
        {"SELECT b.Id, a.Name FROM [info Ref] a JOIN [info Ref] b ON b.Id=a.Ref WHERE a.Id=1", "Name", "changed"},
        {"SELECT b.Id, a.Name FROM [info Ref] a, [info Ref] b WHERE b.Id=a.Ref AND a.Id=1", "Name", "changed"},
        {"SELECT (SELECT b.Id FROM [info Ref] b WHERE b.Id=a.Ref), a.Name FROM [info Ref] a WHERE a.Id=1", "Name", "changed"},
    };
    const QString before = scalar(QStringLiteral("SELECT group_concat(Id || Ref || Name, ',') FROM [info Ref]"));
    for (const Case& c : refused) {
        SCOPED_TRACE(c.query);
        std::unique_ptr<Statement> statement(
            connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
        ResultSet* rs = statement->executeQuery(QString::fromUtf8(c.query));
        ASSERT_TRUE(rs->next());
        try {
            rs->updateString(QString::fromUtf8(c.column), QString::fromUtf8(c.value));
            rs->updateRow();
            ADD_FAILURE() << "updated";
        } catch (const SQLException&) {
        }
        EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Id || Ref || Name, ',') FROM [info Ref]")), before);
    }

    // Labels that name their own column, quoted or prefixed, update as usual.
    const Case allowed[] = {
        {"SELECT [Id] AS [id], Name AS name FROM [info Ref] WHERE Id=1", "Name", "one"},
        {"SELECT r.Id, r.Name FROM [info Ref] r WHERE r.Id=1 -- Ref AS Id", "Name", "uno"},
        {"SELECT DISTINCT Id AS \"Id\", Ref, Name, Id + Ref AS Id2 FROM [info Ref] WHERE Id=1", "Ref", "5"},
    };
    for (const Case& c : allowed) {
        SCOPED_TRACE(c.query);
        std::unique_ptr<Statement> statement(
            connection->createStatement(ResultSet::TYPE_FORWARD_ONLY, ResultSet::CONCUR_UPDATABLE));
        ResultSet* rs = statement->executeQuery(QString::fromUtf8(c.query));
        ASSERT_TRUE(rs->next());
        rs->updateString(QString::fromUtf8(c.column), QString::fromUtf8(c.value));
        ASSERT_NO_THROW(rs->updateRow());
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Id || Ref || Name, ',') FROM [info Ref]")),
              QStringLiteral("15uno,21second"));
}

TEST_P(OdbcTest, ErrorsCarryTheDriversMessage)
{
    std::unique_ptr<Statement> statement(connection->createStatement());
    try {
        statement->executeQuery(QStringLiteral("SELECT * FROM [no such table]"));
        FAIL() << "no exception";
    } catch (const SQLException& e) {
        EXPECT_TRUE(e.getMessage().contains(QStringLiteral("no such table"))) << e.what();
        EXPECT_EQ(QString::fromUtf8(e.what()), e.getMessage());
    }
    try {
        statement->executeQuery(QStringLiteral("SELECT * FROM [no such Ärger]"));
        FAIL() << "no exception";
    } catch (const SQLException& e) {
        // The driver's text comes whole, also beyond ASCII, with its five-character state.
        EXPECT_TRUE(e.getMessage().contains(QStringLiteral("no such Ärger"))) << e.what();
        EXPECT_EQ(e.getSQLState().size(), 5);
    }
    // The statement stays usable after an error.
    EXPECT_EQ(statement->executeQuery(QStringLiteral("SELECT 5"))->next(), true);
    EXPECT_THROW(statement->executeQuery(QStringLiteral("UPDATE [types Loose] SET Data=Data")), SQLException);
    // The driver may check a prepared text only when it runs.
    EXPECT_THROW(std::unique_ptr<PreparedStatement>(connection->prepareStatement(QStringLiteral("SELEC nonsense")))->execute(),
                 SQLException);

    try {
        delete DriverManager::getConnection(QStringLiteral("Driver=No Such Driver;Database=") + db.path());
        FAIL() << "no exception";
    } catch (const SQLException& e) {
        EXPECT_FALSE(e.getMessage().isEmpty());
    }
}

TEST_P(OdbcTest, PreparedParametersAreCheckedAndReused)
{
    std::unique_ptr<PreparedStatement> select(
        connection->prepareStatement(QStringLiteral("SELECT COUNT(*) FROM [info Item] WHERE Id>=? AND Name IS NOT ?")));
    EXPECT_THROW(select->setInt(3, 1), SQLException);
    EXPECT_THROW(select->setInt(0, 1), SQLException);
    select->setInt(1, 2);
    EXPECT_THROW(select->executeQuery(), SQLException); // parameter 2 not set
    select->setNull(2);
    ResultSet* rs = select->executeQuery();
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(1), 1); // Id 2 only: Id 3 has a NULL name
    select->setInt(1, 1);
    rs = select->executeQuery(); // the earlier result set is gone with the new execution
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(1), 2);
    // Quotes inside a bound value are only data.
    std::unique_ptr<PreparedStatement> byName(
        connection->prepareStatement(QStringLiteral("SELECT COUNT(*) FROM [info Item] WHERE Name=?")));
    byName->setString(1, QStringLiteral("x' OR '1'='1"));
    rs = byName->executeQuery();
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(1), 0);
}

// A kept statement serves every later asking of its text, but never one asked while its rows
// are still being read; it sees writes made in between and goes with its connection.
TEST_P(OdbcTest, CachedStatementsAreKeptButNeverSharedWhileRead)
{
    const QString sql = QStringLiteral("SELECT Name FROM [info Item] WHERE Id>=? ORDER BY Id");
    PreparedStatement* kept = connection->cachedStatement(sql);
    ASSERT_NE(kept, nullptr);
    kept->setInt(1, 1);
    ResultSet* outer = kept->executeQuery();
    ASSERT_TRUE(outer->next());
    EXPECT_EQ(connection->cachedStatement(sql), nullptr); // still being read: the caller prepares its own
    std::unique_ptr<PreparedStatement> own(connection->prepareStatement(sql));
    own->setInt(1, 2);
    ResultSet* inner = own->executeQuery();
    ASSERT_TRUE(inner->next());
    EXPECT_EQ(inner->getString(1), QStringLiteral("Rope"));
    ASSERT_TRUE(outer->next()); // the outer reading goes on where it was
    EXPECT_EQ(outer->getString(1), QStringLiteral("Rope"));
    kept->closeResultSet();

    std::unique_ptr<Statement> write(connection->createStatement());
    EXPECT_EQ(write->executeUpdate(QStringLiteral("UPDATE [info Item] SET Name='Rope, silk' WHERE Id=2")), 1);
    EXPECT_EQ(connection->cachedStatement(sql), kept);
    kept->clearParameters();
    kept->setInt(1, 2);
    ResultSet* again = kept->executeQuery();
    ASSERT_TRUE(again->next());
    EXPECT_EQ(again->getString(1), QStringLiteral("Rope, silk"));
    kept->closeResultSet();
    EXPECT_NE(connection->cachedStatement(QStringLiteral("SELECT 1")), kept);
    // KeptStatement takes the kept one when free, its own when not, and frees the kept one again.
    {
        KeptStatement outer(connection.get(), sql);
        EXPECT_EQ(&*outer, kept);
        outer->setInt(1, 1);
        ASSERT_TRUE(outer->executeQuery()->next());
        KeptStatement inner(connection.get(), sql);
        EXPECT_NE(&*inner, kept);
        inner->setInt(1, 3);
        EXPECT_TRUE(inner->executeQuery()->next());
        EXPECT_TRUE(outer->getResultSet()->next());
    }
    EXPECT_EQ(connection->cachedStatement(sql), kept);
    connection.reset(); // the kept statements go with the connection (sanitizer builds see a leak or a double free)
}

TEST_P(OdbcTest, TransactionsCommitAndRollBack)
{
    std::unique_ptr<Statement> statement(connection->createStatement());
    connection->setAutoCommit(false);
    EXPECT_FALSE(connection->getAutoCommit());
    statement->executeUpdate(QStringLiteral("DELETE FROM [types Loose]"));
    connection->rollback();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [types Loose]")), QStringLiteral("3"));
    statement->executeUpdate(QStringLiteral("DELETE FROM [types Loose] WHERE Data=1"));
    connection->commit();
    connection->setAutoCommit(true);
    // A second connection sees only committed work.
    std::unique_ptr<Connection> other(DriverManager::getConnection(db.connectString()));
    std::unique_ptr<Statement> count(other->createStatement());
    ResultSet* rs = count->executeQuery(QStringLiteral("SELECT COUNT(*) FROM [types Loose]"));
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getInt(1), 2);
}

// Rows kept until the database changes: reads leave the stamp as it was; a write of this
// connection, another connection's commit and a schema change each give a new one; no stamp
// while work may yet be rolled back; and no other connection ever has the same stamp.
TEST_P(OdbcTest, ChangeStampFollowsEveryChange)
{
    std::unique_ptr<Connection> other(DriverManager::getConnection(db.connectString()));
    ASSERT_NE(other, nullptr);
    const std::optional<ChangeStamp> first = connection->changeStamp();
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(other->changeStamp(), first);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [types Loose]")), QStringLiteral("3"));
    EXPECT_EQ(connection->changeStamp(), first);

    std::unique_ptr<Statement> statement(connection->createStatement());
    statement->executeUpdate(QStringLiteral("UPDATE [types Loose] SET Data=Data WHERE Data=1"));
    const std::optional<ChangeStamp> written = connection->changeStamp();
    ASSERT_TRUE(written.has_value());
    EXPECT_NE(written, first);

    std::unique_ptr<Statement> otherStatement(other->createStatement());
    otherStatement->executeUpdate(QStringLiteral("INSERT INTO [types Loose] VALUES ('three', 3)"));
    const std::optional<ChangeStamp> committed = connection->changeStamp();
    ASSERT_TRUE(committed.has_value());
    EXPECT_NE(committed, written);
    otherStatement->execute(QStringLiteral("CREATE TABLE [types Later] (Id INTEGER)"));
    EXPECT_NE(connection->changeStamp(), committed);

    connection->setAutoCommit(false);
    statement->executeUpdate(QStringLiteral("DELETE FROM [types Loose]"));
    EXPECT_FALSE(connection->changeStamp().has_value());
    connection->rollback();
    connection->setAutoCommit(true);
    EXPECT_TRUE(connection->changeStamp().has_value());
}

TEST_P(OdbcTest, ReadTransactionsLockOnceAndLetWritesCommitAsBefore)
{
    // A second program waits only briefly for the lock.
    std::unique_ptr<Connection> other(
        DriverManager::getConnection(QStringLiteral("Driver=SQLite3;Timeout=100;Database=") + db.path()));
    std::unique_ptr<Statement> otherStatement(other->createStatement());
    const QString otherWrite = QStringLiteral("UPDATE [types Loose] SET Data=Data WHERE Data=1");
    {
        ReadTransaction outer(connection.get());
        {
            ReadTransaction inner(connection.get());
            EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [types Loose]")), QStringLiteral("3"));
        }
        // Still one transaction after the inner one ended: the writer cannot commit.
        EXPECT_THROW(otherStatement->executeUpdate(otherWrite), SQLException);
    }
    EXPECT_EQ(otherStatement->executeUpdate(otherWrite), 1);

    std::unique_ptr<Statement> statement(connection->createStatement());
    auto otherCount = [&](const char* sql) {
        ResultSet* rs = otherStatement->executeQuery(QString::fromUtf8(sql));
        return rs->next() ? rs->getInt(1) : -1;
    };
    {
        // A write inside commits at once, as it would outside.
        ReadTransaction reading(connection.get());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [types Loose]")), QStringLiteral("3"));
        statement->executeUpdate(QStringLiteral("DELETE FROM [types Loose] WHERE Data=1"));
        EXPECT_EQ(otherCount("SELECT COUNT(*) FROM [types Loose]"), 2);
        // So does, or rolls back, a transaction of its own.
        connection->setAutoCommit(false);
        statement->executeUpdate(QStringLiteral("DELETE FROM [types Loose]"));
        connection->rollback();
        statement->executeUpdate(QStringLiteral("INSERT INTO [types Loose] VALUES ('new', 5)"));
        connection->commit();
        connection->setAutoCommit(true);
        EXPECT_EQ(otherCount("SELECT COUNT(*) FROM [types Loose]"), 3);
    }
    // Opened inside a transaction of the caller, it neither commits nor ends it.
    connection->setAutoCommit(false);
    statement->executeUpdate(QStringLiteral("DELETE FROM [types Loose]"));
    {
        ReadTransaction reading(connection.get());
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM [types Loose]")), QStringLiteral("0"));
    }
    connection->rollback();
    connection->setAutoCommit(true);
    EXPECT_EQ(otherCount("SELECT COUNT(*) FROM [types Loose]"), 3);
}

TEST_P(OdbcTest, StatementsOutlivingTheirConnectionThrowInsteadOfCrashing)
{
    std::unique_ptr<Statement> statement(connection->createStatement());
    ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT * FROM [info Item]"));
    connection.reset();
    EXPECT_THROW(rs->next(), SQLException);
    EXPECT_THROW(statement->executeQuery(QStringLiteral("SELECT 1")), SQLException);
    // A result set the caller deletes leaves the statement usable.
    connection.reset(DriverManager::getConnection(db.connectString()));
    std::unique_ptr<Statement> again(connection->createStatement());
    delete again->executeQuery(QStringLiteral("SELECT 1"));
    EXPECT_EQ(again->getResultSet(), nullptr);
    EXPECT_TRUE(again->executeQuery(QStringLiteral("SELECT 2"))->next());
}

// Columns are fetched when first asked for: the answers must not depend on the order of
// asking, on asking twice, on the row before, or on the driver's rules for column order.
TEST_P(OdbcTest, ColumnsReadInAnyOrderAndAgain)
{
    for (const bool inOrderDriver : {false, true}) {
        SCOPED_TRACE(inOrderDriver ? "in-order driver" : "the driver's own rules");
        std::unique_ptr<Connection> own(DriverManager::getConnection(db.connectString()));
        if (inOrderDriver)
            ConnectionTestAccess::useInOrderGetData(*own);
        std::unique_ptr<Statement> statement(own->createStatement());
        ResultSet* rs =
            statement->executeQuery(QStringLiteral("SELECT Id, Guid, Name, Weight, Big FROM [info Item] ORDER BY Id"));
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->getLong(5), Q_INT64_C(9007199254740993));
        EXPECT_EQ(rs->getString(3), QStringLiteral("Longsword"));
        EXPECT_EQ(rs->getInt(1), 1);
        EXPECT_EQ(rs->getString(5), QStringLiteral("9007199254740993"));
        EXPECT_DOUBLE_EQ(rs->getDouble(QStringLiteral("weight")), 4.5);
        // wasNull follows the last read, also when it comes from a value read before.
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->getLong(QStringLiteral("Big")), 0);
        EXPECT_TRUE(rs->wasNull());
        EXPECT_EQ(rs->getString(QStringLiteral("Name")), QStringLiteral("Rope"));
        EXPECT_FALSE(rs->wasNull());
        EXPECT_TRUE(rs->getString(5).isNull());
        EXPECT_TRUE(rs->wasNull());
        EXPECT_TRUE(rs->getGUID(2).isNull());
        EXPECT_FALSE(rs->wasNull());
        // Nothing of the row before is carried over.
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->getLong(5), Q_INT64_C(-4294967298));
        EXPECT_FALSE(rs->wasNull());
        EXPECT_TRUE(rs->getString(3).isNull());
        EXPECT_TRUE(rs->wasNull());
        EXPECT_EQ(rs->getGUID(2), QUuid::fromString(QStringLiteral("{1c163fa7-a5f6-4728-a5b1-db682419b930}")));
        EXPECT_TRUE(rs->getString(3).isNull());
        EXPECT_TRUE(rs->wasNull());
        EXPECT_FALSE(rs->next());

        // Long text in several parts, reached only after a later column (2-byte characters
        // split between the parts).
        ResultSet* text = statement->executeQuery(QStringLiteral(
            "SELECT 1 AS a, replace(hex(zeroblob(1500)), '0', 'é') AS Long, 'end' AS Z, 2 AS A, 3 AS k, 4 AS [\u212A]"));
        ASSERT_TRUE(text->next());
        EXPECT_EQ(text->getString(3), QStringLiteral("end"));
        EXPECT_EQ(text->getString(2), QString(3000, QChar(0x00E9)));
        EXPECT_EQ(text->getString(QStringLiteral("long")), QString(3000, QChar(0x00E9)));
        // Names equal but for case: the first column of that name, whatever the spelling.
        EXPECT_EQ(text->findColumn(QStringLiteral("A")), 1);
        EXPECT_EQ(text->findColumn(QStringLiteral("a")), 1);
        EXPECT_EQ(text->findColumn(QStringLiteral("\u212A")), 5); // the Kelvin sign folds to 'k'
        EXPECT_EQ(text->getInt(6), 4);

        // A fetched row stays readable when the connection closes before its columns are read.
        ResultSet* row = statement->executeQuery(QStringLiteral("SELECT Name, Weight FROM [info Item] WHERE Id=1"));
        ASSERT_TRUE(row->next());
        EXPECT_DOUBLE_EQ(row->getDouble(2), 4.5);
        own.reset();
        EXPECT_EQ(row->getString(1), QStringLiteral("Longsword"));
        EXPECT_THROW(row->next(), SQLException);
    }
}

// Stored texts as the getters read them: the same answers whether the text is plain ASCII
// or holds other characters, and whether it was read as a string first.
TEST_P(OdbcTest, TextsConvertToNumbersAndGuids)
{
    struct Case
    {
        const char* expression;
        qint64 asLong;
        double asDouble;
        bool asBoolean;
    };
    const Case cases[] = {
        {"' 42 '", 42, 42, true},
        {"'+7'", 7, 7, true},
        {"'-3.9'", -3, -3.9, true},
        {"'1e3'", 1000, 1000, true},
        {"'0.0'", 0, 0, false},
        {"''", 0, 0, false},
        {"'abc'", 0, 0, false},
        {"'12abc'", 0, 0, false},
        {"char(160) || '5' || char(8195)", 5, 5, true}, // Unicode blanks around it
        {"'５'", 0, 0, false}, // a full-width digit is no number
        {"9.3e18", std::numeric_limits<qint64>::max(), 9.3e18, true},
        {"-9223372036854775808", std::numeric_limits<qint64>::min(), -9223372036854775808.0, true},
    };
    std::unique_ptr<Statement> statement(connection->createStatement());
    for (const Case& c : cases) {
        for (const bool stringFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.expression) + (stringFirst ? " (string first)" : ""));
            ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT %1, %1, %1").arg(QString::fromUtf8(c.expression)));
            ASSERT_TRUE(rs->next());
            if (stringFirst)
                rs->getString(1);
            EXPECT_EQ(rs->getLong(1), c.asLong);
            EXPECT_DOUBLE_EQ(rs->getDouble(2), c.asDouble);
            EXPECT_EQ(rs->getBoolean(3), c.asBoolean);
            EXPECT_FALSE(rs->wasNull());
        }
    }
    const QUuid guid = QUuid::fromString(QStringLiteral("{a0b1c2d3-e4f5-4677-8899-aabbccddeeff}"));
    const std::pair<const char*, QUuid> guids[] = {
        {"' {A0B1C2D3-E4F5-4677-8899-AABBCCDDEEFF} '", guid},
        {"'a0b1c2d3-e4f5-4677-8899-aabbccddeeff'", guid},
        {"char(160) || '{a0b1c2d3-e4f5-4677-8899-aabbccddeeff}'", guid},
        {"'{a0b1c2d3-e4f5-4677-8899-aabbccddeefg}'", QUuid()},
        {"'Longsword'", QUuid()},
    };
    for (const auto& [expression, expected] : guids) {
        SCOPED_TRACE(expression);
        ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT ") + QString::fromUtf8(expression));
        ASSERT_TRUE(rs->next());
        EXPECT_EQ(rs->getGUID(1), expected);
    }
}

// ReadOnly=1: reads as ever, every write refused, the file never touched.
TEST_P(OdbcTest, AReadOnlyConnectionWritesNothing)
{
    connection.reset();
    QFile file(db.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    std::unique_ptr<Connection> reader(
        DriverManager::getConnection(QStringLiteral("Driver=SQLite3;NoCreat=1;ReadOnly=1;Database=") + db.path()));
    std::unique_ptr<Statement> statement(reader->createStatement());
    ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT Name FROM [info Item] WHERE Id=1"));
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->getString(1), QStringLiteral("Longsword"));
    for (const char* sql : {"UPDATE [info Item] SET Name='Dagger' WHERE Id=1", "INSERT INTO [types Loose] VALUES ('three', 3)",
                            "CREATE TABLE [info New] (Id INTEGER)"}) {
        SCOPED_TRACE(sql);
        try {
            statement->executeUpdate(QString::fromLatin1(sql));
            ADD_FAILURE() << "written";
        } catch (const SQLException& e) {
            // SQLite's own words through the driver; the direct connection says what it means.
            if (GetParam()) {
                EXPECT_TRUE(e.getMessage().contains(QStringLiteral("open read-only in this session"))) << e.what();
            }
        }
    }
    std::unique_ptr<PreparedStatement> prepared(reader->prepareStatement(QStringLiteral("DELETE FROM [info Item] WHERE Id=?")));
    prepared->setInt(1, 2);
    EXPECT_THROW(prepared->executeUpdate(), SQLException);
    prepared.reset();
    statement.reset();
    reader.reset();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // Without the file nothing is made.
    const QString missing = db.folder() + QStringLiteral("/absent.sqlite");
    EXPECT_THROW(DriverManager::getConnection(QStringLiteral("Driver=SQLite3;ReadOnly=1;Database=") + missing), SQLException);
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_P(OdbcTest, MissingFileIsRefusedWhenCreationIsOff)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/absent.sqlite");
    EXPECT_THROW(DriverManager::getConnection(QStringLiteral("Driver=SQLite3;NoCreat=1;Database=") + path), SQLException);
    EXPECT_FALSE(QFile::exists(path));
    // Without NoCreat the file is made; the driver's name may come in braces.
    const QString made = dir.path() + QStringLiteral("/made here.sqlite");
    std::unique_ptr<Connection> created(DriverManager::getConnection(QStringLiteral("Driver={SQLite3};Database=") + made));
    std::unique_ptr<Statement>(created->createStatement())->executeUpdate(QStringLiteral("CREATE TABLE t (x)"));
    EXPECT_TRUE(QFile::exists(made));
}

// Values, names and batches as the program reads them: the same from SQLite opened directly
// as from the driver, whose forms the callers were written against.
TEST(OdbcBackendsTest, DirectAndDriverReadAlike)
{
    TestDatabase db{QString::fromUtf8(kSchema)};
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    struct Read
    {
        QStringList names;
        QStringList values;
        QStringList batches;
    };
    auto read = [&db](bool direct) {
        DriverManagerTestAccess::openSqliteDirectly(direct);
        std::unique_ptr<Connection> connection(DriverManager::getConnection(db.connectString()));
        DriverManagerTestAccess::openSqliteDirectly(true);
        std::unique_ptr<Statement> statement(connection->createStatement());
        Read result;
        ResultSet* rs = statement->executeQuery(QStringLiteral(
            "SELECT i.Name, count(*), i.Id AS iid, 1+1, Weight*2 AS w, Big, Weight, 'x' || 'y', NULL, CAST(3 AS REAL), "
            "x'00ab41', 1e20, 0.1, -0.0, 2.5e-7, 1.0/3, 123456789.123456789, -9223372036854775808, '', 'Größe' "
            "FROM [info Item] i GROUP BY i.Id ORDER BY i.Id"));
        for (int c = 1; c <= rs->getMetaData()->getColumnCount(); ++c)
            result.names.append(rs->getMetaData()->getColumnName(c));
        while (rs->next())
            for (int c = 1; c <= rs->getMetaData()->getColumnCount(); ++c)
                result.values.append(rs->getString(c) + (rs->wasNull() ? QStringLiteral("<null>") : QString()));
        // Schema changes may come several in one text; other statements may not.
        for (const char* sql :
             {"CREATE TABLE a (x); CREATE TABLE b (y); -- done", "INSERT INTO a VALUES (1); INSERT INTO a VALUES (2)",
              "UPDATE [types Loose] SET Data=Data", "DELETE FROM a", "CREATE INDEX ia ON a (x)"}) {
            try {
                result.batches.append(QString::number(statement->executeUpdate(QString::fromUtf8(sql))));
            } catch (const SQLException& e) {
                result.batches.append(e.getMessage());
            }
        }
        result.batches.append(QString::number(
            statement->executeQuery(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('a', 'b')"))->next()
                ? statement->getResultSet()->getInt(1)
                : -1));
        statement->executeUpdate(QStringLiteral("DROP TABLE a; DROP TABLE b"));
        return result;
    };
    const Read direct = read(true);
    const Read driver = read(false);
    auto text = [](const QStringList& list) { return list.join(QLatin1Char('|')).toStdString(); };
    // But for one quirk: the driver names an expression without a label by what follows its
    // last '.', as if it were table.column ("0.1" becomes "1"); SQLite names it by its text.
    QStringList driverNames = driver.names;
    const std::pair<int, const char*> quirks[] = {
        {12, "0.1"}, {13, "-0.0"}, {14, "2.5e-7"}, {15, "1.0/3"}, {16, "123456789.123456789"}};
    for (const auto& [column, name] : quirks) {
        EXPECT_EQ(driverNames.value(column), QString::fromUtf8(name).section(QLatin1Char('.'), -1));
        driverNames[column] = QString::fromUtf8(name);
    }
    EXPECT_EQ(text(direct.names), text(driverNames));
    EXPECT_EQ(text(direct.values), text(driver.values));
    EXPECT_EQ(text(direct.batches), text(driver.batches));
    EXPECT_EQ(direct.batches.value(1), QStringLiteral("[SQLite]only one SQL statement allowed"));
    EXPECT_EQ(direct.batches.value(2), QStringLiteral("3"));
}

} // namespace
