#pragma once

#include "core/core_export.h"
#include "core/records/DRulesTypes.h"

class DCharacter;
class DTemplateEffect;

// What the sections of the character documents share.

// "Strength" ... "Charisma" by ability index.
extern VALTOR_CORE_EXPORT const char* const kOutputAbilityNames[kAbilityCount];
// The first applied template effect of the type, or null.
VALTOR_CORE_EXPORT const DTemplateEffect* OutputTemplateEffectOfType(DCharacter* character, int type);
