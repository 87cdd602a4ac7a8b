/*
 * Runs the race's skills page. mFromList shows the skills from Util::AddSkillItems as a tree whose
 * rows carry a skill and sub-skill GUID, with a state of 1 when the race has that skill. mToList
 * shows the race's chosen skills with their racial bonus in column 1. SetRace refreshes the skill
 * points and both lists only when the page needs an update. Selecting or clicking rows then drives
 * the buttons, the help browser through mHelpSkill and mHelpSubSkill, and the bonus spin box bound
 * to mSelectedSkill. Each edit goes into the race at once and is followed by dataChanged.
 */
#include "editor/race/RaceSkillFrame.h"

#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DSkillInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTreeWidget>
#include <climits>
#include <functional>

namespace {

RaceFrame* MakeSkillPage(QWidget* parent) { return new RaceSkillFrame(parent); }

const bool gSkillRegistered = RacePages::Register(RacePages::kSkills, &MakeSkillPage);

// The operation code of DSkillPointValues for which the base points are edited in a spin box
// bounded by the two operands.
constexpr int kOperationRange = 5;
// Indexed by the ability number stored in a skill's flags, 0 to 5.
const char* const kAbilityNames[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};

SkillItem* AsSkillRow(QTreeWidgetItem* item) { return dynamic_cast<SkillItem*>(item); }

QTreeWidgetItem* SelectedRow(QTreeWidget* view)
{
    const QList<QTreeWidgetItem*> rows = view->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

// Visits the row and then each descendant depth-first, so child rows at any depth are reached too.
void SkillForEachRow(QTreeWidgetItem* row, const std::function<void(QTreeWidgetItem*)>& visit)
{
    visit(row);
    for (int i = 0; i < row->childCount(); ++i)
        SkillForEachRow(row->child(i), visit);
}

} // namespace

RaceSkillFrame::RaceSkillFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceSkillFrameBase(parent, name, flags)
{
    Q_UNUSED(gSkillRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceSkillFrame::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(SelectedRow(mToList)); });
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    // qOverload picks the int form of valueChanged.
    connect(mRacialBonus, qOverload<int>(&QSpinBox::valueChanged), this, &RaceSkillFrame::RacialBonusChanged);
    connect(mBaseSkillPoints, qOverload<int>(&QSpinBox::valueChanged), this, &RaceSkillFrame::BaseSkillPointsChanged);
    connect(mExtraSkillsFirst, qOverload<int>(&QSpinBox::valueChanged), this, &RaceSkillFrame::ExtraSkillPointsFirstLevelChanged);
    connect(mExtraSkillsPer, qOverload<int>(&QSpinBox::valueChanged), this, &RaceSkillFrame::ExtraSkillPointsPerLevelChanged);
    Util::FillComboBoxWithTable(mSkillAbility, kTableTypesAbilities, -1, INT_MAX, FCString("Id"));
    mToList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    mRacialBonus->setRange(0, 99);
}

void RaceSkillFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // The fill calls come before the state and bonus passes that walk the rows they create.
    // SelectSkill(nullptr) drops any skill pointer kept from the previous race.
    if (NeedsUpdate() && race != nullptr) {
        UpdateSkillPoints();
        FillFromList();
        UpdateFromListStates();
        FillToList();
        UpdateToListBonuses();
        SelectSkill(nullptr);
        SetNeedsUpdate(false);
    }
    // Help text and buttons are refreshed on every showing, even when nothing was refilled.
    ClearHelpText();
    UpdateActionButtons();
}

int RaceSkillFrame::GetHelpId()
{
    const int topic = DHelp::GetSkillHelpId(mHelpSkill);
    // A skill topic of 1000 is replaced by the page's own help topic.
    return topic == 1000 ? DHelp::GetFrameHelpId(28) : topic;
}

void RaceSkillFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    if (mHelpSkill.isNull()) {
        mHelpBrowser->setText(QString());
        return;
    }
    FCString text;
    // A sub-skill is looked up with both GUIDs in the sub-skill table; otherwise the skill table
    // is used.
    if (mHelpSubSkill.isNull())
        DDatabase::GetHelpText(kTableInfoSkill, mHelpSkill, text);
    else
        DDatabase::GetHelpText(kTableInfoSkillSub, mHelpSkill, mHelpSubSkill, text);
    mHelpBrowser->setText(QString(text));
}

void RaceSkillFrame::UpdateSkillPoints()
{
    DSkillPointValues values;
    DHandBook::GetSkillPointValues(mRace, values);
    FCString first;
    FCString second;
    DHandBook::GetSkillPointStrings(values, first, second);
    mBaseSkillPointsLabel->setText(QString(first));
    mBonusSkillPointsLabel->setText(QString(second));
    // In the range case the spin box replaces the label and its limits are the two operands. Its
    // value comes from the race with signals blocked, so BaseSkillPointsChanged does not write it
    // straight back.
    if (values.operation == kOperationRange) {
        const QSignalBlocker blocker(mBaseSkillPoints);
        mBaseSkillPoints->setRange(values.firstOperand, values.secondOperand);
        mBaseSkillPoints->setValue(mRace->GetBaseSkillPoints());
        mBaseSkillPointsLabel->hide();
        mBaseSkillPoints->show();
    } else {
        mBaseSkillPoints->hide();
        mBaseSkillPointsLabel->show();
    }
    // Blocking here likewise keeps the loading of the extra points from emitting dataChanged.
    const QSignalBlocker first1(mExtraSkillsFirst);
    const QSignalBlocker per(mExtraSkillsPer);
    mExtraSkillsFirst->setValue(mRace->GetExtraSkillPointsFirstLevel());
    mExtraSkillsPer->setValue(mRace->GetExtraSkillPointsPerLevel());
}

void RaceSkillFrame::FillFromList()
{
    mFromList->clear();
    mFromList->setRootIsDecorated(true);
    Util::AddSkillItems(mFromList, Util::kSkillColumnsPacked);
}

void RaceSkillFrame::UpdateFromListStates()
{
    if (mRace == nullptr)
        return;
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i)
        SkillForEachRow(mFromList->topLevelItem(i), [this](QTreeWidgetItem* item) {
            if (SkillItem* row = AsSkillRow(item))
                row->SetItemState(mRace->HasSkill(row->GetSkillGuid(), row->GetSubSkillGuid()) ? 1 : 0);
        });
    mFromList->viewport()->update();
    Util::UpdateSelectionStatus(mFromList);
}

void RaceSkillFrame::FillToList()
{
    mToList->clear();
    if (mRace == nullptr)
        return;
    FCPointerSet<DChosenSkill>& skills = mRace->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor))
        if (skill != nullptr)
            AddSkillRow(skill);
}

void RaceSkillFrame::AddSkillRow(DChosenSkill* skill)
{
    auto* row = new SkillItem(mToList);
    row->SetSkillGuid(skill->GetSkillId());
    row->SetSubSkillGuid(skill->GetSubSkillId());
    QString text = QString(skill->GetSkillDescription());
    if (skill->HasSkillFlag(DChosenSkill::kFlagAbilityOverride)) {
        // Masks and then shifts the flag bits into an ability number. A stored 7 means none, and 0
        // to 5 add that ability's name, so a stored 1 gives " (DEX)".
        const int stored = int((skill->GetSkillFlags() & DChosenSkill::kAbilityMask) >> DChosenSkill::kAbilityShift);
        const int ability = stored == 7 ? -1 : stored;
        if (ability == -1)
            text += QStringLiteral(" (None)");
        else if (ability >= 0 && ability < 6)
            text += QStringLiteral(" (%1)").arg(QLatin1String(kAbilityNames[ability]));
    }
    row->setText(0, text);
    // Column 1 holds the racial bonus.
    row->setText(1, QString::number(skill->GetRaceMod()));
    row->setTextAlignment(1, Qt::AlignCenter);
}

void RaceSkillFrame::UpdateToListBonuses()
{
    if (mRace == nullptr)
        return;
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        SkillItem* row = AsSkillRow(mToList->topLevelItem(i));
        if (row == nullptr)
            continue;
        // A row whose skill the race no longer holds keeps its old text.
        if (DChosenSkill* skill = mRace->GetSkillPointer(row->GetSkillGuid(), row->GetSubSkillGuid()))
            row->setText(1, QString::number(skill->GetRaceMod()));
    }
}

void RaceSkillFrame::UpdateActionButtons()
{
    SkillItem* from = AsSkillRow(SelectedRow(mFromList));
    // Add needs a selected available skill that the race does not have yet.
    const bool canAdd = from != nullptr && mRace != nullptr && !mRace->HasSkill(from->GetSkillGuid(), from->GetSubSkillGuid());
    mAddButton->setEnabled(canAdd);
    mRemoveButton->setEnabled(SelectedRow(mToList) != nullptr);
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
    // The key ability box is enabled only when Add is enabled and the selected row's column 1 has
    // text.
    const bool ability = canAdd && !from->text(1).isEmpty();
    mSkillAbility->setEnabled(ability);
    mAttributeLabel->setEnabled(ability);
}

DChosenSkill* RaceSkillFrame::GetSelectedSkill()
{
    SkillItem* row = AsSkillRow(SelectedRow(mToList));
    // Looks the selected row up in the race, so the pointer is either the race's own skill or
    // null.
    return row != nullptr && mRace != nullptr ? mRace->GetSkillPointer(row->GetSkillGuid(), row->GetSubSkillGuid()) : nullptr;
}

void RaceSkillFrame::SelectSkill(DChosenSkill* skill)
{
    // The signal blocker keeps RacialBonusChanged from writing the loaded or reset value into the
    // skill.
    mSelectedSkill = skill;
    const QSignalBlocker blocker(mRacialBonus);
    if (skill == nullptr) {
        mRacialBonus->setValue(0);
        mRacialBonus->setEnabled(false);
        return;
    }
    mRacialBonus->setValue(skill->GetRaceMod());
    DSkillInfo* info = DDatabase::GetSkillInfo(skill->GetSkillId());
    // A skill with sub-skills taken as a whole has no bonus of its own.
    mRacialBonus->setEnabled(!(info != nullptr && info->GetIsMultiType() && skill->GetSubSkillId().isNull()));
}

void RaceSkillFrame::SetHelpSkill(const QUuid& skill, const QUuid& subSkill)
{
    mHelpSkill = skill;
    mHelpSubSkill = subSkill;
    ClearHelpText();
}

void RaceSkillFrame::FromItemSelected(QTreeWidgetItem* item)
{
    UpdateActionButtons();
    FromItemHelp(item);
}

void RaceSkillFrame::FromItemHelp(QTreeWidgetItem* item)
{
    SkillItem* row = AsSkillRow(item);
    if (row == nullptr) {
        SetHelpSkill(QUuid(), QUuid());
        // With no row, the ability box is asked to show the item with data -1.
        Util::SetCurrentItemWithData(mSkillAbility, -1);
        return;
    }
    SetHelpSkill(row->GetSkillGuid(), row->GetSubSkillGuid());
    DSkillInfo* info = DDatabase::GetSkillInfo(row->GetSkillGuid());
    // The box starts at the skill's default ability, or at data -1 when there is no skill info.
    Util::SetCurrentItemWithData(mSkillAbility, info != nullptr ? info->GetAbilityModId() : -1);
}

void RaceSkillFrame::ToItemSelected(QTreeWidgetItem* item)
{
    UpdateActionButtons();
    // Binds the bonus box to the race's skill behind the selected row.
    SelectSkill(GetSelectedSkill());
    ToItemHelp(item);
}

void RaceSkillFrame::ToItemHelp(QTreeWidgetItem* item)
{
    SkillItem* row = AsSkillRow(item);
    if (row == nullptr)
        SetHelpSkill(QUuid(), QUuid());
    else
        SetHelpSkill(row->GetSkillGuid(), row->GetSubSkillGuid());
}

void RaceSkillFrame::PerformAction(int id)
{
    if (id == 0)
        AddSelection();
    else if (id == 1)
        RemoveSelection();
    else if (id == 2)
        RemoveAll();
    // Buttons and dataChanged follow any id, even one that matched no action.
    UpdateActionButtons();
    emit dataChanged();
}

void RaceSkillFrame::AddSelection()
{
    SkillItem* row = AsSkillRow(SelectedRow(mFromList));
    // The key ability box shows the current row's: a selected row that is not current adds nothing.
    if (row != mFromList->currentItem())
        return;
    // A skill the race has already is never added twice.
    if (row == nullptr || mRace == nullptr || mRace->HasSkill(row->GetSkillGuid(), row->GetSubSkillGuid()))
        return;
    FCRef<DChosenSkill> skill(new DChosenSkill(row->GetSkillGuid(), row->GetSubSkillGuid()));
    DSkillInfo* info = DDatabase::GetSkillInfo(row->GetSkillGuid());
    const int ability = Util::GetCurrentItemData(mSkillAbility);
    // An override is stored only when the chosen ability differs from the skill's default; without
    // skill info none is stored.
    if (info != nullptr && ability != info->GetAbilityModId())
        skill->SetModifiedAbility(ability);
    // A new skill starts with no racial bonus.
    skill->SetRaceMod(0);
    mRace->AddSkill(skill.get());
    AddSkillRow(skill.get());
    // Only the added row is marked, instead of recomputing the whole tree.
    row->SetItemState(1);
    mFromList->viewport()->update();
}

void RaceSkillFrame::RemoveSelection()
{
    SkillItem* row = AsSkillRow(SelectedRow(mToList));
    if (row == nullptr)
        return;
    if (mRace != nullptr)
        if (DChosenSkill* skill = mRace->GetSkillPointer(row->GetSkillGuid(), row->GetSubSkillGuid()))
            mRace->RemoveSkill(skill);
    // The bound skill was just removed from the race, so it is unbound before the row goes.
    // Deleting the row can change the selection and rebind a skill, and the second call unbinds it
    // again.
    SelectSkill(nullptr);
    delete row;
    UpdateFromListStates();
    SelectSkill(nullptr);
}

void RaceSkillFrame::RemoveAll()
{
    SelectSkill(nullptr);
    // Follows the same order as RemoveSelection: unbind, clear the view and the race, recompute
    // the states, then unbind again.
    mToList->clear();
    if (mRace != nullptr)
        mRace->RemoveAllSkills();
    UpdateFromListStates();
    SelectSkill(nullptr);
}

void RaceSkillFrame::RacialBonusChanged(int value)
{
    // With no bound skill the value changes nothing and no change is emitted.
    if (mSelectedSkill == nullptr)
        return;
    mSelectedSkill->SetRaceMod(value);
    // Refreshes column 1 of every row from the race.
    UpdateToListBonuses();
    emit dataChanged();
}

void RaceSkillFrame::BaseSkillPointsChanged(int value)
{
    if (mRace == nullptr)
        return;
    // The race takes the value as given; only in the range case does the spin box limit it.
    mRace->SetBaseSkillPoints(value);
    emit dataChanged();
}

void RaceSkillFrame::ExtraSkillPointsFirstLevelChanged(int value)
{
    if (mRace == nullptr)
        return;
    mRace->SetExtraSkillPointsFirstLevel(value);
    emit dataChanged();
}

void RaceSkillFrame::ExtraSkillPointsPerLevelChanged(int value)
{
    if (mRace == nullptr)
        return;
    mRace->SetExtraSkillPointsPerLevel(value);
    emit dataChanged();
}
