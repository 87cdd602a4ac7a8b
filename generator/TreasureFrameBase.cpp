/*
 * Builds the treasure generator's form and works out the size it first opens at. The constructor
 * lays out the level, Generate, Append and value row above the treasure list on page 0, then
 * measures a row to size the window for 40 lines within the screen. It stores that size in
 * mFirstSize so ShowFirstSize can restore it after the window has been placed.
 */
#include "generator/TreasureFrameBase.h"

#include "editor/common/EntryWidths.h"
#include "System/UIPlacement.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TreasureFrameBase::TreasureFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : UIDocFrame(parent, name, flags)
{
    // A name given by the caller is kept; only an unnamed form gets the class name.
    if (name == nullptr)
        setObjectName(QStringLiteral("TreasureFrameBase"));
    // Build runs first because the tab order below uses mMainTabs, mJumpButton and mCloseButton.
    Build(this, tr("Treasure Generator"), tr("Generate"), tr("&Jump to Treasure Editor"));
    // Resizable, never below 555 by 500.
    KeepLeastSize(this, QSize(555, 500));

    auto* page = new QVBoxLayout(tab);
    auto* controls = new QHBoxLayout;
    TextEL = new QLabel(tr("Encounter Level:"), tab);
    TextEL->setObjectName(QStringLiteral("TextEL"));
    controls->addWidget(TextEL);
    mLevel = new QSpinBox(tab);
    mLevel->setObjectName(QStringLiteral("mLevel"));
    // Levels start at 1; the maximum stays at the spin box default of 99.
    mLevel->setMinimum(1);
    controls->addWidget(mLevel);
    mGenerateButton = new QPushButton(tr("&Generate"), tab);
    mGenerateButton->setObjectName(QStringLiteral("mGenerateButton"));
    controls->addWidget(mGenerateButton);
    mAppendBox = new QCheckBox(tr("&Append"), tab);
    mAppendBox->setObjectName(QStringLiteral("mAppendBox"));
    controls->addWidget(mAppendBox);
    controls->addStretch();
    TextValue = new QLabel(tr("Value:"), tab);
    TextValue->setObjectName(QStringLiteral("TextValue"));
    TextValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    controls->addWidget(TextValue);
    mValue = new QLabel(QStringLiteral("0"), tab);
    mValue->setObjectName(QStringLiteral("mValue"));
    mValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mValue->setMinimumWidth(90);
    controls->addWidget(mValue);
    page->addLayout(controls);

    mList = new QTreeWidget(tab);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setHeaderLabels({tr("Treasure"), tr("Cost")});
    mList->setRootIsDecorated(true);
    mList->setAllColumnsShowFocus(true);
    mList->setSortingEnabled(true);
    mList->sortByColumn(0, Qt::AscendingOrder);
    page->addWidget(mList);

    QWidget::setTabOrder(mMainTabs, mLevel);
    QWidget::setTabOrder(mLevel, mGenerateButton);
    QWidget::setTabOrder(mGenerateButton, mAppendBox);
    QWidget::setTabOrder(mAppendBox, mList);
    QWidget::setTabOrder(mList, mJumpButton);
    QWidget::setTabOrder(mJumpButton, mCloseButton);

    // At first tall enough for a hoard of 40 lines without scrolling, where the screen allows.
    constexpr int kFirstLines = 40;
    // A row height can only be measured with a row present, so a throwaway item is added and
    // deleted, leaving the list empty again.
    auto* probe = new QTreeWidgetItem(mList, {QStringLiteral("Xg"), QStringLiteral("0")});
    const int row = mList->sizeHintForRow(0);
    delete probe;
    // Header, 40 rows and the frame top and bottom: with a 24 px header, 20 px rows and a 1 px
    // frame, 24 + 800 + 2 = 826.
    const int listHeight = mList->header()->sizeHint().height() + kFirstLines * row + 2 * mList->frameWidth();
    QSize first = sizeHint();
    // Only the list's share grows; the rest of the form keeps its hinted height.
    first.rheight() += listHeight - mList->sizeHint().height();
    first = first.expandedTo(QSize(555, 500));
    if (const QScreen* shown = screen()) {
        // Room for the title bar and the frame the window manager adds.
        const QRect room = shown->availableGeometry().adjusted(0, 0, 0, -64);
        // On a screen smaller than 555 by 500 the least size still wins over the screen bound.
        first = first.boundedTo(room.size()).expandedTo(QSize(555, 500));
    }
    mFirstSize = first;
    resize(first);
}

void TreasureFrameBase::ShowFirstSize()
{
    // Placing the window sizes it to its hint; it keeps its place's centre.
    const QPoint centre = geometry().center();
    resize(mFirstSize);
    // Moving by the difference between the old centre and the new rect's centre keeps the window
    // centred where it was placed.
    move(centre - rect().center());
    UIKeepOnScreen(this);
}
