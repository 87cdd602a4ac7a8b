/*
 * Caches the creature-template records in a map keyed by GUID, filled from the database on the
 * first lookup, and decides whether a character meets a template's requirement rows.
 * areRequirementsMet runs one prepared statement over the template's requirement rows and keeps
 * that statement across calls until dropStatements. testRequirement judges each row, grouping
 * rules in areRequirementsMet combine the verdicts, and addRequirement turns each row into a
 * status line when a list is given. After the rows, the alignments the template's effects allow
 * are matched against those of every template the character already has. asksForAnimalForm and
 * TemplateAlignments query the effects table with a statement made on each call.
 */
#include "core/records/Template.h"

#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/FormatRecordText.h"
#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRequirementLine.h"
#include "core/records/DTemplateEffectInfo.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/TemplateRequirementKinds.h"

#include <memory>

FCPointerMap<QUuid, FCObject> Template::Map;
bool Template::MapReady = false;
odbc::PreparedStatement* Template::Requirements = nullptr;
bool Template::RequirementsReady = false;

namespace {

// The groups of which one met row is enough.
enum TemplateGroup { kTemplateGroupAlignment, kGroupRaceClass, kGroupClass, kTemplateGroupCount };

// Maps a requirement kind to its group index. -1 marks kinds whose rows each have to hold on their
// own, such as ability or caster level.
int TemplateGroupOf(int type)
{
    switch (type) {
    case templatereq::kAlignment: return kTemplateGroupAlignment;
    case templatereq::kRaceClass: return kGroupRaceClass;
    case templatereq::kClass: return kGroupClass;
    default: return -1;
    }
}

// Keeps the low 32 bits of a 64-bit column as an int: 0x100000003 gives 3, and -1 stays -1.
int TemplateLow32(qint64 value) { return int(quint32(quint64(value))); }

} // namespace

void Template::reloadMap()
{
    // Clearing the flag makes the next getMap or getInfo load the table again.
    MapReady = false;
    Map.RemoveAll();
}

void Template::preloadMap()
{
    // Set first: a failed load is not retried on every lookup.
    MapReady = true;
    DDatabase::LoadGuidObjectPtrMapODBC(kTableInfoTemplate, "DTemplateInfo", Map, nullptr);
}

FCPointerMap<QUuid, FCObject>* Template::getMap()
{
    // Only the first call after start-up or after reloadMap queries the database.
    if (!MapReady)
        preloadMap();
    return &Map;
}

void Template::InitObjectIterator() { Map.InitializeIterator(); }

bool Template::NextObject(FCObject** object)
{
    FCObject* next = nullptr;
    // At the end of the walk, *object is left untouched and false is returned.
    if (!Map.NextObject(next))
        return false;
    *object = next;
    return true;
}

// Loads the map when needed and returns null when no record has the GUID. The static cast relies
// on preloadMap filling the map with DTemplateInfo objects.
DTemplateInfo* Template::getInfo(const QUuid& templateGuid) { return static_cast<DTemplateInfo*>(getMap()->Find(templateGuid)); }

bool Template::isAllowed(DCharacter* character, DTemplateInfo* info, QStringList* lines)
{
    if (info == nullptr)
        return false;
    return areRequirementsMet(character, info->GetTemplateGuid(), lines);
}

void Template::dropStatements()
{
    delete Requirements;
    Requirements = nullptr;
    // Resetting the flag makes the next areRequirementsMet prepare the statement again on the
    // connection current at that time.
    RequirementsReady = false;
}

bool Template::testRequirement(DCharacter* character, odbc::ResultSet* row, int type)
{
    // Both helpers read the current row by column name. DataId, Data and DataGuid mean something
    // different for each kind, as the cases below show.
    const auto column = [row](const char* name) { return row->getLong(QString::fromLatin1(name)); };
    const auto guid = [row](const char* name) { return row->getGUID(QString::fromLatin1(name)); };
    switch (type) {
    case templatereq::kAlignment: return qint64(character->GetAlignmentId()) == column("DataId");
    case templatereq::kRaceClass: {
        const bool is = character->GetRaceClassGuid(true) == guid("DataGuid");
        // Data equal to kExcludedRaceClass turns the test around: the creature passes only when
        // its race class is not the named one.
        return column("Data") == templatereq::kExcludedRaceClass ? !is : is;
    }
    case templatereq::kCasterLevel: return qint64(character->GetCharacterStat(kStatSpellCasterLevel)) >= column("Data");
    // DataId names the ability and Data gives the least score. For example, DataId 2 with Data 13
    // passes when ability stat 2 is 13 or more.
    case templatereq::kAbility: return qint64(character->GetAbilityStat(TemplateLow32(column("DataId")))) >= column("Data");
    case templatereq::kRacialQuality: {
        const bool has = character->HasSpecialQuality(guid("DataGuid"));
        // For racial qualities the exclusion mark sits in DataId, not in Data as it does for
        // sub-types and templates.
        return column("DataId") < 0 ? !has : has;
    }
    case templatereq::kRaceSubtype: {
        const bool has = character->HasSubType(TemplateLow32(column("DataId")));
        return column("Data") < 0 ? !has : has;
    }
    case templatereq::kClass: return character->IsClassLevel(guid("DataGuid"), TemplateLow32(column("Data")));
    case templatereq::kTemplate: {
        // A reference index of 0 or more counts as having the template.
        const bool has = character->GetTemplateReference(guid("DataGuid")) >= 0;
        return column("Data") < 0 ? !has : has;
    }
    // Unknown kinds never pass; areRequirementsMet skips them before calling this.
    default: return false;
    }
}

bool Template::areRequirementsMet(DCharacter* character, const QUuid& templateGuid, QStringList* lines)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection the template has no requirement rows.
    if (connection == nullptr)
        return true;
    // allMet collects the kinds that must each hold. For each group, hasRows records that the
    // template has rows of that group, and oneMet records that at least one of them passed.
    bool allMet = true;
    bool hasRows[kTemplateGroupCount] = {};
    bool oneMet[kTemplateGroupCount] = {};
    try {
        // The statement is prepared once and reused, with this call's GUID bound to it.
        if (!RequirementsReady) {
            Requirements = connection->prepareStatement(
                QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(DDatabase::GetTableName(kTableInfoTemplateRequirements)));
            RequirementsReady = true;
        }
        Requirements->setGUID(1, templateGuid);
        std::unique_ptr<odbc::ResultSet> rows(Requirements->executeQuery());
        while (rows->next()) {
            const qint64 type = rows->getLong(QStringLiteral("Type"));
            // Rows of kinds outside 0 to kLastKind are skipped: they neither fail the template nor
            // add a line.
            if (type < templatereq::kAlignment || type > templatereq::kLastKind)
                continue;
            const bool met = testRequirement(character, rows.get(), int(type));
            // An excluded creature type is no alternative: each must hold.
            const bool negated = type == templatereq::kRaceClass &&
                                 rows->getLong(QStringLiteral("Data")) == templatereq::kExcludedRaceClass;
            const int group = negated ? -1 : TemplateGroupOf(int(type));
            if (group >= 0) {
                // Once a group has a met row, its later rows change nothing, though each still
                // gets its line. Example: alignment rows with DataId 1 and 2, for a character of
                // alignment 2. The first row sets hasRows with oneMet false; the second sets
                // oneMet true, so the group passes.
                if (!oneMet[group]) {
                    hasRows[group] = true;
                    oneMet[group] = met;
                }
            } else {
                // A failing negated race-class row, or a failing row of any ungrouped kind, fails
                // the whole template.
                allMet = allMet && met;
            }
            addRequirement(lines, rows.get(), int(type), met ? kStatusMet : kStatusUnmet, QString());
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        // Requirements that could not be read are not met.
        return false;
    }
    // A group fails only when it had rows and none of them passed; a template without rows of a
    // group is not held back by that group.
    for (int group = 0; group < kTemplateGroupCount; ++group)
        if (hasRows[group] && !oneMet[group])
            allMet = false;
    // A template whose creatures are of alignments none of which an applied template allows (a
    // half-celestial after a half-fiend) cannot hold beside it.
    if (character != nullptr) {
        const QList<int> wanted = TemplateAlignments(connection, templateGuid);
        // No applied template is checked when this template allows any alignment, since the list
        // is then empty. An applied template that allows any alignment, or this same template
        // already applied, is passed over without a line.
        for (int i = 0; i < character->GetAppliedTemplateCount() && !wanted.isEmpty(); ++i) {
            const QUuid applied = character->GetAppliedTemplate(i);
            const QList<int> allowed = TemplateAlignments(connection, applied);
            if (applied == templateGuid || allowed.isEmpty())
                continue;
            bool shared = false;
            // One alignment in both lists is enough: wanted {1, 2} against allowed {2, 5} shares
            // 2.
            for (int alignment : wanted)
                shared = shared || allowed.contains(alignment);
            allMet = allMet && shared;
            const DTemplateInfo* info = getInfo(applied);
            addRequirement(lines, nullptr, -1, shared ? kStatusMet : kStatusUnmet,
                           QStringLiteral("Alignment of:") +
                               (info != nullptr ? QString(info->GetTemplateName()) : toODBCString(applied)));
        }
    }
    return allMet;
}

bool Template::asksForAnimalForm(const QUuid& templateGuid)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(
            connection->prepareStatement(QStringLiteral("SELECT Type FROM %1 WHERE (Id=?) AND (Type=?)")
                                             .arg(DDatabase::GetTableName(kTableInfoTemplateEffects))));
        statement->setGUID(1, templateGuid);
        statement->setInt(2, DTemplateEffectInfo::kEffectAnimalForm);
        odbc::ResultSet* rows = statement->executeQuery();
        return rows != nullptr && rows->next();
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

QList<int> Template::TemplateAlignments(odbc::Connection* connection, const QUuid& templateGuid)
{
    QList<int> alignments;
    // The connection must not be null; areRequirementsMet passes only a non-null one. A failed
    // query is reported, and the alignments read before the failure are still returned.
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(
            connection->prepareStatement(QStringLiteral("SELECT Data1 FROM %1 WHERE (Id=?) AND (Type=?)")
                                             .arg(DDatabase::GetTableName(kTableInfoTemplateEffects))));
        statement->setGUID(1, templateGuid);
        statement->setInt(2, DTemplateEffectInfo::kEffectAlignment);
        odbc::ResultSet* rows = statement->executeQuery();
        while (rows != nullptr && rows->next())
            alignments << int(rows->getLong(1));
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    return alignments;
}

void Template::addRequirement(QStringList* lines, odbc::ResultSet* row, int type, reqStatus status, const QString& text)
{
    // Without a list nothing is built, so callers that want only the verdict make no name lookups.
    if (lines == nullptr)
        return;
    QString line;
    QString sql;
    QString suffix;
    // value fills a "%d" in the looked-up name. It is DataId for ability and racial-quality rows
    // and 0 for every other kind.
    qint64 value = 0;
    const auto column = [row](const char* name) { return row->getLong(QString::fromLatin1(name)); };
    const auto guidText = [row](const char* name) { return toODBCString(row->getGUID(QString::fromLatin1(name))); };
    const auto table = [](int index) { return QString(DDatabase::GetTableName(index)); };
    switch (type) {
    // Type -1 is the alignment line built by areRequirementsMet. Only text is used here, and row
    // is null in that case, so no column helper may run for it.
    case -1: line = text; break;
    case templatereq::kAlignment:
        line = QStringLiteral("Alignment:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(table(kTableInfoAlignment)).arg(column("DataId"));
        break;
    case templatereq::kRaceClass:
        line = QString::fromLatin1(column("Data") == templatereq::kExcludedRaceClass ? "Not Monster:" : "Monster:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)").arg(table(kTableInfoClass), guidText("DataGuid"));
        break;
    case templatereq::kAbility:
        line = QStringLiteral("Ability:");
        value = column("DataId");
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(table(kTableTypesAbilities)).arg(value);
        // Ability and class rows end with " >= " and Data, placed after the name.
        suffix = QStringLiteral(" >= ") + QString::number(column("Data"));
        break;
    case templatereq::kRacialQuality:
        line = QString::fromLatin1(column("DataId") < 0 ? "Not Racial Quality:" : "Racial Quality:");
        value = column("DataId");
        sql = QStringLiteral("SELECT * FROM %1 WHERE ([Guid]=%2)").arg(table(kTableInfoRaceSpecialQuality), guidText("DataGuid"));
        break;
    case templatereq::kRaceSubtype:
        line = QString::fromLatin1(column("Data") < 0 ? "Not Race SubType:" : "Race SubType:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE ([Id]=%2)").arg(table(kTableInfoRaceSubtypes)).arg(column("DataId"));
        break;
    case templatereq::kClass:
        line = QStringLiteral("Class:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)").arg(table(kTableInfoClass), guidText("DataGuid"));
        suffix = QStringLiteral(" >= ") + QString::number(column("Data"));
        break;
    case templatereq::kTemplate:
        line = QString::fromLatin1(column("Data") < 0 ? "Not Template:" : "Template:");
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)").arg(table(kTableInfoTemplate), guidText("DataGuid"));
        break;
    // Caster level has no name table, so the line is complete here and no query runs.
    case templatereq::kCasterLevel: line = QStringLiteral("Spell Caster >= ") + QString::number(column("Data")); break;
    // An unlisted kind still appends a line, with empty text.
    default: break;
    }
    QString name;
    // Names may carry "%d" for the value; nothing else in them is formatted.
    if (!sql.isEmpty() && DRequirementLine::QueryName(sql, QStringLiteral("Name"), &name) == DRequirementLine::kNameFound)
        line += FormatRecordText(name, {value, 0});
    DRequirementLine::Append(lines, status, line + suffix);
}
