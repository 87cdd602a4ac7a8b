/*
 * Builds a treasure document window around a TreasureWindowFrame, which serves as both its
 * document frame and its central widget. The treasure and Setup calls are passed through to the
 * frame. Each dataChanged from the frame marks the document edited, and a successful save is then
 * reported to the object manager with the file's path.
 */
#include "editor/treasure/TreasureWindow.h"

#include "System/Style.h"
#include "core/documents/DObjectManager.h"
#include "editor/treasure/TreasureWindowFrame.h"

#include <QLayout>

TreasureWindow::TreasureWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : UIDocWindow(parent, name, modal, flags)
{
    Build(modal ? unsigned(MenuPrint | MenuExport) : unsigned(MenuSave | MenuPrint | MenuExport));
}

TreasureWindow::TreasureWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags, unsigned menuFlags)
    : UIDocWindow(parent, name, modal, flags)
{
    Build(menuFlags);
}

void TreasureWindow::Build(unsigned menuFlags)
{
    createMenu(menuFlags, 5);
    setFileName(QStringLiteral("New Treasure"));
    mFrame = new TreasureWindowFrame(this);
    setDocFrame(mFrame);
    setCentralWidget(mFrame);
    // The frame has a fixed size; the window keeps to it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The style is set only when GetStyle returns one; otherwise the window keeps the style it
    // inherits.
    if (QStyle* skin = GetStyle(5))
        setStyle(skin);
    centerInParent();
    // Connected once the frame is fully built, so every change a page reports from then on marks
    // the window's document as edited.
    connect(mFrame, &TreasureWindowFrame::dataChanged, this, &TreasureWindow::TreasureDataChanged);
    setCaptionWithFileName();
}

void TreasureWindow::SetTreasure(DTreasure* treasure) { mFrame->SetTreasure(treasure); }

DTreasure* TreasureWindow::GetTreasure() const { return mFrame->GetTreasure(); }

void TreasureWindow::Setup() { mFrame->Setup(); }

void TreasureWindow::TreasureDataChanged() { documentEdited(); }

bool TreasureWindow::saveToFile(const QString& path)
{
    if (!UIDocWindowBase::saveToFile(path))
        return false;
    DObjectManager::HandleTreasureSave(FCString(path));
    return true;
}
