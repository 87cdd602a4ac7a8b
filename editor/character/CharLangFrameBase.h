#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;

// The form of the Languages page: languages to learn at the left, known ones at the right,
// points and actions between them.
class VALTOR_EDITOR_EXPORT CharLangFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharLangFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // The id of Add From Skill in the action group, beside Add, Remove and Clear All
    // (formparts::kActionAdd, kActionRemove, kActionClear).
    static constexpr int kActionAddFromSkill = 3;

    QTreeWidget* mFromList;
    QFrame* Frame38;
    QLabel* TextLabel1;
    QLabel* mPoints;
    QCheckBox* chkAllowNegative;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mAddSkillButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QTreeWidget* mToList;
};
