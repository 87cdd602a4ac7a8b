#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_RecordPage.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QWidget;

// The form of the feat page: the feats, the record buttons, the feat's fields, and the tabs
// of its prerequisites and of the classes that have it as a bonus feat.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomFeatBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomFeatBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomFeatBase() override;

    QTreeWidget* mFeatList;
    QPushButton* mBonusButton;
    QLabel* TextName;
    QLineEdit* mFeatName;
    QLabel* TextType;
    QComboBox* mFeatType;
    QLabel* TextStacking;
    QComboBox* mFeatStackType;
    QLabel* TextTarget;
    QComboBox* mFeatTargetType;
    QLabel* TextText;
    QTextEdit* mFeatHelpText;
    QTabWidget* mAuxTab;
    QWidget* mReqPage;
    QLabel* TextReqType;
    QComboBox* mReqType;
    QLabel* TextReqData;
    QComboBox* mReqDataCombo;
    QComboBox* mReqDataCombo2;
    QSpinBox* mReqDataSpin;
    QPushButton* mReqAddButton;
    QPushButton* mReqDeleteButton;
    QTreeWidget* mReqList;
    QWidget* mBonusPage;
    QLabel* TextBonusClass;
    QComboBox* mBonusClass;
    QPushButton* mBonusAddButton;
    QPushButton* mBonusDeleteButton;
    QTreeWidget* mBonusList;
};
