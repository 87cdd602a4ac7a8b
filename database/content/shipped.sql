-- The shipped links the user may change on the customisation pages, as the content above made
-- them: his copy of the database keeps this record, so an upgrade can tell his own additions
-- and removals from the links the new content adds or drops. Runs after every other file.
INSERT INTO [shipped info Exotic Objects] ([ItemGuid], [ExoticGuid])
  SELECT [ItemGuid], [ExoticGuid] FROM [info Exotic Objects];
