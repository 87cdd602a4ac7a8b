#pragma once

#include "editor/editor_export.h"
#include "System/UIDocFrame.h"

class QListWidget;
class QPushButton;
class QTextBrowser;

// The form of the treasure window, 715 by 440 pixels: the page list at the left, the page
// area right of it, the help pane and its button along the bottom.
class VALTOR_EDITOR_EXPORT TreasureWindowFrameBase : public UIDocFrame
{
public:
    TreasureWindowFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTextBrowser* mHelpText;
    QPushButton* mHelpButton;
    QListWidget* mCategoryList;
    QFrame* Frame;
};
