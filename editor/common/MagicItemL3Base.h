#pragma once

#include "editor/editor_export.h"
#include <QFrame>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the magic item dialog's scroll page: the spells that can be written, the
// scroll's spells, the class, spell level and caster level they are written with.
class VALTOR_EDITOR_EXPORT MagicItemL3Base : public QFrame
{
    Q_OBJECT

public:
    MagicItemL3Base(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~MagicItemL3Base() override;

    QTreeWidget* mFromList;
    QGroupBox* mButtonGroupBox;
    QButtonGroup* mButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QTreeWidget* mToList;
    QComboBox* mClassCombo;
    QLabel* TextLevel;
    QSpinBox* mSpinBoxLevel;
    QLabel* TextLabel1;
    QSpinBox* mSpinBoxCaster;

protected:
    virtual void languageChange();
};
