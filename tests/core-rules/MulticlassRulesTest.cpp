// Rules of a character of several classes: the prestige classes that raise a psionic class's
// manifester level raise its power points with it, and each class keeps its own numbered class
// features (sneak attack and trap sense add up over classes, uncanny dodge from a second class
// is improved uncanny dodge), also in documents written when one class's took another's place.
#include "tests/core-rules/BundledRules.h"
#include "core/records/DFeatureInfo.h"
#include "tests/core-rules/CharacterRulesFixture.h"

#include "core/character/DChosenFeature.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DOutputXML.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/rules/DHandBook.h"

#include <QStringList>
#include <QTextStream>

#include <vector>

namespace multiclass_rules_test {

namespace {

using charrules::Guid;

// ---- On a small rules database ----

const QUuid kStalker = Guid("{f1f1f1f1-0000-4000-8000-000000000501}");
const QUuid kDefender = Guid("{f1f1f1f1-0000-4000-8000-000000000502}");
const QUuid kMind = Guid("{f1f1f1f1-0000-4000-8000-000000000503}");
const QUuid kSneakAttack = Guid("{f2f2f2f2-0000-4000-8000-000000000501}");
const QUuid kTrapSense = Guid("{f2f2f2f2-0000-4000-8000-000000000502}");
const QUuid kDamageReduction = Guid("{f2f2f2f2-0000-4000-8000-000000000503}");
const QUuid kUncannyDodge = Guid("{f2f2f2f2-0000-4000-8000-000000000504}");
const QUuid kImprovedUncannyDodge = Guid("{f2f2f2f2-0000-4000-8000-000000000505}");

// Rogue, barbarian and two classes of their own with the numbered features of the rules by
// level, and a psionic class with the psion's power points per day.
QString MulticlassSql()
{
    return QStringLiteral(R"SQL(
CREATE TABLE [info Variable Names] (Id INTEGER, Name TEXT, InitialValue INTEGER DEFAULT 0);
ALTER TABLE [info Feat] ADD COLUMN Type INTEGER DEFAULT 0;
ALTER TABLE [info Feat] ADD COLUMN StackType INTEGER DEFAULT 0;
ALTER TABLE [info Feat] ADD COLUMN Target INTEGER DEFAULT 0;
ALTER TABLE [info Features] ADD COLUMN Stacks INTEGER DEFAULT 0;
ALTER TABLE [info Features] ADD COLUMN SecondClassFeatureId TEXT COLLATE NOCASE
 DEFAULT '{00000000-0000-0000-0000-000000000000}';
INSERT INTO [info Features] (Id, Guid, Name, [Group], Type, Stacks, SecondClassFeatureId) VALUES
 (501, '{f2f2f2f2-0000-4000-8000-000000000501}', 'Sneak attack +%dd6', 111, 0, 1,
  '{00000000-0000-0000-0000-000000000000}'),
 (502, '{f2f2f2f2-0000-4000-8000-000000000502}', 'Trap sense +%d', 101, 0, 1, '{00000000-0000-0000-0000-000000000000}'),
 (503, '{f2f2f2f2-0000-4000-8000-000000000503}', 'Damage reduction %d/-', 102, 0, 0,
  '{00000000-0000-0000-0000-000000000000}'),
 (504, '{f2f2f2f2-0000-4000-8000-000000000504}', 'Uncanny Dodge', 0, 0, 0, '{f2f2f2f2-0000-4000-8000-000000000505}'),
 (505, '{f2f2f2f2-0000-4000-8000-000000000505}', 'Improved Uncanny Dodge', 0, 0, 0,
  '{00000000-0000-0000-0000-000000000000}');
INSERT INTO [info Class] (Id, Guid, Name, ShortName, ClassType, DieId, AgeCat, AttackBonusMultiplier, SkillPPL,
 BonusFP, LevelsForBonusFP, MaxLevel, MaxEpicLevel, CastType, SpAbility, SpKnows, SetType) VALUES
 (501, '{f1f1f1f1-0000-4000-8000-000000000501}', 'Stalker', 'Stk', 4, 6, 1, 0.75, 4, 0, 0, 10, 10, 0, -1, 0,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (502, '{f1f1f1f1-0000-4000-8000-000000000502}', 'Defender', 'Dfd', 4, 12, 1, 1.0, 2, 0, 0, 10, 10, 0, -1, 0,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}'),
 (503, '{f1f1f1f1-0000-4000-8000-000000000503}', 'Mind', 'Mnd', 1, 4, 2, 0.5, 2, 0, 0, 7, 7, 3, 3, 1,
  '{dd525952-4cd0-40f7-8a23-922ae7f297cb}');
INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, Var1, Var2) VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000201}', 1, '{f2f2f2f2-0000-4000-8000-000000000501}', 1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', 3, '{f2f2f2f2-0000-4000-8000-000000000501}', 2, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', 3, '{f2f2f2f2-0000-4000-8000-000000000502}', 1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', 4, '{f2f2f2f2-0000-4000-8000-000000000504}', -1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000201}', 5, '{f2f2f2f2-0000-4000-8000-000000000501}', 3, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000501}', 1, '{f2f2f2f2-0000-4000-8000-000000000501}', 1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000501}', 2, '{f2f2f2f2-0000-4000-8000-000000000504}', -1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000501}', 3, '{f2f2f2f2-0000-4000-8000-000000000501}', 2, -1, -1),
 ('{BB5836F4-5ACE-4886-8FC7-2FC12DA105A0}', 2, '{f2f2f2f2-0000-4000-8000-000000000504}', -1, -1, -1),
 ('{BB5836F4-5ACE-4886-8FC7-2FC12DA105A0}', 3, '{f2f2f2f2-0000-4000-8000-000000000502}', 1, -1, -1),
 ('{BB5836F4-5ACE-4886-8FC7-2FC12DA105A0}', 6, '{f2f2f2f2-0000-4000-8000-000000000502}', 2, -1, -1),
 ('{BB5836F4-5ACE-4886-8FC7-2FC12DA105A0}', 7, '{f2f2f2f2-0000-4000-8000-000000000503}', 1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000502}', 2, '{f2f2f2f2-0000-4000-8000-000000000504}', -1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000502}', 4, '{f2f2f2f2-0000-4000-8000-000000000502}', 1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000502}', 6, '{f2f2f2f2-0000-4000-8000-000000000503}', 3, -1, -1);
INSERT INTO [info Spells Per Day] (Id, SubId, [0], [1], [2], [3], [4]) VALUES
 ('{f1f1f1f1-0000-4000-8000-000000000503}', 1, 2, 0, -1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000503}', 2, 6, 0, -1, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000503}', 3, 11, 0, 0, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000503}', 4, 17, 0, 0, -1, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000503}', 5, 25, 0, 0, 0, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000503}', 6, 35, 0, 0, 0, -1),
 ('{f1f1f1f1-0000-4000-8000-000000000503}', 7, 46, 0, 0, 0, 0);
)SQL");
}

class Multiclass : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sDatabase = SuiteDatabase::OnNewDatabase(charrules::CharacterSql() + MulticlassSql(), &rules::CountProgress);
    }
    static void TearDownTestSuite() { sDatabase.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(sDatabase->Started()) << sDatabase->Why().toStdString();
        mRevisedPsionics = DDatabase::bUsingRevisedPsionics;
        mRace.reset(Access::MakeRace(charrules::kTestRaceHumanoid));
    }
    void TearDown() override
    {
        DDatabase::bUsingRevisedPsionics = mRevisedPsionics;
        EXPECT_EQ(mReports.count(), 0) << (mReports.count() > 0 ? mReports.messages.first().text.toStdString() : "");
    }

    struct Access : charrules::CharacterRulesTest
    {
        using CharacterRulesTest::MakeRace;
    };

    // A character that takes the levels one at a time in the order given, each level bringing
    // its class's features as a level advance does.
    DCharacter* LevelByLevel(std::initializer_list<std::pair<QUuid, int>> levels) const
    {
        auto* character = new DCharacter;
        character->SetRace(mRace.get());
        float total = 0.0f;
        for (const auto& [classGuid, count] : levels) {
            for (int i = 0; i < count; ++i) {
                for (int c = 0; c < character->GetClassCount(); ++c)
                    character->GetClassAtPosition(c)->PrepareForLevelUp();
                character->AddHistory(classGuid, 1.0f);
                DCharacterClass* entry = character->GetClassPointer(classGuid);
                if (entry == nullptr) {
                    entry = character->AddClass(classGuid);
                    entry->SetLevel(0.0f);
                    entry->PrepareForLevelUp();
                }
                entry->SetLevel(entry->GetLevel() + 1.0f);
                total += 1.0f;
                character->SetCharacterLevel(total);
                DHandBook::AddAutoFeatures(character, false);
            }
        }
        return character;
    }

    // The texts of the class's automatic features that only show, in order, one line each.
    static std::string FeatureTexts(DCharacter* character, const QUuid& classGuid)
    {
        QStringList texts;
        FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(kFeaturesAutomatic);
        for (int i = 0; i < features.GetSize(); ++i)
            if (features.GetAt(i)->GetClassGuid() == classGuid &&
                features.GetAt(i)->GetFeatureType() == DFeatureInfo::kFeaturePlain)
                texts.append(features.GetAt(i)->GetFeatureDescription(character));
        return texts.join(QLatin1Char('\n')).toStdString();
    }

    static DChosenFeature* Feature(DCharacter* character, const QUuid& feature, const QUuid& classGuid)
    {
        return character->GetFeatureWithId(feature, kFeaturesAutomatic, classGuid);
    }

    FCRef<DRace> mRace;
    ReportRecorder mReports;

private:
    static inline std::unique_ptr<SuiteDatabase> sDatabase;
    bool mRevisedPsionics = false;
};

TEST_F(Multiclass, PowerPointsFollowTheManifesterLevel)
{
    // Key score 28 (+9). Base points are the table's at the manifester level (the table ends at
    // the class's 7th level); bonus points 9 x level / 2, or, in the older rules, the sum of
    // p + 2 x floor((28 - p - 3) / 8) - 2 over the odd levels p up to the level.
    const struct
    {
        int mindLevels;
        int prestigeLevels;
        bool revised;
        int base;
        int bonus;
    } cases[] = {
        {5, 0, true, 25, 22}, {5, 1, true, 35, 27},  {3, 3, true, 35, 27},
        {5, 4, true, 46, 40}, {5, 0, false, 25, 17}, {5, 2, false, 46, 26},
    };
    for (const auto& c : cases) {
        DDatabase::bUsingRevisedPsionics = c.revised;
        FCRef<DCharacter> character(LevelByLevel({{kMind, c.mindLevels}, {kStalker, c.prestigeLevels}}));
        character->SetAbilityStatBase(kAbilityIntelligence, 28);
        // The levels a prestige class adds to the manifester level, as the level advance gives them.
        character->GetClassPointer(kMind)->SetBonusSpellLevels(c.prestigeLevels);
        QStringList lines;
        EXPECT_EQ(DHandBook::GetBasePowerPoints(character.get(), &lines), c.base) << c.mindLevels << " + " << c.prestigeLevels;
        EXPECT_EQ(lines, QStringList{QStringLiteral("Mind|%1").arg(c.base)});
        EXPECT_EQ(DHandBook::GetBonusPowerPoints(character.get(), nullptr), c.bonus)
            << c.mindLevels << " + " << c.prestigeLevels << (c.revised ? " revised" : " older rules");
    }
}

TEST_F(Multiclass, NumberedFeaturesOfTwoClassesStayApartAndAddUpWhereTheyStack)
{
    // Each class's features that show, one a line.
    const struct
    {
        std::initializer_list<std::pair<QUuid, int>> levels;
        QUuid first;
        const char* firstTexts;
        QUuid second;
        const char* secondTexts;
    } cases[] = {
        {{{charrules::kTestRogue, 5}, {kStalker, 1}},
         charrules::kTestRogue,
         "Sneak attack +3d6 (total +4d6)\nTrap sense +1\nUncanny Dodge",
         kStalker,
         "Sneak attack +1d6 (total +4d6)"},
        // Taken the other way round and interleaved: the same sums.
        {{{kStalker, 2}, {charrules::kTestRogue, 3}, {kStalker, 1}},
         kStalker,
         "Sneak attack +2d6 (total +4d6)\nUncanny Dodge",
         charrules::kTestRogue,
         "Sneak attack +2d6 (total +4d6)\nTrap sense +1"},
        {{{kClassBarbarian, 7}, {kDefender, 4}},
         kClassBarbarian,
         "Uncanny Dodge\nTrap sense +2 (total +3)\nDamage reduction 1/-",
         kDefender,
         "Improved Uncanny Dodge\nTrap sense +1 (total +3)"},
        // Damage reduction does not add up: each class shows its own.
        {{{kClassBarbarian, 7}, {kDefender, 6}},
         kClassBarbarian,
         "Uncanny Dodge\nTrap sense +2 (total +3)\nDamage reduction 1/-",
         kDefender,
         "Improved Uncanny Dodge\nTrap sense +1 (total +3)\nDamage reduction 3/-"},
        // One class alone: no sum.
        {{{charrules::kTestRogue, 5}}, charrules::kTestRogue, "Sneak attack +3d6\nTrap sense +1\nUncanny Dodge", {}, ""},
    };
    for (const auto& c : cases) {
        FCRef<DCharacter> character(LevelByLevel(c.levels));
        EXPECT_EQ(FeatureTexts(character.get(), c.first), c.firstTexts);
        if (!c.second.isNull()) {
            EXPECT_EQ(FeatureTexts(character.get(), c.second), c.secondTexts);
        }
    }
}

TEST_F(Multiclass, OldDocumentsGetEachClassItsOwnFeatureBack)
{
    // As the former rules left a rogue 5 who took a stalker level and a barbarian who became a
    // rogue: the stalker's sneak attack in the rogue's place, the rogue's uncanny dodge as the
    // barbarian's.
    FCRef<DCharacter> character(LevelByLevel({{kClassBarbarian, 2}, {charrules::kTestRogue, 5}, {kStalker, 1}}));
    DChosenFeature* stalkerSneak = Feature(character.get(), kSneakAttack, kStalker);
    ASSERT_NE(stalkerSneak, nullptr);
    character->RemoveFeature(stalkerSneak, kFeaturesAutomatic);
    Feature(character.get(), kSneakAttack, charrules::kTestRogue)->SetFeatureData(1);
    DChosenFeature* rogueDodge = Feature(character.get(), kImprovedUncannyDodge, charrules::kTestRogue);
    ASSERT_NE(rogueDodge, nullptr);
    rogueDodge->SetFeatureGuid(kUncannyDodge);

    DHandBook::SeparateMergedClassFeatures(character.get());
    EXPECT_EQ(FeatureTexts(character.get(), charrules::kTestRogue),
              "Sneak attack +3d6 (total +4d6)\nTrap sense +1\nImproved Uncanny Dodge");
    EXPECT_EQ(FeatureTexts(character.get(), kStalker), "Sneak attack +1d6 (total +4d6)");
    EXPECT_EQ(FeatureTexts(character.get(), kClassBarbarian), "Uncanny Dodge");
    const int count = character->GetFeatureArray(kFeaturesAutomatic).GetSize();
    DHandBook::SeparateMergedClassFeatures(character.get());
    EXPECT_EQ(character->GetFeatureArray(kFeaturesAutomatic).GetSize(), count) << "a second pass changes nothing";

    // Without a merge a stored number stays as it is, whatever the rules say now.
    FCRef<DCharacter> rogue(LevelByLevel({{charrules::kTestRogue, 5}}));
    Feature(rogue.get(), kSneakAttack, charrules::kTestRogue)->SetFeatureData(7);
    DHandBook::SeparateMergedClassFeatures(rogue.get());
    EXPECT_EQ(FeatureTexts(rogue.get(), charrules::kTestRogue), "Sneak attack +7d6\nTrap sense +1\nUncanny Dodge");
}

// ---- On the bundled rules ----

class BundledMulticlass : public bundled::BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        if (HasFatalFailure())
            return;
        mRevisedPsionics = DDatabase::bUsingRevisedPsionics;
    }
    void TearDown() override
    {
        DDatabase::bUsingRevisedPsionics = mRevisedPsionics;
        BundledRulesTest::TearDown();
    }

    // A human who takes the levels one at a time in the order given, as the level advance does;
    // a level that adds to an existing psionic class's manifester level adds to the psion's.
    static DCharacter* NewHuman(std::initializer_list<std::pair<const char*, int>> levels, int intelligence)
    {
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
        character->SetDiscipline(GuidOf("[info Psion Disciplines]", "Telepathy"));
        int total = 0;
        for (const auto& [name, count] : levels) {
            const QUuid classGuid = GuidOf("[info Class]", name);
            for (int i = 0; i < count; ++i) {
                DCharHistory* entry = character->AddHistory(classGuid, 1.0f);
                if (character->GetClassPointer(kClassPsion) != nullptr &&
                    AddsToPsionicCaster(classGuid, DTruncate(character->GetHistoryClassLevel(entry))))
                    entry->AddSpecialClass(kClassPsion);
                ++total;
                DHandBook::CharacterSetup(character, total == 1);
            }
        }
        character->SetAbilityStatBase(kAbilityIntelligence, intelligence);
        DHandBook::ComputeAndSetSpellData(character);
        return character;
    }

    // The class's row of that level raises the level of an existing psionic caster.
    static bool AddsToPsionicCaster(const QUuid& classGuid, int level)
    {
        std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
            QStringLiteral("SELECT Data FROM [info Class Features] WHERE ClassId=? AND Level=? AND FeatureId=?")));
        statement->setGUID(1, classGuid);
        statement->setInt(2, level);
        statement->setGUID(3, kFeatureBonusCasterLevel);
        odbc::ResultSet* row = statement->executeQuery();
        while (row->next())
            if ((row->getInt(1) & 4) != 0)
                return true;
        return false;
    }

    static int PowersKnown(DCharacter* character)
    {
        int known = 0;
        for (int level = 0; level <= 9; ++level)
            known += character->GetClassPointer(kClassPsion)->GetSpellsCanKnow(level);
        return known;
    }

    // The sum a feature of that name shows for the class, and its text.
    static std::pair<int, QString> Stacked(DCharacter* character, const char* feature, const char* className)
    {
        DChosenFeature* chosen = character->GetFeatureWithId(GuidOf("[info Features]", feature), kFeaturesAutomatic,
                                                             GuidOf("[info Class]", className));
        if (chosen == nullptr)
            return {-1, QString()};
        return {character->SumFeatureGroup(chosen, nullptr), chosen->GetFeatureDescription(character)};
    }

private:
    bool mRevisedPsionics = false;
};

TEST_F(BundledMulticlass, PsionicPrestigeLevelsRaiseThePsionsPowerPointsAndPowersKnown)
{
    // Facts: a psion of manifester level 5, 6 and 13 has 25, 35 and 147 base power points and
    // knows 11, 13 and 25 powers; Intelligence 28 (+9) adds 9 x manifester level / 2.
    DDatabase::bUsingRevisedPsionics = true;
    const struct
    {
        std::initializer_list<std::pair<const char*, int>> levels;
        int base;
        int bonus;
        int known;
    } cases[] = {
        {{{"Psion", 5}}, 25, 22, 11},
        {{{"Psion", 5}, {"Elocator", 1}}, 35, 27, 13},
        {{{"Psion", 3}, {"Cerebremancer", 10}}, 147, 58, 25},
        // Metamind levels 2, 4 and 6 advance manifesting; 1, 3 and 5 do not.
        {{{"Psion", 5}, {"Metamind", 3}}, 35, 27, 13},
    };
    for (const auto& c : cases) {
        FCRef<DCharacter> psion(NewHuman(c.levels, 28));
        EXPECT_EQ(DHandBook::GetBasePowerPoints(psion.get(), nullptr), c.base) << c.levels.begin()[c.levels.size() - 1].first;
        EXPECT_EQ(DHandBook::GetBonusPowerPoints(psion.get(), nullptr), c.bonus) << c.levels.begin()[c.levels.size() - 1].first;
        EXPECT_EQ(PowersKnown(psion.get()), c.known) << c.levels.begin()[c.levels.size() - 1].first;
    }
}

TEST_F(BundledMulticlass, SneakAttackAndTrapSenseAddUpOverClasses)
{
    // Facts: sneak attack +3d6 at rogue 5, +2d6 at rogue 3, +1d6 at assassin 1, arcane trickster
    // 2 and blackguard 4; trap sense +2 at barbarian 7 and +1 at dwarven defender 4.
    const struct
    {
        std::initializer_list<std::pair<const char*, int>> levels;
        const char* feature;
        const char* firstClass;
        int total;
        const char* text;
    } cases[] = {
        {{{"Rogue", 5}, {"Assassin", 1}}, "Sneak attack +%dd6", "Rogue", 4, "Sneak attack +3d6 (total +4d6)"},
        {{{"Rogue", 3}, {"Wizard", 3}, {"Arcane Trickster", 2}},
         "Sneak attack +%dd6",
         "Arcane Trickster",
         3,
         "Sneak attack +1d6 (total +3d6)"},
        {{{"Rogue", 3}, {"Fighter", 3}, {"Blackguard", 4}}, "Sneak attack +%dd6", "Rogue", 3, "Sneak attack +2d6 (total +3d6)"},
        {{{"Barbarian", 7}, {"Dwarven Defender", 4}}, "Trap sense +%d", "Dwarven Defender", 3, "Trap sense +1 (total +3)"},
    };
    for (const auto& c : cases) {
        FCRef<DCharacter> character(NewHuman(c.levels, 10));
        const auto [total, text] = Stacked(character.get(), c.feature, c.firstClass);
        EXPECT_EQ(total, c.total) << c.firstClass;
        EXPECT_EQ(text, QLatin1String(c.text));
    }
}

TEST_F(BundledMulticlass, UncannyDodgeFromASecondClassIsImproved)
{
    FCRef<DCharacter> character(NewHuman({{"Barbarian", 2}, {"Rogue", 4}}, 10));
    const QUuid dodge = GuidOf("[info Features]", "Uncanny Dodge");
    const QUuid improved = GuidOf("[info Features]", "Improved Uncanny Dodge");
    EXPECT_TRUE(character->HasFeatureWithId(dodge, kFeaturesAutomatic, GuidOf("[info Class]", "Barbarian")));
    EXPECT_TRUE(character->HasFeatureWithId(improved, kFeaturesAutomatic, GuidOf("[info Class]", "Rogue")));
    EXPECT_FALSE(character->HasFeatureWithId(dodge, kFeaturesAutomatic, GuidOf("[info Class]", "Rogue")));
}

TEST_F(BundledMulticlass, TheSheetShowsTheSumAndAnOldDocumentOpensWithIt)
{
    FCRef<DCharacter> character(NewHuman({{"Rogue", 5}, {"Assassin", 3}}, 10));
    QString xml;
    {
        QTextStream stream(&xml);
        writeFeaturesXML(character.get(), stream);
    }
    EXPECT_TRUE(xml.contains(QLatin1String("<feature>Sneak attack +3d6 (total +5d6)</feature>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QLatin1String("<feature>Sneak attack +2d6 (total +5d6)</feature>"))) << xml.toStdString();

    // Written as the former rules left it: the assassin's sneak attack in the rogue's place.
    const QUuid sneak = GuidOf("[info Features]", "Sneak attack +%dd6");
    const QUuid rogue = GuidOf("[info Class]", "Rogue");
    const QUuid assassin = GuidOf("[info Class]", "Assassin");
    character->RemoveFeature(character->GetFeatureWithId(sneak, kFeaturesAutomatic, assassin), kFeaturesAutomatic);
    character->GetFeatureWithId(sneak, kFeaturesAutomatic, rogue)->SetFeatureData(2);
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/Old Rogue.chr");
    ASSERT_TRUE(character->SaveToFile(FCString(path)));
    FCRef<DCharacter> opened(DCharacter::CreateFromFile(FCString(path), false, nullptr));
    ASSERT_NE(opened, nullptr);
    DChosenFeature* ofRogue = opened->GetFeatureWithId(sneak, kFeaturesAutomatic, rogue);
    DChosenFeature* ofAssassin = opened->GetFeatureWithId(sneak, kFeaturesAutomatic, assassin);
    ASSERT_NE(ofRogue, nullptr);
    ASSERT_NE(ofAssassin, nullptr);
    EXPECT_EQ(QString(ofRogue->GetFeatureDescription(opened.get())), QLatin1String("Sneak attack +3d6 (total +5d6)"));
    EXPECT_EQ(QString(ofAssassin->GetFeatureDescription(opened.get())), QLatin1String("Sneak attack +2d6 (total +5d6)"));
}

} // namespace

} // namespace multiclass_rules_test
