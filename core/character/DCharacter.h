#pragma once

#include "core/core_export.h"
#include "core/character/DCharacterTypes.h"
#include "core/character/DCharRaceBase.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "System/FCContainers.h"
#include "System/FCString.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"
#include "core/records/DMagicItemInfo.h"

#include <QFlags>
#include <QUuid>

class DCharacter;
class DCharacterClass;
class DCharHistory;
class DChosenAnimal;
class DChosenDomain;
class DChosenItem;
class DFileObject;
class DItemInfo;
class DMagicBonus;
class DRace;
class DSizeInfo;
class DSpecialAttack;
class DSpecialQuality;
class DSpellCaster;
class DTemplateEffect;
class DVariable;
class QIODevice;

// The observer of one character (the editor's window frame). Not owned by the character.
class VALTOR_CORE_EXPORT DCharacterWatcher
{
public:
    virtual void HandleHasChanged(DCharacter* character) = 0;
    // Brings the page whose page-list data is page to the front.
    virtual void ActivateSpecificFrame(int page) = 0;

protected:
    ~DCharacterWatcher() = default;
};

// A player character or a monster (info flag 1): identity, levels and classes, abilities,
// the statistics the rules engine computes, money, items and equipment, magic bonuses,
// class features, deity and domains, schools, spells, companions, notes, variables and
// creature templates, besides what it shares with its race. A passive store: the rules
// engine (DHandBook) computes and fills it. The document of .chr and .mon files.
class VALTOR_CORE_EXPORT DCharacter : public DCharRaceBase
{
    FC_DECLARE_DYNAMIC(DCharacter)

public:
    static constexpr int kMagicNumber = 0x08080808;

    // Info flags.
    static constexpr unsigned kInfoMonster = 1;

    // Character flags.
    static constexpr unsigned kFlagAveragedHitPoints = 1;
    static constexpr unsigned kFlagSetupState = 30;
    static constexpr unsigned kFlagSetupDone = 26;
    static constexpr unsigned kFlagCasts = 0x400;
    static constexpr unsigned kFlagKnowsSpells = 0x800;
    static constexpr unsigned kFlagPreparesSpells = 0x1000;
    static constexpr unsigned kFlagOwnPortrait = 0x100000;
    static constexpr unsigned kFlagOwnSound = 0x400000;

    // Change flags: what changed since the watcher was last told. Rules operations raise the
    // bits of what they recomputed; each editor page refreshes what it shows of them.
    enum Change : unsigned {
        kChangeStrength = 0x1,
        kChangeDexterity = 0x2,
        kChangeConstitution = 0x4,
        kChangeIntelligence = 0x8,
        kChangeWisdom = 0x10,
        kChangeCharisma = 0x20,
        kChangeAbilities = 0x3F,
        kChangeArmorClass = 0x40,
        kChangeLoad = 0x80,
        kChangeEncumbrance = 0x100,
        kChangeSaves = 0x400,
        kChangeAttacks = 0x2000,
        kChangeFeats = 0x4000,
        kChangeSkillMods = 0x8000,
        // Skill ranks, and with them the languages bought with Speak Language.
        kChangeSkillRanks = 0x10000,
        kChangeSpellCasting = 0x20000,
        kChangeDomains = 0x40000,
        kChangeMiscSkillMods = 0x80000,
        kChangeHitPoints = 0x200000,
        // The whole record is to be shown anew.
        kChangeEverything = 0x800000,
        kChangeInitiative = 0x1000000,
        // An ability modifier reached or left zero.
        kChangeModifierZero = 0x2000000,
        kChangeSkillPoints = 0x4000000,
        kChangeFeatPoints = 0x8000000,
        // Feats that come from outside the feat list: deity, domains, templates, class features.
        kChangeGrantedFeats = 0x10000000,
        kChangeKnownSpells = 0x20000000,
        kChangePreparedSpells = 0x40000000,
    };
    Q_DECLARE_FLAGS(Changes, Change)
    // The bit of one ability score, in the order of DAbilityStatType.
    static constexpr Change AbilityChange(int ability) { return Change(kChangeStrength << ability); }

    // Load results.
    static constexpr int kLoadComplete = 0;
    static constexpr int kLoadRaceMissing = 1;

    // Character variables the program reads by id; every one has a row of "[info Variable
    // Names]" in the bundled database. The record itself knows the die size and natural armour.
    static constexpr int kVariableDieSides = 16;
    static constexpr int kVariableNaturalArmor = 24;
    // Added to the base attack bonus and to the Fortitude, Reflex and Will base saves.
    static constexpr int kVariableBaseAttack = 0;
    static constexpr int kVariableFortitudeBase = 11;
    static constexpr int kVariableReflexBase = 12;
    static constexpr int kVariableWillBase = 13;
    // Variables the rules and the pickers read: the favoured enemies a class grants, the base
    // attack of the monk's unarmed attacks, what is added to the monk level for the flurry, and
    // the rogue-like special abilities a class grants.
    static constexpr int kVariableFavoredEnemies = 6;
    static constexpr int kVariableMonkBaseAttack = 18;
    static constexpr int kVariableMonkFlurry = 73;
    static constexpr int kVariableRogueSpecialAbilities = 101;
    // Levels added to the monk level for the unarmed damage and for the unarmoured speed.
    static constexpr int kVariableMonkDamage = 57;
    static constexpr int kVariableMonkSpeed = 58;
    // Power points beyond the class table's, and the psionic combat modes one may choose.
    static constexpr int kVariableBasePowerPoints = 21;
    static constexpr int kVariableBonusPowerPoints = 22;
    static constexpr int kVariableCombatModes = 23;
    // The armour class bonus while no armour is worn, and for each ability that a feature adds
    // to it then (Strength, Constitution, Intelligence, Wisdom, Charisma) the cap on the
    // ability's modifier and an amount added to it.
    static constexpr int kVariableUnarmoredArmor = 32;
    static constexpr int kVariableStrengthToArmorCap = 59;
    static constexpr int kVariableConstitutionToArmorCap = 60;
    static constexpr int kVariableIntelligenceToArmorCap = 61;
    static constexpr int kVariableWisdomToArmorCap = 62;
    static constexpr int kVariableCharismaToArmorCap = 63;
    static constexpr int kVariableStrengthToArmorAdded = 64;
    static constexpr int kVariableConstitutionToArmorAdded = 65;
    static constexpr int kVariableIntelligenceToArmorAdded = 66;
    static constexpr int kVariableWisdomToArmorAdded = 67;
    static constexpr int kVariableCharismaToArmorAdded = 68;
    // Taken off the penalty for an exotic weapon one is not proficient with (at most 4).
    static constexpr int kVariableExoticPenaltyRelief = 2709;
    // What a bestiary block's challenge rating has beyond its race's and class levels' (whole
    // steps); no bonus of the rules database raises it.
    static constexpr int kVariableChallengeRating = 4001;

    static constexpr int kTextCount = 6;

    // Needs the rules database for the initial value of variable 16.
    DCharacter();
    // Everything the record keeps, the texts included; the copy owns clones of every record
    // and its own race file object, and its equipment slots point at its own items. No watcher.
    DCharacter(const DCharacter& other);
    DCharacter& operator=(const DCharacter&) = delete;
    ~DCharacter() override;

    FCObject* Clone() const override;
    // The character block of the .chr and .mon files (object version 27); loading reads
    // every older version.
    void Serialize(FCArchive& archive) override;
    void SetPortraitName(const FCString& name) override;
    void SetSoundName(const FCString& name) override;
    void Convert() override {}

    // Documents.
    // The character of the file, read fully or header-only; with a target, read into it
    // (the target keeps its state when the file cannot be read). Null when the file cannot
    // be opened, is no character document or is damaged. A new character belongs to the caller.
    static DCharacter* CreateFromFile(const FCString& path, bool headerOnly, DCharacter* target);
    // The racial hit dice a document holds now (the level of its race class), read up to its
    // class levels without its race; false when the file cannot be read or has no level in
    // its race class.
    static bool ReadRacialHitDice(const FCString& path, float& hitDice);
    // Writes the document through a temporary file that replaces the old one only when
    // complete. False, with the old file as it was, when anything failed or when the record
    // was read header-only (it lacks what it would overwrite).
    bool SaveToFile(const FCString& path);
    bool SaveRace(FCArchive& archive);
    // Reads the race reference and loads the race; true when a race is held afterwards.
    bool LoadRace(FCArchive& archive);

    // Empties the containers (see the field list) and hair and eyes; variable 16 comes back.
    void Clear();
    void InitialSetup() {}

    // Identity.
    unsigned GetInfoFlags() const { return mInfoFlags; }
    void AddInfoFlag(unsigned flags) { mInfoFlags |= flags; }
    void RemoveInfoFlag(unsigned flags) { mInfoFlags &= ~flags; }
    bool HasInfoFlag(unsigned flags) const { return (mInfoFlags & flags) != 0; }
    const FCString& GetFileCharacterName() const { return mFileCharacterName; }
    void SetFileCharacterName(const FCString& name) { mFileCharacterName = name; }
    const FCString& GetCharacterName() const { return mCharacterName; }
    void SetCharacterName(const FCString& name) { mCharacterName = name; }
    const FCString& GetPlayerName() const { return mPlayerName; }
    void SetPlayerName(const FCString& name) { mPlayerName = name; }

    // Race, size and race document.
    DRace* GetRace() const { return mRace.get(); }
    // Holds the race with one reference and takes its race class.
    void SetRace(DRace* race);
    DFileObject* GetRaceFileObject() const { return mRaceFileObject.get(); }
    // Kind, set and path of the given entry.
    void SetRaceFileObject(DFileObject* file);
    DSizeInfo* GetSizeInfo() const { return mSizeInfo.get(); }
    void SetSizeInfo(DSizeInfo* size);
    int GetAlignmentId() const { return mAlignmentId; }
    void SetAlignmentId(int id) { mAlignmentId = id; }
    // "Not Found" for an id without a row.
    FCString GetAlignmentName() const;
    DGenderType GetGender() const { return mGender; }
    void SetGender(DGenderType gender) { mGender = gender; }

    // Abilities. Indexes outside 0 to 5 read 0 and write nothing where said.
    int GetAbilityStatBase(int ability) const { return ValidAbility(ability) ? mAbilityBase[ability] : 0; }
    void SetAbilityStatBase(int ability, int value);
    int GetAbilityStatBonus(int ability) const { return ValidAbility(ability) ? mAbilityBonus[ability] : 0; }
    void SetAbilityStatBonus(int ability, int value);
    void AdjustAbilityStatBonus(int ability, int delta);
    // Bonus plus equipment bonus.
    int GetTotalAbilityStatBonus(int ability) const;
    int GetAbilityStatEquipBonus(int ability) const { return mAbilityEquipBonus[ability]; }
    void SetAbilityStatEquipBonus(int ability, int value) { mAbilityEquipBonus[ability] = value; }
    void AdjustAbilityStatEquipBonus(int ability, int delta)
    {
        mAbilityEquipBonus[ability] = DSaturate(qint64(mAbilityEquipBonus[ability]) + delta);
    }
    int GetAbilityStatUserMod(int ability) const { return mAbilityUserMod[ability]; }
    void SetAbilityStatUserMod(int ability, int value) { mAbilityUserMod[ability] = value; }
    void AdjustAbilityStatUserMod(int ability, int delta)
    {
        mAbilityUserMod[ability] = DSaturate(qint64(mAbilityUserMod[ability]) + delta);
    }
    void ClearAbilityStatUserMods();
    // The score: -1 for a null ability, at least 1 otherwise; 0 outside 0 to 5.
    int GetAbilityStat(int ability) const override;
    // Base and bonus (and the user modifier); a negative base alone; at least 1 otherwise.
    int GetAbilityStatNoEquipBonus(int ability, bool withUserMod) const;
    int GetSkillBonus(int ability) const { return mSkillBonus[ability]; }
    void SetSkillBonus(int ability, int value) { mSkillBonus[ability] = value; }
    void AdjustSkillBonus(int ability, int delta) { mSkillBonus[ability] = DSaturate(qint64(mSkillBonus[ability]) + delta); }

    // Ability increases by level: one packed entry each (amount, ability, level).
    static int PackAbilityEntry(int ability, int level, int amount);
    void AddEarnedAbilityStat(int ability, int level, int amount);
    void AddInherentAbilityStat(int ability, int level, int amount);
    int GetEarnedAbilityStat(int ability) const;
    int GetInherentAbilityStat(int ability) const;
    int GetTotalEarnedAbilityStats() const;
    int GetTotalInherentAbilityStats() const;
    FCArray<int> GetEarnedAbilityStatByLevel() const { return mEarnedAbilityStats; }
    void SetEarnedAbilityStatByLevel(const FCArray<int>& entries) { mEarnedAbilityStats = entries; }
    void ClearEarnedAbilityStats() { mEarnedAbilityStats.RemoveAll(); }
    FCArray<int> GetInherentAbilityStatByLevel() const { return mInherentAbilityStats; }
    void SetInherentAbilityStatByLevel(const FCArray<int>& entries) { mInherentAbilityStats = entries; }
    void ClearInherentAbilityStats() { mInherentAbilityStats.RemoveAll(); }

    // Statistics (0 to 69) and the game master's statistics (0 to 4).
    int GetCharacterStat(int stat) const { return ValidStat(stat) ? mStats[stat] : 0; }
    void SetCharacterStat(int stat, int value);
    void AdjustCharacterStat(int stat, int delta);
    int GetCharacterRKStat(int stat) const { return mRKStats[stat]; }
    void SetCharacterRKStat(int stat, int value) { mRKStats[stat] = value; }
    void AdjustCharacterRKStat(int stat, int delta) { mRKStats[stat] = DSaturate(qint64(mRKStats[stat]) + delta); }

    // Money.
    DCurrency& GetCurrency() { return mCurrency; }
    int GetCurrencyAmount(DCoinType type) const { return mCurrency.GetAmount(type); }
    void SetCurrencyAmount(DCoinType type, int amount) { mCurrency.SetAmount(type, amount); }
    void AdjustCurrencyAmount(DCoinType type, int amount) { mCurrency.AdjustAmount(type, amount); }
    int GetBaselineGold() const { return mBaselineGold; }
    void SetBaselineGold(int gold) { mBaselineGold = gold; }
    DCurrency& GetInventoryValue() { return mInventoryValue; }

    // Levels.
    float GetCharacterLevel() const { return mCharacterLevel; }
    void SetCharacterLevel(float level) { mCharacterLevel = level; }
    float GetPreviousCharacterLevel() const { return mPreviousCharacterLevel; }
    void SetPreviousCharacterLevel(float level) { mPreviousCharacterLevel = level; }
    // The race's level adjustment and that of each template applied (a lycanthrope's by the kind
    // of its animal form).
    int GetLevelAdjustment() const;
    // The level truncated plus the level adjustment.
    int GetEffectiveCharacterLevel() const;
    // The class levels that make base attack and saves epic past 20: racial hit dice and the
    // level adjustment count for no epic progression.
    int GetEpicProgressLevel() const;
    QUuid GetActiveClassId() const { return mActiveClassGuid; }
    void SetActiveClassId(const QUuid& classGuid) { mActiveClassGuid = classGuid; }
    int GetAdvancedHitDie() const { return mAdvancedHitDie; }
    void SetAdvancedHitDie(int hitDice) { mAdvancedHitDie = hitDice; }
    float GetCarriedWeight() const { return mCarriedWeight; }
    void SetCarriedWeight(float weight) { mCarriedWeight = weight; }
    void AdjustCarriedWeight(float delta) { mCarriedWeight += delta; }

    // History, in the order taken.
    FCPointerArray<DCharHistory>& GetHistoryArray() { return mHistory; }
    int GetHistoryCount() const { return mHistory.GetSize(); }
    DCharHistory* AddHistory(const QUuid& classGuid, float level);
    void RemoveLastHistory();
    void RemoveHistory(DCharHistory* entry);
    DCharHistory* GetHistoryAtPosition(int index) const { return mHistory.GetAt(index); }
    DCharHistory* GetLastHistory() const { return mHistory.GetAt(mHistory.GetSize() - 1); }
    QUuid GetLastHistoryClassGuid() const;
    float GetHistoryClassLevel(const QUuid& classGuid) const;
    // The levels of the entry's class up to and including the entry.
    float GetHistoryClassLevel(const DCharHistory* entry) const;
    // The class's whole level when no entry after the given one adds to it, else 0.
    float GetHistoryClassLevelIsLast(const QUuid& classGuid, const DCharHistory* entry) const;
    int GetHistoryCharacterLevel() const { return GetHistoryCharacterLevel(nullptr); }
    // Counting up to and including the entry (all entries for null).
    int GetHistoryCharacterLevel(const DCharHistory* entry) const;
    bool IsMonsterClassOnly() const { return mHistory.GetSize() == 1; }

    // Classes, in the order first taken.
    FCPointerArray<DCharacterClass>& GetClassList() { return mClassList; }
    int GetClassCount() const { return mClassList.GetSize(); }
    DCharacterClass* AddClass(const QUuid& classGuid);
    // Takes over the caller's reference.
    DCharacterClass* AddClass(DCharacterClass* characterClass);
    void RemoveLastClass();
    DCharacterClass* GetClassAtPosition(int index) const { return mClassList.GetAt(index); }
    DCharacterClass* GetClassPointer(const QUuid& classGuid) const;
    DCharacterClass* GetActiveClassPointer() const { return GetClassPointer(mActiveClassGuid); }
    DCharacterClass* GetRaceClassPointer() const { return GetClassPointer(GetRaceClassGuid(true)); }
    DCharacterClass* GetFirstNonRaceClassPointer() const;
    // The level truncated; -1 without the class.
    int GetClassLevel(const QUuid& classGuid) const;
    bool IsClass(const QUuid& classGuid) const { return GetClassPointer(classGuid) != nullptr; }
    bool IsClassLevel(const QUuid& classGuid, int level) const;
    QUuid GetLastClassGuid() const;
    int GetPlayerClassCount() const;
    int GetNonRaceCharacterLevel() const;
    void PrepareForLevelUp();
    bool HasClassWithCasterFlag(unsigned flags) const;
    DCharacterClass* GetFirstClassWithFeature(const QUuid& feature, const QUuid& classGuid);
    // The first class with a feature row of type 30 setting the variable.
    DCharacterClass* GetFirstClassWithVariable(int variable) const;
    int GetRemainingSkillPoints() const;

    // Saving throws.
    void GetSavingThrowValues(int save, DSavingThrowValues& values) const;
    // The base save the class gives; with a null class the epic bonus.
    int GetSavingThrowBase(int save, const DCharacterClass* characterClass) const;

    // Languages.
    int GetLanguagePoints() const;
    int GetSpeakLanguagePoints();
    int GetTotalLanguagePoints() { return DSaturate(qint64(GetLanguagePoints()) + GetSpeakLanguagePoints()); }
    int GetRemainingLanguagePoints() const;
    int GetRemainingSpeakLanguagePoints();
    int GetRemainingTotalLanguagePoints();

    // Items and equipment.
    FCPointerMap<int, DChosenItem>& GetItemMap();
    bool GetNextItem(DChosenItem** item);
    DChosenItem* GetItem(int id) const;
    bool GetItemWithTypeAndInfoId(DItemType type, const QUuid& itemGuid, DChosenItem** plain, DChosenItem** masterwork);
    DChosenItem* AddItemWithInfo(DItemInfo* info);
    DChosenItem* AddCopyOfItem(DItem* item);
    // Gives the item the next id and keeps it (one more reference).
    void AddChosenItem(DChosenItem* item);
    void RemoveItem(int id);
    void RemoveAllItems();
    DChosenItem* GetEquipment(int slot) const { return mEquipment[slot]; }
    void EquipItem(DChosenItem* item);
    void UnEquipItem(DChosenItem* item);
    int GetArmorCount() const;
    int GetShieldCount() const;
    int GetEquippedItemTypeCount(DItemType type);
    int GetEquippedWondrousItemCount(DMagicSubType type);

    // Magic bonuses (one more reference each).
    FCPointerArray<DMagicBonus>& GetMagicBonusArray() { return mMagicBonuses; }
    int GetMagicBonusCount() const { return mMagicBonuses.GetSize(); }
    void AddMagicBonus(DMagicBonus* bonus);
    void RemoveMagicBonus(DMagicBonus* bonus);
    // An equal stored bonus, preferring one not applied.
    DMagicBonus* FindMagicBonus(DMagicBonus* bonus) const;

    // Class features; array 0 to 2, 3 for all where said.
    FCPointerArray<DChosenFeature>& GetFeatureArray(int array) { return mFeatures[array]; }
    int AddFeature(DChosenFeature* feature, int array);
    void RemoveFeature(DChosenFeature* feature, int array);
    void RemoveAllFeatures(int array);
    DChosenFeature* GetFeatureInGroup(int group, int array) const;
    // The first feature of the group that this class gave; a null class: one no class gave.
    DChosenFeature* GetFeatureInGroupOfClass(int group, int array, const QUuid& classGuid) const;
    // The numbers of the feature's group added over the features of that group in the array
    // that holds the feature; classes: how many classes gave one. 0 and 0 when no array holds it.
    int SumFeatureGroup(const DChosenFeature* feature, int* classes) const;
    int CountFeaturesInGroup(int group, int array) const;
    int CountFeaturesOfType(DFeatureType type, int array, const QUuid& classGuid) const;
    bool HasFeature(DFeatureType type, int data, int array) const;
    DChosenFeature* GetFeatureWithOwner(const QUuid& owner, int array, const QUuid& classGuid) const;
    DChosenFeature* GetDynamicFeatureWithData(const QUuid& data, int array, const QUuid& classGuid) const;
    DChosenFeature* GetFeatureWithId(const QUuid& feature, int array, const QUuid& classGuid) const;
    bool HasFeatureWithId(const QUuid& feature, int array, const QUuid& classGuid) const;
    DChosenFeature* GetFeatureWithType(DFeatureType type, const QUuid& data, int array) const;
    bool HasFeatureWithType(DFeatureType type, const QUuid& data, int array) const;
    // 1 when the race offers a racial weapon choice, else -1.
    int GetRaceBonusFeatures();
    int GetSpentRaceBonusFeatures() const { return CountFeaturesInGroup(27, kFeaturesPicked); }

    // Feats, with the bonus feats of applied templates. These hide the race base's forms:
    // the class comes second here.
    DChosenFeat* GetFeat(const QUuid& feat, const QUuid& classGuid, const QUuid& target, const QUuid& subTarget);
    DChosenFeat* GetFeat(const QUuid& feat, const QUuid& classGuid, int target);
    DChosenFeat* GetFeat(const QUuid& feat, int classId, int target);
    bool HasFeat(const QUuid& feat, const QUuid& classGuid, const QUuid& target);
    bool HasFeat(const QUuid& feat, const QUuid& classGuid, int target) { return GetFeat(feat, classGuid, target) != nullptr; }
    bool HasFeat(const QUuid& feat, int classId, int target) { return GetFeat(feat, classId, target) != nullptr; }

    // Deity, domains and schools.
    QUuid GetGod() const { return mGod; }
    void SetGod(const QUuid& god) { mGod = god; }
    bool HasPickedGod() const { return !mGod.isNull(); }
    QUuid GetDeityWeapon() const { return mDeityWeapon; }
    void SetDeityWeapon(const QUuid& weapon) { mDeityWeapon = weapon; }
    FCPointerArray<DChosenDomain>& GetDomainArray() { return mDomains; }
    void AddDomain(const QUuid& domain, unsigned flags);
    void RemoveDomain(const QUuid& domain);
    DChosenDomain* GetChosenDomain(const QUuid& domain) const;
    int GetNumDomains() const { return mDomains.GetSize(); }
    QUuid GetDomain(int index) const;
    bool WorshipsDomain(const QUuid& domain) const { return GetChosenDomain(domain) != nullptr; }
    bool HasPickedDomain() const { return mDomains.GetSize() > 0; }
    int GetAvailableDomainCount(const QUuid& classGuid) const;
    bool HasPickedAllDomains() const { return GetNumDomains() >= GetAvailableDomainCount(QUuid()); }
    QUuid GetSchool() const { return mSchool; }
    void SetSchool(const QUuid& school) { mSchool = school; }
    bool HasPickedSchool() const { return !mSchool.isNull(); }
    int GetNumProhibitedSchools() const { return mNumProhibitedSchools; }
    void SetNumProhibitedSchools(int count) { mNumProhibitedSchools = count; }
    QUuid GetProhibitedSchool(int index) const { return mProhibitedSchools.GetAt(index); }
    void AddProhibitedSchool(const QUuid& school) { mProhibitedSchools.Add(school); }
    void RemoveProhibitedSchool(const QUuid& school) { mProhibitedSchools.Remove(school); }
    void RemoveAllProhibitedSchools() { mProhibitedSchools.RemoveAll(); }
    int GetProhibitedSchoolCount() const { return mProhibitedSchools.GetSize(); }
    FCArray<QUuid>& GetProhibitedSchoolArray() { return mProhibitedSchools; }
    bool IsSchoolProhibited(const QUuid& school) const { return mProhibitedSchools.Find(school) >= 0; }
    int GetMaxSchoolProhibitedCategory() const;
    QUuid GetDiscipline() const { return mDiscipline; }
    void SetDiscipline(const QUuid& discipline) { mDiscipline = discipline; }
    bool HasPickedDiscipline() const { return !mDiscipline.isNull(); }

    // Spells.
    FCPointerSet<DChosenSpell>& GetKnownSpellSet();
    bool GetNextKnownSpell(DChosenSpell** spell) { return mKnownSpells.NextObject(*spell); }
    bool HasKnownSpell(const QUuid& spell, const QUuid& casterClass, unsigned spellFlags);
    void AddKnownSpell(DChosenSpell* spell) { mKnownSpells.Add(spell); }
    void RemoveKnownSpell(DChosenSpell* spell) { mKnownSpells.Remove(spell); }
    void RemoveAllKnownSpells() { mKnownSpells.RemoveAll(); }
    FCPointerSet<DChosenSpell>& GetPreparedSpellSet();
    bool GetNextPreparedSpell(DChosenSpell** spell) { return mPreparedSpells.NextObject(*spell); }
    DChosenSpell* GetPreparedSpellPointer(const QUuid& spell, const QUuid& casterClass, unsigned spellFlags, int spellLevel,
                                          int preparedLevel, const FCArray<QUuid>& metamagicFeats);
    void GetPreparedSpellPointers(const QUuid& spell, const QUuid& casterClass, FCPointerArray<DChosenSpell>& out);
    void AddPreparedSpell(DChosenSpell* spell) { mPreparedSpells.Add(spell); }
    void RemovePreparedSpell(DChosenSpell* spell) { mPreparedSpells.Remove(spell); }
    void RemoveAllPreparedSpells() { mPreparedSpells.RemoveAll(); }
    FCPointerArray<DSpellCaster>& GetRaceSpellCasterArray() { return mRaceSpellCasters; }
    bool HasRaceSpellCasters() const { return mRaceSpellCasters.GetSize() > 0; }
    DSpellCaster* GetRaceSpellCaster(const QUuid& classGuid) const;
    void AddRaceSpellCaster(DSpellCaster* caster);

    // Companions.
    FCPointerArray<DChosenAnimal>& GetAnimalArray() { return mAnimals; }
    int GetAnimalCount() const { return mAnimals.GetSize(); }
    DChosenAnimal* GetAnimalOfType(DAnimalType type) const;
    DChosenAnimal* GetAnimalAtIndex(int index) const { return mAnimals.GetAt(index); }
    DChosenAnimal* SetAnimal(DFileObject* document, DAnimalType type, const QUuid& classGuid);

    // Extra class skills.
    FCSet<DClassSkillType>& GetClassSkillSet();
    bool GetNextSkill(DClassSkillType& skill) { return mClassSkills.NextObject(skill); }
    bool HasClassSkill(const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill) const;
    void AddClassSkill(const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill);
    void RemoveClassSkill(const QUuid& classGuid, const QUuid& skill, const QUuid& subSkill);
    void RemoveAllClassSkills() { mClassSkills.RemoveAll(); }

    // Flags.
    unsigned GetProfFlags() const { return mProfFlags; }
    void SetProfFlags(unsigned flags) { mProfFlags = flags; }
    void AddProfFlag(unsigned flags) { mProfFlags |= flags; }
    void RemoveProfFlag(unsigned flags) { mProfFlags &= ~flags; }
    bool HasProfFlag(unsigned flags) const { return (mProfFlags & flags) != 0; }
    unsigned GetCharacterFlags() const { return mCharacterFlags; }
    void AddCharacterFlag(unsigned flags) { mCharacterFlags |= flags; }
    void RemoveCharacterFlag(unsigned flags) { mCharacterFlags &= ~flags; }
    bool HasCharacterFlag(unsigned flags) const { return (mCharacterFlags & flags) != 0; }

    // Variables.
    FCPointerArray<DVariable>& GetVariableArray() { return mVariables; }
    bool HasVariable(int id) const { return GetVariableReference(id) != nullptr; }
    // 0 when absent.
    int GetVariable(int id) const override;
    void AdjustVariable(int id, int delta);

    // Notes: 0 appearance, 1 background, 2 journal, 3 campaign, 4 reference, 5 miscellaneous.
    const FCString& GetText(int index) const;
    void SetText(int index, const FCString& text);
    bool hasText(int index) const;
    FCString GetHairInfo() const { return mHair; }
    void SetHairInfo(const FCString& hair) { mHair = hair; }
    FCString GetEyeInfo() const { return mEyes; }
    void SetEyeInfo(const FCString& eyes) { mEyes = eyes; }

    // Templates.
    int GetAppliedTemplateCount() const { return mAppliedTemplates.GetSize(); }
    QUuid GetAppliedTemplate(int index) const { return mAppliedTemplates.GetAt(index); }
    FCArray<QUuid>& GetAppliedTemplateArray() { return mAppliedTemplates; }
    FCPointerArray<DTemplateEffect>& GetTemplateEffectArray() { return mTemplateEffects; }
    // The race class; with the templates, each applied type-5 effect replaces it in turn.
    QUuid GetRaceClassGuid(bool withTemplates) const;
    // An applied type-15 effect names it, else the race has no score in it.
    bool IsNullAbility(int ability) const;
    // The position of the template among the applied ones, searched from the last; -1 without.
    int GetTemplateReference(const QUuid& templateGuid) const;
    // The race has it, or an applied template effect gives it (attack: type 1; quality: type 2
    // or 9; sub-type: type 16).
    bool HasSpecialAttack(const QUuid& attack) const;
    bool HasSpecialQuality(const QUuid& quality) const;
    bool HasSubType(int subType) const;
    // A template took the movement of that kind ("[info Speed]" id) away.
    bool LosesSpeed(int speedId) const;
    // Applies the template's effects that fit the level; false when it is applied already,
    // when the query failed (shown) or gave nothing.
    bool AddTemplate(const QUuid& templateGuid);
    // As AddTemplate; a template that asks for an animal form (a lycanthrope's) takes the form of
    // that race, of a creature born to it (natural) or made so (afflicted), with the form's hit
    // dice, its bonus feats and its empathy. Without a race the template has no form.
    bool AddTemplate(const QUuid& templateGuid, const DRace* animalForm, bool natural);
    // Whether an applied effect of the template replaced the creature's hit dice, class levels,
    // feats and skills (a skeleton's, a zombie's): what went cannot come back.
    bool TemplateReplacedHitDice(const QUuid& templateGuid) const;
    // An applied template replaced them.
    bool HasReplacedHitDice() const { return TemplateReplacedHitDice(QUuid()); }
    // The race's special quality or attack stays though the template takes the race's others.
    bool IsRaceSpecialKept(const QUuid& special) const;
    // An applied template effect leaves the race's special attacks and qualities out.
    bool LosesRaceSpecialAbilities() const;
    // The creature type the creature had before a template replaced its hit dice.
    QUuid GetBaseCreatureType() const;
    // The applied animal form of a template, or null.
    DTemplateEffect* GetAnimalForm() const;
    // Withdraws and drops the template's effects; false when it was not applied.
    bool RemoveTemplate(const QUuid& templateGuid);
    // remove false: keeps and applies the effect whatever the level. remove true: withdraws
    // and drops the last stored effect equal to it in type and data.
    void AddAndApplyTemplateEffect(DTemplateEffect* effect, bool remove);
    // The n-th applied effect of the type (from 0), or null.
    DTemplateEffect* GetTemplateEffectOfType(int type, int n) const;
    // The sum of data 1 of the applied effects of the type whose first data GUID is guid.
    int GetTemplateModifier(int type, const QUuid& guid) const;
    // The race's rating with the templates' changes and the class levels.
    float GetChallengeRating() const;
    // The race's sub-type text with the sub-types of applied templates inside its brackets.
    void BuildSubTypeString(FCString& text) const;
    // An applied template effect takes the race's sub-type away.
    bool IsSubTypeLost(int subType) const;
    // New records for the effect at that index (the caller owns them); null outside the array.
    DSpecialAttack* MakeSpecialAttackFromTemplateEffect(int index);
    DSpecialQuality* MakeSpecialQualityFromTemplateEffect(int index);

    // Change notification.
    void SetWatcher(DCharacterWatcher* watcher) { mWatcher = watcher; }
    void AddChangeFlag(Changes flags) { mChangeFlags |= flags; }
    // True when any of the flags is set.
    bool HasChangeFlag(Changes flags) const { return mChangeFlags.testAnyFlags(flags); }
    void ClearChangeFlags() { mChangeFlags = {}; }
    Changes GetChangeFlags() const { return mChangeFlags; }
    // Brings templates and the unarmed attack up to date as the flags ask, then tells the
    // watcher and clears the flags; without a watcher the flags stay.
    void HandleHasChanged();
    void ActivateSpecificFrame(int page);

    int GetLoadResult() const { return mLoadResult; }
    void SetLoadResult(int result) { mLoadResult = result; }
    bool GetIsComplete() const { return mIsComplete; }

protected:
    DVariable* GetVariableReference(int id) const;
    DVariable* AddVariable(int id);
    // Whether the race offers a weapon choice, by the race or by its family.
    void raceHasBonus(bool byRace, int* answer);

    // Template effects for the current level, of one template or (null) of all.
    void UpdateTemplateEffects(const QUuid& templateGuid);
    void ApplyTemplateEffect(DTemplateEffect* effect, int level);
    void UnapplyTemplateEffect(DTemplateEffect* effect);
    // Applies or withdraws one effect by its type.
    void ApplyOrWithdrawEffect(DTemplateEffect* effect, bool apply);
    void AddTemplateEffect(DTemplateEffect* effect);
    void RemoveTemplateEffect(DTemplateEffect* effect);
    static int GetRaceClassPyramidLevel(const QUuid& raceClass);

private:
    static bool ValidAbility(int ability) { return ability >= 0 && ability < kAbilityCount; }
    static bool ValidStat(int stat) { return stat >= 0 && stat < kCharStatCount; }
    static int SumPackedEntries(const FCArray<int>& entries, int ability);

    void Initialize();
    void FindNextItemId();
    void ReadBlock(FCArchive& archive);
    void WriteBlock(FCArchive& archive);
    void ReadDomains(FCArchive& archive, int version);
    void ReadCompanions(FCArchive& archive, int version);
    // Every container keeps the records it holds, whatever mode a file named.
    void HoldContainers();
    DChosenFeat* TemplateFeat(const QUuid& feat, const QUuid& classGuid);
    // A template's natural attack replaces weaker attacks of the weapon at the creature's size;
    // withdrawn, it gives back what it replaced.
    void ApplyNaturalAttackEffect(DTemplateEffect* effect, bool apply);
    // A template's natural attack joins the first attack routine; claws join a routine of the
    // natural attacks instead when the first holds weapons; a slam makes a routine of its own.
    void PlaceNaturalAttack(int attackId, bool usesHands, bool slam);
    // The first routine after the first attack group with natural attacks only, or -1.
    int NaturalRoutineIndex() const;
    void DropNaturalRoutineWithoutHands();
    // A template's movement (wings), unless the creature moves that way as fast already.
    void ApplySpeedEffect(DTemplateEffect* effect, bool apply);
    void ApplySpeedLostEffect(DTemplateEffect* effect, bool apply);
    // One of the alignments a template allows: the creature keeps its own when the template
    // allows it, else takes the allowed one nearest to it.
    void ApplyAlignmentEffect(DTemplateEffect* effect, bool apply);
    // A template's bonus feat brings its bonuses, unless the creature has the feat itself.
    void ApplyBonusFeatEffect(DTemplateEffect* effect, bool apply);
    // An ability raised to a least score (type 6) or set to a score (type 25); the change is kept
    // with the effect, so that withdrawing takes back just that.
    void ApplyAbilityScoreEffect(DTemplateEffect* effect, bool apply);
    // Natural armour in place of the creature's own; the change is kept with the effect.
    void ApplyNaturalArmorInPlaceEffect(DTemplateEffect* effect, bool apply);
    // The racial hit dice become the template's type's, class levels, feats and skills go.
    void ApplyHitDiceReplacedEffect(DTemplateEffect* effect, bool apply);
    // The hit dice of the chosen animal form join the creature's, or leave it again.
    void ApplyAnimalFormEffect(DTemplateEffect* effect, bool apply);
    // Whether the effect holds at the level (its hit dice range) and for the creature as it is.
    bool EffectHolds(const DTemplateEffect* effect, int level) const;
    // The rating of the race and the class levels with the given templates' steps.
    float BaseChallengeRating(float rating) const;
    // Whether the effect holds for the creature as it is: its size for a natural armour or attack
    // by size, its type for claws of hands, the animal form for the effects that depend on it.
    bool EffectFitsCreature(const DTemplateEffect* effect) const;

    static DCharacter* ReadDocument(QIODevice& device, bool headerOnly, DCharacter* target, int& version);
    static void AfterLoad(DCharacter* record, int version, bool headerOnly, const FCString& path);
    static bool FixPsionSpells(DCharacter* record);
    static void CheckMagicBonuses(DCharacter* record);
    static void UpdateHitpointRolls(DCharacter* record);
    static void UpdateRacialSpells(DCharacter* record);

    unsigned mInfoFlags = 0;
    FCString mFileCharacterName;
    FCString mCharacterName;
    FCString mPlayerName;
    QUuid mRaceClassGuid;
    FCRef<DRace> mRace;
    FCRef<DFileObject> mRaceFileObject;
    FCPointerArray<DCharHistory> mHistory{kFCCounting};
    FCPointerArray<DCharacterClass> mClassList{kFCCounting};
    float mCharacterLevel = 0.0f;
    float mPreviousCharacterLevel = 0.0f;
    QUuid mActiveClassGuid;
    int mAlignmentId = 9;
    DGenderType mGender = 0;
    int mAbilityBase[kAbilityCount] = {};
    int mAbilityBonus[kAbilityCount] = {};
    int mAbilityEquipBonus[kAbilityCount] = {};
    int mAbilityUserMod[kAbilityCount] = {};
    int mStats[kCharStatCount] = {};
    int mRKStats[kRKStatCount] = {};
    FCArray<int> mEarnedAbilityStats;
    FCArray<int> mInherentAbilityStats;
    int mSkillBonus[kAbilityCount] = {};
    FCRef<DSizeInfo> mSizeInfo;
    DCurrency mCurrency;
    int mBaselineGold = 0;
    int mNextItemId = 0;
    FCPointerMap<int, DChosenItem> mItemMap{kFCCounting};
    DCurrency mInventoryValue;
    DChosenItem* mEquipment[kEquipSlotCount] = {};
    FCPointerArray<DMagicBonus> mMagicBonuses{kFCCounting};
    float mCarriedWeight = 0.0f;
    int mAdvancedHitDie = 0;
    FCPointerArray<DChosenFeature> mFeatures[kFeatureArrayCount] = {FCPointerArray<DChosenFeature>(kFCCounting),
                                                                    FCPointerArray<DChosenFeature>(kFCCounting),
                                                                    FCPointerArray<DChosenFeature>(kFCCounting)};
    QUuid mGod;
    // The document names no owner for the domains; the character holds a reference to each.
    FCPointerArray<DChosenDomain> mDomains{kFCCounting};
    QUuid mSchool;
    int mNumProhibitedSchools = 1;
    FCArray<QUuid> mProhibitedSchools;
    QUuid mDiscipline;
    FCPointerSet<DChosenSpell> mKnownSpells{kFCCounting};
    FCPointerSet<DChosenSpell> mPreparedSpells{kFCCounting};
    FCPointerArray<DSpellCaster> mRaceSpellCasters{kFCCounting};
    FCPointerArray<DChosenAnimal> mAnimals{kFCCounting};
    FCSet<DClassSkillType> mClassSkills;
    unsigned mProfFlags = 0;
    unsigned mCharacterFlags = 0;
    Changes mChangeFlags;
    DCharacterWatcher* mWatcher = nullptr;
    int mLoadResult = kLoadComplete;
    bool mIsComplete = true;
    // While the template effects are brought up to date (see UpdateTemplateEffects).
    bool mUpdatingTemplateEffects = false;
    FCString mTexts[kTextCount];
    FCPointerArray<DVariable> mVariables{kFCCounting};
    FCString mHair;
    FCString mEyes;
    QUuid mDeityWeapon;
    FCArray<QUuid> mAppliedTemplates;
    FCPointerArray<DTemplateEffect> mTemplateEffects{kFCCounting};
    // The chosen feats that stand for the feats applied templates grant; not saved.
    FCPointerArray<DChosenFeat> mTemplateFeats{kFCCounting};
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DCharacter::Changes)
