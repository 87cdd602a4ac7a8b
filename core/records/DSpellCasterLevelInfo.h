/*
 * Holds the nine counts of one spell level of a caster as plain integers behind getters and
 * setters. Serialize writes and reads them in a fixed order. Copies are member-wise, and Clone is
 * built on that copy. The level field says which spell level the entry is for, so an entry carries
 * its own level in a list.
 */
#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"

// The counts of one spell level of a spell caster.
class VALTOR_CORE_EXPORT DSpellCasterLevelInfo : public FCObject
{
    FC_DECLARE_DYNAMIC(DSpellCasterLevelInfo)

public:
    DSpellCasterLevelInfo() = default;
    // Only the level is given here. The counts keep their defaults, so a new entry reads -1 spells
    // per day and 0 for every other count.
    explicit DSpellCasterLevelInfo(int spellLevel) : mSpellLevel(spellLevel) {}
    // Clone in the source file relies on this member-wise copy.
    DSpellCasterLevelInfo(const DSpellCasterLevelInfo& other) = default;
    DSpellCasterLevelInfo& operator=(const DSpellCasterLevelInfo& other) = default;
    ~DSpellCasterLevelInfo() override;

    FCObject* Clone() const override;
    // The nine counts as 32-bit integers, spell level first.
    void Serialize(FCArchive& archive) override;

    int GetSpellLevel() const { return mSpellLevel; }
    void SetSpellLevel(int level) { mSpellLevel = level; }
    int GetSpellsPerDay() const { return mSpellsPerDay; }
    void SetSpellsPerDay(int count) { mSpellsPerDay = count; }
    int GetBonusSpellsPerDay() const { return mBonusSpellsPerDay; }
    void SetBonusSpellsPerDay(int count) { mBonusSpellsPerDay = count; }
    // The extra slot of a domain or school.
    int GetExtraClassSpellsPerDay() const { return mExtraClassSpellsPerDay; }
    void SetExtraClassSpellsPerDay(int count) { mExtraClassSpellsPerDay = count; }
    int GetSpellsPrepared() const { return mSpellsPrepared; }
    void SetSpellsPrepared(int count) { mSpellsPrepared = count; }
    int GetExtraClassSpellsPrepared() const { return mExtraClassSpellsPrepared; }
    void SetExtraClassSpellsPrepared(int count) { mExtraClassSpellsPrepared = count; }
    int GetSpellsKnown() const { return mSpellsKnown; }
    void SetSpellsKnown(int count) { mSpellsKnown = count; }
    int GetSpellsCanKnow() const { return mSpellsCanKnow; }
    void SetSpellsCanKnow(int count) { mSpellsCanKnow = count; }
    // Spells per day that feats add.
    int GetPossibleSpellsPerDay() const { return mPossibleSpellsPerDay; }
    void SetPossibleSpellsPerDay(int count) { mPossibleSpellsPerDay = count; }

private:
    // Identifies the entry within its caster's list. It is also the first value archived.
    int mSpellLevel = 0;
    // Starts at -1, not 0, so a fresh entry is set apart from a level with a real count of zero.
    int mSpellsPerDay = -1;
    int mBonusSpellsPerDay = 0;
    int mExtraClassSpellsPerDay = 0;
    int mSpellsPrepared = 0;
    int mExtraClassSpellsPrepared = 0;
    int mSpellsKnown = 0;
    int mSpellsCanKnow = 0;
    int mPossibleSpellsPerDay = 0;
};
