/*
 * Loads one alignment row (id, sort number, names and three neighbouring alignment ids) and tests
 * whether a given id is this alignment or one of its neighbours.
 */
#include "core/records/DAlignmentInfo.h"

#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DAlignmentInfo, "DInfo", nullptr)

DAlignmentInfo::~DAlignmentInfo() = default;

void DAlignmentInfo::SetData(odbc::ResultSet* row)
{
    mAlignmentId = DRecordRow::Int(row, QStringLiteral("ID"));
    mSortValue = DRecordRow::Int(row, QStringLiteral("SORTNUM"));
    mName = row->getString(QStringLiteral("NAME"));
    mShortName = row->getString(QStringLiteral("ShortName"));
    mOneOff[0] = DRecordRow::Int(row, QStringLiteral("ONEOFF0"));
    mOneOff[1] = DRecordRow::Int(row, QStringLiteral("ONEOFF1"));
    mOneOff[2] = DRecordRow::Int(row, QStringLiteral("ONEOFF2"));
}

// Checks the record's own id first, then the three slots: for id 5 with ONEOFF columns 2, 4 and 8,
// the ids 5, 2, 4 and 8 return true and every other id returns false.
bool DAlignmentInfo::GetIsOneOffAlignment(int alignmentId) const
{
    if (alignmentId == mAlignmentId)
        return true;
    for (int oneOff : mOneOff) {
        if (alignmentId == oneOff)
            return true;
    }
    return false;
}
