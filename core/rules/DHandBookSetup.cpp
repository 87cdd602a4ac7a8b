#include "rules/DHandBook.h"

#include "character/DCharacter.h"

// Character set-up from the race. The racial contents are not copied in yet: a character
// keeps what its document holds.
void DHandBook::UpdateWithRace(DCharacter* character) { Q_UNUSED(character); }

// No racial armour-class bonus is turned into a magic bonus yet.
void DHandBook::AddRacialAcBonuses(DCharacter* character) { Q_UNUSED(character); }

// The racial natural-armour bonus is not kept as a magic bonus yet.
void DHandBook::UpdateNaturalArmorBonus(DCharacter* character, int value, bool addToRacial)
{
    Q_UNUSED(character);
    Q_UNUSED(value);
    Q_UNUSED(addToRacial);
}
