#pragma once

#include "core/core_export.h"
#include "core/records/DArmorShieldBaseInfo.h"

// One shield of "[info Shield]": adds whether it can bash and carry spikes, and the maximum
// Dexterity bonus the rare shield that limits it allows (the tower shield).
class VALTOR_CORE_EXPORT DShieldInfo : public DArmorShieldBaseInfo
{
    FC_DECLARE_DYNAMIC(DShieldInfo)

public:
    // GetMaxDex of a shield that sets no maximum.
    static constexpr int kNoMaxDex = -1;

    DShieldInfo() = default;
    DShieldInfo(const DShieldInfo&) = default;
    DShieldInfo& operator=(const DShieldInfo&) = default;
    ~DShieldInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DArmorShieldBaseInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    DItemType GetItemType() const override { return kItemShield; }
    bool GetCanBash() const { return mCanBash; }
    bool GetCanHaveSpikes() const { return mCanHaveSpikes; }
    int GetMaxDex() const override { return mMaxDex; }
    void SetMaxDex(int maxDex) { mMaxDex = maxDex; }

private:
    bool mCanBash = false;
    bool mCanHaveSpikes = false;
    int mMaxDex = kNoMaxDex;
};
