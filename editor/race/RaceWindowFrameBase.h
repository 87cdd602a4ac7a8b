#pragma once

#include "editor/editor_export.h"
#include "System/UIDocFrame.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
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
    // The page area, in a view that scrolls a page larger than the window shows.
    QFrame* mLocationFrame;
    QScrollArea* mPageView;
    QTextBrowser* mHelpText;
    QPushButton* mHelpButton;
};
