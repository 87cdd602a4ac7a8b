/*
 * Declares the form of the template page as a page of records, with one public pointer per widget;
 * the constructor creates every widget and sets these pointers, so the class that fills and reads
 * the page uses them straight. Qt's parent chain owns all the widgets they point to.
 */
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
class QSplitter;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QWidget;

// The form of the template page: the templates, the record buttons, name and text, and the
// tabs of the template's effects and requirements.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomTemplateBase : public DB_RecordPage
{
    Q_OBJECT

public:
    // A null name leaves the constructor to name the page after this class.
    explicit DB_CustomTemplateBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomTemplateBase() override;

    QLabel* TextName;
    QLineEdit* mName;
    QLabel* mHelpText;
    QTextEdit* mText;
    QTabWidget* TabWidget7;

    // Effects
    QWidget* tab;
    QSplitter* Splitter5;
    QFrame* Frame5;
    QLabel* mEffectTypeLabel;
    QComboBox* mEffectType;
    QLabel* mMinHDLabel;
    QSpinBox* mMinHD;
    QLabel* mMaxHDLabel;
    QSpinBox* mMaxHD;
    QLabel* mDataGuid1Label;
    QComboBox* mDataGuid1;
    QLabel* mDataGuid2Label;
    QComboBox* mDataGuid2;
    QLabel* mData1Label;
    QSpinBox* mData1;
    QLabel* mData2Label;
    QSpinBox* mData2;
    QLabel* mHitDieLabel;
    QComboBox* mHitDie;
    QPushButton* mAddEffectButton;
    QPushButton* mRemoveEffectButton;
    // The effects list sits to the right of the effects editing frame within the same splitter.
    QTreeWidget* mEffects;

    // Requirements
    QWidget* tab_2;
    QSplitter* Splitter9;
    QFrame* Frame7;
    QLabel* mRequirementTypeLabel;
    QComboBox* mRequirementType;
    QLabel* mRequirementInfoLabel;
    QComboBox* mRequirementInfo;
    QLabel* mRequirementDataLabel;
    QSpinBox* mRequirementData;
    QCheckBox* mInvertLogic;
    QPushButton* mAddRequirementButton;
    QPushButton* mRemoveRequirementButton;
    QTreeWidget* mRequirements;
};
