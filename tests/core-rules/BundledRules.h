#pragma once

#include "core/character/DCharacter.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestWorld.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/rules/DHandBook.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <memory>

// The rules database and races the build stages, shared by the rules engine's tests: the
// program's copy of the database, started once for each test suite. The rule switches are put
// back after every test.
namespace bundled {

class BundledRulesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sDatabase = SuiteDatabase::OnBundledCopy(SuiteDatabase::kStagedRaces); }
    static void TearDownTestSuite() { sDatabase.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(sDatabase->Started()) << sDatabase->Why().toStdString();
        mGameStyle = DDatabase::gameStyle;
        mRevisedSize = DDatabase::bUseRevisedWeaponSize;
        mArmorAsDR = DDatabase::bArmorAsDR;
        mRingCount = DDatabase::mMaxRingCount;
        DDatabase::gameStyle = 0;
        DDatabase::bUseRevisedWeaponSize = false;
        DDatabase::bArmorAsDR = false;
    }
    void TearDown() override
    {
        DDatabase::gameStyle = mGameStyle;
        DDatabase::bUseRevisedWeaponSize = mRevisedSize;
        DDatabase::bArmorAsDR = mArmorAsDR;
        DDatabase::mMaxRingCount = mRingCount;
        EXPECT_EQ(mReports.count(), 0) << (mReports.count() > 0 ? mReports.messages.first().text.toStdString() : "");
    }

    // A record of the bundled database by its table and name.
    static QUuid GuidOf(const char* table, const char* name);
    // A new character of the bundled race and class, set up and advanced one level at a time as
    // the editor does it.
    static DCharacter* NewCharacterOfClass(const char* className, int level, const char* race = "Human");

    ReportRecorder mReports;

private:
    inline static std::unique_ptr<SuiteDatabase> sDatabase;
    int mGameStyle = 0;
    bool mRevisedSize = false;
    bool mArmorAsDR = false;
    int mRingCount = 2;
};

// The monster documents of the bestiary's rows (database/races/monsters.json): row -> file.
inline QMap<QString, QString> DocumentsOfRows()
{
    QMap<QString, QString> documents;
    QFile description(qEnvironmentVariable("VALTOR_TEST_SOURCE") + QStringLiteral("/database/races/monsters.json"));
    if (!description.open(QIODevice::ReadOnly))
        return documents;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(description.readAll()).object().value(QStringLiteral("monsters")).toArray())
        documents.insert(value.toObject().value(QStringLiteral("row")).toString(),
                         value.toObject().value(QStringLiteral("file")).toString());
    return documents;
}

inline QUuid BundledRulesTest::GuidOf(const char* table, const char* name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
        QStringLiteral("SELECT Guid FROM %1 WHERE Name=?").arg(QLatin1String(table))));
    statement->setString(1, QLatin1String(name));
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getGUID(1) : QUuid();
}

inline DCharacter* BundledRulesTest::NewCharacterOfClass(const char* className, int level, const char* race)
{
    const QUuid classGuid = GuidOf("[info Class]", className);
    auto* character = new DCharacter;
    DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore));
    character->AddHistory(classGuid, 1.0f);
    DHandBook::CharacterSetup(character, true);
    for (int next = 2; next <= level; ++next) {
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, false);
    }
    return character;
}

} // namespace bundled
