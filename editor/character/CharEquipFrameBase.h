/*
 * Declares the equip page's form. Its widget pointers are public so that a subclass can read and
 * wire them directly, and its slots are empty virtual defaults for that subclass to override.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the equipment page: what the character owns, filtered by kind, and what it
// has equipped, with the attack groups' controls between them.
class VALTOR_EDITOR_EXPORT CharEquipFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharEquipFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharEquipFrameBase() override;

    // Each pointer is set once by the constructor and belongs to this frame as Qt parent; none is
    // ever reset.
    QComboBox* mCombo1;
    QComboBox* mCombo2;
    QComboBox* mHands;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mAddButton_2;
    QSpinBox* mGroup;
    QLabel* mGroupLabel;
    QToolButton* mUpGroup;
    QToolButton* mDownGroup;
    QCheckBox* mUseAsMonk;
    QPushButton* mDetailsButton;

public slots:
    // Empty bodies let the form be built and connected before a subclass supplies any behaviour; a
    // slot that is not overridden does nothing.
    virtual void ItemTypeChanged(int) {}
    virtual void ItemSubTypeChanged(int) {}
    virtual void FromItemSelected(QTreeWidgetItem*) {}
    virtual void PerformAction(int) {}
    virtual void ToItemSelected(QTreeWidgetItem*) {}
    virtual void HandsChanged(int) {}
    virtual void GroupChanged(int) {}
    virtual void ShowDetails() {}
    virtual void MoveItemUp() {}
    virtual void MoveItemDown() {}
    virtual void FromItemHelp(QTreeWidgetItem*) {}
    virtual void ToItemHelp(QTreeWidgetItem*) {}
    virtual void ToggleMonk(bool) {}

protected:
    // Sets every caption and the title; the constructor calls it after building the widgets.
    virtual void languageChange();
};
