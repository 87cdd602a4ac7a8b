#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DSpell.h"

class DCoinData;

// A scroll: the spells written on it and the kind of casting they need. Scrolls have no table;
// the rules engine prices them from their spells.
class VALTOR_CORE_EXPORT DScrollInfo : public DMagicItemInfo
{
    FC_DECLARE_DYNAMIC(DScrollInfo)

public:
    using SpellArray = FCPointerArray<DSpell>;

    DScrollInfo();
    // The spells are cloned: the copy shares none with other.
    DScrollInfo(const DScrollInfo& other);
    DScrollInfo& operator=(const DScrollInfo&) = delete;
    ~DScrollInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    DItemType GetItemType() const override { return kItemScroll; }
    // "Scroll: " when asked; the spells are the scroll's sub items.
    FCString GetDescription(bool withPrefix) const override;
    FCString GetPrintName(bool withPrefix) const override;

    DSpellCasterType GetCastingType() const { return mCastingType; }
    void SetCastingType(DSpellCasterType type) { mCastingType = type; }

    SpellArray& GetSpellArray() { return mSpells; }
    const SpellArray& GetSpellArray() const { return mSpells; }
    // Retains the spell.
    void AddSpell(DSpell* spell);
    // Releases the spell; a spell not on the scroll changes nothing.
    void RemoveSpell(DSpell* spell);
    void RemoveAllSpells();

    int GetSubItemCount() const { return mSpells.GetSize(); }
    // The description of the spell at index; empty beyond the spells.
    FCString GetSubItemDescription(int index) const;
    // The spell's name with its caster level.
    static FCString GetSpellDescription(const DSpell* spell);
    // Leaves out as it is: the rules engine prices a scroll from its spells.
    void GetTotalCost(DCoinData* out) const;

private:
    DSpellCasterType mCastingType = kSpellCasterArcane;
    SpellArray mSpells{kFCCounting};
};
