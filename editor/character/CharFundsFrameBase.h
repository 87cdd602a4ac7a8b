/*
 * Declares the funds form: the widget pointers the page reads and writes directly, and empty
 * virtual slots the page overrides and connects.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The form of the funds page: the four coin counts, coins added or taken, and an exchange
// of one coin into another.
class VALTOR_EDITOR_EXPORT CharFundsFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharFundsFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharFundsFrameBase() override;

    QGroupBox* GroupBox1;
    QComboBox* mAddType;
    QSpinBox* mAddAmount;
    // Holds the Add and Subtract buttons under ids 0 and 1.
    QButtonGroup* mAddButtonGroup;
    QPushButton* mAddMoneyButton;
    QPushButton* mSubMoneyButton;
    QGroupBox* GroupBox2;
    QComboBox* mConvertAmount;
    QComboBox* mConvertType;
    QLabel* TextLabel1_2;
    QComboBox* mConvertToType;
    QLabel* mConvertToAmount;
    QPushButton* mConvertButton;
    QLabel* TextLabel1;
    QLabel* TextLabel2;
    QLabel* TextLabel3;
    QLabel* TextLabel4;
    QLabel* mPP;
    QLabel* mGP;
    QLabel* mSP;
    QLabel* mCP;

public slots:
    // All of these are no-ops here, and this class connects none of them.
    virtual void AddTypeChanged(int) {}
    virtual void AddAmountChanged(int) {}
    virtual void ConvertAmountChanged(int) {}
    virtual void ConvertTypeChanged(int) {}
    virtual void ConvertToTypeChanged(int) {}
    virtual void PerformAddAction(int) {}
    virtual void ConvertMoney() {}

protected:
    // Protected and virtual, but because the constructor calls it, an override is not run during
    // construction.
    virtual void languageChange();
};
