/*
 * Builds the three treasure page forms in code, each sized 595 by 365 with a single box layout.
 * The first is an item tree with Add, Edit and Remove buttons and a total value label. The second
 * is a plain-text notes editor and the third a rich-text stat-block browser. The widgets are
 * public members for the page classes in TreasurePages to wire up.
 */
#include "editor/treasure/TreasurePageForms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Each button gets an object name along with its text.
QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

TreasureMainFrameBase::TreasureMainFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureEditorFrame(parent, name != nullptr ? name : "TreasureMainFrameBase", flags)
{
    resize(595, 365);
    mList = new QTreeWidget(this);
    mList->setObjectName(QStringLiteral("mList"));
    mList->setHeaderLabels({tr("Treasure"), tr("Cost")});
    // The header's Cost column is right-aligned, to match the cost text of the rows.
    mList->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    mList->setRootIsDecorated(true);
    mList->setAllColumnsShowFocus(true);
    mList->setColumnWidth(0, 400);
    mList->header()->setStretchLastSection(true);
    // Sorting is on here. TreasureUtil::FillGeneratedList switches it off while it makes rows and
    // back on afterwards, and SetupControls turns it off for good.
    mList->setSortingEnabled(true);
    mList->sortByColumn(0, Qt::AscendingOrder);

    TotalLabel = new QLabel(tr("Value:"), this);
    TotalLabel->setObjectName(QStringLiteral("TotalLabel"));
    TotalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // "0 gp" shows until ShowCosts writes the real total.
    mValue = new QLabel(tr("0 gp"), this);
    mValue->setObjectName(QStringLiteral("mValue"));
    mValue->setFrameShape(QFrame::Panel);
    mValue->setFrameShadow(QFrame::Sunken);
    mValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mValue->setMinimumWidth(120);

    mAddButton = Button(this, "mAddButton", tr("&Add"));
    mEditButton = Button(this, "mEditButton", tr("&Edit"));
    mRemoveButton = Button(this, "mRemoveButton", tr("&Remove"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mList);
    auto* row = new QHBoxLayout;
    row->addWidget(mAddButton);
    row->addWidget(mEditButton);
    row->addWidget(mRemoveButton);
    // The stretch pushes the Value label and its amount to the right edge, away from the buttons.
    row->addStretch();
    row->addWidget(TotalLabel);
    row->addWidget(mValue);
    layout->addLayout(row);
}

TreasureNotesFrameBase::TreasureNotesFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureEditorFrame(parent, name != nullptr ? name : "TreasureNotesFrameBase", flags)
{
    resize(595, 365);
    mNotes = new QPlainTextEdit(this);
    mNotes->setObjectName(QStringLiteral("mNotes"));
    // The notes wrap at the widget's width, so they need no horizontal scrolling.
    mNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(mNotes);
}

TreasureStatblockFrameBase::TreasureStatblockFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TreasureEditorFrame(parent, name != nullptr ? name : "TreasureStatblockFrameBase", flags)
{
    resize(595, 365);
    mStatBlock = new QTextBrowser(this);
    mStatBlock->setObjectName(QStringLiteral("mStatBlock"));
    // The stat block is shown as rich text, set as HTML by TreasureStatblockFrame.
    mStatBlock->setAcceptRichText(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(mStatBlock);
}
