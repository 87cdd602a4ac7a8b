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
    // Feature kinds (the Type column): what a feature does to the character when it is gained,
    // and what its class-feature row stores (Data, DataGuid, Var1, Var2). Kinds without a name
    // (15, 19 and any above 38) do nothing by themselves, as kFeaturePlain.
    // Nothing by itself; its name may show the character's variables Var1 and Var2.
    static constexpr DFeatureType kFeaturePlain = 0;
    // A feat granted by the class: DataGuid the feat.
    static constexpr DFeatureType kFeatureFeat = 1;
    // One feat point to spend.
    static constexpr DFeatureType kFeatureFeatPoint = 2;
    // Shown with "(3 + Intelligence modifier)".
    static constexpr DFeatureType kFeatureAbilityBonus = 3;
    // A weapon proficiency: DataGuid the weapon.
    static constexpr DFeatureType kFeatureWeapon = 4;
    // A favoured enemy: Data the "[info Ranger Favored Enemy]" id.
    static constexpr DFeatureType kFeatureFavoredEnemy = 5;
    // Nothing by itself, and nothing to choose on the class page.
    static constexpr DFeatureType kFeatureNoParameter = 6;
    // The positive Charisma modifier is added to every saving throw.
    static constexpr DFeatureType kFeatureCharismaToSaves = 7;
    // One more language to learn.
    static constexpr DFeatureType kFeatureLanguagePoint = 8;
    // Data hit points.
    static constexpr DFeatureType kFeatureHitPoints = 9;
    // Data added to a saving throw: Fortitude, Reflex, Will in this order.
    static constexpr DFeatureType kFeatureFortitude = 10;
    static constexpr DFeatureType kFeatureReflex = 11;
    static constexpr DFeatureType kFeatureWill = 12;
    // Data added to attacks.
    static constexpr DFeatureType kFeatureAttackBonus = 13;
    // Data added to armour class.
    static constexpr DFeatureType kFeatureArmorClass = 14;
    // A language learned: DataGuid the language.
    static constexpr DFeatureType kFeatureLanguage = 16;
    // Domains: DataGuid a domain, or null and Data the number of domains to choose.
    static constexpr DFeatureType kFeatureDomains = 17;
    // Bonus feats: Data feat points from the class's bonus-feat list.
    static constexpr DFeatureType kFeatureBonusFeats = 18;
    // Data added to an ability: Strength, Dexterity, Constitution, Intelligence, Wisdom,
    // Charisma in this order (kFeatureStrength + the ability).
    static constexpr DFeatureType kFeatureStrength = 20;
    static constexpr DFeatureType kFeatureCharisma = 25;
    // Data added to natural armour.
    static constexpr DFeatureType kFeatureNaturalArmor = 26;
    // The creature's reach becomes Data.
    static constexpr DFeatureType kFeatureReach = 27;
    // The creature becomes of the size whose id is Data.
    static constexpr DFeatureType kFeatureSize = 28;
    // The creature grows Data size steps.
    static constexpr DFeatureType kFeatureSizeSteps = 29;
    // Data added to the character's variable Var1.
    static constexpr DFeatureType kFeatureVariable = 30;
    // A special attack or quality ("[info Race Special Attack]", "[info Race Special Quality]"):
    // DataGuid the entry, Data the number its name shows.
    static constexpr DFeatureType kFeatureSpecialAttack = 31;
    static constexpr DFeatureType kFeatureSpecialQuality = 32;
    // A natural attack: DataGuid the "[types Race Attack]" entry, Data count x 10000 + dice x 100
    // + die id.
    static constexpr DFeatureType kFeatureNaturalAttack = 33;
    // A speed: DataGuid packs the "[info Speed]" id and the "[types Speed]" id, Data the feet.
    static constexpr DFeatureType kFeatureSpeed = 34;
    // Data added to a skill: DataGuid the skill or sub-skill.
    static constexpr DFeatureType kFeatureSkill = 35;
    // Data added to the number a special attack or quality of the creature shows: DataGuid the
    // entry, as kFeatureSpecialAttack and kFeatureSpecialQuality.
    static constexpr DFeatureType kFeatureSpecialAttackModifier = 36;
    static constexpr DFeatureType kFeatureSpecialQualityModifier = 37;
    // A dynamic feature group whose features the user picks: DataGuid the
    // "[info Dynamic Feature Groups]" entry.
    static constexpr DFeatureType kFeatureDynamicGroup = 38;

    // The ability kinds and natural armour: their data is a bonus, shown with its sign.
    static constexpr bool IsBonusKind(DFeatureType type) { return type >= kFeatureStrength && type <= kFeatureNaturalArmor; }
    // The kinds that give or improve a special attack or quality through a template effect.
    static constexpr bool IsSpecialAbilityKind(DFeatureType type)
    {
        return type == kFeatureSpecialAttack || type == kFeatureSpecialQuality || type == kFeatureSpecialAttackModifier ||
               type == kFeatureSpecialQualityModifier;
    }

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
