#pragma once

#include "FCContainers.h"
#include "FCObject.h"

#include <QUuid>

class DClassInfo;

// The class records of the rules database, keyed by class GUID and loaded on first use. The
// records belong to the map: callers neither retain nor release them and do not keep them
// across reloadMap.
class Class
{
public:
    Class() = delete;

    // Empties the map; the next lookup loads it again.
    static void reloadMap();
    // Loads "[info Class]" into the map. A load that fails or finds no connection leaves an
    // empty map in use until reloadMap.
    static void preloadMap();
    static FCPointerMap<QUuid, FCObject>* getMap();
    // The class's record, or null.
    static DClassInfo* getInfo(const QUuid& classGuid);

    // Walk the records in key order: InitClassMap (which loads the map), then GetNextClass
    // until it returns false.
    static void InitClassMap();
    static bool GetNextClass(FCObject** object);

private:
    static FCPointerMap<QUuid, FCObject> Map;
    static bool MapReady;
};
