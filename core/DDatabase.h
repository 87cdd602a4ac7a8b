#pragma once

#include "DDatabaseTables.h"
#include "FCContainers.h"
#include "FCObject.h"
#include "FCString.h"

#include <QList>

namespace odbc {
class Connection;
class PreparedStatement;
} // namespace odbc
class DItemCollection;

// One rules database the user can play with: a database file in the database folder,
// its menu name ('&' doubled), an auto-patch SQL file and a help file.
class DGameMode : public FCObject
{
    FC_DECLARE_DYNAMIC(DGameMode)

public:
    DGameMode() = default;
    DGameMode(const FCString& path, const FCString& name, bool active, const FCString& patch, const FCString& helpfile);
    DGameMode(const DGameMode&) = default;
    DGameMode& operator=(const DGameMode&) = default;
    ~DGameMode() override;

    FCString mPath;
    FCString mName;
    bool mActive = false;
    FCString mPatch;
    FCString mHelpfile;
};

// The rules database: the one connection, the table names, the game modes and the rule
// options. Static only; every library reaches the database through it.
class DDatabase
{
public:
    DDatabase() = delete;

    using ProgressCallback = void (*)();

    // Connection, start-up and shut-down.
    static bool SetPath(const FCString& path);
    static const FCString& GetPath() { return mDatabasePath; }
    // Connects to the database file at path and reads the rule options. False, after a
    // "Connect failed." warning, when the file is missing, damaged or not reachable.
    static bool StartUp(const FCString& path, ProgressCallback progress);
    static void PreloadIfNeeded(ProgressCallback progress);
    static void ShutDown();
    static odbc::Connection* GetConnection() { return mConnection; }
    static DItemCollection* GetItemCollection() { return mItemCollection; }
    static int GetMaxCharacterLevel();

    // Table names by index. Indexes outside the list give the empty name.
    static constexpr int kTableCount = 269;
    static const FCString& GetTableName(int index);
    // The table of an item type (0 to 18), -1 for none or an unknown type.
    static int GetItemTypeTableId(int itemType);

    // Game modes, read from GameModes.txt in the database folder.
    static void AddGameModes(FCString line);
    static void AddGameMode(FCString line);
    static int GetGameModeCount();
    static FCString GetGameModePath(int index);
    static FCString GetGameModeName(int index);
    static FCString GetGameModePatch(int index);
    static FCString GetHelpfileName(int index);
    static bool GetGameModeActive(int index);
    static int GetActiveGameMode();
    // Rewrites GameModes.txt with that mode flagged; the choice counts from the next start.
    static void SetActiveGameMode(int index);
    static FCString ActiveGameModeDbName();
    static FCString GetAutoPatchName();
    static FCString GetHelpfileName();
    static FCString GetFullHelpfileName();

    // The built-in game-mode line used when GameModes.txt is missing.
    static const char* const kDefaultGameModeLine;
    // Row of the internal settings table that holds the debug flags.
    static constexpr int kDebugFlagsRowId = 20030901;

    // Rule switches, read from the internal settings table by the preload.
    static bool bUseRevisedWeaponSize;
    static int XMLOption_SpellSortOrder;
    static bool XMLOption_OffHandText;
    static int gameStyle;
    static int mMaxRingCount;
    static bool bArmorAsDR;
    static bool bClassDefenseBonus;
    static quint32 DebugFlags;
    static bool bUsingRevisedPsionics;
    static bool bAllowClassPrereqOverride;

private:
    static bool Connect(const FCString& path);
    static void CloseConnection();
    static void ReadRuleOptions();

    static FCString mDatabasePath;
    static odbc::Connection* mConnection;
    static bool mHasPreloaded;
    static DItemCollection* mItemCollection;
    static int mMaxCharacterLevel;

    // Cached spell-list statements, prepared on first use and freed by ShutDown.
    static odbc::PreparedStatement* mGetSpellsForClassLevelStmt;
    static odbc::PreparedStatement* mGetSpellsForClassStmt;
    static odbc::PreparedStatement* mGetSpellsDetailedForClassLevelStmt;
    static odbc::PreparedStatement* mGetSpellsDetailedForDomainLevelStmt;
    static odbc::PreparedStatement* mGetSpellInfoStmt;

    static FCPointerArray<DGameMode> mGameModes;
    // Every game-mode line in reading order, with the mode it gave (-1 for none), so a
    // rewrite of GameModes.txt keeps the lines that could not be used this time.
    struct GameModeLine
    {
        QString text;
        int mode = -1;
    };
    static QList<GameModeLine> mGameModeLines;
};
