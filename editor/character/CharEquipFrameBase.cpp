/*
 * Builds the equip page's widgets and sets them out in three columns: the owned-item filters and
 * list on the left, the action, group and order controls in the middle, and the equipped list on
 * the right. The Equip, Unequip and Equip in New Group buttons share one button group under the
 * common action ids, so a subclass can handle all three through one slot keyed by id. Captions are
 * not set where the widgets are made but in languageChange, which the constructor calls once every
 * widget exists.
 */
#include "editor/character/CharEquipFrameBase.h"
#include "editor/common/FormParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Names the widget and hands the same pointer back, so each member is created, named and stored in
// a single statement.
template <class T> T* EquipBaseNamed(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

CharEquipFrameBase::CharEquipFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharFrame(parent, name, flags)
{
    // Only a frame built without a name falls back to the class name as its object name.
    if (name == nullptr)
        setObjectName(QStringLiteral("CharEquipFrameBase"));
    resize(640, 420);

    mCombo1 = EquipBaseNamed(new QComboBox(this), "mCombo1");
    mCombo2 = EquipBaseNamed(new QComboBox(this), "mCombo2");
    mHands = EquipBaseNamed(new QComboBox(this), "mHands");
    mFromList = EquipBaseNamed(new QTreeWidget(this), "mFromList");
    mToList = EquipBaseNamed(new QTreeWidget(this), "mToList");

    mAddButton = EquipBaseNamed(new QPushButton(this), "mAddButton");
    mRemoveButton = EquipBaseNamed(new QPushButton(this), "mRemoveButton");
    // The button captioned "Equip in New Group" is registered under the clear action id, so a
    // handler must read that id as equipping in a new group.
    mAddButton_2 = EquipBaseNamed(new QPushButton(this), "mAddButton_2");
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->addButton(mAddButton, formparts::kActionAdd);
    mActionButtonGroup->addButton(mRemoveButton, formparts::kActionRemove);
    mActionButtonGroup->addButton(mAddButton_2, formparts::kActionClear);
    mGroupLabel = EquipBaseNamed(new QLabel(this), "mGroupLabel");
    mGroup = EquipBaseNamed(new QSpinBox(this), "mGroup");
    mUpGroup = EquipBaseNamed(new QToolButton(this), "mUpGroup");
    mDownGroup = EquipBaseNamed(new QToolButton(this), "mDownGroup");
    mUseAsMonk = EquipBaseNamed(new QCheckBox(this), "mUseAsMonk");
    mDetailsButton = EquipBaseNamed(new QPushButton(this), "mDetailsButton");

    // The filters on two rows, so that the list of what is equipped has the room its columns
    // need beside them; the weapon filters, shown for weapons only, keep their room when hidden
    // and the list below stays in its place.
    auto* filters = new QGridLayout;
    filters->addWidget(mCombo1, 0, 0);
    filters->addWidget(mCombo2, 0, 1);
    filters->addWidget(mHands, 1, 0);
    for (QWidget* weaponsOnly : {static_cast<QWidget*>(mCombo2), static_cast<QWidget*>(mHands)}) {
        QSizePolicy policy = weaponsOnly->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        weaponsOnly->setSizePolicy(policy);
    }
    auto* left = new QVBoxLayout;
    left->addLayout(filters);
    left->addWidget(mFromList, 1);

    auto* group = new QHBoxLayout;
    group->addWidget(mGroupLabel);
    group->addWidget(mGroup);
    auto* moves = new QHBoxLayout;
    moves->addWidget(mUpGroup);
    moves->addWidget(mDownGroup);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(mAddButton);
    middle->addLayout(group);
    middle->addWidget(mAddButton_2);
    middle->addWidget(mRemoveButton);
    middle->addLayout(moves);
    middle->addWidget(mUseAsMonk);
    middle->addWidget(mDetailsButton);
    middle->addStretch();

    // Spare width goes to the two lists in the ratio 2 to 3, while the middle column keeps its
    // natural width; for example, 500 extra pixels give 200 to the owned list and 300 to the
    // equipped list.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left, 2);
    layout->addLayout(middle);
    layout->addWidget(mToList, 3);

    // Called last because it sets text on every button and label, so all of them must already
    // exist.
    languageChange();
}

CharEquipFrameBase::~CharEquipFrameBase() = default;

void CharEquipFrameBase::languageChange()
{
    setWindowTitle(tr("QFrameForm"));
    mAddButton->setText(tr("&Equip"));
    mRemoveButton->setText(tr("&Unequip"));
    mAddButton_2->setText(tr("Equip in &New Group"));
    mGroupLabel->setText(tr("Group:"));
    mUpGroup->setText(tr("Move U&p"));
    mDownGroup->setText(tr("Move Do&wn"));
    mUseAsMonk->setText(tr("&As Monk"));
    mDetailsButton->setText(tr("&Details"));
}
