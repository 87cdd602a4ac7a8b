#pragma once

#include "editor/editor_export.h"
#include <QFrame>

class QComboBox;
class QLabel;
class QPushButton;

// The character window's header: class, level, race, size, alignment and gender. The window
// frame wires and fills it.
class VALTOR_EDITOR_EXPORT CharHeader : public QFrame
{
    Q_OBJECT

public:
    CharHeader(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* TextLabel1_5;
    QLabel* mLevel;
    QComboBox* mClassCombo;
    QLabel* mAlignment;
    QLabel* TextLabel6;
    QComboBox* mGenderCombo;
    QLabel* TextLabel5;
    QLabel* mSize;
    QLabel* TextLabel4;
    QLabel* TextLabel3;
    QLabel* TextLabel2;
    QLabel* mRace;
};

// The monster window's header: race, type, size and hit dice with the Advance button.
class VALTOR_EDITOR_EXPORT CharMonsterHeader : public QFrame
{
    Q_OBJECT

public:
    CharMonsterHeader(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* TextLabel1_5;
    QLabel* TextLabel4;
    QLabel* TextLabel2;
    QLabel* TextLabel3;
    QPushButton* mAdvanceButton;
    QLabel* mMonsterRace;
    QLabel* mMonsterType;
    QLabel* mMonsterSize;
    QLabel* mMonsterHD;
};
