/*
 * Lists every feat that carries a race requirement and lets the user choose which ones the race
 * offers to its members. SetRace refills both lists only when the page is marked stale: the from
 * list comes from the whole feat database, and the to list comes from the race's available feat
 * set. The action buttons inherited from the feats page are rewired here. Add puts a plain chosen
 * feat on the race, Remove takes the selected one off, and any id other than 0, 1 or 2 adds a
 * class bonus feat. Each of these is followed by dataChanged. Feats that stack without a target
 * but take a weapon-to-school target go through a picker, and each picked row is added on its own.
 */
#include "editor/race/RaceAvailableFeatFrame.h"

#include "core/character/DChosenFeat.h"
#include "core/character/DRace.h"
#include "core/rules/DFeatTargetPicker.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/Util.h"
#include "core/database/DSimpleInfo.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DFeatInfo.h"
#include "core/records/Feat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <functional>

namespace {

// Factory handed to the page registry; the page's parent is the only argument.
RaceFrame* MakeAvailableFeatPage(QWidget* parent) { return new RaceAvailableFeatFrame(parent); }

// Registration runs during static initialization of this file's globals; the constructor names the
// flag through Q_UNUSED.
const bool gAvailableFeatRegistered = RacePages::Register(RacePages::kAvailableFeats, &MakeAvailableFeatPage);

// Visits a row before its children, depth first, so the whole subtree under a top-level row is
// covered.
void ForEachRow(QTreeWidgetItem* row, const std::function<void(QTreeWidgetItem*)>& visit)
{
    visit(row);
    for (int i = 0; i < row->childCount(); ++i)
        ForEachRow(row->child(i), visit);
}

} // namespace

RaceAvailableFeatFrame::RaceAvailableFeatFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFeatFrame(parent, name, flags)
{
    Q_UNUSED(gAvailableFeatRegistered);
    // The feats page's own action handling is replaced by this page's.
    disconnect(mActionButtonGroup, &QButtonGroup::idClicked, this, nullptr);
    // After the disconnect above, a click on any action button reaches only this page's
    // PerformAction.
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceAvailableFeatFrame::PerformAction);
    // The prerequisite box is hidden, but UpdateFromListStates still reads whether it is checked.
    mEnforcePrereq->hide();
    mExtraFeatsFirst->hide();
    mExtraFeatsPer->hide();
    mExtraFeatsFirstLabel->hide();
    mExtraFeatsPerLabel->hide();
}

// Both lists are rebuilt only when the page is stale and there is a race. Row states and buttons
// are refreshed on every call, even for a null race.
void RaceAvailableFeatFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    if (NeedsUpdate() && race != nullptr) {
        FillFromList();
        UpdateFromListStates();
        FillToList();
        SetNeedsUpdate(false);
    }
    ClearHelpText();
    UpdateFromListStates();
    UpdateActionButtons();
}

void RaceAvailableFeatFrame::FillFromList()
{
    mFromList->clear();
    // The map loads on first use; its iterator alone would walk an empty map.
    Feat::getMap();
    Feat::InitObjectIterator();
    FCObject* object = nullptr;
    while (Feat::NextObject(&object)) {
        auto* feat = dynamic_cast<DFeatInfo*>(object);
        // Skips objects that are not DFeatInfo and feats whose type is -1.
        if (feat == nullptr || int(feat->GetFeatType()) == -1)
            continue;
        // Reading the requirements is what tells whether the feat asks for a race.
        Feat::areRequirementsMet(mRace, false, feat->GetFeatGuid(), nullptr);
        if (!feat->HasRaceRequirement())
            continue;
        auto* row = new FeatItem(mFromList);
        row->SetFeatInfo(feat);
        row->setText(0, QString(feat->GetFeatName()));
        // The type column stays empty when the feat's type has no info entry.
        if (DSimpleInfo* type = Feat::getTypesInfo(int(feat->GetFeatType())))
            row->setText(1, QString(type->GetInfoName()));
    }
}

// A heading row (no feat info) gets state 1 when it has no children and 0 otherwise. A feat row
// gets state 1 only when the prerequisite box is checked and Feat::isAllowed refuses the race. The
// viewport is then repainted so the new states show.
void RaceAvailableFeatFrame::UpdateFromListStates()
{
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i)
        ForEachRow(mFromList->topLevelItem(i), [this](QTreeWidgetItem* item) {
            auto* row = dynamic_cast<FeatItem*>(item);
            if (row == nullptr)
                return;
            int state = 0;
            if (row->GetFeatInfo() == nullptr)
                state = row->childCount() > 0 ? 0 : 1;
            else if (mEnforcePrereq->isChecked() &&
                     !Feat::isAllowed(mRace, false, row->GetFeatInfo(), row->GetTargetGuid(), row->GetSubGuid(), nullptr))
                state = 1;
            row->SetItemState(state);
        });
    mFromList->viewport()->update();
    Util::UpdateSelectionStatus(mFromList);
}

void RaceAvailableFeatFrame::FillToList()
{
    mToList->clear();
    // With no race the to list is left empty.
    if (mRace == nullptr)
        return;
    FCPointerSet<DChosenFeat>& feats = mRace->GetAvailableFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    // Entries come in the set's iteration order; null entries are skipped.
    while (feats.NextObject(feat, cursor))
        if (feat != nullptr)
            AddChosenFeatToList(feat);
}

void RaceAvailableFeatFrame::PerformAction(int id)
{
    // dataChanged is emitted for every id, including 2, which changes no data on this page.
    HandleAction(id);
    emit dataChanged();
}

void RaceAvailableFeatFrame::HandleAction(int id)
{
    // 0 adds a plain feat, 1 removes, 2 only refreshes points and buttons, and any other id adds
    // the feat as a class bonus.
    if (id == 0)
        AddSelection(false);
    else if (id == 1)
        RemoveSelection();
    else if (id != 2)
        AddSelection(true);
    UpdatePoints();
    UpdateActionButtons();
}

void RaceAvailableFeatFrame::AddSelection(bool bonus)
{
    const QList<QTreeWidgetItem*> selected = mFromList->selectedItems();
    // Only the first selected row counts; heading rows have no feat info and add nothing.
    auto* row = selected.isEmpty() ? nullptr : dynamic_cast<FeatItem*>(selected.first());
    if (row == nullptr || row->GetFeatInfo() == nullptr)
        return;
    DFeatInfo* info = row->GetFeatInfo();
    const int target = info->GetFeatTargetType();
    // This covers feats that stack without a target and whose target type lies from kTargetWeapon
    // to kTargetSchool. The user picks targets without prerequisite checks. Each row on the
    // picker's to list becomes its own chosen feat; a row that is not a FeatItem casts to null and
    // AddAvailableFeat ignores it.
    if (info->GetFeatStackType() == DFeatInfo::kStackMultipleWithoutTarget && target >= DFeatInfo::kTargetWeapon &&
        target <= DFeatInfo::kTargetSchool) {
        PickerMulti picker(this, "Picker", true, DialogFlags::kCloseButtonOnly, 4);
        DPickFeatTargetValues values;
        values.pickType = picktype::kFeatTargets;
        values.charRace = mRace;
        values.isCharacter = false;
        values.feat = info;
        values.enforcePrereqs = false;
        values.isBonus = bonus;
        values.isEpic = false;
        values.targetCount = 0;
        picker.SetupForPickFeatTarget(values);
        if (picker.exec() == QDialog::Accepted) {
            QTreeWidget* chosen = picker.GetToList();
            for (int i = 0; i < chosen->topLevelItemCount(); ++i)
                AddAvailableFeat(dynamic_cast<FeatItem*>(chosen->topLevelItem(i)), bonus);
        }
    } else {
        AddAvailableFeat(row, bonus);
    }
    UpdateFromListStates();
}

void RaceAvailableFeatFrame::AddAvailableFeat(FeatItem* row, bool bonus)
{
    if (row == nullptr || row->GetFeatInfo() == nullptr || mRace == nullptr)
        return;
    // A bonus feat carries the class guid from GetClassGuid; a plain one carries an empty QUuid.
    // Both kinds are marked locked below.
    FCRef<DChosenFeat> feat(new DChosenFeat(row->GetFeatInfo()->GetFeatGuid(), row->GetTargetGuid(), row->GetSubGuid(),
                                            bonus ? GetClassGuid() : QUuid()));
    if (bonus)
        feat->AddFeatFlag(DChosenFeat::kFlagClassBonus);
    feat->AddFeatFlag(DChosenFeat::kFlagLocked);
    // An equal feat already offered is kept, and so is its one row.
    if (mRace->GetAvailableFeatSet().Find(feat.get()) == nullptr) {
        mRace->AddAvailableFeat(feat.get());
        AddChosenFeatToList(feat.get());
    }
}

void RaceAvailableFeatFrame::RemoveSelection()
{
    const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
    // Only the first selected row of the to list is removed.
    auto* row = selected.isEmpty() ? nullptr : dynamic_cast<ChosenFeatItem*>(selected.first());
    if (row == nullptr)
        return;
    if (mRace != nullptr && row->GetChosenFeat() != nullptr)
        mRace->RemoveAvailableFeat(row->GetChosenFeat());
    // A row without a chosen feat is still deleted from the list; deleting the item also takes it
    // out of its tree.
    delete row;
    UpdateFromListStates();
}
