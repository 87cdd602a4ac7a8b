#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>
#include <QtGlobal>

class DCharRaceBase;

// One feat of a character or race: the feat, what it was aimed at, how often it was taken and
// which class granted it. An int target or sub-target lives in the first 32 bits of its GUID.
class VALTOR_CORE_EXPORT DChosenFeat : public FCObject
{
    FC_DECLARE_DYNAMIC(DChosenFeat)

public:
    // Fixed at an earlier level.
    static constexpr quint32 kFlagLocked = 8;
    // A bonus feat of a creature's entry ("Track (B)"): its race's feat points did not pay for it.
    static constexpr quint32 kFlagBonus = 0x10;
    // A bonus feat of the class in the class GUID.
    static constexpr quint32 kFlagClassBonus = 32;

    DChosenFeat() = default;
    DChosenFeat(const QUuid& feat, const QUuid& target, const QUuid& subTarget, const QUuid& classGuid)
        : mFeatGuid(feat), mTargetGuid(target), mTargetSubGuid(subTarget), mClassGuid(classGuid)
    {
    }
    DChosenFeat(const DChosenFeat& other) = default;
    // Copies every field; the rules engine builds lookup keys with it.
    DChosenFeat& operator=(const DChosenFeat& other) = default;
    ~DChosenFeat() override;

    FCObject* Clone() const override;
    // By feat, class, target and sub-target GUID text, then flags: feats are the same only
    // when all of them are.
    bool operator<(const FCObject& other) const override;
    void Serialize(FCArchive& archive) override;

    QUuid GetFeatGuid() const { return mFeatGuid; }
    void SetFeatGuid(const QUuid& feat) { mFeatGuid = feat; }
    int GetCount() const { return mCount; }
    void SetCount(int count) { mCount = count; }
    QUuid GetTargetGuid() const { return mTargetGuid; }
    void SetTargetGuid(const QUuid& target) { mTargetGuid = target; }
    int GetTargetLong() const { return int(mTargetGuid.data1); }
    void SetTargetLong(int value) { mTargetGuid.data1 = uint(value); }
    QUuid GetTargetSubGuid() const { return mTargetSubGuid; }
    void SetTargetSubGuid(const QUuid& subTarget) { mTargetSubGuid = subTarget; }
    int GetTargetSubLong() const { return int(mTargetSubGuid.data1); }
    void SetTargetSubLong(const int& value) { mTargetSubGuid.data1 = uint(value); }
    QUuid GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& classGuid) { mClassGuid = classGuid; }
    quint32 GetFeatFlags() const { return mFeatFlags; }
    void AddFeatFlag(quint32 flags) { mFeatFlags |= flags; }
    void RemoveFeatFlag(quint32 flags) { mFeatFlags &= ~flags; }
    bool HasFeatFlag(quint32 flags) const { return (mFeatFlags & flags) != 0; }

    // The feat's name with its count and target, as lists show it; owner may be null.
    FCString GetFeatDescription(const DCharRaceBase* owner) const;
    // The feat type's name, or "<class> Bonus" for a class's bonus feat.
    FCString GetFeatTypeDescription() const;

    // The owner whose feats CompareChosenFeatByName describes.
    static DCharRaceBase* mActiveSortEntity;

private:
    FCString GetTargetDescription(int targetType) const;

    QUuid mFeatGuid;
    int mCount = 1;
    QUuid mTargetGuid;
    QUuid mTargetSubGuid;
    QUuid mClassGuid;
    quint32 mFeatFlags = 0;
};

// For sorting lists of feats by their texts for DChosenFeat::mActiveSortEntity.
VALTOR_CORE_EXPORT bool CompareChosenFeatByName(const FCPointer<DChosenFeat>& a, const FCPointer<DChosenFeat>& b);
