/*
 * Implements the magic item base: row loading, document storage, deep copies, and the text and ego
 * that come from the optional mind and curse. SetData reads the common item columns without the
 * masterwork kind, then the three magic ids. Serialize writes the item fields, the three ids, then
 * mind and curse as tagged objects. The load reads them in the same order and replaces whatever
 * the record held. Mind and curse are held by reference: the setters retain, and copies clone.
 */
#include "core/records/DMagicItemInfo.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCArchive.h"
#include "core/records/DCursedData.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DMagicItemInfo, "DItemInfo", nullptr)

namespace {

template <class T> T* MagicItemInfoCloneOrNull(const T* object)
{
    return object != nullptr ? static_cast<T*>(object->Clone()) : nullptr;
}

// An object stored with WriteObject that must be of class T; null for the null tag.
template <class T> T* ReadHeld(FCArchive& archive)
{
    return static_cast<T*>(archive.ReadObject(nullptr, T::GetStaticClassInfo()));
}

} // namespace

DMagicItemInfo::DMagicItemInfo() = default;

// Mind and curse are cloned, so a change to a copy's curse never reaches the source's.
DMagicItemInfo::DMagicItemInfo(const DMagicItemInfo& other)
    : DItemInfo(other),
      mMagicType(other.mMagicType),
      mMagicSubType(other.mMagicSubType),
      mMagicQuality(other.mMagicQuality),
      mIntelligentData(MagicItemInfoCloneOrNull(other.mIntelligentData.get())),
      mCursedData(MagicItemInfoCloneOrNull(other.mCursedData.get()))
{
}

DMagicItemInfo::~DMagicItemInfo() = default;

FCObject* DMagicItemInfo::Clone() const { return new DMagicItemInfo(*this); }

void DMagicItemInfo::SetData(odbc::ResultSet* row)
{
    // Weight is read, but the masterwork kind is not, so a magic record adds no masterwork price.
    SetDataNoMasterwork(row, true);
    mMagicType = DMagicType(DRecordRow::Int(row, QStringLiteral("MagicType")));
    mMagicSubType = DMagicSubType(DRecordRow::Int(row, QStringLiteral("SubType")));
    mMagicQuality = DMagicQualityType(DRecordRow::Int(row, QStringLiteral("QualityType")));
}

void DMagicItemInfo::Serialize(FCArchive& archive)
{
    DItemInfo::Serialize(archive);
    if (archive.IsStoring()) {
        archive << int(mMagicType) << int(mMagicSubType) << int(mMagicQuality);
        archive.WriteObject(mIntelligentData.get());
        archive.WriteObject(mCursedData.get());
        return;
    }
    int type = 0;
    int subType = 0;
    int quality = 0;
    archive >> type >> subType >> quality;
    mMagicType = DMagicType(type);
    mMagicSubType = DMagicSubType(subType);
    mMagicQuality = DMagicQualityType(quality);
    // What was held before goes: the record is what the archive says.
    mIntelligentData.reset(archive.IsOk() ? ReadHeld<DIntelligentData>(archive) : nullptr);
    mCursedData.reset(archive.IsOk() ? ReadHeld<DCursedData>(archive) : nullptr);
}

void DMagicItemInfo::SetIntelligentData(DIntelligentData* data) { mIntelligentData = FCRetain(data); }

void DMagicItemInfo::SetCursedData(DCursedData* data) { mCursedData = FCRetain(data); }

// An item with both a mind and a curse gives "Intelligent Cursed ", trailing space included, for
// the kinds to append to.
FCString DMagicItemInfo::GetDescription(bool) const
{
    QString text;
    if (mIntelligentData != nullptr)
        text += QStringLiteral("Intelligent ");
    if (mCursedData != nullptr)
        text += QStringLiteral("Cursed ");
    return FCString(text);
}

// Delegates to the virtual GetDescription, so a kind that overrides it changes the print name too.
FCString DMagicItemInfo::GetPrintName(bool withPrefix) const { return GetDescription(withPrefix); }

// 0 for an item with no mind.
int DMagicItemInfo::GetEgo() const { return mIntelligentData != nullptr ? mIntelligentData->GetEgo() : 0; }

bool DMagicItemInfo::LookupName(int table, const QUuid& guid, FCString& name)
{
    // A scratch row that the database fills; only its name is kept.
    DSimpleGuidInfo row;
    if (!DDatabase::GetInfo(table, guid, &row))
        return false;
    name = row.GetInfoName();
    return true;
}

FCString DMagicItemInfo::LookupName(int table, const QUuid& guid)
{
    FCString name;
    // The result is ignored, so a missing row leaves the name default-constructed.
    LookupName(table, guid, name);
    return name;
}
