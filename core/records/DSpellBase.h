#pragma once

#include "core/core_export.h"
#include <QUuid>

class FCArchive;

// One spell as it is cast: the spell, its level, the class it is cast as and the caster level.
// A mix-in of spell entries, potions, wands and chosen spells.
class VALTOR_CORE_EXPORT DSpellBase
{
public:
    DSpellBase() = default;
    DSpellBase(const QUuid& spell, int spellLevel) : mSpellGuid(spell), mSpellLevel(spellLevel) {}
    DSpellBase(const DSpellBase& other) = default;
    DSpellBase& operator=(const DSpellBase& other) = default;
    virtual ~DSpellBase();

    QUuid GetSpellGuid() const { return mSpellGuid; }
    void SetSpellGuid(const QUuid& spell) { mSpellGuid = spell; }
    int GetSpellLevel() const { return mSpellLevel; }
    void SetSpellLevel(int level) { mSpellLevel = level; }
    QUuid GetCasterClassGuid() const { return mCasterClassGuid; }
    void SetCasterClassGuid(const QUuid& casterClass) { mCasterClassGuid = casterClass; }
    // -1 when unset.
    int GetCasterLevel() const { return mCasterLevel; }
    void SetCasterLevel(int level) { mCasterLevel = level; }

    // Spell GUID, spell level, caster class GUID, caster level.
    void Serialize(FCArchive& archive);

private:
    QUuid mSpellGuid;
    int mSpellLevel = -1;
    QUuid mCasterClassGuid;
    int mCasterLevel = -1;
};
