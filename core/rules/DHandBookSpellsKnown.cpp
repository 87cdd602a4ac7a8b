// Known and prepared spells and the caster counters they use.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpell.h"
#include "core/database/DDatabase.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCurrency.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>

namespace {

using handbook::kHighestSpellLevel;

// The racial caster of the class (spell flag 1) or the character's class; may be null.
DSpellCaster* CasterOf(DCharacter* character, const QUuid& classGuid, quint32 spellFlags)
{
    // A spell whose flags carry kFlagMarked belongs to the racial caster found by its class GUID.
    // Any other spell belongs to the character's class entry with that GUID. Either lookup can
    // give null, and each caller in this file checks for that before touching a counter.
    if ((spellFlags & DChosenSpell::kFlagMarked) != 0)
        return character->GetRaceSpellCaster(classGuid);
    return character->GetClassPointer(classGuid);
}

DSpellCaster* CasterOf(DCharacter* character, const DChosenSpell* spell)
{
    return CasterOf(character, spell->GetCasterClassGuid(), spell->GetSpellFlags());
}

bool UsesExtraClassSlot(quint32 spellFlags)
{
    // Having either flag is enough to send the spell to the extra class slots (domain or
    // specialist) instead of the regular prepared count.
    return (spellFlags & (DChosenSpell::kFlagDomain | DChosenSpell::kFlagSpecialist)) != 0;
}

DCurrency GoldCost(int spellLevel)
{
    DCurrency purse;
    // The whole price is set as gold pieces, so the purse holds that one coin only.
    purse.SetAmount(kCoinGold, DHandBook::ComputeBuySpellGoldCost(spellLevel));
    return purse;
}

} // namespace

int DHandBook::ComputeBuySpellGoldCost(int spellLevel)
{
    const qint64 level = spellLevel;
    // In game style 1 a spell costs 100 gold per level, and a level 0 spell is priced as level 1:
    // level 3 gives 300 and level 0 gives 100. Otherwise it costs 200 per level, so level 3 gives
    // 600 and a cantrip costs 0. The product is formed in 64 bits before DSaturate turns it back
    // into an int.
    if (DDatabase::gameStyle == 1)
        return DSaturate(100 * std::max<qint64>(level, 1));
    return DSaturate(200 * level);
}

void DHandBook::AddSpellKnown(DCharacter* character, FCShared<DChosenSpell> given)
{
    DChosenSpell* spell = given.get();
    if (character == nullptr || spell == nullptr)
        return;
    // A spell the character knows already is neither added nor paid again.
    if (character->GetKnownSpellSet().Find(spell) != nullptr)
        return;
    DSpellCaster* caster = CasterOf(character, spell);
    character->AddKnownSpell(spell);
    // A purchase type from 0 to kHighestSpellLevel names the spell level whose known-spell counter
    // pays for the spell. kPurchaseFunds means the spell is paid for with gold at its own level's
    // price. Any other value adds the spell with no cost recorded.
    const int purchase = spell->GetPurchaseType();
    if (purchase >= 0 && purchase <= kHighestSpellLevel) {
        // With no caster found, the spell is still added but no counter moves, so a later refund
        // has nothing to give back either.
        if (caster != nullptr)
            caster->AdjustSpellsKnown(purchase, 1);
    } else if (purchase == DChosenSpell::kPurchaseFunds) {
        DCurrency cost = GoldCost(spell->GetSpellLevel());
        RemoveCharacterMoney(character, &cost);
    }
    character->AddChangeFlag(DCharacter::kChangeKnownSpells);
}

void DHandBook::RemoveSpellCostKnown(DCharacter* character, DChosenSpell* spell)
{
    if (character == nullptr || spell == nullptr)
        return;
    // This undoes exactly what AddSpellKnown charged: gold is refunded at the spell level's price,
    // or the purchase level's counter drops by one. The spell is not taken out of the known set;
    // the callers do that afterwards.
    const int purchase = spell->GetPurchaseType();
    if (purchase == DChosenSpell::kPurchaseFunds) {
        DCurrency cost = GoldCost(spell->GetSpellLevel());
        AddCharacterMoney(character, &cost);
    } else if (purchase >= 0 && purchase <= kHighestSpellLevel) {
        if (DSpellCaster* caster = CasterOf(character, spell))
            caster->AdjustSpellsKnown(purchase, -1);
    }
}

void DHandBook::RemoveSpellKnown(DCharacter* character, DChosenSpell* spell)
{
    if (character == nullptr || spell == nullptr)
        return;
    // Only a spell the character knows gives anything back.
    DChosenSpell* known = character->GetKnownSpellSet().Find(spell);
    // Find may return the set's own object rather than the argument. That held object is what gets
    // refunded and removed.
    if (known == nullptr)
        return;
    // The reference keeps the found spell alive until the method returns, while the set lets go of
    // it.
    const FCRef<DChosenSpell> hold = FCRetain(known);
    // Order matters. The cost is refunded and the prepared copies are cleared while the spell
    // still carries its caster class and flags, and only then does it leave the set.
    RemoveSpellCostKnown(character, known);
    RemoveSpellIfPrepared(character, known);
    character->RemoveKnownSpell(known);
    character->AddChangeFlag(DCharacter::kChangeKnownSpells);
}

void DHandBook::RemoveAllSpellsKnown(DCharacter* character)
{
    if (character == nullptr)
        return;
    // Each known spell is refunded and its prepared copies are removed one by one. Only after that
    // is the whole set emptied in a single call.
    for (const FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetKnownSpellSet())) {
        RemoveSpellCostKnown(character, spell.get());
        RemoveSpellIfPrepared(character, spell.get());
    }
    character->RemoveAllKnownSpells();
    character->AddChangeFlag(DCharacter::kChangeKnownSpells);
}

void DHandBook::RemoveSpellIfPrepared(DCharacter* character, DChosenSpell* known)
{
    if (character == nullptr || known == nullptr)
        return;
    const DSpellCaster* caster = CasterOf(character, known);
    // Only a caster that prepares spells can hold prepared copies, so for any other caster nothing
    // is searched.
    if (caster == nullptr || !caster->HasCasterFlag(DSpellCaster::kCasterPrepares))
        return;
    FCPointerArray<DChosenSpell> prepared(kFCCounting);
    // Every prepared entry of the same spell and class is collected. Entries can differ in level,
    // flags or metamagic. Each one goes through RemoveSpellPrepared so that all of its slots are
    // returned.
    character->GetPreparedSpellPointers(known->GetSpellGuid(), known->GetCasterClassGuid(), prepared);
    for (int i = 0; i < prepared.GetSize(); ++i)
        RemoveSpellPrepared(character, prepared.GetAt(i));
}

DChosenSpell* DHandBook::AddSpellPrepared(DCharacter* character, const QUuid& spell, const QUuid& classGuid, int spellLevel,
                                          int preparedLevel, unsigned flags, const FCArray<QUuid>& metamagic)
{
    if (character == nullptr)
        return nullptr;
    // An entry that matches spell, class, flags, both levels and metamagic is reused. Preparing
    // the same spell again raises its count instead of adding a second entry.
    DChosenSpell* prepared = character->GetPreparedSpellPointer(spell, classGuid, flags, spellLevel, preparedLevel, metamagic);
    DSpellCaster* caster = CasterOf(character, classGuid, flags);
    if (prepared == nullptr) {
        const FCRef<DChosenSpell> created(new DChosenSpell(spell, classGuid));
        created->SetSpellLevel(spellLevel);
        created->AddSpellFlag(flags);
        created->SetPreparedLevel(preparedLevel);
        created->AddMetamagicFeats(metamagic);
        character->AddPreparedSpell(created.get());
        // The entry is looked up again after being added, so that the pointer returned is the
        // object the character holds. If that lookup fails, null is returned and no slot is
        // counted.
        prepared = character->GetPreparedSpellPointer(spell, classGuid, flags, spellLevel, preparedLevel, metamagic);
        if (prepared == nullptr)
            return nullptr;
    }
    // Each call adds one copy and takes one slot at the prepared level, which the caller may set
    // above the spell level.
    prepared->AdjustPreparedCount(1);
    if (caster != nullptr) {
        const int level = prepared->GetPreparedLevel();
        if (UsesExtraClassSlot(flags))
            caster->AdjustExtraClassSpellsPrepared(level, 1);
        else
            caster->AdjustSpellsPrepared(level, 1);
    }
    character->AddChangeFlag(DCharacter::kChangePreparedSpells);
    return prepared;
}

void DHandBook::RemoveSpellCostPrepared(DCharacter* character, DChosenSpell* spell, int count)
{
    if (character == nullptr || spell == nullptr)
        return;
    // A count of 0 means every copy. With a prepared count of 3, count becomes -3 and three slots
    // are returned. A count of -1 returns one slot. The prepared count itself is left unchanged
    // here.
    if (count == 0)
        count = -spell->GetPreparedCount();
    DSpellCaster* caster = CasterOf(character, spell);
    if (caster == nullptr)
        return;
    const int level = spell->GetPreparedLevel();
    if (UsesExtraClassSlot(spell->GetSpellFlags()))
        caster->AdjustExtraClassSpellsPrepared(level, count);
    else
        caster->AdjustSpellsPrepared(level, count);
}

void DHandBook::RemoveSpellPrepared(DCharacter* character, DChosenSpell* spell)
{
    if (character == nullptr || spell == nullptr)
        return;
    // Only a spell the character has prepared gives its slots back.
    DChosenSpell* prepared = character->GetPreparedSpellSet().Find(spell);
    if (prepared == nullptr)
        return;
    const FCRef<DChosenSpell> hold = FCRetain(prepared);
    // Passing 0 returns the slots of all copies before the entry leaves the prepared set.
    RemoveSpellCostPrepared(character, prepared, 0);
    character->RemovePreparedSpell(prepared);
    character->AddChangeFlag(DCharacter::kChangePreparedSpells);
}

void DHandBook::RemoveAllSpellsPrepared(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (const FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetPreparedSpellSet()))
        RemoveSpellCostPrepared(character, spell.get(), 0);
    character->RemoveAllPreparedSpells();
    character->AddChangeFlag(DCharacter::kChangePreparedSpells);
}

bool DHandBook::IsPsionicCaster(DCharacter* character)
{
    if (character == nullptr)
        return false;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* entry = character->GetClassAtPosition(i);
        // The result is true as soon as any class entry's class info is psionic. Entries with no
        // class info are skipped.
        const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
        if (info != nullptr && info->GetSpellCasterType() == kSpellCasterPsionic)
            return true;
    }
    return false;
}
