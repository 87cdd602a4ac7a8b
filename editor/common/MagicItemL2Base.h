#pragma once

#include "editor/editor_export.h"
#include <QFrame>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the magic item dialog's page for potions, rings, rods, staffs, wands and
// wondrous items: the list of what the item can be, two choice boxes, three spin boxes and
// the button that picks a wondrous item's targets.
class VALTOR_EDITOR_EXPORT MagicItemL2Base : public QFrame
{
    Q_OBJECT

public:
    MagicItemL2Base(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~MagicItemL2Base() override;

    QTreeWidget* mFromList;
    QComboBox* mCombo1;
    QComboBox* mCombo2;
    QLabel* mSpinBox3Label;
    QSpinBox* mSpinBox3;
    QLabel* mSpinBox1Label;
    QSpinBox* mSpinBox1;
    QLabel* mSpinBox2Label;
    QSpinBox* mSpinBox2;
    QPushButton* mPickTargetButton;

public slots:
    virtual void ItemSelected(QTreeWidgetItem* item);
    virtual void Combo1Changed(int index);
    virtual void Combo2Changed(int index);
    virtual void SpinBox1Changed(int value);
    virtual void SpinBox2Changed(int value);
    virtual void SpinBox3Changed(int value);
    virtual void PickTarget();

protected:
    virtual void languageChange();
};
