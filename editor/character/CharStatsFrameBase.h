/*
 * Declares the Stats page form whose widgets the constructor creates and places. Every widget is a
 * public member, so the page built on this form reads and sets them directly. Each equation has a
 * total label, its part labels and, for initiative, the saves and armour class, a spin box for the
 * user's adjustment.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

// The form of the Stats page: initiative, saves, armour class and attacks laid out as sums
// of their parts, with the user adjustments, the speeds and the Details button.
class VALTOR_EDITOR_EXPORT CharStatsFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharStatsFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Only the constructor sets these pointers. Each widget has the form as its parent, so Qt
    // deletes them with it.
    QLabel* mInit;
    QLabel* mInitMod;
    QLabel* mInitFeats;
    QLabel* mInitMagic;
    QSpinBox* mInitUser;
    QLabel* mSaveFort;
    QLabel* mSaveBaseFort;
    QLabel* mSaveModFort;
    QLabel* mSaveRaceFort;
    QLabel* mSaveMagicFort;
    QLabel* mSaveMiscFort;
    QSpinBox* mSaveUserFort;
    QLabel* mSaveRef;
    QLabel* mSaveBaseRef;
    QLabel* mSaveModRef;
    QLabel* mSaveRaceRef;
    QLabel* mSaveMagicRef;
    QLabel* mSaveMiscRef;
    QSpinBox* mSaveUserRef;
    QLabel* mSaveWill;
    QLabel* mSaveBaseWill;
    QLabel* mSaveModWill;
    QLabel* mSaveRaceWill;
    QLabel* mSaveMagicWill;
    QLabel* mSaveMiscWill;
    QSpinBox* mSaveUserWill;
    QLabel* mAC;
    QLabel* mBaseAC;
    QLabel* mNaturalAC;
    QLabel* mModAC;
    QLabel* mArmorAC;
    QLabel* mMagicAC;
    QLabel* mMiscAC;
    // Touch and flat-footed armour class are single figures with no parts of their own.
    QLabel* mTouchAC;
    QLabel* mFlatFootedAC;
    QSpinBox* mUserAC;
    QLabel* mMelee;
    QLabel* mMeleeBase;
    QLabel* mMeleeMod;
    QLabel* mMeleeSize;
    QLabel* mMeleeMisc;
    // The attack texts start empty and sit in the lower grid, not in the melee and ranged
    // equations.
    QLabel* mMeleeAttack;
    QLabel* mRanged;
    QLabel* mRangedBase;
    QLabel* mRangedMod;
    QLabel* mRangedSize;
    QLabel* mRangedMisc;
    QLabel* mRangeAttack;
    QListWidget* mSpeedList;
    QCheckBox* mShowMonkUnarmed;
    QPushButton* mDetailsButton;
};
