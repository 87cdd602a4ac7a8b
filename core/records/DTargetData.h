#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>
#include <QtGlobal>

// What a rule applies to: a record's GUID, or small integers laid over the same 16 bytes
// (a long in the first four, a short in the next two), a second such target, an extra
// number and the text shown for it. What each field means is up to the owner.
class VALTOR_CORE_EXPORT DTargetDataBase
{
public:
    DTargetDataBase() = default;
    DTargetDataBase(const DTargetDataBase& other) = default;
    DTargetDataBase& operator=(const DTargetDataBase& other) = default;
    virtual ~DTargetDataBase();

    QUuid GetTargetGuid() const { return mTarget; }
    void SetTargetGuid(const QUuid& guid) { mTarget = guid; }
    int GetTargetLong() const { return int(mTarget.data1); }
    void SetTargetLong(int value) { mTarget.data1 = uint(value); }
    qint16 GetTargetShort() const { return qint16(mTarget.data2); }
    void SetTargetShort(qint16 value) { mTarget.data2 = ushort(value); }

    QUuid GetTargetSubGuid() const { return mTargetSub; }
    void SetTargetSubGuid(const QUuid& guid) { mTargetSub = guid; }
    int GetTargetSubLong() const { return int(mTargetSub.data1); }
    void SetTargetSubLong(int value) { mTargetSub.data1 = uint(value); }

    int GetExtraData() const { return mExtraData; }
    void SetExtraData(int value) { mExtraData = value; }
    FCString GetTargetString() const { return mTargetString; }
    void SetTargetString(const FCString& text) { mTargetString = text; }

    // The text is for display only and takes no part.
    bool operator==(const DTargetDataBase& other) const
    {
        return mTarget == other.mTarget && mTargetSub == other.mTargetSub && mExtraData == other.mExtraData;
    }
    bool operator!=(const DTargetDataBase& other) const { return !(*this == other); }

protected:
    QUuid mTarget;
    QUuid mTargetSub;
    int mExtraData = -1;
    FCString mTargetString;
};

// A target that can be shared and stored: target, sub-target and extra data are archived,
// the text is not (its owner sets it again after loading).
class VALTOR_CORE_EXPORT DTargetData : public FCObject, public DTargetDataBase
{
    FC_DECLARE_DYNAMIC(DTargetData)

public:
    DTargetData() = default;
    DTargetData(const DTargetData& other) = default;
    DTargetData& operator=(const DTargetData& other) = default;
    ~DTargetData() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
};
