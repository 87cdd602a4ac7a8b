#pragma once

#include "editor/editor_export.h"
#include "System/UIDocFrame.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTextBrowser;

// The form of the character window: header place, ability scores and hit points, the Roll
// button, the page list beside the page area, the help pane and the dialog buttons.
class VALTOR_EDITOR_EXPORT CharWindowFrameBase : public UIDocFrame
{
public:
    CharWindowFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTextBrowser* mHelpText;
    QPushButton* mHelpButton;
    QLabel* mSTR0;
    QLabel* mDEX1;
    QLabel* mCON2;
    QLabel* mINT3;
    QLabel* mWIS4;
    QLabel* mCHA5;
    QLabel* mSTRMod;
    QLabel* mDEXMod;
    QLabel* mCONMod;
    QLabel* mINTMod;
    QLabel* mWISMod;
    QLabel* mCHAMod;
    QLabel* mHP;
    QPushButton* mRollStats;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;
    QFrame* mHeaderLocationFrame;
    QSplitter* Splitter3;
    QListWidget* mCategoryList;
    // The page area, in a view that scrolls a page larger than the window shows.
    QFrame* mLocationFrame;
    QScrollArea* mPageView;

    QLabel* AbilityLabel(int ability) const;
    QLabel* ModifierLabel(int ability) const;
};
