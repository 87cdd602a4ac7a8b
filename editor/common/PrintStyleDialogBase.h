#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QComboBox;
class QPushButton;
class QVBoxLayout;

// The form of the output style dialog: the style sheets to choose from and "Continue...".
// There is no cancel button: closing the window rejects the dialog.
class VALTOR_EDITOR_EXPORT PrintStyleDialogBase : public QDialog
{
    Q_OBJECT

public:
    // flags: the window flags number of DialogFlags.
    PrintStyleDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0);
    ~PrintStyleDialogBase() override;

    QComboBox* mStyles;
    QPushButton* PushButton3;

protected:
    QVBoxLayout* PrintStyleDialogBaseLayout;

    virtual void languageChange();
};
