// Loads any bytes as a character or monster (.chr, .mon) with the staged rules database and
// bundled races, and, when the program would open it (its race found), edits it as a user does
// on its pages, through the rules engine's calls the pages make: levels up with the level-up
// dialog's rules, makes new characters, buys, sells and equips, adds and removes feats, skill
// ranks, languages, spells known and prepared, deity, domains, schools, class feature choices
// and templates, changes abilities and the user's adjustments. The choices come from the end of
// the input (see CharacterEdit.h). Afterwards the character must go through File > Export (XML
// that parses, the stat block), save, and open again. The sanitizers and libFuzzer's limits
// catch crashes, leaks and hangs.
#include "fuzz/CharacterEdit.h"
#include "fuzz/DocumentFuzz.h"
#include "fuzz/FuzzInstallation.h"

#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/Class.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DArmorShieldBaseInfo.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DItemCollection.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"
#include "core/rules/DHandBook.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

using namespace characteredit;

namespace {


// The user's choices, from the end of the input backwards; 0 once it is used up. An action
// reads all of its choices first, so that what follows it is read alike whatever the lists
// hold and whether or not the action could be done.
class Choices
{
public:
    // The read position starts past the last byte, and each read moves it one byte toward the
    // front. The document and the choices share one buffer, so a short input is read both as a
    // document and as its choices.
    Choices(const uint8_t* data, size_t size) : mData(data), mLeft(size) {}
    bool Empty() const { return mLeft == 0; }
    // Bytes come back from the end. For input bytes {a, b, c}, the reads give c, then b, then a,
    // and then 0 for as long as reads go on.
    unsigned Byte() { return mLeft > 0 ? mData[--mLeft] : 0u; }
    // Only the lowest bit counts, so the bytes 3 and 0x41 both give true, and a used-up input
    // gives false.
    bool Flag() { return (Byte() & 1) != 0; }
    // A row number of a choice of several, taken modulo the number of rows there are.
    unsigned Wide()
    {
        // The high byte is read in a statement of its own because the order of the two calls in
        // `(Byte() << 8) | Byte()` is not specified. Reads of 0x01 and then 0x2C give 300.
        const unsigned high = Byte();
        return (high << 8) | Byte();
    }
    // A value from low to high.
    int Between(int low, int high) { return low + int(Byte() % unsigned(high - low + 1)); }

private:
    // The input as libFuzzer passed it. It must outlive this object, which holds only the pointer.
    const uint8_t* mData;
    // The number of bytes not yet read, which is also the index just past the next byte to read.
    size_t mLeft;
};

// The row the number picks; null when there are none.
template <class T> const T* Pick(const std::vector<T>& rows, unsigned row)
{
    // The row number wraps around the list's size, so row 5 of 3 rows picks index 2. The pointer
    // points into the vector and is valid only while that vector lives unchanged.
    return rows.empty() ? nullptr : &rows[row % rows.size()];
}
// Deleted so that no pointer is taken into a temporary vector, which would dangle at the end of
// the statement.
template <class T> const T* Pick(const std::vector<T>&& rows, unsigned row) = delete;

// Set once in LLVMFuzzerInitialize and read by every action in every run. It is not freed between
// runs.
Offers* gOffers = nullptr;

// The character's window: it shows what changed, and the character then forgets the changes.
class Window : public DCharacterWatcher
{
public:
    // Left empty: nothing is drawn, and the call returns at once.
    void HandleHasChanged(DCharacter*) override {}
    void ActivateSpecificFrame(int) override {}
};
// One watcher, shared by the opened character and by each one File > New Character makes.
Window gWindow;

// A language the race gives, which the languages page does not let go.
constexpr quint32 kLanguageLocked = 8;

// The character's own things in a fixed order.
std::vector<DChosenItem*> Items(DCharacter* character)
{
    // The items are listed in whatever order the map gives and then ordered below.
    std::vector<DChosenItem*> items;
    character->GetItemMap();
    DChosenItem* item = nullptr;
    while (character->GetNextItem(&item))
        if (item != nullptr)
            items.push_back(item);
    // The items are sorted by item id so that a row number picks the same item whatever order the
    // map returns them in.
    std::sort(items.begin(), items.end(),
              [](const DChosenItem* a, const DChosenItem* b) { return a->GetItemId() < b->GetItemId(); });
    return items;
}

// The set's members in its iteration order, with null entries skipped. Nothing is sorted here, so
// row picks follow that order.
template <class T> std::vector<T*> Members(FCPointerSet<T>& set)
{
    std::vector<T*> members;
    typename FCPointerSet<T>::Cursor cursor;
    set.InitializeIterator(cursor);
    T* member = nullptr;
    while (set.NextObject(member, cursor))
        if (member != nullptr)
            members.push_back(member);
    return members;
}

// The character's classes by position, skipping positions that hold no class.
std::vector<DCharacterClass*> ClassesOf(DCharacter* character)
{
    std::vector<DCharacterClass*> classes;
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (DCharacterClass* entry = character->GetClassAtPosition(i))
            classes.push_back(entry);
    return classes;
}

// ---- Experience and the level-up dialog ----

// The classes the dialog lets the character add, by its rules: the race's hit dice while its
// advancement allows, the race's advance class, and the other classes up to their caps.
std::vector<QUuid> OfferedClasses(DCharacter* character)
{
    // An empty result makes AddLevel refuse, so the level-up does nothing.
    std::vector<QUuid> offered;
    DRace* race = character->GetRace();
    const int characterLevel = character->GetHistoryCharacterLevel();
    // At or above the database's maximum character level the dialog offers no class at all.
    if (characterLevel >= DDatabase::GetMaxCharacterLevel())
        return offered;
    const int adjustment = character->GetLevelAdjustment();
    QUuid advance;
    bool advanceOnly = false;
    // A race with an advance class that has rules records may lock the offer to that class alone.
    if (race != nullptr && !race->GetAdvanceClass().isNull()) {
        if (const DClassInfo* info = Class::getInfo(race->GetAdvanceClass())) {
            advance = race->GetAdvanceClass();
            // The check compares truncated class levels with the cap. With a max epic level of 3
            // and 2 levels taken, advanceOnly is true and only the advance class can appear.
            advanceOnly = DTruncate(character->GetHistoryClassLevel(advance)) < info->GetMaxEpicLevel();
        }
    }
    // A class with no info counts as below its cap. The cap is the normal maximum while level plus
    // adjustment is under 20, and the epic maximum from 20 on. A cap of 0 or less means no cap.
    const auto belowCap = [&](const QUuid& guid) {
        const DClassInfo* info = Class::getInfo(guid);
        if (info == nullptr)
            return true;
        const int cap = characterLevel + adjustment < 20 ? info->GetMaxLevel() : info->GetMaxEpicLevel();
        return cap <= 0 || DTruncate(character->GetHistoryClassLevel(guid)) < cap;
    };
    // The first history entry's class is the one taken as the race's hit-dice class.
    DCharHistory* first = character->GetHistoryAtPosition(0);
    // Racial hit dice are offered unless the advance class locks the list. A monster-class-only
    // character qualifies only with more than one racial hit die.
    if (race != nullptr && first != nullptr && !advanceOnly &&
        (!character->IsMonsterClassOnly() || race->GetHitDieCount() > 1.0f)) {
        FCPointerArray<DRaceAdvance>& advances = race->GetAdvanceArray();
        // The last advancement entry bounds the racial hit dice. With a max hit die of 12 and 10
        // levels taken, the racial class is offered.
        DRaceAdvance* last = advances.GetSize() > 0 ? advances.GetAt(advances.GetSize() - 1) : nullptr;
        if (last != nullptr && float(last->GetMaxHitDie()) > character->GetHistoryClassLevel(first->GetClassGuid()) &&
            belowCap(first->GetClassGuid()))
            offered.push_back(first->GetClassGuid());
    }
    // The advance class comes right after the racial class when it is still below its cap.
    if (!advance.isNull() && belowCap(advance))
        offered.push_back(advance);
    // The other classes follow only when the list is not locked. A class already listed above can
    // appear again here and so take two rows.
    if (!advanceOnly)
        for (const QUuid& guid : gOffers->classes)
            if (belowCap(guid))
                offered.push_back(guid);
    // The order is fixed: racial class, advance class, then the classes in the order ReadOffers
    // found them.
    return offered;
}

// What the dialog's OK does with a new level: the racial size, and the caster a prestige class
// adds its levels to (the casterRow-th of those that fit).
void AcceptLevel(DCharacter* character, DCharHistory* added, unsigned casterRow)
{
    DRace* race = character->GetRace();
    DCharHistory* first = character->GetHistoryAtPosition(0);
    // Size advancement applies only to races without an advance class. The new size comes from the
    // hit dice in the first history entry's class.
    if (race != nullptr && race->GetAdvanceClass().isNull() && first != nullptr) {
        const int newSize = race->GetSizeForHitDie(character->GetHistoryClassLevel(first->GetClassGuid()));
        DSizeInfo* size = character->GetSizeInfo();
        // The character is advanced only when the size actually changes.
        if (size != nullptr && size->GetSizeId() != newSize)
            DHandBook::AdvanceCharacter(character, DSizeType(size->GetSizeId()), DSizeType(newSize), false);
    }
    // A level that already carries a special class gets none added, and the caster step below is
    // skipped.
    if (added->GetSpecialClassCount() != 0)
        return;
    const QUuid classGuid = added->GetClassGuid();
    std::vector<int> masks;
    // The query finds the bonus-caster-level features of the added class at its new class level.
    // The class GUID is bound as the only parameter, and each row's Data is a mask of caster
    // types.
    EachRow(QStringLiteral("SELECT [Data] FROM %1 WHERE (ClassId=?) AND (Level=%2) AND (FeatureId=%3)")
                .arg(DDatabase::GetTableName(kTableInfoClassFeatures))
                .arg(DTruncate(character->GetHistoryClassLevel(added)))
                .arg(toODBCString(kFeatureBonusCasterLevel)),
            classGuid, [&masks](odbc::ResultSet* rows) { masks.push_back(rows->getInt(1)); });
    // Each mask may add one special class. The caster list is rebuilt for each mask because the
    // previous mask may have added to the history.
    for (const int mask : masks) {
        FCArray<QUuid> casters;
        // The casters come from the character's history as it stands with the new level.
        DHandBook::BuildSpellCasterListFromHistory(character, casters, added);
        std::vector<QUuid> candidates;
        for (int i = 0; i < casters.GetSize(); ++i) {
            const QUuid guid = casters.GetAt(i);
            const DClassInfo* info = Class::getInfo(guid);
            if (info == nullptr || guid == classGuid)
                continue;
            // A caster type k matches bit k − 1 of the mask, so type 3 needs the value 4 in the
            // mask. Types outside 1 to 32 never match.
            const int kind = info->GetSpellCasterType();
            if (kind >= 1 && kind <= 32 && (mask & (1 << (kind - 1))) != 0)
                candidates.push_back(guid);
        }
        // The same casterRow is used for every mask. No candidate means no special class.
        if (const QUuid* choice = Pick(candidates, casterRow))
            added->AddSpecialClass(*choice);
    }
}

// Adds a class level as the level-up dialog does: the classRow-th class it offers, with its
// prerequisites when enforced; false when the dialog would not add it.
bool AddLevel(DCharacter* character, unsigned classRow, bool enforce, unsigned casterRow)
{
    const std::vector<QUuid> offered = OfferedClasses(character);
    const QUuid* chosen = Pick(offered, classRow);
    // When the prerequisite box is on, a class whose requirements are unmet is refused and the
    // character stays unchanged.
    if (chosen == nullptr || (enforce && !Class::areRequirementsMet(character, *chosen, nullptr)))
        return false;
    const QUuid classGuid = *chosen;
    // The new level goes into the history as one level of the chosen class.
    DCharHistory* added = character->AddHistory(classGuid, 1.0f);
    // When the current alignment bars the class, the lowest alignment id from 1 to 20 that has
    // info and that the class allows replaces it. If none is found, the alignment stays.
    if (Class::isAlignmentRestricted(classGuid, character->GetAlignmentId())) {
        for (int id = 1; id <= 20; ++id) {
            if (DDatabase::GetAlignmentInfo(id) != nullptr && !Class::isAlignmentRestricted(classGuid, id)) {
                character->SetAlignmentId(id);
                break;
            }
        }
    }
    // Sizing and the caster choice come after the history entry exists, because both read it.
    AcceptLevel(character, added, casterRow);
    return true;
}

void LevelUp(DCharacter* character, Choices& choices)
{
    // All three choices are read before any check, so a refused level-up consumes the same bytes.
    const unsigned classRow = choices.Wide();
    // The dialog's prerequisite box, on unless the user clears it.
    const bool enforce = !choices.Flag();
    const unsigned casterRow = choices.Byte();
    // The Level Up button needs the experience of the next level: the user adds it first.
    const int level = DTruncate(character->GetCharacterLevel() + float(character->GetLevelAdjustment()));
    // Adding one in 64 bits cannot overflow before DSaturate narrows the value.
    const int next = DHandBook::ComputeNeededExperiencePoints(DSaturate(qint64(level) + 1));
    // A non-positive requirement ends the action before anything changes.
    if (next < 1)
        return;
    const int experience = character->GetCharacterStat(kStatExperience);
    // The experience is raised only to exactly the amount needed. Experience already above it is
    // left alone.
    if (experience < next)
        character->AdjustCharacterStat(kStatExperience, next - experience);
    if (!AddLevel(character, classRow, enforce, casterRow))
        return;
    character->AddChangeFlag(DCharacter::kChangeEverything);
    // The set-up runs between two whole-character change flags, and gWindow is told last.
    DHandBook::CharacterSetup(character, false);
    character->AddChangeFlag(DCharacter::kChangeEverything);
    character->HandleHasChanged();
}

// File > New Character (or Monster): a bundled race, a first class unless the race's own hit
// dice do, then the set-up of a new character.
DCharacter* NewCharacter(Choices& choices)
{
    // The race, class and option bytes are read before the race list is checked, so the bytes
    // consumed do not depend on the lists.
    const unsigned raceRow = choices.Wide();
    const unsigned classRow = choices.Wide();
    const unsigned options = choices.Byte();
    const bool takeClass = (options & 1) != 0;
    const bool monster = (options & 2) != 0;
    // For example, an options byte of 5 (1 and 4) takes a class without its prerequisites and
    // makes no monster.
    const bool enforce = (options & 4) == 0;
    DFileObject* const* race = Pick(gOffers->races, raceRow);
    if (race == nullptr)
        return nullptr;
    // The FCRef frees the new character on each early return. release() at the end hands it to
    // Act, which takes ownership.
    FCRef<DCharacter> character(new DCharacter);
    DHandBook::SetupCharacterWithRace(character.get(), *race);
    DRace* record = character->GetRace();
    if (record == nullptr)
        return nullptr;
    // A new character starts with its race's alignment.
    character->SetAlignmentId(record->GetAlignmentId());
    // The dialog's OK needs a class where the race has no more than one racial hit die.
    const bool racialOnly = character->IsMonsterClassOnly() && record->GetHitDieCount() <= 1.0f;
    // A refused class ends the new character only when one was required. With takeClass alone, the
    // race-only character is kept. The caster choice is fixed at row 0.
    if ((racialOnly || takeClass) && !AddLevel(character.get(), classRow, enforce, 0) && racialOnly)
        return nullptr;
    // ExportAndSave reads this flag to choose the monster writer.
    if (monster)
        character->AddInfoFlag(DCharacter::kInfoMonster);
    DHandBook::CharacterSetup(character.get(), true);
    return character.release();
}

// ---- Feats ----

// The targets the feat's picker offers, for the kinds of target it lists from the rules.
std::vector<std::pair<QUuid, QUuid>> FeatTargets(DCharacter* character, const DFeatInfo& feat)
{
    std::vector<std::pair<QUuid, QUuid>> targets;
    // Each weapon target carries this sub-target: a GUID with only data1 set to 1.
    QUuid weaponSub;
    weaponSub.data1 = 1;
    // Type 1 offers weapons that act as no other weapon, 2 every skill and sub-skill, 3 the spell
    // schools, and 13 the character's spellcasting classes. Every other type offers nothing.
    switch (feat.GetFeatTargetType()) {
    case 1:
        for (const QUuid& weapon : gOffers->weaponTargets)
            targets.emplace_back(weapon, weaponSub);
        break;
    // The whole skill list is copied, so the targets are the skill and sub-skill pairs ReadOffers
    // built.
    case 2: targets = gOffers->skills; break;
    case 3:
        for (const QUuid& school : gOffers->schools)
            targets.emplace_back(school, QUuid());
        break;
    case 13:
        for (DCharacterClass* entry : ClassesOf(character))
            if (const DClassInfo* info = Class::getInfo(entry->GetClassGuid()); info != nullptr && info->GetIsSpellCaster())
                targets.emplace_back(entry->GetClassGuid(), QUuid());
        break;
    default: break;
    }
    return targets;
}

void AddFeat(DCharacter* character, Choices& choices)
{
    const unsigned featRow = choices.Wide();
    // The kind byte is read before the feat list is checked, so a missing feat still consumes it.
    const unsigned kind = choices.Byte();
    DFeatInfo* const* picked = Pick(gOffers->feats, featRow);
    if (picked == nullptr)
        return;
    const DFeatInfo& feat = **picked;
    const bool bonus = (kind & 1) != 0;
    const bool epic = (kind & 2) != 0;
    const bool enforce = (kind & 4) == 0;
    QUuid target;
    QUuid subTarget;
    const int targetType = feat.GetFeatTargetType();
    // Types 6 to 12 count as needing a target, but FeatTargets gives them none, so such a feat
    // ends below at the empty picker.
    const bool needsTarget = targetType == 1 || targetType == 2 || targetType == 3 || (targetType >= 6 && targetType <= 13);
    // The extra row is read only for this combination, so the bytes after an AddFeat depend on
    // which feat was picked.
    if (feat.GetFeatStackType() == 2 && needsTarget) {
        // The picker's row, read only for a feat that opens it.
        const unsigned targetRow = choices.Wide();
        const std::vector<std::pair<QUuid, QUuid>> targets = FeatTargets(character, feat);
        const auto* chosen = Pick(targets, targetRow);
        if (chosen == nullptr)
            return; // a picker with nothing to take is closed
        target = chosen->first;
        subTarget = chosen->second;
    }
    // Prerequisites are checked after the target row is read, so a refused feat still consumes it.
    if (enforce && !Feat::areRequirementsMet(character, true, feat.GetFeatGuid(), nullptr))
        return;
    // A class bonus feat is tied to the active class. Any other feat carries a null class.
    const QUuid classGuid = bonus ? character->GetActiveClassId() : QUuid();
    FCRef<DChosenFeat> chosen(new DChosenFeat(feat.GetFeatGuid(), target, subTarget, classGuid));
    if (bonus)
        chosen->AddFeatFlag(DChosenFeat::kFlagClassBonus);
    if (epic)
        chosen->AddFeatFlag(0x40000000);
    DHandBook::AddFeat(character, true, chosen);
}

void RemoveFeat(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    const std::vector<DChosenFeat*> feats = Members(character->GetFeatSet());
    DChosenFeat* const* feat = Pick(feats, row);
    // Locked feats are left in place.
    if (feat == nullptr || (*feat)->HasFeatFlag(DChosenFeat::kFlagLocked))
        return;
    // The feat gets its own reference, as with the magic bonus below, so the removal cannot free
    // it while the call still uses it.
    FCRef<DChosenFeat> kept(*feat);
    kept->Retain();
    DHandBook::RemoveSingleFeat(character, true, kept.get());
}

// ---- Skills ----

void ChangeSkillRanks(DCharacter* character, Choices& choices, bool add)
{
    // The row is read even when there are no skills, so the options byte that follows is always
    // the next one.
    const auto* skill = Pick(gOffers->skills, choices.Wide());
    // One step, or as many as the skill may take (the page's Max button); the page's "allow
    // negative" box lets ranks be bought without points.
    const unsigned options = choices.Byte();
    const bool most = (options & 1) != 0;
    const bool allowNegative = (options & 2) != 0;
    if (skill == nullptr)
        return;
    const int usability =
        DHandBook::ComputeSkillUsablility(character, character->GetActiveClassId(), skill->first, skill->second);
    if (usability == 0)
        return;
    const float step = usability == 1 ? 1.0f : 0.5f;
    // The Max button asks the rules for the highest rank the skill may reach. Otherwise a single
    // step is used.
    float ranks = most ? DHandBook::ComputeMaxSkillRank(character, skill->first, skill->second) : step;
    if (!add) {
        // Removal needs the skill on the character and a positive amount. The allow-negative bit
        // plays no part in removal.
        if (character->GetSkillPointer(skill->first, skill->second) != nullptr && ranks > 0.0f)
            DHandBook::RemoveSkill(character, skill->first, skill->second, usability, ranks, true);
        return;
    }
    // Without the box, ranks cost the active class's remaining points. A character with no active
    // class has none.
    if (!allowNegative) {
        const DCharacterClass* active = character->GetClassPointer(character->GetActiveClassId());
        const float remaining = active != nullptr ? float(active->GetRemainingSkillPoints()) : 0.0f;
        if (remaining <= 0.0f)
            return; // "No points remaining"
        // Max is held to what the points buy. With 3 points left at half a rank each, the cap is
        // 1.5 ranks.
        if (most && remaining * step < ranks)
            ranks = remaining * step;
    }
    if (ranks > 0.0f)
        DHandBook::AddSkill(character, skill->first, skill->second, usability, ranks, true);
}

// ---- Purchase and equipment ----

void BuyItem(DCharacter* character, Choices& choices)
{
    // The options byte comes first, then a size byte only when bit 4 is set, then the row.
    const unsigned options = choices.Byte();
    const bool free = (options & 1) != 0;
    const unsigned flags = (options & 2) != 0 ? 1u : 0u; // masterwork
    // The size byte wraps into the range from Fine to Colossal, both included.
    const DSizeType size = (options & 4) != 0 ? DSizeType(choices.Between(kSizeFine, kSizeColossal)) : kSizeNone;
    const unsigned row = choices.Wide();
    const bool humanoid = character->GetRaceClassGuid(true) == kHumanoid;
    const size_t mundane = gOffers->mundane.size();
    const size_t tables = gOffers->rows.size();
    // The three lists form one row space. With 100 mundane items, 50 table rows and 2 custom
    // items, row 130 is table row 30, row 151 is custom item 1, and row 160 wraps to mundane item
    // 8.
    const size_t count = mundane + tables + gOffers->customItems.size();
    if (count == 0)
        return;
    const size_t pick = row % count;
    if (pick < mundane) {
        DHandBook::AddItemWithInfoToCharacter(character, gOffers->mundane[pick], flags, size, free, humanoid);
    } else if (pick < mundane + tables) {
        const auto& [type, guid] = gOffers->rows[pick - mundane];
        // A table row whose record cannot be built buys nothing.
        if (FCRef<DItemInfo> record{DHandBook::BuildItemInfo(type, guid)})
            DHandBook::AddItemWithInfoToCharacter(character, record.get(), 0, size, free, humanoid);
    } else {
        // The user's own items are copied onto the character with the chosen size. The masterwork
        // bit does not apply to them.
        DHandBook::AddCopyOfItemToCharacter(character, gOffers->customItems[pick - mundane - tables], size, free);
    }
}

void SellItem(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    const bool free = choices.Flag();
    const std::vector<DChosenItem*> items = Items(character);
    DChosenItem* const* picked = Pick(items, row);
    if (picked == nullptr)
        return;
    DChosenItem* item = *picked;
    // A worn item is taken off before it is removed.
    if (item->GetItemLocation() == kLocationWorn)
        DHandBook::UnEquipItem(character, item, true);
    DHandBook::RemoveItem(character, item, free, true);
}

void ToggleCarried(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    const std::vector<DChosenItem*> items = Items(character);
    if (DChosenItem* const* item = Pick(items, row))
        DHandBook::ToggleItemCarryingStatus(character, *item, true);
}

void EquipAttack(DCharacter* character, int groupIndex, unsigned row)
{
    std::vector<DAttackInfo*> attacks;
    // The attack map is fetched before GetNextAttack walks it, as GetItemMap is in Items.
    character->GetAttackMap();
    FCObject* object = nullptr;
    while (character->GetNextAttack(&object))
        if (auto* attack = dynamic_cast<DAttackInfo*>(object))
            attacks.push_back(attack);
    DAttackInfo* const* attack = Pick(attacks, row);
    DOffenseGroup* group = character->GetOffenseGroup(groupIndex);
    // The attack joins the group unless the group already lists it. A null group, such as the
    // index one past the last, still gets the call.
    if (attack != nullptr && (group == nullptr || !group->HasOffenseItem((*attack)->GetItemId(), DOffenseItem::kOffenseAttack)))
        character->AddOffenseToGroup(DOffenseItem::kOffenseAttack, (*attack)->GetItemId(), 0, groupIndex);
}

void Equip(DCharacter* character, Choices& choices)
{
    const int groups = character->GetOffenseGroupArray().GetSize();
    // The page's group box goes one past the groups there are, for a new one.
    const int groupIndex = int(choices.Byte() % unsigned(std::min(groups, 8) + 1));
    const bool attack = choices.Flag();
    const unsigned row = choices.Wide();
    // All four choices are read before the branch, so attacks and items consume the same bytes.
    const unsigned handsRow = choices.Byte();
    if (attack) {
        EquipAttack(character, groupIndex, row);
        return;
    }
    std::vector<DChosenItem*> items;
    // Only items with info that are weapons, armour or shields, or magic items are offered for
    // equipping.
    for (DChosenItem* item : Items(character))
        if (item->GetItemInfo() != nullptr &&
            (item->GetIsBaseWeapon() || item->GetIsBaseArmorOrShield() || item->GetIsBaseMagic()))
            items.push_back(item);
    DChosenItem* const* picked = Pick(items, row);
    if (picked == nullptr)
        return;
    DChosenItem* item = *picked;
    if (item->GetIsBaseWeapon()) {
        auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
        if (weapon == nullptr)
            return;
        // One hand, two hands or double, as the weapon allows the character.
        const unsigned uses = DHandBook::GetCharacterWeaponUses(character, weapon, true);
        std::vector<unsigned> hands;
        // The allowed uses are listed in the order 1, 2, 4. With uses 3 the list is {1, 2}, and a
        // hands byte of 5 picks 2.
        for (unsigned use : {1u, 2u, 4u})
            if ((uses & use) != 0)
                hands.push_back(use);
        const unsigned* use = Pick(hands, handsRow);
        DOffenseGroup* group = character->GetOffenseGroup(groupIndex);
        // No allowed use, or the weapon already in that group, leaves everything unchanged.
        if (use == nullptr || (group != nullptr && group->HasOffenseItem(item->GetItemId(), DOffenseItem::kOffenseWeapon)))
            return;
        unsigned flags = *use;
        if (DHandBook::IsWeaponLight(character, weapon))
            flags |= 2048;
        character->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, item->GetItemId(), flags, groupIndex);
        // Only a carried weapon is equipped as well. A weapon that is already worn just gains the
        // group entry.
        if (item->GetItemLocation() == kLocationCarried)
            DHandBook::EquipItem(character, item, true);
        return;
    }
    // Armour, shields and magic items can only be put on from being carried.
    if (item->GetItemLocation() != kLocationCarried)
        return;
    if (item->GetIsBaseArmorOrShield()) {
        // Armour needs an armour count of zero or less. A shield needs a shield count of one or
        // less.
        const bool allowed = item->GetBaseItemType() == kItemArmor ? character->GetArmorCount() <= 0
                                                                   : character->GetShieldCount() <= 1;
        if (!allowed)
            return;
    } else if (!DHandBook::CanCharacterEquipMagicItem(character, item)) {
        return;
    }
    DHandBook::EquipItem(character, item, true);
}

void Unequip(DCharacter* character, Choices& choices)
{
    const bool fromGroup = choices.Flag();
    const unsigned row = choices.Wide();
    // Both rows are read before the branch, although the worn-item path uses only the first.
    const unsigned entryRow = choices.Wide();
    if (fromGroup) {
        // An entry of an attack group; a weapon in no other entry is taken off.
        FCPointerArray<DOffenseGroup>& groups = character->GetOffenseGroupArray();
        if (groups.GetSize() == 0)
            return;
        // The group row wraps around the group count.
        const int index = int(row % unsigned(groups.GetSize()));
        DOffenseGroup* group = groups.GetAt(index);
        if (group == nullptr || group->GetOffenseItemCount() == 0)
            return;
        const DOffenseItem* picked = group->GetOffenseItem(int(entryRow % unsigned(group->GetOffenseItemCount())));
        if (picked == nullptr)
            return;
        // The entry is copied before removal, so its type and id stay readable after the group
        // drops it.
        DOffenseItem entry = *picked;
        character->RemoveOffenseFromGroup(&entry, index, true);
        if (entry.GetOffenseType() == DOffenseItem::kOffenseWeapon) {
            DChosenItem* item = character->GetItem(entry.GetOffenseId());
            // The weapon is taken off only when no group still uses it.
            if (item != nullptr && !character->IsWeaponInAnyGroup(entry.GetOffenseId()))
                DHandBook::UnEquipItem(character, item, true);
        }
        return;
    }
    std::vector<DChosenItem*> worn;
    // Worn weapons are left out, since they come off through their groups.
    for (DChosenItem* item : Items(character))
        if (item->GetItemLocation() == kLocationWorn && !item->GetIsBaseWeapon())
            worn.push_back(item);
    if (DChosenItem* const* item = Pick(worn, row)) {
        FCRef<DChosenItem> kept(*item);
        kept->Retain();
        DHandBook::UnEquipItem(character, kept.get(), true);
    }
}

// ---- Deity, domains, schools ----

void SetGod(DCharacter* character, Choices& choices)
{
    // The row is read before the toggle, so clearing a deity still consumes it.
    const QUuid* god = Pick(gOffers->gods, choices.Wide());
    // As on the page, a chosen deity is cleared whatever row was read.
    if (character->HasPickedGod()) {
        DHandBook::SetCharacterGod(character, QUuid());
        return;
    }
    // A deity can be set when there are no domains yet or when the rules allow worshipping it.
    if (god != nullptr && (character->GetNumDomains() == 0 || DHandBook::CanWorshipGod(character, *god)))
        DHandBook::SetCharacterGod(character, *god);
}

void AddDomain(DCharacter* character, Choices& choices)
{
    const QUuid* domain = Pick(gOffers->domains, choices.Wide());
    const unsigned boxes = choices.Byte();
    // The War domain asks for the deity's weapon.
    const QUuid* weapon = domain != nullptr && *domain == kDomainWar ? Pick(gOffers->weaponTargets, choices.Wide()) : nullptr;
    const bool allowNegative = (boxes & 1) != 0;
    const bool enforce = (boxes & 2) == 0;
    // A domain the character already has is not added twice.
    if (domain == nullptr || character->WorshipsDomain(*domain))
        return;
    if (character->HasPickedAllDomains() && !allowNegative)
        return;
    if (enforce && !DHandBook::CanWorshipDomain(character, *domain))
        return;
    // War also sets the deity weapon, or a null one when there are no weapon targets.
    if (*domain == kDomainWar)
        character->SetDeityWeapon(weapon != nullptr ? *weapon : QUuid());
    DHandBook::AddCharacterDomain(character, *domain);
}

void RemoveDomain(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    std::vector<QUuid> domains;
    for (int i = 0; i < character->GetNumDomains(); ++i) {
        const DChosenDomain* chosen = character->GetChosenDomain(character->GetDomain(i));
        // Domains that a class feature gave are not offered for removal.
        if (chosen != nullptr && !chosen->HasDomainFlag(DChosenDomain::kFlagFromFeature))
            domains.push_back(character->GetDomain(i));
    }
    if (const QUuid* domain = Pick(domains, row)) {
        const QUuid removed = *domain;
        DHandBook::RemoveCharacterDomain(character, removed);
        // Giving up War also clears the deity weapon.
        if (removed == kDomainWar)
            character->SetDeityWeapon(QUuid());
    }
}

void SetSchool(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    const QUuid active = character->GetActiveClassId();
    // Only an active Wizard or Psion has a school or discipline here. Other classes ignore the
    // row.
    if (active == kClassWizard) {
        const QUuid* school = Pick(gOffers->schools, row);
        // A chosen school is cleared first, so choosing again needs a second action.
        if (character->HasPickedSchool())
            DHandBook::SetCharacterSchool(character, QUuid());
        else if (school != nullptr && DHandBook::CanChooseSchool(character, *school))
            DHandBook::SetCharacterSchool(character, *school);
    } else if (active == kClassPsion) {
        const QUuid* discipline = Pick(gOffers->disciplines, row);
        // A chosen discipline, or an empty list, sets a null discipline.
        DHandBook::SetCharacterDiscipline(character,
                                          character->HasPickedDiscipline() || discipline == nullptr ? QUuid() : *discipline);
    }
}

void ProhibitSchool(DCharacter* character, Choices& choices)
{
    // Between 1 and 3 prohibited schools.
    const int count = choices.Between(1, 3);
    const QUuid* school = Pick(gOffers->schools, choices.Wide());
    // Only a Wizard with a chosen school prohibits schools.
    if (character->GetActiveClassId() != kClassWizard || !character->HasPickedSchool())
        return;
    // A new count clears every prohibition. Going from 1 to 2 leaves none prohibited until the
    // next action.
    if (count != character->GetNumProhibitedSchools()) {
        character->SetNumProhibitedSchools(count);
        character->RemoveAllProhibitedSchools();
    }
    if (school == nullptr)
        return;
    // A school already prohibited is allowed again. A new one is added only while there is room
    // and the rules permit it.
    if (character->IsSchoolProhibited(*school))
        character->RemoveProhibitedSchool(*school);
    else if (character->GetProhibitedSchoolCount() < character->GetNumProhibitedSchools() &&
             DHandBook::CanChooseProhibitedSchool(character, *school))
        character->AddProhibitedSchool(*school);
}

// ---- Spells ----

// The spell-casting classes of the character, as the spell pages' class box lists them.
std::vector<DCharacterClass*> Casters(DCharacter* character, unsigned flag)
{
    std::vector<DCharacterClass*> casters;
    for (DCharacterClass* entry : ClassesOf(character))
        if (entry->HasCasterFlag(flag))
            casters.push_back(entry);
    return casters;
}

// The row-th spell of the class's list, with its level.
bool SpellOfClass(const QUuid& classGuid, unsigned row, QUuid& spell, int& level)
{
    // The database's shared prepared statement, rebound on each call.
    odbc::PreparedStatement* statement = DDatabase::GetSpellsForClassStmt();
    if (statement == nullptr)
        return false;
    std::vector<std::pair<QUuid, int>> spells;
    try {
        statement->setGUID(1, classGuid);
        std::unique_ptr<odbc::ResultSet> rows(statement->executeQuery());
        // The columns are found by name, so the statement's column order does not matter.
        const int guidColumn = rows->findColumn(QStringLiteral("Guid"));
        const int levelColumn = rows->findColumn(QStringLiteral("Level"));
        while (rows->next()) {
            const QUuid guid = rows->getGUID(guidColumn);
            if (!guid.isNull())
                spells.emplace_back(guid, rows->getInt(levelColumn));
        }
    } catch (const std::exception&) {
        // A failed query picks no spell.
        return false;
    }
    // Sorting by GUID and then level gives a row the same spell in every run.
    std::sort(spells.begin(), spells.end());
    const auto* chosen = Pick(spells, row);
    if (chosen == nullptr)
        return false;
    spell = chosen->first;
    level = chosen->second;
    return true;
}

void LearnSpell(DCharacter* character, Choices& choices)
{
    const unsigned casterRow = choices.Wide();
    const unsigned spellRow = choices.Wide();
    // Bought with a slot of its level, with another level's slot, with gold or for free.
    const unsigned how = choices.Byte();
    // The classes with the known-spells caster flag, in class order.
    const std::vector<DCharacterClass*> casters = Casters(character, DSpellCaster::kCasterKnows);
    DCharacterClass* const* caster = Pick(casters, casterRow);
    QUuid spell;
    int level = 0;
    if (caster == nullptr || !SpellOfClass((*caster)->GetClassGuid(), spellRow, spell, level))
        return;
    // A spell the class already knows is not learnt again.
    if (character->HasKnownSpell(spell, (*caster)->GetClassGuid(), 0))
        return;
    FCRef<DChosenSpell> chosen(new DChosenSpell(spell, (*caster)->GetClassGuid()));
    chosen->SetSpellLevel(level);
    // The byte's low two bits choose how the spell is paid for. A byte of 13 gives 1, so it uses
    // the slot of level (13 >> 2) % 10 = 3. A byte of 8 gives 0, which uses the spell's own level.
    switch (how % 4) {
    case 0: chosen->SetPurchaseType(level); break;
    case 1: chosen->SetPurchaseType(int((how >> 2) % 10)); break;
    case 2: chosen->SetPurchaseType(DChosenSpell::kPurchaseFunds); break;
    default: chosen->SetPurchaseType(DChosenSpell::kPurchaseFree); break;
    }
    DHandBook::AddSpellKnown(character, chosen);
}

void ForgetSpell(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    const std::vector<DChosenSpell*> known = Members(character->GetKnownSpellSet());
    // The known spell gets its own reference for the length of its removal.
    if (DChosenSpell* const* spell = Pick(known, row)) {
        FCRef<DChosenSpell> kept(*spell);
        kept->Retain();
        DHandBook::RemoveSpellKnown(character, kept.get());
    }
}

void PrepareSpell(DCharacter* character, Choices& choices)
{
    const unsigned casterRow = choices.Wide();
    const bool ofKnown = choices.Flag();
    const unsigned spellRow = choices.Wide();
    const unsigned options = choices.Byte();
    const unsigned featRow = choices.Byte();
    // The classes with the prepared-spells caster flag, in class order.
    const std::vector<DCharacterClass*> casters = Casters(character, DSpellCaster::kCasterPrepares);
    DCharacterClass* const* caster = Pick(casters, casterRow);
    if (caster == nullptr)
        return;
    const QUuid classGuid = (*caster)->GetClassGuid();
    QUuid spell;
    int level = 0;
    // A caster's own known spells, or else the class's spell list.
    if (ofKnown) {
        std::vector<DChosenSpell*> known;
        for (DChosenSpell* each : Members(character->GetKnownSpellSet()))
            if (each->GetCasterClassGuid() == classGuid)
                known.push_back(each);
        DChosenSpell* const* chosen = Pick(known, spellRow);
        if (chosen == nullptr)
            return;
        spell = (*chosen)->GetSpellGuid();
        level = (*chosen)->GetSpellLevel();
    } else if (!SpellOfClass(classGuid, spellRow, spell, level)) {
        return;
    }
    // The low two bits give 1 for a domain spell and 2 for a school spell. A value of 0 or 3 sets
    // no flag.
    const unsigned flags = (options & 3) == 1   ? DChosenSpell::kFlagDomain
                           : (options & 3) == 2 ? DChosenSpell::kFlagSpecialist
                                                : 0u;
    // Raised by a metamagic feat the character has, in a slot of a higher level.
    FCArray<QUuid> metamagic;
    int prepared = level;
    // Bit 4 asks for a feat of type 3. Without such a feat the spell is prepared at its own level.
    if ((options & 4) != 0) {
        std::vector<DChosenFeat*> feats;
        for (DChosenFeat* feat : Members(character->GetFeatSet()))
            if (const DFeatInfo* info = Feat::getInfo(feat->GetFeatGuid()); info != nullptr && info->GetFeatType() == 3)
                feats.push_back(feat);
        if (DChosenFeat* const* feat = Pick(feats, featRow)) {
            metamagic.Add((*feat)->GetFeatGuid());
            // For example, options of 28 with a level-2 spell give (28 >> 3) % 5 = 3, so it is
            // prepared at level 5. The slot level never goes above 9.
            prepared = std::min(9, level + int((options >> 3) % 5));
        }
    }
    DHandBook::AddSpellPrepared(character, spell, classGuid, level, prepared, flags, metamagic);
}

void UnprepareSpell(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    const bool oneCopy = choices.Flag();
    const std::vector<DChosenSpell*> prepared = Members(character->GetPreparedSpellSet());
    DChosenSpell* const* spell = Pick(prepared, row);
    if (spell == nullptr)
        return;
    FCRef<DChosenSpell> kept(*spell);
    kept->Retain();
    // With the flag set, a spell prepared more than once loses one copy. Otherwise the whole entry
    // goes.
    if (kept->GetPreparedCount() > 1 && oneCopy) {
        // One copy back, as the page does it.
        kept->AdjustPreparedCount(-1);
        DHandBook::RemoveSpellCostPrepared(character, kept.get(), -1);
    } else {
        DHandBook::RemoveSpellPrepared(character, kept.get());
    }
}

// ---- Languages, features, templates ----

void AddLanguage(DCharacter* character, Choices& choices)
{
    // The options byte is read before the row, as the header lists.
    const unsigned options = choices.Byte();
    const bool fromSkill = (options & 1) != 0;
    const bool allowNegative = (options & 2) != 0;
    const QUuid* language = Pick(gOffers->languages, choices.Wide());
    // A language the character already has is not added again.
    if (language == nullptr || character->GetLanguagePointer(*language) != nullptr)
        return;
    // The points come from Speak Language or from the ordinary language points. Allow-negative
    // lets the language be added with none left.
    const int left = fromSkill ? character->GetRemainingSpeakLanguagePoints() : character->GetRemainingLanguagePoints();
    if (left <= 0 && !allowNegative)
        return;
    FCRef<DChosenLanguage> chosen(new DChosenLanguage(*language));
    DHandBook::AddLanguage(character, chosen, fromSkill);
}

void RemoveLanguage(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    std::vector<QUuid> known;
    FCPointerMap<QUuid, DChosenLanguage>& languages = character->GetLanguageMap();
    languages.InitializeIterator();
    QUuid guid;
    DChosenLanguage* language = nullptr;
    // Languages the race locks are not offered. The rows follow the map's iteration order.
    while (languages.NextObject(guid, language))
        if (language != nullptr && !language->HasLanguageFlag(kLanguageLocked))
            known.push_back(guid);
    if (const QUuid* removed = Pick(known, row))
        DHandBook::RemoveLanguage(character, *removed);
}

// The rows a feature group's picker offers.
std::vector<FCRef<DChosenDynamicFeature>> GroupRows(const QUuid& groupGuid)
{
    std::vector<FCRef<DChosenDynamicFeature>> rows;
    // The query lists each row of the group with its feature, its data as a number or a GUID, and
    // its two variables.
    EachRow(QStringLiteral("SELECT [FeatureId], [Data], [DataGuid], [Var1], [Var2] FROM %1 WHERE ([GroupId]=?)")
                .arg(DDatabase::GetTableName(kTableInfoDynamicClassFeatures)),
            groupGuid, [&rows, &groupGuid](odbc::ResultSet* result) {
                const QUuid featureGuid = result->getGUID(1);
                DFeatureInfo info;
                // Rows whose feature has no rules record are skipped.
                if (!DDatabase::GetInfo(kTableInfoFeatures, featureGuid, &info))
                    return;
                FCRef<DChosenDynamicFeature> feature(new DChosenDynamicFeature(groupGuid));
                feature->SetFeatureGuid(featureGuid);
                feature->SetFeatureType(info.GetFeatureType());
                feature->SetFeatureGroup(info.GetFeatureGroup());
                feature->SetVar1(result->getInt(4));
                feature->SetVar2(result->getInt(5));
                const QUuid data = result->getGUID(3);
                // A row with a data GUID keeps its number only as a fallback for Var2. With Var2
                // at −1 and Data at 4, Var2 becomes 4.
                if (data.isNull()) {
                    feature->SetFeatureData(result->getInt(2));
                } else {
                    feature->SetFeatureDataGuid(data);
                    if (feature->GetVar2() < 0 && result->getInt(2) != -1)
                        feature->SetVar2(result->getInt(2));
                }
                rows.push_back(std::move(feature));
            });
    return rows;
}

// The choices of a feature group (a class feature of type 38), as its picker gives and takes
// them.
void ChooseFeatures(DCharacter* character, Choices& choices)
{
    const unsigned groupRow = choices.Wide();
    const bool take = choices.Flag();
    const unsigned row = choices.Wide();
    std::vector<DChosenFeature*> groups;
    // The features in array 0 that are feature groups are what the picker can open.
    FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(0);
    for (int i = 0; i < features.GetSize(); ++i)
        if (DChosenFeature* feature = features.GetAt(i);
            feature != nullptr && feature->GetFeatureType() == DFeatureInfo::kFeatureDynamicGroup)
            groups.push_back(feature);
    DChosenFeature* const* picked = Pick(groups, groupRow);
    if (picked == nullptr)
        return;
    const DChosenFeature& group = **picked;
    const QUuid groupGuid = group.GetFeatureDataGuid();
    DCharacterClass* characterClass = character->GetClassPointer(group.GetClassGuid());
    std::vector<DChosenDynamicFeature*> taken;
    // The choices already made, in array 1, that belong to this group through its data GUID.
    FCPointerArray<DChosenFeature>& picks = character->GetFeatureArray(1);
    for (int i = 0; i < picks.GetSize(); ++i)
        if (auto* dynamic = dynamic_cast<DChosenDynamicFeature*>(picks.GetAt(i));
            dynamic != nullptr && dynamic->GetOwnerGuid() == groupGuid)
            taken.push_back(dynamic);
    if (take) {
        // Taking one away uses the same row number against the group's choices.
        if (DChosenDynamicFeature* const* feature = Pick(taken, row)) {
            FCRef<DChosenFeature> kept(*feature);
            kept->Retain();
            DHandBook::RemoveChosenFeature(character, characterClass, kept.get(), 1);
        }
        return;
    }
    // The limit is the character variable that Var1 names, or Var2 when Var1 is negative, and at
    // least 1. Var1 of −1 with Var2 of 0 allows one choice.
    const int allowed = std::max(1, group.GetVar1() >= 0 ? character->GetVariable(group.GetVar1()) : group.GetVar2());
    // A full group takes no more choices.
    if (int(taken.size()) >= allowed)
        return;
    const std::vector<FCRef<DChosenDynamicFeature>> rows = GroupRows(groupGuid);
    if (rows.empty())
        return;
    const FCRef<DChosenDynamicFeature>& feature = rows[row % rows.size()];
    // The choice belongs to the group's class, or to a null class when the character does not have
    // it.
    feature->SetClassGuid(characterClass != nullptr ? characterClass->GetClassGuid() : QUuid());
    DHandBook::AddChosenFeature(character, characterClass, feature);
}

void AddTemplate(DCharacter* character, Choices& choices)
{
    const QUuid* chosen = Pick(gOffers->templates, choices.Wide());
    // The flag is read after the template row. Set, it skips the prerequisites.
    const bool enforce = !choices.Flag();
    if (chosen == nullptr || (enforce && !Template::areRequirementsMet(character, *chosen, nullptr)))
        return;
    // The watcher is told only when the template was actually applied.
    if (character->AddTemplate(*chosen))
        character->HandleHasChanged();
}

void RemoveTemplate(DCharacter* character)
{
    // Only the last one applied can go.
    const int count = character->GetAppliedTemplateCount();
    // The same holds for removal.
    if (count > 0 && character->RemoveTemplate(character->GetAppliedTemplate(count - 1)))
        character->HandleHasChanged();
}

// ---- Abilities and statistics ----

// One ability's base moves by delta with what the roll dialog's OK recomputes for it.
void MoveAbility(DCharacter* character, int ability, int delta, int level)
{
    // The recomputation runs before the base changes, with delta passed in. Intelligence redoes
    // skill points from level − 1 (at least 0), and Constitution redoes hit points.
    if (ability == kAbilityIntelligence)
        DHandBook::RecomputeAndSetSkillPoints(character, std::max(0, level - 1), delta);
    else if (ability == kAbilityConstitution)
        DHandBook::RecomputeAndSetHitPoints(character, 0, delta);
    DHandBook::SetCharacterAbilityStatBase(character, DAbilityStatType(ability), character->GetAbilityStatBase(ability) + delta,
                                           true);
    // After a Constitution change, the total hit points are set again from the new base.
    if (ability == kAbilityConstitution)
        DHandBook::SetCharacterHitPoints(character, DHandBook::ComputeTotalHitPoints(character), true);
}

void AbilityIncrease(DCharacter* character, Choices& choices)
{
    // All four choices are read first, and the earned path ignores the amount and level.
    const int ability = choices.Between(0, kAbilityCount - 1);
    const bool earned = choices.Flag();
    const unsigned amount = choices.Byte();
    const int atLevel = choices.Between(1, 20);
    // The levels that come from no class other than the race's.
    const float racial = character->GetCharacterLevel() - float(character->GetNonRaceCharacterLevel());
    if (earned) {
        // Earned increases fall at every fourth level past the racial ones. With 2 racial levels
        // and 1 earned increase, the next one is at level 2 + 8 = 10.
        const int level = DTruncate(racial + float(4 * qint64(character->GetTotalEarnedAbilityStats()) + 4));
        character->AddEarnedAbilityStat(ability, level, 1);
        MoveAbility(character, ability, 1, level);
        return;
    }
    // Inherent bonuses add up to at most 5 per ability.
    const int room = 5 - character->GetInherentAbilityStat(ability);
    if (room <= 0)
        return;
    // The bonus is from 1 to the room left. With 2 inherent points, room 3 and an amount of 7, the
    // bonus is 1 + 7 % 3 = 2.
    const int bonus = 1 + int(amount % unsigned(room));
    const int level = DTruncate(racial + float(atLevel));
    character->AddInherentAbilityStat(ability, level, bonus);
    MoveAbility(character, ability, bonus, level);
}

void AssignAbilities(DCharacter* character, Choices& choices)
{
    for (int i = 0; i < kAbilityCount; ++i) {
        // Each base from 3 to 18. A byte of 20 gives 3 + 20 % 16 = 7.
        const int base = choices.Between(3, 18);
        // Hit points and skill points are adjusted by the difference before the base changes.
        if (i == kAbilityConstitution)
            DHandBook::RecomputeAndSetHitPoints(character, 0, base - character->GetAbilityStatBase(i));
        if (i == kAbilityIntelligence)
            DHandBook::RecomputeAndSetSkillPoints(character, 0, base - character->GetAbilityStatBase(i));
        DHandBook::SetCharacterAbilityStatBase(character, DAbilityStatType(i), base, true);
        // From level 2 on, a new Intelligence also recomputes the language points.
        if (i == kAbilityIntelligence && character->GetCharacterLevel() >= 2)
            DHandBook::ComputeAndSetLanguagePoints(character);
    }
    character->AddChangeFlag(DCharacter::kChangeAbilities);
    character->HandleHasChanged();
}

void UserValue(DCharacter* character, Choices& choices)
{
    const int stats[] = {kStatUserArmor,         kStatUserFortitude,  kStatUserFortitude + 1,
                         kStatUserFortitude + 2, kStatUserInitiative, kStatUserHitPoints};
    // The byte wraps around the six user adjustments.
    const int stat = stats[choices.Byte() % 6];
    // The byte is taken as signed, so 200 becomes −56.
    const int value = int(int8_t(choices.Byte()));
    if (stat == kStatUserHitPoints) {
        // User hit points are stored directly, and the total is recomputed from them.
        character->SetCharacterStat(kStatUserHitPoints, value);
        DHandBook::SetCharacterHitPoints(character, DHandBook::ComputeTotalHitPoints(character), true);
    } else {
        DHandBook::SetCharacterUserValue(character, DCharStatType(stat), value);
    }
}

void RemoveMagicBonus(DCharacter* character, Choices& choices)
{
    const unsigned row = choices.Wide();
    FCPointerArray<DMagicBonus>& bonuses = character->GetMagicBonusArray();
    if (bonuses.GetSize() == 0)
        return;
    // The row wraps around the bonus count.
    DMagicBonus* bonus = bonuses.GetAt(int(row % unsigned(bonuses.GetSize())));
    if (bonus == nullptr)
        return;
    // The removal may free the array's element while the rules engine still compares with it.
    FCRef<DMagicBonus> kept(bonus);
    kept->Retain();
    DHandBook::HandleMagicBonus(character, kept.get(), false);
}

void RerollHitPoints(DCharacter* character)
{
    // At level 1 or below there is nothing to roll again.
    if (character->GetHistoryCharacterLevel() <= 1)
        return;
    // The roll is counted, earlier adjustments are cleared, and a new base is rolled before the
    // total is recomputed from it.
    character->AdjustCharacterRKStat(kRKHitPointRolls, 1);
    character->SetCharacterRKStat(kRKHitPointAdjustments, 0);
    character->SetCharacterStat(kStatBaseHitPoints, DHandBook::RollBaseHitPoints(character, false, true, 0, false));
    DHandBook::SetCharacterHitPoints(character, DHandBook::ComputeTotalHitPoints(character), true);
}

void Act(FCRef<DCharacter>& held, Action action, Choices& choices)
{
    // Read once, before the switch. After a new character replaces it, the next action reads held
    // again.
    DCharacter* character = held.get();
    switch (action) {
    case kLevelUp: LevelUp(character, choices); break;
    case kNewCharacter:
        // When no character can be made, the current one stays.
        if (DCharacter* made = NewCharacter(choices)) {
            // It opens in a window of its own.
            made->SetWatcher(&gWindow);
            // reset releases the old character and keeps the new one for the rest of the run.
            held.reset(made);
        }
        break;
    case kAddFeat: AddFeat(character, choices); break;
    case kRemoveFeat: RemoveFeat(character, choices); break;
    case kAddSkillRanks: ChangeSkillRanks(character, choices, true); break;
    case kRemoveSkillRanks: ChangeSkillRanks(character, choices, false); break;
    case kBuyItem: BuyItem(character, choices); break;
    case kSellItem: SellItem(character, choices); break;
    case kToggleCarried: ToggleCarried(character, choices); break;
    case kEquip: Equip(character, choices); break;
    case kUnequip: Unequip(character, choices); break;
    case kSetGod: SetGod(character, choices); break;
    case kAddDomain: AddDomain(character, choices); break;
    case kRemoveDomain: RemoveDomain(character, choices); break;
    case kLearnSpell: LearnSpell(character, choices); break;
    case kForgetSpell: ForgetSpell(character, choices); break;
    case kPrepareSpell: PrepareSpell(character, choices); break;
    case kUnprepareSpell: UnprepareSpell(character, choices); break;
    case kAddLanguage: AddLanguage(character, choices); break;
    case kRemoveLanguage: RemoveLanguage(character, choices); break;
    case kSetSchool: SetSchool(character, choices); break;
    case kProhibitSchool: ProhibitSchool(character, choices); break;
    case kChooseFeatures: ChooseFeatures(character, choices); break;
    case kAddTemplate: AddTemplate(character, choices); break;
    case kRemoveTemplate: RemoveTemplate(character); break;
    case kAbilityIncrease: AbilityIncrease(character, choices); break;
    case kAssignAbilities: AssignAbilities(character, choices); break;
    case kUserValue: UserValue(character, choices); break;
    case kRemoveMagicBonus: RemoveMagicBonus(character, choices); break;
    case kAdjustMoney: {
        // The byte wraps around the coin types.
        const DCoinType coin = DCoinType(choices.Byte() % kCoinTypeCount);
        // The two bytes are taken as a signed 16-bit amount, so 0xFFFF adds −1.
        character->AdjustCurrencyAmount(coin, int(int16_t(uint16_t(choices.Wide()))));
        break;
    }
    case kSetAge: {
        const unsigned age = choices.Byte();
        // An odd byte asks for a random age. An even byte is the age itself, such as 40.
        DHandBook::SetCharacterAge(character, (age & 1) != 0 ? DHandBook::ComputeRandomAge(character) : int(age));
        break;
    }
    case kRerollHitPoints: RerollHitPoints(character); break;
    case kActiveClass: {
        const unsigned row = choices.Wide();
        const std::vector<DCharacterClass*> classes = ClassesOf(character);
        if (DCharacterClass* const* entry = Pick(classes, row))
            character->SetActiveClassId((*entry)->GetClassGuid());
        break;
    }
    // Never reached, since the action byte is taken modulo kActionCount.
    case kActionCount: break;
    }
}

// File > Export and File > Save: what the program writes of the edited character must parse
// and open again.
void ExportAndSave(DCharacter* character)
{
    // The monster flag decides which XML writer runs.
    const bool monster = character->HasInfoFlag(DCharacter::kInfoMonster);
    // The writer runs inside CheckXML, on the stream that CheckXML supplies.
    CheckXML([character, monster](QTextStream& stream) {
        if (monster)
            writeMonsterXML(character, stream, FCString(), 0, false);
        else
            writeCharacterXML(character, stream, FCString(), 0, false);
    });
    QString block;
    (void)DOutput::ExportToText(character, block);
    // The same path is overwritten on every run.
    const QString saved = FuzzPath("edited.chr");
    if (!character->SaveToFile(FCString(saved)))
        std::abort(); // the program could not save what it made
    // The saved file is opened again the way the input was, and it must have a race as well.
    FCRef<DCharacter> again(DCharacter::CreateFromFile(FCString(saved), false, nullptr));
    if (again == nullptr || again->GetRace() == nullptr)
        std::abort(); // what the program saved does not open
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The installation is set up first, because ReadOffers reads its database.
    StartInstallation();
    gOffers = new Offers;
    // The offers are read once and shared by every run.
    ReadOffers(*gOffers);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The bytes are written to a file, since characters are opened from files.
    const QString input = FuzzPath("input.chr");
    if (!WriteFuzzFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    FCRef<DCharacter> character(DCharacter::CreateFromFile(FCString(input), false, nullptr));
    // The program opens only a character whose race it finds.
    if (character == nullptr || character->GetRace() == nullptr)
        return 0;
    character->SetWatcher(&gWindow);
    // The window starts on the character's first class, as its class box does.
    if (character->GetActiveClassId().isNull() && character->GetClassCount() > 0)
        character->SetActiveClassId(character->GetClassAtPosition(0)->GetClassGuid());
    // Seeded from the size, so one input gives the same rolls and random ages on every run.
    FC::SeedRandom(unsigned(size));
    // The choices read the whole input from its end, including any bytes the document also uses.
    Choices choices(data, size);
    // At most kMostActions actions run, each from one byte taken modulo kActionCount, and the loop
    // stops once the input is used up.
    for (int done = 0; done < kMostActions && !choices.Empty(); ++done)
        Act(character, Action(choices.Byte() % kActionCount), choices);
    // Even an input with no actions is exported, saved and opened again.
    ExportAndSave(character.get());
    return 0;
}
