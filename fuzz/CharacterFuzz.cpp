// Loads any bytes as a character or monster document (.chr, .mon), fully, header-only and
// into a held record, with the staged rules database and bundled races the program opens it
// with. What loads must save and load again, and save to the same bytes from the second round
// on; copies must save alike; a header-only record must refuse to save and a failed read must
// leave a held record as it was. What the program opens (a character with its race) then goes
// through what the window and File > Export run on it: its items looked up, its values computed
// into the character sheet's XML, which must parse, the stat block through its style sheet,
// and a save after all that must load again. Anything else fails cleanly.
// The sanitizers and libFuzzer's limits catch crashes, leaks and hangs.
#include "fuzz/DocumentFuzz.h"
#include "fuzz/FuzzInstallation.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

DCharacter* Load(const QString& path, bool headerOnly, DCharacter* target = nullptr)
{
    return DCharacter::CreateFromFile(FCString(path), headerOnly, target);
}

// What opening the document in its window and exporting it run; the character is the one the
// window holds, so a save afterwards must still load.
void OpenAndExport(DCharacter* character)
{
    character->GetItemMap();
    DChosenItem* item = nullptr;
    while (character->GetNextItem(&item))
        if (item != nullptr)
            (void)item->GetItemInfo();
    const bool monster = character->HasInfoFlag(DCharacter::kInfoMonster);
    CheckXML([character, monster](QTextStream& stream) {
        if (monster)
            writeMonsterXML(character, stream, FCString(), 0, false);
        else
            writeCharacterXML(character, stream, FCString(), 0, false);
    });
    QString block;
    (void)DOutput::ExportToText(character, block);
    const QString saved = FuzzPath("exported.chr");
    if (!WriteFuzzFile(saved, SaveDocument(*character)))
        std::abort();
    DCharacter* again = DCharacter::CreateFromFile(FCString(saved), false, nullptr);
    if (again == nullptr)
        std::abort(); // what the program saves after an export does not open
    again->Release();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartInstallation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = FuzzPath("input.chr");
    if (!WriteFuzzFile(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();

    DCharacter* header = Load(input, true);
    if (header != nullptr) {
        if (header->GetIsComplete() || header->SaveToFile(FCString(FuzzPath("header.chr"))))
            std::abort(); // a header-only record must not overwrite a document
    }

    // The read up to the class levels alone, as the monster generator lists documents.
    float hitDice = -1.0f;
    if (!DCharacter::ReadRacialHitDice(FCString(input), hitDice) && hitDice != -1.0f)
        std::abort(); // a failed read leaves the value alone

    DCharacter* character = Load(input, false);
    if (character == nullptr) {
        // A full read fails where a header-only read into the held record fails too, and the
        // held record stays as it was.
        if (header != nullptr) {
            if (Load(input, false, header) != nullptr || header->GetIsComplete())
                std::abort();
            header->Release();
        }
        return 0;
    }
    if (!character->GetIsComplete())
        std::abort();

    // What is saved loads. Records kept by reference to the rules database come back only
    // when it holds them, so from the second round on the bytes stay.
    const QString again = FuzzPath("again.chr");
    if (!WriteFuzzFile(again, SaveDocument(*character)))
        std::abort();
    DCharacter* second = Load(again, false);
    if (second == nullptr)
        std::abort();
    const QByteArray saved = SaveDocument(*second);
    if (!WriteFuzzFile(again, saved))
        std::abort();
    DCharacter* third = Load(again, false);
    if (third == nullptr || SaveDocument(*third) != saved)
        std::abort();
    third->Release();
    // Copies may set the fixed fields of a record kind again (a potion's kind), once: a copy
    // of a copy saves as the first copy does.
    auto* copy = static_cast<DCharacter*>(second->Clone());
    const QByteArray copied = SaveDocument(*copy);
    auto* copyOfCopy = static_cast<DCharacter*>(copy->Clone());
    if (SaveDocument(*copyOfCopy) != copied)
        std::abort();
    copyOfCopy->Release();
    copy->Release();
    second->Release();

    // The header-only record read again fully becomes the same character.
    if (header != nullptr) {
        if (Load(input, false, header) != header || SaveDocument(*header) != SaveDocument(*character))
            std::abort();
        header->Release();
    }
    // The program opens only a character whose race it finds.
    if (character->GetRace() != nullptr)
        OpenAndExport(character);
    character->Release();
    return 0;
}
