/*
 * Declares the form that CharRollDialogBase.cpp builds for the Roll dialog. Every widget is a
 * public raw pointer, so a derived dialog reaches and connects each one directly. The six-element
 * arrays are indexed alike: the grid cells by ability row in STR, DEX, CON, INT, WIS, CHA order,
 * and the frame widgets by roll index, which shares the same row. The pointers have no
 * initialisers and hold widgets only once the constructor has run.
 */
#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the Roll dialog: the method, the six abilities as sums of their parts, the
// frames of rolling, assigning, rerolling, switching and point buying, the hit points, and
// the earned increases and inherent bonuses.
class VALTOR_EDITOR_EXPORT CharRollDialogBase : public QDialog
{
    Q_OBJECT

public:
    // Defaults give a parentless, modeless dialog; the name only sets the object name.
    CharRollDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    QGroupBox* GroupBox2;
    QLabel* MethodLabel;
    QComboBox* mRollMethodCombo;
    QLabel* mCampaignLabel;
    QComboBox* mCampaignCombo;
    // Grid cells for ability rows 0 to 5; mTotal is only a label, and nothing here computes it.
    QLabel* mRolled[6];
    QLabel* mAdj[6];
    QLabel* mMisc[6];
    QLabel* mTemp[6];
    QLabel* mTotal[6];

    // Holds the seven frames side by side; a derived dialog shows or hides frames per method.
    QWidget* mFrameArea;
    QFrame* mFrameRoll;
    QLabel* mFrameRollValue[6];
    QPushButton* mRollButton;
    QFrame* mFrameAssign;
    QComboBox* mFrameAssignCombo[6];
    QPushButton* mAssignButton;
    QFrame* mFrameReroll;
    QCheckBox* mFrameRerollBox[6];
    QPushButton* mRerollButton;
    QFrame* mFrameSwitch;
    QCheckBox* mFrameSwitchBox[6];
    QPushButton* mSwitchButton;
    QFrame* mFrameBase;
    QLabel* mFrameBaseValue[6];
    QLabel* mFrameBasePoints_2;
    QLabel* mFrameBasePoints;
    QFrame* mFrameAdd;
    QLabel* TextFrameRolled_2_3;
    QSpinBox* mFrameAddBox[6];
    QFrame* mFrameCost;
    QLabel* mFrameCostValue[6];
    QLabel* mFrameCostPoints_2;
    QLabel* mFrameCostPoints;

    QGroupBox* GroupBox1;
    QLabel* mRolledHP;
    QLabel* mMiscHP;
    QSpinBox* mUserHP;
    QLabel* mTotalHP;
    QPushButton* mRollHPButton;
    QPushButton* mMaxHPButton;

    QGroupBox* GroupBox3;
    QLabel* mEarnedTotal;
    QLabel* mEarnedBonus;
    QComboBox* mEarnedAbility;
    QLabel* mEarnedLevel;
    QPushButton* mAddEarned;
    QLabel* mInherentTotal;
    QSpinBox* mInherentBonus;
    QComboBox* mInherentAbility;
    QSpinBox* mInherentLevel;
    QPushButton* mAddInherent;
    QTreeWidget* mBonusList;
    QPushButton* mClearBonusList;

    QPushButton* mOkButton;
    QPushButton* mCancelButton;
};
