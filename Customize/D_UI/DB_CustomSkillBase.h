#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// The form of the skill page: skills with their sub-skills, the record buttons, the skill's
// fields with the parent box, and the classes that have the skill as a class skill or may
// not use it. Widgets only; the page fills and connects them.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomSkillBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomSkillBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomSkillBase() override;

    QLabel* TextName;
    QLineEdit* mName;
    QComboBox* mSubSkill;
    QLabel* TextAbility;
    QComboBox* mAbility;
    QCheckBox* mUntrained;
    QCheckBox* mACPenalty;
    QCheckBox* mNPPenalty;
    QLabel* TextText;
    QTextEdit* mText;
    QTabWidget* mTab;
    QWidget* tab;
    QTreeWidget* mFromList;
    QPushButton* mTabAddClassButton;
    QPushButton* mTabAddProhibitedButton;
    QPushButton* mTabDeleteButton;
    QTreeWidget* mToList;

    QGridLayout* DB_CustomSkillBaseLayout;
    QHBoxLayout* mButtonLayout;
    QGridLayout* mDataFrameLayout;
    QHBoxLayout* tabLayout;
    QVBoxLayout* mTabButtonLayout;
};
