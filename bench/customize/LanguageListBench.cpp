// The language page's list filled with 2,000 languages (the page's query, rows made and
// inserted into the sorted list) against a plain sqlite3 query of the same rows read into
// memory, and against that reading followed by a plain fill of a list with the same texts in
// the same order; and the query alone read through the program's database layer against the
// plain query. Works on a copy of the bundled rules database with 2,000 user languages added.
// Prints each time as a multiple of its plain work's.
// Run: customize-language-bench [--database=<file>] [benchmark flags].

#include "Customize/D_UI/DB_CustomLanguage.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include <memory>

#include "bench/common/PlainSqlite.h"
#include "bench/common/RulesCopyMain.h"
#include "bench/customize/PlainList.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

constexpr int kLanguages = 2000;
QString gDatabase;

// The page with its list filler in reach.
class LanguagePage : public DB_CustomLanguage
{
public:
    using DB_CustomLanguage::FillList;
};

QString ListQuery()
{
    const QString L = DDatabase::GetTableName(16);
    const QString S = DDatabase::GetTableName(193);
    return QStringLiteral("SELECT %1.[Guid],%2.Name As Name,SetType,HelpText,%3.Name as SetName FROM %4 "
                          "INNER JOIN %5 ON %6.Guid = %7.SetType%8")
        .arg(L, L, S, L, S, S, L, DDatabase::MakeSourceFilter(16, true, FCString()));
}

void BM_LanguageList(benchmark::State& state)
{
    LanguagePage page;
    bench::TimeRefills(state, *page.mList, [&page] { page.FillList(); });
}

void BM_PlainSqlite(benchmark::State& state)
{
    const QByteArray sql = ListQuery().toUtf8();
    bench::TimePlainSqlite(state, gDatabase, [&sql](const bench::PlainSqlite& db) {
        std::vector<std::vector<std::string>> read;
        db.ReadTexts(sql.constData(), 5, read);
        benchmark::DoNotOptimize(read.data());
        return long(read.size());
    });
}

// The page's query read into texts through the program's database layer, without a list:
// what the layer costs on top of the plain reading.
void BM_LayerRead(benchmark::State& state)
{
    const QString sql = ListQuery();
    odbc::Connection* connection = DDatabase::GetConnection();
    long count = 0;
    for (auto _ : state) {
        const odbc::ReadTransaction reading(connection);
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        std::vector<QStringList> read;
        while (rows->next())
            read.push_back({rows->getString(1), rows->getString(2), rows->getString(3), rows->getString(4), rows->getString(5)});
        count = long(read.size());
    }
    state.counters["rows"] = double(count);
}

// Name, set and text, as the page's columns show them.
void BM_PlainList(benchmark::State& state)
{
    bench::TimePlainList(state, gDatabase, ListQuery().toStdString(), 5, 3, [](const std::vector<std::string>& row) {
        return QStringList{bench::ShownText(row[1]), QString::fromStdString(row[4]), bench::ShownText(row[3])};
    });
}

BENCHMARK(BM_LanguageList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainList)->Unit(benchmark::kMillisecond);

// Adds the user languages to the copy, in one transaction.
bool AddLanguages(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db,
                                  "INSERT INTO [info Language] ([Guid], Name, SetType, HelpText) VALUES "
                                  "(?, ?, '{ecf081c0-069d-4899-aae9-9b5a241c64c6}', ?)",
                                  -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < kLanguages; ++i) {
        const QByteArray guid = QStringLiteral("{b0000000-0000-4000-8000-%1}").arg(i, 12, 10, QLatin1Char('0')).toUtf8();
        const QByteArray name = QStringLiteral("Tongue %1").arg(i, 4, 10, QLatin1Char('0')).toUtf8();
        const QByteArray text = QStringLiteral("Spoken in the %1th valley.").arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, guid.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, text.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOnRulesCopy(
        argc, argv, QStringLiteral(VALTOR_BUNDLED_DATABASE), gDatabase,
        {{"BM_LanguageList", "BM_PlainSqlite"}, {"BM_LanguageList", "BM_PlainList"}, {"BM_LayerRead", "BM_PlainSqlite"}},
        AddLanguages);
}
