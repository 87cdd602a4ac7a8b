// Known and prepared spells and power points on the bundled rules: buying, preparing and
// removing spells keeps the caster's counters and the purse, the complete list holds what
// the character prepared and knows, a day of prepared spells fills every slot with spells the
// class may prepare, and psionic characters get their power points.
#include "tests/core-rules/BundledRules.h"
#include "tests/common/FactsTable.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRecordNames.h"
#include "core/documents/DFileObject.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace spells_known_prepared_test {

namespace {

using bundled::BundledRulesTest;

// Fixture for these tests. It saves the global revised-psionics switch in SetUp and puts it back
// in TearDown, because the wilder test sets that switch both ways and the switch would otherwise
// carry into later tests.
class SpellsKnownPrepared : public BundledRulesTest
{
protected:
    void SetUp() override
    {
        BundledRulesTest::SetUp();
        // If the bundled rules failed to load, the saved value would be meaningless, so nothing
        // more is done.
        if (HasFatalFailure())
            return;
        mRevisedPsionics = DDatabase::bUsingRevisedPsionics;
    }
    void TearDown() override
    {
        // Restored before the base TearDown so the rules are still in place while the value is
        // written back.
        DDatabase::bUsingRevisedPsionics = mRevisedPsionics;
        BundledRulesTest::TearDown();
    }

    // Builds a human of the given class at the given level. Each pass records one more level of
    // the class in the history and then runs the character setup, which is told it is the first
    // setup only on the first pass. Callers wrap the returned pointer in FCRef at once.
    static DCharacter* NewHuman(const QUuid& classGuid, int level)
    {
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
        // A level of 0 or less adds no class at all, and GetClassPointer would then find nothing.
        for (int next = 1; next <= level; ++next) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character, next == 1);
        }
        return character;
    }

    // A new known spell; the character keeps its own reference once it is added.
    static FCRef<DChosenSpell> Spell(const char* name, const QUuid& classGuid, int level, int purchase)
    {
        // The spell is found by its record name in the spell table, so a name missing from the
        // bundled rules gives a spell with whatever GuidOf returns for it.
        FCRef<DChosenSpell> spell(new DChosenSpell(GuidOf("[info Spell]", name), classGuid));
        spell->SetSpellLevel(level);
        spell->SetPurchaseType(purchase);
        return spell;
    }

    // Takes the set by reference because the character's getters hand out the set itself.
    static int Count(FCPointerSet<DChosenSpell>& set) { return set.GetSize(); }

    // Value of DDatabase::bUsingRevisedPsionics before the test, written back in TearDown.
    bool mRevisedPsionics = false;
};

TEST_F(SpellsKnownPrepared, GoldCostOfASpellByGameStyle)
{
    // Expected gold per game style. Style 0 charges 200 a level, so level 0 costs 0 and level 3
    // costs 600. Style 1 charges 100 a level but still 100 for level 0. Style 2 charges 1800 at
    // level 9, also 200 a level.
    const struct
    {
        int style;
        int level;
        int gold;
    } cases[] = {{0, 0, 0}, {0, 1, 200}, {0, 3, 600}, {1, 0, 100}, {1, 1, 100}, {1, 3, 300}, {2, 9, 1800}};
    for (const auto& c : cases) {
        // The style is a global that ComputeBuySpellGoldCost reads; the loop sets it before each
        // case.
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
    // A known purse of 1000 gold lets the spell bought with funds show up as an exact drop.
    wizard->GetCurrency().SetAmount(kCoinGold, 1000);
    // The counters are read before any spell is added, so later checks compare against the class's
    // own starting values rather than fixed numbers.
    const int known1 = caster->GetSpellsKnown(1);
    const int known2 = caster->GetSpellsKnown(2);

    FCRef<DChosenSpell> missile = Spell("Magic Missile", wizardGuid, 1, 1);
    FCRef<DChosenSpell> sleep = Spell("Sleep", wizardGuid, 1, 2);
    FCRef<DChosenSpell> shield = Spell("Shield", wizardGuid, 1, DChosenSpell::kPurchaseFunds);
    FCRef<DChosenSpell> mount = Spell("Mount", wizardGuid, 1, DChosenSpell::kPurchaseFree);
    // Flags are cleared first so the check after the loop proves that AddSpellKnown itself raised
    // the known-spells flag.
    wizard->ClearChangeFlags();
    for (const FCRef<DChosenSpell>* spell : {&missile, &sleep, &shield, &mount})
        DHandBook::AddSpellKnown(wizard.get(), *spell);
    EXPECT_TRUE(wizard->HasChangeFlag(DCharacter::kChangeKnownSpells));
    EXPECT_EQ(Count(wizard->GetKnownSpellSet()), 4);
    // Of the four spells only the one bought at purchase type 1 adds to the level-1 counter. The
    // funds purchase and the free one leave the slots alone.
    EXPECT_EQ(caster->GetSpellsKnown(1), known1 + 1);
    // A spell learned at purchase type 2 uses a slot of level 2 whatever its own level.
    EXPECT_EQ(caster->GetSpellsKnown(2), known2 + 1);
    // Only Shield is paid for: a 1st-level spell costs 200, and 1000 - 200 = 800.
    EXPECT_EQ(wizard->GetCurrency().GetAmount(kCoinGold), 800);

    // The same spell again is neither added nor paid.
    FCRef<DChosenSpell> again = Spell("Shield", wizardGuid, 1, DChosenSpell::kPurchaseFunds);
    // Same spell, class and level as the Shield already known, so the set stays at four and no
    // second 200 gold is taken.
    DHandBook::AddSpellKnown(wizard.get(), again);
    EXPECT_EQ(Count(wizard->GetKnownSpellSet()), 4);
    EXPECT_EQ(wizard->GetCurrency().GetAmount(kCoinGold), 800);
    // Removing a spell the character does not hold gives nothing back.
    DHandBook::RemoveSpellKnown(wizard.get(), Spell("Sleep", wizardGuid, 2, 2).get());
    // The stray Sleep is at level 2 while the held one is at level 1 and is a different object, so
    // the level-2 slot it took stays taken.
    EXPECT_EQ(caster->GetSpellsKnown(2), known2 + 1);

    // Removing each held spell gives back its slot and refunds Shield's 200 gold, leaving the
    // counters and the purse as they were at the start.
    for (DChosenSpell* spell : {missile.get(), sleep.get(), shield.get(), mount.get()})
        DHandBook::RemoveSpellKnown(wizard.get(), spell);
    EXPECT_EQ(Count(wizard->GetKnownSpellSet()), 0);
    EXPECT_EQ(caster->GetSpellsKnown(1), known1);
    EXPECT_EQ(caster->GetSpellsKnown(2), known2);
    EXPECT_EQ(wizard->GetCurrency().GetAmount(kCoinGold), 1000);

    // All at once.
    for (const FCRef<DChosenSpell>* spell : {&missile, &sleep, &shield})
        DHandBook::AddSpellKnown(wizard.get(), *spell);
    // RemoveAllSpellsKnown must undo slots and gold for all three spells just as one-by-one
    // removal does.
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
    // The test only makes sense for a class that prepares; the assertion stops it early otherwise.
    ASSERT_TRUE(caster->HasCasterFlag(DSpellCaster::kCasterPrepares));
    const QUuid missile = GuidOf("[info Spell]", "Magic Missile");
    // An empty metamagic feat list. The extended list below holds one feat, which makes a prepared
    // spell distinct from the plain one.
    const FCArray<QUuid> none;
    FCArray<QUuid> extended;
    extended.Add(GuidOf("[info Feat]", "Extend Spell"));

    wizard->ClearChangeFlags();
    // Arguments after the class are, by their use here, the spell level, the prepared slot level,
    // the spell flags and the metamagic feats.
    DChosenSpell* first = DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    DChosenSpell* second = DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    ASSERT_NE(first, nullptr);
    // A second preparation with the same spell, level, flags and feats is merged into the same
    // object, and its prepared count goes from 1 to 2.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->GetPreparedCount(), 2);
    EXPECT_TRUE(wizard->HasChangeFlag(DCharacter::kChangePreparedSpells));
    // Raised by a metamagic feat it is another prepared spell, in a slot of level 2.
    DChosenSpell* raised = DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 2, 0, extended);
    // With the metamagic feat the spell is kept apart from the plain copies even though the spell
    // is the same.
    EXPECT_NE(raised, first);
    // A school spell takes an extra class slot.
    DChosenSpell* school = DHandBook::AddSpellPrepared(wizard.get(), GuidOf("[info Spell]", "Shield"), wizardGuid, 1, 1,
                                                       DChosenSpell::kFlagSpecialist, none);
    // Three objects: Magic Missile with count 2, the extended Magic Missile, and the specialist
    // Shield.
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 3);
    // The two plain copies fill two level-1 slots. The specialist Shield is counted in the extra
    // class slots, not here.
    EXPECT_EQ(caster->GetSpellsPrepared(1), 2);
    // The extended copy is charged to the level-2 counter, its prepared level.
    EXPECT_EQ(caster->GetSpellsPrepared(2), 1);
    EXPECT_EQ(caster->GetExtraClassSpellsPrepared(1), 1);

    // One copy back, as the prepared page does it.
    first->AdjustPreparedCount(-1);
    DHandBook::RemoveSpellCostPrepared(wizard.get(), first, -1);
    EXPECT_EQ(caster->GetSpellsPrepared(1), 1);
    // Removing the specialist spell outright frees its extra slot and drops the object from the
    // set.
    DHandBook::RemoveSpellPrepared(wizard.get(), school);
    EXPECT_EQ(caster->GetExtraClassSpellsPrepared(1), 0);
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 2);

    // Forgetting a known spell unprepares every copy of it.
    FCRef<DChosenSpell> known(new DChosenSpell(missile, wizardGuid));
    known->SetSpellLevel(1);
    known->SetPurchaseType(DChosenSpell::kPurchaseFree);
    // The known spell is free so it touches no slot or gold. Only its removal matters here.
    DHandBook::AddSpellKnown(wizard.get(), known);
    DHandBook::RemoveSpellKnown(wizard.get(), known.get());
    // Both prepared Magic Missile objects go, the plain one at level 1 and the extended one at
    // level 2, so both counters return to 0.
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 0);
    EXPECT_EQ(caster->GetSpellsPrepared(1), 0);
    EXPECT_EQ(caster->GetSpellsPrepared(2), 0);

    DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, 0, none);
    // The specialist copy is a third object charged to the extra slot, so RemoveAllSpellsPrepared
    // must clear the regular and the extra counters together.
    DHandBook::AddSpellPrepared(wizard.get(), missile, wizardGuid, 1, 1, DChosenSpell::kFlagSpecialist, none);
    DHandBook::RemoveAllSpellsPrepared(wizard.get());
    EXPECT_EQ(Count(wizard->GetPreparedSpellSet()), 0);
    EXPECT_EQ(caster->GetSpellsPrepared(1), 0);
    EXPECT_EQ(caster->GetExtraClassSpellsPrepared(1), 0);
}

TEST_F(SpellsKnownPrepared, TheCompleteListHoldsTheClassListAndWhatIsPreparedAndKnown)
{
    const QUuid clericGuid = GuidOf("[info Class]", "Cleric");
    // A 1st-level cleric, so his class list is checked only up to spell level 1.
    FCRef<DCharacter> cleric(NewHuman(clericGuid, 1));
    // Wisdom 11 casts 1st-level spells.
    DHandBook::SetCharacterAbilityStatBase(
        cleric.get(), kAbilityWisdom, cleric->GetAbilityStatBase(kAbilityWisdom) + 11 - cleric->GetAbilityStat(kAbilityWisdom),
        true);
    const QUuid bless = GuidOf("[info Spell]", "Bless");
    const QUuid missile = GuidOf("[info Spell]", "Magic Missile");
    // No metamagic feats for the preparation below.
    const FCArray<QUuid> none;
    // Not a cleric spell: only the prepared spells bring it into the result.
    DHandBook::AddSpellPrepared(cleric.get(), missile, clericGuid, 1, 1, 0, none);
    // BuildCompleteSpellList fills two sets. By the checks below, all holds the class list and
    // result holds the same plus what is prepared and known.
    FCPointerSet<FCObject> all;
    FCPointerSet<FCObject> result;
    DHandBook::BuildCompleteSpellList(cleric.get(), all, result, kSpellCasterNone);
    bool hasBless = false;
    FCPointerSet<FCObject>::Cursor cursor;
    all.InitializeIterator(cursor);
    FCObject* element = nullptr;
    // Every element must be a chosen spell; the ASSERT ends the test at the first element that is
    // not.
    while (all.NextObject(element, cursor)) {
        const auto* spell = dynamic_cast<DChosenSpell*>(element);
        ASSERT_NE(spell, nullptr);
        // Nothing above the first level a first-level cleric casts.
        EXPECT_LE(spell->GetSpellLevel(), 1);
        hasBless = hasBless || spell->GetSpellGuid() == bless;
        EXPECT_NE(spell->GetSpellGuid(), missile);
    }
    EXPECT_TRUE(hasBless);
    // A loose lower bound that shows the class list was really filled, not just the one prepared
    // spell.
    EXPECT_GT(all.GetSize(), 10);
    // Exactly one more in result: the prepared Magic Missile, which is not on the cleric list and
    // so is absent from all.
    EXPECT_EQ(result.GetSize(), all.GetSize() + 1);
    // A cleric has no power points, so the psionic test must say no.
    EXPECT_FALSE(DHandBook::IsPsionicCaster(cleric.get()));
}

// Alignment ids of [info Alignment], flags of lawful 1, chaotic 2, neutral 4, good 8, evil 16.
constexpr int kLawfulGood = 9;
// Neutral 4 plus good 8.
constexpr int kNeutralGood = 12;
constexpr int kNeutral = 4;
// Chaotic 2 plus evil 16.
constexpr int kChaoticEvil = 18;

// A day of prepared spells against the facts: the class table's slots with the bonus spells of
// the casting ability, the class and domain lists of each spell, the alignments it names.
class PreparedDay : public SpellsKnownPrepared
{
protected:
    // Reads spells.csv once per test. Each spell name maps to its "Class N" list entries and to an
    // alignment mask built from its descriptors.
    void SetUp() override
    {
        SpellsKnownPrepared::SetUp();
        if (HasFatalFailure())
            return;
        // A fatal failure here makes the test framework skip the test body, so the tests never run
        // against empty facts.
        ASSERT_FALSE(mLevels.IsEmpty() || mSpells.IsEmpty() || mDomains.IsEmpty()) << "facts missing";
        for (int row = 0; row < mSpells.RowCount(); ++row) {
            const QString name = mSpells.Cell(row, QStringLiteral("name"));
            // The levels cell is split on semicolons with blanks dropped and each entry trimmed.
            // The tests look entries up in the form "Cleric 3" or "Wizard 1".
            for (const QString& list : mSpells.Cell(row, QStringLiteral("levels")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                mLists[name].insert(list.trimmed());
            int alignment = 0;
            // Descriptors other than the four alignments map to 0 through the QHash default, so
            // they add no bit. For example Chaotic and Evil give 2 | 16 = 18. Neutral has no
            // descriptor here, so no spell is ever barred as neutral.
            for (const QString& descriptor : mSpells.Cell(row, QStringLiteral("descriptors")).split(QLatin1Char(';')))
                alignment |= QHash<QString, int>{{"Lawful", 1}, {"Chaotic", 2}, {"Good", 8}, {"Evil", 16}}.value(descriptor);
            mAlignment.insert(name, alignment);
        }
    }

    // The slots of a level of the class table (class_levels.csv) with the bonus spells of the
    // ability score: 1 + (modifier - level) / 4 from the 1st level on; none below 10 + level.
    int Slots(const QString& className, int classLevel, int score, int spellLevel) const
    {
        // Finds the row for the class and class level. With score 15 the modifier is 15 / 2 - 5 =
        // 2: spell level 1 gets 1 + (2 - 1) / 4 = 1 bonus, level 2 gets 1 + 0 = 1, and level 3
        // gets none because 2 < 3.
        for (int row = 0; row < mLevels.RowCount(); ++row) {
            if (mLevels.Cell(row, QStringLiteral("class")) != className ||
                mLevels.Cell(row, QStringLiteral("level")).toInt() != classLevel)
                continue;
            const QString perDay = mLevels.Cell(row, QStringLiteral("spells_per_day_%1").arg(spellLevel)).trimmed();
            const int modifier = score / 2 - 5;
            // An empty cell means the class has no slots of that spell level. A score below 10 +
            // level, such as 11 for level 2, gives no slots even where the table lists some.
            if (perDay.isEmpty() || score < 10 + spellLevel)
                return 0;
            // Level 0 never gets a bonus. With score 11 at level 1 the modifier is 0, so only the
            // table's own number remains.
            return perDay.toInt() + (spellLevel >= 1 && modifier >= spellLevel ? 1 + (modifier - spellLevel) / 4 : 0);
        }
        // No row for the class and level; callers assert against this.
        return -1;
    }

    // The domain of domains.csv whose spell of the level that is; empty for none.
    QString DomainOf(const QString& spell, int spellLevel, const QStringList& domains) const
    {
        // Returns the first of the given domains whose spell column of that level names the spell,
        // so a spell shared by two of them reports the one listed first in the file.
        for (int row = 0; row < mDomains.RowCount(); ++row)
            if (domains.contains(mDomains.Cell(row, QStringLiteral("domain"))) &&
                mDomains.Cell(row, QStringLiteral("spell_%1").arg(spellLevel)) == spell)
                return mDomains.Cell(row, QStringLiteral("domain"));
        return QString();
    }

    // One prepared object as the tests see it.
    struct Prepared
    {
        QString name;
        int level = 0;
        int count = 0;
        // True when HasSpellFlag matches the domain and specialist flags together. The tests read
        // it as the cleric's domain slot or the wizard's school slot.
        bool extra = false;
    };
    // The spells the class has prepared, by the facts' names.
    static QList<Prepared> Day(DCharacter* character, const QUuid& classGuid)
    {
        // Walks the prepared set and keeps only the given class's spells, so another class's
        // preparations never count against this one's slots.
        QList<Prepared> day;
        FCPointerSet<DChosenSpell>& set = character->GetPreparedSpellSet();
        FCPointerSet<DChosenSpell>::Cursor cursor;
        set.InitializeIterator(cursor);
        DChosenSpell* spell = nullptr;
        while (set.NextObject(spell, cursor)) {
            if (spell == nullptr || spell->GetCasterClassGuid() != classGuid)
                continue;
            FCString name;
            DRecordNames::ByGuid(kTableInfoSpell, spell->GetSpellGuid(), name);
            // Names are read back from the rules database, where an apostrophe is stored as a
            // backtick, and turned back to match the facts files; Spells does the reverse.
            day.append({QString(name).replace(QLatin1Char('`'), QLatin1Char('\'')), spell->GetPreparedLevel(),
                        spell->GetPreparedCount(),
                        spell->HasSpellFlag(DChosenSpell::kFlagDomain | DChosenSpell::kFlagSpecialist)});
        }
        return day;
    }

    static bool Has(const QList<Prepared>& day, const QString& name)
    {
        // Matches by name alone, at any level and in either kind of slot.
        return std::any_of(day.cbegin(), day.cend(), [&name](const Prepared& spell) { return spell.name == name; });
    }

    static void SetAbility(DCharacter* character, DAbilityStatType ability, int score)
    {
        // The base is moved by the gap between the wanted score and the current total, so the
        // total becomes the score whatever other bonuses apply. For example, base 10 with total 12
        // and a wanted 15 gives base 13. The spell data is then recomputed from the new score.
        DHandBook::SetCharacterAbilityStatBase(
            character, ability, character->GetAbilityStatBase(ability) + score - character->GetAbilityStat(ability), true);
        DHandBook::ComputeAndSetSpellData(character);
    }

    static void Worship(DCharacter* character, int alignment, const char* god, const QStringList& domains)
    {
        // Domains are taken off from the front until none are left, so each case starts from the
        // domains it names and not from those of the class setup.
        while (character->GetNumDomains() > 0)
            DHandBook::RemoveCharacterDomain(character, character->GetDomain(0));
        character->SetAlignmentId(alignment);
        // A null god stands for a class with no deity; it is passed as an empty QUuid.
        DHandBook::SetCharacterGod(character, god != nullptr ? GuidOf("[info God]", god) : QUuid());
        for (const QString& domain : domains)
            DHandBook::AddCharacterDomain(character, GuidOf("[info Domain]", qPrintable(domain)));
    }

    static QList<QUuid> Spells(const QStringList& names)
    {
        QList<QUuid> guids;
        // The rules database keeps an apostrophe as a backtick.
        for (const QString& name : names)
            guids << GuidOf("[info Spell]", qPrintable(QString(name).replace(QLatin1Char('\''), QLatin1Char('`'))));
        return guids;
    }

    // The facts tables are loaded when the fixture is built, before SetUp checks that none of them
    // is empty.
    const FactsTable mLevels{FactsFile(QStringLiteral("class_levels.csv"))};
    const FactsTable mSpells{FactsFile(QStringLiteral("spells.csv"))};
    const FactsTable mDomains{FactsFile(QStringLiteral("domains.csv"))};
    // Spell name to the set of "Class N" entries taken from its levels column.
    QHash<QString, QSet<QString>> mLists;
    // Spell name to its alignment bit mask.
    QHash<QString, int> mAlignment;
};

// Every slot of each level, a cleric's domain slot too, holds a spell of his list of that level
// (his domains' in the domain slot), the picks first where they are allowed, each spell once
// while others are left; a cleric's day has no spell of an alignment opposed to his or his
// deity's, whatever the picks ask.
TEST_F(PreparedDay, EverySlotHoldsASpellTheClassMayPrepareThePicksFirst)
{
    // The picks are tried first. A pick missing from prepared is one the class may not prepare: a
    // barred alignment, or no slot for it. For the paladins, score 12 gives a modifier of 1, so
    // level 1 gets 1 + (1 - 1) / 4 = 1 bonus slot, while score 11 gives a modifier of 0 and no
    // bonus slot.
    const struct
    {
        const char* className;
        int level;
        int alignment;
        const char* god;
        QStringList domains;
        int score;
        int barred; // the alignments of the spells he may not cast
        QStringList picks;
        QStringList prepared; // the picks allowed him
    } cases[] = {
        {"Cleric",
         3,
         kChaoticEvil,
         "Khargath the Ruin",
         {"Chaos", "Evil"},
         15,
         1 | 8,
         {"Protection from Evil", "Bless", "Protection from Law", "Aid", "Bull's Strength"},
         {"Bless", "Protection from Law", "Aid", "Bull's Strength"}},
        {"Cleric",
         5,
         kLawfulGood,
         "Aurelan, the Shield of Dawn",
         {"Law", "Good"},
         16,
         2 | 16,
         {"Protection from Chaos", "Curse Water", "Protection from Law", "Prayer", "Desecrate"},
         {"Protection from Chaos", "Prayer"}},
        {"Cleric",
         1,
         kNeutral,
         "Velka of the Turning Year",
         {"Animal", "Plant"},
         12,
         0,
         {"Curse Water", "Bless Water"},
         {"Curse Water", "Bless Water"}},
        {"Druid",
         5,
         kNeutral,
         nullptr,
         {},
         13,
         0,
         {"Entangle", "Barkskin", "Call Lightning"},
         {"Entangle", "Barkskin", "Call Lightning"}},
        {"Paladin", 4, kLawfulGood, nullptr, {}, 12, 0, {"Divine Favor"}, {"Divine Favor"}},
        {"Paladin", 4, kLawfulGood, nullptr, {}, 11, 0, {"Divine Favor"}, {}},
        {"Ranger", 8, kNeutralGood, nullptr, {}, 14, 0, {"Barkskin", "Longstrider"}, {"Barkskin", "Longstrider"}},
    };
    for (const auto& c : cases) {
        const QString label = QStringLiteral("%1 %2 (%3)").arg(QLatin1String(c.className)).arg(c.level).arg(c.alignment);
        const QUuid classGuid = GuidOf("[info Class]", c.className);
        // Order matters: deity and domains first, then the ability, which recomputes the slots,
        // and only then the day, so the preparation sees the final slots and alignment.
        FCRef<DCharacter> caster(NewHuman(classGuid, c.level));
        Worship(caster.get(), c.alignment, c.god, c.domains);
        SetAbility(caster.get(), kAbilityWisdom, c.score);
        DHandBook::PrepareSpellsForDay(caster.get(), classGuid, Spells(c.picks));
        const QList<Prepared> day = Day(caster.get(), classGuid);
        const bool cleric = QLatin1String(c.className) == QLatin1String("Cleric");
        // Every spell level from 0 to 9 is checked, so a class with no slots at a level must
        // prepare nothing there.
        for (int level = 0; level <= 9; ++level) {
            const int perDay = Slots(QLatin1String(c.className), c.level, c.score, level);
            ASSERT_GE(perDay, 0) << qPrintable(label);
            int regular = 0;
            int extra = 0;
            QStringList names;
            for (const Prepared& spell : day) {
                if (spell.level != level)
                    continue;
                (spell.extra ? extra : regular) += spell.count;
                names << spell.name;
            }
            // Regular slots are compared by summing the prepared counts, so one spell prepared
            // twice counts as two.
            EXPECT_EQ(regular, perDay) << qPrintable(label) << " level " << level;
            // A cleric gets exactly one domain slot at each spell level from 1 up where he has any
            // slots at all. The other classes get none.
            EXPECT_EQ(extra, cleric && level >= 1 && perDay > 0 ? 1 : 0) << qPrintable(label) << " level " << level;
            // The lists are longer than the day: no spell twice.
            EXPECT_EQ(int(QSet<QString>(names.cbegin(), names.cend()).size()), int(names.size())) << qPrintable(label);
        }
        for (const Prepared& spell : day) {
            const QString what = label + QStringLiteral(": ") + spell.name;
            // A spell in the extra slot must be on one of his domains' lists at the level it was
            // prepared; a regular one must be on his class list at that level.
            if (spell.extra) {
                EXPECT_FALSE(DomainOf(spell.name, spell.level, c.domains).isEmpty()) << qPrintable(what);
            } else {
                EXPECT_TRUE(
                    mLists.value(spell.name).contains(QStringLiteral("%1 %2").arg(QLatin1String(c.className)).arg(spell.level)))
                    << qPrintable(what);
            }
            // No prepared spell may carry any bit of the case's barred mask, whether or not it was
            // a pick.
            EXPECT_EQ(mAlignment.value(spell.name) & c.barred, 0) << qPrintable(what);
        }
        // Each pick must appear exactly when the case lists it as allowed.
        for (const QString& pick : c.picks)
            EXPECT_EQ(Has(day, pick), c.prepared.contains(pick)) << qPrintable(label + QStringLiteral(": ") + pick);
        // What the day offers is what a slot of each level takes: nothing barred.
        for (int level = 0; level <= 9; ++level)
            for (const QUuid& spell : DHandBook::GetSpellsCanPrepare(caster.get(), classGuid, level, false)) {
                FCString name;
                DRecordNames::ByGuid(kTableInfoSpell, spell, name);
                // The name is mapped back from backtick to apostrophe before the alignment lookup;
                // otherwise names with apostrophes would find no mask and always pass.
                EXPECT_EQ(mAlignment.value(QString(name).replace(QLatin1Char('`'), QLatin1Char('\''))) & c.barred, 0)
                    << qPrintable(label + QStringLiteral(": ") + QString(name));
            }
    }
}

// A cleric who changes his alignment, deity and domains keeps what he may still cast and gets
// spells of the same levels for the rest: his new domains' in the domain slots.
TEST_F(PreparedDay, AChangeOfFaithReplacesOnlyTheSpellsItBars)
{
    const QUuid cleric = GuidOf("[info Class]", "Cleric");
    FCRef<DCharacter> character(NewHuman(cleric, 3));
    Worship(character.get(), kNeutralGood, "Mirethe of the Open Hand", {"Good", "Healing"});
    SetAbility(character.get(), kAbilityWisdom, 15);
    DHandBook::PrepareSpellsForDay(character.get(), cleric,
                                   Spells({"Protection from Evil", "Bless", "Protection from Chaos", "Aid", "Hold Person"}));
    // The day is taken while he is neutral good, so the good and lawful picks are still allowed.
    QList<Prepared> before = Day(character.get(), cleric);
    // These three must be in the first day, or the later checks would not show that they were
    // replaced.
    ASSERT_TRUE(Has(before, "Protection from Evil") && Has(before, "Protection from Chaos") && Has(before, "Aid"));

    Worship(character.get(), kChaoticEvil, "Khargath the Ruin", {"Chaos", "Evil"});
    // No picks: the second day starts from what is already prepared, and only barred spells are
    // swapped out.
    DHandBook::PrepareSpellsForDay(character.get(), cleric, {});
    const QList<Prepared> after = Day(character.get(), cleric);
    // Per level and slot kind: before counts are added and after counts taken away, so every cell
    // must end at 0 for the levels to be kept.
    int counts[10][2] = {};
    for (const Prepared& spell : before)
        counts[spell.level][spell.extra ? 1 : 0] += spell.count;
    for (const Prepared& spell : after) {
        counts[spell.level][spell.extra ? 1 : 0] -= spell.count;
        // Good and lawful spells are barred him, chaotic and evil ones not.
        EXPECT_EQ(mAlignment.value(spell.name) & (1 | 8), 0) << qPrintable(spell.name);
        if (spell.extra) {
            // Replacements in the domain slot must come from the new domains, Chaos and Evil.
            EXPECT_FALSE(DomainOf(spell.name, spell.level, {"Chaos", "Evil"}).isEmpty()) << qPrintable(spell.name);
        }
    }
    for (int level = 0; level <= 9; ++level)
        EXPECT_TRUE(counts[level][0] == 0 && counts[level][1] == 0) << "level " << level;
    // Neither alignment bars these: they stay.
    for (const char* kept : {"Bless", "Hold Person"})
        EXPECT_TRUE(Has(after, QLatin1String(kept))) << kept;
}

// A specialist prepares a spell of his school in its slot of each level and nothing of a school he
// gave up, a spell learned before included; a wizard prepares only from his spellbook (and
// the cantrips), a spell again when his spellbook holds fewer than his slots.
TEST_F(PreparedDay, AWizardPreparesFromHisSpellbookAndHisSchool)
{
    const QUuid wizardGuid = GuidOf("[info Class]", "Wizard");
    FCRef<DCharacter> wizard(NewHuman(wizardGuid, 3));
    // Intelligence 15 at wizard level 3, which the facts put at slots up to spell level 2.
    SetAbility(wizard.get(), kAbilityIntelligence, 15);
    const QUuid evocation = GuidOf("[info Spell Schools]", "Evocation");
    ASSERT_FALSE(evocation.isNull());
    DHandBook::SetCharacterSchool(wizard.get(), evocation);
    // Two schools given up. The checks below require no Enchantment or Illusion spell in the day,
    // including cantrips.
    wizard->AddProhibitedSchool(GuidOf("[info Spell Schools]", "Enchantment"));
    wizard->AddProhibitedSchool(GuidOf("[info Spell Schools]", "Illusion"));
    const struct
    {
        const char* name;
        int level;
    } spellbook[] = {{"Magic Missile", 1}, {"Burning Hands", 1}, {"Shield", 1}, {"Sleep", 1},
                     {"Scorching Ray", 2}, {"Invisibility", 2},  {"Web", 2}};
    // Free purchases, so the spellbook costs no slots or gold.
    for (const auto& known : spellbook)
        DHandBook::AddSpellKnown(wizard.get(), Spell(known.name, wizardGuid, known.level, DChosenSpell::kPurchaseFree));
    const FCArray<QUuid> none;
    // Sleep is prepared before the day is built. The checks below require it to be gone
    // afterwards, as well as Invisibility, which is in the spellbook.
    DHandBook::AddSpellPrepared(wizard.get(), GuidOf("[info Spell]", "Sleep"), wizardGuid, 1, 1, 0, none);
    // No picks: the wizard's day comes only from his spellbook, his cantrips and his school.
    DHandBook::PrepareSpellsForDay(wizard.get(), wizardGuid, {});

    const QList<Prepared> day = Day(wizard.get(), wizardGuid);
    // Two cantrips that must never be prepared here.
    const QSet<QString> cantripsGivenUp = {"Daze", "Ghost Sound"};
    // Levels 0 to 2 only; the ASSERT below keeps any higher level from indexing past the array.
    int counts[3][2] = {};
    for (const Prepared& spell : day) {
        ASSERT_LE(spell.level, 2) << qPrintable(spell.name);
        counts[spell.level][spell.extra ? 1 : 0] += spell.count;
        // The facts row is found by name. The ASSERT stops a missing name before a row of -1 is
        // used.
        const int row = int(mSpells.Column(QStringLiteral("name")).indexOf(spell.name));
        ASSERT_GE(row, 0) << qPrintable(spell.name);
        const QString school = mSpells.Cell(row, QStringLiteral("school"));
        EXPECT_TRUE(school != QLatin1String("Enchantment") && school != QLatin1String("Illusion")) << qPrintable(spell.name);
        if (spell.extra) {
            // The extra slot belongs to the specialist school, so its spell must be an Evocation.
            EXPECT_EQ(school, QStringLiteral("Evocation")) << qPrintable(spell.name);
        }
        EXPECT_TRUE(mLists.value(spell.name).contains(QStringLiteral("Wizard %1").arg(spell.level))) << qPrintable(spell.name);
        EXPECT_FALSE(cantripsGivenUp.contains(spell.name));
    }
    for (int level = 0; level <= 2; ++level) {
        EXPECT_EQ(counts[level][0], Slots(QStringLiteral("Wizard"), 3, 15, level)) << level;
        // The school slot exists at every level from 0 to 2, cantrips included.
        EXPECT_EQ(counts[level][1], 1) << level;
    }
    for (const char* prepared : {"Magic Missile", "Burning Hands", "Shield", "Scorching Ray", "Web"})
        EXPECT_TRUE(Has(day, QLatin1String(prepared))) << prepared;
    EXPECT_FALSE(Has(day, QStringLiteral("Sleep")));
    EXPECT_FALSE(Has(day, QStringLiteral("Invisibility")));

    // One spell of the 1st level in his spellbook, two slots: it is prepared twice.
    FCRef<DCharacter> novice(NewHuman(wizardGuid, 1));
    SetAbility(novice.get(), kAbilityIntelligence, 15);
    DHandBook::AddSpellKnown(novice.get(), Spell("Magic Missile", wizardGuid, 1, DChosenSpell::kPurchaseFree));
    DHandBook::PrepareSpellsForDay(novice.get(), wizardGuid, {});
    int missiles = 0;
    for (const Prepared& spell : Day(novice.get(), wizardGuid))
        if (spell.level == 1)
            missiles += spell.name == QLatin1String("Magic Missile") ? spell.count : 100;
    EXPECT_EQ(missiles, Slots(QStringLiteral("Wizard"), 1, 15, 1));
    EXPECT_EQ(missiles, 2);
}

// Fewer slots (a lower ability) leave no spell over them; an ex-druid prepares none.
TEST_F(PreparedDay, NoSpellOverTheSlotsNoneForAFallenDruid)
{
    const QUuid cleric = GuidOf("[info Class]", "Cleric");
    FCRef<DCharacter> character(NewHuman(cleric, 3));
    Worship(character.get(), kNeutralGood, "Mirethe of the Open Hand", {"Good", "Healing"});
    SetAbility(character.get(), kAbilityWisdom, 15);
    // A first day at score 15; the next day at 12 must drop what no longer fits.
    DHandBook::PrepareSpellsForDay(character.get(), cleric, {});
    // At 12 the modifier is 1: level 1 keeps its 1 + 0 = 1 bonus, but level 2 loses its bonus
    // because 1 < 2.
    SetAbility(character.get(), kAbilityWisdom, 12);
    DHandBook::PrepareSpellsForDay(character.get(), cleric, {});
    int counts[10] = {};
    for (const Prepared& spell : Day(character.get(), cleric))
        counts[spell.level] += spell.extra ? 0 : spell.count;
    for (int level = 0; level <= 9; ++level)
        EXPECT_EQ(counts[level], Slots(QStringLiteral("Cleric"), 3, 12, level)) << level;

    const QUuid druidGuid = GuidOf("[info Class]", "Druid");
    FCRef<DCharacter> druid(NewHuman(druidGuid, 3));
    SetAbility(druid.get(), kAbilityWisdom, 14);
    DHandBook::PrepareSpellsForDay(druid.get(), druidGuid, {});
    // The druid must prepare something first, so an empty day afterwards is due to losing the
    // class and not to missing slots.
    ASSERT_FALSE(Day(druid.get(), druidGuid).isEmpty());
    // As an ex-druid the next day must clear his earlier preparations, and nothing of level 1 is
    // offered.
    druid->GetClassPointer(druidGuid)->SetIsExClass(true);
    DHandBook::PrepareSpellsForDay(druid.get(), druidGuid, {});
    EXPECT_TRUE(Day(druid.get(), druidGuid).isEmpty());
    EXPECT_TRUE(DHandBook::GetSpellsCanPrepare(druid.get(), druidGuid, 1, false).isEmpty());
}

TEST_F(SpellsKnownPrepared, PowerPointsOfAWilder)
{
    const QUuid wilderGuid = GuidOf("[info Class]", "Wilder");
    FCRef<DCharacter> wilder(NewHuman(wilderGuid, 2));
    EXPECT_TRUE(DHandBook::IsPsionicCaster(wilder.get()));
    QStringList lines;
    // A 2nd-level wilder's base is 6 points, and the breakdown holds one "class|points" line for
    // it.
    EXPECT_EQ(DHandBook::GetBasePowerPoints(wilder.get(), &lines), 6);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Wilder|6")});

    // The old psionic rules: Charisma 13 gives 1 point, 11 gives 0 and 21 gives 3. The switch is
    // restored in TearDown.
    DDatabase::bUsingRevisedPsionics = false;
    const struct
    {
        int charisma;
        int points;
    } cases[] = {{13, 1}, {11, 0}, {21, 3}};
    for (const auto& c : cases) {
        // The base score is set directly, with no spell data recomputed, because
        // GetBonusPowerPoints reads the score itself.
        wilder->SetAbilityStatBase(kAbilityCharisma, c.charisma);
        EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), nullptr), c.points) << "Charisma " << c.charisma;
    }
    // Under the revised rules Charisma 15 gives 2 points, and a low score can give a negative
    // bonus, -2 at Charisma 7.
    DDatabase::bUsingRevisedPsionics = true;
    wilder->SetAbilityStatBase(kAbilityCharisma, 15);
    lines.clear();
    EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), &lines), 2);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Wilder|2")});
    wilder->SetAbilityStatBase(kAbilityCharisma, 7);
    EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), nullptr), -2);

    // Inner Strength three times: 6 points.
    wilder->SetAbilityStatBase(kAbilityCharisma, 10);
    // The feat's other guids are left empty; only its count matters to the points.
    FCRef<DChosenFeat> inner(new DChosenFeat(kFeatInnerStrength, QUuid(), QUuid(), QUuid()));
    inner->SetCount(3);
    wilder->AddFeat(inner.get());
    lines.clear();
    // Three takings give 6 points, and the feat's line comes first in the breakdown.
    EXPECT_EQ(DHandBook::GetBonusPowerPoints(wilder.get(), &lines), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("Feat|6"));
}

} // namespace

} // namespace spells_known_prepared_test
