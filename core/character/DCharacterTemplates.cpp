#include "core/character/DCharacter.h"

#include "core/character/DCharHistory.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/Class.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Effect types the character's queries read.
constexpr int kEffectCreatureType = 5;
constexpr int kEffectNullAbility = 15;
constexpr int kEffectBonusFeat = 17;
// The kind of "[info Race Special Attack]" that holds spell-like abilities.
constexpr int kAttackSpells = 1;

QUuid NumberGuid(int value) { return QUuid(uint(value), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

// Hit dice kept in an int, in hundredths of a die.
constexpr double kHundredths = 100.0;

} // namespace

QUuid DCharacter::GetRaceClassGuid(bool withTemplates) const
{
    QUuid raceClass = mRaceClassGuid;
    if (!withTemplates)
        return raceClass;
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == kEffectCreatureType)
            raceClass = effect->GetDataGuid2();
    }
    return raceClass;
}

bool DCharacter::IsNullAbility(int ability) const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == kEffectNullAbility &&
            effect->GetData2() == ability)
            return true;
    }
    return mRace != nullptr && mRace->GetNoAbility(ability);
}

DChosenFeat* DCharacter::TemplateFeat(const QUuid& feat, const QUuid& classGuid)
{
    bool granted = false;
    for (int i = 0; i < mTemplateEffects.GetSize() && !granted; ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        granted = effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == kEffectBonusFeat &&
                  effect->GetDataGuid1() == feat && (classGuid.isNull() || effect->GetDataGuid2() == classGuid);
    }
    if (!granted)
        return nullptr;
    // One chosen feat stands for every effect that grants the feat for that class; the
    // character keeps it until it is cleared or destroyed.
    for (int i = 0; i < mTemplateFeats.GetSize(); ++i) {
        DChosenFeat* chosen = mTemplateFeats.GetAt(i);
        if (chosen != nullptr && chosen->GetFeatGuid() == feat && chosen->GetClassGuid() == classGuid)
            return chosen;
    }
    const FCRef<DChosenFeat> chosen(new DChosenFeat(feat, QUuid(), QUuid(), classGuid));
    mTemplateFeats.Add(chosen.get());
    return FCHeldElsewhere(chosen);
}

void DCharacter::UpdateTemplateEffects(const QUuid& templateGuid)
{
    // An effect that changes the Constitution recomputes the hit points, which tells of the
    // change before the effect counts as applied: bringing the effects up to date again from
    // there would apply it once more, without end.
    if (mUpdatingTemplateEffects)
        return;
    const QScopedValueRollback<bool> updating(mUpdatingTemplateEffects, true);
    const auto ours = [&](const DTemplateEffect* effect) {
        return effect != nullptr && (templateGuid.isNull() || effect->GetTemplateGuid() == templateGuid);
    };
    // What no longer holds goes first, so that the row of the next step (a spell resistance one
    // higher) finds the one it follows gone.
    for (int i = mTemplateEffects.GetSize() - 1; i >= 0; --i) {
        DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (ours(effect) && effect->GetIsApplied() && !EffectHolds(effect, DTruncate(mCharacterLevel)))
            UnapplyTemplateEffect(effect);
    }
    // The level is read for each effect: replacing the hit dice changes it for the rows after.
    for (int i = mTemplateEffects.GetSize() - 1; i >= 0; --i) {
        DTemplateEffect* effect = i < mTemplateEffects.GetSize() ? mTemplateEffects.GetAt(i) : nullptr;
        if (ours(effect))
            ApplyTemplateEffect(effect, DTruncate(mCharacterLevel));
    }
}

bool DCharacter::EffectHolds(const DTemplateEffect* effect, int level) const
{
    // A row by the animal form's hit dice holds for those, not for the creature's.
    const bool byForm = effect->GetEffectType() == DTemplateEffect::kEffectChallengeRatingByAnimalForm;
    if (!byForm && (level < effect->GetHitDiceMin() || level > effect->GetHitDiceMax()))
        return false;
    return EffectFitsCreature(effect);
}

void DCharacter::ApplyTemplateEffect(DTemplateEffect* effect, int level)
{
    if (!EffectHolds(effect, level))
        UnapplyTemplateEffect(effect);
    else if (!effect->GetIsApplied())
        ApplyOrWithdrawEffect(effect, true);
}

namespace {

// The creature types whose creatures have hands: a skeleton of one gets claws.
bool HasHands(const QUuid& type)
{
    return type == kHumanoid || type == kHumanoidFortitude || type == kHumanoidWill || type == kCreatureGiant ||
           type == kCreatureMonstrousHumanoid;
}

} // namespace

bool DCharacter::EffectFitsCreature(const DTemplateEffect* effect) const
{
    const int size = mSizeInfo != nullptr ? mSizeInfo->GetSizeId() : -1;
    switch (effect->GetEffectType()) {
    case DTemplateEffect::kEffectNaturalArmor:
    case DTemplateEffect::kEffectNaturalArmorInPlace: return effect->GetData2() < 0 || effect->GetData2() == size;
    case DTemplateEffect::kEffectNaturalAttackOfHands: return HasHands(GetBaseCreatureType());
    case DTemplateEffect::kEffectChallengeRatingByAnimalForm:
    case DTemplateEffect::kEffectDamageReductionByKind: {
        const DTemplateEffect* form = GetAnimalForm();
        if (form == nullptr || form->GetTemplateGuid() != effect->GetTemplateGuid())
            return false;
        if (effect->GetEffectType() == DTemplateEffect::kEffectDamageReductionByKind)
            return form->GetData2() % 10 == effect->GetData2();
        return form->GetData1() >= effect->GetHitDiceMin() && form->GetData1() <= effect->GetHitDiceMax();
    }
    default: return true;
    }
}

int DCharacter::GetLevelAdjustment() const
{
    qint64 adjustment = mRace != nullptr ? mRace->GetLevelAdjustment() : 0;
    const DTemplateEffect* form = GetAnimalForm();
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect == nullptr || !effect->GetIsApplied() || effect->GetEffectType() != DTemplateEffect::kEffectLevelAdjustment)
            continue;
        // A row of a kind counts for the template's animal form of that kind only.
        if (effect->GetData2() > 0 && (form == nullptr || form->GetTemplateGuid() != effect->GetTemplateGuid() ||
                                       form->GetData2() % 10 != effect->GetData2()))
            continue;
        adjustment += effect->GetData1();
    }
    return DSaturate(adjustment);
}

DTemplateEffect* DCharacter::GetAnimalForm() const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == DTemplateEffect::kEffectAnimalForm)
            return effect;
    }
    return nullptr;
}

QUuid DCharacter::GetBaseCreatureType() const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == DTemplateEffect::kEffectHitDiceReplaced)
            return effect->GetDataGuid1();
    }
    return mRaceClassGuid;
}

bool DCharacter::LosesRaceSpecialAbilities() const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() &&
            effect->GetEffectType() == DTemplateEffect::kEffectSpecialAbilitiesLost && effect->GetDataGuid1().isNull())
            return true;
    }
    return false;
}

bool DCharacter::TemplateReplacedHitDice(const QUuid& templateGuid) const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && (templateGuid.isNull() || effect->GetTemplateGuid() == templateGuid) &&
            effect->GetEffectType() == DTemplateEffect::kEffectHitDiceReplaced)
            return true;
    }
    return false;
}

bool DCharacter::IsRaceSpecialKept(const QUuid& special) const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() &&
            effect->GetEffectType() == DTemplateEffect::kEffectSpecialAbilitiesLost && effect->GetDataGuid1() == special &&
            !special.isNull())
            return true;
    }
    return false;
}

void DCharacter::UnapplyTemplateEffect(DTemplateEffect* effect)
{
    if (effect->GetIsApplied())
        ApplyOrWithdrawEffect(effect, false);
}

int DCharacter::GetRaceClassPyramidLevel(const QUuid& raceClass)
{
    struct Level
    {
        const char* guid;
        int level;
    };
    static const Level levels[] = {
        {"{645F6025-BF8E-420A-9A8B-E40FF94EDDAC}", 6}, {"{3325A1E5-3A9E-4A1F-BA88-990CF3E6BB33}", 6},
        {"{A25DB3BC-2268-4549-948C-623D0E284311}", 6}, {"{E234CCF6-6954-4640-9E5B-0A46BEB8C2AA}", 5},
        {"{294AB880-C299-4F2A-901E-22DD0889C0BD}", 5}, {"{6D43FEA5-09AB-46BA-84D8-F8DC35A42F10}", 5},
        {"{22CAEBD6-5489-4909-9F0C-97B46DF0AEA6}", 4}, {"{411D5285-3FB0-4E80-96B0-D1BCA13BAABA}", 3},
        {"{61B5D74F-CD9E-4242-8B11-98EF6DC08D03}", 3}, {"{1E2C9ADB-84CC-45D9-B5C6-4B7F4EB78A6A}", 2},
        {"{EF01C963-052F-4541-9B96-3D9EFF26F81A}", 2}, {"{28463E9E-E997-430F-BCB7-4ED07908A4F0}", 1},
        {"{5F28D2E5-720B-4F86-A40C-4D17F2C00917}", 1},
    };
    for (const Level& entry : levels)
        if (QUuid::fromString(QLatin1String(entry.guid)) == raceClass)
            return entry.level;
    return 0;
}

bool DCharacter::AddTemplate(const QUuid& templateGuid) { return AddTemplate(templateGuid, nullptr, true); }

namespace {

// What an animal's score adds to the lycanthrope's in animal form: the race's modifier of the
// score (less 10 or 11, whichever leaves an even number), never less than nothing, as the
// bestiary's were-creatures show it (a wolf's Constitution 15 adds 4, a brown bear's 19 adds 8).
int FormIncrease(const DRace* animal, int ability) { return std::max(0, animal->GetAbilityMod(ability)); }

// The quality of a lycanthrope's empathy with its animal: the bestiary's "<kind> empathy" of
// the animal's kind, the first part of a name like "Bear, Brown" or the last word of one like
// "Dire Wolf", else the general one.
QUuid EmpathyQuality(const DRace* animal)
{
    const QString name = QString(animal->GetRaceName()).section(QLatin1Char(','), 0, 0).trimmed();
    const QString kind = name.section(QLatin1Char(' '), -1);
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return QUuid();
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT Guid FROM %1 WHERE (Name=?)").arg(DDatabase::GetTableName(kTableInfoRaceSpecialQuality))));
        for (const QString& wanted : {kind.left(1).toUpper() + kind.mid(1).toLower() + QStringLiteral(" empathy"),
                                      QStringLiteral("Lycanthropic empathy")}) {
            statement->setString(1, wanted);
            odbc::ResultSet* row = statement->executeQuery();
            if (row != nullptr && row->next())
                return row->getGUID(1);
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    return QUuid();
}

} // namespace

bool DCharacter::AddTemplate(const QUuid& templateGuid, const DRace* animalForm, bool natural)
{
    if (GetTemplateReference(templateGuid) >= 0)
        return false;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    FCPointerArray<DTemplateEffect> effects(kFCCounting);
    try {
        const QString sql =
            QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?)").arg(DDatabase::GetTableName(kTableInfoTemplateEffects));
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
        statement->setGUID(1, templateGuid);
        odbc::ResultSet* rows = statement->executeQuery();
        if (rows == nullptr)
            return false;
        while (rows->next()) {
            const FCRef<DTemplateEffect> effect(new DTemplateEffect);
            effect->SetData(rows);
            effects.Add(effect.get());
        }
    } catch (const std::exception& error) {
        // Nothing of the template is kept when its effects cannot all be read.
        DDatabase::ReportQueryFailed(error);
        return false;
    }
    const int oldLevel = GetEffectiveCharacterLevel();
    mAppliedTemplates.Add(templateGuid);
    for (int i = 0; i < effects.GetSize(); ++i) {
        DTemplateEffect* effect = effects.GetAt(i);
        if (effect->GetEffectType() == DTemplateEffect::kEffectAnimalForm && animalForm != nullptr) {
            // An animal of a good Will save (a dire rat) has the hit dice of that kind of animal.
            effect->SetDataGuid1(animalForm->GetRaceClassGuid() == kCreatureAnimal && animalForm->GetHasGoodSaves(kSaveWill)
                                     ? kCreatureAnimalWill
                                     : animalForm->GetRaceClassGuid());
            effect->SetDataGuid2(EmpathyQuality(animalForm));
            effect->SetData1(std::max(1, DTruncate(animalForm->GetHitDieCount())));
            effect->SetData2((natural ? DTemplateEffect::kNatural : DTemplateEffect::kAfflicted) +
                             10 * FormIncrease(animalForm, kAbilityConstitution));
            // The form's bonus feats ("Track (B)" of a wolf) come with it, before the effects that
            // count on them.
            for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(const_cast<DRace*>(animalForm)->GetFeatSet())) {
                if (!feat->HasFeatFlag(DChosenFeat::kFlagBonus))
                    continue;
                const FCRef<DTemplateEffect> granted(new DTemplateEffect);
                granted->SetEffectGuid(QUuid::createUuid());
                granted->SetTemplateGuid(templateGuid);
                granted->SetEffectType(DTemplateEffect::kEffectBonusFeat);
                granted->SetDataGuid1(feat->GetFeatGuid());
                granted->SetDataGuid2(feat->GetTargetGuid());
                AddTemplateEffect(granted.get());
            }
        }
        AddTemplateEffect(effect);
    }
    UpdateTemplateEffects(templateGuid);
    DHandBook::FollowEffectiveLevel(this, oldLevel);
    return true;
}

bool DCharacter::RemoveTemplate(const QUuid& templateGuid)
{
    const int oldLevel = GetEffectiveCharacterLevel();
    for (int i = mTemplateEffects.GetSize() - 1; i >= 0; --i) {
        DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetTemplateGuid() == templateGuid)
            RemoveTemplateEffect(effect);
    }
    const int index = GetTemplateReference(templateGuid);
    if (index < 0)
        return false;
    mAppliedTemplates.RemoveAt(index);
    DHandBook::FollowEffectiveLevel(this, oldLevel);
    return true;
}

void DCharacter::AddTemplateEffect(DTemplateEffect* effect)
{
    if (effect != nullptr)
        mTemplateEffects.Add(effect);
}

void DCharacter::RemoveTemplateEffect(DTemplateEffect* effect)
{
    if (effect == nullptr)
        return;
    // The array may hold the only reference.
    const FCRef<DTemplateEffect> held = FCRetain(effect);
    UnapplyTemplateEffect(effect);
    mTemplateEffects.Remove(effect);
}

void DCharacter::AddAndApplyTemplateEffect(DTemplateEffect* effect, bool remove)
{
    if (effect == nullptr)
        return;
    if (!remove) {
        AddTemplateEffect(effect);
        ApplyTemplateEffect(effect, effect->GetHitDiceMin());
        return;
    }
    for (int i = mTemplateEffects.GetSize() - 1; i >= 0; --i) {
        DTemplateEffect* stored = mTemplateEffects.GetAt(i);
        if (stored == nullptr || stored->GetEffectType() != effect->GetEffectType() ||
            stored->GetDataGuid1() != effect->GetDataGuid1() || stored->GetDataGuid2() != effect->GetDataGuid2() ||
            stored->GetData1() != effect->GetData1() || stored->GetData2() != effect->GetData2())
            continue;
        RemoveTemplateEffect(stored);
        return;
    }
}

namespace {

// The Constitution change goes to the hit points before the score moves.
void ChangeAbilityBonus(DCharacter* character, int ability, int delta)
{
    if (ability < 0 || ability >= kAbilityCount)
        return;
    if (ability == kAbilityConstitution)
        DHandBook::RecomputeAndSetHitPoints(character, 0, delta);
    const int old = character->GetAbilityStat(ability);
    character->AdjustAbilityStatBonus(ability, delta);
    DHandBook::HandleAbilityStatChange(character, DAbilityStatType(ability), old, character->GetAbilityStat(ability), false);
}


} // namespace

void DCharacter::ApplyNaturalAttackEffect(DTemplateEffect* effect, bool apply)
{
    const int packed = effect->GetData1();
    const int count = packed / 10000;
    const int dice = (packed / 100) % 100;
    const int sides = packed % 100;
    const QUuid weapon = effect->GetDataGuid1();
    FCPointerMap<int, DAttackInfo>& attacks = GetAttackMap();
    if (!apply) {
        // What the effect replaced is kept in its second data GUID (attacks x 10000 + dice x 100
        // + die, plus one); nothing there: the attack was the effect's own.
        const int replaced = int(effect->GetDataGuid2().data1) - 1;
        attacks.InitializeIterator();
        int id = 0;
        DAttackInfo* attack = nullptr;
        int found = -1;
        while (found < 0 && attacks.NextObject(id, attack))
            if (attack != nullptr && attack->GetItemGuid() == weapon && attack->GetOffenseCount() == count &&
                attack->GetDamageDieCount() == dice && attack->GetDamageDieId() == sides)
                found = id;
        if (DAttackInfo* own = found >= 0 ? GetAttack(found) : nullptr) {
            if (replaced >= 0) {
                own->SetOffenseCount(replaced / 10000);
                own->SetDamageDieCount((replaced / 100) % 100);
                own->SetDamageDieId(replaced % 100);
            } else {
                for (int group = GetOffenseGroupArray().GetSize() - 1; group >= 0; --group)
                    RemoveAttackFromGroup(found, group);
                RemoveAttack(found);
                DropNaturalRoutineWithoutHands();
            }
        }
        effect->SetDataGuid2(QUuid());
        effect->SetIsApplied(false);
        AddChangeFlag(kChangeAttacks);
        return;
    }
    if (mSizeInfo == nullptr || mSizeInfo->GetSizeId() != effect->GetData2())
        return;
    const double wanted = count * dice * (sides + 1) * 0.5;

    // The strongest attack of that weapon stays when it is at least as strong; a weaker one takes
    // the template's dice in its place, in its attack groups.
    DAttackInfo* weaker = nullptr;
    attacks.InitializeIterator();
    int id = 0;
    DAttackInfo* attack = nullptr;
    while (attacks.NextObject(id, attack)) {
        if (attack == nullptr || attack->GetItemGuid() != weapon)
            continue;
        const double average = attack->GetOffenseCount() * attack->GetDamageDieCount() * (attack->GetDamageDieId() + 1) * 0.5;
        if (average >= wanted)
            return;
        weaker = attack;
    }
    if (weaker != nullptr) {
        effect->SetDataGuid2(
            NumberGuid(weaker->GetOffenseCount() * 10000 + weaker->GetDamageDieCount() * 100 + weaker->GetDamageDieId() + 1));
        weaker->SetOffenseCount(count);
        weaker->SetDamageDieCount(dice);
        weaker->SetDamageDieId(sides);
    } else {
        const FCRef<DAttackInfo> added(new DAttackInfo);
        added->SetOffenseCount(count);
        added->SetItemGuid(weapon);
        added->SetRangeType(0);
        added->SetDamageDieCount(dice);
        added->SetDamageDieId(sides);
        AddAttack(added.get(), -1);
        PlaceNaturalAttack(added->GetItemId(), weapon == kRaceAttackClaw, weapon == kRaceAttackSlam);
        effect->SetDataGuid2(QUuid());
    }
    effect->SetIsApplied(true);
    AddChangeFlag(kChangeAttacks);
}

namespace {

bool HasWeapon(const DOffenseGroup* group)
{
    for (int i = 0; group != nullptr && i < group->GetOffenseItemCount(); ++i)
        if (const DOffenseItem* item = const_cast<DOffenseGroup*>(group)->GetOffenseItem(i);
            item != nullptr && item->GetOffenseType() == DOffenseItem::kOffenseWeapon)
            return true;
    return false;
}

} // namespace

int DCharacter::NaturalRoutineIndex() const
{
    // A group after the first that holds natural attacks only.
    const FCPointerArray<DOffenseGroup>& groups = const_cast<DCharacter*>(this)->GetOffenseGroupArray();
    for (int i = 1; i < groups.GetSize(); ++i) {
        const DOffenseGroup* group = groups.GetAt(i);
        if (group != nullptr && group->GetOffenseItemCount() > 0 && !HasWeapon(group))
            return i;
    }
    return -1;
}

void DCharacter::PlaceNaturalAttack(int attackId, bool usesHands, bool slam)
{
    DOffenseGroup* first = GetOffenseGroup(0);
    // A slam is an attack of its own beside what the creature had (a zombie's: its weapon or its
    // slam).
    if (slam && first != nullptr && first->GetOffenseItemCount() > 0) {
        AddOffenseToGroup(DOffenseItem::kOffenseAttack, attackId, 0, GetOffenseGroupArray().GetSize());
        return;
    }
    // Hands that hold the first routine's weapons cannot claw as well: the claws make a routine of
    // their own with the creature's other natural attacks (a half-fiend minotaur: its greataxe,
    // gore and bite, or its claws, gore and bite).
    if (!usesHands || !HasWeapon(first)) {
        AddOffenseToGroup(DOffenseItem::kOffenseAttack, attackId, 0, 0);
        const int natural = NaturalRoutineIndex();
        if (natural > 0 && HasWeapon(first))
            AddOffenseToGroup(DOffenseItem::kOffenseAttack, attackId, 0, natural);
        return;
    }
    // The claws lead their routine, the other natural attacks follow.
    int natural = NaturalRoutineIndex();
    if (natural >= 0) {
        AddOffenseToGroup(DOffenseItem::kOffenseAttack, attackId, 0, natural);
        return;
    }
    natural = GetOffenseGroupArray().GetSize();
    AddOffenseToGroup(DOffenseItem::kOffenseAttack, attackId, 0, natural);
    for (int i = 0; i < first->GetOffenseItemCount(); ++i)
        if (const DOffenseItem* item = first->GetOffenseItem(i);
            item != nullptr && item->GetOffenseType() == DOffenseItem::kOffenseAttack)
            AddOffenseToGroup(DOffenseItem::kOffenseAttack, item->GetOffenseId(), 0, natural);
}

void DCharacter::DropNaturalRoutineWithoutHands()
{
    // The natural routine made for hands that no longer claw goes, as its attacks are the first's.
    const int natural = NaturalRoutineIndex();
    DOffenseGroup* group = natural > 0 ? GetOffenseGroup(natural) : nullptr;
    const DOffenseGroup* first = GetOffenseGroup(0);
    if (group == nullptr || !HasWeapon(first))
        return;
    for (int i = 0; i < group->GetOffenseItemCount(); ++i) {
        const DOffenseItem* item = group->GetOffenseItem(i);
        if (item == nullptr || !first->HasOffenseItem(item->GetOffenseId(), item->GetOffenseType()))
            return;
    }
    GetOffenseGroupArray().RemoveAt(natural);
}

void DCharacter::ApplySpeedEffect(DTemplateEffect* effect, bool apply)
{
    const int kind = effect->GetData2() % 10;
    const int maneuver = (effect->GetData2() / 10) % 10;
    const int smallest = effect->GetData2() / 100;
    DChosenSpeed* held = GetSpeedPointer(kind);
    if (!apply) {
        // The speed the creature had before is kept in the second data GUID, plus one.
        const int before = int(effect->GetDataGuid2().data1) - 1;
        if (held != nullptr && before > 0)
            held->SetSpeedValue(before);
        else if (held != nullptr && before == 0)
            RemoveSpeed(kind);
        effect->SetDataGuid2(QUuid());
        effect->SetIsApplied(false);
        return;
    }
    if (mSizeInfo == nullptr || mSizeInfo->GetSizeId() < smallest)
        return;
    int feet = effect->GetData1();
    if (feet < 0) {
        const DChosenSpeed* land = GetSpeedPointer(DChosenSpeed::kLandSpeed);
        feet = land != nullptr ? int(qint64(land->GetSpeedValue()) * -feet / 100) : 0;
    }
    if (feet <= 0 || (held != nullptr && held->GetSpeedValue() >= feet))
        return;
    effect->SetDataGuid2(NumberGuid(held != nullptr ? held->GetSpeedValue() + 1 : 1));
    if (held == nullptr) {
        DChosenSpeed made;
        made.SetSpeedId(kind);
        const FCRef<DAdjChosenSpeed> speed(new DAdjChosenSpeed(made));
        AddSpeed(speed.get());
        held = speed.get();
    }
    held->SetSpeedValue(feet);
    held->SetSpeedModId(maneuver > 0 ? maneuver : 1);
    if (auto* adjusted = dynamic_cast<DAdjChosenSpeed*>(held))
        adjusted->SetAdjSpeedValue(feet);
    effect->SetIsApplied(true);
}

void DCharacter::ApplySpeedLostEffect(DTemplateEffect* effect, bool apply)
{
    const int kind = effect->GetData2();
    if (!apply) {
        // The speed and its manoeuvrability (kept one higher) come back as they were.
        const QUuid kept = effect->GetDataGuid2();
        effect->SetDataGuid2(QUuid());
        effect->SetIsApplied(false);
        if (kept.isNull() || GetSpeedPointer(kind) != nullptr)
            return;
        DChosenSpeed made;
        made.SetSpeedId(kind);
        made.SetSpeedValue(int(kept.data1));
        made.SetSpeedModId(int(kept.data2) - 1);
        AddSpeed(FCRef<DAdjChosenSpeed>(new DAdjChosenSpeed(made)).get());
        return;
    }
    // A creature that flew by magic flies on: the base creature's quality, which the template
    // keeps.
    if (!effect->GetDataGuid1().isNull() && mRace != nullptr && mRace->HasRacialSpecialQuality(effect->GetDataGuid1()))
        return;
    const DChosenSpeed* held = GetSpeedPointer(kind);
    effect->SetDataGuid2(held != nullptr ? QUuid(uint(held->GetSpeedValue()), ushort(std::max(0, held->GetSpeedModId() + 1)), 0,
                                                 0, 0, 0, 0, 0, 0, 0, 0)
                                         : QUuid());
    if (held != nullptr)
        RemoveSpeed(kind);
    effect->SetIsApplied(true);
}

bool DCharacter::LosesSpeed(int speedId) const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == DTemplateEffect::kEffectSpeedLost &&
            effect->GetData2() == speedId)
            return true;
    }
    return false;
}

namespace {

// The place of an "[info Alignment]" id on its two axes: lawful 0, neutral 1, chaotic 2 (bits 1
// and 2); good 0, neutral 1, evil 2 (bits 8 and 16).
int LawAxis(int alignment) { return (alignment & 1) != 0 ? 0 : (alignment & 2) != 0 ? 2 : 1; }
int GoodAxis(int alignment) { return (alignment & 8) != 0 ? 0 : (alignment & 16) != 0 ? 2 : 1; }

// How far one alignment lies from another: a step between law and chaos counts more than one
// between good and evil, so that a template of good creatures keeps a lawful creature lawful,
// and an evil creature that may not stay evil turns neutral before it turns good.
int AlignmentDistance(int from, int to)
{
    return 3 * std::abs(LawAxis(from) - LawAxis(to)) + 2 * std::abs(GoodAxis(from) - GoodAxis(to));
}

} // namespace

void DCharacter::ApplyAlignmentEffect(DTemplateEffect* effect, bool apply)
{
    if (!apply) {
        // The alignment the creature had is kept in the second data GUID, plus one; nothing there:
        // this row changed nothing.
        const int before = int(effect->GetDataGuid2().data1) - 1;
        if (before >= 0 && mAlignmentId == effect->GetData1())
            mAlignmentId = before;
        effect->SetDataGuid2(QUuid());
        effect->SetIsApplied(false);
        return;
    }
    effect->SetIsApplied(true);
    // The template's alignments are its rows of this kind, applied or not yet.
    std::vector<int> allowed;
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* row = mTemplateEffects.GetAt(i);
        if (row != nullptr && row->GetTemplateGuid() == effect->GetTemplateGuid() &&
            row->GetEffectType() == DTemplateEffect::kEffectAlignment)
            allowed.push_back(row->GetData1());
    }
    if (std::find(allowed.begin(), allowed.end(), mAlignmentId) != allowed.end())
        return;
    int nearest = allowed.front();
    for (int alignment : allowed)
        if (AlignmentDistance(mAlignmentId, alignment) < AlignmentDistance(mAlignmentId, nearest))
            nearest = alignment;
    if (nearest != effect->GetData1())
        return;
    effect->SetDataGuid2(NumberGuid(mAlignmentId + 1));
    mAlignmentId = nearest;
}

void DCharacter::ApplyBonusFeatEffect(DTemplateEffect* effect, bool apply)
{
    // Data 2 tells that the feat's bonuses were given (1), so that only those are taken back: the
    // creature's own feat of the same kind gives them already, and effects applied before the
    // bonuses counted gave none.
    constexpr int kBonusesGiven = 1;
    if (!apply && effect->GetData2() == kBonusesGiven) {
        DHandBook::HandleFeatBonuses(this, TemplateFeat(effect->GetDataGuid1(), QUuid()), true);
        effect->SetData2(-1);
    }
    const bool own = DCharRaceBase::GetFeat(effect->GetDataGuid1(), effect->GetDataGuid2(), QUuid(), QUuid()) != nullptr;
    effect->SetIsApplied(apply);
    if (apply && !own) {
        DHandBook::HandleFeatBonuses(this, TemplateFeat(effect->GetDataGuid1(), QUuid()), false);
        effect->SetData2(kBonusesGiven);
    }
    AddChangeFlag(kChangeGrantedFeats);
}

void DCharacter::ApplyAbilityScoreEffect(DTemplateEffect* effect, bool apply)
{
    const int ability = effect->GetData2();
    if (!ValidAbility(ability))
        return;
    int delta = 0;
    if (!apply)
        delta = -int(effect->GetDataGuid1().data1);
    else if (effect->GetEffectType() == DTemplateEffect::kEffectAbilityScore)
        delta = effect->GetData1() - (GetAbilityStatBase(ability) + GetAbilityStatBonus(ability));
    else
        delta = std::max(0, effect->GetData1() - (GetAbilityStatBase(ability) + GetAbilityStatBonus(ability)));
    // A score that is what the template asks already: nothing to change, nothing to take back.
    effect->SetIsApplied(apply);
    if (delta == 0) {
        effect->SetDataGuid1(QUuid());
        return;
    }
    if (ability == kAbilityConstitution && !IsNullAbility(ability))
        DHandBook::RecomputeAndSetHitPoints(this, 0, delta);
    effect->SetDataGuid1(apply ? NumberGuid(delta) : QUuid());
    const int old = GetAbilityStat(ability);
    AdjustAbilityStatBonus(ability, delta);
    DHandBook::HandleAbilityStatChange(this, DAbilityStatType(ability), old, GetAbilityStat(ability), false);
    AddChangeFlag(kChangeAbilities);
}

void DCharacter::ApplyNaturalArmorInPlaceEffect(DTemplateEffect* effect, bool apply)
{
    const int delta = apply ? effect->GetData1() - DHandBook::GetRacialNaturalArmor(this) : -int(effect->GetDataGuid1().data1);
    effect->SetDataGuid1(apply ? NumberGuid(delta) : QUuid());
    if (delta != 0)
        DHandBook::UpdateNaturalArmorBonus(this, delta, true);
    effect->SetIsApplied(apply);
    AddChangeFlag(kChangeArmorClass);
}

void DCharacter::ApplyHitDiceReplacedEffect(DTemplateEffect* effect, bool apply)
{
    const QUuid replacement = effect->GetDataGuid2();
    DCharHistory* racial = nullptr;
    for (int i = 0; i < mHistory.GetSize() && racial == nullptr; ++i)
        if (DCharHistory* entry = mHistory.GetAt(i); entry != nullptr && entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice))
            racial = entry;
    if (!apply) {
        // The racial hit dice as they were; class levels, feats and skills that went stay gone.
        if (racial != nullptr && !effect->GetDataGuid1().isNull()) {
            racial->SetClassGuid(effect->GetDataGuid1());
            racial->SetLevel(float(effect->GetData2()) / kHundredths);
            racial->ClearAllRolls();
            racial->RemoveHistoryFlag(DCharHistory::kFlagApplied);
            mRaceClassGuid = effect->GetDataGuid1();
        }
        effect->SetDataGuid1(QUuid());
        effect->SetIsApplied(false);
        DHandBook::RecomputeForNewHitDice(this, true);
        return;
    }
    if (replacement.isNull() || Class::getInfo(replacement) == nullptr)
        return;
    // Class levels go, down to one hit die at least; the racial hit dice are the creature's own.
    float racialDice = 0.0f;
    bool classLevels = false;
    for (int i = mHistory.GetSize() - 1; i >= 0; --i) {
        DCharHistory* entry = mHistory.GetAt(i);
        if (entry == nullptr)
            continue;
        if (entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice)) {
            racialDice += entry->GetLevel();
            if (entry == racial)
                continue;
        } else {
            classLevels = true;
        }
        RemoveHistory(entry);
    }
    if (racial == nullptr) {
        racial = AddHistory(mRaceClassGuid, 0.0f);
        racial->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
    }
    effect->SetDataGuid1(mRaceClassGuid);
    effect->SetData2(int(std::lround(double(racialDice) * kHundredths)));
    const float own = classLevels || racialDice <= 0.0f ? std::max(racialDice, 1.0f) : racialDice;
    racial->SetClassGuid(replacement);
    racial->SetLevel(own * float(std::max(1, effect->GetData1())));
    racial->ClearAllRolls();
    racial->RemoveHistoryFlag(DCharHistory::kFlagApplied);
    mRaceClassGuid = replacement;
    // The base creature's feats and skill ranks go with its hit dice, their bonuses with them.
    for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(GetFeatSet())) {
        DHandBook::HandleFeatBonuses(this, feat.get(), true);
        RemoveFeat(feat.get());
    }
    SetCharacterStat(kStatFeatsTaken, 0);
    SetCharacterStat(kStatEpicFeatsTaken, 0);
    DHandBook::RemoveAllSkills(this);
    // A monster of racial hit dice alone: every die at its average, as a new monster's.
    AddCharacterFlag(kFlagAveragedHitPoints);
    effect->SetIsApplied(true);
    DHandBook::RecomputeForNewHitDice(this, true);
    AddChangeFlag(kChangeFeats | kChangeSkillRanks | kChangeGrantedFeats);
}

void DCharacter::ApplyAnimalFormEffect(DTemplateEffect* effect, bool apply)
{
    if (!apply) {
        // The form's hit dice leave with it, and its class when no other entry has levels of it.
        const QUuid animal = effect->GetDataGuid1();
        for (int i = mHistory.GetSize() - 1; i >= 0; --i)
            if (DCharHistory* entry = mHistory.GetAt(i); entry != nullptr && entry->HasHistoryFlag(DCharHistory::kFlagAnimalForm))
                RemoveHistory(entry);
        if (DCharacterClass* own = GetClassPointer(animal)) {
            const float left = GetHistoryClassLevel(animal);
            if (left > 0.0f)
                own->SetLevel(left);
            else
                mClassList.Remove(own);
        }
        effect->SetIsApplied(false);
        DHandBook::RecomputeForNewHitDice(this, false);
        return;
    }
    // Nothing chosen: the template has no form.
    if (effect->GetData1() < 1 || effect->GetDataGuid1().isNull() || Class::getInfo(effect->GetDataGuid1()) == nullptr)
        return;
    DCharHistory* entry = AddHistory(effect->GetDataGuid1(), float(effect->GetData1()));
    entry->AddHistoryFlag(DCharHistory::kFlagAnimalForm);
    effect->SetIsApplied(true);
    DHandBook::RecomputeForNewHitDice(this, false);
}

void DCharacter::ApplyOrWithdrawEffect(DTemplateEffect* effect, bool apply)
{
    if (effect == nullptr || effect->GetIsApplied() == apply)
        return;
    const int sign = apply ? 1 : -1;
    switch (effect->GetEffectType()) {
    case DTemplateEffect::kEffectSpecialAttack: {
        // Spell-like abilities are one attack of many spells: each spell counts once.
        bool had = false;
        if (DDatabase::GetSpecialAttackType(effect->GetDataGuid1()) == kAttackSpells) {
            for (int i = 0; i < mTemplateEffects.GetSize() && !had; ++i) {
                const DTemplateEffect* other = mTemplateEffects.GetAt(i);
                had = other != nullptr && other != effect && other->GetIsApplied() &&
                      other->GetEffectType() == DTemplateEffect::kEffectSpecialAttack &&
                      other->GetDataGuid1() == effect->GetDataGuid1() && other->GetDataGuid2() == effect->GetDataGuid2();
            }
        } else {
            had = HasSpecialAttack(effect->GetDataGuid1());
        }
        effect->SetIsApplied(apply && !had);
        break;
    }
    case DTemplateEffect::kEffectSpecialQuality:
    case DTemplateEffect::kEffectQualityPerHitDie:
        effect->SetIsApplied(apply && !HasSpecialQuality(effect->GetDataGuid1()));
        break;
    case DTemplateEffect::kEffectClassFeature:
    case DTemplateEffect::kEffectOther: break;
    case DTemplateEffect::kEffectChallengeRating:
    case DTemplateEffect::kEffectSubtype:
    case DTemplateEffect::kEffectSpecialAttackModifier:
    case DTemplateEffect::kEffectSpecialQualityModifier: effect->SetIsApplied(apply); break;
    case DTemplateEffect::kEffectCreatureType: {
        const QUuid from = effect->GetDataGuid1();
        const QUuid to = effect->GetDataGuid2();
        effect->SetIsApplied(apply && (from.isNull() || from == GetRaceClassGuid(true)) && !to.isNull() &&
                             GetRaceClassPyramidLevel(to) >= GetRaceClassPyramidLevel(mRaceClassGuid));
        break;
    }
    case DTemplateEffect::kEffectMinimumAbility:
    case DTemplateEffect::kEffectAbilityScore: ApplyAbilityScoreEffect(effect, apply); break;
    case DTemplateEffect::kEffectNaturalArmor:
        DHandBook::UpdateNaturalArmorBonus(this, effect->GetData1() * sign, true);
        effect->SetIsApplied(apply);
        break;
    case DTemplateEffect::kEffectNaturalAttack: ApplyNaturalAttackEffect(effect, apply); break;
    case DTemplateEffect::kEffectSpeed: ApplySpeedEffect(effect, apply); break;
    case DTemplateEffect::kEffectSpeedLost: ApplySpeedLostEffect(effect, apply); break;
    case DTemplateEffect::kEffectHitDieSteps:
        effect->SetIsApplied(apply);
        if (DCharHistory* first = mHistory.GetAt(0))
            first->ClearAllRolls();
        DHandBook::RollBaseHitPoints(this, HasCharacterFlag(kFlagAveragedHitPoints), false, 0, false);
        DHandBook::ComputeAndSetHitPoints(this, false, false);
        break;
    case DTemplateEffect::kEffectHitDie:
        effect->SetIsApplied(apply);
        DHandBook::RollBaseHitPoints(this, HasCharacterFlag(kFlagAveragedHitPoints), true, 0, false);
        DHandBook::ComputeAndSetHitPoints(this, false, false);
        break;
    case DTemplateEffect::kEffectSkillModifier: {
        DChosenSkill* skill = GetSkillPointer(effect->GetDataGuid1(), effect->GetDataGuid2());
        if (skill == nullptr && apply) {
            const FCRef<DChosenSkill> added(new DChosenSkill(effect->GetDataGuid1(), effect->GetDataGuid2()));
            AddSkill(added.get());
            skill = added.get();
        }
        if (skill != nullptr)
            skill->AdjustRaceMod(effect->GetData1() * sign);
        effect->SetIsApplied(apply);
        break;
    }
    case DTemplateEffect::kEffectAbilityModifier:
        if (!ValidAbility(effect->GetData2()))
            break;
        ChangeAbilityBonus(this, effect->GetData2(), effect->GetData1() * sign);
        effect->SetIsApplied(apply);
        AddChangeFlag(kChangeAbilities);
        break;
    case DTemplateEffect::kEffectNullAbility: {
        const int ability = effect->GetData2();
        AddChangeFlag(kChangeAbilities);
        const int before = ValidAbility(ability) ? GetAbilityStat(ability) : 0;
        effect->SetIsApplied(apply);
        // The hit dice's rolls count the Constitution modifier there is now (none without a score),
        // and what else the modifier gave (the Constitution's Fortitude) follows it.
        if (ability == kAbilityConstitution)
            DHandBook::ComputeAndSetHitPoints(this, false, false);
        if (ValidAbility(ability))
            DHandBook::HandleAbilityStatChange(this, DAbilityStatType(ability), before, GetAbilityStat(ability), false);
        break;
    }
    case DTemplateEffect::kEffectBonusFeat: ApplyBonusFeatEffect(effect, apply); break;
    case DTemplateEffect::kEffectAlignment: ApplyAlignmentEffect(effect, apply); break;
    case DTemplateEffect::kEffectChallengeRatingByHitDice:
    case DTemplateEffect::kEffectSubtypeLost:
    case DTemplateEffect::kEffectChallengeRatingByAnimalForm: effect->SetIsApplied(apply); break;
    case DTemplateEffect::kEffectNaturalArmorInPlace: ApplyNaturalArmorInPlaceEffect(effect, apply); break;
    case DTemplateEffect::kEffectHitDiceReplaced: ApplyHitDiceReplacedEffect(effect, apply); break;
    case DTemplateEffect::kEffectNaturalAttackOfHands: ApplyNaturalAttackEffect(effect, apply); break;
    case DTemplateEffect::kEffectSpecialAbilitiesLost:
        effect->SetIsApplied(apply);
        AddChangeFlag(kChangeAttacks);
        break;
    case DTemplateEffect::kEffectAnimalForm: ApplyAnimalFormEffect(effect, apply); break;
    case DTemplateEffect::kEffectDamageReductionByKind:
        effect->SetIsApplied(apply && !HasSpecialQuality(effect->GetDataGuid1()));
        break;
    case DTemplateEffect::kEffectLevelAdjustment: effect->SetIsApplied(apply); break;
    default:
        // Kinds the character does not know stay stored and never apply.
        break;
    }
}

DTemplateEffect* DCharacter::GetTemplateEffectOfType(int type, int n) const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == type && n-- == 0)
            return effect;
    }
    return nullptr;
}

int DCharacter::GetTemplateModifier(int type, const QUuid& guid) const
{
    int sum = 0;
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == type && effect->GetDataGuid1() == guid)
            sum += effect->GetData1();
    }
    return sum;
}

namespace {

// What racial hit dice beyond the race's own add to its challenge rating: +1 for every two
// added dice of a dragon or outsider, every three of an animal, magical beast or monstrous
// humanoid, every four of any other type; and +1 for each size step to Large or larger the
// creature has grown by.
int AdvancedChallengeRating(const DRace* race, float hitDice, const DSizeInfo* size)
{
    if (race == nullptr)
        return 0;
    const int added = DTruncate(hitDice) - DTruncate(race->GetHitDieCount());
    if (added <= 0)
        return 0;
    const QUuid type = race->GetRaceClassGuid();
    int perStep = 4;
    if (type == kCreatureDragon || type == kCreatureOutsider)
        perStep = 2;
    else if (type == kCreatureAnimal || type == kCreatureAnimalWill || type == kCreatureMagicalBeast ||
             type == kCreatureMonstrousHumanoid)
        perStep = 3;
    int rating = added / perStep;
    const int grown = size != nullptr ? size->GetSizeId() : race->GetSizeId();
    for (int size = race->GetSizeId() + 1; size <= grown; ++size)
        if (size >= kSizeLarge)
            ++rating;
    return rating;
}

} // namespace

float DCharacter::GetChallengeRating() const
{
    // A template that rates the creature by its hit dice (a skeleton) replaces the rating of the
    // base creature and of the templates applied before it; those applied after it add theirs.
    int wholeFrom = -1;
    float whole = 0.0f;
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() &&
            effect->GetEffectType() == DTemplateEffect::kEffectChallengeRatingByHitDice && effect->GetData2() > 0) {
            wholeFrom = GetTemplateReference(effect->GetTemplateGuid());
            whole = float(effect->GetData1()) / float(effect->GetData2());
        }
    }
    float rating = 0.0f;
    bool stepped = false;
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect == nullptr || !effect->GetIsApplied() ||
            (effect->GetEffectType() != DTemplateEffect::kEffectChallengeRating &&
             effect->GetEffectType() != DTemplateEffect::kEffectChallengeRatingByAnimalForm) ||
            GetTemplateReference(effect->GetTemplateGuid()) < wholeFrom)
            continue;
        rating += float(effect->GetData1());
        stepped = stepped || effect->GetData1() != 0;
    }
    if (wholeFrom >= 0)
        return whole + rating;
    // A template's step on a rating below one leaves a whole number above one, as every rating
    // there is (a 1st-level warrior's 1/2 with a lycanthrope's +2: 3).
    const float rated = BaseChallengeRating(rating);
    return stepped && rated > 1.0f ? std::ceil(rated) : rated;
}

float DCharacter::BaseChallengeRating(float rating) const
{
    const float raceRating = mRace != nullptr ? mRace->GetChallengeRating() : 0.0f;
    int playerLevels = 0;
    int otherLevels = 0;
    bool replaced = false;
    float racial = 0.0f;
    for (int i = 0; i < mHistory.GetSize(); ++i) {
        const DCharHistory* entry = mHistory.GetAt(i);
        if (entry == nullptr)
            continue;
        if (entry->HasHistoryFlag(DCharHistory::kFlagRacialHitDice)) {
            replaced = !IsMonsterClassOnly() && entry->GetLevel() <= 1.0f;
            if (IsMonsterClassOnly() || entry->GetLevel() > 1.0f || raceRating >= 1.0f)
                racial += raceRating + float(AdvancedChallengeRating(mRace.get(), entry->GetLevel(), mSizeInfo.get()));
            continue;
        }
        const DClassInfo* info = Class::getInfo(entry->GetClassGuid());
        if (info == nullptr)
            continue;
        if (info->GetClassType() == 1 || info->GetClassType() == 4)
            playerLevels = DTruncate(double(playerLevels) + entry->GetLevel());
        else if (info->GetClassType() == 3)
            otherLevels = DTruncate(double(otherLevels) + entry->GetLevel());
    }
    // One level of an NPC class in place of the racial hit die is a challenge of 1/2, or of the
    // race's own rating where its block gives one (a goblin warrior's 1/3).
    // A bestiary block's own rating beyond what its race and class levels make of it (a
    // celestial charger cleric's 13) stays with the creature.
    const float own = float(GetVariable(kVariableChallengeRating));
    if (replaced && otherLevels == 1 && playerLevels == 0)
        return rating + (raceRating > 0.0f ? raceRating : 0.5f) + own;
    if (otherLevels != 0)
        otherLevels = std::max(1, otherLevels - 1);
    return float(otherLevels) + rating + racial + float(playerLevels) + own;
}

void DCharacter::BuildSubTypeString(FCString& text) const
{
    QStringList names;
    const auto add = [&names](int subType) {
        DSimpleInfo row;
        if (DDatabase::GetInfo(kTableInfoRaceSubtypes, subType, &row))
            names << QString(row.GetInfoName());
        return true;
    };
    if (mRace != nullptr) {
        const FCArray<int>& subTypes = mRace->GetSubTypeArray();
        for (int i = 0; i < subTypes.GetSize(); ++i)
            if (!IsSubTypeLost(subTypes.GetAt(i)))
                add(subTypes.GetAt(i));
    }
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect == nullptr || !effect->GetIsApplied() || effect->GetEffectType() != DTemplateEffect::kEffectSubtype)
            continue;
        // A sub-type missing from the table shows its number.
        DSimpleInfo row;
        names << (DDatabase::GetInfo(kTableInfoRaceSubtypes, effect->GetData1(), &row) ? QString(row.GetInfoName())
                                                                                       : QString::number(effect->GetData1()));
    }
    text = FCString(names.isEmpty() ? QString() : QStringLiteral(" (") + names.join(QLatin1Char(',')) + QLatin1Char(')'));
}

bool DCharacter::IsSubTypeLost(int subType) const
{
    for (int i = 0; i < mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = mTemplateEffects.GetAt(i);
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == DTemplateEffect::kEffectSubtypeLost &&
            effect->GetData1() == subType)
            return true;
    }
    return false;
}

DSpecialAttack* DCharacter::MakeSpecialAttackFromTemplateEffect(int index)
{
    const DTemplateEffect* effect = index >= 0 && index < mTemplateEffects.GetSize() ? mTemplateEffects.GetAt(index) : nullptr;
    return effect != nullptr ? effect->MakeSpecialAttackFromEffect(this) : nullptr;
}

DSpecialQuality* DCharacter::MakeSpecialQualityFromTemplateEffect(int index)
{
    const DTemplateEffect* effect = index >= 0 && index < mTemplateEffects.GetSize() ? mTemplateEffects.GetAt(index) : nullptr;
    return effect != nullptr ? effect->MakeSpecialQualityFromEffect(this) : nullptr;
}
