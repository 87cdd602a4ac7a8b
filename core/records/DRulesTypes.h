#pragma once

// Small enumerations that several rules records and the rules engine share.

// An ability score, also the index of the per-ability arrays.
enum DAbilityStatType : int {
    kAbilityStrength = 0,
    kAbilityDexterity = 1,
    kAbilityConstitution = 2,
    kAbilityIntelligence = 3,
    kAbilityWisdom = 4,
    kAbilityCharisma = 5,
    kAbilityCount = 6
};

// The weight category of armour.
enum DWeightType : int { kWeightLight = 0, kWeightMedium = 1, kWeightHeavy = 2, kWeightTypeCount = 3 };

// The load a creature carries.
enum DLoadType : int { kLoadLight = 0, kLoadMedium = 1, kLoadHeavy = 2, kLoadOverloaded = 3, kLoadTypeCount = 4 };

// The kind of an item record; also the id of its row in "[types Item]".
enum DItemType : int {
    kItemWeapon = 0,
    kItemArmor = 1,
    kItemShield = 2,
    kItemGoods = 3,
    kItemMagic = 4,
    kItemPotion = 5,
    kItemRing = 6,
    kItemRod = 7,
    kItemScroll = 8,
    kItemStaff = 9,
    kItemWand = 10,
    kItemWondrous = 11,
    kItemCoins = 12,
    kItemGeneric = 13,
    kItemArt = 14,
    kItemGem = 15,
    kItemCustomMagic = 16,
    // No record kind: the source of a racial bonus.
    kItemRacial = 17,
    kItemAttack = 18,
    kItemTypeCount = 19
};

// A coin kind: the index of a purse's counts and the id of its row in "[info Coin]".
enum DCoinType : int { kCoinCopper = 0, kCoinSilver = 1, kCoinGold = 2, kCoinPlatinum = 3, kCoinTypeCount = 4 };

// A size category, the id of its row in "[info Size]"; -1 for none.
enum DSizeType : int {
    kSizeNone = -1,
    kSizeFine = 0,
    kSizeDiminutive = 1,
    kSizeTiny = 2,
    kSizeSmall = 3,
    kSizeMedium = 4,
    kSizeLarge = 5,
    kSizeHuge = 6,
    kSizeGargantuan = 7,
    kSizeColossal = 8,
    kSizeTypeCount = 9
};

// The bits of "[types Alignment Flags]". An alignment of "[info Alignment]" has the bits of its
// two halves for its id (9 lawful good, 4 neutral).
enum DAlignmentFlag : int {
    kAlignmentLawful = 1,
    kAlignmentChaotic = 2,
    kAlignmentNeutral = 4,
    kAlignmentGood = 8,
    kAlignmentEvil = 16
};
// The alignments of "[info Alignment]" a race may have that leave one half open.
enum DAnyAlignment : int {
    kAlignmentAnyGood = 30,
    kAlignmentAnyEvil = 31,
    kAlignmentAnyNeutral = 32,
    kAlignmentAnyLawful = 33,
    kAlignmentAnyChaotic = 34
};

// A kind of spell casting, an id of "[types Spell Caster]"; 0 also asks for every kind.
enum DSpellCasterType : int { kSpellCasterNone = 0, kSpellCasterArcane = 1, kSpellCasterDivine = 2, kSpellCasterPsionic = 3 };
