/*
 * Writes or reads the single value and then both ten-entry arrays. The two branches must keep the
 * same order, or loaded numbers land in the wrong fields.
 */
#include "core/records/DSpellsPerDayValues.h"

#include "System/FCArchive.h"

void DSpellsPerDayValues::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mValue;
        for (int value : mFirst)
            archive << value;
        for (int value : mSecond)
            archive << value;
    } else {
        archive >> mValue;
        for (int& value : mFirst)
            archive >> value;
        for (int& value : mSecond)
            archive >> value;
    }
}
