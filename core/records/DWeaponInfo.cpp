/*
 * Loads weapon records from "[info Weapons]" result sets and stores them in archives. SetData
 * reads the required columns through a column cache and three optional columns through
 * WeaponColumns, and turns boolean and integer columns into weapon flags. Serialize writes the
 * offense base first and then the weapon fields. The wield type and wielder size are only read
 * back from object version 16 on. The per-head getters accept only heads 0 and 1.
 */
#include "core/records/DWeaponInfo.h"

#include "core/database/DColumnCache.h"
#include "System/FCArchive.h"
#include "core/records/DCoinData.h"
#include "core/records/DRecordRow.h"

#include <algorithm>
#include <limits>

FC_IMPLEMENT_DYNAMIC(DWeaponInfo, "DOffenseInfo", nullptr)

namespace {

// The object version from which documents store the wield type and wielder size.
constexpr int kWieldVersion = 16;

// The order must follow the required column names in WeaponColumns, since each value indexes that
// cache.
enum WeaponInfoColumn {
    cWeaponInfoGuid,
    cWeaponInfoName,
    cWeaponInfoCoinCount,
    cWeaponInfoCoinType,
    cWeaponInfoWeight,
    cWeaponInfoMasterwork,
    cCount,
    cRangeId,
    cSizeId,
    cSkillId,
    cDmgDieCount1,
    cDmgDieCount2,
    cDmgDieId1,
    cDmgDieId2,
    cSubdualDamage,
    cCriticalMin,
    cCriticalX,
    cCriticalX2,
    cRangeInc,
    cDamageType,
    cWeaponUse,
    cStrBonus,
    c2HandedMultiplier,
    cMaxStrBonus,
    cMonkUnarmedWeapon,
    cGrenadeLike,
    cIsMagic,
    cMagicBonus,
    cCantBuy,
    cActsAs,
    cFamilyId
};

// The order indexes both kOptionalNames and WeaponColumns::optional.
enum OptionalColumn { oCanBeThrown, oUserSizeId, oWieldType, oColumnCount };

constexpr const char* kOptionalNames[oColumnCount] = {"CanBeThrown", "UserSizeId", "WieldType"};

// Column positions of "[info Weapons]", found by name once per result set; the optional
// columns are -1 where the table lacks them. A result set may take the place of an earlier
// one, so the optional positions are checked on every row: a kept position must still hold
// its name, and a column found absent must still be absent.
struct WeaponColumns
{
    DColumnCache required{"Guid",         "Name",         "CoinCount",         "CoinType",    "Weight",
                          "Masterwork",   "Count",        "RangeId",           "SizeId",      "SkillId",
                          "DmgDieCount1", "DmgDieCount2", "DmgDieId1",         "DmgDieId2",   "SubdualDamage",
                          "CriticalMin",  "CriticalX",    "CriticalX2",        "RangeInc",    "DamageType",
                          "WeaponUse",    "StrBonus",     "2HandedMultiplier", "MaxStrBonus", "MonkUnarmedWeapon",
                          "GrenadeLike",  "IsMagic",      "MagicBonus",        "CantBuy",     "ActsAs",
                          "FamilyId"};
    // -1 means the column is absent. found stays false until the first Update has searched.
    int optional[oColumnCount] = {-1, -1, -1};
    bool found = false;

    // The required positions are refreshed on every row. The optional ones are searched again on
    // the first call, and again whenever the result set no longer fits them.
    void Update(odbc::ResultSet* row)
    {
        required.Update(row);
        if (found && OptionalColumnsHold(row))
            return;
        for (int i = 0; i < oColumnCount; ++i)
            optional[i] = DRecordRow::FindOptional(row, QString::fromLatin1(kOptionalNames[i]));
        found = true;
    }

    bool OptionalColumnsHold(const odbc::ResultSet* row) const
    {
        // Positions are 1-based. A kept position must lie within the column count and still carry
        // its name, compared without case. An absent column fails the check if its name now
        // appears anywhere.
        const odbc::ResultSetMetaData* meta = row->getMetaData();
        const int count = meta->getColumnCount();
        for (int i = 0; i < oColumnCount; ++i) {
            const QLatin1String name(kOptionalNames[i]);
            if (optional[i] >= 1) {
                if (optional[i] > count || meta->getColumnName(optional[i]).compare(name, Qt::CaseInsensitive) != 0)
                    return false;
                continue;
            }
            for (int column = 1; column <= count; ++column)
                if (meta->getColumnName(column).compare(name, Qt::CaseInsensitive) == 0)
                    return false;
        }
        return true;
    }
};

// The damage and critical arrays have two heads. Any other head makes the getters return 0.
bool ValidHead(int head) { return head == 0 || head == 1; }

} // namespace

DWeaponInfo::~DWeaponInfo() = default;

FCObject* DWeaponInfo::Clone() const { return new DWeaponInfo(*this); }

void DWeaponInfo::SetData(odbc::ResultSet* row)
{
    // Shared by every call, so the column search runs once per result set rather than once per
    // row.
    static WeaponColumns columns;
    columns.Update(row);
    const DColumnCache& c = columns.required;
    using DRecordRow::Int;

    SetItemGuid(row->getGUID(c[cWeaponInfoGuid]));
    SetItemName(row->getString(c[cWeaponInfoName]));
    SetCost(Int(row, c[cWeaponInfoCoinCount]));
    SetCostCoinType(CheckedCoinType(Int(row, c[cWeaponInfoCoinType]), kCoinCopper));
    SetWeight(row->getFloat(c[cWeaponInfoWeight]));
    SetMasterWorkType(Int(row, c[cWeaponInfoMasterwork]));

    mOffenseCount = Int(row, c[cCount]);
    mRangeType = Int(row, c[cRangeId]);
    mSize = DSizeType(Int(row, c[cSizeId]));
    mSkillType = Int(row, c[cSkillId]);
    mDamage.dieCount[0] = Int(row, c[cDmgDieCount1]);
    mDamage.dieCount[1] = Int(row, c[cDmgDieCount2]);
    mDamage.dieId[0] = Int(row, c[cDmgDieId1]);
    mDamage.dieId[1] = Int(row, c[cDmgDieId2]);
    if (row->getBoolean(c[cSubdualDamage]))
        AddWeaponFlag(kFlagSubdualDamage);
    // An optional column is only read when present. Where it is absent, the wielder size and wield
    // type keep their current values.
    if (const int column = columns.optional[oCanBeThrown]; column >= 1 && row->getBoolean(column))
        AddWeaponFlag(kFlagCanBeThrown);
    if (const int column = columns.optional[oUserSizeId]; column >= 1)
        mWielderSize = DSizeType(Int(row, column));
    if (const int column = columns.optional[oWieldType]; column >= 1)
        mWieldType = Int(row, column);
    mCrit.critMin = Int(row, c[cCriticalMin]);
    mCrit.multiplier[0] = Int(row, c[cCriticalX]);
    mCrit.multiplier[1] = Int(row, c[cCriticalX2]);
    mRangeIncrement = Int(row, c[cRangeInc]);
    mDamageType = Int(row, c[cDamageType]);
    mUseType = Int(row, c[cWeaponUse]);
    // A thrown weapon reads as melee that can also be thrown.
    if (mUseType == kUseThrown) {
        mUseType = kUseMelee;
        AddWeaponFlag(kFlagCanBeThrown);
    }
    mApplyStrModType = Int(row, c[cStrBonus]);
    if (row->getBoolean(c[c2HandedMultiplier]))
        AddWeaponFlag(kFlagTwoHandedMultiplier);
    mMaxStrBonus = Int(row, c[cMaxStrBonus]);
    if (Int(row, c[cMonkUnarmedWeapon]) != 0)
        AddWeaponFlag(kFlagMonkUnarmed);
    if (Int(row, c[cGrenadeLike]) != 0)
        AddWeaponFlag(kFlagGrenadeLike);
    if (row->getBoolean(c[cIsMagic]))
        AddWeaponFlag(kFlagMagic);
    mMagicBonus = Int(row, c[cMagicBonus]);
    if (row->getBoolean(c[cCantBuy]))
        AddWeaponFlag(kFlagCantBuy);
    mActsAs = row->getGUID(c[cActsAs]);
    mFamilyId = Int(row, c[cFamilyId]);
}

// The field order must be the same in both branches. Storing always writes the wield fields, while
// loading an older object leaves them at their current values.
void DWeaponInfo::Serialize(FCArchive& archive)
{
    DOffenseInfo::Serialize(archive);
    if (archive.IsStoring()) {
        archive << int(mSize) << mSkillType << mDamage.dieCount[0] << mDamage.dieCount[1] << mDamage.dieId[0] << mDamage.dieId[1]
                << mCrit.critMin << mCrit.multiplier[0] << mCrit.multiplier[1] << mRangeIncrement << mDamageType << mUseType
                << mApplyStrModType << mMaxStrBonus << mMagicBonus << mActsAs << mFamilyId << mWeaponFlags << mWieldType
                << int(mWielderSize);
        return;
    }
    int size = 0;
    archive >> size >> mSkillType >> mDamage.dieCount[0] >> mDamage.dieCount[1] >> mDamage.dieId[0] >> mDamage.dieId[1] >>
        mCrit.critMin >> mCrit.multiplier[0] >> mCrit.multiplier[1] >> mRangeIncrement >> mDamageType >> mUseType >>
        mApplyStrModType >> mMaxStrBonus >> mMagicBonus >> mActsAs >> mFamilyId >> mWeaponFlags;
    mSize = DSizeType(size);
    if (archive.GetObjectVersion() >= kWieldVersion) {
        int wielderSize = 0;
        archive >> mWieldType >> wielderSize;
        mWielderSize = DSizeType(wielderSize);
    }
}

int DWeaponInfo::AdjustMasterWorkCost(int cost) const
{
    // Each end of a double weapon is made masterwork: twice the price.
    const qint64 ends = mDamage.dieCount[1] > 0 ? 2 : 1;
    // Computed in 64 bits and clamped to the int range. A cost of 300 with count 1 and a second
    // head with dice gives 600.
    const qint64 total = qint64(cost) * mOffenseCount * ends;
    return int(std::clamp<qint64>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int DWeaponInfo::GetDamageDieCount(int head) const { return ValidHead(head) ? mDamage.dieCount[head] : 0; }

int DWeaponInfo::GetDamageDieId(int head) const { return ValidHead(head) ? mDamage.dieId[head] : 0; }

int DWeaponInfo::GetCriticalMultiplier(int head) const { return ValidHead(head) ? mCrit.multiplier[head] : 0; }

// A weapon that names itself returns a null GUID.
QUuid DWeaponInfo::GetActsAsWeaponId() const { return mActsAs == GetItemGuid() ? QUuid() : mActsAs; }
