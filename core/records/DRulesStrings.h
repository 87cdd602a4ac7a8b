#pragma once

#include "records/DRulesTypes.h"

// Short texts of the rules that several libraries show.

// "STR", "DEX", "CON", "INT", "WIS", "CHA" by ability index.
extern const char* const gModStrings[kAbilityCount];
// "No", "Yes" by a flag's value.
extern const char* const gYesNoStrings[2];
// "Prohibited", "Class", "Cross Class" by a skill usability.
extern const char* const gUsabilityStrings[3];
