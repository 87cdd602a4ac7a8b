// Prices and weights of item records, mundane and magic, as the item creation rules give them.
#include "core/rules/DHandBook.h"

#include "core/database/DDatabase.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCoinData.h"
#include "core/records/DCurrency.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DExoticMaterialInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DItemInfo.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DPurchaseCatalogue.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Masterwork kind of ammunition ("[types Masterwork]"): its enhancement is priced for a bundle
// of 50 pieces, each missile paying its share.
constexpr int kMasterworkAmmunition = 3;
// Masterwork kind priced like a two-handed weapon for alchemical silver.
constexpr int kMasterworkTwoHandedSilver = 8;
constexpr int kAmmunitionBundle = 50;

// A number of coins from a wider value: truncated toward zero, and held within int so a
// huge price never wraps round.
int ToCoins(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// Runs sql with the parameters bind sets and hands the first row to read. False without a
// connection, without a row, or after an error, which is shown when report is set.
template <class Bind, class Read> bool QueryFirstRow(const QString& sql, Bind&& bind, Read&& read, bool report = true)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
        bind(*statement);
        odbc::ResultSet* row = statement->executeQuery();
        if (!row->next())
            return false;
        read(row);
        return true;
    } catch (const std::exception& error) {
        if (report)
            DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// The size ratio new ÷ reference of one of a size's multipliers; false when either size has
// no record or the reference multiplier is not positive (nothing to divide by).
template <class Mod> bool SizeRatio(DSizeType to, DSizeType from, Mod mod, float& ratio)
{
    const DSizeInfo* toInfo = DDatabase::GetSizeInfo(to);
    const DSizeInfo* fromInfo = DDatabase::GetSizeInfo(from);
    if (toInfo == nullptr || fromInfo == nullptr || !((fromInfo->*mod)() > 0.0f))
        return false;
    ratio = (toInfo->*mod)() / (fromInfo->*mod)();
    return true;
}

// Pieces in a bundle of ammunition; records that are no weapons count as one whole bundle.
int OffenseCount(const DItemInfo* record)
{
    const auto* offense = dynamic_cast<const DOffenseInfo*>(record);
    return offense != nullptr ? offense->GetOffenseCount() : kAmmunitionBundle;
}

// Gold pieces a spell item is priced per experience point its spell costs.
constexpr qint64 kGoldPerExperiencePoint = 5;

// What one casting of a spell adds to an item's price: its material component and five gold
// pieces for each experience point it costs. False when the spell has no row.
bool GetSpellComponentCost(const QUuid& spell, qint64& cost)
{
    return QueryFirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)%2")
            .arg(DDatabase::GetTableName(kTableInfoSpell), DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString())),
        [&spell](odbc::PreparedStatement& statement) { statement.setGUID(1, spell); },
        [&cost](odbc::ResultSet* row) {
            cost = DRecordRow::Int(row, QStringLiteral("MaterialCost"));
            // A spell table without the column (an older or a hand-made one) costs no experience.
            if (const int experience = DRecordRow::FindOptional(row, QStringLiteral("XPCost")); experience >= 0)
                cost += kGoldPerExperiencePoint * DRecordRow::Int(row, experience);
        });
}

void AddCoins(DCoinData* coins, qint64 amount) { coins->SetCoinCount(ToCoins(double(coins->GetCoinCount() + amount))); }

} // namespace

void DHandBook::ComputeItemCost(DItemInfo* record, DCharacter* /*character*/, unsigned itemFlags, DSizeType size,
                                DCurrency& purse, bool humanoid)
{
    purse.ClearAll();
    if (record == nullptr)
        return;
    qint64 copper = DCurrency::GetCopperCost(record->GetCost(), record->GetCostCoinType());
    // Priced against the size the record is made for, as it is weighed: a weapon under the
    // revised size rules by its wielder's (a greatsword for a Small wielder costs what a
    // Medium one's does, not half of a Large weapon's).
    const DSizeType reference = DPurchaseCatalogue::ReferenceSize(record);
    // Goods made for a Small wearer cost what the Medium ones do.
    if (size != kSizeNone && record->CanBeResized() && size != reference && record->GetItemType() != kItemGoods) {
        float ratio = 1.0f;
        if (SizeRatio(size, reference, &DSizeInfo::GetCostMod, ratio))
            copper = ToCoins(double(copper) * double(ratio));
    }
    const DItemType type = record->GetItemType();
    if (!humanoid && (type == kItemArmor || type == kItemShield))
        copper = ToCoins(double(copper) * 2.0);
    purse.SetAmount(int(copper));
    if ((itemFlags & DCustomMagicItemInfo::kFlagMasterwork) != 0)
        record->ComputeMasterWorkCost(&purse);
}

float DHandBook::ComputeItemWeight(DItemInfo* record, DCharacter* /*character*/, DSizeType size)
{
    if (record == nullptr)
        return 0.0f;
    DItemInfo* base = record->GetBaseItemInfo();
    if (base == nullptr)
        return 0.0f;
    float weight = base->GetWeight();
    if (const auto* goods = dynamic_cast<const DGoodsInfo*>(base); goods != nullptr) {
        // Goods made for a Small wearer weigh a quarter of the Medium ones.
        if (size != kSizeNone && goods->CanBeResized())
            weight *= DGoodsInfo::WeightFactor(goods->SizeFor(size)) / DGoodsInfo::WeightFactor(goods->GetSizeType());
    } else if (size != kSizeNone && base->CanBeResized()) {
        const DSizeType reference = DPurchaseCatalogue::ReferenceSize(base);
        float ratio = 1.0f;
        if (size != reference && SizeRatio(size, reference, &DSizeInfo::GetWeightMod, ratio))
            weight *= ratio;
    }
    if (const DExoticMaterialInfo* material = record->GetBaseMaterialInfo())
        if (material->GetWeightMultiple() != 0.0)
            weight = float(double(weight) * material->GetWeightMultiple());
    return weight;
}

int DHandBook::GetMaxAllowedEnhancementBonus(int itemType)
{
    int bonus = -1;
    QueryFirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (ItemType=?) ORDER BY [Bonus] DESC LIMIT 1")
            .arg(DDatabase::GetTableName(kTableInfoItemCostByBonus)),
        [itemType](odbc::PreparedStatement& statement) { statement.setInt(1, itemType); },
        [&bonus](odbc::ResultSet* row) { bonus = DRecordRow::Int(row, QStringLiteral("Bonus")); }, false);
    return bonus;
}

bool DHandBook::GetMagicBonusCostFromTable(int itemType, int bonus, int tableIndex, DCoinData* coins, bool epic)
{
    if (coins == nullptr)
        return false;
    coins->SetCoinCount(0);
    // Past +10 every price is an epic one.
    if (bonus > 10)
        epic = true;
    return QueryFirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (ItemType=?) AND (Bonus=?)").arg(DDatabase::GetTableName(tableIndex)),
        [itemType, bonus](odbc::PreparedStatement& statement) {
            statement.setInt(1, itemType);
            statement.setInt(2, bonus);
        },
        [coins, epic](odbc::ResultSet* row) { coins->SetData(row, epic); });
}

void DHandBook::ComputeCustomMagicItemCost(DCustomMagicItemInfo* item, DSizeType size, DCurrency* purse)
{
    if (purse == nullptr)
        return;
    purse->ClearAll();
    if (item == nullptr)
        return;
    const int enhancement = item->GetEnhanceBonus(0);
    DItemInfo* base = item->GetItemInfo();
    const DItemType baseType = base != nullptr ? base->GetItemType() : kItemGeneric;
    const int masterworkKind = base != nullptr ? base->GetMasterWorkType() : 0;
    const bool specific = item->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific);

    ComputeItemCost(base, nullptr, item->GetItemFlags(), size, *purse, true);

    int materialEnhancement = 0;
    const DExoticMaterialInfo* material = item->GetBaseMaterialInfo();
    if (material != nullptr && !specific) {
        const QUuid materialGuid = item->GetBaseMaterialGuid();
        if (DDatabase::gameStyle == 1) {
            if (materialGuid == kMaterialDragonhide) {
                *purse *= 2;
            } else if (materialGuid == kMaterialColdIron) {
                if (base != nullptr)
                    purse->AdjustAmount(base->GetCostCoinType(), base->GetCost());
                if (enhancement != 0)
                    purse->AdjustAmount(kCoinGold, 2000);
            } else if (materialGuid == kMaterialAlchemicalSilver && baseType == kItemWeapon) {
                int gold = 0;
                if (masterworkKind == kMasterworkAmmunition) {
                    gold = ToCoins(2.0 * OffenseCount(base));
                } else if (masterworkKind == kMasterworkTwoHandedSilver) {
                    gold = 180;
                } else if (const auto* weapon = dynamic_cast<const DWeaponInfo*>(base)) {
                    switch (weapon->GetWieldType()) {
                    case DWeaponInfo::kWieldLight: gold = 20; break;
                    case DWeaponInfo::kWieldOneHanded: gold = 90; break;
                    case DWeaponInfo::kWieldTwoHanded: gold = 180; break;
                    default: break;
                    }
                }
                purse->AdjustAmount(kCoinGold, gold);
            }
        }
        int materialCost = material->GetCoinCount();
        if (material->GetWeightCostMultiple() != 0 && base != nullptr)
            materialCost =
                ToCoins(float(material->GetWeightCostMultiple()) * base->GetWeight() + float(material->GetCoinCount()));
        materialEnhancement = material->GetMagicEnhancement();
        purse->AdjustAmount(material->GetCoinType(), materialCost);
    }

    purse->AdjustAmount(kCoinGold, item->GetNonEnchantmentCost());

    if (enhancement < 0) {
        // A cursed penalty costs like the bonus would, at three tenths, to the nearest hundred.
        float amount = 0.0f;
        if (!specific) {
            amount = float(enhancement) * float(enhancement) * 0.3f * 1000.0f;
            if (masterworkKind == kMasterworkAmmunition)
                amount = amount * float(OffenseCount(base)) / float(kAmmunitionBundle);
            amount = float(ToCoins((double(amount) + 50.0) / 100.0)) * 100.0f;
        }
        purse->AdjustAmount(kCoinGold, ToCoins(amount));
        return;
    }

    const bool epic = item->GetHighestEnchantment() > 5;
    DCoinData price;
    GetMagicBonusCostFromTable(baseType, item->GetTotalBonus(), kTableInfoItemCostByBonus, &price, epic);
    if (specific) {
        // A specific item's price already holds its own enhancement.
        DCoinData own;
        GetMagicBonusCostFromTable(baseType, enhancement - materialEnhancement, kTableInfoItemCostByBonus, &own, epic);
        AddCoins(&price, -qint64(own.GetCoinCount()));
    }
    if (masterworkKind == kMasterworkAmmunition)
        price.SetCoinCount(ToCoins(double(qint64(price.GetCoinCount()) * OffenseCount(base) / kAmmunitionBundle)));
    purse->AdjustAmount(price.GetCoinType(), price.GetCoinCount());

    // The second head of a double weapon.
    const int secondEnd = item->GetEnhanceBonus(1) - materialEnhancement;
    if (secondEnd > 0) {
        DCoinData second;
        GetMagicBonusCostFromTable(baseType, secondEnd, kTableInfoItemCostByBonus, &second, epic);
        purse->AdjustAmount(second.GetCoinType(), second.GetCoinCount());
    }
}

void DHandBook::ComputeMagicItemCost(DMagicItemInfo* item, DCoinData* coins)
{
    if (coins == nullptr)
        return;
    coins->SetCoinCount(0);
    if (item == nullptr)
        return;
    int table = -1;
    const DItemType type = item->GetItemType();
    switch (type) {
    case kItemPotion:
        if (const auto* potion = dynamic_cast<const DPotionInfo*>(item);
            potion != nullptr && potion->GetTargetPotion().isNull()) {
            ComputeMagicSpellItemCost(kItemPotion, potion->GetSpellLevel(), potion->GetCasterLevel(), coins);
            qint64 component = 0;
            if (GetSpellComponentCost(potion->GetTargetSpell(), component))
                AddCoins(coins, component);
        } else {
            table = kTableInfoPotions;
        }
        break;
    case kItemRing: table = kTableInfoRings; break;
    case kItemRod: table = kTableInfoRods; break;
    case kItemScroll:
        if (auto* scroll = dynamic_cast<DScrollInfo*>(item)) {
            DScrollInfo::SpellArray& spells = scroll->GetSpellArray();
            for (int i = 0; i < spells.GetSize(); ++i) {
                DSpell* spell = spells.GetAt(i);
                if (spell == nullptr)
                    continue;
                DCoinData one;
                ComputeSpellCost(spell, &one);
                AddCoins(coins, one.GetCoinCount());
                coins->SetCoinType(one.GetCoinType());
            }
        }
        break;
    case kItemStaff: table = kTableInfoStaffs; break;
    case kItemWand:
        if (const auto* wand = dynamic_cast<const DWandInfo*>(item)) {
            ComputeMagicSpellItemCost(kItemWand, wand->GetSpellLevel(), wand->GetCasterLevel(), coins);
            const qint64 charges = wand->GetCharges();
            coins->SetCoinCount(ToCoins(double(coins->GetCoinCount() * charges / kAmmunitionBundle)));
            qint64 component = 0;
            if (GetSpellComponentCost(wand->GetSpellGuid(), component))
                AddCoins(coins, component * charges);
        }
        break;
    case kItemWondrous: table = kTableInfoWondrousItems; break;
    default: break;
    }
    if (table >= 0) {
        const QUuid guid = item->GetItemGuid();
        QueryFirstRow(
            QStringLiteral("SELECT CoinCount, CoinType FROM %1 WHERE (Guid=?)").arg(DDatabase::GetTableName(table)),
            [&guid](odbc::PreparedStatement& statement) { statement.setGUID(1, guid); },
            [coins](odbc::ResultSet* row) { coins->SetData(row, false); });
    }
    if (type == kItemStaff)
        if (const auto* staff = dynamic_cast<const DStaffInfo*>(item))
            coins->SetCoinCount(ToCoins(double(qint64(coins->GetCoinCount()) * staff->GetCharges() / kAmmunitionBundle)));
}

int DHandBook::GetMinCasterLevel(const QUuid& classGuid, int spellLevel)
{
    if (spellLevel < 0 || spellLevel > 9)
        return -1;
    int level = -1;
    // The spell level names a column: it is a number from 0 to 9 here, nothing else.
    QueryFirstRow(
        QStringLiteral("SELECT MIN([SubId]) AS MinLevel FROM %1 WHERE (Id=?) AND ([%2]>=0)")
            .arg(DDatabase::GetTableName(kTableInfoSpellsPerDay))
            .arg(spellLevel),
        [&classGuid](odbc::PreparedStatement& statement) { statement.setGUID(1, classGuid); },
        // No qualifying row gives an empty minimum, read as 0.
        [&level](odbc::ResultSet* row) { level = DRecordRow::Int(row, QStringLiteral("MinLevel")); });
    return level;
}

int DHandBook::GetMaxSpellLevelForClass(const QUuid& classGuid)
{
    int level = -1;
    QueryFirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?) ORDER BY [SubId] DESC LIMIT 1")
            .arg(DDatabase::GetTableName(kTableInfoSpellsPerDay)),
        [&classGuid](odbc::PreparedStatement& statement) { statement.setGUID(1, classGuid); },
        [&level](odbc::ResultSet* row) {
            for (int spellLevel = 9; spellLevel >= 1; --spellLevel) {
                if (DRecordRow::Int(row, QString::number(spellLevel)) >= 0) {
                    level = spellLevel;
                    return;
                }
            }
        });
    return level;
}

int DHandBook::GetMaxSpellLevelCanCast(const QUuid& classGuid) { return GetMaxSpellLevelForClass(classGuid); }

void DHandBook::ComputeSpellCost(DSpell* spell, DCoinData* coins)
{
    if (coins == nullptr || spell == nullptr)
        return;
    ComputeMagicSpellItemCost(kItemScroll, spell->GetSpellLevel(), spell->GetCasterLevel(), coins);
    qint64 component = 0;
    if (GetSpellComponentCost(spell->GetSpellGuid(), component))
        AddCoins(coins, component);
}

void DHandBook::ComputeMagicSpellItemCost(DItemType type, int spellLevel, int casterLevel, DCoinData* coins)
{
    if (coins == nullptr)
        return;
    qint64 factor = 0;
    switch (type) {
    case kItemPotion: factor = 50; break;
    case kItemScroll: factor = 25; break;
    case kItemWand: factor = 750; break;
    default: break;
    }
    const qint64 count = spellLevel == 0 ? qint64(casterLevel) * factor / 2 : qint64(spellLevel) * casterLevel * factor;
    coins->SetCoinCount(ToCoins(double(count)));
    coins->SetCoinType(kCoinGold);
}

namespace {

// [types Spell Range] and [types Time] ids the potion rule reads.
constexpr int kRangePersonal = 1;
constexpr int kTimeRound = 6;
constexpr int kTimeMinute = 7;
constexpr int kTimeImmediate = 10;
constexpr int kRoundsInAMinute = 10;

} // namespace

bool DHandBook::CanSpellBeBrewed(const QUuid& spell)
{
    bool brewed = false;
    QueryFirstRow(
        QStringLiteral("SELECT [Range], [CastTime], [TimeType], [Target/Area] FROM %1 WHERE (Guid=?)")
            .arg(DDatabase::GetTableName(kTableInfoSpell)),
        [&spell](odbc::PreparedStatement& statement) { statement.setGUID(1, spell); },
        [&brewed](odbc::ResultSet* row) {
            const int range = DRecordRow::Int(row, QStringLiteral("Range"));
            const int time = DRecordRow::Int(row, QStringLiteral("CastTime"));
            const int unit = DRecordRow::Int(row, QStringLiteral("TimeType"));
            const QString target = DRecordRow::ShownString(row, row->findColumn(QStringLiteral("Target/Area")));
            // The drinker is the target: a creature, not an area, an object or a summoned one.
            static const QRegularExpression creature(
                QStringLiteral("\\b(creatures?|humanoids?|persons?|animals?|you|ally|allies|living)\\b"),
                QRegularExpression::CaseInsensitiveOption);
            static const QRegularExpression summoned(QStringLiteral("\\bsummoned\\b"), QRegularExpression::CaseInsensitiveOption);
            const bool quick = (unit < kTimeMinute || unit == kTimeImmediate) &&
                               !(unit == kTimeRound && time >= kRoundsInAMinute);
            brewed = range != kRangePersonal && quick && creature.match(target).hasMatch() && !summoned.match(target).hasMatch();
        },
        false);
    return brewed;
}

bool DHandBook::GetCheapestPotionCaster(const QUuid& spell, int maxLevel, QUuid& classGuid, int& spellLevel, int& casterLevel)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr || spell.isNull())
        return false;
    struct Maker
    {
        QUuid owner;
        int level = 0;
        QString name;
        bool playerClass = false;
    };
    std::vector<Maker> makers;
    try {
        // The classes' own levels of the spell (a domain's are no class's), with the class's
        // name and whether it is a player's base class.
        const QString levels = DDatabase::GetTableName(kTableInfoSpellLevel);
        const QString classes = DDatabase::GetTableName(kTableInfoClass);
        std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
            QStringLiteral("SELECT l.ClassId, l.[Level], c.[Name], c.ClassType FROM %1 l INNER JOIN %2 c ON c.Guid = l.ClassId "
                           "WHERE (l.Id=?) AND (l.[Level]>=0) AND (l.[Level]<=?)")
                .arg(levels, classes)));
        statement->setGUID(1, spell);
        statement->setInt(2, maxLevel);
        odbc::ResultSet* rows = statement->executeQuery();
        while (rows->next())
            if (const QUuid owner = rows->getGUID(1); !owner.isNull())
                makers.push_back({owner, rows->getInt(2), rows->getString(3), rows->getInt(4) == kClassTypePlayer});
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
    // Equal prices go to the class given (no needless change), then to a player's base class,
    // then to the first by name, as the caster box lists them.
    const QUuid current = classGuid;
    const auto rank = [&current](const Maker& maker) {
        return std::make_tuple(maker.owner == current ? 0 : 1, maker.playerClass ? 0 : 1, maker.name.toLower());
    };
    const Maker* best = nullptr;
    qint64 cheapest = -1;
    for (const Maker& maker : makers) {
        const int lowest = GetMinCasterLevel(maker.owner, maker.level);
        if (lowest <= 0)
            continue;
        DCoinData price;
        ComputeMagicSpellItemCost(kItemPotion, maker.level, lowest, &price);
        const qint64 copper = price.GetCopperCost();
        if (best == nullptr || copper < cheapest || (copper == cheapest && rank(maker) < rank(*best))) {
            best = &maker;
            cheapest = copper;
            spellLevel = maker.level;
            casterLevel = lowest;
        }
    }
    if (best == nullptr)
        return false;
    classGuid = best->owner;
    return true;
}

bool DHandBook::CanMagicItemTypeBeIntelligent(DMagicType type)
{
    bool canBe = false;
    QueryFirstRow(
        QStringLiteral("SELECT CanBeIntelligent FROM %1 WHERE (Id=?)").arg(DDatabase::GetTableName(kTableTypesMagicItem)),
        [type](odbc::PreparedStatement& statement) { statement.setInt(1, int(type)); },
        [&canBe](odbc::ResultSet* row) { canBe = DRecordRow::Int(row, QStringLiteral("CanBeIntelligent")) != 0; });
    return canBe;
}

DItemType DHandBook::GetItemTypeForMagicType(DMagicType type)
{
    switch (type) {
    case kMagicPotion: return kItemPotion;
    case kMagicRing: return kItemRing;
    case kMagicRod: return kItemRod;
    case kMagicScroll: return kItemScroll;
    case kMagicStaff: return kItemStaff;
    case kMagicWand: return kItemWand;
    case kMagicWondrous: return kItemWondrous;
    case kMagicWeapon:
    case kMagicCustomWeapon: return kItemWeapon;
    case kMagicArmor:
    case kMagicCustomArmor: return kItemArmor;
    case kMagicShield:
    case kMagicCustomShield: return kItemShield;
    default: return kItemGeneric;
    }
}
