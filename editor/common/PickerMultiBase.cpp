/*
 * Builds the picker form in code: a grid with the from list on the left spanning two rows, the
 * points label above a column of Add, Remove and Clear All in the middle, the to list on the
 * right, and OK and Cancel on a bottom row across all three columns. The action buttons feed a
 * QButtonGroup whose ids reach the virtual PerformAction. List clicks, double clicks and selection
 * changes reach the other virtual slots, so a subclass receives every user action by overriding
 * them. The base slots only log a warning.
 */
#include "editor/common/PickerMultiBase.h"
#include "editor/common/FormParts.h"

#include "editor/common/ContentColumns.h"
#include "editor/common/EntryWidths.h"

#include "editor/common/DialogFlags.h"
#include "editor/common/RowChosen.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Both lists share this setup: one column, flat rows, and a 195 by 180 floor so the layout cannot
// squeeze them away. Sorting is on from the start, so rows show in ascending name order whatever
// order they are added in. A caller that needs its own order must switch sorting off.
QTreeWidget* MakeList(QWidget* parent, const char* name)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setColumnCount(1);
    list->setAllColumnsShowFocus(true);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    list->header()->setSortIndicatorShown(true);
    list->setMinimumSize(195, 180);
    return list;
}

// All three action buttons get the same minimum size, so the button column stays even.
QPushButton* MakeButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(80, 26);
    return button;
}

} // namespace

PickerMultiBase::PickerMultiBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    // A null or empty name falls back to the class name as the object name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("PickerMultiBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    PickerMultiBaseLayout = new QGridLayout(this);
    PickerMultiBaseLayout->setObjectName(QStringLiteral("PickerMultiBaseLayout"));
    PickerMultiBaseLayout->setContentsMargins(11, 11, 11, 11);
    PickerMultiBaseLayout->setSpacing(6);

    mFromList = MakeList(this, "mFromList");
    // Rows 0 and 1 of column 0, so the from list runs the height of both the points label and the
    // button column; the to list does the same in column 2.
    PickerMultiBaseLayout->addWidget(mFromList, 0, 0, 2, 1);

    mPoints = new QLabel(this);
    mPoints->setObjectName(QStringLiteral("mPoints"));
    mPoints->setAlignment(Qt::AlignCenter);
    mPoints->setFrameShape(QFrame::WinPanel);
    mPoints->setFrameShadow(QFrame::Sunken);
    mPoints->setMinimumSize(40, 21);
    PickerMultiBaseLayout->addWidget(mPoints, 0, 1);

    mActionButtonGroup = new QFrame(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QVBoxLayout(mActionButtonGroup);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    mAddButton = MakeButton(mActionButtonGroup, "mAddButton");
    mRemoveButton = MakeButton(mActionButtonGroup, "mRemoveButton");
    mClearButton = MakeButton(mActionButtonGroup, "mClearButton");
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    // The expanding spacer pushes Clear All to the bottom of the column, away from Add and Remove.
    buttons->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttons->addWidget(mClearButton);
    mActionButtons = new QButtonGroup(this);
    mActionButtons->setObjectName(QStringLiteral("mActionButtons"));
    // These ids are the numbers PerformAction receives, so a subclass tells the buttons apart by
    // formparts::kActionAdd, kActionRemove and kActionClear.
    mActionButtons->addButton(mAddButton, formparts::kActionAdd);
    mActionButtons->addButton(mRemoveButton, formparts::kActionRemove);
    mActionButtons->addButton(mClearButton, formparts::kActionClear);
    PickerMultiBaseLayout->addWidget(mActionButtonGroup, 1, 1);

    mToList = MakeList(this, "mToList");
    PickerMultiBaseLayout->addWidget(mToList, 0, 2, 2, 1);

    Layout14 = new QHBoxLayout();
    Layout14->setObjectName(QStringLiteral("Layout14"));
    Layout14->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mOkButton = new QPushButton(this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setDefault(true);
    mCancelButton = new QPushButton(this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    Layout14->addWidget(mOkButton);
    Layout14->addWidget(mCancelButton);
    PickerMultiBaseLayout->addLayout(Layout14, 2, 0, 1, 3);

    // languageChange is virtual, but a call from inside this constructor always runs the base
    // version, never a subclass override.
    languageChange();
    // Each list as wide as its entries (a favored enemy with its bonus), the dialog with them.
    for (QTreeWidget* list : {mFromList, mToList}) {
        ContentColumns::NamesFirstWhole(list);
        list->header()->setStretchLastSection(true);
    }
    // The dialog may not shrink below 505 by 235. The first resize takes the larger of that size
    // and the layout's hint in each direction; for example, a hint of 540 by 220 gives 540 by 235.
    KeepLeastSize(this, QSize(505, 235));
    resize(QSize(505, 235).expandedTo(minimumSizeHint()));

    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // idPressed fires when the button goes down, not on release, and passes the id set above.
    connect(mActionButtons, &QButtonGroup::idPressed, this, [this](int id) { PerformAction(id); });
    // ConnectRowChosen passes the from list row it reports to FromItemSelected.
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    connect(mFromList, &QTreeWidget::itemDoubleClicked, this, [this] { FromListDoubleClick(); });
    connect(mToList, &QTreeWidget::itemDoubleClicked, this, [this] { ToListDoubleClick(); });
    // Only the first selected to list item is passed on; once the selection is empty, value(0)
    // yields nullptr, so ToItemSelected must accept null.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->selectedItems().value(0)); });

    // Tab goes from each list to its own button: from list, Add, to list, Remove, Clear All, OK,
    // Cancel.
    setTabOrder(mFromList, mAddButton);
    setTabOrder(mAddButton, mToList);
    setTabOrder(mToList, mRemoveButton);
    setTabOrder(mRemoveButton, mClearButton);
    setTabOrder(mClearButton, mOkButton);
    setTabOrder(mOkButton, mCancelButton);
}

PickerMultiBase::~PickerMultiBase() = default;

void PickerMultiBase::languageChange()
{
    setWindowTitle(tr("Select"));
    mFromList->setHeaderLabels({tr("Name")});
    mToList->setHeaderLabels({tr("Name")});
    mPoints->setText(tr("999"));
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    mClearButton->setText(tr("&Clear All"));
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("Ca&ncel"));
}

// Each base slot only logs; PickerMulti overrides all five.
void PickerMultiBase::FromItemSelected(QTreeWidgetItem*)
{
    qWarning("PickerMultiBase::FromItemSelected(QListViewItem *): Not implemented yet!");
}

void PickerMultiBase::FromListDoubleClick() { qWarning("PickerMultiBase::FromListDoubleClick(): Not implemented yet!"); }

void PickerMultiBase::ToListDoubleClick() { qWarning("PickerMultiBase::ToListDoubleClick(): Not implemented yet!"); }

void PickerMultiBase::PerformAction(int) { qWarning("PickerMultiBase::PerformAction(int): Not implemented yet!"); }

void PickerMultiBase::ToItemSelected(QTreeWidgetItem*)
{
    qWarning("PickerMultiBase::ToItemSelected(QListViewItem *): Not implemented yet!");
}
