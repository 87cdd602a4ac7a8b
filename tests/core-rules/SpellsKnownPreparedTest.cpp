// Known and prepared spells and power points on the bundled rules: buying, preparing and
// removing spells keeps the caster's counters and the purse, the complete list holds what
// the character prepared and knows, and psionic characters get their power points.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSpell.h"
#include "core/documents/DFileObject.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QStringList>

namespace spells_known_prepared_test {

namespace {

using bundled::BundledRulesTest;

class SpellsKnownPrepared : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        mRevisedPsionics = DDatabase::bUsingRevisedPsionics;
    }
    void TearDown() override
    {
        DDatabase::bUsingRevisedPsionics = mRevisedPsionics;
        BundledRulesTest::TearDown();
    }

    static DCharacter* NewHuman(const QUuid& classGuid, int level)
    {
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
        for (int next = 1; next <= level; ++next) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character, next == 1);
        }
        return character;
    }

    // A new known spell; the character keeps its own reference once it is added.
    static FCRef<DChosenSpell> Spell(const char* name, const QUuid& classGuid, int level, int purchase)
    {
        FCRef<DChosenSpell> spell(new DChosenSpell(GuidOf("[info Spell]", name), classGuid));
        spell->SetSpellLevel(level);
        spell->SetPurchaseType(purchase);
        return spell;
    }

    static int Count(FCPointerSet<DChosenSpell>& set) { return set.GetSize(); }

    bool mRevisedPsionics = false;
};

TEST_F(SpellsKnownPrepared, GoldCostOfASpellByGameStyle)
{
    const struct
    {
        int style;
        int level;
        int gold;
    } cases[] = {{0, 0, 0}, {0, 1, 200}, {0, 3, 600}, {1, 0, 100}, {1, 1, 100}, {1, 3, 300}, {2, 9, 1800}};
    for (const auto& c : cases) {
        DDatabase::gameStyle = c.style;
        EXPECT_EQ(DHandBook::ComputeBuySpellGoldCost(c.level), c.gold) << "style " << c.style << " level " << c.level;
    }
}

TEST_F(SpellsKnownPrepared, BuyingAndRemovingKnownSpellsRestoresSlotsAndGold)
{
    const QUuid wizardGuid = GuidOf("[info Class]", "Wizard");
    FCRef<DCharacter> wizard(NewHuman(wizardGuid, 3));
    DCharacterClass* caster = wizard->GetClassPointer(wizardGuid);
    ASSERT_NE(caster, nullptr);
    wizard->GetCurrency().SetAmount(kCoinGold, 1000);
    const int known1 = caster->GetSpellsKnown(1);
    const int known2 = caster->GetSpellsKnown(2);

    FCRef<DChosenSpell> missile = Spell("Magic Missile", wizardGuid, 1, 1);
    FCRef<DChosenSpell> sleep = Spell("Sleep", wizardGuid, 1, 2);
    FCRef<DChosenSpell> shield = Spell("Shield", wizardGuid, 1, DChosenSpell::kPurchaseFunds);
    FCRef<DChosenSpell> mount = Spell("Mount", wizardGuid, 1, DChosenSpell::kPurchaseFree);
    wizard->ClearChangeFlags();
    for (DChosenSpell* spell : {missile.get(), sleep.get(), shield.get(), mount.get()})
        DHandBook::AddSpellKnown(wizard.get(), spell);
    EXPECT_TRUE(wizard->HasChangeFlag(DCharacter::kChangeKnownSpells));
    EXPECT_EQ(Count(wizard->GetKnownSpellSet()), 4);
    EXPECT_EQ(caster->GetSpellsKnown(1), known1 + 1);
    // A spell learned at purchase type 2 uses a slot of level 2 whatever its own level.
    EXPECT_EQ(caster->GetSpellsKnown(2), known2 + 1);
    EXPECT_EQ(wizard->GetCurrency().GetAmount(kCoinGold), 800);

    // The same spell again is neither added nor paid.
    FCRef<DChosenSpell> again = Spell("Shield", wizardGuid, 1, DChosenSpell::kPurchaseFunds);
    DHandBook::AddSpellKnown(wizard.get(), again.get());
    EXPECT_EQ(Count(wizard->GetKnownSpellSet()), 4);
    EXPECT_EQ(wizard->GetCurrency().GetAmount(kCoinGold), 800);
    // Removing a spell the character does not hold gives nothing back.
    DHandBook::RemoveSpellKnown(wizard.get(), Spell("Sleep", wizardGuid, 2, 2).get());
    EXPECT_EQ(caster->GetSpellsKnown(2), known2 + 1);

    for (DChosenSpell* spell : {missile.get(), sleep.get(), shield.get(), mount.get()})
        DHandBook::RemoveSpellKnown(wizard.get(), spell);
    EXPECT_EQ(Count(wizard->GetKnownSpellSet()), 0);
    EXPECT_EQ(caster->GetSpellsKnown(1), known1);
    EXPECT_EQ(caster->GetSpellsKnown(2), known2);
    EXPECT_EQ(wizard->GetCurrency().GetAmount(kCoinGold), 1000);

    // All at once.
    for (DChosenSpell* spell : {missile.get(), sleep.get(), shield.get()})
        DHandBook::AddSpellKnown(wizard.get(), spell);
    DHandBook::RemoveAllSpellsKnown(wizard.get());
    EXPECT_EQ(Count(wizard->GetKnownSpellSet()), 0);
    EXPECT_EQ(caster->GetSpellsKnown(1), known1);
    EXPECT_EQ(caster->GetSpellsKnown(2), known2);
    EXPECT_EQ(wizard->GetCurrency().GetAmount(kCoinGold), 1000);
}

TEST_F(SpellsKnownPrepared, PreparingAndRemovingSpellsRestoresTheSlots)
{
    const QUuid wizardGuid = GuidOf("[info Class]", "Wizard");
    FCRef<DCharacter> wizard(NewHuman(wizardGuid, 3));
    DCharacterClass* caster = wizard->GetClassPointer(wizardGuid);
    ASSERT_NE(caster, nullptr);
    ASSERT_TRUE(caster->HasCasterFlag(DSpellCaster::kCasterPrepares));
    const QUuid missile = GuidOf("[info Spell]", "Magic Missile");
    const FCArray<QUuid> none;
    FCArray<QUuid> extended;
    extended.Add(GuidOf("[info Feat]", "Extend Spell"));

    wizard->ClearChangeFlags();
    DChosenSpell* first = DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    DChosenSpell* second = DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetPreparedCount(), 2);
    EXPECT_TRUE(wizard->HasChangeFlag(DCharacter::kChangePreparedSpells));
    // Raised by a metamagic feat it is another prepared spell, in a slot of level 2.
    DChosenSpell* raised = DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 2, 0, extended);
    EXPECT_NE(raised, first);
    // A school spell takes an extra class slot.
    DChosenSpell* school = DHandBook::AddSpellPrepared(wizard.get(), GuidOf("[info Spell]", "Shield"), wizardGuid, 1, 1,
                                                       DChosenSpell::kFlagSpecialist, none);
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 3);
    EXPECT_EQ(caster->GetSpellsPrepared(1), 2);
    EXPECT_EQ(caster->GetSpellsPrepared(2), 1);
    EXPECT_EQ(caster->GetExtraClassSpellsPrepared(1), 1);

    // One copy back, as the prepared page does it.
    first->AdjustPreparedCount(-1);
    DHandBook::RemoveSpellCostPrepared(wizard.get(), first, -1);
    EXPECT_EQ(caster->GetSpellsPrepared(1), 1);
    DHandBook::RemoveSpellPrepared(wizard.get(), school);
    EXPECT_EQ(caster->GetExtraClassSpellsPrepared(1), 0);
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 2);

    // Forgetting a known spell unprepares every copy of it.
    FCRef<DChosenSpell> known(new DChosenSpell(missile, wizardGuid));
    known->SetSpellLevel(1);
    known->SetPurchaseType(DChosenSpell::kPurchaseFree);
    DHandBook::AddSpellKnown(wizard.get(), known.get());
    DHandBook::RemoveSpellKnown(wizard.get(), known.get());
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 0);
    EXPECT_EQ(caster->GetSpellsPrepared(1), 0);
    EXPECT_EQ(caster->GetSpellsPrepared(2), 0);

    DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, DChosenSpell::kFlagSpecialist, none);
    DHandBook::RemoveAllSpellsPrepared(wizard.get());
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 0);
    EXPECT_EQ(caster->GetSpellsPrepared(1), 0);
    EXPECT_EQ(caster->GetExtraClassSpellsPrepared(1), 0);
}

TEST_F(SpellsKnownPrepared, TheCompleteListHoldsTheClassListAndWhatIsPreparedAndKnown)
{
    const QUuid clericGuid = GuidOf("[info Class]", "Cleric");
    FCRef<DCharacter> cleric(NewHuman(clericGuid, 1));
    // Wisdom 11 casts 1st-level spells.
    DHandBook::SetCharacterAbilityStatBase(
        cleric.get(), kAbilityWisdom, cleric->GetAbilityStatBase(kAbilityWisdom) + 11 - cleric->GetAbilityStat(kAbilityWisdom),
        true);
    const QUuid bless = GuidOf("[info Spell]", "Bless");
    const QUuid missile = GuidOf("[info Spell]", "Magic Missile");
    const FCArray<QUuid> none;
    // Not a cleric spell: only the prepared spells bring it into the result.
    DHandBook::AddSpellPrepared(cleric.get(), missile, clericGuid, 1, 1, 0, none);
    FCPointerSet<FCObject> all;
    FCPointerSet<FCObject> result;
    DHandBook::BuildCompleteSpellList(cleric.get(), all, result, kSpellCasterNone);
    bool hasBless = false;
    FCPointerSet<FCObject>::Cursor cursor;
    all.InitializeIterator(cursor);
    FCObject* element = nullptr;
    while (all.NextObject(element, cursor)) {
        const auto* spell = dynamic_cast<DChosenSpell*>(element);
        ASSERT_NE(spell, nullptr);
        // Nothing above the first level a first-level cleric casts.
        EXPECT_LE(spell->GetSpellLevel(), 1);
        hasBless = hasBless || spell->GetSpellGuid() == bless;
        EXPECT_NE(spell->GetSpellGuid(), missile);
    }
    EXPECT_TRUE(hasBless);
    EXPECT_GT(all.GetSize(), 10);
    EXPECT_EQ(result.GetSize(), all.GetSize() + 1);
    EXPECT_FALSE(DHandBook::IsPsionicCaster(cleric.get()));
}

TEST_F(SpellsKnownPrepared, PowerPointsOfAWilder)
{
    const QUuid wilderGuid = GuidOf("[info Class]", "Wilder");
    FCRef<DCharacter> wilder(NewHuman(wilderGuid, 2));
    EXPECT_TRUE(DHandBook::IsPsionicCaster(wilder.get()));
    QStringList lines;
    EXPECT_EQ(DHandBook::GetBasePowerPoints(wilder.get(), &lines), 6);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Wilder|6")});

    DDatabase::bUsingRevisedPsionics = false;
    const struct
    {
        int charisma;
        int points;
    } cases[] = {{13, 1}, {11, 0}, {21, 3}};
    for (const auto& c : cases) {
        wilder->SetAbilityStatBase(kAbilityCharisma, c.charisma);
        EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), nullptr), c.points) << "Charisma " << c.charisma;
    }
    DDatabase::bUsingRevisedPsionics = true;
    wilder->SetAbilityStatBase(kAbilityCharisma, 15);
    lines.clear();
    EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), &lines), 2);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Wilder|2")});
    wilder->SetAbilityStatBase(kAbilityCharisma, 7);
    EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), nullptr), -2);

    // Inner Strength three times: 6 points.
    wilder->SetAbilityStatBase(kAbilityCharisma, 10);
    FCRef<DChosenFeat> inner(new DChosenFeat(kFeatInnerStrength, QUuid(), QUuid(), QUuid()));
    inner->SetCount(3);
    wilder->AddFeat(inner.get());
    lines.clear();
    EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), &lines), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("Feat|6"));
}

} // namespace

} // namespace spells_known_prepared_test
