#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the experience page: experience and the next level, the level history with
// hit points and skill points, and the hit-point controls.
class VALTOR_EDITOR_EXPORT CharXPFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharXPFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharXPFrameBase() override;

    QFrame* Frame42;
    QPushButton* mRollHPButton;
    QPushButton* mAdjustHP;
    QLabel* TextUserHP;
    QSpinBox* mUserHP;
    QTreeWidget* mHistoryList;
    QFrame* Frame41;
    QLabel* mXP;
    QPushButton* mAdjustXPButton;
    QPushButton* mLevelUpButton;
    QLabel* TextLabel1_3;
    QSpinBox* mAmount;
    QLabel* TextLabel1;
    QLabel* mNextLevelXP;
    QCheckBox* mApplyXpPenalty;

public slots:
    virtual void AdjustXP() {}
    virtual void LevelUp() {}
    virtual void RerollHP() {}
    virtual void UserChanged(int) {}
    virtual void AdjustHP() {}
    virtual void HistoryItemSelected(QTreeWidgetItem*) {}

protected:
    virtual void languageChange();
};
