#include "rules/DHandBook.h"

#include "character/DCharacter.h"
#include "records/DMagicBonus.h"

// A given bonus is kept and counts as applied; a taken-back one leaves the character. What a
// bonus changes and which bonuses stack is not worked out yet.
void DHandBook::HandleMagicBonus(DCharacter* character, DMagicBonus* bonus, bool apply)
{
    if (character == nullptr || bonus == nullptr)
        return;
    if (apply) {
        character->AddMagicBonus(bonus);
        bonus->SetIsApplied(true);
        return;
    }
    if (DMagicBonus* stored = character->FindMagicBonus(bonus)) {
        stored->SetIsApplied(false);
        character->RemoveMagicBonus(stored);
    }
}
