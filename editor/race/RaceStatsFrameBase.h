/*
 * Declares the stats page's form with its widgets as public members. The digit ending each ability
 * and save member's name is its index, which the accessors and RaceStatsFrame's sender lookup
 * depend on.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the race's stats page: ability scores and missing abilities, armour-class
// bonuses, favoured class and school, and saves.
class VALTOR_EDITOR_EXPORT RaceStatsFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceStatsFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Abilities run STR, DEX, CON, INT, WIS, CHA as indices 0 to 5.
    QSpinBox* mSTR0;
    QSpinBox* mDEX1;
    QSpinBox* mCON2;
    QSpinBox* mINT3;
    QSpinBox* mWIS4;
    QSpinBox* mCHA5;
    QCheckBox* mNoSTR0;
    QCheckBox* mNoDEX1;
    QCheckBox* mNoCON2;
    QCheckBox* mNoINT3;
    QCheckBox* mNoWIS4;
    QCheckBox* mNoCHA5;
    QComboBox* mAcBonusTypes;
    QSpinBox* mAcBonus;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QTreeWidget* mAcBonusList;
    QComboBox* mFavoredClass;
    QComboBox* mSpellSchool;
    // Saves run Fort, Ref, Will as indices 0 to 2.
    QSpinBox* mFort0;
    QSpinBox* mRef1;
    QSpinBox* mWill2;
    QCheckBox* mGoodFort0;
    QCheckBox* mGoodRef1;
    QCheckBox* mGoodWill2;

    // Each accessor returns null for an index outside its range.
    QSpinBox* AbilityBox(int ability) const;
    QCheckBox* NoAbilityBox(int ability) const;
    QSpinBox* SaveBox(int save) const;
    QCheckBox* GoodSaveBox(int save) const;
};
