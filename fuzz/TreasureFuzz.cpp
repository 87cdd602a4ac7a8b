// Loads any bytes as a treasure (.trs), with the staged rules database the program opens it
// with. What loads must save to bytes that load to the same bytes again, copy and clone alike,
// total its value, describe its items, write item XML that parses and go through File >
// Export (XML that parses, the stat block through its style sheet); anything else fails cleanly. The sanitizers and libFuzzer's limits
// catch crashes, leaks and hangs.
#include "fuzz/DocumentFuzz.h"
#include "fuzz/FuzzInstallation.h"

#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"

#include "core/documents/DTreasure.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"

#include <cstdint>
#include <cstdlib>

namespace {

void CheckItems(const DTreasure& hoard)
{
    CheckXML([&hoard](QTextStream& stream) {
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
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartInstallation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DTreasure* hoard = ReadDocument<DTreasure>(bytes);
    if (hoard == nullptr)
        return 0;

    // What is saved loads. Records kept by reference to the rules database come back only
    // when it holds them, so from the second round on the bytes stay.
    DTreasure* again = ReadDocument<DTreasure>(SaveDocument(*hoard));
    if (again == nullptr)
        std::abort();
    const QByteArray saved = SaveDocument(*again);
    DTreasure* third = ReadDocument<DTreasure>(saved);
    if (third == nullptr || SaveDocument(*third) != saved)
        std::abort();
    third->Release();
    // Copies may set the fixed fields of a record kind again (a potion's kind), once: a copy of
    // a copy, and an assigned hoard, save as the first copy does, and that reads back.
    auto* clone = static_cast<DTreasure*>(hoard->Clone());
    const QByteArray copied = SaveDocument(*clone);
    auto* cloneOfClone = static_cast<DTreasure*>(clone->Clone());
    DTreasure assigned;
    assigned = *hoard;
    DTreasure* copyRead = ReadDocument<DTreasure>(copied);
    if (SaveDocument(*cloneOfClone) != copied || SaveDocument(assigned) != copied || copyRead == nullptr)
        std::abort();
    copyRead->Release();
    cloneOfClone->Release();

    DCurrency total;
    hoard->GetTotalCost(total);
    CheckItems(*hoard);
    CheckXML([hoard](QTextStream& stream) { writeTreasureXML(hoard, stream, FCString(), false); });
    QString block;
    (void)DOutput::ExportToText(hoard, block);

    clone->Release();
    again->Release();
    hoard->Release();
    return 0;
}
