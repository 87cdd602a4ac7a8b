/*
 * Serializes a variable as its id followed by its value, in the same order for storing and
 * loading.
 */
#include "core/records/DVariable.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DVariable, "FCObject", nullptr)

DVariable::~DVariable() = default;

FCObject* DVariable::Clone() const { return new DVariable(*this); }

void DVariable::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mId << mValue;
    else
        archive >> mId >> mValue;
}
