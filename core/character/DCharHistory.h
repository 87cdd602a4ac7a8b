#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>

// One level-up step of a character: the class taken, how many levels it added, what it gave
// and its hit-die rolls.
class VALTOR_CORE_EXPORT DCharHistory : public FCObject
{
    FC_DECLARE_DYNAMIC(DCharHistory)

public:
    // History flags.
    static constexpr unsigned kFlagExClass = 1;
    // Racial (monster) hit dice.
    static constexpr unsigned kFlagRacialHitDice = 2;
    // Applied to the class list.
    static constexpr unsigned kFlagApplied = 4;
    // No saving-throw progression for a class of class type 6.
    static constexpr unsigned kFlagNoSaveProgression = 512;
    // Hit dice of a template's animal form (a lycanthrope's), which go with the template.
    static constexpr unsigned kFlagAnimalForm = 0x10000;

    DCharHistory() = default;
    DCharHistory(const QUuid& classGuid, float level) : mClassGuid(classGuid), mLevel(level) {}
    DCharHistory(const DCharHistory& other) = default;
    DCharHistory& operator=(const DCharHistory& other) = default;
    ~DCharHistory() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    QUuid GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& classGuid) { mClassGuid = classGuid; }
    float GetLevel() const { return mLevel; }
    void SetLevel(float level) { mLevel = level; }

    unsigned GetHistoryFlags() const { return mHistoryFlags; }
    void AddHistoryFlag(unsigned flags) { mHistoryFlags |= flags; }
    void RemoveHistoryFlag(unsigned flags) { mHistoryFlags &= ~flags; }
    bool HasHistoryFlag(unsigned flags) const { return (mHistoryFlags & flags) != 0; }
    bool GetIsExClass() const { return HasHistoryFlag(kFlagExClass); }
    void SetIsExClass(bool exClass);

    int GetSpecialClassCount() const { return mSpecialClasses.GetSize(); }
    QUuid GetSpecialClassGuid(int index) const { return mSpecialClasses.GetAt(index); }
    void AddSpecialClass(const QUuid& classGuid) { mSpecialClasses.Add(classGuid); }

    // -1: none.
    int GetCustomData() const { return mCustomData; }
    void SetCustomData(int data) { mCustomData = data; }
    int getHitpoints() const { return mHitPoints; }
    void setHitpoints(int hitPoints) { mHitPoints = hitPoints; }
    int getSkillpoints() const { return mSkillPoints; }
    void setSkillpoints(int skillPoints) { mSkillPoints = skillPoints; }

    void AddRoll(int roll) { mRolls.Add(roll); }
    void ClearAllRolls() { mRolls.RemoveAll(); }
    // 0 outside the rolls.
    int GetRoll(int index) const { return mRolls.GetAt(index); }
    // Ignored outside the rolls.
    void SetRoll(int index, int value);
    int GetRollCount() const { return mRolls.GetSize(); }

    // "Ex-" for an ex-class step, the class's name, then the short names of the further
    // classes in brackets.
    FCString GetClassDescription() const;

private:
    QUuid mClassGuid;
    float mLevel = 0.0f;
    unsigned mHistoryFlags = 0;
    FCArray<QUuid> mSpecialClasses;
    int mCustomData = -1;
    int mHitPoints = 0;
    int mSkillPoints = 0;
    FCArray<int> mRolls;
};
