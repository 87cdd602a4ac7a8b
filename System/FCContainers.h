/*
 * Pointer containers (array, ordered set, keyed map) and value containers (array, ordered set),
 * each with cursor iteration and archive storing and loading. A pointer container's ownership mode
 * decides what happens to an element on removal: nothing, deletion, or, in counting mode, a
 * release matching the retain made by Add. Objects created by a load are recorded in the
 * container's loaded set, and the load's single reference goes back when the last occurrence of
 * such an object leaves, whatever the mode. The stored form is the mode, a count, then each object
 * (after its key in a map). Loading checks both the mode and the count and stops at the first
 * damage; the loaded elements are added to what the container already holds.
 */
#pragma once

#include "System/FCArchive.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>
#include <algorithm>
#include <map>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Result codes of adding and removing.
enum : int { kFCSuccess = 0, kFCAlreadyPresent = 6, kFCNotPresent = 7 };

// Ownership modes of the pointer containers.
enum : int { kFCNotOwning = 0, kFCDeleting = 1, kFCCounting = 2 };

namespace FCOwnership {
// Elements that are not FCObjects (strings in a string map) cannot be counted: in the
// counting mode the container is their only holder and deletes them on removal.
template <class T> void Take(T* object, int mode)
{
    // Only the counting mode takes a reference, and only FCObjects have one to take; in the
    // deleting mode ownership passes with no call at all.
    if constexpr (std::is_base_of_v<FCObject, T>)
        if (object != nullptr && mode == kFCCounting)
            object->Retain();
}

template <class T> void Drop(T* object, int mode)
{
    if (object == nullptr)
        return;
    // The deleting mode deletes whatever the type; mode 0 leaves the object alone.
    if (mode == kFCDeleting) {
        delete object;
    } else if (mode == kFCCounting) {
        if constexpr (std::is_base_of_v<FCObject, T>)
            object->Release();
        else
            delete object;
    }
}

// The objects a load created. Nobody but the container holds them, so the container keeps
// the load's own reference to each and gives it back when the object leaves, whatever
// ownership mode the file named: a load in mode 0 would otherwise leak every object.
template <class T> class LoadedObjects
{
public:
    void Insert(T* object) { mObjects.insert(object); }
    // The empty check skips the hash lookup in containers that never loaded anything.
    bool Contains(T* object) const { return !mObjects.empty() && mObjects.count(object) > 0; }
    bool Empty() const { return mObjects.empty(); }
    void Erase(T* object) { mObjects.erase(object); }

private:
    std::unordered_set<T*> mObjects;
};

template <class T> void ReleaseLoaded(T* object)
{
    if constexpr (std::is_base_of_v<FCObject, T>)
        object->Release();
    else
        delete object;
}

// Drops one element that left its container; stillHeld tells whether the container holds
// the same object elsewhere, in which case a loaded object keeps the load's reference.
template <class T> void DropElement(T* object, bool stillHeld, LoadedObjects<T>& loaded, int mode)
{
    // A loaded object that is not held elsewhere gives back the load's reference and leaves the
    // loaded set. Any other element follows the mode's rule, as an added one would.
    if (object != nullptr && !stillHeld && loaded.Contains(object)) {
        loaded.Erase(object);
        ReleaseLoaded(object);
        return;
    }
    Drop(object, mode);
}

// Drops every element of an emptied container, in order; a loaded object gives back the
// load's reference at its last occurrence.
template <class T> void DropElements(const std::vector<T*>& old, LoadedObjects<T>& loaded, int mode)
{
    // Nothing was loaded, so each element is dropped by the mode alone, with no bookkeeping.
    if (loaded.Empty()) {
        for (T* object : old)
            Drop(object, mode);
        return;
    }
    // Index of the last occurrence of each loaded object. For old = {A, B, A} with A loaded,
    // last[A] = 2: A at index 0 counts as still held, and A at index 2 gives back the load's
    // reference.
    std::unordered_map<T*, size_t> last;
    for (size_t i = 0; i < old.size(); ++i)
        if (loaded.Contains(old[i]))
            last[old[i]] = i;
    for (size_t i = 0; i < old.size(); ++i) {
        auto found = last.find(old[i]);
        DropElement(old[i], found == last.end() || found->second != i, loaded, mode);
    }
}

// The object read, as a T, or null; an object of another class is released and damages the load.
template <class T> T* ReadElement(FCArchive& archive)
{
    FCObject* object = archive.ReadObject(nullptr);
    if (object == nullptr)
        return nullptr;
    // The archive has already checked that the class is known; this cast checks that it is a T.
    T* element = dynamic_cast<T*>(object);
    if (element == nullptr) {
        object->Release();
        archive.SetFailed();
    }
    return element;
}

// Reads and checks what a pointer container stores before its elements: the ownership
// mode, then a count that the bytes left can hold.
inline bool ReadHeader(FCArchive& archive, int& mode, int& count, int minBytesPerElement)
{
    archive >> mode;
    // An out-of-range mode damages the archive just as a short read does, and the count is then
    // never read.
    if (archive.IsOk() && (mode < kFCNotOwning || mode > kFCCounting))
        archive.SetFailed();
    if (!archive.IsOk())
        return false;
    archive >> count;
    // A count whose elements cannot fit in the bytes left fails here, before any room is made. For
    // example, 1000 elements of at least 2 bytes each need 2000 bytes.
    return archive.CheckCount(count, minBytesPerElement);
}

// Stores an array's or a set's mode, count and objects.
template <class Elements> void WriteElements(FCArchive& archive, int mode, const Elements& elements)
{
    // Null elements are written as well; on loading, ReadObject returns them as null and the
    // containers skip them, so a loaded container can be smaller than the stored count.
    archive << mode << int(elements.size());
    for (const auto& p : elements)
        archive.WriteObject(p.Get());
}
}

// Key order of the maps. GUIDs order as their braced lowercase text does: by the first
// field unsigned, then the two short fields, then the eight bytes in turn.
template <class K> struct FCKeyLess
{
    bool operator()(const K& a, const K& b) const { return a < b; }
};

template <> struct FCKeyLess<QUuid>
{
    bool operator()(const QUuid& a, const QUuid& b) const
    {
        // data1 is unsigned, so {0000000a-...} sorts before {000000f0-...} because 0xa < 0xf0,
        // which matches the order of their text.
        if (a.data1 != b.data1)
            return a.data1 < b.data1;
        if (a.data2 != b.data2)
            return a.data2 < b.data2;
        if (a.data3 != b.data3)
            return a.data3 < b.data3;
        return std::lexicographical_compare(a.data4, a.data4 + 8, b.data4, b.data4 + 8);
    }
};

// A plain, never counting holder; orders by the objects' own operator<.
template <class T> class FCPointer
{
public:
    FCPointer(T* pointer = nullptr) : mPointer(pointer) {}
    T* Get() const { return mPointer; }
    bool operator<(const FCPointer& other) const
    {
        // Null orders equal to everything and would break a set's ordering, which is why
        // FCPointerSet refuses it.
        if (mPointer == nullptr || other.mPointer == nullptr)
            return false;
        // FCObjects compare through FCObject's operator<, whatever comparison T itself declares.
        if constexpr (std::is_base_of_v<FCObject, T>)
            return static_cast<const FCObject&>(*mPointer).operator<(static_cast<const FCObject&>(*other.mPointer));
        else
            return *mPointer < *other.mPointer;
    }

private:
    T* mPointer;
};

template <class T> class FCPointerArray
{
public:
    using Cursor = int;

    explicit FCPointerArray(int mode = kFCNotOwning) : mOwnershipMode(mode) {}
    // Starts empty and not owning, then takes the other array's mode and elements through
    // operator=.
    FCPointerArray(const FCPointerArray& other) { *this = other; }
    ~FCPointerArray() { RemoveAll(); }

    void SetOwnershipMode(int mode) { mOwnershipMode = mode; }
    int GetOwnershipMode() const { return mOwnershipMode; }

    int Add(T* object)
    {
        // Null and repeated objects are accepted. In counting mode each occurrence takes its own
        // reference.
        mElements.push_back(FCPointer<T>(object));
        FCOwnership::Take(object, mOwnershipMode);
        return kFCSuccess;
    }

    int Remove(T* object)
    {
        // Only the first occurrence is removed.
        auto it = std::find_if(mElements.begin(), mElements.end(), [object](const FCPointer<T>& p) { return p.Get() == object; });
        if (it == mElements.end())
            return kFCNotPresent;
        mElements.erase(it);
        // Dropped after the erase, so the still-held check sees only the occurrences that remain.
        DropElement(object);
        return kFCSuccess;
    }

    int RemoveAt(int index)
    {
        if (index < 0 || index >= GetSize())
            return kFCNotPresent;
        T* object = mElements[size_t(index)].Get();
        mElements.erase(mElements.begin() + index);
        DropElement(object);
        return kFCSuccess;
    }

    int RemoveAll()
    {
        // Detach first: an element's destructor may look at this array.
        std::vector<T*> old;
        old.reserve(mElements.size());
        for (const FCPointer<T>& p : mElements)
            old.push_back(p.Get());
        mElements.clear();
        // Frees the storage itself, not just the elements.
        mElements.shrink_to_fit();
        FCOwnership::DropElements(old, mLoaded, mOwnershipMode);
        return kFCSuccess;
    }

    // An index outside the range gives null rather than failing.
    T* GetAt(int index) const { return index >= 0 && index < GetSize() ? mElements[size_t(index)].Get() : nullptr; }
    int GetSize() const { return int(mElements.size()); }

    void InitializeIterator(Cursor& cursor) const { cursor = 0; }
    bool NextObject(T*& out, Cursor& cursor) const
    {
        if (cursor < 0 || cursor >= GetSize())
            return false;
        // The caller owns the cursor, so several walks can run at once over one array.
        out = mElements[size_t(cursor++)].Get();
        return true;
    }

    FCPointerArray& operator=(const FCPointerArray& other)
    {
        if (this == &other)
            return *this;
        // Retain the new elements before the old go, in case both arrays share them.
        std::vector<FCPointer<T>> copy = other.mElements;
        for (const FCPointer<T>& p : copy)
            FCOwnership::Take(p.Get(), other.mOwnershipMode);
        RemoveAll();
        mOwnershipMode = other.mOwnershipMode;
        mElements = std::move(copy);
        return *this;
    }

    // As operator=, but with a clone of each element.
    void Copy(const FCPointerArray& other)
    {
        std::vector<FCPointer<T>> clones;
        clones.reserve(other.mElements.size());
        for (const FCPointer<T>& p : other.mElements)
            clones.push_back(FCPointer<T>(p.Get() != nullptr ? static_cast<T*>(p.Get()->Clone()) : nullptr));
        // Read before RemoveAll, so copying an array into itself keeps its mode; the clones
        // already exist by then.
        const int mode = other.mOwnershipMode;
        RemoveAll();
        mOwnershipMode = mode;
        mElements = std::move(clones);
        // A clone arrives holding one reference, which is the array's own in the counting mode.
    }

    void Serialize(FCArchive& archive)
    {
        if (archive.IsStoring()) {
            FCOwnership::WriteElements(archive, mOwnershipMode, mElements);
            return;
        }
        int mode = 0;
        int count = 0;
        if (!FCOwnership::ReadHeader(archive, mode, count, 2))
            return;
        // The stored mode replaces the current one. Elements already present stay, and the loaded
        // ones are appended after them.
        mOwnershipMode = mode;
        // The count is only a claim: room grows with the objects that really arrive.
        mElements.reserve(mElements.size() + size_t(archive.ReserveCount(count, 2)));
        for (int i = 0; i < count && archive.IsOk(); ++i) {
            T* object = FCOwnership::ReadElement<T>(archive);
            // A null tag is skipped. An object of the wrong class has already damaged the archive,
            // so the loop ends at the next test.
            if (object == nullptr)
                continue;
            mElements.push_back(FCPointer<T>(object));
            // No Take here: the reference the load created is the only one, and mLoaded records
            // that it belongs to this array.
            mLoaded.Insert(object);
        }
    }

private:
    void DropElement(T* object)
    {
        // The scan runs only for loaded objects, since only they need to know about other
        // occurrences.
        const bool stillHeld =
            mLoaded.Contains(object) &&
            std::any_of(mElements.begin(), mElements.end(), [object](const FCPointer<T>& p) { return p.Get() == object; });
        FCOwnership::DropElement(object, stillHeld, mLoaded, mOwnershipMode);
    }

    std::vector<FCPointer<T>> mElements;
    int mOwnershipMode = kFCNotOwning;
    FCOwnership::LoadedObjects<T> mLoaded;
};

template <class T> class FCPointerSet
{
    using Store = std::set<FCPointer<T>>;

public:
    using Cursor = typename Store::const_iterator;

    // The member cursor starts at end, so NextObject gives nothing until InitializeIterator is
    // called.
    explicit FCPointerSet(int mode = kFCNotOwning) : mCursor(mElements.end()), mOwnershipMode(mode) {}
    FCPointerSet(const FCPointerSet& other) : mCursor(mElements.end()) { *this = other; }
    ~FCPointerSet() { RemoveAll(); }

    void SetOwnershipMode(int mode) { mOwnershipMode = mode; }
    int GetOwnershipMode() const { return mOwnershipMode; }

    // Null cannot be ordered and is refused as not present.
    int Add(T* object)
    {
        if (object == nullptr)
            return kFCNotPresent;
        // Equality here means equal order, so a different object that orders equal is refused too.
        // A refused object is not taken, and the caller keeps it.
        if (!mElements.insert(FCPointer<T>(object)).second)
            return kFCAlreadyPresent;
        FCOwnership::Take(object, mOwnershipMode);
        return kFCSuccess;
    }

    // Drops the stored element that orders equal, not the object offered.
    int Remove(T* object)
    {
        if (object == nullptr)
            return kFCNotPresent;
        auto it = mElements.find(FCPointer<T>(object));
        if (it == mElements.end())
            return kFCNotPresent;
        T* stored = it->Get();
        // Moves the member cursor past the element about to go, so a walk in progress stays valid.
        if (mCursor == it)
            ++mCursor;
        mElements.erase(it);
        // A set holds each object once, so nothing else can still hold it.
        FCOwnership::DropElement(stored, false, mLoaded, mOwnershipMode);
        return kFCSuccess;
    }

    // Returns the stored element that orders equal, which may be a different object from the one
    // passed.
    T* Find(T* object) const
    {
        if (object == nullptr)
            return nullptr;
        auto it = mElements.find(FCPointer<T>(object));
        return it != mElements.end() ? it->Get() : nullptr;
    }

    int RemoveAll()
    {
        // Detach first: an element's destructor may look at this set.
        std::vector<T*> old;
        old.reserve(mElements.size());
        for (const FCPointer<T>& p : mElements)
            old.push_back(p.Get());
        mElements.clear();
        mCursor = mElements.end();
        FCOwnership::DropElements(old, mLoaded, mOwnershipMode);
        return kFCSuccess;
    }

    int GetSize() const { return int(mElements.size()); }

    // The member cursor serves this set's own walk, which Remove keeps valid; the overloads taking
    // a cursor leave it untouched.
    void InitializeIterator() { mCursor = mElements.begin(); }
    bool NextObject(T*& out) { return NextObject(out, mCursor); }
    void InitializeIterator(Cursor& cursor) const { cursor = mElements.begin(); }
    bool NextObject(T*& out, Cursor& cursor) const
    {
        if (cursor == mElements.end())
            return false;
        out = (cursor++)->Get();
        return true;
    }

    FCPointerSet& operator=(const FCPointerSet& other)
    {
        if (this == &other)
            return *this;
        // Take the new elements before the old go, in case both share them.
        for (const FCPointer<T>& p : other.mElements)
            FCOwnership::Take(p.Get(), other.mOwnershipMode);
        RemoveAll();
        mOwnershipMode = other.mOwnershipMode;
        mElements = other.mElements;
        // Any old cursor pointed into the replaced store, so it is reset to end.
        mCursor = mElements.end();
        return *this;
    }

    void Serialize(FCArchive& archive)
    {
        if (archive.IsStoring()) {
            FCOwnership::WriteElements(archive, mOwnershipMode, mElements);
            return;
        }
        int mode = 0;
        int count = 0;
        if (!FCOwnership::ReadHeader(archive, mode, count, 2))
            return;
        mOwnershipMode = mode;
        // Loaded objects join the existing elements; the count includes nulls and duplicates, so
        // fewer elements may arrive.
        for (int i = 0; i < count && archive.IsOk(); ++i) {
            T* object = FCOwnership::ReadElement<T>(archive);
            if (object == nullptr)
                continue;
            // A duplicate was not taken in, so nobody else would ever free it.
            if (!mElements.insert(FCPointer<T>(object)).second)
                object->Release();
            else
                mLoaded.Insert(object);
        }
    }

private:
    Store mElements;
    Cursor mCursor;
    int mOwnershipMode = kFCNotOwning;
    FCOwnership::LoadedObjects<T> mLoaded;
};

template <class K, class T> class FCPointerMap
{
    using Store = std::map<K, FCPointer<T>, FCKeyLess<K>>;

public:
    explicit FCPointerMap(int mode = kFCNotOwning) : mCursor(mElements.end()), mOwnershipMode(mode) {}
    FCPointerMap(const FCPointerMap& other) : mCursor(mElements.end()) { *this = other; }
    ~FCPointerMap() { RemoveAll(); }

    void SetOwnershipMode(int mode) { mOwnershipMode = mode; }
    int GetOwnershipMode() const { return mOwnershipMode; }

    // An element already under the key is replaced and dropped as the mode says.
    int Add(T* object, const K& key)
    {
        auto it = mElements.find(key);
        if (it == mElements.end()) {
            mElements.emplace(key, FCPointer<T>(object));
            FCOwnership::Take(object, mOwnershipMode);
            return kFCSuccess;
        }
        T* old = it->second.Get();
        // The same object under the same key changes nothing and takes no second reference.
        if (old == object)
            return kFCSuccess;
        // The new object is taken before the old one goes, so an object that also sits under
        // another key is never released to zero in between.
        FCOwnership::Take(object, mOwnershipMode);
        it->second = FCPointer<T>(object);
        // Dropped after the replacement, so the still-held check sees only the other keys that may
        // still hold it.
        DropElement(old);
        return kFCSuccess;
    }

    int Remove(const K& key)
    {
        auto it = mElements.find(key);
        if (it == mElements.end())
            return kFCNotPresent;
        T* object = it->second.Get();
        // Moves the member cursor past the entry about to go, so a walk in progress stays valid.
        if (mCursor == it)
            ++mCursor;
        mElements.erase(it);
        DropElement(object);
        return kFCSuccess;
    }

    T* Find(const K& key) const
    {
        auto it = mElements.find(key);
        return it != mElements.end() ? it->second.Get() : nullptr;
    }

    int RemoveAll()
    {
        std::vector<T*> old;
        old.reserve(mElements.size());
        for (const auto& entry : mElements)
            old.push_back(entry.second.Get());
        mElements.clear();
        mCursor = mElements.end();
        FCOwnership::DropElements(old, mLoaded, mOwnershipMode);
        return kFCSuccess;
    }

    int GetSize() const { return int(mElements.size()); }

    void InitializeIterator() { mCursor = mElements.begin(); }
    bool NextObject(K& key, T*& out)
    {
        if (mCursor == mElements.end())
            return false;
        key = mCursor->first;
        out = mCursor->second.Get();
        ++mCursor;
        return true;
    }
    bool NextObject(T*& out)
    {
        // The key is read into this local and then thrown away.
        K key{};
        return NextObject(key, out);
    }

    FCPointerMap& operator=(const FCPointerMap& other)
    {
        if (this == &other)
            return *this;
        for (const auto& entry : other.mElements)
            FCOwnership::Take(entry.second.Get(), other.mOwnershipMode);
        RemoveAll();
        mOwnershipMode = other.mOwnershipMode;
        mElements = other.mElements;
        mCursor = mElements.end();
        return *this;
    }

    void Serialize(FCArchive& archive)
    {
        if (archive.IsStoring()) {
            archive << mOwnershipMode << GetSize();
            for (const auto& entry : mElements) {
                // The key is written by the archive's operator for K, and so is stored before its
                // object.
                archive << entry.first;
                archive.WriteObject(entry.second.Get());
            }
            return;
        }
        int mode = 0;
        int count = 0;
        // Each entry needs its key's least size plus at least 2 bytes for the object; with int
        // keys that is 4 + 2 = 6 bytes per entry.
        if (!FCOwnership::ReadHeader(archive, mode, count, kFCArchiveMinBytes<K> + 2))
            return;
        mOwnershipMode = mode;
        for (int i = 0; i < count && archive.IsOk(); ++i) {
            K key{};
            // The key is read even when the object after it is null, which keeps the stream
            // aligned.
            archive >> key;
            T* object = FCOwnership::ReadElement<T>(archive);
            if (object == nullptr)
                continue;
            // A key seen twice in the stored data keeps the later object, and the earlier one is
            // dropped as a replaced element.
            auto it = mElements.find(key);
            if (it == mElements.end()) {
                mElements.emplace(key, FCPointer<T>(object));
            } else {
                T* old = it->second.Get();
                it->second = FCPointer<T>(object);
                DropElement(old);
            }
            mLoaded.Insert(object);
        }
    }

private:
    void DropElement(T* object)
    {
        // The old object may still sit under another key, and then a loaded object keeps the
        // load's reference.
        const bool stillHeld =
            mLoaded.Contains(object) &&
            std::any_of(mElements.begin(), mElements.end(), [object](const auto& entry) { return entry.second.Get() == object; });
        FCOwnership::DropElement(object, stillHeld, mLoaded, mOwnershipMode);
    }

    Store mElements;
    typename Store::iterator mCursor;
    int mOwnershipMode = kFCNotOwning;
    FCOwnership::LoadedObjects<T> mLoaded;
};

namespace FCOwnership {
// Stores a value container's count and values, or reads them back through add.
template <class T, class Values, class Add> void SerializeValues(FCArchive& archive, const Values& values, Add add)
{
    if (archive.IsStoring()) {
        archive << int(values.size());
        for (const T& value : values)
            archive << value;
        return;
    }
    int count = 0;
    archive >> count;
    // Fails when the count is negative or its values cannot fit in what is left; 100 ints need at
    // least 400 bytes.
    if (!archive.CheckCount(count, kFCArchiveMinBytes<T>))
        return;
    for (int i = 0; i < count && archive.IsOk(); ++i) {
        T value{};
        archive >> value;
        // A value whose read met damage is not added, so a cut-short stream leaves no zero values
        // behind.
        if (archive.IsOk())
            add(value);
    }
}
}

template <class T> class FCArray
{
public:
    using Cursor = int;

    int Add(const T& value)
    {
        mValues.push_back(value);
        return kFCSuccess;
    }

    // Outside the range: a shared default value, for reading only.
    T& GetAt(int index)
    {
        if (index >= 0 && index < GetSize())
            return mValues[size_t(index)];
        // One fallback is shared by every FCArray of the same T.
        static T fallback{};
        // Reset on each call, so a reader gets a default value even after an earlier write to the
        // fallback.
        fallback = T{}; // undo any write a careless caller made
        return fallback;
    }
    // Shares the non-const code; the fallback it may return is only for reading.
    const T& GetAt(int index) const { return const_cast<FCArray*>(this)->GetAt(index); }
    int GetSize() const { return int(mValues.size()); }

    int Find(const T& value) const
    {
        for (size_t i = 0; i < mValues.size(); ++i)
            if (mValues[i] == value)
                return int(i);
        // -1 marks a value that is not present.
        return -1;
    }

    bool Remove(const T& value)
    {
        // Removes only the first equal value; later copies stay.
        const int index = Find(value);
        if (index < 0)
            return false;
        mValues.erase(mValues.begin() + index);
        return true;
    }

    bool RemoveAt(int index)
    {
        if (index < 0 || index >= GetSize())
            return false;
        mValues.erase(mValues.begin() + index);
        return true;
    }

    void RemoveAll() { mValues.clear(); }

    void InitializeIterator(Cursor& cursor) const { cursor = 0; }
    bool NextObject(T& out, Cursor& cursor) const
    {
        if (cursor < 0 || cursor >= GetSize())
            return false;
        out = mValues[size_t(cursor++)];
        return true;
    }

    void Serialize(FCArchive& archive)
    {
        // Loaded values are appended after any values already present.
        FCOwnership::SerializeValues<T>(archive, mValues, [this](const T& value) { mValues.push_back(value); });
    }

private:
    std::vector<T> mValues;
};

template <class T> class FCSet
{
    using Store = std::set<T>;

public:
    using Cursor = typename Store::const_iterator;

    FCSet() : mCursor(mValues.end()) {}
    // The copy gets its own cursor at end, because a cursor into the other set's store cannot be
    // used on this one.
    FCSet(const FCSet& other) : mValues(other.mValues), mCursor(mValues.end()) {}
    FCSet& operator=(const FCSet& other)
    {
        if (this != &other) {
            mValues = other.mValues;
            mCursor = mValues.end();
        }
        return *this;
    }

    int Add(const T& value) { return mValues.insert(value).second ? kFCSuccess : kFCAlreadyPresent; }

    int Remove(const T& value)
    {
        auto it = mValues.find(value);
        if (it == mValues.end())
            return kFCNotPresent;
        // Moves the member cursor past the value about to go, so a walk in progress stays valid.
        if (mCursor == it)
            ++mCursor;
        mValues.erase(it);
        return kFCSuccess;
    }

    bool Contains(const T& value) const { return mValues.find(value) != mValues.end(); }
    void RemoveAll()
    {
        mValues.clear();
        mCursor = mValues.end();
    }
    int GetSize() const { return int(mValues.size()); }

    // A null pointer selects the set's own cursor, while a given one lets a caller walk
    // independently.
    void InitializeIterator(Cursor* cursor = nullptr) { (cursor != nullptr ? *cursor : mCursor) = mValues.begin(); }
    bool NextObject(T& out, Cursor* cursor = nullptr)
    {
        Cursor& at = cursor != nullptr ? *cursor : mCursor;
        if (at == mValues.end())
            return false;
        out = *at++;
        return true;
    }

    void Serialize(FCArchive& archive)
    {
        // A value stored twice is added once, and the repeat does not damage the archive.
        FCOwnership::SerializeValues<T>(archive, mValues, [this](const T& value) { mValues.insert(value); });
    }

private:
    Store mValues;
    Cursor mCursor;
};
