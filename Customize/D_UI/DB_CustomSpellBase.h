/*
 * Declares the form of the spell page. The constructor builds every widget, and the public
 * pointers let the derived page fill, read and connect them. The header holds only pointers, so
 * forward declarations of the Qt classes are enough. The captions stand just before the widgets
 * they label.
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
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QWidget;

// The form of the spell page: the spells, the record buttons, the spell's fields and the tab
// of its levels per class, domain or discipline.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomSpellBase : public DB_RecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomSpellBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomSpellBase() override;

    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextSchool;
    QComboBox* mSchool;
    QLabel* TextDescriptor;
    QComboBox* mDescriptor;
    // This caption shows "Components:" despite its name.
    QLabel* TextDuration_2;
    QComboBox* mComponents;
    QLabel* TextDuration;
    QComboBox* mDuration;
    QLabel* TextTargetArea;
    QLineEdit* mTargetArea;
    QLabel* TextCastingTime;
    QSpinBox* mCastingTime;
    QComboBox* mCastingTimeUnits;
    QLabel* TextRange;
    QComboBox* mRange;
    QLabel* TextResistance;
    QComboBox* mResistance;
    QLabel* TextSave;
    QComboBox* mSave;
    QLabel* TextText;
    QTextEdit* mText;

    QTabWidget* mTab;
    // This is the page widget inside mTab that holds the choices, the buttons and mToList.
    QWidget* tab;
    QTreeWidget* mToList;
    QPushButton* mTabAddButton;
    QPushButton* mTabDeleteButton;
    QLabel* TextClass;
    QComboBox* mTabClass;
    QLabel* TextDomain;
    QComboBox* mTabDomain;
    QLabel* TextDiscipline;
    QComboBox* mTabDiscipline;
    QLabel* TextLevel;
    QSpinBox* mTabLevel;
};
