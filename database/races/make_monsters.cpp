// Writes the bundled bestiary: make-monsters <monsters.json> <installation folder> <rules database> <stamp>.
// Each race of the description becomes Core/Races/Fauna Register/<file>.rac through the race model,
// then each monster Core/Monsters/Fauna Register/<file>.mon through the character model and the
// rules engine: a monster (info flag 1) of its race, with the class levels the description gives.
// The stamp is written last, so that an interrupted run is repeated.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenItem.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "System/DOptions.h"
#include "System/FCObject.h"
#include "System/FCReport.h"
#include "core/records/DArmorClassBonus.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTargetData.h"
#include "core/rules/DHandBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The source set whose documents live in the "Fauna Register" folders.
const QUuid kSetFauna = QUuid::fromString(QStringLiteral("{5b0e8f4a-3c2d-4e71-9a86-0f2c7d41b3e5}"));
const QString kFolder = QStringLiteral("Fauna Register");

QUuid Guid(const QJsonValue& value) { return value.isString() ? QUuid::fromString(value.toString()) : QUuid(); }

QString Key(const char* key) { return QString::fromLatin1(key); }

bool Check(bool condition, const QString& name, const char* what)
{
    if (!condition)
        std::fprintf(stderr, "make-monsters: %s: %s\n", qPrintable(name), what);
    return condition;
}

// A file name the object manager finds again: no folder, no dot (the name ends at the first dot).
bool PlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

// A feat of the description: its GUID, or [GUID, count, target, sub-target kind] (1 a weapon, 0 a
// natural attack) for a feat taken several times or aimed at a weapon.
DChosenFeat* MakeFeat(const QJsonValue& value, const QUuid& classGuid)
{
    if (!value.isArray())
        return new DChosenFeat(Guid(value), QUuid(), QUuid(), classGuid);
    const QJsonArray parts = value.toArray();
    const QUuid target = Guid(parts.at(2));
    auto* feat = new DChosenFeat(Guid(parts.at(0)), target,
                                 target.isNull() ? QUuid() : DCharRaceBase::MakeTargetGuid(parts.at(3).toInt()), classGuid);
    feat->SetCount(qMax(1, parts.at(1).toInt()));
    if (parts.size() > 4 && parts.at(4).toInt() != 0)
        feat->AddFeatFlag(DChosenFeat::kFlagBonus);
    return feat;
}

bool Fill(DRace& race, const QJsonObject& d)
{
    const QString name = d.value(Key("file")).toString();
    const QJsonArray abilities = d.value(Key("abilities")).toArray();
    const QJsonArray none = d.value(Key("noAbilities")).toArray();
    const QJsonArray goodSaves = d.value(Key("goodSaves")).toArray();
    const QJsonArray treasure = d.value(Key("treasure")).toArray();
    const QJsonArray sizeStats = d.value(Key("sizeStats")).toArray();
    const QUuid raceClass = Guid(d.value(Key("raceClass")));
    if (!Check(PlainName(name), name, "a file name without folder or dot") ||
        !Check(abilities.size() == kAbilityCount && none.size() == kAbilityCount && goodSaves.size() == DRace::kSaveCount, name,
               "six abilities and three saves") ||
        !Check(treasure.size() == kRaceTreasureCount && sizeStats.size() == kRaceSizeStatCount, name,
               "three treasure kinds and three size values") ||
        !Check(!raceClass.isNull(), name, "a race class"))
        return false;

    race.SetRaceName(FCString(name));
    race.SetSizeId(d.value(Key("size")).toInt());
    race.SetRaceClassGuid(raceClass);
    for (const QJsonValue& subType : d.value(Key("subTypes")).toArray())
        race.AddSubType(subType.toInt());
    race.SetRaceCategoryId(d.value(Key("category")).toInt());
    race.SetHitDieCount(float(d.value(Key("hitDice")).toDouble()));
    race.SetChallengeRating(float(d.value(Key("challengeRating")).toDouble()));
    for (int i = 0; i < kAbilityCount; ++i) {
        race.SetNoAbility(i, none.at(i).toBool());
        race.SetAbility(i, abilities.at(i).toInt());
    }
    const QJsonArray saveBonuses = d.value(Key("saveBonuses")).toArray();
    for (int i = 0; i < DRace::kSaveCount; ++i) {
        race.SetHasGoodSaves(i, goodSaves.at(i).toBool());
        race.SetSaveBonus(i, saveBonuses.at(i).toInt());
    }
    race.SetBaseSkillPoints(d.value(Key("baseSkillPoints")).toInt());
    for (const QJsonValue& value : d.value(Key("armorClass")).toArray()) {
        auto* bonus =
            new DArmorClassBonus(value.toObject().value(Key("type")).toInt(), value.toObject().value(Key("value")).toInt());
        race.AddArmorClassBonus(bonus);
        bonus->Release();
    }

    for (const QJsonValue& value : d.value(Key("speeds")).toArray()) {
        auto* speed = new DChosenSpeed;
        speed->SetSpeedId(value.toObject().value(Key("id")).toInt());
        speed->SetSpeedValue(value.toObject().value(Key("feet")).toInt());
        speed->SetSpeedModId(value.toObject().value(Key("maneuver")).toInt());
        race.AddSpeed(speed);
        speed->Release();
    }

    // The full attack is the race's one offense group.
    int attackId = 0;
    for (const QJsonValue& value : d.value(Key("attacks")).toArray()) {
        const QJsonObject a = value.toObject();
        const QUuid kind = Guid(a.value(Key("kind")));
        if (!Check(!kind.isNull(), name, "an attack kind"))
            return false;
        auto* attack = new DAttackInfo;
        attack->SetItemGuid(kind);
        attack->SetOffenseCount(a.value(Key("count")).toInt());
        attack->SetRangeType(a.value(Key("ranged")).toBool() ? 1 : 0);
        attack->SetAttackRangeIsTouch(a.value(Key("touch")).toBool());
        attack->SetAttackTotalBonus(a.value(Key("bonus")).toInt());
        attack->SetDamageDieCount(a.value(Key("dice")).toInt());
        attack->SetDamageDieId(a.value(Key("die")).toInt());
        attack->SetDamageBonus(a.value(Key("damage")).toInt());
        if (a.value(Key("strengthAndAHalf")).toBool())
            attack->AddInfoFlag(DAttackInfo::kInfoFlagStrengthAndAHalf);
        if (a.value(Key("tallReach")).toBool())
            attack->AddInfoFlag(DAttackInfo::kInfoFlagTallReach);
        if (a.contains(Key("enhancement"))) {
            attack->AddInfoFlag(DAttackInfo::kInfoFlagMagicWeapon);
            attack->SetAttackUserMod(a.value(Key("enhancement")).toInt());
        }
        attack->SetItemId(attackId);
        race.AddAttack(attack, attackId);
        attack->Release();
        race.AddOffenseToGroup(DOffenseItem::kOffenseAttack, attackId, 0, 0);
        ++attackId;
    }

    for (const QJsonValue& value : d.value(Key("specialAttacks")).toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonArray params = o.value(Key("params")).toArray();
        DSpecialAttack* attack = nullptr;
        if (o.contains(Key("casterLevel"))) {
            auto* caster = new DSpecialAttackSpellCaster;
            caster->SetCasterClassGuid(Guid(o.value(Key("casterClass"))));
            caster->SetCasterLevel(o.value(Key("casterLevel")).toInt());
            attack = caster;
        } else {
            attack = new DSpecialAttack;
        }
        attack->SetAttackId(Guid(value.toObject().value(Key("kind"))));
        for (int i = 0; i < params.size() && i < 3; ++i)
            attack->SetParam(i, params.at(i).toInt());
        race.AddSpecialAttack(attack);
        attack->Release();
    }
    for (const QJsonValue& value : d.value(Key("specialQualities")).toArray()) {
        const QJsonArray params = value.toObject().value(Key("params")).toArray();
        if (!Check(params.size() == 3, name, "three numbers of a special quality"))
            return false;
        race.AddSpecialQuality(Guid(value.toObject().value(Key("kind"))), params.at(0).toInt(), params.at(1).toInt(),
                               params.at(2).toInt());
    }
    for (const QJsonValue& value : d.value(Key("feats")).toArray()) {
        DChosenFeat* feat = MakeFeat(value, raceClass);
        race.AddFeat(feat);
        feat->Release();
    }
    // The block's skill totals, kept as ranks of the racial class above the ability modifier.
    for (const QJsonValue& value : d.value(Key("skills")).toArray()) {
        const QJsonObject s = value.toObject();
        auto* skill = new DChosenSkill(Guid(s.value(Key("skill"))), Guid(s.value(Key("sub"))));
        skill->SetRanks(raceClass, 0, float(qMax(0, s.value(Key("ranks")).toInt())));
        // The racial bonus every creature of the race has, a character played of it too.
        skill->SetRaceMod(s.value(Key("bonus")).toInt());
        race.AddSkill(skill);
        skill->Release();
    }

    for (int i = 0; i < kRaceTreasureCount; ++i) {
        const QJsonArray kind = treasure.at(i).toArray();
        race.SetTreasureType(i, kind.at(0).toInt());
        race.SetTreasureData(i, kind.at(1).toInt());
    }
    race.SetAlignmentModId(d.value(Key("alignmentMod")).toInt());
    race.SetAlignmentId(d.value(Key("alignment")).toInt());
    for (const QJsonValue& value : d.value(Key("advance")).toArray()) {
        const QJsonArray row = value.toArray();
        if (!Check(row.size() == 3 && row.at(0).toInt() <= row.at(1).toInt(), name, "an advancement row"))
            return false;
        auto* advance = new DRaceAdvance(row.at(0).toInt(), row.at(1).toInt(), row.at(2).toInt());
        race.AddAdvance(advance);
        advance->Release();
    }
    race.SetLevelAdjustment(d.value(Key("levelAdjustment")).toInt());
    for (const QJsonValue& climate : d.value(Key("climates")).toArray())
        race.AddClimate(climate.toInt());
    for (int i = 0; i < kRaceSizeStatCount; ++i)
        race.SetRaceSizeStat(i, float(sizeStats.at(i).toDouble()));
    race.SetSizeDirectionId(d.value(Key("sizeDirection")).toInt());
    for (const QJsonValue& feature : d.value(Key("features")).toArray())
        race.AddRaceFeature(FCString(feature.toString()));
    race.SetPortraitName(FCString(d.value(Key("portrait")).toString()));
    // The notes, in the order of [types Race Description].
    const QJsonArray texts = d.value(Key("texts")).toArray();
    if (!Check(texts.size() == DRace::kRaceTextCount, name, "seven notes"))
        return false;
    for (int i = 0; i < DRace::kRaceTextCount; ++i)
        race.SetRaceText(i, FCString(texts.at(i).toString()));
    // Proficient with the weapons and armour of its entry.
    for (const QJsonValue& weapon : d.value(Key("weaponProfs")).toArray())
        if (!race.HasWeaponProf(Guid(weapon)))
            race.AddWeaponProf(Guid(weapon));
    race.AddRaceFlag(unsigned(d.value(Key("raceFlags")).toInt()));
    // The kinds of animal the creature may be, and the master level some kinds ask for.
    for (const QJsonValue& kind : d.value(Key("companions")).toArray())
        race.AddAllowedCompanion(kind.toInt());
    for (const QJsonValue& value : d.value(Key("companionLevels")).toArray()) {
        const QJsonArray pair = value.toArray();
        if (!Check(pair.size() == 2, name, "a companion kind and its master level"))
            return false;
        auto* restriction = new DTargetData;
        restriction->SetTargetLong(pair.at(0).toInt());
        restriction->SetTargetShort(DRace::kRestrictClassLevel);
        restriction->SetExtraData(pair.at(1).toInt());
        race.AddCompanionRestriction(restriction);
        restriction->Release();
    }
    // What a familiar grants its master: a skill or feature is named by its GUID.
    for (const QJsonValue& value : d.value(Key("familiarBonuses")).toArray()) {
        const QJsonObject b = value.toObject();
        auto* bonus = new DFamiliarBonus;
        bonus->SetBonusType(b.value(Key("kind")).toInt());
        bonus->SetBonus(b.value(Key("bonus")).toInt());
        if (b.contains(Key("target"))) {
            auto* target = new DTargetData;
            target->SetTargetGuid(Guid(b.value(Key("target"))));
            bonus->SetTargetData(target);
            target->Release();
        }
        race.AddFamiliarBonus(bonus);
        bonus->Release();
    }
    return true;
}

// Merges the companion description (file name to kinds and levels) into the races.
QJsonArray WithCompanions(const QJsonArray& races, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return races;
    const QJsonObject byFile = QJsonDocument::fromJson(file.readAll()).object().value(Key("creatures")).toObject();
    QJsonArray merged;
    for (const QJsonValue& value : races) {
        QJsonObject race = value.toObject();
        const QJsonObject extra = byFile.value(race.value(Key("file")).toString()).toObject();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            race.insert(it.key(), it.value());
        merged.append(race);
    }
    return merged;
}

bool WriteRaces(const QJsonArray& races, const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make-monsters: cannot make %s\n", qPrintable(folder));
        return false;
    }
    for (const QJsonValue& value : races) {
        DRace* race = new DRace;
        const bool filled = Fill(*race, value.toObject());
        const QString path = folder + QLatin1Char('/') + value.toObject().value(Key("file")).toString() + QStringLiteral(".rac");
        const bool saved = filled && race->SaveToFile(FCString(path));
        race->Release();
        if (!saved) {
            if (filled)
                std::fprintf(stderr, "make-monsters: cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// What the monster wears and holds it carries: the weight counts toward its load.
DChosenItem* Carried(DCharacter* monster, DChosenItem* item)
{
    if (item != nullptr)
        DHandBook::ToggleItemCarryingStatus(monster, item, true);
    return item;
}

// A weapon, armour or shield of the block, of the size given (kSizeNone: as the record is),
// masterwork, magic or of a special material as the block says; carried.
DChosenItem* AddGear(DCharacter* monster, DItemInfo* record, DMagicType kind, int size, int bonus, bool masterwork,
                     const QUuid& material)
{
    if (bonus <= 0 && !masterwork && material.isNull())
        return Carried(monster, DHandBook::AddItemWithInfoToCharacter(monster, record, 0, DSizeType(size), true, true));
    DItemInfo* resized = DHandBook::CreateSizeAdjustedItem(monster, record, DSizeType(size));
    auto* custom = new DCustomMagicItemInfo;
    custom->SetMagicType(kind);
    custom->SetMagicSubType(kMagicSubNone);
    custom->SetItemInfo(resized != nullptr ? resized : record);
    if (resized != nullptr)
        resized->Release();
    // Magic arms are masterwork.
    custom->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
    custom->SetEnhanceBonus(0, qMax(0, bonus));
    if (!material.isNull())
        custom->SetBaseMaterial(material);
    DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(monster, custom, DItem::kFlagMasterwork, kSizeNone, true, true);
    custom->Release();
    return Carried(monster, item);
}

// The block's weapons, each in the attack group of its alternative of the full attack: held in
// two hands where it cannot be held in one or where the block's damage says so.
void ArmMonster(DCharacter* monster, const QJsonArray& weapons)
{
    for (const QJsonValue& value : weapons) {
        const QJsonObject w = value.toObject();
        DWeaponInfo* record = DDatabase::GetWeaponInfo(Guid(w.value(Key("weapon"))));
        if (record == nullptr)
            continue;
        const int own = monster->GetSizeInfo() != nullptr ? monster->GetSizeInfo()->GetSizeId() : int(kSizeMedium);
        // Made for a wielder of the creature's size (or the size the block names): under the older
        // weapon sizes the item's own size grows with its wielder's.
        const int wielder = w.value(Key("size")).isNull() ? own : w.value(Key("size")).toInt();
        const int size = DDatabase::bUseRevisedWeaponSize ? wielder
                                                          : std::clamp(int(record->GetSizeType()) + wielder - int(kSizeMedium),
                                                                       int(kSizeFine), int(kSizeColossal));
        DChosenItem* item = AddGear(monster, record, kMagicCustomWeapon, size, w.value(Key("bonus")).toInt(),
                                    w.value(Key("masterwork")).toBool(), Guid(w.value(Key("material"))));
        if (item == nullptr)
            continue;
        auto* held = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
        const unsigned uses = DHandBook::GetCharacterWeaponUses(monster, held, true);
        const int group = w.value(Key("group")).toInt();
        DOffenseGroup* existing = monster->GetOffenseGroup(group);
        bool alone = true;
        for (int i = 0; existing != nullptr && i < existing->GetOffenseItemCount(); ++i)
            alone = alone && existing->GetOffenseItem(i)->GetOffenseType() != DOffenseItem::kOffenseWeapon;
        unsigned flags = DOffenseItem::kFlagOneHand;
        if ((uses & 1u) == 0 || (w.value(Key("twoHanded")).toBool() && (uses & 2u) != 0 && alone))
            flags = DOffenseItem::kFlagTwoHands;
        if (DHandBook::IsWeaponLight(monster, held))
            flags |= DOffenseItem::kFlagLight;
        // A group the race's natural attacks do not open is made after the last one.
        monster->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, item->GetItemId(), flags,
                                   qMin(group, monster->GetOffenseGroupArray().GetSize()));
        if (item->GetItemLocation() == kLocationCarried)
            DHandBook::EquipItem(monster, item, true);
    }
}

// What the block gives beyond the race, set through the rules engine after the set-up: the six
// scores (a creature with class levels has its own), the armour, shield and weapons it carries,
// the feats of its class levels and the ranks that make its skill totals.
void ApplyBlock(DCharacter* monster, const QJsonObject& d)
{
    // A block's hit points are the average of every die, the first class level's too.
    for (int i = 0; i < monster->GetHistoryCount(); ++i) {
        DCharHistory* entry = monster->GetHistoryAtPosition(i);
        if (entry == nullptr || entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice))
            continue;
        if (entry->GetRollCount() > 0) {
            entry->SetRoll(0, (entry->GetRoll(0) + 1) / 2);
            DHandBook::ComputeAndSetHitPoints(monster, false, false);
        }
        break;
    }

    const QJsonArray scores = d.value(Key("abilities")).toArray();
    for (int i = 0; i < kAbilityCount && i < scores.size(); ++i) {
        if (scores.at(i).isNull() || monster->IsNullAbility(i))
            continue;
        const int change = scores.at(i).toInt() - monster->GetAbilityStat(i);
        if (change != 0)
            DHandBook::SetCharacterAbilityStatBase(monster, DAbilityStatType(i), monster->GetAbilityStatBase(i) + change, false);
    }
    // What follows from the scores, from the kept rolls.
    DHandBook::ComputeAndSetHitPoints(monster, false, false);
    DHandBook::ComputeAndSetAllSavingThrows(monster);
    DHandBook::ComputeAndSetInitiative(monster);
    DHandBook::ComputeAndSetSkillPoints(monster);

    for (const QJsonValue& value : d.value(Key("worn")).toArray()) {
        const QJsonArray pair = value.toArray();
        const QUuid guid = Guid(pair.at(1));
        const QString table = pair.at(0).toString();
        if (table == QStringLiteral("ring") || table == QStringLiteral("wondrous")) {
            // A ring of protection or bracers of armour, worn.
            if (DItemInfo* magic = DHandBook::BuildItemInfo(table == QStringLiteral("ring") ? kItemRing : kItemWondrous, guid)) {
                if (DChosenItem* item =
                        Carried(monster, DHandBook::AddItemWithInfoToCharacter(monster, magic, 0, kSizeNone, true, true)))
                    DHandBook::EquipItem(monster, item, true);
                magic->Release();
            }
            continue;
        }
        const bool shield = table == QStringLiteral("shield");
        DItemInfo* record = shield ? static_cast<DItemInfo*>(DDatabase::GetShieldInfo(guid))
                                   : static_cast<DItemInfo*>(DDatabase::GetArmorInfo(guid));
        if (record == nullptr)
            continue;
        const int bonus = pair.at(2).toInt();
        // Made for a wearer of the creature's size: a Small creature's armour weighs half.
        const int own = monster->GetSizeInfo() != nullptr ? monster->GetSizeInfo()->GetSizeId() : int(kSizeMedium);
        if (DChosenItem* item =
                AddGear(monster, record, shield ? kMagicCustomShield : kMagicCustomArmor, own, bonus, bonus > 0, QUuid()))
            DHandBook::EquipItem(monster, item, true);
    }
    ArmMonster(monster, d.value(Key("weapons")).toArray());

    DHandBook::ComputeAndSetArmorClass(monster);

    // The ranks go to the racial class, or to the last class when the racial hit die gave way.
    QUuid rankClass = monster->GetRaceClassGuid(false);
    if (monster->GetClassPointer(rankClass) == nullptr && monster->GetLastHistory() != nullptr)
        rankClass = monster->GetLastHistory()->GetClassGuid();
    for (const QJsonValue& value : d.value(Key("blockFeats")).toArray()) {
        DChosenFeat* feat = MakeFeat(value, rankClass);
        bool had = false;
        FCPointerSet<DChosenFeat>& own = monster->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor cursor;
        own.InitializeIterator(cursor);
        DChosenFeat* taken = nullptr;
        while (!had && own.NextObject(taken, cursor))
            had = taken != nullptr && taken->GetFeatGuid() == feat->GetFeatGuid() &&
                  taken->GetTargetGuid() == feat->GetTargetGuid();
        if (!had) {
            feat->AddFeatFlag(DChosenFeat::kFlagLocked);
            monster->AddFeat(feat);
            DHandBook::HandleFeatBonuses(monster, feat, false);
        }
        feat->Release();
    }

    // A lycanthrope's base creature's dice and its animal's progress apart: the forms have the
    // block's base attack (the character's base attack variable holds the rest).
    if (d.contains(Key("baseAttack"))) {
        monster->AdjustVariable(DCharacter::kVariableBaseAttack,
                                d.value(Key("baseAttack")).toInt() - DHandBook::ComputeBaseAttack(monster));
        monster->SetCharacterStat(kStatBaseAttack, DHandBook::ComputeBaseAttack(monster));
    }
    // A lycanthrope's forms share the hit points of the block.
    if (d.contains(Key("hitPoints"))) {
        DHandBook::ComputeAndSetHitPoints(monster, false, false);
        const int shared = d.value(Key("hitPoints")).toInt() - monster->GetCharacterStat(kStatHitPoints);
        monster->SetCharacterStat(kStatUserHitPoints, monster->GetCharacterStat(kStatUserHitPoints) + shared);
        DHandBook::ComputeAndSetHitPoints(monster, false, false);
    }

    const QJsonArray skills = d.value(Key("blockSkills")).toArray();
    // Twice: the first ranks bought change the synergies of the others.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QJsonValue& value : skills) {
            const QJsonObject s = value.toObject();
            DChosenSkill* skill =
                DHandBook::AddSkill(monster, Guid(s.value(Key("skill"))), Guid(s.value(Key("sub"))), 1, 0.0f, false);
            if (skill == nullptr)
                continue;
            const float ranks = skill->GetRanks(rankClass);
            // The block's Jump counts the speed's modifier, as the sheet's total does.
            const float shown =
                skill->GetTotalBonus() + float(DHandBook::ComputeSkillSpeedModifier(monster, skill->GetSkillId()));
            const float wanted = std::max(0.0f, ranks + float(s.value(Key("total")).toInt()) - shown);
            if (wanted != ranks)
                DHandBook::SetSkillRank(monster, skill, rankClass, 1, wanted);
        }
        DHandBook::ComputeAndSetSkillSkillMods(monster, false, QUuid(), QUuid(), 0.0f, 0.0f);
    }
}

// A ranger's favoured enemies of the block, picked as the Features page picks them: a dynamic
// feature of the favoured-enemies group naming the enemy kind and holding its bonus.
void ChooseEnemies(DCharacter* monster, const QJsonArray& enemies)
{
    // The favoured enemy's feature group and type, as the picker's rows give them.
    constexpr int kEnemyFeatureGroup = 14;
    constexpr int kEnemyFeatureType = 5;
    DCharacterClass* entry = monster->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
    if (entry == nullptr)
        return;
    for (const QJsonValue& value : enemies) {
        const QJsonObject pick = value.toObject();
        const FCRef<DChosenDynamicFeature> enemy(new DChosenDynamicFeature(kFeatureFavoredEnemies));
        enemy->SetFeatureGuid(kFeatureFavoredEnemy);
        enemy->SetFeatureGroup(kEnemyFeatureGroup);
        enemy->SetFeatureType(kEnemyFeatureType);
        enemy->SetFeatureData(pick.value(Key("kind")).toInt());
        enemy->SetFeatureData2(pick.value(Key("bonus")).toInt());
        enemy->SetClassGuid(entry->GetClassGuid());
        DHandBook::AddChosenFeature(monster, entry, enemy);
    }
}

bool WriteMonster(const QJsonObject& d, const QString& folder)
{
    const QString name = d.value(Key("file")).toString();
    const QString raceName = d.value(Key("race")).toString();
    if (!Check(PlainName(name), name, "a file name without folder or dot"))
        return false;
    const QUuid set = d.value(Key("raceFolder")).toString().isEmpty() ? kSetCore : kSetFauna;
    DFileObject* race = DObjectManager::FindObject(kObjectSetRaces, FCString(raceName), set);
    if (!Check(race != nullptr, name, "its race document is not in the installation folder"))
        return false;
    auto* monster = new DCharacter;
    monster->AddInfoFlag(1);
    monster->SetCharacterName(FCString(name));
    DHandBook::SetupCharacterWithRace(monster, race);
    bool ok = Check(monster->GetRace() != nullptr, name, "its race does not load");
    // An advanced base creature: more racial dice than its race's.
    if (ok && d.contains(Key("racialDice")) && monster->GetHistoryAtPosition(0) != nullptr)
        monster->GetHistoryAtPosition(0)->SetLevel(float(d.value(Key("racialDice")).toDouble()));
    for (const QJsonValue& value : d.value(Key("classes")).toArray()) {
        const QUuid classGuid = Guid(value.toObject().value(Key("class")));
        ok = ok && Check(!classGuid.isNull(), name, "a class");
        if (ok)
            monster->AddHistory(classGuid, float(value.toObject().value(Key("level")).toInt()));
    }
    if (ok) {
        DHandBook::CharacterSetup(monster, true);
        // A cleric's domains, which give him his domain spells.
        for (const QJsonValue& domain : d.value(Key("domains")).toArray())
            DHandBook::AddCharacterDomain(monster, Guid(domain));
        ChooseEnemies(monster, d.value(Key("favoredEnemies")).toArray());
        ApplyBlock(monster, d);
        // A block that names no feats and skills (a true dragon's) takes those of its hit dice.
        if (d.value(Key("takeOpen")).toBool())
            DHandBook::TakeOpenFeatsAndSkills(monster);
        // A creature with class levels keeps the rating its block gives it.
        if (d.contains(Key("challengeRating"))) {
            const double steps = std::round(d.value(Key("challengeRating")).toDouble() - double(monster->GetChallengeRating()));
            if (steps != 0.0)
                monster->AdjustVariable(DCharacter::kVariableChallengeRating, int(steps));
        }
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".mon");
        ok = Check(monster->SaveToFile(FCString(path)), name, "cannot write the monster document");
    }
    monster->Release();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: make-monsters <monsters.json> <installation folder> <rules database> <stamp>\n");
        return 2;
    }
    QCoreApplication application(argc, argv);
    FCClassInfo::InitializeClasses();
    int warnings = 0;
    FCReport::SetHook([&warnings](const FCReport::Message& message) {
        ++warnings;
        std::fprintf(stderr, "make-monsters: %s: %s\n", qPrintable(message.title), qPrintable(message.text));
        return message.defaultButton;
    });

    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make-monsters: cannot read %s\n", argv[1]);
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    if (document.isNull()) {
        std::fprintf(stderr, "make-monsters: %s: %s\n", argv[1], qPrintable(error.errorString()));
        return 1;
    }
    const QString app = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    // companions.json beside the description says which creatures may be familiars, mounts
    // and companions.
    const QJsonArray races = WithCompanions(document.object().value(Key("races")).toArray(),
                                            QFileInfo(input.fileName()).dir().filePath(QStringLiteral("companions.json")));
    const QJsonArray monsters = document.object().value(Key("monsters")).toArray();
    QFile::remove(QString::fromLocal8Bit(argv[4]));
    // Documents of an earlier description that it no longer names go with the folders.
    const QString raceFolder = app + QStringLiteral("/Core/Races/") + kFolder;
    const QString monsterFolder = app + QStringLiteral("/Core/Monsters/") + kFolder;
    for (const auto& [folder, pattern] :
         {std::pair{raceFolder, QStringLiteral("*.rac")}, std::pair{monsterFolder, QStringLiteral("*.mon")}}) {
        QDir dir(folder);
        for (const QString& file : dir.entryList({pattern}, QDir::Files))
            dir.remove(file);
    }
    if (!WriteRaces(races, raceFolder) || !QDir().mkpath(monsterFolder))
        return 1;

    // The rules engine reads the database; a copy keeps the build's file as it was built.
    QTemporaryDir scratch;
    const QString database = scratch.filePath(QStringLiteral("rules.sqlite"));
    if (!scratch.isValid() || !QFile::copy(QString::fromLocal8Bit(argv[3]), database) ||
        !DDatabase::StartUp(FCString(database), nullptr)) {
        std::fprintf(stderr, "make-monsters: cannot open the rules database %s\n", argv[3]);
        return 1;
    }
    DOptions::SetAppPath(FCString(app));
    DObjectManager::StartUp(nullptr);
    int written = 0;
    for (const QJsonValue& value : monsters) {
        if (!WriteMonster(value.toObject(), monsterFolder))
            break;
        ++written;
    }
    DObjectManager::ShutDown();
    DDatabase::ShutDown();
    if (written != monsters.size() || warnings > 0) {
        std::fprintf(stderr, "make-monsters: %d of %d monsters written, %d warnings\n", written, int(monsters.size()), warnings);
        return 1;
    }
    QFile stamp(QString::fromLocal8Bit(argv[4]));
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(QByteArray::number(written) + '\n') < 0) {
        std::fprintf(stderr, "make-monsters: cannot write %s\n", argv[4]);
        return 1;
    }
    std::printf("make-monsters: %d races and %d monsters in %s\n", int(races.size()), written, qPrintable(app));
    return 0;
}
