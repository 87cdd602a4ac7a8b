#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"

#include <QString>
#include <QList>
#include <QStringList>
#include <QUuid>

class DCharacter;
class DTemplateInfo;
namespace odbc {
class Connection;
class PreparedStatement;
class ResultSet;
} // namespace odbc

// The creature templates of the rules database keyed by template GUID, loaded on first use,
// and whether a character or monster may receive a template. The records belong to the map:
// callers neither retain nor release them and do not keep them across reloadMap.
class VALTOR_CORE_EXPORT Template
{
public:
    // Status of one requirement line: 1 met, 2 not met; 0 is neutral.
    enum reqStatus : int { kStatusNeutral = 0, kStatusMet = 1, kStatusUnmet = 2 };

    Template() = delete;

    // Empties the map; the next lookup loads it again.
    static void reloadMap();
    static FCPointerMap<QUuid, FCObject>* getMap();
    // Walk the map in key order; neither loads it, so call getMap first.
    static void InitObjectIterator();
    static bool NextObject(FCObject** object);
    // The template's record, or null.
    static DTemplateInfo* getInfo(const QUuid& templateGuid);

    // False for a null record; otherwise whether the character meets the template's
    // requirements. Lines: one "<FONT color=<n>>text</FONT>" per requirement, when given.
    static bool isAllowed(DCharacter* character, DTemplateInfo* info, QStringList* lines);
    static bool areRequirementsMet(DCharacter* character, const QUuid& templateGuid, QStringList* lines);

    // The template asks for an animal form when it is added (a lycanthrope's).
    static bool asksForAnimalForm(const QUuid& templateGuid);

    // Drops the prepared statement; the connection it was made on is about to close.
    static void dropStatements();

private:
    static void preloadMap();
    static void addRequirement(QStringList* lines, odbc::ResultSet* row, int type, reqStatus status, const QString& text);
    static bool testRequirement(DCharacter* character, odbc::ResultSet* row, int type);
    // The "[info Alignment]" ids the template's effects allow; none when it allows any.
    static QList<int> TemplateAlignments(odbc::Connection* connection, const QUuid& templateGuid);

    static FCPointerMap<QUuid, FCObject> Map;
    static bool MapReady;
    static odbc::PreparedStatement* Requirements;
    static bool RequirementsReady;
};
