#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the New Monster dialog: every race document, grouped by the parts of its name.
class VALTOR_EDITOR_EXPORT MonsterDialogBase : public QDialog
{
    Q_OBJECT

public:
    MonsterDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~MonsterDialogBase() override;

    QTreeWidget* mRaceList;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

protected:
    virtual void languageChange();
};

// The form of the monster advancement dialog: the race's advancement table and the new hit dice.
class VALTOR_EDITOR_EXPORT MonsterAdvanceDialogBase : public QDialog
{
    Q_OBJECT

public:
    MonsterAdvanceDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~MonsterAdvanceDialogBase() override;

    QLabel* TextLabel1;
    QTreeWidget* mToList;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;
    QSpinBox* mAdvanceHD;

protected:
    virtual void languageChange();
};
