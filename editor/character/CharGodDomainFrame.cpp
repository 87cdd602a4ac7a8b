/*
 * Runs the god and domain page: one pair of lists picks at most one god and a second pair picks
 * domains, each from a database table into the character's choices. Row states mark what may not
 * be picked, and the add and remove buttons follow the selected row's state. Every add or remove
 * goes through DHandBook, then refreshes points, row states and buttons before emitting
 * dataChanged. The domain half is filled and enabled only while the character has domains
 * available. mHelpGod and mHelpDomain remember the last row clicked, and at most one of them is
 * non-null at a time.
 */
#include "editor/character/CharGodDomainFrame.h"

#include "System/UIListItems.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenDomain.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/Picker.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DGodInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

CharFrame* MakeGodPage(QWidget* parent) { return new CharGodDomainFrame(parent); }
// Hands the page window a factory for this page during static initialisation.
const bool gGodDomainRegistered = CharPages::Register(CharPages::kGodDomains, &MakeGodPage);


// Any row that is not a guid row yields null.
UIListViewGuidItem* GuidRow(QTreeWidgetItem* item) { return dynamic_cast<UIListViewGuidItem*>(item); }

UIListViewGuidItem* SelectedRow(QTreeWidget* view)
{
    const QList<QTreeWidgetItem*> rows = view->selectedItems();
    // Only the first selected row counts.
    return rows.isEmpty() ? nullptr : GuidRow(rows.first());
}

// State 0 is the only usable state; any other state or a missing row is unusable.
bool IsUsable(const UIListViewGuidItem* row) { return row != nullptr && row->GetItemState() == 0; }

// A missing or non-guid row gives a null id, which clears the help topic.
QUuid RowGuid(QTreeWidgetItem* item)
{
    UIListViewGuidItem* row = GuidRow(item);
    return row != nullptr ? row->GetGuid() : QUuid();
}

} // namespace

CharGodDomainFrame::CharGodDomainFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharGodDomainFrameBase(parent, name, flags)
{
    Q_UNUSED(gGodDomainRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharGodDomainFrame::PerformAction);
    connect(mActionButtonGroup2, &QButtonGroup::idClicked, this, &CharGodDomainFrame::PerformAction2);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* item) { FromItemSelected(item); });
    // The chosen list is followed through selection changes, and an empty selection passes null,
    // so the buttons update when the selection goes away too.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(mToList->selectedItems().value(0)); });
    ConnectRowChosen(mFromList2, this, [this](QTreeWidgetItem* item) { FromItem2Selected(item); });
    ConnectRowChosen(mToList2, this, [this](QTreeWidgetItem* item) { ToItem2Selected(item); });
    // Clicks only change the help topic; they do not touch the buttons.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    connect(mFromList2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItem2Help(item); });
    connect(mToList2, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItem2Help(item); });
    connect(chkEnforcePrereqs, &QCheckBox::toggled, this, &CharGodDomainFrame::EnforcePrereqChanged);
    // Both check boxes feed the same recomputation of domain states.
    connect(chkAllowNegative, &QCheckBox::toggled, this, &CharGodDomainFrame::EnforcePrereqChanged);
}

// A null class id asks for the domain count of the whole character.
bool CharGodDomainFrame::HasDomains() const { return mCharacter != nullptr && mCharacter->GetAvailableDomainCount(QUuid()) > 0; }

void CharGodDomainFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    const bool hasDomains = HasDomains();
    // Lists are rebuilt only while flagged, and the domain lists only when domains exist; the
    // buttons and points are refreshed on every call.
    if (NeedsUpdate()) {
        FillGodList();
        UpdateGodStates();
        FillGodToList();
        if (hasDomains) {
            FillDomainList();
            UpdateDomainStates();
            FillDomainToList();
        }
        SetNeedsUpdate(false);
    }
    UpdatePoints();
    UpdateGodButtons();
    UpdateDomainButtons();
    mActionButtonGroupBox2->setEnabled(hasDomains);
    mFromList2->setEnabled(hasDomains);
    mToList2->setEnabled(hasDomains);
    chkEnforcePrereqs->setEnabled(hasDomains);
    // Calls this page's override, which shows the remembered topic again after
    // CharFrame::SetCharacter emptied the browser.
    ClearHelpText();
}

void CharGodDomainFrame::HandleChanges()
{
    // A character read again or reshaped is filled afresh at the next showing.
    if (GetChangeFlags() & DCharacter::kChangeEverything) {
        SetNeedsUpdate(true);
        ClearChangeFlags();
        return;
    }
    if (HasDomains()) {
        // A disabled domain box means the domain lists were not filled for this character, so they
        // are filled now that domains exist. The box itself is enabled only by SetCharacter.
        if (!mActionButtonGroupBox2->isEnabled()) {
            FillDomainList();
            FillDomainToList();
        }
        UpdateDomainStates();
    }
    UpdatePoints();
    ClearChangeFlags();
}

int CharGodDomainFrame::GetHelpId()
{
    // Help topic 51 for a character with only monster classes, 9 otherwise.
    return DHelp::GetFrameHelpId(mCharacter != nullptr && mCharacter->IsMonsterClassOnly() ? 51 : 9);
}

// Instead of only emptying the browser, this shows the help of the remembered god, else of the
// remembered domain, else an empty text.
void CharGodDomainFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    if (!mHelpGod.isNull())
        DDatabase::GetHelpText(kTableInfoGod, mHelpGod, text);
    else if (!mHelpDomain.isNull())
        DDatabase::GetHelpText(kTableInfoDomain, mHelpDomain, text);
    mHelpBrowser->setText(text);
}

void CharGodDomainFrame::FillGodList()
{
    Util::FillListViewWithGuidTableAndSet(mFromList, kTableInfoGod, FCString(QStringLiteral("GUID")));
}

void CharGodDomainFrame::FillDomainList()
{
    Util::FillListViewWithGuidTableAndSet(mFromList2, kTableInfoDomain, FCString(QStringLiteral("GUID")));
}

void CharGodDomainFrame::UpdateGodStates()
{
    if (mCharacter == nullptr)
        return;
    const bool hasDomains = HasDomains();
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        UIListViewGuidItem* row = GuidRow(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        // Once a god is picked every god is unusable; otherwise CanWorshipGod applies only when
        // the character has domains, and without domains every god stays usable.
        bool unusable = mCharacter->HasPickedGod();
        if (!unusable && hasDomains)
            unusable = !DHandBook::CanWorshipGod(mCharacter, row->GetGuid());
        row->SetItemState(unusable ? UIItemBase::StateUnusable : 0);
    }
    Util::UpdateSelectionStatus(mFromList);
}

void CharGodDomainFrame::FillGodToList()
{
    mToList->clear();
    // The chosen list holds at most one row, the god the character has.
    if (mCharacter != nullptr && mCharacter->HasPickedGod())
        AddGodRow(mCharacter->GetGod());
}

void CharGodDomainFrame::AddGodRow(const QUuid& god)
{
    auto* row = new UIListViewGuidItem(mToList);
    row->SetGuid(god);
    DGodInfo info;
    // The row keeps an empty name when the god is not found.
    if (DDatabase::GetInfo(kTableInfoGod, god, &info))
        row->setText(0, info.GetGodName());
}

void CharGodDomainFrame::UpdateGodButtons()
{
    mAddButton->setEnabled(IsUsable(SelectedRow(mFromList)));
    // Any selected chosen row can be removed.
    mRemoveButton->setEnabled(SelectedRow(mToList) != nullptr);
}

void CharGodDomainFrame::PerformAction(int id)
{
    if (mCharacter == nullptr)
        return;
    // Ids other than 0 and 1 change nothing but still refresh and emit.
    if (id == 0)
        AddGod();
    else if (id == 1)
        RemoveGod();
    UpdatePoints();
    // Gods are re-rated after the change, and domains too, since both depend on the god picked.
    UpdateGodStates();
    UpdateDomainStates();
    UpdateGodButtons();
    emit dataChanged();
}

void CharGodDomainFrame::AddGod()
{
    UIListViewGuidItem* row = SelectedRow(mFromList);
    if (row == nullptr || !IsUsable(row))
        return;
    const QUuid god = row->GetGuid();
    DHandBook::SetCharacterGod(mCharacter, god);
    AddGodRow(god);
}

void CharGodDomainFrame::RemoveGod()
{
    UIListViewGuidItem* row = SelectedRow(mToList);
    if (row == nullptr)
        return;
    // A null id clears the god; deleting the row removes it from the list.
    DHandBook::SetCharacterGod(mCharacter, QUuid());
    delete row;
}

void CharGodDomainFrame::UpdateDomainStates()
{
    if (mCharacter == nullptr)
        return;
    const bool allPicked = mCharacter->HasPickedAllDomains();
    for (int i = 0; i < mFromList2->topLevelItemCount(); ++i) {
        UIListViewGuidItem* row = GuidRow(mFromList2->topLevelItem(i));
        if (row == nullptr)
            continue;
        bool unusable = false;
        // The checks run in order: with all domains picked and negative points not allowed, every
        // domain is unusable; then a domain already worshipped; then, when prerequisites are
        // enforced, one that fails CanWorshipDomain.
        if (allPicked && !chkAllowNegative->isChecked())
            unusable = true;
        else if (mCharacter->WorshipsDomain(row->GetGuid()))
            unusable = true;
        else if (chkEnforcePrereqs->isChecked() && !DHandBook::CanWorshipDomain(mCharacter, row->GetGuid()))
            unusable = true;
        row->SetItemState(unusable ? UIItemBase::StateUnusable : 0);
    }
    Util::UpdateSelectionStatus(mFromList2);
}

void CharGodDomainFrame::FillDomainToList()
{
    mToList2->clear();
    if (mCharacter == nullptr)
        return;
    for (int i = 0; i < mCharacter->GetNumDomains(); ++i) {
        const QUuid domain = mCharacter->GetDomain(i);
        // Empty domain slots get no row.
        if (!domain.isNull())
            AddDomainRow(domain);
    }
}

void CharGodDomainFrame::AddDomainRow(const QUuid& domain)
{
    DDomainInfo info;
    const bool found = DDatabase::GetInfo(kTableInfoDomain, domain, &info);
    auto* row = new UIListViewGuidItem(mToList2);
    row->SetGuid(domain);
    row->setText(0, found ? QString(info.GetDomainName()) : QString());
    // The child row shows the domain's ability and has no id, so selecting it leaves the remove
    // button off.
    auto* power = new UIListViewGuidItem(row);
    power->setText(0, found ? QString(info.GetDomainAbility()) : QString());
    row->setExpanded(true);
    const DChosenDomain* chosen = mCharacter != nullptr ? mCharacter->GetChosenDomain(domain) : nullptr;
    // A domain granted by a feature is marked unusable, which keeps it from being removed here.
    if (chosen != nullptr && chosen->HasDomainFlag(DChosenDomain::kFlagFromFeature))
        row->SetItemState(UIItemBase::StateUnusable);
}

void CharGodDomainFrame::UpdateDomainButtons()
{
    mAddButton2->setEnabled(IsUsable(SelectedRow(mFromList2)));
    UIListViewGuidItem* chosen = SelectedRow(mToList2);
    // Removal needs a usable row that carries an id, that is, a domain row not granted by a
    // feature.
    mRemoveButton2->setEnabled(IsUsable(chosen) && !chosen->GetGuid().isNull());
}

void CharGodDomainFrame::PerformAction2(int id)
{
    if (mCharacter == nullptr)
        return;
    if (id == 0)
        AddDomain();
    else if (id == 1)
        RemoveDomain();
    else
        return;
    UpdatePoints();
    UpdateGodStates();
    UpdateDomainStates();
    UpdateDomainButtons();
    emit dataChanged();
}

void CharGodDomainFrame::AddDomain()
{
    UIListViewGuidItem* row = SelectedRow(mFromList2);
    if (row == nullptr || !IsUsable(row))
        return;
    const QUuid domain = row->GetGuid();
    // Choosing the War domain asks for the deity weapon before the domain is added.
    if (domain == kDomainWar)
        PickDeityWeapon();
    DHandBook::AddCharacterDomain(mCharacter, domain);
    // The rules engine's notification may already have listed it.
    if (Util::GetItemWithGuid(mToList2, domain) == nullptr)
        AddDomainRow(domain);
}

void CharGodDomainFrame::PickDeityWeapon()
{
    Picker picker(this, "Picker", true, DialogFlags::kNoButtons, 1);
    DPickTargetValues values;
    values.pickType = picktype::kDeityWeapon;
    values.character = mCharacter;
    // The count of choices decides the path: with exactly one choice it is taken without showing
    // the dialog; otherwise the dialog runs and its pick is taken only if exec returns 1.
    const int choices = picker.SetupForPickType(values);
    QUuid weapon;
    if (choices == 1)
        weapon = picker.GetPickedGuid();
    else if (picker.exec() == 1)
        weapon = picker.GetPickedGuid();
    // Called even when nothing was picked, which sets a null weapon.
    mCharacter->SetDeityWeapon(weapon);
}

void CharGodDomainFrame::RemoveDomain()
{
    UIListViewGuidItem* row = SelectedRow(mToList2);
    if (row == nullptr || row->GetGuid().isNull() || !IsUsable(row))
        return;
    const QUuid domain = row->GetGuid();
    // The row is gone before the rules engine is told, so its notification cannot act on this row.
    delete row;
    DHandBook::RemoveCharacterDomain(mCharacter, domain);
    // Leaving the War domain clears the deity weapon.
    if (domain == kDomainWar)
        mCharacter->SetDeityWeapon(QUuid());
    // The notification may have refilled the list: the domain goes in any case.
    delete Util::GetItemWithGuid(mToList2, domain);
}

void CharGodDomainFrame::UpdatePoints()
{
    // Points are domains available minus domains chosen and can go negative: 2 available and 3
    // chosen show -1.
    const int points = mCharacter != nullptr ? mCharacter->GetAvailableDomainCount(QUuid()) - mCharacter->GetNumDomains() : 0;
    mPoints->setText(QString::number(points));
}

void CharGodDomainFrame::EnforcePrereqChanged(bool)
{
    // Toggles before the lists are filled are ignored; the next SetCharacter rates the rows.
    if (!NeedsUpdate())
        UpdateDomainStates();
}

void CharGodDomainFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateGodButtons();
    FromItemHelp(item);
}

void CharGodDomainFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateGodButtons();
    ToItemHelp(item);
}

void CharGodDomainFrame::FromItem2Selected(QTreeWidgetItem* item)
{
    UpdateDomainButtons();
    FromItem2Help(item);
}

void CharGodDomainFrame::ToItem2Selected(QTreeWidgetItem* item)
{
    UpdateDomainButtons();
    ToItem2Help(item);
}

void CharGodDomainFrame::FromItemHelp(QTreeWidgetItem* item) { SetHelpGod(RowGuid(item)); }

void CharGodDomainFrame::ToItemHelp(QTreeWidgetItem* item) { SetHelpGod(RowGuid(item)); }

void CharGodDomainFrame::FromItem2Help(QTreeWidgetItem* item) { SetHelpDomain(RowGuid(item)); }

void CharGodDomainFrame::ToItem2Help(QTreeWidgetItem* item) { SetHelpDomain(RowGuid(item)); }

void CharGodDomainFrame::SetHelpGod(const QUuid& god)
{
    // Setting a god topic clears the domain topic so ClearHelpText shows this one; SetHelpDomain
    // does the reverse.
    mHelpGod = god;
    mHelpDomain = QUuid();
    ClearHelpText();
}

void CharGodDomainFrame::SetHelpDomain(const QUuid& domain)
{
    mHelpDomain = domain;
    mHelpGod = QUuid();
    ClearHelpText();
}
