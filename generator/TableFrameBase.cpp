/*
 * Lays out the table generator's form: the frame that Build makes, then on its tab a row with
 * Generate and Append above the table tree and the result list, side by side. The constructor only
 * creates, arranges and sets the starting state of widgets, and connects no signals. Change Name
 * joins the frame's button row, and a fixed tab order runs from the tabs through the page to the
 * buttons and the block.
 */
#include "generator/TableFrameBase.h"

#include "editor/common/EntryWidths.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

TableFrameBase::TableFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : UIDocFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("TableFrameBase"));
    Build(this, tr("Table Generator"), tr("Generate"), tr("&Jump to"));
    // At least 555 by 500, and what its lists need as they fill.
    KeepLeastSize(this, QSize(555, 500));
    setFrameShape(QFrame::NoFrame);

    // The page layout goes on the tab that Build made, so Build must run first.
    auto* page = new QVBoxLayout(tab);
    auto* controls = new QHBoxLayout;
    mGenerateButton = new QPushButton(tr("&Generate"), tab);
    mGenerateButton->setObjectName(QStringLiteral("mGenerateButton"));
    controls->addWidget(mGenerateButton);
    mAppendBox = new QCheckBox(tr("&Append"), tab);
    mAppendBox->setObjectName(QStringLiteral("mAppendBox"));
    mAppendBox->setChecked(false);
    controls->addWidget(mAppendBox);
    controls->addStretch();
    page->addLayout(controls);

    auto* lists = new QHBoxLayout;
    mList = new QTreeWidget(tab);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setHeaderLabels({tr("Name"), tr("Roll")});
    mList->setSelectionMode(QAbstractItemView::SingleSelection);
    mList->setAllColumnsShowFocus(true);
    mList->setSortingEnabled(true);
    // Both lists start sorted by name, ascending.
    mList->sortByColumn(0, Qt::AscendingOrder);
    mList->header()->setSortIndicatorShown(true);
    mList->setColumnWidth(0, 170);
    // The results have the longer names.
    lists->addWidget(mList, 2);

    mGenerateList = new QTreeWidget(tab);
    mGenerateList->setObjectName(QStringLiteral("mGenerateList"));
    mGenerateList->setHeaderLabels({tr("Name"), tr("Number"), tr("Extra")});
    mGenerateList->setFrameShape(QFrame::StyledPanel);
    mGenerateList->setFrameShadow(QFrame::Sunken);
    mGenerateList->setAllColumnsShowFocus(true);
    // Results nest under group rows, so the list shows expand handles.
    mGenerateList->setRootIsDecorated(true);
    mGenerateList->setSortingEnabled(true);
    mGenerateList->sortByColumn(0, Qt::AscendingOrder);
    mGenerateList->header()->setSortIndicatorShown(true);
    // TableFrame's FitNameColumn never makes this column narrower than this width.
    mGenerateList->setColumnWidth(0, kNameColumnWidth);
    mGenerateList->setColumnWidth(1, 60);
    lists->addWidget(mGenerateList, 3);
    page->addLayout(lists);

    // Change Name sits between Jump and the stretch of the shared button row.
    mChangeName = new QPushButton(tr("Change &Name"), this);
    mChangeName->setObjectName(QStringLiteral("mChangeName"));
    mChangeName->setEnabled(false);
    // The frame's last layout item is taken as the button row; if that is not a horizontal layout,
    // Change Name keeps the frame as parent but sits in no layout.
    if (auto* buttons = qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        buttons->insertWidget(1, mChangeName);

    // Each call links one widget to the next, giving one chain from the tabs to the block.
    QWidget::setTabOrder(mMainTabs, mGenerateButton);
    QWidget::setTabOrder(mGenerateButton, mAppendBox);
    QWidget::setTabOrder(mAppendBox, mList);
    QWidget::setTabOrder(mList, mGenerateList);
    QWidget::setTabOrder(mGenerateList, mJumpButton);
    QWidget::setTabOrder(mJumpButton, mCloseButton);
    QWidget::setTabOrder(mCloseButton, mBlock);
}
