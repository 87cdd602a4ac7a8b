#include "core/character/DCharacter.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "core/database/DDatabase.h"
#include "core/records/DSpell.h"
#include "core/character/DRecordNames.h"
#include "core/records/DTemplateEffect.h"
#include "core/rules/DHandBook.h"

namespace {

// "[info Race Special Attack]" kinds that carry more than two numbers.
constexpr int kAttackSpells = 1;
constexpr int kAttackSpellCaster = 3;

// No save DC is below 10: a second number from 0 to 5 names the ability (by DAbilityStatType)
// of the DC of 10 + half the creature's hit dice + that ability's modifier (a breath weapon's
// is Constitution's).
constexpr int kSaveBase = 10;

} // namespace

int DTemplateEffect::SaveDifficulty(const DCharacter* character) const
{
    FCString name;
    if (character == nullptr || mData2 < 0 || mData2 >= kAbilityCount ||
        !DRecordNames::ByGuid(kTableInfoRaceSpecialAttack, mDataGuid1, name) ||
        !name.contains(QLatin1String("DC %d"), Qt::CaseInsensitive))
        return mData2;
    const int ability = character->IsNullAbility(mData2) ? 0 : DHandBook::GetAbilityModifier(character->GetAbilityStat(mData2));
    return kSaveBase + int(character->GetCharacterLevel()) / 2 + ability;
}

DSpecialAttack* DTemplateEffect::MakeSpecialAttackFromEffect(DCharacter* character) const
{
    if (!mApplied || mEffectType != kEffectSpecialAttack)
        return nullptr;
    DSpecialAttack* attack = nullptr;
    switch (DDatabase::GetSpecialAttackType(mDataGuid1)) {
    case kAttackSpells: {
        auto* spells = new DSpecialAttackSpells;
        // Caster level 0 stands for the creature's own level.
        const int casterLevel = mData1 != 0 ? mData1 : int(character->GetCharacterLevel());
        const FCRef<DSpell> spell(new DSpell);
        spell->SetSpellGuid(mDataGuid2);
        spell->SetCasterLevel(casterLevel);
        spell->SetTimesPerDay(mData2);
        spells->AddSpell(spell.get());
        attack = spells;
        break;
    }
    case kAttackSpellCaster: {
        auto* caster = new DSpecialAttackSpellCaster;
        caster->SetCasterClassGuid(mDataGuid2);
        caster->SetCasterLevel(mData1);
        attack = caster;
        break;
    }
    default:
        attack = new DSpecialAttack;
        // A text whose first number is its save DC ("Paralyzing touch (Fort DC %d)") takes the DC
        // first.
        if (SaveDifficultyComesFirst()) {
            attack->SetParam(0, SaveDifficulty(character));
            attack->SetParam(1, mData1);
        } else {
            attack->SetParam(0, mData1);
            attack->SetParam(1, SaveDifficulty(character));
        }
        break;
    }
    attack->SetAttackId(mDataGuid1);
    return attack;
}

bool DTemplateEffect::SaveDifficultyComesFirst() const
{
    FCString name;
    if (mData2 < 0 || mData2 >= kAbilityCount || !DRecordNames::ByGuid(kTableInfoRaceSpecialAttack, mDataGuid1, name))
        return false;
    const qsizetype dc = name.indexOf(QLatin1String("DC %d"), 0, Qt::CaseInsensitive);
    return dc >= 0 && name.indexOf(QLatin1String("%d")) == dc + 3;
}

DSpecialQuality* DTemplateEffect::MakeSpecialQualityFromEffect(DCharacter* character) const
{
    if (!mApplied)
        return nullptr;
    if (mEffectType == kEffectSpecialQuality || mEffectType == kEffectDamageReductionByKind)
        return new DSpecialQuality(mDataGuid1, mData1, mEffectType == kEffectSpecialQuality ? mData2 : 0, 0);
    // The animal form gives its empathy.
    if (mEffectType == kEffectAnimalForm)
        return mDataGuid2.isNull() ? nullptr : new DSpecialQuality(mDataGuid2, 0, 0, 0);
    if (mEffectType == kEffectQualityPerHitDie)
        return new DSpecialQuality(mDataGuid1, int(float(mData1) * character->GetCharacterLevel()), mData2, 0);
    return nullptr;
}
