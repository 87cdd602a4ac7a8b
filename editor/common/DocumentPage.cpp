/*
 * Gives DocumentPageBase its defaults: a named frame in the program's style, a commit that does
 * nothing, no help topic, and clearing the help pane only while the pane still exists.
 */
#include "editor/common/DocumentPage.h"

#include "System/Style.h"

DocumentPageBase::DocumentPageBase(QWidget* parent, const char* name, Qt::WindowFlags flags, int style) : QFrame(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromLatin1(name));
    if (QStyle* programStyle = GetStyle(style))
        setStyle(programStyle);
}

void DocumentPageBase::CommitChanges() {}

int DocumentPageBase::GetHelpId() { return -1; }

void DocumentPageBase::ClearHelpText()
{
    if (mHelpText != nullptr)
        mHelpText->clear();
}
