#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the race's special page: the kind shown (special attacks, special qualities,
// other features), what may be added with up to three numbers, and what the race has.
class VALTOR_EDITOR_EXPORT RaceSpecialFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceSpecialFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QComboBox* mSpecialType;
    QTreeWidget* mFromList;
    QLineEdit* mRaceFeature;
    QWidget* mActionButtonBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QSpinBox* mSpinParam1;
    QSpinBox* mSpinParam2;
    QSpinBox* mSpinParam3;
    // X, Y and Z: which number of the chosen entry's name each box gives.
    QLabel* mParamLabel1;
    QLabel* mParamLabel2;
    QLabel* mParamLabel3;
    QPushButton* mEditButton;
    QTreeWidget* mToList;
};
