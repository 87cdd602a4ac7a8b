#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"

#include <QUuid>

// A cleric domain a character has: a row of "[info Domain]" and flags.
class VALTOR_CORE_EXPORT DChosenDomain : public FCObject
{
    FC_DECLARE_DYNAMIC(DChosenDomain)

public:
    // Granted by a class feature; the rules engine takes it away again with the feature.
    static constexpr unsigned kFlagFromFeature = 8;

    DChosenDomain() = default;
    DChosenDomain(const QUuid& domain, unsigned flags) : mDomainGuid(domain), mDomainFlags(flags) {}
    DChosenDomain(const DChosenDomain& other) = default;
    DChosenDomain& operator=(const DChosenDomain& other) = default;
    ~DChosenDomain() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    QUuid GetDomainGuid() const { return mDomainGuid; }
    void SetDomainGuid(const QUuid& domain) { mDomainGuid = domain; }
    unsigned GetDomainFlags() const { return mDomainFlags; }
    void AddDomainFlag(unsigned flags) { mDomainFlags |= flags; }
    void RemoveDomainFlag(unsigned flags) { mDomainFlags &= ~flags; }
    bool HasDomainFlag(unsigned flags) const { return (mDomainFlags & flags) != 0; }

private:
    QUuid mDomainGuid;
    unsigned mDomainFlags = 0;
};
