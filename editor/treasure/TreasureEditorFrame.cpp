/*
 * Defines the shared base of the treasure pages. It names the frame, applies style 6 when that
 * style exists, and clears the help pane whenever the treasure changes. By default a page commits
 * nothing and returns help id -1, meaning no topic.
 */
#include "editor/treasure/TreasureEditorFrame.h"

#include "System/Style.h"

#include <QTextBrowser>

TreasureEditorFrame::TreasureEditorFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    if (QStyle* style = GetStyle(6))
        setStyle(style);
}

void TreasureEditorFrame::SetTreasure(DTreasure* treasure)
{
    mTreasure = treasure;
    // Switching the treasure clears any help text that was left over from the previous one.
    ClearHelpText();
}

void TreasureEditorFrame::CommitChanges() {}

int TreasureEditorFrame::GetHelpId() { return -1; }

void TreasureEditorFrame::ClearHelpText()
{
    if (mHelpText != nullptr)
        mHelpText->clear();
}
