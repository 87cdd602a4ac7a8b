/*
 * Holds the mind of an intelligent item and turns it into tree rows, print text and an ego score.
 * Languages sit in a reference-counting map keyed by the language GUID, and powers sit in a
 * reference-counting array. Copying clones every language and power, so copies share none of them,
 * while the id arrays are copied directly. Serialize stores and loads the fields in one fixed
 * order, and loading empties the containers first. The display code turns ids into names through
 * database lookup tables.
 */
#include "core/records/DIntelligentData.h"

#include "core/character/DChosenLanguage.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCArchive.h"
#include "core/records/DAlignmentInfo.h"
#include "core/rules/DHandBook.h"
#include "System/UIListItems.h"

#include <QStringList>

#include <algorithm>
#include <limits>

FC_IMPLEMENT_DYNAMIC(DIntelligentData, "FCObject", nullptr)

namespace {

// The name of a lookup row, or false when the row does not exist.
bool LookupName(int table, int id, FCString& name)
{
    DSimpleInfo row;
    // On a missing row, name is left as the caller passed it.
    if (!DDatabase::GetInfo(table, id, &row))
        return false;
    name = row.GetInfoName();
    return true;
}

// The names of those ids whose rows exist, in array order.
QStringList LookupNames(int table, const FCArray<int>& ids)
{
    QStringList names;
    // Ids without a row are skipped, so the list can be shorter than ids.
    for (int i = 0; i < ids.GetSize(); ++i) {
        FCString name;
        if (LookupName(table, ids.GetAt(i), name))
            names.append(name);
    }
    return names;
}

// Calls visit for every language of map without moving the map's own cursor, which
// belongs to NextLanguageObject.
template <class Visit> void ForEachLanguage(const DIntelligentData::LanguageMap& map, Visit visit)
{
    DIntelligentData::LanguageMap walk;
    walk = map;
    // A map read in another mode took no references of its own, so the walk gives none back.
    if (walk.GetOwnershipMode() != kFCCounting)
        walk.SetOwnershipMode(kFCNotOwning);
    // Only the copy's cursor moves; mLanguages keeps its position.
    walk.InitializeIterator();
    QUuid key;
    DChosenLanguage* language = nullptr;
    // Null entries are skipped, so visit never receives a null language.
    while (walk.NextObject(key, language))
        if (language != nullptr)
            visit(key, language);
}

// A row of text in column 0 under parent.
UIListViewItem* AddRow(QTreeWidgetItem* parent, const QString& text)
{
    // Passing parent to the constructor places the row under it.
    auto* row = new UIListViewItem(parent);
    row->setText(0, text);
    return row;
}

} // namespace

// Both containers count references, so they keep alive what is added to them.
DIntelligentData::DIntelligentData() : mLanguages(kFCCounting), mPowers(kFCCounting) {}

// The containers are set to counting before CopyFrom fills them, the same as in the default
// constructor.
DIntelligentData::DIntelligentData(const DIntelligentData& other) : FCObject(other), mLanguages(kFCCounting), mPowers(kFCCounting)
{
    CopyFrom(other);
}

DIntelligentData& DIntelligentData::operator=(const DIntelligentData& other)
{
    // Self-assignment is skipped, which avoids cloning every language and power only to replace
    // them.
    if (this != &other) {
        FCObject::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

DIntelligentData::~DIntelligentData() = default;

void DIntelligentData::CopyFrom(const DIntelligentData& other)
{
    // The scalars and the id arrays are copied by value; only languages and powers need cloning.
    mInt = other.mInt;
    mWis = other.mWis;
    mCha = other.mCha;
    mAlignmentId = other.mAlignmentId;
    mCommunication = other.mCommunication;
    mAbilities = other.mAbilities;
    mPurposeId = other.mPurposeId;
    mPurposePowers = other.mPurposePowers;
    mCanReadLanguages = other.mCanReadLanguages;
    mCanReadMagic = other.mCanReadMagic;
    mCost = other.mCost;

    // Take the clones before letting go of the old ones, in case other is held through them.
    LanguageMap languages(kFCCounting);
    ForEachLanguage(other.mLanguages, [&languages](const QUuid& key, DChosenLanguage* language) {
        // The FCRef holds the new clone while Add takes a reference of its own, so the map is left
        // as the clone's only holder.
        languages.Add(FCRef<DChosenLanguage>(static_cast<DChosenLanguage*>(language->Clone())).get(), key);
    });
    PowerArray powers(kFCCounting);
    // Null powers in other are not carried over.
    for (int i = 0; i < other.mPowers.GetSize(); ++i) {
        if (const DIntelligentPower* power = other.mPowers.GetAt(i))
            powers.Add(FCRef<DIntelligentPower>(static_cast<DIntelligentPower*>(power->Clone())).get());
    }
    // The old entries are released, and counting mode is set again before the cloned containers
    // are assigned in.
    mLanguages.RemoveAll();
    mLanguages.SetOwnershipMode(kFCCounting);
    mLanguages = languages;
    mPowers.RemoveAll();
    mPowers.SetOwnershipMode(kFCCounting);
    mPowers = powers;
}

FCObject* DIntelligentData::Clone() const { return new DIntelligentData(*this); }

void DIntelligentData::Serialize(FCArchive& archive)
{
    // The storing order here must match the loading order below, field for field.
    if (archive.IsStoring()) {
        archive << mInt << mWis << mCha << mAlignmentId;
        mLanguages.Serialize(archive);
        mCommunication.Serialize(archive);
        mAbilities.Serialize(archive);
        mPowers.Serialize(archive);
        archive << mPurposeId;
        mPurposePowers.Serialize(archive);
        archive << mCanReadLanguages << mCanReadMagic;
        mCost.Serialize(archive);
        return;
    }
    // The containers add to what they hold: start from empty ones.
    RemoveAllLanguages();
    RemoveAllCommunication();
    RemoveAllAbilities();
    RemoveAllPowers();
    RemoveAllPurposePowers();
    // Same order as storing: scores and alignment, languages, communication, abilities, powers,
    // purpose, purpose powers, the reading flags, then the cost.
    archive >> mInt >> mWis >> mCha >> mAlignmentId;
    mLanguages.Serialize(archive);
    mCommunication.Serialize(archive);
    mAbilities.Serialize(archive);
    mPowers.Serialize(archive);
    archive >> mPurposeId;
    mPurposePowers.Serialize(archive);
    archive >> mCanReadLanguages >> mCanReadMagic;
    mCost.Serialize(archive);
}

int DIntelligentData::GetAbilityStat(DAbilityStatType ability) const
{
    // Only the three mental scores are kept; any other ability reads 0.
    switch (ability) {
    case kAbilityIntelligence: return mInt;
    case kAbilityWisdom: return mWis;
    case kAbilityCharisma: return mCha;
    default: return 0;
    }
}

void DIntelligentData::SetAbilityStat(DAbilityStatType ability, int score)
{
    switch (ability) {
    case kAbilityIntelligence: mInt = score; break;
    case kAbilityWisdom: mWis = score; break;
    case kAbilityCharisma: mCha = score; break;
    default: break;
    }
}

void DIntelligentData::AddLanguage(DChosenLanguage* language)
{
    // A null language is ignored; otherwise the key is the language's own GUID.
    if (language != nullptr)
        mLanguages.Add(language, language->GetLanguageGuid());
}

void DIntelligentData::RemoveLanguage(const QUuid& language) { mLanguages.Remove(language); }

void DIntelligentData::RemoveAllLanguages() { mLanguages.RemoveAll(); }

DChosenLanguage* DIntelligentData::GetLanguagePointer(const QUuid& language) const { return mLanguages.Find(language); }

bool DIntelligentData::NextLanguageObject(FCObject** object)
{
    // A null object pointer returns false and leaves the cursor where it is.
    if (object == nullptr)
        return false;
    if (*object == nullptr)
        mLanguages.InitializeIterator();
    DChosenLanguage* language = nullptr;
    // The found language is written back through object, and the caller passes it in on the next
    // call to go on.
    if (!mLanguages.NextObject(language))
        return false;
    *object = language;
    return true;
}

void DIntelligentData::AddPower(int id, DFrequencyType frequency, int data)
{
    // The FCRef lets go of its reference at the end of the statement, which leaves the array as
    // the only holder.
    mPowers.Add(FCRef<DIntelligentPower>(new DIntelligentPower(id, frequency, data)).get());
}

DIntelligentPower* DIntelligentData::GetPower(int id) const
{
    // Linear search; when ids repeat, the first match wins.
    for (int i = 0; i < mPowers.GetSize(); ++i) {
        DIntelligentPower* power = mPowers.GetAt(i);
        if (power != nullptr && power->GetId() == id)
            return power;
    }
    return nullptr;
}

void DIntelligentData::RemovePower(int id)
{
    // Only the first power with that id is removed.
    for (int i = 0; i < mPowers.GetSize(); ++i) {
        const DIntelligentPower* power = mPowers.GetAt(i);
        if (power != nullptr && power->GetId() == id) {
            mPowers.RemoveAt(i);
            return;
        }
    }
}

void DIntelligentData::RemoveAllPowers() { mPowers.RemoveAll(); }

// Example: two primary abilities, one power with count 3, a purpose and telepathy give 2 + 6 + 4 +
// 1 = 13 before the reading flags and the mental modifiers.
int DIntelligentData::GetEgo() const
{
    // 64-bit: a damaged file's power counts must not overflow the sum.
    qint64 ego = mAbilities.GetSize();
    for (int i = 0; i < mPowers.GetSize(); ++i)
        if (const DIntelligentPower* power = mPowers.GetAt(i))
            ego += 2 * qint64(power->GetCount());
    // Only a purpose id above 0 adds 4; the default -1 adds nothing.
    if (mPurposeId > 0)
        ego += 4;
    if (HasCommunication(kCommunicationTelepathy))
        ego += 1;
    if (mCanReadLanguages)
        ego += 1;
    if (mCanReadMagic)
        ego += 1;
    // Only positive modifiers count, so low scores never lower the ego.
    for (int score : {mInt, mWis, mCha}) {
        const int modifier = DHandBook::GetAbilityModifier(score);
        if (modifier > 0)
            ego += modifier;
    }
    // The 64-bit sum is clamped into the int range before it is returned.
    return int(std::clamp<qint64>(ego, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

FCString DIntelligentData::GetDescription() const
{
    return FCString(QStringLiteral("Int %1 Wis %2 Cha %3").arg(mInt).arg(mWis).arg(mCha));
}

QStringList DIntelligentData::LanguageDescriptions() const
{
    QStringList descriptions;
    ForEachLanguage(mLanguages, [&descriptions](const QUuid&, DChosenLanguage* language) {
        descriptions.append(language->GetLanguageDescription());
    });
    return descriptions;
}

void DIntelligentData::AddSubItem(QTreeWidgetItem* parent, int ego) const
{
    UIListViewItem* stats = AddRow(parent, QStringLiteral("Intelligent Stats"));
    AddRow(stats, QStringLiteral("Ability Scores: Int %1 Wis %2 Cha %3").arg(mInt).arg(mWis).arg(mCha));
    // An alignment with no record gives no alignment row.
    if (const DAlignmentInfo* alignment = DDatabase::GetAlignmentInfo(mAlignmentId))
        AddRow(stats, QStringLiteral("Alignment: ") + alignment->GetAlignmentName());
    if (mCommunication.GetSize() > 0)
        AddRow(stats, QStringLiteral("Communication: ") +
                          LookupNames(kTableTypesIntelligentCommunication, mCommunication).join(QLatin1Char(',')));
    if (mLanguages.GetSize() > 0)
        AddRow(stats, QStringLiteral("Languages: ") + LanguageDescriptions().join(QStringLiteral(", ")));
    // One row for each primary ability whose lookup row exists.
    for (const QString& name : LookupNames(kTableTypesIntelligentItemAbilities, mAbilities))
        AddRow(stats, QStringLiteral("Primary Ability: ") + name);
    for (int i = 0; i < mPowers.GetSize(); ++i)
        if (const DIntelligentPower* power = mPowers.GetAt(i))
            AddRow(stats, QStringLiteral("Extraordinary Power: ") + power->GetDescription());
    // Any purpose id of 0 or more gets a purpose row; when the lookup row is missing, the name
    // after "Special Purpose: " stays empty.
    if (mPurposeId >= 0) {
        FCString purpose;
        LookupName(kTableTypesIntelligentItemPurposes, mPurposeId, purpose);
        AddRow(stats, QStringLiteral("Special Purpose: ") + purpose);
        for (const QString& name : LookupNames(kTableTypesIntelligentItemSpecialPurposePowers, mPurposePowers))
            AddRow(stats, QStringLiteral("Special Purpose Power: ") + name);
    }
    // Shows the ego the caller passed, not GetEgo.
    AddRow(stats, QStringLiteral("Ego: %1").arg(ego));
    if (mCanReadLanguages)
        AddRow(stats, QStringLiteral("Read Languages"));
    if (mCanReadMagic)
        AddRow(stats, QStringLiteral("Read Magic"));
    stats->setExpanded(true);
}

void DIntelligentData::GetPrintCoreText(int ego, FCString& text) const
{
    // The text is cleared first, so the caller's earlier contents never remain.
    text.clear();
    const QString lineEnd = QStringLiteral("<br>");
    if (const DAlignmentInfo* alignment = DDatabase::GetAlignmentInfo(mAlignmentId))
        text += alignment->GetAlignmentName() + lineEnd;
    text += QStringLiteral("INT %1 WIS %2 CHA %3 EGO %4").arg(mInt).arg(mWis).arg(mCha).arg(ego) + lineEnd;
    const QStringList communication = LookupNames(kTableTypesIntelligentCommunication, mCommunication);
    if (!communication.isEmpty())
        text += communication.join(QStringLiteral(", ")) + lineEnd;
    if (mLanguages.GetSize() > 0)
        text += LanguageDescriptions().join(QStringLiteral(", ")) + lineEnd;
    if (mCanReadLanguages)
        text += QStringLiteral("Read Languages");
    if (mCanReadMagic)
        text += (mCanReadLanguages ? QStringLiteral(", ") : QString()) + QStringLiteral("Read Magic");
    // Both reading flags share one line, closed by a single "<br>".
    if (mCanReadLanguages || mCanReadMagic)
        text += lineEnd;
}
