/*
 * Builds the fixed form of the spell table dialog: a ten-column grid with no rows, a spin box for
 * the level count, and Cancel and OK buttons on one row below it. Each widget is created with the
 * dialog as parent and kept in a public member, so Qt deletes them with the dialog. A subclass
 * fills the rows and connects the buttons to its own slots.
 */
#include "Customize/SpellTableBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

SpellTableBase::SpellTableBase(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(QString::fromLatin1(name != nullptr ? name : "SpellTableBase"));
    setModal(modal);
    setWindowTitle(QString());
    resize(600, 420);

    // The grid starts empty and has ten columns, spell levels 0 through 9th, which is exactly one
    // per header label set next.
    Table1 = new QTableWidget(0, 10, this);
    Table1->setObjectName(QStringLiteral("Table1"));
    Table1->setHorizontalHeaderLabels(
        {tr("0"), tr("1st"), tr("2nd"), tr("3rd"), tr("4th"), tr("5th"), tr("6th"), tr("7th"), tr("8th"), tr("9th")});
    Table1->setSelectionMode(QAbstractItemView::SingleSelection);
    Table1->setSelectionBehavior(QAbstractItemView::SelectItems);

    mRowLabel = new QLabel(tr("Levels:"), this);
    mRowLabel->setObjectName(QStringLiteral("mRowLabel"));
    mRowCount = new QSpinBox(this);
    mRowCount->setObjectName(QStringLiteral("mRowCount"));
    mRowCount->setRange(0, 999);
    mCancelButton = new QPushButton(tr("&Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    mOkButton = new QPushButton(tr("&OK"), this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(mRowLabel);
    bottom->addWidget(mRowCount);
    bottom->addStretch();
    bottom->addWidget(mCancelButton);
    bottom->addWidget(mOkButton);
    auto* layout = new QVBoxLayout(this);
    // A stretch factor of 1 gives the grid all spare height when the dialog grows, while the
    // button row keeps its natural height.
    layout->addWidget(Table1, 1);
    layout->addLayout(bottom);
}

SpellTableBase::~SpellTableBase() = default;
