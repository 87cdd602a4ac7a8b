#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class SpinBoxFractional;

// The form of the New Race dialog: type, hit dice, size and direction, and the sub types.
class VALTOR_EDITOR_EXPORT RaceDialogBase : public QDialog
{
    Q_OBJECT

public:
    RaceDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});

    QComboBox* mClass;
    SpinBoxFractional* mHitDie;
    QComboBox* mHitDieType;
    QComboBox* mSize;
    QComboBox* mLongTall;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;
};
