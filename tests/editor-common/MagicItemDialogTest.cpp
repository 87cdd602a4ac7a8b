// The magic item dialog with its arms and armour page, and editing a magic item, on the
// bundled rules.

#include "tests/editor-common/BundledItems.h"
#include "tests/common/ClickRow.h"

#include "System/UIListItems.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/MagicItemL1.h"
#include "editor/common/Picker.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DItem.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTargetData.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace magic_item_dialog_test {

namespace {

// The kinds as "[types Item Generator]" gives them.
struct Kind
{
    // Copied into mIsMagic by Open; with false the dialog builds arms that are only of a material
    // and shows just the Item tab, with no bonus or ability lists.
    bool magic;
    // Copied into mMagicId; the Magic kinds use the custom ids, which build an item from a base,
    // and the Specific kinds use ids whose base list holds ready-made magic rows.
    int magicId;
    // Copied into mRangeId; the weapon kinds pair 0 with melee bases such as the longsword and 1
    // with ranged bases such as the longbow, and every armour and shield kind uses 0.
    int rangeId;
};
constexpr Kind kMagicMelee{true, kMagicCustomWeapon, 0};
constexpr Kind kMagicRanged{true, kMagicCustomWeapon, 1};
constexpr Kind kMagicArmorKind{true, kMagicCustomArmor, 0};
constexpr Kind kMagicShieldKind{true, kMagicCustomShield, 0};
constexpr Kind kSpecificMelee{true, kMagicWeapon, 0};
constexpr Kind kSpecificRanged{true, kMagicWeapon, 1};
constexpr Kind kSpecificArmorKind{true, kMagicArmor, 0};
constexpr Kind kMaterialMelee{false, kMagicCustomWeapon, 0};
constexpr Kind kMaterialArmor{false, kMagicCustomArmor, 0};

// A foe picker that gives a designated foe, or nothing (cancelled).
int gPickerCalls = 0;
// The pickType the page passed in its last request; the tests expect 1 when Bane is added and 0
// when a slaying arrow's target is picked.
int gPickedType = -1;
// With false the fake returns nullptr, which the page treats as a cancelled picker: the ability is
// added with no target.
bool gPickerChooses = true;
// Installed through MagicItemL1::SetFoePicker so that no modal window opens during a test. Each
// choosing call allocates a new target with a fixed guid and the name "Dragons", which the tests
// then look for in row texts and item descriptions.
DTargetData* FakeFoePicker(QWidget*, int, DPickTargetValues& values)
{
    ++gPickerCalls;
    gPickedType = values.pickType;
    if (!gPickerChooses)
        return nullptr;
    auto* target = new DTargetData;
    target->SetTargetGuid(QUuid::fromString(QStringLiteral("{11111111-2222-4333-8444-555555555555}")));
    target->SetTargetString(FCString(QStringLiteral("Dragons")));
    return target;
}

// Each test builds its dialog through Open. Open and TearDown destroy the dialog before releasing
// the item it handed to mValues, so the dialog never outlives that item.
class MagicItemDialogTest : public BundledItemsTest
{
protected:
    void SetUp() override
    {
        BundledItemsTest::SetUp();
        // If the bundled rules failed to load, the globals and the picker hook are left alone;
        // TearDown clears the hook either way.
        if (HasFatalFailure())
            return;
        // The globals outlive a test, so they are reset here and every test counts picker calls
        // from zero.
        gPickerCalls = 0;
        gPickedType = -1;
        gPickerChooses = true;
        // Applies to every test; the single-choice test sets the hook back to nullptr so that the
        // page opens its own Picker.
        MagicItemL1::SetFoePicker(&FakeFoePicker);
    }
    void TearDown() override
    {
        // Cleared first so that the static hook never points into a finished test.
        MagicItemL1::SetFoePicker(nullptr);
        mDialog.reset();
        // The values hold the dialog's item by a bare pointer, as the dialog hands it over.
        if (mValues.mItem != nullptr)
            mValues.mItem->Release();
        // Emptied so that a following test starts from default values with no item.
        mValues = {};
        BundledItemsTest::TearDown();
    }

    // A new item of the kind, as a caller opens the dialog after ItemPick.
    MagicItemL1* Open(Kind kind)
    {
        // Open can be called several times in one test, as in the case loops, so the previous
        // dialog and its item are disposed of first, in that order.
        mDialog.reset();
        if (mValues.mItem != nullptr) // the last dialog's item, held by the values
            mValues.mItem->Release();
        mValues = {};
        mValues.mIsMagic = kind.magic;
        // Even arms that are only of a material go through the magic item generator as kItemMagic.
        mValues.mItemType = kItemMagic;
        mValues.mMagicId = kind.magicId;
        mValues.mRangeId = kind.rangeId;
        // The object name "MagicItemGen" is the one the edit tests check on the dialog that
        // EditMagicItem opens.
        mDialog = std::make_unique<MagicItemGenerator>(nullptr, "MagicItemGen", true, DialogFlags::kCloseButtonOnly, 5);
        // Setup reads the values and stores the new item in mValues.mItem; the cancel test relies
        // on it being non-null right after Open.
        mDialog->Setup(&mValues);
        return mDialog->GetL1Page();
    }
    // Page and Info ask the dialog anew on each call, so they follow whichever dialog Open built
    // last.
    MagicItemL1* Page() const { return mDialog->GetL1Page(); }
    DCustomMagicItemInfo* Info() const { return Page()->GetInfo(); }

    // Clicks the base row by its text the way a user would, and succeeds only if the info's base
    // item now bears that name. It returns false when the row is absent, for instance when the
    // chosen material has filtered it out.
    bool SelectBase(const QString& name)
    {
        QTreeWidgetItem* row = Row(Page()->mItemList, name);
        if (row == nullptr)
            return false;
        Pick(Page()->mItemList, row);
        return Info()->GetItemInfo() != nullptr && Info()->GetItemInfo()->GetItemName() == name;
    }
    // Null when no row of the from list has that text, or when the row is not a
    // MagicSpecialAbilityItem.
    MagicSpecialAbilityItem* Ability(const QString& name) const
    {
        return dynamic_cast<MagicSpecialAbilityItem*>(Row(Page()->mFromList, name));
    }
    // A missing row reads as not unusable, so tests that expect false first check that the row
    // exists.
    bool Unusable(const QString& name) const
    {
        MagicSpecialAbilityItem* row = Ability(name);
        return row != nullptr && (row->GetItemState() & UIItemBase::StateUnusable) != 0;
    }
    // Follows the user's path: the from list must be enabled, the row is picked, the Add button
    // must then be enabled, and action 0 adds it. Success is measured by the info holding the
    // ability's type. The tests use action 1 to remove a picked row of the to list.
    bool AddAbility(const QString& name)
    {
        MagicSpecialAbilityItem* row = Ability(name);
        if (row == nullptr || !Page()->mFromList->isEnabled())
            return false;
        Pick(Page()->mFromList, row);
        if (!Page()->mAddButton->isEnabled())
            return false;
        Page()->PerformAction(0);
        return Info()->HasSpecialAbility(row->GetAbilityType());
    }
    // No page slot is called here; the tests see the page react to the spin box's own change.
    void SetBonus(int value) { Page()->mBonus->setValue(value); }
    // The handler is called directly as well as the combo being moved, so the page refreshes even
    // when that index was already current.
    void SelectMaterial(const QString& name)
    {
        const int index = Page()->mBaseMaterial->findText(name);
        // A failed ASSERT only returns from this helper; the test goes on and fails at its next
        // check.
        ASSERT_GE(index, 0) << name.toStdString();
        Page()->mBaseMaterial->setCurrentIndex(index);
        Page()->BaseMaterialItemSelected(index);
    }
    // Reads the item held in the values, so it needs Open to have run.
    QString Price() const { return mValues.mItem->GetCostDescription(); }
    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < mDialog->mTabs->count(); ++i)
            tabs << mDialog->mTabs->tabText(i);
        return tabs;
    }
    QStringList ComboTexts(QComboBox* combo) const
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    // Setup is given this by address; the dialog writes its item back into it, and that item is
    // released by Open or TearDown.
    DItemGeneratorValues mValues;
    std::unique_ptr<MagicItemGenerator> mDialog;
};

// ---- The dialog ----

TEST_F(MagicItemDialogTest, AMagicItemHasItsMindAndCurseTabsAndArmsThatAreNotMagicOnlyTheItem)
{
    // A magic kind gets the Magic Item, Intelligent and Cursed tabs and takes its caption from its
    // magic type row. The curse data only exists once the Cursed box is ticked, so here it is
    // absent and the type combo is hidden.
    Open(kMagicMelee);
    EXPECT_EQ(Tabs(), (QStringList{QStringLiteral("Magic Item"), QStringLiteral("Intelligent"), QStringLiteral("Cursed")}));
    EXPECT_EQ(mDialog->windowTitle(), QStringLiteral("Weapon"));
    EXPECT_EQ(Info()->GetCursedData(), nullptr);
    EXPECT_TRUE(mDialog->mCurseType->isHidden());

    // A material-only kind shows the Item tab alone.
    Open(kMaterialMelee);
    EXPECT_EQ(Tabs(), QStringList{QStringLiteral("Item")});
    // A kind without a magic type row keeps the form's caption.
    Open(Kind{true, 15, 0});
    EXPECT_EQ(mDialog->windowTitle(), QStringLiteral("MagicItemGeneratorBase"));
}

TEST_F(MagicItemDialogTest, EachCurseTypeShowsItsListsAndTheIntermittentOneItsSubTypes)
{
    Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    // Ticking the box attaches new curse data, which starts at type 1 with no description combo
    // showing.
    mDialog->mCurseStatus->setChecked(true);
    DCursedData* curse = Info()->GetCursedData();
    ASSERT_NE(curse, nullptr);
    // Curse types 0 to 6: the substitute specific cursed item is not a curse to attach.
    EXPECT_EQ(mDialog->mCurseType->count(), 6);
    EXPECT_EQ(curse->GetCurseType(), 1);
    EXPECT_TRUE(mDialog->mCurseDesc->isHidden());

    // Entries are found by their item data, not their position, and CurseTypeChanged is called
    // directly. The ASSERT returns only from the lambda.
    auto chooseType = [&](int type) {
        const int index = Util::GetIndexOfItemWithData(mDialog->mCurseType, type);
        ASSERT_GE(index, 0);
        mDialog->mCurseType->setCurrentIndex(index);
        mDialog->CurseTypeChanged(index);
    };
    // Intermittent: sub type 1 at first, without descriptions; 2 lists the dependent situations.
    chooseType(3);
    EXPECT_EQ(curse->GetCurseSubType(), 1);
    EXPECT_FALSE(mDialog->mCurseSubType->isHidden());
    EXPECT_TRUE(mDialog->mCurseDesc->isHidden());
    // Sub type 2 is looked up by its data as well; choosing it shows the description combo and its
    // label.
    const int dependent = Util::GetIndexOfItemWithData(mDialog->mCurseSubType, 2);
    mDialog->mCurseSubType->setCurrentIndex(dependent);
    mDialog->CurseSubTypeChanged(dependent);
    EXPECT_EQ(curse->GetCurseSubType(), 2);
    EXPECT_FALSE(mDialog->mCurseDesc->isHidden());
    EXPECT_FALSE(mDialog->mCurseDescLabel->isHidden());
    EXPECT_TRUE(ComboTexts(mDialog->mCurseDesc).contains(QStringLiteral("During the day")));

    // The type to choose, whether the description combo and its label must show, and one entry the
    // combo must then list; an empty entry skips that check.
    struct Case
    {
        int type;
        bool descriptions;
        QString listed;
    };
    const QList<Case> cases = {
        {4, true, QString()},  {5, true, QStringLiteral("Temperature around item is 10°F cooler than normal.")},
        {6, true, QString()},  {1, false, QString()},
        {2, false, QString()},
    };
    // The intermittent type is chosen before the loop, so the first case also checks that leaving
    // it resets the sub type to -1 and hides its combo.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        chooseType(c.type);
        EXPECT_EQ(curse->GetCurseType(), c.type);
        EXPECT_EQ(curse->GetCurseSubType(), -1);
        EXPECT_TRUE(mDialog->mCurseSubType->isHidden());
        EXPECT_EQ(!mDialog->mCurseDesc->isHidden(), c.descriptions);
        EXPECT_EQ(!mDialog->mCurseDescLabel->isHidden(), c.descriptions);
        // The form's design-time entries are gone.
        EXPECT_FALSE(ComboTexts(mDialog->mCurseDesc).contains(QStringLiteral("New Item")));
        if (!c.listed.isEmpty()) {
            EXPECT_TRUE(ComboTexts(mDialog->mCurseDesc).contains(c.listed));
        }
    }
}

TEST_F(MagicItemDialogTest, TheDescriptionRowFollowsTypingAndACurseSwitchedOffAndOnIsKept)
{
    Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    // The window must be shown and exposed before the mouse and the click helpers can reach its
    // widgets.
    mDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mDialog.get()));
    // The Cursed tab, its box ticked and the drawback chosen, by the mouse.
    QTabBar* tabs = mDialog->mTabs->tabBar();
    // The Cursed tab is found as the page that holds the curse checkbox, so the test does not
    // depend on the order of the tabs; indexOf gives -1 if that parent is not a tab page.
    const int cursedTab = mDialog->mTabs->indexOf(mDialog->mCurseStatus->parentWidget());
    ASSERT_GE(cursedTab, 0);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(cursedTab).center());
    // The tab switch shows the checkbox only after events are processed, so the test waits for it
    // before clicking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mDialog->mCurseStatus->isVisible(); }));
    ASSERT_TRUE(ClickCheckBox(mDialog->mCurseStatus));
    DCursedData* curse = Info()->GetCursedData();
    ASSERT_NE(curse, nullptr);
    // Type 5 is found by its item data, then clicked by its text through the combo's popup.
    const int drawback = Util::GetIndexOfItemWithData(mDialog->mCurseType, 5);
    ASSERT_TRUE(ClickComboEntry(mDialog->mCurseType, mDialog->mCurseType->itemText(drawback)));
    ASSERT_EQ(curse->GetCurseType(), 5);
    ASSERT_TRUE(mDialog->mCurseDesc->isVisible());

    // The generated list's first top-level row is the item, and the curse row is one of its
    // children.
    ASSERT_NE(mDialog->mGeneratedList->topLevelItem(0), nullptr);
    // The item's row as the list shows it now: switching the curse makes the list anew.
    auto curseRow = [&]() -> QTreeWidgetItem* {
        const QTreeWidgetItem* item = mDialog->mGeneratedList->topLevelItem(0);
        if (item == nullptr)
            return nullptr;
        for (int i = 0; i < item->childCount(); ++i)
            if (item->child(i)->text(0).startsWith(QStringLiteral("Cursed")))
                return item->child(i);
        return nullptr;
    };
    ASSERT_NE(curseRow(), nullptr);
    // The curse row has a child only while the curse has a description, so it starts with none.
    EXPECT_EQ(curseRow()->childCount(), 0);

    // Typed into the box's own line; cleared by selecting all and deleting.
    QLineEdit* line = mDialog->mCurseDesc->lineEdit();
    ASSERT_NE(line, nullptr);
    auto clear = [&] {
        // Ctrl+A selects all text in the line edit, so the Delete that follows empties it.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(line, Qt::Key_Delete);
    };
    clear();
    QTest::keyClicks(line, QStringLiteral("Hums at night"));
    // Each keystroke is passed on to the curse data at once, without Enter, and the list row
    // follows it.
    EXPECT_EQ(curse->GetCurseDescription(), QStringLiteral("Hums at night"));
    ASSERT_EQ(curseRow()->childCount(), 1);
    EXPECT_EQ(curseRow()->child(0)->text(0), QStringLiteral("Hums at night"));
    clear();
    // An emptied description leaves the curse row with no child.
    EXPECT_EQ(curseRow()->childCount(), 0);
    QTest::keyClicks(line, QStringLiteral("Hums"));
    ASSERT_EQ(curseRow()->childCount(), 1);
    EXPECT_EQ(curseRow()->child(0)->text(0), QStringLiteral("Hums"));

    ASSERT_TRUE(ClickCheckBox(mDialog->mCurseStatus));
    // Unticking detaches the curse from the info and drops its row from the generated list.
    EXPECT_EQ(Info()->GetCursedData(), nullptr);
    EXPECT_EQ(curseRow(), nullptr);
    EXPECT_TRUE(mDialog->mCurseType->isHidden());
    ASSERT_TRUE(ClickCheckBox(mDialog->mCurseStatus));
    // Ticking again gives back the same curse object, with the type and description it had, and
    // the combo shows that text again.
    EXPECT_EQ(Info()->GetCursedData(), curse);
    EXPECT_EQ(curse->GetCurseType(), 5);
    EXPECT_EQ(curse->GetCurseDescription(), QStringLiteral("Hums"));
    EXPECT_EQ(mDialog->mCurseDesc->currentText(), QStringLiteral("Hums"));
}

TEST_F(MagicItemDialogTest, CancelReleasesANewItemAndLeavesAnEditedOneToTheCaller)
{
    // For a new item the dialog owns the item, so reject releases it and clears the pointer in the
    // values.
    Open(kMagicMelee);
    ASSERT_NE(mValues.mItem, nullptr);
    mDialog->reject();
    EXPECT_EQ(mValues.mItem, nullptr);

    auto* item = new DItem;
    // The pointer was already cleared by reject, so resetting the values here leaks nothing.
    mValues = {};
    mValues.mItem = item;
    mValues.mIsMagic = true;
    mValues.mItemType = kItemMagic;
    mValues.mMagicId = kMagicCustomWeapon;
    mDialog = std::make_unique<MagicItemGenerator>(nullptr, "MagicItemGen", true, DialogFlags::kCloseButtonOnly, 5);
    mDialog->Setup(&mValues);
    mDialog->reject();
    EXPECT_EQ(mValues.mItem, item);
    // An item the caller passed in stays in the values after reject with a count of one; TearDown
    // then releases it through mValues.
    EXPECT_EQ(item->GetReferenceCount(), 1);
}

TEST_F(MagicItemDialogTest, OkGivesAThrowingOrDistanceWeaponItsRangeIncrement)
{
    struct Case
    {
        Kind kind;
        QString base;
        QStringList abilities;
        int increment;
        bool thrown;
    };
    // Throwing gives a longsword an increment of 10 and makes it throwable, and Distance then
    // doubles that to 20. Distance doubles a longbow's 100 to 200. Flaming alone leaves a
    // longsword at 0 and not thrown.
    const QList<Case> cases = {
        {kMagicMelee, QStringLiteral("Longsword"), {QStringLiteral("Throwing")}, 10, true},
        {kMagicMelee, QStringLiteral("Longsword"), {QStringLiteral("Throwing"), QStringLiteral("Distance")}, 20, true},
        {kMagicRanged, QStringLiteral("Longbow"), {QStringLiteral("Distance")}, 200, false},
        {kMagicMelee, QStringLiteral("Longsword"), {QStringLiteral("Flaming")}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abilities.join(QLatin1Char('+')).toStdString());
        Open(c.kind);
        ASSERT_TRUE(SelectBase(c.base));
        // The rules record is kept from before accept so that it can be compared with whatever
        // record the info holds afterwards.
        const DItemInfo* rules = Info()->GetItemInfo();
        for (const QString& ability : c.abilities)
            ASSERT_TRUE(AddAbility(ability)) << ability.toStdString();
        // The increment is applied on accept, not when the ability is added.
        mDialog->accept();
        auto* weapon = dynamic_cast<DWeaponInfo*>(Info()->GetItemInfo());
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->GetRangeIncrement(), c.increment);
        EXPECT_EQ(weapon->GetCanBeThrown(), c.thrown);
        if (c.abilities.contains(QStringLiteral("Flaming"))) {
            // With no range ability the info keeps pointing at the rules record itself.
            EXPECT_EQ(weapon, rules);
        } else {
            // A changed copy, stored whole; the rules record is untouched.
            EXPECT_NE(weapon, rules);
            EXPECT_TRUE(weapon->HasInfoFlag(DItemInfo::kInfoFlagChanged));
            // The rules record keeps 100 for the longbow and 0 for the longsword, which shows that
            // the change went into the copy alone.
            EXPECT_EQ(static_cast<const DWeaponInfo*>(rules)->GetRangeIncrement(), c.base == QStringLiteral("Longbow") ? 100 : 0);
        }
    }
}

TEST_F(MagicItemDialogTest, EditingADistanceWeaponAgainDoesNotDoubleItsIncrementAgain)
{
    Open(kMagicRanged);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longbow")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Distance")));
    mDialog->accept();
    // The ref holds the accepted item while the values forget it, so TearDown cannot release it in
    // the middle of the rounds; it is handed back at the end.
    FCRef<DItem> item(mValues.mItem);
    mValues.mItem = nullptr;
    for (int round = 0; round < 2; ++round) {
        // EditMagicItem runs its dialog modally and blocks, so the accept is queued first; it
        // fires once the modal loop runs and accepts whichever dialog is then active.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        FCRef<DItem> edited(Util::EditMagicItem(item.get(), nullptr, 5));
        ASSERT_NE(edited, nullptr);
        auto* record = dynamic_cast<DCustomMagicItemInfo*>(edited->GetItemInfo());
        // Editing the copy again keeps 200 rather than doubling it to 400, and the second round
        // rules out 800.
        EXPECT_EQ(dynamic_cast<DWeaponInfo*>(record->GetItemInfo())->GetRangeIncrement(), 200);
        // Each round edits the copy the round before returned.
        item = std::move(edited);
    }
    mValues.mItem = item.release(); // the values hold the dialog's item until TearDown
}

// ---- The arms and armour page ----

TEST_F(MagicItemDialogTest, ANewMagicWeaponIsMasterworkPlusOneWithinTheEnforcedLimit)
{
    MagicItemL1* page = Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    EXPECT_EQ(page->GetKind(), 0);
    // A new magic weapon is masterwork on both the info and the item, so the masterwork checkbox
    // is not shown for it.
    EXPECT_TRUE(Info()->HasItemFlag(DCustomMagicItemInfo::kFlagMasterwork));
    EXPECT_TRUE(mValues.mItem->HasItemFlag(DItem::kFlagMasterwork));
    EXPECT_FALSE(page->mMasterwork->isVisibleTo(page));
    // A ticked override box means the enforced limit applies.
    EXPECT_TRUE(page->mCheckOverride->isChecked());
    EXPECT_EQ(Info()->GetEnhanceBonus(0), 1);
    EXPECT_EQ(page->mBonus->value(), 1);
    EXPECT_EQ(page->mBonus->prefix(), QStringLiteral("+"));
    // The numbers shown fit an enhancement ceiling equal to the smaller of +5 and 10 less the
    // abilities' bonus: 5 here with no abilities, and 4 in the next test with +6 of abilities.
    EXPECT_EQ(page->mBonus->minimum(), -5);
    EXPECT_EQ(page->mBonus->maximum(), 5);
    EXPECT_EQ(page->mEffectiveBonus->text(), QStringLiteral("+1"));
    EXPECT_FALSE(page->mPickTargetButton->isVisibleTo(page));
    // The base list holds the melee weapons that can be magic, no specific one.
    EXPECT_NE(Row(page->mItemList, QStringLiteral("Dagger")), nullptr);
    EXPECT_EQ(Row(page->mItemList, QStringLiteral("Longbow")), nullptr);
    EXPECT_EQ(Row(page->mItemList, QStringLiteral("Flame Tongue")), nullptr);
    EXPECT_EQ(Row(page->mItemList, QStringLiteral("Unarmed Strike")), nullptr);
}

TEST_F(MagicItemDialogTest, TheBonusLimitsWithAndWithoutTheEnforcedRule)
{
    MagicItemL1* page = Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    SetBonus(3);
    // Speed +3, Holy +2, Keen +1: +6 of abilities.
    for (const char* name : {"Speed", "Holy", "Keen"})
        ASSERT_TRUE(AddAbility(QString::fromLatin1(name))) << name;
    // The total is the enhancement plus the abilities: 3 + 6 = 9.
    EXPECT_EQ(Info()->GetTotalBonus(), 9);
    EXPECT_EQ(page->mEffectiveBonus->text(), QStringLiteral("+9"));
    // With +6 of abilities under the limit of 10 the enhancement can reach 10 - 6 = 4.
    EXPECT_EQ(page->mBonus->maximum(), 4);
    EXPECT_EQ(page->mBonus->minimum(), -5);
    // 9 + 2 exceeds 10; 9 + 1 does not.
    EXPECT_TRUE(Unusable(QStringLiteral("Anarchic")));
    EXPECT_TRUE(Unusable(QStringLiteral("Wounding")));
    EXPECT_FALSE(Unusable(QStringLiteral("Flaming")));

    // Without the rule the table's limit holds for the enhancement and the total.
    const int tableLimit = DHandBook::GetMaxAllowedEnhancementBonus(0);
    ASSERT_GT(tableLimit, 10);
    // Unticking the override drops the enforced rule, and the table's limit becomes the cap for
    // both the enhancement and the total.
    page->mCheckOverride->setChecked(false);
    EXPECT_EQ(page->GetBonusCap(), tableLimit);
    EXPECT_EQ(page->mBonus->maximum(), tableLimit - 6);
    EXPECT_EQ(page->mBonus->minimum(), -tableLimit);
    EXPECT_FALSE(Unusable(QStringLiteral("Anarchic")));
    // The enhancement is raised to the table's limit less 6, so the total reaches that limit and
    // even a +1 ability such as Flaming no longer fits.
    SetBonus(tableLimit - 6);
    EXPECT_EQ(Info()->GetTotalBonus(), tableLimit);
    EXPECT_TRUE(Unusable(QStringLiteral("Flaming")));

    // Back under the rule the enhancement is cut to what it allows.
    page->mCheckOverride->setChecked(true);
    EXPECT_EQ(page->mBonus->maximum(), 4);
    EXPECT_EQ(page->mBonus->value(), 4);
    EXPECT_EQ(Info()->GetEnhanceBonus(0), 4);
}

TEST_F(MagicItemDialogTest, AnEnhancementOfZeroOrLessTakesEveryAbility)
{
    MagicItemL1* page = Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Flaming")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Frost")));
    SetBonus(0);
    // At zero every ability is removed from both the info and the to list, and the lists and
    // action buttons are disabled.
    EXPECT_EQ(Info()->GetSpecialAbilityArray().GetSize(), 0);
    EXPECT_EQ(page->mToList->topLevelItemCount(), 0);
    EXPECT_FALSE(page->mFromList->isEnabled());
    EXPECT_FALSE(page->mActionButtonGroupBox->isEnabled());
    EXPECT_EQ(page->mBonus->prefix(), QStringLiteral("+"));
    SetBonus(-2);
    // Below zero the "+" prefix is dropped, since the minus sign shows itself, and the effective
    // bonus reads "-2".
    EXPECT_EQ(page->mBonus->prefix(), QString());
    EXPECT_EQ(page->mEffectiveBonus->text(), QStringLiteral("-2"));
    SetBonus(1);
    // Raising the enhancement above zero enables the from list again.
    EXPECT_TRUE(page->mFromList->isEnabled());
}

TEST_F(MagicItemDialogTest, FlatPricedAbilitiesShowGoldAndAreNeverCapped)
{
    MagicItemL1* page = Open(kMagicArmorKind);
    ASSERT_TRUE(SelectBase(QStringLiteral("Full Plate")));
    // Armour uses page kind 1, where weapons use 0.
    EXPECT_EQ(page->GetKind(), 1);
    MagicSpecialAbilityItem* acid = Ability(QStringLiteral("Acid Resistance"));
    ASSERT_NE(acid, nullptr);
    // Abilities priced in gold show their price in place of a bonus.
    EXPECT_EQ(acid->text(1), QStringLiteral("18000 gp"));
    EXPECT_EQ(Ability(QStringLiteral("Fortification (Heavy)"))->text(1), QStringLiteral("+5"));
    // Shield-only abilities are not offered for armour.
    EXPECT_EQ(Ability(QStringLiteral("Arrow Deflection")), nullptr);
    // An enhancement of +5 plus Fortification (Heavy) at +5 makes a total of 10, so
    // Invulnerability no longer fits, while a gold-priced ability does not count toward the cap.
    SetBonus(5);
    ASSERT_TRUE(AddAbility(QStringLiteral("Fortification (Heavy)")));
    EXPECT_TRUE(Unusable(QStringLiteral("Invulnerability")));
    EXPECT_FALSE(Unusable(QStringLiteral("Acid Resistance")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Acid Resistance")));
    // Graded abilities share their category.
    EXPECT_TRUE(Unusable(QStringLiteral("Acid Resistance (Improved)")));
    // Acid Resistance was added second, so it is the second row of the to list, and it keeps its
    // gold price there.
    EXPECT_EQ(page->mToList->topLevelItem(1)->text(1), QStringLiteral("18000 gp"));
}

TEST_F(MagicItemDialogTest, AbilitiesOfACategoryOrItsOppositeExcludeEachOther)
{
    Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Holy")));
    // An added ability cannot be added twice, and its opposite is blocked while it stays;
    // unrelated categories stay open.
    EXPECT_TRUE(Unusable(QStringLiteral("Holy")));
    EXPECT_TRUE(Unusable(QStringLiteral("Unholy")));
    EXPECT_FALSE(Unusable(QStringLiteral("Anarchic")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Anarchic")));
    EXPECT_TRUE(Unusable(QStringLiteral("Axiomatic")));
    // Removing an ability frees its opposite.
    Pick(Page()->mToList, Row(Page()->mToList, QStringLiteral("Holy")));
    Page()->PerformAction(1);
    EXPECT_FALSE(Info()->HasSpecialAbility(Ability(QStringLiteral("Holy"))->GetAbilityType()));
    EXPECT_FALSE(Unusable(QStringLiteral("Unholy")));
}

TEST_F(MagicItemDialogTest, AWeaponIsOfferedTheAbilitiesOfItsRangeAndDamage)
{
    struct Case
    {
        Kind kind;
        QString base;
        QString ability;
        bool unusable;
    };
    // Distance and Disruption are closed to a longsword, while Keen is open. A heavy mace is the
    // reverse for Keen and Disruption. A longbow takes Distance and Flaming but not Vorpal.
    const QList<Case> cases = {
        {kMagicMelee, QStringLiteral("Longsword"), QStringLiteral("Distance"), true},
        {kMagicMelee, QStringLiteral("Longsword"), QStringLiteral("Throwing"), false},
        {kMagicMelee, QStringLiteral("Longsword"), QStringLiteral("Keen"), false},
        {kMagicMelee, QStringLiteral("Longsword"), QStringLiteral("Disruption"), true},
        {kMagicMelee, QStringLiteral("Mace, Heavy"), QStringLiteral("Keen"), true},
        {kMagicMelee, QStringLiteral("Mace, Heavy"), QStringLiteral("Disruption"), false},
        {kMagicRanged, QStringLiteral("Longbow"), QStringLiteral("Distance"), false},
        {kMagicRanged, QStringLiteral("Longbow"), QStringLiteral("Vorpal"), true},
        {kMagicRanged, QStringLiteral("Longbow"), QStringLiteral("Flaming"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.base + QLatin1Char('/') + c.ability).toStdString());
        Open(c.kind);
        ASSERT_TRUE(SelectBase(c.base));
        ASSERT_NE(Ability(c.ability), nullptr);
        EXPECT_EQ(Unusable(c.ability), c.unusable);
    }
    // Throwing opens the ranged abilities to a melee weapon.
    Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    // Once Throwing is added, a melee weapon is offered the ranged abilities such as Distance and
    // Returning.
    ASSERT_TRUE(AddAbility(QStringLiteral("Throwing")));
    EXPECT_FALSE(Unusable(QStringLiteral("Distance")));
    EXPECT_FALSE(Unusable(QStringLiteral("Returning")));
}

TEST_F(MagicItemDialogTest, BaneAsksForTheDesignatedFoe)
{
    MagicItemL1* page = Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Bane")));
    // Adding Bane calls the picker exactly once, with pick type 1.
    EXPECT_EQ(gPickerCalls, 1);
    EXPECT_EQ(gPickedType, 1);
    DMagicSpecialAbility* bane = Info()->GetSpecialAbility(1);
    ASSERT_NE(bane, nullptr);
    ASSERT_NE(bane->GetTargetData(), nullptr);
    // The to list's row shows the ability followed by the chosen foe's name.
    EXPECT_EQ(page->mToList->topLevelItem(0)->text(0), QStringLiteral("Bane: Dragons"));

    // Cancelled: no target.
    gPickerChooses = false;
    Pick(page->mToList, page->mToList->topLevelItem(0));
    page->PerformAction(1);
    ASSERT_TRUE(AddAbility(QStringLiteral("Bane")));
    EXPECT_EQ(gPickerCalls, 2);
    EXPECT_EQ(Info()->GetSpecialAbility(1)->GetTargetData(), nullptr);
    EXPECT_EQ(page->mToList->topLevelItem(0)->text(0), QStringLiteral("Bane"));
    // Other abilities ask nothing.
    ASSERT_TRUE(AddAbility(QStringLiteral("Flaming")));
    // Adding Flaming does not call the picker, so the count stays at two.
    EXPECT_EQ(gPickerCalls, 2);
}

TEST_F(MagicItemDialogTest, TheSingleChoicePickerListsTheDesignatedFoes)
{
    // With the hook cleared, adding Bane opens the page's own modal Picker.
    MagicItemL1::SetFoePicker(nullptr);
    MagicItemL1* page = Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    QString picked;
    // Queued before AddAbility because the Picker blocks; this picks the second row and accepts. A
    // failed ASSERT here only leaves the lambda, and the empty name then fails the check that
    // follows the add.
    QTimer::singleShot(0, [&picked] {
        auto* picker = qobject_cast<Picker*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), QStringLiteral("Picker"));
        ASSERT_GT(picker->mPickList->topLevelItemCount(), 1);
        QTreeWidgetItem* row = picker->mPickList->topLevelItem(1);
        Pick(picker->mPickList, row);
        picked = row->text(0);
        picker->accept();
    });
    ASSERT_TRUE(AddAbility(QStringLiteral("Bane")));
    ASSERT_FALSE(picked.isEmpty());
    const DTargetData* foe = Info()->GetSpecialAbility(1)->GetTargetData();
    ASSERT_NE(foe, nullptr);
    // The stored target's name is the text of the row that was picked.
    EXPECT_EQ(foe->GetTargetString(), picked);
    EXPECT_EQ(page->mToList->topLevelItem(0)->text(0), QStringLiteral("Bane: ") + picked);
}

TEST_F(MagicItemDialogTest, ASlayingArrowTakesATargetThatAnotherArrowDrops)
{
    // The specific ranged list is searched by guid rather than by name to find the slaying arrow
    // row.
    MagicItemL1* page = Open(kSpecificRanged);
    QTreeWidgetItem* arrow = Util::GetItemWithGuid(page->mItemList, kSpecificWeaponSlayingArrow);
    ASSERT_NE(arrow, nullptr);
    Pick(page->mItemList, arrow);
    // Only this arrow shows the pick target button; PickTarget asks the picker with pick type 0.
    EXPECT_TRUE(page->mPickTargetButton->isVisibleTo(page));
    page->PickTarget();
    EXPECT_EQ(gPickedType, 0);
    ASSERT_NE(Info()->GetTargetData(), nullptr);
    // The fake's foe name ends the item's description.
    EXPECT_TRUE(mValues.mItem->GetItemDescription().endsWith(QStringLiteral(": Dragons")));

    ASSERT_TRUE(SelectBase(QStringLiteral("Sleep Arrow")));
    // Switching to another arrow hides the button and drops the target that was picked.
    EXPECT_FALSE(page->mPickTargetButton->isVisibleTo(page));
    EXPECT_EQ(Info()->GetTargetData(), nullptr);
}

TEST_F(MagicItemDialogTest, AMaterialNarrowsTheBaseItemsToThoseMadeOfIt)
{
    MagicItemL1* page = Open(kMagicMelee);
    // The first entry is the plain material, and armour materials such as Dragonhide are not
    // offered for a weapon.
    EXPECT_EQ(page->mBaseMaterial->itemText(0), QStringLiteral("Normal"));
    // Weapon materials only.
    EXPECT_EQ(page->mBaseMaterial->findText(QStringLiteral("Dragonhide")), -1);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    // Darkwood narrows the base list to items made of it, so the longsword is gone and the
    // quarterstaff stays.
    SelectMaterial(QStringLiteral("Darkwood"));
    EXPECT_NE(Row(page->mItemList, QStringLiteral("Quarterstaff")), nullptr);
    EXPECT_EQ(Row(page->mItemList, QStringLiteral("Longsword")), nullptr);
    // The info records the material's guid, and its base is one of the rows still listed.
    EXPECT_EQ(Info()->GetBaseMaterialGuid(), Util::GetCurrentItemGuid(page->mBaseMaterial));
    ASSERT_NE(Info()->GetItemInfo(), nullptr);
    EXPECT_NE(Row(page->mItemList, Info()->GetItemInfo()->GetItemName()), nullptr);
    SelectMaterial(QStringLiteral("Cold Iron"));
    EXPECT_NE(Row(page->mItemList, QStringLiteral("Longsword")), nullptr);
    EXPECT_EQ(Row(page->mItemList, QStringLiteral("Quarterstaff")), nullptr);
    // Choosing the plain material lists every base again.
    SelectMaterial(QStringLiteral("Normal"));
    EXPECT_NE(Row(page->mItemList, QStringLiteral("Quarterstaff")), nullptr);
    EXPECT_NE(Row(page->mItemList, QStringLiteral("Longsword")), nullptr);
}

TEST_F(MagicItemDialogTest, ArmsThatAreNotMagicAreOfAMaterialWithItsMasterwork)
{
    MagicItemL1* page = Open(kMaterialMelee);
    // Arms that are only of a material have no plain entry, since their material is the whole
    // change.
    EXPECT_EQ(page->mBaseMaterial->findText(QStringLiteral("Normal")), -1);
    for (QWidget* hidden :
         {static_cast<QWidget*>(page->mBonus), static_cast<QWidget*>(page->mFromList), static_cast<QWidget*>(page->mToList),
          static_cast<QWidget*>(page->mCheckOverride), static_cast<QWidget*>(page->mEffectiveBonus)})
        EXPECT_FALSE(hidden->isVisibleTo(page)) << hidden->objectName().toStdString();
    EXPECT_TRUE(page->mMasterwork->isVisibleTo(page));
    // The bonus controls are hidden and both the enhancement and the total stay at zero.
    EXPECT_EQ(Info()->GetEnhanceBonus(0), 0);
    EXPECT_EQ(Info()->GetTotalBonus(), 0);
    // Darkwood makes a weapon masterwork; cold iron leaves the choice.
    SelectMaterial(QStringLiteral("Darkwood"));
    EXPECT_TRUE(page->mMasterwork->isChecked());
    EXPECT_FALSE(page->mMasterwork->isEnabled());
    SelectMaterial(QStringLiteral("Cold Iron"));
    EXPECT_FALSE(page->mMasterwork->isChecked());
    EXPECT_TRUE(page->mMasterwork->isEnabled());
    EXPECT_FALSE(Info()->HasItemFlag(DCustomMagicItemInfo::kFlagMasterwork));
    page->mMasterwork->setChecked(true);
    // Ticking the box sets the masterwork flag on the info and on the item alike.
    EXPECT_TRUE(Info()->HasItemFlag(DCustomMagicItemInfo::kFlagMasterwork));
    EXPECT_TRUE(mValues.mItem->HasItemFlag(DItem::kFlagMasterwork));
}

TEST_F(MagicItemDialogTest, SpecificArmorListsTheMagicRowsWithTheirFixedBonus)
{
    MagicItemL1* page = Open(kSpecificArmorKind);
    // A specific item carries its own bonus, so the spin box is disabled, and the material and
    // masterwork controls are hidden.
    EXPECT_TRUE(Info()->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific));
    EXPECT_FALSE(page->mBonus->isEnabled());
    EXPECT_FALSE(page->mBaseMaterial->isVisibleTo(page));
    EXPECT_FALSE(page->mMasterwork->isVisibleTo(page));
    // The list has a second column that shows each row's fixed bonus; plain bases such as full
    // plate are not listed.
    EXPECT_EQ(page->mItemList->columnCount(), 2);
    EXPECT_EQ(Row(page->mItemList, QStringLiteral("Full Plate")), nullptr);
    QTreeWidgetItem* demon = Row(page->mItemList, QStringLiteral("Demon Armor"));
    ASSERT_NE(demon, nullptr);
    const auto* bonusRow = dynamic_cast<BonusItem*>(demon);
    EXPECT_EQ(demon->text(1), QStringLiteral("+") + QString::number(bonusRow->GetBonus()));
    Pick(page->mItemList, demon);
    // Picking the row copies its fixed bonus into the info and into the spin box.
    EXPECT_EQ(Info()->GetEnhanceBonus(0), bonusRow->GetBonus());
    EXPECT_EQ(page->mBonus->value(), bonusRow->GetBonus());
}

// ---- Prices ----

TEST_F(MagicItemDialogTest, PricesAreThoseOfTheRules)
{
    struct Case
    {
        Kind kind;
        QString base;
        QString material;
        int bonus;
        QStringList abilities;
        QString price;
    };
    // Longsword 15 gp, masterwork 300 gp, +1 weapon 2000 gp, +2 weapon 8000 gp (flaming is +1);
    // full plate 1500 gp, masterwork 150 gp, +2 armour 4000 gp; a mithral shirt and the Flame
    // Tongue at their listed prices, and a chain shirt (100 gp) of mithral (+1000 gp) the same.
    const QList<Case> cases = {
        {kMagicMelee, QStringLiteral("Longsword"), QString(), 1, {}, QStringLiteral("2315 gp")},
        {kMagicMelee, QStringLiteral("Longsword"), QString(), 1, {QStringLiteral("Flaming")}, QStringLiteral("8315 gp")},
        {kMagicArmorKind, QStringLiteral("Full Plate"), QString(), 2, {}, QStringLiteral("5650 gp")},
        {kSpecificArmorKind, QStringLiteral("Mithral Shirt"), QString(), 0, {}, QStringLiteral("1100 gp")},
        {kMaterialArmor, QStringLiteral("Chain Shirt"), QStringLiteral("Mithral"), 0, {}, QStringLiteral("1100 gp")},
        {kSpecificMelee, QStringLiteral("Flame Tongue"), QString(), 0, {}, QStringLiteral("20715 gp")},
    };
    // Worked from the figures above: 15 + 300 + 2000 = 2315; with Flaming, 15 + 300 + 8000 = 8315;
    // 1500 + 150 + 4000 = 5650; and 100 + 1000 = 1100 for the chain shirt of mithral.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base.toStdString());
        Open(c.kind);
        // The material is chosen before the base because it filters the base list.
        if (!c.material.isEmpty())
            SelectMaterial(c.material);
        ASSERT_TRUE(SelectBase(c.base));
        // A bonus of 0 leaves the page's own value: +1 for a new magic weapon, and the row's fixed
        // bonus for a specific item.
        if (c.bonus > 0)
            SetBonus(c.bonus);
        for (const QString& ability : c.abilities)
            ASSERT_TRUE(AddAbility(ability));
        EXPECT_EQ(Price(), c.price);
        // The generated list's item row shows the same price in its second column.
        EXPECT_EQ(mDialog->mGeneratedList->topLevelItem(0)->text(1), c.price);
    }
}

// ---- Editing an item ----

TEST_F(MagicItemDialogTest, EditMagicItemCancelledGivesNothingAndLeavesTheItem)
{
    Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Flaming")));
    mDialog->accept();
    // The accepted item stays held by the values, so TearDown releases it afterwards.
    DItem* item = mValues.mItem;
    const QString description = item->GetItemDescription();
    // Queued before the blocking edit call. It raises the enhancement in the dialog's copy and
    // then cancels.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<MagicItemGenerator*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->objectName(), QStringLiteral("MagicItemGen"));
        // Changes made before Cancel touch only the copy.
        dialog->GetL1Page()->mBonus->setValue(3);
        dialog->reject();
    });
    // A cancelled edit returns nothing, and the item passed in keeps its description, its 8315 gp
    // price and its +1.
    EXPECT_EQ(Util::EditMagicItem(item, nullptr, 5), nullptr);
    EXPECT_EQ(item->GetItemDescription(), description);
    EXPECT_EQ(item->GetCostDescription(), QStringLiteral("8315 gp"));
    EXPECT_EQ(dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo())->GetEnhanceBonus(0), 1);
}

TEST_F(MagicItemDialogTest, EditMagicItemKeepsAMaterialItemAsItWasAndReturnsTheEditedCopy)
{
    Open(kMaterialArmor);
    SelectMaterial(QStringLiteral("Mithral"));
    ASSERT_TRUE(SelectBase(QStringLiteral("Chain Shirt")));
    mDialog->accept();
    DItem* item = mValues.mItem;
    // The material's guid is read from the accepted item so the edited copy can be compared with
    // it.
    const QUuid mithral = dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo())->GetBaseMaterialGuid();
    ASSERT_FALSE(mithral.isNull());

    QStringList tabs;
    QString material;
    // Runs inside the edit dialog's modal loop and records its tabs and material before accepting.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MagicItemGenerator*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->mTabs->count(); ++i)
            tabs << dialog->mTabs->tabText(i);
        material = dialog->GetL1Page()->mBaseMaterial->currentText();
        dialog->accept();
    });
    // On accept EditMagicItem returns a new item; the original stays in the values for TearDown.
    FCRef<DItem> edited(Util::EditMagicItem(item, nullptr, 5));
    ASSERT_NE(edited, nullptr);
    EXPECT_NE(edited.get(), item);
    // The reopened dialog keeps the material-only form, with the Item tab alone and mithral
    // chosen.
    EXPECT_EQ(tabs, QStringList{QStringLiteral("Item")});
    EXPECT_EQ(material, QStringLiteral("Mithral"));
    auto* record = dynamic_cast<DCustomMagicItemInfo*>(edited->GetItemInfo());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetBaseMaterialGuid(), mithral);
    EXPECT_EQ(edited->GetItemDescription(), item->GetItemDescription());
    // The copy keeps the same material, description and 1100 gp price as the item that was passed
    // in.
    EXPECT_EQ(edited->GetCostDescription(), QStringLiteral("1100 gp"));
}

// ---- Picture ----

TEST_F(MagicItemDialogTest, Screenshot)
{
    // The picture is taken only when the folder variable is set; otherwise the test is skipped.
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VALTOR_SCREENSHOT_DIR is not set";
    Open(kMagicMelee);
    ASSERT_TRUE(SelectBase(QStringLiteral("Longsword")));
    ASSERT_TRUE(AddAbility(QStringLiteral("Flaming")));
    // Frost is picked but not added, so the picture shows a selected row in the from list
    // alongside Flaming in the to list.
    Pick(Page()->mFromList, Ability(QStringLiteral("Frost")));
    mDialog->resize(640, 600);
    mDialog->show();
    // Pending events are processed so the layout and painting are done before the grab.
    QApplication::processEvents();
    // The grab is saved as a PNG in that folder, and save reports false when writing fails.
    EXPECT_TRUE(mDialog->grab().save(QDir(folder).filePath(QStringLiteral("magic-item-dialog.png"))));
    mDialog->hide();
}

} // namespace

} // namespace magic_item_dialog_test
