/*
 * Implements the shared page base: the constructor applies a window style, SetRace stores the race
 * pointer and blanks the help pane, and Report holds back dataChanged while the page is still
 * filling.
 */
#include "editor/race/RaceFrame.h"

#include "System/Style.h"

#include <QTextBrowser>

RaceFrame::RaceFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
    // One style below the race window's own.
    if (QStyle* style = GetStyle(4))
        setStyle(style);
}

void RaceFrame::SetRace(DRace* race)
{
    mRace = race;
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(QString());
}

void RaceFrame::ClearHelpText()
{
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(QString());
}

void RaceFrame::Report()
{
    // While mNeedsUpdate is true, edits made during filling are not reported.
    if (!mNeedsUpdate)
        emit dataChanged();
}
