#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QButtonGroup;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the multi-choice picker: candidates on the left, the chosen ones on the right,
// Add, Remove and Clear All between them with the points left above, OK and Cancel below.
class VALTOR_EDITOR_EXPORT PickerMultiBase : public QDialog
{
    Q_OBJECT

public:
    // flags: the window flags number of DialogFlags.
    PickerMultiBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~PickerMultiBase() override;

    QTreeWidget* mFromList;
    QLabel* mPoints;
    // The frame that holds the three action buttons; their ids are in mActionButtons.
    QFrame* mActionButtonGroup;
    QButtonGroup* mActionButtons;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QTreeWidget* mToList;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

public slots:
    virtual void FromItemSelected(QTreeWidgetItem* item);
    virtual void FromListDoubleClick();
    virtual void ToListDoubleClick();
    virtual void PerformAction(int id);
    virtual void ToItemSelected(QTreeWidgetItem* item);

protected:
    QGridLayout* PickerMultiBaseLayout;
    QHBoxLayout* Layout14;

    virtual void languageChange();
};
