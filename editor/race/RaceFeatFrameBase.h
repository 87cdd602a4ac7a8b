#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the race's feats page, also the form of its available-feats page.
class VALTOR_EDITOR_EXPORT RaceFeatFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceFeatFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QCheckBox* mEnforcePrereq;
    QLabel* mExtraFeatsFirstLabel;
    QSpinBox* mExtraFeatsFirst;
    QLabel* mExtraFeatsPerLabel;
    QSpinBox* mExtraFeatsPer;
};
