/*
 * Builds the widgets of the two spell dialogs and gives them their texts, leaving all behaviour to
 * subclasses, which reach the widgets through the public pointers. The spell form is a five-column
 * grid: labels in row 0 over the two combo boxes and two spin boxes in row 1, then the offered
 * list across columns 0 and 1, the add, remove and clear buttons in column 2 and the chosen list
 * across columns 3 and 4, with OK and Cancel in the last row. Each constructor calls
 * languageChange before sizing, so sizes are measured on the translated texts. The caster form
 * stacks its widgets in one column and cannot be resized.
 */
#include "editor/common/PickerSpellsBase.h"

#include "editor/common/ContentColumns.h"
#include "editor/common/EntryWidths.h"

#include "editor/common/DialogFlags.h"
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

PickerSpellsBase::PickerSpellsBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    // A null or empty name falls back to the class name, so the object name is never empty.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("PickerSpellsBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("PickerSpellsBaseLayout"));
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    TextLabel1 = Make<QLabel>(this, "TextLabel1");
    TextLabel2 = Make<QLabel>(this, "TextLabel2");
    TextLabel3 = Make<QLabel>(this, "TextLabel3");
    TextLabel4 = Make<QLabel>(this, "TextLabel4");
    layout->addWidget(TextLabel1, 0, 0);
    layout->addWidget(TextLabel2, 0, 1, 1, 2);
    layout->addWidget(TextLabel3, 0, 3);
    layout->addWidget(TextLabel4, 0, 4);
    mCombo1 = Make<QComboBox>(this, "mCombo1");
    mCombo2 = Make<QComboBox>(this, "mCombo2");
    // mSpinBox1 keeps QSpinBox's default range of 0 to 99 here; only the times-per-day box gets an
    // explicit range.
    mSpinBox1 = Make<QSpinBox>(this, "mSpinBox1");
    mSpinBox2 = Make<QSpinBox>(this, "mSpinBox2");
    mSpinBox2->setRange(0, 99);
    layout->addWidget(mCombo1, 1, 0);
    layout->addWidget(mCombo2, 1, 1, 1, 2);
    layout->addWidget(mSpinBox1, 1, 3);
    layout->addWidget(mSpinBox2, 1, 4);

    mFromList = Make<QTreeWidget>(this, "mFromList");
    // The offered list has one column, the spell; the chosen list has two, the spell and its uses
    // per day, whose headers languageChange sets.
    mFromList->setColumnCount(1);
    mToList = Make<QTreeWidget>(this, "mToList");
    mToList->setColumnCount(2);
    for (QTreeWidget* list : {mFromList, mToList}) {
        list->setRootIsDecorated(false);
        list->setAllColumnsShowFocus(true);
    }
    // Only the offered list sorts itself; rows in the chosen list keep the order they were
    // inserted in.
    mFromList->setSortingEnabled(true);
    mFromList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(mFromList, 2, 0, 1, 2);
    // The call fills mAddButton, mRemoveButton, mClearButton and mActionButtonGroup, which the tab
    // order below already uses.
    mActionButtonGroupBox = formparts::MakeActionButtons(this, mAddButton, mRemoveButton, mClearButton, mActionButtonGroup, 16);
    layout->addWidget(mActionButtonGroupBox, 2, 2);
    layout->addWidget(mToList, 2, 3, 1, 2);

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("Layout5"));
    bottom->addStretch(1);
    mOkButton = Make<QPushButton>(this, "mOkButton");
    mOkButton->setDefault(true);
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    bottom->addWidget(mOkButton);
    bottom->addWidget(mCancelButton);
    layout->addLayout(bottom, 3, 0, 1, 5);
    // The list row takes all extra height; extra width is split 1 to 2 between columns 0 and 3, so
    // 90 spare pixels give 30 to the offered list and 60 to the chosen list.
    layout->setRowStretch(2, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(3, 2);

    // Tab order follows the grid: the four fields left to right, then the offered list, the three
    // buttons, the chosen list, OK and Cancel.
    setTabOrder(mCombo1, mCombo2);
    setTabOrder(mCombo2, mSpinBox1);
    setTabOrder(mSpinBox1, mSpinBox2);
    setTabOrder(mSpinBox2, mFromList);
    setTabOrder(mFromList, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mClearButton);
    setTabOrder(mClearButton, mToList);
    setTabOrder(mToList, mOkButton);
    setTabOrder(mOkButton, mCancelButton);

    languageChange();
    // Whole spell names in both lists, the dialog as wide as they need.
    for (QTreeWidget* list : {mFromList, mToList})
        ContentColumns::NamesFirstWhole(list);
    KeepLeastSize(this, QSize(0, 0));
    // Starts at 579 by 307 pixels, or larger where the contents' minimum size hint needs more.
    resize(QSize(579, 307).expandedTo(minimumSizeHint()));
}

PickerSpellsBase::~PickerSpellsBase() = default;

// Every visible text goes through tr, so calling this again after a translator change relabels the
// whole form.
void PickerSpellsBase::languageChange()
{
    setWindowTitle(tr("Pick Spells"));
    TextLabel1->setText(tr("Spell Level"));
    TextLabel2->setText(tr("Caster Class"));
    TextLabel3->setText(tr("Caster Level"));
    TextLabel4->setText(tr("Times Per Day"));
    mFromList->setHeaderLabels({tr("Spell")});
    mToList->setHeaderLabels({tr("Spell"), tr("X Per Day")});
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    mClearButton->setText(tr("&Clear All"));
    mOkButton->setText(tr("&OK"));
    // Cancel uses n as its mnemonic because Alt+C already belongs to Clear All.
    mCancelButton->setText(tr("Ca&ncel"));
}

PickerSpellCasterBase::PickerSpellCasterBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("PickerSpellCasterBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    auto* layout = new QVBoxLayout(this);
    TextLabel1 = Make<QLabel>(this, "TextLabel1");
    mCombo1 = Make<QComboBox>(this, "mCombo1");
    TextLabel2 = Make<QLabel>(this, "TextLabel2");
    mSpinBox1 = Make<QSpinBox>(this, "mSpinBox1");
    layout->addWidget(TextLabel1);
    layout->addWidget(mCombo1);
    layout->addWidget(TextLabel2);
    layout->addWidget(mSpinBox1);
    layout->addStretch(1);
    auto* bottom = new QHBoxLayout;
    mOkButton = Make<QPushButton>(this, "mOkButton");
    mOkButton->setDefault(true);
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    bottom->addWidget(mOkButton);
    bottom->addWidget(mCancelButton);
    layout->addLayout(bottom);

    setTabOrder(mCombo1, mSpinBox1);
    setTabOrder(mSpinBox1, mOkButton);
    setTabOrder(mOkButton, mCancelButton);

    languageChange();
    // Fixed at 211 by 184 pixels unless the translated texts need more.
    setFixedSize(QSize(211, 184).expandedTo(minimumSizeHint()));
}

PickerSpellCasterBase::~PickerSpellCasterBase() = default;

void PickerSpellCasterBase::languageChange()
{
    setWindowTitle(tr("Pick Spell Caster"));
    TextLabel1->setText(tr("Caster Class"));
    TextLabel2->setText(tr("Caster Level"));
    mOkButton->setText(tr("&OK"));
    // Here C is free, since this form has no Clear All button.
    mCancelButton->setText(tr("&Cancel"));
}
