#pragma once

#include "D_UI/DB_Frame.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class QWidget;

// The form of the domain page: the domains, the record buttons, the domain's fields and the
// "Gods" tab with the gods linked to the domain.
class DB_CustomDomainBase : public DB_Frame
{
    Q_OBJECT

public:
    explicit DB_CustomDomainBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomDomainBase() override;

    QTreeWidget* mList;
    QPushButton* mNewButton;
    QPushButton* mDeleteButton;
    QPushButton* mAcceptButton;
    QFrame* mDataFrame;
    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextAbility;
    QLineEdit* mAbility;
    QLabel* TextReqAlign;
    QComboBox* mReqAlignment;
    QLabel* TextOpposing;
    QComboBox* mOpposing;
    QLabel* TextText;
    QTextEdit* mHelp;
    QTabWidget* mTab;
    QWidget* tab;
    QTreeWidget* mFromList;
    QPushButton* mTabAddButton;
    QPushButton* mTabDeleteButton;
    QTreeWidget* mToList;
};
