/*
 * Declares the weapon page's form class and its widgets. The constructor creates each one, and
 * subclasses fill them, read them and connect to them. The fields are public pointers with no
 * accessors, so any code holding the page reaches the widgets directly.
 */
#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

// Forward declarations are enough for pointer members, so files that include this header need not
// pull in every Qt widget header.
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QWidget;
class UISpinBoxFloat;

// The form of the weapon page: the weapons, the record buttons and the weapon's values,
// with the sizes and uses of both rule editions on two tabs.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomWeaponBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomWeaponBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomWeaponBase() override;

    // Every pointer below is set once in the constructor, and the page's widget tree owns what it
    // points to.
    QPushButton* mBonusButton;
    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextClassification;
    QComboBox* mClassification;
    QLabel* TextType;
    QComboBox* mType;
    QLabel* TextPrice;
    QSpinBox* mCoinValue;
    QComboBox* mCoinType;
    QLabel* TextWeight;
    UISpinBoxFloat* mWeight;
    QLabel* TextPounds;
    QLabel* TextRange;
    QComboBox* mRange;
    QLabel* TextIncr;
    QSpinBox* mIncr;
    QCheckBox* mCanBeThrown;
    QTabWidget* TabWidget4;
    QWidget* tab;
    QLabel* TextSize;
    QComboBox* mSize;
    QLabel* TextUse;
    QComboBox* mUse;
    QWidget* tab_2;
    QLabel* TextSize_2;
    QComboBox* mWielderSize;
    QLabel* TextLabel1;
    QComboBox* mWieldType;
    QLabel* TextDamage;
    QSpinBox* mDamageCount;
    QComboBox* mDamageDie;
    QLabel* TextDamage2;
    QSpinBox* mDamageCount2;
    QComboBox* mDamageDie2;
    QLabel* TextCritical;
    // Holds the low end of the threat range, where 0 stands for a critical on 20 alone.
    QSpinBox* mCriticalMin;
    QSpinBox* mCriticalX;
    QLabel* TextCritical2;
    QSpinBox* mCriticalX2;
    QLabel* TextStrengthBonus;
    QComboBox* mStrengthBonus;
    QCheckBox* mTwoHandBonus;
    QCheckBox* mMasterwork;
    QCheckBox* mActsAsCheck;
    QComboBox* mActsAs;
    QGroupBox* GroupBox1;
    QCheckBox* mMagical;
    QLabel* TextMagicBonus;
    QSpinBox* mMagicBonus;
    QLabel* TextText;
    QTextEdit* mText;
};
