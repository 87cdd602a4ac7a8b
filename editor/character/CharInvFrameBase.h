/*
 * Declares the base of the purchase form. Every child widget is a public pointer field, and the
 * constructor sets all of them, so subclasses and outside code can fill and read the widgets
 * directly. The slots have empty bodies here, so a subclass overrides only the ones it needs and
 * the rest do nothing. languageChange is protected and virtual, which lets a subclass add its own
 * texts.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

// Forward declarations are enough because the class holds only pointers, which keeps the Qt widget
// headers out of files that include this one.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the purchase page: what can be bought with its filters, the inventory, the
// purse and the carried weight.
class VALTOR_EDITOR_EXPORT CharInvFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharInvFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharInvFrameBase() override;

    // Set by the constructor and owned through Qt parenting, not deleted by this class.
    QComboBox* mCombo1;
    QComboBox* mCombo2;
    QCheckBox* mMasterwork;
    QCheckBox* mHumanoid;
    QCheckBox* mOverrideSize;
    QCheckBox* mProficient;
    QComboBox* mSize;
    QTreeWidget* mFromList;
    QPushButton* mAddItem;
    // Carries the formparts action ids of mAddButton, mRemoveButton and mClearButton.
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QTreeWidget* mToList;
    QFrame* mMoneyFrame;
    QLabel* mPPLabel;
    QLabel* mGPLabel;
    QLabel* mSPLabel;
    QLabel* mCPLabel;
    QLabel* mPP;
    QLabel* mGP;
    QLabel* mSP;
    QLabel* mCP;
    QCheckBox* mBuyForFree;
    QPushButton* mEditButton;
    QPushButton* mTreasureButton;
    QFrame* mWeightFrame;
    QLabel* TextLabelWeight;
    QLabel* mTotalWeight;
    QLabel* TextLabelLoad;
    QLabel* mLoad;
    QLabel* TextLabelNote;

public slots:
    // Each slot is an empty default, so an unconnected or unoverridden slot does nothing.
    virtual void ItemTypeChanged(int) {}
    virtual void ItemSubTypeChanged(int) {}
    virtual void FromItemSelected(QTreeWidgetItem*) {}
    virtual void PerformAction(int) {}
    virtual void ToItemSelected(QTreeWidgetItem*) {}
    virtual void ToItemClicked(QTreeWidgetItem*) {}
    virtual void AddCustomItem() {}
    virtual void EditItem() {}
    virtual void ToggleMasterwork(bool) {}
    virtual void ToggleBuyForFree(bool) {}
    virtual void ToggleOverrideSize(bool) {}
    virtual void SizeChanged(int) {}
    virtual void AddTreasure() {}
    virtual void ToggleProficient(bool) {}
    virtual void ToggleHumanoid(bool) {}
    virtual void FromItemHelp(QTreeWidgetItem*) {}
    virtual void ToItemHelp(QTreeWidgetItem*) {}

protected:
    // Called at the end of the constructor; an override reaches the base texts only if it calls
    // this version too.
    virtual void languageChange();
};
