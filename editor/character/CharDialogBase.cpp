/*
 * Builds the widget tree of the character dialog: a top row of race filter, race combo and
 * alignment, then the class list and the chosen-level list with Add and Remove between them, then
 * an optional prerequisites checkbox, Requirements, OK and Cancel, and a three-line help pane at
 * the bottom. The constructor creates every widget first and only then calls languageChange, which
 * sets all visible texts and can be called again to relabel them.
 */
#include "editor/character/CharDialogBase.h"

#include "editor/common/EntryWidths.h"

#include "editor/common/DialogFlags.h"
#include "core/database/DDatabase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

CharDialogBase::CharDialogBase(QWidget* parent, const char* name, bool modal, int flags) : QDialog(parent)
{
    // A null or empty name falls back to "CharDialogBase", so the dialog always has a non-empty
    // object name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("CharDialogBase"));
    setModal(modal);
    DialogFlags::Apply(this, flags);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    auto* top = new QGridLayout;
    mRaceFilter = new QComboBox(this);
    mRaceFilter->setObjectName(QStringLiteral("mRaceFilter"));
    mRaceCombo = new QComboBox(this);
    mRaceCombo->setObjectName(QStringLiteral("mRaceCombo"));
    AlignmentLabel = new QLabel(this);
    AlignmentLabel->setObjectName(QStringLiteral("AlignmentLabel"));
    mAlignment = new QComboBox(this);
    mAlignment->setObjectName(QStringLiteral("mAlignment"));
    AlignmentLabel->setBuddy(mAlignment);
    top->addWidget(mRaceFilter, 0, 0);
    top->addWidget(mRaceCombo, 0, 1);
    top->addWidget(AlignmentLabel, 0, 2);
    top->addWidget(mAlignment, 0, 3);
    // The race combo takes twice the spare width given to the alignment combo; the filter and
    // label keep their natural widths.
    top->setColumnStretch(1, 2);
    top->setColumnStretch(3, 1);
    layout->addLayout(top);

    auto* lists = new QHBoxLayout;
    mFromList = new QTreeWidget(this);
    mFromList->setObjectName(QStringLiteral("mFromList"));
    // The class list shows expandable headers and keeps rows sorted ascending by its single
    // column, so rows are ordered by text, not by insertion order.
    mFromList->setRootIsDecorated(true);
    mFromList->setSortingEnabled(true);
    mFromList->sortByColumn(0, Qt::AscendingOrder);
    lists->addWidget(mFromList, 1);

    mActionButtonFrame = new QFrame(this);
    mActionButtonFrame->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonFrame->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QVBoxLayout(mActionButtonFrame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    mAddButton = new QPushButton(mActionButtonFrame);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    mRemoveButton = new QPushButton(mActionButtonFrame);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    buttons->addStretch();
    // Grouping the two buttons gives Add the id 0 and Remove the id 1, so one handler that takes
    // an int id can tell which was clicked.
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    lists->addWidget(mActionButtonFrame);

    mToList = new QTreeWidget(this);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setAllColumnsShowFocus(true);
    // The chosen-level list is flat, with two columns that show across the full row when focused.
    mToList->setRootIsDecorated(false);
    lists->addWidget(mToList, 1);
    layout->addLayout(lists, 1);

    auto* bottom = new QHBoxLayout;
    // The checkbox exists only when the database allows prerequisite overrides; it starts checked.
    // Otherwise mEnforcePrereq is never assigned here, so any later use must test it for null, as
    // languageChange does.
    if (DDatabase::bAllowClassPrereqOverride) {
        mEnforcePrereq = new QCheckBox(this);
        mEnforcePrereq->setObjectName(QStringLiteral("mEnforcePrereq"));
        mEnforcePrereq->setChecked(true);
        bottom->addWidget(mEnforcePrereq);
    }
    mRequirementButton = new QPushButton(this);
    mRequirementButton->setObjectName(QStringLiteral("mRequirementButton"));
    bottom->addWidget(mRequirementButton);
    bottom->addStretch();
    mOkButton = new QPushButton(this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mOkButton->setDefault(true);
    bottom->addWidget(mOkButton);
    mCancelButton = new QPushButton(this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    bottom->addWidget(mCancelButton);
    layout->addLayout(bottom);

    mHelpText = new QTextBrowser(this);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    // Three wrapped lines: a class's summary is longer than the dialog is wide.
    mHelpText->setFixedHeight(3 * mHelpText->fontMetrics().lineSpacing() + 8 + 2 * mHelpText->frameWidth());
    mHelpText->setMinimumWidth(490);
    mHelpText->setLineWrapMode(QTextEdit::WidgetWidth);
    mHelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mHelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(mHelpText);

    // The race filter is left out of this chain, so tabbing starts the cycle at the race combo.
    setTabOrder(mRaceCombo, mAlignment);
    setTabOrder(mAlignment, mFromList);
    setTabOrder(mFromList, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mToList);
    setTabOrder(mToList, mOkButton);
    setTabOrder(mOkButton, mCancelButton);

    // This must follow the creation of every widget, because languageChange dereferences them all,
    // apart from the checked mEnforcePrereq.
    languageChange();
    // At least 500 by 525, and what its rows need as its lists fill.
    KeepLeastSize(this, QSize(500, 525));
    // The starting size equals the enforced minimum, so the dialog opens as small as it is allowed
    // to be.
    resize(500, 525);
}

CharDialogBase::~CharDialogBase() = default;

void CharDialogBase::languageChange()
{
    setWindowTitle(tr("New Character"));
    AlignmentLabel->setText(tr("A&lignment:"));
    mFromList->setHeaderLabels({tr("Class")});
    // The first column holds the level number and the second the class with its level.
    mToList->setHeaderLabels({tr("Lvl"), tr("Class (Lvl)")});
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    if (mEnforcePrereq != nullptr)
        mEnforcePrereq->setText(tr("&Prerequisites"));
    mRequirementButton->setText(tr("Re&quirements"));
    mOkButton->setText(tr("&OK"));
    mCancelButton->setText(tr("&Cancel"));
}
