#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>

// Kind of a document (the values 2 to 5 have no documents).
using DObjectType = int;
enum : int {
    kObjectTypeRace = 0,
    kObjectTypeTreasure = 1,
    kObjectTypeCharacter = 6,
    kObjectTypeMonster = 7,
    kObjectTypeTable = 8,
};

// Flags of a file object and load requests.
enum : unsigned {
    kFileObjectComplete = 0x2, // a complete load was asked for
    kFileObjectHeaderOnly = 0x4, // read header-only (races, characters, monsters)
    kFileObjectNeverLoad = 0x8, // loading gives nothing
    kFileObjectReload = 0x10, // in a request only: load again even if a document is held
};

// One document file of a kind in a source set: kind, set and path, and the document itself
// once somebody asked for it. The object manager keeps one per file found; documents that
// refer to other documents (a character's race, a table row's result) embed one.
class VALTOR_CORE_EXPORT DFileObject : public FCObject
{
    FC_DECLARE_DYNAMIC(DFileObject)

public:
    DFileObject();
    // Kind, set, path and flags; the copy holds no document.
    DFileObject(const DFileObject& other);
    // Kind, set and path; flags and held document stay.
    DFileObject& operator=(const DFileObject& other);
    ~DFileObject() override;

    // A plain DFileObject, for the subclasses too.
    FCObject* Clone() const override;
    // By kind, then the set's braced text, then the paths lower-cased.
    bool operator<(const FCObject& other) const override;
    // Written inline by the record that embeds it: kind, set, path.
    void Serialize(FCArchive& archive) override;
    virtual bool operator==(const DFileObject& other) const;

    const FCString& GetRelativeFilePath() const { return mRelativeFilePath; }
    void SetRelativeFilePath(const FCString& path) { mRelativeFilePath = path; }
    unsigned GetFlags() const { return mFlags; }
    void SetFlags(unsigned flags) { mFlags = flags; }
    void AddFlag(unsigned flags) { mFlags |= flags; }
    void RemoveFlag(unsigned flags) { mFlags &= ~flags; }
    bool HasFlag(unsigned flags) const { return (mFlags & flags) != 0; }
    DObjectType GetObjectType() const { return mObjectType; }
    void SetObjectType(DObjectType type) { mObjectType = type; }
    const QUuid& GetObjectSet() const { return mObjectSet; }
    void SetObjectSet(const QUuid& set) { mObjectSet = set; }
    FCObject* GetCoreObjectRaw() const { return mCoreObject.get(); }

    // The file to open: an absolute path as it is, otherwise the kind's folder of the set
    // followed by the relative path.
    FCString GetAccessFilePath() const;
    // The file name without folder and without everything from its first dot.
    FCString GetBaseFileName() const;

    // Loads as the request asks, then the held document (null when none could be read).
    FCObject* GetCoreObject(unsigned request);
    // Loads or reloads as the request asks; the flags as they were, for RestoreLoadStatus.
    unsigned EnsureLoaded(unsigned request);
    // Drops a document that EnsureLoaded loaded only for the moment.
    void RestoreLoadStatus(unsigned previous);
    bool LoadCoreObject();
    void ReloadCoreObject();
    void SetCoreObject(FCObject* document);
    void PurgeCoreObject() { SetCoreObject(nullptr); }
    // Writes the held document to its access path; the result is not reported.
    void SaveCoreObject();

    // The object manager's set id of a kind (13 races ... 17 treasure), -1 for none.
    static int SetIdForType(DObjectType type);
    // A path read from a document as the program keeps it: '/' for '\', and a path that
    // would leave the set's folder (absolute, a drive, "..") cut to its file name, so the
    // document is then looked up by name among the set's documents.
    static FCString SafeStoredPath(const QString& stored);

protected:
    virtual FCObject* LoadObject(FCObject* existing);

private:
    void fixFilePath(const QString& prefix);
    static bool getSetFromName(const QString& name, QUuid& set);

    FCString mRelativeFilePath;
    unsigned mFlags = 0;
    DObjectType mObjectType = kObjectTypeRace;
    QUuid mObjectSet;
    FCRef<FCObject> mCoreObject;
};

// A race file, with what lists filter races by, learned on first load.
class VALTOR_CORE_EXPORT DRaceFileObject : public DFileObject
{
    FC_DECLARE_DYNAMIC(DRaceFileObject)

public:
    static constexpr int kUnknown = -999999;

    DRaceFileObject() = default;
    ~DRaceFileObject() override;

    int GetRaceCategoryId() const { return mRaceCategoryId; }
    void SetRaceCategoryId(int id) { mRaceCategoryId = id; }
    const QUuid& GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& guid) { mClassGuid = guid; }

private:
    int mRaceCategoryId = kUnknown;
    QUuid mClassGuid;
};

// A random-table file with the table's dice, filled by the table generator on first load.
class VALTOR_CORE_EXPORT DTableFileObject : public DFileObject
{
    FC_DECLARE_DYNAMIC(DTableFileObject)

public:
    static constexpr int kUnknown = -999999;

    DTableFileObject() = default;
    ~DTableFileObject() override;

    int GetCount() const { return mCount; }
    void SetCount(int count) { mCount = count; }
    int GetModifier() const { return mModifier; }
    void SetModifier(int modifier) { mModifier = modifier; }
    int GetDie() const { return mDie; }
    void SetDie(int die) { mDie = die; }

private:
    int mCount = kUnknown;
    int mModifier = 0;
    int mDie = 0;
};

// A monster file with the animal types for which the monster may be a companion.
class VALTOR_CORE_EXPORT DMonsterFileObject : public DFileObject
{
    FC_DECLARE_DYNAMIC(DMonsterFileObject)

public:
    DMonsterFileObject() = default;
    ~DMonsterFileObject() override;

    bool GetIsInitialized() const { return mIsInitialized; }
    void SetIsInitialized(bool initialized) { mIsInitialized = initialized; }
    int GetAllowedCompanionCount() const { return mAllowedCompanions.GetSize(); }
    bool CanBeCompanion(int type) const;
    void RemoveAllAllowedCompanions() { mAllowedCompanions.RemoveAll(); }
    // Appends every value of the array.
    void AddAllowedCompanion(const FCArray<int>& types);

private:
    bool mIsInitialized = false;
    FCArray<int> mAllowedCompanions;
};
