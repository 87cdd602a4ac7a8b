// Experience: the points each level requires, earned ability increases, the multiclass
// penalty and the list of ability increases.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"
#include "System/UIListItems.h"

#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

using handbook::Clamp;

// One list row per packed entry: level in the high 16 bits, ability in bits 8 to 15, the
// amount as a signed byte.
void AddAbilityRows(QTreeWidget* view, const FCArray<int>& entries, const QString& kind, int orderOffset)
{
    static const char* const kAbilities[] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
    for (int i = 0; i < entries.GetSize(); ++i) {
        const quint32 entry = quint32(entries.GetAt(i));
        const int level = int(entry >> 16);
        const int ability = int((entry >> 8) & 0xFF);
        const int amount = int(qint8(quint8(entry & 0xFF)));
        auto* item = new UIListViewOrderedItem(view);
        item->setOrder(Clamp(qint64(level) * 10 + ability + orderOffset));
        item->setText(0, kind);
        item->setText(1, DHandBook::BuildLevelString(level));
        item->setText(2, ability < kAbilityCount ? QString::fromLatin1(kAbilities[ability]) : QString());
        item->setText(3, QString::number(amount));
    }
}

} // namespace

int DHandBook::ComputeNeededExperiencePoints(int level)
{
    // A damaged document may hold any level. Beyond a few thousand levels the experience is
    // past what an int holds anyway; levels held within this range give the same results, and
    // their products stay within 64 bits.
    const qint64 l = std::clamp<qint64>(level, -65536, 65536);
    if (DDatabase::gameStyle == 2)
        return Clamp(l * (l - 1) * 550 + 1);
    if (level < 2)
        return 0;
    return Clamp(l * (l - 1) * 500);
}

int DHandBook::ComputeAndSetExperiencePoints(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    int experience = 0;
    // By the effective level: the race's and the templates' level adjustments count.
    if (!character->HasInfoFlag(DCharacter::kInfoMonster))
        experience =
            ComputeNeededExperiencePoints(DTruncate(character->GetCharacterLevel() + float(character->GetLevelAdjustment())));
    character->SetCharacterStat(kStatExperience, experience);
    return experience;
}

void DHandBook::FollowEffectiveLevel(DCharacter* character, int oldLevel)
{
    if (character == nullptr || character->GetEffectiveCharacterLevel() == oldLevel)
        return;
    if (!character->HasInfoFlag(DCharacter::kInfoMonster) &&
        character->GetCharacterStat(kStatExperience) == ComputeNeededExperiencePoints(oldLevel))
        ComputeAndSetExperiencePoints(character);
    ComputeAndSetStartingGold(character, false);
}

void DHandBook::ComputeAndSetEarnedAbilityPoints(DCharacter* character)
{
    if (character != nullptr)
        character->SetCharacterStat(kStatEarnedAbilityPoints,
                                    character->GetNonRaceCharacterLevel() / 4 + ComputeAdvancedHitDiceAbilityPoints(character));
}

int DHandBook::ComputeAdvancedHitDiceAbilityPoints(DCharacter* character)
{
    const DRace* race = character != nullptr ? character->GetRace() : nullptr;
    const DCharacterClass* raceClass = race != nullptr ? character->GetRaceClassPointer() : nullptr;
    if (DDatabase::gameStyle != 1 || raceClass == nullptr)
        return 0;
    // Only hit dice beyond the race's own count: the race's scores hold what it already reached.
    return std::max(0, DTruncate(raceClass->GetLevel()) / 4 - DTruncate(race->GetHitDieCount()) / 4);
}

float DHandBook::GetXPMultiplier(DCharacter* character)
{
    if (character == nullptr)
        return 1.0f;
    const DRace* race = character->GetRace();
    const QUuid favored = race != nullptr ? race->GetFavoredClass() : QUuid();
    const QUuid favoredSchool = race != nullptr ? race->GetFavoredClassSchool() : QUuid();
    const bool anyFavored = favored.isNull();
    // With a favoured school, the favoured class counts unless the character's school is it.
    const bool favoredCounts = !favoredSchool.isNull() && character->GetSchool() != favoredSchool;

    std::vector<const DCharacterClass*> counted;
    int highest = 0;
    const DCharacterClass* highestClass = nullptr;
    int second = 0;
    const DCharacterClass* secondClass = nullptr;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* characterClass = character->GetClassAtPosition(i);
        if (characterClass == nullptr)
            continue;
        if (const DClassInfo* info = Class::getInfo(characterClass->GetClassGuid())) {
            if (info->GetClassType() == kClassTypePrestige || info->GetClassType() == kClassTypeRacial)
                continue;
        }
        if (!anyFavored && characterClass->GetClassGuid() == favored && !favoredCounts)
            continue;
        counted.push_back(characterClass);
        const float level = characterClass->GetLevel();
        if (level > float(highest)) {
            if (anyFavored) {
                second = highest;
                secondClass = highestClass;
            }
            highest = DTruncate(level);
            highestClass = characterClass;
        } else if (anyFavored && level > float(second)) {
            second = DTruncate(level);
            secondClass = characterClass;
        }
    }
    const auto drop = [&counted](const DCharacterClass* characterClass) {
        for (auto it = counted.begin(); it != counted.end(); ++it)
            if (*it == characterClass) {
                counted.erase(it);
                return;
            }
    };
    // Any class favoured: the highest class is the favoured one and the next one leads.
    if (anyFavored && second > 0) {
        drop(highestClass);
        highest = second;
        highestClass = secondClass;
    }
    if (highest <= 0)
        return 1.0f;
    drop(highestClass);
    int penalties = 0;
    for (const DCharacterClass* characterClass : counted)
        if (float(highest) - characterClass->GetLevel() > 1.0f)
            ++penalties;
    const float multiplier = 1.0f - 0.2f * float(penalties);
    return multiplier < 0.0f ? 0.0f : multiplier;
}

void DHandBook::BuildAbilityBonusesString(DCharacter* character, QTreeWidget* view)
{
    if (view == nullptr)
        return;
    view->clear();
    if (character == nullptr)
        return;
    AddAbilityRows(view, character->GetEarnedAbilityStatByLevel(), QStringLiteral("Earned"), 0);
    AddAbilityRows(view, character->GetInherentAbilityStatByLevel(), QStringLiteral("Inherent"), 1000);
}
