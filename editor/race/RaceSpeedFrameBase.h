#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the race's speed page: type, feet and manoeuvrability of a speed to add, and the
// race's speeds.
class VALTOR_EDITOR_EXPORT RaceSpeedFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceSpeedFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QComboBox* mSpeedType;
    QSpinBox* mSpeedValue;
    QComboBox* mSpeedMod;
    QTreeWidget* mToList;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearAllButton;
};
