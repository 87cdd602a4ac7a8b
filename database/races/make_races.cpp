// Writes the bundled race documents: make-races <races.json> <folder>.
// Each race of the description becomes <folder>/<file>.rac through the race model's own writer.
#include "System/FCObject.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/records/DSpell.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <cstdio>

namespace {

// Any non-string value, such as a missing key, gives a null QUuid, and QUuid::fromString also
// gives a null one for malformed text, so each isNull test below rejects both missing and
// malformed GUIDs.
QUuid Guid(const QJsonValue& value) { return value.isString() ? QUuid::fromString(value.toString()) : QUuid(); }

// Refuses what the description should never hold, so that a bad description fails the build.
bool Check(bool condition, const QString& race, const char* what)
{
    // Prints the race name and the broken expectation to stderr, then hands the condition back so
    // calls can be chained with || and the caller can return at the first failure.
    if (!condition)
        std::fprintf(stderr, "make-races: %s: %s\n", qPrintable(race), what);
    return condition;
}

// Copies one race description into race and returns false at the first rule it breaks; by then
// race may be partly set, and main discards it. The fixed-length arrays are all checked before any
// setter runs, so the indexed loops below never read past an array's end.
bool Fill(DRace& race, const QJsonObject& description)
{
    const QString name = description.value(QStringLiteral("file")).toString();
    const QJsonArray abilities = description.value(QStringLiteral("abilities")).toArray();
    const QJsonArray goodSaves = description.value(QStringLiteral("goodSaves")).toArray();
    const QJsonArray saveBonuses = description.value(QStringLiteral("saveBonuses")).toArray();
    const QJsonArray ages = description.value(QStringLiteral("ages")).toArray();
    const QJsonArray maxAge = description.value(QStringLiteral("maxAgeDice")).toArray();
    const QJsonArray heights = description.value(QStringLiteral("heights")).toArray();
    const QJsonArray weights = description.value(QStringLiteral("weights")).toArray();
    const QJsonArray sizeStats = description.value(QStringLiteral("sizeStats")).toArray();
    const QUuid raceClass = Guid(description.value(QStringLiteral("raceClass")));
    // The name becomes a file name in main, folder/<name>.rac, so a slash would leave the folder
    // and a dot would add a second extension.
    if (!Check(!name.isEmpty() && !name.contains(QLatin1Char('.')) && !name.contains(QLatin1Char('/')), name,
               "a file name without folder or dot") ||
        !Check(abilities.size() == kAbilityCount && goodSaves.size() == DRace::kSaveCount &&
                   saveBonuses.size() == DRace::kSaveCount,
               name, "six abilities and three saves") ||
        !Check(ages.size() == kAgeTypeCount && maxAge.size() == 2 && heights.size() == 2 && weights.size() == 2 &&
                   sizeStats.size() == kRaceSizeStatCount,
               name, "four ages, the maximum-age dice, two genders and three size values") ||
        !Check(!raceClass.isNull(), name, "a race class"))
        return false;

    race.SetRaceName(FCString(name));
    // Missing or non-numeric keys read as 0 through toInt, so size, category, family and the skill
    // and feat points default to 0 without any message.
    race.SetSizeId(description.value(QStringLiteral("size")).toInt());
    race.SetRaceClassGuid(raceClass);
    for (const QJsonValue& subType : description.value(QStringLiteral("subTypes")).toArray())
        race.AddSubType(subType.toInt());
    race.SetRaceCategoryId(description.value(QStringLiteral("category")).toInt());
    race.SetRaceFamilyId(description.value(QStringLiteral("family")).toInt());
    race.SetHitDieCount(float(description.value(QStringLiteral("hitDice")).toDouble()));
    race.SetChallengeRating(float(description.value(QStringLiteral("challengeRating")).toDouble(1.0)));
    // Racial skill bonuses, which the rules engine copies to every character of the race.
    for (const QJsonValue& value : description.value(QStringLiteral("skills")).toArray()) {
        const QJsonObject bonus = value.toObject();
        if (!Check(!Guid(bonus.value(QStringLiteral("skill"))).isNull(), name, "a skill GUID"))
            return false;
        // Only the skill GUID is checked; an absent "sub" gives a null QUuid that is passed on as
        // it is.
        auto* skill = new DChosenSkill(Guid(bonus.value(QStringLiteral("skill"))), Guid(bonus.value(QStringLiteral("sub"))));
        skill->SetRaceMod(bonus.value(QStringLiteral("bonus")).toInt());
        race.AddSkill(skill);
        // Release ends the reference this loop took with new once the skill has been handed to the
        // race; languages and speeds below follow the same new, add, Release order.
        skill->Release();
    }
    // Indexing up to the constant counts stays in range because the array sizes were checked on
    // entry; an element that is not a number becomes 0, and a good-save flag that is not a boolean
    // becomes false.
    for (int i = 0; i < kAbilityCount; ++i)
        race.SetAbility(i, abilities.at(i).toInt());
    for (int i = 0; i < DRace::kSaveCount; ++i) {
        race.SetHasGoodSaves(i, goodSaves.at(i).toBool());
        race.SetSaveBonus(i, saveBonuses.at(i).toInt());
    }
    race.SetBaseSkillPoints(description.value(QStringLiteral("baseSkillPoints")).toInt());
    race.SetExtraSkillPointsFirstLevel(description.value(QStringLiteral("extraSkillPointsFirstLevel")).toInt());
    race.SetExtraSkillPointsPerLevel(description.value(QStringLiteral("extraSkillPointsPerLevel")).toInt());
    race.SetExtraFeatPointsFirstLevel(description.value(QStringLiteral("extraFeatPointsFirstLevel")).toInt());

    for (const QJsonValue& value : description.value(QStringLiteral("languages")).toArray()) {
        const QUuid guid = Guid(value);
        if (!Check(!guid.isNull(), name, "a language GUID"))
            return false;
        // Racial languages cannot be taken away from a character of the race.
        auto* language = new DChosenLanguage(guid);
        language->AddLanguageFlag(DChosenLanguage::kFlagFixed);
        race.AddLanguage(language);
        language->Release();
    }
    // Unlike the racial languages above, these are stored as bare GUIDs with no fixed flag.
    for (const QJsonValue& value : description.value(QStringLiteral("availableLanguages")).toArray()) {
        if (!Check(!Guid(value).isNull(), name, "a bonus language GUID"))
            return false;
        race.AddAvailableLanguage(Guid(value));
    }
    // Speeds are not checked: an entry lacking "id" or "feet" gets 0 for it.
    for (const QJsonValue& value : description.value(QStringLiteral("speeds")).toArray()) {
        auto* speed = new DChosenSpeed;
        speed->SetSpeedId(value.toObject().value(QStringLiteral("id")).toInt());
        speed->SetSpeedValue(value.toObject().value(QStringLiteral("feet")).toInt());
        race.AddSpeed(speed);
        speed->Release();
    }
    // Weapons the race is proficient with whatever its classes (the elf's longsword and bows).
    for (const QJsonValue& value : description.value(QStringLiteral("weaponProficiencies")).toArray()) {
        if (!Check(!Guid(value).isNull(), name, "a weapon GUID"))
            return false;
        race.AddWeaponProf(Guid(value));
    }
    race.SetLevelAdjustment(description.value(QStringLiteral("levelAdjustment")).toInt());
    // The favoured class is optional; an absent or unreadable GUID is stored as null rather than
    // refused.
    race.SetFavoredClass(Guid(description.value(QStringLiteral("favoredClass"))));
    for (const QJsonValue& god : description.value(QStringLiteral("gods")).toArray()) {
        const QUuid guid = Guid(god);
        if (!Check(!guid.isNull(), name, "a deity's GUID"))
            return false;
        race.AddAvailableGod(guid);
    }

    for (int i = 0; i < kAgeTypeCount; ++i)
        race.SetStartAge(i, ages.at(i).toInt());
    // The maximum-age dice are the pair's two numbers passed in order, so [2, 20] gives
    // SetMaxAgeMod(2, 20).
    race.SetMaxAgeMod(maxAge.at(0).toInt(), maxAge.at(1).toInt());
    // Each gender's entry is [base, first dice number, second dice number], so [58, 2, 10] gives
    // start 58 and modifier (2, 10). The length check sits inside the loop, so a bad second entry
    // fails after the first gender has been set.
    for (int gender = 0; gender < 2; ++gender) {
        const QJsonArray height = heights.at(gender).toArray();
        const QJsonArray weight = weights.at(gender).toArray();
        if (!Check(height.size() == 3 && weight.size() == 3, name, "base and dice of height and weight"))
            return false;
        race.SetStartHeight(gender, height.at(0).toInt());
        race.SetHeightMod(gender, height.at(1).toInt(), height.at(2).toInt());
        race.SetStartWeight(gender, weight.at(0).toInt());
        race.SetWeightMod(gender, weight.at(1).toInt(), weight.at(2).toInt());
    }
    for (int i = 0; i < kRaceSizeStatCount; ++i)
        race.SetRaceSizeStat(i, float(sizeStats.at(i).toDouble()));
    // Spell-like abilities: each kind with its spells, their caster levels and uses a day.
    for (const QJsonValue& value : description.value(QStringLiteral("specialAttacks")).toArray()) {
        const QJsonObject o = value.toObject();
        const QJsonArray params = o.value(QStringLiteral("params")).toArray();
        const QUuid kind = Guid(o.value(QStringLiteral("kind")));
        if (!Check(!kind.isNull() && params.size() == 3, name, "a special attack's kind and three numbers"))
            return false;
        // The attack is added to the race only after every one of its spells passes the check, so
        // a bad spell returns before the race holds a partial attack.
        const FCRef<DSpecialAttackSpells> attack(new DSpecialAttackSpells);
        attack->SetAttackId(kind);
        for (int i = 0; i < 3; ++i)
            attack->SetParam(i, params.at(i).toInt());
        for (const QJsonValue& entry : o.value(QStringLiteral("spells")).toArray()) {
            const QJsonObject s = entry.toObject();
            if (!Check(!Guid(s.value(QStringLiteral("spell"))).isNull(), name, "a spell GUID"))
                return false;
            const FCRef<DSpell> spell(new DSpell);
            spell->SetSpellGuid(Guid(s.value(QStringLiteral("spell"))));
            // A missing casterLevel or perDay becomes 0.
            spell->SetCasterLevel(s.value(QStringLiteral("casterLevel")).toInt());
            spell->SetTimesPerDay(s.value(QStringLiteral("perDay")).toInt());
            attack->AddSpell(spell.get());
        }
        race.AddSpecialAttack(attack.get());
    }
    for (const QJsonValue& value : description.value(QStringLiteral("specialQualities")).toArray()) {
        const QJsonArray params = value.toObject().value(QStringLiteral("params")).toArray();
        const QUuid kind = Guid(value.toObject().value(QStringLiteral("kind")));
        if (!Check(!kind.isNull() && params.size() == 3, name, "a special quality's kind and three numbers"))
            return false;
        // Special qualities are kept as a kind plus its three numbers, with no object of their
        // own.
        race.AddSpecialQuality(kind, params.at(0).toInt(), params.at(1).toInt(), params.at(2).toInt());
    }
    // Features and the portrait name are copied as text with no check; a non-string entry becomes
    // an empty string.
    for (const QJsonValue& feature : description.value(QStringLiteral("features")).toArray())
        race.AddRaceFeature(FCString(feature.toString()));
    race.SetPortraitName(FCString(description.value(QStringLiteral("portrait")).toString()));
    // The notes, in the order of [types Race Description].
    const QJsonArray texts = description.value(QStringLiteral("texts")).toArray();
    // The notes are checked last, so a description with the wrong count fails after everything
    // else has been filled.
    if (!Check(texts.size() == DRace::kRaceTextCount, name, "seven notes"))
        return false;
    for (int i = 0; i < DRace::kRaceTextCount; ++i)
        race.SetRaceText(i, FCString(texts.at(i).toString()));
    return true;
}

} // namespace

// Exits 2 on wrong usage and 1 on any other failure.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-races <races.json> <folder>\n");
        return 2;
    }
    // Runs once, before the first DRace is created below.
    FCClassInfo::InitializeClasses();
    QFile input(QString::fromLocal8Bit(argv[1]));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make-races: cannot read %s\n", argv[1]);
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(input.readAll(), &error);
    // A parse failure gives a null document, and errorString gives the reason. Valid JSON that is
    // not an object gets past this test, but document.object() is then empty and no races are
    // read.
    if (document.isNull()) {
        std::fprintf(stderr, "make-races: %s: %s\n", argv[1], qPrintable(error.errorString()));
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // mkpath also succeeds when the folder already exists, and it creates any missing parents.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make-races: cannot make %s\n", argv[2]);
        return 1;
    }
    int written = 0;
    for (const QJsonValue& value : document.object().value(QStringLiteral("races")).toArray()) {
        DRace* race = new DRace;
        const bool filled = Fill(*race, value.toObject());
        // The path comes from the name Fill set, so "Elf" in "out" gives out/Elf.rac. It is built
        // even when Fill failed, but it is only used when Fill succeeded.
        const QString path = folder + QLatin1Char('/') + race->GetRaceName() + QStringLiteral(".rac");
        const bool saved = filled && race->SaveToFile(FCString(path));
        race->Release();
        if (!saved) {
            // A failed Fill already printed its reason through Check, so only a failed save is
            // reported here. Either way the run stops at this race, and files already written stay
            // in place.
            if (filled)
                std::fprintf(stderr, "make-races: cannot write %s\n", qPrintable(path));
            return 1;
        }
        ++written;
    }
    std::printf("make-races: %d races in %s\n", written, qPrintable(folder));
    // An empty or absent races array writes nothing and exits 1.
    return written > 0 ? 0 : 1;
}
