#pragma once

#include "editor/editor_export.h"
#include "editor/common/ItemPickForms.h"
#include "core/records/DCurrency.h"

#include <array>

class DCharacter;
class DItem;
class DItemCollection;
class DTreasure;
class UIListViewItem;
struct DItemGeneratorValues;

// "Pick Item Type": one kind of "[types Item Generator]", written into the caller's record
// on OK. The mundane kinds stand at the top, the magic ones under the folder row "Magic".
class VALTOR_EDITOR_EXPORT ItemPick : public ItemPickBase
{
    Q_OBJECT

public:
    // Modes of Setup: what the caller may take.
    enum Mode { kModeAll = 0, kModeCharacter = 1, kModeMonster = 2 };

    ItemPick(QWidget* parent, const char* name, bool modal, int flags, int style);
    ~ItemPick() override;

    // Binds the record, which must outlive the dialog, and lists the kinds of the mode.
    void Setup(DItemGeneratorValues* values, int mode);

    // True for the magic kinds the magic item dialog has a page for.
    static bool HasMagicPage(int magicId);

public slots:
    void accept() override;
    void ItemSelected(QTreeWidgetItem* item) override;
    void ItemDoubleClicked(QTreeWidgetItem* item) override;

protected:
    UIListViewItem* GetMagicFolder();
    void FillValues(int id);

private:
    DItemGeneratorValues* mValues = nullptr;
    UIListViewItem* mMagicFolder = nullptr;
};

// "Select": any number of mundane weapons, armour, shields, goods, art objects or gems,
// each collected row one new item.
class VALTOR_EDITOR_EXPORT ItemPickMundane : public ItemPickMundaneBase
{
    Q_OBJECT

public:
    ItemPickMundane(QWidget* parent, const char* name, bool modal, int flags, int style);
    ~ItemPickMundane() override;

    // The starting kind, normally the record's item type; generic items start on armour.
    void Setup(int itemType);
    // One new item per collected row, appended to the collection.
    void AddChosenItems(DItemCollection* collection);

    int GetKind() const { return mKind; }

public slots:
    void Combo1Changed(int index) override;
    void PerformAction(int id) override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void ToItemSelected(QTreeWidgetItem* item) override;

protected:
    void FillKindCombo();
    void FillFromList();
    void AddSelectedItem();
    void RemoveSelectedItem();
    void ClearToList();
    void UpdateActionButtons();

private:
    int mKind = 1;
};

// "Edit Item": the price of one item as a count of one coin.
class VALTOR_EDITOR_EXPORT ItemEditMundane : public ItemEditMundaneBas
{
    Q_OBJECT

public:
    ItemEditMundane(QWidget* parent, const char* name, bool modal, int flags, int style);
    ~ItemEditMundane() override;

    // Binds the caller's item pointer (a copy the caller made).
    void Setup(DItem** item);

public slots:
    void accept() override;

private:
    DItem** mItem = nullptr;
    // What the dialog opened with: OK without a change keeps the price whole.
    int mShownCount = 0;
    int mShownType = -1;
};

// "Pick Coins": platinum, gold, silver and copper of a treasure or a character.
class VALTOR_EDITOR_EXPORT CurrencyPick : public CurrencyPickBase
{
    Q_OBJECT

public:
    CurrencyPick(QWidget* parent, const char* name, bool modal, int flags, int style);
    ~CurrencyPick() override;

    void LoadFromTreasure(DTreasure* treasure);
    void LoadFromCharacter(DCharacter* character);
    void SaveToTreasure(DTreasure* treasure);
    void SaveToCharacter(DCharacter* character);

private:
    void Load(const DCurrency& purse);
    // The amount to store for a coin: the loaded one while its box shows it unchanged.
    int Amount(DCoinType type) const;

    DCurrency mLoaded;
    bool mHasLoaded = false;
};
