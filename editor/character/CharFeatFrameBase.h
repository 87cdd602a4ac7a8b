#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

// The form of the Feats page: every feat at the left, the chosen feats at the right, the
// points and action buttons between them.
class VALTOR_EDITOR_EXPORT CharFeatFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharFeatFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QCheckBox* mEnforcePrereq;
    QFrame* Frame33;
    QLabel* TextLabel1;
    QLabel* mPoints;
    QLabel* mClassLabel;
    QLabel* mBonusPointsLabel;
    QLabel* mBonusPoints;
    QCheckBox* chkAllowNegative;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mAddBonusButton;
    QPushButton* mAddEpicButton;
    QPushButton* mAddEpicBonusButton;
    QPushButton* mRequirementButton;
};
