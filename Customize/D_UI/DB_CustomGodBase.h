#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_LinkedRecordPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;

// The form of the god page: the gods, the record buttons, the god's fields with the
// favoured weapon button, and the domains linked to the god.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomGodBase : public DB_LinkedRecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomGodBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGodBase() override;

    QLabel* TextAlignment;
    QComboBox* mAlignment;
    QCheckBox* mRestrictedByRace;
    QToolButton* mFavoredWeapon;
    QLabel* mFavoredWeaponLabel;
    QTextEdit* mHelpText;
    QGroupBox* mTab;
    QPushButton* mDomainAddButton;
    QPushButton* mDomainDeleteButton;

protected:
    QWidget* LinkBox() const override;
    QPushButton* LinkAddButton() const override { return mDomainAddButton; }
    QPushButton* LinkDeleteButton() const override { return mDomainDeleteButton; }
};
