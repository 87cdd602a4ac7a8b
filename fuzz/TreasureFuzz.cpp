// Loads any bytes as a treasure (.trs). What loads must save to bytes that load to the same
// bytes again, copy and clone alike, total its value, describe its items and write item XML
// that parses; anything else fails cleanly. The sanitizers and libFuzzer's limits
// catch crashes, leaks and hangs.
#include "FCArchive.h"
#include "FCObject.h"
#include "documents/DDocumentFile.h"
#include "documents/DTreasure.h"
#include "documents/DXMLWriter.h"
#include "records/DCurrency.h"
#include "records/DItem.h"

#include <QBuffer>
#include <QDataStream>
#include <QTextStream>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>

namespace {

DTreasure* Load(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    FCObject* root = DDocumentFile::Read(device, DTreasure::kMagicNumber, DTreasure::GetStaticClassInfo());
    if (root == nullptr)
        return nullptr;
    auto* hoard = dynamic_cast<DTreasure*>(root);
    if (hoard == nullptr)
        std::abort(); // the reader handed out another class
    return hoard;
}

QByteArray Save(const DTreasure& hoard)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QDataStream stream(&device);
    FCArchive archive(&stream, FCArchive::Storing, false);
    archive.SetVersion(DDocumentFile::kProductVersion, DDocumentFile::kObjectVersion);
    archive.SetMagicNumber(DTreasure::kMagicNumber);
    archive.WriteHeader();
    archive.WriteObject(&hoard);
    if (!archive.IsOk())
        std::abort();
    return bytes;
}

void CheckItems(const DTreasure& hoard)
{
    QString text;
    QTextStream stream(&text);
    xmlSetDepth(0);
    startXMLElement(stream, "items");
    const DItemCollection::ItemArray& items = hoard.GetItemArray();
    for (int i = 0; i < items.GetSize(); ++i) {
        const DItem* item = items.GetAt(i);
        (void)item->GetItemDescription();
        for (int sub = 0; sub < item->GetSubItemCount(); ++sub)
            (void)item->GetSubItemDescription(sub);
        item->writeXML(stream);
    }
    endXMLElement(stream, "items");
    stream.flush();
    if (xmlDepth() != 0)
        std::abort();
    QXmlStreamReader reader(text);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        std::abort(); // the writer let through what does not parse
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FCClassInfo::InitializeClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DTreasure* hoard = Load(bytes);
    if (hoard == nullptr)
        return 0;

    // What is saved loads. Records kept by reference to the rules database come back only
    // when it holds them (here it holds none), so from the second round on the bytes stay.
    DTreasure* again = Load(Save(*hoard));
    if (again == nullptr)
        std::abort();
    const QByteArray saved = Save(*again);
    DTreasure* third = Load(saved);
    if (third == nullptr || Save(*third) != saved)
        std::abort();
    third->Release();
    // Copies may set the fixed fields of a record kind again (a potion's kind), once: a copy of
    // a copy, and an assigned hoard, save as the first copy does, and that reads back.
    auto* clone = static_cast<DTreasure*>(hoard->Clone());
    const QByteArray copied = Save(*clone);
    auto* cloneOfClone = static_cast<DTreasure*>(clone->Clone());
    DTreasure assigned;
    assigned = *hoard;
    DTreasure* copyRead = Load(copied);
    if (Save(*cloneOfClone) != copied || Save(assigned) != copied || copyRead == nullptr)
        std::abort();
    copyRead->Release();
    cloneOfClone->Release();

    DCurrency total;
    hoard->GetTotalCost(total);
    CheckItems(*hoard);

    clone->Release();
    again->Release();
    hoard->Release();
    return 0;
}
