#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "editor/common/MagicItemGeneratorBase.h"

class DCursedData;
class DIntelligentData;
class DMagicItemInfo;
class MagicItemL1;
class MagicItemL2;
class MagicItemL3;
class UIListViewItem;
struct DItemGeneratorValues;

// The dialog that builds a new magic item or changes one: the level page of the item's kind,
// the item's mind, the curse, and below them the item as it now is with its price. What the
// user chooses is written into the working item at once; the caller takes mItem of its record
// after OK.
class VALTOR_EDITOR_EXPORT MagicItemGenerator : public MagicItemGeneratorBase
{
    Q_OBJECT

public:
    MagicItemGenerator(QWidget* parent, const char* name, bool modal, int flags, int style);
    ~MagicItemGenerator() override;

    // Called once before exec(); the record must outlive the dialog. Without an item in the
    // record a new one is made and put there.
    void Setup(DItemGeneratorValues* values);

    DItemGeneratorValues* GetValues() const { return mValues; }
    int GetStyleNumber() const { return mStyle; }
    MagicItemL1* GetL1Page() const { return mL1Page; }
    MagicItemL2* GetL2Page() const { return mL2Page; }
    MagicItemL3* GetL3Page() const { return mL3Page; }
    DIntelligentData* GetIntelligentData() const { return mIntelligentData.get(); }
    // Rebuilds the list below the tabs and the state of OK.
    void UpdateGeneratedList();
    // Shows the ego and refreshes the list below the tabs.
    void UpdateEgo();

public slots:
    void CurseStatusChanged(bool on) override;
    void CurseSubTypeChanged(int index) override;
    void CurseTypeChanged(int index) override;
    void CurseDescriptionChanged(const QString& text) override;
    void Intel_AlignmentChanged(int index) override;
    void Intel_CHAChanged(int value) override;
    void Intel_CategoryChanged(int index) override;
    void Intel_FromListSelected(QTreeWidgetItem* item) override;
    void Intel_INTChanged(int value) override;
    void Intel_PerformAction(int id) override;
    void Intel_StatusChanged(bool on) override;
    void Intel_ToListSelected(QTreeWidgetItem* item) override;
    void Intel_ToggleReadLanguages(bool on) override;
    void Intel_ToggleReadMagic(bool on) override;
    void Intel_WISChanged(int value) override;
    void Intel_ToListDblClick(QTreeWidgetItem* item);
    void Intel_FromListDblClick(QTreeWidgetItem* item);
    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

    void Intel_Setup();
    void Intel_SetStatus(bool on);
    void Intel_UpdatePoints();
    void Intel_UpdateFromStates();
    void Intel_FillToList();
    void Intel_UpdateButtons();
    void Intel_AddSelected();
    void Intel_RemoveSelected();
    void Intel_ClearAll();
    void Intel_CopyToToList(QTreeWidgetItem* row);
    // Whether the mind holds the from-list row's entry of the current category.
    bool Intel_Holds(QTreeWidgetItem* row) const;
    int Intel_Category() const;
    void Curse_Setup();
    void Curse_SetStatus(bool on);
    void Curse_ApplyType();
    void Curse_ApplySubType();
    void ResizePages();
    // The range increment of a weapon that was made throwable or given distance.
    void AdjustRangeIncrement();
    DMagicItemInfo* Record() const;

private:
    DItemGeneratorValues* mValues = nullptr;
    FCRef<DIntelligentData> mIntelligentData;
    FCRef<DCursedData> mCursedData;
    UIListViewItem* mCurseItem = nullptr;
    UIListViewItem* mCurseDescItem = nullptr;
    bool mCreatedItem = false;
    int mStyle = 15;
    MagicItemL1* mL1Page = nullptr;
    MagicItemL2* mL2Page = nullptr;
    MagicItemL3* mL3Page = nullptr;
};
