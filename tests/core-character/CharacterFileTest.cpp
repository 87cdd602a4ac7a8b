// Character and monster documents: the round trip of a full character, the race reference,
// header-only reads, reads into a held record, damaged files and failed saves.
#include "tests/core-character/CharacterWorld.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "System/FCRandom.h"
#include "tests/common/FileSizeLimit.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "tests/common/ReportRecorder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace character_file_test {

namespace {

using world::FileBytes;
using world::SaveBytes;

DCharacter* Load(const QString& path, bool headerOnly = false, DCharacter* target = nullptr)
{
    return DCharacter::CreateFromFile(FCString(path), headerOnly, target);
}

class CharacterFile : public world::WorldTest
{
protected:
    QString path(const QString& name) const { return mFolder + QLatin1Char('/') + name; }

    // A full character whose race reference names the given file of the given set.
    static DCharacter* WithRace(const QString& race, const QUuid& set = kSetCore)
    {
        DCharacter* character = world::MakeFullCharacter();
        DFileObject file;
        file.SetObjectType(kObjectTypeRace);
        file.SetObjectSet(set);
        file.SetRelativeFilePath(FCString(race));
        character->SetRaceFileObject(&file);
        return character;
    }
};

TEST_F(CharacterFile, FullCharacterSavesReloadsAndSavesAgainByteIdentically)
{
    FCRef<DCharacter> original(world::MakeFullCharacter());
    const QString first = path(QStringLiteral("Kara.v2.chr"));
    ASSERT_TRUE(original->SaveToFile(FCString(first)));
    const QByteArray saved = FileBytes(first);
    ASSERT_EQ(saved, SaveBytes(*original.get()));

    FCRef<DCharacter> loaded(Load(first));
    ASSERT_NE(loaded.get(), nullptr);
    EXPECT_EQ(loaded->GetLoadResult(), DCharacter::kLoadComplete);
    EXPECT_TRUE(loaded->GetIsComplete());
    ASSERT_NE(loaded->GetRace(), nullptr);
    EXPECT_EQ(loaded->GetRace()->GetRaceClassGuid(), world::kElfRaceClass);
    // The display name is the file name up to its first dot.
    EXPECT_EQ(loaded->GetFileCharacterName(), QStringLiteral("Kara"));
    EXPECT_TRUE(Reports().messages.isEmpty());

    const QString second = path(QStringLiteral("Again.chr"));
    ASSERT_TRUE(loaded->SaveToFile(FCString(second)));
    EXPECT_EQ(FileBytes(second), saved);

    // The pieces a byte comparison cannot see: the slots point at the record's own items.
    for (int slot = 0; slot < kEquipSlotCount; ++slot) {
        ASSERT_NE(loaded->GetEquipment(slot), nullptr) << slot;
        EXPECT_EQ(loaded->GetEquipment(slot), loaded->GetItem(original->GetEquipment(slot)->GetItemId()));
    }
    EXPECT_EQ(loaded->GetEquipment(kEquipShield)->GetItemLocation(), kLocationShieldSlot);
    ASSERT_NE(loaded->GetSizeInfo(), nullptr);
    EXPECT_EQ(loaded->GetSizeInfo()->GetSizeId(), 5);
    EXPECT_EQ(loaded->GetVariable(16), 10);
    EXPECT_EQ(loaded->GetVariable(7), 5);
    EXPECT_EQ(loaded->GetText(5), QStringLiteral("Note 5 \u00e9"));
    // Spell counts the rules give: one a day at first level plus Wisdom's bonus.
    ASSERT_NE(loaded->GetClassPointer(world::kFighter), nullptr);
    EXPECT_GT(loaded->GetClassPointer(world::kFighter)->GetSpellsPerDay(1), 1);
    EXPECT_TRUE(loaded->HasCharacterFlag(DCharacter::kFlagCasts));

    // A copy owns the same content.
    FCRef<DCharacter> copy(static_cast<DCharacter*>(loaded->Clone()));
    EXPECT_EQ(SaveBytes(*copy.get()), saved);
}

TEST_F(CharacterFile, LayoutMarksOfTheDocument)
{
    FCRef<DCharacter> character(new DCharacter);
    const QByteArray bytes = SaveBytes(*character.get());
    const QByteArray head = Bytes().U32(0x08080808).U32(0x0002001B).Object("DCharacter").U32(0).Guid(QUuid());
    EXPECT_TRUE(bytes.startsWith(head));
    // No size is written as id 4 (before the empty skill and feat sets), the three empty
    // slots as -1 (after money, baseline gold, next item id, items and inventory value), the
    // domains as owned by nobody.
    const QByteArray money = Bytes().I32(0).I32(0).I32(0).I32(0);
    EXPECT_TRUE(bytes.contains(Bytes().I32(0).I32(4).I32(2).I32(0).I32(2).I32(0).data()));
    EXPECT_TRUE(bytes.contains(Bytes().Append(money).I32(0).I32(0).I32(2).I32(0).Append(money).I32(-1).I32(-1).I32(-1).data()));
    FCRef<DCharacter> full(world::MakeFullCharacter());
    const QByteArray domains =
        Bytes().I32(0).I32(2).Object("DChosenDomain").Guid(world::kDomainFire).U32(0).Object("DChosenDomain");
    EXPECT_TRUE(SaveBytes(*full.get()).contains(domains.data()));
}

TEST_F(CharacterFile, MissingRaceLoadsAllOwnDataAndPromptsOnlyOnAFullLoad)
{
    FCRef<DCharacter> original(WithRace(QStringLiteral("Gnome.rac")));
    const QString file = path(QStringLiteral("Lost.chr"));
    ASSERT_TRUE(original->SaveToFile(FCString(file)));
    const QByteArray saved = FileBytes(file);

    FCRef<DCharacter> header(Load(file, true));
    ASSERT_NE(header.get(), nullptr);
    EXPECT_EQ(header->GetLoadResult(), DCharacter::kLoadRaceMissing);
    EXPECT_FALSE(header->GetIsComplete());
    EXPECT_TRUE(Reports().messages.isEmpty());
    // A header-only record lacks what a save would overwrite: it refuses, the file stays.
    EXPECT_FALSE(header->SaveToFile(FCString(file)));
    EXPECT_EQ(FileBytes(file), saved);

    FCRef<DCharacter> full(Load(file));
    ASSERT_NE(full.get(), nullptr);
    EXPECT_EQ(full->GetLoadResult(), DCharacter::kLoadRaceMissing);
    EXPECT_EQ(full->GetRace(), nullptr);
    ASSERT_EQ(Reports().messages.size(), 1);
    EXPECT_EQ(Reports().messages[0].title, QStringLiteral("File not found"));
    EXPECT_EQ(Reports().messages[0].text, QStringLiteral("Gnome.rac"));
    // Everything of its own is there, so a save loses nothing.
    EXPECT_EQ(full->GetCharacterName(), QStringLiteral("Kara Nightwind"));
    EXPECT_EQ(full->GetRaceClassGuid(false), world::kElfRaceClass);
    EXPECT_TRUE(full->GetIsComplete());
    const QString again = path(QStringLiteral("Again.chr"));
    ASSERT_TRUE(full->SaveToFile(FCString(again)));
    EXPECT_EQ(FileBytes(again), saved);
}

TEST_F(CharacterFile, RaceIsFoundByItsWholeFileNameAndInAnotherSet)
{
    const struct
    {
        const char* race;
        QUuid set;
        QUuid raceClass;
        int levelAdjustment;
    } cases[] = {
        {"Half.Elf.rac", kSetCore, world::kElfRaceClass, 1},
        // Stored with the core set, kept only in the extra set.
        {"Dwarf.rac", kSetCore, world::kDwarfRaceClass, 2},
        {"dwarf", world::kSetExtra, world::kDwarfRaceClass, 2},
    };
    for (const auto& c : cases) {
        FCRef<DCharacter> original(WithRace(QString::fromLatin1(c.race), c.set));
        const QString file = path(QStringLiteral("Race.chr"));
        ASSERT_TRUE(original->SaveToFile(FCString(file)));
        for (bool headerOnly : {false, true}) {
            FCRef<DCharacter> loaded(Load(file, headerOnly));
            ASSERT_NE(loaded.get(), nullptr) << c.race;
            ASSERT_NE(loaded->GetRace(), nullptr) << c.race;
            EXPECT_EQ(loaded->GetLoadResult(), DCharacter::kLoadComplete) << c.race;
            EXPECT_EQ(loaded->GetRace()->GetRaceClassGuid(), c.raceClass) << c.race;
            EXPECT_EQ(loaded->GetRaceClassGuid(false), c.raceClass) << c.race;
            if (!headerOnly) {
                EXPECT_EQ(loaded->GetEffectiveCharacterLevel(), 4 + c.levelAdjustment) << c.race;
            }
        }
    }
    EXPECT_TRUE(Reports().messages.isEmpty());
}

TEST_F(CharacterFile, HeaderOnlyReadStopsAfterTheRaceAndAFullReadCompletesTheSameRecord)
{
    FCRef<DCharacter> original(world::MakeFullCharacter());
    const QString file = path(QStringLiteral("Kara.chr"));
    ASSERT_TRUE(original->SaveToFile(FCString(file)));

    FCRef<DCharacter> header(Load(file, true));
    ASSERT_NE(header.get(), nullptr);
    EXPECT_FALSE(header->GetIsComplete());
    EXPECT_TRUE(header->HasInfoFlag(DCharacter::kInfoMonster));
    EXPECT_NE(header->GetRace(), nullptr);
    EXPECT_EQ(header->GetCharacterName(), QStringLiteral("Unknown"));
    EXPECT_EQ(header->GetHistoryCount(), 0);
    EXPECT_EQ(header->GetFileCharacterName(), QStringLiteral("Kara"));

    DCharacter* same = Load(file, false, header.get());
    EXPECT_EQ(same, header.get());
    EXPECT_TRUE(header->GetIsComplete());
    EXPECT_EQ(SaveBytes(*header.get()), FileBytes(file));

    // A file object reads its character header-only, completes it once, and then no more.
    DFileObject entry;
    entry.SetObjectType(kObjectTypeCharacter);
    entry.SetRelativeFilePath(FCString(file));
    auto* held = dynamic_cast<DCharacter*>(entry.GetCoreObject(kFileObjectHeaderOnly));
    ASSERT_NE(held, nullptr);
    EXPECT_FALSE(held->GetIsComplete());
    EXPECT_EQ(entry.GetCoreObject(0), held);
    EXPECT_FALSE(held->GetIsComplete());
    EXPECT_EQ(entry.GetCoreObject(kFileObjectComplete), held);
    EXPECT_TRUE(held->GetIsComplete());
    held->SetCharacterName(FCString(QStringLiteral("Changed")));
    entry.AddFlag(kFileObjectHeaderOnly);
    EXPECT_EQ(entry.GetCoreObject(kFileObjectComplete), held);
    EXPECT_EQ(held->GetCharacterName(), QStringLiteral("Changed"));
}

// The racial hit dice a document holds, read without its race: those of a full read, also after
// they changed; none for a document without a level in its race class or one that does not read.
TEST_F(CharacterFile, RacialHitDiceReadAsAFullReadFindsThem)
{
    FCRef<DCharacter> original(world::MakeFullCharacter());
    // The race's class as the character's last class, as a monster holds its racial hit dice.
    const QUuid raceClass = original->GetRaceClassGuid(false);
    if (original->GetClassPointer(raceClass) == nullptr)
        original->AddClass(raceClass);
    ASSERT_EQ(original->GetLastClassGuid(), raceClass);
    const QString file = path(QStringLiteral("Beast.mon"));
    for (float level : {3.0f, 9.0f}) {
        original->GetClassPointer(raceClass)->SetLevel(level);
        ASSERT_TRUE(original->SaveToFile(FCString(file)));
        float read = 0.0f;
        EXPECT_TRUE(DCharacter::ReadRacialHitDice(FCString(file), read));
        FCRef<DCharacter> full(Load(file));
        ASSERT_NE(full.get(), nullptr);
        EXPECT_EQ(read, full->GetClassPointer(raceClass)->GetLevel());
        EXPECT_EQ(read, level);
    }

    original->RemoveLastClass();
    ASSERT_EQ(original->GetClassPointer(raceClass), nullptr);
    ASSERT_TRUE(original->SaveToFile(FCString(file)));
    QByteArray cut = FileBytes(file);
    cut.chop(cut.size() / 2);
    ASSERT_TRUE(world::WriteFile(path(QStringLiteral("Cut.mon")), cut));
    for (const QString& name : {QStringLiteral("Beast.mon"), QStringLiteral("Missing.mon"), QStringLiteral("Cut.mon")}) {
        float read = -1.0f;
        EXPECT_FALSE(DCharacter::ReadRacialHitDice(FCString(path(name)), read)) << name.toStdString();
        EXPECT_EQ(read, -1.0f) << name.toStdString();
    }
}

TEST_F(CharacterFile, UnreadableFilesGiveNullAndATargetKeepsItsState)
{
    FCRef<DCharacter> original(world::MakeFullCharacter());
    const QString good = path(QStringLiteral("Good.chr"));
    ASSERT_TRUE(original->SaveToFile(FCString(good)));
    QByteArray race = FileBytes(world::AppPath() + QStringLiteral("/Core/Races/Elf.rac"));
    ASSERT_TRUE(world::WriteFile(path(QStringLiteral("Race.chr")), race));
    QByteArray cut = FileBytes(good);
    cut.chop(10);
    ASSERT_TRUE(world::WriteFile(path(QStringLiteral("Cut.chr")), cut));

    FCRef<DCharacter> target(new DCharacter);
    target->SetCharacterName(FCString(QStringLiteral("Held")));
    for (const QString& name :
         {QStringLiteral("Missing.chr"), QStringLiteral("Race.chr"), QStringLiteral("Cut.chr"), QStringLiteral("")}) {
        EXPECT_EQ(Load(path(name)), nullptr) << name.toStdString();
        EXPECT_EQ(Load(path(name), false, target.get()), nullptr) << name.toStdString();
        EXPECT_EQ(target->GetCharacterName(), QStringLiteral("Held")) << name.toStdString();
    }
}

// Every cut of a document and a stream of damaged copies load cleanly or not at all; what
// loads saves to bytes that load again to the same bytes.
TEST_F(CharacterFile, DamagedDocumentsFailCleanly)
{
    FCRef<DCharacter> original(world::MakeFullCharacter());
    const QByteArray bytes = SaveBytes(*original.get());
    const QString file = path(QStringLiteral("Damaged.chr"));
    int loaded = 0;
    auto check = [&](const QByteArray& damaged) {
        ASSERT_TRUE(world::WriteFile(file, damaged));
        FCRef<DCharacter> character(Load(file));
        if (character.get() == nullptr)
            return;
        ++loaded;
        const QByteArray once = SaveBytes(*character);
        ASSERT_TRUE(world::WriteFile(file, once));
        FCRef<DCharacter> again(Load(file));
        ASSERT_NE(again.get(), nullptr);
        EXPECT_EQ(SaveBytes(*again.get()), once);
    };
    for (int size = 0; size < bytes.size(); size += 3)
        check(bytes.left(size));
    EXPECT_EQ(loaded, 0);
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = bytes;
        const int changes = 1 + int(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[int(random() % quint32(damaged.size()))] = char(random());
        check(damaged);
    }
    Reports().messages.clear();
}

TEST_F(CharacterFile, FailedSaveKeepsTheOldFile)
{
    FCRef<DCharacter> small(new DCharacter);
    const QString file = path(QStringLiteral("Keep.chr"));
    ASSERT_TRUE(small->SaveToFile(FCString(file)));
    const QByteArray old = FileBytes(file);
    FCRef<DCharacter> full(world::MakeFullCharacter());
    {
        FileSizeLimit limit(old.size() + 64);
        EXPECT_FALSE(full->SaveToFile(FCString(file)));
    }
    EXPECT_EQ(FileBytes(file), old);
    EXPECT_FALSE(full->SaveToFile(FCString(path(QStringLiteral("no/such/folder/x.chr")))));
    EXPECT_EQ(QDir(mFolder).entryList(QDir::Files), QStringList{QStringLiteral("Keep.chr")});
}

} // namespace

} // namespace character_file_test
