#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the New Character / level-up dialog: race category, race, alignment, the
// classes that can be taken and the level history.
class VALTOR_EDITOR_EXPORT CharDialogBase : public QDialog
{
    Q_OBJECT

public:
    CharDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~CharDialogBase() override;

    QComboBox* mRaceFilter;
    QComboBox* mRaceCombo;
    QLabel* AlignmentLabel;
    QComboBox* mAlignment;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QFrame* mActionButtonFrame;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    // Only where the database lets the user waive class prerequisites.
    QCheckBox* mEnforcePrereq = nullptr;
    QPushButton* mRequirementButton;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;
    QTextBrowser* mHelpText;

protected:
    virtual void languageChange();
};
