#pragma once

#include "core/core_export.h"
#include "System/DInfo.h"
#include "System/FCString.h"

#include <QString>
#include <QUuid>

// The group of a class feature: the "Group" column of "[info Features]".
using DFeatureGroupType = int;
// The kind of a class feature: the "Type" column of "[info Features]".
using DFeatureType = int;

// One class feature: a row of "[info Features]".
class VALTOR_CORE_EXPORT DFeatureInfo : public DInfo
{
    FC_DECLARE_DYNAMIC(DFeatureInfo)

public:
    // Kinds whose description adds the chosen data.
    static constexpr DFeatureType kFeatureAbilityBonus = 3;
    static constexpr DFeatureType kFeatureWeapon = 4;
    static constexpr DFeatureType kFeatureFavoredEnemy = 5;
    static constexpr DFeatureType kFeatureBonusFeats = 18;
    static constexpr DFeatureType kFeatureSize = 28;

    DFeatureInfo() = default;
    DFeatureInfo(const DFeatureInfo&) = default;
    DFeatureInfo& operator=(const DFeatureInfo&) = default;
    ~DFeatureInfo() override;

    FCObject* Clone() const override;
    using DInfo::SetData;
    void SetData(odbc::ResultSet* row) override;
    int GetPrimaryKey() const override { return -1; }
    QUuid GetPrimaryKeyGuid() const override { return mFeatureGuid; }

    QUuid GetFeatureGuid() const { return mFeatureGuid; }
    void SetFeatureGuid(const QUuid& guid) { mFeatureGuid = guid; }
    const FCString& GetFeatureName() const { return mName; }
    DFeatureGroupType GetFeatureGroup() const { return mGroup; }
    DFeatureType GetFeatureType() const { return mType; }
    // The numbers of this feature from several classes add up (sneak attack dice).
    bool GetStacks() const { return mStacks; }
    // The feature a class gains in this one's place when another class already gave this one;
    // null for none.
    QUuid GetSecondClassFeature() const { return mSecondClassFeature; }

    // What the feature amounts to for a character ("{1+level/5}/day, {+Cha}/{+level}"): empty
    // for most features.
    const QString& GetUses() const { return mUses; }
    void SetUses(const QString& uses) { mUses = uses; }

    // The feature's text for the data a character chose: a number in the data's first four
    // bytes (-1 none) or, for a weapon feature, the weapon's GUID.
    FCString GetDescription(const QUuid& data) const;

    // What the numbers of a feature's uses are figured from: the level in the feature's class,
    // the character's hit dice (his character level), his size id and his six ability modifiers
    // (Str, Dex, Con, Int, Wis, Cha).
    struct UsesValues
    {
        int level = 0;
        int hitDice = 0;
        int size = 0;
        int modifiers[6] = {};
    };

    // The uses with each number in braces figured: whole numbers, "level", "HD", "other" (the hit
    // dice beyond the level), "size", the abilities' short names, "+ - * /" (* and / first, then
    // from left to right) and parentheses; "{+...}" shows the sign, any other number never goes
    // below 0. A brace that does not read as such stays as written. Uses of several forms
    // ("level>=10:magic, lawful|magic") show the first whose conditions hold: comparisons of a
    // word with a number ("level>=16", "size<4"), joined by commas; a form without conditions
    // always holds, and none that holds shows nothing.
    static QString FigureUses(const QString& uses, const UsesValues& values);

private:
    QUuid mFeatureGuid;
    FCString mName;
    DFeatureGroupType mGroup = 0;
    DFeatureType mType = 0;
    bool mStacks = false;
    QUuid mSecondClassFeature;
    QString mUses;
};
