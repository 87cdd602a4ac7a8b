// Writes the seed corpus of fuzz-treasure with the treasure's own writer:
// fuzz-treasure-seeds <folder>. An empty hoard, and a hoard holding an item of every record
// kind stored whole (magic items with their minds, curses, spells, targets and abilities).
#include "System/FCObject.h"
#include "core/character/DChosenLanguage.h"
#include "core/documents/DTreasure.h"
#include "core/records/DCursedData.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DItem.h"
#include "core/records/DPotionInfo.h"
#include "core/records/DRingInfo.h"
#include "core/records/DRodInfo.h"
#include "core/records/DScrollInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DStaffInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWandInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"

#include <QDir>
#include <cstdio>

namespace {

// Builds a GUID from n: only the last group varies, holding n in decimal padded with zeros to
// twelve digits. Guid(5) ends in 000000000005, and each n gives one fixed GUID.
QUuid Guid(int n) { return QUuid::fromString(QStringLiteral("{f6000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// Wraps a record in an item of the given count and adds it to the hoard, releasing the record and
// the item once handed over; a null record gives an item without one. The market cost is count
// times 10 gold, so a count of 3 adds 30.
void Add(DTreasure& hoard, DItemInfo* record, int count)
{
    auto* item = new DItem;
    item->SetItemInfo(record);
    if (record != nullptr)
        record->Release();
    item->SetCount(count);
    item->AddMarketCost(count * 10, kCoinGold);
    hoard.AddItem(item);
    item->Release();
}

DTreasure* FullHoard()
{
    // Returns a hoard the caller owns one reference to; main releases it after saving.
    auto* hoard = new DTreasure;
    auto* gem = new DSimpleItemInfo;
    gem->SetSimpleItemType(kItemGem);
    gem->SetItemName(FCString("Banded Agate"));
    gem->SetCost(10);
    Add(*hoard, gem, 3);
    Add(*hoard, nullptr, 1);

    auto* potion = new DPotionInfo;
    potion->SetTargetSpell(Guid(1));
    potion->SetSpellLevel(1);
    potion->SetCasterLevel(3);
    // The potion carries a mind with a fixed language, a communication, an ability, a daily power,
    // and a purpose with its power, so each of these parts is written.
    auto* mind = new DIntelligentData;
    mind->SetAbilityStat(kAbilityIntelligence, 14);
    auto* language = new DChosenLanguage(Guid(2));
    language->AddLanguageFlag(DChosenLanguage::kFlagFixed);
    mind->AddLanguage(language);
    language->Release();
    mind->AddCommunication(4);
    mind->AddAbility(3);
    mind->AddPower(5, kFrequencyPerDay, 2);
    mind->SetPurposeId(1);
    mind->AddPurposePower(2);
    potion->SetIntelligentData(mind);
    mind->Release();
    Add(*hoard, potion, 2);

    auto* ring = new DRingInfo;
    ring->SetItemGuid(Guid(3));
    auto* curse = new DCursedData;
    curse->SetCurseType(3);
    curse->SetCurseSubType(2);
    curse->SetCurseDescription(FCString("When it rains"));
    ring->SetCursedData(curse);
    curse->Release();
    Add(*hoard, ring, 1);

    auto* rod = new DRodInfo;
    rod->SetItemGuid(Guid(4));
    Add(*hoard, rod, 1);
    auto* staff = new DStaffInfo;
    staff->SetItemGuid(Guid(5));
    staff->SetCharges(17);
    Add(*hoard, staff, 1);

    auto* scroll = new DScrollInfo;
    scroll->SetCastingType(kSpellCasterDivine);
    // Two spells, Guid(6) and Guid(7), with second arguments 1 and 2, sharing one caster class and
    // caster level.
    for (int i = 0; i < 2; ++i) {
        auto* spell = new DSpell(Guid(6 + i), i + 1);
        spell->SetCasterClassGuid(Guid(8));
        spell->SetCasterLevel(5);
        scroll->AddSpell(spell);
        spell->Release();
    }
    Add(*hoard, scroll, 1);

    auto* wand = new DWandInfo;
    wand->SetSpellGuid(Guid(9));
    wand->SetSpellLevel(2);
    wand->SetCharges(33);
    Add(*hoard, wand, 1);

    auto* wondrous = new DWondrousInfo;
    wondrous->SetItemGuid(Guid(10));
    // Picks several targets, with one target that also carries extra data.
    wondrous->SetPickTargetType(kPickTargetSeveral);
    auto* target = new DTargetData;
    target->SetTargetGuid(Guid(11));
    target->SetExtraData(3);
    wondrous->AddTargetData(target);
    target->Release();
    Add(*hoard, wondrous, 1);

    // A weapon the rules database does not hold whole, made magic with two abilities.
    auto* sword = new DWeaponInfo;
    sword->SetItemGuid(Guid(12));
    sword->SetItemName(FCString("Odd Blade"));
    sword->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    auto* custom = new DCustomMagicItemInfo;
    custom->SetItemInfo(sword);
    sword->Release();
    custom->SetMagicType(kMagicCustomWeapon);
    custom->SetEnhanceBonus(0, 2);
    custom->SetEnhanceBonus(1, 1);
    custom->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
    custom->AddSpecialAbility(10, 0, 0, 1);
    // Only the second special ability keeps its pointer, so that a target with a sub value can be
    // attached to it.
    DMagicSpecialAbility* bane = custom->AddSpecialAbility(3, 0, 0, 1);
    auto* foe = new DTargetData;
    foe->SetTargetGuid(Guid(13));
    foe->SetTargetSubLong(2);
    bane->SetTargetData(foe);
    foe->Release();
    Add(*hoard, custom, 1);

    hoard->SetCurrencyAmount(kCoinCopper, 12);
    // A negative silver amount, so the seed also holds a coin count below zero.
    hoard->SetCurrencyAmount(kCoinSilver, -3);
    hoard->SetCurrencyAmount(kCoinGold, 450);
    hoard->SetCurrencyAmount(kCoinPlatinum, 2);
    // Notes with markup characters, an ampersand and a non-ASCII character, for escaping and
    // encoding.
    hoard->SetNotes(FCString(QStringLiteral("Under the bridge \u00e9 <b>&</b>")));
    return hoard;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-treasure-seeds <folder>\n");
        return 2;
    }
    FCClassInfo::InitializeClasses();
    const QString folder = QDir(QFile::decodeName(argv[1])).absolutePath();
    // The empty hoard lives on the stack and needs no release; the full one is released whether or
    // not its save worked.
    DTreasure empty;
    DTreasure* full = FullHoard();
    // If the folder cannot be made, neither hoard is saved; if empty.trs fails, every-kind.trs is
    // skipped.
    const bool ok = QDir().mkpath(folder) && empty.SaveToFile(FCString(folder + QStringLiteral("/empty.trs"))) &&
                    full->SaveToFile(FCString(folder + QStringLiteral("/every-kind.trs")));
    full->Release();
    if (!ok)
        std::fprintf(stderr, "fuzz-treasure-seeds: could not write the seeds\n");
    // Exit code 2 means bad arguments, 1 a failed write, and 0 that both seeds were written.
    return ok ? 0 : 1;
}
