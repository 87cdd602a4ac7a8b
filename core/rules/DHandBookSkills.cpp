#include "rules/DHandBook.h"

#include "character/DCharacter.h"

// Synergy modifiers are not computed yet; the skills keep the ones they hold.
void DHandBook::ComputeAndSetSkillSkillMods(DCharacter* character, bool changed, const QUuid& skill,
                                            const QUuid& subSkill, float newRanks, float oldRanks)
{
    Q_UNUSED(character);
    Q_UNUSED(changed);
    Q_UNUSED(skill);
    Q_UNUSED(subSkill);
    Q_UNUSED(newRanks);
    Q_UNUSED(oldRanks);
}
