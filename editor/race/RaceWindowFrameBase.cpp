/*
 * Builds the race window's form in code. A header row holds the type button and bold labels for
 * size and type and for hit dice, a horizontal splitter sets the page list beside the scrolling
 * page area, and a help pane with its button sits below. The three parts stack in one grid column,
 * and only the middle row stretches, so any extra height goes to the pages. The widgets are public
 * members for the derived window to fill and connect.
 */
#include "editor/race/RaceWindowFrameBase.h"

#include "editor/common/PageArea.h"
#include "editor/common/FormParts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>

namespace {
// Looks texts up under the form class's context name, so translations are keyed to
// RaceWindowFrameBase rather than to this helper.
QString WindowBaseTr(const char* text) { return QCoreApplication::translate("RaceWindowFrameBase", text); }

// Makes a label owned by the given parent, named so it can be found by object name, with its
// inherited font turned bold.
QLabel* BoldLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

// A null name is replaced by the class name before it reaches UIDocFrame.
RaceWindowFrameBase::RaceWindowFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : UIDocFrame(parent, name != nullptr ? name : "RaceWindowFrameBase", flags)
{
    // No least size of its own: its layout's, which grows with the page shown, keeps the window
    // from squeezing a page.
    resize(740, 440);

    mChangeTypeButton = new QPushButton(QStringLiteral("..."), this);
    mChangeTypeButton->setObjectName(QStringLiteral("mChangeTypeButton"));
    mChangeTypeButton->setFixedSize(23, 23);
    mSizeTypeLabel = BoldLabel(this, "mSizeTypeLabel", WindowBaseTr("Gargantuan Magical Beast (Electricity, Cold)"));
    // The minimum widths keep room in the header for long type and hit-die texts such as these
    // sample ones.
    mSizeTypeLabel->setMinimumWidth(290);
    mHitDiceLabel = BoldLabel(this, "mHitDiceLabel", WindowBaseTr("Hit Dice:"));
    mHitDiceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mHitDieLabel = BoldLabel(this, "mHitDieLabel", WindowBaseTr("1d12 + CON Mod"));
    mHitDieLabel->setMinimumWidth(220);
    auto* header = new QHBoxLayout;
    header->addSpacing(115);
    header->addWidget(mChangeTypeButton);
    header->addWidget(mSizeTypeLabel);
    header->addWidget(mHitDiceLabel);
    header->addWidget(mHitDieLabel);

    Splitter2 = new QSplitter(Qt::Horizontal, this);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    mCategoryList = new QListWidget(Splitter2);
    mCategoryList->setObjectName(QStringLiteral("mCategoryList"));
    mCategoryList->setMinimumSize(100, 295);
    // The page area is made without a parent and handed to MakePageView, whose returned view is
    // the splitter's second pane.
    mLocationFrame = new QFrame;
    mLocationFrame->setObjectName(QStringLiteral("mLocationFrame"));
    mPageView = MakePageView(Splitter2, mLocationFrame, QSize(595, 365));
    // With stretch factors 0 and 1, a widened splitter gives all the extra width to the page view
    // and none to the list.
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);

    mHelpText = new QTextBrowser(this);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    formparts::SetHelpPaneHeight(mHelpText);
    mHelpButton = new QPushButton(this);
    mHelpButton->setObjectName(QStringLiteral("mHelpButton"));
    mHelpButton->setFixedSize(20, 20);
    auto* help = new QHBoxLayout;
    help->addWidget(mHelpText);
    help->addWidget(mHelpButton, 0, Qt::AlignTop);

    // The grid is installed on the form itself, and only row 1 stretches, so the header and help
    // rows keep their natural heights.
    auto* grid = new QGridLayout(this);
    grid->addLayout(header, 0, 0);
    grid->addWidget(Splitter2, 1, 0);
    grid->addLayout(help, 2, 0);
    grid->setRowStretch(1, 1);
}
