#pragma once

#include <QList>

#include "editor/editor_export.h"
#include "editor/character/CharEquipFrameBase.h"
#include "editor/character/ItemPageHelp.h"
#include "core/records/DRulesTypes.h"

#include <QUuid>

class DOffenseGroup;
class OffenseItem;

// The character's "Equip" page: weapons and natural attacks put into numbered attack groups
// with their attack and damage texts, armour and shields into their slots, and magic items
// worn; entries ordered within a group, a monk's unarmed strike used with Flurry of Blows,
// and the breakdown of an attack bonus.
class VALTOR_EDITOR_EXPORT CharEquipFrame : public CharEquipFrameBase
{
    Q_OBJECT

public:
    CharEquipFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharEquipFrame() override;

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;
    void ClearHelpText() override;

    int GetItemType() const { return mItemType; }

public slots:
    void ItemTypeChanged(int) override;
    void ItemSubTypeChanged(int) override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void PerformAction(int id) override;
    void ToItemSelected(QTreeWidgetItem* item) override;
    void HandsChanged(int) override;
    void GroupChanged(int) override;
    void ShowDetails() override;
    void MoveItemUp() override;
    void MoveItemDown() override;
    void FromItemHelp(QTreeWidgetItem* item) override;
    void ToItemHelp(QTreeWidgetItem* item) override;
    void ToggleMonk(bool checked) override;

private:
    void FillItemTypeCombo();
    void FillSubTypeCombo();
    void FillHandsCombo();
    void FillFromList();
    void UpdateFromListStates();
    // Whether the row may be equipped in the group; a null group is a new, empty one.
    bool CanEquipIn(QTreeWidgetItem* row, DOffenseGroup* group) const;
    void FillToList();
    void UpdateGroupControls();
    void EquipSelected();
    void UnequipSelected();
    void MoveEntry(int offset);
    void RefreshAttackCells();
    void UpdateButtons();
    bool IsAttackType() const { return mItemType == kItemWeapon || mItemType == kItemAttack; }
    OffenseItem* SelectedEntry() const;
    // The monk's unarmed strikes a row of the equipped list stands for: an entry row itself,
    // a group row the entries of its group; none for a character without monk levels.
    QList<OffenseItem*> MonkStrikes(QTreeWidgetItem* row) const;

    int mItemType = 0;
    int mSubType = 0;
    unsigned mHandsFlags = 1;
    unsigned mUseFilter = 1;
    ItemPageHelp mItemHelp;
};
