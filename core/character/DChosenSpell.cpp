/*
 * Archives a chosen spell on top of its base spell data, orders and compares chosen spells, and
 * builds the name shown in spell lists. compareSpellObjects is the one ordering behind both
 * operator< and operator==, and the two free comparators give other orders for sorting pointer
 * lists. Loading follows the archive's object version, so older files fill only the fields they
 * hold and leave the rest as they were.
 */
#include "core/character/DChosenSpell.h"

#include "core/character/DGuidOrder.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DChosenSpell, "FCObject", "DSpellBase")

namespace {

// The prepared level came with object version 15, the metamagic feats with 27.
constexpr int kPreparedLevelVersion = 15;
constexpr int kMetamagicVersion = 27;

// Takes 64-bit values, so the unsigned flag words compare by value without turning negative.
int CompareInts(qint64 a, qint64 b) { return a < b ? -1 : (a > b ? 1 : 0); }

} // namespace

DChosenSpell::~DChosenSpell() = default;

FCObject* DChosenSpell::Clone() const { return new DChosenSpell(*this); }

bool DChosenSpell::operator<(const FCObject& other) const
{
    // Against an object that is not a DChosenSpell the result is false.
    const auto* spell = dynamic_cast<const DChosenSpell*>(&other);
    return spell != nullptr && compareSpellObjects(this, spell) < 0;
}

int DChosenSpell::compareSpellObjects(const DChosenSpell* a, const DChosenSpell* b)
{
    if (const int c = GuidTextCompare(a->GetSpellGuid(), b->GetSpellGuid()))
        return c;
    if (const int c = GuidTextCompare(a->GetCasterClassGuid(), b->GetCasterClassGuid()))
        return c;
    // A negative level on either side skips this step, so it ties with any level.
    if (a->GetSpellLevel() >= 0 && b->GetSpellLevel() >= 0)
        if (const int c = CompareInts(a->GetSpellLevel(), b->GetSpellLevel()))
            return c;
    // GetPreparedLevel falls back to the spell level when none was set, so two spells without a
    // prepared level compare their spell levels again here.
    if (a->GetPreparedLevel() >= 0 && b->GetPreparedLevel() >= 0)
        if (const int c = CompareInts(a->GetPreparedLevel(), b->GetPreparedLevel()))
            return c;
    if (const int c = CompareInts(a->mSpellFlags, b->mSpellFlags))
        return c;
    // Counts are compared first, so the loop below runs only with equal counts and never reads
    // past b's list.
    if (const int c = CompareInts(a->GetMetamagicFeatCount(), b->GetMetamagicFeatCount()))
        return c;
    for (int i = 0; i < a->GetMetamagicFeatCount(); ++i)
        if (const int c = GuidTextCompare(a->GetMetamagicFeat(i), b->GetMetamagicFeat(i)))
            return c;
    return 0;
}

void DChosenSpell::Serialize(FCArchive& archive)
{
    DSpellBase::Serialize(archive);
    if (archive.IsStoring()) {
        // Storing always writes the newest layout, prepared level and feats included.
        archive << mPurchaseType << mSpellFlags << mPreparedCount << mPreparedLevel;
        mMetamagicFeats.Serialize(archive);
        return;
    }
    archive >> mPurchaseType >> mSpellFlags >> mPreparedCount;
    // Archives older than version 15 hold no prepared level and those older than 27 hold no feats;
    // those fields keep their current values.
    if (archive.GetObjectVersion() >= kPreparedLevelVersion)
        archive >> mPreparedLevel;
    if (archive.GetObjectVersion() >= kMetamagicVersion) {
        mMetamagicFeats.RemoveAll();
        mMetamagicFeats.Serialize(archive);
    }
}

void DChosenSpell::AddMetamagicFeats(const FCArray<QUuid>& feats)
{
    for (int i = 0; i < feats.GetSize(); ++i)
        mMetamagicFeats.Add(feats.GetAt(i));
}

FCString DChosenSpell::GetSpellDescription() const
{
    FCString text;
    DRecordNames::ByGuid(kTableInfoSpell, GetSpellGuid(), text);
    // When both flags are set, the domain marker wins.
    if (HasSpellFlag(kFlagDomain))
        return FCString(text + QStringLiteral(" (d)"));
    if (HasSpellFlag(kFlagSpecialist))
        return FCString(text + QStringLiteral(" (s)"));
    return text;
}

bool CompareDChosenSpellByLevelName(const FCPointer<DChosenSpell>& a, const FCPointer<DChosenSpell>& b)
{
    // A null on either side is never ordered before the other.
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    const int levelA = a.Get()->GetPreparedLevel();
    const int levelB = b.Get()->GetPreparedLevel();
    if (levelA != levelB)
        return levelA < levelB;
    // Ties on level fall to the description, case-sensitively, so the " (d)" and " (s)" markers
    // take part in the order.
    return QString::compare(a.Get()->GetSpellDescription(), b.Get()->GetSpellDescription(), Qt::CaseSensitive) < 0;
}

bool CompareDChosenSpellById(const FCPointer<DChosenSpell>& a, const FCPointer<DChosenSpell>& b)
{
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    return GuidTextLess(a.Get()->GetSpellGuid(), b.Get()->GetSpellGuid());
}
