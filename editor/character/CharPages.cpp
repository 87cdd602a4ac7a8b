/*
 * Keeps a registry of page factories indexed by page number, and decides which pages a character's
 * window lists and what each is called. Pages register through Register, typically from static
 * initialisers. IsListed requires both a registered factory and the rules check in
 * IsListedByRules. Label picks each page's translated text, and some labels depend on the
 * character's classes or domains.
 */
#include "editor/character/CharPages.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QCoreApplication>
#include <array>

namespace CharPages {
namespace {

// A function-local static is built on first use, so Register works from other files' static
// initialisers whatever their order; the braces start every slot as null.
std::array<Factory, kPageCount>& Factories()
{
    static std::array<Factory, kPageCount> factories{};
    return factories;
}

// All labels translate under the CharWindowFrame context.
QString Tr(const char* text) { return QCoreApplication::translate("CharWindowFrame", text); }

// Tests info flag 1; a null character counts as not a monster.
bool IsMonster(DCharacter* character) { return character != nullptr && character->HasInfoFlag(1); }

} // namespace

// Out-of-range pages are refused with false; registering the same page again overwrites the
// earlier factory.
bool Register(int page, Factory factory)
{
    if (page < 0 || page >= kPageCount)
        return false;
    Factories()[size_t(page)] = factory;
    return true;
}

// An out-of-range page gives nullptr, just as an unregistered one does.
Factory GetFactory(int page) { return page >= 0 && page < kPageCount ? Factories()[size_t(page)] : nullptr; }

bool IsRegistered(int page) { return GetFactory(page) != nullptr; }

// True when any class has a nonzero animal level and the class level has reached it; for example,
// class level 4 against animal level 4 qualifies.
bool CanCharacterHaveAnimal(DCharacter* character)
{
    if (character == nullptr)
        return false;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
        if (info != nullptr && info->GetLevelForAnimal() > 0 && entry->GetLevel() >= float(info->GetLevelForAnimal()))
            return true;
    }
    return false;
}

bool IsListedByRules(DCharacter* character, int page)
{
    switch (page) {
    case kSchools: return character != nullptr && (character->IsClass(kClassWizard) || character->IsClass(kClassPsion));
    case kFunds:
    case kExperience:
    // Funds, Experience and RK are hidden for monsters.
    case kRK: return !IsMonster(character);
    case kSpellsKnown: return character != nullptr && character->HasCharacterFlag(0x800);
    case kSpellsPrepared: return character != nullptr && character->HasCharacterFlag(0x1000);
    case kCompanions: return CanCharacterHaveAnimal(character);
    // Every other page in range is listed; out-of-range pages are not.
    default: return page >= 0 && page < kPageCount;
    }
}

bool IsListed(DCharacter* character, int page) { return IsRegistered(page) && IsListedByRules(character, page); }

QString Label(DCharacter* character, int page)
{
    switch (page) {
    case kStats: return Tr("Stats");
    case kBio: return Tr("Bio");
    case kFeatures: return Tr("Features");
    case kSkills: return Tr("Skills");
    case kFeats: return Tr("Feats");
    case kLanguages: return Tr("Languages");
    case kPurchase: return Tr("Purchase");
    case kEquip: return Tr("Equip");
    case kGodDomains:
        // With at least one available domain the label also names domains.
        return character != nullptr && character->GetAvailableDomainCount(QUuid()) >= 1 ? Tr("God & Domains") : Tr("God");
    case kSchools: {
        const bool wizard = character != nullptr && character->IsClass(kClassWizard);
        const bool psion = character != nullptr && character->IsClass(kClassPsion);
        if (wizard && psion)
            return Tr("Schools") + QLatin1Char('/') + Tr("Disciplines");
        return psion ? Tr("Disciplines") : Tr("Schools");
    }
    case kFunds: return Tr("Funds");
    // Built from three translated pieces, for example "Spells/Powers Known" for a psionic caster.
    case kSpellsKnown: return Tr("Spells") + (DHandBook::IsPsionicCaster(character) ? Tr("/Powers") : QString()) + Tr(" Known");
    case kSpellsPrepared: return Tr("Spells Prepared");
    case kCompanions: return Tr("Companions");
    case kNotes: return Tr("Notes");
    case kExperience: return Tr("XP & Level Up");
    case kRK: return Tr("RK");
    case kStatBlock: return Tr("Stat Block");
    case kTemplates: return Tr("Templates");
    // An unknown page gets an empty label.
    default: return QString();
    }
}

} // namespace CharPages
