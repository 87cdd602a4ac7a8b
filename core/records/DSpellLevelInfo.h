#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"

#include <QUuid>

// One row of "[info Spell Level]": a spell's level for one class or one domain. Filled by
// lookups only, so it is not created by class name.
class VALTOR_CORE_EXPORT DSpellLevelInfo : public DInfo
{
public:
    DSpellLevelInfo() = default;
    DSpellLevelInfo(const DSpellLevelInfo&) = default;
    DSpellLevelInfo& operator=(const DSpellLevelInfo&) = default;
    ~DSpellLevelInfo() override;

    // By spell, then class rows before domain rows, each by GUID text; the level takes no
    // part. Against an object that is no spell level it is never less.
    bool operator<(const FCObject& other) const override;
    using DInfo::SetData;
    // Reads a row of "SELECT *" on the spell-level table.
    void SetData(odbc::ResultSet* row) override;

    QUuid GetSpellId() const { return mSpellId; }
    void SetSpellId(const QUuid& id) { mSpellId = id; }
    QUuid GetClassId() const { return mClassId; }
    void SetClassId(const QUuid& id) { mClassId = id; }
    QUuid GetDomainId() const { return mDomainId; }
    void SetDomainId(const QUuid& id) { mDomainId = id; }
    int GetLevel() const { return mLevel; }

private:
    QUuid mSpellId;
    QUuid mClassId;
    QUuid mDomainId;
    int mLevel = -1;
};
