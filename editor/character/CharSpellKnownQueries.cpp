// The spells known page's own queries: the spells, domain spells, combat modes and powers its
// filters select, and a wizard's cantrips.

#include "editor/character/CharSpellKnownFrame.h"

#include "System/FCGuid.h"
#include "core/character/DCharacter.h"
#include "editor/common/EditorListItems.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSchoolInfo.h"

#include <QTreeWidget>

#include <exception>
#include <memory>

namespace {

// Maps a kTableInfo index to the table name that DDatabase gives it.
QString Table(int index) { return DDatabase::GetTableName(index); }

// Hides spells of the source sets that are not loaded.
QString SpellFilter() { return DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString()); }

// Runs a SELECT and hands the rows over; a failure shows "Query failed" and keeps the rows
// added so far. False when the statement failed.
template <class ReadRows> bool SpellKnownQueriesRunQuery(const QString& sql, ReadRows&& read, bool traceFailure = false)
{
    // Without a connection the query is not run and no failure is reported.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        // The unique_ptr frees the statement on both the normal return and the exception path.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        read(rows);
        return true;
    } catch (const std::exception& error) {
        // Only AddClassSpells asks for this trace of the statement and the error text on debug
        // output.
        if (traceFailure)
            qDebug("%s\n%s", qPrintable(sql), error.what());
        // Every failed statement is reported, whether or not it was traced.
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

QString AbilityShortName(int ability)
{
    static const char* const kNames[] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
    // Indexes 0 to 5 map to the six short names, for example 4 gives "Wis"; any other value,
    // negative ones included, gives "--".
    return ability >= 0 && ability < 6 ? QLatin1String(kNames[ability]) : QStringLiteral("--");
}

} // namespace

// Picks the query from the selection mode and the domain view: mode 1 with a domain view lists
// domain spells, mode 2 with one lists powers, and every other case, including a domain view of 0,
// lists the class's spells.
void CharSpellKnownFrame::FillFromList()
{
    const QUuid classGuid = GetCasterClassGuid();
    mFromList->setEnabled(true);
    mFromList->clear();
    // Rows go in unsorted; the list sorts once at the end.
    mFromList->setSortingEnabled(false);
    if (mSelectionMode == 1) {
        if (mDomainView == 0)
            AddClassSpells(classGuid);
        else
            AddDomainSpells();
    } else if (mSelectionMode == 2) {
        if (mDomainView == 0)
            AddClassSpells(classGuid);
        else
            AddPowers(classGuid);
    } else {
        AddClassSpells(classGuid);
    }
    // Turning sorting back on sorts every row that was added once.
    mFromList->setSortingEnabled(true);
    mFromList->scrollToTop();
}

// Psionic casters read the spell table by school and get no level, so their rows carry -1; other
// casters join the level table on the class and get one row per distinct guid, name, level and
// school.
void CharSpellKnownFrame::AddClassSpells(const QUuid& classGuid)
{
    const QString spells = Table(kTableInfoSpell);
    const QString levels = Table(kTableInfoSpellLevel);
    QString sql;
    bool withLevel = false;
    if (IsPsionicCaster()) {
        // Without a school filter both psionic mode schools are listed; with one, only that school
        // is listed.
        if (mSchoolFilter.isNull())
            sql = QStringLiteral("SELECT * FROM %1 WHERE ([SchoolId] IN (%2,%3))%4")
                      .arg(spells, toODBCString(kPsionicAttackMode), toODBCString(kPsionicDefenseMode), SpellFilter());
        else
            sql = QStringLiteral("SELECT * FROM %1 WHERE ([SchoolId]=%2)%3")
                      .arg(spells, toODBCString(mSchoolFilter), SpellFilter());
    } else {
        withLevel = true;
        // DISTINCT keeps one row for each combination of guid, name, level and school, even when
        // the join yields it more than once.
        sql = QStringLiteral("SELECT  DISTINCT %1.[Guid],Name,%2.[Level],SchoolId FROM %1 INNER JOIN %2 ON "
                             "%1.[Guid]=%2.[Id] WHERE (%2.[ClassId]=%3)%4")
                  .arg(spells, levels, toODBCString(classGuid), SpellFilter());
    }
    SpellKnownQueriesRunQuery(
        sql,
        [&](odbc::ResultSet* rows) {
            const int guid = rows->findColumn(QStringLiteral("Guid"));
            const int name = rows->findColumn(QStringLiteral("Name"));
            const int schoolColumn = rows->findColumn(QStringLiteral("SchoolId"));
            // -1 marks that the result has no level column to read.
            const int levelColumn = withLevel ? rows->findColumn(QStringLiteral("Level")) : -1;
            while (rows->next()) {
                const QUuid school = rows->getGUID(schoolColumn);
                int level = -1;
                if (withLevel) {
                    level = int(rows->getLong(levelColumn));
                    // A level filter of -1 lets every level through; it is only checked when
                    // levels were read.
                    if (mLevelFilter != -1 && mLevelFilter != level)
                        continue;
                }
                // The school filter is checked again here because the non-psionic query does not
                // select by school.
                if (!mSchoolFilter.isNull() && mSchoolFilter != school)
                    continue;
                // The school is passed with the row as well as its level.
                NewSchoolSpellRow(mFromList, rows->getGUID(guid), level, school, DRecordRow::ShownString(rows, name));
            }
        },
        true);
}

// Lists the domain spells of every domain, not only the character's; the level and domain filters
// are applied in code while the rows are read.
void CharSpellKnownFrame::AddDomainSpells()
{
    const QString spells = Table(kTableInfoSpell);
    const QString levels = Table(kTableInfoSpellLevel);
    const QString domains = Table(kTableInfoDomain);
    // GUIDs are stored as braced text: rows without a domain hold the all-zero text.
    const QString sql = QStringLiteral("SELECT %1.[Guid], %1.[Name], %2.[Level], %2.[DomainId] AS DId, %3.[Name] AS DName "
                                       "FROM (%1 INNER JOIN %2 ON %1.[Guid] = %2.[Id]) INNER JOIN %3 ON "
                                       "%2.[DomainId] = %3.[Guid] WHERE (%2.[DomainId]>%4)")
                            .arg(spells, levels, domains, toODBCString(QUuid()));
    SpellKnownQueriesRunQuery(sql, [&](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int levelColumn = rows->findColumn(QStringLiteral("Level"));
        const int domainColumn = rows->findColumn(QStringLiteral("DId"));
        const int domainName = rows->findColumn(QStringLiteral("DName"));
        while (rows->next()) {
            const QUuid domain = rows->getGUID(domainColumn);
            const int level = int(rows->getLong(levelColumn));
            if (mLevelFilter != -1 && mLevelFilter != level)
                continue;
            if (!mDomainFilter.isNull() && mDomainFilter != domain)
                continue;
            // The type column shows the domain's name, and the domain id is stored on the row as
            // well.
            SpellItem* row = NewSpellRow(mFromList, rows->getGUID(guid), level, DRecordRow::ShownString(rows, name),
                                         DRecordRow::ShownString(rows, domainName));
            row->SetDomainId(domain);
        }
    });
}

// Builds one of three statements: with revised psionics a union of powers with and without a
// discipline; otherwise, when the class has level rows, its powers matched to disciplines by
// school name; else every power that has a discipline, together with its key ability.
void CharSpellKnownFrame::AddPowers(const QUuid& classGuid)
{
    const QString S = Table(kTableInfoSpell);
    const QString L = Table(kTableInfoSpellLevel);
    const QString P = Table(kTableInfoPsionDisciplines);
    const QString K = Table(kTableInfoSpellSchools);
    const QString G = toODBCString(classGuid);
    const QString Z = toODBCString(QUuid());
    bool withAbility = false;
    QString sql;
    if (DDatabase::bUsingRevisedPsionics) {
        // The second part's columns are read by the first part's names: its school name as DName.
        // The first part leaves out the "None" discipline of the null GUID, whose powers the
        // second part lists.
        sql = QStringLiteral("SELECT %1.[Guid],%1.[Name],%2.[Level],%2.[DomainId] AS DId,%3.[Name] AS DiscName,"
                             "%4.[Guid] AS SchoolId, %4.[Name] AS DName\nFROM %1,%2,%3,%4\n"
                             "WHERE (%2.[ClassId]=%5) AND (%2.[Id]=%1.[Guid]) AND (%2.[DomainId]=%3.[Guid]) AND "
                             "(%1.[SchoolId]=%4.[Guid]) AND (%2.[DomainId]>%6)\nUNION\n"
                             "SELECT %1.[Guid],%1.[Name],%2.[Level],%2.[DomainId] AS DId,'No Discipline' AS DName,"
                             "%4.[Guid] AS SchoolId, %4.[Name] AS SchoolName\nFROM %1,%2,%4\n"
                             "WHERE (%2.[ClassId]=%5) AND (%2.[Id]=%1.[Guid]) AND (%2.[DomainId]=%6) AND "
                             "(%1.[SchoolId]=%4.[Guid])")
                  .arg(S, L, P, K, G, Z);
    } else {
        // Counts the class's level rows to choose between the two non-revised statements; if the
        // count query fails, nothing is listed.
        qint64 count = 0;
        const bool counted = SpellKnownQueriesRunQuery(
            QStringLiteral("SELECT COUNT(*) AS [Count] FROM %1 WHERE ([ClassId]=%2)").arg(L, G), [&](odbc::ResultSet* rows) {
                if (rows->next())
                    count = rows->getLong(QStringLiteral("Count"));
            });
        if (!counted)
            return;
        // The discipline is found by name: a school whose name begins with the discipline's name
        // belongs to that discipline.
        if (count > 0) {
            // Each power with the discipline whose name begins its school's name.
            sql = QStringLiteral("SELECT %1.[Guid],%1.[Name],%2.[Level],%3.[Guid] AS DId,%4.[Name] AS DName "
                                 "FROM %1,%2,%4,%3 WHERE  (%1.[Guid]=%2.[Id]) AND (%1.SchoolId=%4.[Guid]) AND "
                                 "(%4.Name LIKE %3.Name || '%') AND (%2.[ClassId]=%5)")
                      .arg(S, L, P, K, G);
        } else {
            // This statement is not limited to the class and also reads AbilityType for the type
            // column.
            withAbility = true;
            sql = QStringLiteral("SELECT %1.[Guid],%1.[Name],%2.[Level],%2.[DomainId] AS DId,%3.[Name] AS DName,"
                                 "AbilityType FROM (%1 INNER JOIN %2 ON %1.[Guid] = %2.[Id]) INNER JOIN %3 ON "
                                 "%2.[DomainId] = %3.[Guid] WHERE (%2.[DomainId]>%4)")
                      .arg(S, L, P, Z);
        }
    }
    // Read once here so the row loop uses the same setting that chose the statement.
    const bool revised = DDatabase::bUsingRevisedPsionics;
    SpellKnownQueriesRunQuery(sql, [&](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int levelColumn = rows->findColumn(QStringLiteral("Level"));
        const int domainColumn = rows->findColumn(QStringLiteral("DId"));
        const int typeColumn = rows->findColumn(QStringLiteral("DName"));
        // Only the revised statement selects a SchoolId column.
        const int schoolColumn = revised ? rows->findColumn(QStringLiteral("SchoolId")) : -1;
        const int abilityColumn = withAbility ? rows->findColumn(QStringLiteral("AbilityType")) : -1;
        while (rows->next()) {
            const QUuid domain = rows->getGUID(domainColumn);
            const int level = int(rows->getLong(levelColumn));
            if (mLevelFilter != -1 && mLevelFilter != level)
                continue;
            // The revised view filters by school; the others filter by the discipline kept as the
            // domain id.
            if (revised) {
                const QUuid school = rows->getGUID(schoolColumn);
                if (!mSchoolFilter.isNull() && mSchoolFilter != school)
                    continue;
            } else if (!mDomainFilter.isNull() && mDomainFilter != domain) {
                continue;
            }
            QString type = rows->getString(typeColumn);
            // The key ability is appended in brackets, for example AbilityType 3 adds " (Int)"
            // after the discipline name.
            if (withAbility)
                type += QStringLiteral(" (") + AbilityShortName(rows->getInt(abilityColumn)) + QLatin1Char(')');
            SpellItem* row = NewSpellRow(mFromList, rows->getGUID(guid), level, DRecordRow::ShownString(rows, name), type);
            // The row keeps the discipline id that was read as DId.
            row->SetDomainId(domain);
        }
    });
}

// Puts the class's spells of the given level straight into the known list, tagged with
// kCantripData so that they cannot be removed.
void CharSpellKnownFrame::AddCantrips(const QUuid& classGuid, int level)
{
    const QString spells = Table(kTableInfoSpell);
    const QString levels = Table(kTableInfoSpellLevel);
    // The three-string arg fills %1 to %3; each later call fills the lowest marker left, %4 with
    // the level and %5 with the source filter.
    const QString sql = QStringLiteral("SELECT [Guid], Name, SchoolId FROM %1 INNER JOIN %2 ON %1.[Guid] = %2.[Id] "
                                       "WHERE (%2.[ClassId]=%3) AND (%2.[Level]=%4)%5")
                            .arg(spells, levels, toODBCString(classGuid))
                            .arg(level)
                            .arg(SpellFilter());
    SpellKnownQueriesRunQuery(sql, [&](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int school = rows->findColumn(QStringLiteral("SchoolId"));
        while (rows->next()) {
            // A specialist has no cantrip of a school he gave up.
            if (mCharacter != nullptr && mCharacter->IsSchoolProhibited(rows->getGUID(school)))
                continue;
            SpellItem* row = NewSpellRow(mToList, rows->getGUID(guid), level, DRecordRow::ShownString(rows, name), tr("Cantrip"));
            // The school id is stored on the row as well as being checked above.
            row->SetSchoolId(rows->getGUID(school));
            row->SetData(kCantripData);
        }
    });
}
