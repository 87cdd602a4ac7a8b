#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QTextBrowser;

// The form of the Stat Block page: one read-only rich-text pane.
class VALTOR_EDITOR_EXPORT CharBlockFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharBlockFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTextBrowser* mStatBlock;
};

// The Stat Block page: the character's stat block as the output service makes it through the
// kind's "Stat Block.xsl", made anew every time the page is shown.
class VALTOR_EDITOR_EXPORT CharBlockFrame : public CharBlockFrameBase
{
    Q_OBJECT

public:
    CharBlockFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    int GetHelpId() override;
};
