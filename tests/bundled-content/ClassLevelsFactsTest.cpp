// Every class of the bundled rules at every level against the class tables they are made from
// (database/facts/classes.csv and class_levels.csv): each class is taken level by level by a
// human as New Character and the level-up dialog take it (a prestige class on an entry character
// that meets its requirements), and what the rules engine gives is compared with the tables:
// base attack, base saves, hit die, skill points, class features and bonus feats, spells per
// day and known, the caster level the prestige classes add, power points, powers known and the
// highest power level. Differences the rules engine keeps until other work lands are listed
// with their reason; the check fails on any other, and on a listed one that has gone.
#include "tests/common/FactsTable.h"
#include "tests/bundled-content/KnownDifferences.h"
#include "tests/bundled-content/StagedWorld.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/database/DDatabase.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DOutputXML.h"
#include "System/FCObject.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/rules/DHandBook.h"

#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace class_levels_facts_test {

namespace {


// The score of every ability a class casts with: high enough to know spells of every level, and
// it opens the levels a class gets only bonus spells of. Its modifier and bonus spells by spell
// level are those of ability_modifiers.csv for 28; every other ability is 10 (modifier 0).
constexpr int kCastingScore = 28;
constexpr int kCastingModifier = 9;
constexpr int kBonusSpellsOfCastingScore[10] = {0, 3, 2, 2, 2, 2, 1, 1, 1, 1};
// races.csv: a human's extra skill point a level (four at 1st level).
constexpr int kHumanSkillPoints = 1;
constexpr int kAbilityIds[] = {kAbilityStrength,     kAbilityDexterity, kAbilityConstitution,
                               kAbilityIntelligence, kAbilityWisdom,    kAbilityCharisma};

// ---- The rules database, by name ----

QString Scalar(const QString& sql, const QStringList& values)
{
    std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(sql));
    for (int i = 0; i < values.size(); ++i)
        statement->setString(i + 1, QString(values.at(i)).replace(QLatin1Char('\''), QLatin1Char('`')));
    odbc::ResultSet* row = statement->executeQuery();
    return row->next() ? row->getString(1) : QString();
}

QUuid GuidNamed(const char* table, const QString& name)
{
    return QUuid::fromString(Scalar(QStringLiteral("SELECT Guid FROM [%1] WHERE Name=?").arg(QLatin1String(table)), {name}));
}

// "Knowledge (Arcana)": the skill and its sub-skill.
std::pair<QUuid, QUuid> SkillNamed(const QString& name)
{
    const int open = name.indexOf(QLatin1String(" ("));
    if (open < 0)
        return {GuidNamed("info Skill", name), QUuid()};
    const QUuid skill = GuidNamed("info Skill", name.left(open));
    const QUuid sub = QUuid::fromString(Scalar(QStringLiteral("SELECT SubGuid FROM [info Skill Sub] WHERE Guid=? AND Name=?"),
                                               {skill.toString(), name.mid(open + 2).chopped(1)}));
    return {skill, sub};
}

int AlignmentNamed(const QString& name)
{
    return Scalar(QStringLiteral("SELECT Id FROM [info Alignment] WHERE Name=?"), {name}).toInt();
}

// ---- The facts ----

int Number(const QString& cell) { return QString(cell).remove(QLatin1Char('+')).trimmed().toInt(); }

QStringList Items(const QString& cell)
{
    QStringList items;
    for (const QString& item : cell.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    return items;
}

// The text a feature is compared by: case, blanks and the stored apostrophe aside.
QString Plain(QString text) { return text.replace(QLatin1Char('`'), QLatin1Char('\'')).simplified().toLower(); }

// A feature's text without its numbers: the later level of a feature that grows takes the place
// of the earlier one ("Sneak attack +3d6" of "Sneak attack +2d6").
QString Growing(const QString& text)
{
    static const QRegularExpression numbers(QStringLiteral("\\d+"));
    return Plain(text).replace(numbers, QStringLiteral("#"));
}

const QRegularExpression& BonusCasterLevel()
{
    static const QRegularExpression text(
        QStringLiteral("^\\+1 level of existing (?:(arcane|divine|psionic) )?spellcasting class$"),
        QRegularExpression::CaseInsensitiveOption);
    return text;
}

const QRegularExpression& FavoredEnemyChoice()
{
    static const QRegularExpression text(QStringLiteral("^Favored enemy \\(\\d+(?:st|nd|rd|th)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return text;
}

struct ClassFacts
{
    QString name;
    QString kind;
    int hitDie = 0;
    int skillPoints = 0;
    QString castStat; // "int", "wis", "cha" or empty
    QString casting; // arcane, divine, psionic or none
    bool epic = false; // epic progression of attack and saves
    QList<int> rows; // its rows of class_levels.csv, level 1 first
};

class Facts
{
public:
    Facts() : mClasses(FactsFile(QStringLiteral("classes.csv"))), mLevels(FactsFile(QStringLiteral("class_levels.csv")))
    {
        for (int r = 0; r < mClasses.RowCount(); ++r) {
            ClassFacts c;
            c.name = mClasses.Cell(r, QStringLiteral("name"));
            c.kind = mClasses.Cell(r, QStringLiteral("kind"));
            c.hitDie = mClasses.Cell(r, QStringLiteral("hit_die")).mid(1).toInt();
            c.skillPoints = mClasses.Cell(r, QStringLiteral("skill_points_per_level")).toInt();
            c.castStat = mClasses.Cell(r, QStringLiteral("spell_stat")).trimmed().toLower();
            c.casting = mClasses.Cell(r, QStringLiteral("spellcasting")).trimmed().toLower();
            c.epic = mClasses.Cell(r, QStringLiteral("bab_progression")) == QLatin1String("epic");
            mByName.insert(c.name, int(mList.size()));
            mList.append(c);
        }
        QMap<QString, QMap<int, int>> rows;
        for (int r = 0; r < mLevels.RowCount(); ++r)
            rows[mLevels.Cell(r, QStringLiteral("class"))].insert(mLevels.Cell(r, QStringLiteral("level")).toInt(), r);
        for (ClassFacts& c : mList)
            c.rows = rows.value(c.name).values();
    }

    bool IsEmpty() const { return mList.isEmpty() || mLevels.IsEmpty(); }
    const QList<ClassFacts>& Classes() const { return mList; }
    const ClassFacts& Of(const QString& name) const { return mList.at(mByName.value(name)); }
    // The cell of the class's row of that level; empty beyond its table.
    QString Level(const ClassFacts& c, int level, const QString& column) const
    {
        return level >= 1 && level <= c.rows.size() ? mLevels.Cell(c.rows.at(level - 1), column) : QString();
    }

private:
    FactsTable mClasses;
    FactsTable mLevels;
    QList<ClassFacts> mList;
    QMap<QString, int> mByName;
};

const Facts& Tables()
{
    static const Facts facts;
    return facts;
}

// The epic bonuses by character level: +1 attack at every odd level after 20th, +1 to every
// save at every even one.
int EpicAttack(int level) { return level > 20 ? (level - 19) / 2 : 0; }
int EpicSave(int level) { return level > 20 ? (level - 20) / 2 : 0; }

// "Good and Lawful Spells": the aligned spells an alignment ([info Alignment] id, a sum of 1
// lawful, 2 chaotic, 4 neutral, 8 good, 16 evil) is opposed to, in the order the class table
// names them; empty for a neutral one.
QString OpposedAlignmentsSpells(int alignment)
{
    QStringList names;
    if ((alignment & 1) != 0)
        names << QStringLiteral("Chaotic");
    if ((alignment & 8) != 0)
        names << QStringLiteral("Evil");
    if ((alignment & 16) != 0)
        names << QStringLiteral("Good");
    if ((alignment & 2) != 0)
        names << QStringLiteral("Lawful");
    if (names.isEmpty())
        return QString();
    return names.join(QStringLiteral(" and ")) + QStringLiteral(" Spells");
}

// ---- What the sheet shows ----

// The class features of the character as its sheet lists them, by class name.
QMap<QString, QStringList> SheetFeatures(DCharacter* character)
{
    QString xml;
    {
        QTextStream stream(&xml);
        writeFeaturesXML(character, stream);
    }
    QMap<QString, QStringList> features;
    QXmlStreamReader reader(xml);
    QString group;
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path << reader.name().toString();
            const QString element = path.join(QLatin1Char('/'));
            if (element.endsWith(QLatin1String("class-features/class-feature/name"))) {
                group = reader.readElementText();
                path.removeLast();
            } else if (element.endsWith(QLatin1String("class-features/class-feature/feature"))) {
                features[group] << reader.readElementText();
                path.removeLast();
            }
        } else if (reader.isEndElement() && !path.isEmpty()) {
            path.removeLast();
        }
    }
    return features;
}

// ---- Building characters ----

struct SkillRanks
{
    const char* skill;
    int ranks;
};

// A character that may take a prestige class: what it is before its first level of that class.
struct Entry
{
    const char* prestige;
    const char* race;
    const char* alignment;
    std::vector<std::pair<const char*, int>> classes = {};
    std::vector<SkillRanks> skills = {};
    // "Weapon Focus (Longbow)": a feat and its target (a weapon, skill or spell school).
    std::vector<const char*> feats = {};
    std::vector<const char*> languages = {};
    // Spells the character knows: "Class: Spell".
    std::vector<const char*> spells = {};
    const char* discipline = nullptr;
};

class Builder
{
public:
    Builder(const QString& race, const QString& alignment) : mCharacter(new DCharacter)
    {
        DFileObject* document = DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore);
        mReady = document != nullptr;
        mHuman = race == QLatin1String("Human");
        if (!mReady)
            return;
        DHandBook::SetupCharacterWithRace(mCharacter.get(), document);
        DHandBook::HandleHistoryToClasses(mCharacter.get(), false);
        mAlignment = AlignmentNamed(alignment);
    }

    bool IsReady() const { return mReady; }
    bool IsHuman() const { return mHuman; }
    DCharacter* get() const { return mCharacter.get(); }

    // The scores every level is taken with: 10, and 28 in the abilities the classes cast with.
    void CastsWith(const QString& stat)
    {
        static const QStringList names = {QStringLiteral("str"), QStringLiteral("dex"), QStringLiteral("con"),
                                          QStringLiteral("int"), QStringLiteral("wis"), QStringLiteral("cha")};
        if (names.contains(stat))
            mScores[names.indexOf(stat)] = kCastingScore;
    }
    int Score(int ability) const { return mScores[ability]; }

    // One level of the class, as the level-up dialog adds it; a level that raises the caster
    // level of a class of the character names that class.
    DCharHistory* AddLevel(const QUuid& classGuid, const QList<QUuid>& raisedCasters = {})
    {
        DCharacter* character = mCharacter.get();
        DCharHistory* entry = character->AddHistory(classGuid, 1.0f);
        for (const QUuid& caster : raisedCasters)
            entry->AddSpecialClass(caster);
        const bool first = !mStarted;
        DHandBook::CharacterSetup(character, first);
        if (!mDiscipline.isNull() && classGuid == kClassPsion && !character->HasPickedDiscipline())
            DHandBook::SetCharacterDiscipline(character, mDiscipline);
        if (first) {
            mStarted = true;
            character->SetAlignmentId(mAlignment);
            for (int ability : kAbilityIds)
                DHandBook::SetCharacterAbilityStatBase(
                    character, DAbilityStatType(ability),
                    character->GetAbilityStatBase(ability) + mScores[ability] - character->GetAbilityStat(ability), false);
            DHandBook::ComputeAndSetHitPoints(character, false, false);
            DHandBook::ComputeAndSetSkillPoints(character);
            DHandBook::ComputeAndSetAllSavingThrows(character);
            DHandBook::ComputeAndSetSpellData(character);
        }
        character->AddChangeFlag(DCharacter::kChangeEverything);
        character->HandleHasChanged();
        DHandBook::PrepareForLevelUp(character);
        return entry;
    }

    // The hit points of every hit die at its maximum.
    int MaximumHitPoints() { return DHandBook::RollBaseHitPoints(mCharacter.get(), false, true, 0, true); }

    bool SetRanks(const QString& name, int ranks)
    {
        const auto [skill, sub] = SkillNamed(name);
        if (skill.isNull())
            return false;
        DCharacter* character = mCharacter.get();
        DChosenSkill* chosen = character->GetSkillPointer(skill, sub);
        const float held = chosen != nullptr ? chosen->GetTotalRanks() : 0.0f;
        if (held >= float(ranks))
            return true;
        // Ranks bought in the character's last class, a class skill where it is one.
        DCharacterClass* last = character->GetClassAtPosition(character->GetClassCount() - 1);
        QUuid classGuid = last != nullptr ? last->GetClassGuid() : QUuid();
        for (int i = 0; i < character->GetClassCount(); ++i) {
            const QUuid candidate = character->GetClassAtPosition(i)->GetClassGuid();
            if (DHandBook::ComputeSkillUsablility(character, candidate, skill, sub) == 1)
                classGuid = candidate;
        }
        character->SetActiveClassId(classGuid);
        DHandBook::AddSkill(character, skill, sub, DHandBook::ComputeSkillUsablility(character, classGuid, skill, sub),
                            float(ranks) - held, true);
        chosen = character->GetSkillPointer(skill, sub);
        return chosen != nullptr && chosen->GetTotalRanks() >= float(ranks);
    }

    bool TakeFeat(const QString& text)
    {
        static const QRegularExpression targeted(QStringLiteral("^(.+?) \\((.+)\\)$"));
        const QRegularExpressionMatch match = targeted.match(text);
        QUuid feat = GuidNamed("info Feat", text);
        QUuid target;
        QUuid subTarget;
        if (feat.isNull() && match.hasMatch()) {
            feat = GuidNamed("info Feat", match.captured(1));
            const QString name = match.captured(2);
            target = GuidNamed("info Weapons", name);
            if (!target.isNull()) {
                subTarget.data1 = 1;
            } else if (!(target = GuidNamed("info Spell Schools", name)).isNull()) {
            } else {
                const auto [skill, sub] = SkillNamed(name);
                target = skill;
                subTarget = sub;
            }
            if (target.isNull())
                return false;
        }
        if (feat.isNull())
            return false;
        const FCRef<DChosenFeat> chosen(new DChosenFeat(feat, target, subTarget, QUuid()));
        DHandBook::AddFeat(mCharacter.get(), true, chosen);
        return true;
    }

    // A psion's discipline, chosen once he has a psion level.
    void Discipline(const QString& name) { mDiscipline = GuidNamed("info Psion Disciplines", name); }

    bool Speak(const QString& language)
    {
        const QUuid guid = GuidNamed("info Language", language);
        if (guid.isNull())
            return false;
        const FCRef<DChosenLanguage> chosen(new DChosenLanguage(guid));
        DHandBook::AddLanguage(mCharacter.get(), chosen, false);
        return true;
    }

    // "Wizard: Fireball": a spell the class knows, at its level for the class.
    bool Know(const QString& text)
    {
        const QString className = text.section(QLatin1Char(':'), 0, 0).trimmed();
        const QString spellName = text.section(QLatin1Char(':'), 1).trimmed();
        const QUuid classGuid = GuidNamed("info Class", className);
        const QUuid spell = GuidNamed("info Spell", spellName);
        const QString level = Scalar(QStringLiteral("SELECT Level FROM [info Spell Level] WHERE Id=? AND ClassId=?"),
                                     {spell.toString(), classGuid.toString()});
        if (spell.isNull() || classGuid.isNull() || level.isEmpty())
            return false;
        const FCRef<DChosenSpell> chosen(new DChosenSpell(spell, classGuid));
        chosen->SetSpellLevel(level.toInt());
        chosen->SetPurchaseType(DChosenSpell::kPurchaseFree);
        DHandBook::AddSpellKnown(mCharacter.get(), chosen);
        return true;
    }

private:
    FCRef<DCharacter> mCharacter;
    bool mReady = false;
    bool mHuman = false;
    bool mStarted = false;
    int mAlignment = 0;
    QUuid mDiscipline;
    int mScores[kAbilityCount] = {10, 10, 10, 10, 10, 10};
};

// ---- The entry characters of the prestige classes ----

// Each meets what classes.csv asks of its prestige class (race, alignment, base attack, skill
// ranks, feats, spells, languages and character level), built as a player builds one.
const std::vector<Entry>& Entries()
{
    static const std::vector<Entry> entries = {
        {"Arcane Archer",
         "Elf",
         "Chaotic Good",
         {{"Fighter", 6}, {"Wizard", 1}},
         {},
         {"Point Blank Shot", "Precise Shot", "Weapon Focus (Longbow)"},
         {},
         {"Wizard: Magic Missile"}},
        {"Arcane Trickster",
         "Human",
         "Chaotic Neutral",
         {{"Rogue", 3}, {"Wizard", 5}},
         {{"Decipher Script", 7}, {"Disable Device", 7}, {"Escape Artist", 7}, {"Knowledge (Arcana)", 4}},
         {},
         {},
         {"Wizard: Mage Hand", "Wizard: Fireball"}},
        {"Archmage",
         "Human",
         "Neutral",
         {{"Wizard", 13}},
         {{"Knowledge (Arcana)", 15}, {"Spellcraft", 15}},
         {"Skill Focus (Spellcraft)", "Spell Focus (Evocation)", "Spell Focus (Conjuration)"},
         {},
         {"Wizard: Cone of Cold", "Wizard: Cloudkill", "Wizard: Dominate Person", "Wizard: Prying Eyes",
          "Wizard: Break Enchantment", "Wizard: Finger of Death"}},
        {"Assassin", "Human", "Neutral Evil", {{"Rogue", 5}}, {{"Disguise", 4}, {"Hide", 8}, {"Move Silently", 8}}},
        {"Blackguard",
         "Human",
         "Lawful Evil",
         {{"Fighter", 6}, {"Rogue", 1}},
         {{"Hide", 5}, {"Knowledge (Religion)", 2}},
         {"Power Attack", "Cleave", "Improved Sunder"}},
        {"Dragon Disciple", "Human", "Chaotic Neutral", {{"Sorcerer", 5}}, {{"Knowledge (Arcana)", 8}}, {}, {"Draconic"}},
        {"Duelist",
         "Human",
         "Chaotic Good",
         {{"Fighter", 6}, {"Rogue", 1}},
         {{"Perform (Dance)", 3}, {"Tumble", 5}},
         {"Dodge", "Mobility", "Weapon Finesse"}},
        {"Dwarven Defender", "Dwarf", "Lawful Neutral", {{"Fighter", 7}}, {}, {"Dodge", "Endurance", "Toughness"}},
        {"Eldritch Knight", "Human", "Neutral", {{"Fighter", 1}, {"Wizard", 5}}, {}, {}, {}, {"Wizard: Fireball"}},
        {"Hierophant", "Human", "Neutral Good", {{"Cleric", 13}}, {{"Knowledge (Religion)", 15}}, {"Empower Spell"}},
        {"Horizon Walker", "Human", "Neutral", {{"Ranger", 5}}, {{"Knowledge (Geography)", 8}}, {"Endurance"}},
        {"Loremaster",
         "Human",
         "Neutral",
         {{"Wizard", 7}},
         {{"Knowledge (Arcana)", 10}, {"Knowledge (History)", 10}},
         {"Skill Focus (Knowledge (Arcana))", "Empower Spell", "Extend Spell", "Craft Wondrous Item"},
         {},
         {"Wizard: Clairaudience/Clairvoyance", "Wizard: Detect Magic", "Wizard: Read Magic", "Wizard: Identify",
          "Wizard: Comprehend Languages", "Wizard: Detect Secret Doors", "Wizard: See Invisibility", "Wizard: Locate Object",
          "Wizard: Arcane Sight"}},
        {"Mystic Theurge",
         "Human",
         "Neutral Good",
         {{"Wizard", 3}, {"Cleric", 3}},
         {{"Knowledge (Arcana)", 6}, {"Knowledge (Religion)", 6}},
         {},
         {},
         {"Wizard: Web"}},
        {"Shadowdancer",
         "Human",
         "Chaotic Neutral",
         {{"Rogue", 7}},
         {{"Hide", 10}, {"Move Silently", 8}, {"Perform (Dance)", 5}},
         {"Combat Reflexes", "Dodge", "Mobility"}},
        {"Thaumaturgist", "Human", "Neutral Good", {{"Cleric", 7}}, {}, {"Spell Focus (Conjuration)"}},
        {"Cerebremancer",
         "Human",
         "Neutral",
         {{"Wizard", 3}, {"Psion", 3}},
         {{"Knowledge (Arcana)", 6}, {"Knowledge (Psionics)", 6}},
         {},
         {},
         {"Wizard: Web", "Psion: Concealing Amorpha"},
         "Metacreativity"},
        {"Elocator",
         "Human",
         "Neutral",
         {{"Psychic Warrior", 5}},
         {{"Concentration", 8}},
         {"Dodge", "Mobility", "Spring Attack"},
         {},
         {"Psychic Warrior: Precognition, Offensive"}},
        {"Psionic Fist", "Human", "Lawful Neutral", {{"Monk", 6}}, {{"Concentration", 9}}, {"Wild Talent"}},
        {"Slayer", "Human", "Neutral Good", {{"Psychic Warrior", 6}}, {{"Knowledge (Dungeoneering)", 4}}, {"Track"}},
        {"Metamind",
         "Human",
         "Neutral",
         {{"Psion", 5}},
         {{"Knowledge (Psionics)", 8}, {"Psicraft", 4}},
         {"Psicrystal Affinity"},
         {},
         {},
         "Telepathy"},
        {"Psion Uncarnate",
         "Human",
         "Neutral Evil",
         {{"Psion", 5}},
         {{"Knowledge (Psionics)", 8}, {"Psicraft", 8}},
         {"Psionic Body"},
         {},
         {"Psion: Energy Burst"},
         "Psychokinesis"},
        {"Pyrokineticist",
         "Human",
         "Chaotic Neutral",
         {{"Psion", 5}},
         {{"Concentration", 8}, {"Craft (Alchemy)", 1}, {"Knowledge (Psionics)", 2}},
         {},
         {},
         {},
         "Psychokinesis"},
        {"Thrallherd",
         "Human",
         "Lawful Evil",
         {{"Psion", 5}},
         {{"Knowledge (Psionics)", 8}, {"Diplomacy", 4}},
         {"Inquisitor"},
         {},
         {"Psion: Mindlink"},
         "Telepathy"},
        {"War Mind",
         "Human",
         "Lawful Neutral",
         {{"Psychic Warrior", 5}},
         {{"Knowledge (History)", 2}, {"Knowledge (Psionics)", 8}}},
        {"Agent Retriever",
         "Human",
         "Lawful Neutral",
         {{"Rogue", 21}},
         {{"Knowledge (The Planes)", 15}, {"Gather Information", 24}},
         {"Track"}},
        {"Cosmic Descryer",
         "Human",
         "Neutral",
         {{"Wizard", 21}},
         {{"Knowledge (The Planes)", 24}},
         {"Spell Focus (Conjuration)", "Energy Resistance (Fire)"},
         {},
         {"Wizard: Gate", "Wizard: Planar Binding"}},
        {"Divine Emissary",
         "Human",
         "Lawful Good",
         {{"Paladin", 26}},
         {{"Knowledge (Religion)", 10}},
         {"Weapon Focus (Longsword)", "Great Smiting"}},
        {"Epic Infiltrator",
         "Human",
         "Neutral",
         {{"Rogue", 21}},
         {{"Diplomacy", 10}, {"Spot", 10}, {"Bluff", 24}, {"Disguise", 24}},
         {"Alertness", "Polyglot"}},
        {"Guardian Paramount",
         "Human",
         "Lawful Neutral",
         {{"Fighter", 10}, {"Rogue", 10}},
         {{"Spot", 13}},
         {"Alertness", "Lightning Reflexes", "Blinding Speed", "Superior Initiative"}},
        {"High Proselytizer",
         "Human",
         "Neutral Good",
         {{"Cleric", 21}},
         {{"Knowledge (Religion)", 24}, {"Diplomacy", 12}},
         {"Leadership", "Epic Leadership"}},
        {"Legendary Dreadnought",
         "Human",
         "Lawful Neutral",
         {{"Fighter", 26}},
         {{"Intimidate", 15}},
         {"Combat Reflexes", "Great Cleave", "Improved Bull Rush", "Improved Critical (Longsword)"}},
        {"Perfect Wight", "Human", "Neutral Evil", {{"Rogue", 21}}, {{"Hide", 24}, {"Move Silently", 24}}, {"Self Concealment"}},
        {"Union Sentinel",
         "Human",
         "Lawful Neutral",
         {{"Fighter", 21}},
         {{"Diplomacy", 8}, {"Knowledge (Local)", 8}},
         {"Alertness", "Improved Disarm", "Armor Skin"}},
    };
    return entries;
}

// ---- Differences kept until other work lands ----

const std::vector<KnownDifference>& KnownDifferences()
{
    // A difference the engine cannot mend yet goes here with its reason; none is left. The field
    // is the end of the field's name ("features", "power points"): of the class or of a class the
    // character had before it.
    static const std::vector<KnownDifference> known = {};
    return known;
}

// ---- The check ----

struct Difference
{
    QString cls;
    int level = 0;
    QString field;
    QString expected;
    QString actual;
};

class ClassLevelsFacts : public StagedWorldTest
{
protected:
    static void SetUpTestSuite()
    {
        StagedWorldTest::SetUpTestSuite();
        if (sWorld.IsReady())
            Compare();
    }

    // One value of the class at a level; prefix names another class of the character the value
    // is of ("Wizard " for the caster level a prestige class raises).
    static void Count(const ClassFacts& c, int level, const QString& field, bool agree, const QString& expected,
                      const QString& actual, const QString& prefix = QString())
    {
        static const QRegularExpression detail(QStringLiteral("^(saves|spells per day|spells known)\\b.*"));
        auto& tally = sTallies[QString(field).replace(detail, QStringLiteral("\\1")).toStdString()];
        ++tally.second;
        if (agree)
            ++tally.first;
        else
            sDifferences.append({c.name, level, prefix + field, expected, actual});
    }
    static void CountNumber(const ClassFacts& c, int level, const QString& field, int expected, int actual,
                            const QString& prefix = QString())
    {
        Count(c, level, field, expected == actual, QString::number(expected), QString::number(actual), prefix);
    }

    static const DClassInfo* Info(const QUuid& guid) { return Class::getInfo(guid); }

    // The entry class whose caster level a "+1 level of existing ... class" row raises.
    static QUuid RaisedCaster(DCharacter* character, const QString& kind, const QUuid& prestige)
    {
        static const QMap<QString, int> kinds = {{QStringLiteral("arcane"), kSpellCasterArcane},
                                                 {QStringLiteral("divine"), kSpellCasterDivine},
                                                 {QStringLiteral("psionic"), kSpellCasterPsionic}};
        for (int i = 0; i < character->GetClassCount(); ++i) {
            const QUuid guid = character->GetClassAtPosition(i)->GetClassGuid();
            const DClassInfo* info = Info(guid);
            if (guid == prestige || info == nullptr || !info->GetIsSpellCaster())
                continue;
            if (kind.isEmpty() || info->GetSpellCasterType() == kinds.value(kind))
                return guid;
        }
        return QUuid();
    }

    // The spells per day and known of a class of the character against the class's row of
    // that (caster) level.
    static void CompareSpells(const ClassFacts& c, int level, const ClassFacts& of, int casterLevel, DCharacterClass* entry,
                              const QString& prefix)
    {
        bool perDay = false;
        bool known = false;
        for (int s = 0; s <= 9; ++s) {
            perDay = perDay || !Tables().Level(of, casterLevel, QStringLiteral("spells_per_day_%1").arg(s)).isEmpty();
            known = known || !Tables().Level(of, casterLevel, QStringLiteral("spells_known_%1").arg(s)).isEmpty();
        }
        for (int s = 0; s <= 9 && perDay; ++s) {
            const QString cell = Tables().Level(of, casterLevel, QStringLiteral("spells_per_day_%1").arg(s));
            const int count = entry->GetSpellsPerDay(s);
            // The casting score's bonus spells come on top of every level the class has.
            const QString actual = count < 0 ? QStringLiteral("-") : QString::number(count - kBonusSpellsOfCastingScore[s]);
            const QString expected = cell.isEmpty() ? QStringLiteral("-") : QString::number(Number(cell));
            Count(c, level, QStringLiteral("spells per day %1").arg(s), actual == expected, expected, actual, prefix);
        }
        for (int s = 0; s <= 9 && known; ++s) {
            const QString cell = Tables().Level(of, casterLevel, QStringLiteral("spells_known_%1").arg(s));
            CountNumber(c, level, QStringLiteral("spells known %1").arg(s), cell.isEmpty() ? 0 : Number(cell),
                        entry->GetSpellsCanKnow(s), prefix);
        }
    }

    static void ComparePowers(const ClassFacts& c, int level, const ClassFacts& of, int casterLevel, DCharacterClass* entry,
                              int basePoints, const QString& prefix)
    {
        const QString points = Tables().Level(of, casterLevel, QStringLiteral("power_points_per_day"));
        const QString known = Tables().Level(of, casterLevel, QStringLiteral("powers_known"));
        const QString top = Tables().Level(of, casterLevel, QStringLiteral("max_power_level"));
        if (points.isEmpty() && known.isEmpty() && top.isEmpty())
            return;
        CountNumber(c, level, QStringLiteral("power points"), Number(points), basePoints, prefix);
        int total = 0;
        for (int s = 1; s <= 9; ++s)
            total += qMax(0, entry->GetSpellsCanKnow(s));
        CountNumber(c, level, QStringLiteral("powers known"), Number(known), total, prefix);
        CountNumber(c, level, QStringLiteral("highest power level"), Number(top), entry->GetMaxSpellLevel(), prefix);
    }

    // The features of one class of the character against the class's rows up to its level: a
    // feature of several levels shows once with its count, a growing one with its latest number.
    static void CompareFeatures(const ClassFacts& c, int atLevel, const ClassFacts& of, int level, DCharacter* character,
                                const QUuid& guid, const QString& prefix)
    {
        struct Expected
        {
            QString text;
            int count = 0;
        };
        QMap<QString, Expected> expected; // by growing text
        int bonusFeats = 0;
        int enemies = 0;
        QSet<QString> later;
        for (int l = 1; l <= of.rows.size(); ++l) {
            for (const QString& item : Items(Tables().Level(of, l, QStringLiteral("special")))) {
                if (Plain(item) == QLatin1String("bonus feat")) {
                    bonusFeats += l <= level ? 1 : 0;
                } else if (FavoredEnemyChoice().match(item).hasMatch()) {
                    enemies += l <= level ? 1 : 0;
                } else if (BonusCasterLevel().match(item).hasMatch()) {
                    // Compared as the caster level it raises.
                } else if (Plain(item) == QLatin1String("chaotic, evil, good, and lawful spells")) {
                    // The cleric's bar names only the alignments opposed to his; none for a neutral one.
                    const QString opposed = OpposedAlignmentsSpells(character->GetAlignmentId());
                    if (l <= level && !opposed.isEmpty())
                        expected[Growing(opposed)] = {opposed, 1};
                } else if (Plain(item) == QLatin1String("turn or rebuke undead")) {
                    // A good cleric turns undead, an evil one rebukes them, a neutral one keeps both.
                    const int alignment = character->GetAlignmentId();
                    const QString shown = (alignment & 8) != 0    ? QStringLiteral("Turn Undead")
                                          : (alignment & 16) != 0 ? QStringLiteral("Rebuke Undead")
                                                                  : item;
                    if (l > level) {
                        later.insert(Plain(shown));
                    } else {
                        Expected& entry = expected[Growing(shown)];
                        entry.count = 1;
                        entry.text = shown;
                    }
                } else if (l > level) {
                    later.insert(Plain(item));
                } else {
                    Expected& entry = expected[Growing(item)];
                    entry.count = Growing(item) == Plain(item) ? entry.count + 1 : 1;
                    entry.text = item;
                }
            }
        }
        const DClassInfo* info = Info(guid);
        const QMap<QString, QStringList> sheet = SheetFeatures(character);
        const QString group = info != nullptr ? QString(info->GetClassFullName()) : QString();
        // Uncanny dodge from a second class is improved uncanny dodge (the classes' own texts); the
        // class compared with no prefix is the character's later class.
        bool dodgeElsewhere = false;
        for (auto it = sheet.constBegin(); it != sheet.constEnd(); ++it)
            for (const QString& line : it.value())
                dodgeElsewhere = dodgeElsewhere || (it.key() != group && Plain(line).endsWith(QLatin1String("uncanny dodge")));
        if (prefix.isEmpty() && dodgeElsewhere && expected.contains(QStringLiteral("uncanny dodge"))) {
            Expected improved = expected.take(QStringLiteral("uncanny dodge"));
            improved.text = QStringLiteral("Improved Uncanny Dodge");
            expected.insert(QStringLiteral("improved uncanny dodge"), improved);
        }
        QSet<QString> expectedTexts;
        for (const Expected& item : std::as_const(expected))
            expectedTexts.insert(Plain(item.text));
        QMap<QString, std::pair<QString, int>> seen; // by plain text: text and count
        for (const QString& shownLine : sheet.value(group)) {
            // A feature that adds up over classes shows this class's number and the sum after it.
            static const QRegularExpression total(QStringLiteral(" \\(total [^)]*\\)$"));
            const QString line = QString(shownLine).remove(total);
            static const QRegularExpression counted(QStringLiteral("^(.*) \\((\\d+)\\)$"));
            const QRegularExpressionMatch match = counted.match(line);
            // What a feature amounts to a day follows its name ("Bardic Music (3/day)").
            static const QRegularExpression uses(QStringLiteral(" \\([^()]*/day[^()]*\\)$"));
            QString text = QString(match.hasMatch() ? match.captured(1) : line).remove(uses);
            // So do other numbers of a feature of the table ("Ki Strike (magic)").
            static const QRegularExpression amounts(QStringLiteral(" \\([^()]*\\)$"));
            if (!expectedTexts.contains(Plain(text)) && expectedTexts.contains(Plain(QString(text).remove(amounts))))
                text.remove(amounts);
            // The bonus feats a class grants by level are counted below.
            if (!Plain(text).startsWith(QLatin1String("bonus feat")))
                seen.insert(Plain(text), {text, match.hasMatch() ? match.captured(2).toInt() : 1});
        }
        for (const Expected& item : std::as_const(expected)) {
            const auto found = seen.constFind(Plain(item.text));
            const int count = found != seen.constEnd() ? found->second : 0;
            const auto show = [](const QString& text, int n) {
                return n == 0 ? QStringLiteral("none") : n == 1 ? text : QStringLiteral("%1 (%2)").arg(text).arg(n);
            };
            Count(c, atLevel, QStringLiteral("features"), count == item.count, show(item.text, item.count),
                  show(item.text, count), prefix);
        }
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
            const QString key = Growing(it->first);
            // A feature of the class's table shown in place of the one the level has, or one of
            // a later level.
            const bool stale = expected.contains(key) && Plain(expected.value(key).text) != it.key();
            if (stale || (!expected.contains(key) && later.contains(it.key())))
                Count(c, atLevel, QStringLiteral("features"), false, stale ? expected.value(key).text : QStringLiteral("none"),
                      it->first, prefix);
        }
        DCharacterClass* entry = character->GetClassPointer(guid);
        CountNumber(c, atLevel, QStringLiteral("bonus feats"), bonusFeats, entry != nullptr ? entry->GetBonusFeatPoints() : 0,
                    prefix);
        if (enemies > 0) {
            DCharacterClass* hunter = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, guid);
            CountNumber(c, atLevel, QStringLiteral("favored enemies"), enemies,
                        hunter != nullptr ? hunter->GetBonusFeatures() : 0, prefix);
        }
    }

    // The class level by level on a character; skill points, hit dice, attack and saves as the
    // class adds them to what the character had.
    static void TakeLevels(const ClassFacts& c, Builder& builder, bool prestige)
    {
        DCharacter* character = builder.get();
        const QUuid guid = GuidNamed("info Class", c.name);
        if (guid.isNull()) {
            Count(c, 0, QStringLiteral("class"), false, c.name, QStringLiteral("none"));
            return;
        }
        const auto attack = [character] {
            DAttackValues values;
            DHandBook::GetAttackValues(character, 0, values);
            return values.base + values.epic;
        };
        const auto save = [character](int which) {
            DSavingThrowValues values;
            character->GetSavingThrowValues(which, values);
            return values.base + values.epic;
        };
        const int startLevel = int(character->GetCharacterLevel());
        const int startAttack = prestige ? attack() : 0;
        const int startSaves[3] = {prestige ? save(0) : 0, prestige ? save(1) : 0, prestige ? save(2) : 0};
        int hitPoints = prestige ? builder.MaximumHitPoints() : 0;
        // The casters the class raises, with the level each had.
        QMap<QUuid, int> raised;
        const int intModifier = builder.Score(kAbilityIntelligence) == kCastingScore ? kCastingModifier : 0;
        const int raceSkillPoints = builder.IsHuman() ? kHumanSkillPoints : 0;
        int skillPoints = 0;
        QList<std::pair<QString, int>> entryLevels;
        for (int i = 0; prestige && i < character->GetClassCount(); ++i) {
            const DClassInfo* info = Info(character->GetClassAtPosition(i)->GetClassGuid());
            if (info != nullptr && info->GetClassType() != kClassTypeRacial)
                entryLevels.append({QString(info->GetClassFullName()), int(character->GetClassAtPosition(i)->GetLevel())});
        }
        for (int level = 1; level <= c.rows.size(); ++level) {
            QList<QUuid> raisedCasters;
            for (const QString& item : Items(Tables().Level(c, level, QStringLiteral("special")))) {
                const QRegularExpressionMatch match = BonusCasterLevel().match(item);
                const QUuid caster = match.hasMatch() ? RaisedCaster(character, match.captured(1).toLower(), guid) : QUuid();
                if (caster.isNull())
                    continue;
                raisedCasters << caster;
                if (!raised.contains(caster))
                    raised.insert(caster, int(character->GetClassPointer(caster)->GetLevel()));
            }
            builder.AddLevel(guid, raisedCasters);
            DCharacterClass* entry = character->GetClassPointer(guid);
            if (entry == nullptr) {
                Count(c, level, QStringLiteral("class level"), false, QString::number(level), QStringLiteral("none"));
                return;
            }
            const int characterLevel = startLevel + level;

            // Attack and saves: the class's own, or the epic bonuses of the character level.
            const QString attackCell = Tables().Level(c, level, QStringLiteral("base_attack_bonus"));
            if (c.epic)
                CountNumber(c, level, QStringLiteral("base attack"),
                            startAttack + EpicAttack(characterLevel) - EpicAttack(startLevel), attack());
            else if (!attackCell.isEmpty())
                CountNumber(c, level, QStringLiteral("base attack"), startAttack + Number(attackCell), attack());
            static const char* const saveColumns[] = {"fort_save", "ref_save", "will_save"};
            for (int s = 0; s < 3; ++s) {
                const QString cell = Tables().Level(c, level, QString::fromLatin1(saveColumns[s]));
                const QString field =
                    QStringLiteral("saves ") + QString::fromLatin1(saveColumns[s]).section(QLatin1Char('_'), 0, 0);
                if (c.epic)
                    CountNumber(c, level, field, startSaves[s] + EpicSave(characterLevel) - EpicSave(startLevel), save(s));
                else if (!cell.isEmpty())
                    CountNumber(c, level, field, startSaves[s] + Number(cell), save(s));
            }

            // Hit die: what the level adds to the hit points with every die at its maximum.
            const int maximum = builder.MaximumHitPoints();
            CountNumber(c, level, QStringLiteral("hit die"), c.hitDie, maximum - hitPoints);
            hitPoints = maximum;

            // Skill points: the class's, the Intelligence modifier and a human's, four times at the
            // first character level.
            skillPoints += (c.skillPoints + intModifier + raceSkillPoints) * (characterLevel == 1 ? 4 : 1);
            CountNumber(c, level, QStringLiteral("skill points"), skillPoints, entry->GetBaseSkillPoints());

            CompareFeatures(c, level, c, level, character, guid, QString());
            // The classes the character had keep what their own levels give.
            for (const auto& [name, classLevel] : entryLevels) {
                const ClassFacts& of = Tables().Of(name);
                CompareFeatures(c, level, of, classLevel, character, GuidNamed("info Class", name), name + QLatin1Char(' '));
            }
            CompareSpells(c, level, c, level, entry, QString());
            const int ownPoints = DHandBook::GetBasePowerPoints(character, nullptr);
            ComparePowers(c, level, c, level, entry, ownPoints - sEntryPowerPoints, QString());

            // A raised caster casts as a caster of its level plus the levels that raised it.
            for (auto it = raised.begin(); it != raised.end(); ++it) {
                DCharacterClass* caster = character->GetClassPointer(it.key());
                const DClassInfo* info = Info(it.key());
                if (caster == nullptr || info == nullptr)
                    continue;
                int raises = 0;
                for (int l = 1; l <= level; ++l)
                    for (const QString& item : Items(Tables().Level(c, l, QStringLiteral("special"))))
                        if (BonusCasterLevel().match(item).hasMatch() && RaisedCasterKind(item, info->GetSpellCasterType()))
                            ++raises;
                const int casterLevel = it.value() + raises;
                const QString prefix = QString(info->GetClassFullName()) + QStringLiteral(" ");
                CountNumber(c, level, QStringLiteral("caster level"), casterLevel, caster->GetSpellCasterLevel(), prefix);
                const ClassFacts& of = Tables().Of(info->GetClassFullName());
                if (casterLevel <= of.rows.size()) {
                    CompareSpells(c, level, of, casterLevel, caster, prefix);
                    ComparePowers(c, level, of, casterLevel, caster, ownPoints, prefix);
                }
            }
        }
    }

    // A 21st level: the caster level rises, spells per day and known stay those of 20th (the
    // epic rules).
    static void TakeEpicLevel(const ClassFacts& c, Builder& builder)
    {
        const QUuid guid = GuidNamed("info Class", c.name);
        DCharacterClass* entry = builder.get()->GetClassPointer(guid);
        if (entry == nullptr || !entry->HasCasterFlag(DSpellCaster::kCasterCasts))
            return;
        builder.AddLevel(guid);
        const int level = int(entry->GetLevel());
        CountNumber(c, level, QStringLiteral("caster level"), 21, entry->GetSpellCasterLevel());
        CompareSpells(c, level, c, 20, entry, QString());
        ComparePowers(c, level, c, 20, entry, DHandBook::GetBasePowerPoints(builder.get(), nullptr), QString());
    }

    static bool RaisedCasterKind(const QString& item, int casterType)
    {
        const QString kind = BonusCasterLevel().match(item).captured(1).toLower();
        return kind.isEmpty() || (kind == QLatin1String("arcane") && casterType == kSpellCasterArcane) ||
               (kind == QLatin1String("divine") && casterType == kSpellCasterDivine) ||
               (kind == QLatin1String("psionic") && casterType == kSpellCasterPsionic);
    }

    static void Compare()
    {
        if (Tables().IsEmpty())
            return;
        QMap<QString, const Entry*> entries;
        for (const Entry& entry : Entries())
            entries.insert(QString::fromLatin1(entry.prestige), &entry);
        for (const ClassFacts& c : Tables().Classes()) {
            ++sClasses;
            const bool prestige = c.kind.contains(QLatin1String("prestige"));
            const Entry* entry = entries.value(c.name);
            if (prestige && entry == nullptr) {
                Count(c, 0, QStringLiteral("entry character"), false, c.name, QStringLiteral("none"));
                continue;
            }
            Builder builder(prestige ? QString::fromLatin1(entry->race) : QStringLiteral("Human"),
                            prestige ? QString::fromLatin1(entry->alignment) : QStringLiteral("Neutral"));
            if (!builder.IsReady()) {
                Count(c, 0, QStringLiteral("race"), false, QString::fromLatin1(entry->race), QStringLiteral("none"));
                continue;
            }
            builder.CastsWith(c.castStat);
            sEntryPowerPoints = 0;
            if (prestige && !BuildEntry(c, *entry, builder))
                continue;
            if (prestige)
                sEntryPowerPoints = DHandBook::GetBasePowerPoints(builder.get(), nullptr);
            else if (c.name == QLatin1String("Psion"))
                builder.Discipline(QStringLiteral("Telepathy"));
            TakeLevels(c, builder, prestige);
            if (!prestige && c.rows.size() == 20)
                TakeEpicLevel(c, builder);
        }
    }

    static bool BuildEntry(const ClassFacts& c, const Entry& entry, Builder& builder)
    {
        for (const auto& [name, levels] : entry.classes)
            builder.CastsWith(Tables().Of(QString::fromLatin1(name)).castStat);
        if (entry.discipline != nullptr)
            builder.Discipline(QString::fromLatin1(entry.discipline));
        bool built = true;
        for (const auto& [name, levels] : entry.classes) {
            const QUuid guid = GuidNamed("info Class", QString::fromLatin1(name));
            for (int level = 0; level < levels && !guid.isNull(); ++level)
                builder.AddLevel(guid);
            built = built && !guid.isNull();
        }
        for (const SkillRanks& skill : entry.skills)
            built = builder.SetRanks(QString::fromLatin1(skill.skill), skill.ranks) && built;
        for (const char* feat : entry.feats)
            built = builder.TakeFeat(QString::fromLatin1(feat)) && built;
        for (const char* language : entry.languages)
            built = builder.Speak(QString::fromLatin1(language)) && built;
        for (const char* spell : entry.spells)
            built = builder.Know(QString::fromLatin1(spell)) && built;
        if (!built) {
            Count(c, 0, QStringLiteral("entry character"), false, QStringLiteral("built"), QStringLiteral("not built"));
            return false;
        }
        QStringList lines;
        const bool met = Class::areRequirementsMet(builder.get(), GuidNamed("info Class", c.name), &lines);
        Count(c, 0, QStringLiteral("requirements"), met, QStringLiteral("met"),
              met ? QStringLiteral("met") : lines.join(QStringLiteral("; ")));
        return true;
    }


    static inline int sClasses = 0;
    static inline int sEntryPowerPoints = 0;
    static inline QList<Difference> sDifferences;
    static inline std::map<std::string, std::pair<int, int>> sTallies;
};

TEST_F(ClassLevelsFacts, EveryClassAtEveryLevelAgreesWithItsTable)
{
    ASSERT_GT(sClasses, 50) << "the facts are not in database/facts";
    std::printf("%-24s %7s %7s\n", "field", "agree", "values");
    for (const auto& [field, tally] : sTallies)
        std::printf("%-24s %7d %7d\n", field.c_str(), tally.first, tally.second);
    QList<FoundDifference> found;
    for (const Difference& d : std::as_const(sDifferences))
        found.append(
            {d.cls, d.field,
             QStringLiteral("%1 %2: %3: table %4, engine %5").arg(d.cls).arg(d.level).arg(d.field, d.expected, d.actual)});
    ExpectOnlyKnownDifferences(KnownDifferences(), found, [](const KnownDifference& known, const FoundDifference& d) {
        return d.subject == QLatin1String(known.subject) && d.field.endsWith(QLatin1String(known.field));
    });
}

} // namespace

} // namespace class_levels_facts_test
