#include "character/CharStatsFrameBase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("CharStatsFrameBase", text); }

QLabel* Number(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(34);
    return label;
}

QSpinBox* User(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(-99, 99);
    box->setSingleStep(1);
    box->setMinimumWidth(56);
    return box;
}

QLabel* Text(QWidget* parent, const QString& text, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}
} // namespace

CharStatsFrameBase::CharStatsFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharStatsFrameBase", flags)
{
    // Only the width is fixed: the rows need their full height, or the captions overlap the numbers.
    resize(595, 365);
    setMinimumWidth(595);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    int row = 0;
    // One equation per row: title, total, "=", parts joined by "+", then the user part.
    auto equation = [&](const QString& title, QLabel* total, const QStringList& captions, const QList<QLabel*>& parts,
                        QWidget* user) {
        for (int i = 0; i < captions.size(); ++i)
            grid->addWidget(Text(this, captions.at(i)), row, 3 + 2 * i);
        if (user != nullptr)
            grid->addWidget(Text(this, Tr("User")), row, 3 + 2 * int(parts.size()));
        ++row;
        grid->addWidget(Text(this, title, Qt::AlignRight | Qt::AlignVCenter), row, 0);
        grid->addWidget(total, row, 1);
        grid->addWidget(Text(this, QStringLiteral("=")), row, 2);
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                grid->addWidget(Text(this, QStringLiteral("+")), row, 2 + 2 * i);
            grid->addWidget(parts.at(i), row, 3 + 2 * i);
        }
        if (user != nullptr) {
            grid->addWidget(Text(this, QStringLiteral("+")), row, 2 + 2 * int(parts.size()));
            grid->addWidget(user, row, 3 + 2 * int(parts.size()));
        }
        ++row;
    };

    mInit = Number(this, "mInit");
    mInitMod = Number(this, "mInitMod");
    mInitFeats = Number(this, "mInitFeats");
    mInitMagic = Number(this, "mInitMagic");
    mInitUser = User(this, "mInitUser");
    equation(Tr("INIT:"), mInit, {Tr("Mod"), Tr("Feats"), Tr("Magic")}, {mInitMod, mInitFeats, mInitMagic}, mInitUser);

    const QStringList saveCaptions{Tr("Base"), Tr("Mod"), Tr("Race"), Tr("Magic"), Tr("Misc.")};
    mSaveFort = Number(this, "mSaveFort");
    mSaveBaseFort = Number(this, "mSaveBaseFort");
    mSaveModFort = Number(this, "mSaveModFort");
    mSaveRaceFort = Number(this, "mSaveRaceFort");
    mSaveMagicFort = Number(this, "mSaveMagicFort");
    mSaveMiscFort = Number(this, "mSaveMiscFort");
    mSaveUserFort = User(this, "mSaveUserFort");
    equation(Tr("FORT:"), mSaveFort, saveCaptions,
             {mSaveBaseFort, mSaveModFort, mSaveRaceFort, mSaveMagicFort, mSaveMiscFort}, mSaveUserFort);
    mSaveRef = Number(this, "mSaveRef");
    mSaveBaseRef = Number(this, "mSaveBaseRef");
    mSaveModRef = Number(this, "mSaveModRef");
    mSaveRaceRef = Number(this, "mSaveRaceRef");
    mSaveMagicRef = Number(this, "mSaveMagicRef");
    mSaveMiscRef = Number(this, "mSaveMiscRef");
    mSaveUserRef = User(this, "mSaveUserRef");
    equation(Tr("REF:"), mSaveRef, saveCaptions, {mSaveBaseRef, mSaveModRef, mSaveRaceRef, mSaveMagicRef, mSaveMiscRef},
             mSaveUserRef);
    mSaveWill = Number(this, "mSaveWill");
    mSaveBaseWill = Number(this, "mSaveBaseWill");
    mSaveModWill = Number(this, "mSaveModWill");
    mSaveRaceWill = Number(this, "mSaveRaceWill");
    mSaveMagicWill = Number(this, "mSaveMagicWill");
    mSaveMiscWill = Number(this, "mSaveMiscWill");
    mSaveUserWill = User(this, "mSaveUserWill");
    equation(Tr("WILL:"), mSaveWill, saveCaptions,
             {mSaveBaseWill, mSaveModWill, mSaveRaceWill, mSaveMagicWill, mSaveMiscWill}, mSaveUserWill);

    mAC = Number(this, "mAC");
    mBaseAC = Number(this, "mBaseAC");
    mNaturalAC = Number(this, "mNaturalAC");
    mModAC = Number(this, "mModAC");
    mArmorAC = Number(this, "mArmorAC");
    mMagicAC = Number(this, "mMagicAC");
    mMiscAC = Number(this, "mMiscAC");
    mUserAC = User(this, "mUserAC");
    equation(Tr("AC:"), mAC, {Tr("Base"), Tr("Natural"), Tr("Mod"), Tr("Armor"), Tr("Magic"), Tr("Misc.")},
             {mBaseAC, mNaturalAC, mModAC, mArmorAC, mMagicAC, mMiscAC}, mUserAC);

    const QStringList attackCaptions{Tr("Base"), Tr("Mod"), Tr("Size"), Tr("Misc")};
    mMelee = Number(this, "mMelee");
    mMeleeBase = Number(this, "mMeleeBase");
    mMeleeMod = Number(this, "mMeleeMod");
    mMeleeSize = Number(this, "mMeleeSize");
    mMeleeMisc = Number(this, "mMeleeMisc");
    equation(Tr("Melee:"), mMelee, attackCaptions, {mMeleeBase, mMeleeMod, mMeleeSize, mMeleeMisc}, nullptr);
    mRanged = Number(this, "mRanged");
    mRangedBase = Number(this, "mRangedBase");
    mRangedMod = Number(this, "mRangedMod");
    mRangedSize = Number(this, "mRangedSize");
    mRangedMisc = Number(this, "mRangedMisc");
    equation(Tr("Ranged:"), mRanged, attackCaptions, {mRangedBase, mRangedMod, mRangedSize, mRangedMisc}, nullptr);

    // The attack texts, the monk check box and the speeds beside the equations.
    mMeleeAttack = new QLabel(this);
    mMeleeAttack->setObjectName(QStringLiteral("mMeleeAttack"));
    mMeleeAttack->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mRangeAttack = new QLabel(this);
    mRangeAttack->setObjectName(QStringLiteral("mRangeAttack"));
    mRangeAttack->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mShowMonkUnarmed = new QCheckBox(Tr("&Show Monk Unarmed"), this);
    mShowMonkUnarmed->setObjectName(QStringLiteral("mShowMonkUnarmed"));
    mSpeedList = new QListWidget(this);
    mSpeedList->setObjectName(QStringLiteral("mSpeedList"));
    mSpeedList->setSelectionMode(QAbstractItemView::NoSelection);
    mSpeedList->setMaximumHeight(80);
    mDetailsButton = new QPushButton(Tr("&Details"), this);
    mDetailsButton->setObjectName(QStringLiteral("mDetailsButton"));

    auto* side = new QGridLayout;
    side->addWidget(mShowMonkUnarmed, 0, 0, 1, 2);
    side->addWidget(Text(this, Tr("Melee:"), Qt::AlignLeft | Qt::AlignVCenter), 1, 0);
    side->addWidget(mMeleeAttack, 1, 1);
    side->addWidget(Text(this, Tr("Ranged:"), Qt::AlignLeft | Qt::AlignVCenter), 2, 0);
    side->addWidget(mRangeAttack, 2, 1);
    side->addWidget(Text(this, Tr("SPEED:"), Qt::AlignLeft | Qt::AlignTop), 3, 0);
    side->addWidget(mSpeedList, 3, 1);
    side->addWidget(mDetailsButton, 4, 1, Qt::AlignRight);
    side->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(side);
    layout->addStretch(1);

    setTabOrder(mInitUser, mSpeedList);
    setTabOrder(mSpeedList, mSaveUserFort);
    setTabOrder(mSaveUserFort, mSaveUserRef);
    setTabOrder(mSaveUserRef, mSaveUserWill);
    setTabOrder(mSaveUserWill, mUserAC);
    setTabOrder(mUserAC, mShowMonkUnarmed);
}
