#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The form of "Pick Spells": spell level, caster class, caster level and times per day over
// the spells offered and the spells chosen. Flags are the window flags numbers of DialogFlags.
class VALTOR_EDITOR_EXPORT PickerSpellsBase : public QDialog
{
    Q_OBJECT

public:
    PickerSpellsBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~PickerSpellsBase() override;

    QLabel* TextLabel1;
    QLabel* TextLabel2;
    QLabel* TextLabel3;
    QLabel* TextLabel4;
    QComboBox* mCombo1;
    QComboBox* mCombo2;
    QSpinBox* mSpinBox1;
    QSpinBox* mSpinBox2;
    QTreeWidget* mFromList;
    QGroupBox* mActionButtonGroupBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QTreeWidget* mToList;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

protected:
    virtual void languageChange();
};

// The form of "Pick Spell Caster": a caster class and a caster level.
class VALTOR_EDITOR_EXPORT PickerSpellCasterBase : public QDialog
{
    Q_OBJECT

public:
    PickerSpellCasterBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~PickerSpellCasterBase() override;

    QLabel* TextLabel1;
    QComboBox* mCombo1;
    QLabel* TextLabel2;
    QSpinBox* mSpinBox1;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

protected:
    virtual void languageChange();
};
