#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QPushButton;
class QTreeWidget;

// The form of the Templates page: every template at the left, the applied ones at the
// right, the actions between them.
class VALTOR_EDITOR_EXPORT CharTemplateFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharTemplateFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QCheckBox* mEnforcePrereq;
    QFrame* Frame33;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mRequirementButton;
};
