/*
 * Builds the scroll page's form in code. A top row holds the class combo and the spell level and
 * caster level spin boxes. Below it come the list of spells to pick from, a column of add, remove
 * and clear buttons, and the list of chosen spells. The three buttons join one button group under
 * fixed ids, so a single handler learns which one was pressed. Texts are set through
 * languageChange, once, after every widget exists.
 */
#include "editor/common/MagicItemL3Base.h"

#include "editor/common/FormParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

using formparts::Make;

MagicItemL3Base::MagicItemL3Base(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("MagicItemL3Base"));
    auto* layout = new QGridLayout(this);

    mClassCombo = Make<QComboBox>(this, "mClassCombo");
    TextLevel = Make<QLabel>(this, "TextLevel");
    mSpinBoxLevel = Make<QSpinBox>(this, "mSpinBoxLevel");
    // Spell levels run from 0 to 9.
    mSpinBoxLevel->setRange(0, 9);
    TextLabel1 = Make<QLabel>(this, "TextLabel1");
    mSpinBoxCaster = Make<QSpinBox>(this, "mSpinBoxCaster");
    auto* choices = new QHBoxLayout;
    choices->addWidget(mClassCombo, 1);
    choices->addWidget(TextLevel);
    choices->addWidget(mSpinBoxLevel);
    choices->addWidget(TextLabel1);
    choices->addWidget(mSpinBoxCaster);
    layout->addLayout(choices, 0, 0, 1, 3);

    mFromList = Make<QTreeWidget>(this, "mFromList");
    mToList = Make<QTreeWidget>(this, "mToList");
    for (QTreeWidget* list : {mFromList, mToList}) {
        list->setColumnCount(1);
        list->setRootIsDecorated(false);
        list->setAllColumnsShowFocus(true);
    }
    // Only the left list sorts, by name in ascending order; the right list keeps the order its
    // rows are added in.
    mFromList->setSortingEnabled(true);
    mFromList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(mFromList, 1, 0);

    mButtonGroupBox = Make<QGroupBox>(this, "mButtonGroupBox");
    auto* buttons = new QVBoxLayout(mButtonGroupBox);
    mAddButton = Make<QPushButton>(mButtonGroupBox, "mAddButton");
    mRemoveButton = Make<QPushButton>(mButtonGroupBox, "mRemoveButton");
    mClearButton = Make<QPushButton>(mButtonGroupBox, "mClearButton");
    buttons->addStretch(1);
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    // Sets Clear All apart from Add and Remove, while the stretches above and below centre the
    // buttons vertically.
    buttons->addSpacing(12);
    buttons->addWidget(mClearButton);
    buttons->addStretch(1);
    mButtonGroup = new QButtonGroup(this);
    mButtonGroup->setObjectName(QStringLiteral("mButtonGroup"));
    // These ids are what the group's idClicked signal reports.
    mButtonGroup->addButton(mAddButton, formparts::kActionAdd);
    mButtonGroup->addButton(mRemoveButton, formparts::kActionRemove);
    mButtonGroup->addButton(mClearButton, formparts::kActionClear);
    layout->addWidget(mButtonGroupBox, 1, 1);
    layout->addWidget(mToList, 1, 2);
    // Equal stretch on both list columns shares spare width between them, while the button column
    // keeps its least width.
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);

    languageChange();
}

MagicItemL3Base::~MagicItemL3Base() = default;

void MagicItemL3Base::languageChange()
{
    mFromList->setHeaderLabels({tr("Spell")});
    mToList->setHeaderLabels({tr("Spell")});
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    mClearButton->setText(tr("&Clear All"));
    TextLevel->setText(tr("Spell Level:"));
    TextLabel1->setText(tr("Caster Level:"));
}
