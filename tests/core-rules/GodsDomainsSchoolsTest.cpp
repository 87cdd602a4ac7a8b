// Deities, domains, schools and weapon proficiency on the bundled rules, with a few test deities
// added to the program's copy of the database: who may worship whom, the feats a deity grants
// its clerics with the war domain and their feat points, domain class skills, specialist and
// prohibited schools, and weapons a class grants.
#include "tests/core-rules/BundledRules.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/documents/DFileObject.h"
#include "System/FCGuid.h"
#include "core/odbc/Statement.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

namespace gods_domains_schools_test {

namespace {

using bundled::BundledRulesTest;

// Parses braced GUID text into a QUuid; QUuid::fromString gives a null QUuid for text it cannot
// parse, so every id below depends on these literals being well formed.
QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// Ids of the test rows that SetUpTestSuite inserts; the tests and TearDownTestSuite use them as
// keys to find and remove those rows.
const QUuid kValorGod = Guid("{7e570000-0000-4000-8000-000000000001}"); // lawful good, War and Good
const QUuid kMaliceGod = Guid("{7e570000-0000-4000-8000-000000000002}"); // chaotic evil
const QUuid kForestGod = Guid("{7e570000-0000-4000-8000-000000000003}"); // neutral good, not for lawful good
const QUuid kDwarfGod = Guid("{7e570000-0000-4000-8000-000000000004}"); // only for races that list it
const QUuid kShadowDomain = Guid("{7e570000-0000-4000-8000-000000000011}"); // opposes Good

// Same values as the AlignmentId column written for Test Valor (9) and Test Malice (18), so a
// character set to one of them has its deity's exact alignment.
constexpr int kLawfulGood = 9;
constexpr int kChaoticEvil = 18;

// The extra database rows are inserted once per suite and shared by every test here, while each
// test builds and releases its own characters through FCRef.
class GodsDomainsSchools : public BundledRulesTest
{
protected:
    // The base setup runs first because the inserts need its connection; with no connection
    // nothing is inserted. Gods go in before the god-domain and domain-feat rows that refer to
    // them by GuidOf.
    static void SetUpTestSuite()
    {
        BundledRulesTest::SetUpTestSuite();
        if (DDatabase::GetConnection() == nullptr)
            return;
        // Bundled rows are looked up by name and turned into SQL literals with toODBCString, so
        // these inserts rely on War, Good and Longsword being present in the bundled rules.
        const QString war = toODBCString(GuidOf("[info Domain]", "War"));
        const QString good = toODBCString(GuidOf("[info Domain]", "Good"));
        const QString longsword = toODBCString(GuidOf("[info Weapons]", "Longsword"));
        // Test Forest has AlignmentId 12 and RestrictedAlignment 9, which is what lets a character
        // with alignment 12 worship it while a lawful good one (9) cannot; Test Forge has
        // RestrictedByRace 1.
        Run(QStringLiteral("INSERT INTO [info God] (Guid, Name, AlignmentId, RestrictedAlignment, RestrictedByRace) VALUES "
                           "(%1, 'Test Valor', 9, 0, 0), (%2, 'Test Malice', 18, 0, 0), (%3, 'Test Forest', 12, 9, 0), "
                           "(%4, 'Test Forge', 0, 0, 1)")
                .arg(toODBCString(kValorGod), toODBCString(kMaliceGod), toODBCString(kForestGod), toODBCString(kDwarfGod)));
        // Both rows reuse %1, so Test Valor offers exactly War and Good, the two domains the
        // worship test relies on.
        Run(QStringLiteral("INSERT INTO [info God Domain] (GodId, DomainId) VALUES (%1, %2), (%1, %3)")
                .arg(toODBCString(kValorGod), war, good));
        // Both feat rows tie Test Valor's War domain to Longsword (%5 appears twice), giving
        // Weapon Focus and Martial Weapon Proficiency as the feats the deity grants.
        Run(QStringLiteral("INSERT INTO [info God Domain Feat] (GodId, DomainId, FeatId, WeaponId) VALUES "
                           "(%1, %2, %3, %5), (%1, %2, %4, %5)")
                .arg(toODBCString(kValorGod), war, toODBCString(kFeatWeaponFocus), toODBCString(kFeatMartialWeaponProf),
                     longsword));
        // Test Shadow names Good as its OpposingDomain, so it can be taken only while Good is not
        // held.
        Run(QStringLiteral("INSERT INTO [info Domain] (Guid, Name, OpposingDomain) VALUES (%1, 'Test Shadow', %2)")
                .arg(toODBCString(kShadowDomain), good));
    }
    // Removes every row the setup added, matching gods by their 'Test ' name prefix and the other
    // rows by the test ids; the base teardown comes last because Run still needs the connection.
    static void TearDownTestSuite()
    {
        if (DDatabase::GetConnection() != nullptr) {
            Run(QStringLiteral("DELETE FROM [info God] WHERE Name LIKE 'Test %'"));
            Run(QStringLiteral("DELETE FROM [info God Domain] WHERE GodId=%1").arg(toODBCString(kValorGod)));
            Run(QStringLiteral("DELETE FROM [info God Domain Feat] WHERE GodId=%1").arg(toODBCString(kValorGod)));
            Run(QStringLiteral("DELETE FROM [info Domain] WHERE Guid=%1").arg(toODBCString(kShadowDomain)));
        }
        BundledRulesTest::TearDownTestSuite();
    }
    // Run dereferences the connection without checking it, so callers must first make sure it is
    // non-null; the unique_ptr frees the statement when Run returns, and the update count is
    // ignored.
    static void Run(const QString& sql)
    {
        std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
        statement->executeUpdate(sql);
    }

    // Returns a new character that the caller owns, and the tests wrap it in FCRef. The Human race
    // is set first. Then each level adds one history entry of the class and runs CharacterSetup,
    // passing true only for the first; for level 1 that is one AddHistory and
    // CharacterSetup(character, true).
    static DCharacter* NewHuman(const char* className, int level, int alignment)
    {
        const QUuid classGuid = GuidOf("[info Class]", className);
        auto* character = new DCharacter;
        DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString("Human"), kSetCore));
        for (int next = 1; next <= level; ++next) {
            character->AddHistory(classGuid, 1.0f);
            DHandBook::CharacterSetup(character, next == 1);
        }
        // The race gives a creature of racial hit dice alone its alignment: the player's comes after.
        character->SetAlignmentId(alignment);
        return character;
    }

    // Finds a feat by feat id, an empty second id, the weapon and MakeTargetGuid(1), the same
    // target used when a feat is bought in the refund test; the tests treat nullptr as not
    // granted.
    static DChosenFeat* GrantedFeat(DCharacter* character, const QUuid& feat, const QUuid& weapon)
    {
        return character->GetFeat(feat, QUuid(), weapon, DCharRaceBase::MakeTargetGuid(1));
    }
};

// Covers worship by alignment and race, the domains each deity offers, domains that oppose one
// already held, and deities refused because of a held domain.
TEST_F(GodsDomainsSchools, WhoMayWorshipADeityOrTakeADomain)
{
    FCRef<DCharacter> paladin(NewHuman("Cleric", 1, kLawfulGood));
    FCRef<DCharacter> villain(NewHuman("Cleric", 1, kChaoticEvil));
    for (DCharacter* character : {paladin.get(), villain.get()}) {
        EXPECT_TRUE(DHandBook::CanWorshipGod(character, kNoDevotionGod));
        // A freshly made uuid matches no row in the god table, so it is refused for either
        // alignment.
        EXPECT_FALSE(DHandBook::CanWorshipGod(character, QUuid::createUuid()));
        // Only races that list it.
        EXPECT_FALSE(DHandBook::CanWorshipGod(character, kDwarfGod));
    }
    EXPECT_TRUE(DHandBook::CanWorshipGod(paladin.get(), kValorGod));
    EXPECT_FALSE(DHandBook::CanWorshipGod(paladin.get(), kMaliceGod));
    EXPECT_TRUE(DHandBook::CanWorshipGod(villain.get(), kMaliceGod));
    EXPECT_FALSE(DHandBook::CanWorshipGod(villain.get(), kValorGod));
    // One step off is enough, unless it is the deity's restricted alignment.
    FCRef<DCharacter> neutralGood(NewHuman("Cleric", 1, 12));
    EXPECT_TRUE(DHandBook::CanWorshipGod(neutralGood.get(), kForestGod));
    // The paladin's alignment 9 equals Test Forest's RestrictedAlignment, so it is refused.
    EXPECT_FALSE(DHandBook::CanWorshipGod(paladin.get(), kForestGod));

    const QUuid war = GuidOf("[info Domain]", "War");
    const QUuid good = GuidOf("[info Domain]", "Good");
    const QUuid evil = GuidOf("[info Domain]", "Evil");
    const QUuid travel = GuidOf("[info Domain]", "Travel");
    // Without a deity every domain fits; the no-devotion deity offers them all.
    EXPECT_TRUE(DHandBook::IsValidGodDomain(QUuid(), travel));
    EXPECT_TRUE(DHandBook::IsValidGodDomain(kNoDevotionGod, travel));
    EXPECT_TRUE(DHandBook::IsValidGodDomain(kValorGod, war));
    EXPECT_FALSE(DHandBook::IsValidGodDomain(kValorGod, travel));
    EXPECT_TRUE(DHandBook::CanWorshipDomain(paladin.get(), good));
    EXPECT_FALSE(DHandBook::CanWorshipDomain(paladin.get(), evil));
    EXPECT_FALSE(DHandBook::CanWorshipDomain(paladin.get(), QUuid::createUuid()));
    // GetGod must return the id SetCharacterGod stored before the domain checks below depend on
    // it.
    DHandBook::SetCharacterGod(paladin.get(), kValorGod);
    EXPECT_EQ(paladin->GetGod(), kValorGod);
    EXPECT_TRUE(DHandBook::CanWorshipDomain(paladin.get(), war));
    EXPECT_FALSE(DHandBook::CanWorshipDomain(paladin.get(), travel));
    // A domain opposing one held is refused.
    DHandBook::SetCharacterGod(paladin.get(), QUuid());
    EXPECT_TRUE(DHandBook::CanWorshipDomain(paladin.get(), kShadowDomain));
    DHandBook::AddCharacterDomain(paladin.get(), good);
    EXPECT_FALSE(DHandBook::CanWorshipDomain(paladin.get(), kShadowDomain));
    // A deity that does not offer a domain held cannot be taken.
    DHandBook::AddCharacterDomain(paladin.get(), travel);
    EXPECT_FALSE(DHandBook::CanWorshipGod(paladin.get(), kValorGod));
}

// Follows the domain-feat rows through granting, removal, re-adding, a change of deity and a deity
// weapon.
TEST_F(GodsDomainsSchools, TheWarDeityGrantsItsFeatsAndTakesThemBack)
{
    const QUuid war = GuidOf("[info Domain]", "War");
    const QUuid longsword = GuidOf("[info Weapons]", "Longsword");
    FCRef<DCharacter> cleric(NewHuman("Cleric", 1, kLawfulGood));
    // Taken before any grant, so that the later comparison shows granted feats are not counted as
    // feats taken.
    const int featsTaken = cleric->GetCharacterStat(kStatFeatsTaken);
    // The flags are cleared so that the next check sees only the flags set by AddCharacterDomain.
    cleric->ClearChangeFlags();
    DHandBook::AddCharacterDomain(cleric.get(), war);
    EXPECT_TRUE(cleric->WorshipsDomain(war));
    EXPECT_TRUE(cleric->HasChangeFlag(DCharacter::kChangeDomains | DCharacter::kChangeSpellCasting));
    DHandBook::SetCharacterGod(cleric.get(), kValorGod);
    // Both feats come from the rows inserted for Test Valor's War domain; each must be locked and
    // recorded against the Cleric class.
    for (const QUuid& feat : {kFeatWeaponFocus, kFeatMartialWeaponProf}) {
        const DChosenFeat* granted = GrantedFeat(cleric.get(), feat, longsword);
        ASSERT_NE(granted, nullptr);
        EXPECT_TRUE(granted->HasFeatFlag(0x400));
        EXPECT_TRUE(granted->HasFeatFlag(DChosenFeat::kFlagLocked));
        EXPECT_EQ(granted->GetClassGuid(), kClassCleric);
    }
    EXPECT_TRUE(DHandBook::IsCharacterProfWithWeapon(cleric.get(), longsword, false, false));
    EXPECT_EQ(cleric->GetCharacterStat(kStatFeatsTaken), featsTaken);
    // Dropping the domain and adding it again gives the same feats once.
    DHandBook::RemoveCharacterDomain(cleric.get(), war);
    EXPECT_EQ(GrantedFeat(cleric.get(), kFeatWeaponFocus, longsword), nullptr);
    DHandBook::AddCharacterDomain(cleric.get(), war);
    // A count of exactly 1 shows that adding the domain again does not grant the feat a second
    // time.
    EXPECT_EQ(cleric->GetFeatCount(kFeatWeaponFocus, longsword, DCharRaceBase::MakeTargetGuid(1)), 1);
    // Another deity takes back what this one gave.
    DHandBook::SetCharacterGod(cleric.get(), kMaliceGod);
    EXPECT_EQ(GrantedFeat(cleric.get(), kFeatWeaponFocus, longsword), nullptr);
    EXPECT_EQ(GrantedFeat(cleric.get(), kFeatMartialWeaponProf, longsword), nullptr);
    // The god is cleared first so that setting Test Valor again after the deity weapon changes
    // runs the grant afresh.
    DHandBook::SetCharacterGod(cleric.get(), QUuid());

    // A simple deity weapon: Weapon Focus with it and no proficiency feat.
    const QUuid mace = GuidOf("[info Weapons]", "Mace, Heavy");
    // With a mace as the deity weapon, Weapon Focus is granted for the mace, and neither
    // proficiency feat is found even when looked up with all-empty ids.
    cleric->SetDeityWeapon(mace);
    DHandBook::SetCharacterGod(cleric.get(), kValorGod);
    EXPECT_NE(GrantedFeat(cleric.get(), kFeatWeaponFocus, mace), nullptr);
    EXPECT_EQ(cleric->GetFeat(kFeatMartialWeaponProf, QUuid(), QUuid(), QUuid()), nullptr);
    EXPECT_EQ(cleric->GetFeat(kFeatExoticWeaponProf, QUuid(), QUuid(), QUuid()), nullptr);
    DHandBook::SetCharacterGod(cleric.get(), QUuid());
    EXPECT_EQ(GrantedFeat(cleric.get(), kFeatWeaponFocus, mace), nullptr);
}

// A feat bought before the grant stays on the character. The grant lowers the feats-taken count by
// one and sets the extra flags, and clearing the god restores the count and removes those flags
// again.
TEST_F(GodsDomainsSchools, AFeatBoughtBeforeTheDeityGrantsItGivesItsPointBack)
{
    const QUuid longsword = GuidOf("[info Weapons]", "Longsword");
    FCRef<DCharacter> cleric(NewHuman("Cleric", 1, kLawfulGood));
    FCRef<DChosenFeat> bought(new DChosenFeat(kFeatWeaponFocus, longsword, DCharRaceBase::MakeTargetGuid(1), QUuid()));
    // featsTaken is read after this purchase, so the expected values below are relative to the
    // bought feat.
    DHandBook::AddFeat(cleric.get(), true, bought);
    const int featsTaken = cleric->GetCharacterStat(kStatFeatsTaken);
    DHandBook::AddCharacterDomain(cleric.get(), GuidOf("[info Domain]", "War"));
    DHandBook::SetCharacterGod(cleric.get(), kValorGod);
    EXPECT_EQ(cleric->GetCharacterStat(kStatFeatsTaken), featsTaken - 1);
    DChosenFeat* feat = GrantedFeat(cleric.get(), kFeatWeaponFocus, longsword);
    ASSERT_NE(feat, nullptr);
    EXPECT_TRUE(feat->HasFeatFlag(0x800 | 0x400));
    DHandBook::SetCharacterGod(cleric.get(), QUuid());
    EXPECT_EQ(cleric->GetCharacterStat(kStatFeatsTaken), featsTaken);
    feat = GrantedFeat(cleric.get(), kFeatWeaponFocus, longsword);
    ASSERT_NE(feat, nullptr);
    EXPECT_FALSE(feat->HasFeatFlag(0x800 | 0x400 | DChosenFeat::kFlagLocked));
}

// Survival's usability for the cleric is 2 without the Travel domain and 1 while it is held, and
// returns to 2 after the domain is removed.
TEST_F(GodsDomainsSchools, DomainSkillsAreClassSkillsWhileTheDomainIsHeld)
{
    const QUuid clericGuid = GuidOf("[info Class]", "Cleric");
    const QUuid survival = GuidOf("[info Skill]", "Survival");
    const QUuid travel = GuidOf("[info Domain]", "Travel");
    FCRef<DCharacter> cleric(NewHuman("Cleric", 1, kLawfulGood));
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(cleric.get(), clericGuid, survival, QUuid()), 2);
    DHandBook::AddCharacterDomain(cleric.get(), travel);
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(cleric.get(), clericGuid, survival, QUuid()), 1);
    DHandBook::RemoveCharacterDomain(cleric.get(), travel);
    EXPECT_FALSE(cleric->WorshipsDomain(travel));
    EXPECT_EQ(DHandBook::ComputeSkillUsablility(cleric.get(), clericGuid, survival, QUuid()), 2);
}

// Tests which schools may be chosen as specialist and as prohibited, under the default rules and
// then with DDatabase::gameStyle set to 1.
TEST_F(GodsDomainsSchools, SpecialistAndProhibitedSchoolsByCategory)
{
    const QUuid evocation = GuidOf("[info Spell Schools]", "Evocation");
    const QUuid necromancy = GuidOf("[info Spell Schools]", "Necromancy");
    const QUuid divination = GuidOf("[info Spell Schools]", "Divination");
    const QUuid universal = GuidOf("[info Spell Schools]", "Universal");
    FCRef<DCharacter> wizard(NewHuman("Wizard", 1, kLawfulGood));
    // A new level-1 wizard starts with one prohibited school.
    EXPECT_EQ(wizard->GetNumProhibitedSchools(), 1);
    EXPECT_TRUE(DHandBook::CanChooseSchool(wizard.get(), evocation));
    EXPECT_TRUE(DHandBook::CanChooseSchool(wizard.get(), divination));
    // Universal and an unknown id can never be the specialist school.
    EXPECT_FALSE(DHandBook::CanChooseSchool(wizard.get(), universal));
    EXPECT_FALSE(DHandBook::CanChooseSchool(wizard.get(), QUuid::createUuid()));

    wizard->ClearChangeFlags();
    // Choosing a specialist school must set the spell-casting change flag, which was cleared just
    // before.
    DHandBook::SetCharacterSchool(wizard.get(), evocation);
    EXPECT_TRUE(wizard->HasChangeFlag(DCharacter::kChangeSpellCasting));
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(wizard.get(), evocation));
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(wizard.get(), necromancy));
    // One prohibited school must be at least as large as the specialist school.
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(wizard.get(), divination));
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(wizard.get(), universal));
    // Nor the school of a Spell Focus.
    FCRef<DChosenFeat> focus(new DChosenFeat(kFeatSpellFocus, necromancy, QUuid(), QUuid()));
    wizard->AddFeat(focus.get());
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(wizard.get(), necromancy));

    // The revised rules: a diviner gives up one school, other specialists two; nobody gives up
    // divination.
    DDatabase::gameStyle = 1;
    EXPECT_TRUE(DHandBook::CanChooseSchool(wizard.get(), divination));
    EXPECT_FALSE(DHandBook::CanChooseSchool(wizard.get(), evocation));
    // With two prohibited schools the outcome reverses: evocation becomes allowed as the
    // specialist school and divination is refused.
    wizard->SetNumProhibitedSchools(2);
    EXPECT_TRUE(DHandBook::CanChooseSchool(wizard.get(), evocation));
    EXPECT_FALSE(DHandBook::CanChooseSchool(wizard.get(), divination));
    EXPECT_FALSE(DHandBook::CanChooseProhibitedSchool(wizard.get(), divination));
    EXPECT_TRUE(DHandBook::CanChooseProhibitedSchool(wizard.get(), GuidOf("[info Spell Schools]", "Illusion")));
    // A prohibited school cannot become the specialist school.
    wizard->AddProhibitedSchool(GuidOf("[info Spell Schools]", "Illusion"));
    EXPECT_FALSE(DHandBook::CanChooseSchool(wizard.get(), GuidOf("[info Spell Schools]", "Illusion")));

    // Clearing the discipline with a null id must also set the spell-casting change flag.
    wizard->ClearChangeFlags();
    DHandBook::SetCharacterDiscipline(wizard.get(), QUuid());
    EXPECT_TRUE(wizard->HasChangeFlag(DCharacter::kChangeSpellCasting));
}

// Checks weapon proficiency that comes only from class, with each class looked up by name in the
// bundled rules.
TEST_F(GodsDomainsSchools, WeaponsAClassGrantsByName)
{
    FCRef<DCharacter> wizard(NewHuman("Wizard", 1, kLawfulGood));
    FCRef<DCharacter> monk(NewHuman("Monk", 1, kLawfulGood));
    FCRef<DCharacter> fighter(NewHuman("Fighter", 1, kLawfulGood));
    const QUuid quarterstaff = GuidOf("[info Weapons]", "Quarterstaff");
    const QUuid longsword = GuidOf("[info Weapons]", "Longsword");
    const QUuid kama = GuidOf("[info Weapons]", "Kama");
    // The wizard's quarterstaff proficiency is reported both as automatic and as proficient.
    EXPECT_TRUE(DHandBook::DoesCharacterGetAutoProfWithWeapon(wizard.get(), quarterstaff));
    EXPECT_TRUE(DHandBook::IsCharacterProfWithWeapon(wizard.get(), quarterstaff, false, false));
    EXPECT_FALSE(DHandBook::IsCharacterProfWithWeapon(wizard.get(), longsword, false, false));
    EXPECT_TRUE(DHandBook::IsCharacterProfWithWeapon(monk.get(), kama, false, false));
    EXPECT_FALSE(DHandBook::IsCharacterProfWithWeapon(fighter.get(), kama, false, false));
    EXPECT_TRUE(DHandBook::IsCharacterProfWithWeapon(fighter.get(), longsword, false, false));
    // An unknown weapon id gives no proficiency.
    EXPECT_FALSE(DHandBook::IsCharacterProfWithWeapon(wizard.get(), QUuid::createUuid(), false, false));
}

} // namespace

} // namespace gods_domains_schools_test
