#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/documents/DFileObject.h"

#include <QStringList>
#include <QUuid>

class QComboBox;

// The sets of document files, by the ids callers name them with.
using DObjectSetId = int;
enum : int {
    kObjectSetRaces = 13,
    kObjectSetCharacters = 14,
    kObjectSetMonsters = 15,
    kObjectSetTables = 16,
    kObjectSetTreasure = 17,
};

// Every document file of the loaded source sets, one file object per file in five
// ordered sets, and the folders where each kind's documents lie in each set. Static only.
class VALTOR_CORE_EXPORT DObjectManager
{
public:
    DObjectManager() = delete;

    using ProgressCallback = void (*)();
    using Cursor = FCPointerSet<FCObject>::Cursor;

    // Scans every loaded source set once; progress (may be null) is called per file found.
    static void StartUp(ProgressCallback progress);
    static void ShutDown();

    static FCPointerSet<FCObject>& GetRaceFileSet() { return mRaceFileSet; }
    static FCPointerSet<DFileObject>& GetCharacterSet() { return mCharacterSet; }
    static FCPointerSet<FCObject>& GetMonsterSet() { return mMonsterSet; }
    static FCPointerSet<DFileObject>& GetTreasureSet() { return mTreasureSet; }
    static FCPointerSet<FCObject>& GetTableSet() { return mTableSet; }

    // Walks a set on its one built-in cursor; a null object on entry starts from the first
    // entry. NextObject serves races, monsters and tables, NextObjectInList characters and
    // treasure; false at the end or for another set.
    static void InitializeIterator(DObjectSetId set);
    static bool NextObject(DObjectSetId set, FCObject*& object);
    static bool NextObjectInList(DObjectSetId set, DFileObject*& object);
    // The same on a caller's own cursor, for races, monsters and tables.
    static void InitializeIterator(DObjectSetId set, Cursor& cursor);
    static bool NextObject(DObjectSetId set, FCObject*& object, Cursor& cursor);

    // The entry whose file name is name (the set's extension may be left off; letter case
    // does not count), of the given source set unless that is null; null when none.
    static DFileObject* FindObject(DObjectSetId set, const FCString& name, const QUuid& sourceSet);
    // Every entry of that name in any source set, appended to the emptied array; the count.
    static int FindObject(DObjectSetId set, const FCString& name, FCPointerArray<DFileObject>& found);
    // While one lives (they nest), FindObject above answers from an index of each set's file
    // names, made at the set's first lookup: for one pass that looks up hundreds of documents
    // while none comes or goes. Gone with the last scope, and made again when a set changes.
    class FindScope
    {
    public:
        FindScope();
        ~FindScope();
        FindScope(const FindScope&) = delete;
        FindScope& operator=(const FindScope&) = delete;
    };

    // The folder of the documents of a kind in a source set, ending with "/": below the
    // user's folder for a set kept under "User", else below the installation folder; for
    // the null set the installation folder.
    static FCString GetObjectPath(DObjectType type, const QUuid& sourceSet);
    // The existing folders of the documents of a kind in every loaded source set, the user's
    // own first, without the trailing "/": what the file dialogs offer.
    static QStringList GetKindFolders(DObjectType type);
    // The text after the last "/" or "\", or the whole path.
    static FCString getFileName(const FCString& path);
    // ".rac", ".chr", ".mon", ".tbl", ".trs" for the set ids, empty for any other.
    static FCString extensionForSet(DObjectSetId set);
    // A new plain file object; the caller owns it.
    static DFileObject* CreateFileObject(DObjectType type, const QUuid& sourceSet, const FCString& path);

    // Appends to the box the races of a category, of one source set unless it is null.
    static void insertRacesInto(QComboBox* box, int category, const QUuid& sourceSet);

    // Grows whenever an entry comes into a set: a list made from the sets is out of date when the
    // count differs from the one it was made at.
    static unsigned GetChangeCount() { return mChangeCount; }

    // Bring the sets up to date after a document was saved to path.
    static void HandleRaceSave(const FCString& path);
    static void HandleCharacterSave(const FCString& path);
    static void HandleTableSave(const FCString& path);
    static void HandleTreasureSave(const FCString& path);

private:
    static bool getDirComponents(const QUuid& sourceSet, FCString& baseFolder, FCString& folder);
    static FCString makeDirName(DObjectType type, const QUuid& sourceSet);
    static FCString makeDirName(DObjectType type, const FCString& baseFolder, const FCString& folder);
    static void AddRacesToFileSet(const QUuid& sourceSet, const FCString& pattern, bool checkExisting, ProgressCallback progress);
    static void AddFileObjectsToSet(const QUuid& sourceSet, DObjectType type, const FCString& pattern,
                                    FCPointerSet<DFileObject>& target, bool keepLoaded, bool checkExisting, unsigned loadFlags,
                                    ProgressCallback progress);
    static void AddMonstersToFileSet(const QUuid& sourceSet, const FCString& pattern, bool keepLoaded, bool checkExisting,
                                     unsigned loadFlags, ProgressCallback progress);
    static void AddTablesToFileSet(const QUuid& sourceSet, const FCString& pattern, bool keepLoaded, bool checkExisting,
                                   unsigned loadFlags, ProgressCallback progress);
    template <class Object, class Set>
    static void AddToSet(const QUuid& sourceSet, DObjectType type, const FCString& pattern, Set& target, bool keepLoaded,
                         bool checkExisting, unsigned loadFlags, ProgressCallback progress);
    static FCPointerSet<FCObject>* ObjectSet(DObjectSetId set);
    static FCString SearchPattern(DObjectType type, const QUuid& sourceSet, const FCString& pattern);
    static bool IsInOtherSetFolder(DObjectType type, const QUuid& sourceSet, const FCString& name);
    static QList<QUuid> SourceSets();
    // Drops FindScope's indexes after a set changed.
    static void ForgetIndexes();

    static FCPointerSet<FCObject> mRaceFileSet;
    static inline unsigned mChangeCount = 0;
    static FCPointerSet<DFileObject> mCharacterSet;
    static FCPointerSet<FCObject> mMonsterSet;
    static FCPointerSet<DFileObject> mTreasureSet;
    static FCPointerSet<FCObject> mTableSet;
    static bool mHasStarted;
};
