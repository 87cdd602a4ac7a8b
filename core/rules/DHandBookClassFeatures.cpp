// Class features: the features classes grant by level, picked and dynamic features, and
// what each kind of feature does to the character.
#include "core/rules/DHandBook.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "System/FCReport.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/Feat.h"
#include "core/rules/DFeatTargetPicker.h"
#include "core/rules/DHandBookHelpers.h"

#include <QDebug>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Features and the records this part makes carry flag 8: the class gave them.
constexpr quint32 kFlagGranted = 8;

// Groups whose rows never replace a feature already in the group.
bool GroupAccumulates(int group) { return group == 0 || group == 13 || group == 25; }

// Another class than this one gave the feature already.
bool HeldByAnotherClass(DCharacter* character, const QUuid& feature, int array, const QUuid& classGuid)
{
    // Only copies that carry a class guid other than classGuid count; features with a null class
    // guid are ignored.
    FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(array);
    for (int i = 0; i < features.GetSize(); ++i) {
        const DChosenFeature* held = features.GetAt(i);
        if (held != nullptr && held->GetFeatureGuid() == feature && !held->GetClassGuid().isNull() &&
            held->GetClassGuid() != classGuid)
            return true;
    }
    return false;
}

// Runs the query with the values bound and hands the result to the row import; a failed
// query is shown and what was added before stays.
template <class Bind> void RunFeatureQuery(const QString& sql, Bind&& bind, const std::function<void(odbc::ResultSet*)>& use)
{
    // Without a connection nothing runs and nothing is reported. The statement is owned here and
    // freed after use returns. use runs inside the try, so an exception thrown while reading rows
    // is reported the same way as one from prepare or execute.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
        bind(*statement);
        odbc::ResultSet* rows = statement->executeQuery();
        if (rows != nullptr)
            use(rows);
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

// Removes the automatic features this class gave and undoes each one's effect: all of them when
// group is null, else only those of that group. The matches are gathered first and removed
// afterwards, so the scan never runs over an array that shrinks under it. The retained references
// keep each feature alive while RemoveFeature drops it and AdjustCharacterForFeature reverses it.
void CollectAndRemove(DCharacter* character, DCharacterClass* characterClass, const int* group)
{
    if (character == nullptr || characterClass == nullptr)
        return;
    std::vector<FCRef<DChosenFeature>> collected;
    // Only the automatic array is searched; picked features stay.
    FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(kFeaturesAutomatic);
    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature != nullptr && feature->GetClassGuid() == characterClass->GetClassGuid() &&
            (group == nullptr || feature->GetFeatureGroup() == *group))
            collected.push_back(FCRetain(feature));
    }
    for (const FCRef<DChosenFeature>& feature : collected) {
        character->RemoveFeature(feature.get(), kFeaturesAutomatic);
        DHandBook::AdjustCharacterForFeature(character, feature.get(), true);
    }
}

// Features a class counts against its bonus features: every plain one, and the dynamic ones
// the favoured-enemy feature owns.
bool CountsAsBonusFeature(DChosenFeature* feature)
{
    // feature must not be null; the callers check before calling.
    if (!feature->IsDynamic())
        return true;
    const auto* dynamicFeature = dynamic_cast<DChosenDynamicFeature*>(feature);
    return dynamicFeature != nullptr && dynamicFeature->GetOwnerGuid() == kFeatureFavoredEnemies;
}

// Moves the character to newSize by advancing from the current size, then recomputes hit points. A
// character with no size info is taken as medium, and asking for the current size does nothing.
void ChangeSize(DCharacter* character, int newSize)
{
    const DSizeInfo* size = character->GetSizeInfo();
    const int current = size != nullptr ? size->GetSizeId() : kSizeMedium;
    if (current == newSize)
        return;
    DHandBook::AdvanceCharacter(character, DSizeType(current), DSizeType(newSize), false);
    DHandBook::ComputeAndSetHitPoints(character, false, false);
}

// Asks the registered picker for the feat's target. False when the user gave up the feat.
bool PickFeatTarget(DCharacter* character, DFeatInfo* feat, QUuid& target, QUuid& subTarget)
{
    // The values ask the picker for a single target of this feat on the character itself.
    DPickFeatTargetValues values;
    values.pickType = 10;
    values.charRace = character;
    values.isCharacter = true;
    values.feat = feat;
    values.targetCount = 1;
    // Each pass asks the picker again, and a target from any pass ends the loop with true.
    for (;;) {
        QList<DFeatTarget> chosen;
        DFeatTargetPicker* picker = DFeatTargetPicker::Registered();
        if (picker != nullptr && picker->PickFeatTargets(values, chosen) && !chosen.isEmpty()) {
            target = chosen.first().target;
            subTarget = chosen.first().subTarget;
        }
        if (!target.isNull())
            return true;
        const QString text = QStringLiteral("There were either no possible selections for ") + QString(feat->GetFeatName()) +
                             QStringLiteral(" or you hit Cancel.\nCancelling at this point will cause the feat not to "
                                            "be added, but you will gain an extra feat point to assign manually.\nWould "
                                            "you like to make a selection now?");
        // Any answer but Yes ends the loop, and the feat is given up.
        if (FCReport::Ask(nullptr, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                          QMessageBox::Yes) != QMessageBox::Yes)
            break;
        // Without a picker the choice cannot be made again: asking once more would never end.
        if (picker == nullptr)
            break;
    }
    // Giving up the feat hands back one point in both feat point stats, so the user can take a
    // feat by hand instead.
    character->AdjustCharacterStat(kStatFeatureFeatPoints, 1);
    character->AdjustCharacterStat(kStatFeatPoints, 1);
    return false;
}

// Grants or withdraws the feat that a feat-type feature stands for, only for features a class
// gave. Stack type 1 keeps one feat whose count rises and falls, and its bonuses are handled
// again. Stack type 2 never reuses a held feat, so each grant adds a new feat with its own picked
// target. Other types just count. Example: a feat granted at two levels has count 2, and removing
// one level's feature leaves it at 1.
void AdjustBonusFeat(DCharacter* character, DChosenFeature* feature, bool remove)
{
    if (feature->GetClassGuid().isNull())
        return;
    DFeatInfo* info = Feat::getInfo(feature->GetFeatureDataGuid());
    if (info == nullptr)
        return;
    const int delta = remove ? -1 : 1;
    // The character's own feat: the ones applied templates stand for are not counted here.
    DChosenFeat* chosen = character->DCharRaceBase::GetFeat(info->GetFeatGuid(), QUuid(), QUuid(), feature->GetClassGuid());
    if (chosen != nullptr) {
        if (info->GetFeatStackType() == 1)
            DHandBook::HandleFeatBonuses(character, chosen, remove);
        else if (info->GetFeatStackType() == 2)
            chosen = nullptr;
    }
    if (chosen != nullptr) {
        // A count that falls to zero or below drops the feat altogether.
        chosen->SetCount(chosen->GetCount() + delta);
        if (chosen->GetCount() <= 0) {
            qDebug().noquote() << QStringLiteral("Removing feat: %1").arg(QString(chosen->GetFeatDescription(character)));
            character->DCharRaceBase::RemoveFeat(chosen);
        }
    } else if (!remove) {
        QUuid target;
        QUuid subTarget;
        // Only stack type 2 needs a target. If the user gives it up, no feat is added and
        // PickFeatTarget has already paid out a feat point instead.
        if (info->GetFeatStackType() != 2 || PickFeatTarget(character, info, target, subTarget)) {
            const FCRef<DChosenFeat> added(new DChosenFeat(info->GetFeatGuid(), target, subTarget, feature->GetClassGuid()));
            added->AddFeatFlag(kFlagGranted);
            character->AddFeat(added.get());
            DHandBook::HandleFeatBonuses(character, added.get(), false);
        }
    }
    character->AddChangeFlag(DCharacter::kChangeFeats);
}

// Var2 is the speed change, FeatureData the speed type and FeatureData2 its modifier id. The
// result never goes below zero, and a speed that reaches zero is removed: 30 minus 30 removes it.
// When the character lacks the speed, only a positive change creates it; a negative one is
// dropped.
void AdjustSpeed(DCharacter* character, DChosenFeature* feature, bool remove)
{
    const int amount = remove ? -feature->GetVar2() : feature->GetVar2();
    const int type = feature->GetFeatureData();
    if (DChosenSpeed* speed = character->GetSpeedPointer(type)) {
        const int value = std::max(0, speed->GetSpeedValue() + amount);
        if (value == 0) {
            character->RemoveSpeed(type);
        } else {
            speed->SetSpeedValue(value);
            speed->SetSpeedModId(feature->GetFeatureData2());
        }
    } else if (amount > 0) {
        const FCRef<DAdjChosenSpeed> speed(new DAdjChosenSpeed);
        speed->SetSpeedId(type);
        speed->SetSpeedValue(amount);
        speed->SetSpeedModId(feature->GetFeatureData2());
        character->AddSpeed(speed.get());
    }
}

// Var2 is added to the skill's user modifier, or taken from it on removal.
void AdjustSkill(DCharacter* character, DChosenFeature* feature, bool remove)
{
    const int amount = remove ? -feature->GetVar2() : feature->GetVar2();
    QUuid skill = feature->GetFeatureDataGuid();
    QUuid subSkill;
    // A DataGuid that is no skill is taken as a sub-skill, and its parent skill is read from the
    // sub-skill table. When no row matches, the skill stays the sub-skill's guid.
    if (DDatabase::GetSkillInfo(skill) == nullptr) {
        subSkill = skill;
        const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([SubGuid]=?)").arg(handbook::TableName(kTableInfoSkillSub));
        handbook::FirstRow(
            sql, [&](odbc::PreparedStatement& statement) { statement.setGUID(1, subSkill); },
            [&](odbc::ResultSet* row) { skill = row->getGUID(QStringLiteral("Guid")); });
    }
    DChosenSkill* chosen = character->GetSkillPointer(skill, subSkill);
    // A skill the character lacks is created first, so the modifier has somewhere to go.
    if (chosen == nullptr) {
        const FCRef<DChosenSkill> added(new DChosenSkill(skill, subSkill));
        character->AddSkill(added.get());
        chosen = added.get();
    }
    chosen->SetUserMod(chosen->GetUserMod() + amount);
    character->AddChangeFlag(DCharacter::kChangeMiscSkillMods);
}

} // namespace

// For each class in turn, this strips features an ex-class has lost, adds features for levels
// gained since the previous level, and sets the class's bonus feature count. An ex-paladin keeps
// his features only while a blackguard class already had levels before this pass. An ex-druid
// loses all of his, and an ex-barbarian those of group 1.
void DHandBook::AddAutoFeatures(DCharacter* character, bool initial)
{
    Q_UNUSED(initial);
    if (character == nullptr)
        return;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* characterClass = character->GetClassAtPosition(i);
        if (characterClass == nullptr)
            continue;
        // The class may go while its features are withdrawn; keep it for this turn.
        const FCRef<DCharacterClass> held = FCRetain(characterClass);
        ComputeAndSetClassBonusFeatures(character, characterClass);
        const QUuid guid = characterClass->GetClassGuid();
        if (characterClass->GetIsExClass()) {
            if (guid == kClassPaladin) {
                const DCharacterClass* blackguard = character->GetClassPointer(kClassBlackguard);
                if (blackguard == nullptr || blackguard->GetPreviousLevel() == 0.0f)
                    RemoveAutoFeaturesForClass(character, characterClass);
            } else if (guid == kClassDruid) {
                RemoveAutoFeaturesForClass(character, characterClass);
            } else if (guid == kClassBarbarian) {
                RemoveAutoFeaturesInGroup(character, characterClass, 1);
            }
        }
        AddAutoFeaturesForClass(character, characterClass);
        // A blackguard gaining his first levels, with a fallen paladin class, gets the fallen
        // paladin features up to the paladin's level.
        if (guid == kClassBlackguard && characterClass->GetPreviousLevel() == 0.0f) {
            DCharacterClass* paladin = character->GetClassPointer(kClassPaladin);
            if (paladin != nullptr && paladin->GetIsExClass())
                AddBlackguardFallenPaladinFeatures(character, paladin, DTruncate(paladin->GetLevel()));
        }
        // Counted again, since the features just added, such as favoured enemies, can change the
        // value.
        ComputeAndSetClassBonusFeatures(character, characterClass);
    }
}

// Adds rows for levels above the previous level up to the current one, both truncated: previous 3
// and now 5 give the rows of levels 4 and 5. An atoned class starts over: its flag is cleared, all
// its automatic features are removed, and every level up to now is added again.
void DHandBook::AddAutoFeaturesForClass(DCharacter* character, DCharacterClass* characterClass)
{
    if (character == nullptr || characterClass == nullptr)
        return;
    int previous = DTruncate(characterClass->GetPreviousLevel());
    const int now = DTruncate(characterClass->GetLevel());
    if (characterClass->hasAtoned()) {
        previous = 0;
        characterClass->SetHasAtoned(false);
        RemoveAutoFeaturesForClass(character, characterClass);
    }
    // When nothing was gained, including after a level drop, nothing is added and dynamic groups
    // are not touched either.
    if (previous >= now)
        return;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (ClassId=?) AND ([Level]>?) AND ([Level]<=?)ORDER BY [Level]")
                            .arg(handbook::TableName(kTableInfoClassFeatures));
    RunFeatureQuery(
        sql,
        [&](odbc::PreparedStatement& statement) {
            statement.setGUID(1, characterClass->GetClassGuid());
            statement.setInt(2, previous);
            statement.setInt(3, now);
        },
        [&](odbc::ResultSet* rows) { AddAutoFeatures(character, rows, characterClass, kFeaturesAutomatic, true, QUuid()); });
    // Each dynamic group registered on the class gets the same level range, but only while the
    // picked feature that opened the group is still held.
    for (int i = 0; i < characterClass->GetDynamicClassFeatureGroupCount(); ++i) {
        const QUuid group = characterClass->GetDynamicClassFeatureGroup(i);
        if (character->GetDynamicFeatureWithData(group, kFeaturesPicked, characterClass->GetClassGuid()) != nullptr)
            AddDynamicFeatures(character, characterClass, previous, group);
    }
}

// Adds the group's dynamic feature rows, above fromLevel up to the class's truncated level and
// limited by the source filter, to the picked array as features owned by the group.
// AddChosenFeature passes 0, so a newly picked group gets every level up to now.
void DHandBook::AddDynamicFeatures(DCharacter* character, DCharacterClass* characterClass, int fromLevel, const QUuid& group)
{
    if (character == nullptr || characterClass == nullptr)
        return;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([GroupId]=?) AND ([Level]>?) AND ([Level]<=?)%2")
                            .arg(handbook::TableName(kTableInfoDynamicClassFeatures),
                                 QString(DDatabase::MakeSourceFilter(kTableInfoDynamicClassFeatures, false, FCString())));
    RunFeatureQuery(
        sql,
        [&](odbc::PreparedStatement& statement) {
            statement.setGUID(1, group);
            statement.setInt(2, fromLevel);
            statement.setInt(3, DTruncate(characterClass->GetLevel()));
        },
        [&](odbc::ResultSet* rows) { AddAutoFeatures(character, rows, characterClass, kFeaturesPicked, true, group); });
}

// Adds every fallen paladin row up to level to the automatic array under the paladin class.
// DataGuid is not read, so each row's Data becomes the feature data.
void DHandBook::AddBlackguardFallenPaladinFeatures(DCharacter* character, DCharacterClass* paladin, int level)
{
    if (character == nullptr)
        return;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([Level]<=?) ORDER BY [Level]")
                            .arg(handbook::TableName(kTableInfoFallenPaladinFeatures));
    RunFeatureQuery(
        sql, [&](odbc::PreparedStatement& statement) { statement.setInt(1, level); },
        [&](odbc::ResultSet* rows) { AddAutoFeatures(character, rows, paladin, kFeaturesAutomatic, false, QUuid()); });
}

// Turns each row into a chosen feature in the given array and applies its effect. A null owner
// makes plain class features, which may replace an earlier level's feature in the same group. A
// non-null owner makes dynamic features of that group, which only accumulate. An array out of
// range, or no rows, does nothing.
void DHandBook::AddAutoFeatures(DCharacter* character, odbc::ResultSet* rows, DCharacterClass* characterClass, int array,
                                bool readDataGuid, const QUuid& owner)
{
    if (character == nullptr || rows == nullptr || array < 0 || array >= kFeatureArrayCount)
        return;
    const bool exBarbarian = characterClass != nullptr && characterClass->GetIsExClass() &&
                             characterClass->GetClassGuid() == kClassBarbarian;
    while (rows->next()) {
        const QUuid featureGuid = rows->getGUID(QStringLiteral("FeatureId"));
        const int flags = rows->getInt(QStringLiteral("Data"));
        // A do-not-advance row adds no feature: bits 0 to 3 of its Data each set one history flag
        // on the last history entry, bit n giving the n-th entry of the table.
        if (featureGuid == kFeatureDoNotAdvance) {
            if (DCharHistory* last = character->GetLastHistory()) {
                static const unsigned historyFlags[] = {256, 512, 1024, 2048};
                for (int bit = 0; bit < 4; ++bit)
                    if ((flags & (1 << bit)) != 0)
                        last->AddHistoryFlag(historyFlags[bit]);
            }
            continue;
        }
        const QUuid dataGuid = readDataGuid ? rows->getGUID(QStringLiteral("DataGuid")) : QUuid();
        DFeatureInfo info;
        // Rows whose feature is not in the feature table are skipped.
        if (!DDatabase::GetInfo(kTableInfoFeatures, featureGuid, &info))
            continue;
        if (exBarbarian && info.GetFeatureGroup() == 1)
            continue;
        const QUuid classGuid = characterClass != nullptr ? characterClass->GetClassGuid() : QUuid();
        // A feature that another class gave already may be gained in another form (uncanny
        // dodge from a second class is improved uncanny dodge).
        QUuid gained = featureGuid;
        // Only class features without an owner switch form; if the second form cannot be read, the
        // first is kept.
        if (owner.isNull() && !classGuid.isNull() && !info.GetSecondClassFeature().isNull() &&
            HeldByAnotherClass(character, featureGuid, array, classGuid)) {
            DFeatureInfo second;
            if (DDatabase::GetInfo(kTableInfoFeatures, info.GetSecondClassFeature(), &second)) {
                info = second;
                gained = second.GetFeatureGuid();
            }
        }

        DChosenFeature* feature = nullptr;
        if (!GroupAccumulates(info.GetFeatureGroup()) && owner.isNull()) {
            // A later level takes the place of the class's own earlier one: each class's
            // numbered feature grows on its own, another class's stays beside it.
            DChosenFeature* existing = character->GetFeatureInGroupOfClass(info.GetFeatureGroup(), array, classGuid);
            // A non-plain feature cannot just be relabelled, because its effect would stay. It is
            // removed with its effect undone, and a new one is made below. A plain one is updated
            // in place and keeps its Var1 and Var2.
            if (existing != nullptr && existing->GetFeatureType() != DFeatureInfo::kFeaturePlain) {
                RemoveChosenFeature(character, character->GetClassPointer(existing->GetClassGuid()), existing, array);
            } else if (existing != nullptr) {
                existing->SetFeatureGuid(gained);
                existing->SetFeatureData(flags);
                feature = existing;
            }
        }
        // A new feature stays alive through its own effect, whatever that does to the array.
        FCRef<DChosenFeature> created;
        if (feature == nullptr) {
            // owner decides the kind: a plain chosen feature, or a dynamic one bound to the owner
            // group.
            created.reset(owner.isNull() ? new DChosenFeature : new DChosenDynamicFeature(owner));
            feature = created.get();
            feature->SetFeatureGuid(gained);
            feature->SetFeatureType(info.GetFeatureType());
            feature->SetFeatureGroup(info.GetFeatureGroup());
            // Companion features leave Var1 and Var2 as created.
            if (array != kFeaturesCompanion) {
                feature->SetVar1(rows->getInt(QStringLiteral("Var1")));
                feature->SetVar2(rows->getInt(QStringLiteral("Var2")));
            }
            if (dataGuid.isNull()) {
                feature->SetFeatureData(flags);
            } else {
                feature->SetFeatureDataGuid(dataGuid);
                // With a DataGuid, Data only fills a negative Var2, and not when Data is -1: Var2
                // -1 and Data 2 give Var2 2.
                if (feature->GetVar2() < 0 && flags != -1)
                    feature->SetVar2(flags);
            }
            feature->AddFeatureFlag(kFlagGranted);
            feature->SetClassGuid(classGuid);
            character->AddFeature(feature, array);
        }
        // Plain features have no effect to apply.
        if (feature->GetFeatureType() != DFeatureInfo::kFeaturePlain)
            AdjustCharacterForFeature(character, feature, false);
    }
}

// All automatic features this class gave, with their effects undone.
void DHandBook::RemoveAutoFeaturesForClass(DCharacter* character, DCharacterClass* characterClass)
{
    CollectAndRemove(character, characterClass, nullptr);
}

// Only the class's automatic features in group, as for an ex-barbarian's group 1.
void DHandBook::RemoveAutoFeaturesInGroup(DCharacter* character, DCharacterClass* characterClass, int group)
{
    CollectAndRemove(character, characterClass, &group);
}

// Sets the number of bonus features a class may pick. Bard: 1 from level 1, unless gameStyle is 1.
// Loremaster: (level - 1) / 2 + 1, so level 5 gives 3. Commoner: 1 from level 1. For any other
// class the count is the favoured-enemies variable, and only when the character has that feature.
// It is set on the first class holding the feature, which need not be characterClass.
void DHandBook::ComputeAndSetClassBonusFeatures(DCharacter* character, DCharacterClass* characterClass)
{
    if (character == nullptr || characterClass == nullptr)
        return;
    const int level = DTruncate(characterClass->GetLevel());
    const QUuid guid = characterClass->GetClassGuid();
    int value = 0;
    DCharacterClass* target = characterClass;
    if (guid == kClassBard) {
        value = DDatabase::gameStyle != 1 && level > 0 ? 1 : 0;
    } else if (guid == kClassLoremaster) {
        value = level > 0 ? (level - 1) / 2 + 1 : 0;
    } else if (guid == kClassCommoner) {
        value = level > 0 ? 1 : 0;
    } else {
        if (!character->HasFeatureWithId(kFeatureFavoredEnemies, kFeaturesAll, QUuid()))
            return;
        value = character->GetVariable(DCharacter::kVariableFavoredEnemies);
        target = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
        if (target == nullptr)
            return;
    }
    target->SetBonusFeatures(value);
}

// Adds a feature the user picked to the picked array. With a class, a dynamic feature registers
// its group and brings in all of that group's rows up to the class's level, and a counted feature
// uses one of the class's bonus features. The feature's own effect is applied last, also when
// there is no class.
void DHandBook::AddChosenFeature(DCharacter* character, DCharacterClass* characterClass, FCShared<DChosenFeature> given)
{
    DChosenFeature* feature = given.get();
    if (character == nullptr || feature == nullptr)
        return;
    character->AddFeature(feature, kFeaturesPicked);
    if (characterClass != nullptr) {
        if (feature->IsDynamic()) {
            characterClass->AddDynamicClassFeatureGroup(feature->GetFeatureDataGuid());
            AddDynamicFeatures(character, characterClass, 0, feature->GetFeatureDataGuid());
        }
        if (CountsAsBonusFeature(feature))
            characterClass->AdjustSpentBonusFeatures(1);
    }
    AdjustCharacterForFeature(character, feature, false);
}

// Reverse of AddChosenFeature: drops the feature, undoes its effect and removes the features its
// group owns. A bonus feature is given back only when the feature came from the picked array. The
// retained reference keeps the feature readable after RemoveFeature.
void DHandBook::RemoveChosenFeature(DCharacter* character, DCharacterClass* characterClass, DChosenFeature* feature, int array)
{
    if (character == nullptr || feature == nullptr)
        return;
    const FCRef<DChosenFeature> held = FCRetain(feature);
    character->RemoveFeature(feature, array);
    AdjustCharacterForFeature(character, feature, true);
    // Without a class the owned features cannot be told apart from another class's.
    if (feature->IsDynamic() && characterClass != nullptr)
        RemoveOwnedFeatures(character, characterClass, feature->GetFeatureDataGuid(), array);
    if (characterClass != nullptr && array == kFeaturesPicked && CountsAsBonusFeature(feature))
        characterClass->AdjustSpentBonusFeatures(-1);
    character->HandleHasChanged();
}

// Removes every feature owned by owner for this class, depth first. Before a feature's effect is
// undone and the feature dropped, the features it owns are cleared: a dynamic feature owns by its
// data guid, a plain one by its feature guid. The lookup is repeated after each removal, and the
// group is unregistered from the class at the end.
void DHandBook::RemoveOwnedFeatures(DCharacter* character, DCharacterClass* characterClass, const QUuid& owner, int array)
{
    if (character == nullptr || characterClass == nullptr)
        return;
    while (DChosenFeature* feature = character->GetFeatureWithOwner(owner, array, characterClass->GetClassGuid())) {
        const FCRef<DChosenFeature> held = FCRetain(feature);
        RemoveOwnedFeatures(character, characterClass,
                            feature->IsDynamic() ? feature->GetFeatureDataGuid() : feature->GetFeatureGuid(), array);
        AdjustCharacterForFeature(character, feature, true);
        character->RemoveFeature(feature, array);
    }
    characterClass->RemoveDynamicClassFeatureGroup(owner);
}

// Applies a feature's effect, or with remove its opposite: amount is FeatureData with its sign
// flipped on removal. Each type sets its own change flag where it has one, and HandleHasChanged
// runs for every type, unknown ones included.
void DHandBook::AdjustCharacterForFeature(DCharacter* character, DChosenFeature* feature, bool remove)
{
    if (character == nullptr || feature == nullptr)
        return;
    const int sign = remove ? -1 : 1;
    const int amount = feature->GetFeatureData() * sign;
    const int type = feature->GetFeatureType();
    switch (type) {
    case DFeatureInfo::kFeatureFeat: AdjustBonusFeat(character, feature, remove); break;
    case DFeatureInfo::kFeatureFeatPoint:
        // One point in both the feature and the general feat point stats, whatever FeatureData
        // holds.
        character->AdjustCharacterStat(kStatFeatureFeatPoints, sign);
        character->AdjustCharacterStat(kStatFeatPoints, sign);
        break;
    case DFeatureInfo::kFeatureLanguagePoint:
        character->AdjustCharacterStat(kStatFeatureLanguagePoints, sign);
        character->AddChangeFlag(DCharacter::kChangeSkillRanks);
        break;
    case DFeatureInfo::kFeatureHitPoints: AdjustHitPointsForBonus(character, kStatFeatureHitPoints, amount); break;
    case DFeatureInfo::kFeatureFortitude:
    case DFeatureInfo::kFeatureReflex:
    case DFeatureInfo::kFeatureWill: {
        // The three save types follow each other, so the offset from Fortitude picks the save
        // stat: Reflex is save 1. A negative FeatureData counts as zero.
        const int save = type - DFeatureInfo::kFeatureFortitude;
        character->AdjustCharacterStat(kStatFeatureFortitude + save, std::max(0, feature->GetFeatureData()) * sign);
        ComputeAndSetSavingThrows(character, DSaveType(save));
        character->AddChangeFlag(DCharacter::kChangeSaves);
        break;
    }
    case DFeatureInfo::kFeatureAttackBonus: character->AdjustCharacterStat(kStatAttackAdjust, amount); break;
    case DFeatureInfo::kFeatureArmorClass:
        character->AdjustCharacterStat(kStatFeatureArmor, amount);
        ComputeAndSetArmorClass(character);
        break;
    case DFeatureInfo::kFeatureLanguage:
        character->AdjustCharacterStat(kStatFeatureLanguagePoints, sign);
        // Adding gives a fixed language along with a language point; removing takes back both.
        if (!remove) {
            const FCRef<DChosenLanguage> language(new DChosenLanguage(feature->GetFeatureDataGuid()));
            language->AddLanguageFlag(DChosenLanguage::kFlagFixed);
            AddLanguage(character, language, false);
        } else {
            RemoveLanguage(character, feature->GetFeatureDataGuid());
        }
        character->AddChangeFlag(DCharacter::kChangeSkillRanks);
        break;
    case DFeatureInfo::kFeatureDomains: {
        // Without a domain of its own the feature only counts the domains the player chooses.
        DDomainInfo domain;
        // Only a guid naming a known domain is added. A removal only drops a domain this feature
        // added, so the same domain chosen by the player stays.
        if (feature->GetFeatureDataGuid().isNull() ||
            !DDatabase::GetInfo(kTableInfoDomain, feature->GetFeatureDataGuid(), &domain))
            break;
        if (!remove) {
            character->AddDomain(feature->GetFeatureDataGuid(), DChosenDomain::kFlagFromFeature);
        } else if (const DChosenDomain* chosen = character->GetChosenDomain(feature->GetFeatureDataGuid())) {
            if (chosen->HasDomainFlag(DChosenDomain::kFlagFromFeature))
                character->RemoveDomain(feature->GetFeatureDataGuid());
        }
        break;
    }
    case DFeatureInfo::kFeatureBonusFeats: ComputeAndSetFeatPoints(character, false); break;
    case DFeatureInfo::kFeatureStrength:
    case DFeatureInfo::kFeatureStrength + 1:
    case DFeatureInfo::kFeatureStrength + 2:
    case DFeatureInfo::kFeatureStrength + 3:
    case DFeatureInfo::kFeatureStrength + 4:
    case DFeatureInfo::kFeatureCharisma: {
        // The offset from Strength is the ability index passed on.
        const int ability = type - DFeatureInfo::kFeatureStrength;
        character->AdjustAbilityStatBonus(ability, amount);
        character->AddChangeFlag(DCharacter::AbilityChange(ability));
        break;
    }
    case DFeatureInfo::kFeatureNaturalArmor: UpdateNaturalArmorBonus(character, amount, true); break;
    case DFeatureInfo::kFeatureSize:
        // FeatureData is the absolute size id taken on adding.
        if (!remove)
            ChangeSize(character, feature->GetFeatureData());
        break;
    case DFeatureInfo::kFeatureSizeSteps:
        // A relative change by FeatureData steps, negated on removal: a one-step growth on adding
        // becomes a one-step shrink on removal.
        if (amount != 0)
            ChangeSize(character, handbook::CharacterSizeId(character) + amount);
        break;
    // Var1 names the variable, and FeatureData is the change.
    case DFeatureInfo::kFeatureVariable: character->AdjustVariable(feature->GetVar1(), amount); break;
    case DFeatureInfo::kFeatureSpecialAttack:
    case DFeatureInfo::kFeatureSpecialQuality:
    case DFeatureInfo::kFeatureNaturalAttack:
    case DFeatureInfo::kFeatureSpecialAttackModifier:
    case DFeatureInfo::kFeatureSpecialQualityModifier: {
        static const int effectTypes[] = {DTemplateEffect::kEffectSpecialAttack, DTemplateEffect::kEffectSpecialQuality,
                                          DTemplateEffect::kEffectNaturalAttack};
        // The first three types map through the table by their offset from kFeatureSpecialAttack.
        // The attack modifier is the default, and the quality modifier is set apart. A natural
        // attack also records the character's current size id.
        int effectType = DTemplateEffect::kEffectSpecialAttackModifier;
        if (type <= DFeatureInfo::kFeatureNaturalAttack)
            effectType = effectTypes[type - DFeatureInfo::kFeatureSpecialAttack];
        else if (type == DFeatureInfo::kFeatureSpecialQualityModifier)
            effectType = DTemplateEffect::kEffectSpecialQualityModifier;
        const FCRef<DTemplateEffect> effect(new DTemplateEffect);
        effect->SetEffectType(effectType);
        effect->SetDataGuid1(feature->GetFeatureDataGuid());
        effect->SetData1(feature->GetVar2());
        if (type == DFeatureInfo::kFeatureNaturalAttack)
            effect->SetData2(handbook::CharacterSizeId(character));
        // The same effect is added or taken away according to remove.
        character->AddAndApplyTemplateEffect(effect.get(), remove);
        character->AddChangeFlag(DCharacter::kChangeEverything);
        break;
    }
    case DFeatureInfo::kFeatureSpeed: AdjustSpeed(character, feature, remove); break;
    case DFeatureInfo::kFeatureSkill: AdjustSkill(character, feature, remove); break;
    default: break;
    }
    character->HandleHasChanged();
}

// Adds to the character's variables the variable features of this class at exactly this level:
// Var1 names the variable, and Data is the amount.
void DHandBook::AddToVariables(DCharacter* character, const QUuid& classGuid, int level, int characterLevel)
{
    if (character == nullptr)
        return;
    const QString features = handbook::TableName(kTableInfoClassFeatures);
    const QString info = handbook::TableName(kTableInfoFeatures);
    const QString sql = QStringLiteral("SELECT %1.* FROM %1,%2 WHERE (%1.FeatureId=%2.Guid)  AND (%1.ClassId=?) AND "
                                       "([Level]=?) AND (Type=?)")
                            .arg(features, info);
    handbook::ForEachRow(
        sql,
        [&](odbc::PreparedStatement& statement) {
            statement.setGUID(1, classGuid);
            statement.setInt(2, level);
            statement.setInt(3, DFeatureInfo::kFeatureVariable);
        },
        [&](odbc::ResultSet* row) {
            const int variable = row->getInt(QStringLiteral("Var1"));
            // Above 20th level the epic rules take these variables over.
            if (characterLevel > 20 &&
                (variable == DCharacter::kVariableBaseAttack || variable == DCharacter::kVariableFortitudeBase ||
                 variable == DCharacter::kVariableReflexBase || variable == DCharacter::kVariableWillBase ||
                 variable == DCharacter::kVariableMonkBaseAttack))
                return false;
            character->AdjustVariable(variable, row->getInt(QStringLiteral("Data")));
            return true;
        });
}

// Gives each class its own copy of a plain class feature in a non-accumulating group when one copy
// stands for several classes. First it collects those groups from the automatic array. Then it
// reads, per class, the last row of each group up to that class's level. Where any listed class
// has no feature of its own in a group, every listed class gets one, set from its row. Last, a
// repeated feature of a later class takes its second-class form.
void DHandBook::SeparateMergedClassFeatures(DCharacter* character)
{
    if (character == nullptr)
        return;
    FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(kFeaturesAutomatic);
    // Only plain, non-dynamic features in groups that replace earlier levels can be merged.
    std::set<int> groups;
    for (int i = 0; i < features.GetSize(); ++i) {
        const DChosenFeature* feature = features.GetAt(i);
        if (feature != nullptr && feature->GetFeatureType() == DFeatureInfo::kFeaturePlain && !feature->IsDynamic() &&
            !GroupAccumulates(feature->GetFeatureGroup()))
            groups.insert(feature->GetFeatureGroup());
    }

    // The feature each class has of those groups at its level: the row of its highest level.
    struct Expected
    {
        DCharacterClass* characterClass;
        QUuid feature;
        int data;
        // Var1 and Var2 seed only a newly made feature; an existing one keeps its own.
        int var1;
        int var2;
    };
    std::map<int, std::vector<Expected>> expected;
    const QString sql = QStringLiteral("SELECT %1.*, %2.[Group], %2.Type FROM %1,%2 WHERE (%1.FeatureId=%2.Guid) AND "
                                       "(%1.ClassId=?) AND (%1.[Level]<=?) ORDER BY %1.[Level]")
                            .arg(handbook::TableName(kTableInfoClassFeatures), handbook::TableName(kTableInfoFeatures));
    // Once no group is in question, no further class needs reading.
    for (int c = 0; c < character->GetClassCount() && !groups.empty(); ++c) {
        DCharacterClass* characterClass = character->GetClassAtPosition(c);
        if (characterClass == nullptr)
            continue;
        const QUuid guid = characterClass->GetClassGuid();
        // A fallen druid or paladin has lost his class's features; a fallen barbarian his rage.
        if (characterClass->GetIsExClass() && (guid == kClassDruid || guid == kClassPaladin))
            continue;
        const bool exBarbarian = characterClass->GetIsExClass() && guid == kClassBarbarian;
        std::map<int, Expected> last;
        RunFeatureQuery(
            sql,
            [&](odbc::PreparedStatement& statement) {
                statement.setGUID(1, guid);
                statement.setInt(2, DTruncate(characterClass->GetLevel()));
            },
            [&](odbc::ResultSet* rows) {
                // Rows come by rising level, so the last one kept per group is the class's current
                // feature. Rows with a DataGuid, a non-zero Type or a group not in question are
                // passed over.
                while (rows->next()) {
                    const int group = rows->getInt(QStringLiteral("Group"));
                    if (rows->getInt(QStringLiteral("Type")) != 0 || groups.count(group) == 0 || (exBarbarian && group == 1) ||
                        !rows->getGUID(QStringLiteral("DataGuid")).isNull())
                        continue;
                    last[group] = {characterClass, rows->getGUID(QStringLiteral("FeatureId")),
                                   rows->getInt(QStringLiteral("Data")), rows->getInt(QStringLiteral("Var1")),
                                   rows->getInt(QStringLiteral("Var2"))};
                }
            });
        for (const auto& [group, row] : last)
            expected[group].push_back(row);
    }
    for (const auto& [group, rows] : expected) {
        // Merged: a class that has the feature by its level holds none of its own.
        const bool merged = std::any_of(rows.begin(), rows.end(), [&, group = group](const Expected& row) {
            return character->GetFeatureInGroupOfClass(group, kFeaturesAutomatic, row.characterClass->GetClassGuid()) == nullptr;
        });
        // If every class already holds its own, nothing changes for the group.
        if (!merged)
            continue;
        for (const Expected& row : rows) {
            const QUuid classGuid = row.characterClass->GetClassGuid();
            DChosenFeature* own = character->GetFeatureInGroupOfClass(group, kFeaturesAutomatic, classGuid);
            if (own == nullptr) {
                const FCRef<DChosenFeature> added(new DChosenFeature);
                own = added.get();
                own->SetFeatureType(DFeatureInfo::kFeaturePlain);
                own->SetFeatureGroup(group);
                own->SetVar1(row.var1);
                own->SetVar2(row.var2);
                own->AddFeatureFlag(kFlagGranted);
                own->SetClassGuid(classGuid);
                character->AddFeature(own, kFeaturesAutomatic);
            }
            // Existing and new copies alike take the guid and data of the class's own last row.
            own->SetFeatureGuid(row.feature);
            own->SetFeatureData(row.data);
        }
    }

    // A second class's feature in its second-class form, when both forms only show.
    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature == nullptr || feature->GetFeatureType() != DFeatureInfo::kFeaturePlain || feature->IsDynamic() ||
            feature->GetClassGuid().isNull())
            continue;
        bool earlier = false;
        // Only a copy under another class earlier in the array makes this one the second.
        for (int j = 0; j < i && !earlier; ++j) {
            const DChosenFeature* other = features.GetAt(j);
            earlier = other != nullptr && other->GetFeatureGuid() == feature->GetFeatureGuid() &&
                      !other->GetClassGuid().isNull() && other->GetClassGuid() != feature->GetClassGuid();
        }
        DFeatureInfo info;
        DFeatureInfo second;
        if (!earlier || !DDatabase::GetInfo(kTableInfoFeatures, feature->GetFeatureGuid(), &info) ||
            info.GetSecondClassFeature().isNull() ||
            !DDatabase::GetInfo(kTableInfoFeatures, info.GetSecondClassFeature(), &second) ||
            second.GetFeatureType() != DFeatureInfo::kFeaturePlain)
            continue;
        // Only a plain second form replaces the guid and group; type, data and vars stay.
        feature->SetFeatureGuid(second.GetFeatureGuid());
        feature->SetFeatureGroup(second.GetFeatureGroup());
    }
}
