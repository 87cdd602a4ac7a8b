#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharInvFrameBase.h"
#include "editor/character/ItemPageHelp.h"
#include "core/records/DRulesTypes.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <QList>
#include <QUuid>

#include <memory>

class DChosenItem;
class DItem;
class DItemInfo;
class ContentColumns;
class InventoryItem;
class UIListViewItem;

// The character's "Purchase" page: what can be bought, filtered by kind and priced for the
// character, and the inventory by group with the carried items checked. Buying pays the
// price, selling refunds the market cost; a monster trades for free, keeps its coins as
// inventory rows and rolls its race's treasure.
class VALTOR_EDITOR_EXPORT CharInvFrame : public CharInvFrameBase
{
    Q_OBJECT

public:
    CharInvFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CharInvFrame() override;

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;
    void ClearHelpText() override;
    // Each kind and sub-kind of goods filled in turn and measured, then the one shown before.
    QSize LeastForEveryChoice() override;

    int GetItemType() const { return mItemType; }
    int GetSubType() const { return mSubType; }

public slots:
    void ItemTypeChanged(int) override;
    void ItemSubTypeChanged(int) override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void PerformAction(int id) override;
    void ToItemSelected(QTreeWidgetItem* item) override;
    void ToItemClicked(QTreeWidgetItem* item) override;
    void AddCustomItem() override;
    void EditItem() override;
    void ToggleMasterwork(bool) override;
    void ToggleBuyForFree(bool) override;
    void ToggleOverrideSize(bool on) override;
    void SizeChanged(int) override;
    void AddTreasure() override;
    void ToggleProficient(bool) override;
    void ToggleHumanoid(bool) override;
    void FromItemHelp(QTreeWidgetItem* item) override;
    void ToItemHelp(QTreeWidgetItem* item) override;

protected:
    static constexpr int kGroupCount = 8;
    static constexpr int kMonsterCoinsGroup = 7;

    void FillItemTypeCombo();
    void FillSubTypeCombo();
    void FillFromList();
    void SetFromListColumns();
    void AddColumn(const QString& title, Qt::Alignment alignment);
    InventoryItem* NewFromRow();
    void SetUpFromRow(InventoryItem* row) const;
    void AddWeaponRows(bool magic);
    void AddArmorShieldRows(bool magic);
    void SetArmorShieldColumns(InventoryItem* row, DItemInfo* record);
    void AddGoodsRows();
    void AddMagicRows();
    void AddCustomMagicRows();
    void AddRowsFromTable(int table, const QString& prefix);
    // Lets the list measure one row for all when every row is one line of text.
    void SetFromRowHeights();
    void UpdateCosts(bool masterworkChanged, bool sizeChanged, bool humanoidChanged);
    void ApplySizeToRow(InventoryItem* row, DItemInfo* record, DSizeType size);
    void FillToList();
    void AddToListRow(DItem* item);
    UIListViewItem* GetGroupRow(int group);
    void AddCoinRows();
    void RemoveToListRow(QTreeWidgetItem* row, bool refresh);
    void BuyItem();
    void SellItem();
    void ClearInventory();
    // Asks before Clear All sells (or, for free, removes) everything; true to go on.
    bool ConfirmClearAll();
    void UpdateButtons();
    void UpdateMoney();
    void UpdateWeight();
    void OpenMoneyDialog();
    DItemType GetBaseItemType() const;
    bool IsMonster() const;
    int DialogStyle() const;
    // The character's size: what his gear is made for.
    DSizeType CharacterSize() const;
    // The size the gear is priced, weighed and made at: the character's unless overridden.
    DSizeType ChosenSize() const;
    // The size box shows the character's size while it is not overridden; true when it changed.
    bool ShowCharacterSize();
    // The size, build and payment the page's boxes choose.
    DPurchaseCatalogue::Terms BuyTerms() const;

private:
    int mItemType = 0;
    int mSubType = 0;
    int mWeightColumn = 0;
    int mSizeColumn = 0;
    UIListViewItem* mGroupItems[kGroupCount] = {};
    ItemPageHelp mItemHelp;
    // The list's columns' alignment, shared by its rows; made anew when the columns change.
    std::shared_ptr<QList<Qt::Alignment>> mFromAlignment;
    // Sizes the list's columns after the name to their texts.
    ContentColumns* mFromColumns = nullptr;
    // The rows a table gave the list in this fill, and whether their texts were all one line:
    // the rest are looked at one by one before the list's rows are made uniform.
    int mFromTableFirst = 0;
    int mFromTableCount = 0;
    bool mFromTableOneLine = true;
    // Whether those rows were priced for the character's purse when made, for the fill's own
    // update of the costs to pass over them.
    bool mFromTablePriced = false;
    // The column and order the list of what can be bought is sorted by, the user's last choice.
    // The next fill keeps the build the user chose in the Humanoid box.
    bool mKeepHumanoid = false;
    int mFromSortColumn = 0;
    Qt::SortOrder mFromSortOrder = Qt::AscendingOrder;
};
