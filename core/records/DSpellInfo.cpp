#include "records/DSpellInfo.h"

#include "records/DRecordRow.h"

DSpellInfo::~DSpellInfo() = default;

void DSpellInfo::SetData(odbc::ResultSet* row)
{
    mSpellId = DRecordRow::Int(row, QStringLiteral("Id"));
    mSpellGuid = row->getGUID(QStringLiteral("Guid"));
    mSpellName = row->getString(QStringLiteral("Name"));
    mSchoolId = row->getGUID(QStringLiteral("SchoolId"));
    mCastingTime = DRecordRow::Int(row, QStringLiteral("CastTime"));
    mCastingTimeType = DRecordRow::Int(row, QStringLiteral("TimeType"));
    mRangeType = DRecordRow::Int(row, QStringLiteral("Range"));
    mDurationType = DRecordRow::Int(row, QStringLiteral("Duration"));
    mSaveType = DRecordRow::Int(row, QStringLiteral("Save"));
    mMaterialCost = DRecordRow::Int(row, QStringLiteral("MaterialCost"));
    mWandCost = DRecordRow::Int(row, QStringLiteral("WandCost"));
    mComponentsId = DRecordRow::Int(row, QStringLiteral("Components"));
    mResistanceId = DRecordRow::Int(row, QStringLiteral("Spell Resistance"));
    mDescriptorsId = DRecordRow::Int(row, QStringLiteral("Descriptors"));
}
