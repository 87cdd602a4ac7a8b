#pragma once

#include "editor/editor_export.h"
#include <QString>

class CharFrame;
class DCharacter;
class QWidget;

// The nineteen pages of the character window: when each is listed, its label, and the page
// classes that have registered. A page whose class has not registered is never listed.
namespace CharPages {

constexpr int kPageCount = 19;

enum : int {
    kStats = 0,
    kBio = 1,
    kFeatures = 2,
    kSkills = 3,
    kFeats = 4,
    kLanguages = 5,
    kPurchase = 6,
    kEquip = 7,
    kGodDomains = 8,
    kSchools = 9,
    kFunds = 10,
    kSpellsKnown = 11,
    kSpellsPrepared = 12,
    kCompanions = 13,
    kNotes = 14,
    kExperience = 15,
    kRK = 16,
    kStatBlock = 17,
    kTemplates = 18,
};

// Makes the page with the window's page area as parent, no name and no flags.
using Factory = CharFrame* (*)(QWidget* parent);

// A page class announces itself once, at library load; false for a number out of range.
VALTOR_EDITOR_EXPORT bool Register(int page, Factory factory);
VALTOR_EDITOR_EXPORT Factory GetFactory(int page);
VALTOR_EDITOR_EXPORT bool IsRegistered(int page);

// What the rules say, whether or not the page class is there.
VALTOR_EDITOR_EXPORT bool IsListedByRules(DCharacter* character, int page);
VALTOR_EDITOR_EXPORT QString Label(DCharacter* character, int page);
// Listed by the rules and registered.
VALTOR_EDITOR_EXPORT bool IsListed(DCharacter* character, int page);

// A class of the character brings an animal at its level.
VALTOR_EDITOR_EXPORT bool CanCharacterHaveAnimal(DCharacter* character);

} // namespace CharPages
