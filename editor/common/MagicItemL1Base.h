/*
 * Declares the frame widget for that form, with every child control held as a public pointer that
 * the constructor fills. The virtual slots receive the controls' signals, and the protected
 * languageChange resets all user-visible texts.
 */
#pragma once

#include "editor/editor_export.h"
#include <QFrame>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the arms and armour page of the magic item dialog: base items, material,
// masterwork, bonus and the special abilities offered and chosen.
class VALTOR_EDITOR_EXPORT MagicItemL1Base : public QFrame
{
    Q_OBJECT

public:
    MagicItemL1Base(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~MagicItemL1Base() override;

    // Each pointer is set once in the constructor. The widgets have this frame or its inner frame
    // as their Qt parent, which deletes them.
    QTreeWidget* mItemList;
    QFrame* Frame35;
    QLabel* TextLabel3;
    QComboBox* mBaseMaterial;
    QCheckBox* mMasterwork;
    QLabel* TextLabel1;
    QSpinBox* mBonus;
    QLabel* mEffectiveBonusLabel;
    QLabel* mEffectiveBonus;
    QCheckBox* mCheckOverride;
    QPushButton* mPickTargetButton;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QGroupBox* mActionButtonGroupBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;

public slots:
    // Each slot is connected in the constructor to one control's signal. Being virtual, a subclass
    // can replace it.
    virtual void BonusChanged(int value);
    virtual void EnforceToggled();
    virtual void FromItemSelected(QTreeWidgetItem* item);
    virtual void ItemSelected(QTreeWidgetItem* item);
    virtual void PerformAction(int id);
    virtual void PickTarget();
    virtual void ToItemSelected(QTreeWidgetItem* item);

protected:
    // The constructor calls this once; calling it again rewrites every label, header and button
    // text through tr.
    virtual void languageChange();
};
