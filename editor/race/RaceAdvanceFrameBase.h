#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the race's advancement page: the next row (from, to, size), the rows, and the
// class the creature advances in.
class VALTOR_EDITOR_EXPORT RaceAdvanceFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceAdvanceFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QGroupBox* mTableGroup;
    QLabel* mNewFrom;
    QSpinBox* mNewTo;
    QComboBox* mNewSize;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearAllButton;
    QTreeWidget* mToList;
    QGroupBox* mClassGroup;
    QComboBox* mAdvanceClass;
};
