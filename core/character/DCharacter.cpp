/*
 * Holds one character and keeps a copy of it independent: the copy constructor clones every owned
 * container and points the equipment slots at the copy's own items, while the race and size
 * records are retained and shared. Ability scores are built from base, bonus, equipment and user
 * parts in 64 bits, and earned or inherent raises are packed three to an int. Language points come
 * from stats and the Speak Language skill. Variables are made on demand, each starting from the
 * initial value the rules database holds for its id. After changes, HandleHasChanged rebuilds
 * derived data, tells the watcher and clears the change flags.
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
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "core/documents/DFileObject.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSpellCaster.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DVariable.h"
#include "core/rules/DHandBook.h"

FC_IMPLEMENT_DYNAMIC(DCharacter, "DCharRaceBase", nullptr)

namespace {

// The initial value of variable 16 once read from the rules database.
int gDieSidesInitialValue = 0;

// A container of the copy holds its own clones of the other's records.
template <class T> void CloneInto(FCPointerArray<T>& to, const FCPointerArray<T>& from)
{
    // Anything already in the target is dropped first, and counting mode is set so the target
    // holds the clones. Null entries are skipped, so a copy can be shorter than its source and its
    // indices can shift.
    to.RemoveAll();
    to.SetOwnershipMode(kFCCounting);
    for (int i = 0; i < from.GetSize(); ++i) {
        if (const T* object = from.GetAt(i)) {
            // The fresh clone sits in an FCRef only during the Add, so the counting container is
            // what keeps it afterwards.
            to.Add(FCRef<T>(static_cast<T*>(object->Clone())).get());
        }
    }
}

template <class T> void CloneInto(FCPointerSet<T>& to, const FCPointerSet<T>& from)
{
    to.RemoveAll();
    to.SetOwnershipMode(kFCCounting);
    typename FCPointerSet<T>::Cursor cursor;
    from.InitializeIterator(cursor);
    T* object = nullptr;
    // This walks with a local cursor, so iterating the const source leaves its own cursor where it
    // was.
    while (from.NextObject(object, cursor)) {
        if (object == nullptr)
            continue;
        to.Add(FCRef<T>(static_cast<T*>(object->Clone())).get());
    }
}

} // namespace

// Initialize sets the default names and creates the die-sides variable, which may read the rules
// database.
DCharacter::DCharacter() : mRaceFileObject(new DFileObject) { Initialize(); }

// Scalars and plain containers are copied in the initializer list. Owned records are cloned in the
// body, and the race and size records are shared through the setters.
DCharacter::DCharacter(const DCharacter& other)
    : DCharRaceBase(other),
      mInfoFlags(other.mInfoFlags),
      mFileCharacterName(other.mFileCharacterName),
      mCharacterName(other.mCharacterName),
      mPlayerName(other.mPlayerName),
      mRaceClassGuid(other.mRaceClassGuid),
      mRaceFileObject(new DFileObject(*other.mRaceFileObject)),
      mCharacterLevel(other.mCharacterLevel),
      mPreviousCharacterLevel(other.mPreviousCharacterLevel),
      mActiveClassGuid(other.mActiveClassGuid),
      mAlignmentId(other.mAlignmentId),
      mGender(other.mGender),
      mEarnedAbilityStats(other.mEarnedAbilityStats),
      mInherentAbilityStats(other.mInherentAbilityStats),
      mCurrency(other.mCurrency),
      mBaselineGold(other.mBaselineGold),
      mNextItemId(other.mNextItemId),
      mInventoryValue(other.mInventoryValue),
      mCarriedWeight(other.mCarriedWeight),
      mAdvancedHitDie(other.mAdvancedHitDie),
      mGod(other.mGod),
      mSchool(other.mSchool),
      mNumProhibitedSchools(other.mNumProhibitedSchools),
      mProhibitedSchools(other.mProhibitedSchools),
      mDiscipline(other.mDiscipline),
      mClassSkills(other.mClassSkills),
      mProfFlags(other.mProfFlags),
      mCharacterFlags(other.mCharacterFlags),
      mChangeFlags(other.mChangeFlags),
      mLoadResult(other.mLoadResult),
      mIsComplete(other.mIsComplete),
      mHair(other.mHair),
      mEyes(other.mEyes),
      mDeityWeapon(other.mDeityWeapon),
      mAppliedTemplates(other.mAppliedTemplates)
{
    // SetRace retains the other's race and sets the race class GUID from it, replacing the copied
    // one.
    SetRace(other.mRace.get());
    // A copy of a record without a race keeps the race class it had.
    if (other.mRace == nullptr)
        mRaceClassGuid = other.mRaceClassGuid;
    // The size record is retained, not cloned, so both characters point at the same one.
    SetSizeInfo(other.mSizeInfo.get());
    for (int i = 0; i < kAbilityCount; ++i) {
        mAbilityBase[i] = other.mAbilityBase[i];
        mAbilityBonus[i] = other.mAbilityBonus[i];
        mAbilityEquipBonus[i] = other.mAbilityEquipBonus[i];
        mAbilityUserMod[i] = other.mAbilityUserMod[i];
        mSkillBonus[i] = other.mSkillBonus[i];
    }
    for (int i = 0; i < kCharStatCount; ++i)
        mStats[i] = other.mStats[i];
    for (int i = 0; i < kRKStatCount; ++i)
        mRKStats[i] = other.mRKStats[i];
    // Notes are part of what a copy saves.
    for (int i = 0; i < kTextCount; ++i)
        mTexts[i] = other.mTexts[i];
    // The containers are cloned after the scalars so the copy's records can change without
    // touching the other's.
    CloneInto(mHistory, other.mHistory);
    CloneInto(mClassList, other.mClassList);
    CloneInto(mMagicBonuses, other.mMagicBonuses);
    for (int i = 0; i < kFeatureArrayCount; ++i)
        CloneInto(mFeatures[i], other.mFeatures[i]);
    CloneInto(mDomains, other.mDomains);
    CloneInto(mKnownSpells, other.mKnownSpells);
    CloneInto(mPreparedSpells, other.mPreparedSpells);
    CloneInto(mRaceSpellCasters, other.mRaceSpellCasters);
    CloneInto(mAnimals, other.mAnimals);
    CloneInto(mVariables, other.mVariables);
    CloneInto(mTemplateEffects, other.mTemplateEffects);
    // The item map walks with its one cursor.
    auto& items = const_cast<FCPointerMap<int, DChosenItem>&>(other.mItemMap);
    items.InitializeIterator();
    int id = 0;
    DChosenItem* item = nullptr;
    while (items.NextObject(id, item)) {
        if (item == nullptr)
            continue;
        mItemMap.Add(FCRef<DChosenItem>(static_cast<DChosenItem*>(item->Clone())).get(), id);
    }
    // A slot cannot keep the other's pointer, which points into the other's map. It is looked up
    // again by item id among this copy's clones.
    for (int slot = 0; slot < kEquipSlotCount; ++slot)
        if (other.mEquipment[slot] != nullptr)
            mEquipment[slot] = GetItem(other.mEquipment[slot]->GetItemId());
}

DCharacter::~DCharacter()
{
    // This releases the references the record holds on the race and size.
    SetRace(nullptr);
    SetSizeInfo(nullptr);
    // The slots point into the item map, which goes with the record.
    for (DChosenItem*& slot : mEquipment)
        slot = nullptr;
}

FCObject* DCharacter::Clone() const { return new DCharacter(*this); }

// The delta of 0 does not change a value; it only creates the die-sides variable with its database
// initial value.
void DCharacter::Initialize()
{
    mFileCharacterName = FCString(QStringLiteral("New Character"));
    mCharacterName = FCString(QStringLiteral("Unknown"));
    mPlayerName = FCString(QStringLiteral("Unknown"));
    AdjustVariable(kVariableDieSides, 0);
}

// Only collections are emptied: names, stats, ability arrays and race stay. Since mVariables is
// emptied, the die-sides variable is made again afterwards.
void DCharacter::Clear()
{
    mHistory.RemoveAll();
    mClassList.RemoveAll();
    RemoveAllItems();
    mMagicBonuses.RemoveAll();
    for (FCPointerArray<DChosenFeature>& features : mFeatures)
        features.RemoveAll();
    mDomains.RemoveAll();
    mEarnedAbilityStats.RemoveAll();
    mInherentAbilityStats.RemoveAll();
    mProhibitedSchools.RemoveAll();
    mKnownSpells.RemoveAll();
    mPreparedSpells.RemoveAll();
    mRaceSpellCasters.RemoveAll();
    mClassSkills.RemoveAll();
    mAnimals.RemoveAll();
    mVariables.RemoveAll();
    mTemplateFeats.RemoveAll();
    HoldContainers();
    AdjustVariable(kVariableDieSides, 0);
    mHair = FCString();
    mEyes = FCString();
}

// Counting mode makes each container hold references to what it stores, and the copy constructor
// and Clear depend on this.
void DCharacter::HoldContainers()
{
    mHistory.SetOwnershipMode(kFCCounting);
    mClassList.SetOwnershipMode(kFCCounting);
    mItemMap.SetOwnershipMode(kFCCounting);
    mMagicBonuses.SetOwnershipMode(kFCCounting);
    for (FCPointerArray<DChosenFeature>& features : mFeatures)
        features.SetOwnershipMode(kFCCounting);
    mDomains.SetOwnershipMode(kFCCounting);
    mKnownSpells.SetOwnershipMode(kFCCounting);
    mPreparedSpells.SetOwnershipMode(kFCCounting);
    mRaceSpellCasters.SetOwnershipMode(kFCCounting);
    mAnimals.SetOwnershipMode(kFCCounting);
    mVariables.SetOwnershipMode(kFCCounting);
    mTemplateEffects.SetOwnershipMode(kFCCounting);
}

// ---- Race, size, alignment ----

void DCharacter::SetRace(DRace* race)
{
    // The early return keeps the same race from being retained twice. On a null race it also
    // leaves mRaceClassGuid as it was.
    if (race == mRace.get())
        return;
    mRace = FCRetain(race);
    if (mRace != nullptr)
        mRaceClassGuid = mRace->GetRaceClassGuid();
}

void DCharacter::SetRaceFileObject(DFileObject* file)
{
    // The contents are copied into the record's own file object, so the caller keeps its object,
    // and a null is ignored.
    if (file != nullptr)
        *mRaceFileObject = *file;
}

void DCharacter::SetSizeInfo(DSizeInfo* size)
{
    if (size != mSizeInfo.get())
        mSizeInfo = FCRetain(size);
}

FCString DCharacter::GetAlignmentName() const
{
    // An unknown alignment id gives the text "Not Found" instead of an empty name.
    if (const DAlignmentInfo* alignment = DDatabase::GetAlignmentInfo(mAlignmentId))
        return alignment->GetAlignmentName();
    return FCString(QStringLiteral("Not Found"));
}

// ---- Abilities ----

void DCharacter::SetAbilityStatBase(int ability, int value)
{
    // An out-of-range ability is ignored.
    if (ValidAbility(ability))
        mAbilityBase[ability] = value;
}

void DCharacter::SetAbilityStatBonus(int ability, int value)
{
    if (ValidAbility(ability))
        mAbilityBonus[ability] = value;
}

void DCharacter::AdjustAbilityStatBonus(int ability, int delta)
{
    // The sum is formed in 64 bits, so it cannot overflow before DSaturate brings it back to an
    // int.
    if (ValidAbility(ability))
        mAbilityBonus[ability] = DSaturate(qint64(mAbilityBonus[ability]) + delta);
}

int DCharacter::GetTotalAbilityStatBonus(int ability) const
{
    return ValidAbility(ability) ? DSaturate(qint64(mAbilityBonus[ability]) + mAbilityEquipBonus[ability]) : 0;
}

void DCharacter::ClearAbilityStatUserMods()
{
    for (int& modifier : mAbilityUserMod)
        modifier = 0;
}

int DCharacter::GetAbilityStat(int ability) const
{
    // An invalid ability reads 0, while a null ability reads -1.
    if (!ValidAbility(ability))
        return 0;
    if (IsNullAbility(ability))
        return -1;
    // The score never drops below 1: base 10, bonus -12 and no other parts give -2, which is
    // returned as 1.
    const int score = DSaturate(qint64(mAbilityBase[ability]) + mAbilityBonus[ability] + mAbilityEquipBonus[ability] +
                                mAbilityUserMod[ability]);
    return score < 1 ? 1 : score;
}

int DCharacter::GetAbilityStatNoEquipBonus(int ability, bool withUserMod) const
{
    if (!ValidAbility(ability))
        return 0;
    // A negative base is returned unchanged, before any bonus is added.
    if (mAbilityBase[ability] < 0)
        return mAbilityBase[ability];
    qint64 score = qint64(mAbilityBase[ability]) + mAbilityBonus[ability];
    if (withUserMod)
        score += mAbilityUserMod[ability];
    // A sum of zero or less reads 1: base 3 with a bonus of -5 gives 1.
    return score <= 0 ? 1 : DSaturate(score);
}

int DCharacter::PackAbilityEntry(int ability, int level, int amount)
{
    // The level goes in bits 16–31, the ability in bits 8–15 and the amount in the low byte.
    // Ability 2, level 4 and amount 1 pack to 0x00040201 (262657), and an amount of -1 is stored
    // as 0xFF.
    return int((quint32(quint16(level)) << 16) | (quint32(quint8(ability)) << 8) | quint32(quint8(amount)));
}

void DCharacter::AddEarnedAbilityStat(int ability, int level, int amount)
{
    mEarnedAbilityStats.Add(PackAbilityEntry(ability, level, amount));
}

void DCharacter::AddInherentAbilityStat(int ability, int level, int amount)
{
    mInherentAbilityStats.Add(PackAbilityEntry(ability, level, amount));
}

int DCharacter::SumPackedEntries(const FCArray<int>& entries, int ability)
{
    int sum = 0;
    for (int i = 0; i < entries.GetSize(); ++i) {
        const quint32 entry = quint32(entries.GetAt(i));
        // The level is ignored, and the low byte is read back as a signed char, so 0xFF adds -1.
        // An amount is only kept exactly within -128 to 127.
        if (int((entry >> 8) & 0xFF) == ability)
            sum += qint8(entry & 0xFF);
    }
    return sum;
}

int DCharacter::GetEarnedAbilityStat(int ability) const { return SumPackedEntries(mEarnedAbilityStats, ability); }

int DCharacter::GetInherentAbilityStat(int ability) const { return SumPackedEntries(mInherentAbilityStats, ability); }

int DCharacter::GetTotalEarnedAbilityStats() const
{
    int sum = 0;
    // The same sum is taken for every ability index and added up.
    for (int ability = 0; ability < kAbilityCount; ++ability)
        sum += GetEarnedAbilityStat(ability);
    return sum;
}

int DCharacter::GetTotalInherentAbilityStats() const
{
    int sum = 0;
    for (int ability = 0; ability < kAbilityCount; ++ability)
        sum += GetInherentAbilityStat(ability);
    return sum;
}

// ---- Statistics ----

void DCharacter::SetCharacterStat(int stat, int value)
{
    // An out-of-range stat index is ignored.
    if (ValidStat(stat))
        mStats[stat] = value;
}

void DCharacter::AdjustCharacterStat(int stat, int delta)
{
    if (ValidStat(stat))
        mStats[stat] = DSaturate(qint64(mStats[stat]) + delta);
}

// ---- Portrait and sound ----

void DCharacter::SetPortraitName(const FCString& name)
{
    // Without a race every name counts as the user's own.
    const bool own = mRace == nullptr || name.toLower() != mRace->GetPortraitName().toLower();
    // The comparison ignores case, so "Elf.png" against a race portrait of "elf.PNG" counts as the
    // race's own and clears the flag. The flag is set before the base stores the name.
    if (own)
        AddCharacterFlag(kFlagOwnPortrait);
    else
        RemoveCharacterFlag(kFlagOwnPortrait);
    DCharRaceBase::SetPortraitName(name);
}

void DCharacter::SetSoundName(const FCString& name)
{
    // The sound name works the same way as the portrait name, using its own flag.
    const bool own = mRace == nullptr || name.toLower() != mRace->GetSoundName().toLower();
    if (own)
        AddCharacterFlag(kFlagOwnSound);
    else
        RemoveCharacterFlag(kFlagOwnSound);
    DCharRaceBase::SetSoundName(name);
}

// ---- Language points ----

int DCharacter::GetLanguagePoints() const
{
    // Intelligence and feature points are summed in 64 bits before saturating.
    return DSaturate(qint64(mStats[kStatIntelligenceLanguagePoints]) + mStats[kStatFeatureLanguagePoints]);
}

int DCharacter::GetSpeakLanguagePoints()
{
    // Without the skill, there are no points.
    const DChosenSkill* skill = GetSkillPointer(kSkillSpeakLanguage, QUuid());
    return skill != nullptr ? DTruncate(skill->GetTotalBonus()) : 0;
}

int DCharacter::GetRemainingLanguagePoints() const
{
    // The result can go below zero: 3 points with 4 bought gives -1.
    return DSaturate(qint64(GetLanguagePoints()) - mStats[kStatLanguagesBought]);
}

int DCharacter::GetRemainingSpeakLanguagePoints()
{
    return DSaturate(qint64(GetSpeakLanguagePoints()) - mStats[kStatSpeakLanguagesBought]);
}

int DCharacter::GetRemainingTotalLanguagePoints()
{
    // Both pools are counted together, so points left in one cover purchases made in the other.
    return DSaturate(qint64(GetLanguagePoints()) + GetSpeakLanguagePoints() - mStats[kStatLanguagesBought] -
                     mStats[kStatSpeakLanguagesBought]);
}

// ---- Watcher ----

void DCharacter::HandleHasChanged()
{
    // A null GUID passes every template effect to UpdateTemplateEffects.
    if (HasChangeFlag(kChangeEverything))
        UpdateTemplateEffects(QUuid());
    if (HasChangeFlag(kChangeAttacks))
        DHandBook::SetupUnarmedAttack(this);
    // The change flags are cleared only when a watcher is told, so without one they pile up until
    // a later call.
    if (mWatcher != nullptr) {
        mWatcher->HandleHasChanged(this);
        ClearChangeFlags();
    }
}

void DCharacter::ActivateSpecificFrame(int page)
{
    // Without a watcher, nothing happens.
    if (mWatcher != nullptr)
        mWatcher->ActivateSpecificFrame(page);
}

// ---- Variables and texts ----

DVariable* DCharacter::GetVariableReference(int id) const
{
    // A negative id never matches a variable, and the first variable with the id is returned.
    if (id < 0)
        return nullptr;
    for (int i = 0; i < mVariables.GetSize(); ++i) {
        DVariable* variable = mVariables.GetAt(i);
        if (variable != nullptr && variable->GetId() == id)
            return variable;
    }
    return nullptr;
}

int DCharacter::GetVariable(int id) const
{
    const DVariable* variable = GetVariableReference(id);
    // A missing variable reads 0, the same as the base class.
    return variable != nullptr ? variable->GetValue() : 0;
}

void DCharacter::AdjustVariable(int id, int delta)
{
    DVariable* variable = GetVariableReference(id);
    if (variable == nullptr)
        variable = AddVariable(id);
    // Die sides change only through the handbook's step, and the early return skips plain
    // addition.
    if (id == kVariableDieSides) {
        variable->SetValue(DHandBook::AdjustDieSides(variable->GetValue(), delta));
        return;
    }
    variable->SetValue(DSaturate(qint64(variable->GetValue()) + delta));
    // The handbook gets the delta only after the variable already holds its new value.
    if (id == kVariableNaturalArmor)
        DHandBook::UpdateNaturalArmorBonus(this, delta, true);
}

DVariable* DCharacter::AddVariable(int id)
{
    int value = 0;
    // A positive die-sides value read once is kept in the global, so later characters skip the
    // lookup. A zero is not kept.
    if (id == kVariableDieSides && gDieSidesInitialValue > 0) {
        value = gDieSidesInitialValue;
    } else {
        // Asked for by every character made: the statement is kept, the id bound, and inside
        // a lookup scope each id's row is read once.
        struct Initial
        {
            bool found = false;
            int value = 0;
        };
        static LookupKept<int, Initial> kept;
        const std::optional<Initial> initial = kept.get(id, [id]() -> std::optional<Initial> {
            odbc::Connection* connection = DDatabase::GetConnection();
            if (connection == nullptr)
                return std::nullopt;
            // When there is no connection or the query fails, the result is nullopt and the
            // variable starts at 0.
            try {
                odbc::KeptStatement statement(connection,
                                              QStringLiteral("SELECT [Id],[InitialValue] AS [Data] FROM %1 WHERE ([Id]=?)")
                                                  .arg(DDatabase::GetTableName(kTableInfoVariableNames)));
                // The id is bound as a parameter, and only the table name is placed into the text.
                statement->setInt(1, id);
                odbc::ResultSet* result = statement->executeQuery();
                Initial read;
                // An id with no row is recorded as not found, so the variable starts at 0.
                if (result->next()) {
                    DSimpleDataInfo row;
                    row.SetData(result);
                    read.found = true;
                    read.value = row.GetInfoData();
                }
                return read;
            } catch (const std::exception& error) {
                DDatabase::ReportQueryFailed(error);
                return std::nullopt;
            }
        });
        if (initial && initial->found) {
            value = initial->value;
            if (id == kVariableDieSides)
                gDieSidesInitialValue = value;
        }
    }
    // mVariables holds the variable, and the caller gets a pointer it does not own.
    const FCRef<DVariable> variable(new DVariable(id, value));
    mVariables.Add(variable.get());
    return FCHeldElsewhere(variable);
}

// An out-of-range index gives the first text and does not fail.
const FCString& DCharacter::GetText(int index) const { return index >= 0 && index < kTextCount ? mTexts[index] : mTexts[0]; }

void DCharacter::SetText(int index, const FCString& text)
{
    if (index >= 0 && index < kTextCount)
        mTexts[index] = text;
}

// An out-of-range index counts as having no text.
bool DCharacter::hasText(int index) const { return index >= 0 && index < kTextCount && !mTexts[index].isEmpty(); }
