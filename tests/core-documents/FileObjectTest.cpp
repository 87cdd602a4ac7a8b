/*
 * Tests DFileObject: how an entry is stored and read through an archive, how stored paths are cut
 * down so they stay inside their set's folder, how entries compare and order without regard to
 * case, how they copy and clone, and how they load, hold and drop their core object from disk.
 * Make builds an entry in memory from kind, set and path. Read runs Serialize on a loading archive
 * over built bytes and can report whether the archive stayed OK. The FileObjectLoad fixture saves
 * a real table into a temporary folder before each test, so the load tests start from a file that
 * exists until a test removes it.
 */
#include "tests/core-documents/DocumentTestSupport.h"

#include "System/FCContainers.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DTable.h"
#include "core/records/DRulesGuids.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace file_object_test {

using doctest::Bytes;

namespace {

// A second set whose GUID text sorts before the core set's, used only to check ordering and
// inequality across sets.
const QUuid kSetOther = QUuid::fromString(QStringLiteral("{00000001-0000-4000-8000-000000000000}"));

// Sets only kind, set and path, the fields the comparisons below look at; flags and core object
// are left as a new entry has them.
DFileObject Make(DObjectType type, const QUuid& set, const QString& path)
{
    DFileObject file;
    file.SetObjectType(type);
    file.SetObjectSet(set);
    file.SetRelativeFilePath(path);
    return file;
}

// A file object read from its stored form.
DFileObject Read(const QByteArray& bytes, int product = 2, bool* ok = nullptr)
{
    // product defaults to the same version that Stored writes, and 1 selects the first product's
    // layout; ok receives the archive's state after Serialize, which the tests expect to be false
    // when the bytes run out early.
    DFileObject file;
    const bool loaded = doctest::Loaded(
        bytes, [&](FCArchive& a) { file.Serialize(a); }, product);
    if (ok != nullptr)
        *ok = loaded;
    return file;
}

TEST(FileObject, StoresKindSetAndPathInline)
{
    DFileObject file = Make(kObjectTypeMonster, kSetUser, QStringLiteral("Goblin.mon"));
    // The flag is not part of the stored form, so the entry read back has no flags and still
    // compares equal, because equality ignores flags.
    file.SetFlags(kFileObjectHeaderOnly);
    const QByteArray bytes = doctest::Stored([&](FCArchive& a) { file.Serialize(a); });
    // Kind as a little-endian integer, the set as a GUID and the path as a counted UTF-16 string,
    // with no class tag and nothing after them.
    EXPECT_EQ(bytes, Bytes().i32(7).guid(kSetUser).str(QStringLiteral("Goblin.mon")).data());

    bool ok = false;
    DFileObject read = Read(bytes, 2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(read == file);
    EXPECT_EQ(read.GetFlags(), 0u);
}

TEST(FileObject, ReadsTheFirstProductsForm)
{
    bool ok = false;
    // The first product's form has a numeric set field where the GUID now goes and one more
    // integer after the path; the read turns the numeric field into a set GUID and skips the
    // trailing integer.
    DFileObject core = Read(Bytes().i32(6).i32(0).str(QStringLiteral("Kara.chr")).i32(99).data(), 1, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(core.GetObjectType(), kObjectTypeCharacter);
    EXPECT_EQ(core.GetObjectSet(), kSetCore);
    EXPECT_EQ(core.GetRelativeFilePath(), QStringLiteral("Kara.chr"));
    DFileObject user = Read(Bytes().i32(0).i32(3).str(QStringLiteral("Elf.rac")).i32(0).data(), 1);
    EXPECT_EQ(user.GetObjectSet(), kSetUser);
    // Cut short, the read fails.
    Read(Bytes().i32(0).i32(3).str(QStringLiteral("Elf.rac")).data(), 1, &ok);
    // Here the trailing integer is missing, so the archive runs short and reports failure.
    EXPECT_FALSE(ok);
}

TEST(FileObject, PathsFromDocumentsStayInsideTheSetFolder)
{
    struct Case
    {
        QString stored;
        QString kept;
    };
    // Backslashes become slashes, a drive or root prefix is dropped down to the file name, a path
    // that climbs with .. keeps only its last part, and a path that ends by climbing out leaves a
    // null path; a name that only starts with two dots is kept as it is.
    const Case cases[] = {
        {QStringLiteral("Elf.rac"), QStringLiteral("Elf.rac")},
        {QStringLiteral("Sub\\Elf.rac"), QStringLiteral("Sub/Elf.rac")},
        {QStringLiteral("C:\\Races\\Elf.rac"), QStringLiteral("Elf.rac")},
        {QStringLiteral("C:Elf.rac"), QStringLiteral("Elf.rac")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("..\\..\\secret.rac"), QStringLiteral("secret.rac")},
        {QStringLiteral("Sub/../../x.rac"), QStringLiteral("x.rac")},
        {QStringLiteral("Sub/.."), QString()},
        {QStringLiteral("..Elf.rac"), QStringLiteral("..Elf.rac")},
    };
    for (const Case& c : cases) {
        // Each stored path goes through the current form with the user set, and a failure prints
        // the stored text so the case can be told apart.
        DFileObject read = Read(Bytes().i32(0).guid(kSetUser).str(c.stored).data());
        EXPECT_EQ(read.GetRelativeFilePath(), c.kept) << c.stored.toStdString();
    }
}

TEST(FileObject, OrdersAndComparesWithoutRegardToCase)
{
    const DFileObject elf = Make(kObjectTypeRace, kSetCore, QStringLiteral("Elf.rac"));
    const DFileObject shouting = Make(kObjectTypeRace, kSetCore, QStringLiteral("ELF.RAC"));
    const DFileObject other = Make(kObjectTypeRace, kSetOther, QStringLiteral("Zebra.rac"));
    const DFileObject table = Make(kObjectTypeTable, kSetOther, QStringLiteral("A.tbl"));
    // Paths that differ only in letter case are equal, and neither orders before the other, which
    // is what lets a sorted set treat them as one entry.
    EXPECT_TRUE(elf == shouting);
    EXPECT_FALSE(elf < shouting);
    EXPECT_FALSE(shouting < elf);
    // Kind first, then the set's text ({00000001...} before {dd525952...}), then the path.
    EXPECT_TRUE(other < elf);
    EXPECT_TRUE(elf < table);
    EXPECT_FALSE(elf == other);

    // The pointer set uses the same ordering: the upper-case copy is reported as already present,
    // and looking it up returns the entry that was added first.
    FCPointerSet<DFileObject> set(kFCCounting);
    FCRef<DFileObject> a(new DFileObject(elf));
    FCRef<DFileObject> b(new DFileObject(shouting));
    EXPECT_EQ(set.Add(a.get()), kFCSuccess);
    EXPECT_EQ(set.Add(b.get()), kFCAlreadyPresent);
    EXPECT_EQ(set.Find(b.get()), a.get());
}

TEST(FileObject, CopiesCloneAndNames)
{
    DTableFileObject file;
    file.SetObjectType(kObjectTypeTable);
    file.SetObjectSet(kSetCore);
    file.SetRelativeFilePath(QStringLiteral("Mr. Bones.tbl"));
    file.SetCount(3);
    file.AddFlag(kFileObjectNeverLoad);
    FCRef<DTable> table(new DTable);
    file.SetCoreObject(table.get());

    // Cloning a DTableFileObject yields a plain DFileObject: kind, set, path and flags come
    // across, but the held table does not.
    FCRef<FCObject> clone(file.Clone());
    EXPECT_EQ(clone->GetClassInfo(), DFileObject::GetStaticClassInfo());
    auto* plain = static_cast<DFileObject*>(clone.get());
    EXPECT_TRUE(*plain == file);
    EXPECT_EQ(plain->GetFlags(), unsigned(kFileObjectNeverLoad));
    EXPECT_EQ(plain->GetCoreObjectRaw(), nullptr);

    DFileObject target = Make(kObjectTypeRace, kSetUser, QStringLiteral("Elf.rac"));
    target.AddFlag(kFileObjectHeaderOnly);
    FCRef<DTable> held(new DTable);
    target.SetCoreObject(held.get());
    // Assignment copies kind, set and path only; the target keeps its own flags and its own held
    // table.
    target = file;
    EXPECT_TRUE(target == file);
    EXPECT_EQ(target.GetFlags(), unsigned(kFileObjectHeaderOnly));
    EXPECT_EQ(target.GetCoreObjectRaw(), held.get());
    // The count of 2 shows the target still holds its reference to held alongside the local FCRef.
    EXPECT_EQ(held->GetReferenceCount(), 2);

    const struct
    {
        QString path;
        QString base;
    } names[] = {{QStringLiteral("Elf, Drow.rac"), QStringLiteral("Elf, Drow")},
                 {QStringLiteral("Mr. Bones.chr"), QStringLiteral("Mr")},
                 {QStringLiteral("Sub/Deep.rac"), QStringLiteral("Deep")},
                 {QStringLiteral("C:\\Races\\Elf.rac"), QStringLiteral("Elf")},
                 {QStringLiteral("NoDot"), QStringLiteral("NoDot")}};
    // The base name is the file name after the last folder, with either separator, cut at its
    // first dot: Mr. Bones.chr gives Mr, and a name with no dot is kept whole.
    for (const auto& n : names)
        EXPECT_EQ(Make(kObjectTypeRace, kSetCore, n.path).GetBaseFileName(), n.base) << n.path.toStdString();

    // Paths the program gives as absolute are opened as they are.
    EXPECT_EQ(Make(kObjectTypeRace, kSetCore, QStringLiteral("C:\\Races\\Elf.rac")).GetAccessFilePath(),
              QStringLiteral("C:\\Races\\Elf.rac"));
    // A path starting with a slash counts as absolute in the same way as one with a drive letter.
    EXPECT_EQ(Make(kObjectTypeRace, kSetCore, QStringLiteral("/data/Elf.rac")).GetAccessFilePath(),
              QStringLiteral("/data/Elf.rac"));
}

TEST(FileObject, MonsterCompanionTypes)
{
    DMonsterFileObject monster;
    EXPECT_FALSE(monster.GetIsInitialized());
    FCArray<int> types;
    types.Add(2);
    types.Add(5);
    // The same list added twice keeps both copies, so two types give a count of 4, while
    // CanBeCompanion only asks whether a type is among them.
    monster.AddAllowedCompanion(types);
    monster.AddAllowedCompanion(types);
    monster.SetIsInitialized(true);
    EXPECT_EQ(monster.GetAllowedCompanionCount(), 4);
    EXPECT_TRUE(monster.CanBeCompanion(5));
    EXPECT_FALSE(monster.CanBeCompanion(0));
    monster.RemoveAllAllowedCompanions();
    EXPECT_EQ(monster.GetAllowedCompanionCount(), 0);
    DRaceFileObject race;
    // Race category and table count both start at -999999 before anything sets them.
    EXPECT_EQ(race.GetRaceCategoryId(), -999999);
    DTableFileObject table;
    EXPECT_EQ(table.GetCount(), -999999);
}

// Before each test a table with notes is saved into a fresh temporary folder, and mFile names it
// by its absolute path, which is opened as given.
class FileObjectLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DTable table;
        table.setNotes(FCString("first"));
        ASSERT_TRUE(table.SaveToFile(mPath));
        mFile = Make(kObjectTypeTable, kSetCore, mPath);
    }

    QTemporaryDir mDir;
    // Declared after mDir so mDir is constructed first; this initializer reads it.
    QString mPath = mDir.filePath(QStringLiteral("Loaded.tbl"));
    DFileObject mFile;
};

TEST_F(FileObjectLoad, HeaderOnlyStaysUntilACompleteLoadIsAsked)
{
    // EnsureLoaded returns the flags held before the call, which is none on a fresh entry.
    EXPECT_EQ(mFile.EnsureLoaded(kFileObjectHeaderOnly), 0u);
    FCObject* first = mFile.GetCoreObjectRaw();
    ASSERT_NE(first, nullptr);
    // The loaded table takes its name from the file's base name, not from anything stored inside
    // it.
    EXPECT_EQ(static_cast<DTable*>(first)->Name(), QStringLiteral("Loaded"));
    EXPECT_EQ(mFile.GetFlags(), unsigned(kFileObjectHeaderOnly));
    EXPECT_EQ(mFile.GetCoreObject(0), first);
    // A complete request reads again; a table comes back as a new object.
    FCObject* complete = mFile.GetCoreObject(kFileObjectComplete);
    ASSERT_NE(complete, nullptr);
    EXPECT_NE(complete, first);
    EXPECT_EQ(mFile.GetFlags(), unsigned(kFileObjectComplete));
    EXPECT_EQ(mFile.GetCoreObject(kFileObjectComplete), complete);
    // Restoring a status of 0 drops the held table and clears the flags, whatever was loaded in
    // between.
    mFile.RestoreLoadStatus(0);
    EXPECT_EQ(mFile.GetCoreObjectRaw(), nullptr);
    EXPECT_EQ(mFile.GetFlags(), 0u);
}

TEST_F(FileObjectLoad, TemporaryLoadsAreUndone)
{
    // Loaded for a moment and dropped again.
    unsigned previous = mFile.EnsureLoaded(0);
    EXPECT_NE(mFile.GetCoreObjectRaw(), nullptr);
    // Nothing was held before, so restoring the returned status unloads the table again.
    mFile.RestoreLoadStatus(previous);
    EXPECT_EQ(mFile.GetCoreObjectRaw(), nullptr);

    // Held header-only before: a temporary request without 2 keeps it.
    mFile.EnsureLoaded(kFileObjectHeaderOnly);
    FCObject* held = mFile.GetCoreObjectRaw();
    previous = mFile.EnsureLoaded(0);
    mFile.RestoreLoadStatus(previous);
    EXPECT_EQ(mFile.GetCoreObjectRaw(), held);
    // A complete load meanwhile drops it.
    previous = mFile.EnsureLoaded(kFileObjectComplete);
    mFile.RestoreLoadStatus(previous);
    EXPECT_EQ(mFile.GetCoreObjectRaw(), nullptr);
    // After the complete load is undone, the flag goes back to header-only but no table is held,
    // so the next use reads the file again.
    EXPECT_EQ(mFile.GetFlags(), unsigned(kFileObjectHeaderOnly));
}

TEST_F(FileObjectLoad, NeverLoadReloadAndMissingFiles)
{
    // The never-load flag returns nothing without touching the file; a plain request then loads it
    // once and keeps it.
    EXPECT_EQ(mFile.GetCoreObject(kFileObjectNeverLoad), nullptr);
    FCObject* first = mFile.GetCoreObject(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mFile.GetCoreObjectRaw(), first);
    // A reload request reads the file again each time it is there and returns a new table.
    FCObject* again = mFile.GetCoreObject(kFileObjectReload);
    EXPECT_NE(again, first);
    ASSERT_NE(again, nullptr);
    // The file goes away: a reload gives nothing and the held table stays.
    ASSERT_TRUE(QFile::remove(mPath));
    EXPECT_EQ(mFile.GetCoreObject(kFileObjectReload), again);
    EXPECT_FALSE(mFile.LoadCoreObject());
    EXPECT_EQ(mFile.GetCoreObjectRaw(), again);
    // Purging drops the held table, and with the file gone a plain request has nothing left to
    // read.
    mFile.PurgeCoreObject();
    EXPECT_EQ(mFile.GetCoreObject(0), nullptr);

    // A bare name not in the object manager's sets gives nothing.
    DFileObject bare = Make(kObjectTypeTable, kSetCore, QStringLiteral("Nowhere.tbl"));
    EXPECT_EQ(bare.GetCoreObject(0), nullptr);
}

TEST_F(FileObjectLoad, SaveWritesTheHeldTable)
{
    auto* table = static_cast<DTable*>(mFile.GetCoreObject(0));
    ASSERT_NE(table, nullptr);
    table->setNotes(FCString("second"));
    // SaveCoreObject writes the held, edited table back to the entry's access path; reading that
    // file afresh shows the new notes.
    mFile.SaveCoreObject();
    FCRef<DTable> read(DTable::CreateFromFile(mPath));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Notes(), QStringLiteral("second"));
}

} // namespace

} // namespace file_object_test
