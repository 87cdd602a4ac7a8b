/*
 * Builds and tears down the world these tests run in, and gives them access to it. Start begins
 * the TestWorld, copies in the bundled database and the staged Core, Art and xml folders, makes
 * the user folders and copies the bundled wolf in as a user monster; only then does it open the
 * world. It stops at the first failure and returns false with why filled in. The other functions
 * read the current world, load a document from its installation folder, or run SQL on the
 * DDatabase connection.
 */
#include "tests/editor-features/FeaturesWorld.h"

#include "tests/common/TestWorld.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"

#include <QFile>
#include <memory>

namespace fworld {
bool Start(QString* why)
{
    TestWorld& world = TestWorld::Begin();
    // The style sheets too, for the Stat Block page.
    if (!world.CopyBundledDatabase(why) || !world.CopyStaged({"Core", "Art", "xml"}, why))
        return false;
    // These folders must exist before the copy below, because QFile::copy does not create the
    // target folder.
    world.MakeFolders({"User/Characters", "User/Monsters", "User/Races"});
    // The user's own wolf, named with an apostrophe.
    if (!QFile::copy(world.AppPath() + QStringLiteral("/Core/Monsters/Fauna Register/Wolf.mon"),
                     world.AppPath() + QStringLiteral("/User/Monsters/Wolf's Pup.mon"))) {
        *why = QStringLiteral("the bundled wolf is missing");
        return false;
    }
    return world.Open(why);
}

void Stop() { TestWorld::End(); }

ReportRecorder& Reports() { return TestWorld::Current().Reports(); }

QString AppPath() { return TestWorld::Current().AppPath(); }

QString DatabasePath() { return TestWorld::Current().DatabasePath(); }

DCharacter* Load(const QString& relativePath)
{
    return DCharacter::CreateFromFile(FCString(AppPath() + QLatin1Char('/') + relativePath), false, nullptr);
}

bool Execute(const QString& sql)
{
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->execute(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int Count(const QString& sql)
{
    try {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        std::unique_ptr<odbc::ResultSet> rows(statement->executeQuery(sql));
        // An empty result gives -1, the same value as a query that threw.
        return rows->next() ? rows->getInt(1) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace fworld
