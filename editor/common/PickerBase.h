/*
 * Declares the base form of the single-choice picker: a QDialog with one list and OK / Cancel
 * buttons, kept as public members so that subclasses and openers can fill the list and enable the
 * buttons.
 */
#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QSpacerItem;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// The form of the single-choice picker: one list and OK / Cancel.
class VALTOR_EDITOR_EXPORT PickerBase : public QDialog
{
    Q_OBJECT

public:
    PickerBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~PickerBase() override;

    QTreeWidget* mPickList;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

public slots:
    virtual void ItemSelected(QTreeWidgetItem* item);

protected:
    QVBoxLayout* PickerBaseLayout;
    QHBoxLayout* Layout1;

    virtual void languageChange();
};
