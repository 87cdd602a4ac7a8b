// The feats and skill ranks of a creature's racial hit dice that are still open, taken as the
// character generator takes a character's: ranks into the skills the creature already has (its
// block's), each to its most, while the points last; then the feats of a list of the creature's
// kind, in order, whenever one is free and its requirements are met.
#include "core/rules/DHandBook.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>
#include <vector>

namespace {

// A feat of a pick list; aimed ones are taken with the creature's first natural attack.
struct FeatPick
{
    const char* name;
    bool aimed;
};

// Our picks by kind: what the bestiary's blocks of that kind take most.
constexpr FeatPick kBeastFeats[] = {
    {"Alertness", false},
    {"Weapon Focus", true},
    {"Improved Natural Attack", true},
    {"Toughness", false},
    {"Endurance", false},
    {"Run", false},
    {"Power Attack", false},
    {"Iron Will", false},
    {"Great Fortitude", false},
    {"Lightning Reflexes", false},
    {"Improved Initiative", false},
    {"Improved Natural Armor", false},
    {"Multiattack", false},
    {"Diehard", false},
    {"Improved Grapple", false},
    {"Combat Reflexes", false},
    {"Blind-Fight", false},
    {"Stealthy", false},
};
// A true dragon's: the age tables' numbers (initiative, saves, hit points, the attacks' bonuses)
// hold no feat, so it takes none that would change them.
constexpr FeatPick kDragonFeats[] = {
    {"Power Attack", false},
    {"Cleave", false},
    {"Alertness", false},
    {"Blind-Fight", false},
    {"Flyby Attack", false},
    {"Hover", false},
    {"Wingover", false},
    {"Snatch", false},
    {"Improved Bull Rush", false},
    {"Great Cleave", false},
    {"Awesome Blow", false},
    {"Improved Sunder", false},
    {"Improved Overrun", false},
    {"Combat Reflexes", false},
    {"Combat Casting", false},
    {"Spell Penetration", false},
    {"Greater Spell Penetration", false},
    {"Empower Spell", false},
    {"Extend Spell", false},
    {"Enlarge Spell", false},
    {"Maximize Spell", false},
    {"Quicken Spell", false},
    {"Heighten Spell", false},
    {"Silent Spell", false},
    {"Still Spell", false},
    {"Widen Spell", false},
    {"Combat Expertise", false},
    {"Improved Trip", false},
    {"Diehard", false},
    {"Endurance", false},
};
constexpr FeatPick kOtherFeats[] = {
    {"Improved Initiative", false},
    {"Alertness", false},
    {"Toughness", false},
    {"Power Attack", false},
    {"Weapon Focus", true},
    {"Iron Will", false},
    {"Great Fortitude", false},
    {"Lightning Reflexes", false},
    {"Dodge", false},
    {"Combat Reflexes", false},
    {"Blind-Fight", false},
    {"Cleave", false},
    {"Improved Natural Attack", true},
    {"Endurance", false},
    {"Diehard", false},
    {"Mobility", false},
    {"Great Cleave", false},
    {"Combat Expertise", false},
    {"Improved Bull Rush", false},
    {"Multiattack", false},
};
// The class skills of a true dragon (its race lists them), whose blocks name none, in the order
// it takes them; a kind of Knowledge after its colon.
constexpr const char* kDragonSkills[] = {"Listen",
                                         "Spot",
                                         "Search",
                                         "Intimidate",
                                         "Diplomacy",
                                         "Sense Motive",
                                         "Bluff",
                                         "Concentration",
                                         "Spellcraft",
                                         "Escape Artist",
                                         "Use Magic Device",
                                         "Appraise",
                                         "Knowledge:Arcana",
                                         "Knowledge:History",
                                         "Knowledge:Nature",
                                         "Knowledge:The Planes",
                                         "Knowledge:Religion",
                                         "Knowledge:Local"};

QUuid GuidByName(int table, const QString& name)
{
    QUuid guid;
    handbook::FirstRow(
        QStringLiteral("SELECT Guid FROM %1 WHERE (Name=?)").arg(handbook::TableName(table)),
        [&name](odbc::PreparedStatement& statement) { statement.setString(1, name); },
        [&guid](odbc::ResultSet* row) { guid = row->getGUID(1); });
    return guid;
}

// The flag of a feat paid from the epic feats of hit dice above 20, as the Feats page's Add
// Epic pays it.
constexpr quint32 kFlagEpicFeat = 0x40000000;

int FeatsLeft(DCharacter* creature)
{
    return creature->GetCharacterStat(kStatFeatPoints) - creature->GetCharacterStat(kStatFeatsTaken);
}

int EpicFeatsLeft(DCharacter* creature)
{
    return creature->GetCharacterStat(kStatEpicClassFeatPoints) + creature->GetCharacterStat(kStatEpicRaceFeatPoints) -
           creature->GetCharacterStat(kStatEpicFeatsTaken);
}

// The kind of the creature's first natural attack (a wolf's bite), or null.
QUuid FirstNaturalAttack(DCharacter* creature)
{
    FCPointerMap<int, DAttackInfo>& attacks = creature->GetAttackMap();
    attacks.InitializeIterator();
    DAttackInfo* attack = nullptr;
    while (attacks.NextObject(attack))
        if (attack != nullptr && attack->GetRangeType() == 0)
            return attack->GetItemGuid();
    return QUuid();
}

void TakeSkillRanks(DCharacter* creature, const QUuid& raceClass)
{
    // The skills the creature has ranks in, most ranks first; a creature without any (a true
    // dragon) those of its kind.
    std::vector<std::pair<QUuid, QUuid>> order;
    {
        std::vector<std::pair<float, DChosenSkill*>> held;
        FCPointerSet<DChosenSkill>& skills = creature->GetSkillSet();
        FCPointerSet<DChosenSkill>::Cursor cursor;
        skills.InitializeIterator(cursor);
        DChosenSkill* skill = nullptr;
        while (skills.NextObject(skill, cursor))
            if (skill != nullptr && skill->GetTotalRanks() > 0.0f)
                held.emplace_back(skill->GetTotalRanks(), skill);
        std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [ranks, skill] : held)
            order.emplace_back(skill->GetSkillId(), skill->GetSubSkillId());
    }
    if (order.empty() && raceClass == kCreatureDragon) {
        for (const char* entry : kDragonSkills) {
            const QString text = QLatin1String(entry);
            const QUuid guid = GuidByName(kTableInfoSkill, text.section(QLatin1Char(':'), 0, 0));
            QUuid sub;
            if (text.contains(QLatin1Char(':')))
                handbook::FirstRow(
                    QStringLiteral("SELECT SubGuid FROM %1 WHERE (Guid=?) AND (NAME=?)")
                        .arg(handbook::TableName(kTableInfoSkillSub)),
                    [&](odbc::PreparedStatement& statement) {
                        statement.setGUID(1, guid);
                        statement.setString(2, text.section(QLatin1Char(':'), 1));
                    },
                    [&sub](odbc::ResultSet* row) { sub = row->getGUID(1); });
            if (guid.isNull() || (text.contains(QLatin1Char(':')) && sub.isNull()))
                continue;
            order.emplace_back(guid, sub);
        }
    }
    for (const auto& [guid, sub] : order) {
        const int points = creature->GetRemainingSkillPoints();
        if (points <= 0)
            break;
        const int usability = DHandBook::ComputeSkillUsablility(creature, raceClass, guid, sub);
        if (usability != 1 && usability != 2)
            continue;
        const float most = DHandBook::ComputeMaxClassSkillRanks(creature, raceClass, guid, sub);
        DChosenSkill* skill = creature->GetSkillPointer(guid, sub);
        const float ranks = skill != nullptr ? skill->GetRanks(raceClass) : 0.0f;
        const float total = skill != nullptr ? skill->GetTotalRanks() : 0.0f;
        // A class skill's rank costs a point, a cross-class one's half rank a point.
        const float perPoint = usability == 1 ? 1.0f : 0.5f;
        const float room = most - total;
        if (room <= 0.0f)
            continue;
        const float bought = std::min(room, float(points) * perPoint);
        if (skill == nullptr)
            skill = DHandBook::AddSkill(creature, guid, sub, usability, 0.0f, false);
        if (skill != nullptr)
            DHandBook::SetSkillRank(creature, skill, raceClass, usability, ranks + bought);
    }
    DHandBook::ComputeAndSetSkillSkillMods(creature, false, QUuid(), QUuid(), 0.0f, 0.0f);
}

void TakeFeats(DCharacter* creature, const QUuid& raceClass)
{
    const FeatPick* begin = std::begin(kOtherFeats);
    const FeatPick* end = std::end(kOtherFeats);
    if (raceClass == kCreatureDragon) {
        begin = std::begin(kDragonFeats);
        end = std::end(kDragonFeats);
    } else if (raceClass == kCreatureAnimal || raceClass == kCreatureAnimalWill || raceClass == kCreatureMagicalBeast) {
        begin = std::begin(kBeastFeats);
        end = std::end(kBeastFeats);
    }
    const QUuid attack = FirstNaturalAttack(creature);
    const QUuid natural = DCharRaceBase::MakeTargetGuid(DOffenseItem::kOffenseAttack);
    for (const FeatPick* pick = begin; pick != end && (FeatsLeft(creature) > 0 || EpicFeatsLeft(creature) > 0); ++pick) {
        const QUuid feat = GuidByName(kTableInfoFeat, QLatin1String(pick->name));
        if (feat.isNull() || (pick->aimed && attack.isNull()))
            continue;
        const QUuid target = pick->aimed ? attack : QUuid();
        const QUuid sub = pick->aimed ? natural : QUuid();
        if (creature->GetFeatCount(feat, target, sub) > 0 || !Feat::areRequirementsMet(creature, true, feat, nullptr))
            continue;
        const FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, sub, QUuid()));
        // The feats of the first twenty hit dice first, then those above.
        if (FeatsLeft(creature) <= 0)
            chosen->AddFeatFlag(kFlagEpicFeat);
        DHandBook::AddFeat(creature, true, chosen);
    }
}

} // namespace

void DHandBook::TakeOpenFeatsAndSkills(DCharacter* creature)
{
    // A mindless creature (a golem) has neither feats nor skills.
    if (creature == nullptr || creature->GetRace() == nullptr || creature->GetRaceClassPointer() == nullptr ||
        creature->IsNullAbility(kAbilityIntelligence))
        return;
    const QUuid raceClass = creature->GetRaceClassGuid(false);
    TakeSkillRanks(creature, raceClass);
    TakeFeats(creature, raceClass);
}
