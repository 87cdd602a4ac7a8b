-- Small lookup lists: an id (the value records and documents store) and its name.

INSERT INTO [types Gender] ([Id], [Name]) VALUES
  (0, 'Male'),
  (1, 'Female');

-- Alignment ids are sums of these bits: one of lawful/chaotic/neutral and one of good/evil/neutral.
INSERT INTO [types Alignment Flags] ([Id], [Name]) VALUES
  (0, 'Any'),
  (1, 'Lawful'),
  (2, 'Chaotic'),
  (4, 'Neutral'),
  (8, 'Good'),
  (16, 'Evil');

INSERT INTO [types Alignment Modifiers] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Always'),
  (2, 'Usually'),
  (3, 'Often');

INSERT INTO [info Race Subtypes] ([Id], [Name]) VALUES
  (1, 'Air'),
  (2, 'Angel'),
  (3, 'Aquatic'),
  (4, 'Archon'),
  (5, 'Augmented'),
  (6, 'Baatezu'),
  (7, 'Chaotic'),
  (8, 'Cold'),
  (9, 'Dwarf'),
  (10, 'Earth'),
  (11, 'Elf'),
  (12, 'Evil'),
  (13, 'Incorporeal'),
  (14, 'Fire'),
  (15, 'Gnoll'),
  (16, 'Gnome'),
  (17, 'Goblinoid'),
  (18, 'Good'),
  (19, 'Halfling'),
  (20, 'Human'),
  (21, 'Extraplanar'),
  (22, 'Lawful'),
  (23, 'Maenad'),
  (24, 'Native'),
  (25, 'Orc'),
  (26, 'Psionic'),
  (27, 'Reptilian'),
  (28, 'Shapechanger'),
  (29, 'Swarm'),
  (30, 'Tanar`ri'),
  (31, 'Water'),
  (32, 'Xeph');

INSERT INTO [info Size Direction] ([Id], [Name]) VALUES
  (0, 'Tall'),
  (1, 'Long');

-- Manoeuvrability of flying movement; 1 is a speed without one (never shown in texts).
INSERT INTO [types Speed] ([Id], [Name]) VALUES
  (1, 'None'),
  (2, 'Perfect'),
  (3, 'Good'),
  (4, 'Average'),
  (5, 'Poor'),
  (6, 'Clumsy');

-- The id is the number of sides; 0 for a weapon without a second head.
INSERT INTO [types Dice] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'd1'),
  (2, 'd2'),
  (3, 'd3'),
  (4, 'd4'),
  (6, 'd6'),
  (8, 'd8'),
  (10, 'd10'),
  (12, 'd12'),
  (20, 'd20'),
  (100, 'd100');

INSERT INTO [types Weapon Range] ([Id], [Name]) VALUES
  (0, 'Melee'),
  (1, 'Ranged');

-- The seven texts of a race, in the order a monster's notes are written out.
INSERT INTO [types Race Description] ([Id], [Name]) VALUES
  (0, 'Description'),
  (1, 'Combat'),
  (2, 'Special Attacks'),
  (3, 'Special Qualities'),
  (4, 'Habitat/Society'),
  (5, 'Characters'),
  (6, 'Miscellaneous');

INSERT INTO [types Climate] ([Id], [Name]) VALUES
  (0, 'Any'),
  (1, 'Cold'),
  (2, 'Temperate'),
  (3, 'Warm');

INSERT INTO [types Spell Caster] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Arcane'),
  (2, 'Divine'),
  (3, 'Psionic');

-- An intelligent item's ego counts telepathy by its id 4.
INSERT INTO [types Intelligent Communication] ([Id], [Name]) VALUES
  (1, 'Empathy'),
  (2, 'Speech'),
  (4, 'Telepathy');

INSERT INTO [types Curses] ([Id], [Name]) VALUES
  (1, 'Delusion'),
  (2, 'Opposite Effect or Target'),
  (3, 'Intermittent Functioning'),
  (4, 'Requirement'),
  (5, 'Drawback'),
  (6, 'Completely Different Effect'),
  (7, 'Substitute Specific Cursed Item');

INSERT INTO [types Curses Intermittent] ([Id], [Name]) VALUES
  (1, 'Uncertain'),
  (2, 'Dependent'),
  (3, 'Uncontrolled');

-- Written straight after a count: "3/day".
INSERT INTO [types Frequency] ([Id], [Name]) VALUES
  (0, 'at will'),
  (1, '/day'),
  (2, '/week'),
  (3, 'continuous');

INSERT INTO [types Treasure Groups] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Art Objects'),
  (2, 'Coins'),
  (3, 'Gems'),
  (4, 'Mundane Items'),
  (5, 'Magic Items');

INSERT INTO [types Inventory Groups] ([Id], [Name]) VALUES
  (1, 'Weapons'),
  (2, 'Armor and Shields'),
  (3, 'Goods'),
  (4, 'Magic Items'),
  (5, 'Art Objects'),
  (6, 'Gems');

INSERT INTO [types Item] ([Id], [Name]) VALUES
  (0, 'Weapon'),
  (1, 'Armor'),
  (2, 'Shield'),
  (3, 'Goods'),
  (4, 'Magic Item'),
  (5, 'Potion'),
  (6, 'Ring'),
  (7, 'Rod'),
  (8, 'Scroll'),
  (9, 'Staff'),
  (10, 'Wand'),
  (11, 'Wondrous Item'),
  (12, 'Coins'),
  (13, 'Generic'),
  (14, 'Art Object'),
  (15, 'Gem'),
  (16, 'Custom Magic Item'),
  (17, 'Race'),
  (18, 'Attack');

INSERT INTO [types Magic Item] ([Id], [Name], [CanBeIntelligent]) VALUES
  (0, 'None', 0),
  (1, 'Potion', 0),
  (2, 'Ring', 1),
  (3, 'Rod', 1),
  (4, 'Scroll', 0),
  (5, 'Staff', 0),
  (6, 'Wand', 0),
  (7, 'Wondrous Item', 1),
  (9, 'Magic Weapon', 1),
  (10, 'Magic Armor', 1),
  (11, 'Magic Shield', 1),
  (12, 'Weapon', 1),
  (13, 'Armor', 1),
  (14, 'Shield', 1);

INSERT INTO [types Magic Item Quality] ([Id], [Name]) VALUES
  (0, 'Minor'),
  (1, 'Medium'),
  (2, 'Major');

INSERT INTO [types Goods] ([Id], [Name]) VALUES
  (0, 'Miscellaneous'),
  (1, 'Adventuring Gear'),
  (2, 'Clothing'),
  (3, 'Coin'),
  (4, 'Container'),
  (5, 'Food and Drink'),
  (6, 'Gem'),
  (7, 'Mounts and Related Gear'),
  (8, 'Poison'),
  (9, 'Service'),
  (10, 'Siege Engine'),
  (11, 'Special Substance'),
  (12, 'Tools and Skill Kits'),
  (13, 'Trade Goods'),
  (14, 'Transport');

-- Where a wondrous item is worn and how many of that kind at once (0: no limit).
INSERT INTO [types Magic Item Sub] ([Id], [Name], [Limit]) VALUES
  (0, 'Head', 1),
  (1, 'Eyes', 1),
  (2, 'Neck', 1),
  (3, 'Torso', 1),
  (4, 'Body', 1),
  (5, 'Waist', 1),
  (6, 'Shoulders', 1),
  (7, 'Arms', 1),
  (8, 'Hands', 1),
  (9, 'Ring', 2),
  (10, 'Feet', 1),
  (14, 'None', 0);

-- 0 familiar; 1, 2 take their saves from the master; 3 counts half a late class level; 4 also for a fallen paladin.
INSERT INTO [types Companion] ([Id], [Name]) VALUES
  (0, 'Familiar'),
  (1, 'Special Mount'),
  (2, 'Companion'),
  (3, 'Animal Companion'),
  (4, 'Fiendish Servant');

-- What a familiar grants its master.
INSERT INTO [types Familiar Bonus] ([Id], [Name]) VALUES
  (0, 'Strength'),
  (1, 'Dexterity'),
  (2, 'Constitution'),
  (3, 'Intelligence'),
  (4, 'Wisdom'),
  (5, 'Charisma'),
  (6, 'Fortitude Save'),
  (7, 'Reflex Save'),
  (8, 'Will Save'),
  (9, 'Hit Points'),
  (10, 'Skill'),
  (11, 'Class Feature'),
  (12, 'Armor Class');

-- 0 to 5 roll dice, 6 and 7 buy points, 8 takes the standard array, 9 lets the user type the scores.
INSERT INTO [types Roll Methods] ([Id], [Name]) VALUES
  (0, '4d6, Drop Lowest'),
  (1, '4d6, Drop Lowest, In Order'),
  (2, '3d6'),
  (3, '3d6, In Order'),
  (4, '5d6, Drop Two Lowest'),
  (5, '4d6, Drop Lowest, Organic'),
  (6, 'Point Buy'),
  (7, 'Point Buy, Campaign'),
  (8, 'Standard Array'),
  (9, 'Free Entry');

-- Point-buy budgets.
INSERT INTO [types Roll Campaigns] ([Id], [Name], [Points]) VALUES
  (0, 'Low-Powered', 15),
  (1, 'Challenging', 22),
  (2, 'Standard', 25),
  (3, 'Tougher', 28),
  (4, 'High-Powered', 32);

-- Spell levels offered for potions (0 to 3) and wands (0 to 4) by default.
INSERT INTO [types Spell Level Selections] ([Id], [Name]) VALUES
  (0, 'Level 0'),
  (1, 'Level 1'),
  (2, 'Level 2'),
  (3, 'Level 3'),
  (4, 'Level 4'),
  (5, 'Level 5'),
  (6, 'Level 6'),
  (7, 'Level 7'),
  (8, 'Level 8'),
  (9, 'Level 9');

-- -1 stands for "no ability" in joins.
INSERT INTO [types Abilities] ([Id], [Name]) VALUES
  (-1, 'None'),
  (0, 'Strength'),
  (1, 'Dexterity'),
  (2, 'Constitution'),
  (3, 'Intelligence'),
  (4, 'Wisdom'),
  (5, 'Charisma');

INSERT INTO [info Ranger Favored Enemy] ([Id], [Name]) VALUES
  (1, 'Aberration'),
  (2, 'Animal'),
  (3, 'Construct'),
  (4, 'Dragon'),
  (5, 'Elemental'),
  (6, 'Fey'),
  (7, 'Giant'),
  (8, 'Humanoid'),
  (9, 'Magical Beast'),
  (10, 'Monstrous Humanoid'),
  (11, 'Ooze'),
  (12, 'Outsider'),
  (13, 'Plant'),
  (14, 'Undead'),
  (15, 'Vermin');

INSERT INTO [types Race Family] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Human'),
  (2, 'Dwarf'),
  (3, 'Elf'),
  (4, 'Gnome'),
  (5, 'Half-Elf'),
  (6, 'Half-Orc'),
  (7, 'Halfling'),
  (8, 'Dromite'),
  (9, 'Duergar'),
  (10, 'Elan'),
  (11, 'Half-Giant'),
  (12, 'Maenad'),
  (13, 'Xeph'),
  (14, 'Blue'),
  (15, 'Unbodied');

-- 0: a casting time that is no plain amount of one unit ("See text", "10 minutes; see text").
INSERT INTO [types Time] ([Id], [Name]) VALUES
  (0, 'See Text'),
  (1, 'Free Action'),
  (2, 'Swift Action'),
  (3, 'Move Action'),
  (4, 'Standard Action'),
  (5, 'Full Round'),
  (6, 'Round'),
  (7, 'Minute'),
  (8, 'Hour'),
  (9, 'Day'),
  (10, 'Immediate Action');

INSERT INTO [types Spell Range] ([Id], [Name]) VALUES
  (1, 'Personal'),
  (2, 'Touch'),
  (3, 'Close (25 ft. + 5 ft./2 levels)'),
  (4, 'Medium (100 ft. + 10 ft./level)'),
  (5, 'Long (400 ft. + 40 ft./level)'),
  (6, 'Unlimited'),
  (7, 'See Text'),
  (8, 'Fixed');

INSERT INTO [types Spell Duration] ([Id], [Name]) VALUES
  (1, 'Instantaneous'),
  (2, 'Permanent'),
  (3, 'Concentration'),
  (4, '1 round/level'),
  (5, '1 min./level'),
  (6, '10 min./level'),
  (7, '1 hour/level'),
  (8, '1 day/level'),
  (9, 'See text');

INSERT INTO [types Spell Save] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Fortitude negates'),
  (2, 'Fortitude half'),
  (3, 'Fortitude partial'),
  (4, 'Reflex negates'),
  (5, 'Reflex half'),
  (6, 'Reflex partial'),
  (7, 'Will negates'),
  (8, 'Will half'),
  (9, 'Will partial'),
  (10, 'Will disbelief'),
  (11, 'See text');

INSERT INTO [types Spell Resistance] ([Id], [Name]) VALUES
  (0, 'No'),
  (1, 'Yes'),
  (2, 'Yes (harmless)'),
  (3, 'Yes (object)'),
  (4, 'See text');

INSERT INTO [types Spell Descriptors] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Acid'),
  (2, 'Air'),
  (3, 'Chaotic'),
  (4, 'Cold'),
  (5, 'Darkness'),
  (6, 'Death'),
  (7, 'Earth'),
  (8, 'Electricity'),
  (9, 'Evil'),
  (10, 'Fear'),
  (11, 'Fire'),
  (12, 'Force'),
  (13, 'Good'),
  (14, 'Language-Dependent'),
  (15, 'Lawful'),
  (16, 'Light'),
  (17, 'Mind-Affecting'),
  (18, 'Sonic'),
  (19, 'Teleportation'),
  (20, 'Transportation'),
  (21, 'Water');

INSERT INTO [types Weapon Proficiency] ([Id], [Name]) VALUES
  (0, 'Simple'),
  (1, 'Martial'),
  (2, 'Exotic'),
  (3, 'None Needed');

-- How Strength modifies a weapon's damage.
INSERT INTO [types Strength Bonus] ([Id], [Name]) VALUES
  (0, 'Full'),
  (1, 'None'),
  (2, 'Penalty Only');

-- 4 reads as melee that can also be thrown; a light weapon is a melee weapon (0) whose size makes
-- it light; 6 is held in one or two hands and takes -4 in one.
INSERT INTO [types Weapon Use] ([Id], [Name]) VALUES
  (0, 'Melee'),
  (1, 'One-Handed'),
  (2, 'Two-Handed'),
  (3, 'Double'),
  (4, 'Thrown'),
  (5, 'Ranged'),
  (6, 'Two-Handed, -4 in One Hand');

-- Damage types; the id is a sum of bits 1 bludgeoning, 2 piercing, 4 slashing.
INSERT INTO [types Weapon] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Bludgeoning'),
  (2, 'Piercing'),
  (3, 'Bludgeoning and Piercing'),
  (4, 'Slashing'),
  (5, 'Bludgeoning and Slashing'),
  (6, 'Piercing and Slashing'),
  (7, 'Bludgeoning, Piercing and Slashing');

INSERT INTO [types Weight] ([Id], [Name]) VALUES
  (0, 'Light'),
  (1, 'Medium'),
  (2, 'Heavy');

INSERT INTO [types Capacity Unit] ([Id], [Name], [Unit]) VALUES
  (0, 'None', ''),
  (1, 'Cubic Feet', 'cu. ft.'),
  (2, 'Gallons', 'gal.'),
  (3, 'Pints', 'pt.'),
  (4, 'Pounds', 'lb.');

INSERT INTO [types Masterwork] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Weapon'),
  (2, 'Armor'),
  (3, 'Ammunition');

-- A spell stores the sum of its component bits (1 V, 2 S, 4 M, 8 F, 16 DF, 32 XP); every sum has its row.
INSERT INTO [types Spell Component Flags] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'V'),
  (2, 'S'),
  (3, 'V, S'),
  (4, 'M'),
  (5, 'V, M'),
  (6, 'S, M'),
  (7, 'V, S, M'),
  (8, 'F'),
  (9, 'V, F'),
  (10, 'S, F'),
  (11, 'V, S, F'),
  (12, 'M, F'),
  (13, 'V, M, F'),
  (14, 'S, M, F'),
  (15, 'V, S, M, F'),
  (16, 'DF'),
  (17, 'V, DF'),
  (18, 'S, DF'),
  (19, 'V, S, DF'),
  (20, 'M, DF'),
  (21, 'V, M, DF'),
  (22, 'S, M, DF'),
  (23, 'V, S, M, DF'),
  (24, 'F, DF'),
  (25, 'V, F, DF'),
  (26, 'S, F, DF'),
  (27, 'V, S, F, DF'),
  (28, 'M, F, DF'),
  (29, 'V, M, F, DF'),
  (30, 'S, M, F, DF'),
  (31, 'V, S, M, F, DF'),
  (32, 'XP'),
  (33, 'V, XP'),
  (34, 'S, XP'),
  (35, 'V, S, XP'),
  (36, 'M, XP'),
  (37, 'V, M, XP'),
  (38, 'S, M, XP'),
  (39, 'V, S, M, XP'),
  (40, 'F, XP'),
  (41, 'V, F, XP'),
  (42, 'S, F, XP'),
  (43, 'V, S, F, XP'),
  (44, 'M, F, XP'),
  (45, 'V, M, F, XP'),
  (46, 'S, M, F, XP'),
  (47, 'V, S, M, F, XP'),
  (48, 'DF, XP'),
  (49, 'V, DF, XP'),
  (50, 'S, DF, XP'),
  (51, 'V, S, DF, XP'),
  (52, 'M, DF, XP'),
  (53, 'V, M, DF, XP'),
  (54, 'S, M, DF, XP'),
  (55, 'V, S, M, DF, XP'),
  (56, 'F, DF, XP'),
  (57, 'V, F, DF, XP'),
  (58, 'S, F, DF, XP'),
  (59, 'V, S, F, DF, XP'),
  (60, 'M, F, DF, XP'),
  (61, 'V, M, F, DF, XP'),
  (62, 'S, M, F, DF, XP'),
  (63, 'V, S, M, F, DF, XP');

INSERT INTO [types Skill Usability] ([UseSkillId], [UseSkillDesc]) VALUES
  (0, 'Prohibited'),
  (1, 'Class Skill');

INSERT INTO [types Character Description] ([Id], [Name]) VALUES
  (0, 'Appearance'),
  (1, 'Personality'),
  (2, 'Background');

-- Kind of base item a material property row applies to.
INSERT INTO [types Exotic Material] ([Id], [Name]) VALUES
  (0, 'Armor'),
  (1, 'Shield'),
  (2, 'Weapon');

-- The rules engine compares 1 (armour), 6 (enhancement) and 12 (natural armour) by number, and
-- lets 0 and 2 (dodge) always stack.
INSERT INTO [lookup Magic Bonus Type] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Armor'),
  (2, 'Dodge'),
  (3, 'Alchemical'),
  (4, 'Circumstance'),
  (5, 'Competence'),
  (6, 'Enhancement'),
  (7, 'Deflection'),
  (8, 'Inherent'),
  (9, 'Insight'),
  (10, 'Luck'),
  (11, 'Morale'),
  (12, 'Natural Armor'),
  (13, 'Profane'),
  (14, 'Racial'),
  (15, 'Resistance'),
  (16, 'Sacred'),
  (17, 'Shield'),
  (18, 'Size');

-- Item creation and metamagic feats (1, 2) need spell casting.
INSERT INTO [types Feat] ([Id], [Name]) VALUES
  (0, 'General'),
  (1, 'Item Creation'),
  (2, 'Metamagic'),
  (3, 'Epic'),
  (4, 'Psionic'),
  (5, 'Metapsionic'),
  (6, 'Divine'),
  (7, 'Wild Talent'),
  (8, 'Special');

INSERT INTO [types Feat Stacking] ([Id], [Name]) VALUES
  (0, 'Once Only'),
  (1, 'Multiple'),
  (2, 'Multiple, No Target');

-- The kinds of target at the ids the feat-target picker and the feat descriptions know them by.
INSERT INTO [types Feat Targets] ([Id], [Name]) VALUES
  (0, 'None'),
  (1, 'Weapon'),
  (2, 'Skill'),
  (3, 'Spell School'),
  (4, 'Languages'),
  (5, 'Domain'),
  (6, 'Psionic Discipline'),
  (7, 'Spell'),
  (8, 'Feat'),
  (9, 'Spell Level'),
  (10, 'Known Spell Level'),
  (11, 'Energy'),
  (12, 'Item Kind'),
  (13, 'Caster Class');

INSERT INTO [types Feat Requirements] ([Id], [Name]) VALUES
  (0, 'Feat'),
  (1, 'Skill'),
  (2, 'Base Attack Bonus'),
  (3, 'Weapon Proficiency'),
  (4, 'Ability'),
  (5, 'Caster Level'),
  (6, 'Class'),
  (7, 'Character Level'),
  (8, 'Speed'),
  (9, 'Racial Feat'),
  (10, 'Effective Character Level'),
  (11, 'Racial Family'),
  (12, 'Racial Quality'),
  (13, 'Racial Attack'),
  (14, 'Feat Type'),
  (15, 'Specific Spell'),
  (16, 'Domain Spell'),
  (17, 'School Spell'),
  (18, 'Specific Domain'),
  (19, 'Specific Alignment'),
  (20, 'Partial Alignment'),
  (21, 'Class Feature'),
  (22, 'Spell Level'),
  (23, 'Casts Highest Level'),
  (24, 'Base Power Points'),
  (25, 'Base Fortitude'),
  (26, 'Base Reflex'),
  (27, 'Base Will'),
  (28, 'Variable'),
  (29, 'Power Points'),
  (30, 'Manifester Level'),
  (31, 'Not Psionic'),
  (32, 'Size'),
  (33, 'Natural Armor'),
  (34, 'Natural Weapon'),
  (35, 'Languages'),
  (36, 'Condition'),
  (37, 'Granted'),
  (38, 'Spell-Like Ability');

INSERT INTO [types Weapon Wield] ([Id], [Name]) VALUES
  (0, 'Light'),
  (1, 'One-Handed'),
  (2, 'Two-Handed');

INSERT INTO [lookup Creature Class Type] ([Id], [Name]) VALUES
  (1, 'Player'),
  (2, 'Creature'),
  (3, 'NPC'),
  (4, 'Prestige');

INSERT INTO [types Class Requirements] ([Id], [Name]) VALUES
  (0, 'Race'),
  (1, 'Base Attack Bonus'),
  (2, 'Feat'),
  (3, 'Skill'),
  (4, 'Alignment'),
  (5, 'School Level'),
  (6, 'School Number'),
  (7, 'Effective Character Level'),
  (8, 'Base Power Points'),
  (9, 'Base Fortitude'),
  (10, 'Base Reflex'),
  (11, 'Base Will'),
  (12, 'Sub-Skill'),
  (13, 'Variable'),
  (14, 'Language'),
  (15, 'Spellcasting'),
  (16, 'Can Cast Spell'),
  (17, 'Spontaneous Spellcasting'),
  (18, 'Class Feature'),
  (19, 'Caster Level'),
  (20, 'Feat Type');

INSERT INTO [types Template Effects] ([Id], [Name]) VALUES
  (1, 'Special Attack'),
  (2, 'Special Quality'),
  (3, 'Class Feature'),
  (4, 'Challenge Rating'),
  (5, 'Creature Type'),
  (6, 'Minimum Ability'),
  (7, 'Natural Armor'),
  (8, 'Natural Attack'),
  (9, 'Special Quality per Hit Die'),
  (10, 'Hit Die Steps'),
  (11, 'Hit Die'),
  (12, 'Other'),
  (13, 'Skill Modifier'),
  (14, 'Ability Modifier'),
  (15, 'Null Ability'),
  (16, 'Subtype'),
  (17, 'Bonus Feat'),
  (18, 'Special Attack Modifier'),
  (19, 'Special Quality Modifier'),
  (20, 'Speed'),
  (21, 'Alignment'),
  (22, 'Challenge Rating by Hit Dice'),
  (23, 'Natural Armor in Place'),
  (24, 'Hit Dice Replaced'),
  (25, 'Ability Score'),
  (26, 'Natural Attack of Hands'),
  (27, 'Special Abilities Lost'),
  (28, 'Subtype Lost'),
  (29, 'Animal Form'),
  (30, 'Challenge Rating by Animal Form'),
  (31, 'Damage Reduction by Kind'),
  (32, 'Speed Lost'),
  (33, 'Level Adjustment');

INSERT INTO [types Template Requirements] ([Id], [Name]) VALUES
  (0, 'Alignment'),
  (1, 'Race Class'),
  (2, 'Ability'),
  (3, 'Racial Quality'),
  (4, 'Race Subtype'),
  (5, 'Class'),
  (6, 'Template'),
  (7, 'Caster Level');
