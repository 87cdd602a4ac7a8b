// Writes the seed corpus of fuzz-race with the race's own writer: fuzz-race-seeds <folder>.
// A race with something in every field, an empty one, and the full one under the version
// words of the older layouts, so that mutations reach the branches of each.
#include "System/FCObject.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpell.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>

namespace {

// Builds a GUID from n: only the last group varies, holding n in decimal padded with zeros to
// twelve digits. Guid(12) ends in 000000000012, and the same n gives the same GUID on every run,
// so the seeds come out the same each time.
QUuid Guid(int n) { return QUuid::fromString(QStringLiteral("{f5000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

DRace* FullRace()
{
    // Returns a race the caller owns one reference to, which Save releases. Each piece below is
    // released right after it is added, so this function keeps no reference of its own to any of
    // them.
    auto* race = new DRace;
    race->SetSizeId(4);
    race->SetRaceClassGuid(kHumanoid);
    race->AddSubType(9);
    race->SetHitDieCount(2.5f);
    race->AddRaceFlag(0x9);
    race->AddRole(1);
    race->SetRaceCategoryId(1);
    race->SetRaceFamilyId(2);
    // Every ability gets a different score, 9 + i: the first gets 9, the second 10, and so on.
    for (int i = 0; i < kAbilityCount; ++i)
        race->SetAbility(i, 9 + i);
    race->SetNoAbility(kAbilityCharisma, true);
    race->SetNaturalAC(2);
    race->SetSaveBonus(0, 1);
    race->SetHasGoodSaves(1, true);
    race->SetExtraSkillPointsFirstLevel(4);
    auto* skill = new DChosenSkill(Guid(1), QUuid());
    skill->SetRanks(QUuid::fromString(QStringLiteral("{06F7B3B3-B2AD-40DA-80D7-147367284411}")), 1, 2.0f);
    race->AddSkill(skill);
    skill->Release();
    auto* feat =
        new DChosenFeat(QUuid::fromString(QStringLiteral("{DEAD69AE-4763-40C5-849F-F4A550F34773}")), QUuid(), QUuid(), QUuid());
    race->AddFeat(feat);
    feat->Release();
    auto* language = new DChosenLanguage(kLanguageCommon);
    race->AddLanguage(language);
    language->Release();
    auto* speed = new DChosenSpeed;
    speed->SetSpeedId(DChosenSpeed::kLandSpeed);
    speed->SetSpeedValue(30);
    race->AddSpeed(speed);
    speed->Release();
    race->AddAllowedCompanion(1);
    // The same companion is added twice, so the seed holds whatever the race keeps for a repeated
    // entry.
    race->AddAllowedCompanion(1);
    race->SetPortraitName(FCString("race.png"));
    race->AddAvailableLanguage(kLanguageDraconic);
    auto* row = new DRaceAdvance(1, 4, 5);
    race->AddAdvance(row);
    row->Release();
    race->AddClimate(2);
    race->SetTreasureType(kRaceTreasureCoins, 3);
    race->SetTreasureData(kRaceTreasureCoins, 50);
    // Three special attacks of different types go through the same AddSpecialAttack: a plain one,
    // one holding a spell list, and a spell caster with class and level.
    auto* attack = new DSpecialAttack;
    attack->SetAttackId(Guid(2));
    race->AddSpecialAttack(attack);
    attack->Release();
    auto* spells = new DSpecialAttackSpells;
    auto* spell = new DSpell(Guid(3), 1);
    spells->AddSpell(spell);
    spell->Release();
    race->AddSpecialAttack(spells);
    spells->Release();
    auto* caster = new DSpecialAttackSpellCaster;
    caster->SetCasterClassGuid(kClassWizard);
    caster->SetCasterLevel(3);
    race->AddSpecialAttack(caster);
    caster->Release();
    race->AddSpecialQuality(Guid(4), 60, 0, 0);
    race->AddRaceFeature(FCString("Stability"));
    // Start ages step by 20 (20, 40, 60 and on), one for each age type.
    for (int i = 0; i < kAgeTypeCount; ++i)
        race->SetStartAge(i, 20 * (i + 1));
    race->SetMaxAgeMod(2, 100);
    race->SetHeightMod(0, 2, 10);
    race->SetWeightMod(1, 2, 4);
    auto* bonus = new DFamiliarBonus;
    auto* target = new DTargetData;
    target->SetTargetGuid(Guid(1));
    bonus->SetTargetData(target);
    target->Release();
    race->AddFamiliarBonus(bonus);
    bonus->Release();
    race->AddWeaponProf(Guid(5));
    race->AddAvailableGod(Guid(6));
    // The text has a non-ASCII character, so the seed carries more than ASCII text.
    race->SetRaceText(0, FCString(QStringLiteral("Text \u00e9")));
    race->SetLevelAdjustment(1);
    race->SetFavoredClass(kClassWizard);
    race->SetAdvanceClass(kClassCommoner);
    auto* restriction = new DTargetData;
    restriction->SetExtraData(5);
    race->AddCompanionRestriction(restriction);
    restriction->Release();
    return race;
}

bool Save(DRace* race, const QString& path)
{
    // The race is released whether or not the save worked, so the caller must not use it
    // afterwards.
    const bool saved = race->SaveToFile(FCString(path));
    race->Release();
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-race-seeds <folder>\n");
        return 2;
    }
    // Runs before any race is built or saved.
    FCClassInfo::InitializeClasses();
    const QString folder = QDir(QFile::decodeName(argv[1])).absolutePath();
    // The && chain stops at the first failure. Without the folder, no race is built; if full.rac
    // fails, empty.rac is skipped.
    bool ok = QDir().mkpath(folder) && Save(FullRace(), folder + QStringLiteral("/full.rac")) &&
              Save(new DRace, folder + QStringLiteral("/empty.rac"));
    QFile full(folder + QStringLiteral("/full.rac"));
    ok = ok && full.open(QIODevice::ReadOnly);
    const QByteArray bytes = full.readAll();
    // Each older seed is the full one with only the 32-bit word at byte 4 rewritten,
    // little-endian, to 0x00020000 plus the version. Version 17 gives 0x00020011, stored as the
    // bytes 11 00 02 00, while the rest keeps the current layout.
    for (int version : {2, 6, 10, 16, 17, 20, 22, 25}) {
        QByteArray older = bytes;
        qToLittleEndian(quint32(0x00020000u | unsigned(version)), older.data() + 4);
        QFile file(folder + QStringLiteral("/version-%1.rac").arg(version));
        ok = ok && file.open(QIODevice::WriteOnly) && file.write(older) == older.size();
    }
    if (!ok)
        std::fprintf(stderr, "fuzz-race-seeds: could not write the seeds\n");
    // Exit code 2 means bad arguments, 1 a failed write, and 0 that every seed was written.
    return ok ? 0 : 1;
}
