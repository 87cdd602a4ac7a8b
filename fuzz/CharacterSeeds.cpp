// Seeds of fuzz-character, written by the character's own writer: fuzz-character-seeds <folder>
// makes a character with something in every container (item records kept whole, as no rules
// database is open here), a new one, a monster, and the full one under older version words.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSpeed.h"
#include "core/documents/DFileObject.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DTemplateEffect.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>

namespace {

// Each n gives its own fixed id, with n written into the last group as twelve zero-padded decimal
// digits, so G(15) ends in 000000000015 and the seeds come out the same on every run.
QUuid G(int n) { return QUuid::fromString(QStringLiteral("{c7000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

// Hands a record made with new to one of the character's add methods, then drops the reference
// from new, in the same add-then-release order that Full writes out by hand for the other records.
template <class T> void Give(T* object, void (DCharacter::*add)(T*), DCharacter* character)
{
    (character->*add)(object);
    object->Release();
}

// Builds one character with an entry in each container it fills. G(3) is the one class id shared
// by the skill ranks, feat, history step, class, spells, spell caster, animal and class skill.
// G(15) links the applied template to its effect.
DCharacter* Full()
{
    auto* c = new DCharacter;
    DFileObject race;
    race.SetObjectType(kObjectTypeRace);
    race.SetObjectSet(kSetCore);
    race.SetRelativeFilePath(FCString(QStringLiteral("Half.Elf.rac")));
    c->SetRaceFileObject(&race);
    // The name holds a letter outside ASCII, so the seed covers such text in the writer.
    c->SetCharacterName(FCString(QStringLiteral("Kara \u00e9")));
    auto* skill = new DChosenSkill(G(1), G(2));
    skill->SetRanks(G(3), 0, 2.5f);
    c->AddSkill(skill);
    skill->Release();
    auto* feat = new DChosenFeat(G(4), G(5), QUuid(), G(3));
    c->AddFeat(feat);
    feat->Release();
    auto* language = new DChosenLanguage(G(6));
    c->AddLanguage(language);
    language->Release();
    auto* bite = new DAttackInfo;
    bite->SetDamageDieCount(1);
    bite->SetDamageDieId(6);
    c->AddAttack(bite, -1);
    bite->Release();
    c->AddOffenseToGroup(0, 0, 0, 0);
    auto* speed = new DChosenSpeed;
    speed->SetSpeedId(1);
    speed->SetSpeedValue(30);
    c->AddSpeed(speed);
    speed->Release();
    c->AddAllowedCompanion(2);

    DCharHistory* step = c->AddHistory(G(3), 3.0f);
    step->AddSpecialClass(G(7));
    step->setHitpoints(20);
    step->AddRoll(8);
    step->AddRoll(6);
    DCharacterClass* fighter = c->AddClass(G(3));
    fighter->SetLevel(3.0f);
    fighter->SetSpellsPerDay(1, 2);
    fighter->AddDynamicClassFeatureGroup(G(8));
    c->SetCharacterLevel(3.0f);
    // Each slot gets its own value: ability a gets 10 + a and stat s gets s, so no two slots of a
    // kind hold the same number.
    for (int a = 0; a < kAbilityCount; ++a)
        c->SetAbilityStatBase(a, 10 + a);
    c->AddEarnedAbilityStat(1, 4, 1);
    for (int s = 0; s < kCharStatCount; ++s)
        c->SetCharacterStat(s, s);

    auto* goods = new DGoodsInfo;
    goods->SetItemGuid(G(9));
    goods->SetItemName(FCString(QStringLiteral("Rope")));
    goods->AddInfoFlag(DItemInfo::kInfoFlagChanged);
    // The goods record carries the changed flag and its item is equipped; the next line adds a
    // second item with a null info record, so both cases are written.
    DChosenItem* rope = c->AddItemWithInfo(goods);
    goods->Release();
    c->EquipItem(rope);
    c->AddItemWithInfo(nullptr);
    Give(new DMagicBonus(3, 2, 13), &DCharacter::AddMagicBonus, c);
    auto* feature = new DChosenFeature;
    feature->SetFeatureGuid(G(10));
    c->AddFeature(feature, 1);
    feature->Release();
    c->AddDomain(G(11), 8);
    c->AddProhibitedSchool(G(12));
    auto* spell = new DChosenSpell(G(13), G(3));
    spell->AddSpellFlag(1);
    Give(spell, &DCharacter::AddKnownSpell, c);
    Give(new DChosenSpell(G(14), G(3)), &DCharacter::AddPreparedSpell, c);
    Give(new DSpellCaster(G(3), 2.0f), &DCharacter::AddRaceSpellCaster, c);
    DFileObject wolf;
    wolf.SetObjectType(kObjectTypeMonster);
    wolf.SetRelativeFilePath(FCString(QStringLiteral("Wolf.mon")));
    c->SetAnimal(&wolf, kAnimalCompanion, G(3))->SetAnimalName(FCString(QStringLiteral("Grey")));
    c->AddClassSkill(G(3), G(1), G(2));
    c->SetText(2, FCString(QStringLiteral("journal")));
    c->AdjustVariable(7, 2);
    c->SetHairInfo(FCString(QStringLiteral("black")));
    c->GetAppliedTemplateArray().Add(G(15));
    auto* effect = new DTemplateEffect;
    effect->SetTemplateGuid(G(15));
    effect->SetEffectType(DTemplateEffect::kEffectBonusFeat);
    effect->SetIsApplied(true);
    c->GetTemplateEffectArray().Add(effect);
    effect->Release();
    return c;
}

// Saves, then releases the character whatever the result, so each character main passes in is
// freed after its one use; returns whether the save succeeded.
bool Save(DCharacter* character, const QString& path)
{
    const bool saved = character->SaveToFile(FCString(path));
    character->Release();
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-character-seeds <folder>\n");
        return 2;
    }
    // Runs before any character is made or written, as in the start-up of the fuzz targets.
    FCClassInfo::InitializeClasses();
    // Resolved against the working folder at start, so every seed path below is a full path.
    const QString folder = QDir(QFile::decodeName(argv[1])).absolutePath();
    auto* monster = new DCharacter;
    monster->AddInfoFlag(DCharacter::kInfoMonster);
    // The && chain stops at the first failure, so the seeds after it are not written.
    bool ok = QDir().mkpath(folder) && Save(Full(), folder + QStringLiteral("/full.chr")) &&
              Save(new DCharacter, folder + QStringLiteral("/new.chr")) && Save(monster, folder + QStringLiteral("/monster.mon"));
    QFile full(folder + QStringLiteral("/full.chr"));
    ok = ok && full.open(QIODevice::ReadOnly);
    const QByteArray bytes = full.readAll();
    // The block of today read as each older version: the fuzzer starts near every branch.
    for (int version : {1, 5, 7, 10, 14, 16, 18, 21, 23, 24, 26}) {
        QByteArray older = bytes;
        // Overwrites the four bytes at offset 4 with a little-endian word whose high half is 2 and
        // whose low half is the version. Version 14 gives 0x0002000E, stored as 0E 00 02 00. Every
        // byte after it keeps today's layout.
        qToLittleEndian(quint32(0x00020000u | unsigned(version)), older.data() + 4);
        QFile file(folder + QStringLiteral("/version-%1.chr").arg(version));
        ok = ok && file.open(QIODevice::WriteOnly) && file.write(older) == older.size();
    }
    if (!ok)
        std::fprintf(stderr, "fuzz-character-seeds: could not write the seeds\n");
    return ok ? 0 : 1;
}
