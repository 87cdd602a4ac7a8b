#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "core/records/DSpellCasterLevelInfo.h"

#include <QUuid>

// The spell casting of one class of a character, or of one casting entry of a race: class
// level, counts per spell level, highest castable level, bonus caster levels and flags.
class VALTOR_CORE_EXPORT DSpellCaster : public FCObject
{
    FC_DECLARE_DYNAMIC(DSpellCaster)

public:
    // Caster flags, set by the rules engine from the class record.
    static constexpr unsigned kCasterCasts = 1;
    // A limited list of spells known: spells can know and spells known apply.
    static constexpr unsigned kCasterKnows = 2;
    // Prepares spells: spells prepared apply.
    static constexpr unsigned kCasterPrepares = 4;

    DSpellCaster() = default;
    DSpellCaster(const QUuid& classGuid, float level);
    // Copies are deep: every level entry is cloned.
    DSpellCaster(const DSpellCaster& other);
    explicit DSpellCaster(const DSpellCaster* other);
    DSpellCaster& operator=(const DSpellCaster& other);
    ~DSpellCaster() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    // Level entries, max spell level, bonus spell levels and flags (classes write it inside
    // their own block); archives of object version 14 and below hold ten fixed blocks of
    // counts instead of the entries.
    void SerializeSpellData(FCArchive& archive);

    QUuid GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& classGuid) { mClassGuid = classGuid; }
    float GetLevel() const { return mLevel; }
    void SetLevel(float level) { mLevel = level; }
    // -1: none.
    int GetMaxSpellLevel() const { return mMaxSpellLevel; }
    void SetMaxSpellLevel(int level) { mMaxSpellLevel = level; }
    int GetBonusSpellLevels() const { return mBonusSpellLevels; }
    void SetBonusSpellLevels(int levels) { mBonusSpellLevels = levels; }
    // Level plus bonus spell levels, truncated toward zero.
    int GetSpellCasterLevel() const;

    void AddCasterFlag(unsigned flags) { mCasterFlags |= flags; }
    void RemoveCasterFlag(unsigned flags) { mCasterFlags &= ~flags; }
    bool HasCasterFlag(unsigned flags) const { return (mCasterFlags & flags) != 0; }

    // Counts per spell level. A level without an entry reads the defaults (spells per day
    // and possible spells per day -1, the rest 0); a setter makes the entry only for a value
    // other than that default, an adjuster only for an amount other than 0.
    int GetSpellsPerDay(int spellLevel) const;
    void SetSpellsPerDay(int spellLevel, int count);
    int GetBonusSpellsPerDay(int spellLevel) const;
    void SetBonusSpellsPerDay(int spellLevel, int count);
    int GetExtraClassSpellsPerDay(int spellLevel) const;
    void SetExtraClassSpellsPerDay(int spellLevel, int count);
    int GetSpellsPrepared(int spellLevel) const;
    void SetSpellsPrepared(int spellLevel, int count);
    void AdjustSpellsPrepared(int spellLevel, int amount);
    int GetExtraClassSpellsPrepared(int spellLevel) const;
    void SetExtraClassSpellsPrepared(int spellLevel, int count);
    void AdjustExtraClassSpellsPrepared(int spellLevel, int amount);
    int GetSpellsKnown(int spellLevel) const;
    void SetSpellsKnown(int spellLevel, int count);
    void AdjustSpellsKnown(int spellLevel, int amount);
    int GetSpellsCanKnow(int spellLevel) const;
    void SetSpellsCanKnow(int spellLevel, int count);
    int GetPossibleSpellsPerDay(int spellLevel) const;
    void AdjustPossiblePerDay(int spellLevel, int amount);

    int GetRemainingSpellsPerDay(int spellLevel) const;
    int GetRemainingExtraClassSpellsPerDay(int spellLevel) const;
    int GetRemainingSpellsCanKnow(int spellLevel) const;

    // Zero the counts of every existing entry; no entry is removed.
    void ClearSpellsPerDay();
    void ClearSpellsCanKnow();

    // The highest spell level with an entry, -1 when there is none.
    int GetMaxSpellInfoLevel() const;
    // The entry of the level; a new one when there is none and create is set, else null.
    DSpellCasterLevelInfo* CreateSpellInfo(int spellLevel, bool create);

protected:
    DSpellCasterLevelInfo* GetSpellLevelInfo(int spellLevel) const;
    void AddSpellLevelInfo(DSpellCasterLevelInfo* info);

private:
    using Getter = int (DSpellCasterLevelInfo::*)() const;
    using Setter = void (DSpellCasterLevelInfo::*)(int);
    int GetCount(int spellLevel, Getter get, int missing) const;
    void SetCount(int spellLevel, Setter set, int count, int missing);
    void AdjustCount(int spellLevel, Getter get, Setter set, int amount);
    void CopyFrom(const DSpellCaster& other);
    void ReadOldCounts(FCArchive& archive);

    QUuid mClassGuid;
    float mLevel = 0.0f;
    FCPointerArray<DSpellCasterLevelInfo> mLevelInfos{kFCCounting};
    int mMaxSpellLevel = -1;
    int mBonusSpellLevels = 0;
    unsigned mCasterFlags = 0;
};
