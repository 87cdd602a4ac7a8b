// Help topic numbers and items' help texts.
#include "tests/core-rules/RulesEngineFixture.h"

#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DItem.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DWandInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <gtest/gtest.h>

namespace help_topics_test {

namespace {

using namespace rulesengine;

class HelpTopicsTest : public RulesEngineTest
{
};

// The expected numbers fit a base per kind plus the record's row index: null GUID 1000, climb
// 1012, and a GUID without a row 999 (index -1). Feats use 2000 and spells 4000 the same way.
// Frames use 5000 plus the frame number, except frame 0, which gives 0.
TEST_F(HelpTopicsTest, TopicBands)
{
    const std::pair<int, int> cases[] = {
        {DHelp::GetSkillHelpId(QUuid()), 1000},
        {DHelp::GetSkillHelpId(rules::kSkillClimb), 1012},
        // A record without a row reads index -1.
        {DHelp::GetSkillHelpId(rules::kNowhere), 999},
        {DHelp::GetFeatHelpId(QUuid()), 2000},
        {DHelp::GetFeatHelpId(kFeatPowerAttack), 2031},
        {DHelp::GetFeatHelpId(rules::kNowhere), 1999},
        {DHelp::GetSpellHelpId(QUuid()), 4000},
        {DHelp::GetSpellHelpId(kMagicMissile), 4017},
        {DHelp::GetSpellHelpId(rules::kNowhere), 3999},
        {DHelp::GetFrameHelpId(0), 0},
        {DHelp::GetFrameHelpId(1), 5001},
        {DHelp::GetFrameHelpId(12), 5012},
    };
    // The case index goes into the failure message, so a failing row can be found in the table.
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
    // None of these lookups files a report, not even for a record without a row.
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(HelpTopicsTest, ItemHelpTextsByKind)
{
    const struct
    {
        DItemType type;
        QUuid guid;
        const char* text;
    } cases[] = {
        {kItemWeapon, kLongsword, "A straight blade."},
        {kItemPotion, kPotionCure, "Heals a little."},
        {kItemWondrous, kBracers, "Bow skill."},
        // Untouched: the null GUID, a kind without a table, a record without a row.
        {kItemWeapon, QUuid(), "untouched"},
        {kItemWand, kMagicMissile, "untouched"},
        {kItemScroll, kPotionCure, "untouched"},
        {kItemMagic, kPotionCure, "untouched"},
        {kItemRing, rules::kNowhere, "untouched"},
    };
    // Each case starts from the text "untouched", so a case where GetItemHelpText leaves its
    // output alone can be told apart from one where it writes text.
    for (const auto& c : cases) {
        FCString text(QStringLiteral("untouched"));
        DHelp::GetItemHelpText(c.type, c.guid, text);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.type;
    }
    EXPECT_EQ(mReports.count(), 0);
}

TEST_F(HelpTopicsTest, ItemKindAndGuidForHelp)
{
    DItemType type = kItemWand;
    QUuid guid = rules::kNowhere;
    // The seeds wand and kNowhere are overwritten: a null item resets the kind to weapon and
    // clears the GUID.
    DHelp::GetItemTypeAndId(nullptr, type, guid);
    EXPECT_EQ(type, kItemWeapon);
    EXPECT_TRUE(guid.isNull());

    FCRef<DItem> sword(new DItem);
    FCRef<DItemInfo> longsword(DHandBook::BuildItemInfo(kItemWeapon, kLongsword));
    sword->SetItemInfo(longsword.get());
    DHelp::GetItemTypeAndId(sword.get(), type, guid);
    EXPECT_EQ(type, kItemWeapon);
    EXPECT_EQ(guid, kLongsword);

    // A custom magic item is described by its base record.
    FCRef<DItem> armour(new DItem);
    // The custom record wraps the chainmail record, and the lookup reports the wrapped kind and
    // GUID rather than the wrapper's.
    FCRef<DCustomMagicItemInfo> custom(new DCustomMagicItemInfo);
    FCRef<DItemInfo> chainmail(DHandBook::BuildItemInfo(kItemArmor, kChainmail));
    custom->SetItemInfo(chainmail.get());
    armour->SetItemInfo(custom.get());
    DHelp::GetItemTypeAndId(armour.get(), type, guid);
    EXPECT_EQ(type, kItemArmor);
    EXPECT_EQ(guid, kChainmail);

    // A potion of a spell has no help text; a listed potion has its own.
    FCRef<DItem> potionItem(new DItem);
    // The kind stays potion in both calls; only the GUID changes, once a listed potion is set
    // alongside the spell.
    FCRef<DPotionInfo> potion(new DPotionInfo);
    potion->SetTargetSpell(kMagicMissile);
    potionItem->SetItemInfo(potion.get());
    DHelp::GetItemTypeAndId(potionItem.get(), type, guid);
    EXPECT_EQ(type, kItemPotion);
    EXPECT_TRUE(guid.isNull());
    potion->SetTargetPotion(kPotionCure);
    DHelp::GetItemTypeAndId(potionItem.get(), type, guid);
    EXPECT_EQ(type, kItemPotion);
    EXPECT_EQ(guid, kPotionCure);

    // An item without a record: generic kind, no GUID.
    FCRef<DItem> empty(new DItem);
    // The kind is generic here, not the weapon default that the null item gets.
    DHelp::GetItemTypeAndId(empty.get(), type, guid);
    EXPECT_EQ(type, kItemGeneric);
    EXPECT_TRUE(guid.isNull());
}

} // namespace

} // namespace help_topics_test
