/*
 * Declares a character variable record holding an id and a value. It can be cloned and serialized
 * through the FCObject machinery.
 */
#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"

// One numeric variable of a character: which one and its current value.
class VALTOR_CORE_EXPORT DVariable : public FCObject
{
    FC_DECLARE_DYNAMIC(DVariable)

public:
    DVariable() = default;
    explicit DVariable(int id) : mId(id) {}
    DVariable(int id, int value) : mId(id), mValue(value) {}
    DVariable(const DVariable& other) = default;
    DVariable& operator=(const DVariable& other) = default;
    ~DVariable() override;

    int GetId() const { return mId; }
    void SetId(int id) { mId = id; }
    int GetValue() const { return mValue; }
    void SetValue(int value) { mValue = value; }

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

private:
    // -1 marks a variable built without an id.
    int mId = -1;
    int mValue = 0;
};
