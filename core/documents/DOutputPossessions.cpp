// The character documents' items, spells, load, languages, money, game master's section and
// variables.

#include "core/documents/DOutputCharacterSupport.h"
#include "core/documents/DOutputValues.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DXMLWriter.h"

#include "System/FCGuid.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DLookupKept.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DSpellInfo.h"
#include "core/records/DVariable.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Bit values tested with HasCasterFlag; each is a separate power of two, so one caster can carry
// several at once, and the code below tests prepares-without-knows as a pair.
constexpr unsigned kCasterCasts = 1;
constexpr unsigned kCasterKnows = 2;
constexpr unsigned kCasterPrepares = 4;
// Compared with DClassInfo::GetSpellCasterType: a caster of this type gets no spells-per-day or
// bonus rows, and its known spells that have no caster class are counted as its own.
constexpr int kCasterTypePsionic = 3;
// Bit of a chosen spell's flags: a set bit puts the spell in the race casters' lists, a clear one
// in the class casters' lists, never both.
constexpr unsigned kSpellOfRace = 1;
// Purchase types of a known spell; only spells bought with one of these two are listed in the game
// master's known-spells section, and a wizard's entry says which one applied.
constexpr int kPurchaseFunds = 10;
constexpr int kPurchaseFree = 11;

// A non-null empty string, written where a name is not found so that the element is still present.
FCString Empty() { return FCString(QStringLiteral("")); }

// Looks up a name in one of the database's helper tables; found tells the caller whether a row
// exists, so it can leave the element out instead of writing the empty text.
FCString HelperName(int helper, int id, bool& found)
{
    const DSimpleInfo* info = DDatabase::GetHelperInfo(helper, id);
    found = info != nullptr;
    return info != nullptr ? info->GetInfoName() : Empty();
}

// One per-level entry whose name is the level's text from BuildLevelString and whose value is the
// given text.
void WriteLevelValue(QTextStream& stream, int level, const QString& value)
{
    writeXMLNameValue(stream, "level", DHandBook::BuildLevelString(level), value);
}

// A negative count prints as "--": -1 gives "--" and 3 gives "3".
QString CountText(int count) { return count < 0 ? QStringLiteral("--") : QString::number(count); }

// "+1": the domain or specialist school spells of a level beside the class's own ("4/3+1/2+1").
QString ExtraSlots(DSpellCaster* caster, int level)
{
    const int extra = caster->GetExtraClassSpellsPerDay(level);
    return extra > 0 ? QLatin1Char('+') + QString::number(extra) : QString();
}

// Copies the set's non-null spells into a list so they can be filtered and sorted; the order is
// the one the set's cursor yields.
QList<DChosenSpell*> SpellsOf(FCPointerSet<DChosenSpell>& set)
{
    QList<DChosenSpell*> spells;
    FCPointerSet<DChosenSpell>::Cursor cursor;
    set.InitializeIterator(cursor);
    DChosenSpell* spell = nullptr;
    while (set.NextObject(spell, cursor))
        if (spell != nullptr)
            spells.append(spell);
    return spells;
}

// The order of CompareDChosenSpellByLevelName (prepared level, then the description), with
// each description read from the database once rather than at every comparison.
void SortSpells(QList<DChosenSpell*>& spells)
{
    // Each spell with its two sort keys read once, so the n log n comparisons never call
    // GetSpellDescription.
    struct Keyed
    {
        int level;
        QString description;
        DChosenSpell* spell;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(spells.size()));
    for (DChosenSpell* spell : spells)
        keyed.push_back({spell->GetPreparedLevel(), spell->GetSpellDescription(), spell});
    // A stable sort leaves spells with equal level and description in the order they came from the
    // set.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.level != b.level)
            return a.level < b.level;
        // Compares UTF-16 code units, so capitals sort before lower case: "Bless" comes before
        // "aid".
        return QString::compare(a.description, b.description, Qt::CaseSensitive) < 0;
    });
    // Writes the sorted order back into the caller's list in place.
    for (int i = 0; i < spells.size(); ++i)
        spells[i] = keyed[size_t(i)].spell;
}

// A spell's row as DDatabase::GetInfo reads it, with its help text.
struct SpellRow
{
    DSpellInfo info;
    // The HelpText column, written as the spell's short description.
    QString help;
};

// The rows of the spells (rows of sets not loaded left out) in a few queries rather than two
// for each spell; false after a failed query, when the caller reads them one by one.
bool ReadSpellRowsOnce(const QList<QUuid>& guids, QHash<QUuid, SpellRow>& rows)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection the caller falls back to reading each spell by itself.
    if (connection == nullptr)
        return false;
    const QString table = DDatabase::GetTableName(kTableInfoSpell);
    // The source filter is appended verbatim after the IN clause; it is what leaves out the rows
    // of sets that are not loaded.
    const QString filter = DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString());
    // Well below the number of values SQLite binds to one statement.
    constexpr qsizetype kChunk = 250;
    try {
        // 600 GUIDs run three queries, with 250, 250 and 100 placeholders.
        for (qsizetype first = 0; first < guids.size(); first += kChunk) {
            // Shortens the last chunk to the GUIDs that remain.
            const qsizetype count = qMin(kChunk, guids.size() - first);
            // One placeholder per GUID of the chunk: a count of 3 gives "?,?,?".
            QString marks = QStringLiteral("?");
            for (qsizetype i = 1; i < count; ++i)
                marks += QStringLiteral(",?");
            // The statement belongs to the unique_ptr and is freed at the end of each chunk.
            std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(
                QStringLiteral("SELECT * FROM %1 WHERE (Guid IN (%2))%3").arg(table, marks, filter)));
            // Parameters are numbered from 1; each GUID is bound as the text toGuidText makes of
            // it.
            for (qsizetype i = 0; i < count; ++i)
                statement->setString(int(i + 1), toGuidText(guids[first + i]));
            odbc::ResultSet* row = statement->executeQuery();
            // A GUID with no row in the table yields nothing here; callers find it missing with
            // contains.
            while (row->next()) {
                SpellRow read;
                read.info.SetData(row);
                read.help = row->getString(QStringLiteral("HelpText"));
                // The GUID is the table's key: one row each. The lists after this ask its name.
                rows.insert(read.info.GetSpellGuid(), read);
                DDatabase::KeepName(kTableInfoSpell, read.info.GetSpellGuid(), read.info.GetSpellName());
            }
        }
    } catch (const std::exception&) {
        // Rows read by earlier chunks are dropped as well, so a caller given false does not mix a
        // partial batch with its one-by-one reads.
        rows.clear();
        return false;
    }
    return true;
}

// As ReadSpellRowsOnce, though rows may hold rows of other spells too; while a lookup scope
// lives every stat block row asks the same spells, so each spell is read once, and a spell
// without a row (its set not loaded) is known as such.
bool ReadSpellRows(const QList<QUuid>& guids, QHash<QUuid, SpellRow>& rows)
{
    // Function statics: the cache outlives the call and is tied to the lookup scope number it was
    // filled under.
    static quint64 keptScope = 0;
    static QHash<QUuid, SpellRow> kept;
    static QSet<QUuid> absent;
    const quint64 scope = DLookupKept::ScopeNumber();
    // A new scope number discards every kept and absent entry, so rows read under an earlier scope
    // are not reused.
    if (scope != keptScope) {
        kept.clear();
        absent.clear();
        keptScope = scope;
    }
    // Scope 0 means no lookup scope is live: the rows are read straight through and nothing is
    // kept.
    if (scope == 0)
        return ReadSpellRowsOnce(guids, rows);
    // Only GUIDs neither kept nor known to be absent are queried: of 40 asked, with 30 kept and 5
    // absent, 5 are read.
    QList<QUuid> missing;
    for (const QUuid& guid : guids)
        if (!kept.contains(guid) && !absent.contains(guid))
            missing.append(guid);
    if (!missing.isEmpty()) {
        QHash<QUuid, SpellRow> read;
        // A failed read leaves kept and absent as they were, so a later call in the same scope
        // asks for the missing GUIDs again.
        if (!ReadSpellRowsOnce(missing, read)) {
            rows.clear();
            return false;
        }
        // A GUID the query returned no row for is marked absent, so later calls in this scope do
        // not query it again.
        for (const QUuid& guid : missing)
            if (!read.contains(guid))
                absent.insert(guid);
        // Shared, not copied, when nothing was kept yet (a single export).
        if (kept.isEmpty())
            kept = read;
        else
            kept.insert(read);
    }
    // The caller gets every kept row, including rows of spells it did not ask for; it looks rows
    // up by GUID, so the extra rows are never written.
    rows = kept;
    return true;
}

// Writes a known spell as its name and level; the cantrip list and the known-spell lists both use
// it.
void WriteKnownSpell(QTextStream& stream, const DChosenSpell& spell)
{
    startXMLElement(stream, "spell");
    writeXMLElement(stream, "name", spell.GetSpellDescription());
    writeXMLElement(stream, "level", spell.GetSpellLevel());
    endXMLElement(stream, "spell");
}

// The level-0 spells of the Wizard from the rules database but those of the schools the
// character's specialisation prohibits.
void WriteWizardCantrips(DCharacter* character, QTextStream& stream, bool sortSpells)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection nothing is written, not even the cantrips.
    if (connection == nullptr)
        return;
    const QString spells = DDatabase::GetTableName(kTableInfoSpell);
    const QString levels = DDatabase::GetTableName(kTableInfoSpellLevel);
    // Every wizard row of a stat block lists them: kept while a lookup scope lives. A failed
    // query lists what it read before it failed, and is not kept.
    // The spell and its school.
    using Cantrips = QList<QPair<QUuid, QUuid>>;
    // A single entry under key 0, because the query uses nothing of the character; the prohibited
    // schools are filtered after the list is kept, so one list serves every wizard.
    static LookupKept<int, Cantrips> kept;
    Cantrips partial;
    // When the query fails the loader returns nullopt and leaves what it read in partial, which
    // the loop below writes instead.
    const std::optional<Cantrips> guids = kept.get(0, [&]() -> std::optional<Cantrips> {
        Cantrips read;
        try {
            // Asked by every wizard's export: the statement is kept prepared.
            odbc::KeptStatement statement(
                connection,
                QStringLiteral(
                    "SELECT [Guid], [SchoolId] FROM %1 INNER JOIN %2 ON %1.[Guid] = %2.[Id] WHERE ((%2.[ClassId] = %3)) "
                    "AND (%2.[Level]=0)%4")
                    .arg(spells, levels, toODBCString(kClassWizard),
                         QString(DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString()))));
            odbc::ResultSet* row = statement->executeQuery();
            // Column 1 is the spell GUID and column 2 its school, in the order of the SELECT; both
            // are parsed from their text.
            while (row->next())
                read.append(qMakePair(QUuid::fromString(row->getString(1)), QUuid::fromString(row->getString(2))));
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            partial = read;
            return std::nullopt;
        }
        return read;
    });
    std::vector<FCRef<DChosenSpell>> made;
    QList<DChosenSpell*> cantrips;
    // guids is empty only when the query failed, and then the rows read before the failure are
    // used.
    for (const auto& [guid, school] : guids ? *guids : partial) {
        // Drops the spells of schools this character's specialisation prohibits.
        if (character->IsSchoolProhibited(school))
            continue;
        // Each cantrip is a new DChosenSpell held by an FCRef in made, which keeps it alive until
        // the list is written; cantrips holds plain pointers to the same objects for sorting.
        made.emplace_back(new DChosenSpell(guid, kClassWizard));
        // Set to level 0 so that WriteKnownSpell writes every cantrip at level 0.
        made.back()->SetSpellLevel(0);
        cantrips.append(made.back().get());
    }
    if (sortSpells)
        SortSpells(cantrips);
    for (const DChosenSpell* spell : std::as_const(cantrips))
        WriteKnownSpell(stream, *spell);
}

// The class's and its domains' spells of a preparing caster; false when no result came.
bool WritePreparedCasterList(DCharacter* character, QTextStream& stream, const QUuid& classGuid, int maxLevel)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    const QString spells = DDatabase::GetTableName(kTableInfoSpell);
    const QString levels = DDatabase::GetTableName(kTableInfoSpellLevel);
    // The ORDER BY on level and name gives the written order, as no SortSpells runs on this list.
    QString sql =
        QStringLiteral("SELECT DISTINCT [Level],Name,[Guid] FROM %1 INNER JOIN %2 ON %1.[Guid] = %2.[Id]").arg(spells, levels);
    sql += QStringLiteral(" WHERE ((");
    sql += QStringLiteral("(%1.[ClassId] = %2) ").arg(levels, toODBCString(classGuid));
    // Each domain adds an OR: two domains give "(ClassId = c) OR (DomainId = d1) OR (DomainId =
    // d2)".
    for (int i = 0; i < character->GetNumDomains(); ++i)
        sql += QStringLiteral("OR (%1.[DomainId] = %2) ").arg(levels, toODBCString(character->GetDomain(i)));
    sql += QStringLiteral(") ");
    sql += DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString());
    sql += QStringLiteral(") ");
    // Only levels up to the caster's maximum: a maxLevel of 3 leaves out level 4 and above.
    sql += QStringLiteral("AND (%1.[Level] <= %2) ORDER BY [Level], Name").arg(levels).arg(maxLevel);
    struct Row
    {
        QString name;
        QString level;
        QUuid guid;
    };
    // The rows of a stat block ask the same lists: kept while a lookup scope lives. A failed
    // query writes what it read before it failed, and is not kept.
    static LookupKept<QString, QList<Row>> kept;
    QList<Row> partial;
    const std::optional<QList<Row>> rows = kept.get(sql, [&]() -> std::optional<QList<Row>> {
        QList<Row> read;
        // The key is the shown name with the level text, so two rows with one name at one level
        // collapse into the first even if their GUIDs differ.
        QSet<QPair<QString, QString>> listed;
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* row = statement->executeQuery(sql);
            while (row->next()) {
                Row spell{DRecordRow::ShownString(row, QStringLiteral("Name")), row->getString(QStringLiteral("Level")),
                          row->getGUID(QStringLiteral("Guid"))};
                // A spell of the class and of a domain at one level is listed once.
                if (!listed.contains(qMakePair(spell.name, spell.level))) {
                    listed.insert(qMakePair(spell.name, spell.level));
                    read.append(spell);
                }
            }
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            partial = read;
            return std::nullopt;
        }
        return read;
    });
    // A cleric's list leaves out the spells of an alignment opposed to his or his deity's.
    const int barred = DHandBook::GetBarredSpellAlignments(character, classGuid);
    const QHash<QUuid, int> aligned = barred != 0 ? DHandBook::GetAlignedSpells() : QHash<QUuid, int>();
    for (const Row& spell : rows ? *rows : partial) {
        // A spell missing from aligned gets 0 and is never barred; a spell whose value shares a
        // bit with the mask is left out.
        if ((aligned.value(spell.guid) & barred) != 0)
            continue;
        startXMLElement(stream, "spell");
        writeXMLElement(stream, "name", spell.name);
        writeXMLElement(stream, "level", spell.level);
        endXMLElement(stream, "spell");
    }
    // True after a successful query even when it listed nothing; false when the query failed or
    // there was no connection, and the caller then writes the character's own known spells
    // instead.
    return rows.has_value();
}

void WriteCasterKnownSpells(DCharacter* character, QTextStream& stream, DSpellCaster* caster, bool race, bool sortSpells)
{
    const DClassInfo* info = Class::getInfo(caster->GetClassGuid());
    const int maxLevel = caster->GetMaxSpellLevel();
    // A class without info, or with a maximum spell level of -1, gets no class element at all.
    if (info == nullptr || maxLevel == -1)
        return;
    startXMLElement(stream, "class");
    // Gathers the summary name; per-day counts 4 and 3 with one extra slot at level 1 give "(S
    // 4/3+1)" for a class whose short name is S, and a race caster's starts with "(SA Spells: ".
    QString summary = QStringLiteral("(");
    if (race)
        summary += QStringLiteral("SA Spells: ");
    summary += info->GetClassShortName();
    const int casterType = info->GetSpellCasterType();
    writeXMLElement(stream, "caster-type", casterType);
    // A psionic caster skips both per-day blocks, and its summary carries no counts: "(S)".
    if (casterType != kCasterTypePsionic) {
        summary += QLatin1Char(' ');
        startXMLElement(stream, "spells-per-day");
        for (int level = 0; level <= maxLevel; ++level) {
            // Bonus spells are subtracted so that the base count is shown apart from them, in 64
            // bits so that the subtraction cannot overflow: 5 per day with 2 bonus writes 3, and a
            // negative result writes "--".
            const qint64 value = qint64(caster->GetSpellsPerDay(level)) - caster->GetBonusSpellsPerDay(level);
            const QString text = value < 0 ? QStringLiteral("--") : QString::number(value);
            WriteLevelValue(stream, level, text);
            if (level > 0)
                summary += QLatin1Char('/');
            summary += text + ExtraSlots(caster, level);
        }
        endXMLElement(stream, "spells-per-day");
        startXMLElement(stream, "bonus-spells-per-day");
        // Bonus here includes the extra class slots: 2 bonus spells and 1 extra slot at a level
        // write 3.
        for (int level = 0; level <= maxLevel; ++level)
            WriteLevelValue(
                stream, level,
                QString::number(qint64(caster->GetBonusSpellsPerDay(level)) + caster->GetExtraClassSpellsPerDay(level)));
        endXMLElement(stream, "bonus-spells-per-day");
    }
    summary += QLatin1Char(')');
    startXMLElement(stream, "number-spells-known");
    for (int level = 0; level <= maxLevel; ++level) {
        const int known = caster->GetSpellsCanKnow(level);
        QString text;
        // A caster who prepares without knowing picks from the whole class list, so he can know
        // "All" spells rather than a count.
        if (known < 0)
            text = QStringLiteral("--");
        else if (caster->HasCasterFlag(kCasterPrepares) && !caster->HasCasterFlag(kCasterKnows))
            text = QStringLiteral("All");
        else
            text = QString::number(known);
        WriteLevelValue(stream, level, text);
    }
    endXMLElement(stream, "number-spells-known");
    startXMLElement(stream, "spell-save-dc");
    // An index outside the ability range means the class has no spell ability.
    const int abilityId = DOutputValues::SpellAbility(character, info);
    // A class without a spell ability adds nothing rather than the modifier of a score of 0.
    int modifier = 0;
    if (abilityId >= 0 && abilityId < kAbilityCount) {
        int score = character->GetAbilityStat(abilityId);
        // The feat for this class raises the score by 2, saturated to the range of int.
        if (character->HasFeat(kFeatSpellCastingProdigy, info->GetClassGuid(), QUuid()))
            score = DSaturate(qint64(score) + 2);
        modifier = DHandBook::GetAbilityModifier(score);
    }
    for (int level = 0; level <= maxLevel; ++level)
        WriteLevelValue(stream, level, QString::number(10 + qint64(level) + modifier));
    // The school whose spells the race makes harder to resist (a gnome's illusions), with its DCs.
    if (const int racial = DHandBook::GetRacialSchoolSaveDCBonus(character, kSchoolIllusion); racial != 0) {
        FCString school;
        DRecordNames::ByGuid(kTableInfoSpellSchools, kSchoolIllusion, school);
        startXMLElement(stream, "school");
        writeXMLElement(stream, "name", school);
        for (int level = 0; level <= maxLevel; ++level)
            WriteLevelValue(stream, level, QString::number(10 + qint64(level) + modifier + racial));
        endXMLElement(stream, "school");
    }
    endXMLElement(stream, "spell-save-dc");
    writeXMLElement(stream, "full-name", info->GetClassFullName());
    // Written after the counts above have been gathered into it.
    writeXMLElement(stream, "name", summary);
    // 1: the spells listed are the class's list a caster who prepares picks from (a cleric's), none
    // he has yet; a wizard's are his spellbook.
    writeXMLElement(stream, "class-list", caster->HasCasterFlag(kCasterPrepares) && !caster->HasCasterFlag(kCasterKnows) ? 1 : 0);

    // A wizard lists his cantrips and then his spellbook below; a preparing caster whose
    // class-list query succeeded ends the element here without his own known spells, while one
    // whose query failed falls through to them.
    if (info->GetClassGuid() == kClassWizard) {
        WriteWizardCantrips(character, stream, sortSpells);
    } else if (caster->HasCasterFlag(kCasterPrepares) &&
               WritePreparedCasterList(character, stream, info->GetClassGuid(), maxLevel)) {
        endXMLElement(stream, "class");
        return;
    }
    QList<DChosenSpell*> known;
    // A spell is this caster's when its caster class matches, or, for a psionic caster, when it
    // has no caster class at all; the race flag must also match the kind of caster.
    for (DChosenSpell* spell : SpellsOf(character->GetKnownSpellSet())) {
        const bool ofClass = spell->GetCasterClassGuid() == caster->GetClassGuid() ||
                             (spell->GetCasterClassGuid().isNull() && casterType == kCasterTypePsionic);
        if (ofClass && spell->HasSpellFlag(kSpellOfRace) == race)
            known.append(spell);
    }
    if (sortSpells)
        SortSpells(known);
    for (DChosenSpell* spell : known)
        WriteKnownSpell(stream, *spell);
    endXMLElement(stream, "class");
}

void WriteCasterPreparedSpells(DCharacter* character, QTextStream& stream, DSpellCaster* caster, bool race)
{
    const DClassInfo* info = Class::getInfo(caster->GetClassGuid());
    const int maxLevel = caster->GetMaxSpellLevel();
    if (info == nullptr || maxLevel == -1)
        return;
    QString summary = QStringLiteral("(");
    if (race)
        summary += QStringLiteral("SA Spells: ");
    summary += info->GetClassShortName() + QLatin1Char(' ');
    for (int level = 0; level <= maxLevel; ++level) {
        // Same summary as the known list: per-day counts 4 and 3 with one extra slot at level 1
        // give "(S 4/3+1)", and a negative count "--".
        if (level > 0)
            summary += QLatin1Char('/');
        summary += CountText(caster->GetSpellsPerDay(level)) + ExtraSlots(caster, level);
    }
    summary += QLatin1Char(')');
    startXMLElement(stream, "class");
    writeXMLElement(stream, "name", summary);
    writeXMLElement(stream, "full-name", info->GetClassFullName());
    for (DChosenSpell* spell : SpellsOf(character->GetPreparedSpellSet())) {
        // Unlike the known list, a spell with no caster class is not taken for a psionic caster
        // here.
        if (spell->GetCasterClassGuid() != caster->GetClassGuid() || spell->HasSpellFlag(kSpellOfRace) != race)
            continue;
        startXMLElement(stream, "spell");
        writeXMLElement(stream, "name", spell->GetSpellDescription());
        writeXMLElement(stream, "level", spell->GetSpellLevel());
        writeXMLElement(stream, "count", spell->GetPreparedCount());
        writeXMLElement(stream, "slot-level", spell->GetPreparedLevel());
        if (spell->GetMetamagicFeatCount() > 0) {
            startXMLElement(stream, "metamagic");
            // The metamagic feats are written from the last one stored to the first.
            for (int m = spell->GetMetamagicFeatCount() - 1; m >= 0; --m) {
                const QUuid feat = spell->GetMetamagicFeat(m);
                const DFeatInfo* featInfo = Feat::getInfo(feat);
                // A feat GUID with no info is written as its ODBC text, so the entry still shows.
                writeXMLElement(stream, "name", featInfo != nullptr ? featInfo->GetFeatName() : FCString(toODBCString(feat)));
            }
            endXMLElement(stream, "metamagic");
        }
        endXMLElement(stream, "spell");
    }
    endXMLElement(stream, "class");
}

void WriteLoad(DCharacter* character, QTextStream& stream)
{
    int light = 0, medium = 0, heavy = 0;
    // Fills the upper weight limit of each of the three loads.
    DOutputValues::CarryingCapacity(character, light, medium, heavy);
    startXMLElement(stream, "load");
    writeXMLElement(stream, "carried", character->GetCarriedWeight());
    // Limits of 33, 66 and 100 give "1 - 33", "34 - 66" and "67 - 100"; a zero limit prints "-",
    // and each +1 is taken in 64 bits.
    writeXMLElement(stream, "light", light == 0 ? QStringLiteral("-") : QStringLiteral("1 - %1").arg(light));
    writeXMLElement(stream, "medium",
                    medium == 0 ? QStringLiteral("-") : QStringLiteral("%1 - %2").arg(qint64(light) + 1).arg(medium));
    writeXMLElement(stream, "heavy",
                    heavy == 0 ? QStringLiteral("-") : QStringLiteral("%1 - %2").arg(qint64(medium) + 1).arg(heavy));
    endXMLElement(stream, "load");
}

// Like HelperName, for a class's full name.
FCString ClassName(const QUuid& guid, bool& found)
{
    const DClassInfo* info = Class::getInfo(guid);
    found = info != nullptr;
    return found ? info->GetClassFullName() : Empty();
}

// Opens the list element before its first entry only; the caller closes it when started is true.
void WriteAdditional(QTextStream& stream, bool& started, const char* list, const char* entry, const QUuid& classGuid, int level,
                     int remaining)
{
    if (!started) {
        startXMLElement(stream, list);
        started = true;
    }
    startXMLElement(stream, entry);
    bool found = false;
    const FCString name = ClassName(classGuid, found);
    if (found)
        writeXMLElement(stream, "class", name);
    writeXMLElement(stream, "level", QString::number(level));
    // remaining is negative when more are taken than allowed; its size is written, so -2 writes 2,
    // in 64 bits so that no int overflows.
    writeXMLElement(stream, "remaining", QString::number(qAbs(qint64(remaining))));
    endXMLElement(stream, entry);
}

void WriteRealmKeeper(DCharacter* character, QTextStream& stream)
{
    startXMLElement(stream, "realmkeeper");
    startXMLElement(stream, "remaining-points");
    writeXMLElement(stream, "skill", character->GetRemainingSkillPoints());
    // Negative when more feats are taken than there are points; the difference is taken in 64 bits
    // and saturated.
    writeXMLElement(
        stream, "feat",
        DSaturate(qint64(character->GetCharacterStat(kStatFeatPoints)) - character->GetCharacterStat(kStatFeatsTaken)));
    // Class and race epic feat points less those taken, with the same saturation.
    writeXMLElement(stream, "epic-feat",
                    DSaturate(qint64(character->GetCharacterStat(kStatEpicClassFeatPoints)) +
                              character->GetCharacterStat(kStatEpicRaceFeatPoints) -
                              character->GetCharacterStat(kStatEpicFeatsTaken)));
    writeXMLElement(stream, "language", character->GetRemainingTotalLanguagePoints());
    startXMLElement(stream, "bonus-feat");
    qint64 total = 0;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* characterClass = character->GetClassAtPosition(i);
        // Classes with no bonus feat points are left out of the list and of the total.
        if (characterClass == nullptr || characterClass->GetBonusFeatPoints() == 0)
            continue;
        // Can be negative when more bonus feat points were spent than granted.
        const qint64 left = qint64(characterClass->GetBonusFeatPoints()) - characterClass->GetSpentBonusFeatPoints();
        writeXMLNameValue(stream, "class", characterClass->GetClassDescription(false), QString::number(left));
        total += left;
    }
    writeXMLElement(stream, "total", DSaturate(total));
    endXMLElement(stream, "bonus-feat");
    endXMLElement(stream, "remaining-points");

    startXMLElement(stream, "rolls");
    writeXMLElement(stream, "ability", character->GetCharacterRKStat(kRKAbilityRolls));
    writeXMLElement(stream, "hit-points", character->GetCharacterRKStat(kRKHitPointRolls));
    writeXMLElement(stream, "hit-point-adjustment", character->GetCharacterRKStat(kRKHitPointAdjustments));
    endXMLElement(stream, "rolls");

    startXMLElement(stream, "adjustments");
    // Element names indexed by ability number, in the order the loop below walks.
    static const char* const abilities[] = {"strength", "dexterity", "constitution", "intelligence", "wisdom", "charisma"};
    for (int ability = 0; ability < kAbilityCount; ++ability)
        writeXMLElement(stream, abilities[ability], character->GetAbilityStatUserMod(ability));
    writeXMLElement(stream, "initiative", character->GetCharacterStat(kStatUserInitiative));
    writeXMLElement(stream, "fortitude", character->GetCharacterStat(kStatUserFortitude));
    writeXMLElement(stream, "reflex", character->GetCharacterStat(kStatUserReflex));
    writeXMLElement(stream, "will", character->GetCharacterStat(kStatUserWill));
    writeXMLElement(stream, "armor-class", character->GetCharacterStat(kStatUserArmor));
    writeXMLElement(stream, "hit-points", character->GetCharacterStat(kStatUserHitPoints));
    endXMLElement(stream, "adjustments");

    startXMLElement(stream, "totals");
    qint64 points = 0;
    for (int ability = 0; ability < kAbilityCount; ++ability)
        points += character->GetAbilityStat(ability);
    writeXMLElement(stream, "ability-points", DSaturate(points));
    const int copper = character->GetInventoryValue().GetCopperCost();
    // Copper written as gold with two decimals: 12345 writes "123.45", 7 writes "0.07" and -250
    // writes "-2.50".
    writeXMLElement(stream, "inventory-value",
                    QString::asprintf("%d.%02d", copper / 100, copper < 0 ? -(copper % 100) : copper % 100));
    endXMLElement(stream, "totals");

    // The known-spells section is opened only once a spell bought with funds or for free turns up.
    bool started = false;
    for (DChosenSpell* spell : SpellsOf(character->GetKnownSpellSet())) {
        const int purchase = spell->GetPurchaseType();
        if (purchase != kPurchaseFunds && purchase != kPurchaseFree)
            continue;
        if (!started) {
            startXMLElement(stream, "known-spells");
            started = true;
        }
        startXMLElement(stream, "known-spell");
        writeXMLElement(stream, "name", spell->GetSpellDescription());
        bool found = false;
        const FCString name = ClassName(spell->GetCasterClassGuid(), found);
        if (found)
            writeXMLElement(stream, "class", name);
        writeXMLElement(stream, "level", spell->GetSpellLevel());
        if (spell->GetCasterClassGuid() == kClassWizard)
            writeXMLElement(stream, "with", purchase == kPurchaseFunds ? "Funds" : "Free");
        endXMLElement(stream, "known-spell");
    }
    if (started)
        endXMLElement(stream, "known-spells");

    started = false;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* caster = character->GetClassAtPosition(i);
        if (caster == nullptr || !caster->HasCasterFlag(kCasterKnows))
            continue;
        // Levels 0 to 9: an entry for each level where the class can know spells and more are
        // known than allowed.
        for (int level = 0; level <= 9; ++level)
            if (caster->GetSpellsCanKnow(level) > 0 && caster->GetRemainingSpellsCanKnow(level) < 0)
                WriteAdditional(stream, started, "additional-known-spells", "additional-known-spell", caster->GetClassGuid(),
                                level, caster->GetRemainingSpellsCanKnow(level));
    }
    if (started)
        endXMLElement(stream, "additional-known-spells");

    started = false;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* caster = character->GetClassAtPosition(i);
        if (caster == nullptr || !caster->HasCasterFlag(kCasterPrepares))
            continue;
        // Wizards are checked from level 0, other preparing casters from level 1.
        const int first = caster->GetClassGuid() == kClassWizard ? 0 : 1;
        for (int level = first; level <= 9; ++level)
            if (caster->GetSpellsPerDay(level) > 0 && caster->GetRemainingSpellsPerDay(level) < 0)
                WriteAdditional(stream, started, "additional-prepared-spells", "additional-prepared-spell",
                                caster->GetClassGuid(), level, caster->GetRemainingSpellsPerDay(level));
        // A second pass for the extra class slots; both passes write into the same list element.
        for (int level = first; level <= 9; ++level)
            if (caster->GetExtraClassSpellsPerDay(level) > 0 && caster->GetRemainingExtraClassSpellsPerDay(level) < 0)
                WriteAdditional(stream, started, "additional-prepared-spells", "additional-prepared-spell",
                                caster->GetClassGuid(), level, caster->GetRemainingExtraClassSpellsPerDay(level));
    }
    if (started)
        endXMLElement(stream, "additional-prepared-spells");
    endXMLElement(stream, "realmkeeper");
}

void WriteVariables(DCharacter* character, QTextStream& stream)
{
    FCPointerArray<DVariable>& variables = character->GetVariableArray();
    bool started = false;
    for (int i = 0; i < variables.GetSize(); ++i) {
        const DVariable* variable = variables.GetAt(i);
        // Null entries are skipped, and the variables element is opened only when a variable
        // exists.
        if (variable == nullptr)
            continue;
        if (!started) {
            startXMLElement(stream, "variables");
            started = true;
        }
        startXMLElement(stream, "variable");
        FCString name;
        if (!DRecordNames::ById(kTableInfoVariableNames, variable->GetId(), name))
            name = FCString(QStringLiteral("Undefined:%1").arg(variable->GetId()));
        writeXMLElement(stream, "name", name);
        writeXMLElement(stream, "value", variable->GetValue());
        endXMLElement(stream, "variable");
    }
    if (started)
        endXMLElement(stream, "variables");
}

} // namespace

void writeSpellsXML(DCharacter* character, QTextStream& stream)
{
    startXMLElement(stream, "spells");
    // Type names by table and id for this document, misses included as nullopt, so that a failed
    // lookup is not repeated.
    QHash<QPair<int, int>, std::optional<QString>> typeNames;
    QUuid previous;
    bool first = true;
    // The second set holds every caster's list and the prepared and known spells; the first
    // keeps the spells made for the lists alive while they are written.
    FCPointerSet<FCObject> made;
    FCPointerSet<FCObject> complete;
    // Fills complete with every caster's spells; made holds the spells the call creates, which
    // must outlive the loop below.
    DHandBook::BuildCompleteSpellList(character, made, complete, kSpellCasterNone);
    QList<QUuid> guids;
    FCPointerSet<FCObject>::Cursor cursor;
    complete.InitializeIterator(cursor);
    FCObject* object = nullptr;
    // Only DSpellBase objects add a GUID, in the order the set's cursor yields them.
    while (complete.NextObject(object, cursor))
        if (const auto* spell = dynamic_cast<const DSpellBase*>(object))
            guids.append(spell->GetSpellGuid());
    QHash<QUuid, SpellRow> rows;
    // One batched read for all the spells; if it fails, each spell is read with its own two
    // queries.
    const bool read = ReadSpellRows(guids, rows);
    for (const QUuid& guid : guids) {
        // Only a GUID equal to the one just before it is skipped; a repeat further down the list
        // is written again.
        const bool repeated = !first && guid == previous;
        first = false;
        previous = guid;
        if (repeated)
            continue;
        SpellRow one;
        const SpellRow* row = nullptr;
        if (read) {
            auto found = rows.constFind(guid);
            // A spell with no row read, for one of a set not loaded, is left out.
            if (found == rows.constEnd())
                continue;
            row = &*found;
        } else {
            // The one-by-one path used when the batched read failed; a spell whose info cannot be
            // read is left out.
            if (!DDatabase::GetInfo(kTableInfoSpell, guid, &one.info))
                continue;
            FCString help;
            DDatabase::GetHelpText(kTableInfoSpell, guid, help);
            one.help = help;
            row = &one;
        }
        const DSpellInfo& info = row->info;
        startXMLElement(stream, "spell");
        writeXMLElement(stream, "name", DRecordRow::Shown(info.GetSpellName()));
        const DSchoolInfo* school = DDatabase::GetSchoolInfo(info.GetSchoolId());
        writeXMLElement(stream, "school", school != nullptr ? school->GetSchoolName() : Empty());
        bool found = false;
        QString casting = QString::number(info.GetCastingTime());
        // The unit is appended only when found: a time of 1 with unit U writes "1 U", and without
        // a unit just "1".
        const FCString unit = HelperName(0, info.GetCastingTimeType(), found);
        if (found)
            casting += QLatin1Char(' ') + unit;
        writeXMLElement(stream, "casting-time", casting);
        const struct
        {
            const char* name;
            int helper;
            int id;
        } helpers[] = {
            {"range", 1, info.GetRangeType()}, {"duration", 2, info.GetDurationType()}, {"save", 3, info.GetSaveType()}};
        // Each of range, duration and save is written only when its helper row is found.
        for (const auto& helper : helpers) {
            const FCString text = HelperName(helper.helper, helper.id, found);
            if (found)
                writeXMLElement(stream, helper.name, text);
        }
        const struct
        {
            const char* name;
            int table;
            int id;
        } types[] = {{"resistance", kTableTypesSpellResistance, info.GetResistanceId()},
                     {"components", kTableTypesSpellComponentFlags, info.GetComponentsId()},
                     {"descriptors", kTableTypesSpellDescriptors, info.GetDescriptorsId()}};
        for (const auto& type : types) {
            // These few rows repeat from spell to spell; each is read once per document.
            const QPair<int, int> key(type.table, type.id);
            auto known = typeNames.constFind(key);
            if (known == typeNames.constEnd()) {
                FCString text;
                known = typeNames.insert(key, DRecordNames::ById(type.table, type.id, text) ? std::optional<QString>(text)
                                                                                            : std::nullopt);
            }
            // A type whose name lookup failed writes no element for any spell.
            if (known->has_value())
                writeXMLElement(stream, type.name, **known);
        }
        // Written even when the help text is empty.
        writeXMLElement(stream, "short-description", row->help);
        endXMLElement(stream, "spell");
    }
    endXMLElement(stream, "spells");
}

void writeSpellListsXML(DCharacter* character, QTextStream& stream, bool sortSpells)
{
    startXMLElement(stream, "spells-known");
    // Class casters need the casts flag; every race caster in the array gets a known list.
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* caster = character->GetClassAtPosition(i);
        if (caster != nullptr && caster->HasCasterFlag(kCasterCasts))
            WriteCasterKnownSpells(character, stream, caster, false, sortSpells);
    }
    FCPointerArray<DSpellCaster>& raceCasters = character->GetRaceSpellCasterArray();
    for (int i = 0; i < raceCasters.GetSize(); ++i)
        if (DSpellCaster* caster = raceCasters.GetAt(i))
            WriteCasterKnownSpells(character, stream, caster, true, sortSpells);
    endXMLElement(stream, "spells-known");

    startXMLElement(stream, "spells-prepared");
    // Class casters need both the casts and the prepares flags, race casters only the prepares
    // flag.
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* caster = character->GetClassAtPosition(i);
        if (caster != nullptr && caster->HasCasterFlag(kCasterCasts) && caster->HasCasterFlag(kCasterPrepares))
            WriteCasterPreparedSpells(character, stream, caster, false);
    }
    for (int i = 0; i < raceCasters.GetSize(); ++i) {
        DSpellCaster* caster = raceCasters.GetAt(i);
        if (caster != nullptr && caster->HasCasterFlag(kCasterPrepares))
            WriteCasterPreparedSpells(character, stream, caster, true);
    }
    endXMLElement(stream, "spells-prepared");
}

void writeCharacterPossessionsXML(DCharacter* character, QTextStream& stream, bool sortSpells)
{
    // The items in the map's own order, null entries skipped.
    startXMLElement(stream, "items");
    FCPointerMap<int, DChosenItem>& items = character->GetItemMap();
    items.InitializeIterator();
    DChosenItem* item = nullptr;
    while (items.NextObject(item))
        if (item != nullptr)
            item->writeXML(stream);
    endXMLElement(stream, "items");
    // The spell descriptions and lists are written only when some class casts or the race has
    // spell casters.
    if (character->HasClassWithCasterFlag(kCasterCasts) || character->HasRaceSpellCasters()) {
        writeSpellsXML(character, stream);
        writeSpellListsXML(character, stream, sortSpells);
    }
    WriteLoad(character, stream);
    startXMLElement(stream, "languages");
    FCPointerMap<QUuid, DChosenLanguage>& languages = character->GetLanguageMap();
    languages.InitializeIterator();
    DChosenLanguage* language = nullptr;
    while (languages.NextObject(language))
        if (language != nullptr)
            writeXMLElement(stream, "language", language->GetLanguageDescription());
    endXMLElement(stream, "languages");
    // The coins write their own element.
    character->GetCurrency().writeXML(stream);
    // The game master's section comes before the variables, which are written last.
    WriteRealmKeeper(character, stream);
    WriteVariables(character, stream);
}
