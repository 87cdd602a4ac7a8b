#pragma once

#include "editor/editor_export.h"
#include "System/UIDocFrame.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTextBrowser;

// The form of the table window, 715 by 525 pixels: the table's roll across the top, the page
// list and the page area in a splitter, the help pane and its button along the bottom.
class VALTOR_EDITOR_EXPORT TableWindowFrameBase : public UIDocFrame
{
public:
    TableWindowFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* LabelRoll;
    QSpinBox* mRollCount;
    QComboBox* mRollDie;
    QLabel* TextLabel1;
    QSpinBox* mRollModifier;
    QTextBrowser* mHelpText;
    QPushButton* mHelpButton;
    QSplitter* Splitter2;
    QListWidget* mCategoryList;
    QFrame* Frame;
};
