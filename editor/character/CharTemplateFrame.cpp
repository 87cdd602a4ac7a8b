/*
 * Runs the Templates page. The left list holds every template in the database together with its
 * set, and the right list holds the character's applied templates in the order they were applied.
 * The button group's ids send Add and Remove to one slot, which changes the character and then
 * recomputes row states. A left row is unusable when enforced requirements fail or the template is
 * already applied. Every right row except the last is unusable, so templates come off in reverse
 * order, and a last row whose template replaced the hit dice stays unusable too. Clicking a row in
 * either list shows that template's help.
 */
#include "editor/character/CharTemplateFrame.h"

#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/character/CharAnimalFormDialog.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharRequirementsBox.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "core/documents/DFileObject.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/Template.h"
#include "core/rules/DHelp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {
// Registered at static initialisation under kTemplates, so CharPages can create this page from the
// function pointer.
CharFrame* MakeTemplatesPage(QWidget* parent) { return new CharTemplateFrame(parent); }
const bool gTemplateRegistered = CharPages::Register(CharPages::kTemplates, &MakeTemplatesPage);

UIListViewGuidItem* TemplateSelectedRow(QTreeWidget* list)
{
    return dynamic_cast<UIListViewGuidItem*>(list->selectedItems().value(0));
}

UIListViewGuidItem* LastRow(QTreeWidget* list)
{
    const int count = list->topLevelItemCount();
    return count > 0 ? dynamic_cast<UIListViewGuidItem*>(list->topLevelItem(count - 1)) : nullptr;
}
} // namespace

CharTemplateFrame::CharTemplateFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharTemplateFrameBase(parent, name, flags)
{
    Q_UNUSED(gTemplateRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharTemplateFrame::PerformAction);
    // Chosen rows in the left list update the buttons and the help through the shared RowChosen
    // connection.
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    connect(mToList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { ToItemSelected(current); });
    // Both the current-item change and selection changes reach ToItemSelected. Here the first
    // selected row is passed, which is null when the selection empties.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(TemplateSelectedRow(mToList)); });
    connect(mEnforcePrereq, &QCheckBox::toggled, this, &CharTemplateFrame::EnforcePrereqChanged);
    // itemClicked fires even on a row that is already current, so clicking it again still brings
    // its help back.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    connect(mRequirementButton, &QPushButton::clicked, this, &CharTemplateFrame::showRequirements);
    // The applied templates keep the order in which they were applied.
    mToList->setSortingEnabled(false);
}

void CharTemplateFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    // Without a character, the lists and buttons are left as they were.
    if (mCharacter == nullptr)
        return;
    // A full refill happens only while the page is flagged, for example after kChangeEverything in
    // HandleChanges. Checking the box fires EnforcePrereqChanged, which returns early because the
    // flag is still set, so row states are computed once, after both lists are filled.
    if (NeedsUpdate()) {
        mEnforcePrereq->setChecked(true);
        FillFromList();
        FillToList();
        UpdateFromListStates();
        UpdateActionButtons();
        SetNeedsUpdate(false);
        return;
    }
    // On a plain revisit only the buttons and the help text are refreshed.
    UpdateActionButtons();
    ClearHelpText();
}

void CharTemplateFrame::HandleChanges()
{
    // A change to everything defers the work to the next SetCharacter. Any other change recomputes
    // the left row states and the buttons at once. The flags are cleared in both cases.
    if (GetChangeFlags().testAnyFlag(DCharacter::kChangeEverything)) {
        SetNeedsUpdate(true);
    } else if (GetChangeFlags()) {
        UpdateFromListStates();
        UpdateActionButtons();
    }
    ClearChangeFlags();
}

void CharTemplateFrame::ActiveClassChanged()
{
    UpdateFromListStates();
    UpdateActionButtons();
}

int CharTemplateFrame::GetHelpId()
{
    // No help topic belongs to a template: the page's own topic.
    const bool plainMonster = mCharacter != nullptr && mCharacter->IsMonsterClassOnly();
    // Picks one of two frame topics, depending on whether the character has only a monster class.
    return DHelp::GetFrameHelpId(plainMonster ? 47 : 5);
}

void CharTemplateFrame::ClearHelpText()
{
    // Returns when there is no help browser to fill.
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    // With no template chosen the text stays empty, so the browser is cleared.
    if (!mHelpTemplate.isNull())
        DDatabase::GetHelpText(kTableInfoTemplate, mHelpTemplate, text);
    mHelpBrowser->setText(text);
}

void CharTemplateFrame::FillFromList()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // The blocker keeps selection slots from firing while rows are created and lifts when the
    // method returns; the wait cursor is restored at the end.
    const QSignalBlocker quiet(mFromList);
    Util::FillListViewWithGuidTable(mFromList, kTableInfoTemplate, FCString(QStringLiteral("GUID")));
    // The set each template comes from, as the other lists of records name it.
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->topLevelItem(i));
        const DTemplateInfo* info = row != nullptr ? Template::getInfo(row->GetGuid()) : nullptr;
        // A row that is not a guid row, or has no template info, keeps its set column as filled.
        if (info == nullptr)
            continue;
        // A row without a set of its own belongs to the core rules.
        const QUuid guid = info->GetSetTypeGuid().isNull() ? kSetCore : info->GetSetTypeGuid();
        if (const DSimpleGuidInfo* set = DDatabase::GetSetInfo(guid))
            row->setText(1, set->GetInfoName());
    }
    QApplication::restoreOverrideCursor();
}

void CharTemplateFrame::FillToList()
{
    // Rebuilt from the character's own list, so the rows follow the order in which the templates
    // were applied.
    mToList->clear();
    if (mCharacter == nullptr)
        return;
    const int count = mCharacter->GetAppliedTemplateCount();
    for (int i = 0; i < count; ++i) {
        const QUuid guid = mCharacter->GetAppliedTemplate(i);
        auto* row = new UIListViewGuidItem(mToList);
        row->SetGuid(guid);
        const DTemplateInfo* info = Template::getInfo(guid);
        // With no template info, the row shows the guid's text instead of a name.
        row->setText(0, info != nullptr ? QString(info->GetTemplateName()) : toODBCString(guid));
        // Only the newest applied template stays usable, so removal works from the end.
        if (i != count - 1)
            row->SetItemState(UIItemBase::StateUnusable);
    }
    // The last row is locked as well if its template replaced the hit dice. On an empty list
    // LastRow returns null, and MarkPermanent then does nothing.
    MarkPermanent(LastRow(mToList));
}

void CharTemplateFrame::UpdateFromListStates()
{
    const bool enforce = mEnforcePrereq->isChecked();
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        // With enforcement off every row is allowed. With it on, a null character makes every row
        // unusable.
        const bool allowed = !enforce ||
                             (mCharacter != nullptr && Template::areRequirementsMet(mCharacter, row->GetGuid(), nullptr));
        // A template found by guid in the right list cannot be added a second time.
        const bool applied = Util::GetItemWithGuid(mToList, row->GetGuid()) != nullptr;
        // State 0 means usable, and it is the only state the Add and Remove buttons accept.
        row->SetItemState(allowed && !applied ? 0 : UIItemBase::StateUnusable);
    }
    Util::UpdateSelectionStatus(mFromList);
}

void CharTemplateFrame::UpdateActionButtons()
{
    const UIListViewGuidItem* from = TemplateSelectedRow(mFromList);
    const UIListViewGuidItem* to = TemplateSelectedRow(mToList);
    // Each button is enabled only for a selected usable row. The left states come from
    // UpdateFromListStates, the right ones from FillToList, AddSelectedTemplate,
    // RemoveSelectedTemplate and MarkPermanent.
    mAddButton->setEnabled(from != nullptr && from->GetItemState() == 0);
    mRemoveButton->setEnabled(to != nullptr && to->GetItemState() == 0);
}

void CharTemplateFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateActionButtons();
    FromItemHelp(item);
}

void CharTemplateFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateActionButtons();
    ToItemHelp(item);
}

void CharTemplateFrame::FromItemHelp(QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<UIListViewGuidItem*>(item);
    mHelpTemplate = row != nullptr ? row->GetGuid() : QUuid();
    ClearHelpText();
}

void CharTemplateFrame::ToItemHelp(QTreeWidgetItem* item)
{
    // An applied template shows its help as a listed one does.
    if (const auto* row = dynamic_cast<UIListViewGuidItem*>(item)) {
        mHelpTemplate = row->GetGuid();
        ClearHelpText();
    }
}

void CharTemplateFrame::EnforcePrereqChanged(bool)
{
    // While a refill is pending, the refill computes the states itself.
    if (NeedsUpdate())
        return;
    UpdateFromListStates();
    UpdateActionButtons();
}

void CharTemplateFrame::PerformAction(int id)
{
    if (mCharacter == nullptr)
        return;
    bool changed = false;
    // Ids 0 and 1 are the Add and Remove buttons in the group. Any other id changes nothing but
    // still refreshes the states.
    if (id == 0)
        changed = AddSelectedTemplate();
    else if (id == 1)
        changed = RemoveSelectedTemplate();
    UpdateFromListStates();
    UpdateActionButtons();
    // Nothing applied or removed leaves the document as it was.
    if (!changed)
        return;
    // The page's dataChanged signal goes out first, then the character's own change handling.
    emit dataChanged();
    mCharacter->HandleHasChanged();
}

bool CharTemplateFrame::AddSelectedTemplate()
{
    UIListViewGuidItem* from = TemplateSelectedRow(mFromList);
    // The row state is checked again here, so an unusable row adds nothing even when this is
    // called directly.
    if (from == nullptr || from->GetItemState() != 0)
        return false;
    bool added = false;
    // For a template that asks for an animal form, cancelling the dialog or picking no animal adds
    // nothing.
    if (Template::asksForAnimalForm(from->GetGuid())) {
        // A lycanthrope takes the form of the animal the user picks.
        CharAnimalFormDialog dialog(this, mCharacter, from->text(0));
        if (dialog.exec() != QDialog::Accepted || dialog.GetAnimal() == nullptr)
            return false;
        DFileObject* file = dialog.GetAnimal();
        // The animal's file is fully loaded for the call, then its earlier load status is
        // restored.
        const unsigned previous = file->EnsureLoaded(kFileObjectComplete);
        added =
            mCharacter->AddTemplate(from->GetGuid(), dynamic_cast<const DRace*>(file->GetCoreObjectRaw()), dialog.IsNatural());
        file->RestoreLoadStatus(previous);
    } else {
        added = mCharacter->AddTemplate(from->GetGuid());
    }
    if (!added)
        return false;
    // The previous last row becomes unusable, because only the newest template may come off.
    UIListViewGuidItem* last = LastRow(mToList);
    if (last != nullptr)
        last->SetItemState(UIItemBase::StateUnusable);
    // The new row is inserted after the previous last one; sorting is off, so it stays at the end.
    auto* row = last != nullptr ? new UIListViewGuidItem(mToList, last) : new UIListViewGuidItem(mToList);
    row->SetGuid(from->GetGuid());
    row->setText(0, from->text(0));
    MarkPermanent(row);
    return true;
}

void CharTemplateFrame::MarkPermanent(UIListViewGuidItem* row)
{
    // What such a template took (the hit dice, class levels, feats and skills it replaced) cannot
    // come back: it stays, as every template applied before it.
    if (row == nullptr || mCharacter == nullptr || !mCharacter->TemplateReplacedHitDice(row->GetGuid()))
        return;
    row->SetItemState(UIItemBase::StateUnusable);
    row->setToolTip(0, tr("It replaced the creature's hit dice, class levels, feats and skills: it cannot be removed."));
}

bool CharTemplateFrame::RemoveSelectedTemplate()
{
    UIListViewGuidItem* row = TemplateSelectedRow(mToList);
    // Besides the row state, hit dice replacement is checked again directly on the character.
    if (row == nullptr || row->GetItemState() != 0 || mCharacter->TemplateReplacedHitDice(row->GetGuid()))
        return false;
    if (!mCharacter->RemoveTemplate(row->GetGuid()))
        return false;
    // Deleting the item also takes it out of the tree.
    delete row;
    // The new last row becomes usable unless it too replaced the hit dice. For example, with A
    // then B applied, removing B makes A removable.
    if (UIListViewGuidItem* last = LastRow(mToList)) {
        last->SetItemState(0);
        MarkPermanent(last);
    }
    return true;
}

void CharTemplateFrame::showRequirements()
{
    auto* row = dynamic_cast<UIListViewGuidItem*>(mFromList->currentItem());
    // Uses the current item rather than the selection; a row with a null guid shows nothing.
    if (row == nullptr || row->GetGuid().isNull())
        return;
    QStringList lines;
    // The pass or fail result is ignored, and only the filled lines are shown.
    Template::areRequirementsMet(mCharacter, row->GetGuid(), &lines);
    CharRequirementsBox::Show(this, tr("Requirements for ") + row->text(0), CharRequirementsBox::Text(this, lines));
}
