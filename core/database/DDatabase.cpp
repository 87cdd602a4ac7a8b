/*
 * Static state of the rules database: its path, the one connection, the cached spell statements,
 * the rule switches and the maximum character level. StartUp stores the path, closes any earlier
 * connection, connects, preloads once and creates the item collection. CloseConnection frees the
 * statements before the connection that owns them. ShutDown also clears the preload flag and the
 * cached level, so the next StartUp reads both again.
 */
#include "core/database/DDatabase.h"

#include "core/database/DSimpleInfo.h"
#include "System/FCReport.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRequirementLine.h"

#include <QFileInfo>
#include <memory>

FCString DDatabase::mDatabasePath;
odbc::Connection* DDatabase::mConnection = nullptr;
bool DDatabase::mHasPreloaded = false;
DItemCollection* DDatabase::mItemCollection = nullptr;
// -1 marks the level as not read yet; GetMaxCharacterLevel treats any value of 0 or below that
// way.
int DDatabase::mMaxCharacterLevel = -1;

odbc::PreparedStatement* DDatabase::mGetSpellsForClassLevelStmt = nullptr;
odbc::PreparedStatement* DDatabase::mGetSpellsForClassStmt = nullptr;
odbc::PreparedStatement* DDatabase::mGetSpellsDetailedForClassLevelStmt = nullptr;
odbc::PreparedStatement* DDatabase::mGetSpellsDetailedForDomainLevelStmt = nullptr;
odbc::PreparedStatement* DDatabase::mGetSpellInfoStmt = nullptr;

// These defaults match what ReadRuleOptions gives when a row is missing; it does not set the last
// two switches.
bool DDatabase::bUseRevisedWeaponSize = false;
int DDatabase::XMLOption_SpellSortOrder = -1;
bool DDatabase::XMLOption_OffHandText = false;
int DDatabase::gameStyle = 0;
int DDatabase::mMaxRingCount = 2;
bool DDatabase::bArmorAsDR = false;
bool DDatabase::bClassDefenseBonus = false;
quint32 DDatabase::DebugFlags = 0;
bool DDatabase::bUsingRevisedPsionics = false;
bool DDatabase::bAllowClassPrereqOverride = false;

namespace {
// How long a statement waits for a lock another connection holds on the database.
constexpr int kBusyTimeoutMs = 3000;
}

bool DDatabase::SetPath(const FCString& path)
{
    mDatabasePath = path;
    return true;
}

bool DDatabase::Connect(const FCString& path, bool readOnly)
{
    const QFileInfo file(path);
    try {
        // The driver would make a new empty database for a missing file, and ';' would
        // end the file name inside the connection string.
        if (!file.isFile())
            throw odbc::SQLException(QStringLiteral("The rules database %1 does not exist.").arg(path));
        if (path.contains(QLatin1Char(';')))
            throw odbc::SQLException(QStringLiteral("The rules database %1 has a ';' in its path.").arg(path));
        // A database another program holds locked waits a few seconds, not the driver's 100
        // seconds per query, before it fails with the driver's "database is locked".
        std::unique_ptr<odbc::Connection> connection(
            odbc::DriverManager::getConnection(QStringLiteral("Driver=SQLite3;NoCreat=1;Timeout=%1;%2Database=")
                                                   .arg(kBusyTimeoutMs)
                                                   .arg(readOnly ? QStringLiteral("ReadOnly=1;") : QString()) +
                                               path));
        // The file is opened lazily: read its catalogue now, so a damaged file fails here.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        // sqlite_master holds one row per schema object, so a count of 0 means a file with no
        // tables.
        odbc::ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        if (!rs->next() || rs->getInt(1) <= 0)
            throw odbc::SQLException(QStringLiteral("The rules database %1 holds no tables.").arg(path));
        // The statement is freed while the connection is still held, before ownership moves to
        // mConnection.
        statement.reset();
        // Released only after every check has passed; on a throw the unique_ptr deletes the
        // half-opened connection.
        mConnection = connection.release();
        return true;
    } catch (const odbc::SQLException& e) {
        FCReport::Warning(nullptr, QStringLiteral("Connect failed."), e.getMessage());
        mConnection = nullptr;
        return false;
    }
}

bool DDatabase::StartUp(const FCString& path, ProgressCallback progress, bool readOnly)
{
    SetPath(path);
    CloseConnection();
    // The preload and the item collection run even when the connect fails; only the return value
    // reports the failure.
    const bool connected = Connect(mDatabasePath, readOnly);
    PreloadIfNeeded(progress);
    CreateItemCollection();
    return connected;
}

void DDatabase::PreloadIfNeeded(ProgressCallback progress)
{
    // Preloading happens once until ShutDown clears the flag; a second StartUp without ShutDown
    // reconnects but keeps the old maps and options.
    if (mHasPreloaded)
        return;
    if (progress)
        progress();
    // Failed queries during the preload are gathered into one warning at EndCollectingFailures.
    BeginCollectingFailures();
    PreloadMaps(progress);
    if (mConnection)
        ReadRuleOptions();
    EndCollectingFailures();
    mHasPreloaded = true;
}

void DDatabase::ReadRuleOptions()
{
    struct Option
    {
        int row;
        void (*apply)(int value, bool found);
    };
    // Each entry pairs a settings row with a setter that applies the row's default when it is
    // missing. For example, row 10 with LData 3 gives mMaxRingCount 3, and no row gives 2.
    static const Option options[] = {
        {5, [](int v, bool found) { bUseRevisedWeaponSize = found && v != 0; }},
        {6, [](int v, bool found) { XMLOption_SpellSortOrder = found ? v : -1; }},
        {7, [](int v, bool found) { XMLOption_OffHandText = found && v != 0; }},
        {9, [](int v, bool found) { gameStyle = found ? v : 0; }},
        {10, [](int v, bool found) { mMaxRingCount = found ? v : 2; }},
        {11, [](int v, bool found) { bArmorAsDR = found && v != 0; }},
        {12, [](int v, bool found) { bClassDefenseBonus = found && v != 0; }},
        {kDebugFlagsRowId, [](int v, bool found) { DebugFlags = found ? quint32(v) : 0; }},
    };
    for (const Option& option : options) {
        DSimpleDataInfo row;
        const bool found =
            GetInfo(QStringLiteral("SELECT Id,LData AS Data FROM [Valtor Internal] WHERE (Id=%1)").arg(option.row), &row);
        // When the row is not found, the value passed is ignored and only found decides the
        // result.
        option.apply(row.GetInfoData(), found);
    }
}

void DDatabase::CloseConnection()
{
    // The statements first: they belong to the connection.
    DropRequirementStatements();
    for (odbc::PreparedStatement** statement :
         {&mGetSpellsForClassLevelStmt, &mGetSpellsForClassStmt, &mGetSpellsDetailedForClassLevelStmt,
          &mGetSpellsDetailedForDomainLevelStmt, &mGetSpellInfoStmt}) {
        // Each statement is nulled so that PrepareOnce prepares it again on the next connection.
        delete *statement;
        *statement = nullptr;
    }
    delete mConnection;
    mConnection = nullptr;
    // Another database may load other sets.
    mFilteredSources.clear();
    mFilterRead = false;
}

void DDatabase::ShutDown()
{
    DestroyItemCollection();
    CloseConnection();
    mGameModes.RemoveAll();
    mGameModeLines.clear();
    // A later start (tests, a second database) reads its options and level again.
    mHasPreloaded = false;
    mMaxCharacterLevel = -1;
}

int DDatabase::GetMaxCharacterLevel()
{
    if (mMaxCharacterLevel > 0)
        return mMaxCharacterLevel;
    // 20 is stored before the query, so a missing connection, a missing row or an exception all
    // leave 20 cached. Later calls then return it without querying until ShutDown resets it. LData
    // 30 gives 30; an LData of 0 or below is stored but read again on the next call.
    mMaxCharacterLevel = 20;
    if (mConnection) {
        try {
            std::unique_ptr<odbc::Statement> statement(mConnection->createStatement());
            odbc::ResultSet* rs = statement->executeQuery(QStringLiteral("SELECT * FROM [Valtor Internal] WHERE ([Id]=2)"));
            if (rs->next())
                mMaxCharacterLevel = int(rs->getLong(QStringLiteral("LData")));
        } catch (const std::exception&) {
            // A database without the settings row keeps the standard maximum.
        }
    }
    return mMaxCharacterLevel;
}
