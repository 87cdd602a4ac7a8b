#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The form of the spells known page: the caster and filter boxes with the per-day list, the
// spells to learn beside the spells known, and the known counts with how a spell is paid for.
class VALTOR_EDITOR_EXPORT CharSpellKnownFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharSpellKnownFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharSpellKnownFrameBase() override;

    QSplitter* Splitter17;
    QWidget* Layout2;
    QSplitter* Splitter16;
    QWidget* Layout5;
    QWidget* Layout1;

    QComboBox* mRaceSpellCaster;
    QCheckBox* mUseRaceSpellCasters;
    QComboBox* mComboBox1;
    QComboBox* mComboBox2;
    QComboBox* mComboBox3;
    QLabel* mPerDayLabel;
    QTreeWidget* mPerDay;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QLabel* mCanKnowLabel;
    QTreeWidget* mCanKnow;
    QLabel* mBuyWithLabel;
    QComboBox* mBuyWith;
    // The frame that holds the two buttons; mActionButtons gives their ids.
    QFrame* mActionButtonGroup;
    QButtonGroup* mActionButtons;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QLabel* mTotalFundsLabel;
    QLabel* mTotalFunds;

public slots:
    virtual void FromItemSelected(QTreeWidgetItem*) {}
    virtual void ToItemSelected(QTreeWidgetItem*) {}
    virtual void FromItemHelp(QTreeWidgetItem*) {}
    virtual void ToItemHelp(QTreeWidgetItem*) {}
    virtual void ComboBox1Changed(int) {}
    virtual void ComboBox2Changed(int) {}
    virtual void ComboBox3Changed(int) {}
    virtual void UseRaceSpellCasterToggled(bool) {}
    virtual void RaceSpellCasterChanged(int) {}
    virtual void BuySpellTypeChanged(int) {}
    virtual void PerformActionKnow(int) {}

protected:
    virtual void languageChange();
};
