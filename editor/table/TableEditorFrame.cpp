/*
 * Defines the shared members of the table pages' base: naming and style in the constructor, a
 * table setter that clears the help pane, and empty defaults for commit and help id.
 */
#include "editor/table/TableEditorFrame.h"

#include "System/Style.h"

TableEditorFrame::TableEditorFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    if (QStyle* style = GetStyle(14))
        setStyle(style);
}

void TableEditorFrame::SetTable(DTable* table)
{
    mTable = table;
    // The qualified call runs this base version, not a page's override.
    TableEditorFrame::ClearHelpText();
}

void TableEditorFrame::CommitChanges() {}

int TableEditorFrame::GetHelpId() { return -1; }

void TableEditorFrame::ClearHelpText()
{
    if (mHelpText != nullptr)
        mHelpText->clear();
}
