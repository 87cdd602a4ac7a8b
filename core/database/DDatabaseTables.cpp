/*
 * Turns a table index into its bracketed table name, and an item type into the index of the table
 * that holds that type's records. The names sit in a fixed text array sized by
 * DDatabase::kTableCount, and unused indices hold empty entries so later indices keep their
 * numbers. On first use the array is turned once into a vector of FCString, which GetTableName
 * then reads. GetTableName and GetItemTypeTableId both check their argument's range first. For an
 * argument out of range, GetTableName answers with a shared empty name and GetItemTypeTableId
 * answers with -1.
 */
#include "core/database/DDatabase.h"

#include <iterator>
#include <vector>

namespace {

// In index order; empty entries keep their places so every index keeps its number.
const char* const kTableNameTexts[DDatabase::kTableCount] = {
    "[info Coin]", // 0
    "[info Class Skill Usability]", // 1
    "[types Gender]", // 2
    "[types Alignment Flags]", // 3
    "[info Alignment]", // 4
    "[types Alignment Modifiers]", // 5
    "[info Race Subtypes]", // 6
    "[info Size]", // 7
    "[info Size Direction]", // 8
    "[info Size Scale]", // 9
    "[info Skill]", // 10
    "[info Skill Sub]", // 11
    "[info Skill Bonuses Synergy]", // 12
    "[info Skill Bonuses Size]", // 13
    "[info Skill Bonuses Goods]", // 14
    "[info Level Gold]", // 15
    "[info Language]", // 16
    "[info Speed]", // 17
    "[types Speed]", // 18
    "[types Dice]", // 19
    "[types Race Attack]", // 20
    "[types Weapon Range]", // 21
    "[info Race Special Attack]", // 22
    "[info Race Special Quality]", // 23
    "[types Race Description]", // 24
    "[types Race Role]", // 25
    "[info Race Size Bonus Hitpoints]", // 26
    "[types Climate]", // 27
    "[info Advancement Damage]", // 28
    "[info Advancement Age]", // 29
    "[info Spell]", // 30
    "[info Spell Level]", // 31
    "[info Spells Per Day]", // 32
    "[info Spells Can Know]", // 33
    "[types Spell Caster]", // 34
    "[Table 7-4 Treasure Coins]", // 35
    "[Table 7-4 Treasure Goods]", // 36
    "[Table 7-4 Treasure Items]", // 37
    "[Table 7-4 Treasure Extra Items]", // 38
    "[info Gem]", // 39
    "[Table 7-5 Gems]", // 40
    "[info Art Objects]", // 41
    "[Table 7-6 Art Objects]", // 42
    "", // 43
    "", // 44
    "", // 45
    "", // 46
    "", // 47
    "", // 48
    "", // 49
    "", // 50
    "", // 51
    "", // 52
    "", // 53
    "[Table 8-6 and 8-7 Special Abilities]", // 54
    "", // 55
    "", // 56
    "", // 57
    "", // 58
    "", // 59
    "", // 60
    "", // 61
    "", // 62
    "", // 63
    "[Table 8-15 and 8-16 Special Abilities]", // 64
    "[Table RFB186 Designated Foe]", // 65
    "[info Potions]", // 66
    "", // 67
    "[info Rings]", // 68
    "", // 69
    "[info Rods]", // 70
    "", // 71
    "[Table 8-21 Scroll Types]", // 72
    "[Table 8-22 Number of Spells on a Scroll]", // 73
    "[Table 8-23 Scroll Spell Level]", // 74
    "", // 75
    "", // 76
    "[info Staffs]", // 77
    "", // 78
    "", // 79
    "[info Wondrous Items]", // 80
    "[info Wondrous Items Sub]", // 81
    "", // 82
    "", // 83
    "", // 84
    "[types Intelligent Communication]", // 85
    "[types Intelligent Categories]", // 86
    "[Table 8-31 Item]", // 87
    "[Table 8-32 Item Alignment]", // 88
    "[Table 8-33 Intelligent Item Primary Abilities]", // 89
    "[Table 8-34 Intelligent Item Extraordinary Powers]", // 90
    "[Table 8-35 Intelligent Item Purposes]", // 91
    "[Table 8-36 Intelligent Item Special Purpose Powers]", // 92
    "[Text RFB228 Item Randomly Intelligent]", // 93
    "[types Intelligent Item Abilities]", // 94
    "[types Intelligent Item Extraordinary Powers]", // 95
    "[types Intelligent Item Purposes]", // 96
    "[types Intelligent Item Special Purpose Powers]", // 97
    "[Table 8-38 Cursed Item Common Curses]", // 98
    "[Table 8-39 Specific Cursed Items]", // 99
    "[types Curses]", // 100
    "[types Curses Intermittent]", // 101
    "[types Curses Requirement]", // 102
    "[types Curses Dependent]", // 103
    "[types Curses Drawback]", // 104
    "[types Curses Completely Different]", // 105
    "[Text RFB231 Curses Intermittent]", // 106
    "[Table RFB231 Situation]", // 107
    "[Table RFB232 Drawback]", // 108
    "[Text RFB231 Item Randomly Cursed]", // 109
    "[types Humanoid]", // 110
    "[info Weapons]", // 111
    "[info Armor]", // 112
    "[info Shield]", // 113
    "[info Goods]", // 114
    "[info Masterwork Costs]", // 115
    "[types Frequency]", // 116
    "[types Treasure Groups]", // 117
    "[types Inventory Groups]", // 118
    "[types Item]", // 119
    "[types Magic Item]", // 120
    "[types Magic Item Sub]", // 121
    "[types Item Generator]", // 122
    "[types Magic Generator]", // 123
    "[types Magic Item Quality]", // 124
    "[types Spell Level Selections]", // 125
    "[types Creature Treasure]", // 126
    "[types Inventory Item]", // 127
    "[types Inventory Magic Item]", // 128
    "[types Goods]", // 129
    "[types Equip Item]", // 130
    "[types Weapon Range Item]", // 131
    "[types Weapon Use Item]", // 132
    "[types Character Features]", // 133
    "[info God]", // 134
    "[info Domain]", // 135
    "[info Domain Skill]", // 136
    "[info God Domain]", // 137
    "[info God Domain Feat]", // 138
    "[info Spell Schools]", // 139
    "[types School Prohibited Selections]", // 140
    "[types School Domain Selections]", // 141
    "[types Companion]", // 142
    "[info Companion]", // 143
    "", // 144
    "", // 145
    "[info Companion Features]", // 146
    "", // 147
    "", // 148
    "[types Familiar Bonus]", // 149
    "[types Roll Methods]", // 150
    "[types Roll Campaigns]", // 151
    "[types Abilities]", // 152
    "", // 153
    "[info Armor Shield Special Bonuses]", // 154
    "", // 155
    "[info Weapon Bonuses Damage]", // 156
    "[info Weapon Bonuses Special]", // 157
    "", // 158
    "", // 159
    "", // 160
    "", // 161
    "[info Intelligent Abilities Bonuses]", // 162
    "[info Intelligent Purpose Powers Bonuses]", // 163
    "[info Load]", // 164
    "[info Load Capacity]", // 165
    "[info Class Weapon Proficiency]", // 166
    "[info Class Features]", // 167
    "[info Class Bonus Feats]", // 168
    "[info Features]", // 169
    "[info Monk Unarmed Damage]", // 170
    "[info Monk Unarmored Speed]", // 171
    "[info Loremaster Secrets]", // 172
    "[info Fallen Paladin Features]", // 173
    "[info Ranger Favored Enemy]", // 174
    "[info Bard Weapon Proficiency]", // 175
    "[types Race Category]", // 176
    "[types Race Family]", // 177
    "[Table 6-4 CRB Random Starting Ages]", // 178
    "[types House Rule Frames]", // 179
    "[types Time]", // 180
    "[types Spell Range]", // 181
    "[types Spell Duration]", // 182
    "[types Spell Save]", // 183
    "[types Spell Resistance]", // 184
    "[types Spell Descriptors]", // 185
    "[types Weapon Proficiency]", // 186
    "[types Strength Bonus]", // 187
    "[types Weapon]", // 188
    "[types Weapon Use]", // 189
    "[types Weight]", // 190
    "[Table RFB228 Random Intelligent Scores]", // 191
    "[info Die Quick Buttons]", // 192
    "[types Set]", // 193
    "[types Capacity Unit]", // 194
    "[types Masterwork]", // 195
    "[types Spell Component Flags]", // 196
    "[types Skill Usability]", // 197
    "[types Table Element]", // 198
    "[types Character Description]", // 199
    "[info Racial Weapon Proficiency]", // 200
    "[info Exotic Material]", // 201
    "[info Exotic Material Properties]", // 202
    "[types Exotic Material]", // 203
    "[info Exotic Objects]", // 204
    "[lookup Magic Bonus Type]", // 205
    "[info Item Cost by Bonus]", // 206
    "[types Feat]", // 207
    "[info Equipment Bonuses]", // 208
    "[info Class]", // 209
    "[info Feat]", // 210
    "[info Feat Requirements]", // 211
    "[lookup Magic Modify Type]", // 212
    "[types Feat Stacking]", // 213
    "[types Feat Targets]", // 214
    "[types Feat Requirements]", // 215
    "[info Game Modes]", // 216
    "[info Game Mode Sets]", // 217
    "[info Variable Names]", // 218
    "[info Psion Disciplines]", // 219
    "[types School Discipline Selections]", // 220
    "[types Weapon Wield]", // 221
    "[lookup Feat Bonus Type]", // 222
    "[info Feat Bonuses]", // 223
    "[info Energy Types]", // 224
    "[lookup Creature Class Type]", // 225
    "[info Class Restrictions]", // 226
    "[info Class Requirements]", // 227
    "[types Class Requirements]", // 228
    "[info Template]", // 229
    "[info Template Effects]", // 230
    "[info Template Requirements]", // 231
    "[types Template Effects]", // 232
    "[types Template Requirements]", // 233
    "[info Weapon Finessable]", // 234
    "[Master Random Magic Items Generation]", // 235
    "[Master Random Mundane Items Generation]", // 236
    "[Master Random Wondrous Minor Items Generation]", // 237
    "[Master Random Wondrous Medium Items Generation]", // 238
    "[Master Random Wondrous Major Items Generation]", // 239
    "[Master Random Armor And Shield Generation]", // 240
    "[Master Random Armor Generation]", // 241
    "[Master Random Shield Generation]", // 242
    "[Master Random Specific Armor Generation]", // 243
    "[Master Random Specific Shield Generation]", // 244
    "[Master Random Weapon Generation]", // 245
    "[Master Random Weapon Type Determination]", // 246
    "[Master Random Mighty Composite Shortbow Generation]", // 247
    "[Master Random Mighty Composite Longbow Generation]", // 248
    "[Master Random Common Melee Weapons Generation]", // 249
    "[Master Random Uncommon Weapons Generation]", // 250
    "[Master Random Common Ranged Weapon Generation]", // 251
    "[Master Random Weapons Ammunition Generation]", // 252
    "[Master Random Specific Weapon Generation]", // 253
    "[Master Random Potion Generation]", // 254
    "[Master Random Ring Generation]", // 255
    "[Master Random Rod Generation]", // 256
    "[Master Random Staff Generation]", // 257
    "[Master Random Wand Generation]", // 258
    "[Master Random Armor Special Ability Generation]", // 259
    "[Master Random Shield Special Ability Generation]", // 260
    "[Master Random Melee Weapon Special Ability Generation]", // 261
    "[Master Random Ranged Weapon Special Ability Generation]", // 262
    "[Master Random Arcane Scroll Generation]", // 263
    "[Master Random Divine Scroll Generation]", // 264
    "[cache Companion]", // 265
    "[info Dynamic Feature Groups]", // 266
    "[info Dynamic Class Features]", // 267
    "[info Metamagic Spell Level]", // 268
};

// Built on first use, so static initialisers of other libraries may already ask.
const FCString* TableNames()
{
    // A function-local static is built on the first call only, and C++ makes that first build run
    // once even if two threads call at the same time. The iterator range covers the whole array,
    // empty entries included, so element i always comes from kTableNameTexts[i]. For example,
    // element 35 is "[Table 7-4 Treasure Coins]" and element 268 is "[info Metamagic Spell
    // Level]". Each const char* becomes an FCString through FCString's own constructor.
    static const std::vector<FCString> names(std::begin(kTableNameTexts), std::end(kTableNameTexts));
    // The vector is never resized after it is built, so this pointer stays valid until the program
    // ends. Callers index it with no bounds check of their own, which is why GetTableName checks
    // the range before it reads.
    return names.data();
}

// The table that holds the records of each item type; -1 for types without one.
const int kItemTypeTables[19] = {
    kTableInfoWeapons, // 0 weapon
    kTableInfoArmor, // 1 armor
    kTableInfoShield, // 2 shield
    kTableInfoGoods, // 3 goods
    -1, // 4 magic item
    kTableInfoPotions, // 5 potion
    kTableInfoRings, // 6 ring
    kTableInfoRods, // 7 rod
    -1, // 8 scroll
    kTableInfoStaffs, // 9 staff
    -1, // 10 wand
    kTableInfoWondrousItems, // 11 wondrous item
    kTableInfoCoin, // 12 coins
    -1, // 13 generic item
    kTableInfoArtObjects, // 14 art object
    kTableInfoGem, // 15 gem
    -1, // 16 custom magic item
    -1, // 17 source of a racial bonus
    -1, // 18 attack
};

} // namespace

// The result is returned by reference, so both branches hand back objects with static storage that
// outlive the call. Callers may keep the reference rather than copy the string.
const FCString& DDatabase::GetTableName(int index)
{
    // This must be static because it is returned by reference: a plain local would be destroyed on
    // return and leave the caller holding a dangling reference.
    static const FCString empty;
    // The valid range is 0 to kTableCount - 1. For example, -1 and kTableCount both fall outside
    // it and get the shared empty name instead of reading past the array.
    if (index < 0 || index >= kTableCount)
        return empty;
    // For example, index 111 gives "[info Weapons]" and index 134 gives "[info God]".
    return TableNames()[index];
}

// The answer -1 has two causes: the type is out of range, or the type is in range but has no table
// of its own. Callers cannot tell these two cases apart.
int DDatabase::GetItemTypeTableId(int itemType)
{
    // std::size gives the array length, 19, as an unsigned value. The cast to int keeps the
    // comparison signed, and the negative check comes first anyway. For example, itemType 19 or -3
    // returns -1 without touching the array.
    if (itemType < 0 || itemType >= int(std::size(kItemTypeTables)))
        return -1;
    // For example, itemType 5 gives kTableInfoPotions and itemType 15 gives kTableInfoGem. Scrolls
    // (8), wands (10), attacks (18) and the other types marked -1 get -1 from the array itself.
    return kItemTypeTables[itemType];
}
