#pragma once

#include "Customize/customize_export.h"
#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The form of the spell table dialog: a grid of class levels by spell levels, the number of
// levels, Cancel and OK.
class VALTOR_CUSTOMIZE_EXPORT SpellTableBase : public QDialog
{
    Q_OBJECT

public:
    explicit SpellTableBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                            Qt::WindowFlags flags = {});
    ~SpellTableBase() override;

    QTableWidget* Table1;
    QLabel* mRowLabel;
    QSpinBox* mRowCount;
    QPushButton* mCancelButton;
    QPushButton* mOkButton;
};
