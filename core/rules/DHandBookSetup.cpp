// Set-up of a new character, recomputation after a level-up, change of race, monster
// advancement by hit dice and size, and the parts of a character that come from its race.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/Class.h"
#include "core/records/DArmorClassBonus.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Set-up state of the character flags.
constexpr unsigned kFlagAveraged = DCharacter::kFlagAveragedHitPoints;
constexpr int kSetRaces = 13;
// Magic bonus kinds of the race and the classes.
constexpr DItemType kSourceRacial = kItemRacial;
using handbook::kBonusTypeEnhancement;
using handbook::kBonusTypeNaturalArmor;
using handbook::kModifyArmorClass;
using handbook::kModifySpeed;
using handbook::kSourceClass;

int TruncatedSum(int a, float b) { return DTruncate(double(a) + double(b)); }

// The last magic bonus that matches, searched from the end.
template <class Match> DMagicBonus* LastBonus(DCharacter* character, Match match)
{
    // Scans from the end so that, when several bonuses match, the most recently added one is
    // returned. Null entries are skipped, and the result is nullptr when nothing matches.
    FCPointerArray<DMagicBonus>& bonuses = character->GetMagicBonusArray();
    for (int i = bonuses.GetSize() - 1; i >= 0; --i)
        if (DMagicBonus* bonus = bonuses.GetAt(i); bonus != nullptr && match(bonus))
            return bonus;
    return nullptr;
}

DMagicBonus* NaturalArmorBonus(DCharacter* character)
{
    // A racial natural-armour bonus must have both the racial source kind and the natural-armour
    // bonus type. AddRacialAcBonuses, UpdateNaturalArmorBonus and GetRacialNaturalArmor all find
    // the bonus through this test.
    return LastBonus(character, [](const DMagicBonus* bonus) {
        return bonus->GetSourceItemType() == kSourceRacial && bonus->GetBonusType() == kBonusTypeNaturalArmor;
    });
}

DMagicBonus* ClassMoveBonus(DCharacter* character, const QUuid& classGuid)
{
    // Only an enhancement bonus from a class source whose class GUID is this one counts.
    // UpdateClassMoveBonus adds bonuses of exactly this shape, so it and UpdateClassMoveStatus
    // find the same bonus again.
    return LastBonus(character, [&classGuid](const DMagicBonus* bonus) {
        return bonus->GetSourceItemType() == kSourceClass && bonus->GetClassGuid() == classGuid &&
               bonus->GetBonusType() == kBonusTypeEnhancement;
    });
}

// Takes back a stored bonus, kept alive while that runs.
void TakeBack(DCharacter* character, DMagicBonus* bonus)
{
    const FCRef<DMagicBonus> hold = FCRetain(bonus);
    // Passing false takes the bonus off the character. It is the counterpart of the true that
    // AddRacialAcBonuses, UpdateNaturalArmorBonus and UpdateClassMoveBonus pass when they add a
    // bonus.
    DHandBook::HandleMagicBonus(character, bonus, false);
}

// A feat with exactly these GUIDs (and, when asked, these flags).
DChosenFeat* SameFeat(DCharRaceBase* owner, const DChosenFeat* feat, bool lockedOnly)
{
    // The owner can be either the character or its race, since both expose a feat set. BoughtFeat
    // searches the race, while UpdateWithRaceFeats and PrepareForLevelUp search the character.
    FCPointerSet<DChosenFeat>& feats = owner->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* other = nullptr;
    while (feats.NextObject(other, cursor)) {
        // The pointer test stops a feat that is still inside the searched set from matching
        // itself. Only an equal feat GUID, target GUID and target sub-GUID make two feats the
        // same.
        if (other == nullptr || other == feat || other->GetFeatGuid() != feat->GetFeatGuid() ||
            other->GetTargetGuid() != feat->GetTargetGuid() || other->GetTargetSubGuid() != feat->GetTargetSubGuid())
            continue;
        // With lockedOnly, the other feat must also come from the same class and already carry the
        // locked flag. PrepareForLevelUp uses this to find an earlier locked copy to merge into.
        if (lockedOnly && (other->GetClassGuid() != feat->GetClassGuid() || !other->HasFeatFlag(DChosenFeat::kFlagLocked)))
            continue;
        // The first match in the set's iteration order is returned.
        return other;
    }
    return nullptr;
}

template <class T> std::vector<T*> Snapshot(FCPointerSet<T>& set)
{
    // The set is copied into a vector so callers can remove and re-add items while looping. The
    // vector holds raw pointers without references, so a caller that removes an item retains it
    // first.
    std::vector<T*> items;
    typename FCPointerSet<T>::Cursor cursor;
    set.InitializeIterator(cursor);
    T* item = nullptr;
    while (set.NextObject(item, cursor))
        if (item != nullptr)
            items.push_back(item);
    return items;
}

// Changes the flags of spells in a set: the flags order the set, so each spell leaves it and
// comes back.
void ClearMarkOfClass(FCPointerSet<DChosenSpell>& spells, const QUuid& classGuid, const std::function<void(DChosenSpell*)>& each)
{
    // Only spells that carry the mark flag and belong to this caster class change; every other
    // spell keeps its place in the set.
    for (DChosenSpell* spell : Snapshot(spells)) {
        if (!spell->HasSpellFlag(DChosenSpell::kFlagMarked) || spell->GetCasterClassGuid() != classGuid)
            continue;
        // The retained reference keeps the spell alive between Remove and Add, because the set may
        // hold the only other reference to it.
        const FCRef<DChosenSpell> hold = FCRetain(spell);
        spells.Remove(spell);
        spell->RemoveSpellFlag(DChosenSpell::kFlagMarked);
        // The callback runs while the spell is out of the set, so it may change fields that affect
        // ordering. An empty callback means only the flag is cleared.
        if (each)
            each(spell);
        spells.Add(spell);
    }
}

// Any size id outside Fine to Colossal is moved to the nearer end of that range, so size-table
// lookups and size arithmetic never leave it.
int ClampedSize(int size) { return std::clamp(size, int(kSizeFine), int(kSizeColossal)); }

// The character's attack groups without the natural attacks of his race: his weapons in hand.
std::vector<FCRef<DOffenseGroup>> WeaponGroups(DCharacter* character)
{
    std::vector<FCRef<DOffenseGroup>> kept;
    FCPointerArray<DOffenseGroup>& groups = character->GetOffenseGroupArray();
    for (int i = 0; i < groups.GetSize(); ++i) {
        const DOffenseGroup* group = groups.GetAt(i);
        if (group == nullptr)
            continue;
        // Each group is rebuilt as a new object that holds copies of only the weapon items. These
        // copies survive the RemoveAllOffenseGroups in SetupCharacterWithRace.
        FCRef<DOffenseGroup> weapons(new DOffenseGroup);
        for (int j = 0; j < group->GetOffenseItemCount(); ++j)
            if (const DOffenseItem* item = const_cast<DOffenseGroup*>(group)->GetOffenseItem(j);
                item != nullptr && item->GetOffenseType() == DOffenseItem::kOffenseWeapon)
                weapons->AddOffenseItem(*item);
        // A group that held only natural attacks ends up empty and is dropped, so the race's
        // attacks are never kept twice.
        if (weapons->GetOffenseItemCount() > 0)
            kept.push_back(std::move(weapons));
    }
    return kept;
}

// Weapons, armour and shields made for a wearer of the old size are made anew for the new one:
// a Small weapon deals the Small damage and weighs half, at the same cost. Gear made for another
// size stays as it is.
void ResizeGear(DCharacter* character, int from, int to)
{
    // Nothing changes when the character keeps its size.
    if (from == to)
        return;
    const DSizeInfo* fromInfo = DDatabase::GetSizeInfo(DSizeType(from));
    const DSizeInfo* toInfo = DDatabase::GetSizeInfo(DSizeType(to));
    // The weight factor is the new size's weight modifier over the old one's. When either size
    // record is missing, or the old modifier is not positive, the factor is 0 and weights stay as
    // CreateSizeAdjustedItem made them.
    const float ratio = fromInfo != nullptr && toInfo != nullptr && fromInfo->GetWeightMod() > 0.0f
                            ? toInfo->GetWeightMod() / fromInfo->GetWeightMod()
                            : 0.0f;
    for (const FCRef<DChosenItem>& item : handbook::HeldItems(character)) {
        DItemInfo* base = item->GetBaseItemInfo();
        const DItemType type = item->GetBaseItemType();
        // Items without base info, items that cannot be resized, items outside the four handled
        // types, and the unarmed strike are all left as they are.
        if (base == nullptr || !base->CanBeResized() ||
            (type != kItemWeapon && type != kItemArmor && type != kItemShield && type != kItemGoods) ||
            base->GetItemGuid() == kWeaponUnarmed)
            continue;
        if (const auto* goods = dynamic_cast<const DGoodsInfo*>(base)) {
            // A backpack or an outfit made for the old size is made for the new one (a Small
            // one weighs a quarter); goods of one size only stay as they are.
            if (goods->GetSizeType() != goods->SizeFor(DSizeType(from)) || goods->SizeFor(DSizeType(to)) == goods->GetSizeType())
                continue;
            if (const FCRef<DItemInfo> resized{DHandBook::CreateSizeAdjustedItem(character, base, DSizeType(to))}) {
                // The carried status is toggled off before the info is swapped and toggled back
                // after it. This makes the carried weight follow the new record.
                const bool carried = item->HasItemFlag(DItem::kFlagCarried);
                if (carried)
                    DHandBook::ToggleItemCarryingStatus(character, item.get(), false);
                item->SetItemInfo(resized.get());
                if (carried)
                    DHandBook::ToggleItemCarryingStatus(character, item.get(), false);
            }
            continue;
        }
        auto* weapon = type == kItemWeapon ? dynamic_cast<DWeaponInfo*>(base) : nullptr;
        // A weapon is matched by the size of its wielder; armour and shields are matched by their
        // own size type.
        const int wearer = weapon != nullptr ? int(weapon->GetWielderSize()) : int(base->GetSizeType());
        if (wearer != from)
            continue;
        // The item's reference size moves by as many steps as the wearer did. For a wearer one
        // step smaller, to - from is -1, so the item also becomes one step smaller, clamped to
        // Fine to Colossal.
        const DSizeType size = DSizeType(ClampedSize(int(DPurchaseCatalogue::ReferenceSize(base)) + to - from));
        const FCRef<DItemInfo> resized(DHandBook::CreateSizeAdjustedItem(character, base, size));
        // When no resized record can be made, the item keeps its old info.
        if (resized == nullptr)
            continue;
        // The weight goes by the wearer's size, whatever size class the item itself has (a light
        // weapon of a Small wearer is Tiny, yet weighs half a Medium wearer's).
        if (ratio > 0.0f)
            resized->SetWeight(base->GetWeight() * ratio);
        const bool carried = item->HasItemFlag(DItem::kFlagCarried);
        // Weapons are never unequipped here. Armour, shields and goods that sit anywhere but the
        // carried location are treated as worn and are taken off and put back on around the swap,
        // so their bonuses follow the new record.
        const bool worn = type != kItemWeapon && item->GetItemLocation() != kLocationCarried;
        if (carried)
            DHandBook::ToggleItemCarryingStatus(character, item.get(), false);
        if (worn)
            DHandBook::UnEquipItem(character, item.get(), false);
        // When the item's info is a custom magic record, the resized base goes inside it, so the
        // magic record stays on the item. Otherwise the item's own info is replaced.
        if (auto* custom = dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo()))
            custom->SetItemInfo(resized.get());
        else
            item->SetItemInfo(resized.get());
        if (worn)
            DHandBook::EquipItem(character, item.get(), false);
        if (carried)
            DHandBook::ToggleItemCarryingStatus(character, item.get(), false);
    }
}

// Chosen feat flag of an epic feat.
constexpr quint32 kFeatFlagEpic = 0x40000000;

// A feat bought with the character's general feat points: no class bonus, no race's, no epic.
bool BoughtFeat(DCharacter* character, const DChosenFeat* feat)
{
    // A feat counts as bought only if it has neither the class-bonus flag nor the epic flag and no
    // class GUID. It must also be absent from the race's own feats.
    if (feat->HasFeatFlag(DChosenFeat::kFlagClassBonus) || feat->HasFeatFlag(kFeatFlagEpic) || !feat->GetClassGuid().isNull())
        return false;
    const DRace* race = character->GetRace();
    // With no race, there are no racial feats to exclude.
    return race == nullptr || SameFeat(const_cast<DRace*>(race), feat, false) == nullptr;
}

// Whether another feat the character has asks for this one: its requirements are met with it
// and not without it (a class may give feats whose requirements its level does not meet).
bool RequiredByOthers(DCharacter* character, DChosenFeat* feat)
{
    // The held reference keeps the feat alive while it is briefly out of the character's feat set.
    const FCRef<DChosenFeat> held = FCRetain(feat);
    std::vector<FCRef<DChosenFeat>> others;
    // Only feats whose requirements are met now are rechecked. A feat that already fails without
    // this one being involved cannot make it required.
    for (FCRef<DChosenFeat>& other : handbook::HeldElements(character->GetFeatSet()))
        if (other.get() != feat && Feat::areRequirementsMet(character, true, other->GetFeatGuid(), nullptr))
            others.push_back(std::move(other));
    // The feat leaves the set so the requirement checks run as if the character lacked it. The
    // feat is added back afterwards in every case.
    character->GetFeatSet().Remove(feat);
    bool required = false;
    for (const FCRef<DChosenFeat>& other : others)
        required = required || !Feat::areRequirementsMet(character, true, other->GetFeatGuid(), nullptr);
    character->GetFeatSet().Add(feat);
    return required;
}

void GiveBackFeat(DCharacter* character, DChosenFeat* feat)
{
    const FCRef<DChosenFeat> held = FCRetain(feat);
    // Feats taken drops by the feat's full count, so a feat taken twice gives back two.
    handbook::AdjustStat(character, kStatFeatsTaken, -feat->GetCount());
    // True here takes the feat's bonuses back, against the false that UpdateWithRaceFeats passes
    // when it adds them.
    DHandBook::HandleFeatBonuses(character, feat, true);
    character->RemoveFeat(feat);
}

// After a change of race the character keeps what the new race and his classes allow: the
// feats he bought whose requirements the new race no longer meets go, and so do the last of
// them beyond his feat points (a human's bonus feat); ranks beyond a class's skill points go
// from the skills with the fewest ranks (a human's extra points bought the last of them).
void KeepWithinCounts(DCharacter* character)
{
    // The scan restarts after every removal. Losing one feat can make another fail its
    // requirements, and the held list was taken before the removal.
    for (bool removed = true; removed;) {
        removed = false;
        for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(character->GetFeatSet())) {
            if (BoughtFeat(character, feat.get()) && !Feat::areRequirementsMet(character, true, feat->GetFeatGuid(), nullptr)) {
                GiveBackFeat(character, feat.get());
                removed = true;
                break;
            }
        }
    }
    // While more feats are taken than the points allow, the bought feat nearest the end of the set
    // goes, unless another feat needs it.
    while (character->GetCharacterStat(kStatFeatsTaken) > character->GetCharacterStat(kStatFeatPoints)) {
        const std::vector<FCRef<DChosenFeat>> feats = handbook::HeldElements(character->GetFeatSet());
        DChosenFeat* last = nullptr;
        for (auto it = feats.rbegin(); it != feats.rend() && last == nullptr; ++it)
            if (BoughtFeat(character, it->get()) && !RequiredByOthers(character, it->get()))
                last = it->get();
        // If no bought feat can go, the loop stops rather than spinning with the counts still
        // over.
        if (last == nullptr)
            break;
        GiveBackFeat(character, last);
    }

    for (int c = 0; c < character->GetClassCount(); ++c) {
        DCharacterClass* characterClass = character->GetClassAtPosition(c);
        if (characterClass == nullptr)
            continue;
        const QUuid classGuid = characterClass->GetClassGuid();
        // Each class is cut back until its remaining skill points are no longer negative, one rank
        // per pass.
        while (characterClass->GetRemainingSkillPoints() < 0) {
            DSkillRankInfo* fewest = nullptr;
            for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(character->GetSkillSet())) {
                DSkillRankInfo* info = skill->GetSkillRankInfo(classGuid);
                // Only skills with at least one rank for this class count. Because the test uses
                // <=, a tie goes to the later skill in set order.
                if (info != nullptr && info->mRanks + info->mLockedRanks >= 1.0f &&
                    (fewest == nullptr || info->mRanks + info->mLockedRanks <= fewest->mRanks + fewest->mLockedRanks))
                    fewest = info;
            }
            // If no skill has a rank left, the class stays below zero, because there is nothing
            // more to refund.
            if (fewest == nullptr)
                break;
            // Ordinary ranks are spent first; locked ranks are taken only when fewer than one
            // ordinary rank is left.
            float& ranks = fewest->mRanks >= 1.0f ? fewest->mRanks : fewest->mLockedRanks;
            ranks -= 1.0f;
            // A rank refunds 1 point when mUsability is 1 and 2 points otherwise, matching what it
            // cost.
            characterClass->AdjustSpentSkillPoints(fewest->mUsability == 1 ? -1 : -2);
        }
    }
    // Raising the change flags lets dependent views refresh feats and skill ranks after the cuts
    // above.
    character->AddChangeFlag(DCharacter::kChangeFeats | DCharacter::kChangeSkillRanks);
}

// A monster made of its race alone has the skills of the race's entry: the race holds the ranks
// of the racial class, and the rules add the rest (ability, racial bonus, feats, synergies, size,
// Jump's speed) as they do for any creature.
void BuyRaceSkillRanks(DCharacter* character)
{
    DRace* race = character->GetRace();
    // The ranks go to the race's class entry, so a character without that class entry gets none.
    const QUuid rankClass = character->GetRaceClassGuid(false);
    if (race == nullptr || character->GetClassPointer(rankClass) == nullptr)
        return;
    bool bought = false;
    for (DChosenSkill* own : Snapshot(race->GetSkillSet())) {
        const float ranks = own->GetTotalRanks();
        // Race skills without ranks are skipped, and so are skills that the database does not
        // know.
        if (ranks <= 0.0f || DDatabase::GetSkillInfo(own->GetSkillId()) == nullptr)
            continue;
        DChosenSkill* skill = DHandBook::AddSkill(character, own->GetSkillId(), own->GetSubSkillId(), 1, 0.0f, false);
        // Ranks are set only where the character's ranks for the race class differ from the race's
        // total. The modifiers are then recomputed once, and only if anything changed.
        if (skill == nullptr || skill->GetRanks(rankClass) == ranks)
            continue;
        DHandBook::SetSkillRank(character, skill, rankClass, 1, ranks);
        bought = true;
    }
    if (bought)
        DHandBook::ComputeAndSetSkillSkillMods(character, false, QUuid(), QUuid(), 0.0f, 0.0f);
}

// The racial hit dice that stand before the class levels (more than one die), 0 for none.
int StandingRacialDice(DCharacter* character)
{
    const DCharHistory* first = character->GetHistoryAtPosition(0);
    // A single racial die is ignored, just as HandleHistoryToClasses ignores it beside class
    // levels. For example, a first entry of level 3.0 gives 3, while a level of 1.0 gives 0.
    if (first == nullptr || !first->HasHistoryFlag(DCharHistory::kFlagRacialHitDice) || first->GetLevel() <= 1.0f)
        return 0;
    return DTruncate(first->GetLevel());
}

// Packed ability entries (level in the high 16 bits) moved by shift levels, never below the 1st.
FCArray<int> ShiftedEntries(const FCArray<int>& entries, int shift)
{
    FCArray<int> shifted;
    for (int i = 0; i < entries.GetSize(); ++i) {
        // The level sits in the high 16 bits and the low 16 bits are kept unchanged. For example,
        // an entry at level 4 with a shift of 2 moves to level 6, and with a shift of -5 it is
        // clamped to level 1.
        const quint32 entry = quint32(entries.GetAt(i));
        const int level = std::clamp(int(entry >> 16) + shift, 1, 0xFFFF);
        shifted.Add(int((quint32(level) << 16) | (entry & 0xFFFF)));
    }
    return shifted;
}

} // namespace

void DHandBook::CharacterSetup(DCharacter* character, bool initial)
{
    if (character == nullptr)
        return;
    // The setup-state flag is cleared here, and kFlagSetupDone is raised only at the very end.
    character->RemoveCharacterFlag(DCharacter::kFlagSetupState);
    if (!initial)
        PrepareForLevelUp(character);
    // False applies only history entries that have not been applied yet, so earlier levels are not
    // counted twice.
    HandleHistoryToClasses(character, false);
    // On a level-up (initial false), the current level is stored as the previous level before the
    // new total is summed. On initial setup, the stored previous level is left untouched.
    ComputeAndSetCharacterLevel(character, initial);
    if (initial) {
        character->InitialSetup();
        AssignAbilityStats(character);
        ComputeAndSetExperiencePoints(character);
        SetupWithRace(character);
        AdvanceCharacter(character);
        UpdateWithUntrainedSkills(character);
        ComputeAndSetInitialAge(character);
        ComputeAndSetInitialHeightAndWeight(character);
        // The averaged flag is set before the hit points are computed. It is then kept only for a
        // character that has nothing but its monster class.
        character->AddCharacterFlag(kFlagAveraged);
    }
    AddAutoFeatures(character, initial);
    ComputeAndSetHitPoints(character, initial, false);
    if (initial) {
        if (!character->IsMonsterClassOnly())
            character->RemoveCharacterFlag(kFlagAveraged);
        // Innate casting of the race adds to the caster level of the same class.
        FCPointerArray<DSpellCaster>& racial = character->GetRaceSpellCasterArray();
        // For each innate caster of the race that has a class entry of the same GUID, the caster
        // level is added to that class's bonus spell levels. The sum is truncated by TruncatedSum.
        for (int i = 0; i < racial.GetSize(); ++i) {
            const DSpellCaster* caster = racial.GetAt(i);
            DCharacterClass* entry = caster != nullptr ? character->GetClassPointer(caster->GetClassGuid()) : nullptr;
            if (entry != nullptr)
                entry->SetBonusSpellLevels(TruncatedSum(entry->GetBonusSpellLevels(), caster->GetLevel()));
        }
    }
    ComputeAndSetAllSavingThrows(character);
    character->SetCharacterStat(kStatBaseAttack, ComputeBaseAttack(character));
    ComputeAndSetStartingGold(character, initial);
    ComputeAndSetSpellData(character);
    ComputeAndSetProficiencies(character);
    if (initial)
        ComputeAndSetLanguagePoints(character);
    ComputeAndSetSkillPoints(character);
    ComputeAndSetFeatPoints(character, initial);
    ComputeAndSetInitiative(character);
    ComputeAndSetCharacterEncumberance(character);
    ComputeAndSetEarnedAbilityPoints(character);
    ComputeAndSetSkillSkillMods(character, false, QUuid(), QUuid(), 0.0f, 0.0f);
    // BuyRaceSkillRanks needs the skill modifiers computed just above, and it recomputes them
    // itself if it sets any ranks.
    if (initial && character->IsMonsterClassOnly())
        BuyRaceSkillRanks(character);
    SetupUnarmedAttack(character);
    // Animals are updated only on a level-up, not during initial setup.
    if (!initial)
        UpdateAnimals(character);
    character->AddCharacterFlag(DCharacter::kFlagSetupDone);
}

void DHandBook::ChangeCharacterRace(DCharacter* character, DFileObject* race)
{
    if (character == nullptr)
        return;
    // The old size, the weapons in hand and the old racial dice are captured before
    // SetupCharacterWithRace replaces the race and clears the offense groups.
    const int oldSize = handbook::CharacterSizeId(character);
    const std::vector<FCRef<DOffenseGroup>> weapons = WeaponGroups(character);
    const int oldDice = StandingRacialDice(character);
    SetupCharacterWithRace(character, race);
    // The ability increases stay with the class levels they came at, after the new race's dice.
    if (const int shift = StandingRacialDice(character) - oldDice; shift != 0) {
        character->SetEarnedAbilityStatByLevel(ShiftedEntries(character->GetEarnedAbilityStatByLevel(), shift));
        character->SetInherentAbilityStatByLevel(ShiftedEntries(character->GetInherentAbilityStatByLevel(), shift));
    }
    // His weapons stay in hand: the new race's groups come before them (SetupWithRace).
    if (character->GetOffenseGroupArray().GetSize() == 0)
        for (const FCRef<DOffenseGroup>& group : weapons)
            character->GetOffenseGroupArray().Add(group.get());
    // The ability modifiers come from the race file object's own core object, and only when that
    // object is a race.
    if (race != nullptr)
        if (const auto* loaded = dynamic_cast<const DRace*>(race->GetCoreObjectRaw()))
            for (int ability = 0; ability < kAbilityCount; ++ability)
                SetCharacterAbilityStatBonus(character, DAbilityStatType(ability), loaded->GetAbilityMod(ability), false);
    RemoveRacialAcBonuses(character);
    character->RemoveCharacterFlag(DCharacter::kFlagSetupState);
    // True rebuilds the whole class list from the history, keeping the former race and last class
    // entries where they match.
    HandleHistoryToClasses(character, true);
    // With the previous level set to 0, every level counts as new for the hit-point and level
    // computations that follow. Passing true at the next level step keeps that 0.
    character->SetPreviousCharacterLevel(0.0f);
    ComputeAndSetHitPoints(character, true, false);
    // An Intelligence raised at a level gives its points from that level on.
    ComputeAndSetSkillPointsByLevel(character);
    ComputeAndSetCharacterLevel(character, true);
    character->InitialSetup();
    ComputeAndSetExperiencePoints(character);
    SetupWithRace(character);
    AdvanceCharacter(character);
    // Gear is resized after AdvanceCharacter, because both the race and the advancement by hit
    // dice can change the size.
    ResizeGear(character, oldSize, handbook::CharacterSizeId(character));
    UpdateWithUntrainedSkills(character);
    ComputeAndSetInitialAge(character);
    ComputeAndSetInitialHeightAndWeight(character);
    ComputeAndSetAllSavingThrows(character);
    character->SetCharacterStat(kStatBaseAttack, ComputeBaseAttack(character));
    // His purse stays as it is: the gold he spent on the gear he keeps is spent (a generated
    // dwarf made of a human would otherwise hold his level's whole wealth beside that gear).
    ComputeAndSetStartingGold(character, false);
    ComputeAndSetSpellData(character);
    ComputeAndSetProficiencies(character);
    ComputeAndSetLanguagePoints(character);
    // KeepWithinCounts compares feats taken with these new feat points. It also uses the remaining
    // skill points from the per-level computation above, so it must come after both.
    ComputeAndSetFeatPoints(character, true);
    KeepWithinCounts(character);
    ComputeAndSetInitiative(character);
    ComputeAndSetCharacterEncumberance(character);
    ComputeAndSetEarnedAbilityPoints(character);
    ComputeAndSetSkillSkillMods(character, false, QUuid(), QUuid(), 0.0f, 0.0f);
    SetupUnarmedAttack(character);
    character->AddCharacterFlag(DCharacter::kFlagSetupDone);
}

void DHandBook::SetupCharacterWithRace(DCharacter* character, DFileObject* race)
{
    if (character == nullptr || race == nullptr)
        return;
    // The race is looked up by its base file name within its object set. If no entry is found, the
    // character is left unchanged.
    DFileObject* entry = DObjectManager::FindObject(kSetRaces, race->GetBaseFileName(), race->GetObjectSet());
    if (entry == nullptr)
        return;
    // A fresh race is loaded from the entry's file rather than reusing the object that was passed
    // in. A failed load also leaves the character unchanged.
    const FCRef<DRace> loaded(DRace::CreateFromFile(entry->GetAccessFilePath(), false));
    if (loaded == nullptr)
        return;
    // Old attacks, speeds, available feats and offense groups are cleared before the new race is
    // set, so nothing from the old race survives.
    character->RemoveAllAttacks();
    character->RemoveAllSpeeds();
    character->RemoveAllAvailableFeats();
    character->RemoveAllOffenseGroups();
    character->SetRace(loaded.get());
    character->SetRaceFileObject(race);
    DCharHistory* first = character->GetHistoryAtPosition(0);
    // A character without history gets a first entry for the race class at level 1, which is then
    // set to the race's hit dice.
    if (first == nullptr)
        first = character->AddHistory(loaded->GetRaceClassGuid(), 1.0f);
    first->SetClassGuid(loaded->GetRaceClassGuid());
    first->SetLevel(loaded->GetHitDieCount());
    first->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
    // The entry is flagged as racial dice and marked unapplied, so the next HandleHistoryToClasses
    // counts it anew.
    first->RemoveHistoryFlag(DCharHistory::kFlagApplied);
    // Only a character that has nothing but its monster class takes the race's alignment.
    if (character->IsMonsterClassOnly())
        character->SetAlignmentId(loaded->GetAlignmentId());
    // Removing before adding keeps the racial AC bonuses from being doubled when the same race is
    // set again.
    RemoveRacialAcBonuses(character);
    AddRacialAcBonuses(character);
}

void DHandBook::SetupWithRace(DCharacter* character)
{
    if (character == nullptr)
        return;
    DRace* race = character->GetRace();
    if (race == nullptr)
        return;
    // The size comes from the race before UpdateWithRace runs and before any advancement changes
    // it.
    character->SetSizeInfo(DDatabase::GetSizeInfo(race->GetSizeId()));
    UpdateWithRace(character);
    // The race's groups come first, then those the character had.
    FCPointerArray<DOffenseGroup>& groups = character->GetOffenseGroupArray();
    // The character's current groups are retained so they survive RemoveAllOffenseGroups and can
    // be added back after the race's.
    std::vector<FCRef<DOffenseGroup>> own;
    for (int i = 0; i < groups.GetSize(); ++i)
        if (DOffenseGroup* group = groups.GetAt(i))
            own.push_back(FCRetain(group));
    character->RemoveAllOffenseGroups();
    FCPointerArray<DOffenseGroup>& racial = race->GetOffenseGroupArray();
    for (int i = 0; i < racial.GetSize(); ++i) {
        // Each race group is cloned, so the character never shares the race's own group objects.
        if (const DOffenseGroup* group = racial.GetAt(i))
            groups.Add(FCRef<DOffenseGroup>(static_cast<DOffenseGroup*>(group->Clone())).get());
    }
    for (const FCRef<DOffenseGroup>& group : own)
        groups.Add(group.get());
}

void DHandBook::UpdateWithRace(DCharacter* character)
{
    if (character == nullptr || character->GetRace() == nullptr)
        return;
    // The race's languages, skills, feats, attacks, speeds and innate casters are merged in turn.
    // Each step adds only what the character lacks or refreshes what it already has.
    UpdateWithRaceLanguages(character);
    UpdateWithRaceSkills(character);
    UpdateWithRaceFeats(character);
    UpdateWithRaceAttacks(character);
    UpdateWithRaceSpeed(character);
    UpdateWithRaceSpellCasters(character);
    DRace* race = character->GetRace();
    FCArray<int>& companions = race->GetAllowedCompanionArray();
    // A companion kind is added only when the character cannot already have it, so no kind is
    // added twice.
    for (int i = 0; i < companions.GetSize(); ++i)
        if (!character->CanBeCompanion(companions.GetAt(i)))
            character->AddAllowedCompanion(companions.GetAt(i));
    // The race's portrait and sound replace the character's own only when no own-portrait or
    // own-sound flag is set.
    if (!character->HasCharacterFlag(DCharacter::kFlagOwnPortrait))
        character->SetPortraitName(race->GetPortraitName());
    if (!character->HasCharacterFlag(DCharacter::kFlagOwnSound))
        character->SetSoundName(race->GetSoundName());
}

void DHandBook::UpdateWithRaceLanguages(DCharacter* character)
{
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    if (race == nullptr)
        return;
    FCPointerMap<QUuid, DChosenLanguage>& languages = race->GetLanguageMap();
    languages.InitializeIterator();
    DChosenLanguage* language = nullptr;
    while (languages.NextObject(language)) {
        // Languages the character already knows are kept as they are; only missing ones are added,
        // as clones.
        if (language == nullptr || character->GetLanguagePointer(language->GetLanguageGuid()) != nullptr)
            continue;
        character->AddLanguage(FCRef<DChosenLanguage>(static_cast<DChosenLanguage*>(language->Clone())).get());
    }
}

void DHandBook::UpdateWithRaceSkills(DCharacter* character)
{
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    // A template that replaced the racial hit dice (a zombie's) took the race's skills and feats.
    if (race == nullptr || character->HasReplacedHitDice())
        return;
    for (DChosenSkill* racial : Snapshot(race->GetSkillSet())) {
        // Only race skills with a positive racial modifier, or with the ability-override flag, are
        // carried over.
        if (racial->GetRaceMod() <= 0 && !racial->HasSkillFlag(DChosenSkill::kFlagAbilityOverride))
            continue;
        // AddSkill supplies the character's skill entry, and only the racial modifier and flags
        // are written onto it.
        DChosenSkill* skill = AddSkill(character, racial->GetSkillId(), racial->GetSubSkillId(), 1, 0.0f, false);
        if (skill == nullptr)
            continue;
        skill->SetRaceMod(racial->GetRaceMod());
        // Only the racial flag bits under the 0xF0000 mask are copied. The keep-listed flag is
        // added as well.
        skill->AddSkillFlag((racial->GetSkillFlags() & 0xF0000u) | DChosenSkill::kFlagKeepListed);
        if (racial->HasSkillFlag(DChosenSkill::kFlagAbilityOverride))
            SetSkillAbilityMod(character, skill);
    }
}

void DHandBook::UpdateWithRaceFeats(DCharacter* character)
{
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    if (race == nullptr || character->HasReplacedHitDice())
        return;
    for (DChosenFeat* racial : Snapshot(race->GetFeatSet())) {
        // A feat the character already has with the same GUIDs is not added again.
        if (SameFeat(character, racial, false) != nullptr)
            continue;
        const FCRef<DChosenFeat> copy(static_cast<DChosenFeat*>(racial->Clone()));
        // Racial feats enter locked, so PrepareForLevelUp leaves them alone.
        copy->AddFeatFlag(DChosenFeat::kFlagLocked);
        character->AddFeat(copy.get());
        HandleFeatBonuses(character, copy.get(), false);
        // The feats of a creature's entry took the feat points of its racial hit dice; its bonus
        // feats took none.
        if (!racial->HasFeatFlag(DChosenFeat::kFlagBonus))
            character->SetCharacterStat(kStatFeatsTaken, DSaturate(qint64(character->GetCharacterStat(kStatFeatsTaken)) +
                                                                   std::max(1, racial->GetCount())));
    }
}

void DHandBook::UpdateWithRaceAttacks(DCharacter* character)
{
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    if (race == nullptr)
        return;
    FCPointerMap<int, DAttackInfo>& attacks = race->GetAttackMap();
    int key = 0;
    DAttackInfo* attack = nullptr;
    while (attacks.NextObject(key, attack)) {
        // An attack is added only under a key the character does not already hold, so attacks
        // already present under a key stay unchanged.
        if (attack == nullptr || character->GetAttack(key) != nullptr)
            continue;
        character->AddAttack(FCRef<DAttackInfo>(static_cast<DAttackInfo*>(attack->Clone())).get(), key);
    }
}

void DHandBook::UpdateWithRaceSpeed(DCharacter* character)
{
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    if (race == nullptr)
        return;
    FCPointerArray<DChosenSpeed>& speeds = race->GetSpeedArray();
    for (int i = 0; i < speeds.GetSize(); ++i) {
        const DChosenSpeed* racial = speeds.GetAt(i);
        // A movement a template took (a skeleton's wings) stays gone.
        if (racial == nullptr || character->LosesSpeed(racial->GetSpeedId()))
            continue;
        // A speed the character already has takes the race's value and modifier. A missing speed
        // is added as an adjustable copy of the race's.
        if (DChosenSpeed* own = character->GetSpeedPointer(racial->GetSpeedId())) {
            own->SetSpeedValue(racial->GetSpeedValue());
            own->SetSpeedModId(racial->GetSpeedModId());
        } else {
            character->AddSpeed(FCRef<DAdjChosenSpeed>(new DAdjChosenSpeed(*racial)).get());
        }
    }
}

void DHandBook::UpdateWithRaceSpellCasters(DCharacter* character)
{
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    if (race == nullptr)
        return;
    FCPointerArray<DSpecialAttack>& attacks = race->GetSpecialAttackArray();
    for (int i = 0; i < attacks.GetSize(); ++i) {
        // Only special attacks that are spell-caster entries matter here; all other kinds are
        // skipped.
        const auto* casting = dynamic_cast<const DSpecialAttackSpellCaster*>(attacks.GetAt(i));
        if (casting == nullptr)
            continue;
        const QUuid classGuid = casting->GetCasterClassGuid();
        DSpellCaster* caster = character->GetRaceSpellCaster(classGuid);
        if (caster == nullptr) {
            const FCRef<DSpellCaster> added(new DSpellCaster(classGuid, float(casting->GetCasterLevel())));
            character->AddRaceSpellCaster(added.get());
            caster = added.get();
        }
        // The race caster's level is always reset to the race's value, even for an existing
        // caster.
        caster->SetLevel(float(casting->GetCasterLevel()));
        // The casting flags are cleared and then set from the class again, but only when a caster
        // level results.
        caster->RemoveCasterFlag(DSpellCaster::kCasterCasts | DSpellCaster::kCasterKnows | DSpellCaster::kCasterPrepares);
        if (GetSpellCasterLevel(caster) >= 0)
            caster->AddCasterFlag(GetCasterFlags(classGuid));
    }
}

void DHandBook::HandleHistoryToClasses(DCharacter* character, bool rebuild)
{
    if (character == nullptr)
        return;
    FCRef<DCharacterClass> formerRace;
    FCRef<DCharacterClass> formerLast;
    const QUuid raceClass = character->GetRaceClassGuid(false);
    if (rebuild) {
        // On a rebuild, the race class entry is copied and the last class entry retained before
        // the list is cleared. Their state can then be reused for matching history entries.
        if (const DCharacterClass* own = character->GetClassPointer(raceClass))
            formerRace.reset(new DCharacterClass(*own));
        formerLast = FCRetain(character->GetClassAtPosition(character->GetClassCount() - 1));
        character->GetClassList().RemoveAll();
    }
    FCPointerArray<DCharHistory>& history = character->GetHistoryArray();
    const int count = history.GetSize();
    // This remembers which entries produced a class, so the ex-class pass below uses the same
    // entries.
    std::vector<bool> counted(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        DCharHistory* entry = history.GetAt(i);
        if (entry == nullptr)
            continue;
        // Racial hit dice of at most one die give no class beside a class level.
        const bool skipped = entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice) && entry->GetLevel() <= 1.0f && count > 1;
        counted[size_t(i)] = !skipped;
        // Without a rebuild, only unapplied entries add levels, so an entry is never counted
        // twice.
        if (!rebuild && entry->HasHistoryFlag(DCharHistory::kFlagApplied))
            continue;
        entry->AddHistoryFlag(DCharHistory::kFlagApplied);
        if (skipped)
            continue;
        // Each special class named by the entry gains the entry's level as bonus spell levels.
        for (int s = 0; s < entry->GetSpecialClassCount(); ++s)
            if (DCharacterClass* special = character->GetClassPointer(entry->GetSpecialClassGuid(s)))
                special->SetBonusSpellLevels(TruncatedSum(special->GetBonusSpellLevels(), entry->GetLevel()));
        const QUuid classGuid = entry->GetClassGuid();
        DCharacterClass* own = character->GetClassPointer(classGuid);
        float level = entry->GetLevel();
        if (own != nullptr) {
            // Levels of the same class from several entries add up. A reused or new class starts
            // at this entry's level alone.
            level += own->GetLevel();
        } else if (formerRace != nullptr && classGuid == raceClass) {
            // release() hands the saved entry over, so it can be reused only once.
            own = character->AddClass(formerRace.release());
        } else if (formerLast != nullptr && formerLast->GetClassGuid() == classGuid) {
            own = character->AddClass(formerLast.release());
        } else {
            own = character->AddClass(classGuid);
            // When the race already casts as this newly added class, its caster level becomes the
            // class's bonus spell levels. Its marked known spells then move to the class.
            if (DSpellCaster* racial = character->GetRaceSpellCaster(classGuid)) {
                // The race's innate casting of this class moves into the class.
                own->SetBonusSpellLevels(DTruncate(racial->GetLevel()));
                ClearMarkOfClass(character->GetKnownSpellSet(), classGuid, [&](DChosenSpell* spell) {
                    const int purchase = spell->GetPurchaseType();
                    // Only purchase types 0 to 9 shift a known-spell count from the race caster to
                    // the class; other spells just lose the mark.
                    if (purchase >= 0 && purchase <= 9) {
                        own->AdjustSpellsKnown(purchase, 1);
                        racial->AdjustSpellsKnown(purchase, -1);
                    }
                    character->AddChangeFlag(DCharacter::kChangeKnownSpells);
                });
                ClearMarkOfClass(character->GetPreparedSpellSet(), classGuid, nullptr);
            }
        }
        own->SetLevel(level);
    }
    // The entries are walked in order, so the last counted entry of a class decides. An ex entry
    // makes the class ex, and a later plain entry after an ex one marks it atoned.
    for (int i = 0; i < count; ++i) {
        const DCharHistory* entry = history.GetAt(i);
        if (entry == nullptr || !counted[size_t(i)])
            continue;
        DCharacterClass* own = character->GetClassPointer(entry->GetClassGuid());
        if (own == nullptr)
            continue;
        if (entry->GetIsExClass()) {
            own->SetIsExClass(true);
        } else if (own->GetIsExClass()) {
            own->SetHasAtoned(true);
            own->SetIsExClass(false);
        }
    }
}

void DHandBook::BuildSpellCasterListFromHistory(DCharacter* character, FCArray<QUuid>& classes, DCharHistory* stopAt)
{
    if (character == nullptr)
        return;
    for (int i = 0; i < character->GetHistoryCount(); ++i) {
        const DCharHistory* entry = character->GetHistoryAtPosition(i);
        // The walk stops before stopAt, so classes from that entry on are not listed.
        if (entry == stopAt)
            break;
        if (entry == nullptr)
            continue;
        const QUuid classGuid = entry->GetClassGuid();
        // Only caster classes are added, each once, in history order after those the caller
        // already listed.
        if (classes.Find(classGuid) < 0 && GetCasterFlags(classGuid) != 0)
            classes.Add(classGuid);
    }
}

void DHandBook::ComputeAndSetCharacterLevel(DCharacter* character, bool keepPrevious)
{
    if (character == nullptr)
        return;
    if (!keepPrevious)
        character->SetPreviousCharacterLevel(character->GetCharacterLevel());
    // The levels are summed in double and stored as float.
    double level = 0.0;
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (const DCharacterClass* entry = character->GetClassAtPosition(i))
            level += entry->GetLevel();
    character->SetCharacterLevel(float(level));
}

void DHandBook::PrepareForLevelUp(DCharacter* character)
{
    if (character == nullptr)
        return;
    character->PrepareForLevelUp();
    // The base hit points are saved as the previous value before anything changes them.
    character->SetCharacterStat(kStatPreviousBaseHitPoints, character->GetCharacterStat(kStatBaseHitPoints));
    for (DChosenSkill* skill : Snapshot(character->GetSkillSet()))
        skill->HandleLevelUp();
    // The feat flags order the set: a feat leaves it to be locked and comes back.
    FCPointerSet<DChosenFeat>& feats = character->GetFeatSet();
    for (DChosenFeat* feat : Snapshot(feats)) {
        if (feat->HasFeatFlag(DChosenFeat::kFlagLocked))
            continue;
        const FCRef<DChosenFeat> hold = FCRetain(feat);
        // The feat leaves the set before any change, because its flags affect its place in the
        // set.
        feats.Remove(feat);
        const DFeatInfo* info = Feat::getInfo(feat->GetFeatGuid());
        DChosenFeat* locked = SameFeat(character, feat, true);
        // For a feat of stack type 1 with a locked twin from the same class, the count merges into
        // the twin. The unlocked feat is then dropped, and the held reference releases it.
        if (info != nullptr && info->GetFeatStackType() == 1 && locked != nullptr) {
            locked->SetCount(DSaturate(qint64(locked->GetCount()) + feat->GetCount()));
            continue;
        }
        feat->AddFeatFlag(DChosenFeat::kFlagLocked);
        // If the set refuses the now-locked feat, an equal entry is already there. The count is
        // added to that entry, saturated.
        if (feats.Add(feat) != kFCSuccess)
            if (DChosenFeat* same = feats.Find(feat))
                same->SetCount(DSaturate(qint64(same->GetCount()) + feat->GetCount()));
    }
    FCPointerMap<QUuid, DChosenLanguage>& languages = character->GetLanguageMap();
    languages.InitializeIterator();
    DChosenLanguage* language = nullptr;
    // Every known language becomes fixed, so a later level cannot undo it.
    while (languages.NextObject(language))
        if (language != nullptr)
            language->AddLanguageFlag(DChosenLanguage::kFlagFixed);
}

void DHandBook::AdvanceCharacter(DCharacter* character)
{
    if (character == nullptr || character->GetRace() == nullptr)
        return;
    const DCharHistory* first = character->GetHistoryAtPosition(0);
    if (first == nullptr)
        return;
    const float raceHitDice = character->GetRace()->GetHitDieCount();
    // The first history entry's class levels are compared with the race's own hit dice. For
    // example, a race of 2 dice with 6 recorded gets the size for 6 dice, without changing any
    // levels.
    const float historyHitDice = character->GetHistoryClassLevel(first->GetClassGuid());
    if (raceHitDice != historyHitDice)
        AdvanceCharacterWithHD(character, raceHitDice, historyHitDice, true);
}

void DHandBook::AdvanceCharacterWithHD(DCharacter* character, float oldHitDice, float newHitDice, bool sizeOnly)
{
    if (character == nullptr || character->GetRace() == nullptr)
        return;
    const int currentSize = handbook::CharacterSizeId(character);
    const int newSize = character->GetRace()->GetSizeForHitDie(newHitDice);
    // A full advancement sets the first history entry and the race class to the new dice. It
    // shifts the advanced hit die by the difference, runs a level-up setup and then adjusts earned
    // ability points.
    if (!sizeOnly) {
        if (DCharHistory* first = character->GetHistoryAtPosition(0))
            first->SetLevel(newHitDice);
        if (DCharacterClass* raceClass = character->GetRaceClassPointer())
            raceClass->SetLevel(newHitDice);
        character->SetAdvancedHitDie(DTruncate(double(character->GetAdvancedHitDie()) + double(newHitDice) - double(oldHitDice)));
        CharacterSetup(character, false);
        AdvanceEarnedAbilityPoints(character, oldHitDice, newHitDice);
    }
    // The size changes only when the race's size for the new dice differs from the current one.
    // Hit points are recomputed afterwards because Constitution may change.
    if (currentSize != newSize) {
        AdvanceCharacter(character, DSizeType(currentSize), DSizeType(newSize), sizeOnly);
        ComputeAndSetHitPoints(character, sizeOnly, false);
    }
}

void DHandBook::AdvanceEarnedAbilityPoints(DCharacter* character, float oldHitDice, float newHitDice)
{
    // The earned ability points are adjusted only when gameStyle is 1, the style that SizeScale
    // treats as the revised rules.
    if (character == nullptr || character->GetRace() == nullptr || DDatabase::gameStyle != 1)
        return;
    const int own = DTruncate(character->GetRace()->GetHitDieCount());
    const int from = DTruncate(oldHitDice);
    const int to = DTruncate(newHitDice);
    // An entry packs the level in the high 16 bits, the ability in bits 8 to 15 and a signed
    // amount in the low 8 bits.
    const auto level = [](int entry) { return int(quint32(entry) >> 16); };
    const auto ability = [](int entry) { return int((quint32(entry) >> 8) & 0xFF); };
    const auto amount = [](int entry) { return int(qint8(quint8(entry & 0xFF))); };
    // One increase applied to its score, as the ability roll page applies it.
    bool constitution = false;
    const auto apply = [character, &constitution](int which, int at, int change) {
        if (which < 0 || which >= kAbilityCount || character->IsNullAbility(which))
            return;
        // An Intelligence change adjusts skill points from the level before the one it came at,
        // never below 0. A Constitution change adjusts hit points and has the total reset at the
        // end.
        if (which == kAbilityIntelligence) {
            RecomputeAndSetSkillPoints(character, std::max(0, at - 1), change);
        } else if (which == kAbilityConstitution) {
            RecomputeAndSetHitPoints(character, 0, change);
            constitution = true;
        }
        SetCharacterAbilityStatBase(character, DAbilityStatType(which), character->GetAbilityStatBase(which) + change, false);
    };
    FCArray<int> entries = character->GetEarnedAbilityStatByLevel();
    bool changed = false;
    // Fewer hit dice: the increases of the levels given up go.
    for (int i = entries.GetSize() - 1; i >= 0; --i) {
        const int entry = entries.GetAt(i);
        const int at = level(entry);
        // Only increases at multiples of 4 are removed: above the new dice and the race's own
        // dice, and at most the old dice. For example, going from 12 dice to 6 with 2 racial dice
        // removes the increases at levels 8 and 12.
        if (at > to && at > own && at <= from && at % 4 == 0) {
            apply(ability(entry), at, -amount(entry));
            entries.RemoveAt(i);
            changed = true;
        }
    }
    // More: one at every fourth hit die reached that has none yet, to the highest score.
    for (int at = (std::max(own, from) / 4 + 1) * 4; at <= to; at += 4) {
        bool recorded = false;
        for (int i = 0; i < entries.GetSize() && !recorded; ++i)
            recorded = level(entries.GetAt(i)) == at;
        if (recorded)
            continue;
        int best = -1;
        for (int which = 0; which < kAbilityCount; ++which)
            if (!character->IsNullAbility(which) &&
                (best < 0 || character->GetAbilityStat(which) > character->GetAbilityStat(best)))
                best = which;
        // With no non-null ability left, no increases are added.
        if (best < 0)
            break;
        entries.Add(DCharacter::PackAbilityEntry(best, at, 1));
        apply(best, at, 1);
        changed = true;
    }
    // When nothing changed, the stored entries and hit points stay as they were.
    if (!changed)
        return;
    character->SetEarnedAbilityStatByLevel(entries);
    ComputeAndSetEarnedAbilityPoints(character);
    if (constitution)
        SetCharacterHitPoints(character, ComputeTotalHitPoints(character), false);
}

void DHandBook::AdvanceCharacter(DCharacter* character, DSizeType oldSize, DSizeType newSize, bool direct)
{
    if (character == nullptr)
        return;
    const bool growing = newSize >= oldSize;
    // Only the size records there are can change anything.
    const int from = ClampedSize(std::min<int>(oldSize, newSize));
    const int to = ClampedSize(std::max<int>(oldSize, newSize));
    qint64 sums[kChangeSizeValueCount] = {};
    for (int size = from + 1; size <= to; ++size)
        if (const DSizeInfo* info = DDatabase::GetSizeInfo(size))
            for (int value = 0; value < kChangeSizeValueCount; ++value)
                sums[value] += info->GetChangeSizeValue(DChangeSizeValueType(value));
    // Growing applies the sums as they are, while shrinking negates them. For example, Medium to
    // Large and Large to Medium use the same Large row with opposite signs.
    const int sign = growing ? 1 : -1;
    // True adds the change to the natural armour already held rather than replacing it.
    UpdateNaturalArmorBonus(character, DSaturate(sign * sums[kChangeSizeNaturalArmor]), true);
    character->SetSizeInfo(DDatabase::GetSizeInfo(newSize));
    // The first three change-size values are taken as Strength, Dexterity and Constitution, in
    // that order.
    const DAbilityStatType abilities[] = {kAbilityStrength, kAbilityDexterity, kAbilityConstitution};
    for (int value = 0; value < 3; ++value) {
        const int change = DSaturate(sign * sums[value]);
        // The direct path adjusts the stored bonus only. The other path goes through the handbook
        // and recomputes what depends on it.
        if (direct)
            character->AdjustAbilityStatBonus(abilities[value], change);
        else
            AdjustCharacterAbilityStatBonus(character, abilities[value], change, false);
    }
    if (!direct) {
        if (character->IsNullAbility(kAbilityDexterity))
            ComputeAndSetArmorClass(character);
        if (character->IsNullAbility(kAbilityStrength))
            ComputeAndSetCharacterEncumberance(character);
    }
    AdvanceNaturalAttacks(character, oldSize, newSize);
}

void DHandBook::AdvanceNaturalAttacks(DCharacter* character, DSizeType oldSize, DSizeType newSize)
{
    if (character == nullptr)
        return;
    const bool up = newSize > oldSize;
    // The number of steps is the distance between the clamped sizes, and the damage is changed
    // once per step.
    const int steps = std::abs(ClampedSize(newSize) - ClampedSize(oldSize));
    const auto scale = [steps, up](int& count, int& die) {
        for (int step = 0; step < steps; ++step) {
            int newCount = 0;
            int newDie = 0;
            // When GetDamageChange gives no new dice for a step, that step leaves the dice as they
            // were.
            if (GetDamageChange(count, die, newCount, newDie, up)) {
                count = newCount;
                die = newDie;
            }
        }
    };
    FCPointerMap<int, DAttackInfo>& attacks = character->GetAttackMap();
    DAttackInfo* attack = nullptr;
    while (attacks.NextObject(attack)) {
        if (attack == nullptr)
            continue;
        int count = attack->GetDamageDieCount();
        int die = attack->GetDamageDieId();
        scale(count, die);
        attack->SetDamageDieCount(count);
        attack->SetDamageDieId(die);
    }
    DChosenItem* unarmed = nullptr;
    DChosenItem* masterwork = nullptr;
    character->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &unarmed, &masterwork);
    auto* weapon = unarmed != nullptr ? dynamic_cast<DWeaponInfo*>(unarmed->GetItemInfo()) : nullptr;
    if (weapon == nullptr)
        return;
    // The first change copies the weapon's info and flags the copy, so later changes reuse the
    // copy instead of copying again.
    if (!weapon->HasInfoFlag(DItemInfo::kInfoFlagChanged)) {
        // The rules database's own record is shared: the item gets a copy to change.
        const FCRef<DWeaponInfo> copy(static_cast<DWeaponInfo*>(weapon->Clone()));
        copy->AddInfoFlag(DItemInfo::kInfoFlagChanged);
        unarmed->SetItemInfo(copy.get());
        weapon = copy.get();
    }
    DWeaponDamageValues values = weapon->GetDamageValues();
    // Only the first damage entry of the unarmed strike is scaled.
    scale(values.dieCount[0], values.dieId[0]);
    weapon->SetDamageValues(values);
    // The strike's item size is set two steps below its wielder's size, never below 0.
    weapon->SetSizeType(DSizeType(std::max(int(newSize) - 2, 0)));
    weapon->SetWielderSize(newSize);
}

void DHandBook::AddRacialAcBonuses(DCharacter* character)
{
    if (character == nullptr)
        return;
    if (DRace* race = character->GetRace()) {
        FCPointerArray<DArmorClassBonus>& bonuses = race->GetArmorClassBonusArray();
        for (int i = 0; i < bonuses.GetSize(); ++i) {
            const DArmorClassBonus* racial = bonuses.GetAt(i);
            if (racial == nullptr)
                continue;
            // Each racial AC entry becomes a racial-source bonus to armour class, with the race's
            // bonus type and value.
            const FCRef<DMagicBonus> bonus(new DMagicBonus(racial->GetBonusType(), racial->GetBonus(), kModifyArmorClass));
            bonus->SetSourceItemType(kSourceRacial);
            bonus->SetTargetData(0);
            HandleMagicBonus(character, bonus.get(), true);
        }
    }
    // The natural-armour variable is then added on top of any racial natural armour already held.
    UpdateNaturalArmorBonus(character, character->GetVariable(DCharacter::kVariableNaturalArmor), true);
}

void DHandBook::RemoveRacialAcBonuses(DCharacter* character)
{
    if (character == nullptr)
        return;
    FCPointerArray<DMagicBonus>& bonuses = character->GetMagicBonusArray();
    // The loop walks from the end so that removals do not shift the entries still to be visited.
    for (int i = bonuses.GetSize() - 1; i >= 0; --i) {
        // Taking back one bonus may shorten the array by more than one entry, so an index past the
        // end is skipped.
        if (i >= bonuses.GetSize())
            continue;
        DMagicBonus* bonus = bonuses.GetAt(i);
        if (bonus != nullptr && bonus->GetSourceItemType() == kSourceRacial)
            TakeBack(character, bonus);
    }
    UpdateNaturalArmorBonus(character, character->GetVariable(DCharacter::kVariableNaturalArmor), true);
}

void DHandBook::UpdateNaturalArmorBonus(DCharacter* character, int value, bool addToRacial)
{
    if (character == nullptr)
        return;
    qint64 remembered = 0;
    if (DMagicBonus* old = NaturalArmorBonus(character)) {
        // With addToRacial, the old value is kept and added to the new one; otherwise the new
        // value replaces it.
        if (addToRacial)
            remembered = old->GetBonus();
        TakeBack(character, old);
    }
    // For example, an old bonus of 3 with a value of -2 gives 1. A value of -5 gives 0, which
    // leaves no bonus at all.
    const int total = DSaturate(std::max<qint64>(qint64(value) + remembered, 0));
    if (total == 0)
        return;
    const FCRef<DMagicBonus> bonus(new DMagicBonus(kBonusTypeNaturalArmor, total, kModifyArmorClass));
    bonus->SetSourceItemType(kSourceRacial);
    bonus->SetTargetData(0);
    HandleMagicBonus(character, bonus.get(), true);
}

int DHandBook::GetRacialNaturalArmor(DCharacter* character)
{
    const DMagicBonus* bonus = character != nullptr ? NaturalArmorBonus(character) : nullptr;
    return bonus != nullptr ? bonus->GetBonus() : 0;
}

void DHandBook::RecomputeForNewHitDice(DCharacter* character, bool rebuild)
{
    if (character == nullptr)
        return;
    // The class list is brought in line with the history first, because the level, hit points,
    // saves, attack, points and modifiers that follow all derive from the classes.
    HandleHistoryToClasses(character, rebuild);
    ComputeAndSetCharacterLevel(character, false);
    ComputeAndSetHitPoints(character, false, false);
    ComputeAndSetAllSavingThrows(character);
    character->SetCharacterStat(kStatBaseAttack, ComputeBaseAttack(character));
    ComputeAndSetSkillPoints(character);
    ComputeAndSetFeatPoints(character, false);
    ComputeAndSetInitiative(character);
    ComputeAndSetSkillSkillMods(character, false, QUuid(), QUuid(), 0.0f, 0.0f);
    // Every change flag is raised, since any derived value may have moved.
    character->AddChangeFlag(DCharacter::kChangeEverything);
}

void DHandBook::UpdateClassMoveBonus(DCharacter* character, const QUuid& classGuid, int value)
{
    if (character == nullptr)
        return;
    DMagicBonus* bonus = ClassMoveBonus(character, classGuid);
    // A value of 0 removes the class's speed bonus, if there is one.
    if (value == 0) {
        if (bonus != nullptr)
            TakeBack(character, bonus);
        return;
    }
    if (bonus != nullptr) {
        // An existing bonus only has its value changed in place, without being taken back and
        // handled again.
        bonus->SetBonus(value);
        return;
    }
    const FCRef<DMagicBonus> added(new DMagicBonus(kBonusTypeEnhancement, value, kModifySpeed));
    added->SetSourceItemType(kSourceClass);
    added->SetClassGuid(classGuid);
    added->SetTargetData(0);
    HandleMagicBonus(character, added.get(), true);
}

void DHandBook::UpdateClassMoveStatus(DCharacter* character, const QUuid& classGuid)
{
    // Only the monk class has its speed bonus switched here; any other class leaves it as it is.
    if (character == nullptr || classGuid != kClassMonk)
        return;
    DMagicBonus* bonus = ClassMoveBonus(character, classGuid);
    if (bonus == nullptr)
        return;
    const DChosenItem* armor = character->GetEquipment(kEquipArmor);
    // The bonus is hindered by any equipped armour that has item info, or by any load heavier than
    // light.
    const bool hindered = (armor != nullptr && armor->GetItemInfo() != nullptr) || ComputeCharacterLoad(character) != kLoadLight;
    bool switched = false;
    if (hindered && bonus->GetIsApplied()) {
        bonus->SetIsApplied(false);
        switched = true;
    } else if (!hindered && !bonus->GetIsApplied()) {
        bonus->SetIsApplied(true);
        switched = true;
    }
    // When the monk bonus switches, the best bonus of the same kind takes the opposite state. For
    // example, when armour turns the monk bonus off, that other bonus is turned on.
    if (switched)
        if (DMagicBonus* best = GetBestBonusSameAs(character, bonus))
            best->SetIsApplied(!bonus->GetIsApplied());
}

int DHandBook::GetMagicMoveBonus(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    qint64 total = 0;
    FCPointerArray<DMagicBonus>& bonuses = character->GetMagicBonusArray();
    // Only applied speed bonuses count. They are summed in 64 bits, and the sum is saturated to
    // int.
    for (int i = 0; i < bonuses.GetSize(); ++i)
        if (const DMagicBonus* bonus = bonuses.GetAt(i);
            bonus != nullptr && bonus->GetIsApplied() && bonus->GetModifyType() == kModifySpeed)
            total += bonus->GetBonus();
    return DSaturate(total);
}

void DHandBook::InitialRaceSetup(DRace* race)
{
    if (race == nullptr)
        return;
    for (int save = 0; save < DRace::kSaveCount; ++save)
        race->SetHasGoodSaves(save, Class::hasGoodSaves(race->GetRaceClassGuid(), save));
    ComputeAndSetFaceReach(race);
    DSkillPointValues values;
    GetSkillPointValues(race, values);
    // A range of skill points starts the race at its middle.
    if (values.operation == 5)
        race->SetBaseSkillPoints(DSaturate((qint64(values.secondOperand) - values.firstOperand) / 2 + values.firstOperand));
}

namespace {

// One row of the size scale: face and reach under the earlier rules, space and reach under the
// revised ones. False without a row.
bool SizeScale(int size, int direction, DHandBook::SpaceAndReach& out)
{
    const bool revised = DDatabase::gameStyle == 1;
    // The result is FirstRow's own result, so a missing row leaves out untouched and returns
    // false.
    return handbook::FirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (ID=?) AND (SUBID=?)").arg(handbook::TableName(kTableInfoSizeScale)),
        [&](odbc::PreparedStatement& statement) {
            statement.setInt(1, size);
            statement.setInt(2, direction);
        },
        [&](odbc::ResultSet* row) {
            if (revised) {
                // The revised rules give one square space, which is used for both width and
                // length.
                out.width = out.length = float(row->getDouble(QStringLiteral("RevisedSpace")));
                out.reach = row->getInt(QStringLiteral("RevisedReach"));
            } else {
                out.width = float(row->getDouble(QStringLiteral("FaceWidth")));
                out.length = float(row->getDouble(QStringLiteral("FaceLength")));
                out.reach = row->getInt(QStringLiteral("NatReach"));
            }
        });
}

} // namespace

bool DHandBook::GetSpaceAndReach(DCharacter* character, SpaceAndReach& out)
{
    // The output is reset first, so a character without a race returns false with default values.
    out = SpaceAndReach();
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    if (race == nullptr)
        return false;
    const int size = handbook::CharacterSizeId(character);
    SpaceAndReach tall;
    // The row for direction 0 gives the reach of a tall creature. If that row is missing, the
    // default tall reach stays.
    SizeScale(size, 0, tall);
    out.tallReach = tall.reach;
    // The size table is used only when the character's size differs from the race's and a row
    // exists for that size in the race's direction. Otherwise the race's stored face and reach are
    // used.
    if (size == race->GetSizeId() || !SizeScale(size, race->GetSizeDirectionId(), out)) {
        out.width = race->GetRaceSizeStat(kRaceFaceWidth);
        out.length = race->GetRaceSizeStat(kRaceFaceLength);
        out.reach = DTruncate(race->GetRaceSizeStat(kRaceReach));
        // A race whose own reach is longer than a tall creature's (a whip-armed creature's) keeps
        // its lead.
        out.tallReach = std::max(out.tallReach, out.reach);
    }
    return true;
}

void DHandBook::ComputeAndSetFaceReach(DRace* race)
{
    if (race == nullptr)
        return;
    float width = 0.0f;
    float length = 0.0f;
    float reach = 0.0f;
    // The earlier rules' face and reach columns are read here, whatever game style is set.
    const auto read = [&](odbc::ResultSet* row) {
        reach = float(row->getLong(QStringLiteral("NatReach")));
        width = float(row->getDouble(QStringLiteral("FaceWidth")));
        length = float(row->getDouble(QStringLiteral("FaceLength")));
    };
    const QString table = handbook::TableName(kTableInfoSizeScale);
    const int size = race->GetSizeId();
    const int direction = race->GetSizeDirectionId();
    // If no row matches both the size and the direction, any row for the size alone is used. If
    // that fails too, all three values are stored as 0.
    if (!handbook::FirstRow(
            QStringLiteral("SELECT * FROM %1 WHERE (ID=?) AND (SUBID=?)").arg(table),
            [&](odbc::PreparedStatement& statement) {
                statement.setInt(1, size);
                statement.setInt(2, direction);
            },
            read))
        handbook::FirstRow(
            QStringLiteral("SELECT * FROM %1 WHERE (ID=?)").arg(table),
            [&](odbc::PreparedStatement& statement) { statement.setInt(1, size); }, read);
    race->SetRaceSizeStat(kRaceFaceWidth, width);
    race->SetRaceSizeStat(kRaceFaceLength, length);
    race->SetRaceSizeStat(kRaceReach, reach);
}
