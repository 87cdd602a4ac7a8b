#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "core/records/DRulesTypes.h"

#include <QUuid>

// The effects of one special material on one kind of base item: a row of
// "[info Exotic Material Properties]". A custom magic item keeps its own copy.
class VALTOR_CORE_EXPORT DExoticMaterialInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DExoticMaterialInfo)

public:
    // Kinds of base item a material applies to (Type, the ids of "[types Exotic Material]").
    enum BaseKind : int { kMaterialArmor = 0, kMaterialShield = 1, kMaterialWeapon = 2, kMaterialAmmunition = 3 };

    DExoticMaterialInfo() = default;
    DExoticMaterialInfo(const DExoticMaterialInfo&) = default;
    DExoticMaterialInfo& operator=(const DExoticMaterialInfo&) = default;
    ~DExoticMaterialInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    // The material's GUID; the integer key stays invalid.
    QUuid GetPrimaryKeyGuid() const override { return mGuid; }

    int GetType() const { return mType; }
    int GetWeightType() const { return mWeightType; }
    int GetDamageDice() const { return mDamageDice; }
    int GetCoinCount() const { return mCoinCount; }
    DCoinType GetCoinType() const { return mCoinType; }
    int GetWeightCostMultiple() const { return mWeightCostMultiple; }
    int GetNewWeightType() const { return mNewWeightType; }
    int GetMagicEnhancement() const { return mMagicEnhancement; }
    int GetAcCheck() const { return mAcCheck; }
    int GetMaxDex() const { return mMaxDex; }
    int GetSpellFail() const { return mSpellFail; }
    double GetWeightMultiple() const { return mWeightMultiple; }
    bool GetMasterwork() const { return mIsMasterwork; }

private:
    QUuid mGuid;
    int mType = -1;
    int mWeightType = -1;
    int mDamageDice = -1;
    int mCoinCount = 0;
    DCoinType mCoinType = kCoinGold;
    int mWeightCostMultiple = 0;
    int mNewWeightType = -1;
    int mMagicEnhancement = 0;
    int mAcCheck = 0;
    int mMaxDex = 0;
    int mSpellFail = 0;
    double mWeightMultiple = 1.0;
    bool mIsMasterwork = false;
};
