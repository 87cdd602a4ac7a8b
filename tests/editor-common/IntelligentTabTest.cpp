// The "Intelligent" tab of the magic item dialog, on the bundled rules.

#include "tests/editor-common/BundledItems.h"

#include "System/UIListItems.h"
#include "core/character/DChosenLanguage.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/MagicItemGenerator.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DIntelligentPower.h"
#include "core/records/DItem.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRulesGuids.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <memory>

namespace intelligent_tab_test {

namespace {

// Runs one update on the shared database connection, and the statement is freed when the call
// returns. The tests use it to change a bundled row and then to set the row back.
void RunSql(const QString& sql)
{
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    statement->executeUpdate(sql);
}

// Each test opens the magic item dialog on a values record and drives it through its widgets and
// handlers. The fixture owns the dialog and the item reference the values end up holding.
class IntelligentTabTest : public BundledItemsTest
{
protected:
    void TearDown() override
    {
        // The dialog is destroyed before the item reference is released. The values are then
        // cleared, so no later test sees the old pointer.
        mDialog.reset();
        // The values hold the dialog's item by a bare pointer, as the dialog hands it over.
        if (mValues.mItem != nullptr)
            mValues.mItem->Release();
        mValues = {};
        BundledItemsTest::TearDown();
    }

    void Open(int magicId, DItem* item = nullptr)
    {
        // A second Open in one test closes the previous dialog and releases its item, unless the
        // caller passes that same item back in.
        mDialog.reset();
        if (mValues.mItem != nullptr && mValues.mItem != item) // the last dialog's item
            mValues.mItem->Release();
        mValues = {};
        // With a null item, Setup supplies one, which Record() then reads through mValues.mItem. A
        // non-null item's reference passes to the fixture, which releases it later.
        mValues.mItem = item;
        mValues.mIsMagic = true;
        mValues.mItemType = kItemMagic;
        mValues.mMagicId = magicId;
        mDialog = std::make_unique<MagicItemGenerator>(nullptr, "MagicItemGen", true, DialogFlags::kCloseButtonOnly, 5);
        mDialog->Setup(&mValues);
    }
    // A new ring with "Item is Intelligent" ticked.
    void OpenIntelligentRing()
    {
        Open(kMagicRing);
        // Ticking the box gives the record a new mind, which Mind() and Record() then both reach.
        mDialog->mIntelStatus->setChecked(true);
    }
    DIntelligentData* Mind() const { return mDialog->GetIntelligentData(); }
    // Null when the item's info is not a DMagicItemInfo.
    DMagicItemInfo* Record() const { return dynamic_cast<DMagicItemInfo*>(mValues.mItem->GetItemInfo()); }

    bool Category(const QString& name)
    {
        const int index = mDialog->mIntelCategory->findText(name);
        if (index < 0)
            return false;
        // The handler is also called directly, so the lists show the new category by the time this
        // returns.
        mDialog->mIntelCategory->setCurrentIndex(index);
        mDialog->Intel_CategoryChanged(index);
        return true;
    }
    UIListViewItem* From(const QString& name) const { return dynamic_cast<UIListViewItem*>(Row(mDialog->mIntelFromList, name)); }
    // False means the row is missing or the Add button stays disabled once the row is selected.
    // Tests expect false to show that a row cannot be taken.
    bool Add(const QString& name)
    {
        UIListViewItem* row = From(name);
        if (row == nullptr)
            return false;
        Pick(mDialog->mIntelFromList, row);
        if (!mDialog->mIntelAddButton->isEnabled())
            return false;
        mDialog->mIntelAddButton->click();
        return true;
    }
    // A missing row counts as usable.
    static bool Unusable(QTreeWidgetItem* item)
    {
        auto* row = dynamic_cast<UIListViewItem*>(item);
        return row != nullptr && (row->GetItemState() & UIItemBase::StateUnusable) != 0;
    }
    QString Points() const { return mDialog->mIntelPoints->text(); }

    DItemGeneratorValues mValues;
    std::unique_ptr<MagicItemGenerator> mDialog;
};

TEST_F(IntelligentTabTest, OnlyKindsThatCanBeIntelligentOfferItAndAnIntelligentItemKeepsIt)
{
    struct Case
    {
        int magicId;
        bool enabled;
    };
    // Potions, scrolls, wands and staves cannot be made intelligent; rings, wondrous items and
    // custom weapons can. In every case the box starts unticked, the category combo is hidden and
    // the record has no mind.
    for (const Case& c : {Case{kMagicPotion, false}, Case{kMagicScroll, false}, Case{kMagicWand, false}, Case{kMagicStaff, false},
                          Case{kMagicRing, true}, Case{kMagicWondrous, true}, Case{kMagicCustomWeapon, true}}) {
        SCOPED_TRACE(c.magicId);
        Open(c.magicId);
        EXPECT_EQ(mDialog->mTabs->tabText(1), QStringLiteral("Intelligent"));
        EXPECT_EQ(mDialog->mIntelStatus->isEnabled(), c.enabled);
        EXPECT_FALSE(mDialog->mIntelStatus->isChecked());
        EXPECT_FALSE(mDialog->mIntelCategory->isVisibleTo(mDialog->mIntelTab));
        EXPECT_EQ(Record()->GetIntelligentData(), nullptr);
    }
    // A potion that already has a mind keeps the box on and enabled.
    auto* item = new DItem;
    FCRef<DPotionInfo> potion(new DPotionInfo);
    FCRef<DIntelligentData> mind(new DIntelligentData);
    potion->SetIntelligentData(mind.get());
    item->SetItemInfo(potion.get());
    Open(kMagicPotion, item);
    EXPECT_TRUE(mDialog->mIntelStatus->isEnabled());
    EXPECT_TRUE(mDialog->mIntelStatus->isChecked());
    // The dialog works on the potion's own mind object, not on a copy.
    EXPECT_EQ(Mind(), mind.get());
}

TEST_F(IntelligentTabTest, ANewMindSpeaksCommonAndThePointsFollowIntelligence)
{
    OpenIntelligentRing();
    EXPECT_EQ(Record()->GetIntelligentData(), Mind());
    // A new mind starts at Intelligence 8, which has a modifier of -1.
    EXPECT_EQ(mDialog->mIntel_INT->value(), 8);
    EXPECT_EQ(mDialog->mIntel_INTMod->text(), QStringLiteral("-1"));
    ASSERT_TRUE(Category(QStringLiteral("Languages")));
    EXPECT_TRUE(mDialog->mIntelPoints->isVisibleTo(mDialog->mIntelTab));
    struct Case
    {
        int intelligence;
        QString points;
    };
    // The negative modifier counts as 0; Common is the one language known.
    for (const Case& c : {Case{8, QStringLiteral("0")}, Case{10, QStringLiteral("0")}, Case{11, QStringLiteral("0")},
                          Case{12, QStringLiteral("1")}}) {
        SCOPED_TRACE(c.intelligence);
        mDialog->mIntel_INT->setValue(c.intelligence);
        EXPECT_EQ(Points(), c.points);
    }
    // From 11 to 12 the ego rises by 1 with the points.
    mDialog->mIntel_INT->setValue(11);
    const int ego = mDialog->mIntelEgo->text().toInt();
    mDialog->mIntel_INT->setValue(12);
    EXPECT_EQ(mDialog->mIntelEgo->text().toInt(), ego + 1);
    EXPECT_EQ(Points(), QStringLiteral("1"));
    // With 1 point, Elven uses it up and Dwarven brings the count to -1.
    ASSERT_TRUE(Add(QStringLiteral("Elven")));
    ASSERT_TRUE(Add(QStringLiteral("Dwarven")));
    // Only informs: a language below 0 points can still be added.
    EXPECT_EQ(Points(), QStringLiteral("-1"));
    // A language already taken is unusable in the from list.
    EXPECT_TRUE(Unusable(From(QStringLiteral("Elven"))));
    // The points show only with the languages.
    ASSERT_TRUE(Category(QStringLiteral("Communication")));
    EXPECT_FALSE(mDialog->mIntelPoints->isVisibleTo(mDialog->mIntelTab));
}

TEST_F(IntelligentTabTest, CommonCannotBeRemovedAndSurvivesClearAll)
{
    OpenIntelligentRing();
    ASSERT_TRUE(Category(QStringLiteral("Languages")));
    // Common is taken from the start, so its from row is unusable and it is the one row in the
    // chosen list.
    EXPECT_TRUE(Unusable(From(QStringLiteral("Common"))));
    ASSERT_EQ(Texts(mDialog->mIntelToList), QStringList{QStringLiteral("Common")});
    QTreeWidgetItem* common = mDialog->mIntelToList->topLevelItem(0);
    EXPECT_TRUE(Unusable(common));
    Pick(mDialog->mIntelToList, common);
    // Remove stays disabled for Common, and a double-click on it leaves it in the mind.
    EXPECT_FALSE(mDialog->mIntelRemoveButton->isEnabled());
    mDialog->Intel_ToListDblClick(common);
    EXPECT_NE(Mind()->GetLanguagePointer(kLanguageCommon), nullptr);
    ASSERT_TRUE(Add(QStringLiteral("Elven")));
    ASSERT_TRUE(Add(QStringLiteral("Sylvan")));
    // Clear All drops Elven and Sylvan but keeps Common. Elven's from row is usable again, and the
    // points return to 0 at Intelligence 8.
    mDialog->mIntelClearButton->click();
    EXPECT_EQ(Texts(mDialog->mIntelToList), QStringList{QStringLiteral("Common")});
    EXPECT_NE(Mind()->GetLanguagePointer(kLanguageCommon), nullptr);
    EXPECT_FALSE(Unusable(From(QStringLiteral("Elven"))));
    EXPECT_EQ(Points(), QStringLiteral("0"));
}

TEST_F(IntelligentTabTest, OnePurposeTakesEveryPurposeRowUntilItIsRemoved)
{
    OpenIntelligentRing();
    ASSERT_TRUE(Category(QStringLiteral("Special Purpose")));
    const int rows = mDialog->mIntelFromList->topLevelItemCount();
    ASSERT_GT(rows, 1);
    // Taking one purpose sets purpose id 2 on the mind and marks every purpose row unusable, so a
    // second purpose cannot be added.
    ASSERT_TRUE(Add(QStringLiteral("Defeat/slay arcane spellcasters")));
    EXPECT_EQ(Mind()->GetPurposeId(), 2);
    for (int i = 0; i < rows; ++i)
        EXPECT_TRUE(Unusable(mDialog->mIntelFromList->topLevelItem(i)));
    EXPECT_FALSE(Add(QStringLiteral("Defeat/slay nonspellcasters")));
    ASSERT_EQ(Texts(mDialog->mIntelToList), QStringList{QStringLiteral("Defeat/slay arcane spellcasters")});
    Pick(mDialog->mIntelToList, mDialog->mIntelToList->topLevelItem(0));
    // Removing the purpose resets the id to -1 and frees every row again.
    mDialog->mIntelRemoveButton->click();
    EXPECT_EQ(Mind()->GetPurposeId(), -1);
    for (int i = 0; i < rows; ++i)
        EXPECT_FALSE(Unusable(mDialog->mIntelFromList->topLevelItem(i)));
}

TEST_F(IntelligentTabTest, PowersOfAWeeklyFrequencyAreTakenOnceOthersAddUp)
{
    // One power made weekly for the test; the bundled powers are daily, at will or continuous.
    RunSql(QStringLiteral("UPDATE [types Intelligent Item Extraordinary Powers] SET Frequency=2 WHERE Id=5"));
    // The dialog opens after the update, so it reads the changed frequency.
    OpenIntelligentRing();
    ASSERT_TRUE(Category(QStringLiteral("Extraordinary Powers")));
    // Dimensional anchor on a foe 1/day, twice: one power, count 2, uses summed.
    ASSERT_TRUE(Add(QStringLiteral("Dimensional anchor on a foe")));
    EXPECT_FALSE(Unusable(From(QStringLiteral("Dimensional anchor on a foe"))));
    ASSERT_TRUE(Add(QStringLiteral("Dimensional anchor on a foe")));
    // Both adds land on power 4: one entry in the mind and one chosen row, with count 2 and data
    // 2, and its from row stays usable.
    ASSERT_EQ(Mind()->GetPowerArray().GetSize(), 1);
    DIntelligentPower* power = Mind()->GetPower(4);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->GetCount(), 2);
    EXPECT_EQ(power->GetData(), 2);
    EXPECT_EQ(mDialog->mIntelToList->topLevelItemCount(), 1);
    // Power 5 is now weekly. After one add its row is unusable and a second add fails, leaving
    // count 1.
    ASSERT_TRUE(Add(QStringLiteral("Dismissal on a foe")));
    EXPECT_TRUE(Unusable(From(QStringLiteral("Dismissal on a foe"))));
    EXPECT_FALSE(Add(QStringLiteral("Dismissal on a foe")));
    EXPECT_EQ(Mind()->GetPower(5)->GetCount(), 1);
    // The bundled frequency is set back before the remaining checks.
    RunSql(QStringLiteral("UPDATE [types Intelligent Item Extraordinary Powers] SET Frequency=1 WHERE Id=5"));
    // Removing takes the power whatever its count.
    Pick(mDialog->mIntelToList, mDialog->mIntelToList->topLevelItem(0));
    mDialog->mIntelRemoveButton->click();
    // Row 0 is power 4, which is removed whole although its count is 2; power 5 stays.
    EXPECT_EQ(Mind()->GetPower(4), nullptr);
    EXPECT_NE(Mind()->GetPower(5), nullptr);
}

TEST_F(IntelligentTabTest, TheEgoOfAFixtureItemAndCategoriesKeptOnSwitching)
{
    OpenIntelligentRing();
    mDialog->mIntel_INT->setValue(12);
    mDialog->mIntel_WIS->setValue(14);
    mDialog->mIntel_CHA->setValue(10);
    mDialog->mIntelReadLanguages->setChecked(true);
    mDialog->mIntelReadMagic->setChecked(true);
    ASSERT_TRUE(Category(QStringLiteral("Primary Abilities")));
    ASSERT_TRUE(Add(QStringLiteral("Detect magic at will")));
    ASSERT_TRUE(Add(QStringLiteral("10 ranks in Spot")));
    ASSERT_TRUE(Category(QStringLiteral("Extraordinary Powers")));
    ASSERT_TRUE(Add(QStringLiteral("Arcane eye")));
    ASSERT_TRUE(Add(QStringLiteral("Arcane eye")));
    ASSERT_TRUE(Category(QStringLiteral("Special Purpose")));
    ASSERT_TRUE(Add(QStringLiteral("Defeat/slay arcane spellcasters")));
    ASSERT_TRUE(Category(QStringLiteral("Communication")));
    ASSERT_TRUE(Add(QStringLiteral("Telepathy")));
    // Scores +1 +2 +0, two abilities 2, one power twice 4, a purpose 4, telepathy 1, reading
    // languages 1 and magic 1: 16.
    EXPECT_EQ(mDialog->mIntelEgo->text(), QStringLiteral("16"));
    // The ego is written into the record as well.
    EXPECT_EQ(Record()->GetEgo(), 16);

    // The other categories kept their entries; Clear All clears only the current one.
    mDialog->mIntelClearButton->click();
    // Clearing the Communication category removes telepathy.
    EXPECT_FALSE(Mind()->HasCommunication(DIntelligentData::kCommunicationTelepathy));
    ASSERT_TRUE(Category(QStringLiteral("Primary Abilities")));
    EXPECT_EQ(Texts(mDialog->mIntelToList),
              (QStringList{QStringLiteral("Detect magic at will"), QStringLiteral("10 ranks in Spot")}));
    // Spot ranks, once taken, stay unusable in the from list.
    EXPECT_TRUE(Unusable(From(QStringLiteral("10 ranks in Spot"))));
    ASSERT_TRUE(Category(QStringLiteral("Extraordinary Powers")));
    // Arcane eye taken twice is still one chosen row.
    EXPECT_EQ(mDialog->mIntelToList->topLevelItemCount(), 1);
    EXPECT_EQ(Mind()->GetPurposeId(), 2);
    // Telepathy's 1 is gone: 16 - 1 = 15.
    EXPECT_EQ(mDialog->mIntelEgo->text(), QStringLiteral("15"));

    // Off detaches the mind (ego 0) and on brings the same one back.
    mDialog->mIntelStatus->setChecked(false);
    EXPECT_EQ(Record()->GetIntelligentData(), nullptr);
    EXPECT_EQ(mDialog->mIntelEgo->text(), QStringLiteral("0"));
    mDialog->mIntelStatus->setChecked(true);
    // Mind() still returned the dialog's data while the box was off, and that same object is
    // reattached.
    EXPECT_EQ(Record()->GetIntelligentData(), Mind());
    EXPECT_EQ(mDialog->mIntelEgo->text(), QStringLiteral("15"));
}

TEST_F(IntelligentTabTest, Screenshot)
{
    // Runs only when the environment names a folder for screenshots; otherwise the test is
    // skipped.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VALTOR_SCREENSHOT_DIR is not set";
    Open(kMagicWondrous);
    mDialog->mIntelStatus->setChecked(true);
    mDialog->mIntel_INT->setValue(14);
    mDialog->mIntel_WIS->setValue(12);
    mDialog->mIntel_CHA->setValue(10);
    mDialog->mIntelReadLanguages->setChecked(true);
    ASSERT_TRUE(Category(QStringLiteral("Extraordinary Powers")));
    ASSERT_TRUE(Add(QStringLiteral("Arcane eye")));
    ASSERT_TRUE(Category(QStringLiteral("Languages")));
    ASSERT_TRUE(Add(QStringLiteral("Elven")));
    Pick(mDialog->mIntelFromList, From(QStringLiteral("Draconic")));
    mDialog->mTabs->setCurrentWidget(mDialog->mIntelTab);
    mDialog->resize(640, 600);
    mDialog->show();
    // Pending events are processed so the shown dialog is laid out and painted before it is
    // grabbed.
    QApplication::processEvents();
    // grab renders the dialog to a pixmap, and save reports whether the PNG file was written.
    EXPECT_TRUE(mDialog->grab().save(QDir(folder).filePath(QStringLiteral("magic-item-intelligent.png"))));
    mDialog->hide();
}

} // namespace

} // namespace intelligent_tab_test
