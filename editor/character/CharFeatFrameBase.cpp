/*
 * Builds the feats form: the offered feats with the prerequisite checkbox beneath them on the
 * left, a middle frame with the points, the class bonus points and the action buttons, and the
 * chosen feats on the right. Every action button except Requirements joins one button group under
 * ids from formparts and FeatFrame, so the page handles them through a single slot. All texts are
 * translated once, at construction, under the CharFeatFrameBase context.
 */
#include "editor/character/CharFeatFrameBase.h"
#include "editor/common/FeatFrame.h"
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
// Translates under the fixed CharFeatFrameBase context, because the free helpers and lambdas here
// have no tr of their own.
QString FeatBaseTr(const char* text) { return QCoreApplication::translate("CharFeatFrameBase", text); }

// Each list sorts by its first column in ascending order, with the sort indicator shown, and any
// header can re-sort it.
QTreeWidget* MakeList(QWidget* parent, const char* name, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setHeaderLabels(columns);
    list->setAllColumnsShowFocus(true);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->header()->setSortIndicatorShown(true);
    return list;
}
} // namespace

CharFeatFrameBase::CharFeatFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharFeatFrameBase", flags)
{
    setWindowTitle(FeatBaseTr("QFrameForm"));
    resize(600, 380);
    mFromList = MakeList(this, "mFromList", {FeatBaseTr("Feat"), FeatBaseTr("Type"), FeatBaseTr("Set")});
    // The offered list draws expand decorations; the chosen list is flat.
    mFromList->setRootIsDecorated(true);
    mToList = MakeList(this, "mToList", {FeatBaseTr("Feat"), FeatBaseTr("Type")});
    mToList->setRootIsDecorated(false);
    mEnforcePrereq = new QCheckBox(FeatBaseTr("Feat &Prerequisites Enabled"), this);
    mEnforcePrereq->setObjectName(QStringLiteral("mEnforcePrereq"));
    // Starts enforced; SetCharacter checks it again on every full rebuild.
    mEnforcePrereq->setChecked(true);

    Frame33 = new QFrame(this);
    Frame33->setObjectName(QStringLiteral("Frame33"));
    auto* middle = new QVBoxLayout(Frame33);
    TextLabel1 = new QLabel(FeatBaseTr("Points"), Frame33);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    mPoints = new QLabel(Frame33);
    mPoints->setObjectName(QStringLiteral("mPoints"));
    mClassLabel = new QLabel(FeatBaseTr("Class Name"), Frame33);
    mClassLabel->setObjectName(QStringLiteral("mClassLabel"));
    mBonusPointsLabel = new QLabel(FeatBaseTr("Bonus Points"), Frame33);
    mBonusPointsLabel->setObjectName(QStringLiteral("mBonusPointsLabel"));
    mBonusPoints = new QLabel(Frame33);
    mBonusPoints->setObjectName(QStringLiteral("mBonusPoints"));
    chkAllowNegative = new QCheckBox(FeatBaseTr("Allow &Negative"), Frame33);
    chkAllowNegative->setObjectName(QStringLiteral("chkAllowNegative"));
    for (QLabel* label : {TextLabel1, mPoints, mClassLabel, mBonusPointsLabel, mBonusPoints})
        label->setAlignment(Qt::AlignCenter);
    // The bonus points show only while a class has some: hidden, they keep their room, so the
    // buttons below stay where the user found them.
    for (QLabel* label : {mClassLabel, mBonusPointsLabel, mBonusPoints}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    middle->addWidget(TextLabel1);
    middle->addWidget(mPoints);
    middle->addWidget(mClassLabel);
    middle->addWidget(mBonusPointsLabel);
    middle->addWidget(mBonusPoints);
    middle->addWidget(chkAllowNegative);

    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // Creates, names and registers each button under its id and appends it to the middle column,
    // so the order of the calls below is the order of the buttons on screen.
    const auto addButton = [&](QPushButton*& button, const char* objectName, const char* caption, int id) {
        button = new QPushButton(FeatBaseTr(caption), Frame33);
        button->setObjectName(QLatin1String(objectName));
        mActionButtonGroup->addButton(button, id);
        middle->addWidget(button);
    };
    addButton(mAddButton, "mAddButton", "&Add", formparts::kActionAdd);
    addButton(mRemoveButton, "mRemoveButton", "&Remove", formparts::kActionRemove);
    addButton(mAddBonusButton, "mAddBonusButton", "Add &Bonus", FeatFrame::kActionAddBonus);
    // Requirements stays outside the button group and triggers no action id; it has its own
    // clicked connection.
    mRequirementButton = new QPushButton(FeatBaseTr("Re&quirements"), Frame33);
    mRequirementButton->setObjectName(QStringLiteral("mRequirementButton"));
    middle->addWidget(mRequirementButton);
    // The epic buttons, shown beyond the 20th level only, come last: shown or not, they move
    // no other button.
    addButton(mAddEpicButton, "mAddEpicButton", "Add &Epic", FeatFrame::kActionAddEpic);
    addButton(mAddEpicBonusButton, "mAddEpicBonusButton", "Ep&ic Bonus", FeatFrame::kActionAddEpicBonus);
    middle->addStretch(1);

    // The offered list (column 0) and the chosen list (column 2) share the spare width in the
    // ratio 3 to 2, while the middle frame keeps its natural width; 250 extra pixels give 150 and
    // 100.
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharFeatFrameBaseLayout"));
    layout->addWidget(mFromList, 0, 0);
    layout->addWidget(mEnforcePrereq, 1, 0);
    layout->addWidget(Frame33, 0, 1);
    layout->addWidget(mToList, 0, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(2, 2);
}
