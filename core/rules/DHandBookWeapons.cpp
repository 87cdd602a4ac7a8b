#include "rules/DHandBook.h"

#include "character/DCharacter.h"

// The unarmed strike is not made an item of the character yet.
void DHandBook::SetupUnarmedAttack(DCharacter* character) { Q_UNUSED(character); }
