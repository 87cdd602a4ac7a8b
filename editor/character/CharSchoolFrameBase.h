#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QGroupBox;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the Schools and Disciplines page: the specialist school or discipline on the
// left, the prohibited schools on the right.
class VALTOR_EDITOR_EXPORT CharSchoolFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharSchoolFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QSplitter* Splitter6;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QGroupBox* mActionButtonGroupBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QTreeWidget* mFromList2;
    QComboBox* mNumProhibited;
    QLabel* mProhibitedHint;
    // Says why specialist schools are greyed and what lets them be chosen.
    QLabel* mSchoolHint;
    QGroupBox* mActionButtonGroupBox2;
    QButtonGroup* mActionButtonGroup2;
    QPushButton* mAddButton2;
    QPushButton* mRemoveButton2;
    QPushButton* mClearButton2;
    QTreeWidget* mToList2;

public slots:
    virtual void PerformAction(int) {}
    virtual void PerformAction2(int) {}
    virtual void FromItemSelected(QTreeWidgetItem*) {}
    virtual void ToItemSelected(QTreeWidgetItem*) {}
    virtual void ItemHelp(QTreeWidgetItem*) {}
    virtual void FromItem2Selected(QTreeWidgetItem*) {}
    virtual void ToItem2Selected(QTreeWidgetItem*) {}
    virtual void NumProhibitedChanged(int) {}
};
