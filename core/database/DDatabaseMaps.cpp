/*
 * Loads the rules database's lookup tables into static maps of DInfo records, and answers lookups
 * and list walks over those maps. PreloadMaps first clears every map and the source-filter state
 * through ResetRecordMaps. It then fills each map with one SELECT per table, making a record per
 * row by class name and keying it by its int or GUID primary key. Failed queries go through
 * ReportQueryFailed, which a BeginCollectingFailures/EndCollectingFailures pair can gather into
 * one warning. A list walk uses the iterator kept by the map chosen for the list type, so
 * InitializeListOfType comes before the NextObjectInList calls of a walk.
 */
#include "core/database/DDatabase.h"

#include "System/DInfo.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "core/odbc/Connection.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/SQLException.h"
#include "core/odbc/Statement.h"

#include <memory>
#include <utility>

#if __has_include("core/records/DItemCollection.h")
// The shared item collection exists once the item classes are built.
#include "core/records/DItemCollection.h"
// Without this header, CreateItemCollection and DestroyItemCollection compile to empty bodies.
#define VALTOR_HAS_ITEM_COLLECTION 1
#endif

// Checked against the Guid column of table 193 while that table loads; a matching row whose Load
// is nonzero sets bUsingRevisedPsionics.
const QUuid kSetRevisedPsionics = QUuid::fromString(QStringLiteral("{1C163FA7-A5F6-4728-A5B1-DB682419B930}"));

// Shared by every DDatabase use. The int-keyed maps are keyed by GetPrimaryKey and the GUID-keyed
// maps by GetPrimaryKeyGuid; once PreloadMaps has run, each holds its records in counting
// ownership.
FCPointerMap<QUuid, FCObject> DDatabase::mSetInfoMap;
FCPointerMap<int, FCObject> DDatabase::mAlignmentInfoMap;
FCPointerMap<int, FCObject> DDatabase::mSizeInfoMap;
FCPointerMap<int, FCObject> DDatabase::mClassLevelInfoMap;
FCPointerMap<QUuid, FCObject> DDatabase::mSkillInfoMap;
FCPointerMap<int, FCObject> DDatabase::mCoinInfoMap;
FCPointerMap<QUuid, FCObject> DDatabase::mSchoolInfoMap;
FCPointerMap<int, FCObject> DDatabase::mDamageChangeInfoMap;
FCPointerMap<QUuid, FCObject> DDatabase::mWeaponInfoMap;
FCPointerMap<QUuid, FCObject> DDatabase::mArmorInfoMap;
FCPointerMap<QUuid, FCObject> DDatabase::mShieldInfoMap;
FCPointerMap<QUuid, FCObject> DDatabase::mGoodsInfoMap;
FCPointerMap<QUuid, FCObject> DDatabase::mWondrousInfoMap;
FCPointerMap<int, FCObject> DDatabase::mMasterworkCostInfoMap;
// One map per entry of kHelperTables, at the same index.
FCPointerMap<int, FCObject> DDatabase::mHelperTableInfoMap[DDatabase::kHelperTableCount];

namespace {

// The tables of the helper maps, by DHelperTableIndex.
constexpr int kHelperTables[DDatabase::kHelperTableCount] = {180, 181, 182, 183, 21, 188, 190};

// Makes a record of the named class; null when that class is not registered (yet).
DInfo* CreateRecord(const char* className)
{
    // The holder takes the new object. release() passes its reference on to the caller only when
    // the object is a DInfo; any other object is dropped by the holder on return.
    FCRef<FCObject> object(FCCreateDynamicObject(className));
    auto* info = dynamic_cast<DInfo*>(object.get());
    if (info != nullptr)
        object.release();
    return info;
}

} // namespace

// The maps load in a fixed order. The GUID map of table 193 comes first, and its rows decide
// bUsingRevisedPsionics, which ResetRecordMaps has just cleared. Every row of every table calls
// progress once, whether or not it yields a record.
void DDatabase::PreloadMaps(ProgressCallback progress)
{
    // A new start reads its database afresh; until then the records of the last one stay valid.
    ResetRecordMaps();
    LoadGuidObjectPtrMapODBC(193, "DSimpleGuidInfo", mSetInfoMap, progress);
    LoadObjectPtrMapODBC(4, "DAlignmentInfo", mAlignmentInfoMap, progress);
    LoadObjectPtrMapODBC(7, "DSizeInfo", mSizeInfoMap, progress);
    LoadObjectPtrMapODBC(15, "DClassLevelInfo", mClassLevelInfoMap, progress);
    LoadSkillMap(progress);
    LoadObjectPtrMapODBC(0, "DCoinInfo", mCoinInfoMap, progress);
    LoadSchoolMap(progress);
    LoadObjectPtrMapODBC(28, "DDamageChangeInfo", mDamageChangeInfoMap, progress);
    LoadWeaponMap(progress);
    LoadArmorMap(progress);
    LoadShieldMap(progress);
    LoadGoodsMap(progress);
    // Wondrous items are read one by one on demand.
    mWondrousInfoMap.SetOwnershipMode(kFCCounting);
    LoadObjectPtrMapODBC(115, "DSpecialCostInfo", mMasterworkCostInfoMap, progress);
    // kHelperTables[helper] names the table that fills mHelperTableInfoMap[helper], and every
    // helper record is a plain DSimpleInfo.
    for (int helper = 0; helper < kHelperTableCount; ++helper)
        LoadObjectPtrMapODBC(kHelperTables[helper], "DSimpleInfo", mHelperTableInfoMap[helper], progress);
}

namespace {
// Failed queries of the preload under way: a damaged database would otherwise raise one
// modal box per map and option.
struct CollectedFailures
{
    // True only between BeginCollectingFailures and EndCollectingFailures; outside that span
    // CollectFailure refuses, so the caller shows its own warning.
    bool collecting = false;
    // count counts every failure, while first keeps only the first message text.
    int count = 0;
    QString first;
};

CollectedFailures& collectedFailures()
{
    static CollectedFailures failures;
    return failures;
}
} // namespace

// Restarts collecting with no failures, dropping any left from an unfinished earlier span.
void DDatabase::BeginCollectingFailures() { collectedFailures() = CollectedFailures{true, 0, QString()}; }

// Returns true when the failure was absorbed. After three failures, count is 3 and first holds the
// message of the first one.
bool DDatabase::CollectFailure(const QString& text)
{
    CollectedFailures& failures = collectedFailures();
    if (!failures.collecting)
        return false;
    if (failures.count++ == 0)
        failures.first = text;
    return true;
}

void DDatabase::EndCollectingFailures()
{
    // exchange resets the collector before the warning is shown, so collecting is off again and
    // later failures report directly. With a count of 3 the warning shows the first message and
    // adds that 3 queries failed; with 1 it shows just the message; with 0 nothing is shown.
    const CollectedFailures failures = std::exchange(collectedFailures(), CollectedFailures());
    if (failures.count == 0)
        return;
    QString text = failures.first;
    if (failures.count > 1)
        text += QStringLiteral("\n\n%1 queries failed while the rules database was read; the first one's message is shown.")
                    .arg(failures.count);
    FCReport::Warning(nullptr, QStringLiteral("Query failed"), text);
}

void DDatabase::CreateItemCollection()
{
#if VALTOR_HAS_ITEM_COLLECTION
    // An existing collection is released first, so a second call replaces it rather than keeping
    // both.
    DestroyItemCollection();
    mItemCollection = new DItemCollection;
#endif
}

void DDatabase::DestroyItemCollection()
{
#if VALTOR_HAS_ITEM_COLLECTION
    if (mItemCollection != nullptr)
        mItemCollection->Release();
    // The pointer is null afterwards, so a second call does nothing.
    mItemCollection = nullptr;
#endif
}

// Empties all record maps. It also resets the filter state, so the next MakeSourceFilter reads the
// unloaded sets again, and clears the revised-psionics flag, which only the next load of table 193
// can set again.
void DDatabase::ResetRecordMaps()
{
    for (FCPointerMap<QUuid, FCObject>* map : {&mSetInfoMap, &mSkillInfoMap, &mSchoolInfoMap, &mWeaponInfoMap, &mArmorInfoMap,
                                               &mShieldInfoMap, &mGoodsInfoMap, &mWondrousInfoMap})
        map->RemoveAll();
    for (FCPointerMap<int, FCObject>* map :
         {&mAlignmentInfoMap, &mSizeInfoMap, &mClassLevelInfoMap, &mCoinInfoMap, &mDamageChangeInfoMap, &mMasterworkCostInfoMap})
        map->RemoveAll();
    for (auto& map : mHelperTableInfoMap)
        map.RemoveAll();
    mFilteredSources.clear();
    mFilterRead = false;
    mFilterFailureReported = false;
    bUsingRevisedPsionics = false;
}

// Runs SELECT * on the table with its source filter and keeps each row whose record has a key of
// zero or more. Rows with a negative key, or whose class is not registered, are skipped. Without a
// connection the map keeps its contents; after a failure, rows already added stay.
void DDatabase::LoadObjectPtrMapODBC(int table, const char* className, FCPointerMap<int, FCObject>& map,
                                     ProgressCallback progress)
{
    map.SetOwnershipMode(kFCCounting);
    if (mConnection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement(mConnection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(
            QStringLiteral("SELECT * FROM %1%2").arg(GetTableName(table), MakeSourceFilter(table, true, FCString())));
        while (row->next()) {
            // The loader's own reference goes, also when SetData throws halfway.
            const FCRef<DInfo> record(CreateRecord(className));
            if (record != nullptr) {
                record->SetData(row);
                const int key = record->GetPrimaryKey();
                if (key >= 0)
                    map.Add(record.get(), key);
            }
            if (progress != nullptr)
                progress();
        }
    } catch (const std::exception& error) {
        ReportQueryFailed(error);
    }
}

// Works like the int loader, but empties the map first, orders rows by Name, keys them by GUID and
// skips rows whose GUID is null.
void DDatabase::LoadGuidObjectPtrMapODBC(int table, const char* className, FCPointerMap<QUuid, FCObject>& map,
                                         ProgressCallback progress)
{
    map.SetOwnershipMode(kFCCounting);
    map.RemoveAll();
    if (mConnection == nullptr)
        return;
    const bool isSetTable = table == 193;
    try {
        std::unique_ptr<odbc::Statement> statement(mConnection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT * FROM %1%2 ORDER BY [Name]")
                                                           .arg(GetTableName(table), MakeSourceFilter(table, true, FCString())));
        while (row->next()) {
            // The flag is only ever turned on here, so one matching row is enough.
            if (isSetTable && !bUsingRevisedPsionics && row->getLong(QStringLiteral("Load")) != 0 &&
                row->getGUID(QStringLiteral("Guid")) == kSetRevisedPsionics)
                bUsingRevisedPsionics = true;
            // The loader's own reference goes, also when SetData throws halfway.
            const FCRef<DInfo> record(CreateRecord(className));
            if (record != nullptr) {
                record->SetData(row);
                const QUuid key = record->GetPrimaryKeyGuid();
                if (!key.isNull())
                    map.Add(record.get(), key);
            }
            if (progress != nullptr)
                progress();
        }
    } catch (const std::exception& error) {
        ReportQueryFailed(error);
    }
}

// Each of these loaders ties one GUID-keyed map to its table and record class; PreloadMaps calls
// them in its fixed order.
void DDatabase::LoadWeaponMap(ProgressCallback progress)
{
    LoadGuidObjectPtrMapODBC(111, "DWeaponInfo", mWeaponInfoMap, progress);
}
void DDatabase::LoadArmorMap(ProgressCallback progress) { LoadGuidObjectPtrMapODBC(112, "DArmorInfo", mArmorInfoMap, progress); }
void DDatabase::LoadShieldMap(ProgressCallback progress)
{
    LoadGuidObjectPtrMapODBC(113, "DShieldInfo", mShieldInfoMap, progress);
}
void DDatabase::LoadGoodsMap(ProgressCallback progress) { LoadGuidObjectPtrMapODBC(114, "DGoodsInfo", mGoodsInfoMap, progress); }
void DDatabase::LoadSkillMap(ProgressCallback progress) { LoadGuidObjectPtrMapODBC(10, "DSkillInfo", mSkillInfoMap, progress); }
void DDatabase::LoadSchoolMap(ProgressCallback progress)
{
    LoadGuidObjectPtrMapODBC(139, "DSchoolInfo", mSchoolInfoMap, progress);
}

// Finds only what the set map already holds; no query is made.
DSimpleGuidInfo* DDatabase::GetSetInfo(const QUuid& guid) { return static_cast<DSimpleGuidInfo*>(mSetInfoMap.Find(guid)); }

DSimpleInfo* DDatabase::GetHelperInfo(int helper, int id)
{
    // An index outside the seven helper maps finds nothing instead of reading past them.
    if (helper < 0 || helper >= kHelperTableCount)
        return nullptr;
    return static_cast<DSimpleInfo*>(mHelperTableInfoMap[helper].Find(id));
}

FCObject* DDatabase::FindOrQueryRecord(FCPointerMap<QUuid, FCObject>& map, int table, const char* className, const QUuid& guid)
{
    // A hit returns the map's record. On a miss the row is read by GUID into a new record, which
    // is added to the map so that later calls hit. A GUID with no row returns null and is not
    // remembered, so every later call queries again.
    if (FCObject* found = map.Find(guid))
        return found;
    const FCRef<DInfo> record(CreateRecord(className));
    if (record == nullptr || !GetInfo(table, guid, record.get()))
        return nullptr;
    map.SetOwnershipMode(kFCCounting);
    map.Add(record.get(), guid);
    return FCHeldElsewhere(record);
}

FCString DDatabase::GetSubSkillName(const QUuid& guid)
{
    // Joins the sub table to the skill table on Guid and builds the name as the skill name
    // followed by the sub name in parentheses: skill Craft with sub Alchemy gives "Craft
    // (Alchemy)".
    const QString sub = GetTableName(11);
    const QString skill = GetTableName(10);
    DSimpleGuidInfo info;
    if (GetInfo(QStringLiteral("SELECT %1.[SubGuid] AS [Guid],%2.[Name] || ' (' || %1.[Name] || ')' AS Name FROM %1,%2 "
                               "WHERE (%1.[SubGuid]=%3) AND (%1.[Guid]=%2.[Guid])")
                    .arg(sub, skill, toODBCString(guid)),
                &info))
        return info.GetInfoName();
    // When there is no matching row, or the query fails, the GUID's ODBC text is used as the name.
    return FCString(toODBCString(guid));
}

namespace {

FCPointerMap<int, FCObject>* IntListMap(int type)
{
    // Any type that is not an int list gives null, which sends callers on to GuidListMap.
    switch (type) {
    case DDatabase::kListCoins: return &DDatabase::mCoinInfoMap;
    case DDatabase::kListDamageChanges: return &DDatabase::mDamageChangeInfoMap;
    case DDatabase::kListMasterworkCosts: return &DDatabase::mMasterworkCostInfoMap;
    default: return nullptr;
    }
}

FCPointerMap<QUuid, FCObject>* GuidListMap(int type)
{
    // A type that neither function knows makes InitializeListOfType do nothing and
    // NextObjectInList return false.
    switch (type) {
    case DDatabase::kListSkills: return &DDatabase::mSkillInfoMap;
    case DDatabase::kListWeapons: return &DDatabase::mWeaponInfoMap;
    case DDatabase::kListArmor: return &DDatabase::mArmorInfoMap;
    case DDatabase::kListShields: return &DDatabase::mShieldInfoMap;
    case DDatabase::kListGoods: return &DDatabase::mGoodsInfoMap;
    case DDatabase::kListWondrous: return &DDatabase::mWondrousInfoMap;
    case DDatabase::kListSchools: return &DDatabase::mSchoolInfoMap;
    case DDatabase::kListSets: return &DDatabase::mSetInfoMap;
    default: return nullptr;
    }
}

} // namespace

void DDatabase::InitializeListOfType(int type)
{
    if (auto* map = IntListMap(type))
        map->InitializeIterator();
    else if (auto* guidMap = GuidListMap(type))
        guidMap->InitializeIterator();
}

bool DDatabase::NextObjectInList(int type, FCObject** object)
{
    if (object == nullptr)
        return false;
    FCObject* next = nullptr;
    bool found = false;
    if (auto* map = IntListMap(type))
        found = map->NextObject(next);
    else if (auto* guidMap = GuidListMap(type))
        found = guidMap->NextObject(next);
    // *object is written only when an object is found; on false it keeps its old value.
    if (found)
        *object = next;
    return found;
}
