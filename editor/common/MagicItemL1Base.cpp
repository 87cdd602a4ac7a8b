/*
 * Lays out the arms and armour form in code and connects its controls to virtual slots. The grid
 * has three areas: the base item list on the left spanning two rows, a frame of material,
 * masterwork, bonus and target controls beside it, and a bottom row with the offered abilities,
 * the action buttons and the chosen abilities. The constructor creates every child first, then
 * calls languageChange to set all visible texts, and only then makes the connections, so the slots
 * see a fully built form.
 */
#include "editor/common/MagicItemL1Base.h"

#include "editor/common/FormParts.h"

#include <QButtonGroup>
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
#include <QtGlobal>

using formparts::Make;

MagicItemL1Base::MagicItemL1Base(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    // A null or empty name falls back to the class name, so the frame always has a usable object
    // name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("MagicItemL1Base"));
    auto* layout = new QGridLayout(this);

    // One flat column of names with no expand decorations; it spans rows 0 and 1 so it runs beside
    // the whole control frame.
    mItemList = Make<QTreeWidget>(this, "mItemList");
    mItemList->setColumnCount(1);
    mItemList->setRootIsDecorated(false);
    mItemList->setAllColumnsShowFocus(true);
    layout->addWidget(mItemList, 0, 0, 2, 1);

    Frame35 = Make<QFrame>(this, "Frame35");
    auto* frame = new QGridLayout(Frame35);
    TextLabel3 = Make<QLabel>(Frame35, "TextLabel3");
    mBaseMaterial = Make<QComboBox>(Frame35, "mBaseMaterial");
    mMasterwork = Make<QCheckBox>(Frame35, "mMasterwork");
    TextLabel1 = Make<QLabel>(Frame35, "TextLabel1");
    mBonus = Make<QSpinBox>(Frame35, "mBonus");
    mEffectiveBonusLabel = Make<QLabel>(Frame35, "mEffectiveBonusLabel");
    mEffectiveBonus = Make<QLabel>(Frame35, "mEffectiveBonus");
    mCheckOverride = Make<QCheckBox>(Frame35, "mCheckOverride");
    // Starts checked, so the rule limits apply until the user unchecks it.
    mCheckOverride->setChecked(true);
    mPickTargetButton = Make<QPushButton>(Frame35, "mPickTargetButton");
    frame->addWidget(TextLabel3, 0, 0);
    frame->addWidget(mBaseMaterial, 0, 1);
    frame->addWidget(mMasterwork, 1, 0, 1, 2);
    frame->addWidget(TextLabel1, 2, 0);
    frame->addWidget(mBonus, 2, 1);
    frame->addWidget(mEffectiveBonusLabel, 3, 0);
    frame->addWidget(mEffectiveBonus, 3, 1);
    frame->addWidget(mCheckOverride, 4, 0, 1, 2);
    frame->addWidget(mPickTargetButton, 5, 0, 1, 2);
    // The stretch sits on the empty row below the last control, which keeps the controls packed at
    // the top of the frame.
    frame->setRowStretch(6, 1);
    layout->addWidget(Frame35, 0, 1, 2, 2);

    mFromList = Make<QTreeWidget>(this, "mFromList");
    mToList = Make<QTreeWidget>(this, "mToList");
    // Both ability lists get the same two columns, so Add and Remove move rows between lists of
    // the same shape.
    for (QTreeWidget* list : {mFromList, mToList}) {
        list->setColumnCount(2);
        list->setRootIsDecorated(false);
        list->setAllColumnsShowFocus(true);
    }
    layout->addWidget(mFromList, 2, 0);
    // Creates the button box and fills the three button pointers and the button group;
    // languageChange and the last connection use them, so this call must come before both.
    mActionButtonGroupBox = formparts::MakeActionButtons(this, mAddButton, mRemoveButton, mClearButton, mActionButtonGroup);
    layout->addWidget(mActionButtonGroupBox, 2, 1);
    layout->addWidget(mToList, 2, 2);
    // Only the two list columns stretch, so the middle button column keeps its natural width as
    // the form grows.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);

    languageChange();

    // selectedItems().value(0) gives null when nothing is selected, so ItemSelected must accept a
    // null item.
    connect(mItemList, &QTreeWidget::itemSelectionChanged, this, [this] { ItemSelected(mItemList->selectedItems().value(0)); });
    connect(mBonus, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemL1Base::BonusChanged);
    connect(mCheckOverride, &QCheckBox::toggled, this, [this](bool) { EnforceToggled(); });
    connect(mPickTargetButton, &QPushButton::clicked, this, &MagicItemL1Base::PickTarget);
    // This list reports the current item rather than the selection, and the previous item is
    // dropped.
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->selectedItems().value(0)); });
    // idClicked passes the id the button group gave the clicked button, and PerformAction tells
    // the actions apart by it.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &MagicItemL1Base::PerformAction);
}

MagicItemL1Base::~MagicItemL1Base() = default;

void MagicItemL1Base::languageChange()
{
    mItemList->setHeaderLabels({tr("Name")});
    TextLabel3->setText(tr("Base Material"));
    mMasterwork->setText(tr("&Masterwork"));
    TextLabel1->setText(tr("Bonus:"));
    mEffectiveBonusLabel->setText(tr("Effective Bonus:"));
    // Only the starting text; whatever computes the effective bonus is expected to overwrite it.
    mEffectiveBonus->setText(tr("0"));
    mCheckOverride->setText(tr("&Enforce RFB bonus limit"));
    mCheckOverride->setToolTip(tr("Keeps the item within the rules' limits: an enhancement bonus of at most +5, and at "
                                  "most +10 for the enhancement and the special abilities together. Unchecked, the "
                                  "bonus may go up to the table's own limit."));
    // Copies the tooltip text, so this line must stay after setToolTip or the What's This text
    // would be empty or stale.
    mCheckOverride->setWhatsThis(mCheckOverride->toolTip());
    mPickTargetButton->setText(tr("&Pick Target"));
    mFromList->setHeaderLabels({tr("Ability"), tr("Bonus")});
    mToList->setHeaderLabels({tr("Ability"), tr("Bonus")});
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    mClearButton->setText(tr("&Clear All"));
}

void MagicItemL1Base::BonusChanged(int) { qWarning("MagicItemL1Base::BonusChanged(int): Not implemented yet!"); }
void MagicItemL1Base::EnforceToggled() { qWarning("MagicItemL1Base::EnforceToggled(): Not implemented yet!"); }
void MagicItemL1Base::FromItemSelected(QTreeWidgetItem*)
{
    qWarning("MagicItemL1Base::FromItemSelected(QListViewItem*): Not implemented yet!");
}
void MagicItemL1Base::ItemSelected(QTreeWidgetItem*)
{
    qWarning("MagicItemL1Base::ItemSelected(QListViewItem*): Not implemented yet!");
}
void MagicItemL1Base::PerformAction(int) { qWarning("MagicItemL1Base::PerformAction(int): Not implemented yet!"); }
void MagicItemL1Base::PickTarget() { qWarning("MagicItemL1Base::PickTarget(): Not implemented yet!"); }
void MagicItemL1Base::ToItemSelected(QTreeWidgetItem*)
{
    qWarning("MagicItemL1Base::ToItemSelected(QListViewItem*): Not implemented yet!");
}
