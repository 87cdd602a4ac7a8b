#pragma once

#include "System/system_export.h"
#include <QString>
#include <memory>
#include <new>
#include <type_traits>

class FCArchive;
class FCClassInfo;
class FCObject;
class FCString;
template <class K, class T> class FCPointerMap;

// Base of every shared, stored or container-held object: an intrusive reference
// count plus the class descriptor, cloning, ordering and archiving hooks.
class VALTOR_SYSTEM_EXPORT FCObject
{
public:
    FCObject() = default;
    // A copy is a new object with its own single holder.
    FCObject(const FCObject&) : mReferenceCount(1) {}
    // The target keeps its own holders.
    FCObject& operator=(const FCObject&) { return *this; }
    virtual ~FCObject();

    virtual FCClassInfo* GetClassInfo() const;
    // A new copy holding one reference.
    virtual FCObject* Clone() const;
    virtual bool operator<(const FCObject& other) const;
    virtual void Serialize(FCArchive& archive);

    void Retain() { ++mReferenceCount; }
    void Release();
    int GetReferenceCount() const { return mReferenceCount; }
    bool IsKindOf(const FCClassInfo* classInfo) const;

    static FCClassInfo* GetStaticClassInfo();
    static FCClassInfo mClassInfo;

private:
    int mReferenceCount = 1;
};

// An object held for a scope: FCRef<T> gives up its one reference when the scope ends, as
// std::unique_ptr deletes.
struct VALTOR_SYSTEM_EXPORT FCReleaser
{
    void operator()(FCObject* object) const
    {
        if (object != nullptr)
            object->Release();
    }
};
template <class T> using FCRef = std::unique_ptr<T, FCReleaser>;
// A further reference to an object someone else holds, kept for a scope (null stays null).
template <class T> FCRef<T> FCRetain(T* object)
{
    if (object != nullptr)
        object->Retain();
    return FCRef<T>(object);
}

// A parameter for an object the callee shares: it keeps a reference of its own where it stores
// the object, and the caller keeps (and gives back) its own. Only an FCRef (of T or a derived
// class) is accepted, so a bare `new` cannot be handed over and lost; a temporary
// `FCRef<T>(new T(...))` gives its reference back once the call is over.
template <class T> class FCShared
{
public:
    template <class U>
    requires std::is_convertible_v<U*, T*> FCShared(const FCRef<U>& ref) : mObject(ref.get()) {}
    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject;
};

// The object of a scope's FCRef that a counting container now holds as well, so it outlives the
// scope. (A bare `return ref.get();` reads to clang as a pointer into a local owner.)
template <class T> T* FCHeldElsewhere(const FCRef<T>& ref) { return ref.get(); }

// Run-time description of a class that can be created by name. Descriptors are static
// objects that link themselves into one list when their library loads.
class VALTOR_SYSTEM_EXPORT FCClassInfo
{
public:
    using CreateFunction = FCObject* (*)();

    FCClassInfo(const char* name, const char* base1, const char* base2, int size, CreateFunction create);
    FCClassInfo(const FCClassInfo&) = delete;
    FCClassInfo& operator=(const FCClassInfo&) = delete;

    const char* GetClassName() const { return mClassName; }
    const char* GetBaseClassName1() const { return mBaseClassName1; }
    const char* GetBaseClassName2() const { return mBaseClassName2; }
    int GetSize() const { return mSize; }
    CreateFunction GetConstructor() const { return mCreate; }
    FCClassInfo* GetBaseClass1() const { return mBaseClass1; }
    FCClassInfo* GetBaseClass2() const { return mBaseClass2; }
    FCClassInfo* GetNext() const { return mNext; }
    static FCClassInfo* GetFirst() { return mFirst; }

    FCObject* CreateObject() const;
    bool IsKindOf(const FCClassInfo* classInfo) const;

    static FCClassInfo* FindClass(const char* name);
    static void InitializeClasses();
    static void CleanUpClasses();

    static FCClassInfo* mFirst;
    static FCPointerMap<FCString, FCClassInfo>* mClassTable;

private:
    const char* mClassName;
    const char* mBaseClassName1;
    const char* mBaseClassName2;
    int mSize;
    CreateFunction mCreate;
    FCClassInfo* mBaseClass1 = nullptr;
    FCClassInfo* mBaseClass2 = nullptr;
    FCClassInfo* mNext = nullptr;
};

// A new object of the named class, or null for an unknown name or a class without creator.
VALTOR_SYSTEM_EXPORT FCObject* FCCreateDynamicObject(const char* name);

// In the class body (leaves the access at public): the descriptor mClass<name> and its accessors.
#define FC_DECLARE_DYNAMIC(name)                                                                                                 \
public:                                                                                                                          \
    static FCClassInfo mClass##name;                                                                                             \
    static FCClassInfo* GetStaticClassInfo() { return &mClass##name; }                                                           \
    FCClassInfo* GetClassInfo() const override { return &mClass##name; }

// In the class's source file: the descriptor with its base-class names ("FCObject", another
// class, or nullptr) and a create function.
#define FC_IMPLEMENT_DYNAMIC(name, base1, base2)                                                                                 \
    static FCObject* FCCreateObject##name() { return new (std::nothrow) name(); }                                                \
    FCClassInfo name::mClass##name(#name, base1, base2, int(sizeof(name)), &FCCreateObject##name);

// As FC_IMPLEMENT_DYNAMIC for classes that cannot be created by name.
#define FC_IMPLEMENT_NOCREATE(name, base1, base2) FCClassInfo name::mClass##name(#name, base1, base2, int(sizeof(name)), nullptr);
