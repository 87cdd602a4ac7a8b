#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the race's natural attacks page: group, count, kind, range, touch and damage of
// an attack to add, and the race's attack groups.
class VALTOR_EDITOR_EXPORT RaceAttackFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceAttackFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QSpinBox* mGroup;
    QSpinBox* mAttackCount;
    QComboBox* mAttackType;
    QComboBox* mAttackRangeType;
    QCheckBox* mTouch;
    QSpinBox* mDamageDieCount;
    QComboBox* mDamageDieType;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearAllButton;
    QTreeWidget* mToList;
};
