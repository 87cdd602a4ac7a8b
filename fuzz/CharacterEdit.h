#pragma once

// The edits fuzz-character-edit makes on a character, as the user makes them on its pages, and
// the form its inputs give them: a document read from the start of the input and the user's
// choices read from its end, one byte at a time backwards, so that any document, with or
// without choices after it, is an input. A choice of one of n rows reads two bytes.
#include "System/FCGuid.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/Class.h"
#include "core/records/DArmorShieldBaseInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DItemCollection.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace characteredit {

// One user action each, and the choices it reads after it: B a byte, F a byte of which the
// lowest bit counts, W two bytes (high first) naming a row, taken modulo the rows there are.
// The byte read for an action is taken modulo kActionCount.
enum Action : uint8_t {
    kLevelUp, // Experience, Level Up: W class, F no prerequisites, B caster it adds to
    kNewCharacter, // File > New Character: W race, W class, B (1 take the class, 2 monster,
    // 4 no prerequisites)
    kAddFeat, // Feats: W feat, B (1 class bonus, 2 epic, 4 no prerequisites), then W
    // target for a feat that opens the target picker
    kRemoveFeat, // W
    kAddSkillRanks, // Skills: W skill, B (1 as many as it may take, 2 allow negative)
    kRemoveSkillRanks, // W skill, B (1 as many as it may take)
    kBuyItem, // Purchase: B (1 free, 2 masterwork, 4 sized), then B size when sized,
    // W row (mundane items, then the magic, art and gem tables, then the
    // user's own magic items)
    kSellItem, // W item, F free
    kToggleCarried, // W item
    kEquip, // Equipment: B attack group, F natural attack, W item or attack, B hands
    kUnequip, // F from an attack group, W item or group, W entry
    kSetGod, // Deity: W (the deity chosen goes again)
    kAddDomain, // W domain, B (1 allow negative, 2 no prerequisites), then W weapon for War
    kRemoveDomain, // W
    kLearnSpell, // Spells known: W caster, W spell, B (0 its level's slot, 1 another
    // level's slot (B / 4 % 10), 2 gold, 3 free; modulo 4)
    kForgetSpell, // W
    kPrepareSpell, // Spells prepared: W caster, F of the known spells, W spell, B (1 domain,
    // 2 school, 4 metamagic raising it by B / 8 % 5 levels), B metamagic feat
    kUnprepareSpell, // W, F one copy
    kAddLanguage, // Languages: B (1 Speak Language point, 2 allow negative), W language
    kRemoveLanguage, // W
    kSetSchool, // School or discipline: W (the one chosen goes again)
    kProhibitSchool, // B number of prohibited schools, W school
    kChooseFeatures, // Class features: W feature group, F take one away, W row
    kAddTemplate, // Templates: W template, F no prerequisites
    kRemoveTemplate, // the last one applied
    kAbilityIncrease, // Abilities: B ability, F earned (else inherent), B amount, B level
    kAssignAbilities, // B for each of the six abilities (3 to 18)
    kUserValue, // Statistics: B which adjustment, B value (signed)
    kRemoveMagicBonus, // W
    kAdjustMoney, // Funds: B coin, W amount (signed)
    kSetAge, // Description: B (odd: random)
    kRerollHitPoints, // Experience: roll the hit points again
    kActiveClass, // The window's class box: W class
    kActionCount
};

// The most actions one input runs: enough for a few levels with their choices.
constexpr int kMostActions = 48;

// Writes choices in the order they are made, for the seeds: Finish() gives the bytes that go
// after a document.
class Script
{
public:
    Script& Byte(uint8_t value)
    {
        mBytes.append(char(value));
        return *this;
    }
    Script& Do(Action action) { return Byte(uint8_t(action)); }
    // Row index of a choice of several (two bytes, high first).
    Script& Row(uint16_t index) { return Byte(uint8_t(index >> 8)).Byte(uint8_t(index)); }
    QByteArray Finish() const
    {
        QByteArray reversed = mBytes;
        std::reverse(reversed.begin(), reversed.end());
        return reversed;
    }

private:
    QByteArray mBytes;
};

// Runs a query the program wrote itself, with one GUID bound, row by row.
template <class Take> void EachRow(const QString& sql, const QUuid& bound, Take&& take)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        const odbc::KeptStatement statement(connection, sql);
        if (!bound.isNull())
            statement->setGUID(1, bound);
        std::unique_ptr<odbc::ResultSet> rows(statement->executeQuery());
        while (rows->next())
            take(rows.get());
    } catch (const std::exception&) {
        // A failed query offers nothing, as in the page.
    }
}

// What the pages offer to choose from, read once: the rules records in a fixed order, so that
// an input makes the same choices in every run.
struct Offers
{
    std::vector<QUuid> classes; // player, NPC and prestige classes
    std::vector<DFeatInfo*> feats;
    std::vector<std::pair<QUuid, QUuid>> skills; // skill, sub-skill
    std::vector<QUuid> weaponTargets;
    std::vector<QUuid> schools;
    std::vector<DItemInfo*> mundane; // weapons, armour, shields, goods
    std::vector<std::pair<DItemType, QUuid>> rows; // magic item, art and gem tables
    std::vector<DItem*> customItems; // the user's own magic items
    std::vector<QUuid> gods;
    std::vector<QUuid> domains;
    std::vector<QUuid> languages;
    std::vector<QUuid> templates;
    std::vector<QUuid> disciplines;
    std::vector<DFileObject*> races;
};


inline std::vector<QUuid> GuidsOf(int table)
{
    std::vector<QUuid> guids;
    EachRow(QStringLiteral("SELECT [Guid] FROM %1 ORDER BY [Guid]").arg(DDatabase::GetTableName(table)), QUuid(),
            [&guids](odbc::ResultSet* rows) {
                const QUuid guid = rows->getGUID(1);
                if (!guid.isNull())
                    guids.push_back(guid);
            });
    return guids;
}

template <class T> std::vector<T*> RecordsOfList(int listType)
{
    std::vector<T*> records;
    DDatabase::InitializeListOfType(listType);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(listType, &object))
        if (auto* record = dynamic_cast<T*>(object))
            records.push_back(record);
    return records;
}

inline void ReadOffers(Offers& offers)
{
    Class::InitClassMap();
    FCObject* object = nullptr;
    while (Class::GetNextClass(&object)) {
        const auto* info = dynamic_cast<DClassInfo*>(object);
        if (info == nullptr || info->GetClassGuid().isNull())
            continue;
        const int type = info->GetClassType();
        if (type == kClassTypePlayer || type == kClassTypeNPC || type == kClassTypePrestige)
            offers.classes.push_back(info->GetClassGuid());
    }
    Feat::getMap(); // loads the map, which the iterator does not
    Feat::InitObjectIterator();
    while (Feat::NextObject(&object)) {
        auto* feat = dynamic_cast<DFeatInfo*>(object);
        if (feat != nullptr && feat->GetFeatType() != -1)
            offers.feats.push_back(feat);
    }
    for (DSkillInfo* skill : RecordsOfList<DSkillInfo>(0)) {
        if (skill->GetSkillGuid().isNull())
            continue;
        if (!skill->GetIsMultiType()) {
            offers.skills.emplace_back(skill->GetSkillGuid(), QUuid());
            continue;
        }
        EachRow(QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(DDatabase::GetTableName(kTableInfoSkillSub)),
                skill->GetSkillGuid(), [&offers](odbc::ResultSet* rows) {
                    DSubSkillInfo sub;
                    sub.SetData(rows);
                    offers.skills.emplace_back(sub.GetSkillGuid(), sub.GetSubSkillGuid());
                });
    }
    for (DWeaponInfo* weapon : RecordsOfList<DWeaponInfo>(3)) {
        if (weapon->GetActsAsWeaponId().isNull())
            offers.weaponTargets.push_back(weapon->GetItemGuid());
        if (!weapon->HasWeaponFlag(DWeaponInfo::kFlagCantBuy))
            offers.mundane.push_back(weapon);
    }
    for (int list : {4, 5})
        for (DArmorShieldBaseInfo* record : RecordsOfList<DArmorShieldBaseInfo>(list))
            offers.mundane.push_back(record);
    for (DGoodsInfo* goods : RecordsOfList<DGoodsInfo>(6))
        if (goods->GetGoodsType() != 7) // mounts are not sold on the page
            offers.mundane.push_back(goods);
    const std::pair<int, DItemType> tables[] = {{kTableInfoPotions, kItemPotion},
                                                {kTableInfoRings, kItemRing},
                                                {kTableInfoRods, kItemRod},
                                                {kTableInfoStaffs, kItemStaff},
                                                {kTableInfoWondrousItems, kItemWondrous},
                                                {kTableInfoArtObjects, kItemArt},
                                                {kTableInfoGem, kItemGem}};
    for (const auto& [table, type] : tables)
        for (const QUuid& guid : GuidsOf(table))
            offers.rows.emplace_back(type, guid);
    if (DItemCollection* collection = DDatabase::GetItemCollection()) {
        auto& items = collection->GetItemArray();
        for (int i = 0; i < items.GetSize(); ++i)
            if (items.GetAt(i) != nullptr)
                offers.customItems.push_back(items.GetAt(i));
    }
    offers.schools = GuidsOf(kTableInfoSpellSchools);
    offers.gods = GuidsOf(kTableInfoGod);
    offers.domains = GuidsOf(kTableInfoDomain);
    offers.languages = GuidsOf(kTableInfoLanguage);
    offers.disciplines = GuidsOf(kTableInfoPsionDisciplines);
    Template::getMap();
    Template::InitObjectIterator();
    while (Template::NextObject(&object))
        if (auto* info = dynamic_cast<DTemplateInfo*>(object))
            offers.templates.push_back(info->GetTemplateGuid());
    DObjectManager::InitializeIterator(kObjectSetRaces);
    while (DObjectManager::NextObject(kObjectSetRaces, object))
        if (auto* race = dynamic_cast<DFileObject*>(object))
            offers.races.push_back(race);
    std::sort(offers.races.begin(), offers.races.end(),
              [](const DFileObject* a, const DFileObject* b) { return a->GetRelativeFilePath() < b->GetRelativeFilePath(); });
}

} // namespace characteredit
