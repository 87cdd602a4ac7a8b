#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The form of the Bio page: names, hair and eyes, age, height and weight with their random
// rolls, alignment and gender (monsters only), and the portrait chooser.
class VALTOR_EDITOR_EXPORT CharBioFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharBioFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QFrame* Line1;
    QLabel* mAlignmentLabel;
    QGroupBox* mGenderGroup;
    // The ids of the gender buttons: 0 male, 1 female, 2 none.
    QButtonGroup* mGenderButtons;
    QRadioButton* mMale;
    QRadioButton* mFemale;
    QRadioButton* RadioButton3;
    QFrame* mAgeHeightWeightFrame;
    QLabel* TextLabel2;
    QLabel* TextLabel4;
    QLabel* TextLabel3;
    QSpinBox* mHeightFeet;
    QSpinBox* mHeightInches;
    QSpinBox* mWeight;
    QPushButton* mRandomLinked;
    QPushButton* mRandomHeight;
    QPushButton* mRandomAge;
    QPushButton* mRandomWeight;
    QSpinBox* mAge;
    QComboBox* mAlignment;
    QLabel* mPortrait;
    QLineEdit* mCharName;
    QLabel* mCharNameLabel;
    QLabel* mPlayerNameLabel;
    QLabel* mHairLabel;
    QLineEdit* mHair;
    QLineEdit* mPlayerName;
    QLineEdit* mEyes;
    QLabel* mEyesLabel;
    QListWidget* mFromList;
    QComboBox* mActiveType;
};
