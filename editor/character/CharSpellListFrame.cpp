/*
 * Supplies what the spell pages share: it builds their trees, combo boxes and buttons, wires their
 * signals to virtual slots, picks the caster from the active class or a racial choice, and tracks
 * the spell whose help text shows. A derived page implements SetupForCaster, UpdateCounts and
 * UpdateButtons. SetCharacter, ActiveClassChanged and the two caster controls all lead to
 * SetupForCaster and then UpdateButtons. A selection or click in either list passes through
 * SetHelpSpell, which stores the spell and refreshes the help browser. The combo fill helpers keep
 * the earlier filter value when the box still offers it and write the current choice back into the
 * filter member.
 */
#include "editor/character/CharSpellListFrame.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenSpell.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"
#include "editor/character/RaceCasterItem.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

// casterKind is only passed on to RaceCasterItem::SetupChoice, and helpTopic is only the fallback
// in GetHelpId; every widget pointer stays null until the form creates it.
CharSpellListFrame::CharSpellListFrame(QWidget* parent, const char* name, Qt::WindowFlags flags, unsigned casterKind,
                                       int helpTopic)
    : CharFrame(parent, name, flags), mCasterKind(casterKind), mHelpTopic(helpTopic)
{
}

CharSpellListFrame::~CharSpellListFrame() = default;

QTreeWidget* CharSpellListFrame::NewList(QWidget* parent, const char* name)
{
    // The parent takes ownership of the new widget, so the caller never deletes it.
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    return list;
}

QComboBox* CharSpellListFrame::NewCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Not editable, so the box can only hold an entry the page put in it.
    combo->setEditable(false);
    return combo;
}

QPushButton* CharSpellListFrame::NewButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Every widget pointer is used without a null check, so this may only run after the form has
// created them all.
void CharSpellListFrame::ConnectSpellLists()
{
    // Whole names, levels and schools, and the counts per level: each list as wide as its
    // columns' texts.
    for (QTreeWidget* list : {mFromList, mToList, mPerDay})
        ContentColumns::NamesFirstWhole(list);
    for (QTreeWidget* list : {mFromList, mToList})
        list->headerItem()->setTextAlignment(1, Qt::AlignHCenter);
    for (int column : {1, 2})
        mPerDay->headerItem()->setTextAlignment(column, Qt::AlignHCenter);
    // The counts keep their rows in order, levels upwards.
    mPerDay->setSortingEnabled(false);
    // The per-day rows are added in level order by AddPerDayLevels; sorting stays off so that
    // order is kept.
    mPerDay->clear();
    for (QTreeWidget* list : {mFromList, mToList}) {
        list->setSortingEnabled(true);
        list->sortByColumn(0, Qt::AscendingOrder);
    }

    // A change of the chosen offered row updates the buttons and the help together.
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    // The spells already on the page report a selection change through the first selected row, so
    // a cleared selection passes null and clears the help.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(SelectedRow(mToList)); });
    // A click on a row that is already selected fires no selection change, so clicks refresh the
    // help separately.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    // activated is only emitted on a user's choice, so the setCurrentIndex calls in the fill
    // helpers do not re-enter these slots.
    connect(mComboBox1, &QComboBox::activated, this, &CharSpellListFrame::ComboBox1Changed);
    connect(mComboBox2, &QComboBox::activated, this, &CharSpellListFrame::ComboBox2Changed);
    connect(mComboBox3, &QComboBox::activated, this, &CharSpellListFrame::ComboBox3Changed);
    connect(mUseRaceSpellCasters, &QCheckBox::toggled, this, &CharSpellListFrame::UseRaceSpellCasterToggled);
    connect(mRaceSpellCaster, &QComboBox::activated, this, &CharSpellListFrame::RaceSpellCasterChanged);
    // A double-click on a row the list offers adds it, as the Add button would.
    connect(mFromList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
        // Clicking the button makes a double-click take exactly the path an Add click takes,
        // including its enabled check.
        if (mAddButton->isEnabled())
            mAddButton->click();
    });
}

// ---- The page calls ----

void CharSpellListFrame::SetCharacter(DCharacter* character)
{
    // The base class stores the character first, because SetupRaceCasters and GetCaster read
    // mCharacter.
    CharFrame::SetCharacter(character);
    if (NeedsUpdate()) {
        // The racial choice must be filled before SetupForCaster, since GetCaster reads the check
        // box and combo.
        SetupRaceCasters();
        SetupForCaster();
        UpdateButtons();
        // Once cleared, the next SetCharacter without new changes only refreshes counts and help.
        SetNeedsUpdate(false);
    } else {
        UpdateCounts();
        ClearHelpText();
    }
}

void CharSpellListFrame::ActiveClassChanged()
{
    // A racial caster does not follow the active class.
    if (mUseRaceSpellCasters->isChecked())
        return;
    // Otherwise the page is rebuilt for the new class.
    RebuildPage();
}

int CharSpellListFrame::GetHelpId()
{
    // The spell's own topic wins; a null spell or a spell without a topic (0) falls back to the
    // page's topic.
    const int topic = mHelpSpell.isNull() ? 0 : DHelp::GetSpellHelpId(mHelpSpell);
    return topic != 0 ? topic : DHelp::GetFrameHelpId(mHelpTopic);
}

void CharSpellListFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    // With no spell the empty text is set, which blanks the browser.
    FCString text;
    if (!mHelpSpell.isNull())
        DDatabase::GetHelpText(kTableInfoSpell, mHelpSpell, text);
    mHelpBrowser->setText(text);
}

void CharSpellListFrame::RebuildPage()
{
    // The lists must be filled before UpdateButtons reads their selections.
    SetupForCaster();
    UpdateButtons();
}

void CharSpellListFrame::UseRaceSpellCasterToggled(bool) { RebuildPage(); }

void CharSpellListFrame::RaceSpellCasterChanged(int) { RebuildPage(); }

// ---- The caster ----

void CharSpellListFrame::SetupRaceCasters()
{
    RaceCasterItem::SetupChoice(mUseRaceSpellCasters, mRaceSpellCaster, mCharacter, mCasterKind);
}

DSpellCaster* CharSpellListFrame::GetCaster() const
{
    // GetCaster and GetCasterClassGuid read the same two widgets, so the caster and its class
    // always agree.
    return RaceCasterItem::ChosenCaster(mUseRaceSpellCasters, mRaceSpellCaster, mCharacter);
}

QUuid CharSpellListFrame::GetCasterClassGuid() const
{
    return RaceCasterItem::ChosenClassGuid(mUseRaceSpellCasters, mRaceSpellCaster, mCharacter);
}

bool CharSpellListFrame::IsSpellInView(const DChosenSpell* spell) const
{
    // AddPrepared sets kFlagMarked on spells added for a racial caster; with the box checked only
    // those show, and without it only the others.
    const bool racial = spell->HasSpellFlag(DChosenSpell::kFlagMarked);
    return mUseRaceSpellCasters->isChecked() ? racial : !racial;
}

// ---- Lists and boxes ----

QTreeWidgetItem* CharSpellListFrame::SelectedRow(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    // Of several selected rows only the first counts.
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void CharSpellListFrame::SelectOrFirst(QComboBox* combo, int index)
{
    // An empty box is left as it is; an index of -1 (not found) selects the first entry.
    if (combo->count() > 0)
        combo->setCurrentIndex(index >= 0 ? index : 0);
}

void CharSpellListFrame::FillLevelCombo(QComboBox* combo)
{
    QListWidget* list = Util::ListBox(combo);
    list->clear();
    // Eleven entries: "All" with data -1, then levels 0 through 9 with their level as data.
    for (int level = -1; level <= kHighestSpellLevel; ++level) {
        auto* item = new UIListBoxItem(level < 0 ? tr("All") : QString(DHandBook::BuildLevelString(level)));
        item->SetData(level);
        list->addItem(item);
    }
    // A level still offered stays chosen; otherwise "All" is chosen, and the filter is then set to
    // match what the box shows.
    SelectOrFirst(combo, Util::GetIndexOfItemWithData(combo, mLevelFilter));
    mLevelFilter = Util::GetCurrentItemData(combo);
    combo->setEnabled(true);
}

SpellItem* CharSpellListFrame::NewSpellRow(QTreeWidget* list, const QUuid& spell, int level, const QString& name,
                                           const QString& type)
{
    auto* row = new SpellItem(list);
    row->SetSpellGuid(spell);
    row->SetSpellLevel(level);
    row->setText(0, name);
    // A negative level shows "--" while the row still stores the negative value.
    row->setText(1, level < 0 ? QStringLiteral("--") : QString::number(level));
    row->setText(2, type);
    row->setTextAlignment(1, Qt::AlignHCenter);
    return row;
}

SpellItem* CharSpellListFrame::NewSchoolSpellRow(QTreeWidget* list, const QUuid& spell, int level, const QUuid& school,
                                                 const QString& name)
{
    // An unknown school leaves the type column empty but still stores the school id.
    const DSchoolInfo* info = DDatabase::GetSchoolInfo(school);
    SpellItem* row = NewSpellRow(list, spell, level, name, info != nullptr ? QString(info->GetSchoolName()) : QString());
    row->SetSchoolId(school);
    return row;
}

void CharSpellListFrame::AddPerDayRow(const QString& level, const QString& total, const QString& left)
{
    // Each row goes after the current last row, so rows stay in the order they are added.
    auto* row = new UIListViewItem(mPerDay, mPerDay->topLevelItem(mPerDay->topLevelItemCount() - 1));
    row->setText(0, level);
    row->setText(1, total);
    row->setText(2, left);
    row->setTextAlignment(1, Qt::AlignHCenter);
    row->setTextAlignment(2, Qt::AlignHCenter);
}

void CharSpellListFrame::AddPerDayLevels(DSpellCaster* caster)
{
    // Levels without spells per day are skipped, so only the levels the caster casts get a row.
    for (int level = 0; level <= caster->GetMaxSpellInfoLevel(); ++level)
        if (caster->GetSpellsPerDay(level) > 0)
            AddPerDayRow(DHandBook::BuildLevelString(level), DHandBook::BuildSpellsPerDayString(caster, level),
                         DHandBook::BuildRemainingSpellsPerDayString(caster, level));
}

// ---- Help ----

void CharSpellListFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    FromItemHelp(item);
}

void CharSpellListFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateButtons();
    ToItemHelp(item);
}

void CharSpellListFrame::FromItemHelp(QTreeWidgetItem* item)
{
    // A row that is not a SpellItem passes a null spell, which clears the help.
    const auto* row = dynamic_cast<SpellItem*>(item);
    SetHelpSpell(row != nullptr ? row->GetSpellGuid() : QUuid());
}

void CharSpellListFrame::ToItemHelp(QTreeWidgetItem* item)
{
    // The page's own rows, and a wizard's cantrips shown among the spells known.
    QUuid spell;
    // A SpellItem is tried first, then a ChosenSpellItem with a spell; any other row clears the
    // help.
    if (const auto* offered = dynamic_cast<SpellItem*>(item))
        spell = offered->GetSpellGuid();
    else if (const auto* row = dynamic_cast<ChosenSpellItem*>(item); row != nullptr && row->GetChosenSpell() != nullptr)
        spell = row->GetChosenSpell()->GetSpellGuid();
    SetHelpSpell(spell);
}

void CharSpellListFrame::SetHelpSpell(const QUuid& spell)
{
    // ClearHelpText reads the stored spell, so it must be set first.
    mHelpSpell = spell;
    ClearHelpText();
}
