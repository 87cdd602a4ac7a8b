#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

// How often a power works: the id of a row of "[types Frequency]".
enum DFrequencyType : int { kFrequencyAtWill = 0, kFrequencyPerDay = 1, kFrequencyPerWeek = 2, kFrequencyContinuous = 3 };

// One extraordinary power of an intelligent item: a row of "[types Intelligent Item
// Extraordinary Powers]", how often it works, its number and how many times the item has it.
class VALTOR_CORE_EXPORT DIntelligentPower : public DInfo
{
    FC_DECLARE_DYNAMIC(DIntelligentPower)

public:
    DIntelligentPower() = default;
    DIntelligentPower(int id, DFrequencyType frequency, int data) : mId(id), mFrequencyType(frequency), mData(data) {}
    DIntelligentPower(const DIntelligentPower& other) = default;
    DIntelligentPower& operator=(const DIntelligentPower& other) = default;
    ~DIntelligentPower() override;

    // Powers are the same power when their ids are.
    bool operator==(const DIntelligentPower& other) const { return mId == other.mId; }

    int GetId() const { return mId; }
    void SetId(int id) { mId = id; }
    DFrequencyType GetFrequencyType() const { return mFrequencyType; }
    void SetFrequencyType(DFrequencyType frequency) { mFrequencyType = frequency; }
    int GetData() const { return mData; }
    void SetData(int data) override { mData = data; }
    int GetCount() const { return mCount; }
    void SetCount(int count) { mCount = count; }

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    // Id, Frequency and Data of the row; the count stays as it is.
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mId; }

    // The power's name and, in brackets, its number (when above 0) and frequency name;
    // empty when the power has no row.
    FCString GetDescription() const;

private:
    int mId = -1;
    DFrequencyType mFrequencyType = kFrequencyPerDay;
    int mData = 0;
    int mCount = 1;
};
