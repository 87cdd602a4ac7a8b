/*
 * Wraps a TableWindowFrame in a document window. The constructor builds the File menu, installs
 * the frame as both the document frame and the central widget, and sizes the window around it. It
 * also routes the frame's dataChanged signal to documentEdited, so any edit to the roll line or a
 * page marks the window as edited. Table access and Setup pass straight through to the frame.
 * Saving adds a notice to DObjectManager once the base save has succeeded.
 */
#include "editor/table/TableWindow.h"

#include "System/Style.h"
#include "core/documents/DObjectManager.h"
#include "editor/table/TableWindowFrame.h"

TableWindow::TableWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : UIDocWindow(parent, name, modal, flags)
{
    // A modal window gets no Save entry. Either way the menu is built with style 13, the same
    // style applied to the window below.
    createMenu(modal ? unsigned(MenuPrint | MenuExport) : unsigned(MenuSave | MenuPrint | MenuExport), 13);
    setFileName(QStringLiteral("New Table"));
    mFrame = new TableWindowFrame(this);
    setDocFrame(mFrame);
    setCentralWidget(mFrame);
    // The maximize hint decides how the window is sized. A maximisable window gets only a minimum
    // size and can grow. Any other window is fixed at its size hint.
    const bool maximisable = flags.testFlag(Qt::WindowMaximizeButtonHint);
    // The frame's least size and the menu bar above it.
    if (maximisable)
        setMinimumSize(minimumSizeHint().expandedTo(mFrame->minimumSize()));
    else
        setFixedSize(sizeHint());
    if (QStyle* skin = GetStyle(13))
        setStyle(skin);
    centerInParent();
    connect(mFrame, &TableWindowFrame::dataChanged, this, &TableWindow::TableDataChanged);
    // Only the width is taken from the frame. The height already includes the menu bar above it.
    if (maximisable)
        resize(mFrame->width(), height());
    setCaptionWithFileName();
}

void TableWindow::SetTable(DTable* table)
{
    mFrame->SetTable(table);
    setCaptionWithFileName();
}

DTable* TableWindow::GetTable() const { return mFrame->GetTable(); }

void TableWindow::Setup() { mFrame->Setup(); }

void TableWindow::TableDataChanged() { documentEdited(); }

bool TableWindow::saveToFile(const QString& path)
{
    // DObjectManager hears of the save only when the base save returns true. A failed save returns
    // false with no notice.
    if (!UIDocWindowBase::saveToFile(path))
        return false;
    DObjectManager::HandleTableSave(FCString(path));
    return true;
}
