#pragma once

#include "D_UI/DB_Frame.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QToolButton;
class QTreeWidget;

// The form of the god page: the gods, the record buttons, the god's fields with the
// favoured weapon button, and the domains linked to the god.
class DB_CustomGodBase : public DB_Frame
{
    Q_OBJECT

public:
    explicit DB_CustomGodBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomGodBase() override;

    QTreeWidget* mList;
    QPushButton* mNewButton;
    QPushButton* mDeleteButton;
    QPushButton* mAcceptButton;
    QFrame* mDataFrame;
    QLabel* TextName;
    QLineEdit* mName;
    QLabel* TextAlignment;
    QComboBox* mAlignment;
    QCheckBox* mRestrictedByRace;
    QToolButton* mFavoredWeapon;
    QLabel* mFavoredWeaponLabel;
    QLabel* TextText;
    QTextEdit* mHelpText;
    QGroupBox* mTab;
    QTreeWidget* mFromList;
    QPushButton* mDomainAddButton;
    QPushButton* mDomainDeleteButton;
    QTreeWidget* mToList;
};
