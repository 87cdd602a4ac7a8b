// Weapon and armour proficiencies of a character from its classes, race, feats and features.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

namespace {

// Proficiency flags by the class record's proficiency index 0 to 5: simple and martial
// weapons, light, medium and heavy armour, shields.
constexpr unsigned kClassProficiencyFlags[6] = {1, 2, 8, 16, 32, 64};
constexpr unsigned kProfSimple = 1;
constexpr unsigned kProfMartial = 2;
using enum handbook::WeaponSkillType;
constexpr int kFeatureWeaponProficiency = 4;
using handbook::kRaceFamilyDwarf;

bool HasFeatFor(DCharacter* character, const QUuid& feat, const QUuid& weapon)
{
    return character->HasFeat(feat, QUuid(), weapon);
}

} // namespace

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

bool DHandBook::IsCharacterProfWithWeapon(DCharacter* character, const QUuid& weapon, bool twoHanded, bool bracers)
{
    return IsCharacterProfWithWeapon(character, DDatabase::GetWeaponInfo(weapon), twoHanded, bracers);
}

bool DHandBook::IsCharacterProfWithWeapon(DCharacter* character, DWeaponInfo* weapon, bool twoHanded, bool bracers)
{
    if (character == nullptr || weapon == nullptr)
        return false;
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
    if ((skill == kSkillSimple && character->HasProfFlag(kProfSimple)) ||
        (skill == kSkillMartial && character->HasProfFlag(kProfMartial)) || skill == kSkillAlways)
        return true;
    DRace* race = character->GetRace();
    if (race != nullptr && race->HasWeaponProf(guid))
        return true;
    if (DoesCharacterGetAutoProfWithWeapon(character, guid))
        return true;
    const bool martialProficiency = character->HasProfFlag(kProfMartial) || HasFeatFor(character, kFeatMartialWeaponProf, guid);
    if (skill == kSkillSimple && character->HasFeat(kFeatSimpleWeaponProf, QUuid(), QUuid()))
        return true;
    if (skill == kSkillMartial && HasFeatFor(character, kFeatMartialWeaponProf, guid))
        return true;
    if (skill == kSkillExotic && HasFeatFor(character, kFeatExoticWeaponProf, guid))
        return true;
    if (guid == kWeaponBastardSword || guid == kWeaponDwarvenWaraxe) {
        const int size = DDatabase::bUseRevisedWeaponSize ? judged->GetWielderSize() : judged->GetSizeType();
        if ((twoHanded || size < handbook::CharacterSizeId(character)) && martialProficiency)
            return true;
    }
    if (DDatabase::gameStyle == 1 && race != nullptr && race->GetRaceFamilyId() == kRaceFamilyDwarf &&
        (guid == kWeaponDwarvenWaraxe || guid == kWeaponDwarvenUrgrosh) && martialProficiency)
        return true;
    if (character->HasFeatureWithType(kFeatureWeaponProficiency, guid, kFeaturesPicked))
        return true;
    return bracers && GetBracersOfArcheryEquipBonus(character, judged) != 0;
}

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
            return !granted;
        });
    return granted;
}
