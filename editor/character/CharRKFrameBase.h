/*
 * Declares the RK page's form: public widget members that the constructor creates and CharRKFrame
 * fills, plus a virtual UserChanged slot that does nothing here and that the page overrides.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QGroupBox;
class QLabel;
class QSpinBox;
class QTreeWidget;

// The form of the RK page: the game master's overview of a character.
class VALTOR_EDITOR_EXPORT CharRKFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharRKFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* mSpellsLabel;
    QTreeWidget* mSpellList;
    QLabel* mCanKnowLabel;
    QTreeWidget* mCanKnow;
    QLabel* mPreparedLabel;
    QTreeWidget* mPrepared;
    QGroupBox* GroupBox3;
    QLabel* mUserSTR;
    QLabel* mUserDEX;
    QLabel* mUserCON;
    QLabel* mUserINT;
    QLabel* mUserWIS;
    QLabel* mUserCHA;
    // The six temporary-adjustment spin boxes, STR to CHA in order.
    QSpinBox* mUser0;
    QSpinBox* mUser1;
    QSpinBox* mUser2;
    QSpinBox* mUser3;
    QSpinBox* mUser4;
    QSpinBox* mUser5;
    QLabel* mUserInit;
    QLabel* mUserFort;
    QLabel* mUserRef;
    QLabel* mUserWill;
    QLabel* mUserAC;
    QLabel* mUserHP;
    QLabel* mInvValue;
    QLabel* mTotalAbilities;
    QGroupBox* GroupBox1;
    QLabel* mSkillPoints;
    QLabel* mFeatPoints;
    QLabel* mLanguagePoints;
    QGroupBox* GroupBox2;
    QLabel* mNumRolls;
    QLabel* mNumHPRolls;
    QLabel* mHPAdjustment;

public slots:
    virtual void UserChanged(int) {}
};
