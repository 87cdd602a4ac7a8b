/*
 * Writes a character as one archived block in a fixed field order, reads it back, and repairs
 * documents written at older object versions. WriteBlock always writes the newest layout.
 * ReadBlock follows the archive's object version, skipping or converting fields that older layouts
 * stored differently. The archive's user data selects how far it reads: only the header (1),
 * through the class levels (2), or everything. CreateFromFile checks and opens the file,
 * ReadDocument reads the archive, and AfterLoad then applies the version repairs and
 * recalculations. mIsComplete becomes true only after a full read with the archive still OK, and
 * SaveToFile refuses any other record.
 */
#include "core/character/DCharacter.h"

#include "core/character/DCharacterClass.h"
#include "core/character/DCharHistory.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DChosenItem.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/documents/DDocumentFile.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "System/FCArchive.h"
#include "System/FCFile.h"
#include "System/FCReport.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DVariable.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <sys/stat.h>
#include <vector>

namespace {

// Object versions at which the layout of the character block changed.
constexpr int kSchoolsVersion = 2;
// Before version 6, each ability's earned and inherent gains sit inside the ability loop as packed
// words. From version 6 on they are two arrays after that loop.
constexpr int kPackedAbilitiesBefore = 6;
// From version 8 domains are stored as objects. Versions 6 and 7 hold a guid array, and earlier
// versions hold two single guids.
constexpr int kDomainObjectsVersion = 8;
// From version 15 the variables, discipline, hair and eyes follow the texts.
constexpr int kVariablesVersion = 15;
// From version 17 the deity weapon follows.
constexpr int kDeityWeaponVersion = 17;
// From version 19 the applied templates and template effects end the block.
constexpr int kTemplatesVersion = 19;
// Documents before these versions need the repairs of the psionic classes, of the hit points
// of a Constitution item, of speed bonuses, of natural armour, of the hit-die rolls and of
// racial spells.
constexpr int kPsionClassesVersion = 15;
constexpr int kPsionRulesVersion = 16;
constexpr int kConstitutionItemVersion = 8;
constexpr int kSpeedBonusVersion = 10;
constexpr int kNaturalArmorVersion = 11;
constexpr int kHitDieRollsVersion = 24;
constexpr int kRacialSpellsVersion = 27;
// From version 22 every statistic is stored; older documents hold fewer, as StatisticCount gives.
constexpr int kAllStatisticsVersion = 22;
// From version 23 companions are a serialized array; before that they are six single elements.
constexpr int kCompanionArrayVersion = 23;

// The archive's user data of a read that stops after the class levels (1 is header-only).
constexpr int kReadThroughClasses = 2;

// Size id written for a character without a size.
constexpr int kNoSizeId = 4;
constexpr int kOldCompanionSlots = 6;
// Hit-die rolls rebuilt for one old history entry at most; no real step takes more.
constexpr int kMaxRebuiltRolls = 1000;

// How many statistics a document of that object version holds.
int StatisticCount(int version)
{
    // Example: a version-12 document holds 63 statistics. Entries of mStats past that count are
    // not read.
    if (version >= kAllStatisticsVersion)
        return kCharStatCount;
    if (version >= 14)
        return 66;
    if (version >= 11)
        return 63;
    if (version == 10)
        return 62;
    return 61;
}

// Parses braced guid text. QUuid gives a null guid for text it cannot parse.
QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// The psionic classes of the older rules, each a psion of one discipline now.
struct OldPsionClass
{
    // The old class that is replaced.
    QUuid classGuid;
    // The discipline given to the psion that replaces it.
    QUuid discipline;
};

const std::vector<OldPsionClass>& OldPsionClasses()
{
    // Built once, on first use.
    static const std::vector<OldPsionClass> table = {
        {Guid("{06F7B3B3-B2AD-40DA-80D7-147367284411}"), Guid("{94EA6576-7106-4E71-8731-C94EC8897BF6}")},
        {Guid("{5B8ECC93-AB3A-4104-ADBC-75907CF08719}"), Guid("{5439A96D-6F41-4B9D-BC0B-215572AC99E1}")},
        {Guid("{0753B0E6-B06F-4190-A726-01DAC21DDC39}"), Guid("{CCD50F6D-A7FE-428A-A9BC-14B6F977C106}")},
        {Guid("{EF4A67F3-01C5-4692-801A-CA0AECA0403F}"), Guid("{E23182DB-B2F1-44B7-8BA8-6D0C13B7EF9B}")},
        {Guid("{8C9CB4E7-7F3D-4BDD-924E-2B3EED09685D}"), Guid("{C6BFCE98-68A4-422B-9495-4DA7C2555602}")},
        {Guid("{53D6750B-3EE6-42C3-91E5-55752DCB82C6}"), Guid("{2B7EE169-23C7-45FD-AEF0-415EEA108B20}")},
    };
    return table;
}

const OldPsionClass* FindOldPsionClass(const QUuid& classGuid)
{
    // Returns null for any class that is not one of the old psionic classes.
    for (const OldPsionClass& old : OldPsionClasses())
        if (old.classGuid == classGuid)
            return &old;
    return nullptr;
}

// Appends the entries of an old packed word: up to five 5-bit levels, lowest bits first.
void UnpackOldAbilityWord(int word, int ability, FCArray<int>& entries)
{
    // Example: word 131 is 3 + 4·32. It yields entries of level 3 and then level 4, each with
    // count 1. Zero fields are skipped, and the loop stops early once the remaining bits are all
    // zero.
    for (int j = 0; j < 5 && word != 0; ++j) {
        const int level = word & 31;
        if (level != 0)
            entries.Add(DCharacter::PackAbilityEntry(ability, level, 1));
        word >>= 5;
    }
}

// The records of a set whose changed order key must leave the set and come back.
template <class Change> bool RekeySpells(FCPointerSet<DChosenSpell>& spells, Change change)
{
    // Calls change twice per spell. The first call, with apply false, only picks the spells, so
    // the set is not altered while it is iterated. The second call, with apply true, changes each
    // picked spell after it has left the set, so it goes back in at its new place. Returns whether
    // any spell changed.
    std::vector<DChosenSpell*> changed;
    FCPointerSet<DChosenSpell>::Cursor cursor;
    spells.InitializeIterator(cursor);
    DChosenSpell* spell = nullptr;
    while (spells.NextObject(spell, cursor))
        if (spell != nullptr && change(spell, false))
            changed.push_back(spell);
    for (DChosenSpell* chosen : changed) {
        // Keeps the spell alive between its removal and its return to the set.
        const FCRef<DChosenSpell> held = FCRetain(chosen);
        spells.Remove(chosen);
        change(chosen, true);
        // A spell that now equals another one held is that one.
        spells.Add(chosen);
    }
    return !changed.empty();
}

} // namespace

// ---- Writing ----

bool DCharacter::SaveToFile(const FCString& path)
{
    // A record read header-only lacks everything after its race: saving it would lose that.
    if (!mIsComplete)
        return false;
    // Written under kMagicNumber, which ReadDocument checks when reading back.
    return DDocumentFile::WriteFile(path, kMagicNumber, this);
}

bool DCharacter::SaveRace(FCArchive& archive)
{
    // Only the race's file object is written, not the race itself.
    mRaceFileObject->Serialize(archive);
    return true;
}

void DCharacter::Serialize(FCArchive& archive)
{
    // The race base is a part of the block, not its start.
    if (archive.IsStoring())
        WriteBlock(archive);
    else
        ReadBlock(archive);
}

void DCharacter::WriteBlock(FCArchive& archive)
{
    // ReadBlock reads these fields in this same order, so any change here needs the matching
    // change there.
    archive << mInfoFlags << mRaceClassGuid;
    SaveRace(archive);
    archive << static_cast<const QString&>(mCharacterName) << static_cast<const QString&>(mPlayerName);
    mHistory.Serialize(archive);
    mClassList.Serialize(archive);
    archive << mCharacterLevel << mPreviousCharacterLevel << mAlignmentId << mGender;
    for (int i = 0; i < kAbilityCount; ++i)
        archive << mAbilityBase[i] << mAbilityBonus[i] << mAbilityEquipBonus[i] << mAbilityUserMod[i] << mSkillBonus[i];
    mEarnedAbilityStats.Serialize(archive);
    mInherentAbilityStats.Serialize(archive);
    for (int value : mStats)
        archive << value;
    for (int value : mRKStats)
        archive << value;
    // A character without size info is written with kNoSizeId.
    archive << (mSizeInfo != nullptr ? mSizeInfo->GetSizeId() : kNoSizeId);
    DCharRaceBase::Serialize(archive);
    mCurrency.Serialize(archive);
    archive << mBaselineGold << mNextItemId;
    mItemMap.Serialize(archive);
    mInventoryValue.Serialize(archive);
    // Each slot is written as the map key of the item it points at, or -1 when it is empty or its
    // item is not found. ReadBlock turns the key back into a pointer through GetItem.
    for (DChosenItem* slot : mEquipment) {
        // The key under which the map holds the worn item.
        int id = -1;
        // Resets the map's shared iterator once for each slot.
        mItemMap.InitializeIterator();
        int key = 0;
        DChosenItem* item = nullptr;
        while (slot != nullptr && mItemMap.NextObject(key, item))
            if (item == slot) {
                id = key;
                break;
            }
        archive << id;
    }
    mMagicBonuses.Serialize(archive);
    archive << mCarriedWeight << mAdvancedHitDie;
    for (FCPointerArray<DChosenFeature>& features : mFeatures)
        features.Serialize(archive);
    archive << mGod;
    // The domains are written as owned by nobody.
    archive << int(kFCNotOwning) << mDomains.GetSize();
    for (int i = 0; i < mDomains.GetSize(); ++i)
        archive.WriteObject(mDomains.GetAt(i));
    archive << mSchool << mNumProhibitedSchools;
    mProhibitedSchools.Serialize(archive);
    mKnownSpells.Serialize(archive);
    mPreparedSpells.Serialize(archive);
    mRaceSpellCasters.Serialize(archive);
    mAnimals.Serialize(archive);
    mClassSkills.Serialize(archive);
    archive << mProfFlags << mCharacterFlags;
    for (const FCString& text : mTexts)
        archive << static_cast<const QString&>(text);
    mVariables.Serialize(archive);
    archive << mDiscipline << static_cast<const QString&>(mHair) << static_cast<const QString&>(mEyes) << mDeityWeapon;
    mAppliedTemplates.Serialize(archive);
    mTemplateEffects.Serialize(archive);
}

// ---- Reading ----

bool DCharacter::LoadRace(FCArchive& archive)
{
    // Reads the race's file object, then drops the current race before looking up the new one. The
    // document is sought first in the object set the file names, then in any set. Whether the
    // archive's user data is 1 is passed on to DRace::CreateFromFile. Returns whether a race is
    // now set.
    mRaceFileObject->Serialize(archive);
    SetRace(nullptr);
    if (!archive.IsOk())
        return false;
    // The whole file name: a race whose name holds a dot is found by it too.
    const FCString name = DObjectManager::getFileName(mRaceFileObject->GetRelativeFilePath());
    // The path of the race's document, empty when there is none. A Character Generator stat
    // block loads character after character of a few races inside one lookup scope, during
    // which no document comes or goes: the search over every race is made once per race.
    static LookupKept<QPair<QString, QUuid>, QString> kept;
    // The lambda never returns nullopt, so a race that is not found is kept as an empty path like
    // any other result.
    const QString path = kept.get(qMakePair(QString(name), mRaceFileObject->GetObjectSet()),
                                  [&]() -> std::optional<QString> {
                                      DFileObject* found = nullptr;
                                      if (!name.isEmpty()) {
                                          found =
                                              DObjectManager::FindObject(kObjectSetRaces, name, mRaceFileObject->GetObjectSet());
                                          if (found == nullptr) {
                                              FCPointerArray<DFileObject> anywhere;
                                              // With several matches in other sets, the first one
                                              // found is used.
                                              if (DObjectManager::FindObject(kObjectSetRaces, name, anywhere) > 0)
                                                  found = anywhere.GetAt(0);
                                          }
                                      }
                                      return found != nullptr ? QString(found->GetAccessFilePath()) : QString();
                                  })
                             .value_or(QString());
    if (!path.isEmpty()) {
        if (const FCRef<DRace> race{DRace::CreateFromFile(FCString(path), archive.GetUserData() == 1)})
            SetRace(race.get());
    }
    return mRace != nullptr;
}

void DCharacter::ReadBlock(FCArchive& archive)
{
    // The user data fixes the depth: 2 reads through the class levels and stops, 1 stops right
    // after the race, and any other value reads the whole block. mIsComplete stays false until the
    // end.
    const int version = archive.GetObjectVersion();
    archive >> mInfoFlags >> mRaceClassGuid;
    if (archive.GetUserData() == kReadThroughClasses) {
        // This read of the race's file object does not look up the race, so no race document is
        // loaded.
        mRaceFileObject->Serialize(archive);
        archive >> mCharacterName >> mPlayerName;
        mHistory.Serialize(archive);
        mClassList.Serialize(archive);
        HoldContainers();
        mIsComplete = false;
        return;
    }
    const bool hasRace = LoadRace(archive);
    // Records whether the race was found, for every depth below this point.
    mLoadResult = hasRace ? kLoadComplete : kLoadRaceMissing;
    if (archive.GetUserData() == 1) {
        mIsComplete = false;
        return;
    }
    // A character whose race is missing still reads all of its own data, so that nothing
    // is lost when it is saved again.
    mIsComplete = false;
    // Cleared after the race is loaded and before the body is read, so the body fills empty
    // containers. The templates are emptied explicitly as well.
    Clear();
    mAppliedTemplates.RemoveAll();
    mTemplateEffects.RemoveAll();

    archive >> mCharacterName >> mPlayerName;
    mHistory.Serialize(archive);
    mClassList.Serialize(archive);
    archive >> mCharacterLevel >> mPreviousCharacterLevel >> mAlignmentId >> mGender;
    for (int i = 0; i < kAbilityCount; ++i) {
        archive >> mAbilityBase[i] >> mAbilityBonus[i] >> mAbilityEquipBonus[i] >> mAbilityUserMod[i];
        // Old layout: the packed earned and inherent words sit between the user modifier and the
        // skill bonus of each ability.
        if (version < kPackedAbilitiesBefore) {
            int earned = 0;
            int inherent = 0;
            archive >> earned >> inherent;
            UnpackOldAbilityWord(earned, i, mEarnedAbilityStats);
            UnpackOldAbilityWord(inherent, i, mInherentAbilityStats);
        }
        archive >> mSkillBonus[i];
    }
    if (version >= kPackedAbilitiesBefore) {
        mEarnedAbilityStats.Serialize(archive);
        mInherentAbilityStats.Serialize(archive);
    }
    // Only as many statistics as this version holds are read.
    const int statistics = StatisticCount(version);
    for (int i = 0; i < statistics; ++i)
        archive >> mStats[i];
    for (int& value : mRKStats)
        archive >> value;
    int sizeId = kNoSizeId;
    archive >> sizeId;
    // When the read has already failed, the size stays null instead of being looked up from an
    // unread id.
    SetSizeInfo(archive.IsOk() ? DDatabase::GetSizeInfo(sizeId) : nullptr);
    DCharRaceBase::Serialize(archive);
    mCurrency.Serialize(archive);
    archive >> mBaselineGold >> mNextItemId;
    mItemMap.Serialize(archive);
    mInventoryValue.Serialize(archive);
    // The item map must be read before these keys, because each key is resolved through it.
    for (DChosenItem*& slot : mEquipment) {
        int id = -1;
        archive >> id;
        slot = id >= 0 ? GetItem(id) : nullptr;
    }
    mMagicBonuses.Serialize(archive);
    archive >> mCarriedWeight >> mAdvancedHitDie;
    for (FCPointerArray<DChosenFeature>& features : mFeatures)
        features.Serialize(archive);
    archive >> mGod;
    ReadDomains(archive, version);
    // Version 1 stored the school data in another form. It is read and discarded, the school is
    // cleared and one prohibited school is set.
    if (version >= kSchoolsVersion) {
        archive >> mSchool >> mNumProhibitedSchools;
        mProhibitedSchools.Serialize(archive);
    } else {
        int ignored = 0;
        archive >> ignored >> ignored;
        FCArray<int> ignoredSchools;
        ignoredSchools.Serialize(archive);
        mSchool = QUuid();
        mNumProhibitedSchools = 1;
    }
    mKnownSpells.Serialize(archive);
    mPreparedSpells.Serialize(archive);
    mRaceSpellCasters.Serialize(archive);
    ReadCompanions(archive, version);
    mClassSkills.Serialize(archive);
    archive >> mProfFlags >> mCharacterFlags;
    // The texts exist from version 2 on.
    if (version >= kSchoolsVersion)
        for (FCString& text : mTexts)
            archive >> text;
    if (version >= kVariablesVersion) {
        // The file's variables replace the default one.
        mVariables.RemoveAll();
        mVariables.Serialize(archive);
        archive >> mDiscipline >> mHair >> mEyes;
    }
    if (version >= kDeityWeaponVersion)
        archive >> mDeityWeapon;
    if (version >= kTemplatesVersion) {
        mAppliedTemplates.Serialize(archive);
        mTemplateEffects.Serialize(archive);
    }
    HoldContainers();
    // A read that failed partway returns with mIsComplete still false, so SaveToFile refuses the
    // record.
    if (!archive.IsOk())
        return;
    // The handbook update runs only when a race was loaded.
    if (hasRace)
        DHandBook::UpdateWithRace(this);
    mIsComplete = true;
}

void DCharacter::ReadDomains(FCArchive& archive, int version)
{
    // Each version range stores the domains in a different form; AddDomain skips a domain already
    // held.
    if (version >= kDomainObjectsVersion) {
        mDomains.Serialize(archive);
        return;
    }
    if (version >= kPackedAbilitiesBefore) {
        FCArray<QUuid> domains;
        domains.Serialize(archive);
        for (int i = 0; i < domains.GetSize(); ++i)
            AddDomain(domains.GetAt(i), 0);
        return;
    }
    // Before version 6 there are two domain guids. Null guids, or guids read after the archive
    // failed, are skipped.
    for (int i = 0; i < 2; ++i) {
        QUuid domain;
        archive >> domain;
        if (archive.IsOk() && !domain.isNull())
            AddDomain(domain, 0);
    }
}

void DCharacter::ReadCompanions(FCArchive& archive, int version)
{
    if (version >= kCompanionArrayVersion) {
        mAnimals.Serialize(archive);
        return;
    }
    // Older documents hold six slots, any of them empty.
    for (int i = 0; i < kOldCompanionSlots && archive.IsOk(); ++i) {
        // A null element is skipped, and the loop ends as soon as the archive fails.
        if (const FCRef<DChosenAnimal> animal{FCOwnership::ReadElement<DChosenAnimal>(archive)})
            mAnimals.Add(animal.get());
    }
}

// ---- Documents ----

DCharacter* DCharacter::ReadDocument(QIODevice& device, bool headerOnly, DCharacter* target, int& version)
{
    FCObject* read = DDocumentFile::ReadArchive(device, [&](FCArchive& archive) -> FCObject* {
        // Set before the header is read, so every nested Serialize sees the read depth.
        archive.SetUserData(headerOnly ? 1 : 0);
        if (!archive.ReadHeader() || archive.GetMagicNumber() != kMagicNumber)
            return nullptr;
        version = archive.GetObjectVersion();
        // Reads into the target when one is given, and otherwise creates a new character from the
        // class info.
        FCObject* root = target != nullptr ? archive.ReadObject(target) : archive.ReadObject(nullptr, GetStaticClassInfo());
        auto* record = dynamic_cast<DCharacter*>(root);
        if (record == nullptr || !archive.IsOk()) {
            // On failure only a root this read created is released; the caller's target is left to
            // the caller.
            if (root != nullptr && root != target)
                root->Release();
            return nullptr;
        }
        return record;
    });
    return static_cast<DCharacter*>(read);
}

DCharacter* DCharacter::CreateFromFile(const FCString& path, bool headerOnly, DCharacter* target)
{
    // A named pipe or a device would hold the reader up for good.
    struct stat info;
    // When stat fails, for example on a missing path, the check passes and open decides.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return nullptr;
    FCFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    int version = 0;
    DCharacter* record = nullptr;
    if (target != nullptr) {
        // Read once aside, so that a damaged document leaves the target as it was.
        if (const FCRef<DCharacter> scratch{ReadDocument(file, headerOnly, nullptr, version)}; scratch == nullptr)
            return nullptr;
        // Rewinds for the second, real read.
        if (!file.seek(0))
            return nullptr;
        // The target is cleared only after the trial read has succeeded.
        target->Clear();
        record = ReadDocument(file, headerOnly, target, version);
    } else {
        record = ReadDocument(file, headerOnly, nullptr, version);
    }
    file.close();
    if (record == nullptr)
        return nullptr;
    // The repairs run on every successful read, including header-only reads, each gated by its own
    // condition.
    AfterLoad(record, version, headerOnly, path);
    return record;
}

bool DCharacter::ReadRacialHitDice(const FCString& path, float& hitDice)
{
    // Reads only through the class levels, then takes the level of the class that matches the
    // stored racial class guid. hitDice is left untouched when no such class is found.
    const FCRef<FCObject> read(DDocumentFile::ReadFile(path, kMagicNumber, GetStaticClassInfo(), kReadThroughClasses));
    const auto* record = dynamic_cast<const DCharacter*>(read.get());
    const DCharacterClass* racial = record != nullptr ? record->GetClassPointer(record->mRaceClassGuid) : nullptr;
    if (racial != nullptr)
        hitDice = racial->GetLevel();
    return racial != nullptr;
}

void DCharacter::AfterLoad(DCharacter* record, int version, bool headerOnly, const FCString& path)
{
    // The race read with the document names its own racial class; a template that replaced the
    // racial hit dice (a zombie's) made them of its type.
    for (int i = 0; i < record->mTemplateEffects.GetSize(); ++i) {
        const DTemplateEffect* effect = record->mTemplateEffects.GetAt(i);
        // When several applied effects replace the hit dice, the last one in the array wins.
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == DTemplateEffect::kEffectHitDiceReplaced)
            record->mRaceClassGuid = effect->GetDataGuid2();
    }
    if (!headerOnly) {
        if (record->mRace == nullptr) {
            // Only a widget application has a cursor to change; any other core application just
            // reports.
            const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
            if (cursor)
                QApplication::setOverrideCursor(Qt::ArrowCursor);
            FCReport::Warning(nullptr, QStringLiteral("File not found"), record->mRaceFileObject->GetRelativeFilePath());
            if (cursor)
                QApplication::restoreOverrideCursor();
        }
        // Note the <=: versions up to and including 16 get the psion skill, feat and spell
        // repairs, on full reads only.
        if (version <= kPsionRulesVersion) {
            DHandBook::FixPsionSkills(record);
            DHandBook::DropOldPsionFeats(record, true);
            FixPsionSpells(record);
        }
    }

    // Before version 15, each old psionic class becomes a psion of its discipline, and its history
    // entries follow. Every class, psionic or not, is marked atoned and prepared for level-up
    // before the two passes below.
    if (version < kPsionClassesVersion) {
        for (int i = 0; i < record->mClassList.GetSize(); ++i) {
            DCharacterClass* characterClass = record->mClassList.GetAt(i);
            if (characterClass == nullptr)
                continue;
            if (const OldPsionClass* old = FindOldPsionClass(characterClass->GetClassGuid())) {
                characterClass->SetClassGuid(kClassPsion);
                record->mDiscipline = old->discipline;
                for (int h = 0; h < record->mHistory.GetSize(); ++h) {
                    DCharHistory* entry = record->mHistory.GetAt(h);
                    if (entry != nullptr && entry->GetClassGuid() == old->classGuid)
                        entry->SetClassGuid(kClassPsion);
                }
            }
            characterClass->SetHasAtoned(true);
            characterClass->PrepareForLevelUp();
        }
        // Twice: every class is marked atoned above, so the first pass rebuilds each class's
        // features from its first level and gives an ex-paladin or ex-druid back the features
        // it lost; in the second, with nothing left to add, the ex-class loses them again.
        DHandBook::AddAutoFeatures(record, false);
        DHandBook::AddAutoFeatures(record, false);
    }

    const int equipCon = record->mAbilityEquipBonus[kAbilityConstitution];
    // Compares the second history entry with its hit die plus the current Constitution modifier.
    // Example: if GetHitDieId gives 8 and the modifier is 2, any value other than 10 counts as a
    // mismatch. A header-only load recomputes without asking; a full load asks the user first.
    if (version < kConstitutionItemVersion && equipCon != 0) {
        bool mismatch = false;
        if (const DCharHistory* second = record->mHistory.GetAt(1))
            if (const DClassInfo* info = Class::getInfo(second->GetClassGuid()))
                mismatch = second->getHitpoints() !=
                           info->GetHitDieId() + DHandBook::GetAbilityModifier(record->GetAbilityStat(kAbilityConstitution));
        if (mismatch) {
            bool recompute = headerOnly;
            if (!headerOnly)
                recompute = FCReport::Ask(nullptr, QMessageBox::Warning, QStringLiteral("Warning"),
                                          QStringLiteral("This is an older character with an item equipped that "
                                                         "modifies CON\nPrevious versions did not properly apply "
                                                         "this bonus when calculating hit points.\nDo you wish to now?"),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
            if (recompute)
                DHandBook::RecomputeAndSetHitPoints(record, 0, equipCon);
        }
    }

    if (!headerOnly) {
        if (version < kSpeedBonusVersion) {
            // Speed bonuses were applied another way: give them again.
            std::vector<DMagicBonus*> speed;
            // The bonuses are collected first, because removing them while indexing mMagicBonuses
            // would shift the indices.
            for (int i = 0; i < record->mMagicBonuses.GetSize(); ++i) {
                DMagicBonus* bonus = record->mMagicBonuses.GetAt(i);
                if (bonus != nullptr && bonus->GetIsApplied() && bonus->GetModifyType() == 9)
                    speed.push_back(bonus);
            }
            for (DMagicBonus* bonus : speed) {
                // Keeps the bonus alive while it is removed, then marks it unapplied so
                // HandleMagicBonus applies it afresh.
                const FCRef<DMagicBonus> held = FCRetain(bonus);
                record->RemoveMagicBonus(bonus);
                bonus->SetIsApplied(false);
                DHandBook::HandleMagicBonus(record, bonus, true);
            }
        }
        if (version < kNaturalArmorVersion) {
            // Natural armor is zeroed before the racial bonuses are added again, so they are not
            // counted twice.
            record->mStats[kStatNaturalArmor] = 0;
            DHandBook::AddRacialAcBonuses(record);
        }
        if (version < kAllStatisticsVersion)
            CheckMagicBonuses(record);
        if (version < kHitDieRollsVersion)
            UpdateHitpointRolls(record);
        if (version < kRacialSpellsVersion)
            UpdateRacialSpells(record);
        DHandBook::SeparateMergedClassFeatures(record);
        DHandBook::ComputeAndSetSkillSkillMods(record, false, QUuid(), QUuid(), 0, 0);
        // The flags are saved, widened to everything for the companion and spell updates, cleared,
        // and then restored. The load leaves only the changes that were pending before it.
        const DCharacter::Changes flags = record->mChangeFlags;
        record->AddChangeFlag(kChangeEverything);
        DHandBook::UpdateAnimals(record);
        DHandBook::ComputeAndSetSpellData(record);
        record->ClearChangeFlags();
        record->mChangeFlags = flags;
    }

    // The character's file name comes from the path, for every load depth.
    record->mFileCharacterName = DRace::BaseNameFromPath(path);
}

// ---- Repairs of older documents ----

bool DCharacter::FixPsionSpells(DCharacter* record)
{
    // Only known spells of an old psionic caster class are moved to the psion class.
    return RekeySpells(record->mKnownSpells, [](DChosenSpell* spell, bool apply) {
        if (FindOldPsionClass(spell->GetCasterClassGuid()) == nullptr)
            return false;
        if (apply)
            spell->SetCasterClassGuid(kClassPsion);
        return true;
    });
}

void DCharacter::CheckMagicBonuses(DCharacter* record)
{
    // Zeroes the old statistic. Each bonus of one of three old modify types is then removed, and
    // unapplied copies carrying the listed new types are applied through HandleMagicBonus, so one
    // old bonus can become three. A snapshot is taken because the array changes during the loop.
    record->mStats[kStatOldMagicSaves] = 0;
    std::vector<DMagicBonus*> snapshot;
    for (int i = 0; i < record->mMagicBonuses.GetSize(); ++i)
        if (DMagicBonus* bonus = record->mMagicBonuses.GetAt(i))
            snapshot.push_back(bonus);
    for (DMagicBonus* bonus : snapshot) {
        std::vector<int> replacements;
        switch (bonus->GetModifyType()) {
        case 4: replacements = {13, 14, 15}; break;
        case 1007000: replacements = {14}; break;
        case 1007001: replacements = {13}; break;
        default: continue;
        }
        // Keeps the original alive while the copies are made from it.
        const FCRef<DMagicBonus> held = FCRetain(bonus);
        record->RemoveMagicBonus(bonus);
        for (int modifyType : replacements) {
            const FCRef<DMagicBonus> copy(new DMagicBonus(*bonus));
            copy->SetModifyType(modifyType);
            copy->SetIsApplied(false);
            DHandBook::HandleMagicBonus(record, copy.get(), true);
        }
    }
}

void DCharacter::UpdateHitpointRolls(DCharacter* record)
{
    const int old = record->mStats[kStatBaseHitPoints];
    int rolled = 0;
    // With averaged hit points the handbook simply rolls again. Otherwise each history entry's
    // rolls are rebuilt from its stored hit points.
    if (record->HasCharacterFlag(kFlagAveragedHitPoints)) {
        rolled = DHandBook::RollBaseHitPoints(record, true, true, 0, false);
    } else {
        const qint64 con = record->IsNullAbility(kAbilityConstitution)
                               ? 0
                               : DHandBook::GetAbilityModifier(record->GetAbilityStatNoEquipBonus(kAbilityConstitution, true));
        for (int i = record->mHistory.GetSize() - 1; i >= 0; --i) {
            DCharHistory* entry = record->mHistory.GetAt(i);
            if (entry == nullptr)
                continue;
            entry->ClearAllRolls();
            qint64 hitPoints = entry->getHitpoints();
            const float level = entry->GetLevel();
            // Also true for NaN. A level of 1 or less gets one roll of its hit points minus the
            // Constitution modifier, bounded to at least 1.
            if (!(level > 1.0f)) {
                entry->AddRoll(int(qBound(qint64(1), hitPoints - con, qint64(INT_MAX))));
                continue;
            }
            std::vector<qint64> rolls;
            // One roll per whole or partial level, each starting at 1; level 2.5 gives three
            // rolls. The count is capped at kMaxRebuiltRolls.
            for (float left = level; left > 0.0f && int(rolls.size()) < kMaxRebuiltRolls; left -= 1.0f) {
                rolls.push_back(1);
                --hitPoints;
            }
            // Example: level 3, 20 hit points and a modifier of 2. Three rolls of 1 leave 17, and
            // less 6 for the modifier leaves 11. That is dealt out as 4, 4 and 3, so the rolls are
            // 5, 5 and 4. They total 14, and adding 2 for each of the three rolls gives back 20.
            hitPoints -= con * qint64(rolls.size());
            if (hitPoints > 0) {
                // The points dealt out one at a time, from the first roll on.
                const qint64 count = qint64(rolls.size());
                for (qint64 r = 0; r < count; ++r)
                    rolls[size_t(r)] += hitPoints / count + (r < hitPoints % count ? 1 : 0);
            }
            for (qint64 roll : rolls)
                entry->AddRoll(int(qMin(roll, qint64(INT_MAX))));
        }
        rolled = DHandBook::RollBaseHitPoints(record, false, false, 0, false);
    }
    Q_UNUSED(old);
    Q_UNUSED(rolled);
}

void DCharacter::UpdateRacialSpells(DCharacter* record)
{
    // For each racial caster with a matching class, the class's bonus spell levels are set to the
    // caster's truncated level. Known spells with flag 1 from that caster class then lose the
    // flag. When a spell's purchase type is at most 9, one known spell of that type moves from the
    // racial caster's count to the class's.
    for (int i = 0; i < record->mRaceSpellCasters.GetSize(); ++i) {
        DSpellCaster* racial = record->mRaceSpellCasters.GetAt(i);
        if (racial == nullptr)
            continue;
        DCharacterClass* characterClass = record->GetClassPointer(racial->GetClassGuid());
        if (characterClass == nullptr)
            continue;
        characterClass->SetBonusSpellLevels(DTruncate(racial->GetLevel()));
        // RekeySpells is used because dropping the flag changes the spell's place in the set.
        RekeySpells(record->mKnownSpells, [&](DChosenSpell* spell, bool apply) {
            if (!spell->HasSpellFlag(1) || spell->GetCasterClassGuid() != racial->GetClassGuid())
                return false;
            if (!apply)
                return true;
            spell->RemoveSpellFlag(1);
            const int purchase = spell->GetPurchaseType();
            if (purchase <= 9) {
                characterClass->AdjustSpellsKnown(purchase, 1);
                racial->AdjustSpellsKnown(purchase, -1);
            }
            record->AddChangeFlag(kChangeKnownSpells);
            return true;
        });
    }
}
