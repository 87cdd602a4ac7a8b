#pragma once

#include "core/core_export.h"
#include "System/FCString.h"
#include "core/records/DRulesTypes.h"

#include <QUuid>

class DItem;

// Topic numbers of the game mode's help file for what a page shows, and items' help texts.
// A negative topic opens nothing. Static only.
class VALTOR_CORE_EXPORT DHelp
{
public:
    DHelp() = delete;

    // Each kind of topic has its band of numbers.
    static constexpr int kSkillTopics = 1000;
    static constexpr int kFeatTopics = 2000;
    static constexpr int kSpellTopics = 4000;
    static constexpr int kFrameTopics = 5000;

    // The band's base for the null GUID; a record without a row gives the base less one.
    static int GetSkillHelpId(const QUuid& skillGuid);
    static int GetFeatHelpId(const QUuid& featGuid);
    static int GetSpellHelpId(const QUuid& spellGuid);
    // 0 (no topic) for frame 0.
    static int GetFrameHelpId(int frame);

    // The item record's help text from its kind's table; text is left alone for the null
    // GUID, a kind without a table or a record without a row.
    static void GetItemHelpText(DItemType type, const QUuid& itemGuid, FCString& text);
    // The kind and GUID whose help text describes an item: weapon and null for no item; a
    // potion of a spell has the null GUID.
    static void GetItemTypeAndId(DItem* item, DItemType& type, QUuid& guid);
};
