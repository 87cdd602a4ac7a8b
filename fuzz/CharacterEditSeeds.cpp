// Seeds of fuzz-character-edit: fuzz-character-edit-seeds <folder>, with VALTOR_STAGE_DIR set
// as for the target. The bundled first-level characters and a few monsters, read and written
// again by the program, each alone and with edits after it (see CharacterEdit.h): levels in its
// own class, skills, feats, purchases, spells, deity and domains, languages, features and
// equipment; levels in other classes without their prerequisites, templates, and taking
// things away again; and new characters of other races.
#include "fuzz/CharacterEdit.h"
#include "fuzz/FuzzInstallation.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace characteredit;

namespace {

// Filled once by ReadOffers in main before any seed is built; every row lookup below scans these
// lists, so none of the seed builders may run earlier.
Offers gOffers;
// A record the seeds name by name is not in the rules database.
bool gMissing = false;

// Returns the position of the first row that match accepts, as the 16-bit row a script carries. If
// no row matches, it reports the name, sets gMissing and returns 0, so the seed is still written
// and main exits with 1.
template <class T, class Match> uint16_t IndexOf(const std::vector<T>& rows, const QString& name, Match&& match)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (match(rows[i]))
            return uint16_t(i);
    std::fprintf(stderr, "fuzz-character-edit-seeds: no %s in the rules database\n", qPrintable(name));
    gMissing = true;
    return 0;
}

// The name the rules database gives to guid in the given table, used by Named to compare against
// the name a seed asks for.
QString NameOf(int table, const QUuid& guid)
{
    FCString name;
    DDatabase::GetName(table, guid, name);
    return name;
}

uint16_t ClassRow(const QString& name)
{
    // A class row matches when its info exists and its full name equals name; rows without info
    // are passed over.
    return IndexOf(gOffers.classes, name, [&](const QUuid& guid) {
        const DClassInfo* info = Class::getInfo(guid);
        return info != nullptr && info->GetClassFullName() == name;
    });
}

uint16_t FeatRow(const QString& name)
{
    return IndexOf(gOffers.feats, name, [&](const DFeatInfo* feat) { return feat->GetFeatName() == name; });
}

uint16_t SkillRow(const QString& name)
{
    return IndexOf(gOffers.skills, name, [&](const std::pair<QUuid, QUuid>& skill) {
        // Each skill row is a pair; only its first guid is looked up to compare the skill name.
        const DSkillInfo* info = DDatabase::GetSkillInfo(skill.first);
        return info != nullptr && info->GetSkillName() == name;
    });
}

uint16_t WeaponTarget(const QString& name)
{
    return IndexOf(gOffers.weaponTargets, name, [&](const QUuid& guid) {
        const DWeaponInfo* weapon = DDatabase::GetWeaponInfo(guid);
        return weapon != nullptr && weapon->GetItemName() == name;
    });
}

uint16_t Mundane(const QString& name)
{
    return IndexOf(gOffers.mundane, name, [&](const DItemInfo* item) { return item->GetItemName() == name; });
}

// A row of a magic item or gem table, counted after the mundane rows as the purchase does.
uint16_t TableRow(DItemType type, int nth)
{
    // Finds the first row of the wanted item kind; its rows lie together, so the nth of that kind
    // is nth rows further on.
    const uint16_t first = IndexOf(gOffers.rows, QStringLiteral("item kind %1").arg(int(type)),
                                   [&](const std::pair<DItemType, QUuid>& row) { return row.first == type; });
    // Offsets past the mundane list, for example 120 mundane rows, the first ring at row 40 and
    // nth 3 give row 163.
    return uint16_t(gOffers.mundane.size() + first + size_t(nth));
}

uint16_t Named(const std::vector<QUuid>& rows, int table, const QString& name)
{
    // Compares each guid's database name in table with name, so the same helper serves gods,
    // domains, schools and languages.
    return IndexOf(rows, name, [&](const QUuid& guid) { return NameOf(table, guid) == name; });
}

// Levels in its own class with what a player does at each.
QByteArray Advance(const QString& className)
{
    Script s;
    // The class is looked up once and reused for the first three level-ups and the one near the
    // end.
    const uint16_t own = ClassRow(className);
    for (int level = 0; level < 3; ++level)
        s.Do(kLevelUp).Row(own).Byte(0).Byte(0);
    // The two skill entries differ only in their trailing byte, 0 for Spot and 1 for Climb, so
    // both values are covered.
    s.Do(kAddSkillRanks).Row(SkillRow(QStringLiteral("Spot"))).Byte(0);
    s.Do(kAddSkillRanks).Row(SkillRow(QStringLiteral("Climb"))).Byte(1);
    s.Do(kAddFeat).Row(FeatRow(QStringLiteral("Toughness"))).Byte(0);
    // Weapon Focus and Skill Focus carry a second row naming their target, a weapon and a skill;
    // Toughness carries none.
    s.Do(kAddFeat).Row(FeatRow(QStringLiteral("Weapon Focus"))).Byte(1).Row(WeaponTarget(QStringLiteral("Longsword")));
    s.Do(kAddFeat).Row(FeatRow(QStringLiteral("Skill Focus"))).Byte(0).Row(SkillRow(QStringLiteral("Spot")));
    s.Do(kBuyItem).Byte(0).Row(Mundane(QStringLiteral("Longsword")));
    s.Do(kBuyItem).Byte(3).Row(Mundane(QStringLiteral("Chain Shirt")));
    // The shield purchase carries an extra size byte that the other purchases do not.
    s.Do(kBuyItem).Byte(5).Byte(kSizeSmall).Row(Mundane(QStringLiteral("Shield, Light Wood")));
    // Magic items are counted by TableRow as positions after the mundane rows, here the fourth
    // ring, twelfth wondrous item and sixth potion.
    s.Do(kBuyItem).Byte(1).Row(TableRow(kItemRing, 3));
    s.Do(kBuyItem).Byte(1).Row(TableRow(kItemWondrous, 11));
    s.Do(kBuyItem).Byte(0).Row(TableRow(kItemPotion, 5));
    s.Do(kAdjustMoney).Byte(kCoinGold).Row(500);
    // Learns spells at rows 2, 9 and 16 with the loop counter as the last byte.
    for (uint8_t spell = 0; spell < 3; ++spell)
        s.Do(kLearnSpell).Row(0).Row(uint16_t(7 * spell + 2)).Byte(spell);
    // Prepares rows 1, 6 and 11, with the first byte alternating 0, 1, 0 across the three passes.
    for (uint8_t spell = 0; spell < 3; ++spell)
        s.Do(kPrepareSpell).Row(0).Byte(spell & 1).Row(uint16_t(5 * spell + 1)).Byte(spell).Byte(0);
    s.Do(kSetGod).Row(Named(gOffers.gods, kTableInfoGod, QStringLiteral("Aurelan, the Shield of Dawn")));
    s.Do(kAddDomain)
        .Row(Named(gOffers.domains, kTableInfoDomain, QStringLiteral("War")))
        .Byte(0)
        .Row(WeaponTarget(QStringLiteral("Longsword")));
    s.Do(kAddDomain).Row(Named(gOffers.domains, kTableInfoDomain, QStringLiteral("Good"))).Byte(0);
    s.Do(kSetSchool).Row(Named(gOffers.schools, kTableInfoSpellSchools, QStringLiteral("Evocation")));
    s.Do(kProhibitSchool).Byte(1).Row(Named(gOffers.schools, kTableInfoSpellSchools, QStringLiteral("Necromancy")));
    s.Do(kChooseFeatures).Row(0).Byte(0).Row(1);
    s.Do(kAbilityIncrease).Byte(kAbilityIntelligence).Byte(1).Byte(0).Byte(0);
    s.Do(kAbilityIncrease).Byte(kAbilityConstitution).Byte(0).Byte(1).Byte(5);
    s.Do(kAddLanguage).Byte(2).Row(Named(gOffers.languages, kTableInfoLanguage, QStringLiteral("Draconic")));
    // A fourth level-up after the choices, so that it comes after the skills, feats, spells and
    // purchases made before it.
    s.Do(kLevelUp).Row(own).Byte(0).Byte(0);
    // Equips items 0 to 3 the same way, then one entry with both leading bytes set to 1.
    for (uint16_t item = 0; item < 4; ++item)
        s.Do(kEquip).Byte(0).Byte(0).Row(item).Byte(0);
    s.Do(kEquip).Byte(1).Byte(1).Row(0).Byte(0);
    return s.Finish();
}

// Other classes without their prerequisites, templates, and much taken away again.
QByteArray Multiclass()
{
    Script s;
    // One level of Fighter and one of Wizard before the active class is set to row 2 and a school
    // is chosen.
    s.Do(kLevelUp).Row(ClassRow(QStringLiteral("Fighter"))).Byte(0).Byte(0);
    s.Do(kLevelUp).Row(ClassRow(QStringLiteral("Wizard"))).Byte(0).Byte(0);
    s.Do(kActiveClass).Row(2);
    s.Do(kSetSchool).Row(Named(gOffers.schools, kTableInfoSpellSchools, QStringLiteral("Illusion")));
    // The prestige classes are entered with a first byte of 1 where the own-class level-ups use 0.
    s.Do(kLevelUp).Row(ClassRow(QStringLiteral("Arcane Archer"))).Byte(1).Byte(0);
    s.Do(kLevelUp).Row(ClassRow(QStringLiteral("Mystic Theurge"))).Byte(1).Byte(0);
    // Adds templates 0 and 5, then removes one, so adding and taking away are both exercised.
    s.Do(kAddTemplate).Row(0).Byte(1);
    s.Do(kAddTemplate).Row(5).Byte(1);
    s.Do(kRemoveTemplate);
    s.Do(kAssignAbilities).Byte(12).Byte(11).Byte(10).Byte(9).Byte(7).Byte(5);
    s.Do(kUserValue).Byte(0).Byte(2);
    // The second user value uses 0xfe as its byte, next to the small value 2 before it.
    s.Do(kUserValue).Byte(5).Byte(0xfe);
    s.Do(kRerollHitPoints);
    s.Do(kSetAge).Byte(1);
    // Every removal names row 0 or the first entry, so it acts on whatever the character holds
    // first.
    s.Do(kRemoveMagicBonus).Row(0);
    s.Do(kRemoveFeat).Row(0);
    s.Do(kRemoveSkillRanks).Row(SkillRow(QStringLiteral("Spot"))).Byte(0);
    s.Do(kForgetSpell).Row(0);
    s.Do(kUnprepareSpell).Row(0).Byte(1);
    s.Do(kRemoveDomain).Row(0);
    s.Do(kRemoveLanguage).Row(0);
    s.Do(kSellItem).Row(0).Byte(0);
    s.Do(kToggleCarried).Row(1);
    s.Do(kUnequip).Byte(1).Row(0).Row(0);
    s.Do(kUnequip).Byte(0).Row(0).Row(0);
    return s.Finish();
}

// File > New Character of another race, then its first levels.
QByteArray NewOfRace(const QString& race, const QString& className)
{
    Script s;
    // A race row matches when its file name, without the folder and last extension, equals race,
    // e.g. Elf for an Elf file.
    const uint16_t row = IndexOf(gOffers.races, race, [&](const DFileObject* file) {
        return QFileInfo(file->GetRelativeFilePath()).completeBaseName() == race;
    });
    const uint16_t own = ClassRow(className);
    // The new character is started with the race and class rows; the active class is then set to
    // row 0 before its levels.
    s.Do(kNewCharacter).Row(row).Row(own).Byte(1);
    s.Do(kActiveClass).Row(0);
    s.Do(kLevelUp).Row(own).Byte(0).Byte(0);
    s.Do(kLevelUp).Row(own).Byte(0).Byte(0);
    s.Do(kAddSkillRanks).Row(SkillRow(QStringLiteral("Hide"))).Byte(1);
    s.Do(kLearnSpell).Row(0).Row(3).Byte(0);
    s.Do(kPrepareSpell).Row(0).Byte(0).Row(4).Byte(0).Byte(0);
    s.Do(kSetSchool).Row(Named(gOffers.schools, kTableInfoSpellSchools, QStringLiteral("Evocation")));
    s.Do(kSetGod).Row(Named(gOffers.gods, kTableInfoGod, QStringLiteral("Durnhal Stonefather")));
    return s.Finish();
}

// The document as the program writes it, alone and with each of the edits after it.
bool WriteSeeds(DCharacter* character, const QString& base, const QString& extension,
                const QList<QPair<QString, QByteArray>>& edits)
{
    // The plain seed is the character as the program saves it; it is read back so the edited seeds
    // start from the same bytes.
    const QString plain = base + extension;
    if (!character->SaveToFile(FCString(plain)))
        return false;
    QFile file(plain);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    for (const auto& [suffix, script] : edits) {
        // Each edited seed is named base+suffix, e.g. fighter+levels.chr next to fighter.chr.
        QFile edited(base + QLatin1Char('+') + suffix + extension);
        // The file holds the saved bytes with the script appended; a short write or failed open
        // stops the loop and the edits after it are not written.
        if (!edited.open(QIODevice::WriteOnly) || edited.write(bytes + script) != bytes.size() + script.size())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Anything but exactly one folder argument exits with 2, apart from the 1 used for failed or
    // missing seeds.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-character-edit-seeds <folder>\n");
        return 2;
    }
    // The installation is started before the offers are read and before any character is loaded
    // from the stage folder.
    StartInstallation();
    ReadOffers(gOffers);
    const QString folder = QDir(QFile::decodeName(argv[1])).absolutePath();
    // Character and monster paths are built under this folder, so it must be set as for the
    // target.
    const QString stage = QString::fromLocal8Bit(qgetenv("VALTOR_STAGE_DIR"));
    // ok collects every failure; later work keeps going so one bad character does not hide the
    // others.
    bool ok = QDir().mkpath(folder);
    const char* const classes[] = {"Barbarian", "Bard",  "Cleric", "Druid", "Fighter",  "Monk",
                                   "Paladin",   "Psion", "Ranger", "Rogue", "Sorcerer", "Wizard"};
    for (const char* name : classes) {
        const QString className = QString::fromLatin1(name);
        const QString path = stage + QStringLiteral("/Core/Characters/Human, %1, 1st Level.chr").arg(className);
        DCharacter* character = DCharacter::CreateFromFile(FCString(path), false, nullptr);
        if (character == nullptr) {
            std::fprintf(stderr, "fuzz-character-edit-seeds: cannot read %s\n", qPrintable(path));
            ok = false;
            continue;
        }
        // Every class gets the levels seed; Fighter, Cleric and Rogue also get multiclass, and
        // Fighter also gets the two new-character seeds, five files in all for it.
        QList<QPair<QString, QByteArray>> edits = {{QStringLiteral("levels"), Advance(className)}};
        if (className == QLatin1String("Fighter") || className == QLatin1String("Cleric") || className == QLatin1String("Rogue"))
            edits.append({QStringLiteral("multiclass"), Multiclass()});
        if (className == QLatin1String("Fighter")) {
            edits.append({QStringLiteral("new-elf-wizard"), NewOfRace(QStringLiteral("Elf"), QStringLiteral("Wizard"))});
            edits.append({QStringLiteral("new-dwarf-cleric"), NewOfRace(QStringLiteral("Dwarf"), QStringLiteral("Cleric"))});
        }
        // WriteSeeds is called before ok is tested, so it still runs after an earlier failure;
        // swapping the operands would skip all later seeds.
        ok = WriteSeeds(character, folder + QLatin1Char('/') + className.toLower(), QStringLiteral(".chr"), edits) && ok;
        // Released only after its seeds are written; a character that failed to load skips this
        // through continue.
        character->Release();
    }
    for (const char* monster : {"Toad", "Gray Ooze"}) {
        const QString name = QString::fromLatin1(monster);
        const QString path = stage + QStringLiteral("/Core/Monsters/Fauna Register/%1.mon").arg(name);
        DCharacter* character = DCharacter::CreateFromFile(FCString(path), false, nullptr);
        if (character == nullptr) {
            std::fprintf(stderr, "fuzz-character-edit-seeds: cannot read %s\n", qPrintable(path));
            ok = false;
            continue;
        }
        // Spaces become hyphens in the lower-case name, so Gray Ooze gives gray-ooze.mon and
        // gray-ooze+edits.mon.
        const QString base = folder + QLatin1Char('/') + name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        // Monsters get only the multiclass script, with the suffix edits.
        ok = WriteSeeds(character, base, QStringLiteral(".mon"), {{QStringLiteral("edits"), Multiclass()}}) && ok;
        character->Release();
    }
    if (gMissing)
        std::fprintf(stderr, "fuzz-character-edit-seeds: a record the seeds name is not in the rules database\n");
    if (!ok)
        std::fprintf(stderr, "fuzz-character-edit-seeds: could not write every seed\n");
    // Exits with 0 only when every seed was written and every named record was found; otherwise 1.
    return ok && !gMissing ? 0 : 1;
}
