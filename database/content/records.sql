-- Rules records the program looks up from the start. GUIDs the program knows by
-- name keep their fixed values; the others are fixed here once and never change.

-- Category: how many prohibited schools a specialist of the school gives up (1 the diviner,
-- 2 the others); 0 for what is neither a specialist nor a prohibited school.
INSERT INTO [info Spell Schools] ([Id], [Guid], [Name], [Category]) VALUES
  (1, '{f8f7d812-e7d9-5504-9bd9-efe378d1f66b}', 'Abjuration', 2),
  (2, '{9de1538a-7b16-50c1-86d5-e569ed3b73a8}', 'Conjuration', 2),
  (3, '{470a216e-c229-5172-a054-51ecbaff056b}', 'Divination', 1),
  (4, '{e110503c-6451-5f32-bc92-d9d926d9dcbb}', 'Enchantment', 2),
  (5, '{633b1a44-28f5-5639-82e4-1eee58132365}', 'Evocation', 2),
  (6, '{3e2a7264-a19c-5734-aba7-2ddd2c0ebdd6}', 'Illusion', 2),
  (7, '{4f54ad37-9e6b-55b0-a382-0c0b1a39f1f1}', 'Necromancy', 2),
  (8, '{93b89ae6-dd19-5e14-a523-aebaac1a7455}', 'Transmutation', 2),
  (9, '{f54d8591-441e-4dd0-85f9-c326ffe1e1bb}', 'Universal', 0),
  (10, '{65dc4b58-46fc-4a4d-aad0-b0362e414fae}', 'Psionic Attack Mode', 0),
  (11, '{5be8a688-4a0b-4825-8367-6f0ea1f813b1}', 'Psionic Defense Mode', 0);

-- AbilityType: the key ability (0 Str to 5 Cha). The bundled psionics are the revised rules,
-- where every psion's powers and power points follow Intelligence whatever his discipline.
INSERT INTO [info Psion Disciplines] ([Guid], [Name], [NickName], [AbilityType]) VALUES
  ('{87666085-9fab-5756-8e53-490649c9c710}', 'Clairsentience', 'Seer', 3),
  ('{c30482e4-5f2e-54d6-a9c3-9868739590a8}', 'Metacreativity', 'Shaper', 3),
  ('{86b18168-68a4-5907-8179-0ef347aca573}', 'Psychokinesis', 'Kineticist', 3),
  ('{0461e5e3-937c-523f-82ac-f6d9179090e5}', 'Psychometabolism', 'Egoist', 3),
  ('{e9b1aaea-d86f-5dda-ac5c-5a7d9d7f0df5}', 'Psychoportation', 'Nomad', 3),
  ('{a059d54c-9c1f-5e6f-a455-3faea98dce67}', 'Telepathy', 'Telepath', 3);

INSERT INTO [info Exotic Material] ([Guid], [Name]) VALUES
  ('{cec49fe1-adee-529f-aaba-9ceea9c22d0a}', 'Adamantine'),
  ('{38e5e9bc-d3d1-5a06-96b5-f050ec5f1a4d}', 'Mithral'),
  ('{6866bc18-e764-5f55-b429-a49d703b79e6}', 'Darkwood'),
  ('{46ca899c-f843-4b7e-869c-16f4ea396e4f}', 'Dragonhide'),
  ('{810adcb4-407d-470e-b2ad-98486607233b}', 'Cold Iron'),
  ('{bf35e1b2-85ea-4d77-82e3-ca0853787775}', 'Alchemical Silver');

-- A secret language is only ever granted by a class, never learned.
INSERT INTO [info Language] ([ID], [Guid], [Name], [IsSecret], [AutoOnly]) VALUES
  (1, '{e3628ef2-a099-49f1-bb56-b996f64b04e9}', 'Common', 0, 0),
  (2, '{d438d359-3c8c-5e04-a763-349bfc92f888}', 'Dwarven', 0, 0),
  (3, '{0f1d0f06-bbe1-55a8-8924-3828ae018dbd}', 'Elven', 0, 0),
  (4, '{13ea874f-f119-5091-8519-15c7dde5576b}', 'Gnome', 0, 0),
  (5, '{1f8ec82d-4300-5ec1-94bf-fe9b5b6fee5a}', 'Halfling', 0, 0),
  (6, '{4ef5f399-44f0-5e4b-9dc1-ea6d950bc342}', 'Giant', 0, 0),
  (7, '{b1bf34e6-55a9-5dcc-9da0-24063620f5b2}', 'Gnoll', 0, 0),
  (8, '{1e9f65fb-117f-5d6b-88d8-04255c902678}', 'Goblin', 0, 0),
  (9, '{008c6f36-49b7-573d-bcdb-60750add780a}', 'Orc', 0, 0),
  (10, '{3fbbf872-dafb-5aa6-879a-0a956be00ffb}', 'Terran', 0, 0),
  (11, '{26ed0b8e-9ffb-52bc-84d6-2ec0593ffa0f}', 'Undercommon', 0, 0),
  (12, '{9ac2b3f2-e101-48f3-a1a4-98fef94d61e4}', 'Abyssal', 0, 0),
  (13, '{1d32d556-be0a-41d3-b80c-b56028e1e6a5}', 'Celestial', 0, 0),
  (14, '{e3c1d5c5-e5b0-4d76-a795-bcd369106834}', 'Draconic', 0, 0),
  (15, '{0e2bdb92-4eb6-427a-a763-53606d6d88fd}', 'Infernal', 0, 0),
  (16, '{bad481d8-e9b7-5134-90a3-06d8ca417444}', 'Sylvan', 0, 0),
  (17, '{41bc8ffc-a9d3-5b50-8b70-0a2b48503736}', 'Druidic', 1, 1),
  (18, '{5b8e0856-8046-5ab9-8e7c-e23df706bb7a}', 'Aboleth', 0, 0),
  (19, '{ba04e05a-8da8-56e7-bd75-817bc164b82a}', 'Aquan', 0, 0),
  (20, '{5b13a978-c11a-553d-a0ea-7145e7950480}', 'Auran', 0, 0),
  (21, '{6a62daf9-0e97-563b-ac3b-534db72ebe27}', 'Blink Dog', 0, 0),
  (22, '{144963bc-2467-550b-a45f-46f45ca504f3}', 'Drow Sign Language', 0, 0),
  (23, '{1993b2fe-8130-5555-9af3-581a5580b85b}', 'Ettin Pidgin', 0, 0),
  (24, '{ca75d3cf-f5f5-547b-85d8-a26ff238e885}', 'Formian', 0, 0),
  (25, '{d74f001c-6549-5c81-9833-dd185edb64c2}', 'Grimlock', 0, 0),
  (26, '{3d5aa5e2-ed89-5bbe-82d1-662c12ad1d96}', 'Ignan', 0, 0),
  (27, '{0fbbeb2b-317d-5d1f-8267-c5727a6bd877}', 'Sahuagin', 0, 0),
  (28, '{7c9936d9-27e6-5622-9048-eaf5fda54748}', 'Sphinx', 0, 0),
  (29, '{9657e7d8-dfa8-55d7-8f2e-0a6fe8ac1ca3}', 'Treant', 0, 0),
  (30, '{16b91182-3a2c-519f-80e5-9ac1ef0d1085}', 'Telepathy', 0, 0),
  (31, '{93b69562-b3d9-5ede-9bc8-08029522e89f}', 'Worg', 0, 0),
  (32, '{ea7df1ab-4edc-5e29-97b9-387d2c89dacf}', 'Maenad', 0, 0),
  (33, '{b7547168-87b4-57a8-ba7d-d2f3fd75eff5}', 'Xeph', 0, 0);

-- StatId: the key ability (-1 none). Untrain: usable untrained. PenaltyPounds, under the
-- revised rules (game style 1): how many times the armour check penalty counts (Swim twice);
-- under the earlier rules it would be a further -1 for every so many pounds carried.
-- Craft and Perform can be tried untrained under the revised rules.
INSERT INTO [info Skill] ([ID], [Guid], [NAME], [IsMulti], [StatId], [Untrain], [ACPen], [NPACPen], [Exclusive], [PenaltyPounds]) VALUES
  (1, '{955b91f0-0603-5f61-90a3-151a7a5e7722}', 'Appraise', 0, 3, 1, 0, 0, 0, 0),
  (2, '{5b6df9fd-2b44-583b-ad0b-6ec206315b17}', 'Autohypnosis', 0, 4, 0, 0, 0, 0, 0),
  (3, '{8a1e5dc9-d2e6-5cdb-9b29-893a5efb540c}', 'Balance', 0, 1, 1, 1, 1, 0, 0),
  (4, '{085f688f-ec92-5fe6-806c-660f0470472f}', 'Bluff', 0, 5, 1, 0, 0, 0, 0),
  (5, '{72d525f1-7234-5e54-b539-f362163bdc4c}', 'Climb', 0, 0, 1, 1, 1, 0, 0),
  (6, '{863bb74e-2b53-50a7-85d0-7c46d71df58d}', 'Concentration', 0, 2, 1, 0, 0, 0, 0),
  (7, '{c26e5e8c-278a-56cb-96a9-e005c4922532}', 'Control Shape', 0, 4, 0, 0, 0, 0, 0),
  (8, '{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', 'Craft', 1, 3, 1, 0, 0, 0, 0),
  (9, '{8861a116-21d5-5935-8519-6ce240cc30eb}', 'Decipher Script', 0, 3, 0, 0, 0, 0, 0),
  (10, '{605a5d56-03be-502d-ae36-bb5d7834328d}', 'Diplomacy', 0, 5, 1, 0, 0, 0, 0),
  (11, '{6fdf8a96-a605-5fe3-8c06-bbb1bbdf9107}', 'Disable Device', 0, 3, 0, 0, 0, 0, 0),
  (12, '{019d78b3-24f2-5e40-b9df-4a91b67afe13}', 'Disguise', 0, 5, 1, 0, 0, 0, 0),
  (13, '{195f92e4-2f0e-5cee-b1bc-3115460101f4}', 'Escape Artist', 0, 1, 1, 1, 1, 0, 0),
  (14, '{62d1f383-e7d0-5887-b6e9-28c95247e410}', 'Forgery', 0, 3, 1, 0, 0, 0, 0),
  (15, '{8298de36-b5be-5682-8337-ac29de8b95e9}', 'Gather Information', 0, 5, 1, 0, 0, 0, 0),
  (16, '{60ad2baa-fbae-5023-8aa4-0b240c1f4783}', 'Handle Animal', 0, 5, 0, 0, 0, 0, 0),
  (17, '{b44005c1-d0c4-5fcd-951b-5fd23ff85e22}', 'Heal', 0, 4, 1, 0, 0, 0, 0),
  (18, '{d0651414-618b-5947-ab39-40890d61db00}', 'Hide', 0, 1, 1, 1, 1, 0, 0),
  (19, '{af31c5e6-4ab7-5118-8be3-d07f258eb520}', 'Intimidate', 0, 5, 1, 0, 0, 0, 0),
  (20, '{abfdfeac-a579-4986-a3f9-c3f585587e73}', 'Jump', 0, 0, 1, 1, 1, 0, 0),
  (21, '{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', 'Knowledge', 1, 3, 0, 0, 0, 0, 0),
  (22, '{9e5f9420-0dae-5852-bff6-ac5471f08de8}', 'Listen', 0, 4, 1, 0, 0, 0, 0),
  (23, '{df3fb797-6119-56f0-bcde-1d1ba8dc5c0c}', 'Move Silently', 0, 1, 1, 1, 1, 0, 0),
  (24, '{57e8b1a7-06ae-5590-a9a2-de75ea1dfc84}', 'Open Lock', 0, 1, 0, 0, 0, 0, 0),
  (25, '{23cc75f7-32d7-5731-8de0-3ee923c602e5}', 'Perform', 1, 5, 1, 0, 0, 0, 0),
  (26, '{e09add88-2bb5-5762-bf09-3b41f53326c4}', 'Profession', 1, 4, 0, 0, 0, 0, 0),
  (27, '{dfd4d819-9d51-5b84-9c9d-7c32dd1f3f7d}', 'Psicraft', 0, 3, 0, 0, 0, 0, 0),
  (28, '{c49c536d-adfc-5c63-afd3-50eb1a1501e0}', 'Ride', 0, 1, 1, 0, 0, 0, 0),
  (29, '{31e03ec0-2171-5bec-b4a5-e46a4dccb0bf}', 'Search', 0, 3, 1, 0, 0, 0, 0),
  (30, '{789d263b-e103-5bbd-a5f9-44d08b4c21c7}', 'Sense Motive', 0, 4, 1, 0, 0, 0, 0),
  (31, '{8a2babd6-1d9b-5525-9334-1e06c74bdf5d}', 'Sleight of Hand', 0, 1, 0, 1, 1, 0, 0),
  (32, '{2b86edd4-618d-423d-9256-8dfbd3c7d88b}', 'Speak Language', 0, -1, 0, 0, 0, 0, 0),
  (33, '{695ce618-73a3-5e4f-87ff-711268fbe3dc}', 'Spellcraft', 0, 3, 0, 0, 0, 0, 0),
  (34, '{cd3185c7-d94c-56fe-aa68-57f22b7a6150}', 'Spot', 0, 4, 1, 0, 0, 0, 0),
  (35, '{94d87a74-4993-5cde-8da1-18c5de46ef57}', 'Survival', 0, 4, 1, 0, 0, 0, 0),
  (36, '{fed46355-c01b-59f3-8e36-eb89c38fad3b}', 'Swim', 0, 0, 1, 1, 1, 0, 2),
  (37, '{ca3ff97e-d89a-5942-b953-f56c42dae6d9}', 'Tumble', 0, 1, 0, 1, 1, 0, 0),
  (38, '{b004e921-2af0-5b23-af2b-d707e62dcb40}', 'Use Magic Device', 0, 5, 0, 0, 0, 0, 0),
  (39, '{92bff915-178b-5b53-a13e-e5254cc9d69a}', 'Use Psionic Device', 0, 5, 0, 0, 0, 0, 0),
  (40, '{95423c30-0e7c-5297-837e-4f440647ff4d}', 'Use Rope', 0, 1, 1, 0, 0, 0, 0);

INSERT INTO [info Skill Sub] ([Guid], [SubGuid], [NAME]) VALUES
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{f9bee6a5-fa93-5003-ac5d-33d176ff7841}', 'Alchemy'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{563b1747-d548-5140-816f-23d3bb98b269}', 'Armorsmithing'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{c6923a3b-406c-5d4b-9369-02b75b7c3497}', 'Bowmaking'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{0c876155-6dab-5d11-9de5-5eb4e0b32ca1}', 'Blacksmithing'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{03ee2f98-b5da-5f2a-a633-7793472919fe}', 'Carpentry'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{41e8368b-9fb6-507c-a985-e26dd6fd79f8}', 'Leatherworking'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{b34972e9-f9a4-5dfa-b13b-9e417c43971e}', 'Painting'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{92e9dc94-2e46-57b0-97b1-be4dce287f90}', 'Pottery'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{25d5efb5-cd8d-521e-8184-4764f7de7713}', 'Sculpting'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{ba5fb12f-3b16-53dc-9c3f-742635fc15fd}', 'Shipmaking'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{469cab01-a1a3-575d-ae4b-e07371ba00df}', 'Stonemasonry'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{5440b8fb-ab56-5e65-be77-26c5afe3964f}', 'Trapmaking'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{37057920-b333-510a-a662-f172ea7bb708}', 'Weaponsmithing'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{b3725d79-ee69-5003-924b-94c135ae4ecf}', 'Woodworking'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{2b88d45a-d246-5e82-b168-65ef9dcd4a73}', 'Dreamweaving'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{3bf73f20-e83e-5247-8e65-e99666d331cc}', 'Gemcutting'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{9e80a1b4-d4a1-539a-b526-cdd6eb9b505f}', 'Metalworking'),
  ('{d4e72521-e417-4223-b5b9-9d3e6cb5e11c}', '{1e0e0a37-d18b-56ef-9cd7-df47e1eede82}', 'Stoneworking'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{9c1c79a6-3cd9-5725-a166-381cad2a821a}', 'Arcana'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{0ddf857a-b4fe-5f03-a3f6-7eae8260892d}', 'Architecture and Engineering'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{65df0fe1-4870-58b6-a8e0-0ebef0a64ef0}', 'Dungeoneering'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{d7ce9d4a-cd9f-5d84-8249-3395d7bcab87}', 'Geography'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{1b5a5516-6d58-5453-aae0-b1342a8c59a1}', 'History'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{940998c1-c798-52c7-b8a4-5afd3da770e5}', 'Local'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{53e5e661-4c8b-5c49-a741-204b3e5d16b9}', 'Nature'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{81bdb830-208b-5104-b7c1-bf52f86bc853}', 'Nobility and Royalty'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{42131f66-a6f9-528c-9196-abdf664ce1e1}', 'Religion'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{a1eca823-23b0-51eb-bcff-14545c7855d6}', 'The Planes'),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{b1b159d4-62e3-5b53-a3bb-830607f27101}', 'Psionics'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{fa29cff9-225b-5f3b-89bc-ff08d6a00fc5}', 'Act'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{367ed71e-dcb2-563c-8a31-94643f118276}', 'Comedy'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{0875b2db-193e-5f87-a030-4faf3a46c12f}', 'Dance'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{b0df6e3d-0959-5ca5-ae42-724a06c7cf2b}', 'Keyboard Instruments'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{f24421da-ab70-5dfc-84a5-8bbf1c929496}', 'Oratory'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{9fc71626-6954-5ec6-adfd-83337e59b698}', 'Percussion Instruments'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{a3e4f714-74e5-5f17-8b84-df3258ed5967}', 'String Instruments'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{30a7d35a-f64f-59c9-bc26-c0d00f72a639}', 'Wind Instruments'),
  ('{23cc75f7-32d7-5731-8de0-3ee923c602e5}', '{d052678f-75fe-5f56-ad1a-2ce09c496309}', 'Sing'),
  ('{e09add88-2bb5-5762-bf09-3b41f53326c4}', '{fa291a62-887c-5cde-8d4a-ea5e491d5cf3}', 'Hunter'),
  ('{e09add88-2bb5-5762-bf09-3b41f53326c4}', '{2e99ac60-96c0-56a7-917c-74fb5acea928}', 'Miner'),
  ('{e09add88-2bb5-5762-bf09-3b41f53326c4}', '{6b48dbaf-77ea-57fa-8ca8-4297de25f94d}', 'Siege Engineer'),
  ('{e09add88-2bb5-5762-bf09-3b41f53326c4}', '{4ae3bbde-ac8f-5742-8df0-2ba5cbe9c718}', 'Bookkeeper');

-- +2 to the target skill from 5 ranks in the source.
INSERT INTO [info Skill Bonuses Synergy] ([SourceSkill], [SourceSubSkill], [ReqRanks], [TargetSkill], [TargetSubSkill], [Bonus]) VALUES
  ('{5b6df9fd-2b44-583b-ad0b-6ec206315b17}', '{00000000-0000-0000-0000-000000000000}', 5, '{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{b1b159d4-62e3-5b53-a3bb-830607f27101}', 2),
  ('{085f688f-ec92-5fe6-806c-660f0470472f}', '{00000000-0000-0000-0000-000000000000}', 5, '{8a2babd6-1d9b-5525-9334-1e06c74bdf5d}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{085f688f-ec92-5fe6-806c-660f0470472f}', '{00000000-0000-0000-0000-000000000000}', 5, '{605a5d56-03be-502d-ae36-bb5d7834328d}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{085f688f-ec92-5fe6-806c-660f0470472f}', '{00000000-0000-0000-0000-000000000000}', 5, '{af31c5e6-4ab7-5118-8be3-d07f258eb520}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{863bb74e-2b53-50a7-85d0-7c46d71df58d}', '{00000000-0000-0000-0000-000000000000}', 5, '{5b6df9fd-2b44-583b-ad0b-6ec206315b17}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{60ad2baa-fbae-5023-8aa4-0b240c1f4783}', '{00000000-0000-0000-0000-000000000000}', 5, '{c49c536d-adfc-5c63-afd3-50eb1a1501e0}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{abfdfeac-a579-4986-a3f9-c3f585587e73}', '{00000000-0000-0000-0000-000000000000}', 5, '{ca3ff97e-d89a-5942-b953-f56c42dae6d9}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{9c1c79a6-3cd9-5725-a166-381cad2a821a}', 5, '{695ce618-73a3-5e4f-87ff-711268fbe3dc}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{940998c1-c798-52c7-b8a4-5afd3da770e5}', 5, '{8298de36-b5be-5682-8337-ac29de8b95e9}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{81bdb830-208b-5104-b7c1-bf52f86bc853}', 5, '{605a5d56-03be-502d-ae36-bb5d7834328d}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{b1b159d4-62e3-5b53-a3bb-830607f27101}', 5, '{dfd4d819-9d51-5b84-9c9d-7c32dd1f3f7d}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{789d263b-e103-5bbd-a5f9-44d08b4c21c7}', '{00000000-0000-0000-0000-000000000000}', 5, '{605a5d56-03be-502d-ae36-bb5d7834328d}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{94d87a74-4993-5cde-8da1-18c5de46ef57}', '{00000000-0000-0000-0000-000000000000}', 5, '{d515ece3-0a1f-43a8-9485-f43f9ebb1615}', '{53e5e661-4c8b-5c49-a741-204b3e5d16b9}', 2),
  ('{ca3ff97e-d89a-5942-b953-f56c42dae6d9}', '{00000000-0000-0000-0000-000000000000}', 5, '{8a1e5dc9-d2e6-5cdb-9b29-893a5efb540c}', '{00000000-0000-0000-0000-000000000000}', 2),
  ('{ca3ff97e-d89a-5942-b953-f56c42dae6d9}', '{00000000-0000-0000-0000-000000000000}', 5, '{abfdfeac-a579-4986-a3f9-c3f585587e73}', '{00000000-0000-0000-0000-000000000000}', 2);

-- Size modifier to Hide checks.
INSERT INTO [info Skill Bonuses Size] ([SkillId], [SizeId], [Bonus]) VALUES
  ('{d0651414-618b-5947-ab39-40890d61db00}', 0, 16),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 1, 12),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 2, 8),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 3, 4),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 4, 0),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 5, -4),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 6, -8),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 7, -12),
  ('{d0651414-618b-5947-ab39-40890d61db00}', 8, -16);

-- Weapons that are not light but may still be finessed (rapier, whip, spiked chain); Data:
-- how many sizes the weapon may be above the wielder.
INSERT INTO [info Weapon Finessable] ([Id], [Data]) VALUES
  ('{d68a9c21-c5c1-4620-b2b0-9cd33ad415ca}', 0),
  ('{8c5a04fa-dcac-4a95-99ad-0bc655a6c295}', 0),
  ('{0ef77a23-387a-428f-82be-80d6af96baa2}', 0);
