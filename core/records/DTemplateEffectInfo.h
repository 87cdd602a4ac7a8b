#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// One effect row of a creature template ("[info Template Effects]"): what it changes, with
// its data, for a range of hit dice.
class VALTOR_CORE_EXPORT DTemplateEffectInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DTemplateEffectInfo)

public:
    // No upper limit of the hit dice.
    static constexpr int kNoHitDiceLimit = 9999;
    // Effect types ("[types Template Effects]") the records act on.
    static constexpr int kEffectSpecialAttack = 1;
    static constexpr int kEffectSpecialQuality = 2;
    static constexpr int kEffectClassFeature = 3;
    static constexpr int kEffectChallengeRating = 4;
    static constexpr int kEffectCreatureType = 5;
    static constexpr int kEffectMinimumAbility = 6;
    static constexpr int kEffectNaturalArmor = 7;
    static constexpr int kEffectNaturalAttack = 8;
    static constexpr int kEffectQualityPerHitDie = 9;
    static constexpr int kEffectHitDieSteps = 10;
    static constexpr int kEffectHitDie = 11;
    static constexpr int kEffectOther = 12;
    static constexpr int kEffectSkillModifier = 13;
    static constexpr int kEffectAbilityModifier = 14;
    static constexpr int kEffectNullAbility = 15;
    static constexpr int kEffectSubtype = 16;
    static constexpr int kEffectBonusFeat = 17;
    static constexpr int kEffectSpecialAttackModifier = 18;
    static constexpr int kEffectSpecialQualityModifier = 19;
    // A movement: data 1 the feet, or -p for p percent of the land speed; data 2 the kind
    // ("[info Speed]") + 10 x the manoeuvrability ("[types Speed]") + 100 x the smallest size
    // ("[info Size]") at which the creature has it.
    static constexpr int kEffectSpeed = 20;
    // An alignment the creature may have: data 1 the "[info Alignment]" id. A creature none of
    // the template's rows allows takes the allowed alignment nearest to its own.
    static constexpr int kEffectAlignment = 21;
    // The creature's whole challenge rating, data 1 / data 2, for its hit dice (a skeleton's).
    static constexpr int kEffectChallengeRatingByHitDice = 22;
    // Natural armour of data 1 in place of the creature's own, for a creature of size data 2 (-1:
    // any). Type 7 with a size in data 2 likewise adds only at that size.
    static constexpr int kEffectNaturalArmorInPlace = 23;
    // The racial hit dice become those of the racial class in data GUID 2, data 1 times as many;
    // class levels, feats and skill ranks go. Applied, data GUID 1 keeps the old racial class and
    // data 2 its hit dice in hundredths.
    static constexpr int kEffectHitDiceReplaced = 24;
    // The ability in data 2 becomes data 1; applied, data GUID 1 keeps the change.
    static constexpr int kEffectAbilityScore = 25;
    // A natural attack packed as type 8's, for a creature of a type with hands.
    static constexpr int kEffectNaturalAttackOfHands = 26;
    // The race's special attacks and qualities no longer count.
    static constexpr int kEffectSpecialAbilitiesLost = 27;
    // The race's sub-type in data 1 no longer counts.
    static constexpr int kEffectSubtypeLost = 28;
    // The animal form the template asks for when it is added: data GUID 1 the animal's racial
    // class, data GUID 2 the quality of its empathy, data 1 its hit dice (below 1: none chosen),
    // data 2 the kind (1 afflicted, 2 natural) + 10 x the Constitution the form adds.
    static constexpr int kEffectAnimalForm = 29;
    // Data 1 added to the challenge rating for an animal form of hit dice in the row's range.
    static constexpr int kEffectChallengeRatingByAnimalForm = 30;
    // The damage reduction quality in data GUID 1 of data 1, for the animal form's kind data 2.
    static constexpr int kEffectDamageReductionByKind = 31;
    // The movement of kind data 2 ("[info Speed]") goes (a skeleton's wings no longer bear it),
    // unless the base creature has the quality in data GUID 1 (it flew by magic). Applied, data
    // GUID 2 keeps the speed and its manoeuvrability.
    static constexpr int kEffectSpeedLost = 32;
    // Data 1 added to the creature's level adjustment; data 2 the animal form's kind it holds for
    // (-1: any).
    static constexpr int kEffectLevelAdjustment = 33;
    // Animal form kinds.
    static constexpr int kAfflicted = 1;
    static constexpr int kNatural = 2;

    DTemplateEffectInfo() = default;
    DTemplateEffectInfo(const DTemplateEffectInfo&) = default;
    DTemplateEffectInfo& operator=(const DTemplateEffectInfo&) = default;
    ~DTemplateEffectInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return -1; }
    QUuid GetPrimaryKeyGuid() const override { return mEffectGuid; }

    void SetEffectGuid(const QUuid& guid) { mEffectGuid = guid; }
    QUuid GetTemplateGuid() const { return mTemplateGuid; }
    void SetTemplateGuid(const QUuid& guid) { mTemplateGuid = guid; }
    int GetEffectType() const { return mEffectType; }
    void SetEffectType(int type) { mEffectType = type; }
    QUuid GetDataGuid1() const { return mDataGuid1; }
    void SetDataGuid1(const QUuid& guid) { mDataGuid1 = guid; }
    QUuid GetDataGuid2() const { return mDataGuid2; }
    void SetDataGuid2(const QUuid& guid) { mDataGuid2 = guid; }
    int GetHitDiceMin() const { return mHitDiceMin; }
    void SetHitDiceMin(int hitDice) { mHitDiceMin = hitDice; }
    int GetHitDiceMax() const { return mHitDiceMax; }
    void SetHitDiceMax(int hitDice) { mHitDiceMax = hitDice; }
    int GetData1() const { return mData1; }
    void SetData1(int data) { mData1 = data; }
    int GetData2() const { return mData2; }
    void SetData2(int data) { mData2 = data; }

    // The hit-dice range as text: "Always", "5+", "3", "1-4"; a natural attack adds its size.
    FCString GetHitDieDescription() const;
    // The effect in words, with the names of the records it refers to; a missing record shows
    // its GUID or number instead.
    FCString GetDescription() const;

protected:
    QUuid mEffectGuid;
    QUuid mTemplateGuid;
    int mEffectType = 0;
    QUuid mDataGuid1;
    QUuid mDataGuid2;
    int mHitDiceMin = 0;
    int mHitDiceMax = kNoHitDiceLimit;
    int mData1 = -1;
    int mData2 = -1;
};
