/*
 * Builds the character window's form as a UIDocFrame. The top row holds a header frame and an
 * ability grid side by side. Below them a splitter puts the category list beside a scrolled page
 * area, then comes a help row, then OK and Cancel. AbilityLabel and ModifierLabel map an ability
 * index from 0 to 5, in the order STR, DEX, CON, INT, WIS, CHA, to its score or modifier label.
 * Callers can then loop over the abilities instead of naming six fields.
 */
#include "editor/character/CharWindowFrameBase.h"

#include "editor/common/PageArea.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Translates in the CharWindowFrameBase context, so every string of this form shares one
// translation context whichever code calls it.
QString WindowBaseTr(const char* text) { return QCoreApplication::translate("CharWindowFrameBase", text); }

// Makes one of the sunken, centred number fields. It shows "0" until the page writes a value, and
// its object name lets it be found by name.
QLabel* Value(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(32);
    return label;
}
} // namespace

CharWindowFrameBase::CharWindowFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : UIDocFrame(parent, name != nullptr ? name : "CharWindowFrameBase", flags)
{
    setWindowTitle(WindowBaseTr("Character Generator"));
    resize(760, 560);

    // Holds no widgets here. Its zero-margin vertical layout is ready for whatever is placed in it
    // later, flush with the frame's edge.
    mHeaderLocationFrame = new QFrame(this);
    mHeaderLocationFrame->setObjectName(QStringLiteral("mHeaderLocationFrame"));
    mHeaderLocationFrame->setMinimumHeight(56);
    auto* headerLayout = new QVBoxLayout(mHeaderLocationFrame);
    headerLayout->setContentsMargins(0, 0, 0, 0);

    // Ability scores with their modifiers, hit points and the Roll button.
    auto* abilities = new QWidget(this);
    abilities->setObjectName(QStringLiteral("Layout35"));
    auto* grid = new QGridLayout(abilities);
    grid->setContentsMargins(0, 0, 0, 0);
    // The four arrays run in parallel by index. Column i gets caption i and score label i, named
    // by scores[i] and stored through scoreFields[i], and its modifier label likewise.
    // AbilityLabel and ModifierLabel depend on this same order.
    const char* const captions[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
    const char* const scores[] = {"mSTR0", "mDEX1", "mCON2", "mINT3", "mWIS4", "mCHA5"};
    const char* const modifiers[] = {"mSTRMod", "mDEXMod", "mCONMod", "mINTMod", "mWISMod", "mCHAMod"};
    // Pointers to the member fields, so the loop can store each new label straight into its field.
    QLabel** scoreFields[] = {&mSTR0, &mDEX1, &mCON2, &mINT3, &mWIS4, &mCHA5};
    QLabel** modifierFields[] = {&mSTRMod, &mDEXMod, &mCONMod, &mINTMod, &mWISMod, &mCHAMod};
    for (int i = 0; i < 6; ++i) {
        auto* caption = new QLabel(WindowBaseTr(captions[i]), abilities);
        caption->setAlignment(Qt::AlignCenter);
        // Row 0 holds captions, row 1 scores and row 2 modifiers. After the loop, column 6 takes
        // HP and the Roll button.
        grid->addWidget(caption, 0, i);
        *scoreFields[i] = Value(abilities, QString::fromLatin1(scores[i]));
        grid->addWidget(*scoreFields[i], 1, i);
        *modifierFields[i] = Value(abilities, QString::fromLatin1(modifiers[i]));
        grid->addWidget(*modifierFields[i], 2, i);
    }
    auto* hpCaption = new QLabel(WindowBaseTr("HP"), abilities);
    hpCaption->setAlignment(Qt::AlignCenter);
    grid->addWidget(hpCaption, 0, 6);
    mHP = Value(abilities, QStringLiteral("mHP"));
    grid->addWidget(mHP, 1, 6);
    mRollStats = new QPushButton(WindowBaseTr("R&oll"), abilities);
    mRollStats->setObjectName(QStringLiteral("mRollStats"));
    grid->addWidget(mRollStats, 2, 6);

    auto* top = new QHBoxLayout;
    // Stretch 3 to 2: of the spare width the header takes three fifths and the ability grid two
    // fifths.
    top->addWidget(mHeaderLocationFrame, 3);
    top->addWidget(abilities, 2);

    Splitter3 = new QSplitter(Qt::Horizontal, this);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    mCategoryList = new QListWidget(Splitter3);
    mCategoryList->setObjectName(QStringLiteral("mCategoryList"));
    mCategoryList->setMinimumWidth(90);
    mLocationFrame = new QFrame;
    mLocationFrame->setObjectName(QStringLiteral("mLocationFrame"));
    // The page view is parented to the splitter and shows the location frame at 595 by 365, the
    // size CharXPFrameBase resizes itself to.
    mPageView = MakePageView(Splitter3, mLocationFrame, QSize(595, 365));
    // Only the page view grows when the window widens. The list keeps its width and starts at 120
    // pixels beside 620 for the pages.
    Splitter3->setStretchFactor(0, 0);
    Splitter3->setStretchFactor(1, 1);
    Splitter3->setSizes({120, 620});

    auto* help = new QHBoxLayout;
    help->setObjectName(QStringLiteral("Layout42"));
    mHelpText = new QTextBrowser(this);
    mHelpText->setObjectName(QStringLiteral("mHelpText"));
    // Capped at 72 pixels so help text does not take height from the pages. Longer text scrolls
    // inside the browser.
    mHelpText->setMaximumHeight(72);
    mHelpButton = new QPushButton(this);
    mHelpButton->setObjectName(QStringLiteral("mHelpButton"));
    mHelpButton->setToolTip(WindowBaseTr("Help"));
    mHelpButton->setFixedSize(40, 40);
    help->addWidget(mHelpText, 1);
    help->addWidget(mHelpButton, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    // The leading stretch pushes OK and Cancel to the right edge.
    buttons->addStretch(1);
    mOkButton = new QPushButton(WindowBaseTr("OK"), this);
    mOkButton->setObjectName(QStringLiteral("mOkButton"));
    mCancelButton = new QPushButton(WindowBaseTr("Cancel"), this);
    mCancelButton->setObjectName(QStringLiteral("mCancelButton"));
    buttons->addWidget(mOkButton);
    buttons->addWidget(mCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("CharWindowFrameBaseLayout"));
    layout->addLayout(top);
    // Only the splitter has stretch 1, so the header, help row and buttons keep their height while
    // the splitter takes the extra.
    layout->addWidget(Splitter3, 1);
    layout->addLayout(help);
    layout->addLayout(buttons);
}

// Returns the score label for index 0 to 5, or null for any other index. For example,
// AbilityLabel(2) is mCON2 and AbilityLabel(6) is null.
QLabel* CharWindowFrameBase::AbilityLabel(int ability) const
{
    QLabel* const labels[] = {mSTR0, mDEX1, mCON2, mINT3, mWIS4, mCHA5};
    return ability >= 0 && ability < 6 ? labels[ability] : nullptr;
}

// Uses the same indexing for the modifier labels: ModifierLabel(0) is mSTRMod and
// ModifierLabel(-1) is null.
QLabel* CharWindowFrameBase::ModifierLabel(int ability) const
{
    QLabel* const labels[] = {mSTRMod, mDEXMod, mCONMod, mINTMod, mWISMod, mCHAMod};
    return ability >= 0 && ability < 6 ? labels[ability] : nullptr;
}
