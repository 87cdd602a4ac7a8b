/*
 * The race document window. It wraps a RaceWindowFrame, passes race access and setup to it, and
 * marks the document edited whenever the frame emits dataChanged. After a successful write it
 * notifies DObjectManager.
 */
#include "editor/race/RaceWindow.h"

#include "System/Style.h"
#include "core/documents/DObjectManager.h"
#include "editor/race/RaceWindowFrame.h"

RaceWindow::RaceWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : UIDocWindow(parent, name, modal, flags)
{
    // A modal window gets no Save menu entry.
    createMenu(modal ? 0u : unsigned(MenuSave), 3);
    setFileName(QStringLiteral("New Race"));
    mFrame = new RaceWindowFrame(this);
    setDocFrame(mFrame);
    setCentralWidget(mFrame);
    // Style 3 is applied only when GetStyle provides one.
    if (QStyle* skin = GetStyle(3))
        setStyle(skin);
    centerInParent();
    connect(mFrame, &RaceWindowFrame::dataChanged, this, &RaceWindow::RaceDataChanged);
    setCaptionWithFileName();
}

void RaceWindow::SetRace(DRace* race)
{
    mFrame->SetRace(race);
    setCaptionWithFileName();
}

DRace* RaceWindow::GetRace() const { return mFrame->GetRace(); }

void RaceWindow::Setup() { mFrame->Setup(); }

void RaceWindow::PostShowSetup()
{
    if (getDocFrame() != nullptr)
        mFrame->ResizePages();
}

void RaceWindow::RaceDataChanged() { documentEdited(); }

bool RaceWindow::saveToFile(const QString& path)
{
    // The frame's save runs through the base class first; only success is passed on.
    const bool saved = UIDocWindowBase::saveToFile(path);
    // A failed write leaves the old file (or none): nothing new for the document sets.
    if (saved)
        DObjectManager::HandleRaceSave(FCString(path));
    return saved;
}
