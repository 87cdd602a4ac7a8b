#include "character/CharEquipFrameBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

CharEquipFrameBase::CharEquipFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("CharEquipFrameBase"));
    resize(640, 420);

    mCombo1 = Named(new QComboBox(this), "mCombo1");
    mCombo2 = Named(new QComboBox(this), "mCombo2");
    mHands = Named(new QComboBox(this), "mHands");
    mFromList = Named(new QTreeWidget(this), "mFromList");
    mToList = Named(new QTreeWidget(this), "mToList");

    mAddButton = Named(new QPushButton(this), "mAddButton");
    mRemoveButton = Named(new QPushButton(this), "mRemoveButton");
    mAddButton_2 = Named(new QPushButton(this), "mAddButton_2");
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mAddButton_2, 2);
    mGroupLabel = Named(new QLabel(this), "mGroupLabel");
    mGroup = Named(new QSpinBox(this), "mGroup");
    mUpGroup = Named(new QToolButton(this), "mUpGroup");
    mDownGroup = Named(new QToolButton(this), "mDownGroup");
    mUseAsMonk = Named(new QCheckBox(this), "mUseAsMonk");
    mDetailsButton = Named(new QPushButton(this), "mDetailsButton");

    auto* filters = new QHBoxLayout;
    filters->addWidget(mCombo1);
    filters->addWidget(mCombo2);
    filters->addWidget(mHands);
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

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(left, 2);
    layout->addLayout(middle);
    layout->addWidget(mToList, 3);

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
    mDownGroup->setText(tr("Move D&own"));
    mUseAsMonk->setText(tr("As Monk"));
    mDetailsButton->setText(tr("&Details"));
}
