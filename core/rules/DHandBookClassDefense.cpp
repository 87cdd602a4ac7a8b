// The class defence bonus to the armour class, by racial hit dice and class levels.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>

namespace {

// Race flag bits tested by RacialBase, one per armour weight; each is checked together with the
// matching armour proficiency feat.
constexpr unsigned kRaceFlagLightArmor = 0x800000;
constexpr unsigned kRaceFlagMediumArmor = 0x1000000;
constexpr unsigned kRaceFlagHeavyArmor = 0x2000000;

// Racial part of the bonus, from the heaviest armour the race is proficient in by flag or feat:
// heavy 4, medium 2, light 1, otherwise 0. The heavy test comes first, so a race with both heavy
// and light gets 4, and a null race gives 0.
int RacialBase(DRace* race)
{
    if (race == nullptr)
        return 0;
    if (race->HasRaceFlag(kRaceFlagHeavyArmor) || race->HasFeat(kFeatArmorProfHeavy, QUuid(), QUuid(), QUuid()))
        return 4;
    if (race->HasRaceFlag(kRaceFlagMediumArmor) || race->HasFeat(kFeatArmorProfMedium, QUuid(), QUuid(), QUuid()))
        return 2;
    if (race->HasRaceFlag(kRaceFlagLightArmor) || race->HasFeat(kFeatArmorProfLight, QUuid(), QUuid(), QUuid()))
        return 1;
    return 0;
}

// The class base the armour proficiencies of the class's first level give; false when the
// query failed.
bool ClassArmorBase(const QUuid& classGuid, int& base)
{
    const QString features = handbook::TableName(kTableInfoClassFeatures);
    const QString info = handbook::TableName(kTableInfoFeatures);
    // Only level-1 class feature rows are returned, and only those whose feature is a feat and
    // whose DataGuid is one of the three armour proficiency feats.
    const QString sql = QStringLiteral("SELECT %1.* FROM %1,%2\nWHERE (%1.[FeatureId]=%2.[Guid]) AND ([ClassId]=?) AND "
                                       "(%1.[Level]=1) AND (%2.[Type]=?) AND (([DataGuid]=?) OR ([DataGuid]=?) OR "
                                       "([DataGuid]=?))")
                            .arg(features, info);
    return handbook::ForEachRow(
        sql,
        [&](odbc::PreparedStatement& statement) {
            statement.setGUID(1, classGuid);
            statement.setInt(2, DFeatureInfo::kFeatureFeat);
            statement.setGUID(3, kFeatArmorProfHeavy);
            statement.setGUID(4, kFeatArmorProfMedium);
            statement.setGUID(5, kFeatArmorProfLight);
        },
        [&](odbc::ResultSet* row) {
            const QUuid feat = row->getGUID(QStringLiteral("DataGuid"));
            // base only grows through std::max, so rows may come in any order and several classes
            // share one value: light 3, medium 4, heavy 6. A class with light and medium
            // proficiency raises a base of 2 to 4.
            if (feat == kFeatArmorProfLight)
                base = std::max(base, 3);
            else if (feat == kFeatArmorProfMedium)
                base = std::max(base, 4);
            else if (feat == kFeatArmorProfHeavy)
                base = std::max(base, 6);
            return true;
        });
}

} // namespace

// Zero when there is no character or the class defence option is off. Levels of the race's own
// class and of advance-type classes count as racial levels. Every other class adds class levels
// and may raise classBase above its floor of 2. Example: a fighter 7 with heavy armour proficiency
// gives 7 / 3 + 6 = 8.
int DHandBook::GetClassDefenseBonus(DCharacter* character)
{
    if (character == nullptr || !DDatabase::bClassDefenseBonus)
        return 0;
    DRace* race = character->GetRace();
    const int racialBase = RacialBase(race);
    const double raceHitDice = race != nullptr ? race->GetHitDieCount() : 0.0;
    const QUuid raceClass = race != nullptr ? race->GetRaceClassGuid() : QUuid();
    int classBase = 2;
    double raceLevels = 0.0;
    double classLevels = 0.0;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* characterClass = character->GetClassAtPosition(i);
        const DClassInfo* info = characterClass != nullptr ? Class::getInfo(characterClass->GetClassGuid()) : nullptr;
        if (info == nullptr)
            continue;
        if (characterClass->GetClassGuid() == raceClass || info->GetClassType() == kClassTypeAdvance) {
            raceLevels += characterClass->GetLevel();
            continue;
        }
        classLevels += characterClass->GetLevel();
        // One failed proficiency query makes the whole bonus 0.
        if (!ClassArmorBase(characterClass->GetClassGuid(), classBase))
            return 0;
    }
    // Only racial levels beyond the race's hit dice count, never below zero: 10 racial levels over
    // 4 hit dice give 6 / 3 = 2, plus racialBase.
    const int raceBonus = std::max(0, DTruncate(raceLevels - raceHitDice)) / 3 + racialBase;
    // With no class levels only the racial bonus applies; otherwise the larger of the two results
    // wins.
    if (classLevels == 0.0)
        return raceBonus;
    return std::max(DTruncate(classLevels) / 3 + classBase, raceBonus);
}
