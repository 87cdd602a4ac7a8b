// Age, height and weight: random starting values from race, class and gender, the limits a
// user may type, and the ability changes of the age categories.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DDieData.h"
#include "core/character/DDieRoller.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/Class.h"
#include "core/records/DAgeChangeInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRecordRow.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <algorithm>

namespace {

// Upper limits that the min/max methods report when a race gives no dice to bound the value;
// kMaxHeightWithoutDice is also used when there is no character or race.
constexpr int kMaxAge = 9999;
constexpr int kMaxHeightWithoutDice = 11999;
constexpr int kMaxWeight = 99999;
// The Id of the human race family in "[types Race Family]".
constexpr int kRaceFamilyHuman = 1;

using handbook::Clamp;

} // namespace

void DHandBook::ComputeAndSetInitialAge(DCharacter* character)
{
    // The age is stored straight into the stat rather than through SetCharacterAge, so the ability
    // changes of age categories are not applied to a starting age.
    if (character != nullptr)
        character->SetCharacterStat(kStatAge, ComputeRandomAge(character));
}

int DHandBook::ComputeRandomAge(DCharacter* character)
{
    if (character == nullptr || character->GetRace() == nullptr)
        return 0;
    // The start age is the base before any roll; a character with no race gets 0 from the check
    // above.
    qint64 age = character->GetRace()->GetStartAge(0);
    DDieData dice;
    // The roll is added only when a dice row was found, and a negative die count is rolled as zero
    // dice. The sum is kept in qint64 so the addition cannot overflow int before Clamp.
    if (GetRandomAgeModifier(character, &dice))
        age += DDieRoller::RollDiceSum(dice.GetDieType(), unsigned(std::max(0, dice.GetDieCount())));
    return Clamp(age);
}

bool DHandBook::GetRandomAgeModifier(DCharacter* character, DDieData* dice)
{
    if (character == nullptr || dice == nullptr || character->GetRace() == nullptr)
        return false;
    // The dice depend on the age category of the first class that is not the race class, so a
    // character with no such class, or one without class info, gets no modifier.
    const DCharacterClass* first = character->GetFirstNonRaceClassPointer();
    const DClassInfo* info = first != nullptr ? Class::getInfo(first->GetClassGuid()) : nullptr;
    if (info == nullptr)
        return false;
    const int group = info->GetAgeCategory();
    const auto rowOf = [&](int family) {
        // FirstRow runs the query and lets the last lambda fill dice from the row; rowOf's result
        // says whether a row was found.
        return handbook::FirstRow(
            QStringLiteral("SELECT DieCount, DieType FROM %1 WHERE (RaceId=?) AND (Category=?)")
                .arg(handbook::TableName(kTableTable64CRBRandomStartingAges)),
            [&](odbc::PreparedStatement& statement) {
                statement.setInt(1, family);
                statement.setInt(2, group);
            },
            [&](odbc::ResultSet* row) { dice->SetData(row); });
    };
    // A race of no family the table knows (a user's new race) ages as a human does.
    const int family = character->GetRace()->GetRaceFamilyId();
    // For example, family 7 with no row retries with family 1; family 1 with no row does not query
    // a second time, so the method returns false.
    return rowOf(family) || (family != kRaceFamilyHuman && rowOf(kRaceFamilyHuman));
}

void DHandBook::ComputeAgeMinMax(DCharacter* character, int& min, int& max)
{
    // The lowest typeable age is the race's unrolled start age, and it is 0 with no character or
    // race.
    min = character != nullptr && character->GetRace() != nullptr ? character->GetRace()->GetStartAge(0) : 0;
    max = kMaxAge;
}

void DHandBook::SetCharacterAge(DCharacter* character, int age)
{
    if (character == nullptr)
        return;
    const DRace* race = character->GetRace();
    const int oldCategory = race != nullptr ? race->GetAgeType(character->GetCharacterStat(kStatAge), false) : 0;
    const int newCategory = race != nullptr ? race->GetAgeType(age, false) : 0;
    character->SetCharacterStat(kStatAge, age);
    // With no race both categories are 0, so only the stat changes and HandleHasChanged is not
    // called.
    if (oldCategory == newCategory)
        return;
    // Rows from the lower category up to one below the higher are applied: going from 0 to 2 adds
    // rows 0 and 1, and going from 2 back to 0 subtracts the same two rows, so the changes cancel.
    // A missing row is skipped.
    const int sign = newCategory > oldCategory ? 1 : -1;
    for (int category = std::min(oldCategory, newCategory); category < std::max(oldCategory, newCategory); ++category) {
        DAgeChangeInfo change;
        if (!DDatabase::GetInfo(kTableInfoAdvancementAge, category, &change))
            continue;
        for (int ability = 0; ability < kAbilityCount; ++ability) {
            const int value = change.GetAdjustValue(DAbilityStatType(ability));
            if (value != 0)
                AdjustCharacterAbilityStatBonus(character, DAbilityStatType(ability), sign * value, false);
        }
    }
    character->HandleHasChanged();
}

void DHandBook::ComputeAndSetInitialHeightAndWeight(DCharacter* character)
{
    if (character == nullptr)
        return;
    int height = 0;
    int weight = 0;
    // Both stats are set to 0 when there is no race.
    ComputeRandomHeightAndWeight(character, height, weight);
    character->SetCharacterStat(kStatHeight, height);
    character->SetCharacterStat(kStatWeight, weight);
}

void DHandBook::ComputeRandomHeightAndWeight(DCharacter* character, int& height, int& weight)
{
    height = 0;
    weight = 0;
    if (character == nullptr || character->GetRace() == nullptr)
        return;
    const DRace* race = character->GetRace();
    const int gender = character->GetGender();
    const DDieData heightDice = race->GetHeightMod(gender);
    const DDieData weightDice = race->GetWeightMod(gender);
    // With no height dice the height roll is 0, so height is the race's start height.
    const qint64 h =
        heightDice.GetDieCount() > 0 ? DDieRoller::RollDiceSum(heightDice.GetDieType(), unsigned(heightDice.GetDieCount())) : 0;
    // With no weight dice the weight roll is 1, so weight grows by the height roll alone.
    const qint64 w =
        weightDice.GetDieCount() > 0 ? DDieRoller::RollDiceSum(weightDice.GetDieType(), unsigned(weightDice.GetDieCount())) : 1;
    height = Clamp(qint64(race->GetStartHeight(gender)) + h);
    // Weight uses the height roll times the weight roll: a height roll of 12 and a weight roll of
    // 5 add 60 to the start weight.
    weight = Clamp(qint64(race->GetStartWeight(gender)) + h * w);
}

bool DHandBook::ComputeHeightMinMax(DCharacter* character, int& min, int& max)
{
    min = 0;
    max = kMaxHeightWithoutDice;
    if (character == nullptr || character->GetRace() == nullptr)
        return false;
    const DRace* race = character->GetRace();
    const int gender = character->GetGender();
    const DDieData dice = race->GetHeightMod(gender);
    // With no height dice the method returns false with min as the race start height and max as
    // kMaxHeightWithoutDice.
    min = race->GetStartHeight(gender);
    if (dice.GetDieCount() <= 0)
        return false;
    // Each die shows at least 1, so min is the start plus the die count. Max is then built on this
    // raised min. For example, start 58 with 2 dice gives min 60 and max 60 plus 2 times
    // MaxDieValue.
    min = Clamp(qint64(min) + dice.GetDieCount());
    max = Clamp(qint64(min) + qint64(dice.GetDieCount()) * DDieRoller::MaxDieValue(dice.GetDieType()));
    return true;
}

bool DHandBook::ComputeWeightMinMax(DCharacter* character, int& min, int& max)
{
    min = 0;
    max = kMaxWeight;
    if (character == nullptr || character->GetRace() == nullptr)
        return false;
    const DRace* race = character->GetRace();
    const int gender = character->GetGender();
    min = race->GetStartWeight(gender);
    const DDieData heightDice = race->GetHeightMod(gender);
    const DDieData weightDice = race->GetWeightMod(gender);
    qint64 heightCount = 0;
    qint64 heightMost = 0;
    if (heightDice.GetDieCount() > 0) {
        heightCount = heightDice.GetDieCount();
        heightMost = heightCount * DDieRoller::MaxDieValue(heightDice.GetDieType());
    }
    // Without weight dice the method returns false with min as the start weight and max as
    // kMaxWeight.
    if (weightDice.GetDieCount() <= 0)
        return false;
    const qint64 weightCount = weightDice.GetDieCount();
    // Min is the smallest height roll (one per die) times one per weight die. With no height dice
    // heightCount and heightMost stay 0, so min and max both equal the start weight.
    min = Clamp(qint64(min) + weightCount * heightCount);
    max = Clamp(qint64(min) + weightCount * heightMost * DDieRoller::MaxDieValue(weightDice.GetDieType()));
    return true;
}
