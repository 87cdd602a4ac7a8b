/*
 * Loads a goods record from a result row, clones it, stores it in documents and chooses the size
 * it comes in. SetData looks its columns up through a name-to-index cache kept across calls.
 * Serialize handles the base item fields first, then the goods fields in one fixed order that
 * loading must match. SetSizeType records the size as an info flag, and GetSizeType reads that
 * flag back.
 */
#include "core/records/DGoodsInfo.h"

#include "core/database/DColumnCache.h"
#include "System/FCArchive.h"
#include "core/records/DCoinData.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DGoodsInfo, "DItemInfo", nullptr)

namespace {

// Positions in the name list of the column cache in SetData; the two must stay in the same order.
enum GoodsInfoColumn {
    cGuid,
    cName,
    cCoinCount,
    cCoinType,
    cWeight,
    cMasterwork,
    cGoodsType,
    cCapacity,
    cCapacityUnit,
    cEquip,
    cSmall,
    cSuperior
};

} // namespace

DGoodsInfo::~DGoodsInfo() = default;

FCObject* DGoodsInfo::Clone() const { return new DGoodsInfo(*this); }

void DGoodsInfo::SetData(odbc::ResultSet* row)
{
    // Found by name once per result set.
    static DColumnCache c{"Guid",      "Name",     "CoinCount",    "CoinType", "Weight", "Masterwork",
                          "GoodsType", "Capacity", "CapacityUnit", "Equip",    "Small",  "Superior"};
    c.Update(row);
    using DRecordRow::Int;

    SetItemGuid(row->getGUID(c[cGuid]));
    SetItemName(row->getString(c[cName]));
    SetCost(Int(row, c[cCoinCount]));
    SetCostCoinType(CheckedCoinType(Int(row, c[cCoinType]), kCoinCopper));
    SetWeight(row->getFloat(c[cWeight]));
    SetMasterWorkType(Int(row, c[cMasterwork]));
    mGoodsType = Int(row, c[cGoodsType]);
    mCapacity = row->getFloat(c[cCapacity]);
    mCapacityUnit = Int(row, c[cCapacityUnit]);
    mCanEquip = row->getBoolean(c[cEquip]);
    mMadeForSmall = row->getBoolean(c[cSmall]);
    mSuperior = row->getBoolean(c[cSuperior]);
}

void DGoodsInfo::SetSizeType(DSizeType size)
{
    // Example: goods that can be made Small, for a Small wearer, get the flag. Goods that cannot
    // be made Small lose it even when Small is asked for, because SizeFor then answers Medium.
    if (SizeFor(size) == kSizeSmall)
        AddInfoFlag(kInfoFlagMadeSmall);
    else
        RemoveInfoFlag(kInfoFlagMadeSmall);
}

DSizeType DGoodsInfo::SizeFor(DSizeType wearer) const
{
    // kSizeNone is excluded separately, so a wearer without a size gets Medium.
    return mMadeForSmall && wearer != kSizeNone && wearer <= kSizeSmall ? kSizeSmall : kSizeMedium;
}

void DGoodsInfo::Serialize(FCArchive& archive)
{
    DItemInfo::Serialize(archive);
    if (archive.IsStoring())
        archive << mGoodsType << mCapacity << mCapacityUnit << mCanEquip << mMadeForSmall << mSuperior;
    else
        archive >> mGoodsType >> mCapacity >> mCapacityUnit >> mCanEquip >> mMadeForSmall >> mSuperior;
}
