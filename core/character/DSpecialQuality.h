#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>

class DCharacter;

// A special quality of a race's creature: a row of "[info Race Special Quality]", whose name
// is a format, and three numbers that fill it.
class VALTOR_CORE_EXPORT DSpecialQuality : public FCObject
{
    FC_DECLARE_DYNAMIC(DSpecialQuality)

public:
    DSpecialQuality() = default;
    DSpecialQuality(const QUuid& quality, int param0, int param1, int param2)
        : mQualityId(quality), mParams{param0, param1, param2}
    {
    }
    DSpecialQuality(const DSpecialQuality& other) = default;
    DSpecialQuality& operator=(const DSpecialQuality& other) = default;
    ~DSpecialQuality() override;

    // A real copy, so that copying a list of them never yields bare objects.
    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    // The kind's name filled with parameter 0 plus offset, parameter 1 and parameter 2;
    // empty when the row is missing.
    virtual FCString GetDescription(int offset) const;
    // The text a character of the race has: its applied templates' changes counted and, for a
    // spell resistance that grows with the class levels, the resistance he has.
    FCString GetCharacterDescription(const DCharacter* character) const;

    QUuid GetQualityId() const { return mQualityId; }
    void SetQualityId(const QUuid& id) { mQualityId = id; }
    int GetParam(int index) const { return index >= 0 && index < 3 ? mParams[index] : -1; }
    void SetParam(int index, int value)
    {
        if (index >= 0 && index < 3)
            mParams[index] = value;
    }

private:
    QUuid mQualityId;
    int mParams[3] = {0, 0, 0};
};
