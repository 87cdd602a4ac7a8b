// Documents that name a record the user removed from his rules database, one case per kind of
// record: a user record (a copy of a shipped one) is used by a character, the character saved,
// the record removed with the rows the customisation page removes with it, and the document read
// again. The record is named missing and what followed from it went with it; a document whose
// records all exist reads as before.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DMissingRecords.h"
#include "core/odbc/Statement.h"
#include "core/records/Class.h"
#include "core/records/DItemInfo.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"
#include "System/FCGuid.h"

#include <QTemporaryDir>

#include <functional>

namespace missing_records_test {

namespace {

using bundled::BundledRulesTest;

// Test GUIDs sharing every group but the last, which holds n in 12 decimal digits padded with
// zeros, so Guid(11) ends in 000000000011; each case uses its own n (1 to 11, then 20, 21 and 99)
// so no two records share a GUID.
QUuid Guid(int n) { return QUuid::fromString(QStringLiteral("{3f550000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// The GUID in the text form that the SQL below splices straight into its statements as a literal.
QString Q(const QUuid& guid) { return toODBCString(guid); }

// The same 9 is written as the AlignmentId of both test gods, so the cleric and the gods agree on
// alignment.
constexpr int kLawfulGood = 9;

// What one case does: the rows of the user's record, the character that uses it, the removal,
// and what must hold of the document read again.
struct Case
{
    // Label for SCOPED_TRACE and the base of the saved file's name, name.chr.
    const char* name;
    // The kind the missing list must report the record under.
    DRecordKind kind;
    // Inserts the user's record and its rows, returning the record's GUID.
    std::function<QUuid()> addRecord;
    // Builds a character that uses the record; the caller wraps it in an FCRef.
    std::function<DCharacter*(const QUuid& record)> makeCharacter;
    // The SQL statements that remove the record, run in order before the document is read again.
    std::function<QStringList(const QUuid& record)> removal;
    // Compares the document read before the removal with the one read after it.
    std::function<void(DCharacter* before, DCharacter* after, const QUuid& record)> check;
    // Rows of the case's other records, removed when it is done.
    QStringList cleanup = {};
    // The document keeps naming the record (a class's levels are its history): nothing is
    // taken out of it.
    bool kept = false;
};

// Each case writes rows into the shared rules database through Run, reloads the cached maps with
// RulesChanged, saves a character into the temporary folder and reads it back through Open.
class MissingRecords : public BundledRulesTest
{
protected:
    // One statement per call on the shared connection, freed when the call returns; the update
    // count is not looked at.
    static void Run(const QString& sql)
    {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->executeUpdate(sql);
    }

    // What the program reads once from the tables, read again as the customisation pages have it.
    static void RulesChanged()
    {
        // Called after each insertion and each removal, so the maps the program caches match the
        // tables before a character is built or a document read.
        Feat::reloadMap();
        Class::reloadMap();
        Template::reloadMap();
        DDatabase::LoadWeaponMap(nullptr);
        DDatabase::LoadGoodsMap(nullptr);
        DDatabase::LoadSkillMap(nullptr);
    }

    // A copy of the shipped record named name as the user's record guid.
    static QUuid CopyRecord(const char* table, const char* name, const QUuid& guid, bool hasId)
    {
        // The row is copied through a temp table so every column carries over without naming one;
        // the copy takes the new GUID, the name "Test " plus name (Fighter becomes "Test Fighter",
        // the class the class case builds) and the user set, and with hasId its Id is raised by
        // 900000 so it differs from the shipped row's.
        const QUuid shipped = GuidOf(table, name);
        // EXPECT rather than ASSERT, since Google Test's fatal assertions only compile in
        // functions returning void.
        EXPECT_FALSE(shipped.isNull()) << table << " " << name;
        // Clears any temp table an earlier call left behind, so the CREATE below cannot fail on an
        // existing name.
        Run(QStringLiteral("DROP TABLE IF EXISTS temp.copied"));
        // CREATE ... AS SELECT * keeps the source table's column order, which the INSERT ...
        // SELECT * further down relies on.
        Run(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM %1 WHERE Guid=%2").arg(QLatin1String(table), Q(shipped)));
        Run(QStringLiteral("UPDATE temp.copied SET Guid=%1, Name='Test %2', SetType=%3%4")
                .arg(Q(guid), QLatin1String(name), Q(kSetUser), hasId ? QStringLiteral(", Id=Id+900000") : QString()));
        Run(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.copied").arg(QLatin1String(table)));
        Run(QStringLiteral("DROP TABLE temp.copied"));
        return guid;
    }

    // Linked rows of a shipped record copied for the user's one: the key column holds the record.
    static void CopyLinks(const char* table, const char* key, const QUuid& from, const QUuid& to, bool newGuids)
    {
        // Every row whose key column names from is copied and pointed at to; with newGuids each
        // copy also gets a GUID of its own, for tables whose rows carry one.
        Run(QStringLiteral("DROP TABLE IF EXISTS temp.links"));
        Run(QStringLiteral("CREATE TEMP TABLE links AS SELECT * FROM %1 WHERE %2=%3")
                .arg(QLatin1String(table), QLatin1String(key), Q(from)));
        // SQLite evaluates randomblob per row, so each copied row gets its own brace-wrapped GUID
        // of 8 and 12 random lowercase hex digits around fixed middle groups.
        Run(QStringLiteral("UPDATE temp.links SET %1=%2%3")
                .arg(QLatin1String(key), Q(to),
                     newGuids ? QStringLiteral(", Guid='{' || lower(hex(randomblob(4))) || '-0000-4000-8000-' || "
                                               "lower(hex(randomblob(6))) || '}'")
                              : QString()));
        Run(QStringLiteral("INSERT INTO %1 SELECT * FROM temp.links").arg(QLatin1String(table)));
        Run(QStringLiteral("DROP TABLE temp.links"));
    }

    // A 1st-level cleric with the alignment the test gods carry, used by the god and domain cases.
    static DCharacter* Cleric()
    {
        DCharacter* cleric = NewCharacterOfClass("Cleric", 1);
        cleric->SetAlignmentId(kLawfulGood);
        return cleric;
    }

    // Looks up a feat granted on weapon; every lookup in the god and domain cases passes the same
    // MakeTargetGuid(1) target, so before and after are compared on equal terms.
    static DChosenFeat* GrantedFeat(DCharacter* character, const QUuid& feat, const QUuid& weapon)
    {
        return character->GetFeat(feat, QUuid(), weapon, DCharRaceBase::MakeTargetGuid(1));
    }

    // Counts items whose resolved item info or unresolved GUID is the record, so an item kept
    // without its record would still count, and 0 after the removal means the item itself is gone.
    static int ItemsWithRecord(DCharacter* character, const QUuid& record)
    {
        int count = 0;
        FCPointerMap<int, DChosenItem>& items = character->GetItemMap();
        items.InitializeIterator();
        DChosenItem* item = nullptr;
        while (items.NextObject(item))
            if (item != nullptr && ((item->GetItemInfo() != nullptr && item->GetItemInfo()->GetItemGuid() == record) ||
                                    item->GetUnresolvedGuid() == record))
                ++count;
        return count;
    }

    // Linear scan of the feat set with its own cursor; true on the first feat with the GUID, false
    // when none has it.
    static bool HoldsFeat(DCharacter* character, const QUuid& feat)
    {
        FCPointerSet<DChosenFeat>& set = character->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor cursor;
        set.InitializeIterator(cursor);
        DChosenFeat* chosen = nullptr;
        while (set.NextObject(chosen, cursor))
            if (chosen != nullptr && chosen->GetFeatGuid() == feat)
                return true;
        return false;
    }

    static bool KnowsSpell(DCharacter* character, const QUuid& spell)
    {
        for (const FCRef<DChosenSpell>& known : KnownSpells(character))
            if (known->GetSpellGuid() == spell)
                return true;
        return false;
    }
    // Gathers the known spells into retained references for KnowsSpell to scan; null entries are
    // skipped.
    static std::vector<FCRef<DChosenSpell>> KnownSpells(DCharacter* character)
    {
        std::vector<FCRef<DChosenSpell>> spells;
        FCPointerSet<DChosenSpell>& set = character->GetKnownSpellSet();
        FCPointerSet<DChosenSpell>::Cursor cursor;
        set.InitializeIterator(cursor);
        DChosenSpell* spell = nullptr;
        while (set.NextObject(spell, cursor))
            if (spell != nullptr)
                spells.push_back(FCRetain(spell));
        return spells;
    }

    // Read as the character window opens a document.
    static DCharacter* Open(const QString& path)
    {
        DCharacter* character = DCharacter::CreateFromFile(FCString(path), false, nullptr);
        // The missing records are dropped right after reading, and the character's missing list is
        // what every check then reads.
        DHandBook::DropMissingRecords(character);
        return character;
    }

    static QList<Case> Cases();

    // One temporary folder per fixture; every case saves its document here as name.chr, and
    // QTemporaryDir removes the folder with the fixture.
    QTemporaryDir mFolder;
};

QList<Case> MissingRecords::Cases()
{
    // These look the shipped records up each time they are called; the case lambdas capture them
    // by copy with [=].
    const auto war = [] { return GuidOf("[info Domain]", "War"); };
    const auto good = [] { return GuidOf("[info Domain]", "Good"); };
    const auto longsword = [] { return GuidOf("[info Weapons]", "Longsword"); };
    return {
        {"god", DRecordKind::God,
         [=] {
             const QUuid god = Guid(1);
             // The god row, in the user set, with the AlignmentId 9 the cleric has.
             Run(QStringLiteral(
                     "INSERT INTO [info God] (Guid, Name, AlignmentId, RestrictedAlignment, RestrictedByRace, SetType) "
                     "VALUES (%1, 'Test Valor', 9, 0, 0, %2)")
                     .arg(Q(god), Q(kSetUser)));
             // Two domain links for the god, War and Good, both of which the cleric takes below.
             Run(QStringLiteral("INSERT INTO [info God Domain] (GodId, DomainId) VALUES (%1, %2), (%1, %3)")
                     .arg(Q(god), Q(war()), Q(good())));
             // Two grants on the War domain for the longsword: %3 is Weapon Focus, %4 Martial
             // Weapon Proficiency and %5 the longsword.
             Run(QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES "
                                "(%1, %2, %3, %5), (%1, %2, %4, %5)")
                     .arg(Q(god), Q(war()), Q(kFeatWeaponFocus), Q(kFeatMartialWeaponProf), Q(longsword())));
             return god;
         },
         [=](const QUuid& god) {
             DCharacter* cleric = Cleric();
             // The domains go on first; once the god is set, the expectation below shows the god's
             // Weapon Focus grant took effect.
             DHandBook::AddCharacterDomain(cleric, war());
             DHandBook::AddCharacterDomain(cleric, good());
             DHandBook::SetCharacterGod(cleric, god);
             EXPECT_NE(GrantedFeat(cleric, kFeatWeaponFocus, longsword()), nullptr);
             return cleric;
         },
         [](const QUuid& god) {
             // Three deletes keyed by the god's GUID: its row, its domain links and its grants.
             return QStringList{QStringLiteral("DELETE FROM [info God] WHERE Guid=%1").arg(Q(god)),
                                QStringLiteral("DELETE FROM [info God Domain] WHERE GodId=%1").arg(Q(god)),
                                QStringLiteral("DELETE FROM [info God Domain Feat] WHERE GodId=%1").arg(Q(god))};
         },
         [=](DCharacter* before, DCharacter* after, const QUuid&) {
             // Besides the god itself, its two domains and both longsword grants go, while the
             // count of feats taken stays what it was before.
             EXPECT_TRUE(after->GetGod().isNull());
             // No domain is left without the deity that granted it, nor the feats he granted.
             EXPECT_EQ(after->GetNumDomains(), 0);
             EXPECT_EQ(GrantedFeat(after, kFeatWeaponFocus, longsword()), nullptr);
             EXPECT_EQ(GrantedFeat(after, kFeatMartialWeaponProf, longsword()), nullptr);
             EXPECT_EQ(after->GetCharacterStat(kStatFeatsTaken), before->GetCharacterStat(kStatFeatsTaken));
             // The missing-records text, given "Cleric" here, must name both lost domains and the
             // lost Weapon Focus.
             const QString text = after->GetMissingRecords().Text(QStringLiteral("Cleric"));
             EXPECT_TRUE(text.contains(QStringLiteral("War"))) << text.toStdString();
             EXPECT_TRUE(text.contains(QStringLiteral("Good"))) << text.toStdString();
             EXPECT_TRUE(text.contains(QStringLiteral("Weapon Focus"))) << text.toStdString();
         }},
        {"domain",
         DRecordKind::Domain,
         [=] {
             // The god Guid(2) is the user's too but is not the removed record: only the copied
             // Travel domain, Guid(3), is, and the god's rows go in the case's cleanup.
             const QUuid god = Guid(2);
             const QUuid domain = CopyRecord("[info Domain]", "Travel", Guid(3), false);
             Run(QStringLiteral(
                     "INSERT INTO [info God] (Guid, Name, AlignmentId, RestrictedAlignment, RestrictedByRace, SetType) "
                     "VALUES (%1, 'Test Wanderer', 9, 0, 0, %2)")
                     .arg(Q(god), Q(kSetUser)));
             Run(QStringLiteral("INSERT INTO [info God Domain] (GodId, DomainId) VALUES (%1, %2), (%1, %3)")
                     .arg(Q(god), Q(war()), Q(domain)));
             // The user's domain grants the focus, war the proficiency.
             Run(QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES "
                                "(%1, %2, %3, %6), (%1, %4, %5, %6)")
                     .arg(Q(god), Q(domain), Q(kFeatWeaponFocus), Q(war()), Q(kFeatMartialWeaponProf), Q(longsword())));
             return domain;
         },
         [=](const QUuid& domain) {
             DCharacter* cleric = Cleric();
             DHandBook::AddCharacterDomain(cleric, war());
             DHandBook::AddCharacterDomain(cleric, domain);
             DHandBook::SetCharacterGod(cleric, Guid(2));
             EXPECT_NE(GrantedFeat(cleric, kFeatWeaponFocus, longsword()), nullptr);
             return cleric;
         },
         [](const QUuid& domain) {
             // Deletes by the domain's GUID only, so the god and its War rows stay.
             return QStringList{QStringLiteral("DELETE FROM [info Domain] WHERE Guid=%1").arg(Q(domain)),
                                QStringLiteral("DELETE FROM [info God Domain] WHERE DomainId=%1").arg(Q(domain)),
                                QStringLiteral("DELETE FROM [info God Domain Feat] WHERE DomainId=%1").arg(Q(domain))};
         },
         [=](DCharacter*, DCharacter* after, const QUuid& domain) {
             // The god stays and still has War; only the removed domain, and the focus it granted,
             // are gone.
             EXPECT_EQ(after->GetGod(), Guid(2));
             EXPECT_FALSE(after->WorshipsDomain(domain));
             EXPECT_TRUE(after->WorshipsDomain(war()));
             // What the removed domain granted went; what the deity grants with war stays.
             EXPECT_EQ(GrantedFeat(after, kFeatWeaponFocus, longsword()), nullptr);
             EXPECT_NE(GrantedFeat(after, kFeatMartialWeaponProf, longsword()), nullptr);
         },
         {QStringLiteral("DELETE FROM [info God] WHERE Guid=%1").arg(Q(Guid(2))),
          QStringLiteral("DELETE FROM [info God Domain] WHERE GodId=%1").arg(Q(Guid(2))),
          QStringLiteral("DELETE FROM [info God Domain Feat] WHERE GodId=%1").arg(Q(Guid(2)))}},
        {"feat", DRecordKind::Feat, [] { return CopyRecord("[info Feat]", "Alertness", Guid(4), false); },
         [](const QUuid& feat) {
             DCharacter* fighter = NewCharacterOfClass("Fighter", 1);
             FCRef<DChosenFeat> chosen(new DChosenFeat(feat, QUuid(), QUuid(), QUuid()));
             EXPECT_EQ(DHandBook::AddFeat(fighter, true, chosen), nullptr);
             return fighter;
         },
         [](const QUuid& feat) { return QStringList{QStringLiteral("DELETE FROM [info Feat] WHERE Guid=%1").arg(Q(feat))}; },
         [](DCharacter* before, DCharacter* after, const QUuid& feat) {
             // The feat must be held before, so its absence after comes from the removal.
             EXPECT_TRUE(HoldsFeat(before, feat));
             EXPECT_FALSE(HoldsFeat(after, feat));
             // Its feat point is free again.
             EXPECT_EQ(after->GetCharacterStat(kStatFeatsTaken), before->GetCharacterStat(kStatFeatsTaken) - 1);
         }},
        {"spell", DRecordKind::Spell,
         [] {
             const QUuid spell = CopyRecord("[info Spell]", "Sleep", Guid(5), true);
             // Level rows are keyed by the spell's GUID in their Id column, so they are copied
             // onto the new GUID without GUIDs of their own.
             CopyLinks("[info Spell Level]", "Id", GuidOf("[info Spell]", "Sleep"), spell, false);
             return spell;
         },
         [](const QUuid& spell) {
             const QUuid wizard = GuidOf("[info Class]", "Wizard");
             DCharacter* character = NewCharacterOfClass("Wizard", 3);
             FCRef<DChosenSpell> known(new DChosenSpell(spell, wizard));
             // Known at spell level 1, the level whose known count the check compares.
             known->SetSpellLevel(1);
             known->SetPurchaseType(1);
             DHandBook::AddSpellKnown(character, known);
             return character;
         },
         [](const QUuid& spell) {
             // Deletes the spell row and its level rows, both keyed by the spell's GUID.
             return QStringList{QStringLiteral("DELETE FROM [info Spell] WHERE Guid=%1").arg(Q(spell)),
                                QStringLiteral("DELETE FROM [info Spell Level] WHERE Id=%1").arg(Q(spell))};
         },
         [](DCharacter* before, DCharacter* after, const QUuid& spell) {
             const QUuid wizard = GuidOf("[info Class]", "Wizard");
             EXPECT_TRUE(KnowsSpell(before, spell));
             EXPECT_FALSE(KnowsSpell(after, spell));
             // The slot of level 1 it took is free again.
             EXPECT_EQ(after->GetClassPointer(wizard)->GetSpellsKnown(1), before->GetClassPointer(wizard)->GetSpellsKnown(1) - 1);
         }},
        {"weapon", DRecordKind::Item, [] { return CopyRecord("[info Weapons]", "Longsword", Guid(6), true); },
         [](const QUuid& weapon) {
             DCharacter* fighter = NewCharacterOfClass("Fighter", 1);
             // The weapon is only added to the character; no EquipItem call follows.
             FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemWeapon, weapon));
             DHandBook::AddItemWithInfoToCharacter(fighter, record.get(), 0, kSizeNone, true, true);
             return fighter;
         },
         [](const QUuid& weapon) {
             return QStringList{QStringLiteral("DELETE FROM [info Weapons] WHERE Guid=%1").arg(Q(weapon))};
         },
         [](DCharacter* before, DCharacter* after, const QUuid& weapon) {
             EXPECT_EQ(ItemsWithRecord(before, weapon), 1);
             EXPECT_EQ(ItemsWithRecord(after, weapon), 0);
             // The item map shrinks by exactly one, so the item is taken out rather than left
             // unresolved.
             EXPECT_EQ(after->GetItemMap().GetSize(), before->GetItemMap().GetSize() - 1);
         }},
        {"goods", DRecordKind::Item, [] { return CopyRecord("[info Goods]", "Backpack", Guid(7), true); },
         [](const QUuid& goods) {
             DCharacter* fighter = NewCharacterOfClass("Fighter", 1);
             FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kItemGoods, goods));
             DHandBook::AddItemWithInfoToCharacter(fighter, record.get(), 0, kSizeNone, true, true);
             return fighter;
         },
         [](const QUuid& goods) { return QStringList{QStringLiteral("DELETE FROM [info Goods] WHERE Guid=%1").arg(Q(goods))}; },
         [](DCharacter* before, DCharacter* after, const QUuid& goods) {
             EXPECT_EQ(ItemsWithRecord(before, goods), 1);
             EXPECT_EQ(ItemsWithRecord(after, goods), 0);
             EXPECT_EQ(after->GetItemMap().GetSize(), before->GetItemMap().GetSize() - 1);
         }},
        {"language", DRecordKind::Language, [] { return CopyRecord("[info Language]", "Draconic", Guid(8), true); },
         [](const QUuid& language) {
             DCharacter* fighter = NewCharacterOfClass("Fighter", 1);
             FCRef<DChosenLanguage> chosen(new DChosenLanguage);
             chosen->SetLanguageGuid(language);
             DHandBook::AddLanguage(fighter, chosen, false);
             return fighter;
         },
         [](const QUuid& language) {
             return QStringList{QStringLiteral("DELETE FROM [info Language] WHERE Guid=%1").arg(Q(language))};
         },
         [](DCharacter* before, DCharacter* after, const QUuid& language) {
             EXPECT_NE(before->GetLanguagePointer(language), nullptr);
             EXPECT_EQ(after->GetLanguagePointer(language), nullptr);
             // Removing the language also lowers the count of languages bought by one.
             EXPECT_EQ(after->GetCharacterStat(kStatLanguagesBought), before->GetCharacterStat(kStatLanguagesBought) - 1);
         }},
        {"skill", DRecordKind::Skill, [] { return CopyRecord("[info Skill]", "Climb", Guid(9), true); },
         [](const QUuid& skill) {
             DCharacter* fighter = NewCharacterOfClass("Fighter", 1);
             // Ranks are bought in the active class.
             fighter->SetActiveClassId(GuidOf("[info Class]", "Fighter"));
             // No sub-skill is given; the check expects the fighter's spent skill points to fall
             // by 2 once the skill is gone.
             DHandBook::AddSkill(fighter, skill, QUuid(), 2, 1.0f, false);
             return fighter;
         },
         [](const QUuid& skill) {
             // Skill Sub rows go too, keyed here by the skill's GUID.
             return QStringList{QStringLiteral("DELETE FROM [info Skill] WHERE Guid=%1").arg(Q(skill)),
                                QStringLiteral("DELETE FROM [info Skill Sub] WHERE Guid=%1").arg(Q(skill))};
         },
         [](DCharacter* before, DCharacter* after, const QUuid& skill) {
             const QUuid fighter = GuidOf("[info Class]", "Fighter");
             ASSERT_NE(before->GetSkillPointer(skill, QUuid()), nullptr);
             EXPECT_EQ(after->GetSkillPointer(skill, QUuid()), nullptr);
             // A cross-class rank cost two points, given back.
             EXPECT_EQ(after->GetClassPointer(fighter)->GetSpentSkillPoints(),
                       before->GetClassPointer(fighter)->GetSpentSkillPoints() - 2);
         }},
        {"class",
         DRecordKind::Class,
         [] { return CopyRecord("[info Class]", "Fighter", Guid(10), true); },
         [](const QUuid&) { return NewCharacterOfClass("Test Fighter", 2); },
         [](const QUuid& classGuid) {
             // The character is built from the class's name, "Test Fighter", which CopyRecord gave
             // the copy, so the record argument goes unused; only the class row is deleted, and
             // kept is set for this case.
             return QStringList{QStringLiteral("DELETE FROM [info Class] WHERE Guid=%1").arg(Q(classGuid))};
         },
         [](DCharacter* before, DCharacter* after, const QUuid& classGuid) {
             // The levels are history: kept, with the hit points they gave.
             ASSERT_NE(after->GetClassPointer(classGuid), nullptr);
             EXPECT_EQ(after->GetClassPointer(classGuid)->GetLevel(), 2);
             EXPECT_EQ(after->GetCharacterStat(kStatBaseHitPoints), before->GetCharacterStat(kStatBaseHitPoints));
             // Matches the kept flag, which the loop also checks through ChangedDocument.
             EXPECT_FALSE(after->GetMissingRecords().ChangedDocument());
         },
         {},
         true},
        {"template", DRecordKind::Template,
         [] {
             const QUuid shipped = GuidOf("[info Template]", "Half-Celestial");
             const QUuid copy = CopyRecord("[info Template]", "Half-Celestial", Guid(11), false);
             // Effects and requirements are linked through their Id column, and each copied row
             // gets a GUID of its own.
             CopyLinks("[info Template Effects]", "Id", shipped, copy, true);
             CopyLinks("[info Template Requirements]", "Id", shipped, copy, true);
             return copy;
         },
         [](const QUuid& templateGuid) {
             DCharacter* fighter = NewCharacterOfClass("Fighter", 1);
             // Every ability bonus starts at 0, so the +4 to Strength comes from the template
             // alone and the check after removal can expect 0 again.
             for (int ability = 0; ability < kAbilityCount; ++ability)
                 EXPECT_EQ(fighter->GetAbilityStatBonus(ability), 0);
             EXPECT_TRUE(DHandBook::ApplyTemplate(fighter, templateGuid));
             EXPECT_EQ(fighter->GetAbilityStatBonus(kAbilityStrength), 4);
             return fighter;
         },
         [](const QUuid& templateGuid) {
             // The template row and both kinds of linked rows, all keyed by the template's GUID.
             return QStringList{QStringLiteral("DELETE FROM [info Template] WHERE Guid=%1").arg(Q(templateGuid)),
                                QStringLiteral("DELETE FROM [info Template Effects] WHERE Id=%1").arg(Q(templateGuid)),
                                QStringLiteral("DELETE FROM [info Template Requirements] WHERE Id=%1").arg(Q(templateGuid))};
         },
         [](DCharacter*, DCharacter* after, const QUuid&) {
             // Everything the template changed is withdrawn with it.
             EXPECT_EQ(after->GetAppliedTemplateCount(), 0);
             EXPECT_EQ(after->GetTemplateEffectArray().GetSize(), 0);
             for (int ability = 0; ability < kAbilityCount; ++ability)
                 EXPECT_EQ(after->GetAbilityStatBonus(ability), 0) << ability;
         }},
    };
}

TEST_F(MissingRecords, ADocumentNamingARemovedRecordLosesItAndWhatFollowedFromIt)
{
    ASSERT_TRUE(mFolder.isValid());
    // The cases run in order inside one test on the same database; each takes out its record with
    // its removal and any other rows it added with its cleanup.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // The maps are reloaded between adding the record and building the character, so the new
        // record can be found.
        const QUuid record = c.addRecord();
        RulesChanged();
        FCRef<DCharacter> made(c.makeCharacter(record));
        ASSERT_NE(made, nullptr);
        const QString path = mFolder.filePath(QLatin1String(c.name) + QStringLiteral(".chr"));
        ASSERT_TRUE(made->SaveToFile(FCString(path)));

        // Read while the record is there: nothing is missing, nothing changes.
        FCRef<DCharacter> before(Open(path));
        ASSERT_NE(before, nullptr);
        EXPECT_TRUE(before->GetMissingRecords().IsEmpty()) << before->GetMissingRecords().Text(QString()).toStdString();

        // Removal and reload both come before the second Open, so the read finds the record absent
        // from the tables and from the cached maps.
        for (const QString& sql : c.removal(record))
            Run(sql);
        RulesChanged();
        FCRef<DCharacter> after(Open(path));
        ASSERT_NE(after, nullptr);
        const DMissingRecords& missing = after->GetMissingRecords();
        // Exactly one record is reported, under the case's kind, with its GUID in the text;
        // ChangedDocument is true unless the case keeps the record.
        EXPECT_EQ(missing.Count(), 1) << missing.Text(QString()).toStdString();
        EXPECT_TRUE(missing.Contains(c.kind, record)) << missing.Text(QString()).toStdString();
        EXPECT_TRUE(missing.Text(QString()).contains(toGuidText(record)));
        EXPECT_EQ(missing.ChangedDocument(), !c.kept);
        c.check(before.get(), after.get(), record);

        // Saved without it, the document reads whole.
        ASSERT_TRUE(after->SaveToFile(FCString(path)));
        FCRef<DCharacter> again(Open(path));
        ASSERT_NE(again, nullptr);
        // A document that dropped its record reads back with an empty missing list; the class case
        // still names its class, so its list is not empty.
        EXPECT_EQ(again->GetMissingRecords().IsEmpty(), !c.kept) << again->GetMissingRecords().Text(QString()).toStdString();
        // Cleanup runs after the final read, which still names the domain case's god.
        for (const QString& sql : c.cleanup)
            Run(sql);
    }
    // A last reload so the cached maps match the tables with every test row gone.
    RulesChanged();
}

// A record of a source set the user turned off is still in the database: not missing.
TEST_F(MissingRecords, ARecordOfASetNotLoadedIsNotMissing)
{
    const QUuid set = Guid(20);
    // The set's row stores [Load] 0; the copied feat is moved into it below.
    Run(QStringLiteral("INSERT INTO [types Set] (Guid, Name, [Load]) VALUES (%1, 'Test Set', 0)").arg(Q(set)));
    const QUuid feat = CopyRecord("[info Feat]", "Alertness", Guid(21), false);
    Run(QStringLiteral("UPDATE [info Feat] SET SetType=%1 WHERE Guid=%2").arg(Q(set), Q(feat)));
    // The feat counts as present though its set is not loaded, while Guid(99), never inserted,
    // counts as missing.
    EXPECT_EQ(RecordPresence(DRecordKind::Feat, feat), DRecordPresence::Present);
    EXPECT_EQ(RecordPresence(DRecordKind::Feat, Guid(99)), DRecordPresence::Missing);
    // The null GUID names nothing.
    EXPECT_EQ(RecordPresence(DRecordKind::God, QUuid()), DRecordPresence::Present);
    // The feat and the set are deleted again; RulesChanged is not called in this test.
    Run(QStringLiteral("DELETE FROM [info Feat] WHERE Guid=%1").arg(Q(feat)));
    Run(QStringLiteral("DELETE FROM [types Set] WHERE Guid=%1").arg(Q(set)));
}

} // namespace

} // namespace missing_records_test
