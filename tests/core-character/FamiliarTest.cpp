/*
 * Checks how a familiar attaches to a wizard master and comes off again, using a database class
 * row and an owl race and monster written to disk. AddFamiliarClass inserts the class once per
 * process. MakeOwl saves a race carrying familiar bonuses and companion restrictions, then a
 * monster document that uses it. Each test builds a master with MakeMaster and attaches the owl
 * through DHandBook. Snapshot gathers every master value a familiar can change, so "removed" can
 * be checked as "equal to before".
 */
#include "tests/core-character/CharacterWorld.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Connection.h"
#include "core/odbc/Statement.h"
#include "core/records/Class.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTargetData.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace familiar_test {

namespace {

using namespace world;

const QUuid kWizard = QUuid::fromString(QStringLiteral("{c7000000-0000-4000-8000-000000000070}"));


// A class that brings a familiar from its first level, added once to the world's rules.
bool AddFamiliarClass()
{
    // The static initialiser runs on the first call only, so the row is inserted once, and every
    // later call returns that first result, a failure included.
    static const bool added = [] {
        odbc::Connection* connection = DDatabase::GetConnection();
        if (connection == nullptr)
            return false;
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        // The row sets LevelForAnimal to 1, which is what lets a level-1 wizard have the familiar
        // in MasterLevelsAndAllowedKinds.
        statement->executeUpdate(QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId, "
                                                "HIWILL, LevelForAnimal, AnimalType) VALUES ('%1', 'Wizard', 'Wiz', 1, "
                                                "4, 1, 1, 0)")
                                     .arg(kWizard.toString()));
        // The class map is reloaded so the new row becomes visible; the result is true only when
        // getInfo then finds it.
        Class::reloadMap();
        return Class::getInfo(kWizard) != nullptr;
    }();
    return added;
}

DFamiliarBonus* Bonus(int type, int value, int extra = 0)
{
    // The caller takes over the returned bonus; its target is made here with only the extra data
    // set.
    auto* bonus = new DFamiliarBonus;
    bonus->SetBonusType(type);
    bonus->SetBonus(value);
    FCRef<DTargetData> target(new DTargetData);
    target->SetExtraData(extra);
    bonus->SetTargetData(target.get());
    return bonus;
}

// The owl's race, among the core set's races, and the owl as a monster document in a
// folder of its own.
QString MakeOwl()
{
    const QString racePath = AppPath() + QStringLiteral("/Core/Races/Owl.rac");
    FCRef<DRace> race(new DRace);
    race->SetRaceClassGuid(kMonsterClass);
    race->SetHitDieCount(1.0f);
    // Wisdom, Reflex, hit points, Constitution and a magic bonus for the master.
    for (DFamiliarBonus* bonus : {Bonus(4, 2), Bonus(7, 2), Bonus(9, 3), Bonus(2, 2), Bonus(12, 2)}) {
        // held takes over the pointer Bonus returned and releases it at the end of each iteration,
        // while the race keeps whatever reference AddFamiliarBonus takes.
        const FCRef<DFamiliarBonus> held(bonus);
        race->AddFamiliarBonus(bonus);
    }
    // Familiars for lawful good or neutral good masters of level 5 with Alertness.
    const int rows[][3] = {{0, 1, 0}, {0, 2, 0}, {1, 5, 0}, {2, 0, 1}};
    // Each row gives the kind (target short), the extra data, and whether to name the Alertness
    // feat. CompanionRequirementsExplainThemselves expects one line per row in this order:
    // alignment 1, alignment 2, level 5, Alertness.
    for (const auto& row : rows) {
        FCRef<DTargetData> restriction(new DTargetData);
        restriction->SetTargetLong(kAnimalFamiliar);
        restriction->SetTargetShort(qint16(row[0]));
        restriction->SetExtraData(row[1]);
        if (row[2] != 0)
            restriction->SetTargetSubGuid(fixture::kFeatAlertness);
        else if (row[0] == 0)
            restriction->SetTargetSubLong(row[1]); // alignment rows differ by their sub-target
        race->AddCompanionRestriction(restriction.get());
    }
    // An empty path tells SetUp that the owl could not be made.
    if (!race->SaveToFile(FCString(racePath)))
        return QString();
    DObjectManager::HandleRaceSave(FCString(racePath));

    FCRef<DCharacter> owl(new DCharacter);
    DFileObject raceFile;
    raceFile.SetObjectType(kObjectTypeRace);
    raceFile.SetObjectSet(kSetCore);
    // The race is named by the core set and the path Owl.rac, the file written above under
    // AppPath()/Core/Races.
    raceFile.SetRelativeFilePath(FCString(QStringLiteral("Owl.rac")));
    owl->SetRaceFileObject(&raceFile);
    owl->SetRace(race.get());
    owl->AddInfoFlag(DCharacter::kInfoMonster);
    // A racial hit-die history entry and a level-1 monster class make the owl a level-1 monster.
    owl->AddHistory(kMonsterClass, 1.0f)->AddHistoryFlag(DCharHistory::kFlagRacialHitDice);
    owl->AddClass(kMonsterClass)->SetLevel(1.0f);
    owl->SetCharacterLevel(1.0f);
    for (int ability = 0; ability < kAbilityCount; ++ability)
        owl->SetAbilityStatBase(ability, 10);
    const QString path = ScratchFolder() + QStringLiteral("/Owl.mon");
    return owl->SaveToFile(FCString(path)) ? path : QString();
}

DCharacter* MakeMaster(int level)
{
    // The caller adopts the returned master.
    auto* master = new DCharacter;
    for (int ability = 0; ability < kAbilityCount; ++ability)
        master->SetAbilityStatBase(ability, 10);
    // One history entry per level, then hit points and saves are computed from them, with base
    // attack fixed at 1 for the familiar check.
    for (int i = 0; i < level; ++i)
        master->AddHistory(kWizard, 1.0f);
    master->AddClass(kWizard)->SetLevel(float(level));
    master->SetActiveClassId(kWizard);
    master->SetCharacterLevel(float(level));
    DHandBook::ComputeAndSetHitPoints(master, true, false);
    DHandBook::ComputeAndSetAllSavingThrows(master);
    master->SetCharacterStat(kStatBaseAttack, 1);
    return master;
}

std::vector<int> Snapshot(DCharacter* character)
{
    // Ability bonuses, then every character stat, magic bonus count, companion feature count and
    // animal count, so whole vectors can be compared.
    std::vector<int> values;
    for (int ability = 0; ability < kAbilityCount; ++ability)
        values.push_back(character->GetAbilityStatBonus(ability));
    for (int stat = 0; stat < kCharStatCount; ++stat)
        values.push_back(character->GetCharacterStat(stat));
    values.push_back(character->GetMagicBonusCount());
    values.push_back(character->GetFeatureArray(kFeaturesCompanion).GetSize());
    values.push_back(character->GetAnimalCount());
    return values;
}

class Familiar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        // The database must be ready before the class row or the owl files are made.
        ASSERT_TRUE(Ready(&why)) << why.toStdString();
        ASSERT_TRUE(AddFamiliarClass());
        mOwlPath = MakeOwl();
        ASSERT_FALSE(mOwlPath.isEmpty());
        mOwl.SetObjectType(kObjectTypeMonster);
        // mOwl names the owl monster by the absolute path MakeOwl returned, and stays unloaded.
        mOwl.SetRelativeFilePath(FCString(mOwlPath));
    }

    QString mOwlPath;
    DFileObject mOwl;
};

TEST_F(Familiar, AttachingAndDetachingLeavesTheMasterAsBefore)
{
    FCRef<DCharacter> master(MakeMaster(3));
    // The inserted wizard row allows a familiar but not an animal companion.
    EXPECT_TRUE(DHandBook::CanCharacterHaveAnimal(master.get(), kAnimalFamiliar));
    EXPECT_FALSE(DHandBook::CanCharacterHaveAnimal(master.get(), kAnimalCompanion));
    // The armour class follows the ability bonuses a familiar brings: start from the computed one.
    DHandBook::ComputeAndSetArmorClass(master.get());
    const std::vector<int> before = Snapshot(master.get());

    DChosenAnimal* animal = DHandBook::AddCharacterAnimal(master.get(), &mOwl, kAnimalFamiliar);
    ASSERT_NE(animal, nullptr);
    DCharacter* owl = animal->GetAnimal();
    ASSERT_NE(owl, nullptr);
    ASSERT_NE(owl->GetRace(), nullptr);
    EXPECT_EQ(animal->GetClassGuid(), kWizard);
    // Each owl bonus lands on the master: Wisdom +2, Constitution +2, +2 on the familiar stat
    // found at the Fortitude slot plus the Reflex offset, 3 familiar hit points and one magic
    // bonus.
    EXPECT_EQ(master->GetAbilityStatBonus(kAbilityWisdom), 2);
    EXPECT_EQ(master->GetAbilityStatBonus(kAbilityConstitution), 2);
    EXPECT_EQ(master->GetCharacterStat(int(kStatFamiliarFortitude) + int(kSaveReflex)), 2);
    EXPECT_EQ(master->GetCharacterStat(kStatFamiliarHitPoints), 3);
    EXPECT_EQ(master->GetMagicBonusCount(), 1);
    // The familiar takes half the master's hit points, his base attack and his base saves.
    EXPECT_EQ(owl->GetCharacterStat(kStatHitPoints), master->GetCharacterStat(kStatHitPoints) / 2);
    EXPECT_EQ(owl->GetCharacterStat(kStatBaseAttack), 1);

    // A second familiar of the kind replaces the first: the bonuses do not pile up.
    ASSERT_NE(DHandBook::AddCharacterAnimal(master.get(), &mOwl, kAnimalFamiliar), nullptr);
    EXPECT_EQ(master->GetAnimalCount(), 1);
    EXPECT_EQ(master->GetAbilityStatBonus(kAbilityWisdom), 2);
    EXPECT_EQ(master->GetMagicBonusCount(), 1);

    // After removal the snapshot must equal the one taken once armour class was computed, so every
    // bonus above has been taken back off.
    DHandBook::RemoveCharacterAnimal(master.get(), master->GetAnimalOfType(kAnimalFamiliar), true);
    EXPECT_EQ(Snapshot(master.get()), before);
}

TEST_F(Familiar, MasterLevelsAndAllowedKinds)
{
    FCRef<DCharacter> master(MakeMaster(1));
    DCharacterClass* wizard = master->GetClassPointer(kWizard);
    EXPECT_TRUE(DHandBook::CanCharacterClassHaveAnimal(wizard, DAnimalType(-1)));
    // An ex-class may not keep a familiar.
    wizard->SetIsExClass(true);
    EXPECT_FALSE(DHandBook::CanCharacterClassHaveAnimal(wizard, kAnimalFamiliar));
    wizard->SetIsExClass(false);
    // At level 0 the class falls below the level 1 its row requires.
    wizard->SetLevel(0.0f);
    EXPECT_FALSE(DHandBook::CanCharacterHaveAnimal(master.get(), kAnimalFamiliar));

    // A master who may no longer have his familiar loses it.
    wizard->SetLevel(1.0f);
    ASSERT_NE(DHandBook::AddCharacterAnimal(master.get(), &mOwl, kAnimalFamiliar), nullptr);
    wizard->SetLevel(0.0f);
    // The check without a kind also drops the familiar already attached, and with it the Wisdom
    // bonus.
    EXPECT_FALSE(DHandBook::CanCharacterHaveAnimal(master.get()));
    EXPECT_EQ(master->GetAnimalCount(), 0);
    EXPECT_EQ(master->GetAbilityStatBonus(kAbilityWisdom), 0);
}

TEST_F(Familiar, CompanionRequirementsExplainThemselves)
{
    FCRef<DCharacter> master(MakeMaster(3));
    // loaded copies the owl's file object and is given the loaded owl, while mOwl stays unloaded
    // for the last check.
    DFileObject loaded(mOwl);
    FCRef<DCharacter> owl(DCharacter::CreateFromFile(FCString(mOwlPath), false, nullptr));
    ASSERT_NE(owl, nullptr);
    loaded.SetCoreObject(owl.get());

    master->SetAlignmentId(2);
    QStringList lines;
    EXPECT_FALSE(DHandBook::CompanionAllowed(master.get(), kAnimalFamiliar, &loaded, &lines));
    const QStringList expected = {
        QStringLiteral("<FONT color=<3>>Alignment:Lawful Good</FONT>"),
        QStringLiteral("<FONT color=<2>>Alignment:?\?\?</FONT>"),
        QStringLiteral("<FONT color=<3>>Level >= 5</FONT>"),
        QStringLiteral("<FONT color=<3>>Feat:Alertness</FONT>"),
    };
    EXPECT_EQ(lines, expected);
    // Another kind of animal has no requirements here; a document not loaded allows nothing.
    EXPECT_TRUE(DHandBook::CompanionAllowed(master.get(), kAnimalCompanion, &loaded, nullptr));
    EXPECT_FALSE(DHandBook::CompanionAllowed(master.get(), kAnimalCompanion, &mOwl, nullptr));
    // The copy gives up the owl before the test ends.
    loaded.PurgeCoreObject();
}

} // namespace

} // namespace familiar_test
