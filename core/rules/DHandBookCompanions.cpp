// Companions and familiars: which animals a master may have, attaching and detaching them,
// the familiar's bonuses to its master and the animal's numbers by the master's level.
#include "core/rules/DHandBook.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DFileObject.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFamiliarMountInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTargetData.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>
#include <vector>

namespace {

// Familiar bonus kinds.
enum : int {
    kBonusAbilityLast = 5,
    kBonusFortitude = 6,
    kBonusWill = 8,
    kBonusHitPoints = 9,
    kBonusSkill = 10,
    kBonusFeature = 11,
    kBonusMagic = 12,
};

// The advancement row of the kind at the master's level; false without one.
bool AdvancementRow(DCharacter* master, DChosenAnimal* animal, DFamiliarMountInfo& row)
{
    // The level passed in is the master's qualifying class level after any race restriction, so
    // the row read here follows the same level that AnimalSetup and AddAutoFeaturesForAnimal use.
    return DDatabase::GetFamiliarMountInfo(DHandBook::GetMasterClassLevel(master, animal), animal->GetAnimalType(), &row);
}

// Null-safe access to the animal's creature, so callers can test a single pointer instead of
// checking both the chosen animal and its creature.
DCharacter* Creature(DChosenAnimal* animal) { return animal != nullptr ? animal->GetAnimal() : nullptr; }

void HandleMagicFamiliarBonus(DCharacter* master, const DFamiliarBonus* bonus, bool remove)
{
    // Arriving and leaving use the stored value alike: the bonus to take back is found by
    // equal values.
    const FCRef<DMagicBonus> magic(new DMagicBonus(2, bonus->GetBonus(), 5));
    magic->SetSourceItemType(DItemType(3));
    magic->SetTargetData(0);
    DHandBook::HandleMagicBonus(master, magic.get(), !remove);
}

} // namespace

// A class qualifies in one of two ways. The first is a class that is not an ex-class, whose info
// grants an animal at a positive level it has reached, for the asked type or any type (-1). For
// example, a class granting at level 4 fails at 3.0 and passes at 4.0. The second is an ex-paladin
// of level 9 or more, and only for the fiendish servant.
bool DHandBook::CanCharacterClassHaveAnimal(DCharacterClass* characterClass, DAnimalType type)
{
    if (characterClass == nullptr)
        return false;
    const DClassInfo* info = Class::getInfo(characterClass->GetClassGuid());
    if (info == nullptr)
        return false;
    if (info->GetLevelForAnimal() > 0 && float(info->GetLevelForAnimal()) <= characterClass->GetLevel() &&
        (type == DAnimalType(-1) || type == info->GetAnimalType()) && !characterClass->GetIsExClass())
        return true;
    // This route needs the exact type, so asking with -1 never reaches the fiendish servant here.
    return characterClass->GetClassGuid() == kClassPaladin && characterClass->GetIsExClass() &&
           characterClass->GetLevel() >= 9.0f && type == kAnimalFiendishServant;
}

// True as soon as any one class qualifies. Multiclass levels are added up later in
// GetMasterClassLevel, not here.
bool DHandBook::CanCharacterHaveAnimal(DCharacter* character, DAnimalType type)
{
    if (character == nullptr)
        return false;
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (CanCharacterClassHaveAnimal(character->GetClassAtPosition(i), type))
            return true;
    return false;
}

// Beyond answering whether any companion type is allowed, this prunes every attached animal whose
// type no class grants any more. Callers should expect animals to disappear.
bool DHandBook::CanCharacterHaveAnimal(DCharacter* character)
{
    if (character == nullptr)
        return false;
    bool allowed = false;
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE ([Id]>=0) ORDER BY [Id]").arg(handbook::TableName(kTableTypesCompanion));
    handbook::ForEachRow(
        sql, [](odbc::PreparedStatement&) {},
        [&](odbc::ResultSet* row) {
            allowed = CanCharacterHaveAnimal(character, DAnimalType(row->getInt(QStringLiteral("Id"))));
            // Returning false once a type qualifies ends the row walk, so allowed keeps its true
            // value instead of being overwritten by later rows.
            return !allowed;
        });
    // The walk runs backwards because removing an animal can shift the entries after it.
    for (int i = character->GetAnimalCount() - 1; i >= 0; --i) {
        DChosenAnimal* animal = character->GetAnimalAtIndex(i);
        if (animal != nullptr && !CanCharacterHaveAnimal(character, animal->GetAnimalType()))
            RemoveCharacterAnimal(character, animal, true);
    }
    return allowed;
}

// Sums the truncated levels of every class that may have this animal type, so two granting classes
// stack. character must not be null.
int DHandBook::GetMasterClassLevel(DCharacter* character, DAnimalType type)
{
    int level = 0;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* characterClass = character->GetClassAtPosition(i);
        if (!CanCharacterClassHaveAnimal(characterClass, type))
            continue;
        int classLevel = DTruncate(characterClass->GetLevel());
        const DClassInfo* info = Class::getInfo(characterClass->GetClassGuid());
        // In game style 1, a class that grants the companion only after level 1 counts half its
        // level, rounded down. For example, level 7 with a grant level of 4 contributes 3, while a
        // class granting at level 1 counts in full.
        if (DDatabase::gameStyle == 1 && type == kAnimalAnimalCompanion && info != nullptr && info->GetLevelForAnimal() > 1)
            classLevel /= 2;
        level += classLevel;
    }
    return level;
}

// Adds the creature's race restriction on top of the per-type level. Null inputs give 0.
int DHandBook::GetMasterClassLevel(DCharacter* character, DChosenAnimal* animal)
{
    if (character == nullptr || animal == nullptr)
        return 0;
    int level = GetMasterClassLevel(character, animal->GetAnimalType());
    DCharacter* creature = Creature(animal);
    DRace* race = creature != nullptr ? creature->GetRace() : nullptr;
    if (race == nullptr)
        return level;
    FCPointerArray<DTargetData>& restrictions = race->GetCompanionRestrictionArray();
    for (int i = 0; i < restrictions.GetSize(); ++i) {
        const DTargetData* restriction = restrictions.GetAt(i);
        // Only the first restriction with target short 1 applies. It lowers the level by its extra
        // data minus one: with extra data 4, level 10 becomes 7. The result is not clamped.
        if (restriction != nullptr && restriction->GetTargetShort() == 1) {
            level -= restriction->GetExtraData() - 1;
            break;
        }
    }
    return level;
}

DChosenAnimal* DHandBook::AddCharacterAnimal(DCharacter* character, DFileObject* document, DAnimalType type)
{
    if (character == nullptr || document == nullptr)
        return nullptr;
    // Only one animal of a type is kept. The old one is detached without notifying, because a
    // single change notice is sent below.
    if (DChosenAnimal* old = character->GetAnimalOfType(type))
        RemoveCharacterAnimal(character, old, false);
    DChosenAnimal* animal = character->SetAnimal(document, type, character->GetActiveClassId());
    // Setup comes before the familiar bonuses so the creature is already built when the master
    // gains them.
    AnimalSetup(character, animal);
    if (type == kAnimalFamiliar)
        HandleFamiliarBonuses(character, animal, false);
    character->HandleHasChanged();
    return animal;
}

// Detaches an animal. notify is false when the caller will raise its own change notice, as
// AddCharacterAnimal does.
void DHandBook::RemoveCharacterAnimal(DCharacter* character, DChosenAnimal* animal, bool notify)
{
    if (character == nullptr || animal == nullptr)
        return;
    const DAnimalType type = animal->GetAnimalType();
    // The familiar's bonuses are taken back before SetAnimal clears the slot, while the animal's
    // creature and race are still reachable.
    if (type == kAnimalFamiliar)
        HandleFamiliarBonuses(character, animal, true);
    character->SetAnimal(nullptr, type, QUuid());
    if (notify)
        character->HandleHasChanged();
}

// Applies or takes back each familiar bonus listed by the creature's race, negating the numeric
// value on removal so one code path serves both directions.
void DHandBook::HandleFamiliarBonuses(DCharacter* character, DChosenAnimal* animal, bool remove)
{
    DCharacter* creature = Creature(animal);
    if (character == nullptr || creature == nullptr || creature->GetRace() == nullptr)
        return;
    FCPointerArray<DFamiliarBonus>& bonuses = creature->GetRace()->GetFamiliarBonusArray();
    for (int i = 0; i < bonuses.GetSize(); ++i) {
        const DFamiliarBonus* bonus = bonuses.GetAt(i);
        if (bonus == nullptr)
            continue;
        const int type = bonus->GetBonusType();
        const int value = remove ? -bonus->GetBonus() : bonus->GetBonus();
        const DTargetData* target = bonus->GetTargetData();
        // Kinds 0 through 5 are ability indices used directly. Constitution also recomputes hit
        // points with the same signed value before the ability itself is adjusted.
        if (type >= 0 && type <= kBonusAbilityLast) {
            if (type == kAbilityConstitution)
                RecomputeAndSetHitPoints(character, 0, value);
            AdjustCharacterAbilityStatBonus(character, DAbilityStatType(type), value, false);
        } else if (type >= kBonusFortitude && type <= kBonusWill) {
            // Kinds 6 to 8 map to save index 0 to 2, which offsets both the familiar stat slot and
            // the save being recomputed.
            const int save = type - kBonusFortitude;
            character->AdjustCharacterStat(int(kStatFamiliarFortitude) + int(save), value);
            ComputeAndSetSavingThrows(character, DSaveType(save));
        } else if (type == kBonusHitPoints) {
            AdjustHitPointsForBonus(character, kStatFamiliarHitPoints, value);
        } else if (type == kBonusSkill && target != nullptr) {
            // A skill record is created only when adding, so removing never leaves an empty skill
            // behind. The skill-mod change flag is set either way.
            DChosenSkill* skill =
                GetChosenSkillForCharacter(character, target->GetTargetGuid(), target->GetTargetSubGuid(), !remove);
            if (skill != nullptr)
                skill->SetFamiliarMod(skill->GetFamiliarMod() + value);
            character->AddChangeFlag(DCharacter::kChangeSkillMods);
        } else if (type == kBonusFeature && target != nullptr) {
            if (!remove) {
                DFeatureInfo info;
                // A feature that is missing from the table is skipped silently.
                if (!DDatabase::GetInfo(kTableInfoFeatures, target->GetTargetGuid(), &info))
                    continue;
                const FCRef<DChosenFeature> feature(new DChosenFeature);
                feature->SetFeatureGuid(info.GetFeatureGuid());
                feature->SetFeatureType(info.GetFeatureType());
                feature->SetFeatureGroup(info.GetFeatureGroup());
                feature->SetFeatureData(target->GetExtraData());
                // Tagging the feature with the animal's class guid is what lets removal find this
                // exact feature by guid, list and class.
                feature->SetClassGuid(animal->GetClassGuid());
                feature->AddFeatureFlag(8);
                character->AddFeature(feature.get(), kFeaturesCompanion);
                AdjustCharacterForFeature(character, feature.get(), false);
            } else if (DChosenFeature* feature =
                           character->GetFeatureWithId(target->GetTargetGuid(), kFeaturesCompanion, animal->GetClassGuid())) {
                // The extra reference keeps the feature alive through the adjustment and after
                // RemoveFeature drops it from the list.
                const FCRef<DChosenFeature> held = FCRetain(feature);
                AdjustCharacterForFeature(character, feature, true);
                character->RemoveFeature(feature, kFeaturesCompanion);
            }
        } else if (type == kBonusMagic) {
            HandleMagicFamiliarBonus(character, bonus, remove);
        }
    }
}

// Rebuilds every derived number of an animal from the master. Abilities come first, then hit dice,
// which can run a full CharacterSetup for non-familiars, then saves and hit points, which read
// those results.
void DHandBook::AnimalSetup(DCharacter* character, DChosenAnimal* animal)
{
    ComputeAndSetAnimalAbilityStats(character, animal);
    ComputeAndSetAnimalHitDice(character, animal);
    ComputeAndSetAnimalSavingThrows(character, animal);
    ComputeAndSetAnimalHitPoints(character, animal);
    ComputeAndSetAnimalNaturalArmorClass(character, animal);
    ComputeAndSetAnimalBaseAttack(character, animal);
    AddAutoFeaturesForAnimal(character, animal);
    // A companion's or mount's bonus dice bring feats and skill points, taken for it as the
    // generator takes a character's; a familiar gains no dice of its own.
    if (animal != nullptr && animal->GetAnimalType() != kAnimalFamiliar)
        TakeOpenFeatsAndSkills(Creature(animal));
}

// A full change rebuilds each animal. A hit-point-only change refreshes just the animal's hit
// points, which for a familiar follow the master's.
void DHandBook::UpdateAnimals(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (int i = 0; i < character->GetAnimalCount(); ++i) {
        DChosenAnimal* animal = character->GetAnimalAtIndex(i);
        if (animal == nullptr)
            continue;
        if (character->HasChangeFlag(DCharacter::kChangeEverything))
            AnimalSetup(character, animal);
        else if (character->HasChangeFlag(DCharacter::kChangeHitPoints))
            ComputeAndSetAnimalHitPoints(character, animal);
    }
}

// Sets the animal's scores from the advancement row. A missing row or creature leaves them alone.
void DHandBook::ComputeAndSetAnimalAbilityStats(DCharacter* character, DChosenAnimal* animal)
{
    DCharacter* creature = Creature(animal);
    DFamiliarMountInfo row;
    if (character == nullptr || creature == nullptr || !AdvancementRow(character, animal, row))
        return;
    // What follows from a score (the bite, Jump, Reflex) follows its new modifier.
    const auto changed = [creature](DAbilityStatType ability, int before) {
        HandleAbilityStatChange(creature, ability, before, creature->GetAbilityStat(ability), false);
    };
    // A nonzero row Intelligence replaces the score outright: the base becomes the row value and
    // bonus and user mod are cleared.
    if (!creature->IsNullAbility(kAbilityIntelligence) && row.GetINT() != 0) {
        const int before = creature->GetAbilityStat(kAbilityIntelligence);
        creature->SetAbilityStatBase(kAbilityIntelligence, row.GetINT());
        creature->SetAbilityStatBonus(kAbilityIntelligence, 0);
        creature->SetAbilityStatUserMod(kAbilityIntelligence, 0);
        changed(kAbilityIntelligence, before);
    }
    if (!creature->IsNullAbility(kAbilityStrength)) {
        const int before = creature->GetAbilityStat(kAbilityStrength);
        // Strength and Dexterity adjustments are written into the user mod, replacing it rather
        // than adding, so rerunning setup never stacks them.
        creature->SetAbilityStatUserMod(kAbilityStrength, row.GetSTRAdjust());
        changed(kAbilityStrength, before);
    }
    if (!creature->IsNullAbility(kAbilityDexterity)) {
        const int before = creature->GetAbilityStat(kAbilityDexterity);
        creature->SetAbilityStatUserMod(kAbilityDexterity, row.GetDEXAdjust());
        changed(kAbilityDexterity, before);
    }
}

// Works out the creature's racial class level and advances it when that level changes.
void DHandBook::ComputeAndSetAnimalHitDice(DCharacter* character, DChosenAnimal* animal)
{
    DCharacter* creature = Creature(animal);
    if (character == nullptr || creature == nullptr)
        return;
    DCharacterClass* raceClass = creature->GetRaceClassPointer();
    if (raceClass == nullptr)
        return;
    const int old = DTruncate(raceClass->GetLevel());
    int level = old;
    // Without an advancement row, a familiar's level is the larger of its own and its master's.
    if (animal->GetAnimalType() == kAnimalFamiliar)
        level = std::max(old, GetMasterClassLevel(character, animal));
    DFamiliarMountInfo row;
    // With a row, the level is the race's hit dice plus the row's bonus dice, truncated. For
    // example, 2 racial dice plus 4 bonus gives 6. The first history entry is kept in step.
    if (AdvancementRow(character, animal, row)) {
        const float hitDice = creature->GetRace() != nullptr ? creature->GetRace()->GetHitDieCount() : 0.0f;
        level = DTruncate(double(hitDice) + row.GetBonusHD());
        if (DCharHistory* first = creature->GetHistoryAtPosition(0))
            first->SetLevel(float(level));
    }
    // An unchanged level skips the costly recomputation below.
    if (level == old)
        return;
    raceClass->SetLevel(float(level));
    if (animal->GetAnimalType() == kAnimalFamiliar) {
        // A familiar counts its master's level for what depends on hit dice, no more.
        ComputeAndSetCharacterLevel(creature, true);
        return;
    }
    // Bonus hit dice advance the creature as a monster's do: base attack, saves, hit points,
    // skill points and feats.
    creature->AddChangeFlag(DCharacter::kChangeEverything);
    CharacterSetup(creature, false);
}

void DHandBook::ComputeAndSetAnimalSavingThrows(DCharacter* character, DChosenAnimal* animal)
{
    ComputeAndSetAnimalSavingThrows(character, animal, kSaveReflex);
    ComputeAndSetAnimalSavingThrows(character, animal, kSaveFortitude);
    ComputeAndSetAnimalSavingThrows(character, animal, kSaveWill);
}

// Fills one save's familiar slot and recomputes the total.
void DHandBook::ComputeAndSetAnimalSavingThrows(DCharacter* character, DChosenAnimal* animal, DSaveType save)
{
    DCharacter* creature = Creature(animal);
    if (character == nullptr || creature == nullptr)
        return;
    DSavingThrowValues values;
    creature->GetSavingThrowValues(save, values);
    int extra = 0;
    const DAnimalType type = animal->GetAnimalType();
    // A familiar lifts its base save to the master's. With a master base of 5 and a familiar base
    // of 2, the extra is 3. Never negative.
    if (type == kAnimalFamiliar) {
        DSavingThrowValues master;
        character->GetSavingThrowValues(save, master);
        extra = std::max(0, master.base - values.base);
    } else if (type == kAnimalSpecialMount || type == kAnimalCompanion) {
        const DCharacterClass* masterClass = character->GetClassPointer(animal->GetClassGuid());
        extra = std::max(0, creature->GetSavingThrowBase(save, masterClass) - values.base);
    }
    creature->SetCharacterStat(int(kStatFamiliarFortitude) + int(save), extra);
    // Summed in 64 bits and then saturated, so large stat values cannot wrap around.
    const qint64 total = qint64(values.base) + extra + values.ability + values.race +
                         creature->GetCharacterStat(int(kStatFeatFortitude) + int(save)) +
                         creature->GetCharacterStat(int(kStatMagicFortitude) + int(save)) +
                         creature->GetCharacterStat(int(kStatUserFortitude) + int(save));
    creature->SetCharacterStat(int(kStatFortitude) + int(save), DSaturate(total));
}

void DHandBook::ComputeAndSetAnimalHitPoints(DCharacter* character, DChosenAnimal* animal)
{
    DCharacter* creature = Creature(animal);
    if (character == nullptr || creature == nullptr)
        return;
    const DAnimalType type = animal->GetAnimalType();
    // A familiar has half the master's hit points, rounded down: 15 gives 7. Other animal types
    // not named here are left untouched.
    if (type == kAnimalFamiliar)
        creature->SetCharacterStat(kStatHitPoints, character->GetCharacterStat(kStatHitPoints) / 2);
    else if (type == kAnimalSpecialMount || type == kAnimalCompanion)
        ComputeAndSetHitPoints(creature, true, false);
}

void DHandBook::ComputeAndSetAnimalNaturalArmorClass(DCharacter* character, DChosenAnimal* animal)
{
    DCharacter* creature = Creature(animal);
    DFamiliarMountInfo row;
    if (character == nullptr || creature == nullptr || !AdvancementRow(character, animal, row))
        return;
    // Natural armor and whether it counts as adjusted both come from the master-level row.
    UpdateNaturalArmorBonus(creature, row.GetNaturalArmor(), row.IsNaturalArmorAdjusted());
}

void DHandBook::ComputeAndSetAnimalBaseAttack(DCharacter* character, DChosenAnimal* animal)
{
    DCharacter* creature = Creature(animal);
    // Only a familiar copies its master's base attack. Other animals keep what their own setup
    // gives them.
    if (character == nullptr || creature == nullptr || animal->GetAnimalType() != kAnimalFamiliar)
        return;
    creature->SetCharacterStat(kStatBaseAttack, character->GetCharacterStat(kStatBaseAttack));
}

void DHandBook::AddAutoFeaturesForAnimal(DCharacter* character, DChosenAnimal* animal)
{
    DCharacter* creature = Creature(animal);
    if (character == nullptr || creature == nullptr)
        return;
    // Companion features are cleared first so repeated setup does not duplicate them. If there is
    // no connection, they stay cleared.
    creature->RemoveAllFeatures(kFeaturesCompanion);
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        // Features for the animal type at or below the master level, in level order.
        const QString sql = QStringLiteral("SELECT [FeatureId],[Data] FROM %1 WHERE ([Type]=?) AND ([Level]<=?) ORDER BY [Level]")
                                .arg(handbook::TableName(kTableInfoCompanionFeatures));
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
        statement->setInt(1, animal->GetAnimalType());
        statement->setInt(2, GetMasterClassLevel(character, animal));
        AddAutoFeatures(creature, statement->executeQuery(), nullptr, kFeaturesCompanion, false, QUuid());
    } catch (const std::exception& error) {
        // Query failures are reported, not propagated, leaving whatever features were added before
        // the failure.
        DDatabase::ReportQueryFailed(error);
    }
}

// Builds a display set of the familiar's skills without changing the familiar's own skills.
void DHandBook::ComputeFamiliarSkills(DCharacter* master, DCharacter* familiar, FCPointerSet<DChosenSkill>& skills)
{
    if (familiar == nullptr)
        return;
    // The flags are saved here and restored at the end, so building this view leaves the
    // familiar's change flags as they were.
    const DCharacter::Changes flags = familiar->GetChangeFlags();
    // Ranks taken from the master stand under no class of the familiar's.
    const auto withRanks = [](DChosenSkill* skill, float ranks) {
        const DSkillUsabilityType usability =
            skill->GetRankInfoArray().GetSize() > 0 ? skill->GetRankInfoArray().GetAt(0).mUsability : 1;
        skill->RemoveAllRanks();
        skill->SetRanks(QUuid(), usability, ranks);
    };
    FCPointerSet<DChosenSkill>& own = familiar->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    own.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (own.NextObject(skill, cursor)) {
        if (skill == nullptr)
            continue;
        // A copy is shown so raising its ranks does not alter the familiar's stored skill.
        const FCRef<DChosenSkill> shown(new DChosenSkill(*skill));
        const DChosenSkill* masters = master != nullptr && !skill->GetSkillId().isNull()
                                          ? master->GetSkillPointer(skill->GetSkillId(), skill->GetSubSkillId())
                                          : nullptr;
        // The familiar uses the master's ranks only when they are higher. For example, 2 own ranks
        // and 5 of the master's shows 5.
        if (masters != nullptr && masters->GetTotalRanks() > skill->GetTotalRanks())
            withRanks(shown.get(), masters->GetTotalRanks());
        skills.Add(shown.get());
    }
    if (master != nullptr) {
        FCPointerSet<DChosenSkill>& theirs = master->GetSkillSet();
        theirs.InitializeIterator(cursor);
        while (theirs.NextObject(skill, cursor)) {
            // Skips skills without an id, with no ranks, or already shown from the familiar's own
            // set.
            if (skill == nullptr || skill->GetSkillId().isNull() || skill->GetTotalRanks() <= 0 ||
                familiar->GetSkillPointer(skill->GetSkillId(), skill->GetSubSkillId()) != nullptr)
                continue;
            // A skill only the master has: his ranks, the familiar's ability, size and load.
            const FCRef<DChosenSkill> shown(new DChosenSkill(skill->GetSkillId(), skill->GetSubSkillId()));
            withRanks(shown.get(), skill->GetTotalRanks());
            SetSkillAbilityMod(familiar, shown.get());
            SetSkillMiscMods(familiar, shown.get());
            skills.Add(shown.get());
        }
    }
    familiar->ClearChangeFlags();
    familiar->AddChangeFlag(flags);
}
