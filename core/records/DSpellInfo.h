/*
 * Declares a spell record that is filled from one row and then read through getters. Its id and
 * GUID also answer the primary-key queries of the DInfo base. Only those two keys have setters;
 * every other field is set only by SetData.
 */
#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One spell of "[info Spell]". Filled by lookups only, so it is not created by class name.
class VALTOR_CORE_EXPORT DSpellInfo : public DInfo
{
public:
    DSpellInfo() = default;
    DSpellInfo(const DSpellInfo&) = default;
    DSpellInfo& operator=(const DSpellInfo&) = default;
    ~DSpellInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    // Both keys come from the Id and Guid columns read in SetData.
    int GetPrimaryKey() const override { return mSpellId; }
    QUuid GetPrimaryKeyGuid() const override { return mSpellGuid; }

    int GetSpellId() const { return mSpellId; }
    void SetSpellId(int id) { mSpellId = id; }
    QUuid GetSpellGuid() const { return mSpellGuid; }
    void SetSpellGuid(const QUuid& guid) { mSpellGuid = guid; }
    // The reference stays valid only as long as this record lives and is not assigned over.
    const FCString& GetSpellName() const { return mSpellName; }
    QUuid GetSchoolId() const { return mSchoolId; }
    int GetCastingTime() const { return mCastingTime; }
    int GetCastingTimeType() const { return mCastingTimeType; }
    int GetRangeType() const { return mRangeType; }
    int GetDurationType() const { return mDurationType; }
    int GetSaveType() const { return mSaveType; }
    int GetMaterialCost() const { return mMaterialCost; }
    int GetWandCost() const { return mWandCost; }
    // These three are integer ids, while the school is a GUID.
    int GetComponentsId() const { return mComponentsId; }
    int GetResistanceId() const { return mResistanceId; }
    int GetDescriptorsId() const { return mDescriptorsId; }

private:
    // The id comes from the row; 0 only keeps an unfilled record predictable.
    int mSpellId = 0;
    QUuid mSpellGuid;
    FCString mSpellName;
    QUuid mSchoolId;
    int mCastingTime = 0;
    int mCastingTimeType = 0;
    int mRangeType = 0;
    int mDurationType = 0;
    int mSaveType = 0;
    int mMaterialCost = 0;
    int mWandCost = 0;
    int mComponentsId = 0;
    int mResistanceId = 0;
    int mDescriptorsId = 0;
};
