-- Fixed rules tables of the core rules: coins, alignments, sizes, loads, dice and the like.

-- The id is the coin type; the rates say what one coin is worth in each coin.
INSERT INTO [info Coin] ([Id], [Name], [ShortName], [CopperEx], [SilverEx], [GoldEx], [PlatinumEx]) VALUES
  (0, 'Copper', 'cp', 1.0, 0.1, 0.01, 0.001),
  (1, 'Silver', 'sp', 10.0, 1.0, 0.1, 0.01),
  (2, 'Gold', 'gp', 100.0, 10.0, 1.0, 0.1),
  (3, 'Platinum', 'pp', 1000.0, 100.0, 10.0, 1.0);

-- Ids are sums of the alignment flag bits (1 lawful, 2 chaotic, 4 neutral, 8 good, 16 evil);
-- 30 to 34 are the open choices of monster races. ONEOFF holds the neighbours one
-- step away (a neutral deity has four; the fourth, neutral evil, does not fit).
INSERT INTO [info Alignment] ([ID], [SORTNUM], [NAME], [ShortName], [ONEOFF0], [ONEOFF1], [ONEOFF2]) VALUES
  (9, 1, 'Lawful Good', 'LG', 12, 5, -1),
  (12, 2, 'Neutral Good', 'NG', 9, 10, 4),
  (10, 3, 'Chaotic Good', 'CG', 12, 6, -1),
  (5, 4, 'Lawful Neutral', 'LN', 9, 4, 17),
  (4, 5, 'Neutral', 'N', 12, 5, 6),
  (6, 6, 'Chaotic Neutral', 'CN', 10, 4, 18),
  (17, 7, 'Lawful Evil', 'LE', 5, 20, -1),
  (20, 8, 'Neutral Evil', 'NE', 17, 18, 4),
  (18, 9, 'Chaotic Evil', 'CE', 6, 20, -1),
  (0, 0, 'Any', 'Any', -1, -1, -1),
  (30, 10, 'Any Good', 'Any G', -1, -1, -1),
  (31, 11, 'Any Evil', 'Any E', -1, -1, -1),
  (32, 12, 'Any Neutral', 'Any N', -1, -1, -1),
  (33, 13, 'Any Lawful', 'Any L', -1, -1, -1),
  (34, 14, 'Any Chaotic', 'Any C', -1, -1, -1);

-- Heights in feet, weights in pounds; the Mod columns are the changes a creature takes
-- when it grows from the size below into this one.
INSERT INTO [info Size] ([ID], [NAME], [CapMod], [ArmorMod], [DimMin], [DimMax], [WtMin], [WtMax], [ModStr], [ModDex], [ModCon], [ModNatAC], [EHDMod], [CostMod], [WeightMod], [ArmorBonusMod]) VALUES
  (0, 'Fine', 0.125, 8, 0.0, 0.5, 0.0, 0.125, 0, 0, 0, 0, 0, 0.5, 0.1, 1.0),
  (1, 'Diminutive', 0.25, 4, 0.5, 1.0, 0.125, 1.0, 0, -2, 0, 0, 0, 0.5, 0.1, 1.0),
  (2, 'Tiny', 0.5, 2, 1.0, 2.0, 1.0, 8.0, 2, -2, 0, 0, 0, 0.5, 0.1, 1.0),
  (3, 'Small', 0.75, 1, 2.0, 4.0, 8.0, 60.0, 4, -2, 0, 0, 0, 1.0, 0.5, 1.0),
  (4, 'Medium', 1.0, 0, 4.0, 8.0, 60.0, 500.0, 4, -2, 2, 0, 0, 1.0, 1.0, 1.0),
  (5, 'Large', 2.0, -1, 8.0, 16.0, 500.0, 4000.0, 8, -2, 4, 2, 0, 2.0, 2.0, 1.0),
  (6, 'Huge', 4.0, -2, 16.0, 32.0, 4000.0, 32000.0, 8, -2, 4, 3, 0, 4.0, 5.0, 1.0),
  (7, 'Gargantuan', 8.0, -4, 32.0, 64.0, 32000.0, 250000.0, 8, 0, 4, 4, 0, 8.0, 8.0, 1.0),
  (8, 'Colossal', 16.0, -8, 64.0, 9999.0, 250000.0, 99999999.0, 8, 0, 4, 5, 0, 16.0, 12.0, 1.0);

-- Per size (ID) and shape (SubId: 0 tall, 1 long): natural reach and face in feet; the revised
-- rules' space (a square's side) and natural reach.
INSERT INTO [info Size Scale] ([ID], [SubId], [NatReach], [FaceWidth], [FaceLength], [RevisedSpace], [RevisedReach]) VALUES
  (0, 0, 0, 0.5, 0.5, 0.5, 0),
  (0, 1, 0, 0.5, 0.5, 0.5, 0),
  (1, 0, 0, 1.0, 1.0, 1.0, 0),
  (1, 1, 0, 1.0, 1.0, 1.0, 0),
  (2, 0, 0, 2.5, 2.5, 2.5, 0),
  (2, 1, 0, 2.5, 2.5, 2.5, 0),
  (3, 0, 5, 5.0, 5.0, 5.0, 5),
  (3, 1, 5, 5.0, 5.0, 5.0, 5),
  (4, 0, 5, 5.0, 5.0, 5.0, 5),
  (4, 1, 5, 5.0, 5.0, 5.0, 5),
  (5, 0, 10, 5.0, 5.0, 10.0, 10),
  (5, 1, 5, 5.0, 10.0, 10.0, 5),
  (6, 0, 15, 10.0, 10.0, 15.0, 15),
  (6, 1, 10, 10.0, 20.0, 15.0, 10),
  (7, 0, 20, 20.0, 20.0, 20.0, 20),
  (7, 1, 15, 20.0, 40.0, 20.0, 15),
  (8, 0, 25, 40.0, 40.0, 30.0, 30),
  (8, 1, 20, 40.0, 80.0, 30.0, 20);

-- Wealth of a character who starts above first level, in gold.
INSERT INTO [info Level Gold] ([ID], [STARTGOLD]) VALUES
  (1, 0),
  (2, 900),
  (3, 2700),
  (4, 5400),
  (5, 9000),
  (6, 13000),
  (7, 19000),
  (8, 27000),
  (9, 36000),
  (10, 49000),
  (11, 66000),
  (12, 88000),
  (13, 110000),
  (14, 150000),
  (15, 200000),
  (16, 260000),
  (17, 340000),
  (18, 440000),
  (19, 580000),
  (20, 760000);

-- A light load puts no limit on Dexterity; 99 stands for that.
INSERT INTO [info Load] ([Id], [Name], [MaxDex], [CheckPenalty], [SpeedMultiplier], [RunMultiplier]) VALUES
  (0, 'Light', 99, 0, 1.0, 4),
  (1, 'Medium', 3, -3, 0.75, 4),
  (2, 'Heavy', 1, -6, 0.75, 3),
  (3, 'Overloaded', 0, -6, 0.0, 0);

-- Medium bipeds; other sizes multiply by the size's CapMod.
INSERT INTO [info Load Capacity] ([Strength], [LightLoad], [MediumLoad], [HeavyLoad]) VALUES
  (1, 3, 6, 10),
  (2, 6, 13, 20),
  (3, 10, 20, 30),
  (4, 13, 26, 40),
  (5, 16, 33, 50),
  (6, 20, 40, 60),
  (7, 23, 46, 70),
  (8, 26, 53, 80),
  (9, 30, 60, 90),
  (10, 33, 66, 100),
  (11, 38, 76, 115),
  (12, 43, 86, 130),
  (13, 50, 100, 150),
  (14, 58, 116, 175),
  (15, 66, 133, 200),
  (16, 76, 153, 230),
  (17, 86, 173, 260),
  (18, 100, 200, 300),
  (19, 116, 233, 350),
  (20, 133, 266, 400),
  (21, 153, 306, 460),
  (22, 173, 346, 520),
  (23, 200, 400, 600),
  (24, 233, 466, 700),
  (25, 266, 533, 800),
  (26, 306, 613, 920),
  (27, 346, 693, 1040),
  (28, 400, 800, 1200),
  (29, 466, 933, 1400),
  (30, 533, 1066, 1600),
  (31, 613, 1226, 1840),
  (32, 693, 1386, 2080),
  (33, 800, 1600, 2400),
  (34, 933, 1866, 2800),
  (35, 1066, 2133, 3200),
  (36, 1226, 2453, 3680),
  (37, 1386, 2773, 4160),
  (38, 1600, 3200, 4800),
  (39, 1866, 3733, 5600);

-- One weapon die a size larger and a size smaller.
INSERT INTO [info Advancement Damage] ([FromDieId], [UpDieCount], [UpDieId], [DownDieCount], [DownDieId]) VALUES
  (1, 1, 2, 1, 1),
  (2, 1, 3, 1, 1),
  (3, 1, 4, 1, 2),
  (4, 1, 6, 1, 3),
  (6, 1, 8, 1, 4),
  (8, 2, 6, 1, 6),
  (10, 2, 8, 1, 8),
  (12, 3, 6, 1, 10);

-- Change from age category Id (0 adult, 1 middle age, 2 old) to the next one.
INSERT INTO [info Advancement Age] ([Id], [AdjStr], [AdjDex], [AdjCon], [AdjInt], [AdjWis], [AdjCha]) VALUES
  (0, -1, -1, -1, 1, 1, 1),
  (1, -2, -2, -2, 1, 1, 1),
  (2, -3, -3, -3, 1, 1, 1);

-- Medium and heavy armour or loads cut land speed to three quarters (30 ft. to 20, 20 to 15, rounded down to 5 ft.).
-- Races and characters keep their base land speed under id 1.
INSERT INTO [info Speed] ([ID], [NAME], [LightArmorMult], [MedArmorMult], [HeavyArmorMult], [LightLoadMult], [MedLoadMult], [HeavyLoadMult], [OverLoadMult]) VALUES
  (1, 'Land', 1.0, 0.75, 0.75, 1.0, 0.75, 0.75, 0.0),
  (2, 'Burrow', 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0),
  (3, 'Climb', 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0),
  (4, 'Fly', 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0),
  (5, 'Swim', 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.0);

-- Added to the price: 1 weapon, 2 armour or shield, 3 ammunition (each).
INSERT INTO [info Masterwork Costs] ([Id], [CoinCount], [CoinType], [Override]) VALUES
  (1, 300, 2, 0),
  (2, 150, 2, 0),
  (3, 6, 2, 0);

INSERT INTO [info Die Quick Buttons] ([Id], [DieCount], [DieId], [Modifier]) VALUES
  (1, 1, 4, 0),
  (2, 1, 6, 0),
  (3, 1, 8, 0),
  (4, 1, 10, 0),
  (5, 1, 12, 0),
  (6, 1, 20, 0),
  (7, 1, 100, 0),
  (8, 2, 6, 0),
  (9, 3, 6, 0);

-- Familiars: natural armour added and Intelligence by master level.
INSERT INTO [info Companion] ([Type], [MasterLevelMin], [MasterLevelMax], [BonusHD], [NaturalArmor], [StrAdj], [DexAdj], [Int], [NaturalArmorAdj]) VALUES
  (0, 1, 2, 0, 1, 0, 0, 6, 1),
  (0, 3, 4, 0, 2, 0, 0, 7, 1),
  (0, 5, 6, 0, 3, 0, 0, 8, 1),
  (0, 7, 8, 0, 4, 0, 0, 9, 1),
  (0, 9, 10, 0, 5, 0, 0, 10, 1),
  (0, 11, 12, 0, 6, 0, 0, 11, 1),
  (0, 13, 14, 0, 7, 0, 0, 12, 1),
  (0, 15, 16, 0, 8, 0, 0, 13, 1),
  (0, 17, 18, 0, 9, 0, 0, 14, 1),
  (0, 19, 20, 0, 10, 0, 0, 15, 1);

-- Up to the given monk level, by size: the first row at or above the level counts.
INSERT INTO [info Monk Unarmed Damage] ([SizeId], [Level], [DieCount], [DieId]) VALUES
  (3, 3, 1, 4),
  (3, 7, 1, 6),
  (3, 11, 1, 8),
  (3, 15, 1, 10),
  (3, 19, 2, 6),
  (3, 20, 2, 8),
  (4, 3, 1, 6),
  (4, 7, 1, 8),
  (4, 11, 1, 10),
  (4, 15, 2, 6),
  (4, 19, 2, 8),
  (4, 20, 2, 10),
  (5, 3, 1, 8),
  (5, 7, 2, 6),
  (5, 11, 2, 8),
  (5, 15, 3, 6),
  (5, 19, 3, 8),
  (5, 20, 4, 8);

-- d% roll to a row of [types Curses].
INSERT INTO [Table 8-38 Cursed Item Common Curses] ([Min], [Max], [Id]) VALUES
  (1, 15, 1),
  (16, 35, 2),
  (36, 45, 3),
  (46, 60, 4),
  (61, 75, 5),
  (76, 90, 6),
  (91, 100, 7);

-- Price of an enhancement bonus in gold: bonus squared times 2000 for weapons (0), 1000 for
-- armour (1) and shields (2); epic items pay ten times that.
INSERT INTO [info Item Cost by Bonus] ([ItemType], [Bonus], [CoinCount], [EpicCoinCount], [CoinType]) VALUES
  (0, 1, 2000, 20000, 2),
  (0, 2, 8000, 80000, 2),
  (0, 3, 18000, 180000, 2),
  (0, 4, 32000, 320000, 2),
  (0, 5, 50000, 500000, 2),
  (0, 6, 72000, 720000, 2),
  (0, 7, 98000, 980000, 2),
  (0, 8, 128000, 1280000, 2),
  (0, 9, 162000, 1620000, 2),
  (0, 10, 200000, 2000000, 2),
  (0, 11, 242000, 2420000, 2),
  (0, 12, 288000, 2880000, 2),
  (0, 13, 338000, 3380000, 2),
  (0, 14, 392000, 3920000, 2),
  (0, 15, 450000, 4500000, 2),
  (0, 16, 512000, 5120000, 2),
  (0, 17, 578000, 5780000, 2),
  (0, 18, 648000, 6480000, 2),
  (0, 19, 722000, 7220000, 2),
  (0, 20, 800000, 8000000, 2),
  (1, 1, 1000, 10000, 2),
  (1, 2, 4000, 40000, 2),
  (1, 3, 9000, 90000, 2),
  (1, 4, 16000, 160000, 2),
  (1, 5, 25000, 250000, 2),
  (1, 6, 36000, 360000, 2),
  (1, 7, 49000, 490000, 2),
  (1, 8, 64000, 640000, 2),
  (1, 9, 81000, 810000, 2),
  (1, 10, 100000, 1000000, 2),
  (1, 11, 121000, 1210000, 2),
  (1, 12, 144000, 1440000, 2),
  (1, 13, 169000, 1690000, 2),
  (1, 14, 196000, 1960000, 2),
  (1, 15, 225000, 2250000, 2),
  (1, 16, 256000, 2560000, 2),
  (1, 17, 289000, 2890000, 2),
  (1, 18, 324000, 3240000, 2),
  (1, 19, 361000, 3610000, 2),
  (1, 20, 400000, 4000000, 2),
  (2, 1, 1000, 10000, 2),
  (2, 2, 4000, 40000, 2),
  (2, 3, 9000, 90000, 2),
  (2, 4, 16000, 160000, 2),
  (2, 5, 25000, 250000, 2),
  (2, 6, 36000, 360000, 2),
  (2, 7, 49000, 490000, 2),
  (2, 8, 64000, 640000, 2),
  (2, 9, 81000, 810000, 2),
  (2, 10, 100000, 1000000, 2),
  (2, 11, 121000, 1210000, 2),
  (2, 12, 144000, 1440000, 2),
  (2, 13, 169000, 1690000, 2),
  (2, 14, 196000, 1960000, 2),
  (2, 15, 225000, 2250000, 2),
  (2, 16, 256000, 2560000, 2),
  (2, 17, 289000, 2890000, 2),
  (2, 18, 324000, 3240000, 2),
  (2, 19, 361000, 3610000, 2),
  (2, 20, 400000, 4000000, 2);
