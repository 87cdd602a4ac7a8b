#pragma once

#include "core/core_export.h"
#include <QHash>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace DLookupKept {

// A number of its own for each outermost DDatabase::LookupScope while it lives, 0 outside one.
VALTOR_CORE_EXPORT quint64 ScopeNumber();

} // namespace DLookupKept

// Answers of one kind of lookup kept while a DDatabase::LookupScope lives and forgotten with
// it: for the rows an operation that writes no rules asks over and over (every row of a stat
// block). Outside a scope every answer is read afresh and nothing is kept; a failed read
// (nullopt) is never kept.
template <class Key, class Value> class LookupKept
{
public:
    template <class Read> std::optional<Value> get(const Key& key, Read&& read)
    {
        const quint64 scope = DLookupKept::ScopeNumber();
        if (scope != mScope) {
            mValues.clear();
            mScope = scope;
        }
        if (scope == 0)
            return read();
        if (auto kept = mValues.constFind(key); kept != mValues.constEnd())
            return *kept;
        std::optional<Value> value = read();
        if (value)
            mValues.insert(key, *value);
        return value;
    }

private:
    QHash<Key, Value> mValues;
    quint64 mScope = 0;
};
