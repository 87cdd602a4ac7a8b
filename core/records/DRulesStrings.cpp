/*
 * Defines the label tables, each indexed by its enumeration or flag value.
 */
#include "core/records/DRulesStrings.h"

const char* const gModStrings[kAbilityCount] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
const char* const gYesNoStrings[2] = {"No", "Yes"};
const char* const gUsabilityStrings[3] = {"Prohibited", "Class", "Cross Class"};
