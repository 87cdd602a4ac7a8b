/*
 * Declares the widgets of the God and Domains form as public pointers, all set by the constructor,
 * so a derived page can fill and wire them directly. It also declares virtual slots with empty
 * bodies, which a derived page overrides for the actions of the two button groups, the selection
 * and help of the four lists, and the prerequisites check box.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the God and Domains page: the deity on the left, the domains on the right.
class VALTOR_EDITOR_EXPORT CharGodDomainFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharGodDomainFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QSplitter* Splitter9;
    QTreeWidget* mToList;
    QGroupBox* mActionButtonGroupBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QTreeWidget* mFromList;
    QTreeWidget* mToList2;
    QTreeWidget* mFromList2;
    QCheckBox* chkEnforcePrereqs;
    QGroupBox* mActionButtonGroupBox2;
    QButtonGroup* mActionButtonGroup2;
    QPushButton* mAddButton2;
    QPushButton* mRemoveButton2;
    QLabel* mPoints;
    QCheckBox* chkAllowNegative;

public slots:
    // Each slot does nothing here; a derived page that leaves one out ignores that signal.
    virtual void PerformAction(int) {}
    virtual void PerformAction2(int) {}
    virtual void FromItemSelected(QTreeWidgetItem*) {}
    virtual void ToItemSelected(QTreeWidgetItem*) {}
    virtual void FromItem2Selected(QTreeWidgetItem*) {}
    virtual void ToItem2Selected(QTreeWidgetItem*) {}
    virtual void FromItemHelp(QTreeWidgetItem*) {}
    virtual void ToItemHelp(QTreeWidgetItem*) {}
    virtual void FromItem2Help(QTreeWidgetItem*) {}
    virtual void ToItem2Help(QTreeWidgetItem*) {}
    virtual void EnforcePrereqChanged(bool) {}
};
