/*
 * Implements copying, cloning, archive storage and the display text of one class a character has.
 * The copy constructors copy the spell-caster base and, through CopyCounts, the counts and flags.
 * Assignment copies those and then the spent bonus features, spent class skills and dynamic
 * feature groups, and Clone goes through assignment, so a clone keeps all of them. Serialize
 * writes the whole current layout, while loading reads the later fields only from archives whose
 * object version has them.
 */
#include "core/character/DCharacterClass.h"

#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/rules/DHandBook.h"

FC_IMPLEMENT_DYNAMIC(DCharacterClass, "DSpellCaster", nullptr)

namespace {
// The object versions from which the block holds the epic feat points, the spent class
// skills and the dynamic feature groups.
constexpr int kEpicPointsVersion = 15;
constexpr int kClassSkillsVersion = 19;
constexpr int kFeatureGroupsVersion = 25;
}

DCharacterClass::DCharacterClass(const DCharacterClass& other) : DSpellCaster(other) { CopyCounts(other); }

// A null other adds nothing here, so every count keeps its default.
DCharacterClass::DCharacterClass(const DCharacterClass* other) : DSpellCaster(other)
{
    if (other != nullptr)
        CopyCounts(*other);
}

DCharacterClass& DCharacterClass::operator=(const DCharacterClass& other)
{
    if (this == &other)
        return *this;
    DSpellCaster::operator=(other);
    CopyCounts(other);
    mSpentBonusFeatures = other.mSpentBonusFeatures;
    mSpentClassSkills = other.mSpentClassSkills;
    mDynamicFeatureGroups = other.mDynamicFeatureGroups;
    return *this;
}

DCharacterClass::~DCharacterClass() = default;

// Shared by both copy constructors and by assignment; it leaves out the three fields that
// assignment copies on its own.
void DCharacterClass::CopyCounts(const DCharacterClass& other)
{
    mHasAtoned = other.mHasAtoned;
    mPreviousLevel = other.mPreviousLevel;
    mHitPointRoll = other.mHitPointRoll;
    mBaseSkillPoints = other.mBaseSkillPoints;
    mSpentSkillPoints = other.mSpentSkillPoints;
    mBonusFeatPoints = other.mBonusFeatPoints;
    mSpentBonusFeatPoints = other.mSpentBonusFeatPoints;
    mEpicBonusFeatPoints = other.mEpicBonusFeatPoints;
    mSpentEpicBonusFeatPoints = other.mSpentEpicBonusFeatPoints;
    mIsExClass = other.mIsExClass;
    mBonusFeatures = other.mBonusFeatures;
    mClassFlags = other.mClassFlags;
}

FCObject* DCharacterClass::Clone() const
{
    // Default construction followed by assignment, rather than the copy constructor, is what
    // brings the spent features, spent class skills and feature groups into the clone.
    auto* copy = new DCharacterClass;
    *copy = *this;
    return copy;
}

void DCharacterClass::Serialize(FCArchive& archive)
{
    // The spell data is not written here; it has its own place in the block, between the skill and
    // feat counts and the ex-class fields.
    FCObject::Serialize(archive);
    if (archive.IsStoring()) {
        // The int(0) fills a slot that loading reads into a discarded value, so the two sides keep
        // the same field order.
        archive << GetClassGuid() << GetLevel() << mPreviousLevel << mHitPointRoll << mBaseSkillPoints << int(0)
                << mSpentSkillPoints << mBonusFeatPoints << mSpentBonusFeatPoints;
        SerializeSpellData(archive);
        archive << mIsExClass << mBonusFeatures << mSpentBonusFeatures << mClassFlags << mEpicBonusFeatPoints
                << mSpentEpicBonusFeatPoints << mSpentClassSkills;
        mDynamicFeatureGroups.Serialize(archive);
        return;
    }
    // An archive at version 19, for example, loads the epic points and spent class skills but not
    // the feature groups, which keep whatever the object already held.
    const int version = archive.GetObjectVersion();
    QUuid classGuid;
    float level = 0.0f;
    int reserved = 0;
    archive >> classGuid >> level >> mPreviousLevel >> mHitPointRoll >> mBaseSkillPoints >> reserved >> mSpentSkillPoints >>
        mBonusFeatPoints >> mSpentBonusFeatPoints;
    // The class GUID and level belong to the base part, so they are read into locals first and
    // then set.
    SetClassGuid(classGuid);
    SetLevel(level);
    SerializeSpellData(archive);
    archive >> mIsExClass >> mBonusFeatures >> mSpentBonusFeatures >> mClassFlags;
    if (version >= kEpicPointsVersion)
        archive >> mEpicBonusFeatPoints >> mSpentEpicBonusFeatPoints;
    if (version >= kClassSkillsVersion)
        archive >> mSpentClassSkills;
    if (version >= kFeatureGroupsVersion)
        mDynamicFeatureGroups.Serialize(archive);
}

FCString DCharacterClass::GetClassDescription(bool withLevel) const
{
    QString text;
    if (const DClassInfo* info = Class::getInfo(GetClassGuid())) {
        if (mIsExClass)
            text = QStringLiteral("Ex-");
        text += info->GetClassFullName();
    } else {
        // An unknown class gets neither the "Ex-" prefix nor a name, only its GUID text.
        text = toODBCString(GetClassGuid());
    }
    if (withLevel) {
        text += QStringLiteral(" (") + DHandBook::BuildFractionString(GetLevel());
        if (GetBonusSpellLevels() > 0)
            text += QLatin1Char('+') + QString::number(GetBonusSpellLevels());
        text += QLatin1Char(')');
    }
    return FCString(text);
}
