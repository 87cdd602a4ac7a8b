// The magic item dialog's pages for potions, rings, rods, staffs, wands, wondrous items and
// scrolls, on the bundled rules. Prices are those of the rules facts.

#include "tests/editor-common/BundledItems.h"
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"

#include "System/UIListItems.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/MagicItemL2.h"
#include "editor/common/MagicItemL3.h"
#include "editor/common/Picker.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/SpellRowItem.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DItem.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace magic_item_pages_test {

namespace {

// Collects the box's entry texts in index order, so comparing the result with a QStringList checks
// both the entries and their order; an empty box gives an empty list.
QStringList ComboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Runs one update on the shared database connection. The unique_ptr deletes the statement when the
// function returns, also if executeUpdate throws, and the affected-row count is dropped. The test
// that changes bundled rows with it undoes its own changes.
void RunSql(const QString& sql)
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    statement->executeUpdate(sql);
}

// Fixture with one dialog at a time and the values it edits. Open builds the dialog on mValues,
// and Reopen accepts it and opens the same item again. The choice helpers set a box, then call the
// page's handler themselves, as a user's pick would.
class MagicItemPagesTest : public BundledItemsTest
{
protected:
    // The order matters: the dialog was handed &mValues, so it goes before the item is released
    // and the values are reset, and the base fixture is torn down only after both.
    void TearDown() override
    {
        mDialog.reset();
        // The values hold the dialog's item by a bare pointer, as the dialog hands it over.
        if (mValues.mItem != nullptr)
            mValues.mItem->Release();
        // Clearing the values also drops the pointer to the item just released, so nothing after
        // this can reach it.
        mValues = {};
        BundledItemsTest::TearDown();
    }

    // A new item of the magic type, or the item given (the test's reference moves into the
    // record), as the callers open the dialog.
    void Open(int magicId, DItem* item = nullptr)
    {
        // The old dialog holds the address of mValues, so it is destroyed before those values are
        // released or overwritten.
        mDialog.reset();
        // The item is released only when it is not the one being opened, because releasing the
        // item passed in would hand the new dialog a released item. Reopen clears the field before
        // calling, so in that path nothing is released here.
        if (mValues.mItem != nullptr && mValues.mItem != item) // the last dialog's item
            mValues.mItem->Release();
        // Fields of the last item's settings are reset, so only those set below reach the new
        // dialog.
        mValues = {};
        // With no item given, the field starts null. Price and TearDown later read mValues.mItem,
        // so the tests count on Setup storing the dialog's item there.
        mValues.mItem = item;
        mValues.mIsMagic = true;
        mValues.mItemType = kItemMagic;
        mValues.mMagicId = magicId;
        // With a null parent, the dialog is destroyed only through mDialog.
        mDialog = std::make_unique<MagicItemGenerator>(nullptr, "MagicItemGen", true, DialogFlags::kCloseButtonOnly, 5);
        // Setup comes last, after every field it reads has been filled. It gets the address of a
        // fixture member, which TearDown and Open keep alive until the dialog is gone.
        mDialog->Setup(&mValues);
    }
    // OK, then the same item opened again in a new dialog.
    void Reopen()
    {
        // OK runs as the user's click would, and the checks after Reopen show what that stored in
        // the item.
        mDialog->accept();
        // The item is taken out and the field nulled, so Open does not release it: the reference
        // moves into the new dialog's values. The magic id is saved first because Open resets
        // mValues.
        DItem* item = mValues.mItem;
        const int magicId = mValues.mMagicId;
        mValues.mItem = nullptr;
        Open(magicId, item);
    }
    // These return whatever the dialog's page getters give, and that can be null for a magic type
    // without that page (a potion has no L1 page). Tests assert non-null before using a page.
    MagicItemL2* L2() const { return mDialog->GetL2Page(); }
    MagicItemL3* L3() const { return mDialog->GetL3Page(); }
    // The price is compared as text, such as "50 gp", with its unit. It needs a non-null item,
    // which Open leaves to Setup.
    QString Price() const { return mValues.mItem->GetCostDescription(); }

    // As a user's choice in the box does.
    static bool Choose(QComboBox* combo, const QString& text, const std::function<void(int)>& activated)
    {
        // findText matches exactly and case-sensitively by default. It returns -1 for a missing
        // entry, and then the handler is never called with an invalid index.
        const int index = combo->findText(text);
        if (index < 0)
            return false;
        // Setting the index from code does not emit QComboBox::activated, so the handler is called
        // by hand. Setting the index first means the handler sees the new current entry.
        combo->setCurrentIndex(index);
        activated(index);
        return true;
    }
    bool ChooseLevel(const QString& text)
    {
        // In the tests, the first box lists spell levels, or qualities for wondrous items.
        return Choose(L2()->mCombo1, text, [this](int i) { L2()->Combo1Changed(i); });
    }
    bool ChooseClass(const QString& text)
    {
        // In the tests, the second box lists caster classes.
        return Choose(L2()->mCombo2, text, [this](int i) { L2()->Combo2Changed(i); });
    }
    bool ChooseRow(const QString& text)
    {
        // A null row from Row counts as a missing entry, and the caller's ASSERT then stops the
        // test.
        QTreeWidgetItem* row = Row(L2()->mFromList, text);
        if (row == nullptr)
            return false;
        Pick(L2()->mFromList, row);
        return true;
    }
    // dynamic_cast gives null when the page's info is not a DSpellBase. Tests that call this first
    // put the page on a spell level.
    DSpellBase* Spell() const { return dynamic_cast<DSpellBase*>(L2()->GetItemInfo()); }

    // The steps run in a fixed order: level, class, spell row, Add. The level goes first because a
    // level change can move the class box (as the level test below shows). Any failing step
    // returns false before the next one.
    bool ScrollAdd(int level, const QString& className, const QString& spell)
    {
        // QSpinBox::setValue emits valueChanged only when the value actually changes, so the page
        // reacts without a manual handler call, unlike the boxes.
        L3()->mSpinBoxLevel->setValue(level);
        if (!Choose(L3()->mClassCombo, className, [this](int i) { L3()->ClassChanged(i); }))
            return false;
        QTreeWidgetItem* row = Row(L3()->mFromList, spell);
        if (row == nullptr)
            return false;
        Pick(L3()->mFromList, row);
        // QAbstractButton::click does nothing on a disabled button, so this check turns a silent
        // no-op into a false result.
        if (!L3()->mAddButton->isEnabled())
            return false;
        L3()->mAddButton->click();
        return true;
    }

    // Filled by Open and handed to the dialog by address. It carries the item reference the
    // fixture must release.
    DItemGeneratorValues mValues;
    // At most one dialog exists; Open resets it before building the next.
    std::unique_ptr<MagicItemGenerator> mDialog;
};

// ---- Potions ----

TEST_F(MagicItemPagesTest, ANewPotionOpensOnTheFirstLevelItsFirstCasterAndSpellAtTheLowestCasterLevel)
{
    Open(kMagicPotion);
    ASSERT_NE(L2(), nullptr);
    // A potion gets an L2 page and no L1 page.
    EXPECT_EQ(mDialog->GetL1Page(), nullptr);
    EXPECT_EQ(mDialog->mTabs->count(), 3);
    EXPECT_EQ(mDialog->windowTitle(), QStringLiteral("Potion"));
    // Settings row 3 offers levels 0 to 3.
    EXPECT_EQ(ComboTexts(L2()->mCombo1),
              (QStringList{QStringLiteral("Level 0"), QStringLiteral("Level 1"), QStringLiteral("Level 2"),
                           QStringLiteral("Level 3"), QStringLiteral("Non-standard")}));
    EXPECT_EQ(L2()->mCombo1->currentIndex(), 0);
    ASSERT_GT(L2()->mCombo2->count(), 0);
    EXPECT_EQ(L2()->mCombo2->currentIndex(), 0);
    DSpellBase* spell = Spell();
    ASSERT_NE(spell, nullptr);
    // GetCurrentItemGuid reads the guid of the class the box shows. The record's caster class must
    // be that one.
    const QUuid caster = Util::GetCurrentItemGuid(L2()->mCombo2);
    EXPECT_EQ(spell->GetCasterClassGuid(), caster);
    ASSERT_GT(L2()->mFromList->topLevelItemCount(), 0);
    // The first row of a new potion's list is the selected one, and the record's spell guid must
    // be its guid.
    auto* first = dynamic_cast<UIListViewGuidItem*>(L2()->mFromList->topLevelItem(0));
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(spell->GetSpellGuid(), first->GetGuid());
    // GetMinCasterLevel is asked for spell level 0 of the shown class. Both the spin and the
    // record must hold that minimum, and the price is 25 gp times it, so a minimum of 1 gives "25
    // gp".
    const int minimum = DHandBook::GetMinCasterLevel(caster, 0);
    EXPECT_EQ(L2()->mSpinBox1->value(), minimum);
    EXPECT_EQ(spell->GetCasterLevel(), minimum);
    EXPECT_EQ(L2()->mSpinBox3->value(), 0);
    EXPECT_EQ(spell->GetSpellLevel(), 0);
    // isVisibleTo(L2()) checks visibility relative to the page, so it works on a dialog that was
    // never shown. The charges spin and the target button are off for potions.
    EXPECT_FALSE(L2()->mSpinBox2->isVisibleTo(L2()));
    EXPECT_FALSE(L2()->mPickTargetButton->isVisibleTo(L2()));
    // Level 0 potions cost 25 gp per caster level.
    EXPECT_EQ(Price(), QStringLiteral("%1 gp").arg(25 * minimum));
}

TEST_F(MagicItemPagesTest, NonStandardListsThePotionsWithTheirPricesAndAReopenedPotionShowsItsRow)
{
    Open(kMagicPotion);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Non-standard")));
    // Non-standard turns off the class box and both level spins, and it adds a cost column to the
    // list.
    EXPECT_FALSE(L2()->mCombo2->isEnabled());
    EXPECT_FALSE(L2()->mSpinBox1->isEnabled());
    EXPECT_FALSE(L2()->mSpinBox3->isEnabled());
    ASSERT_EQ(L2()->mFromList->columnCount(), 2);
    EXPECT_EQ(L2()->mFromList->headerItem()->text(1), QStringLiteral("Cost"));
    QTreeWidgetItem* row = Row(L2()->mFromList, QStringLiteral("Potion of Cure Light Wounds"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("50 gp"));
    ASSERT_TRUE(ChooseRow(QStringLiteral("Potion of Cure Light Wounds")));
    auto* potion = dynamic_cast<DPotionInfo*>(L2()->GetItemInfo());
    EXPECT_EQ(potion->GetTargetPotion(), GuidOf("[info Potions]", QStringLiteral("Potion of Cure Light Wounds")));
    EXPECT_TRUE(potion->GetTargetSpell().isNull());
    // In this case the record gets a target potion guid, no target spell, and the spell level
    // checked here.
    EXPECT_EQ(potion->GetSpellLevel(), 100);
    EXPECT_EQ(Price(), QStringLiteral("50 gp"));

    // The reopened dialog must find the non-standard level and the potion row from the stored item
    // alone.
    Reopen();
    EXPECT_EQ(L2()->mCombo1->currentText(), QStringLiteral("Non-standard"));
    ASSERT_NE(L2()->mFromList->currentItem(), nullptr);
    EXPECT_EQ(L2()->mFromList->currentItem()->text(0), QStringLiteral("Potion of Cure Light Wounds"));
    EXPECT_EQ(Price(), QStringLiteral("50 gp"));

    // Back to a spell level: a spell potion again, with its caster level stored.
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 1")));
    // GetItemInfo is read again after the level change rather than reusing the earlier pointer.
    potion = dynamic_cast<DPotionInfo*>(L2()->GetItemInfo());
    EXPECT_TRUE(potion->GetTargetPotion().isNull());
    EXPECT_FALSE(potion->GetTargetSpell().isNull());
    EXPECT_TRUE(L2()->mSpinBox1->isEnabled());
    EXPECT_GE(potion->GetCasterLevel(), 1);
    EXPECT_EQ(L2()->mFromList->columnCount(), 1);
}

TEST_F(MagicItemPagesTest, APotionKeepsItsSpellCasterLevelAndHeightenedLevelWhenReopened)
{
    Open(kMagicPotion);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 1")));
    ASSERT_TRUE(ChooseClass(QStringLiteral("Cleric")));
    ASSERT_TRUE(ChooseRow(QStringLiteral("Cure Light Wounds")));
    EXPECT_EQ(L2()->mSpinBox1->value(), 1);
    // Potion of Cure Light Wounds: 50 gp.
    EXPECT_EQ(Price(), QStringLiteral("50 gp"));
    // The price scales with caster level: 50 gp at caster level 1 gives 5 × 50 = 250 gp at caster
    // level 5.
    L2()->mSpinBox1->setValue(5);
    EXPECT_EQ(Price(), QStringLiteral("250 gp"));
    Reopen();
    EXPECT_EQ(L2()->mCombo1->currentText(), QStringLiteral("Level 1"));
    EXPECT_EQ(L2()->mCombo2->currentText(), QStringLiteral("Cleric"));
    EXPECT_EQ(L2()->mFromList->currentItem()->text(0), QStringLiteral("Cure Light Wounds"));
    EXPECT_EQ(L2()->mSpinBox1->value(), 5);
    EXPECT_EQ(Spell()->GetCasterLevel(), 5);
    EXPECT_EQ(Price(), QStringLiteral("250 gp"));

    // Heightened to level 2 at caster level 5 stays so.
    L2()->mSpinBox3->setValue(2);
    // The caster level is set again after the spell level changes, so the price checked is the one
    // at caster level 5 whatever the level change did to that spin. That price is 2 × 5 × 50 = 500
    // gp.
    L2()->mSpinBox1->setValue(5);
    EXPECT_EQ(Price(), QStringLiteral("500 gp"));
    Reopen();
    EXPECT_EQ(L2()->mSpinBox3->value(), 2);
    EXPECT_EQ(Spell()->GetSpellLevel(), 2);
    EXPECT_EQ(L2()->mSpinBox1->value(), 5);
    EXPECT_EQ(Price(), QStringLiteral("500 gp"));
}

TEST_F(MagicItemPagesTest, ALevelChangeStoresTheClassTheBoxThenShows)
{
    Open(kMagicPotion);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 1")));
    ASSERT_TRUE(ChooseClass(QStringLiteral("Paladin")));
    // The class the user picks is written into the record at once.
    EXPECT_EQ(Spell()->GetCasterClassGuid(), Util::GetCurrentItemGuid(L2()->mCombo2));
    // Paladins cast no level-0 spells: the box falls back to its first class, and so does the record.
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 0")));
    // After the level change, the record's class must equal the box's fallback class and not stay
    // Paladin.
    EXPECT_NE(L2()->mCombo2->currentText(), QStringLiteral("Paladin"));
    EXPECT_EQ(L2()->mCombo2->currentIndex(), 0);
    EXPECT_EQ(Spell()->GetCasterClassGuid(), Util::GetCurrentItemGuid(L2()->mCombo2));
    EXPECT_GE(Spell()->GetCasterLevel(), 1);
}

TEST_F(MagicItemPagesTest, AClassWithoutACasterLevelForTheSpellLevelGivesTheRangeOneToOne)
{
    Open(kMagicPotion);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 0")));
    // The class is set on the record directly, bypassing the box, so UpdateCasterLevelSpin is
    // called by hand. For a class with no caster level at level 0, the range collapses to 1..1 and
    // the record's caster level follows it.
    Spell()->SetCasterClassGuid(GuidOf("[info Class]", QStringLiteral("Paladin")));
    L2()->UpdateCasterLevelSpin();
    EXPECT_EQ(L2()->mSpinBox1->minimum(), 1);
    EXPECT_EQ(L2()->mSpinBox1->maximum(), 1);
    EXPECT_EQ(Spell()->GetCasterLevel(), 1);
    // A class that has the level: its minimum up to the highest character level.
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 3")));
    ASSERT_TRUE(ChooseClass(QStringLiteral("Wizard")));
    // Wizard at spell level 3 gives the range 5 to the database's highest character level.
    EXPECT_EQ(L2()->mSpinBox1->minimum(), 5);
    EXPECT_EQ(L2()->mSpinBox1->maximum(), DDatabase::GetMaxCharacterLevel());
}

// A potion of a spell is priced at the lowest caster level of the class that makes it cheapest
// (magic_items.csv's prices), whatever class the box showed when the spell was clicked; the
// lists hold only spells a potion can: of 3rd level or lower, aimed at creatures (no Create
// Water, Detect Magic, Web or Scorching Ray).
TEST_F(MagicItemPagesTest, APotionIsPricedByTheClassThatMakesItCheapest)
{
    const FactsTable magic(FactsFile(QStringLiteral("magic_items.csv")));
    ASSERT_FALSE(magic.IsEmpty());
    // Scans the csv rows by name and appends " gp" to match Price's text. An unknown name gives an
    // empty string, which no price equals, so a wrong case fails.
    const auto factsPrice = [&magic](const QString& potion) {
        for (int row = 0; row < magic.RowCount(); ++row)
            if (magic.Cell(row, QStringLiteral("name")) == potion)
                return magic.Cell(row, QStringLiteral("price_gp")) + QStringLiteral(" gp");
        return QString();
    };
    // These cases use ClickComboEntry and ClickRow instead of calling handlers, so the dialog is
    // shown and waited on until exposed. A false result stops the test.
    const auto openShown = [this] {
        Open(kMagicPotion);
        mDialog->show();
        return QTest::qWaitForWindowExposed(mDialog.get());
    };
    const struct
    {
        const char* level;
        const char* spell;
        const char* potion;
    } cases[] = {
        {"Level 1", "Cure Light Wounds", "Potion of Cure Light Wounds"},
        {"Level 2", "Cure Moderate Wounds", "Potion of Cure Moderate Wounds"},
        {"Level 2", "Bull's Strength", "Potion of Bull's Strength"},
        {"Level 2", "Invisibility", "Potion of Invisibility"},
        {"Level 3", "Cure Serious Wounds", "Potion of Cure Serious Wounds"},
    };
    // Each case opens a new potion, so the Adept default is checked again and no earlier choice
    // carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spell);
        // A new potion shows the adept's spells (the box's first class).
        ASSERT_TRUE(openShown());
        ASSERT_TRUE(ClickComboEntry(L2()->mCombo1, QLatin1String(c.level)));
        EXPECT_EQ(L2()->mCombo2->currentText(), QStringLiteral("Adept"));
        QTreeWidgetItem* row = Row(L2()->mFromList, QLatin1String(c.spell));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(ClickRow(L2()->mFromList, row));
        // Although the row was clicked in Adept's list, the price must be the csv's price.
        EXPECT_EQ(Price(), factsPrice(QLatin1String(c.potion)));
        ASSERT_NE(L2()->mFromList->currentItem(), nullptr);
        EXPECT_EQ(L2()->mFromList->currentItem()->text(0), QLatin1String(c.spell));
        // The cheapest class's list shows the clicked spell chosen, and it alone.
        const QList<QTreeWidgetItem*> chosen = L2()->mFromList->selectedItems();
        EXPECT_EQ(chosen.size(), 1);
        EXPECT_TRUE(chosen.size() == 1 && chosen.constFirst()->text(0) == QLatin1String(c.spell));
        // The record's caster level and the spin must agree after the class switch.
        EXPECT_EQ(Spell()->GetCasterLevel(), L2()->mSpinBox1->value());
    }
    // A class the user chooses makes the potion at its own price: the adept's 2nd-level spells
    // come at his 4th level (class_levels.csv), so cure moderate wounds costs 2 x 4 x 50 gp.
    ASSERT_TRUE(openShown());
    ASSERT_TRUE(ClickComboEntry(L2()->mCombo1, QStringLiteral("Level 2")));
    // Here the class is clicked before the row, and the box still shows Adept afterwards, so this
    // price is Adept's own.
    ASSERT_TRUE(ClickComboEntry(L2()->mCombo2, QStringLiteral("Adept")));
    ASSERT_TRUE(ClickRow(L2()->mFromList, Row(L2()->mFromList, QStringLiteral("Cure Moderate Wounds"))));
    EXPECT_EQ(L2()->mCombo2->currentText(), QStringLiteral("Adept"));
    EXPECT_EQ(Price(), QStringLiteral("400 gp"));

    // What no potion can hold is offered at no level by the classes that cast it.
    const struct
    {
        const char* level;
        const char* caster;
        QStringList absent;
        QStringList present;
    } lists[] = {
        {"Level 0", "Adept", {"Create Water", "Detect Magic"}, {"Cure Minor Wounds"}},
        {"Level 2", "Adept", {"Web", "Scorching Ray"}, {"Cure Moderate Wounds", "Bull's Strength"}},
        {"Level 2", "Wizard", {"Web", "Scorching Ray"}, {"Invisibility"}},
        {"Level 1", "Wizard", {"Shield", "Summon Monster I", "Grease"}, {"Mage Armor", "Enlarge Person"}},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(std::string(l.level) + " " + l.caster);
        // Each entry clicks both boxes anew on the same dialog, so one entry's choices do not
        // decide the next entry's list.
        ASSERT_TRUE(ClickComboEntry(L2()->mCombo1, QLatin1String(l.level)));
        ASSERT_TRUE(ClickComboEntry(L2()->mCombo2, QLatin1String(l.caster)));
        // Membership is checked on row texts, so a spell that is absent must be missing under
        // every row.
        const QStringList shown = Texts(L2()->mFromList);
        for (const QString& spell : l.absent)
            EXPECT_FALSE(shown.contains(spell)) << spell.toStdString();
        for (const QString& spell : l.present)
            EXPECT_TRUE(shown.contains(spell)) << spell.toStdString();
    }
}

// ---- Wands, rings, rods and staffs ----

TEST_F(MagicItemPagesTest, AWandOfMagicMissileAtCasterLevelThreeAndItsCharges)
{
    Open(kMagicWand);
    ASSERT_NE(L2(), nullptr);
    // Settings row 4 offers levels 0 to 4, without "Non-standard".
    EXPECT_EQ(L2()->mCombo1->count(), 5);
    EXPECT_EQ(L2()->mCombo1->findText(QStringLiteral("Non-standard")), -1);
    EXPECT_TRUE(L2()->mSpinBox2->isVisibleTo(L2()));
    EXPECT_EQ(L2()->mSpinBox2->value(), 50);
    EXPECT_EQ(L2()->mSpinBox2->minimum(), 1);
    EXPECT_EQ(L2()->mSpinBox2->maximum(), 50);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 1")));
    ASSERT_TRUE(ChooseClass(QStringLiteral("Wizard")));
    ASSERT_TRUE(ChooseRow(QStringLiteral("Magic Missile")));
    L2()->mSpinBox1->setValue(3);
    // Wand of Magic Missile (3rd level caster): 2250 gp.
    EXPECT_EQ(Price(), QStringLiteral("2250 gp"));
    // QSpinBox clamps 60 to its maximum, so the value stays 50.
    L2()->mSpinBox2->setValue(60);
    EXPECT_EQ(L2()->mSpinBox2->value(), 50);
    L2()->mSpinBox2->setValue(25);
    // The charges reach the wand record. The price scales with them: 2250 gp × 25/50 = 1125 gp.
    EXPECT_EQ(dynamic_cast<DWandInfo*>(L2()->GetItemInfo())->GetCharges(), 25);
    EXPECT_EQ(Price(), QStringLiteral("1125 gp"));
    Reopen();
    EXPECT_EQ(L2()->mFromList->currentItem()->text(0), QStringLiteral("Magic Missile"));
    EXPECT_EQ(L2()->mSpinBox1->value(), 3);
    EXPECT_EQ(L2()->mSpinBox2->value(), 25);
    EXPECT_EQ(Price(), QStringLiteral("1125 gp"));
}

TEST_F(MagicItemPagesTest, RingsRodsAndStaffsAreRowsOfTheirTablesAtTheirPrices)
{
    struct Case
    {
        int magicId;
        QString name;
        QString price;
    };
    // Ring of Protection +1 2000 gp, Rod of Cancellation 11000 gp, Staff of Fire 17750 gp.
    const QList<Case> cases = {
        {kMagicRing, QStringLiteral("Ring of Protection +1"), QStringLiteral("2000 gp")},
        {kMagicRod, QStringLiteral("Rod of Cancellation"), QStringLiteral("11000 gp")},
        {kMagicStaff, QStringLiteral("Staff of Fire"), QStringLiteral("17750 gp")},
    };
    // Each case opens a new dialog for its type. Both boxes are hidden, and only a staff shows the
    // charges spin.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Open(c.magicId);
        EXPECT_FALSE(L2()->mCombo1->isVisibleTo(L2()));
        EXPECT_FALSE(L2()->mCombo2->isVisibleTo(L2()));
        EXPECT_EQ(L2()->mSpinBox2->isVisibleTo(L2()), c.magicId == kMagicStaff);
        // A new item takes the first row.
        ASSERT_NE(L2()->mFromList->currentItem(), nullptr);
        ASSERT_TRUE(ChooseRow(c.name));
        // The record's guid must be the chosen row's guid, and the row's cost column, the item's
        // price and the generated list's second column must all show the same text.
        EXPECT_EQ(L2()->GetItemInfo()->GetItemGuid(), dynamic_cast<UIListViewGuidItem*>(Row(L2()->mFromList, c.name))->GetGuid());
        EXPECT_EQ(Row(L2()->mFromList, c.name)->text(1), c.price);
        EXPECT_EQ(Price(), c.price);
        EXPECT_EQ(mDialog->mGeneratedList->topLevelItem(0)->text(1), c.price);
        // Reopening must reselect the row by name.
        Reopen();
        EXPECT_EQ(L2()->mFromList->currentItem()->text(0), c.name);
    }
    // Staffs take 1 to 50 charges, priced by the charges left.
    Open(kMagicStaff);
    ASSERT_TRUE(ChooseRow(QStringLiteral("Staff of Fire")));
    EXPECT_EQ(L2()->mSpinBox2->minimum(), 1);
    EXPECT_EQ(L2()->mSpinBox2->maximum(), 50);
    L2()->mSpinBox2->setValue(25);
    // Half the 50 charges halves the price: 17750 gp × 25/50 = 8875 gp.
    EXPECT_EQ(dynamic_cast<DStaffInfo*>(L2()->GetItemInfo())->GetCharges(), 25);
    EXPECT_EQ(Price(), QStringLiteral("8875 gp"));
}

// ---- Wondrous items ----

TEST_F(MagicItemPagesTest, WondrousItemsByQualityAndAllOfThem)
{
    Open(kMagicWondrous);
    EXPECT_EQ(ComboTexts(L2()->mCombo1),
              (QStringList{QStringLiteral("Minor"), QStringLiteral("Medium"), QStringLiteral("Major"), QStringLiteral("All")}));
    // Wondrous items use only the first box, for qualities.
    EXPECT_FALSE(L2()->mCombo2->isVisibleTo(L2()));
    // The three quality counts are summed. Below, that sum must equal both the All list's count
    // and the table's row count.
    int total = 0;
    for (const QString& quality : {QStringLiteral("Minor"), QStringLiteral("Medium"), QStringLiteral("Major")}) {
        ASSERT_TRUE(ChooseLevel(quality));
        EXPECT_GT(L2()->mFromList->topLevelItemCount(), 0);
        total += L2()->mFromList->topLevelItemCount();
    }
    ASSERT_TRUE(ChooseLevel(QStringLiteral("All")));
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    // next moves to COUNT's single row, and getInt uses 1-based columns.
    odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT COUNT(*) FROM [info Wondrous Items]"));
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(L2()->mFromList->topLevelItemCount(), rows->getInt(1));
    EXPECT_EQ(L2()->mFromList->topLevelItemCount(), total);
    // Candle of Invocation: 8400 gp.
    ASSERT_TRUE(ChooseRow(QStringLiteral("Candle of Invocation")));
    EXPECT_EQ(Price(), QStringLiteral("8400 gp"));
    // The record takes the row's item name as well as its price.
    EXPECT_EQ(L2()->GetItemInfo()->GetItemName(), QStringLiteral("Candle of Invocation"));
}

TEST_F(MagicItemPagesTest, AWondrousItemPicksOneTargetAndLosesItWhenAnItemWithoutTargetsIsChosen)
{
    Open(kMagicWondrous);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("All")));
    ASSERT_TRUE(ChooseRow(QStringLiteral("Scarab, Golembane")));
    // This item asks for one target, so the button to pick it is shown.
    EXPECT_EQ(L2()->GetPickTargetType(), kPickTargetOne);
    EXPECT_TRUE(L2()->mPickTargetButton->isVisibleTo(L2()));
    bool ran = false;
    // The timer is queued before the click. The picker's modal loop runs it, so the lambda finds
    // the picker as the active modal widget. An ASSERT inside the lambda leaves only the lambda,
    // so ran is set after that check and tested once the click returns.
    QTimer::singleShot(0, [&ran] {
        auto* picker = qobject_cast<Picker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        ran = true;
        QTreeWidgetItem* row = Row(picker->mPickList, QStringLiteral("Iron Golem"));
        ASSERT_NE(row, nullptr);
        Pick(picker->mPickList, row);
        picker->mOkButton->click();
    });
    L2()->mPickTargetButton->click();
    ASSERT_TRUE(ran);
    auto* wondrous = dynamic_cast<DWondrousInfo*>(L2()->GetItemInfo());
    // The one chosen target is stored, and its description is the picked row's name.
    ASSERT_NE(wondrous->GetTargetDataArray(), nullptr);
    ASSERT_EQ(wondrous->GetTargetDataArray()->GetSize(), 1);
    EXPECT_EQ(wondrous->GetSubItemDescription(0), QStringLiteral("Iron Golem"));

    // wondrous was fetched before this choice. The check reads the same object again, so the page
    // must clear its targets in place for an item without targets.
    ASSERT_TRUE(ChooseRow(QStringLiteral("Candle of Truth")));
    EXPECT_EQ(L2()->GetPickTargetType(), kPickTargetNone);
    EXPECT_FALSE(L2()->mPickTargetButton->isVisibleTo(L2()));
    EXPECT_EQ(wondrous->GetTargetDataArray(), nullptr);
}

TEST_F(MagicItemPagesTest, AWondrousItemThatAsksForSeveralTargetsTakesThePickersWholeList)
{
    const QUuid robe = GuidOf("[info Wondrous Items]", QStringLiteral("Robe of Useful Items"));
    ASSERT_FALSE(robe.isNull());
    // The same braced guid string is used in all four statements, so the cleanup matches the rows
    // inserted.
    const QString id = robe.toString(QUuid::WithBraces);
    // The update and the three sub rows give the robe targets to choose among for this test. The
    // page must then report kPickTargetSeveral.
    RunSql(QStringLiteral("UPDATE [info Wondrous Items] SET PickTargetType=2 WHERE Guid='%1'").arg(id));
    RunSql(QStringLiteral("INSERT INTO [info Wondrous Items Sub] (Id, SubId, Name) VALUES ('%1', 1, 'Dagger'), "
                          "('%1', 2, 'Mirror'), ('%1', 3, 'Pole')")
               .arg(id));
    Open(kMagicWondrous);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("All")));
    ASSERT_TRUE(ChooseRow(QStringLiteral("Robe of Useful Items")));
    EXPECT_EQ(L2()->GetPickTargetType(), kPickTargetSeveral);
    bool ran = false;
    // Dagger and Pole are each picked and added in turn, and Mirror is skipped. So exactly two
    // targets, in that order, are expected.
    QTimer::singleShot(0, [&ran] {
        auto* picker = qobject_cast<PickerMulti*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        ran = true;
        for (const QString& name : {QStringLiteral("Dagger"), QStringLiteral("Pole")}) {
            Pick(picker->mFromList, Row(picker->mFromList, name));
            picker->mAddButton->click();
        }
        picker->mOkButton->click();
    });
    L2()->mPickTargetButton->click();
    // The bundled rows are restored right after the picker closes and before any ASSERT, so a
    // failing check cannot leave them for later tests.
    RunSql(QStringLiteral("DELETE FROM [info Wondrous Items Sub] WHERE Id='%1'").arg(id));
    RunSql(QStringLiteral("UPDATE [info Wondrous Items] SET PickTargetType=0 WHERE Guid='%1'").arg(id));
    ASSERT_TRUE(ran);
    auto* wondrous = dynamic_cast<DWondrousInfo*>(L2()->GetItemInfo());
    ASSERT_NE(wondrous->GetTargetDataArray(), nullptr);
    ASSERT_EQ(wondrous->GetSubItemCount(), 2);
    EXPECT_EQ(wondrous->GetSubItemDescription(0), QStringLiteral("Dagger"));
    EXPECT_EQ(wondrous->GetSubItemDescription(1), QStringLiteral("Pole"));
}

// ---- Scrolls ----

TEST_F(MagicItemPagesTest, ANewScrollOpensAtLevelZeroWithNoSpellsAndOkOff)
{
    Open(kMagicScroll);
    ASSERT_NE(L3(), nullptr);
    // A scroll uses the L3 page with its own item type.
    EXPECT_EQ(L3()->GetItemType(), kItemScroll);
    EXPECT_EQ(L3()->mSpinBoxLevel->value(), 0);
    ASSERT_GT(L3()->mClassCombo->count(), 0);
    EXPECT_EQ(L3()->mClassCombo->currentIndex(), 0);
    EXPECT_GT(L3()->mFromList->topLevelItemCount(), 0);
    // Nothing is added yet, so Add, Remove, Clear All and OK are all off.
    EXPECT_EQ(L3()->mToList->topLevelItemCount(), 0);
    EXPECT_FALSE(L3()->mAddButton->isEnabled());
    EXPECT_FALSE(L3()->mRemoveButton->isEnabled());
    EXPECT_FALSE(L3()->mClearButton->isEnabled());
    EXPECT_FALSE(mDialog->mOKButton->isEnabled());
    // Picking a row in the source list is what turns Add on.
    Pick(L3()->mFromList, L3()->mFromList->topLevelItem(0));
    EXPECT_TRUE(L3()->mAddButton->isEnabled());
}

TEST_F(MagicItemPagesTest, ScrollSpellsKeepTheirLevelAndClassAndTheirOrderAndPriceTheScroll)
{
    Open(kMagicScroll);
    ASSERT_TRUE(ScrollAdd(1, QStringLiteral("Wizard"), QStringLiteral("Magic Missile")));
    // OK turns on with the first spell added.
    EXPECT_TRUE(mDialog->mOKButton->isEnabled());
    ASSERT_TRUE(ScrollAdd(1, QStringLiteral("Wizard"), QStringLiteral("Mage Armor")));
    // Arcane scrolls of magic missile and of mage armor: 25 gp each.
    EXPECT_EQ(Price(), QStringLiteral("50 gp"));
    EXPECT_EQ(mDialog->mGeneratedList->topLevelItem(0)->text(1), QStringLiteral("50 gp"));
    ASSERT_TRUE(ScrollAdd(2, QStringLiteral("Cleric"), QStringLiteral("Aid")));
    // The record keeps the added spells in their adding order.
    DScrollInfo* scroll = L3()->GetItemInfo();
    ASSERT_EQ(scroll->GetSpellArray().GetSize(), 3);
    const QUuid wizard = GuidOf("[info Class]", QStringLiteral("Wizard"));
    const QUuid cleric = GuidOf("[info Class]", QStringLiteral("Cleric"));
    EXPECT_EQ(scroll->GetSpellArray().GetAt(0)->GetSpellLevel(), 1);
    EXPECT_EQ(scroll->GetSpellArray().GetAt(0)->GetCasterClassGuid(), wizard);
    EXPECT_EQ(scroll->GetSpellArray().GetAt(2)->GetSpellLevel(), 2);
    EXPECT_EQ(scroll->GetSpellArray().GetAt(2)->GetCasterClassGuid(), cleric);
    // ScrollAdd never touches the caster spin, so 3 is the caster level the page gave Aid for a
    // cleric at level 2.
    EXPECT_EQ(scroll->GetSpellArray().GetAt(2)->GetCasterLevel(), 3);
    // Each row stands for its own spell.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dynamic_cast<SpellRowItem*>(L3()->mToList->topLevelItem(i))->GetSpell(), scroll->GetSpellArray().GetAt(i));

    Reopen();
    // After reopening, the rows are rebuilt from the stored spells, in order, using each spell's
    // description.
    EXPECT_EQ(Texts(L3()->mToList),
              (QStringList{DScrollInfo::GetSpellDescription(L3()->GetItemInfo()->GetSpellArray().GetAt(0)),
                           DScrollInfo::GetSpellDescription(L3()->GetItemInfo()->GetSpellArray().GetAt(1)),
                           DScrollInfo::GetSpellDescription(L3()->GetItemInfo()->GetSpellArray().GetAt(2))}));
    EXPECT_TRUE(Texts(L3()->mToList).at(0).startsWith(QStringLiteral("Magic Missile")));
    EXPECT_TRUE(Texts(L3()->mToList).at(2).startsWith(QStringLiteral("Aid")));

    // Removing a row removes exactly its spell; Clear All leaves none and turns OK off.
    scroll = L3()->GetItemInfo();
    // The middle spell's pointer is kept only to compare identities after the removal.
    DSpell* middle = scroll->GetSpellArray().GetAt(1);
    Pick(L3()->mToList, L3()->mToList->topLevelItem(1));
    L3()->mRemoveButton->click();
    ASSERT_EQ(scroll->GetSpellArray().GetSize(), 2);
    EXPECT_NE(scroll->GetSpellArray().GetAt(0), middle);
    EXPECT_NE(scroll->GetSpellArray().GetAt(1), middle);
    EXPECT_EQ(L3()->mToList->topLevelItemCount(), 2);
    // Clear All empties the record's list too, and OK turns off again with no spells.
    L3()->mClearButton->click();
    EXPECT_EQ(scroll->GetSpellArray().GetSize(), 0);
    EXPECT_FALSE(mDialog->mOKButton->isEnabled());
}

TEST_F(MagicItemPagesTest, TheScrollLevelKeepsAClassThatStillCastsItElseTakesTheFirst)
{
    Open(kMagicScroll);
    // The level spin reacts through its own signal. The class box needs its handler called through
    // Choose.
    L3()->mSpinBoxLevel->setValue(1);
    ASSERT_TRUE(Choose(L3()->mClassCombo, QStringLiteral("Wizard"), [this](int i) { L3()->ClassChanged(i); }));
    // A wizard at level 1 gets caster levels 1 to 20. At level 3 the class is kept, and the
    // minimum rises to 5.
    EXPECT_EQ(L3()->mSpinBoxCaster->minimum(), 1);
    EXPECT_EQ(L3()->mSpinBoxCaster->maximum(), 20);
    L3()->mSpinBoxLevel->setValue(3);
    EXPECT_EQ(L3()->mClassCombo->currentText(), QStringLiteral("Wizard"));
    EXPECT_EQ(L3()->mSpinBoxCaster->minimum(), 5);
    ASSERT_TRUE(Choose(L3()->mClassCombo, QStringLiteral("Paladin"), [this](int i) { L3()->ClassChanged(i); }));
    // Paladins cast no level-0 spells.
    L3()->mSpinBoxLevel->setValue(0);
    // A class that does not cast at the new level gives way to the box's first entry.
    EXPECT_EQ(L3()->mClassCombo->currentIndex(), 0);
    EXPECT_NE(L3()->mClassCombo->currentText(), QStringLiteral("Paladin"));
}

// ---- Pictures ----

TEST_F(MagicItemPagesTest, Screenshot)
{
    // qEnvironmentVariable returns an empty string when the variable is unset, so the test is
    // skipped both when it is unset and when it is empty.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VALTOR_SCREENSHOT_DIR is not set";
    Open(kMagicPotion);
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Level 1")));
    ASSERT_TRUE(ChooseClass(QStringLiteral("Cleric")));
    ASSERT_TRUE(ChooseRow(QStringLiteral("Cure Light Wounds")));
    L2()->mSpinBox1->setValue(3);
    // Each picture uses the same size. processEvents lets layout and painting finish before grab.
    // save returns false when the file cannot be written, and EXPECT reports that.
    mDialog->resize(640, 560);
    mDialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(mDialog->grab().save(QDir(folder).filePath(QStringLiteral("magic-item-potion.png"))));
    // The dialog is hidden before the next Open, which destroys it anyway.
    mDialog->hide();

    // Cure moderate wounds clicked in the adept's list: made by the cleric, the cheapest.
    Open(kMagicPotion);
    mDialog->resize(640, 560);
    mDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mDialog.get()));
    ASSERT_TRUE(ClickComboEntry(L2()->mCombo1, QStringLiteral("Level 2")));
    ASSERT_TRUE(ClickRow(L2()->mFromList, Row(L2()->mFromList, QStringLiteral("Cure Moderate Wounds"))));
    QApplication::processEvents();
    EXPECT_TRUE(mDialog->grab().save(QDir(folder).filePath(QStringLiteral("magic-item-potion-cheapest.png"))));
    mDialog->hide();

    Open(kMagicScroll);
    // Two spells at different levels and one class fill the scroll's list for the picture.
    ASSERT_TRUE(ScrollAdd(1, QStringLiteral("Wizard"), QStringLiteral("Magic Missile")));
    ASSERT_TRUE(ScrollAdd(3, QStringLiteral("Wizard"), QStringLiteral("Fireball")));
    mDialog->resize(640, 560);
    mDialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(mDialog->grab().save(QDir(folder).filePath(QStringLiteral("magic-item-scroll.png"))));
    mDialog->hide();

    Open(kMagicWondrous);
    // Medium quality is chosen because the row picked next comes from that list.
    ASSERT_TRUE(ChooseLevel(QStringLiteral("Medium")));
    ASSERT_TRUE(ChooseRow(QStringLiteral("Candle of Invocation")));
    mDialog->resize(640, 560);
    mDialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(mDialog->grab().save(QDir(folder).filePath(QStringLiteral("magic-item-wondrous.png"))));
    mDialog->hide();
}

} // namespace

} // namespace magic_item_pages_test
