/*
 * Keeps one test world for the whole process. Prepare builds a template rules database with the
 * shared rows, a scratch directory and a report recorder. Start and StartBundled each copy a
 * database into that directory, apply a test's extra SQL to the copy and start DDatabase on it.
 * Each start stops the running database first. Rows, Count and Exec run SQL on the live
 * connection, and the last helpers find and inspect QTreeWidget rows. Prepare must run before any
 * start or Reports call, since they dereference what it creates.
 */
#include "tests/customize/CustomizeWorld.h"

#include "System/FCObject.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestDatabase.h"
#include "tests/common/SqlText.h"
#include "tests/common/WidgetTexts.h"
#include "System/UIListItems.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>

namespace cw {

namespace {

// copies only grows, so each copy gets a new file name; started records whether DDatabase needs a
// ShutDown.
struct World
{
    std::unique_ptr<TestDatabase> templateDb;
    std::unique_ptr<QTemporaryDir> scratch;
    std::unique_ptr<ReportRecorder> reports;
    int copies = 0;
    bool started = false;
};

// A function-local static, created on first use and shared by every helper.
World& TheWorld()
{
    static World world;
    return world;
}

QString RowsSql()
{
    QString sql;
    auto add = [&sql](const QString& line) { sql += line + QLatin1Char('\n'); };
    const QString none = QStringLiteral("'{00000000-0000-0000-0000-000000000000}'");
    add(QStringLiteral("INSERT INTO [types Set] (Guid, Name, Title, Load) VALUES (%1, 'Core Rules', 'Core', 1),"
                       " (%2, 'User', 'User', 1);")
            .arg(Q(kSetCore), Q(kSetUser)));
    add(QStringLiteral("INSERT INTO [types Alignment Flags] (Id, Name) VALUES (0, 'Any'), (1, 'Lawful'), (2, 'Chaotic'),"
                       " (4, 'Neutral'), (8, 'Good'), (16, 'Evil');"));
    add(QStringLiteral("INSERT INTO [info Alignment] (ID, SORTNUM, NAME, ShortName) VALUES (9, 1, 'Lawful Good', 'LG'),"
                       " (4, 5, 'Neutral', 'N'), (18, 9, 'Chaotic Evil', 'CE'), (0, 0, 'Any', 'Any');"));
    add(QStringLiteral("INSERT INTO [info Language] (ID, Guid, Name, HelpText, SetType) VALUES (0, %1, 'None', '', %2),"
                       " (1, %3, 'Common', 'The trade tongue', %2), (2, %4, 'Thieves` Cant', 'Spoken by rogues', %5);")
            .arg(none, Q(kSetCore), Q(kLanguageShipped), Q(kLanguageCant), Q(kSetUser)));
    add(QStringLiteral("INSERT INTO [info God] (Guid, Name, AlignmentId, RestrictedByRace, HelpText, SetType) VALUES"
                       " (%1, 'Heironeous', 9, 0, 'God of valor', %4), (%2, 'Old Man Willow', 4, 1, 'A tree', %5),"
                       " (%3, 'Lost God', 77, 0, '', %5);")
            .arg(Q(kGodShipped), Q(kGodUser), Q(kGodLost), Q(kSetCore), Q(kSetUser)));
    // Markers follow argument order, from %1 none to %10 G(99). Nightmares opposes Dreams, Orphan
    // opposes G(99), which no row here has, and Broken's flag 3 is Lawful 1 plus Chaotic 2.
    add(QStringLiteral("INSERT INTO [info Domain] (Guid, Name, DomainAbility, RequiredAlignmentFlag, OpposingDomain, HelpText,"
                       " SetType) VALUES (%1, 'None', '', 0, %1, '', %2), (%3, 'War', 'Weapon Focus', 0, %1, '', %2),"
                       " (%4, 'Good', 'Aura', 8, %1, '', %2), (%5, 'Dreams', 'Sleep', 0, %1, 'Of sleep', %6),"
                       " (%7, 'Nightmares', 'Fear', 16, %5, '', %6), (%8, 'Broken', '', 3, %1, '', %6),"
                       " (%9, 'Orphan', '', 0, %10, '', %6);")
            .arg(none, Q(kSetCore), Q(kDomainWar), Q(kDomainGood), Q(kDomainDreams), Q(kSetUser), Q(kDomainNightmares),
                 Q(kDomainBroken), Q(kDomainOrphan), Q(G(99))));
    add(QStringLiteral("INSERT INTO [info God Domain] (GodId, DomainId) VALUES (%1, %2), (%1, %3), (%4, %5);")
            .arg(Q(kGodShipped), Q(kDomainWar), Q(kDomainGood), Q(kGodUser), Q(kDomainDreams)));
    add(QStringLiteral("INSERT INTO [types House Rule Frames] (Id, Name) VALUES (10, 'Gods'), (11, 'Domains'),"
                       " (12, 'Languages'), (20, 'Spells of Tomorrow');"));
    // Only the ceremonial longsword acts as another weapon, the Longsword via %2.
    add(QStringLiteral("INSERT INTO [info Weapons] (ID, Guid, Name, SkillId, ActsAs) VALUES (1, %1, 'Club', 0, %7),"
                       " (2, %2, 'Longsword', 1, %7), (3, %3, 'Sword, Bastard', 2, %7), (4, %4, 'Waraxe, Dwarven', 2, %7),"
                       " (5, %5, 'Spiked Chain', 2, %7), (6, %6, 'Longsword, Ceremonial', 1, %2);")
            .arg(Q(kWeaponClub), Q(kWeaponLongsword), Q(kWeaponBastardSword), Q(kWeaponDwarvenWaraxe), Q(kWeaponChain),
                 Q(kWeaponCeremonial), none));
    return sql;
}

bool StartCopy(const QString& from, const QString& extraSql, QString* why)
{
    World& world = TheWorld();
    Stop();
    // With copies at 2, the next file is rules-3.sqlite. A fresh name matters because QFile::copy
    // does not overwrite an existing file.
    const QString path = world.scratch->path() + QStringLiteral("/rules-%1.sqlite").arg(++world.copies);
    if (!QFile::copy(from, path)) {
        *why = QStringLiteral("cannot copy ") + from;
        return false;
    }
    if (!extraSql.isEmpty() && !TestDatabase::Build(path, extraSql, why))
        return false;
    // StartAt calls Stop again, which returns at once because started is already false.
    return StartAt(path, why);
}

} // namespace

bool StartAt(const QString& path, QString* why)
{
    Stop();
    // On failure started stays false, so a later Stop does not shut down a database that never
    // started.
    if (!DDatabase::StartUp(FCString(path), nullptr)) {
        *why = QStringLiteral("the database did not start");
        return false;
    }
    TheWorld().started = true;
    return true;
}


bool Prepare(QString* why)
{
    World& world = TheWorld();
    world.reports = std::make_unique<ReportRecorder>();
    world.scratch = std::make_unique<QTemporaryDir>();
    FCClassInfo::InitializeClasses();
    world.templateDb = TestDatabase::WithSchema(RowsSql(), why);
    // On failure templateDb is null and why holds the reason; Start dereferences it, so callers
    // must stop on false.
    return world.templateDb != nullptr;
}

bool Start(QString* why, const QString& extraSql) { return StartCopy(TheWorld().templateDb->path(), extraSql, why); }

bool StartBundled(QString* why, const QString& extraSql)
{
    return StartCopy(qEnvironmentVariable("VALTOR_STAGE_DIR") + QStringLiteral("/Database/rules_v30e.sqlite"), extraSql, why);
}

void Stop()
{
    World& world = TheWorld();
    // Repeated calls, or a call before any start, do nothing.
    if (!world.started)
        return;
    DDatabase::ShutDown();
    world.started = false;
}

ReportRecorder& Reports() { return *TheWorld().reports; }

// Each row becomes its column values joined by '|'; for example, Id 1 and Name 'Player' give
// "1|Player". With no connection the list is empty.
QStringList Rows(const QString& sql)
{
    QStringList rows;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return rows;
    std::unique_ptr<odbc::Statement> statement(connection->createStatement());
    odbc::ResultSet* result = statement->executeQuery(sql);
    const int columns = result->getMetaData()->getColumnCount();
    while (result->next()) {
        QStringList values;
        for (int column = 1; column <= columns; ++column)
            values.append(result->getString(column));
        rows.append(values.join(QLatin1Char('|')));
    }
    return rows;
}

int Count(const QString& sql)
{
    const QStringList rows = Rows(sql);
    // Suits single-value queries: a row "3" gives 3, and no rows or no connection give -1. A
    // two-column row such as "3|x" gives 0, because toInt fails.
    return rows.isEmpty() ? -1 : rows.first().toInt();
}

bool Exec(const QString& sql)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    // Any std::exception from creating or running the statement turns into false.
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        statement->executeUpdate(sql);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QTreeWidgetItem* ChildNamed(QTreeWidget* view, const QString& parent, const QString& text)
{
    // RowNamed finds the parent. Only its direct children are compared, on column 0, and a missing
    // parent gives null.
    QTreeWidgetItem* top = RowNamed(view, parent);
    for (int i = 0; top != nullptr && i < top->childCount(); ++i)
        if (top->child(i)->text(0) == text)
            return top->child(i);
    return nullptr;
}

QTreeWidgetItem* RowWithGuid(QTreeWidget* view, const QUuid& guid)
{
    // Only top-level items are searched, and items that are not UIListViewGuidItem are skipped.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(view->topLevelItem(i));
        if (row != nullptr && row->GetGuid() == guid)
            return row;
    }
    return nullptr;
}

bool Greyed(QTreeWidgetItem* row)
{
    const auto* item = dynamic_cast<UIListViewItem*>(row);
    // Both must hold: the item carries StateUnusable and is not selectable. A plain
    // QTreeWidgetItem gives false.
    return item != nullptr && (item->GetItemState() & UIItemBase::StateUnusable) != 0 && !(row->flags() & Qt::ItemIsSelectable);
}

} // namespace cw
