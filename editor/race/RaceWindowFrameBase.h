#pragma once

#include "editor/editor_export.h"
#include "System/UIDocFrame.h"

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTextBrowser;

// The form of the race window: the type header, the page list beside the page area and the
// help pane.
class VALTOR_EDITOR_EXPORT RaceWindowFrameBase : public UIDocFrame
{
public:
    RaceWindowFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QPushButton* mChangeTypeButton;
    QLabel* mSizeTypeLabel;
    QLabel* mHitDiceLabel;
    QLabel* mHitDieLabel;
    QSplitter* Splitter2;
    QListWidget* mCategoryList;
    QFrame* mLocationFrame;
    QTextBrowser* mHelpText;
    QPushButton* mHelpButton;
};
