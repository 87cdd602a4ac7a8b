/*
 * Builds the Skills page form: a sortable skill list on the left and a fixed-width side panel on
 * the right, placed side by side in a two-column grid. The side panel holds the point counter, two
 * option boxes, the action buttons and the class-skill counter. The constructor creates every
 * widget, gives each an object name and puts Add, Remove and Max Ranks into one button group under
 * ids from formparts, so a handler can tell them apart by id alone.
 */
#include "editor/character/CharSkillFrameBase.h"
#include "editor/common/FormParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Looks text up under the "CharSkillFrameBase" context, so every caption on this form uses that
// form's translations, whichever widget asks.
QString SkillBaseTr(const char* text) { return QCoreApplication::translate("CharSkillFrameBase", text); }

// Makes a centred label in a sunken panel frame, used for the read-only point and class-skill
// counters; the parent widget owns it.
QLabel* SunkenLabel(const QString& text, QWidget* parent, const char* name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
} // namespace

CharSkillFrameBase::CharSkillFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharSkillFrameBase", flags)
{
    setWindowTitle(SkillBaseTr("QFrameForm"));
    resize(595, 365);
    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setMinimumSize(470, 345);
    mList->setAllColumnsShowFocus(true);
    mList->setRootIsDecorated(true);
    // The labels follow the Column enum in order, kColSkill at 0 through kColSet at 10, so a
    // column added or moved here must be matched in the enum.
    mList->setHeaderLabels({SkillBaseTr("Skill"), SkillBaseTr("Total"), SkillBaseTr("Type"), SkillBaseTr("Ability"),
                            SkillBaseTr("Untrained"), SkillBaseTr("Ranks"), SkillBaseTr("Mods"), SkillBaseTr("Racial"),
                            SkillBaseTr("Magic"), SkillBaseTr("Misc"), SkillBaseTr("Set")});
    // The list starts sorted ascending by skill name, with the header showing which column sorts
    // it.
    mList->setSortingEnabled(true);
    mList->sortByColumn(0, Qt::AscendingOrder);
    mList->header()->setSortIndicatorShown(true);
    mList->header()->resizeSection(0, 160);

    Frame28 = new QFrame(this);
    Frame28->setObjectName(QStringLiteral("Frame28"));
    Frame28->setFrameShape(QFrame::NoFrame);
    // At least 95 wide: as wide as its captions need in the font in use.
    Frame28->setMinimumSize(95, 355);
    Frame28->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* side = new QVBoxLayout(Frame28);
    side->setContentsMargins(0, 0, 0, 0);
    mPointsLabel = new QLabel(SkillBaseTr("Points"), Frame28);
    mPointsLabel->setObjectName(QStringLiteral("mPointsLabel"));
    mPointsLabel->setAlignment(Qt::AlignCenter);
    mPoints = SunkenLabel(QStringLiteral("0"), Frame28, "mPoints");
    chkAllowNegative = new QCheckBox(SkillBaseTr("Allow &Negative"), Frame28);
    chkAllowNegative->setObjectName(QStringLiteral("chkAllowNegative"));
    side->addWidget(mPointsLabel);
    side->addWidget(mPoints);
    side->addWidget(chkAllowNegative);

    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // Creates a button in the side panel, stores it into the member passed by reference, registers
    // it in the group under its id and stacks it below the widgets added so far.
    const auto addButton = [&](QPushButton*& button, const char* objectName, const char* caption, int id) {
        button = new QPushButton(SkillBaseTr(caption), Frame28);
        button->setObjectName(QLatin1String(objectName));
        mActionButtonGroup->addButton(button, id);
        side->addWidget(button);
    };
    addButton(mAddButton, "mAddButton", "&Add", formparts::kActionAdd);
    addButton(mRemoveButton, "mRemoveButton", "&Remove", formparts::kActionRemove);
    // Max Ranks is registered under formparts::kActionClear, so any id-based handler sees the
    // max-ranks action under that value.
    addButton(mMaxRanksButton, "mMaxRanksButton", "&Max Ranks", formparts::kActionClear);
    // The "Enforce Max" box starts checked.
    chkAllowOverMax = new QCheckBox(SkillBaseTr("&Enforce Max"), Frame28);
    chkAllowOverMax->setObjectName(QStringLiteral("chkAllowOverMax"));
    chkAllowOverMax->setChecked(true);
    side->addWidget(chkAllowOverMax);
    side->addSpacing(12);
    mPickClassSkillsButton = new QPushButton(SkillBaseTr("&Pick Class Skills"), Frame28);
    mPickClassSkillsButton->setObjectName(QStringLiteral("mPickClassSkillsButton"));
    side->addWidget(mPickClassSkillsButton);
    mNumClassSkills = SunkenLabel(QStringLiteral("99"), Frame28, "mNumClassSkills");
    side->addWidget(mNumClassSkills);
    side->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharSkillFrameBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(mList, 0, 0);
    layout->addWidget(Frame28, 0, 1);
    // The tab order runs list, Add, Remove, Pick Class Skills, then Max Ranks, which is not the
    // panel's top-to-bottom order, where Max Ranks sits above Pick Class Skills.
    setTabOrder(mList, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mPickClassSkillsButton);
    setTabOrder(mPickClassSkillsButton, mMaxRanksButton);
}
