/*
 * Copies and archives one typed armour-class bonus.
 */
#include "core/records/DArmorClassBonus.h"

#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DArmorClassBonus, "FCObject", nullptr)

DArmorClassBonus::~DArmorClassBonus() = default;

FCObject* DArmorClassBonus::Clone() const { return new DArmorClassBonus(*this); }

// The type is written before the amount, and loading must read them in that same order.
void DArmorClassBonus::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mBonusType << mBonus;
    else
        archive >> mBonusType >> mBonus;
}
