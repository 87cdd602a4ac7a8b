-- "None" rows under the null GUID: joins and pickers that reach a record through
-- a GUID column which holds "none" find a row instead of losing the whole line.
INSERT INTO [info Skill] ([ID], [Guid], [NAME]) VALUES
  (0, '{00000000-0000-0000-0000-000000000000}', 'None');
INSERT INTO [info Class] ([Id], [Guid], [Name], [ShortName], [ClassType]) VALUES
  (0, '{00000000-0000-0000-0000-000000000000}', 'None', 'None', 0);
INSERT INTO [info Spell Schools] ([Id], [Guid], [Name], [Category]) VALUES
  (0, '{00000000-0000-0000-0000-000000000000}', 'None', 0);
INSERT INTO [info Domain] ([Guid], [Name]) VALUES
  ('{00000000-0000-0000-0000-000000000000}', 'None');
INSERT INTO [info Feat] ([Guid], [Name]) VALUES
  ('{00000000-0000-0000-0000-000000000000}', 'None');
INSERT INTO [info Psion Disciplines] ([Guid], [Name], [NickName]) VALUES
  ('{00000000-0000-0000-0000-000000000000}', 'None', 'None');
