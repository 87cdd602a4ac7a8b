#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QTreeWidget;
class UISpinBoxFloat;

// The form of the armor page and, without max dex and weight type, of its twin the shield
// page: the records, the record buttons and the record's values.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomArmorBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomArmorBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {},
                                bool shield = false);
    ~DB_CustomArmorBase() override;

    QPushButton* mBonusButton;
    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextSize;
    QComboBox* mSize;
    QLabel* TextWeight;
    UISpinBoxFloat* mWeight;
    QLabel* TextPounds;
    QLabel* TextPrice;
    QSpinBox* mCoinValue;
    QComboBox* mCoinType;
    QLabel* TextBonus;
    QSpinBox* mBonus;
    // Armor only; null on the shield page.
    QLabel* TextMaxDex = nullptr;
    QSpinBox* mMaxDex = nullptr;
    QLabel* TextCheckPenalty;
    QSpinBox* mCheckPenalty;
    QLabel* TextSpellFailure;
    QSpinBox* mSpellFailure;
    // Armor only; null on the shield page.
    QLabel* TextType = nullptr;
    QComboBox* mType = nullptr;
    QCheckBox* mMasterwork;
    QCheckBox* mMagical;
    QLabel* TextMagicBonus;
    QSpinBox* mMagicBonus;
    QLabel* TextText;
    QTextEdit* mText;
};
