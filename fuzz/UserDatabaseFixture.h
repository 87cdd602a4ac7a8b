#pragma once

// A small bundled rules database for fuzz-user-database and its seeds: the staged database's
// own definitions of the tables the user's records and their links live in (with a link table
// whose shipped links are recorded), its source sets, and a content version; small pages, so
// that a copy is a few kilobytes.
#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

inline bool ExecSql(sqlite3* db, const QString& sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Makes the database at path (which must not exist) from the staged database staged.
inline bool MakeSmallBundled(const QString& staged, const QString& path, int version)
{
    static const char* const kTables[] = {
        "types Set",     "Valtor Internal", "info Feat",           "info Feat Requirements",     "info Class Bonus Feats",
        "info Language", "cache Companion", "info Exotic Objects", "shipped info Exotic Objects"};
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
              ExecSql(db, QStringLiteral("PRAGMA page_size = 512"));
    sqlite3_stmt* attach = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "ATTACH DATABASE ? AS staged", -1, &attach, nullptr) == SQLITE_OK;
    const QByteArray stagedName = staged.toUtf8();
    if (ok) {
        sqlite3_bind_text(attach, 1, stagedName.constData(), int(stagedName.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(attach) == SQLITE_DONE;
    }
    sqlite3_finalize(attach);
    ok = ok && ExecSql(db, QStringLiteral("BEGIN"));
    for (const char* table : kTables) {
        sqlite3_stmt* definition = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "SELECT sql FROM staged.sqlite_master WHERE type = 'table' AND name = ?", -1,
                                      &definition, nullptr) == SQLITE_OK;
        if (!ok)
            break;
        sqlite3_bind_text(definition, 1, table, -1, SQLITE_STATIC);
        ok = sqlite3_step(definition) == SQLITE_ROW &&
             ExecSql(db, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(definition, 0))));
        sqlite3_finalize(definition);
    }
    // Three shipped links between shipped records, and their record, as the content ships them.
    ok = ok &&
         ExecSql(db, QStringLiteral("INSERT INTO main.[types Set] SELECT * FROM staged.[types Set];"
                                    "INSERT INTO main.[Valtor Internal] (Id, LData) VALUES (21, %1), (22, 1);"
                                    "INSERT INTO main.[info Exotic Objects] (ItemGuid, ExoticGuid) VALUES "
                                    "('{5e000000-0000-4000-8000-000000000001}', '{5e000000-0000-4000-8000-000000000002}'),"
                                    "('{5e000000-0000-4000-8000-000000000001}', '{5e000000-0000-4000-8000-000000000003}'),"
                                    "('{5e000000-0000-4000-8000-000000000004}', '{5e000000-0000-4000-8000-000000000002}');"
                                    "INSERT INTO main.[shipped info Exotic Objects] SELECT * FROM main.[info Exotic Objects];"
                                    "COMMIT; DETACH DATABASE staged;")
                         .arg(version));
    sqlite3_close(db);
    return ok;
}
