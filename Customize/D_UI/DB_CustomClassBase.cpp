/*
 * Builds the whole class page form in code: a class list over a row of record buttons, and a tab
 * widget whose five tabs hold the class's fields. Each widget is kept in a public member declared
 * in the header, so the derived page can fill, read and connect them. The constructor only creates
 * and lays out widgets. It connects no signals and loads no data, so the combos left empty here
 * (hit die, gold die, type, requirement type and data, spell type and ability) stay empty until
 * other code fills them. The New and Remove buttons, both requirement data combos, the bonus feat
 * buttons, the alignment group and the spell frame all start disabled.
 */
#include "Customize/D_UI/DB_CustomClassBase.h"

#include "Customize/D_UI/DB_Records.h"
#include "Customize/D_UI/FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace formwidgets;

namespace {

// Sets the range before the value, so the start value is checked against the given bounds rather
// than QSpinBox's default range of 0 to 99. For example, mMaxLevel gets the range 1 to 20 and then
// the value 20.
QSpinBox* ClassBaseSpin(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* spin = Named(new QSpinBox(parent), name);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// Only creates the captioned checkbox inside the given parent. Where it sits in the 3x3 grid is
// decided later, by the order array in the constructor.
QCheckBox* Alignment(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QCheckBox(caption, parent), name);
}

} // namespace

// A null name falls back to "DB_CustomClassBase", so the frame always gets a name.
DB_CustomClassBase::DB_CustomClassBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_Frame(parent, name != nullptr ? name : "DB_CustomClassBase", flags)
{
    setWindowTitle(tr("QFrameForm"));
    resize(530, 530);

    mList = Named(new QTreeWidget(this), "mList");
    // The class list has four columns: Name, Set, Type and Text.
    DB_Records::SetupListView(mList, {tr("Name"), tr("Set"), tr("Type"), tr("Text")});

    mNewButton = Named(new QPushButton(tr("&New"), this), "mNewButton");
    // New and Remove start disabled, and nothing in this constructor enables them.
    mNewButton->setEnabled(false);
    mDeleteButton = Named(new QPushButton(tr("&Remove"), this), "mDeleteButton");
    mDeleteButton->setEnabled(false);
    mAcceptButton = Named(new QPushButton(tr("&Accept"), this), "mAcceptButton");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mNewButton);
    buttons->addWidget(mDeleteButton);
    buttons->addStretch();
    buttons->addWidget(mAcceptButton);

    // The order of the addTab calls below fixes the tab order: General, Requirements, Bonus Feats,
    // Restrictions, Misc.
    mDataFrame = Named(new QTabWidget(this), "mDataFrame");

    // General
    tab = Named(new QWidget(mDataFrame), "tab");
    mAttackProgression = Named(new QComboBox(tab), "mAttackProgression");
    // The order of the items fixes each one's index: Poor is 0, Medium 1 and Good 2.
    mAttackProgression->addItems({tr("Poor"), tr("Medium"), tr("Good")});
    mHitDieSize = Named(new QComboBox(tab), "mHitDieSize");
    // The normal maximum level runs from 1 to 20 and starts at 20. The epic maximum runs from 1 to
    // 99 and also starts at 20.
    mMaxLevel = ClassBaseSpin(tab, "mMaxLevel", 1, 20, 20);
    mMaxEpicLevel = ClassBaseSpin(tab, "mMaxEpicLevel", 1, 99, 20);
    // The starting gold is built as count d size x multiplier. The count and the multiplier each
    // run from 0 to 99 and start at 0.
    mGoldDieCount = ClassBaseSpin(tab, "mGoldDieCount", 0, 99, 0);
    mGoldDieSize = Named(new QComboBox(tab), "mGoldDieSize");
    mGoldDieMult = ClassBaseSpin(tab, "mGoldDieMult", 0, 99, 0);
    mStartAge = Named(new QComboBox(tab), "mStartAge");
    // The indices are None 0, Young 1, Average 2 and Old 3.
    mStartAge->addItems({tr("None"), tr("Young"), tr("Average"), tr("Old")});
    mName = Named(new QLineEdit(tab), "mName");
    mType = Named(new QComboBox(tab), "mType");
    mFortSave = Named(new QCheckBox(tr("Good &Fortitude Saves"), tab), "mFortSave");
    mRefSave = Named(new QCheckBox(tr("Good Refle&x Saves"), tab), "mRefSave");
    mWillSave = Named(new QCheckBox(tr("Good &Will Saves"), tab), "mWillSave");
    mText = Named(new QTextEdit(tab), "mText");
    // With rich text refused, pasted or dropped content goes in as plain text only.
    mText->setAcceptRichText(false);
    {
        // The grid has six columns. Labels sit in column 0 and wide fields span columns 1 to 5.
        // Paired fields split the row: the first field spans columns 1 and 2, the second label
        // sits in column 3, and the second field spans columns 4 and 5.
        auto* grid = new QGridLayout(tab);
        grid->addWidget(new QLabel(tr("Name:"), tab), 0, 0);
        grid->addWidget(mName, 0, 1, 1, 5);
        grid->addWidget(new QLabel(tr("Type:"), tab), 1, 0);
        grid->addWidget(mType, 1, 1, 1, 2);
        grid->addWidget(new QLabel(tr("Attack:"), tab), 2, 0);
        grid->addWidget(mAttackProgression, 2, 1, 1, 2);
        grid->addWidget(new QLabel(tr("Hit Die:"), tab), 2, 3);
        grid->addWidget(mHitDieSize, 2, 4, 1, 2);
        grid->addWidget(new QLabel(tr("Max Level:"), tab), 3, 0);
        grid->addWidget(mMaxLevel, 3, 1, 1, 2);
        grid->addWidget(new QLabel(tr("Max Epic:"), tab), 3, 3);
        grid->addWidget(mMaxEpicLevel, 3, 4, 1, 2);
        grid->addWidget(new QLabel(tr("Starting Gold:"), tab), 4, 0);
        auto* gold = new QHBoxLayout;
        gold->addWidget(mGoldDieCount);
        gold->addWidget(new QLabel(tr("d"), tab));
        gold->addWidget(mGoldDieSize);
        gold->addWidget(new QLabel(tr("x"), tab));
        gold->addWidget(mGoldDieMult);
        gold->addStretch();
        // The gold controls read left to right as "count d size x mult". The stretch keeps them
        // packed to the left.
        grid->addLayout(gold, 4, 1, 1, 5);
        grid->addWidget(new QLabel(tr("Starting Age:"), tab), 5, 0);
        grid->addWidget(mStartAge, 5, 1, 1, 2);
        auto* saves = new QHBoxLayout;
        saves->addWidget(mFortSave);
        saves->addWidget(mRefSave);
        saves->addWidget(mWillSave);
        saves->addStretch();
        grid->addLayout(saves, 6, 0, 1, 6);
        auto* textLabel = new QLabel(tr("Text:"), tab);
        textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(textLabel, 7, 0);
        grid->addWidget(mText, 7, 1, 1, 5);
        // Only row 7 stretches, so any extra height goes to the text box.
        grid->setRowStretch(7, 1);
    }
    mDataFrame->addTab(tab, tr("General"));

    // Requirements
    tab_2 = Named(new QWidget(mDataFrame), "tab_2");
    mReqList = Named(new QTreeWidget(tab_2), "mReqList");
    // The requirement list has two columns, Type and Data; the first is fixed at 200 pixels.
    mReqList->setColumnCount(2);
    mReqList->setHeaderLabels({tr("Type"), tr("Data")});
    mReqList->setRootIsDecorated(false);
    mReqList->setAllColumnsShowFocus(true);
    mReqList->setColumnWidth(0, 200);
    TextLabel10 = Named(new QLabel(tr("Type:"), tab_2), "TextLabel10");
    mReqType = Named(new QComboBox(tab_2), "mReqType");
    mDataLabel = Named(new QLabel(tr("Data:"), tab_2), "mDataLabel");
    mReqDataCombo = Named(new QComboBox(tab_2), "mReqDataCombo");
    // Both data combos start disabled while the data spin box starts enabled.
    mReqDataCombo->setEnabled(false);
    mReqDataCombo2 = Named(new QComboBox(tab_2), "mReqDataCombo2");
    mReqDataCombo2->setEnabled(false);
    mReqDataSpin = ClassBaseSpin(tab_2, "mReqDataSpin", 0, 99, 0);
    mReqAddButton = Named(new QPushButton(tr("A&dd"), tab_2), "mReqAddButton");
    mReqDeleteButton = Named(new QPushButton(tr("R&emove"), tab_2), "mReqDeleteButton");
    {
        auto* grid = new QGridLayout(tab_2);
        // The list spans all four columns of row 0, and that row takes all the stretch. The second
        // data combo sits below the first one, in row 3.
        grid->addWidget(mReqList, 0, 0, 1, 4);
        grid->addWidget(TextLabel10, 1, 0);
        grid->addWidget(mReqType, 1, 1, 1, 2);
        grid->addWidget(mReqAddButton, 1, 3);
        grid->addWidget(mDataLabel, 2, 0);
        grid->addWidget(mReqDataCombo, 2, 1);
        grid->addWidget(mReqDataSpin, 2, 2);
        grid->addWidget(mReqDeleteButton, 2, 3);
        grid->addWidget(mReqDataCombo2, 3, 1);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(0, 1);
    }
    mDataFrame->addTab(tab_2, tr("Requirements"));

    // Bonus Feats
    tab_3 = Named(new QWidget(mDataFrame), "tab_3");
    mFromBonusFeatList = Named(new QTreeWidget(tab_3), "mFromBonusFeatList");
    mToBonusFeatList = Named(new QTreeWidget(tab_3), "mToBonusFeatList");
    // Both feat lists get the same single-column setup. ExtendedSelection lets the user pick
    // several items at once with Shift or Ctrl.
    for (QTreeWidget* view : {mFromBonusFeatList, mToBonusFeatList}) {
        view->setColumnCount(1);
        view->setHeaderLabels({tr("Name")});
        view->setRootIsDecorated(false);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    mBonusFeatAdd = Named(new QPushButton(tr("A&dd"), tab_3), "mBonusFeatAdd");
    // The Add and Remove feat buttons start disabled.
    mBonusFeatAdd->setEnabled(false);
    mBonusFeatRemove = Named(new QPushButton(tr("R&emove"), tab_3), "mBonusFeatRemove");
    mBonusFeatRemove->setEnabled(false);
    {
        // The source list goes on the left and the target list on the right. Both have stretch
        // factor 1, so they share the width equally. The two buttons are centred vertically
        // between them by the stretches above and below.
        auto* row = new QHBoxLayout(tab_3);
        row->addWidget(mFromBonusFeatList, 1);
        auto* middle = new QVBoxLayout;
        middle->addStretch();
        middle->addWidget(mBonusFeatAdd);
        middle->addWidget(mBonusFeatRemove);
        middle->addStretch();
        row->addLayout(middle);
        row->addWidget(mToBonusFeatList, 1);
    }
    mDataFrame->addTab(tab_3, tr("Bonus Feats"));

    // Restrictions
    tab_4 = Named(new QWidget(mDataFrame), "tab_4");
    ButtonGroup1 = Named(new QGroupBox(tr("Allowed Alignments"), tab_4), "ButtonGroup1");
    // Disabling the group box also disables all nine alignment checkboxes inside it.
    ButtonGroup1->setEnabled(false);
    mAlignment9 = Alignment(ButtonGroup1, "mAlignment9", tr("&Lawful Good"));
    mAlignment12 = Alignment(ButtonGroup1, "mAlignment12", tr("Neutral &Good"));
    mAlignment10 = Alignment(ButtonGroup1, "mAlignment10", tr("&Chaotic Good"));
    mAlignment5 = Alignment(ButtonGroup1, "mAlignment5", tr("La&wful Neutral"));
    mAlignment4 = Alignment(ButtonGroup1, "mAlignment4", tr("Ne&utral"));
    mAlignment6 = Alignment(ButtonGroup1, "mAlignment6", tr("C&haotic Neutral"));
    mAlignment17 = Alignment(ButtonGroup1, "mAlignment17", tr("Lawful &Evil"));
    mAlignment20 = Alignment(ButtonGroup1, "mAlignment20", tr("Neutral Ev&il"));
    mAlignment18 = Alignment(ButtonGroup1, "mAlignment18", tr("Chaotic E&vil"));
    {
        auto* grid = new QGridLayout(ButtonGroup1);
        // By caption, the rows are Good, Neutral and Evil, and the columns are Lawful, Neutral and
        // Chaotic. The member name suffixes do not follow this order.
        const QCheckBox* order[3][3] = {{mAlignment9, mAlignment12, mAlignment10},
                                        {mAlignment5, mAlignment4, mAlignment6},
                                        {mAlignment17, mAlignment20, mAlignment18}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                grid->addWidget(const_cast<QCheckBox*>(order[r][c]), r, c);
        // The trailing stretch keeps the alignment group at the top of the tab.
        auto* layout = new QVBoxLayout(tab_4);
        layout->addWidget(ButtonGroup1);
        layout->addStretch();
    }
    mDataFrame->addTab(tab_4, tr("Restrictions"));

    // Misc.
    tab_5 = Named(new QWidget(mDataFrame), "tab_5");
    // The spell type combo and the skill points spin box sit outside mSpellFrame, so they stay
    // usable while the frame is disabled.
    mSpellType = Named(new QComboBox(tab_5), "mSpellType");
    mSkillPtsPerLevel = ClassBaseSpin(tab_5, "mSkillPtsPerLevel", 0, 99, 0);
    mSpellFrame = Named(new QFrame(tab_5), "mSpellFrame");
    mSpellFrame->setFrameShape(QFrame::StyledPanel);
    // Disabling the frame disables everything inside it: the ability combo, the minimum level, the
    // half caster level option, and the two spell checkboxes with their "..." buttons.
    mSpellFrame->setEnabled(false);
    mSpellAbility = Named(new QComboBox(mSpellFrame), "mSpellAbility");
    mCasterMinLevel = ClassBaseSpin(mSpellFrame, "mCasterMinLevel", 0, 99, 0);
    mSpellMultiplier = Named(new QCheckBox(tr("Divide Caster Level in &Half"), mSpellFrame), "mSpellMultiplier");
    mKnowsSpells = Named(new QCheckBox(tr("&Knows Spells"), mSpellFrame), "mKnowsSpells");
    mKnowsSpellsButton = Named(new QPushButton(tr("..."), mSpellFrame), "mKnowsSpellsButton");
    // Both "..." buttons have a fixed width of 30 pixels.
    mKnowsSpellsButton->setFixedWidth(30);
    mPreparesSpells = Named(new QCheckBox(tr("&Prepares Spells"), mSpellFrame), "mPreparesSpells");
    mPreparesSpellsButton = Named(new QPushButton(tr("..."), mSpellFrame), "mPreparesSpellsButton");
    mPreparesSpellsButton->setFixedWidth(30);
    mClassFeatures = Named(new QPushButton(tr("Fea&tures"), tab_5), "mClassFeatures");
    {
        auto* spells = new QGridLayout(mSpellFrame);
        spells->addWidget(new QLabel(tr("Ability:"), mSpellFrame), 0, 0);
        spells->addWidget(mSpellAbility, 0, 1, 1, 2);
        spells->addWidget(new QLabel(tr("Min. Level:"), mSpellFrame), 1, 0);
        spells->addWidget(mCasterMinLevel, 1, 1);
        spells->addWidget(mSpellMultiplier, 2, 0, 1, 3);
        spells->addWidget(mKnowsSpells, 3, 0, 1, 2);
        spells->addWidget(mKnowsSpellsButton, 3, 2);
        spells->addWidget(mPreparesSpells, 4, 0, 1, 2);
        spells->addWidget(mPreparesSpellsButton, 4, 2);
        spells->setColumnStretch(1, 1);
        auto* grid = new QGridLayout(tab_5);
        grid->addWidget(new QLabel(tr("Spell Type:"), tab_5), 0, 0);
        grid->addWidget(mSpellType, 0, 1);
        grid->addWidget(new QLabel(tr("Skill Pts/Level"), tab_5), 1, 0);
        grid->addWidget(mSkillPtsPerLevel, 1, 1);
        grid->addWidget(mSpellFrame, 2, 0, 1, 2);
        grid->addWidget(mClassFeatures, 3, 0);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(2, 1);
        // Row 4 holds no widget, so stretching it pushes the tab's content to the top.
        grid->setRowStretch(4, 1);
    }
    mDataFrame->addTab(tab_5, tr("Misc."));

    auto* layout = new QVBoxLayout(this);
    // The list and the tabs share the extra height in a 2 to 3 ratio, with the button row between
    // them.
    layout->addWidget(mList, 2);
    layout->addLayout(buttons);
    layout->addWidget(mDataFrame, 3);
}

// Every widget was created with a parent in this page, so Qt's parent-child ownership deletes
// them.
DB_CustomClassBase::~DB_CustomClassBase() = default;
