#include "System/FCObject.h"

#include "System/FCArchive.h"
#include "System/FCContainers.h"
#include "System/FCString.h"

#include <QByteArray>
#include <QHash>
#include <cstring>

// Both start as constant-initialised values, so descriptors of any library may register
// before this file's own dynamic initialisation runs.
constinit FCClassInfo* FCClassInfo::mFirst = nullptr;
constinit FCPointerMap<FCString, FCClassInfo>* FCClassInfo::mClassTable = nullptr;

namespace {

// The class table's answers by the name's bytes, for the names it knows: a document names a
// class for each of its objects. Forgotten whenever the table is made again or dropped.
QHash<QByteArray, FCClassInfo*>& KnownClasses()
{
    static QHash<QByteArray, FCClassInfo*> known;
    return known;
}

} // namespace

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
    KnownClasses().clear();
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
    KnownClasses().clear();
    delete mClassTable;
    mClassTable = nullptr;
}

FCObject* FCCreateDynamicObject(const char* name)
{
    if (name == nullptr)
        return nullptr;
    if (FCClassInfo::mClassTable != nullptr) {
        QHash<QByteArray, FCClassInfo*>& known = KnownClasses();
        const QByteArray bytes = QByteArray::fromRawData(name, qsizetype(std::strlen(name)));
        if (auto found = known.constFind(bytes); found != known.constEnd())
            return (*found)->CreateObject();
        FCClassInfo* info = FCClassInfo::mClassTable->Find(FCString(QString::fromLatin1(name)));
        if (info == nullptr)
            return nullptr;
        known.insert(QByteArray(name), info);
        return info->CreateObject();
    }
    FCClassInfo* info = FCClassInfo::FindClass(name);
    return info != nullptr ? info->CreateObject() : nullptr;
}
