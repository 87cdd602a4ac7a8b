// Treasure documents known to the object manager: loaded on demand, saved, and found again
// after a save.
#include "tests/core-treasure/TreasureFixture.h"

#include "System/DOptions.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTreasure.h"

#include <QDir>
#include <QTemporaryDir>

namespace treasure_file_object_test {

namespace {

bool SaveHoard(const QString& path, const QString& notes, int gold)
{
    DTreasure hoard;
    hoard.SetNotes(FCString(notes));
    hoard.SetCurrencyAmount(kCoinGold, gold);
    return hoard.SaveToFile(FCString(path));
}

TEST(TreasureFileObject, TheObjectManagerLoadsSavesAndFindsTreasureAgain)
{
    ReportRecorder reports;
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("app/Core/Treasure/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(SaveHoard(folder + QStringLiteral("Dragon Hoard.trs"), QStringLiteral("first"), 100));
    treasure::World world;
    ASSERT_TRUE(world.ok()) << world.error();
    DOptions::SetAppPath(FCString(root.filePath(QStringLiteral("app"))));
    DObjectManager::StartUp(nullptr);

    DFileObject* file = DObjectManager::FindObject(kObjectSetTreasure, FCString("dragon hoard"), QUuid());
    ASSERT_NE(file, nullptr);
    auto* held = dynamic_cast<DTreasure*>(file->GetCoreObject(0));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetNotes(), QStringLiteral("first"));

    // The held document is written back to its own file.
    held->SetCurrencyAmount(kCoinGold, 250);
    file->SaveCoreObject();
    file->PurgeCoreObject();
    FCRef<DTreasure> reread(DTreasure::CreateFromFile(FCString(folder + QStringLiteral("Dragon Hoard.trs"))));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetCurrencyAmount(kCoinGold), 250);

    // A new file reported after its save is listed, not kept loaded, and reads.
    ASSERT_TRUE(SaveHoard(folder + QStringLiteral("Lair.trs"), QStringLiteral("lair"), 7));
    DObjectManager::HandleTreasureSave(FCString(folder + QStringLiteral("Lair.trs")));
    DFileObject* lair = DObjectManager::FindObject(kObjectSetTreasure, FCString("Lair"), QUuid());
    ASSERT_NE(lair, nullptr);
    EXPECT_EQ(lair->GetCoreObjectRaw(), nullptr);
    auto* lairHoard = dynamic_cast<DTreasure*>(lair->GetCoreObject(0));
    ASSERT_NE(lairHoard, nullptr);
    EXPECT_EQ(lairHoard->GetCurrencyAmount(kCoinGold), 7);

    // A file saved again drops what its entry held, so the next use reads the new file.
    ASSERT_NE(file->GetCoreObject(0), nullptr);
    ASSERT_TRUE(SaveHoard(folder + QStringLiteral("Dragon Hoard.trs"), QStringLiteral("second"), 1));
    DObjectManager::HandleTreasureSave(FCString(folder + QStringLiteral("Dragon Hoard.trs")));
    EXPECT_EQ(DObjectManager::GetTreasureSet().GetSize(), 2);
    auto* again = dynamic_cast<DTreasure*>(file->GetCoreObject(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetNotes(), QStringLiteral("second"));
    EXPECT_EQ(reports.count(), 0);
    DOptions::SetAppPath(FCString());
}

} // namespace

} // namespace treasure_file_object_test
