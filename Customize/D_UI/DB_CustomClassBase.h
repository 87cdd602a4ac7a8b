/*
 * Declares the class page form as public raw pointers, grouped by the tab they appear on. The
 * constructor creates all of them as children of the page, so Qt's parent ownership frees them and
 * the class never deletes them itself. The derived class page reaches these members directly to
 * fill, read and enable the widgets.
 */
#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_Frame.h"

class QButtonGroup;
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

// The form of the class page: the classes, the record buttons and the class's tabs (General,
// Requirements, Bonus Feats, Restrictions, Misc.).
class VALTOR_CUSTOMIZE_EXPORT DB_CustomClassBase : public DB_Frame
{
    Q_OBJECT

public:
    // When name is null, the object is named "DB_CustomClassBase".
    explicit DB_CustomClassBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomClassBase() override;

    // The class list; the four columns of its rows are set up by the constructor.
    QTreeWidget* mList;
    QPushButton* mNewButton;
    QPushButton* mDeleteButton;
    QPushButton* mAcceptButton;
    QTabWidget* mDataFrame;

    // General
    QWidget* tab;
    QComboBox* mAttackProgression;
    QComboBox* mHitDieSize;
    QSpinBox* mMaxLevel;
    QSpinBox* mMaxEpicLevel;
    QSpinBox* mGoldDieCount;
    QComboBox* mGoldDieSize;
    QSpinBox* mGoldDieMult;
    QComboBox* mStartAge;
    QLineEdit* mName;
    QComboBox* mType;
    QCheckBox* mFortSave;
    QCheckBox* mRefSave;
    QCheckBox* mWillSave;
    QTextEdit* mText;

    // Requirements
    QWidget* tab_2;
    QTreeWidget* mReqList;
    QLabel* TextLabel10;
    QComboBox* mReqType;
    QLabel* mDataLabel;
    QComboBox* mReqDataCombo;
    // A second data combo, placed below mReqDataCombo; both start disabled.
    QComboBox* mReqDataCombo2;
    QSpinBox* mReqDataSpin;
    QPushButton* mReqAddButton;
    QPushButton* mReqDeleteButton;

    // Bonus Feats
    QWidget* tab_3;
    QTreeWidget* mFromBonusFeatList;
    QTreeWidget* mToBonusFeatList;
    QPushButton* mBonusFeatAdd;
    QPushButton* mBonusFeatRemove;

    // Restrictions
    QWidget* tab_4;
    QGroupBox* ButtonGroup1;
    // The alignment checkboxes are declared in suffix order. The constructor places them in a 3x3
    // grid ordered by their captions instead.
    QCheckBox* mAlignment4;
    QCheckBox* mAlignment5;
    QCheckBox* mAlignment6;
    QCheckBox* mAlignment9;
    QCheckBox* mAlignment10;
    QCheckBox* mAlignment12;
    QCheckBox* mAlignment17;
    QCheckBox* mAlignment18;
    QCheckBox* mAlignment20;

    // Misc.
    QWidget* tab_5;
    QComboBox* mSpellType;
    QSpinBox* mSkillPtsPerLevel;
    QFrame* mSpellFrame;
    QComboBox* mSpellAbility;
    QSpinBox* mCasterMinLevel;
    QCheckBox* mSpellMultiplier;
    QCheckBox* mKnowsSpells;
    QPushButton* mKnowsSpellsButton;
    QCheckBox* mPreparesSpells;
    QPushButton* mPreparesSpellsButton;
    QPushButton* mClassFeatures;
};
