/*
 * Builds the favoured weapon dialog's widgets and layout, and connects no signals. From left to
 * right: a tree of available weapons, a middle column with Add and Remove, and a list of chosen
 * weapons, with OK below them.
 */
#include "Customize/FavoredWeaponSelectBase.h"

#include "editor/common/EntryWidths.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

FavoredWeaponSelectBase::FavoredWeaponSelectBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // The given name is used unless it is null or empty.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("FavoredWeaponSelectBase"));
    setModal(modal);
    // The title ends in "for " so that the god's name can be appended to it.
    setWindowTitle(tr("Select favored weapon(s) for "));
    // At least 500 by 300, and what its lists and buttons need.
    KeepLeastSize(this, QSize(500, 300));
    resize(500, 300);

    mAvailableLabel = new QLabel(tr("Available"), this);
    mAvailableLabel->setObjectName(QStringLiteral("mAvailableLabel"));
    mFromList = new QTreeWidget(this);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    mFromList->setMinimumSize(230, 240);
    mFromList->setHeaderLabels({tr("Weapon")});
    mFromList->setSelectionMode(QAbstractItemView::SingleSelection);
    mFromList->setAllColumnsShowFocus(true);

    mAddButton = new QPushButton(tr("&Add"), this);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    mAddButton->setFixedSize(80, 25);
    // Add and Remove both start disabled until a selection enables them.
    mAddButton->setEnabled(false);
    mRemoveButton = new QPushButton(tr("&Remove"), this);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    mRemoveButton->setFixedSize(80, 25);
    mRemoveButton->setEnabled(false);

    mSelectedLabel = new QLabel(tr("Selected"), this);
    mSelectedLabel->setObjectName(QStringLiteral("mSelectedLabel"));
    mToList = new QTreeWidget(this);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setMinimumSize(150, 240);
    mToList->setHeaderLabels({tr("Weapon")});
    // The chosen list is flat, so it needs no root decoration.
    mToList->setRootIsDecorated(false);
    mToList->setSelectionMode(QAbstractItemView::SingleSelection);
    mToList->setAllColumnsShowFocus(true);
    // Unlike the left tree, the chosen list is sorted by name from the start.
    mToList->setSortingEnabled(true);
    mToList->sortByColumn(0, Qt::AscendingOrder);

    mOkButton = new QPushButton(tr("&OK"), this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setFixedSize(80, 25);
    mOkButton->setDefault(true);

    auto* middle = new QVBoxLayout;
    // The stretches above and below the buttons centre them vertically.
    middle->addStretch();
    middle->addWidget(mAddButton);
    middle->addWidget(mRemoveButton);
    middle->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(mAvailableLabel, 0, 0);
    grid->addWidget(mSelectedLabel, 0, 2);
    grid->addWidget(mFromList, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(mToList, 1, 2);
    // Spare width is split 3:2, so 100 extra pixels give 60 to the left tree and 40 to the chosen
    // list.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(2, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(mOkButton);
    auto* layout = new QVBoxLayout(this);
    // Stretch 1 gives all extra height to the lists, while the OK row keeps its size.
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);
}

FavoredWeaponSelectBase::~FavoredWeaponSelectBase() = default;
