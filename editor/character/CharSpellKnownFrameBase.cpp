/*
 * Builds the widget tree of the spells known page and gives it its texts. The constructor lays out
 * one horizontal splitter of three panes: the caster and filter combos above the per-day list, an
 * inner splitter with the spells to learn beside the spells known, and a column with the known
 * counts, the buy-with combo, the Add and Remove buttons and the funds label. The two buttons also
 * join a button group that tells them apart by the ids 0 and 1. languageChange runs last in the
 * constructor, so every label and header has its text before the frame is first shown.
 */
#include "editor/character/CharSpellKnownFrameBase.h"

#include "core/records/DSpellCaster.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Handed to the CharSpellListFrame constructor together with the kCasterKnows mode.
constexpr int kSpellsKnownHelpTopic = 12;

// The per-level lists: three narrow columns and no selection.
QTreeWidget* CountList(QWidget* parent, const char* name)
{
    QTreeWidget* list = CharSpellListFrame::NewList(parent, name);
    // The count lists only show numbers, so no row can be selected; the first two columns are
    // fixed at 44 pixels.
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setColumnCount(3);
    list->setColumnWidth(0, 44);
    list->setColumnWidth(1, 44);
    return list;
}

QLabel* Label(QWidget* parent, const char* name)
{
    // The parent widget takes ownership, so the label needs no delete of its own.
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

// The kCasterKnows mode tells the shared list frame that this page works on the spells a caster
// knows.
CharSpellKnownFrameBase::CharSpellKnownFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharSpellListFrame(parent, name, flags, DSpellCaster::kCasterKnows, kSpellsKnownHelpTopic)
{
    // Only an unnamed frame gets the class name as its object name here.
    if (name == nullptr)
        setObjectName(QStringLiteral("CharSpellKnownFrameBase"));
    resize(595, 365);

    // The panes are added to this splitter in order: Layout2 at index 0, Splitter16 at 1 and
    // Layout1 at 2, which are the indexes the stretch factors below refer to.
    Splitter17 = new QSplitter(Qt::Horizontal, this);
    Splitter17->setObjectName(QStringLiteral("Splitter17"));

    // Caster and filters, then the spells per day.
    Layout2 = new QWidget(Splitter17);
    Layout2->setObjectName(QStringLiteral("Layout2"));
    mUseRaceSpellCasters = new QCheckBox(Layout2);
    mUseRaceSpellCasters->setObjectName(QStringLiteral("mUseRaceSpellCasters"));
    mUseRaceSpellCasters->setChecked(false);
    // NewCombo comes from the base list frame.
    mRaceSpellCaster = NewCombo(Layout2, "mRaceSpellCaster");
    mComboBox1 = NewCombo(Layout2, "mComboBox1");
    mComboBox2 = NewCombo(Layout2, "mComboBox2");
    mComboBox3 = NewCombo(Layout2, "mComboBox3");
    mPerDayLabel = Label(Layout2, "mPerDayLabel");
    mPerDay = CountList(Layout2, "mPerDay");
    auto* left = new QGridLayout(Layout2);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(mUseRaceSpellCasters, 0, 0);
    left->addWidget(mRaceSpellCaster, 1, 0);
    left->addWidget(mComboBox1, 2, 0);
    left->addWidget(mComboBox2, 3, 0);
    left->addWidget(mComboBox3, 4, 0);
    left->addWidget(mPerDayLabel, 5, 0);
    left->addWidget(mPerDay, 6, 0);
    // Row 6 takes all spare height, so the per-day list grows while the combos above it keep their
    // size.
    left->setRowStretch(6, 1);

    // The spells to learn beside the spells known.
    Splitter16 = new QSplitter(Qt::Horizontal, Splitter17);
    Splitter16->setObjectName(QStringLiteral("Splitter16"));
    // Three columns for name, level and type; the type column has no fixed width.
    mFromList = NewList(Splitter16, "mFromList");
    mFromList->setColumnCount(3);
    mFromList->setColumnWidth(0, 150);
    mFromList->setColumnWidth(1, 40);
    Layout5 = new QWidget(Splitter16);
    Layout5->setObjectName(QStringLiteral("Layout5"));
    // The known list has only the name and level columns.
    mToList = NewList(Layout5, "mToList");
    mToList->setColumnCount(2);
    mToList->setColumnWidth(0, 150);
    mToList->setColumnWidth(1, 40);
    auto* middle = new QVBoxLayout(Layout5);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(mToList);

    // What may be known, how the next spell is paid for, the buttons and the purse.
    Layout1 = new QWidget(Splitter17);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    mCanKnowLabel = Label(Layout1, "mCanKnowLabel");
    mCanKnow = CountList(Layout1, "mCanKnow");
    mBuyWithLabel = Label(Layout1, "mBuyWithLabel");
    mBuyWith = NewCombo(Layout1, "mBuyWith");
    // A plain frame without a border that only lays the two buttons out; the grouping by id is
    // done by the QButtonGroup below, which is not a widget.
    mActionButtonGroup = new QFrame(Layout1);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->setFrameShape(QFrame::NoFrame);
    mAddButton = NewButton(mActionButtonGroup, "mAddButton");
    mRemoveButton = NewButton(mActionButtonGroup, "mRemoveButton");
    auto* buttons = new QVBoxLayout(mActionButtonGroup);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    mActionButtons = new QButtonGroup(this);
    mActionButtons->setObjectName(QStringLiteral("mActionButtons"));
    // Id 0 is Add and id 1 is Remove.
    mActionButtons->addButton(mAddButton, 0);
    mActionButtons->addButton(mRemoveButton, 1);
    mTotalFundsLabel = Label(Layout1, "mTotalFundsLabel");
    mTotalFunds = Label(Layout1, "mTotalFunds");
    // A sunken panel, right-aligned so that the amount lines up like a figure.
    mTotalFunds->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    mTotalFunds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* right = new QGridLayout(Layout1);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(mCanKnowLabel, 0, 0);
    right->addWidget(mCanKnow, 1, 0);
    right->addWidget(mBuyWithLabel, 2, 0);
    right->addWidget(mBuyWith, 3, 0);
    right->addWidget(mActionButtonGroup, 4, 0);
    right->addWidget(mTotalFundsLabel, 5, 0);
    right->addWidget(mTotalFunds, 6, 0);
    // Only the row of the known counts list grows with the pane.
    right->setRowStretch(1, 1);

    // Only the middle pane stretches when the frame widens; the caster column and the purse column
    // keep their widths.
    Splitter17->setStretchFactor(0, 0);
    Splitter17->setStretchFactor(1, 1);
    Splitter17->setStretchFactor(2, 0);
    // Starting widths: 300 and 200 for the two lists, 180, 500 and 150 for the three outer panes.
    Splitter16->setSizes({300, 200});
    Splitter17->setSizes({180, 500, 150});

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharSpellKnownFrameBaseLayout"));
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Splitter17, 0, 0);

    // Sets every text once, after all the widgets it touches exist.
    languageChange();
}

CharSpellKnownFrameBase::~CharSpellKnownFrameBase() = default;

void CharSpellKnownFrameBase::languageChange()
{
    // Texts go through tr, so calling this again after the language changes retranslates the page.
    setWindowTitle(tr("QFrameForm"));
    mUseRaceSpellCasters->setText(tr("&Use Race Spells"));
    mPerDayLabel->setText(tr("Spells Per Day"));
    // The per-day list and the known counts list share the same three headers: level, total and
    // left.
    mPerDay->setHeaderLabels({tr("Lvl."), tr("Tot."), tr("Left")});
    mFromList->setHeaderLabels({tr("Name"), tr("Level"), tr("Type")});
    mToList->setHeaderLabels({tr("Name"), tr("Level")});
    mCanKnowLabel->setText(tr("Spells Known"));
    mCanKnow->setHeaderLabels({tr("Lvl."), tr("Tot."), tr("Left")});
    mBuyWithLabel->setText(tr("Buy with:"));
    mAddButton->setText(tr("&Add"));
    mRemoveButton->setText(tr("&Remove"));
    mTotalFundsLabel->setText(tr("Tot. Funds:"));
    mTotalFunds->setText(tr("9999999 gp"));
}
