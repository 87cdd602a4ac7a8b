/*
 * Turns skill, feat, spell and frame identifiers into help topic numbers by adding a row index to
 * each kind's fixed base, and fetches an item record's help text from the table that holds its
 * kind. GetItemTypeAndId yields exactly the kind and GUID pair that GetItemHelpText takes.
 */
#include "core/rules/DHelp.h"

#include "core/database/DDatabase.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"
#include "core/records/DPotionInfo.h"
#include "core/records/Feat.h"

namespace {

// The table holding the help texts of an item kind; -1 for kinds without help texts.
int HelpTextTable(DItemType type)
{
    // Any kind not listed falls to -1, which GetItemHelpText takes as no table and leaves the text
    // untouched.
    switch (type) {
    case kItemWeapon: return kTableInfoWeapons;
    case kItemArmor: return kTableInfoArmor;
    case kItemShield: return kTableInfoShield;
    case kItemGoods: return kTableInfoGoods;
    case kItemPotion: return kTableInfoPotions;
    case kItemRing: return kTableInfoRings;
    case kItemRod: return kTableInfoRods;
    case kItemStaff: return kTableInfoStaffs;
    case kItemWondrous: return kTableInfoWondrousItems;
    default: return -1;
    }
}

} // namespace

int DHelp::GetSkillHelpId(const QUuid& skillGuid)
{
    // The null GUID gives the band's base without a database lookup, e.g. 1000 for skills.
    if (skillGuid.isNull())
        return kSkillTopics;
    // Example: a skill whose help index is 12 gives topic 1012.
    return kSkillTopics + DDatabase::GetHelpIndex(kTableInfoSkill, skillGuid);
}

int DHelp::GetFeatHelpId(const QUuid& featGuid)
{
    if (featGuid.isNull())
        return kFeatTopics;
    // Feats take their index from Feat::getHelp rather than from a database table.
    return kFeatTopics + Feat::getHelp(featGuid);
}

int DHelp::GetSpellHelpId(const QUuid& spellGuid)
{
    if (spellGuid.isNull())
        return kSpellTopics;
    return kSpellTopics + DDatabase::GetHelpIndex(kTableInfoSpell, spellGuid);
}

// Any nonzero frame is offset into its band: frame 3 gives 5003.
int DHelp::GetFrameHelpId(int frame) { return frame == 0 ? 0 : frame + kFrameTopics; }

void DHelp::GetItemHelpText(DItemType type, const QUuid& itemGuid, FCString& text)
{
    if (itemGuid.isNull())
        return;
    const int table = HelpTextTable(type);
    if (table < 0)
        return;
    DDatabase::GetHelpText(table, itemGuid, text);
}

void DHelp::GetItemTypeAndId(DItem* item, DItemType& type, QUuid& guid)
{
    // Both outputs are set before the null check, so a caller always gets defined values.
    type = kItemWeapon;
    guid = QUuid();
    if (item == nullptr)
        return;
    type = item->GetBaseItemType();
    DItemInfo* base = item->GetBaseItemInfo();
    // A potion returns here either way, so it never takes its base record's GUID; without a target
    // potion the GUID stays null.
    if (type == kItemPotion) {
        // A potion of a spell has no row of its own.
        if (const auto* potion = dynamic_cast<const DPotionInfo*>(base))
            if (!potion->GetTargetPotion().isNull())
                guid = potion->GetTargetPotion();
        return;
    }
    if (base != nullptr)
        guid = base->GetItemGuid();
}
