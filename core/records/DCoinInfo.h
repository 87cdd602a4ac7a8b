#pragma once

#include "core/core_export.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DRulesTypes.h"

// One coin kind of "[info Coin]": its name, short name and what one coin is worth in each
// coin kind. The coin map keeps them by coin type.
class VALTOR_CORE_EXPORT DCoinInfo : public DSimpleInfo
{
    FC_DECLARE_DYNAMIC(DCoinInfo)

public:
    DCoinInfo() = default;
    DCoinInfo(const DCoinInfo&) = default;
    DCoinInfo& operator=(const DCoinInfo&) = default;
    ~DCoinInfo() override;

    FCObject* Clone() const override;
    using DSimpleInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    const FCString& GetShortName() const { return mShortName; }
    // How many coins of type one coin of this kind is worth; 0 for a type that is no coin.
    float GetExchange(DCoinType type) const;

private:
    FCString mShortName;
    float mExchange[kCoinTypeCount] = {0, 0, 0, 0};
};
