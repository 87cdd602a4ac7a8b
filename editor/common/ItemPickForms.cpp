/*
 * Builds the layouts of four dialogs: an item-type picker, a two-list pick form for mundane goods,
 * a price editor for one item and a coin picker. Each constructor makes its named child widgets,
 * places them in a layout, sets their texts through languageChange, sizes the dialog and connects
 * OK to accept and Cancel to reject. The helpers in the anonymous namespace give every dialog its
 * object name and window flags, build the OK and Cancel row and make the coin spin boxes. The
 * slots here only log a warning; the pickers in ItemPickers.cpp derive from these forms and
 * override them.
 */
#include "editor/common/ItemPickForms.h"

#include "editor/common/DialogFlags.h"
#include "editor/common/FormParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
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

namespace {

// A null or empty name falls back to the class name passed in, so each dialog gets an object name;
// the flags go to DialogFlags::Apply unchanged.
void SetUp(QDialog* dialog, const char* name, const char* fallback, bool modal, int flags)
{
    dialog->setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QString::fromLatin1(fallback));
    dialog->setModal(modal);
    DialogFlags::Apply(dialog, flags);
}

// OK and Cancel at the right of a row.
QHBoxLayout* ButtonRow(QPushButton* ok, QPushButton* cancel)
{
    // The row is returned without a parent; the caller's addLayout adopts it.
    auto* row = new QHBoxLayout;
    // The leading stretch pushes both buttons to the right edge.
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    ok->setDefault(true);
    return row;
}

QSpinBox* CoinSpin(QWidget* parent, const char* name)
{
    auto* spin = Make<QSpinBox>(parent, name);
    // Coin amounts run from 0 to 99999; CurrencyPick::Amount keeps a loaded amount outside this
    // range when the user leaves its box alone.
    spin->setRange(0, 99999);
    return spin;
}

} // namespace

// ---- ItemPickBase ----

ItemPickBase::ItemPickBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    SetUp(this, name, "ItemPickBase", modal, flags);
    auto* layout = new QVBoxLayout(this);
    mItemTypeList = Make<QTreeWidget>(this, "mItemTypeList");
    mItemTypeList->setColumnCount(1);
    // Root decoration gives top-level rows that have children, such as the Magic folder ItemPick
    // adds, an expand handle.
    mItemTypeList->setRootIsDecorated(true);
    layout->addWidget(mItemTypeList);
    mOkButton = Make<QPushButton>(this, "mOkButton");
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    layout->addLayout(ButtonRow(mOkButton, mCancelButton));
    // Called only after every widget exists, because it sets text on each of them.
    languageChange();
    // Starts at 260 by 340 pixels, grown to the layout's minimum size hint if that is larger.
    resize(QSize(260, 340).expandedTo(minimumSizeHint()));
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ItemPickBase::~ItemPickBase() = default;

void ItemPickBase::languageChange()
{
    setWindowTitle(tr("Pick Item Type"));
    mItemTypeList->setHeaderLabels({tr("Item Type")});
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}

void ItemPickBase::ItemSelected(QTreeWidgetItem*)
{
    qWarning("ItemPickBase::ItemSelected(QListViewItem*): Not implemented yet!");
}

void ItemPickBase::ItemDoubleClicked(QTreeWidgetItem*)
{
    qWarning("ItemPickBase::ItemDoubleClicked(QListViewItem*): Not implemented yet!");
}

// ---- ItemPickMundaneBase ----

ItemPickMundaneBase::ItemPickMundaneBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    SetUp(this, name, "ItemPickMundaneBase", modal, flags);
    // Grid: row 0 holds the kind box, row 1 the from list, the action buttons and the to list, and
    // row 2 the OK and Cancel row across all three columns.
    auto* layout = new QGridLayout(this);
    mCombo1 = Make<QComboBox>(this, "mCombo1");
    layout->addWidget(mCombo1, 0, 0);
    mFromList = Make<QTreeWidget>(this, "mFromList");
    mToList = Make<QTreeWidget>(this, "mToList");
    for (QTreeWidget* list : {mFromList, mToList}) {
        list->setColumnCount(2);
        list->setAllColumnsShowFocus(true);
        list->setRootIsDecorated(false);
    }
    layout->addWidget(mFromList, 1, 0);
    // The group numbers Add, Remove and Clear with formparts::kActionAdd, kActionRemove and
    // kActionClear; PerformAction receives those ids.
    mActionButtonGroupBox = formparts::MakeActionButtons(this, mAddButton, mRemoveButton, mClearButton, mActionButtonGroup);
    layout->addWidget(mActionButtonGroupBox, 1, 1);
    layout->addWidget(mToList, 1, 2);
    mOkButton = Make<QPushButton>(this, "mOkButton");
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    layout->addLayout(ButtonRow(mOkButton, mCancelButton), 2, 0, 1, 3);
    languageChange();
    resize(QSize(560, 360).expandedTo(minimumSizeHint()));
    // activated is emitted only when the user chooses an entry, so setting the current entry in
    // code does not refill the list.
    connect(mCombo1, qOverload<int>(&QComboBox::activated), this, &ItemPickMundaneBase::Combo1Changed);
    connect(mFromList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { FromItemSelected(current); });
    // The first selected row is passed on, or null when nothing is selected, since value(0) on an
    // empty list yields a null pointer.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->selectedItems().value(0)); });
    // idPressed fires when the button goes down, before it is released.
    connect(mActionButtonGroup, &QButtonGroup::idPressed, this, &ItemPickMundaneBase::PerformAction);
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ItemPickMundaneBase::~ItemPickMundaneBase() = default;

void ItemPickMundaneBase::languageChange()
{
    setWindowTitle(tr("Select"));
    mFromList->setHeaderLabels({tr("Name"), tr("Cost")});
    mToList->setHeaderLabels({tr("Name"), tr("Cost")});
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    mClearButton->setText(tr("&Clear All"));
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("Ca&ncel"));
}

void ItemPickMundaneBase::Combo1Changed(int) { qWarning("ItemPickMundaneBase::Combo1Changed(int): Not implemented yet!"); }
void ItemPickMundaneBase::PerformAction(int) { qWarning("ItemPickMundaneBase::PerformAction(int): Not implemented yet!"); }
void ItemPickMundaneBase::FromItemSelected(QTreeWidgetItem*)
{
    qWarning("ItemPickMundaneBase::FromItemSelected(QListViewItem*): Not implemented yet!");
}
void ItemPickMundaneBase::ToItemSelected(QTreeWidgetItem*)
{
    qWarning("ItemPickMundaneBase::ToItemSelected(QListViewItem*): Not implemented yet!");
}

// ---- ItemEditMundaneBas ----

ItemEditMundaneBas::ItemEditMundaneBas(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    SetUp(this, name, "ItemEditMundaneBas", modal, flags);
    auto* layout = new QGridLayout(this);
    mNameLabel = Make<QLabel>(this, "mNameLabel");
    mCostLabel = Make<QLabel>(this, "mCostLabel");
    mName = Make<QLabel>(this, "mName");
    // The name is a label with a sunken panel frame, so it shows as a field that cannot be edited.
    mName->setFrameShape(QFrame::StyledPanel);
    mName->setFrameShadow(QFrame::Sunken);
    mCoinCount = CoinSpin(this, "mCoinCount");
    mCoinType = Make<QComboBox>(this, "mCoinType");
    layout->addWidget(mNameLabel, 0, 0);
    // The name spans the count and coin-type columns below it.
    layout->addWidget(mName, 0, 1, 1, 2);
    layout->addWidget(mCostLabel, 1, 0);
    layout->addWidget(mCoinCount, 1, 1);
    layout->addWidget(mCoinType, 1, 2);
    mOkButton = Make<QPushButton>(this, "mOkButton");
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    layout->addLayout(ButtonRow(mOkButton, mCancelButton), 2, 0, 1, 3);
    languageChange();
    resize(QSize(300, 110).expandedTo(minimumSizeHint()));
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ItemEditMundaneBas::~ItemEditMundaneBas() = default;

void ItemEditMundaneBas::languageChange()
{
    setWindowTitle(tr("Edit Item"));
    mNameLabel->setText(tr("Name:"));
    mCostLabel->setText(tr("Cost:"));
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}

// ---- CurrencyPickBase ----

CurrencyPickBase::CurrencyPickBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    SetUp(this, name, "CurrencyPickBase", modal, flags);
    auto* layout = new QGridLayout(this);
    mPPLabel = Make<QLabel>(this, "mPPLabel");
    mGPLabel = Make<QLabel>(this, "mGPLabel");
    mSPLabel = Make<QLabel>(this, "mSPLabel");
    mCPLabel = Make<QLabel>(this, "mCPLabel");
    mPP = CoinSpin(this, "mPP");
    mGP = CoinSpin(this, "mGP");
    mSP = CoinSpin(this, "mSP");
    mCP = CoinSpin(this, "mCP");
    // The platinum, gold, silver and copper rows take grid rows 0 to 3, which leaves row at 4 for
    // the OK and Cancel row.
    int row = 0;
    for (auto [label, spin] :
         {std::pair{mPPLabel, mPP}, std::pair{mGPLabel, mGP}, std::pair{mSPLabel, mSP}, std::pair{mCPLabel, mCP}}) {
        layout->addWidget(label, row, 0);
        layout->addWidget(spin, row, 1);
        ++row;
    }
    mOkButton = Make<QPushButton>(this, "mOkButton");
    mCancelButton = Make<QPushButton>(this, "mCancelButton");
    layout->addLayout(ButtonRow(mOkButton, mCancelButton), row, 0, 1, 2);
    languageChange();
    // Starts at 200 by 170 pixels, grown to the layout's minimum size hint if that is larger.
    resize(QSize(200, 170).expandedTo(minimumSizeHint()));
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CurrencyPickBase::~CurrencyPickBase() = default;

void CurrencyPickBase::languageChange()
{
    setWindowTitle(tr("Pick Coins"));
    mPPLabel->setText(tr("PP:"));
    mGPLabel->setText(tr("GP:"));
    mSPLabel->setText(tr("SP:"));
    mCPLabel->setText(tr("CP:"));
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}
