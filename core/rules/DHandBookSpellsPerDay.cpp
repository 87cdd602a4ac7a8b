#include "rules/DHandBook.h"

#include "character/DCharacter.h"

// Spell counts are not computed yet; the casters keep what they hold.
void DHandBook::ComputeAndSetSpellData(DCharacter* character) { Q_UNUSED(character); }
