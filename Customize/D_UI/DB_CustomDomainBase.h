#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_LinkedRecordPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

// The form of the domain page: the domains, the record buttons, the domain's fields and the
// "Gods" tab with the gods linked to the domain.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomDomainBase : public DB_LinkedRecordPage
{
    Q_OBJECT

public:
    explicit DB_CustomDomainBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomDomainBase() override;

    QLabel* TextAbility;
    QLineEdit* mAbility;
    QLabel* TextReqAlign;
    QComboBox* mReqAlignment;
    QLabel* TextOpposing;
    QComboBox* mOpposing;
    QTextEdit* mHelp;
    QTabWidget* mTab;
    QWidget* tab;
    QPushButton* mTabAddButton;
    QPushButton* mTabDeleteButton;

protected:
    QWidget* LinkBox() const override;
    QPushButton* LinkAddButton() const override { return mTabAddButton; }
    QPushButton* LinkDeleteButton() const override { return mTabDeleteButton; }
};
