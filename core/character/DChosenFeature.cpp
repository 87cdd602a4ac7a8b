#include "core/character/DChosenFeature.h"

#include "core/character/DCharRaceBase.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/database/FormatRecordText.h"
#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpeedModTypeInfo.h"
#include "core/records/DSpeedTypeInfo.h"
#include "core/rules/DHandBook.h"

#include <algorithm>

FC_IMPLEMENT_DYNAMIC(DChosenFeature, "FCObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DChosenDynamicFeature, "DChosenFeature", nullptr)

namespace {

// The cleric's "Turn or Rebuke Undead": which of the two his alignment gives him.
const QUuid kTurnOrRebukeUndead = QUuid::fromString(QStringLiteral("{bc72c2fe-d00a-5c71-9b98-aaa580b4d56c}"));

// A good cleric turns undead, an evil one rebukes them; a neutral one keeps both words.
QString TurnOrRebuke(const QString& text, int alignment)
{
    static const QString both = QStringLiteral("Turn or Rebuke Undead");
    if (!text.startsWith(both))
        return text;
    if ((alignment & kAlignmentGood) != 0)
        return QStringLiteral("Turn Undead") + text.mid(both.size());
    if ((alignment & kAlignmentEvil) != 0)
        return QStringLiteral("Rebuke Undead") + text.mid(both.size());
    return text;
}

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

// The word of a feature's uses that stands for the dice of the character's unarmed strike.
const QString kUnarmedWord = QStringLiteral("{unarmed}");
// A chosen feat taken with epic feat points.
constexpr quint32 kFeatFlagEpic = 0x40000000;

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
    DFeatureInfo feature = *found;
    // A feature that acts under a name of the program's (the Intelligence bonus to the armour
    // class) shows as the class's own feature its data names (the duelist's Canny Defense).
    if (feature.GetFeatureType() == DFeatureInfo::kFeaturePlain && DataNamesRecord()) {
        DFeatureInfo shownAs;
        if (DDatabase::GetInfo(kTableInfoFeatures, mFeatureDataGuid, &shownAs))
            feature = shownAs;
    }

    FCString name;
    switch (feature.GetFeatureType()) {
    case DFeatureInfo::kFeatureSpecialAttack:
    case DFeatureInfo::kFeatureSpecialAttackModifier:
        return FCString(QStringLiteral("Attack: ") + SpecialText(kTableInfoRaceSpecialAttack, mFeatureDataGuid, mVar2));
    case DFeatureInfo::kFeatureSpecialQuality:
    case DFeatureInfo::kFeatureSpecialQualityModifier:
        return FCString(QStringLiteral("Quality: ") + SpecialText(kTableInfoRaceSpecialQuality, mFeatureDataGuid, mVar2));
    case DFeatureInfo::kFeatureNaturalAttack: {
        QString text = QStringLiteral("Attack: ");
        const int attacks = mVar2 / 10000;
        if (attacks > 1)
            text += QString::number(attacks) + QLatin1Char(' ');
        text += DRecordNames::ByGuid(kTableTypesRaceAttack, mFeatureDataGuid, name) ? QString(name)
                                                                                    : toODBCString(mFeatureDataGuid);
        text += QLatin1Char(' ') + DHandBook::BuildDieString(float((mVar2 / 100) % 100), mVar2 % 100);
        return FCString(text);
    }
    case DFeatureInfo::kFeatureSpeed: {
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
    case DFeatureInfo::kFeatureSkill:
        return FCString(QStringLiteral("Skill: ") + DDatabase::GetSkillName(mFeatureDataGuid) + QLatin1Char(' ') +
                        FCString::numberWithSign(mVar2));
    case DFeatureInfo::kFeatureDynamicGroup:
        if (DRecordNames::ByGuid(kTableInfoDynamicFeatureGroups, mFeatureDataGuid, name))
            return name;
        return FCString(QStringLiteral("Dynamic Group: ") + toODBCString(mFeatureDataGuid));
    case DFeatureInfo::kFeatureAbilityBonus:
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
        DFeatureInfo::UsesValues values;
        values.level = own != nullptr ? int(own->GetLevel()) : 0;
        values.hitDice = int(owner->GetCharacterLevel());
        values.size = owner->GetSizeInfo() != nullptr ? owner->GetSizeInfo()->GetSizeId() : 0;
        for (int ability = 0; ability < kAbilityCount; ++ability)
            values.modifiers[ability] = DHandBook::GetAbilityModifier(owner->GetAbilityStat(ability));
        QString uses = feature.GetUses();
        // The dice of his unarmed strike as his monk levels and his size give them.
        if (uses.contains(kUnarmedWord)) {
            DWeaponDamageValues damage;
            DHandBook::SetDamageValuesForUnarmedMonk(const_cast<DCharacter*>(owner), damage);
            uses.replace(kUnarmedWord, DHandBook::BuildDieString(float(damage.dieCount[0]), damage.dieId[0]));
        }
        const QString figured = DFeatureInfo::FigureUses(uses, values);
        // "=..." stands in the place of the number of the feature's name.
        if (figured.startsWith(QLatin1Char('='))) {
            const QString name = feature.GetFeatureName();
            const QString word = NumberWord(name, GetFeatureData());
            const QString filled = DRecordRow::Shown(FormatRecordText(name, {GetFeatureData()}));
            const qsizetype at = word.isEmpty() ? -1 : filled.lastIndexOf(word);
            if (at >= 0)
                text = FCString(filled.left(at) + figured.mid(1) + filled.mid(at + word.size()));
        } else if (!figured.isEmpty()) {
            text += QStringLiteral(" (") + figured + QLatin1Char(')');
        }
    }
    if (mFeatureGuid == kTurnOrRebukeUndead && owner != nullptr)
        text = FCString(TurnOrRebuke(text, owner->GetAlignmentId()));
    return text;
}

bool DChosenFeature::IsShownFor(DCharRaceBase* character) const
{
    if (character == nullptr || mFeatureType != DFeatureInfo::kFeaturePlain || !DataNamesFeat())
        return true;
    FCPointerSet<DChosenFeat>& feats = character->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (feats.NextObject(feat, cursor))
        if (feat != nullptr && feat->GetFeatGuid() == mFeatureDataGuid)
            return true;
    return false;
}

bool DChosenFeature::DataNamesRecord() const
{
    QUuid data = mFeatureDataGuid;
    data.data1 = 0;
    return !data.isNull();
}

bool DChosenFeature::DataNamesFeat() const { return DataNamesRecord() && Feat::getInfo(mFeatureDataGuid) != nullptr; }

QString DChosenFeature::BonusFeatsChosen(DCharRaceBase* character, const QUuid& classGuid)
{
    auto* owner = dynamic_cast<DCharacter*>(character);
    const DCharacterClass* own = owner != nullptr ? owner->GetClassPointer(classGuid) : nullptr;
    if (own == nullptr)
        return QString();
    QStringList chosen;
    FCPointerSet<DChosenFeat>& feats = owner->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (feats.NextObject(feat, cursor))
        if (feat != nullptr && feat->HasFeatFlag(DChosenFeat::kFlagClassBonus) && feat->GetClassGuid() == classGuid &&
            !feat->HasFeatFlag(kFeatFlagEpic))
            chosen << QString(feat->GetFeatDescription(owner));
    const int open = own->GetBonusFeatPoints() - own->GetSpentBonusFeatPoints();
    if (open > 0)
        chosen << QStringLiteral("%1 to choose").arg(open);
    return chosen.isEmpty() ? QString() : QStringLiteral(": ") + chosen.join(QStringLiteral(", "));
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
