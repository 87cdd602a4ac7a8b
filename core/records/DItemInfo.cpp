/*
 * Implements the item record base: filling it from a rules-database row, storing it in documents,
 * the neutral answers every item kind starts from, and the masterwork price. SetData reads the
 * common columns through SetDataNoMasterwork and then the masterwork kind. Serialize stores the
 * common fields after DInfo's, but never the masterwork kind. SmartWriteInfo and SmartReadInfo are
 * a pair: the GUID written first tells the reader whether a database reference or a whole object
 * follows. DSimpleItemInfo adds only the kind it reports, and that kind must be set before its
 * SetData because it picks the columns read.
 */
#include "core/records/DItemInfo.h"

#include "core/database/DDatabase.h"
#include "System/FCArchive.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DRecordRow.h"
#include "core/records/DSpecialCostInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

FC_IMPLEMENT_DYNAMIC(DItemInfo, "DInfo", nullptr)
FC_IMPLEMENT_DYNAMIC(DSimpleItemInfo, "DItemInfo", nullptr)

DItemInfo::~DItemInfo() = default;

FCObject* DItemInfo::Clone() const { return new DItemInfo(*this); }

void DItemInfo::SetDataNoMasterwork(odbc::ResultSet* row, bool readWeight)
{
    mItemGuid = row->getGUID(QStringLiteral("Guid"));
    mName = row->getString(QStringLiteral("Name"));
    mCost = DRecordRow::Int(row, QStringLiteral("CoinCount"));
    // CheckedCoinType receives the stored coin type with copper as its fallback; Serialize and
    // DSimpleItemInfo::SetData use the same guard.
    mCostCoinType = CheckedCoinType(DRecordRow::Int(row, QStringLiteral("CoinType")), kCoinCopper);
    // Callers whose tables have no Weight column pass false and keep the weight already set.
    if (readWeight)
        mWeight = row->getFloat(QStringLiteral("Weight"));
}

void DItemInfo::SetData(odbc::ResultSet* row)
{
    SetDataNoMasterwork(row, true);
    // Only this path reads the masterwork kind. DMagicItemInfo::SetData goes through
    // SetDataNoMasterwork and keeps 0, so ComputeMasterWorkCost does nothing for it.
    mMasterWorkType = DRecordRow::Int(row, QStringLiteral("Masterwork"));
}

// -1 because item records are looked up by GUID, not by integer id.
int DItemInfo::GetPrimaryKey() const { return -1; }

QUuid DItemInfo::GetPrimaryKeyGuid() const { return mItemGuid; }

// Neutral answers for any kind; the subclasses for weapons, armour and the other kinds override
// what applies to them.
bool DItemInfo::HasSpecialAbility(int) const { return false; }
int DItemInfo::AdjustMasterWorkCost(int cost) const { return cost; }
float DItemInfo::GetWeight() const { return mWeight; }
bool DItemInfo::CanBeResized() const { return false; }
DSizeType DItemInfo::GetSizeType() const { return kSizeNone; }
void DItemInfo::SetSizeType(DSizeType) {}
DItemType DItemInfo::GetItemType() const { return kItemGeneric; }
DItemInfo* DItemInfo::GetBaseItemInfo() { return this; }
int DItemInfo::GetArmorCheckPenalty(bool) const { return 0; }
int DItemInfo::GetArcaneSpellFailure() const { return 0; }
int DItemInfo::GetArmorBonus() const { return 0; }
int DItemInfo::GetWeightType() const { return 0; }
int DItemInfo::GetMaxDex() const { return 0; }
int DItemInfo::GetMagicBonus() const { return 0; }
DExoticMaterialInfo* DItemInfo::GetBaseMaterialInfo() const { return nullptr; }

bool DItemInfo::IsCoreItem() const
{
    const DItemType type = GetItemType();
    return type == kItemWeapon || type == kItemArmor || type == kItemShield || type == kItemGoods;
}

void DItemInfo::Serialize(FCArchive& archive)
{
    // The base fields come first on both paths, so store and load stay in the same order.
    DInfo::Serialize(archive);
    if (archive.IsStoring()) {
        // The masterwork kind is left out; the load below resets it.
        archive << mItemGuid << static_cast<const QString&>(mName) << mCost << int(mCostCoinType) << mWeight << mInfoFlags;
        return;
    }
    int coinType = 0;
    archive >> mItemGuid >> mName >> mCost >> coinType >> mWeight >> mInfoFlags;
    mCostCoinType = CheckedCoinType(coinType, kCoinCopper);
    // Not stored: a record read from a document has no masterwork price of its own.
    mMasterWorkType = 0;
}

void DItemInfo::ComputeMasterWorkCost(DCurrency* cost) const
{
    if (cost == nullptr || mMasterWorkType == 0)
        return;
    // An unknown masterwork kind leaves the purse untouched.
    const DSpecialCostInfo* masterwork = DDatabase::GetMasterworkCostInfo(mMasterWorkType);
    if (masterwork == nullptr)
        return;
    // AdjustMasterWorkCost lets a kind rescale the table's price; the base returns it unchanged.
    const int amount = AdjustMasterWorkCost(masterwork->GetCost());
    // A row price of 300 either replaces the whole purse with 300 of the row's coin (override) or
    // is passed to AdjustAmount for that coin, keeping the rest of the purse.
    if (masterwork->GetOverrideCost()) {
        cost->ClearAll();
        cost->SetAmount(masterwork->GetCostCoinType(), amount);
    } else {
        cost->AdjustAmount(masterwork->GetCostCoinType(), amount);
    }
}

QUuid DItemInfo::GetConvertedGuid(DItemType type, int id)
{
    // Only the four core kinds have tables; the range check keeps type inside kTables, which it
    // indexes directly.
    if (type < kItemWeapon || type > kItemGoods)
        return QUuid();
    // In item-type order.
    static const int kTables[] = {kTableInfoWeapons, kTableInfoArmor, kTableInfoShield, kTableInfoGoods};
    return DDatabase::GetGuid(kTables[type], id);
}

void DItemInfo::SmartWriteInfo(DItemInfo* record, FCArchive& archive)
{
    // Null, non-core and changed records go whole behind a null GUID, which SmartReadInfo takes as
    // the sign that an object follows; a null record is written as its null tag.
    if (record == nullptr || !record->IsCoreItem() || record->HasInfoFlag(kInfoFlagChanged)) {
        archive << QUuid();
        archive.WriteObject(record);
        return;
    }
    QUuid guid = record->GetItemGuid();
    // A null GUID would read back as a whole record.
    if (guid.isNull())
        guid.data1 = 0xFFFFFFFFu;
    // The kind follows so the reader knows which database lookup the GUID belongs to.
    archive << guid << int(record->GetItemType());
}

DItemInfo* DItemInfo::SmartReadInfo(FCArchive& archive, QPair<QUuid, int>* unresolved)
{
    QUuid guid;
    archive >> guid;
    if (!archive.IsOk())
        return nullptr;
    // A null GUID means SmartWriteInfo wrote the object itself.
    if (guid.isNull())
        return static_cast<DItemInfo*>(archive.ReadObject(nullptr, DItemInfo::GetStaticClassInfo()));

    int type = 0;
    archive >> type;
    if (!archive.IsOk())
        return nullptr;
    DItemInfo* record = nullptr;
    // Weapons, armour and shields come from the database's own records and get one more reference
    // for the caller; goods and every other kind take the default branch.
    switch (type) {
    case kItemWeapon: record = DDatabase::GetWeaponInfo(guid); break;
    case kItemArmor: record = DDatabase::GetArmorInfo(guid); break;
    case kItemShield: record = DDatabase::GetShieldInfo(guid); break;
    default:
        // A new record of the kind, already the caller's; null for a kind that has none.
        record = DHandBook::BuildItemInfo(DItemType(type), guid);
        // A record the database did not fill has no GUID of its own.
        if ((record == nullptr || record->GetItemGuid().isNull()) && unresolved != nullptr)
            *unresolved = qMakePair(guid, type);
        return record;
    }
    // A core GUID the database no longer knows gives null, and is reported through unresolved when
    // the caller asked.
    if (record != nullptr)
        record->Retain();
    else if (unresolved != nullptr)
        *unresolved = qMakePair(guid, type);
    return record;
}

DSimpleItemInfo::~DSimpleItemInfo() = default;

FCObject* DSimpleItemInfo::Clone() const { return new DSimpleItemInfo(*this); }

void DSimpleItemInfo::SetData(odbc::ResultSet* row)
{
    SetItemGuid(row->getGUID(QStringLiteral("Guid")));
    SetItemName(row->getString(QStringLiteral("Name")));
    // The kind must already be set: it decides whether the price columns are read.
    if (mItemType == kItemArt || mItemType == kItemGem) {
        SetCost(DRecordRow::Int(row, QStringLiteral("CoinCount")));
        SetCostCoinType(CheckedCoinType(DRecordRow::Int(row, QStringLiteral("CoinType")), kCoinCopper));
    }
    // An art object may be heavy ("Solid gold idol (10 lb.)"); a table without weights weighs nothing.
    if (mItemType == kItemArt)
        if (const int weight = DRecordRow::FindOptional(row, QStringLiteral("Weight")); weight >= 0)
            SetWeight(row->getFloat(weight));
}

void DSimpleItemInfo::Serialize(FCArchive& archive)
{
    DItemInfo::Serialize(archive);
    if (archive.IsStoring()) {
        // Stored after the base fields; the load reads it back at the same point.
        archive << int(mItemType);
        return;
    }
    int type = 0;
    archive >> type;
    // Only the kinds this class stands for; anything else would claim another record's kind.
    mItemType = (type == kItemArt || type == kItemGem) ? DItemType(type) : kItemGeneric;
}
