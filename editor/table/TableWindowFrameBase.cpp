/*
 * Builds the table window's form in code. A roll row holds the count, the die, a "+" and the
 * modifier. A horizontal splitter holds the category list and an empty Frame for the pages. Along
 * the bottom sit the help pane and its button. The three parts go into a one-column grid in which
 * only the splitter's row stretches. Every widget is a public member, so TableWindowFrame can
 * connect, fill and position them.
 */
#include "editor/table/TableWindowFrameBase.h"
#include "editor/common/FormParts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBrowser>

namespace {
// Every visible label is translated in the "TableWindowFrameBase" context.
QString Tr(const char* text) { return QCoreApplication::translate("TableWindowFrameBase", text); }
} // namespace

TableWindowFrameBase::TableWindowFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : UIDocFrame(parent, name != nullptr ? name : "TableWindowFrameBase", flags)
{
    setWindowTitle(Tr("window"));
    setFocusPolicy(Qt::ClickFocus);
    // The minimum equals the starting size, so the form never shrinks below its designed 715 by
    // 525.
    setMinimumSize(715, 525);
    resize(715, 525);

    LabelRoll = new QLabel(Tr("Roll:"), this);
    LabelRoll->setObjectName(QStringLiteral("LabelRoll"));
    LabelRoll->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mRollCount = new QSpinBox(this);
    mRollCount->setObjectName(QStringLiteral("mRollCount"));
    // The count starts at 1, so a roll of zero dice cannot be entered. The modifier below may be
    // negative, from -99999 to 99999.
    mRollCount->setRange(1, 99999);
    mRollDie = new QComboBox(this);
    mRollDie->setObjectName(QStringLiteral("mRollDie"));
    // This single "d100" entry is a placeholder; TableWindowFrame::Setup refills the list from the
    // dice table.
    mRollDie->addItem(Tr("d100"));
    mRollDie->setMinimumWidth(90);
    TextLabel1 = new QLabel(QStringLiteral("+"), this);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    TextLabel1->setAlignment(Qt::AlignCenter);
    mRollModifier = new QSpinBox(this);
    mRollModifier->setObjectName(QStringLiteral("mRollModifier"));
    mRollModifier->setRange(-99999, 99999);
    mRollModifier->setValue(0);
    auto* roll = new QHBoxLayout;
    roll->addWidget(LabelRoll);
    roll->addWidget(mRollCount);
    roll->addWidget(mRollDie);
    roll->addWidget(TextLabel1);
    roll->addWidget(mRollModifier);
    roll->addStretch();

    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    mCategoryList = new QListWidget(Splitter2);
    mCategoryList->setObjectName(QStringLiteral("mCategoryList"));
    mCategoryList->setMinimumWidth(100);
    // The list order here fixes the page indices that TableWindowFrame uses. Reordering the labels
    // without reordering its Page enum would show the wrong page.
    for (const char* label : {"Rules", "Specification", "Notes", "Stat Block"})
        mCategoryList->addItem(Tr(label));
    Frame = new QFrame(Splitter2);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::NoFrame);
    Frame->setMinimumSize(595, 420);
    // The list keeps its width when the window grows, and Frame takes all the extra. The starting
    // split is 100 pixels for the list and 605 for Frame.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter2->setSizes({100, 605});

    mHelpText = new QTextBrowser(this);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    // The help pane's height is set by the shared form helper.
    formparts::SetHelpPaneHeight(mHelpText);
    mHelpButton = new QPushButton(this);
    mHelpButton->setObjectName(QStringLiteral("mHelpButton"));
    mHelpButton->setFixedSize(20, 20);
    auto* help = new QHBoxLayout;
    help->addWidget(mHelpText);
    help->addWidget(mHelpButton, 0, Qt::AlignTop);

    auto* grid = new QGridLayout(this);
    grid->addLayout(roll, 0, 0);
    grid->addWidget(Splitter2, 1, 0);
    grid->addLayout(help, 2, 0);
    // Only the splitter row takes extra height; the roll row and the help row keep their natural
    // heights.
    grid->setRowStretch(1, 1);
}
