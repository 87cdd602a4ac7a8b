/*
 * Builds the Stats page form. Every figure is a sunken read-only label and every user adjustment
 * is a spin box. One lambda lays each equation across two grid rows, with captions on the upper
 * row and the sum on the lower. Initiative, the three saves and armour class end with a user box,
 * while melee and ranged do not. A second grid below holds the monk check box, the attack texts,
 * the speed list and the Details button. The constructor only creates and places widgets: every
 * figure starts at "0", and nothing is connected here.
 */
#include "editor/character/CharStatsFrameBase.h"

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
// Looks strings up under the "CharStatsFrameBase" translation context, whichever class calls it.
QString StatsBaseTr(const char* text) { return QCoreApplication::translate("CharStatsFrameBase", text); }

// A figure cell that starts at "0", drawn as a sunken panel, centred, and at least 34 pixels wide.
QLabel* StatsBaseNumber(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(34);
    return label;
}

// A user adjustment box limited to -99 through 99 in steps of 1, so QSpinBox clamps any value
// outside that range.
QSpinBox* User(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(-99, 99);
    box->setSingleStep(1);
    box->setMinimumWidth(56);
    return box;
}

// A caption or operator label that no member keeps; it lives only as a child of the form.
QLabel* Text(QWidget* parent, const QString& text, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}
} // namespace

// A null name falls back to the class name as the object name.
CharStatsFrameBase::CharStatsFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharStatsFrameBase", flags)
{
    // Only the width is fixed: the rows need their full height, or the captions overlap the numbers.
    resize(595, 365);
    setMinimumWidth(595);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    // The lambda captures row by reference and advances it by two per call, so equations stack in
    // call order: initiative in rows 0-1, the saves in 2-7, armour class in 8-9, touch in 10,
    // melee in 11-12 and ranged in 13-14.
    int row = 0;
    // One equation per row: title, total, "=", parts joined by "+", then the user part.
    auto equation = [&](const QString& title, QLabel* total, const QStringList& captions, const QList<QLabel*>& parts,
                        QWidget* user) {
        // Caption i sits above part i, in column 3 + 2i. For the five save parts that gives
        // columns 3, 5, 7, 9 and 11.
        for (int i = 0; i < captions.size(); ++i)
            grid->addWidget(Text(this, captions.at(i)), row, 3 + 2 * i);
        // "User" goes in column 3 + 2n, where n is the number of parts, so captions and parts must
        // have the same length to stay aligned; with five parts that is column 13.
        if (user != nullptr)
            grid->addWidget(Text(this, StatsBaseTr("User")), row, 3 + 2 * int(parts.size()));
        // The caption row is done, and the title, total and parts go on the next row.
        ++row;
        grid->addWidget(Text(this, title, Qt::AlignRight | Qt::AlignVCenter), row, 0);
        grid->addWidget(total, row, 1);
        grid->addWidget(Text(this, QStringLiteral("=")), row, 2);
        for (int i = 0; i < parts.size(); ++i) {
            // The first part follows "=" directly, so "+" appears only between parts, in column 2
            // + 2i.
            if (i > 0)
                grid->addWidget(Text(this, QStringLiteral("+")), row, 2 + 2 * i);
            grid->addWidget(parts.at(i), row, 3 + 2 * i);
        }
        if (user != nullptr) {
            // The trailing "+" and the user box follow the last part; for the saves they land in
            // columns 12 and 13.
            grid->addWidget(Text(this, QStringLiteral("+")), row, 2 + 2 * int(parts.size()));
            grid->addWidget(user, row, 3 + 2 * int(parts.size()));
        }
        // Leaves row on the line after the sum, ready for the next equation's captions.
        ++row;
    };

    mInit = StatsBaseNumber(this, "mInit");
    mInitMod = StatsBaseNumber(this, "mInitMod");
    mInitFeats = StatsBaseNumber(this, "mInitFeats");
    mInitMagic = StatsBaseNumber(this, "mInitMagic");
    mInitUser = User(this, "mInitUser");
    equation(StatsBaseTr("INIT:"), mInit, {StatsBaseTr("Mod"), StatsBaseTr("Feats"), StatsBaseTr("Magic")},
             {mInitMod, mInitFeats, mInitMagic}, mInitUser);

    // All three saves share these five captions, so their parts line up column for column.
    const QStringList saveCaptions{StatsBaseTr("Base"), StatsBaseTr("Mod"), StatsBaseTr("Race"), StatsBaseTr("Magic"),
                                   StatsBaseTr("Misc.")};
    mSaveFort = StatsBaseNumber(this, "mSaveFort");
    mSaveBaseFort = StatsBaseNumber(this, "mSaveBaseFort");
    mSaveModFort = StatsBaseNumber(this, "mSaveModFort");
    mSaveRaceFort = StatsBaseNumber(this, "mSaveRaceFort");
    mSaveMagicFort = StatsBaseNumber(this, "mSaveMagicFort");
    mSaveMiscFort = StatsBaseNumber(this, "mSaveMiscFort");
    mSaveUserFort = User(this, "mSaveUserFort");
    equation(StatsBaseTr("FORT:"), mSaveFort, saveCaptions,
             {mSaveBaseFort, mSaveModFort, mSaveRaceFort, mSaveMagicFort, mSaveMiscFort}, mSaveUserFort);
    mSaveRef = StatsBaseNumber(this, "mSaveRef");
    mSaveBaseRef = StatsBaseNumber(this, "mSaveBaseRef");
    mSaveModRef = StatsBaseNumber(this, "mSaveModRef");
    mSaveRaceRef = StatsBaseNumber(this, "mSaveRaceRef");
    mSaveMagicRef = StatsBaseNumber(this, "mSaveMagicRef");
    mSaveMiscRef = StatsBaseNumber(this, "mSaveMiscRef");
    mSaveUserRef = User(this, "mSaveUserRef");
    equation(StatsBaseTr("REF:"), mSaveRef, saveCaptions, {mSaveBaseRef, mSaveModRef, mSaveRaceRef, mSaveMagicRef, mSaveMiscRef},
             mSaveUserRef);
    mSaveWill = StatsBaseNumber(this, "mSaveWill");
    mSaveBaseWill = StatsBaseNumber(this, "mSaveBaseWill");
    mSaveModWill = StatsBaseNumber(this, "mSaveModWill");
    mSaveRaceWill = StatsBaseNumber(this, "mSaveRaceWill");
    mSaveMagicWill = StatsBaseNumber(this, "mSaveMagicWill");
    mSaveMiscWill = StatsBaseNumber(this, "mSaveMiscWill");
    mSaveUserWill = User(this, "mSaveUserWill");
    equation(StatsBaseTr("WILL:"), mSaveWill, saveCaptions,
             {mSaveBaseWill, mSaveModWill, mSaveRaceWill, mSaveMagicWill, mSaveMiscWill}, mSaveUserWill);

    mAC = StatsBaseNumber(this, "mAC");
    mBaseAC = StatsBaseNumber(this, "mBaseAC");
    mNaturalAC = StatsBaseNumber(this, "mNaturalAC");
    mModAC = StatsBaseNumber(this, "mModAC");
    mArmorAC = StatsBaseNumber(this, "mArmorAC");
    mMagicAC = StatsBaseNumber(this, "mMagicAC");
    mMiscAC = StatsBaseNumber(this, "mMiscAC");
    mUserAC = User(this, "mUserAC");
    // Armour class has six parts, in columns 3 through 13, which puts its user box in column 15,
    // the widest row of the grid.
    equation(StatsBaseTr("AC:"), mAC,
             {StatsBaseTr("Base"), StatsBaseTr("Natural"), StatsBaseTr("Mod"), StatsBaseTr("Armor"), StatsBaseTr("Magic"),
              StatsBaseTr("Misc.")},
             {mBaseAC, mNaturalAC, mModAC, mArmorAC, mMagicAC, mMiscAC}, mUserAC);
    // The armour class against a touch attack and when caught flat-footed, under the equation.
    mTouchAC = StatsBaseNumber(this, "mTouchAC");
    mFlatFootedAC = StatsBaseNumber(this, "mFlatFootedAC");
    grid->addWidget(Text(this, StatsBaseTr("Touch:"), Qt::AlignRight | Qt::AlignVCenter), row, 0);
    grid->addWidget(mTouchAC, row, 1);
    // The caption spans columns 3 to 6 so the flat-footed figure falls in column 7, under the
    // armour class's third part.
    grid->addWidget(Text(this, StatsBaseTr("Flat-footed:"), Qt::AlignRight | Qt::AlignVCenter), row, 3, 1, 4);
    grid->addWidget(mFlatFootedAC, row, 7);
    // This row has no caption row above it, so it advances row by one only.
    ++row;

    const QStringList attackCaptions{StatsBaseTr("Base"), StatsBaseTr("Mod"), StatsBaseTr("Size"), StatsBaseTr("Misc")};
    mMelee = StatsBaseNumber(this, "mMelee");
    mMeleeBase = StatsBaseNumber(this, "mMeleeBase");
    mMeleeMod = StatsBaseNumber(this, "mMeleeMod");
    mMeleeSize = StatsBaseNumber(this, "mMeleeSize");
    mMeleeMisc = StatsBaseNumber(this, "mMeleeMisc");
    // A null user widget leaves out both the "User" caption and the trailing "+".
    equation(StatsBaseTr("Melee:"), mMelee, attackCaptions, {mMeleeBase, mMeleeMod, mMeleeSize, mMeleeMisc}, nullptr);
    mRanged = StatsBaseNumber(this, "mRanged");
    mRangedBase = StatsBaseNumber(this, "mRangedBase");
    mRangedMod = StatsBaseNumber(this, "mRangedMod");
    mRangedSize = StatsBaseNumber(this, "mRangedSize");
    mRangedMisc = StatsBaseNumber(this, "mRangedMisc");
    equation(StatsBaseTr("Ranged:"), mRanged, attackCaptions, {mRangedBase, mRangedMod, mRangedSize, mRangedMisc}, nullptr);

    // The attack texts, the monk check box and the speeds beside the equations.
    mMeleeAttack = new QLabel(this);
    mMeleeAttack->setObjectName(QStringLiteral("mMeleeAttack"));
    mMeleeAttack->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mRangeAttack = new QLabel(this);
    mRangeAttack->setObjectName(QStringLiteral("mRangeAttack"));
    mRangeAttack->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mShowMonkUnarmed = new QCheckBox(StatsBaseTr("&Show Monk Unarmed"), this);
    mShowMonkUnarmed->setObjectName(QStringLiteral("mShowMonkUnarmed"));
    mSpeedList = new QListWidget(this);
    mSpeedList->setObjectName(QStringLiteral("mSpeedList"));
    // The speeds are for display only: no row can be selected, and the list is at most 80 pixels
    // high.
    mSpeedList->setSelectionMode(QAbstractItemView::NoSelection);
    mSpeedList->setMaximumHeight(80);
    mDetailsButton = new QPushButton(StatsBaseTr("&Details"), this);
    mDetailsButton->setObjectName(QStringLiteral("mDetailsButton"));

    // Column 0 holds the captions and column 1 the values, and only column 1 stretches; the check
    // box spans both columns.
    auto* side = new QGridLayout;
    side->addWidget(mShowMonkUnarmed, 0, 0, 1, 2);
    side->addWidget(Text(this, StatsBaseTr("Melee:"), Qt::AlignLeft | Qt::AlignVCenter), 1, 0);
    side->addWidget(mMeleeAttack, 1, 1);
    side->addWidget(Text(this, StatsBaseTr("Ranged:"), Qt::AlignLeft | Qt::AlignVCenter), 2, 0);
    side->addWidget(mRangeAttack, 2, 1);
    side->addWidget(Text(this, StatsBaseTr("SPEED:"), Qt::AlignLeft | Qt::AlignTop), 3, 0);
    side->addWidget(mSpeedList, 3, 1);
    side->addWidget(mDetailsButton, 4, 1, Qt::AlignRight);
    side->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(side);
    // The stretch takes any spare height, so both grids stay at the top.
    layout->addStretch(1);

    // Focus goes from the initiative box to the speed list, then through the Fortitude, Reflex and
    // Will boxes, the armour class box and the monk check box; the Details button is not placed in
    // this chain.
    setTabOrder(mInitUser, mSpeedList);
    setTabOrder(mSpeedList, mSaveUserFort);
    setTabOrder(mSaveUserFort, mSaveUserRef);
    setTabOrder(mSaveUserRef, mSaveUserWill);
    setTabOrder(mSaveUserWill, mUserAC);
    setTabOrder(mUserAC, mShowMonkUnarmed);
}
