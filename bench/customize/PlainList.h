#pragma once

// The plain filling of a page's sorted list with the rows a plain query read: one tree item
// per row with the texts the page's list shows, made apart from the view, put in the order the
// list shows (the first column's texts as the user's locale orders them, the order read among
// equals) and added to the view in one call. What any list of these rows costs on top of the
// reading: the page's own list is measured against the reading with and without it. Also the
// timing of a page's own list refilled.
#include "bench/common/PlainSqlite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace bench {

// A stored text as the pages show it: a backtick stands for an apostrophe.
inline QString ShownText(const std::string& stored)
{
    return QString::fromUtf8(stored.data(), qsizetype(stored.size())).replace(QLatin1Char('`'), QLatin1Char('\''));
}

// Fills view with one item per row, the texts made by texts(row) from a row read.
inline long FillPlainList(QTreeWidget& view, const std::vector<std::vector<std::string>>& read,
                          const std::function<QStringList(const std::vector<std::string>&)>& texts)
{
    view.clear();
    std::vector<QStringList> rows;
    rows.reserve(read.size());
    for (const std::vector<std::string>& row : read)
        rows.push_back(texts(row));
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&rows](int a, int b) {
        return QString::localeAwareCompare(rows[size_t(a)].at(0), rows[size_t(b)].at(0)) < 0;
    });
    QList<QTreeWidgetItem*> items;
    items.reserve(qsizetype(order.size()));
    for (int i : order)
        items.append(new QTreeWidgetItem(rows[size_t(i)]));
    view.addTopLevelItems(items);
    return long(view.topLevelItemCount());
}

// Times reading sql's first columns plainly and filling a list of that many columns with them.
inline void TimePlainList(benchmark::State& state, const QString& path, const std::string& sql, int columns, int listColumns,
                          const std::function<QStringList(const std::vector<std::string>&)>& texts)
{
    QTreeWidget view;
    view.setColumnCount(listColumns);
    TimePlainSqlite(state, path, [&](const PlainSqlite& db) {
        std::vector<std::vector<std::string>> read;
        db.ReadTexts(sql.c_str(), columns, read);
        return FillPlainList(view, read, texts);
    });
}

// Times refilling a page's own list (fill() each time), counting the rows it lists.
template <typename Fill> void TimeRefills(benchmark::State& state, const QTreeWidget& list, Fill fill)
{
    long rows = 0;
    for (auto _ : state) {
        fill();
        rows = long(list.topLevelItemCount());
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}

} // namespace bench
