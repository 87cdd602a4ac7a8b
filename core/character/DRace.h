#pragma once

#include "core/core_export.h"
#include "core/character/DCharRaceBase.h"
#include "core/character/DDieData.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DRaceAdvance.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "System/FCContainers.h"
#include "System/FCString.h"
#include "core/records/DArmorClassBonus.h"
#include "core/records/DRulesTypes.h"
#include "core/records/DSpell.h"
#include "core/records/DTargetData.h"

#include <QUuid>

// Size statistics of a race, in feet.
enum DRaceSizeStatType : int { kRaceFaceWidth = 0, kRaceFaceLength = 1, kRaceReach = 2, kRaceSizeStatCount = 3 };

// The kinds of treasure a creature carries.
enum DRaceTreasureType : int { kRaceTreasureCoins = 0, kRaceTreasureGoods = 1, kRaceTreasureItems = 2, kRaceTreasureCount = 3 };

// Age categories; the race's thresholds are the ages at which each begins.
enum DAgeType : int { kAgeAdult = 0, kAgeMiddle = 1, kAgeOld = 2, kAgeVenerable = 3, kAgeTypeCount = 4 };

// A race or a kind of monster, and the document of a .rac file: size, creature type and hit
// dice, racial scores and saves, languages, advancement, treasure, special attacks and
// qualities, ages, heights and weights, texts, and what it shares with characters.
// Saves are indexed 0 Fortitude, 1 Reflex, 2 Will; genders by their "[types Gender]" id (0 to 2).
class VALTOR_CORE_EXPORT DRace : public DCharRaceBase
{
    FC_DECLARE_DYNAMIC(DRace)

public:
    static constexpr int kMagicNumber = 0x01010101;
    static constexpr int kSaveCount = 3;
    static constexpr int kGenderCount = 3;
    static constexpr int kRaceTextCount = 7;
    // What a companion restriction (its target short) asks of the master: an alignment (extra
    // data), a class level (extra data) or a feat (sub GUID).
    enum CompanionRestrictionKind : int { kRestrictAlignment = 0, kRestrictClassLevel = 1, kRestrictFeat = 2 };
    // Race flags the rules engine reads: armour proficiencies and shield proficiency.
    static constexpr unsigned kFlagArmorLight = 0x800000;
    static constexpr unsigned kFlagArmorMedium = 0x1000000;
    static constexpr unsigned kFlagArmorHeavy = 0x2000000;
    static constexpr unsigned kFlagShield = 0x4000000;

    DRace();
    // The shared part and only the header fields that the race editor's header dialog edits:
    // size, size direction, race class, hit dice, sub-types, level adjustment, favoured class
    // and school, advance class and the companion restrictions (the same objects, retained).
    DRace(const DRace& other);
    DRace& operator=(const DRace&) = delete;
    ~DRace() override;

    void Serialize(FCArchive& archive) override;

    // The race in the file, holding one reference, or null when the file cannot be read or
    // holds no race. A header-only read fills only the fields up to the category. The name
    // becomes the file's base name.
    static DRace* CreateFromFile(const FCString& path, bool headerOnly);
    // Writes the race through a temporary file that replaces the old one only when complete;
    // false, with the old file and the name as they were, when anything failed.
    bool SaveToFile(const FCString& path);

    // Header.
    const FCString& GetRaceName() const { return mRaceName; }
    void SetRaceName(const FCString& name) { mRaceName = name; }
    int GetSizeId() const { return mSizeId; }
    void SetSizeId(int sizeId) { mSizeId = sizeId; }
    const QUuid& GetRaceClassGuid() const { return mRaceClassGuid; }
    void SetRaceClassGuid(const QUuid& guid) { mRaceClassGuid = guid; }
    FCArray<int>& GetSubTypeArray() { return mSubTypes; }
    void AddSubType(int subType) { mSubTypes.Add(subType); }
    void RemoveSubType(int subType) { mSubTypes.Remove(subType); }
    void RemoveAllSubTypes() { mSubTypes.RemoveAll(); }
    bool HasSubType(int subType) const { return mSubTypes.Find(subType) >= 0; }
    int GetRaceCategoryId() const { return mRaceCategoryId; }
    void SetRaceCategoryId(int id) { mRaceCategoryId = id; }
    int GetRaceFamilyId() const { return mRaceFamilyId; }
    void SetRaceFamilyId(int id) { mRaceFamilyId = id; }
    int GetSizeDirectionId() const { return mSizeDirectionId; }
    void SetSizeDirectionId(int id) { mSizeDirectionId = id; }
    float GetHitDieCount() const { return mHitDieCount; }
    void SetHitDieCount(float count) { mHitDieCount = count; }
    float GetMaxHitDieCount() const { return mMaxHitDieCount; }
    void SetMaxHitDieCount(float count) { mMaxHitDieCount = count; }
    unsigned GetRaceFlags() const { return mRaceFlags; }
    void AddRaceFlag(unsigned flags) { mRaceFlags |= flags; }
    void RemoveRaceFlag(unsigned flags) { mRaceFlags &= ~flags; }
    bool HasRaceFlag(unsigned flags) const { return (mRaceFlags & flags) != 0; }
    float GetChallengeRating() const { return mChallengeRating; }
    void SetChallengeRating(float rating) { mChallengeRating = rating; }
    FCArray<int>& GetRoleArray() { return mRoles; }
    void AddRole(int role) { mRoles.Add(role); }
    void RemoveRole(int role) { mRoles.Remove(role); }
    void RemoveAllRoles() { mRoles.RemoveAll(); }
    bool HasRole(int role) const { return mRoles.Find(role) >= 0; }

    // Abilities; an index outside 0 to 5 reads false or 0 and writes nothing.
    bool GetNoAbility(int ability) const { return ValidAbility(ability) && mNoAbility[ability]; }
    void SetNoAbility(int ability, bool none);
    int GetAbility(int ability) const { return ValidAbility(ability) ? mAbility[ability] : 0; }
    void SetAbility(int ability, int score);
    // The racial adjustment of the score: 13 and 12 give +2, 11 and 10 give 0, 9 and 8 give -2.
    int GetAbilityMod(int ability) const;

    // Saves; an index outside 0 to 2 reads 0 or false and writes nothing.
    int GetSaveBonus(int save) const { return ValidSave(save) ? mSaveBonus[save] : 0; }
    void SetSaveBonus(int save, int bonus);
    bool GetHasGoodSaves(int save) const { return ValidSave(save) && mGoodSaves[save]; }
    void SetHasGoodSaves(int save, bool good);

    // Skill and feat points.
    int GetBaseSkillPoints() const { return mBaseSkillPoints; }
    void SetBaseSkillPoints(int points) { mBaseSkillPoints = points; }
    int GetExtraSkillPointsFirstLevel() const { return mExtraSkillPointsFirstLevel; }
    void SetExtraSkillPointsFirstLevel(int points) { mExtraSkillPointsFirstLevel = points; }
    int GetExtraSkillPointsPerLevel() const { return mExtraSkillPointsPerLevel; }
    void SetExtraSkillPointsPerLevel(int points) { mExtraSkillPointsPerLevel = points; }
    int GetExtraFeatPointsFirstLevel() const { return mExtraFeatPointsFirstLevel; }
    void SetExtraFeatPointsFirstLevel(int points) { mExtraFeatPointsFirstLevel = points; }
    int GetExtraFeatPointsPerLevel() const { return mExtraFeatPointsPerLevel; }
    void SetExtraFeatPointsPerLevel(int points) { mExtraFeatPointsPerLevel = points; }

    // Bonus languages the race may learn.
    FCArray<QUuid>& GetAvailableLanguageArray() { return mAvailableLanguages; }
    void AddAvailableLanguage(const QUuid& language) { mAvailableLanguages.Add(language); }
    void RemoveAvailableLanguage(const QUuid& language) { mAvailableLanguages.Remove(language); }
    void RemoveAllAvailableLanguages() { mAvailableLanguages.RemoveAll(); }
    bool HasAvailableLanguage(const QUuid& language) const { return mAvailableLanguages.Find(language) >= 0; }

    // Monster advancement. A row added with a higher top raises the maximum hit dice; removing
    // the last row lowers it to the new last row's top (0 without rows).
    FCPointerArray<DRaceAdvance>& GetAdvanceArray() { return mAdvances; }
    void AddAdvance(DRaceAdvance* row);
    void RemoveAdvance(int index);
    void RemoveAllAdvances();
    // The size of the first row that covers the hit dice, else the race's own size.
    int GetSizeForHitDie(float hitDice) const;

    FCArray<int>& GetClimateArray() { return mClimates; }
    void AddClimate(int climate) { mClimates.Add(climate); }
    void RemoveClimate(int climate) { mClimates.Remove(climate); }
    void RemoveAllClimates() { mClimates.RemoveAll(); }
    bool HasClimate(int climate) const { return mClimates.Find(climate) >= 0; }

    int GetAlignmentModId() const { return mAlignmentModId; }
    void SetAlignmentModId(int id) { mAlignmentModId = id; }
    int GetAlignmentId() const { return mAlignmentId; }
    void SetAlignmentId(int id) { mAlignmentId = id; }

    // Face width, face length and reach; another index reads 0 and writes nothing.
    float GetRaceSizeStat(int stat) const { return stat >= 0 && stat < kRaceSizeStatCount ? mSizeStats[stat] : 0.0f; }
    void SetRaceSizeStat(int stat, float value);

    // Treasure per kind: an amount ("[types Creature Treasure]"; 1 is none) and a number.
    int GetTreasureType(int kind) const { return ValidTreasure(kind) ? mTreasureType[kind] : 1; }
    void SetTreasureType(int kind, int type);
    int GetTreasureData(int kind) const { return ValidTreasure(kind) ? mTreasureData[kind] : 0; }
    void SetTreasureData(int kind, int data);
    // Any amount other than none.
    bool HasTreasure() const;

    // Special attacks (held with a reference each).
    FCPointerArray<DSpecialAttack>& GetSpecialAttackArray() { return mSpecialAttacks; }
    void AddSpecialAttack(DSpecialAttack* attack);
    void RemoveSpecialAttack(DSpecialAttack* attack) { mSpecialAttacks.Remove(attack); }
    void RemoveAllSpecialAttacks() { mSpecialAttacks.RemoveAll(); }
    // The first attack of that kind, or null.
    DSpecialAttack* GetSpecialAttack(const QUuid& kind) const;
    bool HasSpecialAttack(const QUuid& kind) const { return GetSpecialAttack(kind) != nullptr; }

    // Special qualities.
    FCPointerArray<DSpecialQuality>& GetSpecialQualityArray() { return mSpecialQualities; }
    // A new quality of that kind and those numbers, held by the race.
    DSpecialQuality* AddSpecialQuality(const QUuid& kind, int param1, int param2, int param3);
    // The first quality of that kind, if any.
    void RemoveSpecialQuality(const QUuid& kind);
    void RemoveAllSpecialQualities() { mSpecialQualities.RemoveAll(); }
    DSpecialQuality* GetSpecialQuality(const QUuid& kind) const;
    bool HasRacialSpecialQuality(const QUuid& kind) const { return GetSpecialQuality(kind) != nullptr; }

    // Free-text features.
    FCArray<FCString>& GetRaceFeatureArray() { return mRaceFeatures; }
    // The index of the new feature.
    int AddRaceFeature(const FCString& text);
    void RemoveRaceFeature(const FCString& text) { mRaceFeatures.Remove(text); }
    void RemoveAllRaceFeatures() { mRaceFeatures.RemoveAll(); }

    // Ages, heights and weights.
    int GetStartAge(int age) const { return age >= 0 && age < kAgeTypeCount ? mStartAge[age] : 0; }
    void SetStartAge(int age, int years);
    // Makes the four thresholds ascending.
    void AdjustAges();
    // The last category whose threshold (plus, when raised, half the most the maximum-age
    // dice can roll) the age reaches; 0 when it reaches none.
    int GetAgeType(int age, bool raised) const;
    int GetStartHeight(int gender) const { return ValidGender(gender) ? mStartHeight[gender] : 0; }
    void SetStartHeight(int gender, int height);
    int GetStartWeight(int gender) const { return ValidGender(gender) ? mStartWeight[gender] : 0; }
    void SetStartWeight(int gender, int weight);
    const DDieData& GetMaxAgeMod() const { return mMaxAgeMod; }
    void SetMaxAgeMod(int count, DDieType type) { mMaxAgeMod.Set(count, type); }
    DDieData GetHeightMod(int gender) const { return ValidGender(gender) ? mHeightMod[gender] : DDieData(); }
    void SetHeightMod(int gender, int count, DDieType type);
    DDieData GetWeightMod(int gender) const { return ValidGender(gender) ? mWeightMod[gender] : DDieData(); }
    void SetWeightMod(int gender, int count, DDieType type);
    // Takes the other race's ages, heights and weights, with their dice.
    void CopyAgesAndBody(const DRace& other);

    // What a master gains with this creature as familiar (held with a reference each).
    FCPointerArray<DFamiliarBonus>& GetFamiliarBonusArray() { return mFamiliarBonuses; }
    // The index of the new bonus.
    int AddFamiliarBonus(DFamiliarBonus* bonus);
    void RemoveFamiliarBonus(int index) { mFamiliarBonuses.RemoveAt(index); }
    void RemoveAllFamiliarBonuses() { mFamiliarBonuses.RemoveAll(); }

    FCArray<QUuid>& GetWeaponProfArray() { return mWeaponProfs; }
    void AddWeaponProf(const QUuid& weapon) { mWeaponProfs.Add(weapon); }
    void RemoveWeaponProf(const QUuid& weapon) { mWeaponProfs.Remove(weapon); }
    void RemoveAllWeaponProfs() { mWeaponProfs.RemoveAll(); }
    bool HasWeaponProf(const QUuid& weapon) const { return mWeaponProfs.Find(weapon) >= 0; }

    FCArray<QUuid>& GetAvailableGodArray() { return mAvailableGods; }
    void AddAvailableGod(const QUuid& god) { mAvailableGods.Add(god); }
    void RemoveAvailableGod(const QUuid& god) { mAvailableGods.Remove(god); }
    void RemoveAllAvailableGods() { mAvailableGods.RemoveAll(); }
    bool HasAvailableGod(const QUuid& god) const { return mAvailableGods.Find(god) >= 0; }

    // Texts 0 description, 1 combat, 2 special attacks, 3 special qualities, 4 society,
    // 5 characters, 6 misc; another index reads text 0 and writes nothing.
    const FCString& GetRaceText(int index) const;
    void SetRaceText(int index, const FCString& text);
    bool hasRaceText(int index) const;

    int GetLevelAdjustment() const { return mLevelAdjustment; }
    void SetLevelAdjustment(int adjustment) { mLevelAdjustment = adjustment; }
    // Hit dice plus level adjustment, truncated.
    int GetEffectiveCharacterLevel() const;
    // The level adjustment that gives this effective character level.
    void SetEffectiveCharacterLevel(int level);

    const QUuid& GetFavoredClass() const { return mFavoredClass; }
    void SetFavoredClass(const QUuid& guid) { mFavoredClass = guid; }
    const QUuid& GetFavoredClassSchool() const { return mFavoredClassSchool; }
    void SetFavoredClassSchool(const QUuid& guid) { mFavoredClassSchool = guid; }

    // Armour-class bonuses, at most one per bonus type (held with a reference each).
    FCPointerArray<DArmorClassBonus>& GetArmorClassBonusArray() { return mArmorClassBonuses; }
    int GetArmorClassBonusCount() const { return mArmorClassBonuses.GetSize(); }
    // Replaces the bonus of the same type; a value of 0 only removes it.
    void AddArmorClassBonus(DArmorClassBonus* bonus);
    void RemoveArmorClassBonus(int bonusType);
    void RemoveAllACBonus() { mArmorClassBonuses.RemoveAll(); }
    DArmorClassBonus* GetArmorClassBonusOfType(int bonusType) const;
    // The natural-armour bonus (type 12); 0 clears it.
    void SetNaturalAC(int value);
    int GetNaturalAC() const;

    const QUuid& GetAdvanceClass() const { return mAdvanceClass; }
    void SetAdvanceClass(const QUuid& guid) { mAdvanceClass = guid; }

    // Which creatures may be companions (held with a reference each). Adding a restriction
    // with the target, kind and sub-target of one held only updates that one's number.
    FCPointerArray<DTargetData>& GetCompanionRestrictionArray() { return mCompanionRestrictions; }
    void AddCompanionRestriction(DTargetData* target);
    void RemoveCompanionRestriction(int index) { mCompanionRestrictions.RemoveAt(index); }
    void RemoveAllCompanionRestrictions() { mCompanionRestrictions.RemoveAll(); }

    // The race's name from a path: the file name without folder, up to its first dot.
    static FCString BaseNameFromPath(const FCString& path);

private:
    static bool ValidAbility(int ability) { return ability >= 0 && ability < kAbilityCount; }
    static bool ValidSave(int save) { return save >= 0 && save < kSaveCount; }
    static bool ValidGender(int gender) { return gender >= 0 && gender < kGenderCount; }
    static bool ValidTreasure(int kind) { return kind >= 0 && kind < kRaceTreasureCount; }

    // Old race files kept special qualities by number.
    void ConvertAndAddSpecialQuality(int oldId);
    // Old race files named the companion kinds in race flags 0x1 to 0x20.
    static void FixCompanionInfo(DRace* race);
    // Each pointer array holds a reference to each of its objects, whatever mode a file named.
    void HoldObjects();
    void RemoveDuplicateCompanions();

    FCString mRaceName;
    int mSizeId = 1;
    QUuid mRaceClassGuid;
    FCArray<int> mSubTypes;
    int mRaceCategoryId = 0;
    int mRaceFamilyId = 0;
    int mSizeDirectionId = 0;
    float mHitDieCount = 0.0f;
    float mMaxHitDieCount = 0.0f;
    bool mNoAbility[kAbilityCount] = {};
    int mAbility[kAbilityCount] = {};
    int mSaveBonus[kSaveCount] = {};
    bool mGoodSaves[kSaveCount] = {};
    int mBaseSkillPoints = 0;
    int mExtraSkillPointsFirstLevel = 0;
    int mExtraSkillPointsPerLevel = 0;
    int mExtraFeatPointsFirstLevel = 0;
    int mExtraFeatPointsPerLevel = 0;
    FCArray<QUuid> mAvailableLanguages;
    FCPointerArray<DRaceAdvance> mAdvances{kFCCounting};
    FCArray<int> mClimates;
    FCArray<int> mRoles;
    float mChallengeRating = 1.0f;
    int mAlignmentModId = 0;
    int mAlignmentId = 9;
    float mSizeStats[kRaceSizeStatCount] = {};
    int mTreasureType[kRaceTreasureCount] = {1, 1, 1};
    int mTreasureData[kRaceTreasureCount] = {};
    FCPointerArray<DSpecialAttack> mSpecialAttacks{kFCCounting};
    FCPointerArray<DSpecialQuality> mSpecialQualities{kFCCounting};
    FCArray<FCString> mRaceFeatures;
    int mStartAge[kAgeTypeCount] = {};
    int mStartHeight[kGenderCount] = {};
    int mStartWeight[kGenderCount] = {};
    DDieData mMaxAgeMod;
    DDieData mHeightMod[kGenderCount];
    DDieData mWeightMod[kGenderCount];
    FCPointerArray<DFamiliarBonus> mFamiliarBonuses{kFCCounting};
    FCArray<QUuid> mWeaponProfs;
    FCArray<QUuid> mAvailableGods;
    unsigned mRaceFlags = 0;
    FCString mRaceTexts[kRaceTextCount];
    int mLevelAdjustment = 0;
    QUuid mFavoredClass;
    QUuid mFavoredClassSchool;
    FCPointerArray<DArmorClassBonus> mArmorClassBonuses{kFCCounting};
    QUuid mAdvanceClass;
    FCPointerArray<DTargetData> mCompanionRestrictions{kFCCounting};
    // The object version of the last load, for the repairs that follow it.
    int mLoadedVersion = 0;
};
