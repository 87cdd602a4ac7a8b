#pragma once

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DRecordRow.h"
#include "System/FCString.h"

#include <QUuid>

// Names of rows that the chosen records show, read one at a time from the rules database
// (rows of source sets not loaded are not found), in the form shown: apostrophes, not the
// backticks they are stored as.
namespace DRecordNames {

// The "Name" of the row whose "Guid" is guid; false, with name untouched, when there is none.
inline bool ByGuid(int table, const QUuid& guid, FCString& name)
{
    FCString stored;
    if (!DDatabase::GetName(table, guid, stored))
        return false;
    name = DRecordRow::Shown(stored);
    return true;
}

// The "Name" of the row whose "Id" is id.
inline bool ById(int table, int id, FCString& name)
{
    FCString stored;
    if (!DDatabase::GetName(table, id, stored))
        return false;
    name = DRecordRow::Shown(stored);
    return true;
}

} // namespace DRecordNames
