/*
 * Clones and archives the counts of one spell level. Storing and loading walk the same pointer
 * list, so that list alone fixes where each count sits in the archive.
 */
#include "core/records/DSpellCasterLevelInfo.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DSpellCasterLevelInfo, "FCObject", nullptr)

DSpellCasterLevelInfo::~DSpellCasterLevelInfo() = default;

FCObject* DSpellCasterLevelInfo::Clone() const { return new DSpellCasterLevelInfo(*this); }

void DSpellCasterLevelInfo::Serialize(FCArchive& archive)
{
    // Reordering or extending this list moves every later count in the archive, so archives
    // written before the change would load into the wrong fields.
    int* const fields[] = {&mSpellLevel,          &mSpellsPerDay,
                           &mBonusSpellsPerDay,   &mExtraClassSpellsPerDay,
                           &mSpellsPrepared,      &mExtraClassSpellsPrepared,
                           &mSpellsKnown,         &mSpellsCanKnow,
                           &mPossibleSpellsPerDay};
    for (int* field : fields) {
        if (archive.IsStoring())
            archive << *field;
        else
            archive >> *field;
    }
}
