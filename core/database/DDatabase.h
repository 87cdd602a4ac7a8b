#pragma once

#include "core/core_export.h"
#include "core/database/DDatabaseTables.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QList>
#include <QStringList>
#include <QUuid>
#include <exception>

namespace odbc {
class Connection;
class PreparedStatement;
} // namespace odbc
class DItemCollection;
// Rules records, kept in the record maps and filled by the queries.
class DInfo;
class DSimpleInfo;
class DSimpleGuidInfo;
class DAlignmentInfo;
class DSizeInfo;
class DClassLevelInfo;
class DSkillInfo;
class DCoinInfo;
class DSchoolInfo;
class DDamageChangeInfo;
class DWeaponInfo;
class DArmorInfo;
class DShieldInfo;
class DGoodsInfo;
class DWondrousInfo;
class DSpecialCostInfo;

// One rules database the user can play with: a database file in the database folder,
// its menu name ('&' doubled), an auto-patch SQL file and a help file.
class VALTOR_CORE_EXPORT DGameMode : public FCObject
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
class VALTOR_CORE_EXPORT DDatabase
{
public:
    DDatabase() = delete;

    using ProgressCallback = void (*)();

    // Connection, start-up and shut-down.
    static bool SetPath(const FCString& path);
    static const FCString& GetPath() { return mDatabasePath; }
    // Connects to the database file at path and reads the rule options. False, after a
    // "Connect failed." warning, when the file is missing, damaged or not reachable. Opened
    // read-only, nothing is ever written to the file: every write fails and says so.
    static bool StartUp(const FCString& path, ProgressCallback progress, bool readOnly = false);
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
    // False, with the system's reason in error, when the file could not be written whole:
    // the old file is then kept.
    static bool SetActiveGameMode(int index, QString* error = nullptr);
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
    static bool Connect(const FCString& path, bool readOnly);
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

    // ---- Record maps, preload and lookups ----
public:
    // Selects one of the seven helper maps: 0 time, 1 spell range, 2 spell duration,
    // 3 spell save, 4 weapon range, 5 weapon, 6 weight.
    using DHelperTableIndex = int;
    static constexpr int kHelperTableCount = 7;
    // Selects a map to walk: 0 skills, 1 coins, 2 damage changes, 3 weapons, 4 armor,
    // 5 shields, 6 goods, 7 wondrous items, 8 spell schools, 9 masterwork costs, 10 sets.
    using DInfoListType = int;

    // Fill a map from a whole table, creating each row's record by class name. Rows of a
    // class that is not registered are passed over (progress is still called for them).
    static void LoadObjectPtrMapODBC(int table, const char* className, FCPointerMap<int, FCObject>& map,
                                     ProgressCallback progress);
    static void LoadGuidObjectPtrMapODBC(int table, const char* className, FCPointerMap<QUuid, FCObject>& map,
                                         ProgressCallback progress);
    static void LoadWeaponMap(ProgressCallback progress);
    static void LoadArmorMap(ProgressCallback progress);
    static void LoadShieldMap(ProgressCallback progress);
    static void LoadGoodsMap(ProgressCallback progress);
    static void LoadSkillMap(ProgressCallback progress);
    static void LoadSchoolMap(ProgressCallback progress);

    static FCPointerMap<QUuid, FCObject>& GetSetInfoMap() { return mSetInfoMap; }
    static FCPointerMap<QUuid, FCObject>& GetSchoolInfoMap() { return mSchoolInfoMap; }
    static FCPointerMap<QUuid, FCObject>& GetWeaponInfoMap() { return mWeaponInfoMap; }
    static FCPointerMap<QUuid, FCObject>& GetArmorInfoMap() { return mArmorInfoMap; }
    static FCPointerMap<QUuid, FCObject>& GetShieldInfoMap() { return mShieldInfoMap; }
    static FCPointerMap<QUuid, FCObject>& GetGoodsInfoMap() { return mGoodsInfoMap; }
    static FCPointerMap<int, FCObject>* GetAlignmentInfoMap() { return &mAlignmentInfoMap; }
    static FCPointerMap<int, FCObject>* GetSizeInfoMap() { return &mSizeInfoMap; }
    static FCPointerMap<QUuid, FCObject>* GetSkillInfoMap() { return &mSkillInfoMap; }

    // Lookups by key: the map's own record, or null. The map owns it; keep it no longer
    // than until that map is reloaded. Lookups whose record class lives in its own header
    // are templates, so the caller's include of that header completes them.
    static DSimpleGuidInfo* GetSetInfo(const QUuid& guid);
    static DSimpleInfo* GetHelperInfo(int helper, int id);
    template <class T = DAlignmentInfo> static T* GetAlignmentInfo(int id) { return static_cast<T*>(mAlignmentInfoMap.Find(id)); }
    template <class T = DSizeInfo> static T* GetSizeInfo(int id) { return static_cast<T*>(mSizeInfoMap.Find(id)); }
    template <class T = DClassLevelInfo> static T* GetClassLevelInfo(int level)
    {
        return static_cast<T*>(mClassLevelInfoMap.Find(level));
    }
    template <class T = DSkillInfo> static T* GetSkillInfo(const QUuid& guid)
    {
        return static_cast<T*>(mSkillInfoMap.Find(guid));
    }
    template <class T = DCoinInfo> static T* GetCoinInfo(int coinType) { return static_cast<T*>(mCoinInfoMap.Find(coinType)); }
    template <class T = DSchoolInfo> static T* GetSchoolInfo(QUuid guid) { return static_cast<T*>(mSchoolInfoMap.Find(guid)); }
    template <class T = DDamageChangeInfo> static T* GetDamageChangeInfo(int dieId)
    {
        return static_cast<T*>(mDamageChangeInfoMap.Find(dieId));
    }
    template <class T = DArmorInfo> static T* GetArmorInfo(const QUuid& guid)
    {
        return static_cast<T*>(mArmorInfoMap.Find(guid));
    }
    template <class T = DShieldInfo> static T* GetShieldInfo(const QUuid& guid)
    {
        return static_cast<T*>(mShieldInfoMap.Find(guid));
    }
    template <class T = DGoodsInfo> static T* GetGoodsInfo(const QUuid& guid)
    {
        return static_cast<T*>(mGoodsInfoMap.Find(guid));
    }
    template <class T = DSpecialCostInfo> static T* GetMasterworkCostInfo(int id)
    {
        return static_cast<T*>(mMasterworkCostInfoMap.Find(id));
    }
    // These two read the row on a miss and keep the record in the map.
    template <class T = DWeaponInfo> static T* GetWeaponInfo(const QUuid& guid)
    {
        return static_cast<T*>(FindOrQueryRecord(mWeaponInfoMap, 111, "DWeaponInfo", guid));
    }
    template <class T = DWondrousInfo> static T* GetWondrousInfo(const QUuid& guid)
    {
        return static_cast<T*>(FindOrQueryRecord(mWondrousInfoMap, 80, "DWondrousInfo", guid));
    }
    // A skill's name, or "skill (sub-skill)" for a sub-skill, or the GUID's SQL text.
    template <class T = DSkillInfo> static FCString GetSkillName(QUuid guid)
    {
        if (T* skill = GetSkillInfo<T>(guid))
            return skill->GetSkillName();
        return GetSubSkillName(guid);
    }

    // The preloaded maps a list type names.
    enum ListType : int {
        kListSkills = 0,
        kListCoins = 1,
        kListDamageChanges = 2,
        kListWeapons = 3,
        kListArmor = 4,
        kListShields = 5,
        kListGoods = 6,
        kListWondrous = 7,
        kListSchools = 8,
        kListMasterworkCosts = 9,
        kListSets = 10
    };
    // Walks a map with its one built-in cursor, in key order.
    static void InitializeListOfType(int type);
    static bool NextObjectInList(int type, FCObject** object);

    // ---- Record queries and source filter ----
    // Each runs one query; a failed query shows "Query failed" and gives the result for
    // nothing found. Without a connection nothing runs and nothing is shown.
    static bool GetInfo(int table, int id, DInfo* info);
    static bool GetInfo(QString query, DInfo* info);
    static bool GetInfo(int table, int id, int subId, DInfo* info);
    static bool GetInfo(int table, const QUuid& guid, DInfo* info);
    static bool GetInfo(int table, const QUuid& guid, DInfo* info, FCString column);
    static bool GetInfo(int table, const QUuid& guid, const QUuid& subGuid, DInfo* info);
    static bool GetInfo(int table, const QUuid& guid, int subId, DInfo* info);
    static bool GetInfo(int table, const QUuid& guid, int subId, DInfo* info, FCString column1, FCString column2);

    static QUuid GetGuid(int table, int id);
    static QUuid GetSubGuid(int table, int id, int subId);
    static bool GetHelpText(int table, int id, FCString& out);
    static bool GetHelpText(int table, int id, int subId, FCString& out);
    static bool GetHelpText(int table, const QUuid& guid, FCString& out);
    static bool GetHelpText(int table, const QUuid& guid, const QUuid& subGuid, FCString& out);
    // The stored "Name" of the row whose Guid (or Id) is the key, rows of sets not loaded not
    // found: what GetInfo's record would hold as its name, without reading the whole row.
    static bool GetName(int table, const QUuid& guid, FCString& name);
    static bool GetName(int table, int id, FCString& name);
    // While one lives (nesting-safe), GetName reads each answer once and keeps it: for one
    // operation that reads hundreds of rows and writes none (a document's export or read).
    // Gone with the last scope, so no later reader sees it.
    // Within a scope: the name GetName would read for the row, from a row the caller read
    // itself with the same filter. Nothing outside a scope.
    static void KeepName(int table, const QUuid& guid, const QString& name);
    class LookupScope
    {
    public:
        LookupScope();
        ~LookupScope();
        LookupScope(const LookupScope&) = delete;
        LookupScope& operator=(const LookupScope&) = delete;
    };
    static int GetHelpIndex(int table, const QUuid& guid);
    static int GetHelpIndex(int table, const QUuid& guid, const QUuid& subGuid);
    static int GetRecordCount(int table);
    static bool GetSpellsPerDayInfo(const QUuid& classGuid, int subId, DInfo* info);
    static bool GetSpellLevelInfoWithClass(const QUuid& spell, const QUuid& classGuid, DInfo* info);
    static QUuid GetSpellSchool(const QUuid& spell);
    static int GetSpecialAttackType(QUuid attack);
    // With a null record it only tells whether such a row exists.
    static bool GetFamiliarMountInfo(int masterLevel, int companionType, DInfo* info);
    static QUuid PickRandomGuidFromTable(int table);
    // Weighted pick of a sub-table name from a master table of the item generation.
    static FCString GetRandomTableNameFromMaster(int table);

    // Shared spell-list statements: the caller binds 1 (class or domain GUID) and
    // 2 (spell level), runs it and reads its rows at once; never deletes it.
    static odbc::PreparedStatement* GetSpellsForClassLevelStmt();
    static odbc::PreparedStatement* GetSpellsForClassStmt();
    static odbc::PreparedStatement* GetSpellsDetailedForClassLevelStmt();
    static odbc::PreparedStatement* GetSpellsDetailedForDomainLevelStmt();
    static odbc::PreparedStatement* GetSpellInfoStmt();

    // " WHERE " or " AND " and the condition that hides rows of source sets not loaded;
    // empty for tables without sets or when every set is loaded. The sets not loaded are read
    // once per start of the database.
    static FCString MakeSourceFilter(int table, bool where, FCString alias);
    // "/Title/" of every set not loaded; the caller deletes the list.
    static QStringList* GetExcludedDirectories();

    // Shows the "Query failed" warning with the driver's message.
    static void ReportQueryFailed(const std::exception& error);

    static FCPointerMap<QUuid, FCObject> mSetInfoMap;
    static FCPointerMap<int, FCObject> mAlignmentInfoMap;
    static FCPointerMap<int, FCObject> mSizeInfoMap;
    static FCPointerMap<int, FCObject> mClassLevelInfoMap;
    static FCPointerMap<QUuid, FCObject> mSkillInfoMap;
    static FCPointerMap<int, FCObject> mCoinInfoMap;
    static FCPointerMap<QUuid, FCObject> mSchoolInfoMap;
    static FCPointerMap<int, FCObject> mDamageChangeInfoMap;
    static FCPointerMap<QUuid, FCObject> mWeaponInfoMap;
    static FCPointerMap<QUuid, FCObject> mArmorInfoMap;
    static FCPointerMap<QUuid, FCObject> mShieldInfoMap;
    static FCPointerMap<QUuid, FCObject> mGoodsInfoMap;
    static FCPointerMap<QUuid, FCObject> mWondrousInfoMap;
    static FCPointerMap<int, FCObject> mMasterworkCostInfoMap;
    static FCPointerMap<int, FCObject> mHelperTableInfoMap[kHelperTableCount];

private:
    static void PreloadMaps(ProgressCallback progress);
    static void CreateItemCollection();
    static void DestroyItemCollection();
    static void ResetRecordMaps();
    static FCObject* FindOrQueryRecord(FCPointerMap<QUuid, FCObject>& map, int table, const char* className, const QUuid& guid);
    static FCString GetSubSkillName(const QUuid& guid);
    static odbc::PreparedStatement* PrepareOnce(odbc::PreparedStatement*& statement, const QString& sql);

    static FCString mFilteredSources;
    // Whether mFilteredSources was read from this connection; an empty list is also read.
    static bool mFilterRead;
    static bool mFilterFailureReported;
    // While the preload runs, failed queries are counted instead of shown, and the end of
    // the preload shows one "Query failed" warning for all of them. CollectFailure is
    // true when it took the message.
    static void BeginCollectingFailures();
    static void EndCollectingFailures();
    static bool CollectFailure(const QString& text);
    // ---- end of record maps and queries ----
};

// The source set that turns on the revised psionics rules.
extern VALTOR_CORE_EXPORT const QUuid kSetRevisedPsionics;
