/*
 * Builds the widgets and layouts of the purchase form and sets their captions. The constructor
 * creates each child with an object name and groups the Add, Remove and Clear All buttons under
 * one QButtonGroup keyed by the formparts action ids. It places the filters, the source list and
 * New on the left, the action buttons in the middle and the target list on the right, with the
 * money and weight panels below. It ends by calling languageChange, which sets every visible text
 * through tr, so calling it again redoes all captions. Every widget hangs off the Qt parent chain,
 * so the defaulted destructor leaves their deletion to Qt.
 */
#include "editor/character/CharInvFrameBase.h"
#include "editor/common/FormParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Sets the object name from a Latin-1 C string and returns the same pointer, so creating and
// naming a widget fit in one assignment.
template <class T> T* InvBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Makes one of the four coin amount labels: right aligned, in a sunken panel, and at least 60
// pixels wide so the amounts keep an even width.
QLabel* Amount(QWidget* parent, const char* name)
{
    auto* label = InvBaseNamed(new QLabel(parent), name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(60);
    return label;
}
} // namespace

CharInvFrameBase::CharInvFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharFrame(parent, name, flags)
{
    // With no name given, the class name becomes the object name.
    if (name == nullptr)
        setObjectName(QStringLiteral("CharInvFrameBase"));
    // Sets only a starting size; the layouts built below decide placement.
    resize(640, 420);

    // Every child is parented to this frame or one of its panels, so Qt deletes it with the frame.
    mCombo1 = InvBaseNamed(new QComboBox(this), "mCombo1");
    mCombo2 = InvBaseNamed(new QComboBox(this), "mCombo2");
    mMasterwork = InvBaseNamed(new QCheckBox(this), "mMasterwork");
    mHumanoid = InvBaseNamed(new QCheckBox(this), "mHumanoid");
    mOverrideSize = InvBaseNamed(new QCheckBox(this), "mOverrideSize");
    mProficient = InvBaseNamed(new QCheckBox(this), "mProficient");
    mSize = InvBaseNamed(new QComboBox(this), "mSize");
    mFromList = InvBaseNamed(new QTreeWidget(this), "mFromList");
    // Focus highlights the whole row, not a single cell.
    mFromList->setAllColumnsShowFocus(true);
    mAddItem = InvBaseNamed(new QPushButton(this), "mAddItem");

    mAddButton = InvBaseNamed(new QPushButton(this), "mAddButton");
    mRemoveButton = InvBaseNamed(new QPushButton(this), "mRemoveButton");
    mClearButton = InvBaseNamed(new QPushButton(this), "mClearButton");
    // The group reports a clicked button by the id given to addButton, for example
    // formparts::kActionRemove for mRemoveButton, so one int slot can handle all three actions.
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->addButton(mAddButton, formparts::kActionAdd);
    mActionButtonGroup->addButton(mRemoveButton, formparts::kActionRemove);
    mActionButtonGroup->addButton(mClearButton, formparts::kActionClear);

    mToList = InvBaseNamed(new QTreeWidget(this), "mToList");
    mToList->setAllColumnsShowFocus(true);

    mMoneyFrame = InvBaseNamed(new QFrame(this), "mMoneyFrame");
    mMoneyFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // The money widgets are children of mMoneyFrame, so its own grid places them rather than the
    // outer layout.
    mPPLabel = InvBaseNamed(new QLabel(mMoneyFrame), "mPPLabel");
    mGPLabel = InvBaseNamed(new QLabel(mMoneyFrame), "mGPLabel");
    mSPLabel = InvBaseNamed(new QLabel(mMoneyFrame), "mSPLabel");
    mCPLabel = InvBaseNamed(new QLabel(mMoneyFrame), "mCPLabel");
    mPP = Amount(mMoneyFrame, "mPP");
    mGP = Amount(mMoneyFrame, "mGP");
    mSP = Amount(mMoneyFrame, "mSP");
    mCP = Amount(mMoneyFrame, "mCP");
    mBuyForFree = InvBaseNamed(new QCheckBox(mMoneyFrame), "mBuyForFree");
    mEditButton = InvBaseNamed(new QPushButton(mMoneyFrame), "mEditButton");
    mTreasureButton = InvBaseNamed(new QPushButton(mMoneyFrame), "mTreasureButton");
    auto* money = new QGridLayout(mMoneyFrame);
    QLabel* captions[4] = {mPPLabel, mGPLabel, mSPLabel, mCPLabel};
    QLabel* amounts[4] = {mPP, mGP, mSP, mCP};
    // Caption and amount alternate across row 0: for i = 2 the SP caption lands in column 4 and
    // mSP in column 5, giving eight columns for four coins.
    for (int i = 0; i < 4; ++i) {
        money->addWidget(captions[i], 0, 2 * i);
        money->addWidget(amounts[i], 0, 2 * i + 1);
    }
    // The second row spans the same eight columns: the check box takes columns 0 to 3 and each
    // button takes two columns.
    money->addWidget(mBuyForFree, 1, 0, 1, 4);
    money->addWidget(mEditButton, 1, 4, 1, 2);
    money->addWidget(mTreasureButton, 1, 6, 1, 2);

    mWeightFrame = InvBaseNamed(new QFrame(this), "mWeightFrame");
    mWeightFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    TextLabelWeight = InvBaseNamed(new QLabel(mWeightFrame), "TextLabelWeight");
    mTotalWeight = InvBaseNamed(new QLabel(mWeightFrame), "mTotalWeight");
    TextLabelLoad = InvBaseNamed(new QLabel(mWeightFrame), "TextLabelLoad");
    mLoad = InvBaseNamed(new QLabel(mWeightFrame), "mLoad");
    TextLabelNote = InvBaseNamed(new QLabel(mWeightFrame), "TextLabelNote");
    TextLabelNote->setWordWrap(true);
    // The note spans both rows in column 2, and the stretch on that column gives it the spare
    // width, so the wrapped note grows instead of the figures.
    auto* weight = new QGridLayout(mWeightFrame);
    weight->addWidget(TextLabelWeight, 0, 0);
    weight->addWidget(mTotalWeight, 0, 1);
    weight->addWidget(TextLabelLoad, 1, 0);
    weight->addWidget(mLoad, 1, 1);
    weight->addWidget(TextLabelNote, 0, 2, 2, 1);
    weight->setColumnStretch(2, 1);

    // Created without a parent; adding it to the left column makes that layout its owner.
    auto* filters = new QGridLayout;
    filters->addWidget(mCombo1, 0, 0);
    filters->addWidget(mCombo2, 0, 1);
    filters->addWidget(mMasterwork, 1, 0);
    filters->addWidget(mHumanoid, 1, 1);
    filters->addWidget(mProficient, 1, 1);
    filters->addWidget(mOverrideSize, 2, 0);
    filters->addWidget(mSize, 2, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(filters);
    // Stretch 1 gives the source list the column's spare height.
    left->addWidget(mFromList, 1);
    left->addWidget(mAddItem);

    auto* middle = new QVBoxLayout;
    // Stretches above and below keep the three action buttons centred vertically.
    middle->addStretch();
    middle->addWidget(mAddButton);
    middle->addWidget(mRemoveButton);
    middle->addWidget(mClearButton);
    middle->addStretch();

    auto* lists = new QHBoxLayout;
    // Both lists stretch equally; the button column keeps only its natural width.
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addWidget(mToList, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(mMoneyFrame, 1);
    bottom->addWidget(mWeightFrame, 1);

    // Only the outermost layout is given the frame; the list row takes the spare height and the
    // money and weight row keeps its natural height.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    // Has to come after every widget exists, because languageChange dereferences each member.
    languageChange();
}

CharInvFrameBase::~CharInvFrameBase() = default;

// Sets every caption through tr, so running it again after a language switch redoes all texts.
void CharInvFrameBase::languageChange()
{
    setWindowTitle(tr("QFrameForm"));
    mFromList->setHeaderLabels({tr("Name")});
    mToList->setHeaderLabels({tr("Name")});
    mAddItem->setText(tr("&New"));
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    mClearButton->setText(tr("&Clear All"));
    mEditButton->setText(tr("&Edit"));
    mBuyForFree->setText(tr("B&uy/Sell for Free"));
    mPP->setText(tr("9999999"));
    mGP->setText(tr("9999"));
    mSP->setText(tr("9999"));
    mCP->setText(tr("9999"));
    mPPLabel->setText(tr("PP:"));
    mGPLabel->setText(tr("GP:"));
    mSPLabel->setText(tr("SP:"));
    mCPLabel->setText(tr("CP:"));
    mTreasureButton->setText(tr("&Generate"));
    mMasterwork->setText(tr("&Masterwork"));
    mHumanoid->setText(tr("&Humanoid"));
    mOverrideSize->setText(tr("Overr&ide Size"));
    // Besides the captions, this also unchecks Override Size each time it runs.
    mOverrideSize->setChecked(false);
    mProficient->setText(tr("&Proficient"));
    TextLabelWeight->setText(tr("Total Weight"));
    mTotalWeight->setText(tr("xx lb."));
    TextLabelLoad->setText(tr("Load"));
    mLoad->setText(tr("xxxx"));
    TextLabelNote->setText(tr("\u2022 Check box indicates the item is carried."));
}
