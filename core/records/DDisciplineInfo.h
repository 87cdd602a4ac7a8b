/*
 * Declares a copyable record for one psionic discipline, keyed by its GUID. SetData fills every
 * field from a row. Afterwards SetDisciplineId is the only way to change any field, and it changes
 * the key itself.
 */
#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"
#include "core/records/DRulesTypes.h"

#include <QUuid>

// One psionic discipline of "[info Psion Disciplines]", with the ability that keys it.
class VALTOR_CORE_EXPORT DDisciplineInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DDisciplineInfo)

public:
    DDisciplineInfo() = default;
    DDisciplineInfo(const DDisciplineInfo&) = default;
    DDisciplineInfo& operator=(const DDisciplineInfo&) = default;
    ~DDisciplineInfo() override;

    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    // The same GUID that GetDisciplineId returns and SetDisciplineId replaces.
    QUuid GetPrimaryKeyGuid() const override { return mDisciplineId; }

    QUuid GetDisciplineId() const { return mDisciplineId; }
    void SetDisciplineId(const QUuid& guid) { mDisciplineId = guid; }
    const FCString& GetDisciplineName() const { return mDisciplineName; }
    const FCString& GetNickname() const { return mNickname; }
    // -1 when no ability keys the discipline.
    DAbilityStatType GetStatType() const { return mStatType; }

private:
    QUuid mDisciplineId;
    FCString mDisciplineName;
    FCString mNickname;
    // Stays -1 until SetData reads a row, so an unfilled record reports no keying ability.
    DAbilityStatType mStatType = DAbilityStatType(-1);
};
