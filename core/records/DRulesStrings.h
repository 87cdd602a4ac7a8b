#pragma once

#include "core/core_export.h"
#include "core/records/DRulesTypes.h"

// Short texts of the rules that several libraries show.

// "STR", "DEX", "CON", "INT", "WIS", "CHA" by ability index.
extern VALTOR_CORE_EXPORT const char* const gModStrings[kAbilityCount];
// "No", "Yes" by a flag's value.
extern VALTOR_CORE_EXPORT const char* const gYesNoStrings[2];
// "Prohibited", "Class", "Cross Class" by a skill usability.
extern VALTOR_CORE_EXPORT const char* const gUsabilityStrings[3];
