/*
 * Builds the Roll dialog's widgets and places them, connecting no signals and filling in no
 * values. The Stats group shows each ability as Base + Racial + Magic + Temporary = Total. Beside
 * it, in an area of its own, stands a strip of frames: rolls, assign combos, reroll and switch
 * boxes, base values, add spin boxes and costs. Row i of every frame is built to line up with
 * ability row i. Below come a Hitpoints group, a group for earned and inherent bonuses with their
 * list, and OK and Cancel. Each widget is kept in a public member for a derived dialog to connect
 * and fill.
 */
#include "editor/character/CharRollDialogBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace {
// The frames beside the ability rows line up with them: every widget of a row has the row's
// height and every caption the captions' height, at least these, more in a larger font (a row
// taller than its cells would push the ability rows away from the frames' rows).
constexpr int kRowHeight = 24;
constexpr int kCaptionHeight = 18;
constexpr int kRowSpacing = 4;

// A sunken, centred value cell reading "0" unless other text is given. The minimum width keeps
// short values from narrowing the cell, and the fixed height is what lets frame rows and grid rows
// line up.
QLabel* Cell(QWidget* parent, const QString& name, int height, const QString& text = QStringLiteral("0"))
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(30);
    label->setFixedHeight(height);
    return label;
}

// A centred caption. It gets an object name only when one is passed, so the unnamed ones (signs,
// "to", the hit point titles) keep an empty object name.
QLabel* RollDialogBaseCaption(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name != nullptr)
        label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A column frame with no top or bottom margin and the same spacing the stats grid gets, so that
// with fixed cell heights each of its rows steps down exactly as the grid rows do.
QFrame* SideFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(kRowSpacing);
    return frame;
}
} // namespace

CharRollDialogBase::CharRollDialogBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null or empty name falls back to the class name, so the dialog always has an object name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromUtf8(name) : QStringLiteral("CharRollDialogBase"));
    setModal(modal);
    setWindowTitle(tr("Roll"));
    // Heights grow with the font but never fall below the constants. With a font 20 pixels high, a
    // row is max(24, 28) = 28; with a 12-pixel font, it is max(24, 20) = 24.
    const int rowHeight = std::max(kRowHeight, fontMetrics().height() + 8);
    const int captionHeight = std::max(kCaptionHeight, fontMetrics().height() + 2);

    // ---- Stats ----
    GroupBox2 = new QGroupBox(tr("Stats"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* stats = new QGridLayout(GroupBox2);
    MethodLabel = RollDialogBaseCaption(GroupBox2, tr("Method"), "MethodLabel");
    mRollMethodCombo = new QComboBox(GroupBox2);
    mRollMethodCombo->setObjectName(QStringLiteral("mRollMethodCombo"));
    mCampaignLabel = RollDialogBaseCaption(GroupBox2, tr("Campaign"), "mCampaignLabel");
    mCampaignCombo = new QComboBox(GroupBox2);
    mCampaignCombo->setObjectName(QStringLiteral("mCampaignCombo"));
    auto* methods = new QHBoxLayout;
    methods->addWidget(MethodLabel);
    methods->addWidget(mRollMethodCombo, 2);
    methods->addWidget(mCampaignLabel);
    methods->addWidget(mCampaignCombo, 1);
    // The method row spans all eleven grid columns (0 to 10), and the roll method combo takes
    // twice the stretch of the campaign combo.
    stats->addLayout(methods, 0, 0, 1, 11);

    const char* const rows[] = {"STR:", "DEX:", "CON:", "INT:", "WIS:", "CHA:"};
    const char* const rowNames[] = {"TextSTR", "TextDEX", "TextCON", "TextINT", "TextWIS", "TextCHA"};
    // Must equal the frames' layout spacing (SideFrame uses kRowSpacing too) or the frame rows
    // drift from the ability rows.
    stats->setVerticalSpacing(kRowSpacing);
    const QList<QPair<const char*, const char*>> columns{{"Base", "TextRolled"},
                                                         {"Racial", "TextRolled_2"},
                                                         {"Magic", "TextMisc"},
                                                         {"Temporary", "TextMisc_2"},
                                                         {"Total", "TextTotal"}};
    // Captions go in columns 1, 3, 5, 7 and 9 (1 + 2*i), leaving columns 2, 4, 6 and 8 for the "+"
    // and "=" signs placed in each row below.
    for (int i = 0; i < columns.size(); ++i) {
        QLabel* caption = RollDialogBaseCaption(GroupBox2, tr(columns.at(i).first), columns.at(i).second);
        caption->setFixedHeight(captionHeight);
        stats->addWidget(caption, 1, 1 + 2 * i);
    }

    // The frames beside the ability rows, one column each, row i of each belonging to roll i.
    mFrameRoll = SideFrame(GroupBox2, "mFrameRoll");
    mFrameAssign = SideFrame(GroupBox2, "mFrameAssign");
    mFrameReroll = SideFrame(GroupBox2, "mFrameReroll");
    mFrameSwitch = SideFrame(GroupBox2, "mFrameSwitch");
    mFrameBase = SideFrame(GroupBox2, "mFrameBase");
    mFrameAdd = SideFrame(GroupBox2, "mFrameAdd");
    mFrameCost = SideFrame(GroupBox2, "mFrameCost");
    // The Reroll and Switch frames get an empty, unnamed caption. It still takes the caption
    // height, so their boxes start level with the other frames' first rows.
    const QList<std::tuple<QFrame*, QString, const char*>> frameCaptions{
        {mFrameRoll, tr("Rolls"), "TextFrameRolled"}, {mFrameAssign, tr("Assign to"), "TextFrameAssign"},
        {mFrameReroll, QString(), nullptr},           {mFrameSwitch, QString(), nullptr},
        {mFrameBase, tr("Base"), "TextFrameBase"},    {mFrameAdd, tr("Add"), "TextFrameRolled_2_3"},
        {mFrameCost, tr("Cost"), "TextFrameCost"}};
    for (const auto& [frame, text, name] : frameCaptions) {
        QLabel* caption = RollDialogBaseCaption(frame, text, name);
        caption->setFixedHeight(captionHeight);
        frame->layout()->addWidget(caption);
        // Only the Add frame's caption is kept in a member, so the derived dialog can reach and
        // change that one caption's text.
        if (frame == mFrameAdd)
            TextFrameRolled_2_3 = caption;
    }

    // Ability i goes into grid row 2 + i, after the method row (0) and the caption row (1). Each
    // frame receives its widget i right after its caption, so frame widget i sits level with grid
    // row 2 + i.
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i);
        QLabel* title = RollDialogBaseCaption(GroupBox2, tr(rows[i]), rowNames[i]);
        title->setFixedHeight(rowHeight);
        stats->addWidget(title, 2 + i, 0);
        mRolled[i] = Cell(GroupBox2, QStringLiteral("mRolled") + n, rowHeight);
        mAdj[i] = Cell(GroupBox2, QStringLiteral("mAdj") + n, rowHeight);
        mMisc[i] = Cell(GroupBox2, QStringLiteral("mMisc") + n, rowHeight);
        mTemp[i] = Cell(GroupBox2, QStringLiteral("mTemp") + n, rowHeight);
        mTotal[i] = Cell(GroupBox2, QStringLiteral("mTotal") + n, rowHeight);
        stats->addWidget(mRolled[i], 2 + i, 1);
        // Makes a new label on each call, because one widget can hold only one place in the layout
        // and every row needs four signs.
        const auto sign = [&](const QString& text) {
            QLabel* label = RollDialogBaseCaption(GroupBox2, text);
            label->setFixedHeight(rowHeight);
            return label;
        };
        stats->addWidget(sign(QStringLiteral("+")), 2 + i, 2);
        stats->addWidget(mAdj[i], 2 + i, 3);
        stats->addWidget(sign(QStringLiteral("+")), 2 + i, 4);
        stats->addWidget(mMisc[i], 2 + i, 5);
        stats->addWidget(sign(QStringLiteral("+")), 2 + i, 6);
        stats->addWidget(mTemp[i], 2 + i, 7);
        stats->addWidget(sign(QStringLiteral("=")), 2 + i, 8);
        stats->addWidget(mTotal[i], 2 + i, 9);

        mFrameRollValue[i] = Cell(mFrameRoll, QStringLiteral("mFrameRoll") + n, rowHeight);
        mFrameRoll->layout()->addWidget(mFrameRollValue[i]);
        mFrameAssignCombo[i] = new QComboBox(mFrameAssign);
        mFrameAssignCombo[i]->setObjectName(QStringLiteral("mFrameAssign") + n);
        mFrameAssignCombo[i]->setFixedHeight(rowHeight);
        mFrameAssign->layout()->addWidget(mFrameAssignCombo[i]);
        mFrameRerollBox[i] = new QCheckBox(mFrameReroll);
        mFrameRerollBox[i]->setObjectName(QStringLiteral("mFrameReroll") + n);
        mFrameRerollBox[i]->setFixedHeight(rowHeight);
        mFrameReroll->layout()->addWidget(mFrameRerollBox[i]);
        mFrameSwitchBox[i] = new QCheckBox(mFrameSwitch);
        mFrameSwitchBox[i]->setObjectName(QStringLiteral("mFrameSwitch") + n);
        mFrameSwitchBox[i]->setFixedHeight(rowHeight);
        mFrameSwitch->layout()->addWidget(mFrameSwitchBox[i]);
        mFrameBaseValue[i] = Cell(mFrameBase, QStringLiteral("mFrameBase") + n, rowHeight);
        mFrameBase->layout()->addWidget(mFrameBaseValue[i]);
        mFrameAddBox[i] = new QSpinBox(mFrameAdd);
        mFrameAddBox[i]->setObjectName(QStringLiteral("mFrameAdd") + n);
        mFrameAddBox[i]->setRange(-99, 99);
        mFrameAddBox[i]->setFixedHeight(rowHeight);
        mFrameAdd->layout()->addWidget(mFrameAddBox[i]);
        mFrameCostValue[i] = Cell(mFrameCost, QStringLiteral("mFrameCost") + n, rowHeight);
        mFrameCost->layout()->addWidget(mFrameCostValue[i]);
    }
    // Added after the loop, so each frame's button or point row sits below its six value rows and
    // never shifts them.
    mRollButton = new QPushButton(tr("&Roll"), mFrameRoll);
    mRollButton->setObjectName(QStringLiteral("mRollButton"));
    mFrameRoll->layout()->addWidget(mRollButton);
    mAssignButton = new QPushButton(tr("A&ssign"), mFrameAssign);
    mAssignButton->setObjectName(QStringLiteral("mAssignButton"));
    mFrameAssign->layout()->addWidget(mAssignButton);
    mRerollButton = new QPushButton(tr("R&eroll"), mFrameReroll);
    mRerollButton->setObjectName(QStringLiteral("mRerollButton"));
    mFrameReroll->layout()->addWidget(mRerollButton);
    mSwitchButton = new QPushButton(tr("S&witch"), mFrameSwitch);
    mSwitchButton->setObjectName(QStringLiteral("mSwitchButton"));
    mFrameSwitch->layout()->addWidget(mSwitchButton);
    mFrameBasePoints_2 = RollDialogBaseCaption(mFrameBase, QStringLiteral("+"), "mFrameBasePoints_2");
    // Both point cells start out reading 25, the same number CharRollDialog gives mPointBudget at
    // start.
    mFrameBasePoints = Cell(mFrameBase, QStringLiteral("mFrameBasePoints"), rowHeight, QStringLiteral("25"));
    auto* basePoints = new QHBoxLayout;
    basePoints->addWidget(mFrameBasePoints_2);
    basePoints->addWidget(mFrameBasePoints);
    // The cast holds because SideFrame always gives a frame a QVBoxLayout; addLayout is not
    // offered on the QLayout that layout() returns.
    static_cast<QVBoxLayout*>(mFrameBase->layout())->addLayout(basePoints);
    mFrameCostPoints_2 = RollDialogBaseCaption(mFrameCost, QStringLiteral("="), "mFrameCostPoints_2");
    mFrameCostPoints = Cell(mFrameCost, QStringLiteral("mFrameCostPoints"), rowHeight, QStringLiteral("25"));
    auto* costPoints = new QHBoxLayout;
    costPoints->addWidget(mFrameCostPoints_2);
    costPoints->addWidget(mFrameCostPoints);
    static_cast<QVBoxLayout*>(mFrameCost->layout())->addLayout(costPoints);

    // The frames stand in an area of their own, which the dialog makes as wide as the widest
    // frames a method shows.
    mFrameArea = new QWidget(GroupBox2);
    mFrameArea->setObjectName(QStringLiteral("mFrameArea"));
    auto* frames = new QHBoxLayout(mFrameArea);
    frames->setContentsMargins(0, 0, 0, 0);
    // Frames end at different heights (Base and Cost carry an extra points row, the others a
    // button), so each is top-aligned to keep its first row level with the rest.
    for (QFrame* frame : {mFrameRoll, mFrameAssign, mFrameReroll, mFrameSwitch, mFrameBase, mFrameAdd, mFrameCost})
        frames->addWidget(frame, 0, Qt::AlignTop);
    // The stretch takes whatever spare width the area is given, keeping the frames packed to the
    // left when the area is widened.
    frames->addStretch(1);
    stats->addWidget(mFrameArea, 1, 10, 8, 1, Qt::AlignTop);

    // ---- Hitpoints ----
    GroupBox1 = new QGroupBox(tr("Hitpoints"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* hp = new QGridLayout(GroupBox1);
    // Captions sit in row 0 over the values in row 1, with the odd columns holding values and the
    // even columns holding the signs between them.
    hp->addWidget(RollDialogBaseCaption(GroupBox1, tr("Base")), 0, 1);
    hp->addWidget(RollDialogBaseCaption(GroupBox1, tr("Misc")), 0, 3);
    hp->addWidget(RollDialogBaseCaption(GroupBox1, tr("User")), 0, 5);
    hp->addWidget(RollDialogBaseCaption(GroupBox1, tr("Total")), 0, 7);
    hp->addWidget(RollDialogBaseCaption(GroupBox1, tr("HP:"), "TextHP"), 1, 0);
    mRolledHP = Cell(GroupBox1, QStringLiteral("mRolledHP"), rowHeight);
    mMiscHP = Cell(GroupBox1, QStringLiteral("mMiscHP"), rowHeight);
    mUserHP = new QSpinBox(GroupBox1);
    mUserHP->setObjectName(QStringLiteral("mUserHP"));
    // The user hit point adjustment may be negative, within -99 to 99.
    mUserHP->setRange(-99, 99);
    mTotalHP = Cell(GroupBox1, QStringLiteral("mTotalHP"), rowHeight);
    hp->addWidget(mRolledHP, 1, 1);
    hp->addWidget(RollDialogBaseCaption(GroupBox1, QStringLiteral("+")), 1, 2);
    hp->addWidget(mMiscHP, 1, 3);
    hp->addWidget(RollDialogBaseCaption(GroupBox1, QStringLiteral("+")), 1, 4);
    hp->addWidget(mUserHP, 1, 5);
    hp->addWidget(RollDialogBaseCaption(GroupBox1, QStringLiteral("=")), 1, 6);
    hp->addWidget(mTotalHP, 1, 7);
    mRollHPButton = new QPushButton(tr("Ro&ll"), GroupBox1);
    mRollHPButton->setObjectName(QStringLiteral("mRollHPButton"));
    mMaxHPButton = new QPushButton(tr("&Maximum"), GroupBox1);
    mMaxHPButton->setObjectName(QStringLiteral("mMaxHPButton"));
    hp->addWidget(mRollHPButton, 1, 8);
    hp->addWidget(mMaxHPButton, 1, 9);

    // ---- Earned Abilities and Inherent Bonuses ----
    GroupBox3 = new QGroupBox(tr("Earned Abilities and Inherent Bonuses"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    auto* bonuses = new QGridLayout(GroupBox3);
    bonuses->addWidget(RollDialogBaseCaption(GroupBox3, tr("Earned:"), "TextTotal_2"), 0, 0);
    mEarnedTotal = Cell(GroupBox3, QStringLiteral("mEarnedTotal"), rowHeight);
    // The earned increase and its level are fixed text labels, while the inherent row's bonus (1
    // to 5) and level (1 to 20) are spin boxes.
    mEarnedBonus = RollDialogBaseCaption(GroupBox3, tr(" +1"), "mEarnedBonus");
    mEarnedAbility = new QComboBox(GroupBox3);
    mEarnedAbility->setObjectName(QStringLiteral("mEarnedAbility"));
    mEarnedLevel = RollDialogBaseCaption(GroupBox3, tr(" 4"), "mEarnedLevel");
    mAddEarned = new QPushButton(tr("&Add"), GroupBox3);
    mAddEarned->setObjectName(QStringLiteral("mAddEarned"));
    bonuses->addWidget(mEarnedTotal, 0, 1);
    bonuses->addWidget(mEarnedBonus, 0, 2);
    bonuses->addWidget(RollDialogBaseCaption(GroupBox3, tr("to")), 0, 3);
    bonuses->addWidget(mEarnedAbility, 0, 4);
    bonuses->addWidget(RollDialogBaseCaption(GroupBox3, tr("at Level")), 0, 5);
    bonuses->addWidget(mEarnedLevel, 0, 6);
    bonuses->addWidget(mAddEarned, 0, 7);
    bonuses->addWidget(RollDialogBaseCaption(GroupBox3, tr("Inherent:"), "TextTotal_2_2"), 1, 0);
    mInherentTotal = Cell(GroupBox3, QStringLiteral("mInherentTotal"), rowHeight);
    mInherentBonus = new QSpinBox(GroupBox3);
    mInherentBonus->setObjectName(QStringLiteral("mInherentBonus"));
    mInherentBonus->setRange(1, 5);
    mInherentBonus->setPrefix(QStringLiteral("+"));
    mInherentAbility = new QComboBox(GroupBox3);
    mInherentAbility->setObjectName(QStringLiteral("mInherentAbility"));
    mInherentLevel = new QSpinBox(GroupBox3);
    mInherentLevel->setObjectName(QStringLiteral("mInherentLevel"));
    mInherentLevel->setRange(1, 20);
    mAddInherent = new QPushButton(tr("A&dd"), GroupBox3);
    mAddInherent->setObjectName(QStringLiteral("mAddInherent"));
    bonuses->addWidget(mInherentTotal, 1, 1);
    bonuses->addWidget(mInherentBonus, 1, 2);
    bonuses->addWidget(RollDialogBaseCaption(GroupBox3, tr("to")), 1, 3);
    bonuses->addWidget(mInherentAbility, 1, 4);
    bonuses->addWidget(RollDialogBaseCaption(GroupBox3, tr("at Level")), 1, 5);
    bonuses->addWidget(mInherentLevel, 1, 6);
    bonuses->addWidget(mAddInherent, 1, 7);
    mBonusList = new QTreeWidget(GroupBox3);
    mBonusList->setObjectName(QStringLiteral("mBonusList"));
    mBonusList->setHeaderLabels({tr("Type"), tr("Lvl"), tr("Stat"), tr("Bonus")});
    mBonusList->setRootIsDecorated(false);
    mBonusList->setMaximumHeight(110);
    mClearBonusList = new QPushButton(tr("&Clear All"), GroupBox3);
    mClearBonusList->setObjectName(QStringLiteral("mClearBonusList"));
    // The list spans columns 0 to 6, and Clear All sits top-aligned in column 7 beside it, under
    // the two Add buttons.
    bonuses->addWidget(mBonusList, 2, 0, 1, 7);
    bonuses->addWidget(mClearBonusList, 2, 7, Qt::AlignTop);

    mOkButton = new QPushButton(tr("&OK"), this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    // As default button, OK is what Enter triggers.
    mOkButton->setDefault(true);
    mCancelButton = new QPushButton(tr("Ca&ncel"), this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOkButton);
    buttons->addWidget(mCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox2);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox3);
    layout->addLayout(buttons);
    // A fixed size constraint pins the dialog to its layout's size hint, so the user cannot resize
    // it and it resizes itself whenever widgets are shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
