// The item, goods and coin pickers and the editing of an item's price, on the bundled rules.

#include "tests/editor-common/BundledItems.h"

#include "System/UIListItems.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/ItemPickers.h"
#include "editor/common/Util.h"
#include "core/documents/DTreasure.h"
#include "core/records/DItem.h"
#include "core/records/DItemCollection.h"
#include "core/records/DItemInfo.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

namespace item_pickers_test {

namespace {

// Text of the folder row that holds the magic kinds in the item type list.
const QString kMagic = QStringLiteral("Magic");


class ItemPickersTest : public BundledItemsTest
{
protected:
    // Texts of a folder's children, in order. A null folder gives an empty list, so a missing
    // folder fails the comparison instead of crashing.
    static QStringList Children(QTreeWidgetItem* folder)
    {
        QStringList texts;
        for (int i = 0; folder != nullptr && i < folder->childCount(); ++i)
            texts << folder->child(i)->text(0);
        return texts;
    }
};

TEST_F(ItemPickersTest, ItemPickListsTheKindsOfEachModeMundaneFirstThenTheMagicFolder)
{
    struct Case
    {
        int mode;
        QStringList mundane;
    };
    const QStringList arms = {QStringLiteral("Special Material Armor"), QStringLiteral("Special Material Shield"),
                              QStringLiteral("Special Material Weapon (Melee)"),
                              QStringLiteral("Special Material Weapon (Ranged)")};
    // Each mode lists its mundane kinds alphabetically before the Magic folder. kModeAll lists
    // every kind. Characters lose art, coins, gems and mundane items. Monsters keep coins.
    const QList<Case> cases = {
        {ItemPick::kModeAll,
         QStringList{QStringLiteral("Armor"), QStringLiteral("Art Objects"), QStringLiteral("Coins"), QStringLiteral("Gems"),
                     QStringLiteral("Goods"), QStringLiteral("Mundane Items"), QStringLiteral("Shields")} +
             arms + QStringList{QStringLiteral("Weapons")}},
        {ItemPick::kModeCharacter, QStringList{QStringLiteral("Armor"), QStringLiteral("Goods"), QStringLiteral("Shields")} +
                                       arms + QStringList{QStringLiteral("Weapons")}},
        {ItemPick::kModeMonster,
         QStringList{QStringLiteral("Armor"), QStringLiteral("Coins"), QStringLiteral("Goods"), QStringLiteral("Shields")} +
             arms + QStringList{QStringLiteral("Weapons")}},
    };
    // Every kind the magic item dialog has a page for.
    const QStringList magic = {QStringLiteral("Magic Armor"),
                               QStringLiteral("Magic Shield"),
                               QStringLiteral("Magic Weapon (Melee)"),
                               QStringLiteral("Magic Weapon (Ranged)"),
                               QStringLiteral("Potion"),
                               QStringLiteral("Ring"),
                               QStringLiteral("Rod"),
                               QStringLiteral("Scroll"),
                               QStringLiteral("Specific Armor"),
                               QStringLiteral("Specific Shield"),
                               QStringLiteral("Specific Weapon (Melee)"),
                               QStringLiteral("Specific Weapon (Ranged)"),
                               QStringLiteral("Staff"),
                               QStringLiteral("Wand"),
                               QStringLiteral("Wondrous Item")};
    // Each mode gets a fresh values record and dialog. The Magic folder is expanded and holds the
    // same fifteen kinds in every mode.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DItemGeneratorValues values;
        ItemPick dialog(nullptr, "ItemPick", true, DialogFlags::kCloseButtonOnly, 5);
        dialog.Setup(&values, c.mode);
        EXPECT_EQ(Texts(dialog.mItemTypeList), c.mundane + QStringList{kMagic});
        QTreeWidgetItem* folder = Row(dialog.mItemTypeList, kMagic);
        ASSERT_NE(folder, nullptr);
        EXPECT_TRUE(folder->isExpanded());
        EXPECT_EQ(Children(folder), magic);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pick Item Type"));
    }
}

TEST_F(ItemPickersTest, TheMagicFolderCannotBeTakenAndAKindIsWrittenIntoTheRecord)
{
    DItemGeneratorValues values;
    ItemPick dialog(nullptr, "ItemPick", true, DialogFlags::kCloseButtonOnly, 5);
    dialog.Setup(&values, ItemPick::kModeAll);
    // The first row is selected at once.
    EXPECT_TRUE(dialog.mOkButton->isEnabled());
    QTreeWidgetItem* folder = Row(dialog.mItemTypeList, kMagic);
    // Selecting the folder disables OK. Double-clicking it neither closes the dialog nor writes a
    // kind, so the result and mItemType both stay 0.
    Pick(dialog.mItemTypeList, folder);
    EXPECT_FALSE(dialog.mOkButton->isEnabled());
    dialog.ItemDoubleClicked(folder);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(values.mItemType, 0);

    QTreeWidgetItem* ranged = nullptr;
    // The ranged magic weapon is found among the folder's children by its text.
    for (int i = 0; i < folder->childCount(); ++i)
        if (folder->child(i)->text(0) == QStringLiteral("Magic Weapon (Ranged)"))
            ranged = folder->child(i);
    ASSERT_NE(ranged, nullptr);
    Pick(dialog.mItemTypeList, ranged);
    EXPECT_TRUE(dialog.mOkButton->isEnabled());
    // Double-clicking a kind accepts the dialog and writes a magic custom weapon with range id 1;
    // mItem stays null.
    dialog.ItemDoubleClicked(ranged);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_TRUE(values.mIsMagic);
    EXPECT_EQ(values.mItemType, int(kItemMagic));
    EXPECT_EQ(values.mMagicId, int(kMagicCustomWeapon));
    EXPECT_EQ(values.mRangeId, 1);
    EXPECT_EQ(values.mItem, nullptr);

    // Special-material arms open the magic item dialog as not magic.
    DItemGeneratorValues plain;
    ItemPick second(nullptr, "ItemPick", true, DialogFlags::kCloseButtonOnly, 5);
    second.Setup(&plain, ItemPick::kModeAll);
    // The row is selected and accept is called directly in place of pressing OK.
    Pick(second.mItemTypeList, Row(second.mItemTypeList, QStringLiteral("Special Material Armor")));
    second.accept();
    EXPECT_FALSE(plain.mIsMagic);
    EXPECT_EQ(plain.mItemType, int(kItemMagic));
    EXPECT_EQ(plain.mMagicId, int(kMagicCustomArmor));
}

TEST_F(ItemPickersTest, TheMundanePickerStartsOnItsKind)
{
    struct Case
    {
        int itemType;
        bool comboShown;
        QString comboText;
        QString listed; // a row of the kind
        QString notListed; // a magic or other kind's row
    };
    // Generic items and armor open on Armor, while weapons and shields open on their own entry.
    // Art and gems hide the combo and list their own rows. No case lists a magic or special item,
    // nor a row of another kind.
    const QList<Case> cases = {
        {kItemGeneric, true, QStringLiteral("Armor"), QStringLiteral("Full Plate"), QStringLiteral("Mithral Shirt")},
        {kItemArmor, true, QStringLiteral("Armor"), QStringLiteral("Chain Shirt"), QStringLiteral("Longsword")},
        {kItemWeapon, true, QStringLiteral("Weapon"), QStringLiteral("Longsword"), QStringLiteral("Flame Tongue")},
        {kItemShield, true, QStringLiteral("Shield"), QStringLiteral("Buckler"), QStringLiteral("Darkwood Buckler")},
        {kItemArt, false, QString(), QString(), QStringLiteral("Longsword")},
        {kItemGem, false, QString(), QString(), QStringLiteral("Longsword")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemType);
        ItemPickMundane dialog(nullptr, "ItemPickMundane", true, DialogFlags::kCloseButtonOnly, 5);
        dialog.Setup(c.itemType);
        EXPECT_EQ(dialog.mCombo1->isVisibleTo(&dialog), c.comboShown);
        if (c.comboShown) {
            // The combo holds four kinds, with Armor first.
            EXPECT_EQ(dialog.mCombo1->count(), 4);
            EXPECT_EQ(dialog.mCombo1->itemText(0), QStringLiteral("Armor"));
            EXPECT_EQ(dialog.mCombo1->currentText(), c.comboText);
            EXPECT_NE(Row(dialog.mFromList, c.listed), nullptr);
        } else {
            EXPECT_GT(dialog.mFromList->topLevelItemCount(), 0);
        }
        EXPECT_EQ(Row(dialog.mFromList, c.notListed), nullptr);
        // Nothing is selected after Setup, so Add starts disabled.
        EXPECT_FALSE(dialog.mAddButton->isEnabled());
    }
}

TEST_F(ItemPickersTest, CollectedRowsStayAcrossKindsAndEachBecomesAnItem)
{
    ItemPickMundane dialog(nullptr, "ItemPickMundane", true, DialogFlags::kCloseButtonOnly, 5);
    dialog.Setup(kItemWeapon);
    QTreeWidgetItem* longsword = Row(dialog.mFromList, QStringLiteral("Longsword"));
    ASSERT_NE(longsword, nullptr);
    // Column 1 holds the price text.
    EXPECT_EQ(longsword->text(1), QStringLiteral("15 gp"));
    Pick(dialog.mFromList, longsword);
    EXPECT_TRUE(dialog.mAddButton->isEnabled());
    // Action 0 adds the selected row; adding twice gives two rows with the same name.
    dialog.PerformAction(0);
    dialog.PerformAction(0);
    EXPECT_EQ(Texts(dialog.mToList), (QStringList{QStringLiteral("Longsword"), QStringLiteral("Longsword")}));
    EXPECT_TRUE(dialog.mClearButton->isEnabled());

    // The combo is moved to Armor and its handler is called directly. The from list is rebuilt for
    // armor, while the chosen rows stay.
    dialog.mCombo1->setCurrentIndex(Util::GetIndexOfItemWithData(dialog.mCombo1, kItemArmor));
    dialog.Combo1Changed(dialog.mCombo1->currentIndex());
    EXPECT_EQ(dialog.GetKind(), int(kItemArmor));
    EXPECT_EQ(Row(dialog.mFromList, QStringLiteral("Longsword")), nullptr);
    Pick(dialog.mFromList, Row(dialog.mFromList, QStringLiteral("Full Plate")));
    dialog.PerformAction(0);
    EXPECT_EQ(dialog.mToList->topLevelItemCount(), 3);

    FCRef<DItemCollection> items(new DItemCollection);
    // Each chosen row becomes one item, in order and as a separate object, with its row's type and
    // price: 15 gp for the longsword and 1500 gp for the full plate.
    dialog.AddChosenItems(items.get());
    ASSERT_EQ(items->GetItemArray().GetSize(), 3);
    DItem* first = items->GetItemArray().GetAt(0);
    DItem* second = items->GetItemArray().GetAt(1);
    DItem* plate = items->GetItemArray().GetAt(2);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->GetItemInfo()->GetItemName(), QStringLiteral("Longsword"));
    EXPECT_EQ(first->GetCostDescription(), QStringLiteral("15 gp"));
    EXPECT_EQ(plate->GetItemType(), kItemArmor);
    EXPECT_EQ(plate->GetCostDescription(), QStringLiteral("1500 gp"));

    // Remove takes the selected row, Clear All the rest.
    Pick(dialog.mToList, dialog.mToList->topLevelItem(0));
    // Action 1 removes the selected row. Action 2 clears the rest and disables Clear All.
    dialog.PerformAction(1);
    EXPECT_EQ(dialog.mToList->topLevelItemCount(), 2);
    dialog.PerformAction(2);
    EXPECT_EQ(dialog.mToList->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.mClearButton->isEnabled());
}

TEST_F(ItemPickersTest, GoodsArtAndGemsBecomeItemsOfTheirOwn)
{
    // Goods, art and gems each take their first row and become an item of that type, priced as the
    // row shows.
    for (int kind : {int(kItemGoods), int(kItemArt), int(kItemGem)}) {
        SCOPED_TRACE(kind);
        ItemPickMundane dialog(nullptr, "ItemPickMundane", true, DialogFlags::kCloseButtonOnly, 5);
        dialog.Setup(kind);
        ASSERT_GT(dialog.mFromList->topLevelItemCount(), 0);
        Pick(dialog.mFromList, dialog.mFromList->topLevelItem(0));
        dialog.PerformAction(0);
        FCRef<DItemCollection> items(new DItemCollection);
        dialog.AddChosenItems(items.get());
        ASSERT_EQ(items->GetItemArray().GetSize(), 1);
        DItem* item = items->GetItemArray().GetAt(0);
        ASSERT_NE(item->GetItemInfo(), nullptr);
        EXPECT_EQ(int(item->GetItemType()), kind);
        // The item holds the record it was given alone.
        EXPECT_EQ(item->GetItemInfo()->GetReferenceCount(), 1);
        EXPECT_EQ(item->GetCostDescription(), dialog.mFromList->topLevelItem(0)->text(1));
    }
}

TEST_F(ItemPickersTest, EditItemKeepsAnUnchangedPriceWholeAndSetsAChangedOne)
{
    // An item with no info, priced 2 gp 5 sp. Each block opens a new dialog on it, and the checks
    // read the item itself, so accept writes into that item.
    FCRef<DItem> item(new DItem);
    item->SetItemInfo(nullptr);
    item->AddMarketCost(2, kCoinGold);
    item->AddMarketCost(5, kCoinSilver);
    {
        DItem* edited = item.get();
        ItemEditMundane dialog(nullptr, "EditMundane", true, DialogFlags::kCloseButtonOnly, 5);
        dialog.Setup(&edited);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Item"));
        // The dialog shows only the first coin, 2 gold. Accepting without a change keeps the full
        // price, silver included.
        EXPECT_EQ(dialog.mCoinCount->value(), 2);
        EXPECT_EQ(Util::GetCurrentItemData(dialog.mCoinType), int(kCoinGold));
        dialog.accept();
        EXPECT_EQ(item->GetCostDescription(), QStringLiteral("2 gp 5 sp"));
    }
    {
        DItem* edited = item.get();
        ItemEditMundane dialog(nullptr, "EditMundane", true, DialogFlags::kCloseButtonOnly, 5);
        dialog.Setup(&edited);
        // Changing the count replaces the price with the one coin the dialog shows: 3 gp, with the
        // silver dropped.
        dialog.mCoinCount->setValue(3);
        dialog.accept();
        EXPECT_EQ(item->GetCostDescription(), QStringLiteral("3 gp"));
    }
    {
        DItem* edited = item.get();
        ItemEditMundane dialog(nullptr, "EditMundane", true, DialogFlags::kCloseButtonOnly, 5);
        dialog.Setup(&edited);
        // Changing only the coin type keeps the count, so 3 gp becomes 3 sp.
        dialog.mCoinType->setCurrentIndex(Util::GetIndexOfItemWithData(dialog.mCoinType, kCoinSilver));
        dialog.accept();
        EXPECT_EQ(item->GetCostDescription(), QStringLiteral("3 sp"));
    }
}

TEST_F(ItemPickersTest, PickCoinsShowsPlatinumToCopperAndKeepsWhatTheUserLeftAlone)
{
    DTreasure treasure;
    // Platinum is above what its box holds and silver is below 0, so the boxes show 99999 and 0;
    // gold and copper show as they are.
    treasure.SetCurrencyAmount(kCoinPlatinum, 150000);
    treasure.SetCurrencyAmount(kCoinGold, 7);
    treasure.SetCurrencyAmount(kCoinSilver, -3);
    treasure.SetCurrencyAmount(kCoinCopper, 12);
    CurrencyPick dialog(nullptr, "CurrencyPick", true, DialogFlags::kCloseButtonOnly, 5);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pick Coins"));
    dialog.LoadFromTreasure(&treasure);
    EXPECT_EQ(dialog.mPP->value(), 99999);
    EXPECT_EQ(dialog.mGP->value(), 7);
    EXPECT_EQ(dialog.mSP->value(), 0);
    EXPECT_EQ(dialog.mCP->value(), 12);
    // Top to bottom: PP, GP, SP, CP.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    ASSERT_NE(grid, nullptr);
    QStringList labels;
    // Each row of the grid has its label in column 0.
    for (int row = 0; row < 4; ++row)
        labels << qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget())->text();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("PP:"), QStringLiteral("GP:"), QStringLiteral("SP:"), QStringLiteral("CP:")}));

    // Gold and copper are changed; platinum and silver are left alone.
    dialog.mGP->setValue(40);
    dialog.mCP->setValue(0);
    DTreasure saved;
    // Saving into a new treasure still gives the untouched amounts as loaded, 150000 and -3. The
    // dialog therefore keeps what it loaded for any box the user did not change.
    dialog.SaveToTreasure(&saved);
    EXPECT_EQ(saved.GetCurrencyAmount(kCoinPlatinum), 150000);
    EXPECT_EQ(saved.GetCurrencyAmount(kCoinGold), 40);
    EXPECT_EQ(saved.GetCurrencyAmount(kCoinSilver), -3);
    EXPECT_EQ(saved.GetCurrencyAmount(kCoinCopper), 0);

    // A changed amount above the range is the box's.
    dialog.mPP->setValue(5);
    dialog.SaveToTreasure(&saved);
    EXPECT_EQ(saved.GetCurrencyAmount(kCoinPlatinum), 5);
}

TEST_F(ItemPickersTest, EditMundaneItemGivesAnEqualCopyOnOkAndNothingOnCancel)
{
    FCRef<DItem> item(new DItem);
    ItemPickMundane picker(nullptr, "ItemPickMundane", true, DialogFlags::kCloseButtonOnly, 5);
    // A longsword made through the picker is given an extra 5 sp and a count of 2, so the copy can
    // be compared field by field.
    picker.Setup(kItemWeapon);
    Pick(picker.mFromList, Row(picker.mFromList, QStringLiteral("Longsword")));
    picker.PerformAction(0);
    FCRef<DItemCollection> items(new DItemCollection);
    picker.AddChosenItems(items.get());
    DItem* longsword = items->GetItemArray().GetAt(0);
    longsword->AddMarketCost(5, kCoinSilver);
    longsword->SetCount(2);

    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // EditMundaneItem blocks in a modal dialog, so the answer is queued first. The timer fires
        // inside the dialog's event loop, finds the active modal dialog and accepts or rejects it.
        // An ASSERT inside the lambda only leaves the lambda.
        QTimer::singleShot(0, [accept] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("EditMundane"));
            accept ? dialog->accept() : dialog->reject();
        });
        // Cancel returns null; OK returns a new item.
        DItem* copy = Util::EditMundaneItem(longsword, nullptr, 5);
        if (!accept) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        // FCRef holds the returned item so it is released at the end of the pass.
        FCRef<DItem> held(copy);
        EXPECT_NE(copy, longsword);
        // The copy shares the longsword's info record and has the same price, count and
        // description.
        EXPECT_EQ(copy->GetItemInfo(), longsword->GetItemInfo());
        EXPECT_EQ(copy->GetCostDescription(), QStringLiteral("15 gp 5 sp"));
        EXPECT_EQ(copy->GetCount(), 2);
        EXPECT_EQ(copy->GetItemDescription(), longsword->GetItemDescription());
    }
    // Neither pass changed the original.
    EXPECT_EQ(longsword->GetCostDescription(), QStringLiteral("15 gp 5 sp"));
}

} // namespace

} // namespace item_pickers_test
