/*
 * Keeps the class records in one static map that getMap fills on first use and reloadMap empties;
 * every lookup and the record walk read that same map.
 */
#include "core/records/Class.h"

#include "core/database/DDatabase.h"
#include "core/records/DClassInfo.h"

FCPointerMap<QUuid, FCObject> Class::Map;
bool Class::MapReady = false;

void Class::reloadMap()
{
    MapReady = false;
    Map.RemoveAll();
}

void Class::preloadMap()
{
    // Set first: a failed load is not retried on every lookup.
    MapReady = true;
    DDatabase::LoadGuidObjectPtrMapODBC(kTableInfoClass, "DClassInfo", Map, nullptr);
}

FCPointerMap<QUuid, FCObject>* Class::getMap()
{
    if (!MapReady)
        preloadMap();
    return &Map;
}

// The cast assumes the map holds DClassInfo objects, the kind preloadMap names in its load call.
DClassInfo* Class::getInfo(const QUuid& classGuid) { return static_cast<DClassInfo*>(getMap()->Find(classGuid)); }

void Class::InitClassMap() { getMap()->InitializeIterator(); }

bool Class::GetNextClass(FCObject** object)
{
    FCObject* next = nullptr;
    // Reads Map directly rather than through getMap, so InitClassMap must run first: it loads the
    // map and sets up the iterator this advances.
    if (!Map.NextObject(next))
        return false;
    *object = next;
    return true;
}
