/*
 * Holds a companion reference: a file object naming the creature's document, the animal type, the
 * granting class GUID and the name its master gave it. Copying gives the copy its own file object,
 * filled from the other's, so the two never share one. Serialize writes the file object first,
 * then type, class GUID and name, and reads them back in that order. GetAnimal loads the creature
 * through the file object, retries with a cleared object set, and stamps the given name onto what
 * it finds.
 */
#include "core/character/DChosenAnimal.h"

#include "core/character/DCharacter.h"
#include "core/documents/DFileObject.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DChosenAnimal, "FCObject", nullptr)

DChosenAnimal::DChosenAnimal() : mFileObject(new DFileObject) {}

DChosenAnimal::DChosenAnimal(const DChosenAnimal& other)
    : FCObject(other),
      mFileObject(new DFileObject(*other.mFileObject)),
      mAnimalType(other.mAnimalType),
      mClassGuid(other.mClassGuid),
      mAnimalName(other.mAnimalName)
{
}

DChosenAnimal::~DChosenAnimal() = default;

FCObject* DChosenAnimal::Clone() const { return new DChosenAnimal(*this); }

bool DChosenAnimal::operator<(const FCObject& other) const
{
    const auto* animal = dynamic_cast<const DChosenAnimal*>(&other);
    // Anything that is not a DChosenAnimal never orders after this one; only the type is compared,
    // so two companions of one type are equivalent.
    return animal != nullptr && mAnimalType < animal->mAnimalType;
}

void DChosenAnimal::SetFileObject(DFileObject* file)
{
    // A null entry leaves the reference as it was; otherwise the entry's contents are copied into
    // this object's own file object.
    if (file != nullptr)
        *mFileObject = *file;
}

void DChosenAnimal::Serialize(FCArchive& archive)
{
    mFileObject->Serialize(archive);
    if (archive.IsStoring()) {
        archive << int(mAnimalType) << mClassGuid << static_cast<const QString&>(mAnimalName);
        return;
    }
    int type = 0;
    archive >> type >> mClassGuid;
    mAnimalType = DAnimalType(type);
    // Archives older than object version 18 carry no name, so mAnimalName keeps the value it had.
    if (archive.GetObjectVersion() >= 18)
        archive >> mAnimalName;
}

DCharacter* DChosenAnimal::GetAnimal()
{
    FCObject* document = mFileObject->GetCoreObject(0);
    if (document == nullptr) {
        // The companion may have moved from its source set to the shipped folders; found
        // nowhere, the reference keeps its set so that saving loses nothing.
        const QUuid set = mFileObject->GetObjectSet();
        mFileObject->SetObjectSet(QUuid());
        document = mFileObject->GetCoreObject(0);
        if (document == nullptr)
            mFileObject->SetObjectSet(set);
    }
    auto* animal = dynamic_cast<DCharacter*>(document);
    // An empty name leaves the creature's own; otherwise the given name is written into the loaded
    // document on every call.
    if (animal != nullptr && !mAnimalName.isEmpty())
        animal->SetCharacterName(mAnimalName);
    return animal;
}
