-- Source sets. Documents of a set live in <BaseDir>/<kind>/<Dir> below the
-- installation folder; Title names the folder part that GetExcludedDirectories
-- hides when the set is not loaded.
INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES
  ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', ''),
  ('{ecf081c0-069d-4899-aae9-9b5a241c64c6}', 'User', 'User', 1, 'User', ''),
  -- Loaded: the bundled powers follow the revised psionics rules (discipline lists and a
  -- general list, no combat modes), which loading this set switches on.
  ('{1c163fa7-a5f6-4728-a5b1-db682419b930}', 'Revised Psionics', 'Revised Psionics', 1, 'Core', 'Revised Psionics'),
  -- Monsters that old documents name without a folder are looked up here.
  ('{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}', 'Fauna Register', 'Fauna Register', 1, 'Core', 'Fauna Register');
