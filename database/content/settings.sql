-- Rule options, one row per option. All but the game style are the values the program
-- assumes when a row is missing. The bundled content follows the revised rules, so it ships
-- game style 1; the skills' PenaltyPounds in records.sql are read under that style.
INSERT INTO [Valtor Internal] ([Id], [LData]) VALUES
  (2, 20),        -- maximum character level
  (3, 3),         -- highest spell level the magic item dialog offers for potions
  (4, 4),         -- highest spell level the magic item dialog offers for wands
  (5, 1),         -- revised weapon sizes: weapons sized by their wielder
  (6, -1),        -- spell sort order of the character output
  (7, 0),         -- off-hand indication in the character output
  (9, 1),         -- game style: the revised rules
  (10, 2),        -- rings a character can wear
  (11, 0),        -- armour as damage reduction
  (12, 0),        -- class defence bonus
  (20030901, 0);  -- debug flags

-- The version of the shipped content: raise it when a release changes the content, so the
-- users' copies of this database are made anew with their own records carried over. Row 22,
-- a stamp of the content sources, is written by the build.
INSERT INTO [Valtor Internal] ([Id], [LData]) VALUES (21, 1);
