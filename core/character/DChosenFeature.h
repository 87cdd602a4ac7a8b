#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DFeatureInfo.h"

#include <QUuid>
#include <QtGlobal>

class DCharRaceBase;

// What a chosen class feature holds: the feature, its data (a record's GUID, or numbers in
// its first bytes), the class that grants it and two variable slots.
class VALTOR_CORE_EXPORT DChosenFeatureBase
{
public:
    DChosenFeatureBase() = default;
    DChosenFeatureBase(const DChosenFeatureBase& other) = default;
    DChosenFeatureBase& operator=(const DChosenFeatureBase& other) = default;
    virtual ~DChosenFeatureBase();

    QUuid GetFeatureGuid() const { return mFeatureGuid; }
    void SetFeatureGuid(const QUuid& feature) { mFeatureGuid = feature; }
    DFeatureGroupType GetFeatureGroup() const { return mFeatureGroup; }
    void SetFeatureGroup(DFeatureGroupType group) { mFeatureGroup = group; }
    DFeatureType GetFeatureType() const { return mFeatureType; }
    void SetFeatureType(DFeatureType type) { mFeatureType = type; }
    QUuid GetFeatureDataGuid() const { return mFeatureDataGuid; }
    void SetFeatureDataGuid(const QUuid& data) { mFeatureDataGuid = data; }
    // The int in the data's first four bytes.
    int GetFeatureData() const { return int(mFeatureDataGuid.data1); }
    void SetFeatureData(int value) { mFeatureDataGuid.data1 = uint(value); }
    // The 16-bit int in the data's bytes 4 and 5.
    int GetFeatureData2() const { return qint16(mFeatureDataGuid.data2); }
    void SetFeatureData2(int value) { mFeatureDataGuid.data2 = ushort(value); }
    QUuid GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& classGuid) { mClassGuid = classGuid; }
    int GetVar1() const { return mVar1; }
    void SetVar1(int value) { mVar1 = value; }
    int GetVar2() const { return mVar2; }
    void SetVar2(int value) { mVar2 = value; }

protected:
    QUuid mFeatureGuid;
    DFeatureGroupType mFeatureGroup = 0;
    DFeatureType mFeatureType = 0;
    QUuid mFeatureDataGuid;
    QUuid mClassGuid;
    // A character variable id, or -1.
    int mVar1 = -1;
    // A character variable id, or a packed value (natural attacks: attacks × 10000 +
    // dice × 100 + sides).
    int mVar2 = -1;
};

// A class feature of a character.
class VALTOR_CORE_EXPORT DChosenFeature : public FCObject, public DChosenFeatureBase
{
    FC_DECLARE_DYNAMIC(DChosenFeature)

public:
    // Granted by an owner record.
    static constexpr quint32 kFlagDynamic = 0x2000000;

    DChosenFeature() = default;
    DChosenFeature(const DChosenFeature& other) = default;
    DChosenFeature& operator=(const DChosenFeature& other) = default;
    ~DChosenFeature() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    quint32 GetFeatureFlags() const { return mFeatureFlags; }
    void AddFeatureFlag(quint32 flags) { mFeatureFlags |= flags; }
    bool HasFeatureFlag(quint32 flags) const { return (mFeatureFlags & flags) != 0; }
    bool IsDynamic() const { return HasFeatureFlag(kFlagDynamic); }

    // The feature as lists show it, read for the character that has it (a DCharacter); empty
    // without a character or without the feature's row. A feature of type 3 takes the
    // character's Intelligence modifier as its data on the way.
    FCString GetFeatureDescription(const DCharRaceBase* character);
    // Whether lists show the feature for the character: a shown-only feature whose data names a
    // feat (the monk's stunning attacks a day) shows while he holds that feat.
    bool IsShownFor(DCharRaceBase* character) const;
    // What a class's bonus feats went to, shown after a bonus-feat feature's count: ": Stunning
    // Fist, Deflect Arrows, 1 to choose" ("" for no class or none to choose).
    static QString BonusFeatsChosen(DCharRaceBase* character, const QUuid& classGuid);

protected:
    quint32 mFeatureFlags = 0;

private:
    // The data names a record rather than holding a number in its first four bytes.
    bool DataNamesRecord() const;
    // The data names a feat.
    bool DataNamesFeat() const;
};

// A class feature granted by another record (the owner).
class VALTOR_CORE_EXPORT DChosenDynamicFeature : public DChosenFeature
{
    FC_DECLARE_DYNAMIC(DChosenDynamicFeature)

public:
    DChosenDynamicFeature() { AddFeatureFlag(kFlagDynamic); }
    explicit DChosenDynamicFeature(const QUuid& owner) : mOwnerGuid(owner) { AddFeatureFlag(kFlagDynamic); }
    DChosenDynamicFeature(const DChosenDynamicFeature& other) : DChosenFeature(other), mOwnerGuid(other.mOwnerGuid)
    {
        AddFeatureFlag(kFlagDynamic);
    }
    DChosenDynamicFeature& operator=(const DChosenDynamicFeature& other) = default;
    ~DChosenDynamicFeature() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    QUuid GetOwnerGuid() const { return mOwnerGuid; }
    void SetOwnerGuid(const QUuid& owner) { mOwnerGuid = owner; }

private:
    QUuid mOwnerGuid;
};

// Offered beside the feat comparator; without a character every feature text is empty, so
// it orders nothing.
VALTOR_CORE_EXPORT bool CompareChosenFeatureByName(const FCPointer<DChosenFeature>& a, const FCPointer<DChosenFeature>& b);
