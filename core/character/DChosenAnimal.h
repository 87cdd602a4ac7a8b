#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"
#include "core/records/DClassInfo.h"

#include <QUuid>

class DCharacter;
class DFileObject;

// A companion of a character (familiar, animal companion, mount): the document of its own
// creature, its kind, the class that grants it and the name its master gave it.
class VALTOR_CORE_EXPORT DChosenAnimal : public FCObject
{
    FC_DECLARE_DYNAMIC(DChosenAnimal)

public:
    DChosenAnimal();
    // The copy names the same document through a file object of its own.
    DChosenAnimal(const DChosenAnimal& other);
    DChosenAnimal& operator=(const DChosenAnimal&) = delete;
    ~DChosenAnimal() override;

    FCObject* Clone() const override;
    // By animal type.
    bool operator<(const FCObject& other) const override;
    void Serialize(FCArchive& archive) override;

    DFileObject* GetFileObject() const { return mFileObject.get(); }
    // Kind, set and path of the entry; no document comes along.
    void SetFileObject(DFileObject* file);
    DAnimalType GetAnimalType() const { return mAnimalType; }
    void SetAnimalType(DAnimalType type) { mAnimalType = type; }
    QUuid GetClassGuid() const { return mClassGuid; }
    void SetClassGuid(const QUuid& classGuid) { mClassGuid = classGuid; }
    const FCString& GetAnimalName() const { return mAnimalName; }
    void SetAnimalName(const FCString& name) { mAnimalName = name; }

    // The companion's creature, loaded on first use and kept by the file object (the caller
    // does not own it); a document gone from its source set is looked for in the core
    // folders. Null when it cannot be loaded.
    DCharacter* GetAnimal();

private:
    FCRef<DFileObject> mFileObject;
    DAnimalType mAnimalType = kAnimalFamiliar;
    QUuid mClassGuid;
    FCString mAnimalName;
};
