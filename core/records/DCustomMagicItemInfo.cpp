/*
 * A custom magic item built on a base item record, with two enhancement bonuses, a list of special
 * abilities, an optional target and an optional exotic material. Most getters start from the base
 * item's value and let the material adjust it; with no base item they return neutral values such
 * as 0, a maximum dexterity of 9999 or no size. The material comes either from SetBaseMaterial's
 * query against the material properties table or from an archive. Its enhancement can stand in for
 * a lower bonus.
 */
#include "core/records/DCustomMagicItemInfo.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DExoticMaterialInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <algorithm>

FC_IMPLEMENT_DYNAMIC(DCustomMagicItemInfo, "DMagicItemInfo", nullptr)

namespace {

using enum DExoticMaterialInfo::BaseKind;
// Archives from this object version on say whether a material follows.
constexpr int kMaterialVersion = 5;

// Clone returns an FCObject, so the result is cast back to the caller's type; null stays null.
template <class T> T* CloneOrNull(const T* object) { return object != nullptr ? static_cast<T*>(object->Clone()) : nullptr; }

} // namespace

DCustomMagicItemInfo::DCustomMagicItemInfo() = default;

// Target and material are cloned, so the copy never shares them with the original.
DCustomMagicItemInfo::DCustomMagicItemInfo(const DCustomMagicItemInfo& other)
    : DMagicItemInfo(other),
      mItemFlags(other.mItemFlags),
      mTargetData(CloneOrNull(other.mTargetData.get())),
      mMaterial(CloneOrNull(other.mMaterial.get()))
{
    if (other.mBaseInfo != nullptr) {
        // A record the rules database holds stays shared; anything else belongs to its item.
        if (other.mBaseInfo->IsCoreItem() && !other.mBaseInfo->HasInfoFlag(kInfoFlagChanged)) {
            mBaseInfo = FCRetain(other.mBaseInfo.get());
        } else {
            // A cloned base lets this copy change its base item without changing the original's.
            mBaseInfo.reset(static_cast<DItemInfo*>(other.mBaseInfo->Clone()));
        }
    }
    mEnhanceBonus[0] = other.mEnhanceBonus[0];
    mEnhanceBonus[1] = other.mEnhanceBonus[1];
    mAbilities.Copy(other.mAbilities);
    // The copy then holds its abilities in kFCCounting mode, the same mode loading sets.
    mAbilities.SetOwnershipMode(kFCCounting);
}

// The abilities are removed from the array before the array goes.
DCustomMagicItemInfo::~DCustomMagicItemInfo() { mAbilities.RemoveAll(); }

FCObject* DCustomMagicItemInfo::Clone() const { return new DCustomMagicItemInfo(*this); }

void DCustomMagicItemInfo::Serialize(FCArchive& archive)
{
    DMagicItemInfo::Serialize(archive);
    // Archives older than kMaterialVersion end after the abilities and carry no material.
    const bool hasMaterialFlag = archive.GetObjectVersion() >= kMaterialVersion;
    if (archive.IsStoring()) {
        // The storing order is base record, flags, target, two bonuses and a reserved 0,
        // abilities, then the material flag and material. Loading below reads in the same order.
        DItemInfo::SmartWriteInfo(mBaseInfo.get(), archive);
        archive << mItemFlags;
        archive.WriteObject(mTargetData.get());
        archive << mEnhanceBonus[0] << mEnhanceBonus[1] << 0;
        mAbilities.Serialize(archive);
        if (hasMaterialFlag) {
            archive << int(mMaterial != nullptr ? 1 : 0);
            if (mMaterial != nullptr)
                mMaterial->Serialize(archive);
        }
        return;
    }

    // Once the archive has failed, no further objects are read and the pointers are left null.
    mBaseInfo.reset(archive.IsOk() ? DItemInfo::SmartReadInfo(archive) : nullptr);
    archive >> mItemFlags;
    mTargetData.reset(archive.IsOk() ? static_cast<DTargetData*>(archive.ReadObject(nullptr, DTargetData::GetStaticClassInfo()))
                                     : nullptr);
    int reserved = 0;
    // The third value is the reserved slot written as 0; it is read and ignored.
    archive >> mEnhanceBonus[0] >> mEnhanceBonus[1] >> reserved;
    // The array adds to what it holds, and keeps holding its abilities whatever mode was stored.
    mAbilities.RemoveAll();
    if (archive.IsOk())
        mAbilities.Serialize(archive);
    mAbilities.SetOwnershipMode(kFCCounting);
    // The old material is cleared first, so an old archive, a failed one or a 0 flag leaves none.
    SetMaterial(nullptr);
    if (!hasMaterialFlag || !archive.IsOk())
        return;
    int materialFlag = 0;
    archive >> materialFlag;
    if (materialFlag != 1 || !archive.IsOk())
        return;
    // The material is read into a fresh object and attached only after it has been read.
    FCRef<DExoticMaterialInfo> material(new DExoticMaterialInfo);
    material->Serialize(archive);
    mMaterial = std::move(material);
}

// Each setter holds the object it is given, not a copy, so later changes to it show through.
void DCustomMagicItemInfo::SetItemInfo(DItemInfo* info) { mBaseInfo = FCRetain(info); }

void DCustomMagicItemInfo::SetTargetData(DTargetData* target) { mTargetData = FCRetain(target); }

void DCustomMagicItemInfo::SetMaterial(DExoticMaterialInfo* material) { mMaterial = FCRetain(material); }

int DCustomMagicItemInfo::MaterialEnhancement() const { return mMaterial != nullptr ? mMaterial->GetMagicEnhancement() : 0; }

void DCustomMagicItemInfo::SetEnhanceBonus(int end, int value)
{
    // Only index 0 or 1 is stored; any other index is ignored.
    if (end == 0 || end == 1)
        mEnhanceBonus[end] = value;
}

int DCustomMagicItemInfo::GetEnhanceBonus(int end) const
{
    if (end != 0 && end != 1)
        return 0;
    const int material = MaterialEnhancement();
    // A non-zero material enhancement wins when it is at least the stored bonus: stored +1 with
    // material 2 gives 2, stored +3 gives 3. A material of 0 never replaces even a negative bonus.
    if (material != 0 && material >= mEnhanceBonus[end])
        return material;
    return mEnhanceBonus[end];
}

int DCustomMagicItemInfo::GetSpecialBonus() const
{
    // Only abilities that are not flat-priced count here; GetNonEnchantmentCost sums the
    // flat-priced ones.
    int sum = 0;
    for (int i = 0; i < mAbilities.GetSize(); ++i)
        if (const DMagicSpecialAbility* ability = mAbilities.GetAt(i); ability != nullptr && !ability->IsFlatPrice())
            sum += ability->GetBonus();
    return sum;
}

int DCustomMagicItemInfo::GetNonEnchantmentCost() const
{
    int sum = 0;
    for (int i = 0; i < mAbilities.GetSize(); ++i)
        if (const DMagicSpecialAbility* ability = mAbilities.GetAt(i); ability != nullptr && ability->IsFlatPrice())
            sum += ability->GetBonus();
    return sum;
}

// This uses the stored first bonus, not GetEnhanceBonus, so the material's enhancement does not
// count here.
int DCustomMagicItemInfo::GetTotalBonus() const { return GetSpecialBonus() + mEnhanceBonus[0]; }

int DCustomMagicItemInfo::GetHighestEnchantment() const
{
    int highest = mEnhanceBonus[0];
    for (int i = 0; i < mAbilities.GetSize(); ++i)
        if (const DMagicSpecialAbility* ability = mAbilities.GetAt(i); ability != nullptr && !ability->IsFlatPrice())
            highest = std::max(highest, ability->GetBonus());
    return highest;
}

int DCustomMagicItemInfo::GetEgo() const
{
    // Only intelligent items add bonuses: for example a base ego of 10, a first bonus of +2 and
    // ability bonuses of 3 give 15. A negative first bonus adds nothing.
    int ego = DMagicItemInfo::GetEgo();
    if (GetIntelligentData() == nullptr)
        return ego;
    if (GetEnhanceBonus(0) >= 0)
        ego += GetEnhanceBonus(0);
    return ego + GetSpecialBonus();
}

DMagicSpecialAbility* DCustomMagicItemInfo::AddSpecialAbility(int type, int category, int rank, int bonus)
{
    const FCRef<DMagicSpecialAbility> ability(new DMagicSpecialAbility(type, category, rank, bonus));
    // The ability goes into mAbilities, and the returned pointer is the one the array holds.
    mAbilities.Add(ability.get());
    return FCHeldElsewhere(ability);
}

void DCustomMagicItemInfo::RemoveSpecialAbility(int type)
{
    // Only the first ability of that type is removed.
    if (DMagicSpecialAbility* ability = GetSpecialAbility(type))
        mAbilities.Remove(ability);
}

void DCustomMagicItemInfo::RemoveAllSpecialAbilities() { mAbilities.RemoveAll(); }

DMagicSpecialAbility* DCustomMagicItemInfo::GetSpecialAbility(int type) const
{
    // The first ability with the type is returned, later ones never.
    for (int i = 0; i < mAbilities.GetSize(); ++i)
        if (DMagicSpecialAbility* ability = mAbilities.GetAt(i); ability != nullptr && ability->GetType() == type)
            return ability;
    return nullptr;
}

DMagicSpecialAbility* DCustomMagicItemInfo::GetSpecialAbilityWithCategory(int category) const
{
    for (int i = 0; i < mAbilities.GetSize(); ++i)
        if (DMagicSpecialAbility* ability = mAbilities.GetAt(i); ability != nullptr && ability->GetCategory() == category)
            return ability;
    return nullptr;
}

bool DCustomMagicItemInfo::HasSpecialAbility(int abilityType) const { return GetSpecialAbility(abilityType) != nullptr; }

FCString DCustomMagicItemInfo::GetSubItemDescription(int index) const
{
    // The index goes straight to GetAt, and a null ability gives an empty text.
    return GetSpecialAbilityDescription(mAbilities.GetAt(index));
}

FCString DCustomMagicItemInfo::GetSpecialAbilityDescription(const DMagicSpecialAbility* ability) const
{
    if (mBaseInfo == nullptr || ability == nullptr)
        return FCString();
    QString text;
    int table = -1;
    // The ability's name table depends on the base item type; other types get no name, only the
    // target text.
    switch (mBaseInfo->GetItemType()) {
    case kItemWeapon: table = kTableTable815And816SpecialAbilities; break;
    case kItemArmor:
    case kItemShield: table = kTableTable86And87SpecialAbilities; break;
    default: break;
    }
    DSimpleInfo row;
    if (table >= 0 && DDatabase::GetInfo(table, ability->GetType(), &row))
        text = row.GetInfoName();
    // For example a weapon ability with the target "Undead" reads as its name, ": ", then
    // "Undead".
    if (const DTargetData* target = ability->GetTargetData(); target != nullptr && !target->GetTargetString().isEmpty())
        text += QStringLiteral(": ") + target->GetTargetString();
    return FCString(text);
}

float DCustomMagicItemInfo::GetWeight() const
{
    if (mBaseInfo == nullptr)
        return 0.0f;
    float weight = mBaseInfo->GetWeight();
    // A weight multiple of 0 leaves the weight unchanged; for example 10 pounds at a multiple of
    // 0.5 gives 5.
    if (mMaterial != nullptr && mMaterial->GetWeightMultiple() != 0.0)
        weight = float(double(weight) * mMaterial->GetWeightMultiple());
    return weight;
}

bool DCustomMagicItemInfo::CanBeResized() const { return mBaseInfo != nullptr && mBaseInfo->CanBeResized(); }

DSizeType DCustomMagicItemInfo::GetSizeType() const { return mBaseInfo != nullptr ? mBaseInfo->GetSizeType() : kSizeNone; }

void DCustomMagicItemInfo::SetSizeType(DSizeType size)
{
    if (mBaseInfo != nullptr)
        mBaseInfo->SetSizeType(size);
}

int DCustomMagicItemInfo::GetArmorCheckPenalty(bool masterwork) const
{
    if (mBaseInfo == nullptr)
        return 0;
    // The base penalty is read as not masterwork; the material's check value is then added, so
    // base -4 with +3 gives -1.
    int penalty = mBaseInfo->GetArmorCheckPenalty(false);
    if (mMaterial != nullptr) {
        penalty += mMaterial->GetAcCheck();
        // A material lightens the penalty, never turns it into a bonus.
        penalty = masterwork && mMaterial->GetMasterwork() ? DPurchaseCatalogue::MasterworkCheckPenalty(penalty)
                                                           : std::min(penalty, 0);
    }
    return penalty;
}

int DCustomMagicItemInfo::GetArcaneSpellFailure() const
{
    if (mBaseInfo == nullptr)
        return 0;
    int failure = mBaseInfo->GetArcaneSpellFailure();
    if (mMaterial != nullptr)
        failure = std::max(failure + mMaterial->GetSpellFail(), 0);
    return failure;
}

int DCustomMagicItemInfo::GetWeightType() const
{
    if (mBaseInfo == nullptr)
        return 0;
    // The material's weight type replaces the base's outright, not added to it.
    return mMaterial != nullptr ? mMaterial->GetNewWeightType() : mBaseInfo->GetWeightType();
}

int DCustomMagicItemInfo::GetMaxDex() const
{
    if (mBaseInfo == nullptr)
        return 9999;
    int maxDex = mBaseInfo->GetMaxDex();
    // A shield without a maximum keeps none, whatever its material.
    if (mMaterial != nullptr && !(mBaseInfo->GetItemType() == kItemShield && maxDex < 0))
        maxDex = std::max(maxDex + mMaterial->GetMaxDex(), 0);
    return maxDex;
}

int DCustomMagicItemInfo::GetMagicBonus() const
{
    if (mBaseInfo == nullptr)
        return 0;
    const int bonus = mBaseInfo->GetMagicBonus();
    // The material wins ties, so equal values return the material's.
    if (mMaterial != nullptr && mMaterial->GetMagicEnhancement() >= bonus)
        return mMaterial->GetMagicEnhancement();
    return bonus;
}

FCString DCustomMagicItemInfo::GetDescription(bool withPrefix) const
{
    const int material = MaterialEnhancement();
    const bool specific = HasItemFlag(kFlagSpecific);
    // Set when a bonus or a masterwork material already says the item is better than plain.
    bool shown = false;
    QString text;
    if (!specific) {
        // A bonus equal to the material's enhancement is not shown, so +2 from a material with
        // enhancement 2 shows no number.
        if (GetEnhanceBonus(0) != material) {
            text += QString::asprintf("%+d", GetEnhanceBonus(0));
            shown = true;
        }
        if (GetEnhanceBonus(1) != material) {
            text += QString::asprintf("/%+d", GetEnhanceBonus(1));
            shown = true;
        }
        text += QLatin1Char(' ');
    }
    // A first bonus below the material's enhancement names the item cursed, but only when no curse
    // data describes it instead.
    if (GetEnhanceBonus(0) - material < 0 && GetCursedData() == nullptr)
        text += QStringLiteral("Cursed ");
    text += DMagicItemInfo::GetDescription(withPrefix);
    // Specific items skip the material name, and their bonuses are never shown.
    if (!specific && !GetBaseMaterialGuid().isNull()) {
        DSimpleGuidInfo name;
        if (DDatabase::GetInfo(kTableInfoExoticMaterial, GetBaseMaterialGuid(), &name))
            text += name.GetInfoName() + QLatin1Char(' ');
        // A non-null material GUID means mMaterial is set, so this pointer is not null.
        if (mMaterial->GetMasterwork())
            shown = true;
    }
    if (mBaseInfo != nullptr)
        text += mBaseInfo->GetItemName();
    if (!shown && GetSpecialBonus() == 0 && HasItemFlag(kFlagMasterwork))
        text += QStringLiteral(", Masterwork");
    if (mTargetData != nullptr && !mTargetData->GetTargetString().isEmpty())
        text += QStringLiteral(": ") + mTargetData->GetTargetString();
    // Trimming drops the space left after the bonuses or the material name when nothing follows.
    return FCString(text.trimmed());
}

QUuid DCustomMagicItemInfo::GetBaseMaterialGuid() const
{
    // Without a material the GUID is null, which GetDescription uses to skip the material name.
    return mMaterial != nullptr ? mMaterial->GetPrimaryKeyGuid() : QUuid();
}

void DCustomMagicItemInfo::SetBaseMaterial(const QUuid& material)
{
    const QString table = DDatabase::GetTableName(kTableInfoExoticMaterialProperties);
    const QString guid = toODBCString(material);
    QString query;
    switch (GetMagicType()) {
    case kMagicCustomWeapon: {
        // The material row for the largest damage the weapon's head reaches.
        int size = -1;
        DWeaponInfo weapon;
        if (mBaseInfo != nullptr && DDatabase::GetInfo(kTableInfoWeapons, mBaseInfo->GetItemGuid(), &weapon))
            size = weapon.GetDamageDieCount(0) * weapon.GetDamageDieId(0);
        // Rows up to that size are taken, with the largest DamageDice sorted first.
        query = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2) AND (Type=%3) AND (DamageDice<=%4) ORDER BY DamageDice DESC")
                    .arg(table, guid)
                    .arg(kMaterialWeapon)
                    .arg(size);
        break;
    }
    case kMagicCustomArmor: {
        int weightType = -1;
        DArmorInfo armor;
        if (mBaseInfo != nullptr && DDatabase::GetInfo(kTableInfoArmor, mBaseInfo->GetItemGuid(), &armor))
            weightType = armor.GetWeightType();
        query = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2) AND (Type=%3) AND (WeightType=%4)")
                    .arg(table, guid)
                    .arg(kMaterialArmor)
                    .arg(weightType);
        break;
    }
    case kMagicCustomShield:
        query = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2) AND (Type=%3)").arg(table, guid).arg(kMaterialShield);
        break;
    case kMagicCustomMaterial:
        query = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2) AND (Type=%3)").arg(table, guid).arg(kMaterialAmmunition);
        break;
    // Other magic types build no query and end with no material.
    default: break;
    }
    // The old material is dropped before the lookup, so a failed lookup leaves none.
    SetMaterial(nullptr);
    if (query.isEmpty())
        return;
    DExoticMaterialInfo row;
    if (DDatabase::GetInfo(query, &row))
        mMaterial.reset(static_cast<DExoticMaterialInfo*>(row.Clone()));
}
