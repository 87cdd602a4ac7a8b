/*
 * Builds the form of the Languages page: two sorted single-column lists with a side column between
 * them that holds the points display, Allow Negative and four action buttons. Each button joins
 * mActionButtonGroup with its action id, so one idClicked signal reports which button was pressed.
 * Texts are translated once, in the constructor, under the CharLangFrameBase context.
 */
#include "editor/character/CharLangFrameBase.h"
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
// Uses a fixed context, so the strings translate the same whichever class calls this.
QString LangBaseTr(const char* text) { return QCoreApplication::translate("CharLangFrameBase", text); }

// Makes a flat list sorted ascending on column 0; the root is not decorated because the rows have
// no children.
QTreeWidget* LangBaseMakeList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels({LangBaseTr("Language")});
    list->setRootIsDecorated(false);
    list->setMinimumSize(215, 345);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}
} // namespace

CharLangFrameBase::CharLangFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharLangFrameBase", flags)
{
    setWindowTitle(LangBaseTr("QFrameForm"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    resize(595, 365);
    mFromList = LangBaseMakeList(this, "mFromList");
    mToList = LangBaseMakeList(this, "mToList");
    mToList->setFrameShadow(QFrame::Sunken);

    Frame38 = new QFrame(this);
    Frame38->setObjectName(QStringLiteral("Frame38"));
    Frame38->setFrameShape(QFrame::NoFrame);
    Frame38->setMinimumSize(95, 345);
    auto* side = new QVBoxLayout(Frame38);
    TextLabel1 = new QLabel(LangBaseTr("Points + Skill Points"), Frame38);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    TextLabel1->setWordWrap(true);
    // Starts at "0" until the page writes the real points.
    mPoints = new QLabel(QStringLiteral("0"), Frame38);
    mPoints->setObjectName(QStringLiteral("mPoints"));
    mPoints->setFrameShape(QFrame::Panel);
    mPoints->setFrameShadow(QFrame::Sunken);
    mPoints->setAlignment(Qt::AlignCenter);
    chkAllowNegative = new QCheckBox(LangBaseTr("Allow &Negative"), Frame38);
    chkAllowNegative->setObjectName(QStringLiteral("chkAllowNegative"));
    side->addWidget(TextLabel1);
    side->addWidget(mPoints);
    side->addWidget(chkAllowNegative);

    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // Takes the member pointer by reference so it assigns the field, adds the button to the group
    // with its id, and stacks it in the side column in call order.
    const auto addButton = [&](QPushButton*& button, const char* objectName, const char* caption, int id) {
        button = new QPushButton(LangBaseTr(caption), Frame38);
        button->setObjectName(QLatin1String(objectName));
        mActionButtonGroup->addButton(button, id);
        side->addWidget(button);
    };
    addButton(mAddButton, "mAddButton", "&Add", formparts::kActionAdd);
    addButton(mAddSkillButton, "mAddSkillButton", "Add From &Skill", kActionAddFromSkill);
    addButton(mRemoveButton, "mRemoveButton", "&Remove", formparts::kActionRemove);
    addButton(mClearButton, "mClearButton", "&Clear All", formparts::kActionClear);
    // Pushes the side widgets to the top.
    side->addStretch(1);

    // Three columns: source list, side column, known list.
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharLangFrameBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    layout->addWidget(mFromList, 0, 0);
    layout->addWidget(Frame38, 0, 1);
    layout->addWidget(mToList, 0, 2);
    // Tab runs from the source list through Add, Remove and Clear All in that order.
    setTabOrder(mFromList, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mClearButton);
}
