/*
 * Declares a form class that has only a constructor and public pointers to its widgets, so other
 * code reads and writes the page's controls through these members directly.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

// Forward declarations keep the Qt widget headers out of this header, so a file that calls members
// of these widgets must include the matching headers itself.
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class SpinBoxFractional;

// The form of the race's misc page: challenge rating, level adjustment, alignment, face and
// reach, the treasure carried, category and family.
class VALTOR_EDITOR_EXPORT RaceMiscFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceMiscFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QGroupBox* mTraitsGroup;
    QLabel* CRLabel;
    SpinBoxFractional* mCR;
    QLabel* LevelAdjustmentLabel;
    QSpinBox* mLevelAdjustmentValue;
    QLabel* ECLLabel;
    QSpinBox* mECLValue;
    QLabel* AlignLabel;
    QComboBox* mAlignMod;
    QComboBox* mAlign;
    QLabel* FaceLabel;
    SpinBoxFractional* mFaceX;
    QLabel* ByLabel;
    SpinBoxFractional* mFaceY;
    QLabel* ReachLabel;
    QSpinBox* mReach;
    QGroupBox* mTreasureGroup;
    QComboBox* mCoins;
    QComboBox* mGoods;
    QComboBox* mItems;
    QSpinBox* mCoinsValue;
    QSpinBox* mGoodsValue;
    QSpinBox* mItemsValue;
    QGroupBox* mGroupsGroup;
    QComboBox* mRaceCategoryCombo;
    QComboBox* mRaceFamilyCombo;
};
