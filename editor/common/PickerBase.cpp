/*
 * Builds the form of the single-choice picker: a sortable one-column list above a right-aligned OK
 * / Cancel row, with its texts set by languageChange. OK and Cancel go straight to QDialog's
 * accept and reject. Every change of the list's current row is passed to the virtual ItemSelected,
 * so a subclass reacts by overriding those slots rather than connecting signals of its own.
 */
#include "editor/common/PickerBase.h"

#include "editor/common/ContentColumns.h"
#include "editor/common/EntryWidths.h"

#include "editor/common/DialogFlags.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

PickerBase::PickerBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    // A null or empty name falls back to the class name, so the dialog always has an object name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("PickerBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    PickerBaseLayout = new QVBoxLayout(this);
    PickerBaseLayout->setObjectName(QStringLiteral("PickerBaseLayout"));
    PickerBaseLayout->setContentsMargins(6, 6, 6, 6);
    PickerBaseLayout->setSpacing(6);

    mPickList = new QTreeWidget(this);
    mPickList->setObjectName(QStringLiteral("mPickList"));
    mPickList->setMinimumSize(205, 264);
    mPickList->setRootIsDecorated(false);
    mPickList->setAllColumnsShowFocus(true);
    mPickList->setSelectionMode(QAbstractItemView::SingleSelection);
    mPickList->header()->setSortIndicatorShown(true);
    mPickList->setSortingEnabled(true);
    // Sorting is on from the start by the name column ascending, so rows a subclass adds later are
    // placed in that order as they are inserted.
    mPickList->sortByColumn(0, Qt::AscendingOrder);
    PickerBaseLayout->addWidget(mPickList);

    Layout1 = new QHBoxLayout;
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->addStretch();
    mOkButton = new QPushButton(this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setDefault(true);
    Layout1->addWidget(mOkButton);
    mCancelButton = new QPushButton(this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    Layout1->addWidget(mCancelButton);
    PickerBaseLayout->addLayout(Layout1);

    // Called from the base constructor, this always runs PickerBase's own languageChange, because
    // a virtual call made during construction does not reach a subclass override.
    languageChange();
    // The list as wide as its entries, the dialog with it.
    ContentColumns::NamesFirstWhole(mPickList);
    // The dialog can't be shrunk below 217 by 309, but it opens taller, at 217 by 416.
    KeepLeastSize(this, QSize(217, 309));
    resize(217, 416);

    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The lambda drops the previous item, so ItemSelected sees only the new current row, which can
    // be null, for example when the list is cleared.
    connect(mPickList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ItemSelected(current); });
}

PickerBase::~PickerBase() = default;

void PickerBase::ItemSelected(QTreeWidgetItem*) { qWarning("PickerBase::ItemSelected(QListViewItem *): Not implemented yet!"); }

void PickerBase::languageChange()
{
    setWindowTitle(tr("Select"));
    mPickList->setHeaderLabels({tr("Name")});
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}
