// Writes the character generator's content: make-npcs <npcs.json> <installation folder> tables|characters.
// "tables": the random NPC and encounter tables into Core/Table through the table model's own
// writer, and the hoards the encounter tables' treasure rows start from into Core/Treasure.
// "characters": the pre-built humans of every player class, levels 1 to 20, into
// Core/Characters, each built on the installation's rules database by the rules engine one
// level after the other, as the character editor builds them: with the experience of the level,
// the increase of every fourth level assigned, the gear of the level's NPC gear value (the weapon
// in hand, the armour and magic items worn, potions), a cleric with his deity and domains, the
// class's animal, the spells a class learns (a wizard's spellbook) and a full day of the spells
// a class prepares.
#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCObject.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTableItem.h"
#include "core/documents/DTreasure.h"
#include "core/documents/DTreasureGenerator.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DItem.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {


bool Fail(const QString& what)
{
    std::fprintf(stderr, "make-npcs: %s\n", qPrintable(what));
    return false;
}

// A plain file name: the documents a row names lie in their set's own folder.
bool PlainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QLatin1String("..") && name != QLatin1String(".");
}

bool ReadDocument(const QJsonValue& value, DFileObject& document)
{
    const QJsonObject description = value.toObject();
    const QString path = description.value(QStringLiteral("path")).toString();
    const QUuid set = QUuid::fromString(description.value(QStringLiteral("set")).toString());
    if (!PlainName(path) || set.isNull())
        return false;
    document.SetObjectType(description.value(QStringLiteral("kind")).toInt());
    document.SetObjectSet(set);
    document.SetRelativeFilePath(FCString(path));
    return true;
}

// A row of an NPC table is [from, to, text]; a row of an encounter table an object with its
// range (to 0: the one value from), its count [kind, number, die, modifier, multiplier], what it yields and the document
// or text, and the level.
bool ReadRow(const QJsonValue& value, DTableItem& item)
{
    if (value.isArray()) {
        const QJsonArray row = value.toArray();
        if (row.size() != 3)
            return false;
        item.setResult(kTableResultRange);
        item.setResultData(row.at(0).toInt(), row.at(1).toInt());
        // One of it, as the table window enters a row: rolled in the table generator the
        // text then counts 1, not 0.
        item.setCount(kTableCountFixed);
        item.setCountData(1, 0, 0, 1);
        item.setGenerate(kTableGenerateText);
        item.setGenerateData(nullptr, FCString(row.at(2).toString()));
        return true;
    }
    const QJsonObject row = value.toObject();
    const int to = row.value(QStringLiteral("to")).toInt();
    item.setResult(to != 0 ? kTableResultRange : kTableResultValue);
    item.setResultData(row.value(QStringLiteral("from")).toInt(), to);
    const QJsonArray count = row.value(QStringLiteral("count")).toArray();
    if (count.size() != 5 || count.at(0).toInt() < kTableCountFixed || count.at(0).toInt() > kTableCountPerPoints)
        return false;
    item.setCount(count.at(0).toInt());
    item.setCountData(count.at(1).toInt(), count.at(2).toInt(), count.at(3).toInt(), count.at(4).toInt());
    const int generate = row.value(QStringLiteral("generate")).toInt(-1);
    if (generate < kTableGenerateMonster || generate > kTableGenerateText)
        return false;
    item.setGenerate(generate);
    if (generate == kTableGenerateText) {
        item.setGenerateData(nullptr, FCString(row.value(QStringLiteral("text")).toString()));
    } else {
        // The document is of the kind the row yields.
        static constexpr DObjectType kKinds[] = {kObjectTypeMonster, kObjectTypeCharacter, kObjectTypeTreasure, kObjectTypeTable};
        DFileObject document;
        if (!ReadDocument(row.value(QStringLiteral("document")), document) || document.GetObjectType() != kKinds[generate])
            return false;
        item.setGenerateData(&document, FCString());
    }
    item.setMiscData(row.value(QStringLiteral("level")).toInt(), nullptr, 0, FCString());
    return true;
}

bool WriteTables(const QJsonArray& tables, const QString& folder)
{
    QDir().mkpath(folder);
    for (const QJsonValue& value : tables) {
        const QJsonObject description = value.toObject();
        const QString name = description.value(QStringLiteral("file")).toString();
        if (!PlainName(name))
            return Fail(QStringLiteral("a table without a plain file name"));
        FCRef<DTable> table(new DTable);
        table->setCount(description.value(QStringLiteral("count")).toInt());
        table->setDie(description.value(QStringLiteral("die")).toInt());
        table->setModifier(description.value(QStringLiteral("modifier")).toInt());
        for (const QJsonValue& row : description.value(QStringLiteral("rows")).toArray()) {
            FCRef<DTableItem> item(new DTableItem);
            if (!ReadRow(row, *item))
                return Fail(name + QStringLiteral(": a row that is not a table row"));
            table->AddItem(item.get());
        }
        if (!table->SaveToFile(FCString(folder + QLatin1Char('/') + name + QStringLiteral(".tbl"))))
            return Fail(name + QStringLiteral(": not written"));
    }
    return true;
}

bool WriteHoards(const QJsonArray& hoards, const QString& folder)
{
    QDir().mkpath(folder);
    for (const QJsonValue& value : hoards) {
        const QString name = value.toString();
        if (!PlainName(name))
            return Fail(QStringLiteral("a hoard without a plain file name"));
        FCRef<DTreasure> hoard(new DTreasure);
        if (!hoard->SaveToFile(FCString(folder + QLatin1Char('/') + name + QStringLiteral(".trs"))))
            return Fail(name + QStringLiteral(": not written"));
    }
    return true;
}

// The GUID of the row of that name, null when there is none.
QUuid GuidByName(int table, const QString& name)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return QUuid();
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT Guid FROM %1 WHERE ([Name]=?)").arg(DDatabase::GetTableName(table))));
        statement->setString(1, name);
        odbc::ResultSet* rows = statement->executeQuery();
        return rows->next() ? rows->getGUID(QStringLiteral("Guid")) : QUuid();
    } catch (const std::exception&) {
        return QUuid();
    }
}

// The Id of the favoured-enemy kind of that name, -1 when there is none.
int EnemyKindByName(const QString& name)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return -1;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT Id FROM %1 WHERE ([Name]=?)").arg(DDatabase::GetTableName(kTableInfoRangerFavoredEnemy))));
        statement->setString(1, name);
        odbc::ResultSet* rows = statement->executeQuery();
        return rows->next() ? rows->getInt(QStringLiteral("Id")) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// The Id of the alignment of that name, 0 when there is none.
int AlignmentByName(const QString& name)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return 0;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT Id FROM %1 WHERE ([Name]=?)").arg(DDatabase::GetTableName(kTableInfoAlignment))));
        statement->setString(1, name);
        odbc::ResultSet* rows = statement->executeQuery();
        return rows->next() ? rows->getInt(QStringLiteral("Id")) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

constexpr int kTableSkill = 10;
constexpr int kTableGod = 134;
constexpr int kTableDomain = 135;
constexpr int kTableArmor = 112;
constexpr int kTableWeapons = 111;
constexpr int kTableClass = 209;
constexpr int kTableFeat = 210;
// A picked favoured enemy's feature group, as the picker's rows give it.
constexpr int kEnemyFeatureGroup = 14;
constexpr int kHighestSpellLevel = 9;

struct Picks
{
    QString className;
    QUuid classGuid;
    // [types Gender]: 0 male, 1 female.
    int gender = 0;
    int abilities[kAbilityCount] = {};
    int key = 0;
    QUuid weapon;
    // The armour, then cheaper ones for a value it would take more than half of.
    QList<QUuid> armors;
    // The gear tracks in the order the value goes to them.
    QStringList gear;
    // The class's animal: its [types Companion] kind (-1 none) and its monster document.
    int animalKind = -1;
    QString animalDocument;
    QList<QUuid> skills;
    QList<QUuid> feats;
    // Favoured-enemy kinds, taken in this order as the class grants choices.
    QList<int> enemies;
    // The levels at which one favoured enemy's bonus grows by 2: the first enemy's.
    QList<int> enemyIncreases;
    // The option of a choice of the class's features (the ranger's combat style), by name.
    QString style;
    // The spells the class learns or prepares, taken first at their level, in this order.
    QList<QUuid> spells;
    // A cleric's alignment, deity and domains (0 and null: none given).
    int alignment = 0;
    QUuid deity;
    QList<QUuid> domains;
};

bool ReadPicks(const QJsonObject& description, Picks& picks)
{
    picks.className = description.value(QStringLiteral("className")).toString();
    picks.classGuid = GuidByName(kTableClass, picks.className);
    if (picks.classGuid.isNull())
        return Fail(picks.className + QStringLiteral(": no such class"));
    const QJsonArray abilities = description.value(QStringLiteral("abilities")).toArray();
    if (abilities.size() != kAbilityCount)
        return Fail(picks.className + QStringLiteral(": six abilities"));
    for (int i = 0; i < kAbilityCount; ++i)
        picks.abilities[i] = abilities.at(i).toInt();
    picks.key = description.value(QStringLiteral("key")).toInt();
    picks.gender = description.value(QStringLiteral("sex")).toString() == QLatin1String("Female") ? 1 : 0;
    const QString weapon = description.value(QStringLiteral("weapon")).toString();
    const QString armor = description.value(QStringLiteral("armor")).toString();
    picks.weapon = weapon.isEmpty() ? QUuid() : GuidByName(kTableWeapons, weapon);
    if (!weapon.isEmpty() && picks.weapon.isNull())
        return Fail(picks.className + QStringLiteral(": weapon not in the rules database"));
    QStringList armors;
    if (!armor.isEmpty())
        armors << armor;
    for (const QJsonValue& cheaper : description.value(QStringLiteral("cheaperArmor")).toArray())
        armors << cheaper.toString();
    for (const QString& name : std::as_const(armors)) {
        const QUuid guid = GuidByName(kTableArmor, name);
        if (guid.isNull())
            return Fail(picks.className + QStringLiteral(": no armour ") + name);
        picks.armors.append(guid);
    }
    for (const QJsonValue& track : description.value(QStringLiteral("gear")).toArray())
        picks.gear << track.toString();
    const QJsonObject animal = description.value(QStringLiteral("animal")).toObject();
    if (!animal.isEmpty()) {
        picks.animalKind = animal.value(QStringLiteral("kind")).toInt(-1);
        picks.animalDocument = animal.value(QStringLiteral("document")).toString();
    }
    for (const QJsonValue& skill : description.value(QStringLiteral("skills")).toArray()) {
        const QUuid guid = GuidByName(kTableSkill, skill.toString());
        if (guid.isNull())
            return Fail(picks.className + QStringLiteral(": no skill ") + skill.toString());
        picks.skills.append(guid);
    }
    for (const QJsonValue& feat : description.value(QStringLiteral("feats")).toArray()) {
        const QUuid guid = GuidByName(kTableFeat, feat.toString());
        if (guid.isNull())
            return Fail(picks.className + QStringLiteral(": no feat ") + feat.toString());
        picks.feats.append(guid);
    }
    const QString alignment = description.value(QStringLiteral("alignment")).toString();
    if (!alignment.isEmpty() && (picks.alignment = AlignmentByName(alignment)) <= 0)
        return Fail(picks.className + QStringLiteral(": no alignment ") + alignment);
    const QString deity = description.value(QStringLiteral("deity")).toString();
    if (!deity.isEmpty() && (picks.deity = GuidByName(kTableGod, deity)).isNull())
        return Fail(picks.className + QStringLiteral(": no deity ") + deity);
    for (const QJsonValue& domain : description.value(QStringLiteral("domains")).toArray()) {
        const QUuid guid = GuidByName(kTableDomain, domain.toString());
        if (guid.isNull())
            return Fail(picks.className + QStringLiteral(": no domain ") + domain.toString());
        picks.domains.append(guid);
    }
    for (const QJsonValue& level : description.value(QStringLiteral("enemyIncreases")).toArray())
        picks.enemyIncreases.append(level.toInt());
    picks.style = description.value(QStringLiteral("style")).toString();
    for (const QJsonValue& spell : description.value(QStringLiteral("spells")).toArray()) {
        // The rules database keeps an apostrophe of a name as a backtick.
        const QUuid guid = GuidByName(kTableInfoSpell, spell.toString().replace(QLatin1Char('\''), QLatin1Char('`')));
        if (guid.isNull())
            return Fail(picks.className + QStringLiteral(": no spell ") + spell.toString());
        picks.spells.append(guid);
    }
    for (const QJsonValue& enemy : description.value(QStringLiteral("enemies")).toArray()) {
        const int kind = EnemyKindByName(enemy.toString());
        if (kind < 0)
            return Fail(picks.className + QStringLiteral(": no favored enemy ") + enemy.toString());
        picks.enemies.append(kind);
    }
    return true;
}

// The hands a weapon is held in on the Equip page, light or not.
constexpr unsigned kOffenseOneHand = 1;
constexpr unsigned kOffenseTwoHands = 2;
constexpr unsigned kOffenseDouble = 4;
constexpr unsigned kOffenseLight = 2048;
// A weapon's range type: 0 melee, else a missile or thrown weapon.
constexpr int kRangeMelee = 0;

void Equip(DCharacter* character, DItem* bought)
{
    if (bought == nullptr)
        return;
    // Priced as the treasure generator prices it: the item's market cost comes along.
    DChosenItem* item = DHandBook::AddCopyOfItemToCharacter(character, bought, kSizeNone, true);
    if (item == nullptr)
        return;
    // What he wears and holds he carries: it counts toward his load.
    DHandBook::ToggleItemCarryingStatus(character, item, true);
    // A weapon goes into the first empty attack group (a monk's first holds his unarmed strike),
    // as the Equip page puts it in hand: in one hand where it can be, else in two; a bow or
    // crossbow always in two, a double weapon as one.
    if (auto* weapon = dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo())) {
        const unsigned uses = DHandBook::GetCharacterWeaponUses(character, weapon, false);
        const bool launcher = weapon->GetRangeType() != kRangeMelee && !weapon->GetCanBeThrown();
        unsigned hands = launcher                         ? kOffenseTwoHands
                         : (uses & kOffenseOneHand) != 0  ? kOffenseOneHand
                         : (uses & kOffenseTwoHands) != 0 ? kOffenseTwoHands
                                                          : kOffenseDouble;
        if (DHandBook::IsWeaponLight(character, weapon))
            hands |= kOffenseLight;
        int group = 0;
        while (character->GetOffenseGroup(group) != nullptr && character->GetOffenseGroup(group)->GetOffenseItemCount() > 0)
            ++group;
        character->AddOffenseToGroup(DOffenseItem::kOffenseWeapon, item->GetItemId(), hands, group);
    } else if (item->GetBaseItemType() == kItemPotion) {
        // A potion is carried, not worn.
        return;
    } else if (item->GetIsBaseMagic() && !DHandBook::CanCharacterEquipMagicItem(character, item)) {
        return;
    }
    DHandBook::EquipItem(character, item, true);
}

// ---- Gear of the NPC gear value ----

struct GearTrack
{
    QString kind; // weapon, armor, wondrous or ring
    int steps = 0;
    QList<QUuid> items;
};

struct GearRules
{
    // The NPC gear value in gold of levels 1 to 20.
    QList<int> values;
    QHash<QString, GearTrack> tracks;
    // The potions the rest goes into, the dearest first.
    QList<QUuid> potions;
};

bool ReadGearRules(const QJsonObject& description, GearRules& rules)
{
    for (const QJsonValue& value : description.value(QStringLiteral("gearValues")).toArray())
        rules.values.append(value.toInt());
    const QJsonObject tracks = description.value(QStringLiteral("gearTracks")).toObject();
    for (auto it = tracks.begin(); it != tracks.end(); ++it) {
        const QJsonObject track = it.value().toObject();
        GearTrack read;
        read.kind = track.value(QStringLiteral("kind")).toString();
        const int table = read.kind == QLatin1String("ring") ? kTableInfoRings : kTableInfoWondrousItems;
        for (const QJsonValue& item : track.value(QStringLiteral("items")).toArray()) {
            const QUuid guid = GuidByName(table, item.toString());
            if (guid.isNull())
                return Fail(QStringLiteral("no magic item ") + item.toString());
            read.items.append(guid);
        }
        read.steps = read.items.isEmpty() ? track.value(QStringLiteral("steps")).toInt() : int(read.items.size());
        rules.tracks.insert(it.key(), read);
    }
    for (const QJsonValue& potion : description.value(QStringLiteral("gearPotions")).toArray()) {
        const QUuid guid = GuidByName(kTableInfoPotions, potion.toString());
        if (guid.isNull())
            return Fail(QStringLiteral("no potion ") + potion.toString());
        rules.potions.append(guid);
    }
    if (rules.values.size() != 20 || rules.potions.isEmpty())
        return Fail(QStringLiteral("no gear values of the twenty levels"));
    return true;
}

// The enhancement grade of the magic item tables the bonus belongs to.
int GradeOfBonus(int bonus) { return bonus <= 1 ? kTreasureTypeMinor : bonus <= 3 ? kTreasureTypeMedium : kTreasureTypeMajor; }

// A weapon or armour of the record at a step: 0 masterwork (or plain when not masterwork), 1 to
// 5 its enhancement bonus, made and priced as the treasure generator makes them.
FCRef<DItem> MakeArms(DItemInfo* base, int step, bool masterwork)
{
    if (base == nullptr)
        return FCRef<DItem>();
    if (step <= 0)
        return FCRef<DItem>(DTreasureGenerator::CreateTreasureItem(base, 1, masterwork));
    DPickItemValues pick;
    pick.mItemGuid = base->GetItemGuid();
    pick.mIsMasterwork = true;
    DTreasureGenerator::ResetSpecialAbilityCount();
    const DMagicType kind = base->GetItemType() == kItemWeapon ? kMagicCustomWeapon : kMagicCustomArmor;
    const FCRef<DCustomMagicItemInfo> custom(
        DTreasureGenerator::CreateCustomMagicItem(base, pick, GradeOfBonus(step), kind, step));
    // Both ends of a double weapon carry the bonus.
    if (const auto* weapon = dynamic_cast<const DWeaponInfo*>(base); weapon != nullptr && weapon->GetDamageDieCount(1) > 0)
        custom->SetEnhanceBonus(1, step);
    return FCRef<DItem>(DTreasureGenerator::CreateCustomMagicTreasureItem(custom.get()));
}

FCRef<DItem> MakeTrackItem(const GearTrack& track, DItemInfo* base, int step, bool masterwork)
{
    if (track.kind == QLatin1String("weapon") || track.kind == QLatin1String("armor"))
        return MakeArms(base, step, masterwork);
    if (step < 1 || step > track.items.size())
        return FCRef<DItem>();
    const QUuid guid = track.items.at(step - 1);
    if (track.kind == QLatin1String("ring"))
        return FCRef<DItem>(DTreasureGenerator::CreateListedRingRodStaff(guid, kMagicRing, GradeOfBonus(step), 0));
    return FCRef<DItem>(DTreasureGenerator::CreateListedWondrous(guid));
}

qint64 Copper(const DItem* item)
{
    if (item == nullptr)
        return 0;
    DCurrency price;
    item->GetMarketCost(price);
    return price.GetCopperCost();
}

// Takes every item but the unarmed strike from the character: he levels without his gear.
void Strip(DCharacter* character)
{
    std::vector<FCRef<DChosenItem>> items;
    DChosenItem* item = nullptr;
    character->GetItemMap().InitializeIterator();
    while (character->GetNextItem(&item))
        if (item != nullptr && !(item->GetBaseItemInfo() != nullptr && item->GetBaseItemInfo()->GetItemGuid() == kWeaponUnarmed))
            items.push_back(FCRetain(item));
    for (const FCRef<DChosenItem>& each : items) {
        if (each->GetItemLocation() != kLocationCarried && each->GetBaseItemType() != kItemWeapon)
            DHandBook::UnEquipItem(character, each.get(), true);
        DHandBook::RemoveItem(character, each.get(), true, true);
    }
    DHandBook::ComputeAndSetCharacterEncumberance(character);
}

// The gear of the level's NPC gear value: the class's weapon and armour (a cheaper armour while
// the chosen one would take more than half the value), masterwork when it can be paid, then one
// step of every gear track a round, in the class's order, while the value lasts (a step that
// cannot be paid ends its track), and potions with the rest.
void Outfit(DCharacter* character, const Picks& picks, const GearRules& rules, int level)
{
    const qint64 value = qint64(rules.values.value(level - 1)) * 100;
    DItemInfo* weapon = picks.weapon.isNull() ? nullptr : DDatabase::GetWeaponInfo(picks.weapon);
    DItemInfo* armor = nullptr;
    for (const QUuid& guid : picks.armors) {
        armor = DDatabase::GetArmorInfo(guid);
        if (armor != nullptr && Copper(MakeArms(armor, 0, false).get()) * 2 <= value)
            break;
    }
    std::map<QString, FCRef<DItem>> bought;
    const auto held = [&bought](const QString& track) {
        const auto found = bought.find(track);
        return found != bought.end() ? found->second.get() : nullptr;
    };
    qint64 spent = 0;
    const auto baseOf = [&](const QString& track) { return track == QLatin1String("weapon") ? weapon : armor; };
    // The plain weapon and armour, then masterwork ones.
    for (const bool masterwork : {false, true})
        for (const QString& track : {QStringLiteral("weapon"), QStringLiteral("armor")}) {
            if (baseOf(track) == nullptr || !picks.gear.contains(track))
                continue;
            FCRef<DItem> item = MakeTrackItem(rules.tracks.value(track), baseOf(track), 0, masterwork);
            const qint64 cost = Copper(item.get()) - Copper(held(track));
            if (item != nullptr && spent + cost <= value) {
                spent += cost;
                bought[track] = std::move(item);
            }
        }
    QSet<QString> ended;
    for (int round = 1; ended.size() < picks.gear.size(); ++round) {
        for (const QString& track : picks.gear) {
            const GearTrack rule = rules.tracks.value(track);
            if (ended.contains(track))
                continue;
            if (round > rule.steps || (rule.items.isEmpty() && baseOf(track) == nullptr)) {
                ended.insert(track);
                continue;
            }
            FCRef<DItem> item = MakeTrackItem(rule, baseOf(track), round, true);
            const qint64 cost = Copper(item.get()) - Copper(held(track));
            if (item == nullptr || spent + cost > value) {
                ended.insert(track);
                continue;
            }
            spent += cost;
            bought[track] = std::move(item);
        }
    }
    for (const QString& track : picks.gear)
        Equip(character, held(track));
    for (const QUuid& guid : rules.potions) {
        const FCRef<DItem> potion(DTreasureGenerator::CreateListedPotion(guid, kTreasureTypeMinor));
        const qint64 cost = Copper(potion.get());
        while (cost > 0 && spent + cost <= value) {
            Equip(character, potion.get());
            spent += cost;
        }
    }
    DHandBook::ComputeAndSetCharacterEncumberance(character);
}

// The class's animal from the level it has one: added as the Companions page adds it.
void TakeAnimal(DCharacter* character, const Picks& picks)
{
    if (picks.animalKind < 0 || character->GetAnimalOfType(DAnimalType(picks.animalKind)) != nullptr ||
        !DHandBook::CanCharacterHaveAnimal(character, DAnimalType(picks.animalKind)))
        return;
    DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(picks.animalDocument), QUuid());
    // The creature is read as the Companions page reads it, to ask what it needs of its master.
    if (document == nullptr || document->GetCoreObject(kFileObjectComplete) == nullptr) {
        Fail(picks.className + QStringLiteral(": no animal ") + picks.animalDocument);
        return;
    }
    if (!DHandBook::CompanionAllowed(character, DAnimalType(picks.animalKind), document, nullptr))
        return;
    character->SetActiveClassId(picks.classGuid);
    DHandBook::AddCharacterAnimal(character, document, DAnimalType(picks.animalKind));
}

// ComputeSkillUsablility of a cross-class skill.
constexpr int kCrossClass = 2;

void BuySkills(DCharacter* character, const Picks& picks)
{
    DCharacterClass* characterClass = character->GetClassPointer(picks.classGuid);
    if (characterClass == nullptr)
        return;
    character->SetActiveClassId(picks.classGuid);
    // The class's own skills first, then what is left in the others. One rank at a time round
    // the list, so the points spread as the list orders them.
    for (const bool ownSkills : {true, false}) {
        bool bought = true;
        while (bought && characterClass->GetRemainingSkillPoints() > 0) {
            bought = false;
            for (const QUuid& skill : picks.skills) {
                if (characterClass->GetRemainingSkillPoints() <= 0)
                    break;
                const int usability = DHandBook::ComputeSkillUsablility(character, picks.classGuid, skill, QUuid());
                if ((usability == kCrossClass) == ownSkills)
                    continue;
                DChosenSkill* chosen = character->GetSkillPointer(skill, QUuid());
                const float ranks = chosen != nullptr ? chosen->GetTotalRanks() : 0.0f;
                // A cross-class rank costs two points: the last point buys half a rank.
                const float step = usability == kCrossClass && characterClass->GetRemainingSkillPoints() < 2 ? 0.5f : 1.0f;
                if (ranks + step > DHandBook::ComputeMaxSkillRank(character, skill, QUuid()))
                    continue;
                const int spent = characterClass->GetSpentSkillPoints();
                DHandBook::AddSkill(character, skill, QUuid(), usability, step, true);
                // A skill the rules refuse costs nothing; go on with the others.
                if (characterClass->GetSpentSkillPoints() != spent)
                    bought = true;
            }
        }
    }
}

// A feat taken by the picks; a bonus feat the class offers without prerequisites needs none.
bool TakeFeat(DCharacter* character, const Picks& picks, const QUuid& feat, bool classBonus, bool requirements)
{
    DFeatInfo* info = Feat::getInfo(feat);
    if (info == nullptr || (requirements && !Feat::areRequirementsMet(character, true, feat, nullptr)))
        return false;
    // The weapon feats aim at the class's weapon, marked as a weapon rather than a natural
    // attack; other targeted feats are not picked.
    QUuid target;
    QUuid subTarget;
    if (info->GetFeatTargetType() != 0) {
        if (info->GetFeatTargetType() != DFeatInfo::kTargetWeapon || picks.weapon.isNull())
            return false;
        target = picks.weapon;
        subTarget.data1 = 1;
    }
    if (character->HasFeat(feat, QUuid(), target) || character->HasFeat(feat, picks.classGuid, target))
        return false;
    const FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, subTarget, classBonus ? picks.classGuid : QUuid()));
    if (classBonus)
        chosen->AddFeatFlag(DChosenFeat::kFlagClassBonus);
    DHandBook::AddFeat(character, true, chosen);
    return true;
}

// The picks in order: as a bonus feat of the class while one is free and the class offers the
// feat now (the monk's at their levels), else as a feat of the levels.
void TakeFeats(DCharacter* character, const Picks& picks)
{
    DCharacterClass* characterClass = character->GetClassPointer(picks.classGuid);
    const QHash<QUuid, Feat::BonusOffer> offers = Feat::getBonusFeatOffers(picks.classGuid);
    for (const QUuid& feat : picks.feats) {
        const auto offer = offers.constFind(feat);
        if (characterClass != nullptr && characterClass->GetBonusFeatPoints() > characterClass->GetSpentBonusFeatPoints() &&
            Feat::isBonusFeatOpen(character, picks.classGuid, Feat::getInfo(feat), QUuid(), QUuid(), offers) &&
            TakeFeat(character, picks, feat, true, offer == offers.constEnd() || !offer->noPrerequisites))
            continue;
        if (character->GetCharacterStat(kStatFeatPoints) > character->GetCharacterStat(kStatFeatsTaken))
            TakeFeat(character, picks, feat, false, true);
    }
}

// The favoured enemies the class lets the character choose now, picked as the Features page
// stores a pick: a dynamic feature of the favoured-enemies group naming the enemy kind.
void ChooseEnemies(DCharacter* character, const Picks& picks)
{
    DCharacterClass* entry = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
    if (entry == nullptr)
        return;
    for (const int kind : picks.enemies) {
        if (entry->GetSpentBonusFeatures() >= entry->GetBonusFeatures())
            break;
        if (character->HasFeature(DFeatureInfo::kFeatureFavoredEnemy, kind, 1))
            continue;
        const FCRef<DChosenDynamicFeature> enemy(new DChosenDynamicFeature(kFeatureFavoredEnemies));
        enemy->SetFeatureGuid(kFeatureFavoredEnemy);
        enemy->SetFeatureGroup(kEnemyFeatureGroup);
        enemy->SetFeatureType(DFeatureInfo::kFeatureFavoredEnemy);
        enemy->SetFeatureData(kind);
        if (DDatabase::gameStyle == 1)
            enemy->SetFeatureData2(2);
        enemy->SetClassGuid(entry->GetClassGuid());
        DHandBook::AddChosenFeature(character, entry, enemy);
    }
}

// At the levels the class names, one favoured enemy's bonus grows by 2: our pick is the
// first enemy chosen.
void IncreaseEnemy(DCharacter* character, const Picks& picks, int level)
{
    if (!picks.enemyIncreases.contains(level))
        return;
    FCPointerArray<DChosenFeature>& chosen = character->GetFeatureArray(1);
    for (int i = 0; i < chosen.GetSize(); ++i) {
        auto* enemy = dynamic_cast<DChosenDynamicFeature*>(chosen.GetAt(i));
        if (enemy != nullptr && enemy->GetOwnerGuid() == kFeatureFavoredEnemies) {
            enemy->SetFeatureData2(enemy->GetFeatureData2() + 2);
            return;
        }
    }
}

// The option of the class's feature choice (type 38) the picks name, as its picker stores it:
// a dynamic feature of the choice's group; the option then brings its feats level by level.
void ChooseStyle(DCharacter* character, const Picks& picks)
{
    if (picks.style.isEmpty())
        return;
    DCharacterClass* characterClass = character->GetClassPointer(picks.classGuid);
    FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(0);
    for (int i = 0; i < features.GetSize(); ++i) {
        const DChosenFeature* choice = features.GetAt(i);
        if (choice == nullptr || choice->GetFeatureType() != DFeatureInfo::kFeatureDynamicGroup)
            continue;
        const QUuid group = choice->GetFeatureDataGuid();
        FCPointerArray<DChosenFeature>& taken = character->GetFeatureArray(1);
        bool chosen = false;
        for (int j = 0; j < taken.GetSize() && !chosen; ++j)
            if (auto* dynamic = dynamic_cast<DChosenDynamicFeature*>(taken.GetAt(j)))
                chosen = dynamic->GetOwnerGuid() == group;
        if (chosen)
            continue;
        odbc::Connection* connection = DDatabase::GetConnection();
        try {
            std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
                QStringLiteral("SELECT d.[FeatureId], d.[DataGuid], f.[Type], f.[Group] FROM %1 d "
                               "INNER JOIN %2 f ON f.[Guid] = d.[FeatureId] WHERE (d.[GroupId]=?) AND (f.[Name]=?)")
                    .arg(DDatabase::GetTableName(kTableInfoDynamicClassFeatures), DDatabase::GetTableName(kTableInfoFeatures))));
            statement->setGUID(1, group);
            statement->setString(2, picks.style);
            odbc::ResultSet* rows = statement->executeQuery();
            if (!rows->next())
                continue;
            FCRef<DChosenDynamicFeature> option(new DChosenDynamicFeature(group));
            option->SetFeatureGuid(rows->getGUID(1));
            option->SetFeatureDataGuid(rows->getGUID(2));
            option->SetFeatureType(rows->getInt(3));
            option->SetFeatureGroup(rows->getInt(4));
            option->SetClassGuid(picks.classGuid);
            DHandBook::AddChosenFeature(character, characterClass, option);
        } catch (const std::exception&) {
        }
    }
}

// A class that knows its spells learns as many of each level as it may know: the spells of the
// picks first, then the rest of its list by name; a wizard so fills his spellbook (his cantrips
// are all his without learning), never with a spell of a school he has given up.
void LearnSpells(DCharacter* character, const Picks& picks)
{
    DCharacterClass* caster = character->GetClassPointer(picks.classGuid);
    if (caster == nullptr || !caster->HasCasterFlag(DSpellCaster::kCasterKnows))
        return;
    odbc::PreparedStatement* statement = DDatabase::GetSpellsForClassLevelStmt();
    if (statement == nullptr)
        return;
    for (int level = 0; level <= kHighestSpellLevel; ++level) {
        if (caster->GetRemainingSpellsCanKnow(level) <= 0)
            continue;
        QList<QPair<QString, QUuid>> spells;
        try {
            statement->setGUID(1, picks.classGuid);
            statement->setInt(2, level);
            std::unique_ptr<odbc::ResultSet> rows(statement->executeQuery());
            while (rows->next())
                spells.append({rows->getString(2), rows->getGUID(1)});
        } catch (const std::exception&) {
            continue;
        }
        std::sort(spells.begin(), spells.end(), [&picks](const auto& a, const auto& b) {
            const qsizetype first = picks.spells.indexOf(a.second);
            const qsizetype second = picks.spells.indexOf(b.second);
            if ((first >= 0) != (second >= 0))
                return first >= 0;
            return first >= 0 ? first < second : a.first < b.first;
        });
        for (const auto& spell : std::as_const(spells)) {
            if (caster->GetRemainingSpellsCanKnow(level) <= 0)
                break;
            if (character->HasKnownSpell(spell.second, picks.classGuid, 0))
                continue;
            if (character->GetProhibitedSchoolCount() > 0 &&
                character->IsSchoolProhibited(DDatabase::GetSpellSchool(spell.second)))
                continue;
            FCRef<DChosenSpell> known(new DChosenSpell(spell.second, picks.classGuid));
            known->SetSpellLevel(level);
            known->SetPurchaseType(level);
            DHandBook::AddSpellKnown(character, known);
        }
    }
}

bool WriteCharacters(const QJsonArray& characters, const GearRules& gear, const QString& folder)
{
    QDir().mkpath(folder);
    DFileObject* human = DObjectManager::FindObject(kObjectSetRaces, FCString(QStringLiteral("Human")), QUuid());
    if (human == nullptr)
        return Fail(QStringLiteral("no Human race document"));
    for (const QJsonValue& value : characters) {
        const QJsonObject description = value.toObject();
        Picks picks;
        if (!ReadPicks(description, picks))
            return false;
        const int levels = description.value(QStringLiteral("levels")).toInt();
        FCRef<DCharacter> character(new DCharacter);
        character->SetCharacterName(FCString(description.value(QStringLiteral("name")).toString()));
        // Before the set-up, which gives the height and weight of the sex.
        character->SetGender(DGenderType(picks.gender));
        DHandBook::SetupCharacterWithRace(character.get(), human);
        for (int level = 1; level <= levels; ++level) {
            // He levels without the gear of the level before: it buys no feat nor skill.
            Strip(character.get());
            character->AddHistory(picks.classGuid, 1.0f);
            DHandBook::CharacterSetup(character.get(), level == 1);
            // The first set-up gives the race's scores; the array replaces them after it, through
            // the engine, so that hit points, saves and skill points follow.
            if (level == 1) {
                for (int ability = 0; ability < kAbilityCount; ++ability)
                    DHandBook::SetCharacterAbilityStatBase(character.get(), DAbilityStatType(ability),
                                                           character->GetAbilityStatBase(ability) + picks.abilities[ability] -
                                                               character->GetAbilityStat(ability),
                                                           false);
                // Hit points from the kept rolls, skill points and saves with the array's modifiers.
                DHandBook::ComputeAndSetHitPoints(character.get(), false, false);
                DHandBook::ComputeAndSetSkillPoints(character.get());
                DHandBook::ComputeAndSetAllSavingThrows(character.get());
                DHandBook::ComputeAndSetInitiative(character.get());
                DHandBook::ComputeAndSetArmorClass(character.get());
            }
            // The increase of every fourth level, assigned as the Roll dialog assigns it.
            if (level % 4 == 0) {
                // An Intelligence raised now brings this level's points already, a Constitution
                // its hit points.
                if (picks.key == kAbilityIntelligence)
                    DHandBook::RecomputeAndSetSkillPoints(character.get(), level - 1, 1);
                else if (picks.key == kAbilityConstitution)
                    DHandBook::RecomputeAndSetHitPoints(character.get(), 0, 1);
                DHandBook::SetCharacterAbilityStatBase(character.get(), DAbilityStatType(picks.key),
                                                       character->GetAbilityStatBase(picks.key) + 1, false);
                character->AddEarnedAbilityStat(picks.key, level, 1);
            }
            if (level == 1) {
                // A cleric worships his deity from the start, with two of its domains.
                if (picks.alignment > 0)
                    character->SetAlignmentId(picks.alignment);
                if (!picks.deity.isNull())
                    DHandBook::SetCharacterGod(character.get(), picks.deity);
                for (const QUuid& domain : picks.domains)
                    DHandBook::AddCharacterDomain(character.get(), domain);
            }
            BuySkills(character.get(), picks);
            ChooseStyle(character.get(), picks);
            TakeFeats(character.get(), picks);
            IncreaseEnemy(character.get(), picks, level);
            ChooseEnemies(character.get(), picks);
            LearnSpells(character.get(), picks);
            TakeAnimal(character.get(), picks);
            // The experience of the level reached, as a character that earned it has.
            DHandBook::ComputeAndSetExperiencePoints(character.get());
            // Domain slots and anything else of the spells that the domains change.
            DHandBook::ComputeAndSetSpellData(character.get());
            // A full day of spells in the slots the level brings, the picks first.
            DHandBook::PrepareSpellsForDay(character.get(), picks.classGuid, picks.spells);
            Outfit(character.get(), picks, gear, level);
            character->AddChangeFlag(DCharacter::kChangeEverything);
            character->HandleHasChanged();
            DHandBook::PrepareForLevelUp(character.get());
            const QString name =
                QStringLiteral("Human, %1, %2 Level.chr").arg(picks.className, QString(DHandBook::BuildLevelString(level)));
            if (!character->SaveToFile(FCString(folder + QLatin1Char('/') + name)))
                return Fail(name + QStringLiteral(": not written"));
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return Fail(QStringLiteral("usage: make-npcs <npcs.json> <installation folder> tables|characters")), 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read ") + file.fileName()), 1;
    const QJsonObject description = QJsonDocument::fromJson(file.readAll()).object();
    const QString app = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const QByteArray mode = argv[3];
    if (mode == "tables")
        return WriteTables(description.value(QStringLiteral("tables")).toArray(), app + QStringLiteral("/Core/Table")) &&
                       WriteHoards(description.value(QStringLiteral("hoards")).toArray(), app + QStringLiteral("/Core/Treasure"))
                   ? 0
                   : 1;
    if (mode != "characters")
        return Fail(QStringLiteral("unknown mode")), 2;

    FCClassInfo::InitializeClasses();
    DOptions::SetAppPath(FCString(app));
    FCFileManager::StartUp();
    if (!DDatabase::StartUp(FCString(app + QStringLiteral("/Database/rules_v30e.sqlite")), nullptr))
        return Fail(QStringLiteral("the rules database did not open")), 1;
    DObjectManager::StartUp(nullptr);
    GearRules gear;
    const bool written = ReadGearRules(description, gear) &&
                         WriteCharacters(description.value(QStringLiteral("characters")).toArray(), gear,
                                         app + QStringLiteral("/Core/Characters"));
    DObjectManager::ShutDown();
    DDatabase::ShutDown();
    FCClassInfo::CleanUpClasses();
    FCFileManager::ShutDown();
    return written ? 0 : 1;
}
