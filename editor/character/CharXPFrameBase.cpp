/*
 * Lays out the experience page form. A top frame holds current and next-level experience, the
 * amount spin box with Adjust and Level Up, and the penalty check box. The level history tree
 * fills the middle, and a bottom frame holds the user hit-point spin box with Adjust HP and Reroll
 * HP. The slots are empty virtuals for CharXPFrame to override. languageChange sets the visible
 * strings and runs once at the end of the constructor, after every widget exists.
 */
#include "editor/character/CharXPFrameBase.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Makes a sunken, centred number field at least 90 pixels wide, starting at "0".
QLabel* XPBaseNumber(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(90);
    return label;
}

// Buttons start without text; languageChange gives them their captions.
QPushButton* XPBaseButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

CharXPFrameBase::CharXPFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharFrame(parent, name, flags)
{
    // Only a default object name is set here; a given name goes on to CharFrame.
    if (name == nullptr)
        setObjectName(QStringLiteral("CharXPFrameBase"));
    resize(595, 365);

    Frame41 = new QFrame(this);
    Frame41->setObjectName(QStringLiteral("Frame41"));
    Frame41->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    TextLabel1 = new QLabel(Frame41);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    mXP = XPBaseNumber(Frame41, "mXP");
    TextLabel1_3 = new QLabel(Frame41);
    TextLabel1_3->setObjectName(QStringLiteral("TextLabel1_3"));
    mNextLevelXP = XPBaseNumber(Frame41, "mNextLevelXP");
    mAmount = new QSpinBox(Frame41);
    mAmount->setObjectName(QStringLiteral("mAmount"));
    // Placeholder range; CharXPFrame::UpdateExperience resets it from the character's experience.
    mAmount->setRange(-99, 99);
    mAdjustXPButton = XPBaseButton(Frame41, "mAdjustXPButton");
    mLevelUpButton = XPBaseButton(Frame41, "mLevelUpButton");
    mApplyXpPenalty = new QCheckBox(Frame41);
    mApplyXpPenalty->setObjectName(QStringLiteral("mApplyXpPenalty"));
    // Disabled but checked at first. CharXPFrame::UpdateXPPenalty enables and shows it when a
    // penalty applies.
    mApplyXpPenalty->setEnabled(false);
    mApplyXpPenalty->setChecked(true);
    // Column 0 holds the captions and column 1 the values, the only column that stretches. Column
    // 2 holds the amount and the penalty box, and column 3 the buttons.
    auto* xp = new QGridLayout(Frame41);
    xp->addWidget(TextLabel1, 0, 0);
    xp->addWidget(mXP, 0, 1);
    xp->addWidget(TextLabel1_3, 1, 0);
    xp->addWidget(mNextLevelXP, 1, 1);
    xp->addWidget(mAmount, 0, 2);
    xp->addWidget(mAdjustXPButton, 0, 3);
    xp->addWidget(mLevelUpButton, 1, 3);
    xp->addWidget(mApplyXpPenalty, 1, 2);
    xp->setColumnStretch(1, 1);

    mHistoryList = new QTreeWidget(this);
    mHistoryList->setObjectName(QStringLiteral("mHistoryList"));
    mHistoryList->setAllColumnsShowFocus(true);
    mHistoryList->setRootIsDecorated(false);

    Frame42 = new QFrame(this);
    Frame42->setObjectName(QStringLiteral("Frame42"));
    Frame42->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    TextUserHP = new QLabel(Frame42);
    TextUserHP->setObjectName(QStringLiteral("TextUserHP"));
    mUserHP = new QSpinBox(Frame42);
    mUserHP->setObjectName(QStringLiteral("mUserHP"));
    // Limits the user's manual hit-point adjustment to -99 through 99.
    mUserHP->setRange(-99, 99);
    mAdjustHP = XPBaseButton(Frame42, "mAdjustHP");
    mRollHPButton = XPBaseButton(Frame42, "mRollHPButton");
    auto* hp = new QHBoxLayout(Frame42);
    hp->addWidget(TextUserHP);
    hp->addWidget(mUserHP);
    hp->addStretch();
    hp->addWidget(mAdjustHP);
    hp->addWidget(mRollHPButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Frame41);
    // Only the history list stretches vertically.
    layout->addWidget(mHistoryList, 1);
    layout->addWidget(Frame42);

    // The tab chain starts at the history list and goes through the top frame's controls, then the
    // hit-point row.
    setTabOrder(mHistoryList, mAmount);
    setTabOrder(mAmount, mAdjustXPButton);
    setTabOrder(mAdjustXPButton, mLevelUpButton);
    setTabOrder(mLevelUpButton, mApplyXpPenalty);
    setTabOrder(mApplyXpPenalty, mUserHP);
    setTabOrder(mUserHP, mAdjustHP);
    setTabOrder(mAdjustHP, mRollHPButton);

    // Called last because it sets text on widgets made above.
    languageChange();
}

CharXPFrameBase::~CharXPFrameBase() = default;

void CharXPFrameBase::languageChange()
{
    setWindowTitle(tr("QFrameForm"));
    mRollHPButton->setText(tr("&Reroll HP"));
    mAdjustHP->setText(tr("Adjust &HP"));
    TextUserHP->setText(tr("User"));
    // Four history columns: level, class with level, hit points with roll, and skill points.
    mHistoryList->setHeaderLabels({tr("Lvl"), tr("Class (Lvl)"), tr("Hitpoints (Roll)"), tr("Skillpoints")});
    mXP->setText(tr("0"));
    mAdjustXPButton->setText(tr("&Adjust"));
    mLevelUpButton->setText(tr("&Level Up"));
    TextLabel1_3->setText(tr("Next Level XP:"));
    TextLabel1->setText(tr("Current XP:"));
    mNextLevelXP->setText(tr("0"));
    // The percentage here is a placeholder; UpdateXPPenalty replaces the whole text with the real
    // one.
    mApplyXpPenalty->setText(tr("Apply &XP Penalty (20%)"));
}
