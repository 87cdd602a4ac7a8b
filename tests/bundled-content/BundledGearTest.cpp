// A character's weapons on the bundled rules as the facts give them: the gear of his size that
// the Purchase page prices, weighs and sells him (weapons.csv, sizes.csv), the hands he wields it
// in, and Weapon Finesse, which takes no target and serves the weapons the facts mark for it.
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace bundled_gear_test {

namespace {

// The facts' dice ("1d6"; a plain number is that many one-sided dice, as the content has it).
DWeaponDamageValues Dice(const QString& text)
{
    DWeaponDamageValues values;
    const QRegularExpressionMatch dice = QRegularExpression(QStringLiteral("^(\\d+)d(\\d+)$")).match(text.trimmed());
    if (dice.hasMatch()) {
        values.dieCount[0] = dice.captured(1).toInt();
        values.dieId[0] = dice.captured(2).toInt();
    } else if (!text.trimmed().isEmpty()) {
        values.dieCount[0] = text.trimmed().toInt();
        values.dieId[0] = 1;
    }
    return values;
}

QString DiceText(const DWeaponDamageValues& values)
{
    return QStringLiteral("%1d%2").arg(values.dieCount[0]).arg(values.dieId[0]);
}

// The row of sizes.csv or weapons.csv of that name.
int RowNamed(const FactsTable& table, const QString& column, const QString& name)
{
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Cell(row, column) == name)
            return row;
    return -1;
}

// The hands the facts' wield column gives a weapon made for its wielder's size: a light weapon
// in one hand or two and light, a one-handed one in one or two, a two-handed one in two only,
// a double weapon (special "double") also as one.
std::optional<unsigned> UsesOfWield(const QString& wield, const QString& special)
{
    const unsigned twoEnds = special.split(QLatin1Char(';')).contains(QLatin1String("double")) ? 4u : 0u;
    if (wield == QLatin1String("light"))
        return 0x100u | 2u | 1u;
    if (wield == QLatin1String("one-handed"))
        return 2u | 1u | twoEnds;
    if (wield == QLatin1String("two-handed"))
        return 2u | twoEnds;
    return std::nullopt;
}

// An ability score's modifier.
int Modifier(int score) { return score >= 10 ? (score - 10) / 2 : -((11 - score) / 2); }

class BundledGear : public StagedWorldTest
{
protected:
    void SetUp() override
    {
        StagedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(mWeapons.IsEmpty()) << "weapons.csv";
        ASSERT_FALSE(mSizes.IsEmpty()) << "sizes.csv";
    }

    // A new first-level character of the bundled race and class, as New Character makes him.
    static FCRef<DCharacter> NewCharacter(const char* race, const char* className)
    {
        FCRef<DCharacter> character(new DCharacter);
        DHandBook::SetupCharacterWithRace(character.get(), DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore));
        const QUuid classGuid = Class(className);
        EXPECT_FALSE(classGuid.isNull()) << className;
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character.get(), true);
        return character;
    }

    static QUuid Class(const char* name)
    {
        std::unique_ptr<odbc::PreparedStatement> statement(
            DDatabase::GetConnection()->prepareStatement(QStringLiteral("SELECT Guid FROM [info Class] WHERE Name=?")));
        statement->setString(1, QLatin1String(name));
        odbc::ResultSet* row = statement->executeQuery();
        return row->next() ? row->getGUID(1) : QUuid();
    }

    // The bundled weapon record of that name.
    static DWeaponInfo* Weapon(const QString& name)
    {
        for (DWeaponInfo* weapon : DPurchaseCatalogue(nullptr).Weapons(false, false))
            if (QString(weapon->GetItemName()) == name)
                return weapon;
        return nullptr;
    }

    double SizeFactor(const char* size, const char* column) const
    {
        return mSizes.Cell(RowNamed(mSizes, QStringLiteral("size"), QLatin1String(size)), QLatin1String(column)).toDouble();
    }

    const FactsTable mWeapons{FactsFile(QStringLiteral("weapons.csv"))};
    const FactsTable mSizes{FactsFile(QStringLiteral("sizes.csv"))};
};

struct GearCase
{
    const char* race;
    DSizeType size;
    const char* sizeName;
    const char* damageColumn;
};

} // namespace

// What the Purchase page sells a character at his own size (the size its box shows him): a
// Small weapon costs what the Medium one costs times the Small cost factor, weighs the Medium
// weight times the Small weight factor and deals the facts' small damage; he holds a bow in two
// hands and a light weapon in one.
TEST_F(BundledGear, EachBuysTheWeaponsOfHisSize)
{
    const GearCase cases[] = {
        {"Halfling", kSizeSmall, "Small", "damage_small"},
        {"Gnome", kSizeSmall, "Small", "damage_small"},
        {"Human", kSizeMedium, "Medium", "damage_medium"},
    };
    const char* const weapons[] = {"Shortbow", "Longbow", "Shortbow, Composite", "Greatsword", "Greataxe",
                                   "Rapier",   "Dagger",  "Longsword",           "Sling",      "Crossbow, Light",
                                   "Whip",     "Halberd", "Quarterstaff"};
    for (const GearCase& c : cases) {
        const FCRef<DCharacter> character = NewCharacter(c.race, "Rogue");
        ASSERT_NE(character->GetSizeInfo(), nullptr) << c.race;
        ASSERT_EQ(character->GetSizeInfo()->GetSizeId(), c.size) << c.race;
        character->SetCurrencyAmount(kCoinGold, 1000);
        const double costFactor = SizeFactor(c.sizeName, "weapon_armor_cost_multiplier");
        const double weightFactor = SizeFactor(c.sizeName, "weapon_armor_weight_multiplier");
        DPurchaseCatalogue catalogue(character.get());
        DPurchaseCatalogue::Terms terms;
        terms.size = c.size;
        for (const char* name : weapons) {
            const QString what = QStringLiteral("%1: %2").arg(QLatin1String(c.race), QLatin1String(name));
            const int facts = RowNamed(mWeapons, QStringLiteral("name"), QLatin1String(name));
            ASSERT_GE(facts, 0) << qPrintable(what);
            DWeaponInfo* record = Weapon(QLatin1String(name));
            ASSERT_NE(record, nullptr) << qPrintable(what);
            const qint64 copper = qRound64(mWeapons.Cell(facts, QStringLiteral("cost_gp")).toDouble() * 100 * costFactor);
            const double weight = mWeapons.Cell(facts, QStringLiteral("weight_lb")).toDouble() * weightFactor;
            const QString damage = DiceText(Dice(mWeapons.Cell(facts, QLatin1String(c.damageColumn))));

            // The row the page shows.
            EXPECT_EQ(catalogue.Price(record, 0, terms).GetCopperCost(), copper) << qPrintable(what);
            EXPECT_NEAR(DPurchaseCatalogue::Weight(record, c.size), weight, 1e-4) << qPrintable(what);
            const DPurchaseCatalogue::Sized sized = DPurchaseCatalogue::AtSize(record, c.size);
            EXPECT_EQ(DiceText(sized.damage), damage) << qPrintable(what);
            EXPECT_EQ(sized.shown, c.size) << qPrintable(what);

            // What he gets for his money.
            const qint64 before = DPurchaseCatalogue::PurseCopper(character->GetCurrency());
            DChosenItem* bought = catalogue.Buy(record, 0, terms);
            ASSERT_NE(bought, nullptr) << qPrintable(what);
            EXPECT_EQ(before - DPurchaseCatalogue::PurseCopper(character->GetCurrency()), copper) << qPrintable(what);
            auto* held = dynamic_cast<DWeaponInfo*>(bought->GetBaseItemInfo());
            ASSERT_NE(held, nullptr) << qPrintable(what);
            EXPECT_EQ(DiceText(held->GetDamageValues()), damage) << qPrintable(what);
            EXPECT_NEAR(held->GetWeight(), weight, 1e-4) << qPrintable(what);
            const std::optional<unsigned> uses =
                UsesOfWield(mWeapons.Cell(facts, QStringLiteral("wield")), mWeapons.Cell(facts, QStringLiteral("special")));
            if (uses) {
                EXPECT_EQ(DHandBook::GetCharacterWeaponUses(character.get(), held, true) & 0x107u, *uses) << qPrintable(what);
            }
        }
    }
}

// Weapon Finesse asks for no weapon: taken once, it puts Dexterity on the attacks with every
// weapon the facts mark "finesse", and only with those, of the wielder's size.
TEST_F(BundledGear, WeaponFinesseServesTheFinesseWeaponsOfHisSize)
{
    const DFeatInfo* feat = Feat::getInfo(kFeatWeaponFinesse);
    ASSERT_NE(feat, nullptr);
    EXPECT_EQ(feat->GetFeatTargetType(), 0);
    EXPECT_EQ(feat->GetFeatStackType(), DFeatInfo::kStackOnce);

    for (const GearCase& c : {GearCase{"Halfling", kSizeSmall, "Small", ""}, GearCase{"Human", kSizeMedium, "Medium", ""}}) {
        const FCRef<DCharacter> character = NewCharacter(c.race, "Rogue");
        // Dexterity above Strength, as a finesse fighter has it.
        DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityStrength, 10, true);
        DHandBook::SetCharacterAbilityStatBase(character.get(), kAbilityDexterity, 16, true);
        ASSERT_GT(character->GetAbilityStat(kAbilityDexterity), character->GetAbilityStat(kAbilityStrength)) << c.race;
        DHandBook::AddFeat(character.get(), true,
                           FCRef<DChosenFeat>(new DChosenFeat(kFeatWeaponFinesse, QUuid(), QUuid(), QUuid())));
        DPurchaseCatalogue::Terms terms;
        terms.size = c.size;
        terms.free = true;
        int checked = 0;
        for (int row = 0; row < mWeapons.RowCount(); ++row) {
            const QString name = mWeapons.Cell(row, QStringLiteral("name"));
            DWeaponInfo* record = Weapon(name);
            // Those sold as weapons of their own and used in melee.
            if (record == nullptr ||
                !mWeapons.Cell(row, QStringLiteral("kind")).split(QLatin1Char(';')).contains(QLatin1String("melee")))
                continue;
            DChosenItem* bought = DPurchaseCatalogue(character.get()).Buy(record, 0, terms);
            ASSERT_NE(bought, nullptr) << qPrintable(name);
            const bool finesse =
                mWeapons.Cell(row, QStringLiteral("special")).split(QLatin1Char(';')).contains(QLatin1String("finesse"));
            DAttackValues values;
            DHandBook::GetAttackValues(character.get(), DOffenseItem::kOffenseWeapon, bought->GetItemId(), 0, values);
            EXPECT_EQ(values.ability, finesse ? kAbilityDexterity : kAbilityStrength) << c.race << ": " << qPrintable(name);
            const int score = character->GetAbilityStat(finesse ? kAbilityDexterity : kAbilityStrength);
            EXPECT_EQ(values.abilityModifier, Modifier(score)) << c.race << ": " << qPrintable(name);
            ++checked;
        }
        EXPECT_GT(checked, 40) << c.race;

        // A rapier made for a bigger wielder is no finesse weapon for him.
        if (c.size == kSizeSmall) {
            terms.size = kSizeMedium;
            DChosenItem* big = DPurchaseCatalogue(character.get()).Buy(Weapon(QStringLiteral("Rapier")), 0, terms);
            ASSERT_NE(big, nullptr);
            DAttackValues values;
            DHandBook::GetAttackValues(character.get(), DOffenseItem::kOffenseWeapon, big->GetItemId(), 0, values);
            EXPECT_EQ(values.ability, kAbilityStrength);
        }
    }
}

} // namespace bundled_gear_test
