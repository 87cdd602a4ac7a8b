#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DSpell.h"

#include <QUuid>
#include <QtGlobal>

// A spell a character knows or has prepared: the spell as cast, how it was gained, flags,
// how often and at which level it is prepared, and the metamagic feats applied to it.
class VALTOR_CORE_EXPORT DChosenSpell : public FCObject, public DSpellBase
{
    FC_DECLARE_DYNAMIC(DChosenSpell)

public:
    // How a spell was gained beyond the level ordinals.
    static constexpr int kPurchaseFunds = 10;
    static constexpr int kPurchaseFree = 11;
    static constexpr int kPurchaseCombatMode = 12;
    // Spell flags.
    static constexpr quint32 kFlagMarked = 1;
    static constexpr quint32 kFlagDomain = 2;
    static constexpr quint32 kFlagSpecialist = 4;

    DChosenSpell() = default;
    DChosenSpell(const QUuid& spell, const QUuid& casterClass)
    {
        SetSpellGuid(spell);
        SetCasterClassGuid(casterClass);
    }
    DChosenSpell(const DChosenSpell& other) = default;
    DChosenSpell& operator=(const DChosenSpell& other) = default;
    ~DChosenSpell() override;

    FCObject* Clone() const override;
    bool operator<(const FCObject& other) const override;
    bool operator==(const DChosenSpell& other) const { return compareSpellObjects(this, &other) == 0; }
    void Serialize(FCArchive& archive) override;

    // -1, 0 or 1: spell, caster class, levels (where both are known), flags and metamagic
    // feats decide; the purchase type and the prepared count take no part.
    static int compareSpellObjects(const DChosenSpell* a, const DChosenSpell* b);

    int GetPurchaseType() const { return mPurchaseType; }
    void SetPurchaseType(int type) { mPurchaseType = type; }
    quint32 GetSpellFlags() const { return mSpellFlags; }
    void AddSpellFlag(quint32 flags) { mSpellFlags |= flags; }
    void RemoveSpellFlag(quint32 flags) { mSpellFlags &= ~flags; }
    bool HasSpellFlag(quint32 flags) const { return (mSpellFlags & flags) != 0; }
    int GetPreparedCount() const { return mPreparedCount; }
    void SetPreparedCount(int count) { mPreparedCount = count; }
    void AdjustPreparedCount(int delta) { mPreparedCount += delta; }
    void SetPreparedLevel(int level) { mPreparedLevel = level; }
    // The slot level, or the spell's own level when none was set.
    int GetPreparedLevel() const { return mPreparedLevel < 0 ? GetSpellLevel() : mPreparedLevel; }

    void AddMetamagicFeat(const QUuid& feat) { mMetamagicFeats.Add(feat); }
    void AddMetamagicFeats(const FCArray<QUuid>& feats);
    bool HasMetamagicFeat(const QUuid& feat) const { return mMetamagicFeats.Find(feat) >= 0; }
    // The null GUID outside the list.
    QUuid GetMetamagicFeat(int index) const { return mMetamagicFeats.GetAt(index); }
    int GetMetamagicFeatCount() const { return mMetamagicFeats.GetSize(); }

    // The spell's name, then " (d)" for a domain spell or " (s)" for one of the specialist school.
    FCString GetSpellDescription() const;

private:
    int mPurchaseType = 0;
    quint32 mSpellFlags = 0;
    int mPreparedCount = 0;
    int mPreparedLevel = -1;
    FCArray<QUuid> mMetamagicFeats;
};

// By prepared level, then by text.
VALTOR_CORE_EXPORT bool CompareDChosenSpellByLevelName(const FCPointer<DChosenSpell>& a, const FCPointer<DChosenSpell>& b);
// By spell GUID text.
VALTOR_CORE_EXPORT bool CompareDChosenSpellById(const FCPointer<DChosenSpell>& a, const FCPointer<DChosenSpell>& b);
