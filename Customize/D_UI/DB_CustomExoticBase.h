/*
 * Declares the form of the special materials page. Its widgets are public pointers that the
 * constructor creates and the derived page wires up and fills.
 */
#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_Frame.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QTreeWidget;
class QWidget;

// The form of the special materials page.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomExoticBase : public DB_Frame
{
    Q_OBJECT

public:
    explicit DB_CustomExoticBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomExoticBase() override;

    QComboBox* mTypeList;
    QComboBox* mExoticType;
    QTreeWidget* mFromList;
    QWidget* mActionButtonGroupBox;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QTreeWidget* mToList;
};
