#pragma once

#include "DInfo.h"

#include <QUuid>

// One effect row of a creature template ("[info Template Effects]"): what it changes, with
// its data, for a range of hit dice.
class DTemplateEffectInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DTemplateEffectInfo)

public:
    // No upper limit of the hit dice.
    static constexpr int kNoHitDiceLimit = 9999;

    DTemplateEffectInfo() = default;
    DTemplateEffectInfo(const DTemplateEffectInfo&) = default;
    DTemplateEffectInfo& operator=(const DTemplateEffectInfo&) = default;
    ~DTemplateEffectInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return -1; }
    QUuid GetPrimaryKeyGuid() const override { return mEffectGuid; }

    void SetEffectGuid(const QUuid& guid) { mEffectGuid = guid; }
    QUuid GetTemplateGuid() const { return mTemplateGuid; }
    void SetTemplateGuid(const QUuid& guid) { mTemplateGuid = guid; }
    int GetEffectType() const { return mEffectType; }
    void SetEffectType(int type) { mEffectType = type; }
    QUuid GetDataGuid1() const { return mDataGuid1; }
    void SetDataGuid1(const QUuid& guid) { mDataGuid1 = guid; }
    QUuid GetDataGuid2() const { return mDataGuid2; }
    void SetDataGuid2(const QUuid& guid) { mDataGuid2 = guid; }
    int GetHitDiceMin() const { return mHitDiceMin; }
    void SetHitDiceMin(int hitDice) { mHitDiceMin = hitDice; }
    int GetHitDiceMax() const { return mHitDiceMax; }
    void SetHitDiceMax(int hitDice) { mHitDiceMax = hitDice; }
    int GetData1() const { return mData1; }
    void SetData1(int data) { mData1 = data; }
    int GetData2() const { return mData2; }
    void SetData2(int data) { mData2 = data; }

protected:
    QUuid mEffectGuid;
    QUuid mTemplateGuid;
    int mEffectType = 0;
    QUuid mDataGuid1;
    QUuid mDataGuid2;
    int mHitDiceMin = 0;
    int mHitDiceMax = kNoHitDiceLimit;
    int mData1 = -1;
    int mData2 = -1;
};
