/*
 * Tests the table document's file format and save behaviour. SampleTable builds a table whose rows
 * between them use every optional row field, and SampleBytes spells out by hand the exact bytes it
 * must save to, so the two must be changed together and in write order. The tests check that
 * reading those bytes keeps only the stored fields, and that older object versions, foreign or
 * damaged files and unreadable paths are handled. They also cover row ownership across stored
 * modes, cloning, and saves that fail partway without touching the old file.
 */
#include "tests/core-documents/DocumentTestSupport.h"

#include "tests/common/FileSizeLimit.h"

#include "System/FCObject.h"
#include "core/documents/DDocumentFile.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/records/DRulesGuids.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace table_file_test {

using doctest::Bytes;

namespace {

// Returns a new file reference with its type, set and relative path filled in; the callers wrap it
// in an FCRef.
DFileObject* File(DObjectType type, const QUuid& set, const QString& path)
{
    auto* file = new DFileObject;
    file->SetObjectType(type);
    file->SetObjectSet(set);
    file->SetRelativeFilePath(path);
    return file;
}

// Three rows that between them use every optional field of the row layout.
DTable* SampleTable()
{
    auto* table = new DTable;
    table->setCount(1);
    table->setDie(20);
    table->setModifier(-2);
    table->setNotes(FCString("N"));

    FCRef<DTableItem> monster(new DTableItem);
    monster->setCondition(7);
    monster->setResult(kTableResultValue);
    monster->setResultData(3, 99); // a one-value row does not store its end
    monster->setCount(kTableCountDice);
    monster->setCountData(2, 4, 1, 10);
    monster->setGenerate(kTableGenerateMonster);
    FCRef<DFileObject> goblin(File(kObjectTypeMonster, kSetCore, QStringLiteral("Goblin.mon")));
    // The text is dropped on save for a monster row, so reading back gives a null string.
    monster->setGenerateData(goblin.get(), FCString("not stored"));
    monster->setMiscData(3, nullptr, 0, FCString());

    FCRef<DTableItem> character(new DTableItem);
    character->setResult(kTableResultRange);
    character->setResultData(4, 6);
    character->setCount(kTableCountBetween);
    character->setCountData(1, 6, 5, 1); // the modifier is not stored for this kind
    character->setGenerate(kTableGenerateCharacter);
    FCRef<DFileObject> kara(File(kObjectTypeCharacter, kSetUser, QStringLiteral("Kara.chr")));
    // The character file is written directly after the row's kind fields, before the misc block.
    character->setFileObject(kara.get());
    FCRef<DFileObject> elf(File(kObjectTypeRace, kSetUser, QStringLiteral("Elf.rac")));
    // The level, race and alignment number are stored, but the alignment text is not and reads
    // back empty.
    character->setMiscData(5, elf.get(), 4, FCString("Chaotic Good"));

    FCRef<DTableItem> text(new DTableItem);
    // No result kind is set, so this row keeps the default kind; its bytes show the same 0 as the
    // one-value monster row, so only the start, 20, is stored.
    text->setResultData(20, 0);
    text->setCount(kTableCountPercent);
    text->setCountData(50, 8, 8, 1);
    text->setGenerate(kTableGenerateText);
    text->setGenerateData(nullptr, FCString("Hello"));

    // The table keeps its own reference to each row, so the local FCRefs can drop theirs when the
    // function returns.
    for (DTableItem* row : {monster.get(), character.get(), text.get()})
        table->AddItem(row);
    return table;
}

// Lists the exact bytes SampleTable saves to: the magic and version words, the tagged root, its
// stored mode 2 and row count 3, each row, and then the table's own count, die, modifier and
// notes.
QByteArray SampleBytes()
{
    Bytes b;
    b.i32(0x09090909).i32(0x0002001B).object("DTable").i32(2).i32(3);
    // The monster row stores condition 7, its result kind and start 3 with no end, the count kind
    // and 2, 4 and 1, and then its generate kind.
    b.object("DTableItem").i32(7).i32(0).i32(3).i32(1).i32(2).i32(4).i32(1).i32(0);
    // The goblin reference is written as object type, set GUID and relative path.
    b.i32(7).guid(kSetCore).str(QStringLiteral("Goblin.mon"));
    // The level 3, a 0 in place of a race, alignment 0, and the multiplier 10 last of all.
    b.i32(3).i32(0).i32(0).i32(10);
    // The range row stores both ends 4 and 6, and for its count kind only 1 and 6, with no
    // modifier.
    b.object("DTableItem").i32(0).i32(1).i32(4).i32(6).i32(3).i32(1).i32(6).i32(1);
    b.i32(6).guid(kSetUser).str(QStringLiteral("Kara.chr"));
    // A 1 marks that a race follows, then the race reference, alignment 4 and multiplier 1.
    b.i32(5).i32(1).i32(0).guid(kSetUser).str(QStringLiteral("Elf.rac")).i32(4).i32(1);
    // The percent row stores only its number 50, and the text kind stores its string in place of a
    // file.
    b.object("DTableItem").i32(0).i32(0).i32(20).i32(2).i32(50).i32(4).str(QStringLiteral("Hello"));
    b.i32(0).i32(0).i32(0).i32(1);
    // The table's own fields come after all its rows.
    b.i32(1).i32(20).i32(-2).str(QStringLiteral("N"));
    return b.data();
}

// Each test gets a fresh temporary folder, and path() names files inside it.
class TableFile : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return mDir.filePath(name); }
    QTemporaryDir mDir;
};

TEST_F(TableFile, WritesTheLayoutAndReadsBackWhatItKeeps)
{
    FCRef<DTable> table(SampleTable());
    const QString file = path(QStringLiteral("Wandering, Forest.tbl"));
    // Saving also sets the table's name from the file name, without its extension.
    ASSERT_TRUE(table->SaveToFile(file));
    EXPECT_EQ(table->Name(), QStringLiteral("Wandering, Forest"));
    EXPECT_EQ(doctest::ReadBytes(file), SampleBytes());

    FCRef<DTable> read(DTable::CreateFromFile(file));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Name(), QStringLiteral("Wandering, Forest"));
    EXPECT_EQ(read->Count(), 1);
    EXPECT_EQ(read->Die(), 20);
    EXPECT_EQ(read->Modifier(), -2);
    EXPECT_EQ(read->Notes(), QStringLiteral("N"));
    ASSERT_EQ(read->GetItemArray().GetSize(), 3);

    const DTableItem* monster = read->GetItemArray().GetAt(0);
    EXPECT_EQ(monster->Condition(), 7);
    EXPECT_EQ(monster->ResultFrom(), 3);
    // The one-value row has no stored end, so it reads back as 0 instead of the 99 that was set.
    EXPECT_EQ(monster->ResultTo(), 0);
    EXPECT_EQ(monster->CountNumber(), 2);
    EXPECT_EQ(monster->CountDie(), 4);
    EXPECT_EQ(monster->CountModifier(), 1);
    EXPECT_EQ(monster->CountMultiplier(), 10);
    // Null, not merely empty, because nothing was read for this field.
    EXPECT_TRUE(monster->GenerateString().isNull());
    EXPECT_EQ(monster->GenerateFile()->GetObjectType(), kObjectTypeMonster);
    EXPECT_EQ(monster->GenerateFile()->GetObjectSet(), kSetCore);
    EXPECT_EQ(monster->GenerateFile()->GetRelativeFilePath(), QStringLiteral("Goblin.mon"));
    EXPECT_EQ(monster->MiscLevel(), 3);
    EXPECT_EQ(monster->MiscRace(), nullptr);

    const DTableItem* character = read->GetItemArray().GetAt(1);
    EXPECT_EQ(character->ResultTo(), 6);
    EXPECT_EQ(character->CountDie(), 6);
    // The modifier 5 set on the between row was never written.
    EXPECT_EQ(character->CountModifier(), 0);
    ASSERT_NE(character->MiscRace(), nullptr);
    EXPECT_EQ(character->MiscRace()->GetRelativeFilePath(), QStringLiteral("Elf.rac"));
    EXPECT_EQ(character->MiscAlignment(), 4);
    EXPECT_TRUE(character->AlignmentText().isEmpty());

    const DTableItem* text = read->GetItemArray().GetAt(2);
    EXPECT_EQ(text->GenerateString(), QStringLiteral("Hello"));
    EXPECT_EQ(text->CountNumber(), 50);
    // The die 8 of the percent row was not stored and reads back as 0.
    EXPECT_EQ(text->CountDie(), 0);
    // A text row still reads back with a generate file whose path is empty, not a null file.
    EXPECT_TRUE(text->GenerateFile()->GetRelativeFilePath().isEmpty());

    // Written again, the table gives the same bytes.
    ASSERT_TRUE(read->SaveToFile(path(QStringLiteral("again.tbl"))));
    // Re-saving the table that was read gives the same bytes as the first save, since the dropped
    // fields were never in the file.
    EXPECT_EQ(doctest::ReadBytes(path(QStringLiteral("again.tbl"))), SampleBytes());
}

TEST_F(TableFile, OlderObjectVersionsKeepTheMultiplierOfOne)
{
    // Object version 1 rows end before the multiplier: drop each row's last int.
    Bytes b;
    // The version word differs from SampleBytes, and the one row stores a generate file and the
    // misc block but no multiplier.
    b.i32(0x09090909).i32(0x00020001).object("DTable").i32(2).i32(1);
    b.object("DTableItem").i32(0).i32(0).i32(3).i32(1).i32(2).i32(4).i32(1).i32(0);
    b.i32(7).guid(kSetCore).str(QStringLiteral("Goblin.mon")).i32(3).i32(0).i32(0);
    // Table fields: count 1, die 6, modifier 0 and an empty notes string.
    b.i32(1).i32(6).i32(0).str(QString());
    ASSERT_TRUE(doctest::WriteBytes(path(QStringLiteral("old.tbl")), b.data()));
    FCRef<DTable> table(DTable::CreateFromFile(path(QStringLiteral("old.tbl"))));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->GetItemArray().GetSize(), 1);
    // A row that stores no multiplier reads it as 1.
    EXPECT_EQ(table->GetItemArray().GetAt(0)->CountMultiplier(), 1);
    EXPECT_EQ(table->Die(), 6);
}

TEST_F(TableFile, NamesComeFromTheFileName)
{
    struct Case
    {
        QString path;
        QString name;
    };
    // The cases cover both path separators, a dot inside the name where only the last extension is
    // removed, no extension at all, and no folder.
    const Case cases[] = {
        {QStringLiteral("/a/b/Wandering, Forest.tbl"), QStringLiteral("Wandering, Forest")},
        {QStringLiteral("C:\\Tables\\Dungeon.Level 1.tbl"), QStringLiteral("Dungeon.Level 1")},
        {QStringLiteral("/a/b/NoExtension"), QStringLiteral("NoExtension")},
        {QStringLiteral("Plain.tbl"), QStringLiteral("Plain")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DDocumentFile::NameFromPath(c.path), c.name) << c.path.toStdString();
}

TEST_F(TableFile, RefusesOtherKindsDamageAndMissingFiles)
{
    const QByteArray good = SampleBytes();
    // Writes the bytes over one shared file and expects reading it to give no table.
    auto refused = [&](const QByteArray& bytes, const char* what) {
        const QString file = path(QStringLiteral("case.tbl"));
        ASSERT_TRUE(doctest::WriteBytes(file, bytes));
        FCRef<DTable> table(DTable::CreateFromFile(file));
        EXPECT_EQ(table, nullptr) << what;
    };
    // A race, treasure or character file.
    for (qint32 magic : {0x01010101, 0x02020202, 0x08080808}) {
        QByteArray other = good;
        // Only the first four bytes change; the rest is still a valid table body.
        qToLittleEndian(magic, other.data());
        refused(other, "another kind's magic");
    }
    // Table magic, but the root is not a table, or a row is not a row.
    refused(Bytes().i32(0x09090909).i32(0x0002001B).object("DFileObject").i32(8).guid(kSetCore).str("x.tbl").data(),
            "root of another class");
    // The root is a table in mode 2 with one row, but that row is a nested table object.
    refused(Bytes()
                .i32(0x09090909)
                .i32(0x0002001B)
                .object("DTable")
                .i32(2)
                .i32(1)
                .object("DTable")
                .i32(2)
                .i32(0)
                .i32(1)
                .i32(1)
                .i32(0)
                .str(QString())
                .i32(1)
                .i32(1)
                .i32(0)
                .str(QString())
                .data(),
            "a table where a row belongs");
    // A zero tag where the root object should start.
    refused(Bytes().i32(0x09090909).i32(0x0002001B).u16(0).data(), "no root object");
    refused(Bytes().i32(0x09090909).i32(0x0002001B).object("NoSuchClass").data(), "unknown class");
    // The row count claims far more rows than the bytes that follow could hold.
    refused(Bytes().i32(0x09090909).i32(0x0002001B).object("DTable").i32(2).i32(0x7FFFFFFF).data(),
            "a row count the file cannot hold");
    // Every file cut short.
    for (int length = 0; length < good.size(); ++length)
        refused(good.left(length), "cut short");

    // A path that does not exist, and then the temporary folder itself, must both give no table.
    EXPECT_EQ(DTable::CreateFromFile(path(QStringLiteral("missing.tbl"))), nullptr);
    EXPECT_EQ(DTable::CreateFromFile(FCString(mDir.path())), nullptr);
    // A named pipe nobody writes to is no table, and reading it does not wait.
    const QString pipe = path(QStringLiteral("pipe.tbl"));
    // The FIFO has no writer, so if reading blocked on it this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(DTable::CreateFromFile(FCString(pipe)), nullptr);
}

TEST_F(TableFile, RowsReadInAnyStoredModeAreHeldByTheTable)
{
    for (qint32 mode : {0, 1, 2}) {
        QByteArray bytes = SampleBytes();
        // The mode follows the header and the root's tag and class name.
        const int at = 8 + 2 + 4 + 2 * 6;
        qToLittleEndian(mode, bytes.data() + at);
        const QString file = path(QStringLiteral("mode.tbl"));
        ASSERT_TRUE(doctest::WriteBytes(file, bytes));
        FCRef<DTable> table(DTable::CreateFromFile(file));
        ASSERT_NE(table, nullptr) << mode;
        // An extra reference is taken so the row outlives its removal from the table.
        const FCRef<DTableItem> kept = FCRetain(table->GetItemArray().GetAt(0));
        table->RemoveItem(kept.get());
        // After removal only this reference remains, so the table released the row once, whatever
        // mode it was read in.
        EXPECT_EQ(kept->GetReferenceCount(), 1) << mode;
        FCRef<DTableItem> added(new DTableItem);
        table->AddItem(added.get());
        // Its creation reference plus the one the table took in AddItem.
        EXPECT_EQ(added->GetReferenceCount(), 2) << mode;
        table.reset(); // frees the remaining rows and the added one; the sanitizers watch
    }
}

TEST_F(TableFile, ClonesCopyTheRowsButNotTheName)
{
    FCRef<DTable> table(SampleTable());
    table->setName(FCString("Named"));
    FCRef<DTable> copy(static_cast<DTable*>(table->Clone()));
    // The clone has no name, but its rows and fields are copied.
    EXPECT_TRUE(copy->Name().isEmpty());
    ASSERT_EQ(copy->GetItemArray().GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        const DTableItem* a = table->GetItemArray().GetAt(i);
        const DTableItem* b = copy->GetItemArray().GetAt(i);
        EXPECT_NE(a, b);
        // Each copied row has its own file object that holds the same path.
        EXPECT_NE(a->GenerateFile(), b->GenerateFile());
        EXPECT_EQ(a->GenerateFile()->GetRelativeFilePath(), b->GenerateFile()->GetRelativeFilePath());
    }
    EXPECT_NE(copy->GetItemArray().GetAt(1)->MiscRace(), table->GetItemArray().GetAt(1)->MiscRace());
    // The alignment text set on the original row is not carried into the copy.
    EXPECT_TRUE(copy->GetItemArray().GetAt(1)->AlignmentText().isEmpty());
    // Both save to the same bytes.
    ASSERT_TRUE(copy->SaveToFile(path(QStringLiteral("copy.tbl"))));
    // The empty name and the missing alignment text are not part of the saved bytes, so the copy
    // writes SampleBytes exactly.
    EXPECT_EQ(doctest::ReadBytes(path(QStringLiteral("copy.tbl"))), SampleBytes());
}

// A root that breaks down halfway through being written.
class FailingRoot : public FCObject
{
public:
    void Serialize(FCArchive& archive) override
    {
        archive << 1 << 2;
        // Marks the archive failed after two ints have already been written, so the write fails
        // partway through.
        archive.SetFailed();
    }
};

TEST_F(TableFile, AFailedSaveKeepsTheOldFile)
{
    const QString file = path(QStringLiteral("kept.tbl"));
    FCRef<DTable> table(SampleTable());
    ASSERT_TRUE(table->SaveToFile(file));
    FailingRoot failing;
    // WriteFile must return false, leave kept.tbl with its old bytes and leave no other file in
    // the folder.
    EXPECT_FALSE(DDocumentFile::WriteFile(file, DTable::kMagicNumber, &failing));
    EXPECT_EQ(doctest::ReadBytes(file), SampleBytes());
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.tbl")});

    // A disk that fills up halfway: the old file stays, and no temporary file is left.
    DTable big;
    // Smaller than the save file's buffer, larger than the limit: the cut comes at the last flush.
    for (int i = 0; i < 40; ++i) {
        FCRef<DTableItem> row(new DTableItem);
        row->setGenerate(kTableGenerateText);
        row->setGenerateData(nullptr, FCString(QString(40, QLatin1Char('x'))));
        big.AddItem(row.get());
    }
    {
        // The limit holds only inside this block, so the save after it is not limited.
        FileSizeLimit limit(4096);
        EXPECT_FALSE(big.SaveToFile(file));
    }
    EXPECT_EQ(doctest::ReadBytes(file), SampleBytes());
    // Hidden files are listed too, so that a leftover temporary file would be caught.
    EXPECT_EQ(QDir(mDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.tbl")});
    // With the limit gone, the same table saves without error.
    EXPECT_TRUE(big.SaveToFile(file));

    // A folder that does not exist, or a file where a folder should be.
    table->setName(FCString("Before"));
    // The folder does not exist, and in the next line a file stands where a folder should be; both
    // saves fail.
    EXPECT_FALSE(table->SaveToFile(path(QStringLiteral("none/x.tbl"))));
    EXPECT_FALSE(table->SaveToFile(path(QStringLiteral("kept.tbl/x.tbl"))));
    // A failed save leaves the name as it was, not taken from the file name.
    EXPECT_EQ(table->Name(), QStringLiteral("Before"));
}

} // namespace

} // namespace table_file_test
