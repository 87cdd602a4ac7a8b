#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"
#include "core/records/DRulesTypes.h"

#include <QPair>
#include <QUuid>

class DCurrency;
class DExoticMaterialInfo;

// Base of every item record (weapons, armour, shields, goods, coins, art, gems, magic items):
// GUID, name, price, weight and masterwork kind, and the item operations the rest of the
// program asks of any kind. Records the rules database holds are stored in documents by
// reference (SmartWriteInfo / SmartReadInfo), every other record whole.
class VALTOR_CORE_EXPORT DItemInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DItemInfo)

public:
    // Info flag 1: a changed copy of a rules record (resized, edited for one owner), stored whole.
    static constexpr unsigned kInfoFlagChanged = 1;

    DItemInfo() = default;
    DItemInfo(const DItemInfo&) = default;
    DItemInfo& operator=(const DItemInfo&) = default;
    ~DItemInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    // Guid, Name, CoinCount, CoinType and, when readWeight is set, Weight.
    void SetDataNoMasterwork(odbc::ResultSet* row, bool readWeight);
    // Item records are keyed by GUID.
    int GetPrimaryKey() const override;
    QUuid GetPrimaryKeyGuid() const override;

    virtual bool HasSpecialAbility(int abilityType) const;
    virtual int AdjustMasterWorkCost(int cost) const;
    virtual float GetWeight() const;
    virtual bool CanBeResized() const;
    virtual DSizeType GetSizeType() const;
    virtual void SetSizeType(DSizeType size);
    virtual DItemType GetItemType() const;
    // The mundane record a custom magic item is built on; otherwise the record itself.
    virtual DItemInfo* GetBaseItemInfo();
    virtual int GetArmorCheckPenalty(bool forSkill) const;
    virtual int GetArcaneSpellFailure() const;
    virtual int GetArmorBonus() const;
    virtual int GetWeightType() const;
    virtual int GetMaxDex() const;
    virtual int GetMagicBonus() const;
    virtual DExoticMaterialInfo* GetBaseMaterialInfo() const;

    const QUuid& GetItemGuid() const { return mItemGuid; }
    void SetItemGuid(const QUuid& guid) { mItemGuid = guid; }
    const FCString& GetItemName() const { return mName; }
    void SetItemName(const FCString& name) { mName = name; }
    int GetCost() const { return mCost; }
    void SetCost(int cost) { mCost = cost; }
    DCoinType GetCostCoinType() const { return mCostCoinType; }
    void SetCostCoinType(DCoinType type) { mCostCoinType = type; }
    void SetWeight(float weight) { mWeight = weight; }
    int GetMasterWorkType() const { return mMasterWorkType; }
    void AddInfoFlag(unsigned flags) { mInfoFlags |= flags; }
    void RemoveInfoFlag(unsigned flags) { mInfoFlags &= ~flags; }
    bool HasInfoFlag(unsigned flags) const { return (mInfoFlags & flags) != 0; }

    // Weapons, armour, shields and goods: the records the rules database holds by GUID.
    bool IsCoreItem() const;

    // Applies the masterwork price of this record's masterwork type to the purse.
    void ComputeMasterWorkCost(DCurrency* cost) const;

    // The GUID of a core record from its old integer id; null for other kinds.
    static QUuid GetConvertedGuid(DItemType type, int id);
    // An unchanged core record as its GUID and kind, any other record (or none) whole.
    static void SmartWriteInfo(DItemInfo* record, FCArchive& archive);
    // The record stored by SmartWriteInfo, one reference for the caller; null for none,
    // for a core record the database no longer has, and for damaged data. For a reference the
    // database could not resolve, its GUID and kind go into the unresolved pair when given.
    static DItemInfo* SmartReadInfo(FCArchive& archive, QPair<QUuid, int>* unresolved = nullptr);

protected:
    void SetMasterWorkType(int type) { mMasterWorkType = type; }

private:
    QUuid mItemGuid;
    FCString mName;
    int mCost = 0;
    DCoinType mCostCoinType = kCoinCopper;
    float mWeight = 0.0f;
    int mMasterWorkType = 0;
    unsigned mInfoFlags = 0;
};

// Art objects, gems and plain items: the base record with the kind it reports.
class VALTOR_CORE_EXPORT DSimpleItemInfo : public DItemInfo
{
    FC_DECLARE_DYNAMIC(DSimpleItemInfo)

public:
    DSimpleItemInfo() = default;
    DSimpleItemInfo(const DSimpleItemInfo&) = default;
    DSimpleItemInfo& operator=(const DSimpleItemInfo&) = default;
    ~DSimpleItemInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DItemInfo::SetData;
    // Guid and Name; the price only for art objects and gems.
    void SetData(odbc::ResultSet* row) override;
    DItemType GetItemType() const override { return mItemType; }
    void SetSimpleItemType(DItemType type) { mItemType = type; }

private:
    DItemType mItemType = kItemGeneric;
};
