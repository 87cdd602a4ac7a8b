/*
 * Declares the goods form's widgets as public members so the goods page can fill and read them.
 * The constructor creates them, with Text labels paired to their fields; TextWeight_2 is the label
 * of the capacity field.
 */
#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QTreeWidget;
class UISpinBoxFloat;

// The form of the goods page.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomGoodsBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomGoodsBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGoodsBase() override;

    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextType;
    QComboBox* mType;
    QLabel* TextWeight;
    UISpinBoxFloat* mWeight;
    QLabel* TextWeight_2;
    UISpinBoxFloat* mCapacity;
    QComboBox* mCapacityUnits;
    QLabel* TextValue;
    QSpinBox* mValue;
    QComboBox* mValueUnits;
    QLabel* TextMasterwork;
    QComboBox* mMasterwork;
    QLabel* TextText;
    QTextEdit* mText;
};
