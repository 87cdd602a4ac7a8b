// Size changes and attack bonuses on the bundled rules: a monster grown or shrunk across size
// boundaries, the racial natural armour, the monk's movement bonus, the hand and feat parts of a
// two-weapon pair and a secondary natural attack, and a single weapon with no such part.
#include "tests/core-rules/BundledRules.h"

#include "tests/common/FactsTable.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DItemInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/documents/DOutput.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QTreeWidget>

namespace size_and_offense_test {

namespace {

using bundled::BundledRulesTest;

// Each test gets a new Medium character with every ability at 10, so ability modifiers are 0. The
// expected numbers then come from the size rows and the values the test sets.
class SizeAndOffense : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        // After a fatal failure in the base set-up, gtest skips the test body, so the character is
        // never needed.
        if (HasFatalFailure())
            return;
        mCharacter.reset(new DCharacter);
        mCharacter->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
        for (int ability = 0; ability < kAbilityCount; ++ability)
            mCharacter->SetAbilityStatBase(ability, 10);
    }

    // Adds a natural attack of count dice with the given die id under key. It returns what the
    // character holds under that key, which the tests read after size changes.
    DAttackInfo* AddNaturalAttack(int key, int count, int die)
    {
        FCRef<DAttackInfo> attack(new DAttackInfo);
        attack->SetDamageDieCount(count);
        attack->SetDamageDieId(die);
        mCharacter->AddAttack(attack.get(), key);
        return mCharacter->GetAttack(key);
    }

    void AddFeat(const QUuid& feat)
    {
        // A chosen feat with no sub-choices: all three extra guids are null.
        FCRef<DChosenFeat> chosen(new DChosenFeat(feat, QUuid(), QUuid(), QUuid()));
        mCharacter->AddFeat(chosen.get());
    }

    int Stat(DCharStatType stat) const { return mCharacter->GetCharacterStat(stat); }

    // Replaced in each SetUp, so no test sees another's character.
    FCRef<DCharacter> mCharacter;
};

TEST_F(SizeAndOffense, GrowingTwoSizesAddsBothRowsAndScalesAttacksOncePerStep)
{
    DAttackInfo* bite = AddNaturalAttack(1, 1, 6);
    // The unarmed strike is set up before the growth, so the growth rescales it with the bite.
    DHandBook::SetupUnarmedAttack(mCharacter.get());

    // Large and Huge: Strength +8 +8, Dexterity -2 -2, Constitution +4 +4, natural armour 2 + 3.
    DHandBook::AdvanceCharacter(mCharacter.get(), kSizeMedium, kSizeHuge, true);
    EXPECT_EQ(mCharacter->GetSizeInfo(), DDatabase::GetSizeInfo(kSizeHuge));
    EXPECT_EQ(mCharacter->GetAbilityStat(kAbilityStrength), 26);
    EXPECT_EQ(mCharacter->GetAbilityStat(kAbilityDexterity), 6);
    EXPECT_EQ(mCharacter->GetAbilityStat(kAbilityConstitution), 18);
    EXPECT_EQ(Stat(kStatNaturalArmor), 5);
    // 1d6, 1d8, 2d6.
    EXPECT_EQ(bite->GetDamageDieCount(), 2);
    // One die step per size step: the bite goes 1d6 to 1d8 to 2d6, not 1d6 straight to 2d6.
    EXPECT_EQ(bite->GetDamageDieId(), 6);
    DChosenItem* unarmed = nullptr;
    DChosenItem* masterwork = nullptr;
    // The out-parameters receive the plain item and any masterwork one. Only the plain one is
    // used.
    mCharacter->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &unarmed, &masterwork);
    ASSERT_NE(unarmed, nullptr);
    // The unarmed strike: 1d3, 1d4, 1d6, two sizes below the creature.
    const auto* strike = dynamic_cast<const DWeaponInfo*>(unarmed->GetItemInfo());
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->GetDamageValues().dieCount[0], 1);
    EXPECT_EQ(strike->GetDamageValues().dieId[0], 6);
    // The strike's record is Medium, two sizes below Huge, and gives 1d6.
    EXPECT_EQ(strike->GetSizeType(), kSizeMedium);

    // Shrinking takes the same sums back; the natural armour bonus goes with them.
    DHandBook::AdvanceCharacter(mCharacter.get(), kSizeHuge, kSizeMedium, true);
    // Every ability is back at 10, so the shrink takes back exactly what the growth added.
    for (int ability = 0; ability < kAbilityCount; ++ability)
        EXPECT_EQ(mCharacter->GetAbilityStat(ability), 10) << "ability " << ability;
    EXPECT_EQ(Stat(kStatNaturalArmor), 0);
    // The bonus array is empty, so the natural armour entry was removed, not left at 0.
    EXPECT_EQ(mCharacter->GetMagicBonusArray().GetSize(), 0);
}

TEST_F(SizeAndOffense, NaturalArmourNeverGoesBelowNothing)
{
    // A negative bonus on a character without one adds no entry at all.
    DHandBook::UpdateNaturalArmorBonus(mCharacter.get(), -3, true);
    EXPECT_EQ(mCharacter->GetMagicBonusArray().GetSize(), 0);
    DHandBook::UpdateNaturalArmorBonus(mCharacter.get(), 2, true);
    EXPECT_EQ(Stat(kStatNaturalArmor), 2);
    // Added to the racial value: 2 + 3.
    DHandBook::UpdateNaturalArmorBonus(mCharacter.get(), 3, true);
    EXPECT_EQ(Stat(kStatNaturalArmor), 5);
    // Replacing it: 4 alone.
    DHandBook::UpdateNaturalArmorBonus(mCharacter.get(), 4, false);
    EXPECT_EQ(Stat(kStatNaturalArmor), 4);
    // 4 - 6 would be -2. It stops at 0, and the entry is removed.
    DHandBook::UpdateNaturalArmorBonus(mCharacter.get(), -6, true);
    EXPECT_EQ(Stat(kStatNaturalArmor), 0);
    EXPECT_EQ(mCharacter->GetMagicBonusArray().GetSize(), 0);
}

TEST_F(SizeAndOffense, AMonkInArmourLosesHisFastMovementUntilHeTakesItOff)
{
    // The move bonus is set, not added: 10 and then 20 gives 20, not 30.
    DHandBook::UpdateClassMoveBonus(mCharacter.get(), kClassMonk, 10);
    EXPECT_EQ(DHandBook::GetMagicMoveBonus(mCharacter.get()), 10);
    DHandBook::UpdateClassMoveBonus(mCharacter.get(), kClassMonk, 20);
    EXPECT_EQ(DHandBook::GetMagicMoveBonus(mCharacter.get()), 20);

    FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemArmor, GuidOf("[info Armor]", "Leather")));
    DChosenItem* leather = DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), record.get(), 0, kSizeNone, true, true);
    DHandBook::EquipItem(mCharacter.get(), leather, false);
    // The status is recomputed after each equip change, and the readings depend on that order.
    DHandBook::UpdateClassMoveStatus(mCharacter.get(), kClassMonk);
    EXPECT_EQ(DHandBook::GetMagicMoveBonus(mCharacter.get()), 0);
    DHandBook::UnEquipItem(mCharacter.get(), leather, false);
    DHandBook::UpdateClassMoveStatus(mCharacter.get(), kClassMonk);
    // Off with the armour, the bonus returns as the last value set, 20, so the stored amount
    // outlives the loss.
    EXPECT_EQ(DHandBook::GetMagicMoveBonus(mCharacter.get()), 20);

    // Setting 0 removes the bonus entry.
    DHandBook::UpdateClassMoveBonus(mCharacter.get(), kClassMonk, 0);
    EXPECT_EQ(DHandBook::GetMagicMoveBonus(mCharacter.get()), 0);
    EXPECT_EQ(mCharacter->GetMagicBonusArray().GetSize(), 0);
}

TEST_F(SizeAndOffense, HandAndFeatPartsOfATwoWeaponPair)
{
    mCharacter->AddProfFlag(1 | 2);
    // Base attack 6, so each total below is 6 plus the hand part, and the feat part is 0.
    mCharacter->SetCharacterStat(kStatBaseAttack, 6);
    // Builds the weapon record, adds it to the character and returns the new item's id. The
    // offense entries refer to the item by that id.
    const auto give = [this](const char* name) {
        FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemWeapon, GuidOf("[info Weapons]", name)));
        return DHandBook::AddItemWithInfoToCharacter(mCharacter.get(), record.get(), 0, kSizeNone, true, true)->GetItemId();
    };
    const int longsword = give("Longsword");
    const int dagger = give("Dagger");
    const quint32 pair = DOffenseItem::kFlagSeveral | DOffenseItem::kFlagOneHand;
    DOffenseItem main(DOffenseItem::kOffenseWeapon, longsword, pair | DOffenseItem::kFlagMainHand);
    DOffenseItem lightPartnerMain(DOffenseItem::kOffenseWeapon, longsword,
                                  pair | DOffenseItem::kFlagMainHand | DOffenseItem::kFlagLightPartner);
    DOffenseItem off(DOffenseItem::kOffenseWeapon, dagger, pair);
    DOffenseItem lightOff(DOffenseItem::kOffenseWeapon, dagger, pair | DOffenseItem::kFlagLight);

    // A light off-hand weapon eases both hands by 2. Main -6 becomes -4 with a light partner, and
    // off -10 becomes -8 when light.
    const struct
    {
        DOffenseItem* entry;
        int handOrder;
    } hands[] = {{&main, -6}, {&lightPartnerMain, -4}, {&off, -10}, {&lightOff, -8}};
    DOffenseBonusValues values;
    for (const auto& h : hands) {
        const int total = DHandBook::GetOffenseBonus(mCharacter.get(), h.entry, values, false, nullptr);
        EXPECT_EQ(values.handOrder, h.handOrder);
        EXPECT_EQ(values.feat, 0);
        EXPECT_EQ(total, 6 + h.handOrder);
    }

    // Two-Weapon Fighting under game style 1: +2 for both hands and 4 more for the off hand.
    DDatabase::gameStyle = 1;
    // DDatabase::gameStyle is static, so style 1 set above also applies to the calls that follow.
    AddFeat(kFeatTwoWeaponFighting);
    DHandBook::GetOffenseBonus(mCharacter.get(), &lightPartnerMain, values, false, nullptr);
    EXPECT_EQ(values.feat, 2);
    DHandBook::GetOffenseBonus(mCharacter.get(), &lightOff, values, false, nullptr);
    // The off hand takes 2 + 4 = 6. The bonus string is then 6 - 8 + 6 = +4.
    EXPECT_EQ(values.feat, 6);
    EXPECT_EQ(QString(DHandBook::BuildOffenseBonusString(mCharacter.get(), &lightOff, nullptr)), QStringLiteral("+4"));
    // Only the off hand's first attack: 6 - 8 + 6.
    EXPECT_EQ(QString(DHandBook::BuildOffenseAttackString(mCharacter.get(), &lightOff)), QStringLiteral("+4"));
    // The main hand with a light partner: 6 - 4 + 2 = +4. The second attack, at base 1, gives 1 -
    // 4 + 2 = -1.
    EXPECT_EQ(QString(DHandBook::BuildOffenseAttackString(mCharacter.get(), &lightPartnerMain)), QStringLiteral("+4/-1"));

    // The breakdown names the parts that are not 0.
    int argc = 1;
    char name[] = "core-rules";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    // The tree widget needs an application object, so one is made only when none exists. It is
    // declared before the view, so it outlives the view.
    if (QApplication::instance() == nullptr)
        application = std::make_unique<QApplication>(argc, argv);
    QTreeWidget view;
    view.setColumnCount(2);
    // Given a view, the call also writes one row per part into it.
    DHandBook::GetOffenseBonus(mCharacter.get(), &lightOff, values, false, &view);
    QStringList rows;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        rows << view.topLevelItem(i)->text(0) + QLatin1Char('=') + view.topLevelItem(i)->text(1);
    EXPECT_EQ(rows, QStringList({"Base=6", "Hand/Order Mod=-8", "Feat. Mod=6"}));
}

// One weapon in the main hand, as the Equip page puts it in a group, fights without a hand or
// order penalty, light or not; a penalty comes only from a weapon the classes do not know (the
// facts' weapon_proficiencies), and everyone strikes unarmed. The bonus is the class's base
// attack (class_levels.csv) with Strength 10, in the breakdown and on the stat block.
TEST_F(SizeAndOffense, AWeaponWieldedAloneTakesNoHandPenalty)
{
    // The first-level base attack comes from the facts table, not from numbers written into this
    // test.
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    ASSERT_FALSE(levels.IsEmpty()) << "no database/facts/class_levels.csv";
    // Finds the class's level-1 row and strips the '+' sign. The -100 fallback for a missing class
    // makes the total check fail.
    const auto baseAttack = [&levels](const QString& className) {
        for (int row = 0; row < levels.RowCount(); ++row)
            if (levels.Cell(row, QStringLiteral("class")) == className && levels.Cell(row, QStringLiteral("level")) == "1")
                return levels.Cell(row, QStringLiteral("base_attack_bonus")).remove(QLatin1Char('+')).toInt();
        return -100;
    };
    const struct
    {
        const char* className;
        const char* race;
        const char* weapon; // nullptr: the unarmed strike every character has
        int proficiency; // 0, or -4 for a weapon the class does not know
    } cases[] = {
        {"Wizard", "Human", "Dagger", 0},     {"Cleric", "Human", "Dagger", 0},     {"Wizard", "Dwarf", nullptr, 0},
        {"Wizard", "Human", nullptr, 0},      {"Fighter", "Human", "Dagger", 0},    {"Wizard", "Human", "Club", 0},
        {"Wizard", "Human", "Longsword", -4}, {"Fighter", "Human", "Longsword", 0},
    };
    // A Wizard is level 1 with base attack 0, so the Longsword case expects 0 - 4 = -4.
    for (const auto& c : cases) {
        const QString label = QStringLiteral("%1 %2 with %3")
                                  .arg(QLatin1String(c.race), QLatin1String(c.className),
                                       QLatin1String(c.weapon != nullptr ? c.weapon : "no weapon"));
        FCRef<DCharacter> character(NewCharacterOfClass(c.className, 1, c.race));
        // Moves the base Strength by the gap between the current score and 10. Whatever racial
        // change applies, the final score is then 10 and gives no modifier.
        DHandBook::SetCharacterAbilityStatBase(
            character.get(), kAbilityStrength,
            character->GetAbilityStatBase(kAbilityStrength) + 10 - character->GetAbilityStat(kAbilityStrength), true);
        DChosenItem* item = nullptr;
        if (c.weapon != nullptr) {
            FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemWeapon, GuidOf("[info Weapons]", c.weapon)));
            ASSERT_NE(record, nullptr) << qPrintable(label);
            item = DHandBook::AddItemWithInfoToCharacter(character.get(), record.get(), 0, kSizeNone, true, true);
        } else {
            DChosenItem* masterwork = nullptr;
            character->GetItemWithTypeAndInfoId(kItemWeapon, kWeaponUnarmed, &item, &masterwork);
        }
        ASSERT_NE(item, nullptr) << qPrintable(label);
        // As the Equip page: one hand, light when the weapon is, into the first group.
        auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo());
        ASSERT_NE(weapon, nullptr) << qPrintable(label);
        quint32 flags = DOffenseItem::kFlagOneHand;
        if (DHandBook::IsWeaponLight(character.get(), weapon))
            flags |= DOffenseItem::kFlagLight;
        // Drops any groups the set-up made, so the new group's single entry is the only offense.
        character->RemoveAllOffenseGroups();
        DOffenseGroup* group = character->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, item->GetItemId(), flags, 0);
        DHandBook::EquipItem(character.get(), item, true);
        ASSERT_EQ(group->GetOffenseItemCount(), 1) << qPrintable(label);

        DOffenseBonusValues values;
        const int total = DHandBook::GetOffenseBonus(character.get(), group->GetOffenseItem(0), values, false, nullptr);
        const int expected = baseAttack(QLatin1String(c.className)) + c.proficiency;
        EXPECT_EQ(values.handOrder, 0) << qPrintable(label);
        // The proficiency penalty appears as the misc modifier, while the hand part stays 0.
        EXPECT_EQ(values.miscModifier, c.proficiency) << qPrintable(label);
        EXPECT_EQ(total, expected) << qPrintable(label);
        QString block;
        ASSERT_TRUE(DOutput::ExportToText(character.get(), block)) << qPrintable(label);
        // The stat block line has the form "; Atk <name> <signed total> melee (", for example "-4"
        // for the Wizard's Longsword.
        const QString atk = QStringLiteral("; Atk %1 %2 melee (")
                                .arg(QString(weapon->GetItemName()), QString(FCString::numberWithSign(expected)));
        EXPECT_TRUE(block.contains(atk)) << qPrintable(label) << ": " << qPrintable(atk) << " in " << qPrintable(block);
    }
}

TEST_F(SizeAndOffense, ASecondaryNaturalAttackWithMultiattack)
{
    mCharacter->SetCharacterStat(kStatBaseAttack, 4);
    AddNaturalAttack(1, 1, 6);
    AddNaturalAttack(2, 1, 4);
    // The primary attack is flagged kFlagPrimary. The secondary one is the same attack type
    // without that flag.
    DOffenseItem primary(DOffenseItem::kOffenseAttack, 1, DOffenseItem::kFlagPrimary | DOffenseItem::kFlagSeveral);
    DOffenseItem secondary(DOffenseItem::kOffenseAttack, 2, DOffenseItem::kFlagSeveral);
    DOffenseBonusValues values;
    EXPECT_EQ(DHandBook::GetOffenseBonus(mCharacter.get(), &primary, values, false, nullptr), 4);
    // Without Multiattack the secondary takes -5: 4 - 5 = -1.
    EXPECT_EQ(DHandBook::GetOffenseBonus(mCharacter.get(), &secondary, values, false, nullptr), -1);
    AddFeat(kFeatMultiAttack);
    // With the feat the hand part stays -5 and the feat adds 3: 4 - 5 + 3 = 2.
    EXPECT_EQ(DHandBook::GetOffenseBonus(mCharacter.get(), &secondary, values, false, nullptr), 2);
    EXPECT_EQ(values.handOrder, -5);
    EXPECT_EQ(values.feat, 3);
    EXPECT_EQ(QString(DHandBook::BuildOffenseAttackString(mCharacter.get(), &secondary)), QStringLiteral("+2"));
}

} // namespace

} // namespace size_and_offense_test
