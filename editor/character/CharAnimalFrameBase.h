#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the Companions page: the kind of animal, the monsters that may be one, the
// character's animals and the selected animal's name.
class VALTOR_EDITOR_EXPORT CharAnimalFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharAnimalFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* TextLabel1;
    QComboBox* mAnimalType;
    QTreeWidget* mFromList;
    QGroupBox* mActionButtonGroupBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mRequirementsButton;
    // Opens the chosen companion, as its master has it, in a monster window of its own.
    QPushButton* mOpenButton;
    QPushButton* mClearCacheButton;
    QTreeWidget* mToList;
    QLabel* mAnimalNameLabel;
    QLineEdit* mAnimalName;

public slots:
    virtual void PerformAction(int) {}
    virtual void FromItemSelected(QTreeWidgetItem*) {}
    virtual void ToItemSelected(QTreeWidgetItem*) {}
    virtual void AnimalTypeChanged(int) {}
    virtual void NameChanged(const QString&) {}
    virtual void ClearCache() {}
};
