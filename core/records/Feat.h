#pragma once

#include "FCContainers.h"
#include "FCObject.h"
#include "FCString.h"

#include <QUuid>

class DFeatInfo;
class DSimpleInfo;

// The feat records of the rules database keyed by feat GUID, and the feat types by id, each
// loaded on first use; and a feat's help index and description. The records belong to the
// maps: callers neither retain nor release them and do not keep them across reloadMap.
class Feat
{
public:
    Feat() = delete;

    // The feat tables: 0 "[info Feat]", 1 "[info Feat Bonuses]", 2 "[info Feat Requirements]",
    // 3 "[types Feat]", 4 "[types Feat Requirements]", 5 "[types Feat Stacking]",
    // 6 "[types Feat Targets]". Any other index gives the empty name.
    static const FCString& getTableName(int index);

    // Empties the feat map; the next lookup loads it again. The type map stays.
    static void reloadMap();
    static FCPointerMap<QUuid, FCObject>* getMap();
    // Walk the feat map in key order; neither loads it, so call getMap first.
    static void InitObjectIterator();
    static bool NextObject(FCObject** object);
    // The feat's record, or null.
    static DFeatInfo* getInfo(const QUuid& featGuid);

    static FCPointerMap<int, FCObject>* getTypesMap();
    // The "[types Feat]" record of a feat type, or null.
    static DSimpleInfo* getTypesInfo(int type);

    // The feat's help-topic index; -1 when the feat has no row.
    static int getHelp(const QUuid& featGuid);
    // Fills description with the feat's; false, with description unchanged, when the feat
    // has no row.
    static bool getDescription(const QUuid& featGuid, FCString& description);

private:
    static void preloadMap();
    static void preloadTypesMap();

    static FCPointerMap<QUuid, FCObject> Map;
    static bool MapReady;
    static FCPointerMap<int, FCObject> TypesMap;
    static bool TypesMapReady;
};
