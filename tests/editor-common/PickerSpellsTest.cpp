// The spell and spell-caster pickers of a creature's spell-like abilities, on the bundled rules.

#include "tests/editor-common/BundledItems.h"
#include "tests/common/ClickRow.h"

#include "System/UIListItems.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerSpells.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/records/DSpell.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace picker_spells_test {

namespace {

class PickerSpellsTest : public BundledItemsTest
{
protected:
    // Picks the combo box's entry with the mouse, on the picker shown.
    static bool Choose(PickerSpells& picker, QComboBox* combo, const QString& text)
    {
        if (!picker.isVisible()) {
            picker.show();
            if (!QTest::qWaitForWindowExposed(&picker))
                return false;
        }
        return ClickComboEntry(combo, text);
    }
    static bool Unusable(QTreeWidgetItem* item)
    {
        // False for a missing row or for a row that is not a UIListViewItem. A spell that is
        // absent therefore reads as not greyed.
        auto* row = dynamic_cast<UIListViewItem*>(item);
        return row != nullptr && (row->GetItemState() & UIItemBase::StateUnusable) != 0;
    }
    // False when the spell is not listed or Add stays disabled after it is picked. The tests use
    // that false to show that a spell cannot be added.
    static bool Add(PickerSpells& picker, const QString& spell)
    {
        QTreeWidgetItem* row = Row(picker.mFromList, spell);
        if (row == nullptr)
            return false;
        Pick(picker.mFromList, row);
        if (!picker.mAddButton->isEnabled())
            return false;
        picker.mAddButton->click();
        return true;
    }
};

TEST_F(PickerSpellsTest, AllIgnoringClassListsEverySpellAtLevelZeroAndAddedSpellsTakeTheShownClass)
{
    PickerSpells picker(nullptr, "PickerSpells", true, DialogFlags::kCloseButtonOnly, 3, 1);
    FCPointerArray<DSpell> none(kFCCounting);
    // Starts from an empty array, so nothing is greyed and the list to the right is empty.
    picker.Setup(none);
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Pick Spells"));
    ASSERT_GT(picker.mCombo1->count(), 1);
    EXPECT_EQ(picker.mCombo1->itemText(0), QStringLiteral("All (Ignore Class)"));
    EXPECT_EQ(picker.mCombo1->itemText(1), QStringLiteral("Level 0"));
    EXPECT_EQ(picker.mCombo1->currentIndex(), 0);
    ASSERT_GT(picker.mFromList->topLevelItemCount(), 100);
    for (int i = 0; i < picker.mFromList->topLevelItemCount(); ++i)
        ASSERT_EQ(dynamic_cast<SpellItem*>(picker.mFromList->topLevelItem(i))->GetSpellLevel(), 0);
    // Add waits for a selection and Clear for a listed spell. OK is on even with no spells.
    EXPECT_FALSE(picker.mAddButton->isEnabled());
    EXPECT_FALSE(picker.mClearButton->isEnabled());
    EXPECT_TRUE(picker.mOkButton->isEnabled());

    // Times per day 0 is "At Will" in the box and the list.
    EXPECT_EQ(picker.mSpinBox2->value(), 0);
    EXPECT_EQ(picker.mSpinBox2->text(), QStringLiteral("At Will"));
    ASSERT_TRUE(Choose(picker, picker.mCombo2, QStringLiteral("Sorcerer")));
    // This spin box sets the caster level, 7, that the added spell takes.
    picker.mSpinBox1->setValue(7);
    ASSERT_TRUE(Add(picker, QStringLiteral("Fireball")));
    ASSERT_EQ(picker.GetSpellArray().GetSize(), 1);
    DSpell* spell = picker.GetSpellArray().GetAt(0);
    EXPECT_EQ(spell->GetCasterClassGuid(), GuidOf("[info Class]", QStringLiteral("Sorcerer")));
    // The shown level was "All", so the added spell takes level 0 and not its class level.
    EXPECT_EQ(spell->GetSpellLevel(), 0);
    EXPECT_EQ(spell->GetCasterLevel(), 7);
    EXPECT_EQ(spell->GetTimesPerDay(), 0);
    ASSERT_EQ(picker.mToList->topLevelItemCount(), 1);
    // The name shows the caster level in brackets, and the next column shows the times per day.
    EXPECT_EQ(picker.mToList->topLevelItem(0)->text(0), QStringLiteral("Fireball (7)"));
    EXPECT_EQ(picker.mToList->topLevelItem(0)->text(1), QStringLiteral("At Will"));
    picker.mSpinBox2->setValue(3);
    ASSERT_TRUE(Add(picker, QStringLiteral("Light")));
    EXPECT_EQ(picker.mToList->topLevelItem(1)->text(1), QStringLiteral("3"));
}

TEST_F(PickerSpellsTest, AListedSpellCannotBeAddedAgainUnderAnyLevelOrClassUntilRemoved)
{
    PickerSpells picker(nullptr, "PickerSpells", true, DialogFlags::kCloseButtonOnly, 3, 1);
    FCPointerArray<DSpell> none(kFCCounting);
    picker.Setup(none);
    ASSERT_TRUE(Choose(picker, picker.mCombo1, QStringLiteral("Level 1")));
    // The list follows the level chosen: first-level spells only.
    ASSERT_GT(picker.mFromList->topLevelItemCount(), 0);
    for (int i = 0; i < picker.mFromList->topLevelItemCount(); ++i)
        ASSERT_EQ(dynamic_cast<SpellItem*>(picker.mFromList->topLevelItem(i))->GetSpellLevel(), 1) << i;
    ASSERT_TRUE(Choose(picker, picker.mCombo2, QStringLiteral("Wizard")));
    ASSERT_TRUE(Add(picker, QStringLiteral("Magic Missile")));
    EXPECT_EQ(picker.GetSpellArray().GetAt(0)->GetSpellLevel(), 1);
    // A spell already listed is greyed and Add refuses it.
    EXPECT_TRUE(Unusable(Row(picker.mFromList, QStringLiteral("Magic Missile"))));
    EXPECT_FALSE(Add(picker, QStringLiteral("Magic Missile")));
    // Under another class and under "All" the row stays taken.
    ASSERT_TRUE(Choose(picker, picker.mCombo2, QStringLiteral("Sorcerer")));
    // The greying follows the spell, not the level or class shown: the row stays taken after the
    // class and the level change.
    EXPECT_TRUE(Unusable(Row(picker.mFromList, QStringLiteral("Magic Missile"))));
    ASSERT_TRUE(Choose(picker, picker.mCombo1, QStringLiteral("All (Ignore Class)")));
    EXPECT_FALSE(Add(picker, QStringLiteral("Magic Missile")));
    EXPECT_EQ(picker.GetSpellArray().GetSize(), 1);
    // Removing it frees the row.
    Pick(picker.mToList, picker.mToList->topLevelItem(0));
    ASSERT_TRUE(picker.mRemoveButton->isEnabled());
    // Removing the spell frees its row again, and Clear frees every row it empties.
    picker.mRemoveButton->click();
    EXPECT_EQ(picker.GetSpellArray().GetSize(), 0);
    EXPECT_FALSE(Unusable(Row(picker.mFromList, QStringLiteral("Magic Missile"))));
    ASSERT_TRUE(Add(picker, QStringLiteral("Magic Missile")));
    ASSERT_TRUE(Add(picker, QStringLiteral("Shield")));
    picker.mClearButton->click();
    EXPECT_EQ(picker.GetSpellArray().GetSize(), 0);
    EXPECT_EQ(picker.mToList->topLevelItemCount(), 0);
    EXPECT_FALSE(Unusable(Row(picker.mFromList, QStringLiteral("Shield"))));
}

TEST_F(PickerSpellsTest, LowestCasterLevelZeroShowsHitDiceAndTheListADash)
{
    PickerSpells picker(nullptr, "PickerSpells", true, DialogFlags::kCloseButtonOnly, 9, 0);
    FCPointerArray<DSpell> none(kFCCounting);
    picker.Setup(none);
    // With a lowest caster level of 0, the spin box can reach 0, and it shows that value as "Hit
    // Dice".
    EXPECT_EQ(picker.mSpinBox1->minimum(), 0);
    EXPECT_EQ(picker.mSpinBox1->value(), 0);
    EXPECT_EQ(picker.mSpinBox1->text(), QStringLiteral("Hit Dice"));
    EXPECT_EQ(picker.mSpinBox1->maximum(), DDatabase::GetMaxCharacterLevel());
    ASSERT_TRUE(Add(picker, QStringLiteral("Darkness")));
    // Caster level 0 shows as a dash beside the name.
    EXPECT_EQ(picker.mToList->topLevelItem(0)->text(0), QStringLiteral("Darkness (-)"));
}

TEST_F(PickerSpellsTest, TheCallersSpellsAreListedInOrderAndCancelChangesNothing)
{
    FCPointerArray<DSpell> spells(kFCCounting);
    for (const char* name : {"Light", "Darkness"}) {
        FCRef<DSpell> spell(new DSpell(GuidOf("[info Spell]", QString::fromLatin1(name)), 0));
        spell->SetCasterLevel(3);
        spell->SetTimesPerDay(1);
        spells.Add(spell.get());
    }
    DSpell* first = spells.GetAt(0);
    {
        PickerSpells picker(nullptr, "PickerSpells", true, DialogFlags::kCloseButtonOnly, 3, 1);
        // The spells are listed in the caller's order, and the picker's array starts with the
        // caller's own objects, not copies.
        picker.Setup(spells);
        EXPECT_EQ(Texts(picker.mToList), (QStringList{QStringLiteral("Light (3)"), QStringLiteral("Darkness (3)")}));
        EXPECT_EQ(picker.GetSpellArray().GetAt(0), first);
        EXPECT_TRUE(Unusable(Row(picker.mFromList, QStringLiteral("Light"))));
        picker.mClearButton->click();
        ASSERT_TRUE(Add(picker, QStringLiteral("Fireball")));
        // Cancel after Clear and Add leaves the dialog rejected. The checks after the scope show
        // that the caller's array and its spells are unchanged.
        picker.mCancelButton->click();
        EXPECT_EQ(picker.result(), int(QDialog::Rejected));
    }
    ASSERT_EQ(spells.GetSize(), 2);
    EXPECT_EQ(spells.GetAt(0), first);
    EXPECT_EQ(first->GetCasterLevel(), 3);
    EXPECT_EQ(first->GetSpellDescription(false), QStringLiteral("Light"));
}

TEST_F(PickerSpellsTest, TheCasterPickerLeavesOutTheClassesTheRaceCastsAs)
{
    PickerSpellCaster all(nullptr, "PickerSpellCaster", true, DialogFlags::kCloseButtonOnly, 3);
    all.Setup();
    EXPECT_EQ(all.windowTitle(), QStringLiteral("Pick Spell Caster"));
    // The number of classes with no race to leave out. The later picks are measured against it.
    const int classes = all.mCombo1->count();
    ASSERT_GT(classes, 2);
    EXPECT_EQ(all.mSpinBox1->minimum(), 1);
    EXPECT_EQ(all.mSpinBox1->value(), 1);

    FCRef<DRace> race(new DRace);
    const QUuid sorcerer = GuidOf("[info Class]", QStringLiteral("Sorcerer"));
    FCRef<DSpecialAttackSpellCaster> attack(new DSpecialAttackSpellCaster);
    attack->SetCasterClassGuid(sorcerer);
    race->GetSpecialAttackArray().Add(attack.get());
    {
        PickerSpellCaster picker(nullptr, "PickerSpellCaster", true, DialogFlags::kCloseButtonOnly, 3);
        // A class the race already casts as is dropped from the box. Sorcerer goes, so the count
        // is one less, and the first remaining class is chosen.
        picker.SetupForSpellCasterAttack(race.get());
        EXPECT_EQ(picker.mCombo1->count(), classes - 1);
        EXPECT_EQ(picker.mCombo1->findText(QStringLiteral("Sorcerer")), -1);
        EXPECT_EQ(picker.mCombo1->currentIndex(), 0);
        EXPECT_TRUE(picker.mOkButton->isEnabled());
        picker.mSpinBox1->setValue(6);
        EXPECT_EQ(picker.GetCasterLevel(), 6);
        EXPECT_FALSE(picker.GetCasterClassGuid().isNull());
    }
    // A race that casts as every class: nothing to choose, OK off.
    for (int i = 0; i < classes; ++i) {
        // Builds an attack for each class in the unfiltered box except the sorcerer, who already
        // has one.
        const QUuid guid = Util::GetRowGuid(Util::ListBox(all.mCombo1)->item(i));
        if (guid == sorcerer)
            continue;
        FCRef<DSpecialAttackSpellCaster> more(new DSpecialAttackSpellCaster);
        more->SetCasterClassGuid(guid);
        race->GetSpecialAttackArray().Add(more.get());
    }
    {
        PickerSpellCaster picker(nullptr, "PickerSpellCaster", true, DialogFlags::kCloseButtonOnly, 3);
        picker.SetupForSpellCasterAttack(race.get());
        // With every class taken, the box is empty, OK is off and no class guid is returned.
        EXPECT_EQ(picker.mCombo1->count(), 0);
        EXPECT_FALSE(picker.mOkButton->isEnabled());
        EXPECT_TRUE(picker.GetCasterClassGuid().isNull());
    }
}

} // namespace

} // namespace picker_spells_test
