/*
 * Declares the forms of the item-type, mundane goods, item price and coin pickers as QDialog
 * subclasses. Each one's widgets are public members, so derived pickers and their callers reach
 * them directly. The slots are virtual, which lets the derived pickers in ItemPickers.cpp put
 * their own behaviour in place of the forms' warnings. languageChange sets every visible text and
 * is called once by each constructor.
 */
#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The forms of the item, goods and coin pickers. Flags are the window flags numbers of
// DialogFlags.

class VALTOR_EDITOR_EXPORT ItemPickBase : public QDialog
{
    Q_OBJECT

public:
    // A null or empty name gives the dialog its class name as object name; flags are DialogFlags
    // numbers.
    ItemPickBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~ItemPickBase() override;

    // A single-column tree whose root is decorated, so folder rows can be expanded.
    QTreeWidget* mItemTypeList;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

public slots:
    // Called by ItemPick with the first selected row or null.
    virtual void ItemSelected(QTreeWidgetItem* item);
    virtual void ItemDoubleClicked(QTreeWidgetItem* item);

protected:
    virtual void languageChange();
};

class VALTOR_EDITOR_EXPORT ItemPickMundaneBase : public QDialog
{
    Q_OBJECT

public:
    ItemPickMundaneBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~ItemPickMundaneBase() override;

    // The kind box above the from list; ItemPick's mundane picker hides it for art and gems.
    QComboBox* mCombo1;
    // Both lists have two columns: the name and the cost.
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QGroupBox* mActionButtonGroupBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

public slots:
    virtual void Combo1Changed(int index);
    // Receives the action group's id, formparts::kActionAdd, kActionRemove or kActionClear.
    virtual void PerformAction(int id);
    virtual void FromItemSelected(QTreeWidgetItem* item);
    virtual void ToItemSelected(QTreeWidgetItem* item);

protected:
    virtual void languageChange();
};

class VALTOR_EDITOR_EXPORT ItemEditMundaneBas : public QDialog
{
    Q_OBJECT

public:
    ItemEditMundaneBas(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~ItemEditMundaneBas() override;

    QLabel* mNameLabel;
    QLabel* mCostLabel;
    // A framed label showing the item's description; it cannot be edited.
    QLabel* mName;
    // Accepts 0 to 99999 coins.
    QSpinBox* mCoinCount;
    QComboBox* mCoinType;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

protected:
    virtual void languageChange();
};

class VALTOR_EDITOR_EXPORT CurrencyPickBase : public QDialog
{
    Q_OBJECT

public:
    CurrencyPickBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~CurrencyPickBase() override;

    QLabel* mPPLabel;
    QLabel* mGPLabel;
    QLabel* mSPLabel;
    QLabel* mCPLabel;
    // Each coin box accepts 0 to 99999.
    QSpinBox* mPP;
    QSpinBox* mGP;
    QSpinBox* mSP;
    QSpinBox* mCP;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

protected:
    virtual void languageChange();
};
