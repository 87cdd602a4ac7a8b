#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "core/records/DCurrency.h"

class DItem;
enum DTreasureGroupType : int;
class DTreasure;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TreasureItem;
struct DItemGeneratorValues;

// The list of a treasure's contents, grouped by treasure group with a cost per row, per group
// and in total, and the dialogs that add, edit and remove items and coins and that generate
// treasure. Not a widget: a class that shows such a list derives from its form and from this,
// and names its widgets through the virtual operations.
//
// It holds one reference to its treasure. Not copyable: a copy would release that reference
// a second time.
class VALTOR_EDITOR_EXPORT TreasureUtil
{
public:
    // Kinds of row, as the rows' data.
    enum RowKind : int { kRowSubItem = -1, kRowGroup = 0, kRowCoins = 1, kRowItem = 2 };
    static constexpr int kGroupCount = 6;

    TreasureUtil();
    TreasureUtil(const TreasureUtil&) = delete;
    TreasureUtil& operator=(const TreasureUtil&) = delete;
    virtual ~TreasureUtil();

    DTreasure* GetTreasure() const { return mTreasure.get(); }
    // Column settings of the list; then the buttons.
    void SetupControls();

    // Releases the old treasure and retains the new one; the list is not refilled.
    virtual void SetTreasure(DTreasure* treasure);
    virtual QTreeWidget* GetGeneratedList() = 0;
    virtual QPushButton* GetEditButton() = 0;
    virtual QPushButton* GetRemoveButton() = 0;
    virtual QLabel* GetTotalGP() = 0;
    virtual QWidget* GetDialogParent() = 0;
    // True: generation adds to what the treasure holds.
    virtual bool GetAppend();
    // False for a list without Edit and Remove buttons.
    virtual bool doButtonUpdate();
    // Rolls into the treasure; nothing here.
    virtual void GenerateTreasureSpecific();

    // Rebuilds the rows, the group costs and the total from the treasure.
    void FillGeneratedList();
    // Adds rows for the treasure's items from index `from` on, each where the list's order puts
    // it, and renews the coin rows, the group costs and the total; the rows already there stay.
    // Rebuilds the whole list instead when its rows are not those of the treasure's first
    // `from` items.
    void AppendGeneratedRows(int from);

protected:
    void GenerateTreasure();
    // Each returns true when the treasure changed; a refused or cancelled dialog changes
    // nothing and leaves the list as it was.
    bool AddCustomItem(int style);
    bool EditItem(int style);
    bool AddMagicItem(DItemGeneratorValues* values, int style);
    bool AddMundaneItem(DItemGeneratorValues* values, int style);
    bool EditMagicItem(DItem* item, int style);
    bool EditMundaneItem(DItem* item, int style);
    bool AddEditCoins(int style);
    bool RemoveItem();
    void UpdateActionButtons();
    // The coin rows under the coins group, after its other rows or, when placed, each where
    // the list's order puts it; the number of rows made.
    int AddCurrencyItems(bool placed);
    // The group's top-level row, made on first use; null when the group has no record.
    TreasureItem* GetGroupItem(DTreasureGroupType group);
    // Whether the kind chosen in the item-type dialog is a magic item.
    virtual bool IsMagicChoice(const DItemGeneratorValues& values) const;

private:
    // An item's row, not yet in the list, with its sub rows; cost is set to its market cost.
    static TreasureItem* MakeItemRow(DItem* item, DCurrency& cost);
    // The row of the treasure's item at index with its group's first item and cost noted, and in
    // parent its group's row; null for an empty slot or an item of no group.
    TreasureItem* MakeListedRow(int index, TreasureItem*& parent);
    // Notes the treasure's items as all listed.
    void NoteAllListed();
    // Puts a row made outside the list under parent where the list's sort column and order
    // put it (after the rows that sort alike, as a stable sort of the whole list would), its
    // own sub rows sorted and opened.
    void PlaceRow(QTreeWidgetItem* parent, QTreeWidgetItem* row);
    // The group rows' costs and the total from the items' costs and the coins.
    void ShowCosts();
    // The group rows in the order a rebuild of the list gives them.
    void OrderGroupRows();

    FCRef<DTreasure> mTreasure;
    TreasureItem* mGroupItems[kGroupCount] = {};
    // The market costs of the listed items by group, coins not counted.
    DCurrency mGroupTotals[kGroupCount];
    // The index of each group's first listed item; -1 for none.
    int mFirstItems[kGroupCount] = {-1, -1, -1, -1, -1, -1};
    // How many of the treasure's items have rows, and the last of them: the list appends only
    // to the rows it made for this treasure (-1: none known).
    int mListedItems = -1;
    const DItem* mLastListed = nullptr;
    bool mSortsOnHeader = false;
};
