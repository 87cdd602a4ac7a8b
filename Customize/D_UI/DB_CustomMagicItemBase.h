/*
 * Declares the form of the magic items page; its constructor creates every widget these public
 * pointers hold, and the derived page reads them. Members starting with Text are captions, and
 * those starting with m are the fields and the Bonus button.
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

// The form of the magic items page.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomMagicItemBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomMagicItemBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomMagicItemBase() override;

    QPushButton* mBonusButton;
    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextPrice;
    QSpinBox* mCoinValue;
    QComboBox* mCoinType;
    QLabel* TextType;
    QComboBox* mType;
    QFrame* mSubframe;
    QLabel* TextSubtype;
    QComboBox* mSubtype;
    QLabel* TextWeight;
    UISpinBoxFloat* mWeight;
    QLabel* TextPounds;
    QLabel* TextText;
    QTextEdit* mText;
};
