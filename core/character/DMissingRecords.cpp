/*
 * Checks whether records that a document names still have rows in the rules database, collects the
 * missing ones with lines on what the document lost, and turns them into a warning. RecordPresence
 * and ItemRecordPresence each run an existence query per table through RowPresence.
 * DMissingRecords keeps records and consequence lines in the order they were first added, without
 * duplicates. Text groups the records by kind in a fixed order and ends by saying whether the
 * document was changed; Report shows that text and returns the same change flag.
 */
#include "core/character/DMissingRecords.h"

#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRulesTypes.h"
#include "System/FCGuid.h"
#include "System/FCReport.h"

#include <array>

namespace {

// The order in which Text lists kinds; a kind left out here is never printed, even when records of
// it were added.
constexpr std::array kKindOrder = {DRecordKind::Class, DRecordKind::Template, DRecordKind::God,   DRecordKind::Domain,
                                   DRecordKind::Feat,  DRecordKind::Skill,    DRecordKind::Spell, DRecordKind::Language,
                                   DRecordKind::Item,  DRecordKind::KeptItem};

// The heading of the kind in the list of missing records.
QString KindHeading(DRecordKind kind, bool several)
{
    // Item and KeptItem share one heading, so both kinds print lines headed Items, each with its
    // own GUIDs.
    switch (kind) {
    case DRecordKind::God: return several ? QStringLiteral("Deities") : QStringLiteral("Deity");
    case DRecordKind::Domain: return several ? QStringLiteral("Domains") : QStringLiteral("Domain");
    case DRecordKind::Feat: return several ? QStringLiteral("Feats") : QStringLiteral("Feat");
    case DRecordKind::Spell: return several ? QStringLiteral("Spells") : QStringLiteral("Spell");
    case DRecordKind::Item:
    case DRecordKind::KeptItem: return several ? QStringLiteral("Items") : QStringLiteral("Item");
    case DRecordKind::Language: return several ? QStringLiteral("Languages") : QStringLiteral("Language");
    case DRecordKind::Skill: return several ? QStringLiteral("Skills") : QStringLiteral("Skill");
    case DRecordKind::Class: return several ? QStringLiteral("Classes") : QStringLiteral("Class");
    case DRecordKind::Template: return several ? QStringLiteral("Templates") : QStringLiteral("Template");
    }
    return QString();
}

int KindTable(DRecordKind kind)
{
    // Items have no single table: ItemRecordTable picks one by item type, so -1 here makes
    // RecordPresence answer Unknown for them.
    switch (kind) {
    case DRecordKind::God: return kTableInfoGod;
    case DRecordKind::Domain: return kTableInfoDomain;
    case DRecordKind::Feat: return kTableInfoFeat;
    case DRecordKind::Spell: return kTableInfoSpell;
    case DRecordKind::Language: return kTableInfoLanguage;
    case DRecordKind::Skill: return kTableInfoSkill;
    case DRecordKind::Class: return kTableInfoClass;
    case DRecordKind::Template: return kTableInfoTemplate;
    case DRecordKind::Item:
    case DRecordKind::KeptItem: return -1;
    }
    return -1;
}

// Whether a row of the table has the key; no source filter, since a record of a set turned off
// is still in the database.
DRecordPresence RowPresence(int table, const QString& where, const QList<QUuid>& keys)
{
    // With no connection or no table, the answer is Unknown rather than Missing, which keeps a
    // check that could not run apart from a record that is gone.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr || table < 0)
        return DRecordPresence::Unknown;
    try {
        const odbc::KeptStatement statement(
            connection, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(DDatabase::GetTableName(table), where));
        // Placeholders are numbered from 1 and the keys bind in list order, so the keys must
        // follow the ? marks in where.
        int index = 1;
        for (const QUuid& key : keys)
            statement->setGUID(index++, key);
        odbc::ResultSet* rows = statement->executeQuery();
        // A first row is enough: any matching row counts as present.
        return rows->next() ? DRecordPresence::Present : DRecordPresence::Missing;
    } catch (const std::exception& error) {
        // A failed query is reported here and gives Unknown.
        DDatabase::ReportQueryFailed(error);
        return DRecordPresence::Unknown;
    }
}

} // namespace

QString DocumentLossText(DRecordKind kind)
{
    // Gives one sentence per kind on what documents lose when that record is gone; every kind in
    // kKindOrder has one, and any other value gives empty text.
    switch (kind) {
    case DRecordKind::God:
        return QStringLiteral("Characters and monsters that worship this god lose their deity, the domains they chose "
                              "for him and the feats he granted (the weapon proficiency and focus with his weapon). "
                              "Races that offer him no longer do.");
    case DRecordKind::Domain:
        return QStringLiteral("Characters and monsters that have this domain lose it, with its domain spell slots and "
                              "the feats it granted with their deity.");
    case DRecordKind::Feat:
        return QStringLiteral("Characters and monsters that have this feat lose it and get back the feat point it cost; "
                              "races that have it lose it.");
    case DRecordKind::Spell:
        return QStringLiteral("Characters and monsters that know or have prepared this spell lose it and get back the "
                              "spell slot it took.");
    case DRecordKind::Item:
        return QStringLiteral("Characters and monsters that carry this item lose it (unequipped, its price not given "
                              "back); races proficient with it are no longer.");
    case DRecordKind::KeptItem:
        return QStringLiteral("Characters, monsters and treasures that hold this item keep their own copy of it; it "
                              "is no longer offered.");
    case DRecordKind::Language:
        return QStringLiteral("Characters, monsters and races that speak this language lose it; a character gets back "
                              "the language point it cost.");
    case DRecordKind::Skill:
        return QStringLiteral("Characters, monsters and races lose their ranks in this skill; a character gets back the "
                              "skill points spent on it since his last level.");
    case DRecordKind::Class:
        return QStringLiteral("Characters and monsters with levels in this class keep the levels, but they no longer "
                              "give anything of the class; races that favour it no longer do.");
    case DRecordKind::Template:
        return QStringLiteral("Characters and monsters with this template lose it and everything it changed.");
    }
    return QString();
}

int ItemRecordTable(int itemType)
{
    // Item types outside these four have no record table, and ItemRecordPresence answers Unknown
    // for them.
    switch (itemType) {
    case kItemWeapon: return kTableInfoWeapons;
    case kItemArmor: return kTableInfoArmor;
    case kItemShield: return kTableInfoShield;
    case kItemGoods: return kTableInfoGoods;
    default: return -1;
    }
}

DRecordPresence RecordPresence(DRecordKind kind, const QUuid& guid, const QUuid& subGuid)
{
    // A null GUID names no record, so nothing can be missing.
    if (guid.isNull())
        return DRecordPresence::Present;
    const DRecordPresence main = RowPresence(KindTable(kind), QStringLiteral("(Guid=?)"), {guid});
    // Example: a skill that is found, with a sub-skill GUID set, goes on to the sub-skill table,
    // so a removed sub-skill gives Missing though the skill is Present; other kinds, or no sub
    // GUID, return the first answer.
    if (main != DRecordPresence::Present || kind != DRecordKind::Skill || subGuid.isNull())
        return main;
    return RowPresence(kTableInfoSkillSub, QStringLiteral("(Guid=?) AND (SubGuid=?)"), {guid, subGuid});
}

DRecordPresence ItemRecordPresence(int itemType, const QUuid& guid)
{
    const int table = ItemRecordTable(itemType);
    // Unlike RecordPresence, a null GUID here gives Unknown.
    if (guid.isNull() || table < 0)
        return DRecordPresence::Unknown;
    return RowPresence(table, QStringLiteral("(Guid=?)"), {guid});
}

void DMissingRecords::Add(DRecordKind kind, const QUuid& guid)
{
    // Duplicates are matched on kind and GUID together, so the same GUID under two kinds is kept
    // twice.
    if (!Contains(kind, guid))
        mRecords.append({kind, guid});
}

void DMissingRecords::AddConsequence(const QString& line)
{
    // Empty lines and lines already held are dropped, so each consequence shows once, in the order
    // it was first added.
    if (!line.isEmpty() && !mConsequences.contains(line))
        mConsequences.append(line);
}

bool DMissingRecords::Contains(DRecordKind kind, const QUuid& guid) const
{
    // A linear scan, run on every Add, so adding n records costs on the order of n squared
    // comparisons.
    for (const Record& record : mRecords)
        if (record.kind == kind && record.guid == guid)
            return true;
    return false;
}

int DMissingRecords::CountOf(DRecordKind kind) const
{
    int count = 0;
    for (const Record& record : mRecords)
        count += record.kind == kind ? 1 : 0;
    return count;
}

bool DMissingRecords::ChangedDocument() const
{
    // Records of classes alone leave the document unchanged, since class levels are kept; any
    // other kind means something was taken out.
    for (const Record& record : mRecords)
        if (record.kind != DRecordKind::Class)
            return true;
    return false;
}

void DMissingRecords::Clear()
{
    // Both lists are emptied together, so a later Text or Report starts from nothing.
    mRecords.clear();
    mConsequences.clear();
}

QString DMissingRecords::Text(const QString& documentName) const
{
    // No records means no text, even when consequence lines were added.
    if (mRecords.isEmpty())
        return QString();
    QStringList lines;
    lines << QStringLiteral("%1 names records that are no longer in the rules database (removed in Tools > Customize, "
                            "or gone with a newer database):")
                 .arg(documentName.isEmpty() ? QStringLiteral("This document") : QStringLiteral("\"%1\"").arg(documentName));
    for (DRecordKind kind : kKindOrder) {
        QStringList guids;
        for (const Record& record : mRecords)
            if (record.kind == kind)
                guids << toGuidText(record.guid);
        // Kinds with no records print no line. Example: two feats give "  Feats: " followed by
        // their two GUID texts joined by ", ", while one feat gives "  Feat: " and its GUID.
        if (!guids.isEmpty())
            lines << QStringLiteral("  %1: %2").arg(KindHeading(kind, guids.size() > 1), guids.join(QStringLiteral(", ")));
    }
    if (!mConsequences.isEmpty()) {
        // A blank line sets the consequences apart from the record list.
        lines << QString() << QStringLiteral("Taken away with them:");
        for (const QString& line : mConsequences)
            lines << QStringLiteral("  ") + line;
    }
    // The closing line follows ChangedDocument, the same answer Report returns.
    lines << QString()
          << (ChangedDocument() ? QStringLiteral("The document is marked changed: save it to keep it so, or close it "
                                                 "without saving to keep the file as it is.")
                                : QStringLiteral("Nothing was taken out of the document."));
    return lines.join(QLatin1Char('\n'));
}

bool DMissingRecords::Report(QWidget* parent, const QString& documentName) const
{
    // With no records there is no dialog and the result is false, even when consequence lines were
    // added; otherwise the warning is shown and the result says whether the document changed.
    if (mRecords.isEmpty())
        return false;
    FCReport::Warning(parent, QStringLiteral("Records missing"), Text(documentName));
    return ChangedDocument();
}
