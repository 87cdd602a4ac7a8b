/*
 * Implements the rule checks of Class: good saves, alignment restrictions, spellcasting measures
 * and the entry requirements of prestige classes. areRequirementsMet reads every row of the
 * class's requirements table and tests each through testRequirement. Race, alignment and school
 * rows are folded into groups, each of which one met row satisfies; every other row must pass on
 * its own. When a list is given, addRequirement formats a line per row and per fixed check. The
 * spellcasting tests walk the character's classes, take the highest level each casts from its
 * spells per day, and then read either the known spells or the class's spell list in the database,
 * as the class's knows flag decides. Two classes get fixed checks in code after the table rows.
 */
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/FormatRecordText.h"
#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/Class.h"
#include "core/records/ClassRequirementKinds.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRequirementLine.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpellInfo.h"
#include "core/records/DSpellLevelInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QHash>

#include <memory>

namespace {

// The groups of which one met row is enough.
enum Group { kGroupRace, kGroupAlignment, kGroupSchoolLevel, kGroupSchoolNumber, kGroupCount };

// Gives the index into the group arrays of areRequirementsMet, or -1 for a kind whose rows must
// each be met on their own.
int GroupOf(int type)
{
    switch (type) {
    case classreq::kRace: return kGroupRace;
    case classreq::kAlignment: return kGroupAlignment;
    case classreq::kSchoolLevel: return kGroupSchoolLevel;
    case classreq::kSchoolNumber: return kGroupSchoolNumber;
    default: return -1;
    }
}

// The martial weapon proficiency flag of a character.
constexpr unsigned kProfMartial = 2;
// The family of the bows (crossbows are not of it).
constexpr int kFamilyBow = 1;
// Known spells of this purchase type can be left out of a count.
constexpr int kPurchaseFree = 11;

// Keeps the low 32 bits of a database integer as an int, so a value beyond int range wraps:
// 4294967297 becomes 1.
int Low32(qint64 value) { return int(quint32(quint64(value))); }

QString CasterKindName(qint64 kind)
{
    return kind == kSpellCasterArcane    ? QStringLiteral("arcane")
           : kind == kSpellCasterDivine  ? QStringLiteral("divine")
           : kind == kSpellCasterPsionic ? QStringLiteral("psionic")
                                         : QStringLiteral("???");
}

QString Table(int index) { return DDatabase::GetTableName(index); }

// For a skill with sub-types, Data holds how many sub-types (thousands) need how many ranks.
int SkillRanks(int data) { return data % 1000; }
// Worked example: Data 2005 asks for 5 ranks in each of 2 sub-types; Data 5 gives a count of 0,
// raised to 1, so one sub-type with 5 ranks.
int SkillCount(int data) { return qMax(data / 1000, 1); }

// A skill without a record gives false, so skillRanksMet and addRequirement treat it as a skill
// without sub-types.
bool IsMultiSkill(const QUuid& skill)
{
    const DSkillInfo* info = DDatabase::GetSkillInfo(skill);
    return info != nullptr && info->GetIsMultiType();
}

} // namespace

bool Class::hasGoodSaves(const QUuid& classGuid, int save)
{
    const DClassInfo* info = getInfo(classGuid);
    // The range check keeps GetHasHighSaves from being asked for an index outside 0 to 2.
    return info != nullptr && save >= 0 && save <= 2 && info->GetHasHighSaves(save);
}

bool Class::isAlignmentRestricted(const QUuid& classGuid, int alignmentId)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection no restriction can be read, so every alignment is allowed.
    if (connection == nullptr)
        return false;
    try {
        // Asked for every class of every generated character: the statement is kept, the values bound.
        odbc::KeptStatement statement(connection, QStringLiteral("SELECT * FROM %1 WHERE (Id=?) AND (Type=4) AND (AlignmentId=?)")
                                                      .arg(Table(kTableInfoClassRestrictions)));
        // Parameters are 1-based: the class GUID is bound as text, the alignment id as an integer.
        statement->setString(1, toGuidText(classGuid));
        statement->setInt(2, alignmentId);
        // Any matching row means restricted; only whether a row exists is tested, so no column is
        // read.
        return statement->executeQuery()->next();
    } catch (const std::exception& error) {
        // A failed query is reported and counts as not restricted.
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// Compares with the single kSkillKnowledge GUID, so a feat target counts only when it names
// exactly that skill.
bool Class::isKnowledgeSkill(const QUuid& skillGuid) { return skillGuid == kSkillKnowledge; }

bool Class::hasFeatTargetingAnyKnowledge(DCharacter* character, const QUuid& featGuid)
{
    FCPointerSet<DChosenFeat>::Cursor cursor;
    character->GetFeatSet().InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    // Stops at the first chosen feat of that GUID aimed at Knowledge; null entries of the set are
    // skipped.
    while (character->GetFeatSet().NextObject(feat, cursor))
        if (feat != nullptr && feat->GetFeatGuid() == featGuid && isKnowledgeSkill(feat->GetTargetGuid()))
            return true;
    return false;
}

// Each chosen Knowledge entry counts on its own: two entries with 10 and 12 ranks give 2, while
// 9.5 ranks falls short of 10.
int Class::countOfAllKnowledgeSkillsWithRanks(DCharacter* character, int ranks)
{
    int count = 0;
    FCPointerSet<DChosenSkill>::Cursor cursor;
    character->GetSkillSet().InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (character->GetSkillSet().NextObject(skill, cursor))
        if (skill != nullptr && skill->GetSkillId() == kSkillKnowledge && skill->GetTotalRanks() >= float(ranks))
            ++count;
    return count;
}

bool Class::hasWeaponTargetFeatInFamily(DCharacter* character, const QUuid& featGuid, int family)
{
    const DFeatInfo* info = Feat::getInfo(featGuid);
    // Only a feat aimed at weapons can qualify; a feat GUID without a record gives false.
    if (info == nullptr || info->GetFeatTargetType() != DFeatInfo::kTargetWeapon)
        return false;
    FCPointerSet<DChosenFeat>::Cursor cursor;
    character->GetFeatSet().InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (character->GetFeatSet().NextObject(feat, cursor)) {
        // The target GUID is looked up as a weapon only for entries whose TargetSubLong is 1; any
        // other entry of the feat is passed over.
        if (feat == nullptr || feat->GetFeatGuid() != featGuid || feat->GetTargetSubLong() != 1)
            continue;
        const DWeaponInfo* weapon = DDatabase::GetWeaponInfo(feat->GetTargetGuid());
        if (weapon != nullptr && weapon->GetFamilyId() == family)
            return true;
    }
    return false;
}

int Class::maxSpellLevelFromPerDay(DSpellCaster* caster)
{
    // Scans down from level 9, so the first level with any spells per day is the highest; a caster
    // with none at all gives -1.
    for (int level = 9; level >= 0; --level)
        if (caster->GetSpellsPerDay(level) > 0)
            return level;
    return -1;
}

// Takes the highest over all classes of that caster type that carry the casts flag, skipping
// classes without a record: per-day highs of 2 and 1 give 2, no such class gives -1.
int Class::maxSpellLevelForType(DCharacter* character, int casterType)
{
    int result = -1;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr)
            continue;
        const DClassInfo* info = getInfo(entry->GetClassGuid());
        if (info == nullptr || info->GetSpellCasterType() != casterType || !entry->HasCasterFlag(DSpellCaster::kCasterCasts))
            continue;
        const int level = maxSpellLevelFromPerDay(entry);
        if (level >= result)
            result = level;
    }
    return result;
}

namespace {

// Calls visit for every known spell of the character whose record loads, with the record.
template <class Visit> void ForEachKnownSpell(DCharacter* character, Visit visit)
{
    character->GetKnownSpellSet();
    DChosenSpell* spell = nullptr;
    // Null entries are skipped, so a visitor may use the spell without checking it.
    while (character->GetNextKnownSpell(&spell)) {
        if (spell == nullptr)
            continue;
        visit(spell);
    }
}

// True when the spell's record was read into info; callers skip the spell on false.
bool LoadSpell(const QUuid& spellGuid, DSpellInfo* info) { return DDatabase::GetInfo(kTableInfoSpell, spellGuid, info); }

} // namespace

int Class::getMaxKnownSpellLevel(DCharacter* character, const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel)
{
    int result = -1;
    ForEachKnownSpell(character, [&](DChosenSpell* spell) {
        const int level = spell->GetSpellLevel();
        // Levels at or below the best so far are skipped before the record is read, so the
        // database is asked only about a spell that could raise the result; a level above maxLevel
        // never counts.
        if (level <= result || level > maxLevel)
            return;
        // A null class accepts a spell known through any class.
        if (!classGuid.isNull() && spell->GetCasterClassGuid() != classGuid)
            return;
        DSpellInfo info;
        if (!LoadSpell(spell->GetSpellGuid(), &info))
            return;
        // A null school accepts a spell of any school here.
        if (!schoolGuid.isNull() && info.GetSchoolId() != schoolGuid)
            return;
        result = level;
    });
    return result;
}

int Class::getKnownSpellCount(DCharacter* character, const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel,
                              bool skipPurchaseType11)
{
    int count = 0;
    ForEachKnownSpell(character, [&](DChosenSpell* spell) {
        // Filters run cheapest first: level, purchase type and caster class, and only then the
        // spell record.
        if (spell->GetSpellLevel() > maxLevel)
            return;
        if (skipPurchaseType11 && spell->GetPurchaseType() == kPurchaseFree)
            return;
        if (!classGuid.isNull() && spell->GetCasterClassGuid() != classGuid)
            return;
        DSpellInfo info;
        // The school is always compared, so a null schoolGuid counts only spells whose record has
        // a null school; a spell whose record fails to load is not counted.
        if (!LoadSpell(spell->GetSpellGuid(), &info) || info.GetSchoolId() != schoolGuid)
            return;
        ++count;
    });
    return count;
}

// The class's highest listed spell level not above maxLevel, within the school when one is given;
// -1 without a connection, without a row or when the query fails.
int Class::maxSpellLevel(const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return -1;
    const QString level = Table(kTableInfoSpellLevel);
    const QString spell = Table(kTableInfoSpell);
    // The first arg fills %1 to %3 in one pass; the second fills the remaining %4 with maxLevel.
    QString sql = QStringLiteral("SELECT Max(%1.[Level]) AS MaxLevel FROM %2 INNER JOIN %1 ON %2.[Guid] = %1.[Id] WHERE "
                                 "(%1.ClassId = %3) AND ([Level] <= %4)")
                      .arg(level, spell, toODBCString(classGuid))
                      .arg(maxLevel);
    // The school filter is appended only for a non-null school, so a null school means any school.
    if (!schoolGuid.isNull())
        sql += QStringLiteral(" AND (SchoolId = %1)").arg(toODBCString(schoolGuid));
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(sql);
        if (!row->next())
            return -1;
        // No spell at all gives an empty maximum, which reads as 0.
        return Low32(row->getLong(QStringLiteral("MaxLevel")));
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return -1;
    }
}

// Counts the class's listed spells of the school up to maxLevel by stepping through every returned
// row; on failure it reports and returns the rows counted so far, 0 without a connection.
int Class::countSpells(const QUuid& classGuid, const QUuid& schoolGuid, int maxLevel)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return 0;
    const QString level = Table(kTableInfoSpellLevel);
    const QString spell = Table(kTableInfoSpell);
    // Filled in two arg passes: %1 to %4 with the table names and GUID literals, then %5 with the
    // level.
    const QString sql = QStringLiteral("SELECT Guid, Name, SchoolId, %1.ClassId, %1.Level FROM %2 INNER JOIN %1 ON %2.Guid = "
                                       "%1.Id WHERE ((SchoolId= %3) AND (ClassId=%4) AND (%1.Level<=%5))")
                            .arg(level, spell, toODBCString(schoolGuid), toODBCString(classGuid))
                            .arg(maxLevel);
    int count = 0;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        while (rows->next())
            ++count;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    return count;
}

// Tests the casting classes in turn; the first that reaches the level in that school answers true.
bool Class::canCastLevelFromSchool(DCharacter* character, const QUuid& schoolGuid, int level)
{
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr || !entry->HasCasterFlag(DSpellCaster::kCasterCasts))
            continue;
        // A wizard barred from the school still passes at level 0, but no higher; the prohibition
        // is asked of the character, not of the class entry.
        if (entry->GetClassGuid() == kClassWizard) {
            // Every wizard casts cantrips of every school.
            if (level == 0)
                return true;
            if (character->IsSchoolProhibited(schoolGuid))
                continue;
        }
        // The class's own highest per-day level bounds the test: a class casting up to level 2
        // cannot meet a request for level 3.
        const int most = maxSpellLevelFromPerDay(entry);
        if (most < level)
            continue;
        // A class that knows its spells is judged by its known spells of the school, any other by
        // its spell list in the database.
        const int highest = entry->HasCasterFlag(DSpellCaster::kCasterKnows)
                                ? getMaxKnownSpellLevel(character, entry->GetClassGuid(), schoolGuid, most)
                                : maxSpellLevel(entry->GetClassGuid(), schoolGuid, most);
        if (highest >= level)
            return true;
    }
    return false;
}

// Sums the spells of the school over the casting classes and returns true as soon as the sum
// exceeds count: for count 2 the sum must reach 3.
bool Class::canCastNumberFromSchool(DCharacter* character, const QUuid& schoolGuid, int count)
{
    int total = 0;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr || !entry->HasCasterFlag(DSpellCaster::kCasterCasts))
            continue;
        const bool wizard = entry->GetClassGuid() == kClassWizard;
        if (wizard && character->IsSchoolProhibited(schoolGuid))
            continue;
        const int most = maxSpellLevelFromPerDay(entry);
        if (entry->HasCasterFlag(DSpellCaster::kCasterKnows)) {
            // Only for a wizard that knows his spells, the class's level-0 spells of the school
            // from the database are added to the ones he knows.
            if (wizard)
                total += countSpells(kClassWizard, schoolGuid, 0);
            total += getKnownSpellCount(character, entry->GetClassGuid(), schoolGuid, most, false);
        } else {
            // A class that does not know its spells counts every spell of the school on its list
            // up to its highest per-day level.
            total += countSpells(entry->GetClassGuid(), schoolGuid, most);
        }
        if (total > count)
            return true;
    }
    return false;
}

bool Class::canCastSpell(DCharacter* character, const QUuid& spellGuid)
{
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr || !entry->HasCasterFlag(DSpellCaster::kCasterCasts))
            continue;
        const int most = maxSpellLevelFromPerDay(entry);
        // A class with no spells per day at any level casts nothing.
        if (most < 0)
            continue;
        // One who knows his spells casts those he knows (a wizard those of his spellbook);
        // one who prepares from his class's list, any of it.
        DSpellLevelInfo level;
        // listed tells whether the spell is on this class's list; level then holds its level on
        // that list.
        const bool listed = DDatabase::GetSpellLevelInfoWithClass(spellGuid, entry->GetClassGuid(), &level);
        // Every cantrip of a school he has not given up is in a wizard's spellbook.
        if (entry->GetClassGuid() == kClassWizard && listed && level.GetLevel() == 0 &&
            !character->IsSchoolProhibited(DDatabase::GetSpellSchool(spellGuid)))
            return true;
        if (entry->HasCasterFlag(DSpellCaster::kCasterKnows)) {
            bool known = false;
            ForEachKnownSpell(character, [&](DChosenSpell* spell) {
                // The or keeps the first match; the walk still visits every known spell because a
                // visitor cannot end it.
                known = known || (spell->GetSpellGuid() == spellGuid && spell->GetCasterClassGuid() == entry->GetClassGuid() &&
                                  spell->GetSpellLevel() <= most);
            });
            if (known)
                return true;
            continue;
        }
        // A class that prepares casts a listed spell only when its list level is within the
        // class's highest per-day level.
        if (listed && level.GetLevel() <= most)
            return true;
    }
    return false;
}

// Each chosen entry counts at least once, even with a count of 0; an entry with count 3 adds 3.
int Class::featCount(DCharacter* character, const QUuid& featGuid)
{
    int count = 0;
    FCPointerSet<DChosenFeat>::Cursor cursor;
    character->GetFeatSet().InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (character->GetFeatSet().NextObject(feat, cursor))
        if (feat != nullptr && feat->GetFeatGuid() == featGuid)
            count += qMax(feat->GetCount(), 1);
    return count;
}

int Class::classFeatureTotal(DCharacter* character, const QUuid& featureGuid)
{
    // The highest of each class's own (a growing feature's later level replaces the earlier),
    // added over the classes.
    QHash<QUuid, int> byClass;
    // Both the automatic and the picked feature arrays are searched, so a feature in either
    // counts.
    for (int array : {kFeaturesAutomatic, kFeaturesPicked}) {
        FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(array);
        for (int i = 0; i < features.GetSize(); ++i) {
            const DChosenFeature* feature = features.GetAt(i);
            // Per class only the largest value is kept, with a floor of 1: entries of 2 and 3 for
            // one class and 1 for another total 3 + 1 = 4.
            if (feature != nullptr && feature->GetFeatureGuid() == featureGuid)
                byClass[feature->GetClassGuid()] =
                    qMax(byClass.value(feature->GetClassGuid()), qMax(feature->GetFeatureData(), 1));
        }
    }
    int total = 0;
    for (const int value : std::as_const(byClass))
        total += value;
    return total;
}

bool Class::skillRanksMet(DCharacter* character, const QUuid& skillGuid, int data)
{
    // A skill held without a sub-type is judged directly against the whole Data value.
    if (const DChosenSkill* skill = character->GetSkillPointer(skillGuid, QUuid()))
        return skill->GetTotalRanks() >= float(data);
    // Otherwise only a skill with sub-types can still pass, through the thousands encoding of
    // Data.
    if (!IsMultiSkill(skillGuid))
        return false;
    const int ranks = SkillRanks(data);
    int count = SkillCount(data);
    FCPointerSet<DChosenSkill>::Cursor cursor;
    character->GetSkillSet().InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    // Each sub-type entry with enough ranks lowers the count: Data 2005 with entries of 6, 5 and 3
    // ranks leaves 0, which is met.
    while (character->GetSkillSet().NextObject(skill, cursor))
        if (skill != nullptr && skill->GetSkillId() == skillGuid && skill->GetTotalRanks() >= float(ranks))
            --count;
    return count <= 0;
}

bool Class::testRequirement(DCharacter* character, odbc::ResultSet* row, int type)
{
    // Columns are read by name from the current row; Data is narrowed through Low32 except in the
    // save and variable kinds, which compare the full 64-bit value.
    const auto column = [row](const char* name) { return row->getLong(QString::fromLatin1(name)); };
    const auto data = [&column]() { return Low32(column("Data")); };
    const auto guid = [row](const char* name) { return row->getGUID(QString::fromLatin1(name)); };
    switch (type) {
    case classreq::kRace: {
        const DRace* race = character->GetRace();
        // The race's family is compared with RaceId, so any race of that family passes.
        return race != nullptr && race->GetRaceFamilyId() == Low32(column("RaceId"));
    }
    case classreq::kBaseAttack: {
        DAttackValues values;
        DHandBook::GetAttackValues(character, 0, values);
        // The epic bonus counts toward the base attack: base plus epic must reach Data.
        return values.base + values.epic >= data();
    }
    case classreq::kFeat: {
        const QUuid feat = guid("FeatId");
        // A class proficiency in martial weapons is as good as the feat.
        if (feat == kFeatMartialWeaponProf)
            return character->HasProfFlag(kProfMartial);
        // A feat aimed at a school or skill (Spell Focus (Conjuration)), or taken several times
        // (Spell Focus twice: of two schools).
        if (data() > 1)
            return featCount(character, feat) >= data();
        // With Data at most 1, one chosen feat found by GetFeat with DataGuid as its target
        // argument is enough.
        return character->GetFeat(feat, QUuid(), guid("DataGuid"), QUuid()) != nullptr;
    }
    case classreq::kSkill: return skillRanksMet(character, guid("SkillId"), data());
    case classreq::kAlignment: return character->GetAlignmentId() == Low32(column("AlignmentId"));
    case classreq::kSchoolLevel: return canCastLevelFromSchool(character, guid("School"), data());
    case classreq::kSchoolNumber: return canCastNumberFromSchool(character, guid("School"), data());
    case classreq::kEffectiveLevel: return character->GetEffectiveCharacterLevel() >= data();
    case classreq::kBasePowerPoints: return DHandBook::GetBasePowerPoints(character, nullptr) >= data();
    case classreq::kBaseFortitude:
    case classreq::kBaseReflex:
    case classreq::kBaseWill: {
        DSavingThrowValues values;
        // The three save kinds are consecutive, so type minus kBaseFortitude gives 0, 1 or 2:
        // kBaseWill (11) gives 2.
        character->GetSavingThrowValues(type - classreq::kBaseFortitude, values);
        return qint64(values.base + values.epic) >= column("Data");
    }
    case classreq::kSubSkill: {
        // A sub-skill is looked up by its sub-type GUID alone, with the skill GUID left null.
        const DChosenSkill* skill = character->GetSkillPointer(QUuid(), guid("SkillId"));
        return skill != nullptr && skill->GetTotalRanks() >= float(data());
    }
    // For this kind AlignmentId holds the variable's id, not an alignment.
    case classreq::kVariable: return qint64(character->GetVariable(Low32(column("AlignmentId")))) >= column("Data");
    case classreq::kLanguage: return character->GetLanguagePointer(guid("DataGuid")) != nullptr;
    // Passes when the highest per-day level of the caster kind reaches Data; no such class gives
    // -1, which fails any Data of 0 or more.
    case classreq::kSpellcasting: return maxSpellLevelForType(character, Low32(column("AlignmentId"))) >= data();
    case classreq::kCanCast: return canCastSpell(character, guid("DataGuid"));
    case classreq::kSpontaneous:
    case classreq::kCasterLevel:
        // Both kinds walk the casting classes of the caster kind in AlignmentId: caster level
        // wants Data, spontaneous wants a class without the prepares flag that has spells per day
        // at some level.
        for (int i = 0; i < character->GetClassCount(); ++i) {
            DCharacterClass* entry = character->GetClassAtPosition(i);
            const DClassInfo* info = entry != nullptr ? getInfo(entry->GetClassGuid()) : nullptr;
            if (info == nullptr || info->GetSpellCasterType() != Low32(column("AlignmentId")) ||
                !entry->HasCasterFlag(DSpellCaster::kCasterCasts))
                continue;
            if (type == classreq::kCasterLevel
                    ? entry->GetSpellCasterLevel() >= data()
                    : !entry->HasCasterFlag(DSpellCaster::kCasterPrepares) && maxSpellLevelFromPerDay(entry) >= 0)
                return true;
        }
        return false;
    // Data 0 is raised to 1, so the feature must be present at least once.
    case classreq::kClassFeature: return classFeatureTotal(character, guid("DataGuid")) >= qMax(data(), 1);
    // For this kind AlignmentId holds the feat type.
    case classreq::kFeatType: return character->GetFeatTypeCount(DFeatType(Low32(column("AlignmentId")))) >= data();
    default: return false;
    }
}

bool Class::areRequirementsMet(DCharacter* character, const QUuid& classGuid, QStringList* lines)
{
    // Stays true until an ungrouped row fails, a group ends with no met row, the read fails or a
    // fixed check fails.
    bool allMet = true;
    // Per group: whether a row was seen and whether one was met; a group without rows imposes
    // nothing.
    bool hasRows[kGroupCount] = {};
    bool oneMet[kGroupCount] = {};
    // Without a connection no row is read and only the fixed checks decide.
    if (odbc::Connection* connection = DDatabase::GetConnection()) {
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* rows =
                statement->executeQuery(QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)")
                                            .arg(Table(kTableInfoClassRequirements), toODBCString(classGuid)));
            while (rows->next()) {
                // With no lines to fill, the first failure ends the walk; with lines, every row is
                // still tested and listed.
                if (!allMet && lines == nullptr)
                    break;
                const qint64 type = rows->getLong(QStringLiteral("Type"));
                // A Type outside the known kinds is skipped, neither listed nor counted.
                if (type < classreq::kRace || type > classreq::kLastKind)
                    continue;
                const bool met = testRequirement(character, rows, int(type));
                const int group = GroupOf(int(type));
                if (group >= 0) {
                    // Once a group has a met row, its later rows no longer change it: alignment
                    // rows failed, met, failed leave the group met.
                    if (!oneMet[group]) {
                        hasRows[group] = true;
                        oneMet[group] = met;
                    }
                } else if (!met) {
                    allMet = false;
                }
                // Every tested row is listed, group rows too, each marked by its own result even
                // when its group is met.
                addRequirement(lines, rows, int(type), met ? kStatusMet : kStatusUnmet, QString());
            }
            // Groups are settled only after all rows, since a later row may meet a group an
            // earlier one failed.
            for (int group = 0; group < kGroupCount; ++group)
                if (hasRows[group] && !oneMet[group])
                    allMet = false;
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            // Requirements that could not be read are not met.
            allMet = false;
        }
    }
    // Without lines the fixed checks are skipped once anything has failed.
    if (!allMet && lines == nullptr)
        return false;

    // Fixed checks go through addRequirement with type -1 and no row, which lists the given text
    // as it is.
    const auto fixed = [&](bool met, const char* text) {
        addRequirement(lines, nullptr, -1, met ? kStatusMet : kStatusUnmet, QString::fromLatin1(text));
        if (!met)
            allMet = false;
    };
    if (classGuid == kClassArcaneArcher) {
        fixed(hasWeaponTargetFeatInFamily(character, kFeatWeaponFocus, kFamilyBow),
              "Feat:Weapon Focus(any bow other than crossbow)");
        fixed(maxSpellLevelForType(character, kSpellCasterArcane) >= 1, "Spellcasting:1st-level arcane");
    } else if (classGuid == kClassLoremaster) {
        fixed(countOfAllKnowledgeSkillsWithRanks(character, 10) >= 2, "Skill:Knowledge(Any 2 Types) >= 10");
        // Without lines each further check runs only while nothing has failed, as in the row walk
        // above.
        if (allMet || lines != nullptr)
            fixed(character->GetFeatTypeCount(kFeatTypeMetamagic) + character->GetFeatTypeCount(kFeatTypeItemCreation) >= 3,
                  "Feat:Any 3 metamagic or item creation");
        if (allMet || lines != nullptr)
            fixed(hasFeatTargetingAnyKnowledge(character, kFeatSkillFocus), "Feat:Skill Focus(Knowledge[Any])");
    }
    return allMet;
}

// Builds one display line from a label, a record name found by SQL and a suffix, then appends it
// with its status; without a list it does nothing.
void Class::addRequirement(QStringList* lines, odbc::ResultSet* row, int type, reqStatus status, const QString& text)
{
    if (lines == nullptr)
        return;
    QString line;
    QString sql;
    // The column that holds the looked-up name; only the sub-skill case changes it.
    QString column = QStringLiteral("Name");
    QString suffix;
    // These read the current row, so row must be non-null for every type but -1.
    const auto value = [row](const char* name) { return row->getLong(QString::fromLatin1(name)); };
    const auto guidText = [row](const char* name) { return toODBCString(row->getGUID(QString::fromLatin1(name))); };
    const auto byGuid = [&guidText](int table, const char* name) {
        return QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)").arg(Table(table), guidText(name));
    };
    const auto atLeast = [&value]() { return QStringLiteral(" >= ") + QString::number(value("Data")); };
    switch (type) {
    case -1: line = text; break;
    case classreq::kRace:
        line = QStringLiteral("Race:");
        // Numeric id columns go into the SQL through arg; GUID columns become ODBC literals
        // through guidText.
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(Table(kTableTypesRaceFamily)).arg(value("RaceId"));
        break;
    case classreq::kBaseAttack: line = QStringLiteral("BAB") + atLeast(); break;
    case classreq::kFeat: {
        line = QStringLiteral("Feat:");
        sql = byGuid(kTableInfoFeat, "FeatId");
        // The target's name, a school's or a skill's, and a count of several.
        const QUuid target = row->getGUID(QStringLiteral("DataGuid"));
        FCString name;
        // The target is tried as a spell school first, then as a skill; the first name found is
        // used.
        if (!target.isNull() &&
            (DRecordNames::ByGuid(kTableInfoSpellSchools, target, name) || DRecordNames::ByGuid(kTableInfoSkill, target, name)))
            suffix = QStringLiteral(" (") + QString(name) + QLatin1Char(')');
        // Data 2 adds " x2", so a feat needed twice reads with that count after its name and
        // target.
        if (value("Data") > 1)
            suffix += QStringLiteral(" x") + QString::number(value("Data"));
        break;
    }
    case classreq::kSkill: {
        line = QStringLiteral("Skill:");
        sql = byGuid(kTableInfoSkill, "SkillId");
        const int data = Low32(value("Data"));
        // A skill with sub-types shows the thousands encoding: Data 2005 gives " [Any 2] >= 5",
        // Data 5 gives " [Any] >= 5".
        if (IsMultiSkill(row->getGUID(QStringLiteral("SkillId")))) {
            suffix = QStringLiteral(" [Any");
            if (SkillCount(data) > 1)
                suffix += QLatin1Char(' ') + QString::number(SkillCount(data));
            suffix += QStringLiteral("] >= ") + QString::number(SkillRanks(data));
        } else {
            suffix = QStringLiteral(" >= ") + QString::number(data);
        }
        break;
    }
    case classreq::kAlignment:
        line = QStringLiteral("Alignment:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(Table(kTableInfoAlignment)).arg(value("AlignmentId"));
        break;
    case classreq::kSchoolLevel:
    case classreq::kSchoolNumber:
        line = QString::fromLatin1(type == classreq::kSchoolLevel ? "School Level:" : "School Number:");
        sql = byGuid(kTableInfoSpellSchools, "School");
        suffix = QLatin1Char(',') + QString::number(value("Data"));
        break;
    case classreq::kEffectiveLevel: line = QStringLiteral("ECL") + atLeast(); break;
    case classreq::kBasePowerPoints: line = QStringLiteral("Base PP") + atLeast(); break;
    case classreq::kBaseFortitude:
    case classreq::kBaseReflex:
    case classreq::kBaseWill: {
        // Indexed by type minus kBaseFortitude, 0 to 2 for the three save kinds.
        static const char* const saves[] = {"Fort", "Ref", "Will"};
        line = QStringLiteral("Base ") + QLatin1String(saves[type - classreq::kBaseFortitude]) + atLeast();
        break;
    }
    case classreq::kSubSkill: {
        line = QStringLiteral("Skill:");
        const QString skill = Table(kTableInfoSkill);
        const QString sub = Table(kTableInfoSkillSub);
        // Joins the skill and sub-skill tables to build "Skill (Sub)" as one column, which column
        // then names for the lookup.
        sql = QStringLiteral("SELECT %1.Name || ' (' || %2.Name || ')' AS SkillName FROM %1,%2 WHERE (%1.[Guid]=%2.[Guid]) "
                             "AND (%2.[SubGuid]=%3)")
                  .arg(skill, sub, guidText("SkillId"));
        column = QStringLiteral("SkillName");
        suffix = atLeast();
        break;
    }
    case classreq::kVariable:
        line = QStringLiteral("Variable:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE ([Id]=%2)").arg(Table(kTableInfoVariableNames)).arg(value("AlignmentId"));
        suffix = atLeast();
        break;
    case classreq::kLanguage:
        line = QStringLiteral("Language:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE ([Guid]=%2)").arg(Table(kTableInfoLanguage), guidText("DataGuid"));
        break;
    case classreq::kSpellcasting: {
        const qint64 kind = value("AlignmentId");
        // BuildLevelString turns Data into the level word placed before "-level".
        line = QStringLiteral("Spellcasting:") + QString(DHandBook::BuildLevelString(Low32(value("Data")))) +
               QStringLiteral("-level ") +
               (kind == kSpellCasterArcane    ? QStringLiteral("arcane")
                : kind == kSpellCasterDivine  ? QStringLiteral("divine")
                : kind == kSpellCasterPsionic ? QStringLiteral("psionic")
                                              : QStringLiteral("???"));
        break;
    }
    case classreq::kCanCast:
        line = QStringLiteral("Spellcasting:able to cast ");
        sql = byGuid(kTableInfoSpell, "DataGuid");
        break;
    case classreq::kSpontaneous:
        line = QStringLiteral("Spellcasting:") + CasterKindName(value("AlignmentId")) + QStringLiteral(" without preparation");
        break;
    case classreq::kClassFeature:
        line = QStringLiteral("Class Feature:");
        sql = byGuid(kTableInfoFeatures, "DataGuid");
        break;
    case classreq::kCasterLevel: line = QStringLiteral("Caster Level:") + CasterKindName(value("AlignmentId")) + atLeast(); break;
    case classreq::kFeatType:
        line = QStringLiteral("Feat:Any ");
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(Table(kTableTypesFeat)).arg(value("AlignmentId"));
        suffix = atLeast();
        break;
    default: break;
    }
    // A feature with a positive Data is named through FormatRecordText with that number, and
    // clearing sql then skips the plain lookup; when no name is found sql stays and the plain
    // lookup runs.
    if (type == classreq::kClassFeature && value("Data") > 0 && !sql.isEmpty()) {
        // A numbered feature (sneak attack +2d6) names the number asked for.
        QString name;
        if (DRequirementLine::QueryName(sql, column, &name) == DRequirementLine::kNameFound) {
            sql.clear();
            line += FormatRecordText(name, {value("Data"), 0, 0});
        }
    }
    if (!sql.isEmpty()) {
        QString name;
        const DRequirementLine::NameResult found = DRequirementLine::QueryName(sql, column, &name);
        if (found == DRequirementLine::kNameFound)
            line += name;
        else if (found == DRequirementLine::kNameMissing)
            line += QStringLiteral("???");
    }
    // The suffix follows the name, so a skill line reads as "Skill:", the name, then " >= 5".
    DRequirementLine::Append(lines, status, line + suffix);
}
