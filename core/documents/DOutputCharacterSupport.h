#pragma once

#include "records/DRulesTypes.h"

class DCharacter;
class DTemplateEffect;

// What the sections of the character documents share.

// "Strength" ... "Charisma" by ability index.
extern const char* const kOutputAbilityNames[kAbilityCount];
// The first applied template effect of the type, or null.
const DTemplateEffect* OutputTemplateEffectOfType(DCharacter* character, int type);
