// Feats and languages: the feat points of class levels, race and class bonus feats, buying
// and selling feats against the right pool, the fixed bonuses a feat grants, and the
// language points.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using handbook::kEpicLevel;
// Chosen feat flags.
constexpr quint32 kFeatEpic = 0x40000000;
// A language bought with Speak Language points.
constexpr quint32 kLanguageSpeakLanguage = 1;
// Keen Strike: the unarmed strike becomes a custom magic weapon with this ability.
constexpr int kAbilityKeenUnarmed = 14;
constexpr int kDamageTypeKeen = 4;
constexpr unsigned kItemFlagFeatItem = 256;

using enum handbook::FeatBonusType;
using handbook::AdjustStat;
using handbook::Clamp;

struct FeatBonusRow
{
    int type = 0;
    int target = 0;
    QUuid skill;
    int data = 0;
};

// The rows of the feat; false when the query failed (rows read before the failure stay).
bool ReadFeatBonusRows(const QUuid& feat, std::vector<FeatBonusRow>& rows)
{
    return handbook::ForEachRow(
        QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(handbook::TableName(kTableInfoFeatBonuses)),
        [&](odbc::PreparedStatement& statement) { statement.setGUID(1, feat); },
        [&](odbc::ResultSet* row) {
            FeatBonusRow bonus;
            bonus.type = DRecordRow::Int(row, QStringLiteral("Type"));
            bonus.target = DRecordRow::Int(row, QStringLiteral("Target"));
            bonus.skill = row->getGUID(QStringLiteral("SkillId"));
            bonus.data = DRecordRow::Int(row, QStringLiteral("Data"));
            rows.push_back(bonus);
            return true;
        });
}

// The pool a character's feat is paid from: the class of a class bonus feat, else null.
DCharacterClass* FeatClass(DCharacter* character, const DChosenFeat* feat)
{
    // Only a class bonus feat has a pool of its own, found by the feat's class guid. When that
    // lookup gives null, PayFeat books the feat against the character's general feat statistics
    // instead.
    if (!feat->HasFeatFlag(DChosenFeat::kFlagClassBonus))
        return nullptr;
    return character->GetClassPointer(feat->GetClassGuid());
}

// Books count feats bought (negative: given back) in the feat's pool.
void PayFeat(DCharacter* character, const DChosenFeat* feat, int count)
{
    // Four pools, chosen by the epic flag and whether a class pool was found: epic with a class
    // uses the class's spent epic bonus points, epic without one uses kStatEpicFeatsTaken, plain
    // with a class uses the class's spent bonus points, and the rest use kStatFeatsTaken. For
    // example, removing a class bonus feat held twice passes -2, so that class's spent bonus
    // points drop by 2.
    DCharacterClass* characterClass = FeatClass(character, feat);
    if (feat->HasFeatFlag(kFeatEpic)) {
        if (characterClass != nullptr)
            characterClass->SetSpentEpicBonusFeatPoints(Clamp(qint64(characterClass->GetSpentEpicBonusFeatPoints()) + count));
        else
            AdjustStat(character, kStatEpicFeatsTaken, count);
    } else if (characterClass != nullptr) {
        characterClass->SetSpentBonusFeatPoints(Clamp(qint64(characterClass->GetSpentBonusFeatPoints()) + count));
    } else {
        AdjustStat(character, kStatFeatsTaken, count);
    }
}

// The skill a skill bonus of the feat aims at; the skill of that sub-skill when the
// character lacks the skill itself.
DChosenSkill* FeatSkill(DCharacter* character, const DChosenFeat* feat, const QUuid& rowSkill)
{
    // A row's own skill guid wins. Only a row without one falls back to the feat's chosen target
    // and sub-target.
    QUuid skill = rowSkill;
    QUuid subSkill;
    if (skill.isNull()) {
        skill = feat->GetTargetGuid();
        subSkill = feat->GetTargetSubGuid();
    }
    if (skill.isNull())
        return nullptr;
    // When the character holds no such skill, the guid is tried again as a sub-skill under a null
    // parent, for feats whose target names a sub-skill.
    if (DChosenSkill* chosen = character->GetSkillPointer(skill, subSkill))
        return chosen;
    return character->GetSkillPointer(QUuid(), skill);
}

// The ordinary unarmed strike the character holds, or null.
DChosenItem* UnarmedItem(DCharacter* character)
{
    DChosenItem* plain = nullptr;
    DChosenItem* masterwork = nullptr;
    // The call fills two out pointers. Only the plain unarmed strike is used, so a character
    // holding just a masterwork one gets no keen copy.
    character->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &plain, &masterwork);
    return plain;
}

// The keen unarmed strike Keen Strike gave, or null.
DChosenItem* KeenUnarmedItem(DCharacter* character)
{
    // Only custom magic items whose base is the unarmed weapon and which carry the keen ability
    // match. The first match is returned, so removal takes away one such item per call.
    for (const FCRef<DChosenItem>& item : handbook::HeldItems(character)) {
        if (item->GetItemType() != kItemCustomMagic)
            continue;
        auto* custom = dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo());
        DItemInfo* base = custom != nullptr ? custom->GetItemInfo() : nullptr;
        if (base != nullptr && base->GetItemType() == kItemWeapon && base->GetPrimaryKeyGuid() == kWeaponUnarmed &&
            custom->HasSpecialAbility(kAbilityKeenUnarmed))
            return item.get();
    }
    return nullptr;
}

// Adds or removes the keen unarmed strike that Keen Strike gives. Adding builds a custom magic
// weapon at +0 enhancement with the keen ability around a copy of the plain unarmed weapon record.
// It adds nothing when the character holds no plain unarmed strike or the record is no weapon.
void HandleKeenStrike(DCharacter* character, bool remove)
{
    if (remove) {
        if (DChosenItem* item = KeenUnarmedItem(character))
            DHandBook::RemoveItem(character, item, true, true);
        return;
    }
    DChosenItem* unarmed = UnarmedItem(character);
    auto* weapon = unarmed != nullptr ? dynamic_cast<DWeaponInfo*>(unarmed->GetItemInfo()) : nullptr;
    if (weapon == nullptr)
        return;
    // The weapon record is cloned so that changing its damage type leaves the plain unarmed
    // strike's own record as it was.
    const FCRef<DWeaponInfo> copy(dynamic_cast<DWeaponInfo*>(weapon->Clone()));
    if (copy == nullptr)
        return;
    copy->SetDamageType(kDamageTypeKeen);
    const FCRef<DCustomMagicItemInfo> custom(new DCustomMagicItemInfo);
    custom->SetItemInfo(copy.get());
    custom->SetMagicType(kMagicCustomWeapon);
    custom->SetEnhanceBonus(0, 0);
    custom->AddSpecialAbility(kAbilityKeenUnarmed, 0, 0, 0);
    // The item goes in with kItemFlagFeatItem and no size, so its price and weight use the
    // record's own size.
    DHandBook::AddItemWithInfoToCharacter(character, custom.get(), kItemFlagFeatItem, kSizeNone, true, true);
}

// Applies (sign 1) or takes back (sign -1) the rows of kinds that pass keep; the saves and
// initiative touched are recomputed at the end.
template <class Keep> void ApplyFeatRows(DCharacter* character, DChosenFeat* feat, bool remove, Keep keep)
{
    // The rows vector starts empty for each call. A failed read applies whatever rows arrived
    // before the failure.
    std::vector<FeatBonusRow> rows;
    ReadFeatBonusRows(feat->GetFeatGuid(), rows);
    bool saves[3] = {false, false, false};
    bool initiative = false;
    for (const FeatBonusRow& row : rows) {
        // Types 0 and 1 are never applied here, and neither are types the keep predicate refuses.
        if (row.type <= 1 || !keep(row.type))
            continue;
        // Each row's amount is scaled by the feat's count and negated on removal. For example, a
        // feat held twice with a Will row of data 1 adds +2, and removing it gives -2.
        qint64 value = qint64(feat->GetCount()) * row.data;
        if (remove)
            value = -value;
        switch (row.type) {
        case kFeatBonusFortitude:
        case kFeatBonusReflex:
        case kFeatBonusWill:
            // This index arithmetic relies on the Fortitude, Reflex and Will bonus types being
            // consecutive, and on the three kStatFeat saving throw statistics following in the
            // same order.
            AdjustStat(character, kStatFeatFortitude + (row.type - kFeatBonusFortitude), value);
            saves[row.type - kFeatBonusFortitude] = true;
            break;
        case kFeatBonusInitiative:
            AdjustStat(character, kStatFeatInitiative, value);
            initiative = true;
            break;
        case kFeatBonusSkill:
            if (DChosenSkill* skill = FeatSkill(character, feat, row.skill)) {
                skill->SetFeatMod(Clamp(qint64(skill->GetFeatMod()) + value));
                character->AddChangeFlag(DCharacter::kChangeSkillMods);
            }
            break;
        case kFeatBonusHitPoints: DHandBook::AdjustHitPointsForBonus(character, kStatFeatHitPoints, Clamp(value)); break;
        case kFeatBonusAbility:
            if (row.target >= 0 && row.target < kAbilityCount) {
                const auto ability = DAbilityStatType(row.target);
                // For Constitution, hit points are recomputed with the change before the new
                // ability bonus is stored.
                if (ability == kAbilityConstitution)
                    DHandBook::RecomputeAndSetHitPoints(character, 0, Clamp(value));
                DHandBook::SetCharacterAbilityStatBonus(character, ability,
                                                        Clamp(qint64(character->GetAbilityStatBonus(ability)) + value), true);
            }
            break;
        case kFeatBonusVariable: character->AdjustVariable(row.target, Clamp(value)); break;
        default: break;
        }
    }
    // Each touched save, and initiative, is recomputed once after every row has been applied, not
    // once per row.
    if (saves[0])
        DHandBook::ComputeAndSetSavingThrows(character, kSaveFortitude);
    if (saves[1])
        DHandBook::ComputeAndSetSavingThrows(character, kSaveReflex);
    if (saves[2])
        DHandBook::ComputeAndSetSavingThrows(character, kSaveWill);
    if (initiative)
        DHandBook::ComputeAndSetInitiative(character);
}

// This predicate lets ClearFeatBonuses take back just the ability and variable rows, the ones it
// cannot zero through a statistic.
bool IsAbilityOrVariable(int type) { return type == kFeatBonusAbility || type == kFeatBonusVariable; }

// A feat at the first hit die and at every third.
constexpr int kHitDicePerFeat = 3;

// The racial hit dice the race's own feats already count, when they count the first feat and one
// every third die as a character's levels do: the class levels then go on from those dice, not
// from a first level of their own (a 3-HD race with two fighter levels has 5 HD: 2 feats). 0
// for a race whose first class level is the first hit die.
int RacialDiceCounted(DCharacter* character)
{
    DRace* race = character->GetRace();
    if (race == nullptr || !handbook::HasRaceClass(character))
        return 0;
    DFeatPointValues values;
    DHandBook::GetFeatPointValues(race, values);
    // Only a race row giving at least one base feat, counting total hit dice and granting one feat
    // every third die qualifies. Any other race returns 0 and uses the plain per-level count.
    if (values.base < 1 || values.hitDicePerFeat != kHitDicePerFeat || values.countTotalHitDice == 0)
        return 0;
    // Dice that gave way to class levels (no level of the racial class) count none.
    const DCharacterClass* raceClass = character->GetClassPointer(character->GetRaceClassGuid(true));
    if (raceClass == nullptr || raceClass->GetLevel() <= 0.0f)
        return 0;
    // The result is the larger of the race's own hit dice and its racial class level. A 3-HD race
    // whose racial class has reached level 5 counts 5 dice.
    return std::max(DTruncate(race->GetHitDieCount()), DTruncate(raceClass->GetLevel()));
}

// Sets the class feat points and epic class feat points. With counted racial dice, class levels
// earn the feats that fall between those dice and the total. For example, 3 dice plus 4 levels
// gives 7 / 3 - 3 / 3 = 1 class feat. Without them, levels earn one feat at the first and one
// every third: 6 levels give 6 / 3 + 1 = 3. Race extras are added in both cases.
void ComputeBaseFeatPoints(DCharacter* character)
{
    const int levels = character->GetNonRaceCharacterLevel();
    const int capped = std::min(levels, kEpicLevel);
    const int dice = RacialDiceCounted(character);
    if (levels > 0 && dice > 0) {
        const DRace* race = character->GetRace();
        const qint64 perLevel = race->GetExtraFeatPointsPerLevel();
        const qint64 total = qint64(dice) + levels;
        const qint64 cappedTotal = std::min<qint64>(total, kEpicLevel);
        const qint64 cappedDice = std::min(dice, kEpicLevel);
        // The first-level extra is added even though racial dice already count the first feat.
        character->SetCharacterStat(kStatClassFeatPoints, Clamp(cappedTotal / kHitDicePerFeat - cappedDice / kHitDicePerFeat +
                                                                race->GetExtraFeatPointsFirstLevel() + capped * perLevel));
        // The epic points are the thirds the uncapped total has beyond the capped total, less the
        // same difference for the dice alone. That way, epic dice the race brought are not paid
        // twice.
        character->SetCharacterStat(kStatEpicClassFeatPoints, Clamp((total / kHitDicePerFeat - cappedTotal / kHitDicePerFeat) -
                                                                    (dice / kHitDicePerFeat - cappedDice / kHitDicePerFeat)));
    } else if (levels > 0) {
        const DRace* race = character->GetRace();
        const qint64 first = race != nullptr ? race->GetExtraFeatPointsFirstLevel() : 0;
        const qint64 perLevel = race != nullptr ? race->GetExtraFeatPointsPerLevel() : 0;
        character->SetCharacterStat(kStatClassFeatPoints, Clamp(capped / 3 + 1 + first + capped * perLevel));
        // A level count at or below kEpicLevel gives 0 epic class feat points here.
        character->SetCharacterStat(kStatEpicClassFeatPoints, levels / 3 - capped / 3);
    } else {
        character->SetCharacterStat(kStatClassFeatPoints, 0);
        character->SetCharacterStat(kStatEpicClassFeatPoints, 0);
    }
}

using handbook::HasRaceClass;

int ComputeRaceFeatPointsOnly(DCharacter* character)
{
    DRace* race = character->GetRace();
    // A creature without an Intelligence score (a zombie, a vermin) has no feats of its own.
    if (race == nullptr || !HasRaceClass(character) || character->IsNullAbility(kAbilityIntelligence)) {
        character->SetCharacterStat(kStatRaceFeatPoints, 0);
        character->SetCharacterStat(kStatEpicRaceFeatPoints, 0);
        return 0;
    }
    // A racial die that gave way to the first class level (an elan's) brings no feat of its own:
    // that level's feat is the first.
    const DCharacterClass* raceClass = character->GetClassPointer(character->GetRaceClassGuid(true));
    if (race->GetHitDieCount() <= 1.0f && (raceClass == nullptr || raceClass->GetLevel() <= 0.0f)) {
        character->SetCharacterStat(kStatRaceFeatPoints, 0);
        character->SetCharacterStat(kStatEpicRaceFeatPoints, 0);
        return 0;
    }
    DFeatPointValues values;
    DHandBook::GetFeatPointValues(race, values);
    qint64 feats = 0;
    qint64 epic = 0;
    const int perFeat = values.hitDicePerFeat;
    if (perFeat > 0) {
        const double hitDice = race->GetHitDieCount();
        // When total hit dice count, feats are the truncated dice over hitDicePerFeat up to
        // kEpicLevel, and the rest are epic. For example, 4 dice at one feat per 3 gives 1 feat.
        if (values.countTotalHitDice != 0) {
            feats = DTruncate(std::min(hitDice, double(kEpicLevel)) / perFeat);
            epic = DTruncate(hitDice / perFeat) - feats;
        } else {
            // Otherwise at least one die counts, less the size's extra hit die modifier. For
            // example, 4 dice with a modifier of 1 and one feat per 3 give (4 - 1) / 3 = 1 feat.
            const qint64 dice = std::max(1, DTruncate(hitDice));
            const DSizeInfo* size = character->GetSizeInfo();
            const qint64 extra = size != nullptr ? size->GetExtraHitDieMod() : 0;
            feats = std::max<qint64>(0, std::min<qint64>(dice, kEpicLevel) - extra) / perFeat;
            if (dice > kEpicLevel)
                epic = std::max<qint64>(0, dice - extra) / perFeat - feats;
        }
    }
    feats += values.base;
    // The race's Intelligence flag adds the Intelligence modifier, floored at 0, so a low score
    // never takes feats away.
    if (values.intelligenceBonus != 0)
        feats += std::max(0, DHandBook::GetAbilityModifier(character->GetAbilityStatNoEquipBonus(kAbilityIntelligence, true)));
    character->SetCharacterStat(kStatRaceFeatPoints, Clamp(feats));
    character->SetCharacterStat(kStatEpicRaceFeatPoints, Clamp(epic));
    return Clamp(feats + epic);
}

// Reads the bonus-feat features a class has up to its level; a failure counts nothing
// more and is not shown.
void ReadBonusFeatFeatures(const QUuid& classGuid, int level, qint64& bonus, qint64& epic)
{
    // Adds to bonus and epic without resetting them; the caller has already filled them.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    const QString features = handbook::TableName(kTableInfoClassFeatures);
    const QString info = handbook::TableName(kTableInfoFeatures);
    const QString classes = handbook::TableName(kTableInfoClass);
    const QString sql = QStringLiteral("SELECT %1.[Level],%1.[Data],%3.MaxLevel \nFROM %1,%2,%3 \n"
                                       "WHERE (%3.[Guid]=%1.[ClassId]) AND (%1.[ClassId]=?) AND "
                                       "(%1.[FeatureId]=%2.[Guid]) AND (%2.[Type]=?) AND (%1.[Level]<=?)")
                            .arg(features, info, classes);
    try {
        // Asked for every class whenever feat points are worked out: the statement is kept.
        odbc::KeptStatement statement(connection, sql);
        statement->setGUID(1, classGuid);
        statement->setInt(2, DFeatureInfo::kFeatureBonusFeats);
        statement->setInt(3, level);
        odbc::ResultSet* rows = statement->executeQuery();
        while (rows->next()) {
            const int rowLevel = DRecordRow::Int(rows, 1);
            const int data = DRecordRow::Int(rows, 2);
            const int maxLevel = DRecordRow::Int(rows, 3);
            // A feature past the class's maximum level, with that maximum capped at kEpicLevel,
            // counts as epic. For example, a feature row at level kEpicLevel + 2 with data 1 adds
            // 1 to epic.
            const int cap = maxLevel < kEpicLevel + 1 ? maxLevel : kEpicLevel;
            if (rowLevel > cap)
                epic += data;
            else
                bonus += data;
        }
    } catch (const std::exception&) {
    }
}

// Stores one class's bonus feat and epic bonus feat points and returns their sum. A level of 0
// stores zero for both. Otherwise the class's base points are added, one point every
// GetLevelsForBonusFeatPoint levels up to kEpicLevel, then the bonus-feat feature rows and picked
// features. For example, base 1 with a point every 2 levels at level 6 gives 1 + 3 = 4 before
// features.
int ComputeBonusFeats(DCharacter* character, DCharacterClass* characterClass)
{
    const DClassInfo* info = Class::getInfo(characterClass->GetClassGuid());
    if (info == nullptr)
        return 0;
    const int level = DTruncate(characterClass->GetLevel());
    qint64 bonus = 0;
    qint64 epic = 0;
    if (level > 0) {
        bonus = info->GetBonusFeatPoints();
        if (info->GetLevelsForBonusFeatPoint() > 0)
            bonus += std::min(level, kEpicLevel) / info->GetLevelsForBonusFeatPoint();
        ReadBonusFeatFeatures(characterClass->GetClassGuid(), level, bonus, epic);
        bonus +=
            character->CountFeaturesOfType(DFeatureInfo::kFeatureBonusFeats, kFeaturesPicked, characterClass->GetClassGuid());
    }
    characterClass->SetBonusFeatPoints(Clamp(bonus));
    characterClass->SetEpicBonusFeatPoints(Clamp(epic));
    return Clamp(bonus + epic);
}

} // namespace

// ---- Feat points ----

void DHandBook::GetFeatPointValues(DRace* race, DFeatPointValues& values)
{
    // The values are reset first, so a null race or a missing class row leaves the defaults. The
    // columns are read by position in the SELECT's order.
    values = DFeatPointValues();
    if (race == nullptr)
        return;
    handbook::FirstRow(
        QStringLiteral("SELECT BFPBase, BFPIntBonus, BFPPerHD, BFPIsTotalHD FROM %1 WHERE (Guid=?)")
            .arg(handbook::TableName(kTableInfoClass)),
        [&](odbc::PreparedStatement& statement) { statement.setGUID(1, race->GetRaceClassGuid()); },
        [&](odbc::ResultSet* row) {
            values.base = DRecordRow::Int(row, 1);
            values.intelligenceBonus = DRecordRow::Int(row, 2);
            values.hitDicePerFeat = DRecordRow::Int(row, 3);
            values.countTotalHitDice = DRecordRow::Int(row, 4);
        });
}

void DHandBook::ComputeAndSetFeatPoints(DCharacter* character, bool initial)
{
    if (character == nullptr)
        return;
    // The order matters: the class, race and advanced statistics must be set before
    // UpdateTotalFeatPoints sums them. Race points are recomputed only when initial is set;
    // otherwise the stored race statistic is summed as it stands.
    ComputeBaseFeatPoints(character);
    if (initial)
        ComputeAndSetRaceFeatPoints(character);
    character->SetCharacterStat(kStatAdvanceFeatPoints, ComputeRaceAdvancedFeatPoints(character));
    // kStatFeatureFeatPoints is summed here but not computed in this method.
    UpdateTotalFeatPoints(character);
    const DRace* race = character->GetRace();
    const QUuid raceClass = race != nullptr ? race->GetRaceClassGuid() : QUuid();
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* characterClass = character->GetClassAtPosition(i);
        // Each class's bonus feat pool is set after the total, which does not include these pools.
        // The race's own class is skipped.
        if (characterClass != nullptr && characterClass->GetClassGuid() != raceClass)
            ComputeBonusFeats(character, characterClass);
    }
    character->AddChangeFlag(DCharacter::kChangeFeats);
}

void DHandBook::ComputeAndSetRaceFeatPoints(DCharacter* character)
{
    if (character == nullptr)
        return;
    ComputeRaceFeatPointsOnly(character);
    UpdateTotalFeatPoints(character);
}

int DHandBook::ComputeRaceAdvancedFeatPoints(DCharacter* character)
{
    if (character == nullptr || character->GetRace() == nullptr || !HasRaceClass(character))
        return 0;
    DFeatPointValues values;
    GetFeatPointValues(character->GetRace(), values);
    const int perFeat = values.hitDicePerFeat;
    if (perFeat <= 0)
        return 0;
    const DCharacterClass* raceClass = character->GetClassPointer(character->GetRaceClassGuid(true));
    const double levels = raceClass != nullptr ? raceClass->GetLevel() : 0.0;
    const int hitDice = DTruncate(character->GetRace()->GetHitDieCount());
    if (values.countTotalHitDice != 0)
        return Clamp(qint64(DTruncate(levels / perFeat)) - hitDice / perFeat);
    return DTruncate((levels - hitDice) / perFeat);
}

void DHandBook::ComputeAndSetAdvancedFeatPoints(DCharacter* character)
{
    if (character == nullptr)
        return;
    character->SetCharacterStat(kStatAdvanceFeatPoints, ComputeRaceAdvancedFeatPoints(character));
    UpdateTotalFeatPoints(character);
}

void DHandBook::UpdateTotalFeatPoints(DCharacter* character)
{
    if (character == nullptr)
        return;
    // The four statistics are summed in 64 bits, then clamped into int.
    character->SetCharacterStat(
        kStatFeatPoints,
        Clamp(qint64(character->GetCharacterStat(kStatClassFeatPoints)) + character->GetCharacterStat(kStatRaceFeatPoints) +
              character->GetCharacterStat(kStatAdvanceFeatPoints) + character->GetCharacterStat(kStatFeatureFeatPoints)));
}

bool DHandBook::IsFeatBonusForClass(const QUuid& feat, const QUuid& classGuid)
{
    // The row itself is never read: the result is true only when a first row exists.
    return handbook::FirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (ClassId=?) AND (FeatId=?)").arg(handbook::TableName(kTableInfoClassBonusFeats)),
        [&](odbc::PreparedStatement& statement) {
            statement.setGUID(1, classGuid);
            statement.setGUID(2, feat);
        },
        [](odbc::ResultSet*) {});
}

// ---- Feat bonuses ----

void DHandBook::HandleFeatBonuses(DCharacter* character, DChosenFeat* feat, bool remove)
{
    if (character == nullptr || feat == nullptr)
        return;
    const QUuid guid = feat->GetFeatGuid();
    // Three feats have effects beyond their bonus rows. Every feat's rows are then applied or
    // taken back below.
    if (guid == kFeatKeenStrike) {
        HandleKeenStrike(character, remove);
    } else if (guid == kFeatImprovedSpellCapacity) {
        if (DCharacterClass* characterClass = character->GetClassPointer(feat->GetTargetGuid())) {
            // Improved Spell Capacity moves one possible spell per day, at the level the feat's
            // target sub-value names, for its target class. That caster is then recomputed.
            characterClass->AdjustPossiblePerDay(feat->GetTargetSubLong(), remove ? -1 : 1);
            ComputeAndSetSpellsPerDayForCaster(character, characterClass, true);
        }
    } else if (guid == kFeatSpellCastingProdigy) {
        character->AddChangeFlag(DCharacter::kChangeSpellCasting);
        ComputeAndSetSpellsPerDay(character);
        ComputeAndSetSpellData(character);
    }
    ApplyFeatRows(character, feat, remove, [](int) { return true; });
}

void DHandBook::ClearFeatBonuses(DCharacter* character)
{
    if (character == nullptr)
        return;
    // Ability and variable bonuses have no part statistic of their own: the held feats'
    // are taken back one by one, so a later re-application does not stack them.
    {
        // This runs before the statistics below are zeroed, while each feat's count still gives
        // the amounts that were first applied.
        for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(character->GetFeatSet()))
            ApplyFeatRows(character, feat.get(), true, IsAbilityOrVariable);
    }
    // Saves and initiative have part statistics of their own, so zeroing them and recomputing
    // removes every feat's share at once.
    for (int save = 0; save < kSaveTypeCount; ++save)
        character->SetCharacterStat(kStatFeatFortitude + save, 0);
    ComputeAndSetAllSavingThrows(character);
    character->SetCharacterStat(kStatFeatInitiative, 0);
    ComputeAndSetInitiative(character);
    ClearHitPointsFeatBonus(character);
    ClearSkillFeatMods(character);
}

void DHandBook::ComputeAndSetFeatBonuses(DCharacter* character)
{
    if (character == nullptr)
        return;
    // Only the rows are applied again after clearing. Keen Strike's item and the spell capacity
    // changes are not redone here.
    ClearFeatBonuses(character);
    // The effects of their own (items, spells per day) are not cleared above, so only the
    // rows are given again.
    for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(character->GetFeatSet()))
        ApplyFeatRows(character, feat.get(), false, [](int) { return true; });
}

// ---- Buying and selling feats ----

DChosenFeat* DHandBook::AddFeat(DCharRaceBase* owner, bool isCharacter, FCShared<DChosenFeat> given)
{
    DChosenFeat* feat = given.get();
    if (owner == nullptr || feat == nullptr)
        return nullptr;
    // Feats are matched by value, not by pointer. An equal held feat gets its count raised by one,
    // and the given feat is not added.
    DChosenFeat* held = owner->GetFeatPointer(*feat);
    if (held != nullptr)
        held->SetCount(Clamp(qint64(held->GetCount()) + 1));
    else
        owner->AddFeat(feat);
    auto* character = isCharacter ? dynamic_cast<DCharacter*>(owner) : nullptr;
    if (character != nullptr) {
        // Payment and bonuses use the given feat's flags and count. For an increment, that count's
        // share is added on top of what the held feat already gave.
        PayFeat(character, feat, 1);
        HandleFeatBonuses(character, feat, false);
        character->AddChangeFlag(DCharacter::kChangeFeats);
        character->HandleHasChanged();
    }
    // This is null when the feat was newly added, and the held feat when its count rose.
    return held;
}

bool DHandBook::RemoveSingleFeat(DCharRaceBase* owner, bool isCharacter, DChosenFeat* feat)
{
    if (owner == nullptr || feat == nullptr)
        return false;
    // A feat the set does not hold has nothing to give back.
    DChosenFeat* held = owner->GetFeatPointer(*feat);
    if (held == nullptr)
        return false;
    // The held feat is retained so it stays valid after RemoveFeat drops it from the set, since it
    // is still used below.
    const FCRef<DChosenFeat> hold = FCRetain(held);
    const int oldCount = held->GetCount();
    const int newCount = oldCount - 1;
    const bool left = newCount <= 0;
    if (left)
        owner->RemoveFeat(held);
    auto* character = isCharacter ? dynamic_cast<DCharacter*>(owner) : nullptr;
    if (character != nullptr) {
        PayFeat(character, held, -1);
        // Bonuses are taken back at the old count, then applied again at the new one. For example,
        // a count of 3 with a +1 Will row gives -3 then +2, a net -1. A feat that left the set is
        // not applied again.
        HandleFeatBonuses(character, held, true);
        held->SetCount(newCount);
        if (!left)
            HandleFeatBonuses(character, held, false);
        character->AddChangeFlag(DCharacter::kChangeFeats);
        character->HandleHasChanged();
    } else {
        // An owner that is no character keeps no pools or bonuses, so only the count changes.
        held->SetCount(newCount);
    }
    // The result is true only when the feat left the owner's set.
    return left;
}

void DHandBook::RemoveFeat(DCharRaceBase* owner, bool isCharacter, DChosenFeat* feat)
{
    if (owner == nullptr || feat == nullptr)
        return;
    DChosenFeat* held = owner->GetFeatPointer(*feat);
    if (held == nullptr)
        return;
    const FCRef<DChosenFeat> hold = FCRetain(held);
    auto* character = isCharacter ? dynamic_cast<DCharacter*>(owner) : nullptr;
    if (character != nullptr) {
        // Given back to the pool it was paid from, epic feats included.
        PayFeat(character, held, -held->GetCount());
        HandleFeatBonuses(character, held, true);
    }
    owner->RemoveFeat(held);
    if (character != nullptr) {
        character->AddChangeFlag(DCharacter::kChangeFeats);
        character->HandleHasChanged();
    }
}

void DHandBook::RemoveAllFeats(DCharRaceBase* owner, bool isCharacter)
{
    if (owner == nullptr)
        return;
    auto* character = isCharacter ? dynamic_cast<DCharacter*>(owner) : nullptr;
    if (character == nullptr) {
        owner->RemoveAllFeats();
        return;
    }
    // The spent counters are zeroed outright instead of paying back feat by feat. This includes
    // the amounts spent on locked feats that stay.
    character->SetCharacterStat(kStatFeatsTaken, 0);
    character->SetCharacterStat(kStatEpicFeatsTaken, 0);
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (DCharacterClass* characterClass = character->GetClassAtPosition(i)) {
            characterClass->SetSpentBonusFeatPoints(0);
            characterClass->SetSpentEpicBonusFeatPoints(0);
        }
    // Every bonus of a feat that goes is taken back; the locked feats keep theirs.
    for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(character->GetFeatSet())) {
        // Locked feats keep both their place and their bonuses.
        if (feat->HasFeatFlag(DChosenFeat::kFlagLocked))
            continue;
        HandleFeatBonuses(character, feat.get(), true);
        character->RemoveFeat(feat.get());
    }
    character->AddChangeFlag(DCharacter::kChangeFeats);
    character->HandleHasChanged();
}

// ---- Languages ----

void DHandBook::ComputeAndSetLanguagePoints(DCharacter* character)
{
    if (character == nullptr)
        return;
    // Language points are the Intelligence modifier without equipment bonuses, floored at 0.
    character->SetCharacterStat(
        kStatIntelligenceLanguagePoints,
        std::max(0, GetAbilityModifier(character->GetAbilityStatNoEquipBonus(kAbilityIntelligence, true))));
}

void DHandBook::AddLanguage(DCharacter* character, FCShared<DChosenLanguage> given, bool speakLanguage)
{
    DChosenLanguage* language = given.get();
    if (character == nullptr || language == nullptr)
        return;
    // The map keeps one entry per language: a second purchase would pay for nothing.
    if (character->GetLanguagePointer(language->GetLanguageGuid()) != nullptr)
        return;
    if (speakLanguage) {
        // The flag records which pool paid, so RemoveLanguage refunds the same one.
        language->AddLanguageFlag(kLanguageSpeakLanguage);
        AdjustStat(character, kStatSpeakLanguagesBought, 1);
    } else {
        AdjustStat(character, kStatLanguagesBought, 1);
    }
    character->AddLanguage(language);
}

bool DHandBook::RemoveLanguage(DCharacter* character, const QUuid& language)
{
    if (character == nullptr)
        return false;
    DChosenLanguage* held = character->GetLanguagePointer(language);
    if (held == nullptr)
        return false;
    // The flag is read before removal, since the held entry may not outlive RemoveLanguage.
    const bool speak = held->HasLanguageFlag(kLanguageSpeakLanguage);
    character->RemoveLanguage(language);
    AdjustStat(character, speak ? kStatSpeakLanguagesBought : kStatLanguagesBought, -1);
    // The result is true only when a Speak Language purchase was removed. It is false when the
    // language was bought normally or was not held.
    return speak;
}
