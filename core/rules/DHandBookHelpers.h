#pragma once

// Helpers the rules engine's sources share. Queries: every value is bound, table names come
// from the table list only, and a failed query shows "Query failed" and ends the walk.

#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"

#include "core/records/Class.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"

#include <QString>
#include <memory>
#include <vector>

namespace handbook {

inline QString TableName(int index) { return DDatabase::GetTableName(index); }

// Sums are made in 64 bits and held within int, so values from a damaged document never wrap.
inline int Clamp(qint64 value) { return DSaturate(value); }

inline void AdjustStat(DCharacter* character, int stat, qint64 delta)
{
    character->SetCharacterStat(stat, Clamp(character->GetCharacterStat(stat) + delta));
}

// The first level of the epic rules.
constexpr int kEpicLevel = 20;
// The highest level of the spell tables.
constexpr int kHighestSpellLevel = 9;
constexpr int kVariableMonkBaseAttack = DCharacter::kVariableMonkBaseAttack;
constexpr int kVariableMonkFlurry = DCharacter::kVariableMonkFlurry;
// The race families of the dwarves, the gnomes and the halflings.
constexpr int kRaceFamilyDwarf = 2;
constexpr int kRaceFamilyGnome = 4;
constexpr int kRaceFamilyHalfling = 7;

// A weapon record's skill type: the proficiency it asks for.
enum WeaponSkillType : int { kSkillSimple = 0, kSkillMartial = 1, kSkillExotic = 2, kSkillAlways = 3 };

// What a magic bonus modifies.
enum MagicModifyType : int {
    kModifySkill = 0,
    kModifyArmorClass = 1,
    kModifyAbility = 2,
    kModifyInitiative = 5,
    kModifySkillsOfAbility = 6,
    kModifyAllSkills = 7,
    kModifyAttack = 8,
    kModifySpeedMultiplier = 9,
    kModifyWeaponEnhancement = 10,
    kModifySpeed = 12,
    kModifyFortitude = 13,
    kModifyWill = 15,
    kModifyVariable = 16,
};
// Magic bonus types: 0 and 2 always add up; 1 is an armour bonus, 12 natural armour, 17 a shield
// bonus.
enum MagicBonusType : int { kBonusTypeArmor = 1, kBonusTypeEnhancement = 6, kBonusTypeNaturalArmor = 12, kBonusTypeShield = 17 };
// Source of the class bonuses.
constexpr DItemType kSourceClass = DItemType(19);

// The bonus kinds of "[info Feat Bonuses]".
enum FeatBonusType : int {
    kFeatBonusFortitude = 2,
    kFeatBonusReflex = 3,
    kFeatBonusWill = 4,
    kFeatBonusInitiative = 5,
    kFeatBonusSkill = 6,
    kFeatBonusHitPoints = 7,
    kFeatBonusAbility = 8,
    kFeatBonusVariable = 9
};

// The character's race has a racial class the rules know.
inline bool HasRaceClass(DCharacter* character)
{
    const QUuid raceClass = character->GetRaceClassGuid(true);
    return !raceClass.isNull() && Class::getInfo(raceClass) != nullptr;
}

// The weapon record an item is made from; null for other items.
inline DWeaponInfo* BaseWeapon(const DItem* item)
{
    return item != nullptr ? dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo()) : nullptr;
}

// Runs sql with the values bind sets and hands each row to row until it returns false.
// False without a connection or after an error (shown); true otherwise, rows or not.
template <class Bind, class Row> bool ForEachRow(const QString& sql, Bind&& bind, Row&& row)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        // The connection keeps the statement of each text; a query asked again while its rows are
        // still being read (from inside the row function) gets one of its own.
        odbc::KeptStatement statement(connection, sql);
        bind(*statement);
        odbc::ResultSet* rows = statement->executeQuery();
        while (rows->next())
            if (!row(rows))
                break;
        return true;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// The first row only; true when there was one.
template <class Bind, class Read> bool FirstRow(const QString& sql, Bind&& bind, Read&& read)
{
    bool found = false;
    ForEachRow(sql, bind, [&](odbc::ResultSet* row) {
        read(row);
        found = true;
        return false;
    });
    return found;
}

// The character's size id; a character without a size record counts as medium.
inline int CharacterSizeId(const DCharacter* character)
{
    const DSizeInfo* size = character->GetSizeInfo();
    return size != nullptr ? size->GetSizeId() : kSizeMedium;
}

// The elements of a set, each retained, so the set may change while they are walked.
template <class T> std::vector<FCRef<T>> HeldElements(FCPointerSet<T>& set)
{
    std::vector<FCRef<T>> elements;
    typename FCPointerSet<T>::Cursor cursor;
    set.InitializeIterator(cursor);
    T* element = nullptr;
    while (set.NextObject(element, cursor))
        if (element != nullptr)
            elements.push_back(FCRetain(element));
    return elements;
}

// The items the character holds, each retained, so a walk may change the item map.
inline std::vector<FCRef<DChosenItem>> HeldItems(DCharacter* character)
{
    std::vector<FCRef<DChosenItem>> items;
    FCPointerMap<int, DChosenItem>& map = character->GetItemMap();
    // From the first item, wherever an earlier walk of the map stopped.
    map.InitializeIterator();
    DChosenItem* item = nullptr;
    while (map.NextObject(item))
        if (item != nullptr)
            items.push_back(FCRetain(item));
    return items;
}

// An item of that kind made from the record is worn (location 1), masterwork or not.
inline bool HasWornItem(DCharacter* character, DItemType type, const QUuid& record)
{
    DChosenItem* plain = nullptr;
    DChosenItem* masterwork = nullptr;
    character->GetItemWithTypeAndInfoId(type, record, &plain, &masterwork);
    return (plain != nullptr && plain->GetItemLocation() == kLocationWorn) ||
           (masterwork != nullptr && masterwork->GetItemLocation() == kLocationWorn);
}

} // namespace handbook
