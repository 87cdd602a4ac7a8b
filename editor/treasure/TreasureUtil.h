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
    // The coin rows under the coins group; the number of rows made.
    int AddCurrencyItems();
    // The group's top-level row, made on first use; null when the group has no record.
    TreasureItem* GetGroupItem(DTreasureGroupType group);
    // Whether the kind chosen in the item-type dialog is a magic item.
    virtual bool IsMagicChoice(const DItemGeneratorValues& values) const;

private:
    FCRef<DTreasure> mTreasure;
    TreasureItem* mGroupItems[kGroupCount] = {};
    DCurrency mGroupTotals[kGroupCount];
};
