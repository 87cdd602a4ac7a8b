#include "FCObject.h"

#include "FCArchive.h"
#include "FCContainers.h"
#include "FCString.h"

#include <cstring>

// Both start as constant-initialised values, so descriptors of any library may register
// before this file's own dynamic initialisation runs.
constinit FCClassInfo* FCClassInfo::mFirst = nullptr;
constinit FCPointerMap<FCString, FCClassInfo>* FCClassInfo::mClassTable = nullptr;

FCClassInfo FCObject::mClassInfo("FCObject", nullptr, nullptr, int(sizeof(FCObject)), nullptr);

FCObject::~FCObject() = default;

FCClassInfo* FCObject::GetClassInfo() const { return &mClassInfo; }

FCClassInfo* FCObject::GetStaticClassInfo() { return &mClassInfo; }

FCObject* FCObject::Clone() const { return new FCObject(); }

bool FCObject::operator<(const FCObject&) const { return false; }

void FCObject::Serialize(FCArchive&) {}

void FCObject::Release()
{
    if (mReferenceCount-- == 1)
        delete this;
}

bool FCObject::IsKindOf(const FCClassInfo* classInfo) const
{
    const FCClassInfo* own = GetClassInfo();
    return own != nullptr && own->IsKindOf(classInfo);
}

FCClassInfo::FCClassInfo(const char* name, const char* base1, const char* base2, int size, CreateFunction create)
    : mClassName(name), mBaseClassName1(base1), mBaseClassName2(base2), mSize(size), mCreate(create), mNext(mFirst)
{
    mFirst = this;
}

FCObject* FCClassInfo::CreateObject() const { return mCreate != nullptr ? mCreate() : nullptr; }

bool FCClassInfo::IsKindOf(const FCClassInfo* classInfo) const
{
    if (classInfo == nullptr)
        return false;
    if (classInfo == this)
        return true;
    if (mBaseClass1 != nullptr && mBaseClass1->IsKindOf(classInfo))
        return true;
    return mBaseClass2 != nullptr && mBaseClass2->IsKindOf(classInfo);
}

FCClassInfo* FCClassInfo::FindClass(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (FCClassInfo* info = mFirst; info != nullptr; info = info->mNext)
        if (info->mClassName != nullptr && std::strcmp(info->mClassName, name) == 0)
            return info;
    return nullptr;
}

void FCClassInfo::InitializeClasses()
{
    // A second call rebuilds the table instead of leaking the first.
    delete mClassTable;
    mClassTable = new FCPointerMap<FCString, FCClassInfo>(0);
    // Walking newest first, the earliest registration of a repeated name is added last and stays.
    for (FCClassInfo* info = mFirst; info != nullptr; info = info->mNext)
        if (info->mClassName != nullptr)
            mClassTable->Add(info, FCString(QString::fromLatin1(info->mClassName)));
    for (FCClassInfo* info = mFirst; info != nullptr; info = info->mNext) {
        if (info->mBaseClassName1 != nullptr)
            info->mBaseClass1 = mClassTable->Find(FCString(QString::fromLatin1(info->mBaseClassName1)));
        if (info->mBaseClassName2 != nullptr)
            info->mBaseClass2 = mClassTable->Find(FCString(QString::fromLatin1(info->mBaseClassName2)));
    }
}

void FCClassInfo::CleanUpClasses()
{
    delete mClassTable;
    mClassTable = nullptr;
}

FCObject* FCCreateDynamicObject(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (FCClassInfo::mClassTable != nullptr) {
        FCClassInfo* info = FCClassInfo::mClassTable->Find(FCString(QString::fromLatin1(name)));
        return info != nullptr ? info->CreateObject() : nullptr;
    }
    FCClassInfo* info = FCClassInfo::FindClass(name);
    return info != nullptr ? info->CreateObject() : nullptr;
}
