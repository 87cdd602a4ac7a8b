#include "rules/DHandBook.h"

#include "character/DCharacter.h"

// No class feature is added yet; the character keeps the features it holds.
void DHandBook::AddAutoFeatures(DCharacter* character, bool initial)
{
    Q_UNUSED(character);
    Q_UNUSED(initial);
}
