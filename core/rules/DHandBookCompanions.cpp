#include "rules/DHandBook.h"

#include "character/DCharacter.h"

// Companions are not recomputed from their master yet.
void DHandBook::UpdateAnimals(DCharacter* character) { Q_UNUSED(character); }
