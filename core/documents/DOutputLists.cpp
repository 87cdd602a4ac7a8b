// The treasure, roll-list and table documents and the prologue every document starts with.

#include "core/database/DDatabase.h"
#include "core/documents/DOutputSupport.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DTable.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DXMLWriter.h"
#include "core/odbc/Connection.h"
#include "core/records/DCurrency.h"
#include "core/records/DItem.h"
#include "core/rules/DHandBook.h"

#include <QTextStream>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// A pseudo-attribute of the style-sheet instruction takes the predefined references, and
// escaping them keeps any file name from ending the instruction early.
QString StyleSheetHref(const QString& name)
{
    QString href = name;
    href.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    href.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    href.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    href.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return href;
}

} // namespace

void writeXMLPrologue(QTextStream& stream, const FCString& styleSheet, bool declaration)
{
    if (declaration) {
        stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        if (!styleSheet.isNull())
            stream << "<?xml-stylesheet type=\"text/xsl\" href=\"" << StyleSheetHref(styleSheet) << "\"?>\n";
    }
    stream << '\n';
}

void writeTreasureXML(DTreasure* treasure, QTextStream& stream, const FCString& styleSheet, bool composite)
{
    if (treasure == nullptr)
        return;
    DOutputWaitCursor cursor;
    odbc::ReadTransaction reading(DDatabase::GetConnection());
    xmlSetDepth(0);
    writeXMLPrologue(stream, styleSheet, !composite);
    startXMLElement(stream, "treasure");
    writeXMLElement(stream, "valtor-version", kXMLVersionText);
    if (!treasure->GetNotes().isNull())
        writeXMLElement(stream, "notes", treasure->GetNotes());
    startXMLElement(stream, "items");
    const DItemCollection::ItemArray& items = treasure->GetItemArray();
    // What the hoard is worth, as its window adds it up: the items of its groups and the coins.
    DCurrency total = treasure->GetCurrency();
    for (int i = 0; i < items.GetSize(); ++i) {
        const DItem* item = items.GetAt(i);
        if (item == nullptr)
            continue;
        item->writeXML(stream);
        if (item->GetTreasureGroupType() != kTreasureNone) {
            DCurrency cost;
            item->GetMarketCost(cost);
            total += cost;
        }
    }
    endXMLElement(stream, "items");
    treasure->GetCurrency().writeXML(stream);
    // In gold and the smaller coins that remain ("510 gp, 3 sp, 1 cp"): the printed total is exact.
    total.Balance();
    const FCString worth = DHandBook::BuildCoinString(total);
    writeXMLElement(stream, "total-value", worth.isEmpty() ? DHandBook::BuildCoinString(0, kCoinGold) : worth);
    endXMLElement(stream, "treasure");
}

void writeRollListsXML(QTreeWidget* list, QTextStream& stream, const FCString& styleSheet)
{
    DOutputWaitCursor cursor;
    xmlSetDepth(0);
    writeXMLPrologue(stream, styleSheet, true);
    startXMLElement(stream, "roll-lists");
    writeXMLElement(stream, "valtor-version", kXMLVersionText);
    // A set is a top-level row and its rolls the rows below it, so the document stays
    // well-formed whatever shape the list has: a set without rolls has empty rolls, and rows
    // before the first set belong to none.
    bool inSet = false;
    if (list != nullptr) {
        for (QTreeWidgetItemIterator it(list); *it != nullptr; ++it) {
            const QTreeWidgetItem* row = *it;
            if (row->parent() == nullptr) {
                if (inSet) {
                    endXMLElement(stream, "rolls");
                    endXMLElement(stream, "roll-list");
                }
                startXMLElement(stream, "roll-list");
                writeXMLElement(stream, "name", row->text(0));
                startXMLElement(stream, "rolls");
                inSet = true;
            } else if (inSet) {
                writeXMLElement(stream, "roll", row->text(0));
            }
        }
    }
    if (inSet) {
        endXMLElement(stream, "rolls");
        endXMLElement(stream, "roll-list");
    }
    endXMLElement(stream, "roll-lists");
}

void writeTablesXML(DTable* table, QTextStream& stream, const FCString& styleSheet)
{
    DOutputWaitCursor cursor;
    odbc::ReadTransaction reading(DDatabase::GetConnection());
    xmlSetDepth(0);
    writeXMLPrologue(stream, styleSheet, true);
    startXMLElement(stream, "tables");
    if (table != nullptr)
        table->writeXML(stream);
    endXMLElement(stream, "tables");
}
