#pragma once

#include "records/DArmorShieldBaseInfo.h"

// One shield of "[info Shield]": adds whether it can bash and carry spikes.
class DShieldInfo : public DArmorShieldBaseInfo
{
    FC_DECLARE_DYNAMIC(DShieldInfo)

public:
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

private:
    bool mCanBash = false;
    bool mCanHaveSpikes = false;
};
