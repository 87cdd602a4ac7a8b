#include "core/character/DChosenFeature.h"

#include "core/character/DCharRaceBase.h"
#include "core/character/DCharacter.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/database/FormatRecordText.h"
#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpeedModTypeInfo.h"
#include "core/records/DSpeedTypeInfo.h"
#include "core/rules/DHandBook.h"

#include <algorithm>

FC_IMPLEMENT_DYNAMIC(DChosenFeature, "FCObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DChosenDynamicFeature, "DChosenFeature", nullptr)

namespace {

// Feature kinds whose text the chosen feature builds itself.
enum : int {
    kFeatureIntelligenceBonus = 3,
    kFeatureSpecialAttack = 31,
    kFeatureSpecialQuality = 32,
    kFeatureNaturalAttack = 33,
    kFeatureMovement = 34,
    kFeatureSkillBonus = 35,
    kFeatureSpecialAttack2 = 36,
    kFeatureSpecialQuality2 = 37,
    kFeatureDynamicGroup = 38
};

// A special attack's or quality's name filled with one number, or the data's GUID text.
QString SpecialText(int table, const QUuid& data, int number)
{
    FCString name;
    if (DRecordNames::ByGuid(table, data, name))
        return FormatRecordText(name, {number});
    return toODBCString(data);
}

// The number's word of a feature name filled with the value: "+4d6" of "Sneak attack +%dd6".
QString NumberWord(const QString& name, int value)
{
    const int at = name.indexOf(QLatin1String("%d"));
    if (at < 0)
        return FormatRecordText(name, {value});
    const int start = name.lastIndexOf(QLatin1Char(' '), at) + 1;
    int end = name.indexOf(QLatin1Char(' '), at);
    if (end < 0)
        end = int(name.size());
    return FormatRecordText(name.mid(start, end - start), {value});
}

} // namespace

DChosenFeatureBase::~DChosenFeatureBase() = default;

DChosenFeature::~DChosenFeature() = default;

FCObject* DChosenFeature::Clone() const { return new DChosenFeature(*this); }

void DChosenFeature::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mFeatureGuid << mFeatureGroup << mFeatureType << mFeatureDataGuid << mFeatureFlags << mClassGuid << mVar1
                << mVar2;
        return;
    }
    archive >> mFeatureGuid >> mFeatureGroup >> mFeatureType >> mFeatureDataGuid >> mFeatureFlags >> mClassGuid;
    // The variable slots came with object version 15.
    if (archive.GetObjectVersion() > 14)
        archive >> mVar1 >> mVar2;
}

FCString DChosenFeature::GetFeatureDescription(const DCharRaceBase* character)
{
    if (character == nullptr)
        return FCString();
    // Every row of a stat block describes the same features: kept while a lookup scope lives.
    static LookupKept<QUuid, DFeatureInfo> kept;
    const std::optional<DFeatureInfo> found = kept.get(mFeatureGuid, [this]() -> std::optional<DFeatureInfo> {
        DFeatureInfo read;
        if (!DDatabase::GetInfo(kTableInfoFeatures, mFeatureGuid, &read))
            return std::nullopt;
        return read;
    });
    if (!found)
        return FCString();
    const DFeatureInfo& feature = *found;

    FCString name;
    switch (feature.GetFeatureType()) {
    case kFeatureSpecialAttack:
    case kFeatureSpecialAttack2:
        return FCString(QStringLiteral("Attack: ") + SpecialText(kTableInfoRaceSpecialAttack, mFeatureDataGuid, mVar2));
    case kFeatureSpecialQuality:
    case kFeatureSpecialQuality2:
        return FCString(QStringLiteral("Quality: ") + SpecialText(kTableInfoRaceSpecialQuality, mFeatureDataGuid, mVar2));
    case kFeatureNaturalAttack: {
        QString text = QStringLiteral("Attack: ");
        const int attacks = mVar2 / 10000;
        if (attacks > 1)
            text += QString::number(attacks) + QLatin1Char(' ');
        text += DRecordNames::ByGuid(kTableTypesRaceAttack, mFeatureDataGuid, name) ? QString(name)
                                                                                    : toODBCString(mFeatureDataGuid);
        text += QLatin1Char(' ') + DHandBook::BuildDieString(float((mVar2 / 100) % 100), mVar2 % 100);
        return FCString(text);
    }
    case kFeatureMovement: {
        QString text = QStringLiteral("Move: ");
        DSpeedTypeInfo speed;
        if (DDatabase::GetInfo(kTableInfoSpeed, GetFeatureData(), &speed))
            text += speed.GetSpeedTypeName();
        else
            text += QString::number(GetFeatureData());
        DSpeedModTypeInfo modifier;
        if (GetFeatureData2() > 1 && DDatabase::GetInfo(kTableTypesSpeed, GetFeatureData2(), &modifier))
            text += QStringLiteral(", ") + modifier.GetSpeedModTypeName();
        if (mVar2 > 0)
            text += QStringLiteral(" (%1)").arg(mVar2);
        return FCString(text);
    }
    case kFeatureSkillBonus:
        return FCString(QStringLiteral("Skill: ") + DDatabase::GetSkillName(mFeatureDataGuid) + QLatin1Char(' ') +
                        FCString::numberWithSign(mVar2));
    case kFeatureDynamicGroup:
        if (DRecordNames::ByGuid(kTableInfoDynamicFeatureGroups, mFeatureDataGuid, name))
            return name;
        return FCString(QStringLiteral("Dynamic Group: ") + toODBCString(mFeatureDataGuid));
    case kFeatureIntelligenceBonus:
        SetFeatureData(std::max(DHandBook::GetAbilityModifier(character->GetAbilityStat(kAbilityIntelligence)), 0));
        break;
    default: break;
    }
    // The aligned spells a cleric may not cast: only those opposed to him or his deity, none
    // (no text) for a neutral cleric of a neutral deity.
    if (mFeatureGuid == kFeatureAlignedSpells) {
        if (auto* owner = dynamic_cast<DCharacter*>(const_cast<DCharRaceBase*>(character)))
            return DHandBook::BuildAlignedSpellsString(DHandBook::GetOpposedAlignments(owner));
    }
    if (mVar1 >= 0)
        return FCString(DRecordRow::Shown(
            FormatRecordText(feature.GetFeatureName(), {character->GetVariable(mVar1), character->GetVariable(mVar2)})));
    FCString text(DRecordRow::Shown(feature.GetDescription(mFeatureDataGuid)));
    // A feature that adds up over classes shows the sum of every class's beside its own.
    const auto* owner = dynamic_cast<const DCharacter*>(character);
    int classes = 0;
    const int total = feature.GetStacks() && owner != nullptr ? owner->SumFeatureGroup(this, &classes) : 0;
    if (classes > 1)
        text += QStringLiteral(" (total %1)").arg(NumberWord(feature.GetFeatureName(), total));
    // What it amounts to for him: uses a day, bonuses, hit points healed.
    if (!feature.GetUses().isEmpty() && owner != nullptr) {
        const DCharacterClass* own = owner->GetClassPointer(mClassGuid);
        const int level = own != nullptr ? int(own->GetLevel()) : 0;
        int modifiers[kAbilityCount] = {};
        for (int ability = 0; ability < kAbilityCount; ++ability)
            modifiers[ability] = DHandBook::GetAbilityModifier(owner->GetAbilityStat(ability));
        text += QStringLiteral(" (") + DFeatureInfo::FigureUses(feature.GetUses(), level, modifiers) + QLatin1Char(')');
    }
    return text;
}

DChosenDynamicFeature::~DChosenDynamicFeature() = default;

FCObject* DChosenDynamicFeature::Clone() const { return new DChosenDynamicFeature(*this); }

void DChosenDynamicFeature::Serialize(FCArchive& archive)
{
    DChosenFeature::Serialize(archive);
    if (archive.IsStoring())
        archive << mOwnerGuid;
    else
        archive >> mOwnerGuid;
}

bool CompareChosenFeatureByName(const FCPointer<DChosenFeature>& a, const FCPointer<DChosenFeature>& b)
{
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    return QString::compare(a.Get()->GetFeatureDescription(nullptr), b.Get()->GetFeatureDescription(nullptr), Qt::CaseSensitive) <
           0;
}
