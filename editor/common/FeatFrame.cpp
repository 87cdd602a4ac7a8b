/*
 * Fills an available-feat tree from the Feat catalogue and a chosen-feat tree from the owner's
 * feat set, plus the bonus feats its applied template effects grant. It marks each available row
 * open (state 0) or closed (state 1) by prerequisites and class bonus offers, and enables the add
 * and remove buttons from the selected rows. Each action runs through PerformAction into
 * AddSelectedFeat or RemoveSelectedFeat, which change the owner through DHandBook, update the
 * chosen tree and then re-evaluate the available rows. The static mBlockStateUpdates makes
 * UpdateFromListStates a no-op while a removal runs, and a ChosenFeatItem holds a counted
 * reference only to feats it owns.
 */
#include "editor/common/FeatFrame.h"
#include "editor/common/FormParts.h"

#include "System/FCGuid.h"
#include "System/Style.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Connection.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfoWithSet.h"
#include "core/records/DRecordRow.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHash>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace {

// Set on a chosen feat added through either epic action, beside DChosenFeat's own flags.
constexpr quint32 kFlagEpic = 0x40000000;

// Both ends count, so types 4100 and 4199 are epic and 4200 is not; an epic row can only be added
// through the epic buttons.
bool IsEpicType(int type) { return type >= 4100 && type <= 4199; }

// Gives the first selected row, or null when the list is null or nothing is selected, since
// value(0) on an empty selection yields null.
QTreeWidgetItem* SelectedRow(QTreeWidget* list) { return list != nullptr ? list->selectedItems().value(0) : nullptr; }

// The style number of the nearest styled widget from this one up, 15 when none has one.
int NearestStyle(QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (auto* instance = qobject_cast<StyleInstance*>(w->style()))
            return instance->styleType();
    }
    return 15;
}

// Buttons a page does not have come back null and are passed over.
void Enable(QAbstractButton* button, bool enabled)
{
    if (button != nullptr)
        button->setEnabled(enabled);
}

} // namespace

// Shared by every FeatFrame; it is true only around DHandBook::RemoveSingleFeat, so any state pass
// the removal sets off is skipped and RemoveSelectedFeat runs its own afterwards.
bool FeatFrame::mBlockStateUpdates = false;

ChosenFeatItem::ChosenFeatItem(QTreeWidget* view) : UIListViewItem(view) {}

ChosenFeatItem::~ChosenFeatItem() = default;

// An owned feat is retained before the reset, so the count mOwnedFeat holds is the item's own; a
// shown-only feat clears any earlier owned reference and is merely pointed at.
void ChosenFeatItem::SetChosenFeat(DChosenFeat* feat, bool owned)
{
    if (feat != nullptr && owned)
        feat->Retain();
    mOwnedFeat.reset(owned ? feat : nullptr);
    mFeat = feat;
}

FeatFrame::~FeatFrame() = default;

// With these zeros, PickFeatTargets gives the picker a target count of zero.
void FeatFrame::GetFeatPoints(int& normal, int& bonus, int& epic, int& epicBonus)
{
    normal = 0;
    bonus = 0;
    epic = 0;
    epicBonus = 0;
}

int FeatFrame::GetFeatHelpId() { return DHelp::GetFeatHelpId(mHelpFeat); }

void FeatFrame::FillFeatList()
{
    QTreeWidget* list = GetFromList();
    if (list == nullptr)
        return;
    const QUuid classGuid = GetClassGuid();
    DClassInfo* classInfo = Class::getInfo(classGuid);
    const bool bonusClass = classInfo != nullptr && classInfo->HasBonusFeats();
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    list->clear();
    // Sorting is off while the rows are built and is restored to whatever it was, not simply
    // switched on.
    const bool sorting = list->isSortingEnabled();
    list->setSortingEnabled(false);
    // All the catalogue reads of this fill run inside one read transaction.
    odbc::ReadTransaction reading(DDatabase::GetConnection());
    Feat::getMap();
    // One query for the class's bonus feats instead of one per listed feat.
    const QSet<QUuid> bonusFeats = bonusClass ? Feat::getBonusFeatsOfClass(classGuid) : QSet<QUuid>();
    // The rows are made outside the list and join it at once: the view hears of one insertion
    // instead of one per row and text.
    QList<QTreeWidgetItem*> rows;
    rows.reserve(Feat::getMap()->GetSize());
    Feat::InitObjectIterator();
    FCObject* object = nullptr;
    while (Feat::NextObject(&object)) {
        auto* feat = dynamic_cast<DFeatInfo*>(object);
        // Feats of type -1 are never offered, and AddChosenFeatToList hides them too.
        if (feat == nullptr || feat->GetFeatType() == -1)
            continue;
        auto* row = new FeatItem(static_cast<QTreeWidget*>(nullptr));
        rows.append(row);
        row->SetFeatInfo(feat);
        row->setText(0, DRecordRow::Shown(feat->GetFeatName()));
        // A feat whose type is unknown gets no type or set text but is still marked epic or not.
        // For a type named X, a class bonus feat shows "X/Bonus".
        if (DSimpleInfo* type = Feat::getTypesInfo(feat->GetFeatType())) {
            QString typeName = type->GetInfoName();
            if (bonusFeats.contains(feat->GetFeatGuid())) {
                typeName += QLatin1String("/Bonus");
                row->SetBonus(true);
            }
            row->setText(1, typeName);
            auto* withSet = dynamic_cast<DFeatInfoWithSet*>(feat);
            DSimpleGuidInfo* set = withSet != nullptr ? DDatabase::GetSetInfo(withSet->GetSetType()) : nullptr;
            row->setText(2, set != nullptr ? QString(set->GetInfoName()) : QString());
        }
        row->SetEpic(IsEpicType(feat->GetFeatType()));
    }
    list->addTopLevelItems(rows);
    list->setSortingEnabled(sorting);
    QApplication::restoreOverrideCursor();
}

// mode picks the rows to re-evaluate: 0 every row, 1 only open rows (state 0), 2 only closed rows
// (state 1). Adding a normal feat uses 2, because it can only meet prerequisites. Removing one
// uses 1, because it can only take them away.
void FeatFrame::UpdateFromListStates(int mode)
{
    if (mBlockStateUpdates)
        return;
    QTreeWidget* list = GetFromList();
    if (list == nullptr)
        return;
    QCheckBox* enforce = GetEnforcePrereqCheckBox();
    const bool checking = enforce != nullptr && enforce->isChecked();
    DCharRaceBase* owner = GetCharRaceBase();
    const bool isCharacter = IsCharacter();
    odbc::ReadTransaction reading(DDatabase::GetConnection());
    // Every feat's requirement rows are read once for the whole list.
    Feat::RowsScope rows;
    // A character's class offers its bonus feats by level, some without their prerequisites.
    const QUuid classGuid = GetClassGuid();
    auto* character = isCharacter ? dynamic_cast<DCharacter*>(owner) : nullptr;
    const QHash<QUuid, Feat::BonusOffer> offers =
        character != nullptr && !classGuid.isNull() ? Feat::getBonusFeatOffers(classGuid) : QHash<QUuid, Feat::BonusOffer>();
    // The generic lambda passes itself in order to recurse, and it visits the children whether or
    // not their parent was re-evaluated.
    const auto evaluate = [&](QTreeWidgetItem* item, auto&& self) -> void {
        auto* row = dynamic_cast<UIListViewItem*>(item);
        const int state = row != nullptr ? row->GetItemState() : 0;
        if (row != nullptr && (mode == 0 || (mode == 1 && state == 0) || (mode == 2 && state == 1))) {
            int next = 1;
            auto* featRow = dynamic_cast<FeatItem*>(row);
            bool bonusOnly = false;
            bool bonusOpen = true;
            // A header is never checked against prerequisites: it is open only while it has child
            // rows.
            if (featRow != nullptr && featRow->IsHeader()) {
                if (row->childCount() > 0)
                    next = 0;
            } else if (!checking) {
                next = 0;
            } else if (featRow != nullptr && owner != nullptr) {
                const bool plain = Feat::isAllowed(owner, isCharacter, featRow->GetFeatInfo(), featRow->GetTargetGuid(),
                                                   featRow->GetSubGuid(), nullptr);
                // A race's bonus feats are open as its feats are.
                bonusOpen = featRow->IsBonus() &&
                            (character == nullptr
                                 ? plain
                                 : Feat::isBonusFeatOpen(character, classGuid, featRow->GetFeatInfo(), featRow->GetTargetGuid(),
                                                         featRow->GetSubGuid(), offers));
                // For example, a bonus feat whose prerequisites fail but whose class offer is open
                // gets plain false and bonusOpen true. It opens with bonusOnly set, so only the
                // bonus buttons allow it.
                bonusOnly = !plain && bonusOpen;
                if (plain || bonusOpen)
                    next = 0;
            }
            if (featRow != nullptr) {
                featRow->SetBonusOnly(bonusOnly);
                featRow->SetBonusOpen(bonusOpen);
            }
            row->SetItemState(next);
        }
        for (int i = 0; i < item->childCount(); ++i)
            self(item->child(i), self);
    };
    {
        // A row's new state changes its flags, and the model would tell the view of each row on
        // its own; the view is told once, after the pass. The selection is kept in step as
        // before: it is not the model's.
        const QSignalBlocker quiet(list->model());
        // The model stays silent while the pass runs; the repaint and the selection update below
        // tell the view once.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            evaluate(list->topLevelItem(i), evaluate);
    }
    list->viewport()->update();
    Util::UpdateSelectionStatus(list);
}

void FeatFrame::FillChosenList()
{
    QTreeWidget* list = GetToList();
    DCharRaceBase* owner = GetCharRaceBase();
    if (list == nullptr)
        return;
    list->clear();
    // The list is cleared even when there is no owner, so it is left empty.
    if (owner == nullptr)
        return;
    QList<DChosenFeat*> feats;
    FCPointerSet<DChosenFeat>& set = owner->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    set.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (set.NextObject(chosen, cursor))
        feats.append(chosen);
    for (DChosenFeat* feat : feats)
        AddChosenFeatToList(feat);
    if (!IsCharacter())
        return;
    FCPointerArray<DTemplateEffect>& effects = static_cast<DCharacter*>(owner)->GetTemplateEffectArray();
    for (int i = 0; i < effects.GetSize(); ++i) {
        DTemplateEffect* effect = effects.GetAt(i);
        if (effect == nullptr || !effect->GetIsApplied() || effect->GetEffectType() != DTemplateEffect::kEffectBonusFeat)
            continue;
        // The row owns this display-only record, so it outlives granted's reference, which ends
        // with the iteration.
        FCRef<DChosenFeat> granted(new DChosenFeat(effect->GetDataGuid1(), effect->GetDataGuid2(), QUuid(), QUuid()));
        // Locked, so a character cannot remove a granted feat.
        granted->AddFeatFlag(DChosenFeat::kFlagLocked);
        AddChosenFeatToList(granted.get(), true);
    }
}

void FeatFrame::AddChosenFeatToList(DChosenFeat* feat, bool displayOnly)
{
    QTreeWidget* list = GetToList();
    if (list == nullptr || feat == nullptr)
        return;
    DFeatInfo* info = Feat::getInfo(feat->GetFeatGuid());
    // A catalogue feat of type -1 is hidden, while a feat missing from the catalogue still gets a
    // row.
    if (info != nullptr && info->GetFeatType() == -1)
        return;
    // Rows match on feat, target and sub-target, and the first one stays. A granted feat already
    // chosen is therefore not shown twice, and its display-only record is released with granted.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<ChosenFeatItem*>(list->topLevelItem(i));
        DChosenFeat* other = row != nullptr ? row->GetChosenFeat() : nullptr;
        if (other != nullptr && other->GetFeatGuid() == feat->GetFeatGuid() && other->GetTargetGuid() == feat->GetTargetGuid() &&
            other->GetTargetSubGuid() == feat->GetTargetSubGuid())
            return;
    }
    auto* row = new ChosenFeatItem(list);
    row->SetChosenFeat(feat, displayOnly);
    const bool isCharacter = IsCharacter();
    if (info != nullptr) {
        row->setText(0, feat->GetFeatDescription(GetCharRaceBase()));
        row->setText(1, feat->GetFeatTypeDescription());
    } else {
        // A missing feat shows its GUID and is unlocked for a character so that it can be removed.
        row->setText(0, toODBCString(feat->GetFeatGuid()));
        row->setText(1, QStringLiteral("Missing"));
        if (isCharacter)
            feat->RemoveFeatFlag(DChosenFeat::kFlagLocked);
    }
    // State 1 keeps the Remove button off for this row. Only characters get it, so a race's locked
    // feats stay removable.
    if (isCharacter && feat->HasFeatFlag(DChosenFeat::kFlagLocked))
        row->SetItemState(1);
}

// A selected row that is open, is not a header, is not bonus-only, and is a bonus feat with an
// open offer enables all four add buttons. If that row is epic, only the two epic buttons are
// enabled.
void FeatFrame::UpdateActionButtons()
{
    QTreeWidgetItem* selected = SelectedRow(GetFromList());
    auto* row = dynamic_cast<FeatItem*>(selected);
    bool add = false, addBonus = false, addEpic = false, epicBonus = false;
    if (row != nullptr && row->GetItemState() == 0 && !row->IsHeader()) {
        addEpic = !row->IsBonusOnly();
        epicBonus = row->IsBonus() && row->IsBonusOpen();
        if (!row->IsEpic()) {
            add = !row->IsBonusOnly();
            addBonus = row->IsBonus() && row->IsBonusOpen();
        }
    }
    Enable(GetAddButton(), add);
    Enable(GetAddBonusButton(), addBonus);
    Enable(GetAddEpicButton(), addEpic);
    Enable(GetAddEpicBonusButton(), epicBonus);
    auto* chosen = dynamic_cast<UIItemBase*>(SelectedRow(GetToList()));
    Enable(GetRemoveButton(), chosen != nullptr && chosen->GetItemState() == 0);
}

// Any id not listed adds the selection as a non-epic bonus feat. Clear changes nothing, yet the
// points and buttons are still refreshed.
void FeatFrame::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: AddSelectedFeat(false, false); break;
    case formparts::kActionRemove: RemoveSelectedFeat(); break;
    case formparts::kActionClear: break;
    case kActionAddEpic: AddSelectedFeat(false, true); break;
    case kActionAddEpicBonus: AddSelectedFeat(true, true); break;
    default: AddSelectedFeat(true, false); break;
    }
    UpdatePoints();
    UpdateActionButtons();
}

void FeatFrame::FromItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void FeatFrame::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

// Switching enforcement changes every row's rule, so every row is looked at.
void FeatFrame::EnforcePrereqChanged(bool)
{
    UpdateFromListStates(0);
    UpdateActionButtons();
}

void FeatFrame::AddSelectedFeat(bool bonus, bool epic)
{
    auto* row = dynamic_cast<FeatItem*>(SelectedRow(GetFromList()));
    if (row == nullptr || row->GetFeatInfo() == nullptr)
        return;
    const int target = row->GetFeatInfo()->GetFeatTargetType();
    const bool needsTarget = target == 1 || target == 2 || target == 3 || (target >= 6 && target <= 13);
    // Only stack type 2 with a target type of 1–3 or 6–13 opens the target picker. A feat of
    // target type 5, for example, is added straight away.
    if (row->GetFeatInfo()->GetFeatStackType() == 2 && needsTarget)
        PickFeatTargets(row, bonus, epic);
    else
        AddFeatForItem(row, bonus, epic);
    // A bonus feat may close the other feats of its pick: every row is looked at again.
    UpdateFromListStates(bonus ? 0 : 2);
}

void FeatFrame::AddFeatForItem(FeatItem* item, bool bonus, bool epic)
{
    if (item == nullptr || item->GetFeatInfo() == nullptr)
        return;
    DCharRaceBase* owner = GetCharRaceBase();
    if (owner == nullptr)
        return;
    const bool isCharacter = IsCharacter();
    // A bonus feat records the page's class as its fourth argument, and every feat added to a race
    // is locked.
    FCRef<DChosenFeat> feat(new DChosenFeat(item->GetFeatInfo()->GetFeatGuid(), item->GetTargetGuid(), item->GetSubGuid(),
                                            bonus ? GetClassGuid() : QUuid()));
    if (bonus)
        feat->AddFeatFlag(DChosenFeat::kFlagClassBonus);
    if (epic)
        feat->AddFeatFlag(kFlagEpic);
    if (!isCharacter)
        feat->AddFeatFlag(DChosenFeat::kFlagLocked);
    // When DHandBook reports an existing record, that record's row text is rewritten and no row is
    // added. Otherwise the new record gets a row that points at it without owning it.
    if (DChosenFeat* existing = DHandBook::AddFeat(owner, isCharacter, feat)) {
        QTreeWidget* list = GetToList();
        for (int i = 0; list != nullptr && i < list->topLevelItemCount(); ++i) {
            auto* row = dynamic_cast<ChosenFeatItem*>(list->topLevelItem(i));
            if (row != nullptr && row->GetChosenFeat() == existing)
                row->setText(0, existing->GetFeatDescription(owner));
        }
    } else {
        AddChosenFeatToList(feat.get());
    }
}

void FeatFrame::PickFeatTargets(FeatItem* item, bool bonus, bool epic)
{
    if (item == nullptr || item->GetFeatInfo() == nullptr)
        return;
    // The picker takes the style of the nearest styled widget above the page.
    const int style = NearestStyle(GetWidget());
    PickerMulti picker(GetWidget(), "Picker", true, DialogFlags::kCloseButtonOnly, style);
    int normal = 0, bonusPoints = 0, epicPoints = 0, epicBonus = 0;
    GetFeatPoints(normal, bonusPoints, epicPoints, epicBonus);
    DPickFeatTargetValues values;
    values.pickType = picktype::kFeatTargets;
    values.charRace = GetCharRaceBase();
    values.isCharacter = IsCharacter();
    values.feat = item->GetFeatInfo();
    // Prerequisites are kept only while the page's box asks for them.
    QCheckBox* enforce = GetEnforcePrereqCheckBox();
    values.enforcePrereqs = enforce != nullptr && enforce->isChecked();
    values.isBonus = bonus;
    values.isEpic = epic;
    // The flags pick the points: bonus and epic give epicBonus, epic alone gives epicPoints, bonus
    // alone gives bonusPoints, and neither gives normal.
    values.targetCount = bonus && epic ? epicBonus : epic ? epicPoints : bonus ? bonusPoints : normal;
    picker.SetupForPickFeatTarget(values);
    // A cancelled picker adds nothing, though AddSelectedFeat still re-evaluates the rows.
    if (picker.exec() != QDialog::Accepted)
        return;
    QTreeWidget* chosen = picker.GetToList();
    // Each picked row is added with the same bonus and epic choice; rows that are not FeatItems
    // are skipped by AddFeatForItem's null check.
    for (int i = 0; i < chosen->topLevelItemCount(); ++i)
        AddFeatForItem(dynamic_cast<FeatItem*>(chosen->topLevelItem(i)), bonus, epic);
}

void FeatFrame::RemoveSelectedFeat()
{
    QTreeWidget* list = GetToList();
    auto* row = dynamic_cast<ChosenFeatItem*>(SelectedRow(list));
    if (row == nullptr || row->GetChosenFeat() == nullptr)
        return;
    DCharRaceBase* owner = GetCharRaceBase();
    if (owner == nullptr)
        return;
    DChosenFeat* feat = row->GetChosenFeat();
    // The record may go with the removal; the row's text is rewritten from it afterwards.
    feat->Retain();
    const FCRef<DChosenFeat> held(feat);
    // A bonus feat given back opens the other feats of its pick again.
    const bool bonus = feat->HasFeatFlag(DChosenFeat::kFlagClassBonus);
    // Set only for the length of this call, so a state pass the removal sets off is skipped.
    mBlockStateUpdates = true;
    const bool removed = DHandBook::RemoveSingleFeat(owner, IsCharacter(), feat);
    mBlockStateUpdates = false;
    // The row is deleted only when the handbook reports the feat removed; otherwise it stays and
    // its text is rewritten from the record.
    if (removed)
        delete row;
    else
        row->setText(0, feat->GetFeatDescription(owner));
    // Removing a plain feat can only take prerequisites away, so only open rows are checked.
    UpdateFromListStates(bonus ? 0 : 1);
}
