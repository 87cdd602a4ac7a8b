/*
 * Describes, orders and stores one chosen feat. operator< compares feat, class, target and
 * sub-target GUIDs by their text, then the flags, so a set holds one entry per distinct
 * combination. GetFeatDescription builds the list text from the feat record and asks
 * GetTargetDescription for the target's name, read from a table chosen by the feat's target type.
 * CompareChosenFeatByName sorts by these texts, describing them for the static mActiveSortEntity,
 * so callers set it before sorting.
 */
#include "core/character/DChosenFeat.h"

#include "core/character/DCharRaceBase.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DGuidOrder.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <algorithm>
#include <climits>

FC_IMPLEMENT_DYNAMIC(DChosenFeat, "FCObject", nullptr)

DCharRaceBase* DChosenFeat::mActiveSortEntity = nullptr;

namespace {

// Shown in place of a target's name when its table has no such row.
const QString kNotFound = QStringLiteral("not found");

} // namespace

DChosenFeat::~DChosenFeat() = default;

FCObject* DChosenFeat::Clone() const { return new DChosenFeat(*this); }

bool DChosenFeat::operator<(const FCObject& other) const
{
    const auto* b = dynamic_cast<const DChosenFeat*>(&other);
    if (b == nullptr)
        return false;
    if (GuidTextLess(mFeatGuid, b->mFeatGuid))
        return true;
    // Unequal GUIDs that are not less must be greater, so the order is settled here; equal ones
    // fall through to the next key.
    if (mFeatGuid != b->mFeatGuid)
        return false;
    if (GuidTextLess(mClassGuid, b->mClassGuid))
        return true;
    if (mClassGuid != b->mClassGuid)
        return false;
    if (mTargetGuid != b->mTargetGuid)
        return GuidTextLess(mTargetGuid, b->mTargetGuid);
    if (mTargetSubGuid != b->mTargetSubGuid)
        return GuidTextLess(mTargetSubGuid, b->mTargetSubGuid);
    // mCount takes no part, so entries differing only in count are equivalent.
    return mFeatFlags < b->mFeatFlags;
}

void DChosenFeat::Serialize(FCArchive& archive)
{
    // The reading branch must list the fields in exactly this order.
    if (archive.IsStoring())
        archive << mFeatGuid << mCount << mTargetGuid << mTargetSubGuid << mClassGuid << mFeatFlags;
    else
        archive >> mFeatGuid >> mCount >> mTargetGuid >> mTargetSubGuid >> mClassGuid >> mFeatFlags;
}

FCString DChosenFeat::GetFeatDescription(const DCharRaceBase* owner) const
{
    const DFeatInfo* feat = Feat::getInfo(mFeatGuid);
    if (feat == nullptr)
        return FCString();
    // A targeted feat uses the short name because the target's text follows it.
    QString text = mTargetGuid.isNull() ? feat->GetFeatName() : feat->GetFeatShortName();
    // A count of 3 adds " x3"; a count of 1 or less adds nothing.
    if (mCount > 1)
        text += QStringLiteral(" x%1").arg(mCount);
    if (!mTargetGuid.isNull()) {
        text += GetTargetDescription(feat->GetFeatTargetType());
    } else if (feat->GetFeatTargetType() == DFeatInfo::kTargetLanguages && owner != nullptr &&
               owner->IsKindOf(FCClassInfo::FindClass("DCharacter"))) {
        // An untargeted language feat of a DCharacter shows its Intelligence modifier, floored at
        // 0: a modifier of -1 shows "(0)", +2 shows "(2)".
        const int modifier = DHandBook::GetAbilityModifier(owner->GetAbilityStat(kAbilityIntelligence));
        text += QStringLiteral("(%1)").arg(std::max(modifier, 0));
    }
    return FCString(text);
}

FCString DChosenFeat::GetTargetDescription(int targetType) const
{
    FCString name;
    switch (targetType) {
    case DFeatInfo::kTargetWeapon: {
        QString text = QStringLiteral(": ");
        // A nonzero sub-target marks the target as a weapon record; zero marks it as a row of
        // racial attack types.
        if (GetTargetSubLong() != 0) {
            if (const DWeaponInfo* weapon = DDatabase::GetWeaponInfo(mTargetGuid))
                text += weapon->GetItemName();
        } else if (DRecordNames::ByGuid(kTableTypesRaceAttack, mTargetGuid, name)) {
            text += name;
        }
        return FCString(text);
    }
    case DFeatInfo::kTargetSkill:
        // The skill's text comes from the target and sub-target together.
        return FCString(QStringLiteral(": ") + DChosenSkill(mTargetGuid, mTargetSubGuid).GetSkillDescription());
    case DFeatInfo::kTargetSchool:
        return FCString(QStringLiteral(": ") +
                        (DRecordNames::ByGuid(kTableInfoSpellSchools, mTargetGuid, name) ? name : kNotFound));
    case DFeatInfo::kTargetDiscipline:
        return FCString(QStringLiteral(":") +
                        (DRecordNames::ByGuid(kTableInfoPsionDisciplines, mTargetGuid, name) ? name : kNotFound));
    case DFeatInfo::kTargetSpell:
        return FCString(QStringLiteral(":") + (DRecordNames::ByGuid(kTableInfoSpell, mTargetGuid, name) ? name : kNotFound));
    case DFeatInfo::kTargetFeat:
        return FCString(QStringLiteral(": ") + (DRecordNames::ByGuid(kTableInfoFeat, mTargetGuid, name) ? name : kNotFound));
    case DFeatInfo::kTargetSpellLevel:
    case DFeatInfo::kTargetKnownSpellLevel:
        return FCString(QStringLiteral(": ") + (DRecordNames::ByGuid(kTableInfoClass, mTargetGuid, name) ? name : kNotFound) +
                        QStringLiteral(" (") + DHandBook::BuildLevelString(GetTargetSubLong()) + QLatin1Char(')'));
    case DFeatInfo::kTargetEnergy:
        return FCString(QStringLiteral(":") +
                        (DRecordNames::ByGuid(kTableInfoEnergyTypes, mTargetGuid, name) ? name : kNotFound));
    case DFeatInfo::kTargetItemKind: {
        const qint64 n = GetTargetLong();
        // A negative number names an item type by its negation, clamped so the lowest int gives
        // INT_MAX: -5 reads item type 5. Zero or more reads a magic item sub-type.
        const bool found = n < 0 ? DRecordNames::ById(kTableTypesItem, int(std::min<qint64>(-n, INT_MAX)), name)
                                 : DRecordNames::ById(kTableTypesMagicItemSub, int(n), name);
        return FCString(QStringLiteral(":") + (found ? name : kNotFound));
    }
    case DFeatInfo::kTargetCasterClass:
        return FCString(QStringLiteral(":") +
                        (DRecordNames::ByGuid(kTableInfoClass, mTargetGuid, name) ? name : FCString(toODBCString(mTargetGuid))));
    // Other target types add no text.
    default: return FCString();
    }
}

FCString DChosenFeat::GetFeatTypeDescription() const
{
    const DFeatInfo* feat = Feat::getInfo(mFeatGuid);
    if (feat == nullptr)
        return FCString();
    const DSimpleInfo* type = Feat::getTypesInfo(feat->GetFeatType());
    if (type == nullptr)
        return FCString();
    // A class bonus feat whose class is known shows "<class full name> Bonus"; an unknown class
    // falls back to the feat type's name.
    if (HasFeatFlag(kFlagClassBonus))
        if (const DClassInfo* classInfo = Class::getInfo(mClassGuid))
            return FCString(classInfo->GetClassFullName() + QStringLiteral(" Bonus"));
    return type->GetInfoName();
}

bool CompareChosenFeatByName(const FCPointer<DChosenFeat>& a, const FCPointer<DChosenFeat>& b)
{
    // A null entry never orders before or after any other.
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    // Every pair in one sort is described for the same owner, read from the static.
    const DCharRaceBase* owner = DChosenFeat::mActiveSortEntity;
    return QString::compare(a.Get()->GetFeatDescription(owner), b.Get()->GetFeatDescription(owner), Qt::CaseSensitive) < 0;
}
