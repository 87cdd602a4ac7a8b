#pragma once

#include "core/core_export.h"
#include "core/records/DItemInfo.h"

// What armour and shields share: the size they are made for, armour bonus, check penalty,
// arcane spell failure and magic bonus.
class VALTOR_CORE_EXPORT DArmorShieldBaseInfo : public DItemInfo
{
    FC_DECLARE_DYNAMIC(DArmorShieldBaseInfo)

public:
    DArmorShieldBaseInfo() = default;
    DArmorShieldBaseInfo(const DArmorShieldBaseInfo&) = default;
    DArmorShieldBaseInfo& operator=(const DArmorShieldBaseInfo&) = default;
    ~DArmorShieldBaseInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DItemInfo::SetData;
    void SetData(odbc::ResultSet* row) override;

    bool CanBeResized() const override { return true; }
    DSizeType GetSizeType() const override { return mSize; }
    void SetSizeType(DSizeType size) override { mSize = size; }
    int GetArmorCheckPenalty(bool forSkill) const override;
    int GetArcaneSpellFailure() const override { return mSpellFailure; }
    int GetArmorBonus() const override { return mArmorBonus; }
    int GetMagicBonus() const override { return mMagicBonus; }

    void SetArmorBonus(int bonus) { mArmorBonus = bonus; }
    void SetArmorCheckPenalty(int penalty) { mCheckPenalty = penalty; }
    void SetArcaneSpellFailure(int failure) { mSpellFailure = failure; }
    // Magic flag and bonus come only from the row or the document.
    bool GetIsMagic() const { return mIsMagic; }

private:
    DSizeType mSize = kSizeMedium;
    int mArmorBonus = 0;
    int mCheckPenalty = 0;
    int mSpellFailure = 0;
    bool mIsMagic = false;
    int mMagicBonus = 0;
};
