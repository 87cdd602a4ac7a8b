#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DSpellBase.h"

#include <QUuid>

// A spell with its uses per day: scroll spells, spell-like abilities, picked spells.
class VALTOR_CORE_EXPORT DSpell : public FCObject, public DSpellBase
{
    FC_DECLARE_DYNAMIC(DSpell)

public:
    DSpell() = default;
    DSpell(const QUuid& spell, int spellLevel) : DSpellBase(spell, spellLevel) {}
    DSpell(const DSpell& other) = default;
    DSpell& operator=(const DSpell& other) = default;
    ~DSpell() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    // 0: at will.
    int GetTimesPerDay() const { return mTimesPerDay; }
    void SetTimesPerDay(int times) { mTimesPerDay = times; }

    // The spell's name, with " (n)" of the caster level ("-" when not above 0) when asked;
    // empty when the spell is unknown.
    FCString GetSpellDescription(bool withCasterLevel) const;
    // The uses per day, or "At Will".
    FCString GetTimesPerDayDescription() const;

private:
    int mTimesPerDay = 0;
};
