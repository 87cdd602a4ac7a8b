#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// The form of the art page, and with the gem flag that of the gem page: the two differ in
// the category table's title and a few sizes.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomArtBase : public DB_RecordPage
{
    Q_OBJECT

public:
    DB_CustomArtBase(QWidget* parent, const char* name, Qt::WindowFlags flags, bool gemForm);
    ~DB_CustomArtBase() override;

    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextValue;
    QSpinBox* mValue;
    QComboBox* mUnits;
    QGroupBox* GroupTable;
    QLabel* TextTableCategory;
    QComboBox* mTableCategory;
    QLabel* TextTableValue;
    QComboBox* mTableValue;
};
