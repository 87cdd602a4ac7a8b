// Loads any bytes as a random table (.tbl). What loads must write XML that parses, write
// itself again to the same bytes on every further save, clone, and roll; anything else
// fails cleanly. The sanitizers and libFuzzer's limits catch crashes, leaks and hangs.
#include "DOptions.h"
#include "FCArchive.h"
#include "FCObject.h"
#include "FCRandom.h"
#include "documents/DDocumentFile.h"
#include "documents/DTable.h"
#include "documents/DTableItem.h"
#include "documents/DXMLWriter.h"

#include <QBuffer>
#include <QDataStream>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

namespace {

DTable* Load(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    FCObject* root = DDocumentFile::Read(device, DTable::kMagicNumber, DTable::GetStaticClassInfo());
    if (root == nullptr)
        return nullptr;
    auto* table = dynamic_cast<DTable*>(root);
    if (table == nullptr)
        std::abort(); // the reader handed out another class
    return table;
}

QByteArray Save(const DTable& table)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QDataStream stream(&device);
    FCArchive archive(&stream, FCArchive::Storing, false);
    archive.SetVersion(DDocumentFile::kProductVersion, DDocumentFile::kObjectVersion);
    archive.SetMagicNumber(DTable::kMagicNumber);
    archive.WriteHeader();
    archive.WriteObject(&table);
    if (!archive.IsOk())
        std::abort();
    return bytes;
}

void CheckXML(const DTable& table)
{
    QString text;
    QTextStream stream(&text);
    xmlSetDepth(0);
    table.writeXML(stream);
    stream.flush();
    if (xmlDepth() != 0)
        std::abort();
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        std::abort(); // the writer let through what does not parse
}

// Rolls only tables whose dice and counts stay small: a file may ask for billions of dice,
// which is slow, not wrong.
bool SmallDice(const DTable& table)
{
    if (table.Count() > 64)
        return false;
    const FCPointerArray<DTableItem>& rows = table.GetItemArray();
    for (int i = 0; i < rows.GetSize(); ++i) {
        const DTableItem* row = rows.GetAt(i);
        if (row->Count() == kTableCountDice && row->CountNumber() > 64)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FCClassInfo::InitializeClasses();
    // Rows naming other tables look in an installation folder that holds none.
    static QTemporaryDir installation;
    DOptions::SetAppPath(FCString(installation.path()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DTable* table = Load(bytes);
    if (table == nullptr)
        return 0;
    CheckXML(*table);

    // A saved table reads back to a table that saves to the same bytes.
    const QByteArray saved = Save(*table);
    DTable* again = Load(saved);
    if (again == nullptr || Save(*again) != saved)
        std::abort();
    auto* copy = static_cast<DTable*>(table->Clone());
    if (Save(*copy) != saved)
        std::abort();

    if (SmallDice(*table)) {
        FC::SeedRandom(unsigned(size));
        table->RollAll([](DTableItem*, int, int) {});
        table->RollFirst();
    }
    copy->Release();
    again->Release();
    table->Release();
    return 0;
}
