#pragma once

#include "Customize/customize_export.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// The form of the favoured weapon dialog: the weapons by kind, the god's weapons and the
// buttons that move a weapon between them.
class VALTOR_CUSTOMIZE_EXPORT FavoredWeaponSelectBase : public QDialog
{
    Q_OBJECT

public:
    FavoredWeaponSelectBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~FavoredWeaponSelectBase() override;

    QLabel* mAvailableLabel;
    QTreeWidget* mFromList;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QLabel* mSelectedLabel;
    QTreeWidget* mToList;
    QPushButton* mOkButton;
};
