#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpell.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/odbc/Connection.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/PreparedStatement.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <QHash>
#include <QList>

#include <memory>

void DHandBook::BuildCompleteSpellList(DCharacter* character, FCPointerSet<FCObject>& all, DSpellCaster* caster)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (character == nullptr || caster == nullptr || connection == nullptr ||
        !caster->HasCasterFlag(DSpellCaster::kCasterPrepares))
        return;
    // The set holds the spells it is given: a set that owns nothing yet is made to count them.
    if (all.GetSize() == 0)
        all.SetOwnershipMode(kFCCounting);
    if (all.GetOwnershipMode() != kFCCounting)
        return;
    const QString spell = handbook::TableName(kTableInfoSpell);
    const QString level = handbook::TableName(kTableInfoSpellLevel);
    const bool wizard = caster->GetClassGuid() == kClassWizard;
    // The class and domain GUIDs come from the character: they are bound, never written
    // into the query.
    QString sql;
    QList<QUuid> bound;
    if (wizard) {
        // A wizard prepares from his spellbook: only the cantrips come from the class list.
        sql = QStringLiteral("SELECT [Guid], Name, SchoolId FROM %1 INNER JOIN %2 ON %1.[Guid] = %2.[Id] WHERE ((%2.[ClassId] = "
                             "?)) AND (%2.[Level] = 0)%3")
                  .arg(spell, level, DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString()));
        bound.append(kClassWizard);
    } else {
        sql = QStringLiteral("SELECT DISTINCT [Guid],[Level],Name FROM %1 INNER JOIN %2 ON %1.[Guid] = %2.[Id] WHERE ((")
                  .arg(spell, level);
        sql += QStringLiteral("(%1.[ClassId] = ?) ").arg(level);
        bound.append(caster->GetClassGuid());
        for (int i = 0; i < character->GetNumDomains(); ++i) {
            sql += QStringLiteral("OR (%1.[DomainId] = ?) ").arg(level);
            bound.append(character->GetDomain(i));
        }
        sql += QStringLiteral(") ") + QString(DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString())) +
               QStringLiteral(") ");
        sql += QStringLiteral("AND (%1.[Level] <= ?) ORDER BY [Level], Name").arg(level);
    }
    // Every row of a Character Generator stat block lists the same classes' spells: kept while
    // a lookup scope lives. A failed query lists what it read before it failed, and is not kept.
    static LookupKept<QString, QList<QPair<QUuid, int>>> kept;
    QString key = sql;
    for (const QUuid& guid : bound)
        key += QLatin1Char('\n') + guid.toString();
    if (!wizard)
        key += QLatin1Char('\n') + QString::number(caster->GetMaxSpellLevel());
    QList<QPair<QUuid, int>> partial;
    const std::optional<QList<QPair<QUuid, int>>> spells = kept.get(key, [&]() -> std::optional<QList<QPair<QUuid, int>>> {
        QList<QPair<QUuid, int>> read;
        try {
            std::unique_ptr<odbc::PreparedStatement> statement(connection->prepareStatement(sql));
            int index = 1;
            for (const QUuid& guid : bound)
                statement->setGUID(index++, guid);
            if (!wizard)
                statement->setInt(index, caster->GetMaxSpellLevel());
            odbc::ResultSet* rows = statement->executeQuery();
            while (rows->next())
                read.append(
                    qMakePair(rows->getGUID(QStringLiteral("Guid")), wizard ? 0 : int(rows->getLong(QStringLiteral("Level")))));
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            partial = read;
            return std::nullopt;
        }
        return read;
    });
    // A cleric's list leaves out the spells of an alignment opposed to his or his deity's.
    const int barred = wizard ? 0 : GetBarredSpellAlignments(character, caster->GetClassGuid());
    const QHash<QUuid, int> aligned = barred != 0 ? GetAlignedSpells() : QHash<QUuid, int>();
    for (const auto& [guid, spellLevel] : spells ? *spells : partial) {
        if ((aligned.value(guid) & barred) != 0)
            continue;
        const FCRef<DChosenSpell> chosen(new DChosenSpell(guid, caster->GetClassGuid()));
        chosen->SetSpellLevel(spellLevel);
        // The set holds the only reference: a spell it already has goes at once.
        all.Add(chosen.get());
    }
}

void DHandBook::BuildCompleteSpellList(DCharacter* character, FCPointerSet<FCObject>& all, FCPointerSet<FCObject>& result,
                                       DSpellCasterType type)
{
    if (character == nullptr)
        return;
    // Counted in both sets, so the spells live as long as either set holds them.
    all.SetOwnershipMode(kFCCounting);
    result.SetOwnershipMode(kFCCounting);
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry == nullptr || !entry->HasCasterFlag(DSpellCaster::kCasterCasts))
            continue;
        if (type != kSpellCasterNone) {
            const DClassInfo* info = Class::getInfo(entry->GetClassGuid());
            if (info == nullptr || info->GetSpellCasterType() != type)
                continue;
        }
        BuildCompleteSpellList(character, all, entry);
    }
    if (type == kSpellCasterNone) {
        FCPointerArray<DSpellCaster>& casters = character->GetRaceSpellCasterArray();
        for (int i = 0; i < casters.GetSize(); ++i)
            if (DSpellCaster* caster = casters.GetAt(i))
                BuildCompleteSpellList(character, all, caster);
    }
    FCPointerSet<FCObject>::Cursor cursor;
    all.InitializeIterator(cursor);
    FCObject* element = nullptr;
    while (all.NextObject(element, cursor))
        result.Add(element);
    if (type != kSpellCasterNone)
        return;
    for (FCPointerSet<DChosenSpell>* spells : {&character->GetPreparedSpellSet(), &character->GetKnownSpellSet()}) {
        FCPointerSet<DChosenSpell>::Cursor spellCursor;
        spells->InitializeIterator(spellCursor);
        DChosenSpell* spell = nullptr;
        while (spells->NextObject(spell, spellCursor))
            result.Add(spell);
    }
}
