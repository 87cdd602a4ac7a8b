/*
 * Lays out the form of the Features page: the list-kind combo box on top, the feature tree taking
 * the spare height, and a bottom frame with two picker frames. The class frame holds five picker
 * rows in two grids side by side; the race frame holds one. Each picker row is a caption, a boxed
 * count and a Pick button, made by PickerRow and stored in the members it is handed. The derived
 * page later adds a second tree column and shows at most one of the two picker frames.
 */
#include "editor/character/CharFeatureFrameBase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Translations use the CharFeatureFrameBase context.
QString FeatureBaseTr(const char* text) { return QCoreApplication::translate("CharFeatureFrameBase", text); }

// One picker row: caption, boxed count and "Pick", in the given grid row.
void PickerRow(QFrame* frame, QGridLayout* grid, int row, const char* base, const char* caption, QLabel*& label, QLabel*& count,
               QPushButton*& button)
{
    label = new QLabel(FeatureBaseTr(caption), frame);
    // Object names follow the base name: RangerEnemy gives mRangerEnemyLabel, mRangerEnemyCount
    // and mRangerEnemyButton.
    label->setObjectName(QStringLiteral("m%1Label").arg(QLatin1String(base)));
    count = new QLabel(QStringLiteral("999"), frame);
    count->setObjectName(QStringLiteral("m%1Count").arg(QLatin1String(base)));
    count->setFrameStyle(QFrame::Box | QFrame::Plain);
    count->setAlignment(Qt::AlignCenter);
    // The width holds a few digits, so counts set later do not resize the grid.
    count->setMinimumWidth(36);
    button = new QPushButton(FeatureBaseTr("Pick"), frame);
    button->setObjectName(QStringLiteral("m%1Button").arg(QLatin1String(base)));
    // The caption's key presses the row's button.
    label->setBuddy(button);
    grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(count, row, 1);
    grid->addWidget(button, row, 2);
}
} // namespace

CharFeatureFrameBase::CharFeatureFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharFeatureFrameBase", flags)
{
    setWindowTitle(FeatureBaseTr("QFrameForm"));
    resize(595, 365);

    mFeatureType = new QComboBox(this);
    mFeatureType->setObjectName(QStringLiteral("mFeatureType"));
    mFeatureType->setEditable(false);

    mToList = new QTreeWidget(this);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setColumnCount(1);
    mToList->setHeaderLabels({FeatureBaseTr("Heading")});
    mToList->setAllColumnsShowFocus(true);

    Frame49 = new QFrame(this);
    Frame49->setObjectName(QStringLiteral("Frame49"));
    auto* bottom = new QHBoxLayout(Frame49);
    bottom->setContentsMargins(0, 0, 0, 0);

    mClassPickFrame = new QFrame(Frame49);
    mClassPickFrame->setObjectName(QStringLiteral("mClassPickFrame"));
    auto* classes = new QGridLayout(mClassPickFrame);
    classes->setContentsMargins(0, 0, 0, 0);
    PickerRow(mClassPickFrame, classes, 0, "RangerEnemy", "Favored &Enemies:", mRangerEnemyLabel, mRangerEnemyCount,
              mRangerEnemyButton);
    PickerRow(mClassPickFrame, classes, 1, "RogueSpecial", "Ro&gue Special Abilities:", mRogueSpecialLabel, mRogueSpecialCount,
              mRogueSpecialButton);
    PickerRow(mClassPickFrame, classes, 2, "BardWeapon", "&Bard Weapon Prof:", mBardWeaponLabel, mBardWeaponCount,
              mBardWeaponButton);
    // The second column of pickers keeps the frame low.
    auto* right = new QGridLayout;
    PickerRow(mClassPickFrame, right, 0, "LoremasterSecret", "Lore&master Secrets:", mLoremasterSecretLabel,
              mLoremasterSecretCount, mLoremasterSecretButton);
    PickerRow(mClassPickFrame, right, 1, "CommonerWeapon", "&Commoner Weapon Prof:", mCommonerWeaponLabel, mCommonerWeaponCount,
              mCommonerWeaponButton);
    // Stretching the empty third row keeps the two right-hand pickers level with the first two
    // left-hand rows.
    right->setRowStretch(2, 1);
    // The right grid sits in column 3 across the three rows of the left pickers.
    classes->addLayout(right, 0, 3, 3, 3);
    classes->setColumnMinimumWidth(3, 12);

    mRacePickFrame = new QFrame(Frame49);
    mRacePickFrame->setObjectName(QStringLiteral("mRacePickFrame"));
    auto* race = new QGridLayout(mRacePickFrame);
    race->setContentsMargins(0, 0, 0, 0);
    PickerRow(mRacePickFrame, race, 0, "RacialWeaponProf", "&Racial Weapon Prof:", mRacialWeaponProfLabel, mRacialWeaponProfCount,
              mRacialWeaponProfButton);

    bottom->addWidget(mClassPickFrame);
    bottom->addWidget(mRacePickFrame);
    // The stretch keeps both picker frames at the left.
    bottom->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(mFeatureType);
    // Stretch factor 1 gives the tree all spare height.
    layout->addWidget(mToList, 1);
    layout->addWidget(Frame49);
}
