#pragma once

#include "editor/editor_export.h"
#include <QTreeWidgetItem>
#include <QVariant>

class QString;

// A tree widget's row that knows which of its cells show only their text (no icon, check box,
// font or size hint of their own): the sized columns take such a cell's text from the row
// itself. Other rows' cells are asked for each of those.
class VALTOR_EDITOR_EXPORT PlainTextRow
{
public:
    // The cell's text when the cell shows nothing else; false otherwise.
    virtual bool PlainCellText(int column, QString& text) const = 0;

    // The row an item is, found through the role below rather than a cast across the item's
    // bases, which costs far more than reading the row's texts; null for other items.
    static const PlainTextRow* Of(const QTreeWidgetItem* item)
    {
        const QVariant self = item->data(0, kRole);
        return self.isValid() ? reinterpret_cast<const PlainTextRow*>(self.value<quintptr>()) : nullptr;
    }

protected:
    // The role a row answers with its address as a PlainTextRow.
    static constexpr int kRole = Qt::UserRole + 0x5200;

    QVariant Self() const { return QVariant::fromValue(reinterpret_cast<quintptr>(this)); }

    ~PlainTextRow() = default;
};
