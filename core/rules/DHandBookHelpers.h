#pragma once

// Helpers the rules engine's sources share. Queries: every value is bound, table names come
// from the table list only, and a failed query shows "Query failed" and ends the walk.

#include "character/DCharacter.h"
#include "character/DChosenItem.h"
#include "database/DDatabase.h"
#include "odbc/Connection.h"
#include "odbc/PreparedStatement.h"
#include "odbc/ResultSet.h"

#include "records/DSizeInfo.h"

#include <QString>
#include <memory>
#include <vector>

namespace handbook {

inline QString TableName(int index) { return DDatabase::GetTableName(index); }

// Runs sql with the values bind sets and hands each row to row until it returns false.
// False without a connection or after an error (shown); true otherwise, rows or not.
template <class Bind, class Row> bool ForEachRow(const QString& sql, Bind&& bind, Row&& row)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    try {
        // The connection keeps the statement of each text; a query asked again while its rows are
        // still being read (from inside the row function) gets one of its own.
        odbc::KeptStatement statement(connection, sql);
        bind(*statement);
        odbc::ResultSet* rows = statement->executeQuery();
        while (rows->next())
            if (!row(rows))
                break;
        return true;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        return false;
    }
}

// The first row only; true when there was one.
template <class Bind, class Read> bool FirstRow(const QString& sql, Bind&& bind, Read&& read)
{
    bool found = false;
    ForEachRow(sql, bind, [&](odbc::ResultSet* row) {
        read(row);
        found = true;
        return false;
    });
    return found;
}

// Holds one reference to an object for as long as it lives.
template <class T> class Retained
{
public:
    Retained() = default;
    explicit Retained(T* object) { Hold(object); }
    ~Retained()
    {
        if (mObject != nullptr)
            mObject->Release();
    }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;

    void Hold(T* object)
    {
        if (object != nullptr)
            object->Retain();
        if (mObject != nullptr)
            mObject->Release();
        mObject = object;
    }
    T* get() const { return mObject; }

private:
    T* mObject = nullptr;
};

// The character's size id; a character without a size record counts as medium.
inline int CharacterSizeId(const DCharacter* character)
{
    const DSizeInfo* size = character->GetSizeInfo();
    return size != nullptr ? size->GetSizeId() : kSizeMedium;
}

// The items the character holds, each retained, so a walk may change the item map.
class HeldItems
{
public:
    explicit HeldItems(DCharacter* character)
    {
        FCPointerMap<int, DChosenItem>& map = character->GetItemMap();
        DChosenItem* item = nullptr;
        while (map.NextObject(item))
            if (item != nullptr) {
                item->Retain();
                mItems.push_back(item);
            }
    }
    ~HeldItems()
    {
        for (DChosenItem* item : mItems)
            item->Release();
    }
    HeldItems(const HeldItems&) = delete;
    HeldItems& operator=(const HeldItems&) = delete;

    const std::vector<DChosenItem*>& items() const { return mItems; }

private:
    std::vector<DChosenItem*> mItems;
};

// An item of that kind made from the record is worn (location 1), masterwork or not.
inline bool HasWornItem(DCharacter* character, DItemType type, const QUuid& record)
{
    DChosenItem* plain = nullptr;
    DChosenItem* masterwork = nullptr;
    character->GetItemWithTypeAndInfoId(type, record, &plain, &masterwork);
    return (plain != nullptr && plain->GetItemLocation() == kLocationWorn) ||
           (masterwork != nullptr && masterwork->GetItemLocation() == kLocationWorn);
}

} // namespace handbook
