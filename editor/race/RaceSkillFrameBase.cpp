/*
 * Builds the skills page's widgets and gives them no behaviour. A three-column list of skills to
 * choose from and a two-column list of chosen skills sit side by side, with Add, Remove and Clear
 * All between them. Below them is a grid with the key-ability combo, the racial-bonus box and the
 * skill-point boxes and labels. Each widget's object name matches its member. The three buttons
 * share one group, which reports ids 0, 1 and 2 on a click.
 */
#include "editor/race/RaceSkillFrameBase.h"

#include "editor/common/ContentColumns.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Every string is translated under the RaceSkillFrameBase context, no matter which code calls this
// helper.
QString SkillBaseTr(const char* text) { return QCoreApplication::translate("RaceSkillFrameBase", text); }

QPushButton* SkillBaseButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// All spin boxes on this page share the range 0 to 99, and QSpinBox clamps any value set outside
// it.
QSpinBox* SkillBaseSpin(QWidget* parent, const char* name)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 99);
    return box;
}

// Sorting by the first column starts at once, so rows show in name order whatever order they are
// added in.
QTreeWidget* SkillBaseList(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setHeaderLabels(columns);
    view->setAllColumnsShowFocus(true);
    view->setSortingEnabled(true);
    view->sortByColumn(0, Qt::AscendingOrder);
    return view;
}
} // namespace

RaceSkillFrameBase::RaceSkillFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    // The frame names itself only when no name is passed in.
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceSkillFrameBase"));
    resize(595, 365);

    mFromList = SkillBaseList(this, "mFromList", {SkillBaseTr("Skill"), SkillBaseTr("Mod"), SkillBaseTr("Untrained")});
    mToList = SkillBaseList(this, "mToList", {SkillBaseTr("Skill"), SkillBaseTr("Bonus")});
    // Chosen skills are shown flat, without the branch decorations that the choose-from list
    // keeps.
    mToList->setRootIsDecorated(false);
    mAddButton = SkillBaseButton(this, "mAddButton", SkillBaseTr("&Add"));
    mRemoveButton = SkillBaseButton(this, "mRemoveButton", SkillBaseTr("&Remove"));
    mClearButton = SkillBaseButton(this, "mClearButton", SkillBaseTr("&Clear All"));
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // These are the ids that QButtonGroup::idClicked reports: 0 is Add, 1 is Remove and 2 is Clear
    // All.
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearButton, 2);
    auto* buttons = new QVBoxLayout;
    // A stretch on each side keeps the three buttons together and centred vertically between the
    // lists.
    buttons->addStretch();
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    buttons->addWidget(mClearButton);
    buttons->addStretch();
    // The skills to choose from have three columns to the chosen ones' two: the wider list is
    // theirs, each column as wide as its texts and the names the room left.
    ContentColumns::NamesFirst(mFromList);
    ContentColumns::NamesFirst(mToList);
    auto* lists = new QHBoxLayout;
    // Stretch factors 3 and 2 split spare width 3:2, so 500 spare pixels give about 300 to the
    // choose-from list and 200 to the chosen list.
    lists->addWidget(mFromList, 3);
    lists->addLayout(buttons);
    lists->addWidget(mToList, 2);

    mRacialBonus = SkillBaseSpin(this, "mRacialBonus");
    mAttributeLabel = new QLabel(SkillBaseTr("Attribute:"), this);
    mAttributeLabel->setObjectName(QStringLiteral("mAttributeLabel"));
    // The ability label and combo start disabled, and nothing in this constructor enables them.
    mAttributeLabel->setEnabled(false);
    mSkillAbility = new QComboBox(this);
    mSkillAbility->setObjectName(QStringLiteral("mSkillAbility"));
    mSkillAbility->setEnabled(false);
    mBaseSkillPointsLabel = new QLabel(this);
    mBaseSkillPointsLabel->setObjectName(QStringLiteral("mBaseSkillPointsLabel"));
    mBaseSkillPoints = SkillBaseSpin(this, "mBaseSkillPoints");
    // The base-points spin box is built and laid out but hidden, which leaves only the label
    // beside it visible in that cell.
    mBaseSkillPoints->hide();
    mBonusSkillPointsLabel = new QLabel(this);
    mBonusSkillPointsLabel->setObjectName(QStringLiteral("mBonusSkillPointsLabel"));
    mExtraSkillsFirst = SkillBaseSpin(this, "mExtraSkillsFirst");
    mExtraSkillsPer = SkillBaseSpin(this, "mExtraSkillsPer");

    // The grid has four columns: the ability and the base and bonus points with their labels on
    // the left, and the racial bonus and extra points with their labels on the right.
    auto* values = new QGridLayout;
    values->addWidget(mAttributeLabel, 0, 0);
    values->addWidget(mSkillAbility, 0, 1);
    values->addWidget(new QLabel(SkillBaseTr("Racial Bonus:"), this), 0, 2);
    values->addWidget(mRacialBonus, 0, 3);
    values->addWidget(new QLabel(SkillBaseTr("Base Skill Points:"), this), 1, 0);
    auto* base = new QHBoxLayout;
    base->addWidget(mBaseSkillPointsLabel);
    base->addWidget(mBaseSkillPoints);
    values->addLayout(base, 1, 1);
    values->addWidget(new QLabel(SkillBaseTr("Extra Skill Points\nat 1st Level"), this), 1, 2);
    values->addWidget(mExtraSkillsFirst, 1, 3);
    values->addWidget(new QLabel(SkillBaseTr("Bonus Skill Points:"), this), 2, 0);
    values->addWidget(mBonusSkillPointsLabel, 2, 1);
    values->addWidget(new QLabel(SkillBaseTr("Extra Skill Points\nPer Level"), this), 2, 2);
    values->addWidget(mExtraSkillsPer, 2, 3);

    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives all extra height to the lists, while the values grid and the note keep their
    // size hints.
    layout->addLayout(lists, 1);
    layout->addLayout(values);
    layout->addWidget(new QLabel(SkillBaseTr("All skills added are considered class skills."), this));
}
