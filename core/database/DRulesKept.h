#pragma once

#include "core/odbc/Connection.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Values read from the rules database and kept, by a key such as their query, until the
// database's change stamp moves (rows written, another program's commit, the schema, another
// connection): what a list shows again and again. Nothing is kept while a write transaction is
// open, when the stamp cannot be read, or when the read fails.
template <class Value> class DRulesKept
{
public:
    // The value kept under key, or read now: read fills a new value and says whether it read
    // it whole. A value read in part is handed out but not kept.
    template <class Read> std::shared_ptr<const Value> Get(odbc::Connection* connection, const QString& key, Read&& read)
    {
        const std::optional<odbc::ChangeStamp> stamp = connection != nullptr ? connection->changeStamp() : std::nullopt;
        if (!stamp || stamp != mStamp) {
            mValues.clear();
            mStamp = stamp;
        } else if (const auto found = mValues.constFind(key); found != mValues.cend()) {
            return *found;
        }
        auto value = std::make_shared<Value>();
        if (read(*value) && stamp)
            mValues.insert(key, value);
        return value;
    }

private:
    std::optional<odbc::ChangeStamp> mStamp;
    QHash<QString, std::shared_ptr<const Value>> mValues;
};
