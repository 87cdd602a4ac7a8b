/*
 * Keeps one skill of a character or race: ranks bought per class, eight modifiers, and flags that
 * also pack an override of the key ability. Loading maps skills folded into Knowledge onto
 * Knowledge with their sub-skill, then reads the rank entries only after their count passes the
 * archive's check. Sets order and match skills by skill, then sub-skill, through operator< and
 * operator==. A level-up moves bought ranks into locked ranks, and the point value counts only the
 * ranks not yet locked. Descriptions read names from the skill and sub-skill tables.
 */
#include "core/character/DChosenSkill.h"

#include "core/character/DCharacterTypes.h"

#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"

#include <typeinfo>

FC_IMPLEMENT_DYNAMIC(DChosenSkill, "FCObject", nullptr)

namespace {

// Skills since folded into Knowledge, each with the sub-skill that took its place.
struct RetiredSkill
{
    QUuid skill;
    QUuid subSkill;
};

// Linear search of the three-entry table; a skill not in it gets null and loads unchanged.
const RetiredSkill* FindRetiredSkill(const QUuid& skill)
{
    static const RetiredSkill kRetired[] = {
        {QUuid::fromString(QStringLiteral("{0A656CBE-C461-40A0-9397-BDF749DD4F2C}")),
         QUuid::fromString(QStringLiteral("{80566475-D0B5-4958-B3BA-E714AC25AC84}"))},
        {QUuid::fromString(QStringLiteral("{6E07A3D4-248E-4093-A5BF-123B134E39FA}")),
         QUuid::fromString(QStringLiteral("{054CAAD9-D40C-4ACB-BA81-5F3CFE3531F9}"))},
        {QUuid::fromString(QStringLiteral("{1674856A-9CD3-4F07-B3E0-36EA579269D0}")),
         QUuid::fromString(QStringLiteral("{D47BD8CF-B072-40B5-904F-5A3666EFEE36}"))},
    };
    for (const RetiredSkill& retired : kRetired)
        if (retired.skill == skill)
            return &retired;
    return nullptr;
}

// Class GUID, ranks, locked ranks and usability.
constexpr qint64 kRankInfoBytes = 16 + 4 + 4 + 4;

// The other as a skill, or null: a set of skills compares one with another on every insert
// of a load, so a skill is known by its type before the cast that asks further.
const DChosenSkill* AsSkill(const FCObject& other)
{
    // The exact type is checked first, which avoids the dynamic_cast; a subclass still reaches the
    // dynamic_cast below.
    if (typeid(other) == typeid(DChosenSkill))
        return static_cast<const DChosenSkill*>(&other);
    return dynamic_cast<const DChosenSkill*>(&other);
}

} // namespace

DChosenSkill::~DChosenSkill() = default;

FCObject* DChosenSkill::Clone() const { return new DChosenSkill(*this); }

bool DChosenSkill::operator<(const FCObject& other) const
{
    const DChosenSkill* skill = AsSkill(other);
    // Against an object that is not a skill, this one is never less.
    if (skill == nullptr)
        return false;
    // With equal skill GUIDs the sub-skill decides, so each sub-skill of one skill keeps its own
    // place in a set.
    if (mSkillGuid == skill->mSkillGuid)
        return GuidTextLess(mSubSkillGuid, skill->mSubSkillGuid);
    return GuidTextLess(mSkillGuid, skill->mSkillGuid);
}

bool DChosenSkill::operator==(const FCObject& other) const
{
    const DChosenSkill* skill = AsSkill(other);
    return skill != nullptr && mSkillGuid == skill->mSkillGuid && mSubSkillGuid == skill->mSubSkillGuid;
}

void DChosenSkill::Serialize(FCArchive& archive)
{
    // Storing writes the two GUIDs, the entry count, each entry, the eight modifiers and the
    // flags; loading reads them back in the same order.
    if (archive.IsStoring()) {
        archive << mSkillGuid << mSubSkillGuid;
        archive << mRankInfos.GetSize();
        for (int i = 0; i < mRankInfos.GetSize(); ++i) {
            const DSkillRankInfo& info = mRankInfos.GetAt(i);
            archive << info.mClassGuid << info.mRanks << info.mLockedRanks << info.mUsability;
        }
        archive << mAbilityMod << mRaceMod << mFeatMod << mFamiliarMod << mMagicMod << mSkillMod << mMiscMod << mUserMod;
        archive << mSkillFlags;
        return;
    }
    archive >> mSkillGuid >> mSubSkillGuid;
    // Only a skill saved without a sub-skill is remapped: a GUID found in the retired table
    // becomes kSkillKnowledge, with that row's sub-skill.
    if (mSubSkillGuid.isNull()) {
        if (const RetiredSkill* retired = FindRetiredSkill(mSkillGuid)) {
            mSkillGuid = kSkillKnowledge;
            mSubSkillGuid = retired->subSkill;
        }
    }
    int count = 0;
    archive >> count;
    // The check uses 28 bytes per entry. If it fails, loading stops here: the old entries stay,
    // and the modifiers and flags are not read.
    if (!archive.CheckCount(count, kRankInfoBytes))
        return;
    // Entries are cleared only after the count passes, so loaded entries replace the existing ones
    // instead of being added to them.
    mRankInfos.RemoveAll();
    // The loop stops at the first archive failure, and an entry whose read failed is not added.
    for (int i = 0; i < count && archive.IsOk(); ++i) {
        DSkillRankInfo info;
        archive >> info.mClassGuid >> info.mRanks >> info.mLockedRanks >> info.mUsability;
        if (archive.IsOk())
            mRankInfos.Add(info);
    }
    archive >> mAbilityMod >> mRaceMod >> mFeatMod >> mFamiliarMod >> mMagicMod >> mSkillMod >> mMiscMod >> mUserMod;
    archive >> mSkillFlags;
}

DSkillRankInfo* DChosenSkill::GetSkillRankInfo(const QUuid& classGuid)
{
    // The backwards scan returns the most recently added entry of the class.
    for (int i = mRankInfos.GetSize() - 1; i >= 0; --i)
        if (mRankInfos.GetAt(i).mClassGuid == classGuid)
            return &mRankInfos.GetAt(i);
    return nullptr;
}

float DChosenSkill::GetRanks(const QUuid& classGuid)
{
    const DSkillRankInfo* info = GetSkillRankInfo(classGuid);
    // A class with no entry counts as 0 ranks, the same as an entry holding zero.
    return info != nullptr ? info->mRanks : 0;
}

float DChosenSkill::GetLockedRanks(const QUuid& classGuid)
{
    const DSkillRankInfo* info = GetSkillRankInfo(classGuid);
    return info != nullptr ? info->mLockedRanks : 0;
}

void DChosenSkill::SetRanks(const QUuid& classGuid, DSkillUsabilityType usability, float ranks)
{
    // An existing entry keeps its locked ranks; only its usability and bought ranks change. A new
    // entry starts with 0 locked ranks.
    if (DSkillRankInfo* info = GetSkillRankInfo(classGuid)) {
        info->mUsability = usability;
        info->mRanks = ranks;
        return;
    }
    mRankInfos.Add(DSkillRankInfo(classGuid, ranks, 0, usability));
}

bool DChosenSkill::ReplaceClass(const QUuid& oldClass, const QUuid& newClass)
{
    bool changed = false;
    // Every entry of the old class is moved, not only the first.
    for (int i = 0; i < mRankInfos.GetSize(); ++i) {
        DSkillRankInfo& info = mRankInfos.GetAt(i);
        if (info.mClassGuid == oldClass) {
            info.mClassGuid = newClass;
            changed = true;
        }
    }
    return changed;
}

float DChosenSkill::GetTotalRanks() const
{
    // Sums bought and locked ranks over all classes: 2 + 3 in one class and 1 + 0 in another give
    // 6.
    float total = 0;
    for (int i = 0; i < mRankInfos.GetSize(); ++i) {
        const DSkillRankInfo& info = mRankInfos.GetAt(i);
        total += info.mRanks + info.mLockedRanks;
    }
    return total;
}

float DChosenSkill::GetTotalMods() const
{
    // The modifiers are summed as ints and converted once at the end.
    return float(mAbilityMod + mRaceMod + mFeatMod + mFamiliarMod + mMagicMod + mSkillMod + mMiscMod + mUserMod);
}

int DChosenSkill::GetTotalSkillPointValue() const
{
    // Ranks from a document may lie beyond int: each is held at its ends, and so is the sum.
    qint64 points = 0;
    for (int i = 0; i < mRankInfos.GetSize(); ++i) {
        const DSkillRankInfo& info = mRankInfos.GetAt(i);
        // Usability 1 counts ranks once; any other value counts them doubled. Three class-skill
        // ranks and two cross-class ranks give 3 + 4 = 7 points.
        points += info.mUsability == 1 ? DTruncate(info.mRanks) : DTruncate(double(info.mRanks) * 2);
    }
    return DSaturate(points);
}

bool DChosenSkill::DoesSkillHaveValues() const
{
    // Any rank or any non-zero modifier counts; flags alone do not.
    return GetTotalRanks() != 0 || mAbilityMod != 0 || mRaceMod != 0 || mFeatMod != 0 || mFamiliarMod != 0 || mMagicMod != 0 ||
           mSkillMod != 0 || mMiscMod != 0 || mUserMod != 0;
}

void DChosenSkill::HandleLevelUp()
{
    // The skill stays listed from now on, even when no entry has ranks to lock.
    AddSkillFlag(kFlagKeepListed);
    for (int i = 0; i < mRankInfos.GetSize(); ++i) {
        DSkillRankInfo& info = mRankInfos.GetAt(i);
        // With 4 locked and 2 bought, the entry ends at 6 locked and 0 bought, so later point
        // totals count only new purchases.
        info.mLockedRanks += info.mRanks;
        info.mRanks = 0;
    }
}

int DChosenSkill::GetAbilityModId() const
{
    if (HasSkillFlag(kFlagAbilityOverride)) {
        // Bits 17 to 19 hold 0 to 5 for an ability, or 7 for none; SetModifiedAbility turns -1
        // into 7 through the & 7 mask.
        const int ability = int((mSkillFlags & kAbilityMask) >> kAbilityShift);
        return ability == 7 ? -1 : ability;
    }
    // Without an override the skill record decides, and a skill the database does not know gives
    // -1.
    const DSkillInfo* skill = DDatabase::GetSkillInfo(mSkillGuid);
    return skill != nullptr ? skill->GetAbilityModId() : -1;
}

void DChosenSkill::SetModifiedAbility(int ability)
{
    // A value out of range leaves the flags unchanged, so no override is set.
    if (ability < -1 || ability > 5)
        return;
    // For ability 2, this clears bits 17 to 19, stores 2 << 17 = 0x40000, and sets 0x10000 so that
    // GetAbilityModId reads the stored value.
    mSkillFlags = (mSkillFlags & ~kAbilityMask) | ((quint32(ability) & 7u) << kAbilityShift) | kFlagAbilityOverride;
}

FCString DChosenSkill::GetSkillDescription() const
{
    // The skill's short name is its name: only the name is read.
    FCString name;
    // A skill the table does not know gives empty text, even when a sub-skill is set.
    if (!DDatabase::GetName(kTableInfoSkill, mSkillGuid, name))
        return FCString();
    if (mSubSkillGuid.isNull())
        return name;
    // Every row of a stat block names the same sub-skills: kept while a lookup scope lives.
    static LookupKept<QPair<QUuid, QUuid>, QString> subSkillNames;
    const std::optional<QString> subName =
        subSkillNames.get(qMakePair(mSkillGuid, mSubSkillGuid), [this]() -> std::optional<QString> {
            DSubSkillInfo subSkill;
            if (!DDatabase::GetInfo(kTableInfoSkillSub, mSkillGuid, mSubSkillGuid, &subSkill))
                return std::nullopt;
            return QString(subSkill.GetSubSkillName());
        });
    // A sub-skill missing from the table still shows empty parentheses, as in "Name ()".
    return FCString(name + QStringLiteral(" (") + subName.value_or(QString()) + QLatin1Char(')'));
}

FCString DChosenSkill::GetSkillDescriptionEmptySubSkill() const
{
    // Any sub-skill that is set is ignored, and underscores are printed in its place after the
    // short name.
    DSkillInfo skill;
    if (!DDatabase::GetInfo(kTableInfoSkill, mSkillGuid, &skill))
        return FCString();
    return FCString(skill.GetSkillShortName() + QStringLiteral(" (__________)"));
}

FCString DChosenSkill::GetSkillDescriptionSimple() const
{
    DSkillInfo skill;
    if (!DDatabase::GetInfo(kTableInfoSkill, mSkillGuid, &skill))
        return FCString(toODBCString(mSkillGuid));
    return skill.GetSkillShortName();
}

FCString DChosenSkill::GetSubSkillDescriptionSimple() const
{
    DSkillInfo skill;
    // The result is empty when there is no sub-skill or the skill is unknown, and in those cases
    // the sub-skill table is never read.
    if (mSubSkillGuid.isNull() || !DDatabase::GetInfo(kTableInfoSkill, mSkillGuid, &skill))
        return FCString();
    DSubSkillInfo subSkill;
    if (!DDatabase::GetInfo(kTableInfoSkillSub, mSkillGuid, mSubSkillGuid, &subSkill))
        return FCString();
    return subSkill.GetSubSkillName();
}

bool CompareChosenSkillByName(const FCPointer<DChosenSkill>& a, const FCPointer<DChosenSkill>& b)
{
    // A null pointer on either side is never less.
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    return QString::compare(a.Get()->GetSkillDescription(), b.Get()->GetSkillDescription(), Qt::CaseSensitive) < 0;
}

bool DClassSkillType::operator<(const DClassSkillType& other) const
{
    if (GuidTextLess(mClassGuid, other.mClassGuid))
        return true;
    // The classes differ and this one is not less, so it sorts after the other.
    if (mClassGuid != other.mClassGuid)
        return false;
    if (mSkillGuid != other.mSkillGuid)
        return GuidTextLess(mSkillGuid, other.mSkillGuid);
    return GuidTextLess(mSubSkillGuid, other.mSubSkillGuid);
}

FCArchive& operator<<(FCArchive& archive, const DClassSkillType& value)
{
    return archive << value.mClassGuid << value.mSkillGuid << value.mSubSkillGuid;
}

FCArchive& operator>>(FCArchive& archive, DClassSkillType& value)
{
    archive >> value.mClassGuid >> value.mSkillGuid;
    // Object versions up to 11 stored no sub-skill, so the field keeps its prior value, which is
    // null for a default-constructed one.
    if (archive.GetObjectVersion() > 11)
        archive >> value.mSubSkillGuid;
    return archive;
}
