// Weapon and armour proficiencies of a character from its classes, race, feats and features.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DRulesKept.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <memory>
#include <vector>

namespace {

// Proficiency flags by the class record's proficiency index 0 to 5: simple and martial
// weapons, light, medium and heavy armour, shields.
constexpr unsigned kClassProficiencyFlags[6] = {1, 2, 8, 16, 32, 64};
// These two flags are tested for weapons whose skill type is simple or martial.
constexpr unsigned kProfSimple = 1;
constexpr unsigned kProfMartial = 2;
using enum handbook::WeaponSkillType;

// Asks for the feat taken for this particular weapon, with the middle GUID left empty.
bool HasFeatFor(DCharacter* character, const QUuid& feat, const QUuid& weapon)
{
    return character->HasFeat(feat, QUuid(), weapon);
}

} // namespace

// Only ever adds flags, so flags set earlier stay. Each class whose record marks index i as
// proficient sets kClassProficiencyFlags[i]; a null entry or a missing record contributes nothing.
void DHandBook::ComputeAndSetProficiencies(DCharacter* character)
{
    if (character == nullptr)
        return;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* entry = character->GetClassAtPosition(i);
        const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
        if (info == nullptr)
            continue;
        for (int index = 0; index < 6; ++index)
            if (info->GetIsProficient(index))
                character->AddProfFlag(kClassProficiencyFlags[index]);
    }
}

// Looks up the weapon record by GUID and judges it with the overload below, which answers false
// for a null record.
bool DHandBook::IsCharacterProfWithWeapon(DCharacter* character, const QUuid& weapon, bool twoHanded, bool bracers)
{
    return IsCharacterProfWithWeapon(character, DDatabase::GetWeaponInfo(weapon), twoHanded, bracers);
}

bool DHandBook::IsCharacterProfWithWeapon(DCharacter* character, DWeaponInfo* weapon, bool twoHanded, bool bracers)
{
    if (character == nullptr || weapon == nullptr)
        return false;
    // A weapon that acts as another is judged wholly as that other one; if that record cannot be
    // found the answer is false, with no fallback to the original weapon.
    DWeaponInfo* judged = weapon;
    const QUuid actsAs = weapon->GetActsAsWeaponId();
    if (!actsAs.isNull()) {
        judged = DDatabase::GetWeaponInfo(actsAs);
        if (judged == nullptr)
            return false;
    }
    const QUuid guid = judged->GetItemGuid();
    // Everyone strikes unarmed without a penalty, whatever weapons his classes know.
    if (guid == kWeaponUnarmed)
        return true;
    const int skill = judged->GetSkillType();
    // An exotic one-handed weapon (a bastard sword, a dwarven waraxe) held in one hand asks for
    // its exotic proficiency; in two hands, or when it is small enough for him, it is the
    // martial weapon it is listed as.
    const bool exoticOneHanded = judged->IsExoticOneHanded() || guid == kWeaponBastardSword || guid == kWeaponDwarvenWaraxe;
    // The database setting picks which size field is compared with the character's size id.
    const int size = DDatabase::bUseRevisedWeaponSize ? judged->GetWielderSize() : judged->GetSizeType();
    const bool exoticUse = exoticOneHanded && !twoHanded && size >= handbook::CharacterSizeId(character);
    // Class flags settle simple and martial weapons first, unless the weapon is being used in its
    // exotic one-handed way.
    if (!exoticUse && ((skill == kSkillSimple && character->HasProfFlag(kProfSimple)) ||
                       (skill == kSkillMartial && character->HasProfFlag(kProfMartial))))
        return true;
    if (skill == kSkillAlways)
        return true;
    // The remaining grants are tried in turn: the race's weapon list, then class rows for this
    // weapon, then feats, familiarity, picked features and bracers.
    DRace* race = character->GetRace();
    if (race != nullptr && race->HasWeaponProf(guid))
        return true;
    if (DoesCharacterGetAutoProfWithWeapon(character, guid))
        return true;
    // Martial proficiency from the flag or from the feat for this weapon; it is reused below for
    // exotic weapons used the martial way and for racial familiarity.
    const bool martialProficiency = character->HasProfFlag(kProfMartial) || HasFeatFor(character, kFeatMartialWeaponProf, guid);
    if (skill == kSkillSimple && character->HasFeat(kFeatSimpleWeaponProf, QUuid(), QUuid()))
        return true;
    if (!exoticUse && skill == kSkillMartial && HasFeatFor(character, kFeatMartialWeaponProf, guid))
        return true;
    if ((skill == kSkillExotic || exoticUse) && HasFeatFor(character, kFeatExoticWeaponProf, guid))
        return true;
    // A bastard sword held in two hands is not exoticUse, so martial proficiency is enough here,
    // whatever the record's skill type.
    if (exoticOneHanded && !exoticUse && martialProficiency)
        return true;
    // Weapon familiarity: the race treats these exotic weapons as martial ones.
    if (DDatabase::gameStyle == 1 && race != nullptr && martialProficiency && IsRaceFamiliarWithWeapon(race, guid))
        return true;
    if (character->HasFeatureWithType(DFeatureInfo::kFeatureWeapon, guid, kFeaturesPicked))
        return true;
    // Last resort: when bracers are asked for, a non-zero archery bonus for this weapon from the
    // equipped bracers counts as proficiency.
    return bracers && GetBracersOfArcheryEquipBonus(character, judged) != 0;
}

// Returns false for a null race, a null weapon or a missing connection; otherwise searches the
// racial weapon proficiency rows for this weapon.
bool DHandBook::IsRaceFamiliarWithWeapon(DRace* race, const QUuid& weapon)
{
    if (race == nullptr || weapon.isNull())
        return false;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    const int table = kTableInfoRacialWeaponProficiency;
    const QString sql = QStringLiteral("SELECT RaceGuid, RaceFamilyID, WeaponGuid FROM %1%2")
                            .arg(DDatabase::GetTableName(table), QString(DDatabase::MakeSourceFilter(table, true, FCString())));
    struct Familiar
    {
        QUuid race;
        int family = 0;
        QUuid weapon;
    };
    // Read once while the rules stay as they are: the weapon lists ask this of every row.
    static DRulesKept<std::vector<Familiar>> kept;
    // kept.Get receives the connection, the SQL and a loader that fills the vector; on a query
    // error the loader reports the failure and returns false instead of throwing.
    const auto rows = kept.Get(connection, sql, [connection, &sql](std::vector<Familiar>& read) {
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* found = statement->executeQuery(sql);
            while (found->next())
                read.push_back({found->getGUID(1), found->getInt(2), found->getGUID(3)});
            return true;
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            return false;
        }
    });
    const QUuid raceGuid = race->GetRaceClassGuid();
    const int family = race->GetRaceFamilyId();
    // A row with a race GUID matches only that race; a row without one matches by family, and a
    // family id of 0 never matches, so such races match only by GUID.
    for (const Familiar& row : *rows)
        if (row.weapon == weapon &&
            ((!row.race.isNull() && row.race == raceGuid) || (row.race.isNull() && family != 0 && row.family == family)))
            return true;
    return false;
}

// Scans the class weapon proficiency rows for this weapon. A row grants when the character has its
// class and either its SizeId is negative or the character's size id reaches it.
bool DHandBook::DoesCharacterGetAutoProfWithWeapon(DCharacter* character, const QUuid& weapon)
{
    if (character == nullptr)
        return false;
    bool granted = false;
    const int size = handbook::CharacterSizeId(character);
    handbook::ForEachRow(
        QStringLiteral("SELECT * FROM %1 WHERE (WeaponId=?)").arg(handbook::TableName(kTableInfoClassWeaponProficiency)),
        [&weapon](odbc::PreparedStatement& statement) { statement.setGUID(1, weapon); },
        [&](odbc::ResultSet* row) {
            const qint64 minimumSize = row->getLong(QStringLiteral("SizeId"));
            granted = character->IsClass(row->getGUID(QStringLiteral("ClassId"))) && (minimumSize < 0 || size >= minimumSize);
            // Each visited row overwrites granted; the callback returns !granted, which is false
            // as soon as a row grants.
            return !granted;
        });
    return granted;
}
