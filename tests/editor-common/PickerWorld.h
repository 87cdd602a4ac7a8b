#pragma once

// The bundled rules database (the program's copy with a few rows for the pickers' tests) and
// races, started for a picker test suite in place of the small editor database, which comes
// back when the suite ends. Human characters are set up by the rules engine as the editor does.

#include "tests/common/ReportRecorder.h"
#include "tests/editor-common/EditorFixture.h"
#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace pickerworld {

inline QUuid G(int n)
{
    return QUuid::fromString(QStringLiteral("{c1a7a000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kRogueEvasion = G(1); // type 0: once
inline const QUuid kRogueSkillMastery = G(2); // type 2: again and again
inline const QUuid kRogueOpportunist = G(3); // type 0
inline const QUuid kSecretLow = G(11);
inline const QUuid kSecretHigh = G(12);
inline const QUuid kDynamicGroup = G(20);
inline const QUuid kDynamicFeatureA = G(21);
inline const QUuid kDynamicFeatureB = G(22);
inline const QUuid kEnergyFire = G(30);
inline const QUuid kEnergyCold = G(31);
inline const QUuid kRaceClassOrc = G(40); // racial weapon rows whose weapons are all missing
inline const QUuid kRaceClassGnome = G(41); // no rows of its own: its family's
inline const QUuid kMissingWeapon = G(42);
inline const QUuid kHiddenFeat = G(50);
inline const QUuid kEpicFeat = G(51);
inline const QUuid kMissingFeat = G(52); // in no table


// Rows the tests need that the bundled rules may not hold; inserted where missing.
inline QString ExtraSql()
{
    QString sql;
    const auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    add(QStringLiteral("INSERT OR REPLACE INTO [info Features] (Id, Guid, Name, [Group], Type) VALUES"
                       " (90001, %1, 'Test Evasion', 13, 0), (90002, %2, 'Test Skill Mastery', 13, 2),"
                       " (90003, %3, 'Test Opportunist', 13, 0), (90011, %4, 'Test Secret Low', 24, 0),"
                       " (90012, %5, 'Test Secret High', 24, 0), (90021, %6, 'Test Dynamic A', 0, 0),"
                       " (90022, %7, 'Test Dynamic B', 0, 0);")
            .arg(Q(kRogueEvasion), Q(kRogueSkillMastery), Q(kRogueOpportunist), Q(kSecretLow), Q(kSecretHigh),
                 Q(kDynamicFeatureA), Q(kDynamicFeatureB)));
    add(QStringLiteral("INSERT INTO [info Loremaster Secrets] ([Level], Data, FeatureId) VALUES (5, 0, 90011), (6, 0, 90012);"));
    add(QStringLiteral("INSERT OR REPLACE INTO [info Energy Types] (Guid, Name) VALUES (%1, 'Test Fire'), (%2, 'Test Cold');")
            .arg(Q(kEnergyFire), Q(kEnergyCold)));
    add(QStringLiteral("INSERT INTO [info Racial Weapon Proficiency] (RaceGuid, RaceFamilyID, WeaponGuid) VALUES"
                       " (%1, 99, %2), ('{00000000-0000-0000-0000-000000000000}', 4, %3);")
            .arg(Q(kRaceClassOrc), Q(kMissingWeapon), Q(kWeaponDwarvenWaraxe)));
    add(QStringLiteral("INSERT OR REPLACE INTO [info Metamagic Spell Level] (Id, Modifier) VALUES (%1, 3), (%2, -1), (%3, 1);")
            .arg(Q(kFeatWeaponFocus), Q(kFeatSkillFocus), Q(kFeatImprovedCritical)));
    // A feat never listed, an epic feat of the range the feat lists know, a fighter bonus feat.
    add(QStringLiteral("INSERT OR REPLACE INTO [types Feat] (Id, Name) VALUES (4100, 'Test Epic');"));
    add(QStringLiteral("INSERT OR REPLACE INTO [info Feat] (Guid, Name, Type, StackType, Target) VALUES"
                       " (%1, 'Test Hidden Feat', -1, 0, 0), (%2, 'Test Epic Feat', 4100, 0, 0);")
            .arg(Q(kHiddenFeat), Q(kEpicFeat)));
    add(QStringLiteral(
            "INSERT INTO [info Class Bonus Feats] (ClassId, FeatId) SELECT Guid, %1 FROM [info Class] WHERE Name = 'Fighter';")
            .arg(Q(kFeatWeaponFocus)));
    // As in the published rules, one-handed use of these two is exotic.
    add(QStringLiteral("UPDATE [info Weapons] SET SkillId = 2 WHERE Guid IN (%1, %2);")
            .arg(Q(kWeaponBastardSword), Q(kWeaponDwarvenWaraxe)));
    return sql;
}

class PickerWorld : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sDatabase = SuiteDatabase::OnBundledCopy(SuiteDatabase::kStagedRaces, ExtraSql()); }
    static void TearDownTestSuite() { sDatabase.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(sDatabase->Started()) << sDatabase->Why().toStdString();
        mGameStyle = DDatabase::gameStyle;
        DDatabase::gameStyle = 0;
        mReportsBefore = Reports().count();
    }
    void TearDown() override { DDatabase::gameStyle = mGameStyle; }

    static QUuid GuidOf(const char* table, const char* name)
    {
        std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
            QStringLiteral("SELECT Guid FROM %1 WHERE Name=?").arg(QLatin1String(table))));
        statement->setString(1, QLatin1String(name));
        odbc::ResultSet* row = statement->executeQuery();
        return row->next() ? row->getGUID(1) : QUuid();
    }

    static DFileObject* Race(const char* name) { return DObjectManager::FindObject(kObjectSetRaces, FCString(name), kSetCore); }

    // A human (or other race) of the class at the level, set up as the editor does it.
    static DCharacter* NewCharacter(const QUuid& classGuid, int level, const char* race = "Human")
    {
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, Race(race));
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, true);
        for (int next = 2; next <= level; ++next) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character, false);
        }
        return character;
    }

    static void GiveFeat(DCharacter* character, const QUuid& feat, const QUuid& target, const QUuid& sub)
    {
        FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, sub, QUuid()));
        static_cast<DCharRaceBase*>(character)->AddFeat(chosen.get());
    }

    // Runs act on the modal dialog once its loop runs.
    static void WhenShown(std::function<void(QWidget*)> act)
    {
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            act(modal);
        });
    }

    // Messages of the program's one recorder since the test began (a recorder of our own
    // would take the hook away from the tests that follow).
    int NewReports() const { return Reports().count() - mReportsBefore; }

private:
    static inline std::unique_ptr<SuiteDatabase> sDatabase;
    int mGameStyle = 0;
    int mReportsBefore = 0;
};

} // namespace pickerworld
