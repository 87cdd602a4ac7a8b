// PickerMulti: the dialog's actions, points and buttons shared by every pick type.

#include "editor/common/PickerMulti.h"
#include "editor/common/FormParts.h"

#include "System/Style.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMultiRows.h"
#include "editor/common/Util.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTargetData.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"
#include "core/database/DDatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Returns the first selected row, or null when nothing is selected, because QList::value returns a
// default-constructed pointer for an index that is missing.
QTreeWidgetItem* PickerMultiSelectedRow(QTreeWidget* list) { return list->selectedItems().value(0); }

// A row can be added only when it is selectable and, if it is one of the editor's UIItemBase rows,
// its item state is 0. A plain QTreeWidgetItem is judged on its flags alone. AddSelectedTarget
// sets a feat row's state to 1, and this check then refuses that row.
bool IsUsable(const QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<const UIItemBase*>(row);
    return (item == nullptr || item->GetItemState() == 0) && (row->flags() & Qt::ItemIsSelectable);
}

// The pick types whose class is a class of the character; without it nothing is added.
bool NeedsClass(int pickType)
{
    // Racial weapons and rogue specials are not listed here: the first takes its class from the
    // race, and the second is given to the character without a class.
    return pickType == picktype::kFavoredEnemies || pickType == picktype::kBardWeapon || pickType == picktype::kClassSkills ||
           pickType == picktype::kLoremasterSecrets || pickType == picktype::kCommonerWeapon || pickType == picktype::kEnemyBonus;
}

// The pick types that add class features and put them back on Cancel.
bool RestoresOnCancel(int pickType)
{
    // Class skills, enemy bonus and feature groups are not listed, and SetupForPickType hides
    // their Cancel button, so they are left with OK. Wondrous targets and metamagic only change
    // the dialog's own arrays and points.
    return pickType == picktype::kFavoredEnemies || pickType == picktype::kRogueSpecials || pickType == picktype::kBardWeapon ||
           pickType == picktype::kLoremasterSecrets || pickType == picktype::kCommonerWeapon ||
           pickType == picktype::kRacialWeapon;
}

} // namespace

PickedTargetItem::PickedTargetItem(QTreeWidget* view) : UIListViewItem(view) {}

PickedTargetItem::~PickedTargetItem() = default;

void PickedTargetItem::SetTargetData(DTargetData* target)
{
    if (target != nullptr)
        target->Retain();
    mTarget.reset(target);
}

PickerMulti::PickerMulti(QWidget* parent, const char* name, bool modal, int flags, int style)
    : PickerMultiBase(parent, name, modal, flags)
{
    // If GetStyle gives no QStyle for this style, the dialog keeps the application style.
    if (QStyle* windowStyle = GetStyle(style))
        setStyle(windowStyle);
    // The list views take double clicks on greyed rows too: only a usable row may be added.
    disconnect(mFromList, &QTreeWidget::itemDoubleClicked, this, nullptr);
    // A null row still reaches FromListDoubleClick. That method acts only when the Add button is
    // enabled, so a double click goes through the same checks as a button press.
    connect(mFromList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) {
        if (row == nullptr || IsUsable(row))
            FromListDoubleClick();
    });
}

PickerMulti::~PickerMulti()
{
    // The rows point at the records the arrays hold: they go first.
    mToList->clear();
    mFromList->clear();
    mBackupFeatures.RemoveAll();
    mTargetDataArray.RemoveAll();
    mProfWeaponArray.RemoveAll();
    mShownFeatures.RemoveAll();
}

// Returns a QUuid whose fields are all zero except data1, which is 1, so it is not null and
// compares unequal to QUuid().
QUuid PickerMulti::WeaponSubTarget()
{
    QUuid sub;
    sub.data1 = 1;
    return sub;
}

// ---- Set-up ----

void PickerMulti::SetupForPickType(DPickTargetValues& values, DCharacterClass* classPointer)
{
    // Every later switch in this class reads mPickType, so it is set before anything else.
    mPickType = values.pickType;
    // For wondrous targets mCharacter keeps whatever it already held, because values.character is
    // not taken for that type.
    if (mPickType != picktype::kWondrousTargets)
        mCharacter = values.character;
    // The class and the group are reset on each run, so a type that sets neither doesn't inherit
    // them from a previous run.
    mCharacterClass = nullptr;
    mFeatureGroup = 0;
    mFromList->clear();
    mToList->clear();
    mFromList->setColumnCount(1);
    mFromList->setRootIsDecorated(false);
    // Cancel is hidden for class skills, enemy bonus and feature groups. Their changes go straight
    // to the character and RestoresOnCancel keeps no backup for them, so they are left with OK.
    mCancelButton->setVisible(
        !(mPickType == picktype::kClassSkills || mPickType == picktype::kEnemyBonus || mPickType == picktype::kFeatureGroup));
    DCharacter* character = mCharacter;
    // Gives null when there is no character or the character lacks the class; NeedsClass then
    // stops AddSelectedTarget from adding anything.
    const auto classWith = [character](const QUuid& classGuid) {
        return character != nullptr ? character->GetClassPointer(classGuid) : nullptr;
    };
    // The group is set before the backup is taken, because BackupChosenFeaturesInGroup copies only
    // the character's features in mFeatureGroup, and Cancel later restores that group from the
    // backup.
    const auto backUp = [this](int group) {
        mFeatureGroup = group;
        BackupChosenFeaturesInGroup();
    };

    switch (mPickType) {
    case picktype::kWondrousTargets:
        // Without an item, both lists stay empty for this type.
        if (values.item != nullptr) {
            BuildCurrentWondrousTargetList(dynamic_cast<DWondrousInfo*>(values.item));
            Util::FillListWithWondrousSubItems(mFromList, values.item->GetItemGuid());
            FillToListWithTargets();
        }
        break;
    case picktype::kFavoredEnemies:
        if (character != nullptr)
            mCharacterClass = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
        // Each feature type uses its own group number. The to-list then shows the character's
        // features in that group, read by FillListWithFeatureGroup.
        backUp(14);
        FillFromListWithRangerEnemies();
        FillListWithFeatureGroup(mToList);
        break;
    case picktype::kRogueSpecials:
        if (character != nullptr)
            mCharacterClass = character->GetFirstClassWithVariable(DCharacter::kVariableRogueSpecialAbilities);
        backUp(13);
        FillFromListWithRogueSpecials();
        FillListWithFeatureGroup(mToList);
        break;
    case picktype::kBardWeapon:
        mCharacterClass = classWith(kClassBard);
        backUp(15);
        FillFromListWithBardWeaponProfs();
        FillListWithFeatureGroup(mToList);
        break;
    case picktype::kClassSkills:
        // Class skills go to the character's active class, not to a class found by feature or by
        // class id.
        mCharacterClass = character != nullptr ? character->GetClassPointer(character->GetActiveClassId()) : nullptr;
        FillFromListWithSkills();
        FillToListWithClassSkills();
        break;
    case picktype::kLoremasterSecrets:
        mCharacterClass = classWith(kClassLoremaster);
        backUp(24);
        FillFromListWithLoremasterSecrets();
        FillListWithFeatureGroup(mToList);
        break;
    case picktype::kCommonerWeapon:
        mCharacterClass = classWith(kClassCommoner);
        backUp(26);
        FillFromListWithSimpleItems();
        FillListWithFeatureGroup(mToList);
        break;
    case picktype::kRacialWeapon:
        backUp(27);
        FillFromListWithRacialWeapons();
        FillListWithFeatureGroup(mToList);
        break;
    case picktype::kEnemyBonus:
        if (character != nullptr)
            mCharacterClass = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
        // The group is set without a backup: this type changes the bonus on existing entries, and
        // its Cancel button is hidden.
        mFeatureGroup = 14;
        // The points are one fewer than the class's bonus features. For example, 3 bonus features
        // leave 2 points to spread; without a class there are 0.
        mPointsLeft = mCharacterClass != nullptr ? mCharacterClass->GetBonusFeatures() - 1 : 0;
        // Here the group's existing features fill the from-list, the list that rows are picked
        // from.
        FillListWithFeatureGroup(mFromList);
        FillToListWithFavoredEnemies();
        break;
    case picktype::kFeatureGroup:
        mCharacterClass = classPointer;
        // The group is the first guid in the values, or a null QUuid when there is none.
        mGroupGuid = values.guids.value(0);
        // A count below 1 still gives 1 point: a count of 0 gives 1, and a count of 3 gives 3.
        mPointsLeft = values.count < 1 ? 1 : values.count;
        FillFromListWithDynamicGroups();
        FillToListWithDynamicGroups();
        break;
    case picktype::kMetamagic:
        // A negative count gives 0 points, so UpdatePoints disables the from-list straight away.
        mPointsLeft = values.count < 0 ? 0 : values.count;
        FillFromListWithMetamagic();
        break;
    default: break;
    }
    // These three run in this order for every type. Row states come first, then points, which may
    // disable the from-list, then buttons, which read whether the from-list is enabled.
    UpdateFromList();
    UpdatePoints();
    UpdateActionButtons();
}

// ---- Actions ----

void PickerMulti::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: AddSelectedTarget(); break;
    case formparts::kActionRemove: RemoveSelectedTarget(); break;
    case formparts::kActionClear: RemoveAllTargets(); break;
    default: break;
    }
    // Row states are refreshed on both lists after any action. Points are then updated before
    // buttons, for the same reason as in SetupForPickType.
    Util::UpdateSelectionStatus(mFromList);
    Util::UpdateSelectionStatus(mToList);
    UpdatePoints();
    UpdateActionButtons();
}

void PickerMulti::FromItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void PickerMulti::ToItemSelected(QTreeWidgetItem*) { UpdateActionButtons(); }

void PickerMulti::FromListDoubleClick()
{
    // The check on the button keeps a double click under the same rules as a press.
    if (mAddButton->isEnabled())
        PerformAction(formparts::kActionAdd);
}

void PickerMulti::ToListDoubleClick()
{
    if (mRemoveButton->isEnabled())
        PerformAction(formparts::kActionRemove);
}

void PickerMulti::accept()
{
    setFocus();
    QDialog::accept();
}

void PickerMulti::reject()
{
    // Only the types that backed up a group restore it; for every other type Cancel just closes
    // the dialog.
    if (RestoresOnCancel(mPickType))
        RestoreChosenFeaturesInGroup();
    QDialog::reject();
}

void PickerMulti::UpdateActionButtons()
{
    // A disabled from-list never enables Add; UpdatePoints disables it when no points are left.
    QTreeWidgetItem* from = mFromList->isEnabled() ? PickerMultiSelectedRow(mFromList) : nullptr;
    bool add = from != nullptr && IsUsable(from);
    // Rows that report a header, whether feat rows or multi-skill rows, and metamagic rows that
    // have children can't be added.
    if (add && mPickType == picktype::kFeatTargets) {
        if (auto* row = dynamic_cast<FeatItem*>(from))
            add = !row->IsHeader();
    } else if (add && mPickType == picktype::kClassSkills) {
        if (auto* row = dynamic_cast<SkillItem*>(from))
            add = !row->GetIsMultiSkillHeader();
    } else if (add && mPickType == picktype::kMetamagic) {
        add = from->childCount() == 0;
    }
    mAddButton->setEnabled(add);

    QTreeWidgetItem* to = PickerMultiSelectedRow(mToList);
    bool remove = to != nullptr;
    if (remove && mPickType == picktype::kEnemyBonus) {
        auto* row = dynamic_cast<ChosenFeatureItem*>(to);
        // For enemy bonus, Remove needs an entry whose FeatureData2 is above 2. New entries start
        // at 2 and each step is 2, so an entry at 4 can be lowered to 2 but no further.
        remove = row != nullptr && row->GetChosenFeature() != nullptr && row->GetChosenFeature()->GetFeatureData2() > 2;
    }
    mRemoveButton->setEnabled(remove);

    const int rows = mToList->topLevelItemCount();
    // Clear is offered only for wondrous and feat targets, the only two types RemoveAllTargets
    // handles.
    mClearButton->setEnabled((mPickType == picktype::kWondrousTargets || mPickType == picktype::kFeatTargets) && rows > 0);
    // OK needs at least one chosen row, except for feature groups and metamagic, which may close
    // with none.
    mOkButton->setEnabled(mPickType == picktype::kFeatureGroup || mPickType == picktype::kMetamagic || rows > 0);
}

int PickerMulti::UpdatePoints()
{
    int points = 0;
    switch (mPickType) {
    // Wondrous targets have no points: the counter is hidden and the from-list's enabled state is
    // left as it is.
    case picktype::kWondrousTargets: mPoints->hide(); return 0;
    case picktype::kFavoredEnemies:
    case picktype::kBardWeapon:
    case picktype::kLoremasterSecrets:
    case picktype::kCommonerWeapon:
        if (mCharacterClass != nullptr)
            points = mCharacterClass->GetBonusFeatures() - mCharacterClass->GetSpentBonusFeatures();
        break;
    case picktype::kRogueSpecials:
        if (mCharacter != nullptr)
            points = mCharacter->GetVariable(DCharacter::kVariableRogueSpecialAbilities) -
                     mCharacter->GetCharacterStat(kStatFeatTargetPoints);
        break;
    case picktype::kClassSkills:
        if (mCharacterClass != nullptr) {
            if (DClassInfo* info = Class::getInfo(mCharacterClass->GetClassGuid()))
                points = info->GetNumClassSkills() - mCharacterClass->GetSpentClassSkills();
        }
        break;
    case picktype::kBonusCasterClass:
    // Caster class and deity weapon return before the counter or the from-list is touched.
    case picktype::kDeityWeapon: return 0;
    case picktype::kFeatTargets:
        // Only a character's feat targets are limited: the limit is the target count less the rows
        // already chosen. Otherwise 9999 is returned with the counter hidden. Both branches return
        // early, so the from-list is never disabled here.
        if (mFeatTargetValues.isCharacter) {
            points = mFeatTargetValues.targetCount - mToList->topLevelItemCount();
            mPoints->show();
            mPoints->setNum(points);
        } else {
            points = 9999;
            mPoints->hide();
        }
        return points;
    case picktype::kRacialWeapon:
        if (mCharacter != nullptr)
            points = mCharacter->GetRaceBonusFeatures() - mCharacter->GetSpentRaceBonusFeatures();
        break;
    case picktype::kEnemyBonus:
    // Enemy bonus and metamagic update mPointsLeft in their actions. Feature groups keep it fixed
    // and subtract the rows shown: a count of 3 with 2 rows gives 1.
    case picktype::kMetamagic: points = mPointsLeft; break;
    case picktype::kFeatureGroup: points = mPointsLeft - mToList->topLevelItemCount(); break;
    default: break;
    }
    mPoints->show();
    mPoints->setNum(points);
    // At 0 points or fewer, the selection is cleared and the from-list is disabled, which
    // UpdateActionButtons reads to turn Add off.
    if (points <= 0) {
        mFromList->clearSelection();
        mFromList->setEnabled(false);
    } else {
        mFromList->setEnabled(true);
    }
    return points;
}

void PickerMulti::UpdateFromList()
{
    switch (mPickType) {
    case picktype::kFavoredEnemies:
    case picktype::kRogueSpecials:
    case picktype::kBardWeapon:
    case picktype::kLoremasterSecrets:
    case picktype::kCommonerWeapon:
    case picktype::kRacialWeapon:
    // Wondrous targets, enemy bonus and the single-choice types need no refresh of the from-list.
    case picktype::kFeatureGroup: UpdateFromListWithFeatures(); break;
    case picktype::kClassSkills: UpdateFromListWithClassSkills(); break;
    case picktype::kFeatTargets: UpdateFromListWithFeatTargets(); break;
    case picktype::kMetamagic: UpdateFromListWithMetamagic(mFromList->topLevelItem(0)); break;
    default: break;
    }
    Util::UpdateSelectionStatus(mFromList);
}

void PickerMulti::AddSelectedTarget()
{
    QTreeWidgetItem* selected = PickerMultiSelectedRow(mFromList);
    if (selected == nullptr)
        return;
    // A class feature of a class the character lacks has nowhere to go.
    if (NeedsClass(mPickType) && mCharacterClass == nullptr)
        return;
    switch (mPickType) {
    case picktype::kWondrousTargets:
        // The record goes into mTargetDataArray first; AddTarget then shows it as a row in the
        // to-list.
        if (auto* row = dynamic_cast<TargetDataItem*>(selected))
            AddTarget(AddTargetData(row->GetTargetLong(), row->GetTargetSubLong(), row->GetExtraData(), row->GetTargetString()));
        break;
    case picktype::kFavoredEnemies:
    case picktype::kRogueSpecials:
    case picktype::kBardWeapon:
    case picktype::kLoremasterSecrets:
    case picktype::kCommonerWeapon:
    case picktype::kRacialWeapon:
    case picktype::kFeatureGroup: {
        auto* row = dynamic_cast<FeatureItem*>(selected);
        if (row == nullptr || mCharacter == nullptr)
            break;
        // Feature groups get a dynamic feature tied to the group's guid, and favored enemies one
        // tied to the favored enemies feature. Every other type gets a plain DChosenFeature.
        FCRef<DChosenFeature> feature;
        if (mPickType == picktype::kFeatureGroup)
            feature.reset(new DChosenDynamicFeature(mGroupGuid));
        else if (mPickType == picktype::kFavoredEnemies)
            feature.reset(new DChosenDynamicFeature(kFeatureFavoredEnemies));
        else
            feature.reset(new DChosenFeature);
        // Only the DChosenFeatureBase part of the row is copied into the new feature; the parts of
        // the derived type stay as they were constructed.
        static_cast<DChosenFeatureBase&>(*feature) = static_cast<const DChosenFeatureBase&>(*row);
        // With game style 1, a favored enemy starts with FeatureData2 at 2, the same starting
        // value ModifyChosenEnemy gives new entries.
        if (mPickType == picktype::kFavoredEnemies && DDatabase::gameStyle == 1)
            feature->SetFeatureData2(2);
        if (mPickType == picktype::kRacialWeapon)
            feature->SetClassGuid(mCharacter->GetRace() != nullptr ? mCharacter->GetRace()->GetRaceClassGuid() : QUuid());
        else
            feature->SetClassGuid(mCharacterClass != nullptr ? mCharacterClass->GetClassGuid() : QUuid());
        // The row is shown first, and then the feature is given to the character.
        Util::AddClassFeatureToList(feature.get(), mCharacter, mToList, false);
        GiveFeature(feature);
        break;
    }
    case picktype::kClassSkills:
        if (auto* row = dynamic_cast<SkillItem*>(selected); row != nullptr && mCharacter != nullptr) {
            // The skill goes straight to the character through DHandBook, with no backup, which is
            // why this type hides Cancel.
            DHandBook::AddClassSkill(mCharacter, mCharacterClass, row->GetSkillGuid(), row->GetSubSkillGuid());
            AddClassSkillToList(row->GetSkillGuid(), row->GetSubSkillGuid());
        }
        break;
    case picktype::kFeatTargets:
        if (auto* row = dynamic_cast<FeatItem*>(selected)) {
            AddFeatTargetToList(row);
            // State 1 makes IsUsable refuse this feat row, so it can't be added twice.
            row->SetItemState(1);
        }
        break;
    case picktype::kEnemyBonus:
        if (auto* row = dynamic_cast<ChosenFeatureItem*>(selected); row != nullptr && row->GetChosenFeature() != nullptr)
            ModifyChosenEnemy(row->GetChosenFeature(), true);
        break;
    case picktype::kMetamagic:
        if (auto* row = dynamic_cast<FeatureItem*>(selected)) {
            auto* chosen = new UIListViewGuidItem(mToList);
            chosen->setText(0, row->text(0));
            chosen->SetGuid(row->GetFeatureGuid());
            chosen->SetData(row->GetFeatureData());
            if (row->GetVar1() >= 0)
                chosen->AddItemFlag(0x10000);
            // Each metamagic costs its feature data in points: with 4 points left, a row with data
            // 2 leaves 2.
            mPointsLeft -= row->GetFeatureData();
        }
        break;
    default: break;
    }
    // The from-list is refreshed after every add; PerformAction then updates the points and the
    // buttons.
    UpdateFromList();
}

void PickerMulti::RemoveSelectedTarget()
{
    QTreeWidgetItem* selected = PickerMultiSelectedRow(mToList);
    if (selected == nullptr)
        return;
    switch (mPickType) {
    case picktype::kWondrousTargets:
        if (auto* row = dynamic_cast<PickedTargetItem*>(selected); row != nullptr && row->GetTargetData() != nullptr)
            mTargetDataArray.Remove(row->GetTargetData());
        break;
    case picktype::kFavoredEnemies:
    case picktype::kRogueSpecials:
    case picktype::kBardWeapon:
    case picktype::kLoremasterSecrets:
    case picktype::kCommonerWeapon:
    case picktype::kRacialWeapon:
    case picktype::kFeatureGroup:
        if (auto* row = dynamic_cast<ChosenFeatureItem*>(selected); row != nullptr && row->GetChosenFeature() != nullptr) {
            DChosenFeature* feature = row->GetChosenFeature();
            // The row lets go of the feature before it is taken from the character, so the row no
            // longer points at it.
            row->SetChosenFeature(nullptr);
            TakeFeature(feature);
        }
        break;
    case picktype::kClassSkills:
        if (auto* row = dynamic_cast<SkillItem*>(selected); row != nullptr && mCharacter != nullptr)
            DHandBook::RemoveClassSkill(mCharacter, mCharacterClass, row->GetSkillGuid(), row->GetSubSkillGuid());
        break;
    case picktype::kEnemyBonus:
        if (auto* row = dynamic_cast<ChosenFeatureItem*>(selected); row != nullptr && row->GetChosenFeature() != nullptr)
            ModifyChosenEnemy(row->GetChosenFeature(), false);
        // This returns without deleting the row or refreshing the from-list: lowering a bonus
        // keeps the entry in place.
        return;
    case picktype::kMetamagic:
        if (auto* row = dynamic_cast<UIItemBase*>(selected))
            mPointsLeft += row->GetData();
        break;
    default: break;
    }
    // Deleting a QTreeWidgetItem also removes it from its tree.
    delete selected;
    UpdateFromList();
}

void PickerMulti::RemoveAllTargets()
{
    if (mPickType == picktype::kWondrousTargets) {
        mToList->clear();
        // For wondrous targets the records are dropped together with the rows that show them.
        mTargetDataArray.RemoveAll();
    } else if (mPickType == picktype::kFeatTargets) {
        mToList->clear();
    }
    UpdateFromList();
}

void PickerMulti::ModifyChosenEnemy(DChosenFeatureBase* feature, bool increase)
{
    if (feature == nullptr)
        return;
    // Each step moves the bonus by 2 and the points by 1. A new entry starts at 2 for 1 point;
    // raising it twice more reads 6 and costs 3 points in all.
    const int step = increase ? 2 : -2;
    // Entries are matched on FeatureData, not on guid.
    const int key = feature->GetFeatureData();
    const auto withBonus = [](QTreeWidgetItem* row, int bonus) {
        QString text = row->text(0);
        // Any trailing " (n)" is cut off before the new bonus is added, so "Orc (2)" becomes "Orc
        // (4)" rather than "Orc (2) (4)".
        const int cut = text.lastIndexOf(QLatin1String(" ("));
        if (cut >= 0)
            text.truncate(cut);
        row->setText(0, text + QLatin1String(" (") + QString::number(bonus) + QLatin1Char(')'));
    };
    ChosenFeatureItem* found = nullptr;
    for (int i = 0; i < mToList->topLevelItemCount() && found == nullptr; ++i) {
        auto* row = dynamic_cast<ChosenFeatureItem*>(mToList->topLevelItem(i));
        if (row != nullptr && row->GetChosenFeature() != nullptr && row->GetChosenFeature()->GetFeatureData() == key)
            found = row;
    }
    if (found != nullptr) {
        DChosenFeature* enemy = found->GetChosenFeature();
        enemy->SetFeatureData2(enemy->GetFeatureData2() + step);
        withBonus(found, enemy->GetFeatureData2());
    } else if (increase) {
        // A new entry copies the source's guid, group, type and data, and starts at a bonus of 2.
        FCRef<DChosenFeature> enemy(new DChosenFeature);
        enemy->SetFeatureGuid(feature->GetFeatureGuid());
        enemy->SetFeatureGroup(feature->GetFeatureGroup());
        enemy->SetFeatureType(feature->GetFeatureType());
        enemy->SetFeatureData(feature->GetFeatureData());
        enemy->SetFeatureData2(2);
        if (mCharacterClass != nullptr)
            enemy->SetClassGuid(mCharacterClass->GetClassGuid());
        // Shown only: the dialog keeps it while the row lasts.
        mShownFeatures.Add(enemy.get());
        if (ChosenFeatureItem* row = Util::AddClassFeatureToList(enemy.get(), mCharacter, mToList, false))
            withBonus(row, 2);
    }
    // Raising spends one point and lowering gives one back.
    mPointsLeft += increase ? -1 : 1;
}

// ---- Class features ----

void PickerMulti::GiveFeature(FCShared<DChosenFeature> feature)
{
    if (mCharacter == nullptr || !feature)
        return;
    if (mPickType == picktype::kRogueSpecials) {
        // Rogue specials are added without a class and counted on a character stat instead, which
        // UpdatePoints subtracts.
        DHandBook::AddChosenFeature(mCharacter, nullptr, feature);
        mCharacter->AdjustCharacterStat(kStatFeatTargetPoints, 1);
    } else {
        DHandBook::AddChosenFeature(mCharacter, mCharacterClass, feature);
    }
}

void PickerMulti::TakeFeature(DChosenFeature* feature)
{
    if (mCharacter == nullptr || feature == nullptr)
        return;
    // The removal may drop the character's last reference.
    const FCRef<DChosenFeature> held = FCRetain(feature);
    if (mPickType == picktype::kRogueSpecials) {
        DHandBook::RemoveChosenFeature(mCharacter, nullptr, feature, kFeaturesPicked);
        mCharacter->AdjustCharacterStat(kStatFeatTargetPoints, -1);
    } else {
        DHandBook::RemoveChosenFeature(mCharacter, mCharacterClass, feature, kFeaturesPicked);
    }
}

void PickerMulti::BackupChosenFeaturesInGroup()
{
    // The old backup is dropped first, so each run saves only the current group.
    mBackupFeatures.RemoveAll();
    if (mCharacter == nullptr)
        return;
    // This reads the same feature array, 1, that FillListWithFeatureGroup shows, so the backup
    // matches the rows shown when the dialog opened.
    FCPointerArray<DChosenFeature>& features = mCharacter->GetFeatureArray(1);
    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature != nullptr && feature->GetFeatureGroup() == mFeatureGroup)
            mBackupFeatures.Add(feature);
    }
}

void PickerMulti::RemoveAllChosenFeatures()
{
    // The features are collected before the list is cleared, because here the rows are the only
    // way to reach them.
    QList<DChosenFeature*> shown;
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<ChosenFeatureItem*>(mToList->topLevelItem(i));
        if (row != nullptr && row->GetChosenFeature() != nullptr)
            shown.append(row->GetChosenFeature());
    }
    // The rows would point at removed features.
    mToList->clear();
    // Only features that have a row in the to-list are taken; features in the group that were not
    // shown stay on the character.
    for (DChosenFeature* feature : shown)
        TakeFeature(feature);
}

void PickerMulti::RestoreChosenFeaturesInGroup()
{
    if (mCharacter == nullptr)
        return;
    // Whatever is shown is removed, and then each backed-up feature is given back; with an empty
    // backup, the group ends up empty.
    RemoveAllChosenFeatures();
    for (int i = 0; i < mBackupFeatures.GetSize(); ++i)
        GiveFeature(FCRetain(mBackupFeatures.GetAt(i)));
    // The character is told once, after all the changes, rather than once per feature.
    mCharacter->HandleHasChanged();
    // A dialog run again shows the features as they are now.
    FillListWithFeatureGroup(mToList);
    UpdateFromList();
    UpdatePoints();
    UpdateActionButtons();
}

void PickerMulti::FillListWithFeatureGroup(QTreeWidget* list)
{
    // A null list means the to-list.
    if (list == nullptr)
        list = mToList;
    // The list is cleared even when there is no character, so no rows from an earlier run remain.
    list->clear();
    if (mCharacter == nullptr)
        return;
    FCPointerArray<DChosenFeature>& features = mCharacter->GetFeatureArray(1);
    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature != nullptr && feature->GetFeatureGroup() == mFeatureGroup)
            Util::AddClassFeatureToList(feature, mCharacter, list, false);
    }
}

// ---- Item targets ----

DTargetData* PickerMulti::AddTargetData(int target, int targetSub, int extraData, const FCString& text)
{
    FCRef<DTargetData> data(new DTargetData);
    data->SetTargetLong(target);
    data->SetTargetSubLong(targetSub);
    data->SetExtraData(extraData);
    data->SetTargetString(text);
    // The record is added to mTargetDataArray before the local reference ends; the pointer
    // returned is the one AddTarget shows in a row.
    mTargetDataArray.Add(data.get());
    return data.get();
}

void PickerMulti::AddTarget(DTargetData* target)
{
    // A null target adds no row.
    if (target == nullptr)
        return;
    auto* row = new PickedTargetItem(mToList);
    row->SetTargetData(target);
    row->setText(0, target->GetTargetString());
}
