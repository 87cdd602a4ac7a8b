#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// Kind of a class: the "[lookup Creature Class Type]" id of its row.
enum DCreatureClassType : int {
    kClassTypeNone = 0,
    kClassTypePlayer = 1,
    kClassTypeRacial = 2,
    kClassTypeNPC = 3,
    kClassTypePrestige = 4,
    kClassTypeAdvance = 6
};

// Kind of animal a class brings: the "[types Companion]" id.
enum DAnimalType : int {
    kAnimalFamiliar = 0,
    kAnimalSpecialMount = 1,
    kAnimalCompanion = 2,
    kAnimalAnimalCompanion = 3,
    kAnimalFiendishServant = 4
};

// One character class: a row of "[info Class]". The records live in the class map of Class.
class VALTOR_CORE_EXPORT DClassInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DClassInfo)

public:
    // Info flags.
    static constexpr unsigned kPreparesSpells = 1;
    static constexpr unsigned kKnowsSpells = 2;

    DClassInfo() = default;
    DClassInfo(const DClassInfo&) = default;
    DClassInfo& operator=(const DClassInfo&) = default;
    ~DClassInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    // Reads the current row of a "SELECT *" on "[info Class]".
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return mClassId; }
    QUuid GetPrimaryKeyGuid() const override { return mClassGuid; }

    int GetClassId() const { return mClassId; }
    void SetClassId(int id) { mClassId = id; }
    QUuid GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& guid) { mClassGuid = guid; }
    const FCString& GetClassFullName() const { return mFullName; }
    void SetClassFullName(const FCString& name) { mFullName = name; }
    const FCString& GetClassShortName() const { return mShortName; }
    void SetClassShortName(const FCString& name) { mShortName = name; }
    DCreatureClassType GetClassType() const { return mClassType; }
    int GetHitDieId() const { return mHitDieId; }
    int GetAgeCategory() const { return mAgeCategory; }
    // 0 Fortitude, 1 Reflex, 2 Will.
    bool GetHasHighSaves(int save) const { return mHighSaves[save]; }
    float GetBaseAttackMultiplier() const { return mBaseAttackMultiplier; }
    int GetSkillPointsPerLevel() const { return mSkillPointsPerLevel; }
    int GetBonusFeatPoints() const { return mBonusFeatPoints; }
    int GetLevelsForBonusFeatPoint() const { return mLevelsForBonusFeatPoint; }
    int GetNumClassSkills() const { return mClassSkillCount; }
    int GetMaxExclusiveClassSkills() const { return mMaxExclusiveClassSkills; }
    // 0 number of dice, 1 die id, 2 multiplier.
    int GetStartGoldData(int index) const { return mStartGoldData[index]; }
    int GetSpellCasterType() const { return mSpellCasterType; }
    bool GetIsSpellCaster() const { return mSpellCasterType != 0; }
    int GetMinSpellCasterLevel() const { return mMinSpellCasterLevel; }
    float GetSpellCasterLevelMultiplier() const { return mSpellCasterLevelMultiplier; }
    int GetLevelForAnimal() const { return mLevelForAnimal; }
    DAnimalType GetAnimalType() const { return mAnimalType; }
    // 0 simple weapons, 1 martial weapons, 2 light, 3 medium, 4 heavy armour, 5 shields.
    bool GetIsProficient(int index) const { return mProficiencies[index]; }
    int GetSpellBonusAbilityId() const { return mSpellBonusAbilityId; }
    void AddInfoFlag(unsigned flags) { mInfoFlags |= flags; }
    bool HasInfoFlag(unsigned flags) const { return (mInfoFlags & flags) != 0; }
    int GetMaxLevel() const { return mMaxLevel; }
    int GetMaxEpicLevel() const { return mMaxEpicLevel; }

    // Whether the class grants bonus feats: by its bonus feat points, or by a class feature
    // of the bonus-feat kind in a loaded source set. False on a database error.
    bool HasBonusFeats() const;

private:
    int mClassId = -1;
    QUuid mClassGuid;
    FCString mFullName;
    FCString mShortName;
    DCreatureClassType mClassType = kClassTypeNone;
    int mHitDieId = 0;
    int mAgeCategory = 0;
    bool mHighSaves[3] = {};
    float mBaseAttackMultiplier = 0;
    int mSkillPointsPerLevel = 0;
    int mBonusFeatPoints = 0;
    int mLevelsForBonusFeatPoint = 0;
    int mClassSkillCount = 0;
    int mMaxExclusiveClassSkills = 0;
    int mStartGoldData[3] = {};
    int mSpellCasterType = 0;
    int mMinSpellCasterLevel = 0;
    float mSpellCasterLevelMultiplier = 0;
    int mLevelForAnimal = 0;
    DAnimalType mAnimalType = kAnimalFamiliar;
    bool mProficiencies[6] = {};
    int mSpellBonusAbilityId = 0;
    unsigned mInfoFlags = 0;
    int mMaxLevel = 0;
    int mMaxEpicLevel = 0;
};
