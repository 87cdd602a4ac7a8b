/*
 * Builds the RK page's form in code and stores each widget in a public member that CharRKFrame
 * later fills. Three helpers make the recurring pieces: translated captions, sunken centred number
 * labels, and flat lists whose first column stretches. The constructor builds the user-adjustment
 * grid, the totals frame, the remaining-points and roll boxes and the three spell lists, then
 * places them all in one grid. Every text is looked up in the CharRKFrameBase translation context,
 * and every widget gets an object name.
 */
#include "editor/character/CharRKFrameBase.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// All texts share the CharRKFrameBase context, so their translations are filed under that name
// whichever subclass is built.
QString RKBaseTr(const char* text) { return QCoreApplication::translate("CharRKFrameBase", text); }

QLabel* Caption(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(RKBaseTr(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// The default text 999, or 999999 gp for the inventory, sits in the label until the page sets a
// real number; the minimum width of 40 keeps short numbers from shrinking the panel.
QLabel* RKBaseNumber(QWidget* parent, const char* name, const QString& text = QStringLiteral("999"))
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(40);
    return label;
}

// The lists are flat, so they have no root decoration; the first column takes the spare width
// while the last keeps its size.
QTreeWidget* RKBaseList(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setColumnCount(int(columns.size()));
    view->setHeaderLabels(columns);
    view->setRootIsDecorated(false);
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return view;
}
} // namespace

// A null name falls back to the class name as the object name.
CharRKFrameBase::CharRKFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharRKFrameBase", flags)
{
    setWindowTitle(RKBaseTr("QFrameForm"));
    resize(595, 365);

    mSpellsLabel = Caption(this, "mSpellsLabel", "Spells");
    mSpellList = RKBaseList(this, "mSpellList", {RKBaseTr("Spell"), RKBaseTr("Class"), RKBaseTr("Level"), RKBaseTr("Acquired")});
    mCanKnowLabel = Caption(this, "mCanKnowLabel", "Spells Known < 0");
    mCanKnow = RKBaseList(this, "mCanKnow", {RKBaseTr("Class"), RKBaseTr("Lvl."), RKBaseTr("#")});
    // The limit lists only report overspent levels, so their rows cannot be selected.
    mCanKnow->setSelectionMode(QAbstractItemView::NoSelection);
    mPreparedLabel = Caption(this, "mPreparedLabel", "Spells Prepared < 0");
    mPrepared = RKBaseList(this, "mPrepared", {RKBaseTr("Class"), RKBaseTr("Lvl."), RKBaseTr("#")});
    mPrepared->setSelectionMode(QAbstractItemView::NoSelection);

    GroupBox3 = new QGroupBox(RKBaseTr("User Adjustments"), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    // Grid columns: 0 ability caption, 1 stored modifier, 2 a plus sign, 3 the temporary spin box,
    // 4 and 5 the other adjustments; row 0 holds only the Temporary heading over column 3.
    auto* user = new QGridLayout(GroupBox3);
    user->addWidget(Caption(GroupBox3, "TextUser", "Temporary"), 0, 3, Qt::AlignCenter);
    const char* abilityNames[6] = {"STR:", "DEX:", "CON:", "INT:", "WIS:", "CHA:"};
    const char* captionNames[6] = {"TextLabel20", "TextLabel21", "TextLabel22", "TextLabel23", "TextLabel24", "TextLabel25"};
    const char* storedNames[6] = {"mUserSTR", "mUserDEX", "mUserCON", "mUserINT", "mUserWIS", "mUserCHA"};
    const char* plusNames[6] = {"TextP2", "TextP2_2", "TextP2_3", "TextP2_4", "TextP2_5", "TextP2_6"};
    // Pointers to the member pointers let one loop fill the six label and spin-box members in STR
    // to CHA order, the order CharRKFrame relies on when it indexes them.
    QLabel** stored[6] = {&mUserSTR, &mUserDEX, &mUserCON, &mUserINT, &mUserWIS, &mUserCHA};
    QSpinBox** boxes[6] = {&mUser0, &mUser1, &mUser2, &mUser3, &mUser4, &mUser5};
    // Row i+1 holds ability i; each spin box takes -99 to 99 and is named mUser0 to mUser5 by its
    // index, matching its member.
    for (int i = 0; i < 6; ++i) {
        user->addWidget(Caption(GroupBox3, captionNames[i], abilityNames[i]), i + 1, 0);
        *stored[i] = RKBaseNumber(GroupBox3, storedNames[i]);
        user->addWidget(*stored[i], i + 1, 1);
        auto* plus = new QLabel(QStringLiteral("+"), GroupBox3);
        plus->setObjectName(QString::fromLatin1(plusNames[i]));
        user->addWidget(plus, i + 1, 2);
        *boxes[i] = new QSpinBox(GroupBox3);
        (*boxes[i])->setObjectName(QStringLiteral("mUser%1").arg(i));
        (*boxes[i])->setRange(-99, 99);
        user->addWidget(*boxes[i], i + 1, 3);
    }
    // One row of the second column pair: caption text and name, the member to fill, and its object
    // name.
    struct Other
    {
        const char* caption;
        const char* captionName;
        QLabel** value;
        const char* valueName;
    };
    const Other others[] = {{"Init:", "TextLabel10", &mUserInit, "mUserInit"}, {"Fort:", "TextLabel11", &mUserFort, "mUserFort"},
                            {"Ref:", "TextLabel12", &mUserRef, "mUserRef"},    {"Will:", "TextLabel13", &mUserWill, "mUserWill"},
                            {"AC:", "TextLabel14", &mUserAC, "mUserAC"},       {"HP:", "TextLabel14_2", &mUserHP, "mUserHP"}};
    // Rows 1 to 6 of columns 4 and 5 put initiative, the saves, AC and HP beside the ability rows.
    for (int i = 0; i < 6; ++i) {
        user->addWidget(Caption(GroupBox3, others[i].captionName, others[i].caption), i + 1, 4);
        *others[i].value = RKBaseNumber(GroupBox3, others[i].valueName);
        user->addWidget(*others[i].value, i + 1, 5);
    }

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame15"));
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* totals = new QGridLayout(frame);
    totals->addWidget(Caption(frame, "TextLabel1_2", "Inventory Value:"), 0, 0);
    mInvValue = RKBaseNumber(frame, "mInvValue", QStringLiteral("999999 gp"));
    totals->addWidget(mInvValue, 0, 1);
    totals->addWidget(Caption(frame, "TextLabel1_3", "Sum total of abilities:"), 1, 0);
    mTotalAbilities = RKBaseNumber(frame, "mTotalAbilities");
    totals->addWidget(mTotalAbilities, 1, 1);

    GroupBox1 = new QGroupBox(RKBaseTr("Remaining Points"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* points = new QGridLayout(GroupBox1);
    points->addWidget(Caption(GroupBox1, "TextLabel4", "Skill Points:"), 0, 0);
    mSkillPoints = RKBaseNumber(GroupBox1, "mSkillPoints");
    points->addWidget(mSkillPoints, 0, 1);
    points->addWidget(Caption(GroupBox1, "TextLabel6", "Feat Points:"), 1, 0);
    mFeatPoints = RKBaseNumber(GroupBox1, "mFeatPoints");
    points->addWidget(mFeatPoints, 1, 1);
    points->addWidget(Caption(GroupBox1, "TextLabel5", "Language Points:"), 2, 0);
    mLanguagePoints = RKBaseNumber(GroupBox1, "mLanguagePoints");
    points->addWidget(mLanguagePoints, 2, 1);

    GroupBox2 = new QGroupBox(RKBaseTr("Number of Rolls"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* rolls = new QGridLayout(GroupBox2);
    rolls->addWidget(Caption(GroupBox2, "TextLabel2", "Ability Scores:"), 0, 0);
    mNumRolls = RKBaseNumber(GroupBox2, "mNumRolls");
    rolls->addWidget(mNumRolls, 0, 1);
    rolls->addWidget(Caption(GroupBox2, "TextLabel3", "Hit Points:"), 1, 0);
    mNumHPRolls = RKBaseNumber(GroupBox2, "mNumHPRolls");
    rolls->addWidget(mNumHPRolls, 1, 1);
    rolls->addWidget(Caption(GroupBox2, "TextLabel3_2", "HP Adjust:"), 2, 0);
    mHPAdjustment = RKBaseNumber(GroupBox2, "mHPAdjustment");
    rolls->addWidget(mHPAdjustment, 2, 1);

    // The page is a two-row grid: adjustments top left, a column of totals, points and rolls top
    // right with a stretch pushing them up, and the lists spanning the whole bottom row.
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharRKFrameBaseLayout"));
    auto* right = new QVBoxLayout;
    right->addWidget(frame);
    right->addWidget(GroupBox1);
    right->addWidget(GroupBox2);
    right->addStretch(1);
    layout->addWidget(GroupBox3, 0, 0);
    layout->addLayout(right, 0, 1);
    auto* lists = new QGridLayout;
    lists->addWidget(mSpellsLabel, 0, 0);
    // The spell list spans rows 1 to 3 of the left column, as tall as both limit lists with the
    // prepared caption between them.
    lists->addWidget(mSpellList, 1, 0, 3, 1);
    lists->addWidget(mCanKnowLabel, 0, 1);
    lists->addWidget(mCanKnow, 1, 1);
    lists->addWidget(mPreparedLabel, 2, 1);
    lists->addWidget(mPrepared, 3, 1);
    // The spell list and the limit lists share the width 3 to 2, and the list row takes all extra
    // height.
    lists->setColumnStretch(0, 3);
    lists->setColumnStretch(1, 2);
    layout->addLayout(lists, 1, 0, 1, 2);
    layout->setRowStretch(1, 1);
}
