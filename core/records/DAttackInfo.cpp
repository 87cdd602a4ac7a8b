/*
 * Archives a natural attack's fields after the shared offense fields. Its display text and its
 * Strength-to-damage rule come from looking up rows for the attack kind and the range kind in
 * database tables.
 */
#include "core/records/DAttackInfo.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DAttackInfo, "DOffenseInfo", nullptr)

DAttackInfo::~DAttackInfo() = default;

FCObject* DAttackInfo::Clone() const { return new DAttackInfo(*this); }

void DAttackInfo::Serialize(FCArchive& archive)
{
    DOffenseInfo::Serialize(archive);
    if (archive.IsStoring())
        archive << mItemId << mAttackTypeId << mRangeIsTouch << mAttackTotalBonus << mAttackUserMod << mDamageDieCount
                << mDamageDieId << mDamageBonus;
    else
        archive >> mItemId >> mAttackTypeId >> mRangeIsTouch >> mAttackTotalBonus >> mAttackUserMod >> mDamageDieCount >>
            mDamageDieId >> mDamageBonus;
}

FCString DAttackInfo::GetAttackDescription() const
{
    DSimpleGuidInfo kind;
    // The kind row is keyed by the item GUID; when it is missing, the name part stays empty.
    const bool found = DDatabase::GetInfo(kTableTypesRaceAttack, GetItemGuid(), &kind);
    QString text;
    // An offense count of 2 with kind Claw gives "2 Claw", and a count of 1 gives just "Claw". A
    // missing kind with count 2 leaves "2 " with a trailing blank.
    if (mOffenseCount > 1)
        text = QString::number(mOffenseCount) + QLatin1Char(' ');
    if (found)
        text += kind.GetInfoName();
    return FCString(text);
}

FCString DAttackInfo::GetAttackRangeDescription() const
{
    DSimpleInfo range;
    QString text;
    if (DDatabase::GetInfo(kTableTypesWeaponRange, mRangeType, &range))
        text = range.GetInfoName();
    // A touch attack with no range row yields " (touch)" with its leading blank.
    if (mRangeIsTouch)
        text += QStringLiteral(" (touch)");
    return FCString(text);
}

bool DAttackInfo::GetAttackStrengthDamage() const
{
    DSimpleBoolGuidInfo kind;
    // This is false both when the kind row is missing and when its flag is clear.
    return DDatabase::GetInfo(kTableTypesRaceAttack, GetItemGuid(), &kind) && kind.GetInfoBool();
}
