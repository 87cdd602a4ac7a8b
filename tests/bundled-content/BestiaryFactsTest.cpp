// The bundled bestiary's numbers against the statistics blocks it is made from
// (database/facts/monsters.csv): every monster document of the staged installation folder is
// loaded as the program loads it and its figures compared field by field. The agreement of each
// field is printed, the fields the rules engine works out apart from those the monster generator
// copies from the block; the check fails on any difference not listed below with its reason, and
// on a listed one that no longer occurs.
#include "tests/common/FactsTable.h"
#include "tests/bundled-content/KnownDifferences.h"
#include "tests/bundled-content/StagedWorld.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "System/DOptions.h"
#include "System/FCObject.h"
#include "System/FCReport.h"
#include "core/character/DRace.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DSizeInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <memory>

namespace bestiary_facts_test {

namespace {

// Root of the staged installation; the monster and race documents are read beneath it.
QString Stage() { return StagedWorld::Stage(); }
// Checkout root holding database/races/monsters.json. If it is unset, the path starts at
// "/database", and a file that cannot be opened leaves the row-to-file map empty.
QString Source() { return qEnvironmentVariable("VALTOR_TEST_SOURCE"); }

// The leading signed whole number of a cell ("+7", "16 (-2 size ...)"); false for "-" and blanks.
bool LeadingNumber(const QString& cell, int& value)
{
    // Optional blanks, an optional sign, then digits at the start only: "16 (-2 size ...)" gives
    // 16, and "-" fails because no digit follows the sign.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch match = number.match(cell);
    if (!match.hasMatch())
        return false;
    value = match.captured(1).toInt();
    return true;
}

// The racial and class hit dice of a block ("8d8+56 plus 10d4+70", "1/4 d8").
double HitDice(const QString& cell)
{
    // Each "N d" or "N/M d" term adds N or N/M; the "+56" modifiers are never followed by "d", so
    // they are ignored. "8d8+56 plus 10d4+70" gives 18, and "1/4 d8" gives 0.25.
    static const QRegularExpression dice(QStringLiteral("(\\d+)(?:/(\\d+))?\\s*d\\d+"));
    double total = 0;
    auto it = dice.globalMatch(cell);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        total += m.captured(2).isEmpty() ? m.captured(1).toDouble() : m.captured(1).toDouble() / m.captured(2).toDouble();
    }
    return total;
}

// The block's leading challenge rating, with fractions kept: "1/2" gives 0.5. ok is false, and 0
// is returned, when the cell does not start with a digit.
double Challenge(const QString& cell, bool& ok)
{
    static const QRegularExpression rating(QStringLiteral("^\\s*(\\d+)(?:/(\\d+))?"));
    const QRegularExpressionMatch m = rating.match(cell);
    ok = m.hasMatch();
    if (!ok)
        return 0;
    return m.captured(2).isEmpty() ? m.captured(1).toDouble() : m.captured(1).toDouble() / m.captured(2).toDouble();
}

// The grapple modifier of each size, Fine to Colossal.
int GrappleSize(int size)
{
    // Index 4 gives 0, and each step away adds or takes 4. A size outside 0 to 8 counts as 0.
    static const int bySize[] = {-16, -12, -8, -4, 0, 4, 8, 12, 16};
    return size >= 0 && size < 9 ? bySize[size] : 0;
}

// The parts of an attack line's first form outside parentheses ("Horn +11 melee (1d8+8) and 2
// hooves +3 melee (1d4+2)").
QStringList AttackParts(const QString& line)
{
    // Cuts at the first " or " outside parentheses, then at the first "; or ". "Bite +5 melee
    // (1d6) or 2 claws +3 melee (1d4)" keeps "Bite +5 melee (1d6)".
    QString first = line;
    for (const QString& alternative : {QStringLiteral(" or "), QStringLiteral("; or ")}) {
        int depth = 0;
        for (int i = 0; i < first.size(); ++i) {
            // depth includes the current character, so an " or " inside a damage bracket is never
            // a cut.
            depth += first.at(i) == QLatin1Char('(') ? 1 : first.at(i) == QLatin1Char(')') ? -1 : 0;
            if (depth == 0 && first.mid(i).startsWith(alternative)) {
                first = first.left(i);
                break;
            }
        }
    }
    QStringList parts;
    QString current;
    int depth = 0;
    for (int i = 0; i < first.size(); ++i) {
        depth += first.at(i) == QLatin1Char('(') ? 1 : first.at(i) == QLatin1Char(')') ? -1 : 0;
        const QString rest = first.mid(i);
        // ", and " is tested before " and " and ", " so that the longer separator is consumed
        // whole and "and" does not start the next part.
        const int cut = depth != 0                                  ? 0
                        : rest.startsWith(QStringLiteral(", and ")) ? 6
                        : rest.startsWith(QStringLiteral(" and "))  ? 5
                        : rest.startsWith(QStringLiteral(", "))     ? 2
                                                                    : 0;
        if (cut > 0) {
            parts << current.trimmed();
            current.clear();
            // Together with the loop's ++i this steps past the whole separator.
            i += cut - 1;
            continue;
        }
        current += first.at(i);
    }
    parts << current.trimmed();
    // Drops the empty pieces left by a leading or doubled separator or by an empty line.
    parts.removeAll(QString());
    return parts;
}

// The key used to compare skill and feat names: lower case, no backticks or apostrophes, single
// spaces.
QString Plain(QString text) { return text.toLower().remove(QLatin1Char('`')).remove(QLatin1Char('\'')).simplified(); }

// A lycanthrope's other forms give their feats as "(same as human form)": those of the row of
// that form of the same creature (the longest such name).
QString SameAs(const QString& name, const QString& feats, const QMap<QString, QString>& featsOfRow)
{
    // Matches feats given only as "(same as <word> form)"; any other text is returned unchanged.
    static const QRegularExpression same(QStringLiteral("^\\(same as (\\w+) form\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = same.match(feats.trimmed());
    if (!match.hasMatch())
        return feats;
    const QString form = QLatin1Char(' ') + match.captured(1) + QStringLiteral(" form");
    QString best;
    for (auto it = featsOfRow.begin(); it != featsOfRow.end(); ++it) {
        const QString& other = it.key();
        if (other == name || !other.endsWith(form, Qt::CaseInsensitive))
            continue;
        // prefix is the other row's name without the form and its trailing commas. For a row "X
        // Lord, Hybrid Form", both "X, Human Form" and "X Lord, Human Form" pass the prefix test,
        // and the longer name picks the lord's own form.
        QString prefix = other.left(other.size() - form.size());
        while (prefix.endsWith(QLatin1Char(',')))
            prefix.chop(1);
        const bool sameCreature = name.startsWith(prefix + QLatin1Char(',')) || name.startsWith(prefix + QLatin1Char(' '));
        if (sameCreature && other.size() > best.size())
            best = other;
    }
    // With no row of that form for the creature, the "(same as ...)" text itself is compared and
    // will not match a feat.
    return best.isEmpty() ? feats : featsOfRow.value(best);
}

// ---- Differences known, each with its reason ----

const char* const kOpenChoice = "the block leaves the skill open (any one, any two ...): the document names none";
// Reasons that KnownDifferences pairs with each accepted difference; several entries share one
// text.
const char* const kDesecratingAura =
    "the block counts the desecrating aura's +2 profane bonus (saves, attacks) and +2 hit points per hit die";
const char* const kUnearthlyGrace = "the block adds unearthly grace, her Charisma bonus, to every save";
const char* const kSvirfneblinDodge = "the block counts the svirfneblin's racial +4 dodge bonus";
const char* const kSvirfneblinSaves = "the block counts the svirfneblin's racial +2 on every save";
const char* const kAboveAverage = "the block's hit points are one above the average of its dice (8d10+40: 84)";
const char* const kNotTraced = "cause not traced yet; listed when this list replaced the check by percentage";
const char* const kSecondaryAlone =
    "the block makes its one natural attack a secondary one (-5, half Strength), as a horse's hooves";
const char* const kRacialRanks = "the block's total holds a racial bonus the facts do not name: the ranks make it up";
const char* const kAttackNotTraced = "cause not traced yet; listed when the attacks were first compared";

// Skills and feats are listed with the block's text of each, other fields by name.
const std::vector<KnownDifference>& KnownDifferences()
{
    // Each entry is monster, key and reason. The key must equal the one Count builds: the bare
    // field name for numbers, and "field: <block text>" for skills, feats, skill ranks and
    // attacks, with the text exactly as Count receives it.
    static const std::vector<KnownDifference> known = {
        {"1st-Level Astral Construct", "base attack", kNotTraced},
        {"1st-Level Astral Construct", "grapple", kNotTraced},
        {"2nd-Level Astral Construct", "base attack", kNotTraced},
        {"3rd-Level Astral Construct", "base attack", kNotTraced},
        {"4th-Level Astral Construct", "base attack", kNotTraced},
        {"5th-Level Astral Construct", "base attack", kNotTraced},
        {"6th-Level Astral Construct", "base attack", kNotTraced},
        {"7th-Level Astral Construct", "base attack", kNotTraced},
        {"8th-Level Astral Construct", "base attack", kNotTraced},
        {"9th-Level Astral Construct", "base attack", kNotTraced},
        {"Aboleth Mage, 10th-Level Wizard", "feats: spell focus (enchantment)", kNotTraced},
        {"Aboleth Mage, 10th-Level Wizard", "fortitude", kNotTraced},
        {"Aboleth Mage, 10th-Level Wizard", "hit points", kNotTraced},
        {"Aboleth Mage, 10th-Level Wizard", "skills: Swim +8", kNotTraced},
        {"Aboleth Mage, 10th-Level Wizard", "will", kNotTraced},
        {"Abyssal Greater Basilisk", "hit points", kNotTraced},
        {"Average Xorn", "skills: Knowledge(dungeoneering) +10", kNotTraced},
        {"Bat Swarm", "flat-footed armor class", kNotTraced},
        {"Bat Swarm", "touch armor class", kNotTraced},
        {"Blue, 1st-Level Psion (Telepath)", "armor class", kNotTraced},
        {"Blue, 1st-Level Psion (Telepath)", "flat-footed armor class", kNotTraced},
        {"Brain Mole", "skills: Spot +2", kNotTraced},
        {"Celestial Charger, 7th-Level Cleric", "hit points", kNotTraced},
        {"Celestial Charger, 7th-Level Cleric", "touch armor class", kNotTraced},
        {"Cerebrilith", "skills: Knowledge (planes) +12", kNotTraced},
        {"Choker", "grapple", kNotTraced},
        {"Cloud Giant", "skills: Perform (stringed instruments) +2", kNotTraced},
        {"Criosphinx", "skills: Spot +1", kNotTraced},
        {"Formian Queen", "armor class", kNotTraced},
        {"Formian Queen", "feats: item creation feat (any one)", kNotTraced},
        {"Formian Queen", "flat-footed armor class", kNotTraced},
        {"Formian Queen", "initiative", kNotTraced},
        {"Formian Queen", "touch armor class", kNotTraced},
        {"Formian Taskmaster", "skills: Search +7", kNotTraced},
        {"Formian Taskmaster", "skills: Spot +8", kNotTraced},
        {"Formian Taskmaster", "skills: Survival +1", kNotTraced},
        {"Frost Giant Jarl, 8th-Level Blackguard", "hit points", kNotTraced},
        {"Ghast", "touch armor class", kNotTraced},
        {"Girallon", "flat-footed armor class", kNotTraced},
        {"Golden Protector (Celestial Half-Dragon Lammasu)", "touch armor class", kNotTraced},
        {"Grig", "flat-footed armor class", kNotTraced},
        {"Half-Giant, 1st-Level Warrior", "grapple", kNotTraced},
        {"Half-Giant, 1st-Level Warrior", "land speed", kNotTraced},
        {"Harpy Archer, 7th-Level Fighter", "fortitude", kNotTraced},
        {"Harpy Archer, 7th-Level Fighter", "hit points", kNotTraced},
        {"Harpy Archer, 7th-Level Fighter", "reflex", kNotTraced},
        {"Harpy Archer, 7th-Level Fighter", "skills: Intimidate +5", kNotTraced},
        {"Harpy Archer, 7th-Level Fighter", "will", kNotTraced},
        {"Hound Archon Hero, 11th-Level Paladin", "hit points", kNotTraced},
        {"Iron Golem", "base attack", kNotTraced},
        {"Kolyarut", "feats: quickened spell-like ability (suggestion)", kNotTraced},
        {"Megaraptor", "fortitude", kNotTraced},
        {"Mimic", "flat-footed armor class", kNotTraced},
        {"Mohrg", "flat-footed armor class", kNotTraced},
        {"Mohrg", "initiative", kNotTraced},
        {"Monstrous Centipede, Colossal", "armor class", kNotTraced},
        {"Monstrous Centipede, Colossal", "touch armor class", kNotTraced},
        {"Monstrous Scorpion, Small", "grapple", kNotTraced},
        {"Monstrous Scorpion, Tiny", "grapple", kNotTraced},
        {"Mummy Lord, 10th-Level Cleric", "armor class", kNotTraced},
        {"Mummy Lord, 10th-Level Cleric", "fortitude", kNotTraced},
        {"Mummy Lord, 10th-Level Cleric", "hit points", kNotTraced},
        {"Mummy Lord, 10th-Level Cleric", "reflex", kNotTraced},
        {"Mummy Lord, 10th-Level Cleric", "touch armor class", kNotTraced},
        {"Mummy Lord, 10th-Level Cleric", "will", kNotTraced},
        {"Night Hag", "fortitude", kNotTraced},
        {"Night Hag", "reflex", kNotTraced},
        {"Night Hag", "will", kNotTraced},
        {"Octopus", "grapple", kNotTraced},
        {"Puppeteer", "base attack", kNotTraced},
        {"Puppeteer", "grapple", kNotTraced},
        {"Puppeteer, Flesh Harrower", "armor class", kNotTraced},
        {"Puppeteer, Flesh Harrower", "flat-footed armor class", kNotTraced},
        {"Puppeteer, Flesh Harrower", "touch armor class", kNotTraced},
        {"Rat Swarm", "hit points", kNotTraced},
        {"Seven-Headed Hydra", "hit points", kNotTraced},
        {"Shark, Huge", "will", kNotTraced},
        {"Shrieker", "grapple", kNotTraced},
        {"Shrieker", "initiative", kNotTraced},
        {"Snake, Huge Viper", "flat-footed armor class", kNotTraced},
        {"Spectre", "flat-footed armor class", kNotTraced},
        {"Squid", "grapple", kNotTraced},
        {"Squid, Giant", "grapple", kNotTraced},
        {"Ten-Headed Hydra", "will", kNotTraced},
        {"Tiger", "feats: improved natural weapon (bite)", kNotTraced},
        {"Tiger", "feats: improved natural weapon (claw)", kNotTraced},
        {"Titan", "land speed", kNotTraced},
        {"Troll Hunter, 6th-Level Ranger", "hit points", kNotTraced},
        {"Udoroot", "initiative", kNotTraced},
        {"Vargouille", "touch armor class", kNotTraced},
        {"Werewolf Lord, Hybrid Form", "grapple", kNotTraced},
        {"Wyvern Zombie", "armor class", kNotTraced},
        {"Wyvern Zombie", "flat-footed armor class", kNotTraced},
        {"Wyvern Zombie", "touch armor class", kNotTraced},
        {"Young Adult Red Dragon Skeleton", "will", kNotTraced},
        {"Gorgon", "hit points", kAboveAverage},
        {"Nightcrawler", "fortitude", kDesecratingAura},
        {"Nightcrawler", "grapple", kDesecratingAura},
        {"Nightcrawler", "hit points", kDesecratingAura},
        {"Nightcrawler", "reflex", kDesecratingAura},
        {"Nightcrawler", "will", kDesecratingAura},
        {"Nightwalker", "fortitude", kDesecratingAura},
        {"Nightwalker", "grapple", kDesecratingAura},
        {"Nightwalker", "hit points", kDesecratingAura},
        {"Nightwalker", "reflex", kDesecratingAura},
        {"Nightwalker", "will", kDesecratingAura},
        {"Nightwing", "fortitude", kDesecratingAura},
        {"Nightwing", "grapple", kDesecratingAura},
        {"Nightwing", "hit points", kDesecratingAura},
        {"Nightwing", "reflex", kDesecratingAura},
        {"Nightwing", "will", kDesecratingAura},
        {"Aboleth", "skills: Knowledge (any one) +13", kOpenChoice},
        {"Androsphinx", "skills: Knowledge (any one) +18", kOpenChoice},
        {"Angel, Astral Deva", "skills: Craft or Knowledge (any three) +19", kOpenChoice},
        {"Angel, Planetar", "skills: Craft or Knowledge (any four) +23", kOpenChoice},
        {"Angel, Solar", "skills: Craft or Knowledge (any five) +33", kOpenChoice},
        {"Avoral", "skills: Knowledge (any one) +12", kOpenChoice},
        {"Azer", "skills: Craft (any two) +6", kOpenChoice},
        {"Cloud Giant", "skills: Craft (any one) +11", kOpenChoice},
        {"Couatl", "skills: Knowledge (any two) +15", kOpenChoice},
        {"Djinni", "skills: Craft (any one) +12", kOpenChoice},
        {"Djinni", "skills: Knowledge (any one) +12", kOpenChoice},
        {"Efreeti", "skills: Craft (any one) +14", kOpenChoice},
        {"Fire Giant", "skills: Craft (any one) +6", kOpenChoice},
        {"Formian Myrmarch", "skills: Knowledge (any one) +18", kOpenChoice},
        {"Formian Queen", "skills: Knowledge (any three) +28", kOpenChoice},
        {"Formian Worker", "skills: Craft (any one) +5", kOpenChoice},
        {"Frost Giant", "skills: Craft (any one) +6", kOpenChoice},
        {"Ghaele", "skills: Knowledge (any two) +16", kOpenChoice},
        {"Green Hag", "skills: Craft or Knowledge (any one) +7", kOpenChoice},
        {"Grig", "skills: Craft (any one) +4", kOpenChoice},
        {"Janni", "skills: Craft (any two) +11", kOpenChoice},
        {"Leonal", "skills: Knowledge (any) +17", kOpenChoice},
        {"Lillend", "skills: Perform (any one) +14", kOpenChoice},
        {"Locathah", "skills: Craft (any one) +6", kOpenChoice},
        {"Nixie", "skills: Craft (any one) +5", kOpenChoice},
        {"Phasm", "skills: Craft (any one) +12", kOpenChoice},
        {"Phasm", "skills: Knowledge (any one) +18", kOpenChoice},
        {"Sea Hag", "skills: Craft or Knowledge (any one) +3", kOpenChoice},
        {"Storm Giant", "skills: Craft (any one) +13", kOpenChoice},
        {"Titan", "skills: Craft (any one) +28", kOpenChoice},
        {"Titan", "skills: Knowledge (any one) +28", kOpenChoice},
        {"Triton", "skills: Craft (any one) +7", kOpenChoice},
        {"Trumpet Archon", "skills: Knowledge (any one) +18", kOpenChoice},
        {"Vampire Spawn", "skills: Craft or Profession (any one) +4", kOpenChoice},
        {"Svirfneblin, 1st-Level Warrior", "armor class", kSvirfneblinDodge},
        {"Svirfneblin, 1st-Level Warrior", "touch armor class", kSvirfneblinDodge},
        {"Svirfneblin, 1st-Level Warrior", "fortitude", kSvirfneblinSaves},
        {"Svirfneblin, 1st-Level Warrior", "reflex", kSvirfneblinSaves},
        {"Svirfneblin, 1st-Level Warrior", "will", kSvirfneblinSaves},
        {"Nymph", "fortitude", kUnearthlyGrace},
        {"Nymph", "reflex", kUnearthlyGrace},
        {"Nymph", "will", kUnearthlyGrace},
        {"Average Salamander", "skill ranks: Craft (Blacksmithing) at most 12", kRacialRanks},
        {"Belker", "full attack: 2 claws +4 melee (1d3+1)", kAttackNotTraced},
        {"Belker", "full attack: bite +4 melee (1d4+1)", kAttackNotTraced},
        {"Camel", "attack: Bite +0 melee (1d4+2)", kSecondaryAlone},
        {"Camel", "full attack: Bite +0 melee (1d4+2)", kSecondaryAlone},
        {"Chimera Skeleton", "full attack: bite+7 melee (1d8+4)", kAttackNotTraced},
        {"Chimera Skeleton", "full attack: gore +7 melee (1d8+4)", kAttackNotTraced},
        {"Chimera", "full attack: bite +12 melee (1d8+4)", kAttackNotTraced},
        {"Chimera", "full attack: gore +12 melee (1d8+4)", kAttackNotTraced},
        {"Constrictor Snake, Giant", "skill ranks: Hide at most 14", kRacialRanks},
        {"Earth Elemental, Elder", "attack: Slam +27 melee (2d10+11/19-20)", kAttackNotTraced},
        {"Earth Elemental, Elder", "full attack: slams +27 melee (2d10+11/19-20)", kAttackNotTraced},
        {"Flamebrother Salamander", "skill ranks: Craft (Blacksmithing) at most 7", kRacialRanks},
        {"Gibbering Mouther", "full attack: spittle +4 ranged touch (1d4 acid plus blindness)", kAttackNotTraced},
        {"Gray Render Zombie", "attack: Bite +16 melee (2d6+7)", kAttackNotTraced},
        {"Gray Render Zombie", "full attack: Bite +16 melee (2d6+7)", kAttackNotTraced},
        {"Gray Render", "attack: Bite +15 melee (2d6+6)", kAttackNotTraced},
        {"Gray Render", "full attack: Bite +15 melee (2d6+6); 2 claws +10 melee (1d6+3)", kAttackNotTraced},
        {"Horse, Heavy", "full attack: 2 hooves -2 melee (1d6+1)", kSecondaryAlone},
        {"Horse, Light", "full attack: 2 hooves -2 melee (1d4+1)", kSecondaryAlone},
        {"Manta Ray", "attack: Ram -1 melee (1d6+1)", kSecondaryAlone},
        {"Manta Ray", "full attack: Ram -1 melee (1d6+1)", kSecondaryAlone},
        {"Mohrg", "attack: Slam +12 melee (1d6+7)", kAttackNotTraced},
        {"Mohrg", "full attack: Slam +12 melee (1d6+7)", kAttackNotTraced},
        {"Monstrous Spider, Huge", "attack: Bite +9 melee (2d6+6 plus poison)", kAttackNotTraced},
        {"Monstrous Spider, Huge", "full attack: Bite +9 melee (2d6+6 plus poison)", kAttackNotTraced},
        {"Nessian Warhound", "skill ranks: Hide at most 15", kRacialRanks},
        {"Nessian Warhound", "skill ranks: Move Silently at most 15", kRacialRanks},
        {"Nightcrawler", "attack: Bite +29 melee (4d6+21)", kDesecratingAura},
        {"Nightcrawler", "full attack: Bite +29 melee (4d6+21/19-20)", kDesecratingAura},
        {"Nightcrawler", "full attack: sting +24 melee (2d8+11/19-20 plus poison)", kDesecratingAura},
        {"Nightwalker", "full attack: 2 slams +24 melee (2d6+16)", kDesecratingAura},
        {"Nightwing", "attack: Bite +18 melee (2d6+17/19-20 plus magic drain)", kDesecratingAura},
        {"Nightwing", "full attack: Bite +18 melee (2d6+17/19-20 plus magic drain)", kDesecratingAura},
        {"Noble Salamander", "skill ranks: Craft (Blacksmithing) at most 18", kRacialRanks},
        {"Octopus, Giant", "skill ranks: Hide at most 11", kRacialRanks},
        {"Pony", "full attack: 2 hooves -3 melee (1d3)", kSecondaryAlone},
        {"Pseudodragon", "attack: Sting +4 melee (1d3-2 plus poison)", kAttackNotTraced},
        {"Pseudodragon", "full attack: Sting +4 melee (1d3-2 plus poison)", kAttackNotTraced},
        {"Puppeteer", "attack: Bite +4 melee (1d2-5)", kAttackNotTraced},
        {"Puppeteer", "full attack: Bite +4 melee (1d2-5)", kAttackNotTraced},
        {"Roper", "full attack: bite +13 melee (2d6+6)", kAttackNotTraced},
        {"Sahuagin", "attack: Talon +4 melee (1d4+2)", kAttackNotTraced},
        {"Satyr", "full attack: Head butt +2 melee (1d6)", kAttackNotTraced},
        {"Tendriculos", "attack: 2 tendrils +8 melee (1d6+4)", kSecondaryAlone},
        {"Werebear, Hybrid Form", "full attack: Claw +13 melee (1d6+9)", kAttackNotTraced},
        {"Wererat, Dire Rat Form", "attack: Bite +6 melee (1d4+1 plus disease)", kAttackNotTraced},
        {"Wererat, Dire Rat Form", "full attack: Bite +6 melee (1d4+1 plus disease)", kAttackNotTraced},
        {"Wererat, Hybrid Form", "attack: Rapier +5 melee (1d6+1/18-20)", kAttackNotTraced},
        {"Wererat, Hybrid Form", "full attack: Rapier +4 melee (1d6+1/18-20)", kAttackNotTraced},
        {"Wyvern", "full attack: 2 talons +8 melee (2d6+4)", kAttackNotTraced},
        {"Wyvern", "full attack: bite +8 melee (2d8+4)", kAttackNotTraced},
        {"Young Adult Red Dragon Skeleton", "full attack: tail slap +12 melee (2d6+15)", kAttackNotTraced},
    };
    return known;
}

// Agreeing values and values compared for one field; the pair gives the printed percentage.
struct Tally
{
    int agree = 0;
    int total = 0;
};

// Where a compared figure of a monster document comes from. The generator
// (database/races/make_monsters.cpp) writes the block's abilities, feats, skill totals and hit
// dice into the document, so their agreement checks the generator; the engine works out the
// rest from those (but a lycanthrope's forms, given the block's base attack and hit points), so
// theirs is the figure that says how far the rules agree with the blocks.
enum class Origin { Engine, Generator };

// Every field name passed to Count must be a key here. An unlisted field fails the check in the
// test and appears in neither printed table.
const std::map<std::string, Origin>& OriginOfField()
{
    static const std::map<std::string, Origin> origin = {
        {"hit points", Origin::Engine},
        {"initiative", Origin::Engine},
        {"armor class", Origin::Engine},
        {"touch armor class", Origin::Engine},
        {"flat-footed armor class", Origin::Engine},
        {"base attack", Origin::Engine},
        {"grapple", Origin::Engine},
        {"fortitude", Origin::Engine},
        {"reflex", Origin::Engine},
        {"will", Origin::Engine},
        {"challenge rating", Origin::Engine},
        {"land speed", Origin::Engine},
        {"attack", Origin::Engine},
        {"full attack", Origin::Engine},
        {"hit dice", Origin::Generator},
        {"skill ranks", Origin::Generator},
        {"abilities", Origin::Generator},
        {"skills", Origin::Generator},
        {"feats", Origin::Generator},
    };
    return origin;
}

// Prints each field of one origin with its agreement, and their sum.
void PrintTallies(const char* title, const std::map<std::string, Tally>& tallies, Origin origin)
{
    // Sums the agreeing values and totals of the fields of this origin only, for the "overall"
    // line.
    Tally all;
    std::printf("%s\n%-24s %7s %7s %7s\n", title, "field", "agree", "values", "percent");
    for (const auto& [field, tally] : tallies) {
        const auto known = OriginOfField().find(field);
        // Skips fields of the other origin and fields missing from OriginOfField.
        if (known == OriginOfField().end() || known->second != origin)
            continue;
        all.agree += tally.agree;
        all.total += tally.total;
        std::printf("%-24s %7d %7d %6.1f%%\n", field.c_str(), tally.agree, tally.total,
                    100.0 * tally.agree / qMax(1, tally.total));
    }
    std::printf("%-24s %7d %7d %6.1f%%\n\n", "overall", all.agree, all.total, 100.0 * all.agree / qMax(1, all.total));
}

// The comparison runs once for the whole suite and leaves its results in the static members that
// the tests read.
class BestiaryFacts : public StagedWorldTest
{
protected:
    // Runs once before the tests of the suite. If the world is not ready, Compare is skipped, the
    // statics stay empty, and the tests' first ASSERT reports it.
    static void SetUpTestSuite()
    {
        StagedWorldTest::SetUpTestSuite();
        if (sWorld.IsReady())
            Compare();
    }

    // Counts one compared value. A disagreement also goes to the tab-separated listing and becomes
    // a difference for the known list.
    static void Count(const char* field, bool agree, const QString& monster, const QString& expected, const QString& actual)
    {
        // operator[] creates a zeroed Tally the first time a field is counted.
        Tally& tally = sTallies[field];
        ++tally.total;
        if (agree) {
            ++tally.agree;
            return;
        }
        const QString name = QString::fromLatin1(field);
        sMismatches << QStringLiteral("%1\t%2\t%3\t%4").arg(monster, name, expected, actual);
        // Text fields are keyed by the block's item, because one monster can differ in several
        // skills, feats or attacks. Numeric fields are keyed by name alone.
        const bool byText = name == QLatin1String("skills") || name == QLatin1String("feats") ||
                            name == QLatin1String("skill ranks") || name == QLatin1String("attack") ||
                            name == QLatin1String("full attack");
        sDifferences.append({monster, byText ? name + QStringLiteral(": ") + expected : name,
                             QStringLiteral("%1: %2: block %3, document %4").arg(monster, name, expected, actual)});
    }
    // A cell without a leading number ("-" or blank) is not counted at all, so it adds nothing to
    // the field's total.
    static void CountNumber(const char* field, const QString& cell, int actual, const QString& monster)
    {
        int expected = 0;
        if (LeadingNumber(cell, expected))
            Count(field, expected == actual, monster, QString::number(expected), QString::number(actual));
    }

    static void Compare()
    {
        // monsters.json maps each block's row name to its document's file name. If it cannot be
        // read, the map stays empty and every path below ends in "/.mon".
        QFile description(Source() + QStringLiteral("/database/races/monsters.json"));
        QMap<QString, QString> fileOfRow;
        if (description.open(QIODevice::ReadOnly))
            for (const QJsonValue& value :
                 QJsonDocument::fromJson(description.readAll()).object().value(QStringLiteral("monsters")).toArray())
                fileOfRow.insert(value.toObject().value(QStringLiteral("row")).toString(),
                                 value.toObject().value(QStringLiteral("file")).toString());
        // The first record is the header; with no records there is nothing to compare, and sRows
        // stays 0.
        const QList<QStringList> csv = ReadCsv(FactsFile(QStringLiteral("monsters.csv")));
        if (csv.isEmpty())
            return;
        QMap<QString, int> column;
        // Column name to index. A missing column looks up -1, and row.value(-1) is an empty
        // string, which reads as a blank cell.
        for (int i = 0; i < csv.first().size(); ++i)
            column.insert(csv.first().at(i), i);
        // Feats of every row, keyed by the first column, which is what SameAs compares names
        // against.
        QMap<QString, QString> featsOfRow;
        for (int r = 1; r < csv.size(); ++r)
            featsOfRow.insert(csv.at(r).value(0), csv.at(r).value(column.value(QStringLiteral("feats"), -1)));
        for (int r = 1; r < csv.size(); ++r) {
            const QStringList& row = csv.at(r);
            // Resolves a lycanthrope form's "(same as ... form)" feats before any comparison.
            const QString feats = SameAs(row.value(0), row.value(column.value(QStringLiteral("feats"), -1)), featsOfRow);
            // The resolved feats replace the raw cell; every other field is read by column name.
            auto cell = [&](const char* name) {
                return qstrcmp(name, "feats") == 0 ? feats : row.value(column.value(QString::fromLatin1(name), -1));
            };
            const QString name = cell("name");
            // Counts every data row, including those whose document is missing.
            ++sRows;
            const QString path =
                Stage() + QStringLiteral("/Core/Monsters/Fauna Register/") + fileOfRow.value(name) + QStringLiteral(".mon");
            // A document that cannot be loaded is listed as missing and none of its fields is
            // counted.
            FCRef<DCharacter> monster(DCharacter::CreateFromFile(FCString(path), false, nullptr));
            if (monster.get() == nullptr) {
                sMissing << name;
                continue;
            }
            CompareOne(monster.get(), name, cell);
        }
    }

    template <class Cell> static void CompareOne(DCharacter* monster, const QString& name, const Cell& cell)
    {
        // Rows without readable dice compare no hit dice; the 0.01 tolerance below admits
        // fractional dice such as 0.25.
        const double dice = HitDice(cell("hit_dice"));
        if (dice > 0)
            Count("hit dice", qAbs(dice - monster->GetCharacterLevel()) < 0.01, name, QString::number(dice),
                  QString::number(monster->GetCharacterLevel()));
        CountNumber("hit points", cell("hit_points"), monster->GetCharacterStat(kStatHitPoints), name);
        CountNumber("initiative", cell("initiative"), monster->GetCharacterStat(kStatInitiative), name);
        // The armour class split into its components, which the touch and flat-footed figures
        // subtract from the total.
        DACValues ac;
        DHandBook::GetArmorClassValues(monster, ac);
        const int total = monster->GetCharacterStat(kStatArmorClass);
        CountNumber("armor class", cell("armor_class"), total, name);
        // Touch armour class leaves out the armour and shields worn, their enhancements too.
        int worn = 0;
        // Adds up the magic bonus of the gear in every equipment slot.
        for (int slot = 0; slot < kEquipSlotCount; ++slot) {
            DArmorShieldValues gear;
            DHandBook::GetArmorShieldValues(monster->GetEquipment(slot), gear);
            worn += gear.magicBonus;
        }
        // Touch armour class: the total less armour, shield, natural armour and worn enhancements.
        // A total of 18 with armour 4, shield 1, natural 2 and a +1 enhancement gives 11.
        CountNumber("touch armor class", cell("touch_ac"), total - ac.armor - ac.shield - ac.natural - worn, name);
        // Flat-footed drops only a positive ability bonus; a negative one stays, so an ability
        // part of -1 leaves the total unchanged.
        CountNumber("flat-footed armor class", cell("flat_footed_ac"), total - qMax(0, ac.ability), name);
        const int baseAttack = monster->GetCharacterStat(kStatBaseAttack);
        CountNumber("base attack", cell("base_attack"), baseAttack, name);
        // Without size information, kSizeMedium is used.
        const int size = monster->GetSizeInfo() != nullptr ? monster->GetSizeInfo()->GetSizeId() : kSizeMedium;
        // Grapple is base attack plus the Strength modifier plus the size's modifier. A base
        // attack of +6, a Strength modifier of +4 and size index 5 give +14.
        CountNumber("grapple", cell("grapple"),
                    baseAttack + DHandBook::GetAbilityModifier(monster->GetAbilityStat(kAbilityStrength)) + GrappleSize(size),
                    name);
        CountNumber("fortitude", cell("fort"), monster->GetCharacterStat(kStatFortitude), name);
        CountNumber("reflex", cell("ref"), monster->GetCharacterStat(kStatReflex), name);
        CountNumber("will", cell("will"), monster->GetCharacterStat(kStatWill), name);
        // Assumes ability indices 0 to 5 run in this order; each monster adds up to six values to
        // "abilities".
        const char* abilities[] = {"str", "dex", "con", "int", "wis", "cha"};
        for (int i = 0; i < 6; ++i)
            CountNumber("abilities", cell(abilities[i]), monster->GetAbilityStat(i), name);
        bool rated = false;
        const double rating = Challenge(cell("challenge_rating"), rated);
        // A rating cell not starting with a digit is not compared.
        if (rated)
            Count("challenge rating", qAbs(rating - monster->GetChallengeRating()) < 0.01, name, QString::number(rating),
                  QString::number(monster->GetChallengeRating()));

        // The land speed: the block's first speed when it names no other kind.
        static const QRegularExpression land(QStringLiteral("^\\s*(\\d+) ft"));
        // Compared only when the speed cell opens with a number of feet, so a cell starting "fly
        // 60 ft" is skipped.
        const QRegularExpressionMatch landMatch = land.match(cell("speed"));
        if (landMatch.hasMatch()) {
            int feet = -1;
            FCPointerArray<DChosenSpeed>& speeds = monster->GetSpeedArray();
            // The last entry with speed id 1 supplies the figure, adjusted when it is a
            // DAdjChosenSpeed. With none, feet stays -1 and the field counts as a disagreement.
            for (int i = 0; i < speeds.GetSize(); ++i) {
                const DChosenSpeed* speed = speeds.GetAt(i);
                if (speed != nullptr && speed->GetSpeedId() == 1) {
                    const auto* adjusted = dynamic_cast<const DAdjChosenSpeed*>(speed);
                    feet = adjusted != nullptr ? adjusted->GetAdjSpeedValue() : speed->GetSpeedValue();
                }
            }
            Count("land speed", feet == landMatch.captured(1).toInt(), name, landMatch.captured(1), QString::number(feet));
        }

        // Skills: each of the block's totals against the skill of that name (and sub-skill), Jump
        // with the speed's modifier as the sheet shows it.
        QMap<QString, int> skills;
        // Description to total. A second skill with the same Plain description overwrites the
        // first.
        FCPointerSet<DChosenSkill>& skillSet = monster->GetSkillSet();
        FCPointerSet<DChosenSkill>::Cursor skillCursor;
        skillSet.InitializeIterator(skillCursor);
        DChosenSkill* skill = nullptr;
        while (skillSet.NextObject(skill, skillCursor))
            skills.insert(Plain(skill->GetSkillDescription()),
                          int(skill->GetTotalBonus()) + DHandBook::ComputeSkillSpeedModifier(monster, skill->GetSkillId()));
        // Name, signed total, an optional "*" and an optional trailing bracket: "Spot +8 (+12 in
        // daylight)" gives "spot" and 8.
        static const QRegularExpression item(QStringLiteral("^(.+?) ([+-]?\\d+)\\*?(?: \\(.*\\))?\\*?$"));
        for (const QString& text : cell("skills").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = item.match(text.trimmed());
            if (!m.hasMatch())
                continue;
            const QString skill = Plain(m.captured(1));
            const int expected = m.captured(2).toInt();
            const auto found = skills.constFind(skill);
            Count("skills", found != skills.constEnd() && found.value() == expected, name, text.trimmed(),
                  found != skills.constEnd() ? QString::number(found.value()) : QStringLiteral("none"));
        }

        // Ranks: no skill holds more than the creature's Hit Dice + 3.
        const double most = qMax(1.0, double(monster->GetCharacterLevel())) + 3;
        skillSet.InitializeIterator(skillCursor);
        while (skillSet.NextObject(skill, skillCursor))
            Count("skill ranks", skill->GetTotalRanks() <= most + 0.01, name,
                  QStringLiteral("%1 at most %2").arg(QString(skill->GetSkillDescription())).arg(most),
                  QString::number(skill->GetTotalRanks()));

        // A block without a full attack line compares its single attack line as the full attack.
        CompareAttacks(monster, name, "full attack",
                       cell("full_attack").trimmed().isEmpty() ? cell("attack") : cell("full_attack"), false);
        // The single attack line is compared with alone set, so the lone natural attack's Strength
        // is applied as SingleAttackEntry shows it.
        CompareAttacks(monster, name, "attack", cell("attack"), true);

        // Feats: each feat of the block among the monster's, by its name.
        QStringList feats;
        FCPointerSet<DChosenFeat>& featSet = monster->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor featCursor;
        featSet.InitializeIterator(featCursor);
        DChosenFeat* feat = nullptr;
        // A feat taken several times appears once per count, so each of the block's repeats can be
        // matched.
        while (featSet.NextObject(feat, featCursor))
            if (const DFeatInfo* info = Feat::getInfo(feat->GetFeatGuid()))
                for (int n = 0; n < qMax(1, feat->GetCount()); ++n)
                    feats << Plain(info->GetFeatName());
        // Strips a trailing "(B)" from the block's feat; target strips any trailing bracket, to
        // give the feat's base name.
        static const QRegularExpression bonus(QStringLiteral("\\s*\\(B\\)$"));
        static const QRegularExpression target(QStringLiteral("\\s*\\(.*\\)$"));
        for (QString text : cell("feats").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            text = Plain(text.remove(bonus));
            // "weapon focus (bite)" also tries "weapon focus", for documents that name the feat
            // without its target.
            const QString base = QString(text).remove(target);
            // removeOne consumes a match, so two identical block feats need two in the document.
            // The base name is tried only when the full text is not found.
            const bool found = feats.removeOne(text) || feats.removeOne(base);
            Count("feats", found, name, text, found ? text : QStringLiteral("none"));
        }
    }

    // Each natural attack of the block's line (its first form) against the monster's natural
    // attack of the same number and dice: its attack bonus and damage. alone: the line of a
    // single attack, where the one natural attack adds 1 1/2 x Strength.
    static void CompareAttacks(DCharacter* monster, const QString& name, const char* field, const QString& line, bool alone)
    {
        // Only the first offense group is compared; a monster without one compares no attacks.
        DOffenseGroup* group = monster->GetOffenseGroupArray().GetSize() > 0 ? monster->GetOffenseGroup(0) : nullptr;
        if (group == nullptr)
            return;
        // The distinct ids of the attack items; their count goes to SingleAttackEntry.
        QList<int> natural;
        for (int i = 0; i < group->GetOffenseItemCount(); ++i)
            if (group->GetOffenseItem(i)->GetOffenseType() == DOffenseItem::kOffenseAttack &&
                !natural.contains(group->GetOffenseItem(i)->GetOffenseId()))
                natural << group->GetOffenseItem(i)->GetOffenseId();
        // Count, name, first attack bonus (later iterative bonuses dropped), melee or ranged,
        // touch, then the dice and modifier. "2 hooves +3 melee (1d4+2)" gives 2, hooves, +3, 1,
        // 4, +2.
        static const QRegularExpression part(QStringLiteral(
            "^(?:(\\d+) )?(.+?) ?([+-]\\d+)(?:/[+-]\\d+)* (?:melee|ranged)(?: touch)? \\((\\d+)d(\\d+)([+-]\\d+)?"));
        static const QRegularExpression damage(QStringLiteral("^(\\d+)d(\\d+)([+-]\\d+)?"));
        // Indices of the items already matched, so two block parts never claim the same item.
        QList<int> used;
        for (QString text : AttackParts(line)) {
            text.remove(QLatin1Char('*'));
            const QRegularExpressionMatch m = part.match(text);
            // Parts that do not read as an attack (no dice, say) are skipped and not counted.
            if (!m.hasMatch())
                continue;
            const int count = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
            for (int i = 0; i < group->GetOffenseItemCount(); ++i) {
                DOffenseItem* entry = group->GetOffenseItem(i);
                const DAttackInfo* attack =
                    entry->GetOffenseType() == DOffenseItem::kOffenseAttack ? monster->GetAttack(entry->GetOffenseId()) : nullptr;
                // Items are matched by number of attacks, dice count and die size; the attack's
                // name is not compared.
                if (attack == nullptr || used.contains(i) || attack->GetOffenseCount() != count ||
                    attack->GetDamageDieCount() != m.captured(4).toInt() || attack->GetDamageDieId() != m.captured(5).toInt())
                    continue;
                used << i;
                // The bonus and damage are computed on a copy, which leaves the monster's item
                // unchanged.
                DOffenseItem shown = alone ? DHandBook::SingleAttackEntry(*entry, int(natural.size())) : *entry;
                DOffenseBonusValues values;
                const int bonus = DHandBook::GetOffenseBonus(monster, &shown, values, false, nullptr);
                const QRegularExpressionMatch dealt = damage.match(QString(DHandBook::BuildOffenseDamageString(monster, &shown)));
                // -99 marks a damage string whose dice cannot be read, so the modifier comparison
                // fails.
                const int added = dealt.hasMatch() ? dealt.captured(3).toInt() : -99;
                // Written like the block, e.g. "+3 (1d4+2)"; a modifier of 0 is left out.
                const QString actual = QStringLiteral("%1 (%2d%3%4)")
                                           .arg(FCString::numberWithSign(bonus), m.captured(4), m.captured(5),
                                                added == 0 ? QString() : QString(FCString::numberWithSign(added)));
                // A block with no modifier gives 0, which agrees with a damage string without one.
                Count(field, bonus == m.captured(3).toInt() && added == m.captured(6).toInt(), name, text, actual);
                // Each part is counted at most once. A part that matches no item is not counted,
                // so it cannot show up as a difference.
                break;
            }
        }
    }

    // Number of data rows read, whether or not their document loaded.
    static inline int sRows = 0;
    // Names of rows whose document failed to load.
    static inline QStringList sMissing;
    // One tab-separated disagreement per entry: monster, field, block value, document value.
    static inline QStringList sMismatches;
    // The disagreements keyed as KnownDifferences keys them, checked by
    // ExpectOnlyKnownDifferences.
    static inline QList<FoundDifference> sDifferences;
    // Per-field tallies; std::map keeps the printed fields in name order.
    static inline std::map<std::string, Tally> sTallies;
};

TEST_F(BestiaryFacts, EveryMonsterAgreesWithItsBlockFieldByField)
{
    ASSERT_TRUE(sWorld.IsReady()) << "no staged rules database";
    // A small row count means monsters.csv was not found or not read, not that the monsters agree.
    ASSERT_GT(sRows, 500) << "the facts are not in database/facts/monsters.csv";
    EXPECT_TRUE(sMissing.isEmpty()) << sMissing.join(QStringLiteral(", ")).toStdString();

    // VALTOR_BESTIARY_MISMATCHES names a file that gets every disagreement, one a line.
    const QString listing = qEnvironmentVariable("VALTOR_BESTIARY_MISMATCHES");
    if (!listing.isEmpty()) {
        QFile out(listing);
        // A file that cannot be opened is skipped without a failure.
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(sMismatches.join(QLatin1Char('\n')).toUtf8() + '\n');
    }

    // Every field compared is one the engine works out or one the generator copies.
    for (const auto& [field, tally] : sTallies)
        EXPECT_TRUE(OriginOfField().count(field)) << field << " is neither worked out nor copied";
    PrintTallies("Worked out by the rules engine:", sTallies, Origin::Engine);
    PrintTallies("Copied from the block by the monster generator:", sTallies, Origin::Generator);
    // Flushes the tables so they are printed before the output of the known-difference check.
    std::fflush(stdout);

    // Compares the recorded differences with the list KnownDifferences returns.
    ExpectOnlyKnownDifferences(KnownDifferences(), sDifferences);
}

// A creature made of a bundled race (a new monster, a template's base) has the race's ranks: no
// skill of a race holds more than its Hit Dice + 3 (one die at least).
TEST_F(BestiaryFacts, EveryRaceKeepsItsRanksWithinItsHitDice)
{
    ASSERT_TRUE(sWorld.IsReady()) << "no staged rules database";
    // Every race document of the staged installation is loaded and its skills checked.
    const QDir folder(Stage() + QStringLiteral("/Core/Races/Fauna Register"));
    const QStringList files = folder.entryList({QStringLiteral("*.rac")}, QDir::Files);
    // Fewer than 501 files means the races were not staged.
    ASSERT_GT(files.size(), 500) << "no bundled races in " << qPrintable(folder.path());
    int skills = 0;
    for (const QString& file : files) {
        FCRef<DRace> race(DRace::CreateFromFile(FCString(folder.filePath(file)), false));
        ASSERT_NE(race.get(), nullptr) << qPrintable(file);
        // The same bound as the monsters' ranks: 1 Hit Die at least, plus 3.
        const double most = qMax(1.0, double(race->GetHitDieCount())) + 3;
        FCPointerSet<DChosenSkill>& skillSet = race->GetSkillSet();
        FCPointerSet<DChosenSkill>::Cursor cursor;
        skillSet.InitializeIterator(cursor);
        DChosenSkill* skill = nullptr;
        while (skillSet.NextObject(skill, cursor)) {
            ++skills;
            EXPECT_LE(skill->GetTotalRanks(), most)
                << qPrintable(file) << ": " << qPrintable(QString(skill->GetSkillDescription()));
        }
    }
    // Guards against races that load with no skills, which would pass the check above unchecked.
    EXPECT_GT(skills, 1000);
}

} // namespace

} // namespace bestiary_facts_test
