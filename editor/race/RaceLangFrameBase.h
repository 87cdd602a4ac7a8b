#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QTreeWidget;

// The form of the race's language page: a pair of lists for the automatic languages and one
// for the bonus languages, each with its buttons.
class VALTOR_EDITOR_EXPORT RaceLangFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceLangFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mFromList;
    QGroupBox* mAutomaticBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QTreeWidget* mToList;
    QTreeWidget* mFromList2;
    QGroupBox* mBonusBox;
    QButtonGroup* mActionButtonGroup2;
    QPushButton* mAddButton2;
    QPushButton* mRemoveButton2;
    QPushButton* mAddAllButton2;
    QPushButton* mClearButton2;
    QTreeWidget* mToList2;
};
