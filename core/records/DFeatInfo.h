#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QUuid>

// Kind of a feat: the "[types Feat]" id of its row. Item creation and metamagic feats need
// spell casting.
enum DFeatType : int {
    kFeatTypeGeneral = 0,
    kFeatTypeItemCreation = 1,
    kFeatTypeMetamagic = 2,
    kFeatTypeEpic = 3,
    kFeatTypePsionic = 4,
    kFeatTypeMetapsionic = 5,
    kFeatTypeDivine = 6,
    kFeatTypeWildTalent = 7,
    kFeatTypeSpecial = 8
};

// One feat: a row of "[info Feat]".
class VALTOR_CORE_EXPORT DFeatInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DFeatInfo)

public:
    // Stack types ("[types Feat Stacking]").
    static constexpr int kStackOnce = 0;
    static constexpr int kStackMultiple = 1;
    static constexpr int kStackMultipleWithoutTarget = 2;
    // Target types ("[types Feat Targets]"): what a feat taken more than once is aimed at.
    static constexpr int kTargetNone = 0;
    static constexpr int kTargetWeapon = 1;
    static constexpr int kTargetSkill = 2;
    static constexpr int kTargetSchool = 3;
    static constexpr int kTargetLanguages = 4;
    static constexpr int kTargetDomain = 5;
    static constexpr int kTargetDiscipline = 6;
    static constexpr int kTargetSpell = 7;
    static constexpr int kTargetFeat = 8;
    // A caster class and a spell level of it: any level, a level with known spells.
    static constexpr int kTargetSpellLevel = 9;
    static constexpr int kTargetKnownSpellLevel = 10;
    static constexpr int kTargetEnergy = 11;
    static constexpr int kTargetItemKind = 12;
    static constexpr int kTargetCasterClass = 13;

    DFeatInfo() = default;
    DFeatInfo(const DFeatInfo&) = default;
    DFeatInfo& operator=(const DFeatInfo&) = default;
    ~DFeatInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    // Reads the current row of a "SELECT *" on "[info Feat]"; the short name and the race
    // requirement keep their values.
    void SetData(odbc::ResultSet* row) override;
    // Feats have no integer key: an integer-keyed map drops them.
    int GetPrimaryKey() const override { return -1; }
    QUuid GetPrimaryKeyGuid() const override { return mFeatGuid; }

    QUuid GetFeatGuid() const { return mFeatGuid; }
    void SetFeatGuid(const QUuid& guid) { mFeatGuid = guid; }
    const FCString& GetFeatName() const { return mName; }
    void SetFeatName(const FCString& name) { mName = name; }
    // The short name, or the name when there is none.
    const FCString& GetFeatShortName() const { return mShortName.isEmpty() ? mName : mShortName; }
    DFeatType GetFeatType() const { return mFeatType; }
    void SetFeatType(DFeatType type) { mFeatType = type; }
    int GetFeatStackType() const { return mStackType; }
    void SetFeatStackType(int type) { mStackType = type; }
    int GetFeatTargetType() const { return mTargetType; }
    void SetFeatTargetType(int type) { mTargetType = type; }
    bool HasRaceRequirement() const { return mRaceRequirement; }
    void SetHasRaceRequirement(bool has) { mRaceRequirement = has; }

private:
    QUuid mFeatGuid;
    FCString mName;
    FCString mShortName;
    DFeatType mFeatType = kFeatTypeGeneral;
    int mStackType = kStackOnce;
    int mTargetType = 0;
    bool mRaceRequirement = false;
};
