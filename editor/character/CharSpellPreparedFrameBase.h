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

// The form of the spells prepared page: filters, caster and spells per day on the left, the
// spells that may be prepared beside the prepared spells and the buttons.
class VALTOR_EDITOR_EXPORT CharSpellPreparedFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharSpellPreparedFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharSpellPreparedFrameBase() override;

    QSplitter* Splitter24;
    QWidget* Layout8;
    QSplitter* Splitter23;
    QWidget* Layout19;

    QComboBox* mComboBox1;
    QComboBox* mComboBox2;
    QComboBox* mComboBox3;
    QCheckBox* mUseRaceSpellCasters;
    QComboBox* mRaceSpellCaster;
    QLabel* mPerDayLabel;
    QTreeWidget* mPerDay;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    // The frame that holds the four controls; mActionButtons gives their ids.
    QFrame* mActionButtonGroup;
    QButtonGroup* mActionButtons;
    QPushButton* mAddButton;
    QPushButton* mAddExtraButton;
    QCheckBox* mMetamagic;
    QPushButton* mRemoveButton;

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
    virtual void PerformActionPrepare(int) {}

protected:
    virtual void languageChange();
};
