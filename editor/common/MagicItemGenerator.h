#pragma once

#include "common/MagicItemGeneratorBase.h"

class DCursedData;
class DIntelligentData;
class DMagicItemInfo;
class MagicItemL1;
class UIListViewItem;
struct DItemGeneratorValues;

// The dialog that builds a new magic item or changes one: the level page of the item's kind,
// the curse, and below them the item as it now is with its price. What the user chooses is
// written into the working item at once; the caller takes mItem of its record after OK.
// Arms, armour, shields and special-material goods have their page; the pages of the other
// kinds and the item's mind come later.
class MagicItemGenerator : public MagicItemGeneratorBase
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
    // Rebuilds the list below the tabs and the state of OK.
    void UpdateGeneratedList();

public slots:
    void CurseStatusChanged(bool on) override;
    void CurseSubTypeChanged(int index) override;
    void CurseTypeChanged(int index) override;
    void CurseDescriptionChanged(const QString& text) override;
    void accept() override;
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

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
    DIntelligentData* mIntelligentData = nullptr;
    DCursedData* mCursedData = nullptr;
    UIListViewItem* mCurseItem = nullptr;
    UIListViewItem* mCurseDescItem = nullptr;
    bool mCreatedItem = false;
    int mStyle = 15;
    MagicItemL1* mL1Page = nullptr;
};
