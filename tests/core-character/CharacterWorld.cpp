/*
 * Builds a character test world on top of the shared TestWorld, once per process. Build adds extra
 * rule rows through one SQL script, writes three race documents into the installation folder,
 * makes the document folders and then opens the world. Ready runs that build lazily and reports
 * why it failed. The other helpers make scratch folders, read and write raw files and archive a
 * character into memory. MakeFullCharacter sets values across races, levels, abilities, items,
 * features, spells, companions, texts and templates; it reads Elf.rac and database records, so
 * Ready should succeed first.
 */
#include "tests/core-character/CharacterWorld.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "System/FCArchive.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DTemplateEffect.h"
#include "core/rules/DHandBook.h"
#include "tests/common/TestWorld.h"
#include "tests/common/SqlText.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>

namespace world {
namespace {


// Returns every extra statement as one script, one statement per line, which Build hands to
// TestWorld::AddRows; each %n placeholder is filled through Q with a GUID constant.
QString RowsSql()
{
    QString sql;
    // Appending a newline keeps each statement on its own line of the script.
    auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    add(QStringLiteral("INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES"
                       " (%1, 'Core Rules', 'Core', 1, 'Core', ''), (%2, 'Extra', 'Extra', 1, 'Modules', 'Extra');")
            .arg(Q(kSetCore), Q(kSetExtra)));
    add(QStringLiteral("INSERT INTO [info Variable Names] (Id, Name, InitialValue) VALUES (16, 'Die', 8), (7, 'Seven', 3),"
                       " (11, 'Fortitude', 0);"));
    add(QStringLiteral("INSERT INTO [info Alignment] (ID, NAME, ShortName) VALUES (1, 'Lawful Good', 'LG');"));
    add(QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (4, 'Medium');"));
    // Classes: good saves, hit dice and class types as the save and hit-point rules read them.
    add(QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId, HIFORT, HIREF, HIWILL) VALUES"
                       " (%1, 'Fighter', 'Ftr', 1, 10, 1, 0, 0), (%2, 'Rogue', 'Rog', 1, 6, 0, 1, 0),"
                       " (%3, 'Commoner', 'Com', 3, 4, 0, 0, 0), (%4, 'Barbarian', 'Bbn', 1, 12, 1, 0, 0),"
                       " (%5, 'Monstrous', 'Mon', 2, 8, 0, 1, 1), (%6, 'Advancer', 'Adv', 6, 8, 1, 0, 0),"
                       " (%7, 'Humanoid', 'Hum', 2, 8, 0, 1, 0), (%8, 'Cleric', 'Clr', 1, 8, 1, 0, 1),"
                       " (%9, 'Psion', 'Psi', 1, 4, 0, 0, 1);")
            .arg(Q(kFighter), Q(kRogue), Q(kCommoner), Q(kBarbarian), Q(kMonsterClass), Q(kAdvanceClass), Q(kHumanoidClass),
                 Q(kCleric), Q(kClassPsion)));
    // The two race classes, ClassType 2, are the GUIDs the race documents written by SaveRace
    // point at through SetRaceClassGuid.
    add(QStringLiteral("INSERT INTO [info Class] (Guid, Name, ShortName, ClassType, DieId) VALUES"
                       " (%1, 'Elf', 'Elf', 2, 8), (%2, 'Dwarf', 'Dwf', 2, 8);")
            .arg(Q(kElfRaceClass), Q(kDwarfRaceClass)));
    // The fighter of this world casts divine spells by Wisdom and knows them, so that the
    // spell counts a loaded character gets again from the rules are not all zero.
    add(QStringLiteral("UPDATE [info Class] SET CastType = 2, SpAbility = 4, SpKnows = 1 WHERE Guid = %1;").arg(Q(kFighter)));
    // SubId 3 is the same number as the fighter level MakeFullCharacter sets, and column [1] gives
    // one spell of level 1.
    add(QStringLiteral("INSERT INTO [info Spells Per Day] (Id, SubId, [1]) VALUES (%1, 3, 1);").arg(Q(kFighter)));
    add(QStringLiteral("INSERT INTO [info Spells Can Know] (Id, SubId, [1]) VALUES (%1, 3, 1);").arg(Q(kFighter)));
    // SubId 2 matches the level of the humanoid race spell caster built in MakeFullCharacter;
    // column [0] gives three level-0 spells.
    add(QStringLiteral("INSERT INTO [info Spells Per Day] (Id, SubId, [0]) VALUES (%1, 2, 3);").arg(Q(kHumanoidClass)));
    add(QStringLiteral("INSERT INTO [info Armor] (Guid, Name) VALUES (%1, 'Chain Shirt');").arg(Q(kArmor)));
    add(QStringLiteral("INSERT INTO [info Shield] (Guid, Name) VALUES (%1, 'Buckler'), (%2, 'Tower Shield');")
            .arg(Q(kShield), Q(kTowerShield)));
    add(QStringLiteral("INSERT INTO [info Spell Schools] (Guid, Name, Category) VALUES (%1, 'Minor', 1), (%2, 'Major', 3);")
            .arg(Q(kSchoolMinor), Q(kSchoolMajor)));
    add(QStringLiteral("INSERT INTO [info Features] (Guid, Name, Type) VALUES (%1, 'Domains', 17), (%2, 'Sets Var', 30);")
            .arg(Q(kFeatureDomains), Q(kFeatureVariable)));
    // The cleric picks two domains at level 1 and one more (Data 0 counts as 1) at level 5.
    add(QStringLiteral("INSERT INTO [info Class Features] (ClassId, Level, FeatureId, Data, Var1) VALUES"
                       " (%1, 1, %2, 2, 0), (%1, 5, %2, 0, 0), (%3, 2, %4, -1, 44);")
            .arg(Q(kCleric), Q(kFeatureDomains), Q(kRogue), Q(kFeatureVariable)));
    // The second row is keyed by race family 7, the family SaveRace gives the Dwarf document, with
    // a null race class GUID.
    add(QStringLiteral("INSERT INTO [info Racial Weapon Proficiency] (RaceGuid, RaceFamilyID, WeaponGuid) VALUES"
                       " (%1, 0, '{00000000-0000-0000-0000-000000000000}'), (%2, 7, %3);")
            .arg(Q(kElfRaceClass), Q(QUuid()), Q(fixture::kWeaponLongsword)));
    return sql;
}

// The result of the one build attempt, kept for the whole process.
struct World
{
    // Set before Build runs, so a failed build is never tried again.
    bool built = false;
    // True only when every step of Build, including Open, succeeded.
    bool ready = false;
    // The failure text, filled by the step that stopped the build; empty while nothing failed.
    QString why;
};

// A function-local static: one World, made on the first call and shared by all later ones.
World& TheWorld()
{
    static World world;
    return world;
}

// Writes one race document with the given class, family and level adjustment, plus fixed values:
// Will bonus 2, good Reflex, challenge rating 0.5, portrait and sound names. The result is
// whatever SaveToFile returns.
bool SaveRace(const QString& path, const QUuid& raceClass, int family, int levelAdjustment)
{
    // The parent folder is made first; mkpath's result is not checked, so a failure there shows up
    // only as SaveToFile returning false.
    QDir().mkpath(QFileInfo(path).path());
    FCRef<DRace> race(new DRace);
    race->SetRaceClassGuid(raceClass);
    race->SetRaceFamilyId(family);
    race->SetLevelAdjustment(levelAdjustment);
    race->SetSaveBonus(kSaveWill, 2);
    race->SetHasGoodSaves(kSaveReflex, true);
    race->SetChallengeRating(0.5f);
    // The qualified call runs the DCharRaceBase version directly, without virtual dispatch to any
    // DRace override.
    race->DCharRaceBase::SetPortraitName(FCString(QStringLiteral("Elf.png")));
    race->DCharRaceBase::SetSoundName(FCString(QStringLiteral("elf.wav")));
    const bool saved = race->SaveToFile(FCString(path));
    return saved;
}

// The shared test world with more rows (the preloaded maps and the source sets read again),
// races in its installation folder and the object manager that lists them.
void Build(World& world)
{
    // Each early return leaves ready false and keeps the reason the failing step wrote into why.
    if (!CharacterDatabaseReady(&world.why))
        return;
    TestWorld& base = TestWorld::Current();
    if (!base.AddRows(RowsSql(), &world.why))
        return;
    const QString app = base.AppPath();
    // The && chain stops at the first failed write. Both Elf files share the Elf race class and
    // differ only in level adjustment, 0 and 1. The Dwarf goes under Modules/Races/Extra, matching
    // the Extra set's BaseDir 'Modules' and Dir 'Extra'. The Core files match BaseDir 'Core'.
    const bool races = SaveRace(app + QStringLiteral("/Core/Races/Elf.rac"), kElfRaceClass, 3, 0) &&
                       SaveRace(app + QStringLiteral("/Core/Races/Half.Elf.rac"), kElfRaceClass, 3, 1) &&
                       SaveRace(app + QStringLiteral("/Modules/Races/Extra/Dwarf.rac"), kDwarfRaceClass, 7, 2);
    if (!races) {
        world.why = QStringLiteral("the race documents could not be written");
        return;
    }
    if (!base.MakeFolders({"Core/Characters", "Core/Monsters"})) {
        world.why = QStringLiteral("the document folders could not be made");
        return;
    }
    // Open runs last, once the rows, race files and folders exist; its result becomes the world's
    // readiness.
    world.ready = base.Open(&world.why);
}

// Adopts the new object: the character keeps a reference of its own.
template <class T> void Add(T* object, void (DCharacter::*add)(T*), DCharacter* character)
{
    // made holds the reference from creation and drops it on return, after the character has taken
    // its own.
    const FCRef<T> made(object);
    (character->*add)(object);
}

} // namespace

// Builds the world on the first call only; every later call returns the same readiness and reason.
bool Ready(QString* why)
{
    World& world = TheWorld();
    if (!world.built) {
        world.built = true;
        Build(world);
    }
    // why may be null when the caller does not want the reason.
    if (why != nullptr)
        *why = world.why;
    return world.ready;
}

QString AppPath() { return TestWorld::Current().AppPath(); }

// The static counter gives each call a new folder name within the process, scratch1, then scratch2
// and so on, under the world's root.
QString ScratchFolder()
{
    static int counter = 0;
    const QString folder = TestWorld::Current().Root() + QStringLiteral("/scratch%1").arg(++counter);
    QDir().mkpath(folder);
    return folder;
}

// Archives the character into memory rather than a file: the version and magic number are set
// before WriteHeader so the header carries them, then the object follows it.
QByteArray SaveBytes(DCharacter& character)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    FCArchive archive(&stream, FCArchive::Storing, false);
    archive.SetVersion(2, 27);
    archive.SetMagicNumber(DCharacter::kMagicNumber);
    archive.WriteHeader();
    archive.WriteObject(&character);
    return bytes;
}

// An unreadable file and an empty file both give an empty array.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folder and returns true only when the file opened and every byte was written.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns a new character that no FCRef holds, with values set in most of its parts.
DCharacter* MakeFullCharacter()
{
    using namespace fixture;
    auto* c = new DCharacter;
    DFileObject race;
    race.SetObjectType(kObjectTypeRace);
    race.SetObjectSet(kSetCore);
    race.SetRelativeFilePath(FCString(QStringLiteral("Elf.rac")));
    c->SetRaceFileObject(&race);
    // When the Elf document cannot be read, SetRace is skipped and the character keeps only the
    // race file object set above.
    if (const FCRef<DRace> elf{DRace::CreateFromFile(FCString(AppPath() + QStringLiteral("/Core/Races/Elf.rac")), false)})
        c->SetRace(elf.get());

    c->AddInfoFlag(DCharacter::kInfoMonster);
    c->SetCharacterName(FCString(QStringLiteral("Kara Nightwind")));
    c->SetPlayerName(FCString(QStringLiteral("Ann")));

    // Race base: skills, feats, languages, attacks, groups, speeds, portrait, companions.
    FCRef<DChosenSkill> skill(new DChosenSkill(kSkillClimb, QUuid()));
    // A fractional rank count of 2.5 for the fighter.
    skill->SetRanks(kFighter, DSkillUsabilityType(0), 2.5f);
    skill->SetMiscMod(1);
    c->AddSkill(skill.get());
    FCRef<DChosenFeat> feat(new DChosenFeat(kFeatFocusWeapon, kWeaponLongsword, QUuid(), kFighter));
    c->AddFeat(feat.get());
    FCRef<DChosenFeat> offered(new DChosenFeat(kFeatAlertness, QUuid(), QUuid(), QUuid()));
    c->AddAvailableFeat(offered.get());
    FCRef<DChosenLanguage> language(new DChosenLanguage(kCommonLanguage));
    c->AddLanguage(language.get());
    FCRef<DAttackInfo> bite(new DAttackInfo);
    bite->SetDamageDieCount(1);
    bite->SetDamageDieId(6);
    bite->SetItemGuid(kAttackBite);
    c->AddAttack(bite.get(), -1);
    c->AddOffenseToGroup(0, 0, 0, 0);
    FCRef<DChosenSpeed> speed(new DChosenSpeed);
    speed->SetSpeedId(1);
    speed->SetSpeedValue(30);
    c->AddSpeed(speed.get());
    c->DCharRaceBase::SetPortraitName(FCString(QStringLiteral("kara.png")));
    c->DCharRaceBase::SetSoundName(FCString(QStringLiteral("kara.wav")));
    c->AddAllowedCompanion(2);

    // Levels.
    DCharHistory* racial = c->AddHistory(kHumanoidClass, 1.0f);
    racial->AddHistoryFlag(DCharHistory::kFlagRacialHitDice | DCharHistory::kFlagApplied);
    racial->setHitpoints(8);
    racial->AddRoll(8);
    DCharHistory* step = c->AddHistory(kFighter, 3.0f);
    step->AddSpecialClass(kRogue);
    step->SetCustomData(12);
    step->setHitpoints(25);
    step->setSkillpoints(8);
    step->AddRoll(10);
    step->AddRoll(7);
    step->AddRoll(8);
    DCharacterClass* fighter = c->AddClass(kFighter);
    fighter->SetLevel(3.0f);
    fighter->PrepareForLevelUp();
    fighter->SetBaseSkillPoints(16);
    fighter->SetSpentSkillPoints(9);
    fighter->SetBonusFeatPoints(2);
    fighter->SetSpentBonusFeatPoints(1);
    fighter->SetEpicBonusFeatPoints(1);
    fighter->SetSpentEpicBonusFeatPoints(1);
    fighter->SetBonusFeatures(3);
    fighter->SetSpentBonusFeatures(2);
    fighter->SetSpentClassSkills(1);
    fighter->AddClassFlag(0x10);
    fighter->AddDynamicClassFeatureGroup(kDynamicGroupShapes);
    fighter->SetMaxSpellLevel(1);
    c->AddClass(kHumanoidClass);
    // Level 4 is the 1 racial level plus the 3 fighter levels; the previous level is the fighter's
    // 3.
    c->SetCharacterLevel(4.0f);
    c->SetPreviousCharacterLevel(3.0f);
    c->SetAlignmentId(1);
    c->SetGender(2);

    // Every ability gets distinct values. For a = 0: base 10, bonus -2, equip 0, user mod 0, skill
    // bonus 0. For a = 2: base 12, bonus 0, equip 0, user mod -2, skill bonus 6.
    for (int a = 0; a < kAbilityCount; ++a) {
        c->SetAbilityStatBase(a, 10 + a);
        c->SetAbilityStatBonus(a, a - 2);
        c->SetAbilityStatEquipBonus(a, a % 2);
        c->SetAbilityStatUserMod(a, -a);
        c->SetSkillBonus(a, a * 3);
    }
    c->AddEarnedAbilityStat(kAbilityDexterity, 4, 1);
    c->AddInherentAbilityStat(kAbilityWisdom, 8, -2);
    // Stat s gets 7s - 100, so the first ones are -100, -93, -86 and negatives are covered.
    for (int s = 0; s < kCharStatCount; ++s)
        c->SetCharacterStat(s, s * 7 - 100);
    for (int s = 0; s < kRKStatCount; ++s)
        c->SetCharacterRKStat(s, s + 1);
    c->SetSizeInfo(DDatabase::GetSizeInfo(5));

    // Money and items: armour and two shields of the rules database worn in the three slots,
    // and a private goods record kept whole in the document.
    c->SetCurrencyAmount(kCoinGold, 140);
    c->SetCurrencyAmount(kCoinSilver, 7);
    c->SetBaselineGold(600);
    // The armour and both shields come from the rows that RowsSql inserts.
    DChosenItem* armor = c->AddItemWithInfo(DDatabase::GetArmorInfo(kArmor));
    DChosenItem* shield = c->AddItemWithInfo(DDatabase::GetShieldInfo(kShield));
    DChosenItem* tower = c->AddItemWithInfo(DDatabase::GetShieldInfo(kTowerShield));
    FCRef<DGoodsInfo> goods(new DGoodsInfo);
    goods->SetItemGuid(W(90));
    goods->SetItemName(FCString(QStringLiteral("Rope, 50 ft.")));
    goods->SetCost(1);
    goods->SetCostCoinType(kCoinGold);
    goods->SetWeight(10.0f);
    goods->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    DChosenItem* rope = c->AddItemWithInfo(goods.get());
    // Two ropes, marked as carried.
    rope->SetCount(2);
    rope->AddItemFlag(DItem::kFlagCarried);
    armor->AddItemFlag(DItem::kFlagMasterwork);
    armor->SetMarketCost(250, kCoinGold);
    c->EquipItem(armor);
    c->EquipItem(shield);
    c->EquipItem(tower);
    // The inventory value is set directly to 270 gold, not derived from the items.
    c->GetInventoryValue().SetAmount(kCoinGold, 270);
    c->SetCarriedWeight(37.5f);
    c->SetAdvancedHitDie(2);

    // Two bonuses with the same first and third arguments; only the first has a class and a ring
    // source, and the second is marked not applied.
    auto* bonus = new DMagicBonus(3, 2, 13);
    bonus->SetClassGuid(kFighter);
    bonus->SetSourceItemType(kItemRing);
    Add(bonus, &DCharacter::AddMagicBonus, c);
    auto* unapplied = new DMagicBonus(3, 1, 13);
    unapplied->SetIsApplied(false);
    Add(unapplied, &DCharacter::AddMagicBonus, c);

    // One feature goes into each feature array; FeatureData is array + 1, so each array's entry
    // has a value of its own.
    for (int array = 0; array < kFeatureArrayCount; ++array) {
        FCRef<DChosenFeature> feature(new DChosenFeature);
        feature->SetFeatureGuid(kFeaturePlain);
        feature->SetFeatureType(12);
        feature->SetFeatureGroup(27);
        feature->SetClassGuid(kFighter);
        feature->SetFeatureData(array + 1);
        c->AddFeature(feature.get(), array);
    }
    // This dynamic feature belongs to the same group the fighter class was given through
    // AddDynamicClassFeatureGroup.
    FCRef<DChosenDynamicFeature> owned(new DChosenDynamicFeature(kDynamicGroupShapes));
    owned->SetFeatureGuid(kFeatureDynamicGroup);
    c->AddFeature(owned.get(), kFeaturesPicked);

    c->SetGod(W(95));
    c->SetDeityWeapon(kWeaponLongsword);
    // The two domains are added with different second arguments, 0 and 8.
    c->AddDomain(kDomainFire, 0);
    c->AddDomain(kDomainLaw, 8);
    c->SetSchool(kSchoolEvocation);
    // The count of 2 matches the two schools added next, Minor and Major, from the spell school
    // rows with categories 1 and 3.
    c->SetNumProhibitedSchools(2);
    c->AddProhibitedSchool(kSchoolMinor);
    c->AddProhibitedSchool(kSchoolMajor);
    c->SetDiscipline(kDisciplineTelepathy);

    // Fireball is both a known spell and, as a separate object with two prepared copies and a
    // metamagic feat, a prepared one.
    auto* known = new DChosenSpell(kSpellFireball, kFighter);
    known->SetSpellLevel(3);
    known->SetPurchaseType(1);
    Add(known, &DCharacter::AddKnownSpell, c);
    auto* light = new DChosenSpell(kSpellLight, kFighter);
    light->SetSpellLevel(0);
    Add(light, &DCharacter::AddKnownSpell, c);
    auto* prepared = new DChosenSpell(kSpellFireball, kFighter);
    prepared->SetSpellLevel(3);
    prepared->SetPreparedCount(2);
    prepared->AddMetamagicFeat(kFeatEnergy);
    Add(prepared, &DCharacter::AddPreparedSpell, c);
    // A racial caster for the humanoid class at level 2, the level of that class's spells-per-day
    // row.
    auto* racialCaster = new DSpellCaster(kHumanoidClass, 2.0f);
    racialCaster->AddCasterFlag(DSpellCaster::kCasterCasts);
    Add(racialCaster, &DCharacter::AddRaceSpellCaster, c);

    DFileObject wolf;
    wolf.SetObjectType(kObjectTypeMonster);
    wolf.SetObjectSet(kSetCore);
    wolf.SetRelativeFilePath(FCString(QStringLiteral("Wolf.mon")));
    // SetAnimal returns the chosen animal, so the wolf companion is named here. The hawk familiar
    // comes from the Extra set and is tied to the rogue.
    c->SetAnimal(&wolf, kAnimalCompanion, kFighter)->SetAnimalName(FCString(QStringLiteral("Grey")));
    DFileObject hawk;
    hawk.SetObjectType(kObjectTypeMonster);
    hawk.SetObjectSet(kSetExtra);
    hawk.SetRelativeFilePath(FCString(QStringLiteral("Hawk.mon")));
    c->SetAnimal(&hawk, kAnimalFamiliar, kRogue);

    c->AddClassSkill(kFighter, kCraftSkill, kSubSkillPottery);
    c->AddClassSkill(kRogue, kSkillClimb, QUuid());
    c->SetProfFlags(0x15);
    // Portrait and sound of its own, so that the race's do not replace them on loading.
    c->AddCharacterFlag(DCharacter::kFlagOwnPortrait | DCharacter::kFlagOwnSound);
    // Each text carries its own index and a non-ASCII é.
    for (int t = 0; t < DCharacter::kTextCount; ++t)
        c->SetText(t, FCString(QStringLiteral("Note %1 \u00e9").arg(t)));
    // Variables 7 and 16 are the ones RowsSql names 'Seven' and 'Die', with initial values 3 and
    // 8.
    c->AdjustVariable(7, 2);
    c->AdjustVariable(16, 1);
    c->SetHairInfo(FCString(QStringLiteral("black")));
    c->SetEyeInfo(FCString(QStringLiteral("green")));

    // Two effects of the applied template: the first is applied and covers hit dice 1 to 10. The
    // second has only a minimum of 5 hit dice, names the Toughness feat and is not marked applied.
    c->GetAppliedTemplateArray().Add(kTemplate);
    FCRef<DTemplateEffect> effect(new DTemplateEffect);
    effect->SetEffectGuid(W(41));
    effect->SetTemplateGuid(kTemplate);
    effect->SetEffectType(4);
    effect->SetHitDiceMin(1);
    effect->SetHitDiceMax(10);
    effect->SetData1(2);
    effect->SetIsApplied(true);
    c->GetTemplateEffectArray().Add(effect.get());
    FCRef<DTemplateEffect> later(new DTemplateEffect);
    later->SetEffectGuid(W(42));
    later->SetTemplateGuid(kTemplate);
    later->SetEffectType(17);
    later->SetDataGuid1(kFeatToughness);
    later->SetHitDiceMin(5);
    c->GetTemplateEffectArray().Add(later.get());
    // Spell counts and caster flags as the rules give them, as a loaded character gets them again.
    DHandBook::ComputeAndSetSpellData(c);
    return c;
}

} // namespace world
