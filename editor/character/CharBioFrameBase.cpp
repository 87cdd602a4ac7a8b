/*
 * Builds the Bio page's form widgets and lays them out, but connects no signals and reads no
 * character. A small helper gives each widget an object name, and every caption goes through the
 * "CharBioFrameBase" translation context. The left column stacks the name grid, a separator, the
 * age, height and weight frame, and the gender box. The right column holds the portrait chooser. A
 * derived page wires up and fills the public widget pointers.
 */
#include "editor/character/CharBioFrameBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Keeps every caption in one translation context, the class name, whatever object name the page
// was given.
QString BioBaseTr(const char* text) { return QCoreApplication::translate("CharBioFrameBase", text); }

// Sets the object name and returns the same pointer with its own type, so one statement can
// create, name and assign a widget.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

// A null name falls back to "CharBioFrameBase" before CharFrame sees it.
CharBioFrameBase::CharBioFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharBioFrameBase", flags)
{
    setWindowTitle(BioBaseTr("QFrameForm"));
    resize(595, 365);

    Line1 = Named(new QFrame(this), "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    mAlignmentLabel = Named(new QLabel(BioBaseTr("Alignment:"), this), "mAlignmentLabel");
    mGenderGroup = Named(new QGroupBox(BioBaseTr("Gender"), this), "mGenderGroup");
    mGenderButtons = new QButtonGroup(mGenderGroup);
    mMale = Named(new QRadioButton(BioBaseTr("&Male"), mGenderGroup), "mMale");
    mFemale = Named(new QRadioButton(BioBaseTr("F&emale"), mGenderGroup), "mFemale");
    RadioButton3 = Named(new QRadioButton(BioBaseTr("&None"), mGenderGroup), "RadioButton3");
    // The ids 0, 1 and 2 are what the button group reports through idClicked and checkedId, so any
    // code that maps them to a gender depends on this order.
    mGenderButtons->addButton(mMale, 0);
    mGenderButtons->addButton(mFemale, 1);
    mGenderButtons->addButton(RadioButton3, 2);
    auto* genders = new QHBoxLayout(mGenderGroup);
    genders->addWidget(mMale);
    genders->addWidget(mFemale);
    genders->addWidget(RadioButton3);

    mAgeHeightWeightFrame = Named(new QFrame(this), "mAgeHeightWeightFrame");
    TextLabel2 = Named(new QLabel(BioBaseTr("Height:"), mAgeHeightWeightFrame), "TextLabel2");
    TextLabel4 = Named(new QLabel(BioBaseTr("Age:"), mAgeHeightWeightFrame), "TextLabel4");
    TextLabel3 = Named(new QLabel(BioBaseTr("Weight:"), mAgeHeightWeightFrame), "TextLabel3");
    mHeightFeet = Named(new QSpinBox(mAgeHeightWeightFrame), "mHeightFeet");
    mHeightFeet->setSuffix(BioBaseTr(" ft."));
    mHeightInches = Named(new QSpinBox(mAgeHeightWeightFrame), "mHeightInches");
    mHeightInches->setSuffix(BioBaseTr(" in."));
    // With wrapping and a maximum of 11, the inches box steps from 11 to 0 and back instead of
    // stopping; the feet box keeps Qt's default range.
    mHeightInches->setWrapping(true);
    mHeightInches->setMaximum(11);
    mWeight = Named(new QSpinBox(mAgeHeightWeightFrame), "mWeight");
    mWeight->setSuffix(BioBaseTr(" lb."));
    // Weight gets a maximum of 99999 and age (below) one of 9999, because Qt's default maximum of
    // 99 would cap larger values.
    mWeight->setMaximum(99999);
    mWeight->setValue(0);
    mRandomLinked = Named(new QPushButton(BioBaseTr("&Linked"), mAgeHeightWeightFrame), "mRandomLinked");
    mRandomHeight = Named(new QPushButton(BioBaseTr("&Random"), mAgeHeightWeightFrame), "mRandomHeight");
    mRandomAge = Named(new QPushButton(BioBaseTr("R&andom"), mAgeHeightWeightFrame), "mRandomAge");
    mRandomWeight = Named(new QPushButton(BioBaseTr("Ran&dom"), mAgeHeightWeightFrame), "mRandomWeight");
    mAge = Named(new QSpinBox(mAgeHeightWeightFrame), "mAge");
    mAge->setMaximum(9999);
    // Columns hold the labels (0), the main boxes (1), the inches only (2) and each row's Random
    // button (3); zero margins keep the frame's edges in line with the name grid above.
    auto* body = new QGridLayout(mAgeHeightWeightFrame);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(TextLabel4, 0, 0);
    body->addWidget(mAge, 0, 1);
    body->addWidget(mRandomAge, 0, 3);
    body->addWidget(TextLabel2, 1, 0);
    body->addWidget(mHeightFeet, 1, 1);
    body->addWidget(mHeightInches, 1, 2);
    body->addWidget(mRandomHeight, 1, 3);
    body->addWidget(TextLabel3, 2, 0);
    body->addWidget(mWeight, 2, 1);
    body->addWidget(mRandomWeight, 2, 3);
    // Linked spans the height and weight rows in column 4, one button for both values.
    body->addWidget(mRandomLinked, 1, 4, 2, 1);

    mAlignment = Named(new QComboBox(this), "mAlignment");
    mPortrait = Named(new QLabel(this), "mPortrait");
    mPortrait->setScaledContents(true);
    // With a fixed 128 by 160 size and scaled contents, any picture is stretched to this box, so
    // the layout never changes size with the image.
    mPortrait->setFixedSize(128, 160);
    mPortrait->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mCharName = Named(new QLineEdit(this), "mCharName");
    mCharNameLabel = Named(new QLabel(BioBaseTr("Character Name:"), this), "mCharNameLabel");
    mPlayerNameLabel = Named(new QLabel(BioBaseTr("Player Name:"), this), "mPlayerNameLabel");
    mHairLabel = Named(new QLabel(BioBaseTr("Hair:"), this), "mHairLabel");
    mHair = Named(new QLineEdit(this), "mHair");
    mPlayerName = Named(new QLineEdit(this), "mPlayerName");
    mEyes = Named(new QLineEdit(this), "mEyes");
    mEyesLabel = Named(new QLabel(BioBaseTr("Eyes:"), this), "mEyesLabel");
    mFromList = Named(new QListWidget(this), "mFromList");
    mActiveType = Named(new QComboBox(this), "mActiveType");

    auto* names = new QGridLayout;
    names->addWidget(mCharNameLabel, 0, 0);
    names->addWidget(mCharName, 0, 1);
    names->addWidget(mPlayerNameLabel, 1, 0);
    names->addWidget(mPlayerName, 1, 1);
    names->addWidget(mHairLabel, 2, 0);
    names->addWidget(mHair, 2, 1);
    names->addWidget(mEyesLabel, 3, 0);
    names->addWidget(mEyes, 3, 1);
    names->addWidget(mAlignmentLabel, 4, 0);
    names->addWidget(mAlignment, 4, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(names);
    left->addWidget(Line1);
    // The gender group sits below the age frame: hiding the frame moves it up into its place.
    left->addWidget(mAgeHeightWeightFrame);
    left->addWidget(mGenderGroup);
    left->addStretch(1);

    auto* portrait = new QGridLayout;
    portrait->addWidget(mActiveType, 0, 0);
    portrait->addWidget(mFromList, 1, 0);
    // The preview spans both rows in column 1 and is top-aligned, while the stretch on row 1 gives
    // all spare height to the file list.
    portrait->addWidget(mPortrait, 0, 1, 2, 1, Qt::AlignTop);
    portrait->setRowStretch(1, 1);

    auto* layout = new QHBoxLayout(this);
    // Stretch factors 3 and 2 split any spare width three to two between the form and the portrait
    // chooser.
    layout->addLayout(left, 3);
    layout->addLayout(portrait, 2);
}
