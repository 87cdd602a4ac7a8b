/*
 * Builds the widget tree of the spells prepared page and sets its translatable texts. The
 * constructor hands the prepares caster kind and this page's help topic to CharSpellListFrame. It
 * then lays out a left column of three filter combos, the race caster check box and combo, and a
 * three-column spells-per-day list. Beside that column, a second splitter holds the source list
 * next to the prepared list and its buttons. The four action controls join one button group under
 * their own ids, and languageChange runs last, once every labelled widget exists.
 */
#include "editor/character/CharSpellPreparedFrameBase.h"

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

// Passed to CharSpellListFrame as this page's help topic.
constexpr int kSpellsPreparedHelpTopic = 13;

// Every list on the page is made through CharSpellListFrame::NewList and then given its column
// count: three for the per-day and source lists, two for the prepared list.
QTreeWidget* SpellPreparedList(QWidget* parent, const char* name, int columns)
{
    QTreeWidget* list = CharSpellListFrame::NewList(parent, name);
    list->setColumnCount(columns);
    return list;
}

} // namespace

CharSpellPreparedFrameBase::CharSpellPreparedFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharSpellListFrame(parent, name, flags, DSpellCaster::kCasterPrepares, kSpellsPreparedHelpTopic)
{
    // Only an unnamed frame is given the class name as its object name.
    if (name == nullptr)
        setObjectName(QStringLiteral("CharSpellPreparedFrameBase"));
    resize(595, 365);

    // Splitter24 divides the left column from Splitter23, which in turn divides the source list
    // from the prepared list and buttons.
    Splitter24 = new QSplitter(Qt::Horizontal, this);
    Splitter24->setObjectName(QStringLiteral("Splitter24"));

    Layout8 = new QWidget(Splitter24);
    Layout8->setObjectName(QStringLiteral("Layout8"));
    mComboBox1 = NewCombo(Layout8, "mComboBox1");
    mComboBox2 = NewCombo(Layout8, "mComboBox2");
    mComboBox3 = NewCombo(Layout8, "mComboBox3");
    mUseRaceSpellCasters = new QCheckBox(Layout8);
    mUseRaceSpellCasters->setObjectName(QStringLiteral("mUseRaceSpellCasters"));
    mUseRaceSpellCasters->setChecked(false);
    mRaceSpellCaster = NewCombo(Layout8, "mRaceSpellCaster");
    mPerDayLabel = new QLabel(Layout8);
    mPerDayLabel->setObjectName(QStringLiteral("mPerDayLabel"));
    mPerDay = SpellPreparedList(Layout8, "mPerDay", 3);
    // The per-day list only displays totals and remaining slots, so nothing in it can be selected.
    mPerDay->setSelectionMode(QAbstractItemView::NoSelection);
    mPerDay->setColumnWidth(0, 44);
    mPerDay->setColumnWidth(1, 44);
    auto* left = new QVBoxLayout(Layout8);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(mComboBox1);
    left->addWidget(mComboBox2);
    left->addWidget(mComboBox3);
    left->addWidget(mUseRaceSpellCasters);
    left->addWidget(mRaceSpellCaster);
    left->addWidget(mPerDayLabel);
    left->addWidget(mPerDay, 1);

    Splitter23 = new QSplitter(Qt::Horizontal, Splitter24);
    Splitter23->setObjectName(QStringLiteral("Splitter23"));
    mFromList = SpellPreparedList(Splitter23, "mFromList", 3);
    mFromList->setColumnWidth(0, 150);
    mFromList->setColumnWidth(1, 40);
    Layout19 = new QWidget(Splitter23);
    Layout19->setObjectName(QStringLiteral("Layout19"));
    mToList = SpellPreparedList(Layout19, "mToList", 2);
    mToList->setColumnWidth(0, 150);
    mToList->setColumnWidth(1, 70);
    mActionButtonGroup = new QFrame(Layout19);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->setFrameShape(QFrame::NoFrame);
    mAddButton = NewButton(mActionButtonGroup, "mAddButton");
    mAddExtraButton = NewButton(mActionButtonGroup, "mAddExtraButton");
    mMetamagic = new QCheckBox(mActionButtonGroup);
    mMetamagic->setObjectName(QStringLiteral("mMetamagic"));
    mMetamagic->setChecked(false);
    mRemoveButton = NewButton(mActionButtonGroup, "mRemoveButton");
    auto* buttons = new QGridLayout(mActionButtonGroup);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(mAddButton, 0, 0);
    buttons->addWidget(mAddExtraButton, 0, 1);
    buttons->addWidget(mMetamagic, 1, 0);
    buttons->addWidget(mRemoveButton, 1, 1);
    // The group's ids are 0 for Add, 1 for Remove, 3 for Add Extra and 4 for the Metamagic check
    // box, so one id handler can tell them apart; id 2 is not used.
    mActionButtons = new QButtonGroup(this);
    mActionButtons->setObjectName(QStringLiteral("mActionButtons"));
    // The check box is one of the group's controls; it must not make the buttons exclusive.
    mActionButtons->setExclusive(false);
    mActionButtons->addButton(mAddButton, 0);
    mActionButtons->addButton(mRemoveButton, 1);
    mActionButtons->addButton(mAddExtraButton, 3);
    mActionButtons->addButton(mMetamagic, 4);
    auto* right = new QVBoxLayout(Layout19);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(mToList, 1);
    right->addWidget(mActionButtonGroup);

    // When the frame widens, only the right pane grows and the left column keeps its width;
    // setSizes below only gives the starting widths.
    Splitter24->setStretchFactor(0, 0);
    Splitter24->setStretchFactor(1, 1);
    Splitter23->setSizes({300, 260});
    Splitter24->setSizes({180, 560});

    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharSpellPreparedFrameBaseLayout"));
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(Splitter24, 0, 0);

    // This must come after every widget above exists, because languageChange sets text on each
    // labelled widget.
    languageChange();
}

CharSpellPreparedFrameBase::~CharSpellPreparedFrameBase() = default;

// Every visible text goes through tr, so calling this again retranslates the whole form in place.
void CharSpellPreparedFrameBase::languageChange()
{
    setWindowTitle(tr("QFrameForm"));
    mUseRaceSpellCasters->setText(tr("&Use Race Spells"));
    mPerDayLabel->setText(tr("Spells Per Day"));
    mPerDay->setHeaderLabels({tr("Lvl."), tr("Tot."), tr("Left")});
    mFromList->setHeaderLabels({tr("Name"), tr("Level"), tr("Type")});
    mToList->setHeaderLabels({tr("Name"), tr("Level (Slot)")});
    mAddButton->setText(tr("&Add"));
    mAddExtraButton->setText(tr("Add &Extra"));
    mMetamagic->setText(tr("&Metamagic"));
    mRemoveButton->setText(tr("&Remove"));
}
