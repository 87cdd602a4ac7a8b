/*
 * Loads a shield from a rules row or from a document. A row gives the bash and spike flags and an
 * optional MaxDex column. A document stores only the two flags, so the maximum Dexterity is looked
 * up again from the rules' shield with the same GUID.
 */
#include "core/records/DShieldInfo.h"

#include "core/database/DDatabase.h"
#include "System/FCArchive.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DShieldInfo, "DArmorShieldBaseInfo", nullptr)

DShieldInfo::~DShieldInfo() = default;

FCObject* DShieldInfo::Clone() const { return new DShieldInfo(*this); }

void DShieldInfo::SetData(odbc::ResultSet* row)
{
    DArmorShieldBaseInfo::SetData(row);
    mCanBash = row->getBoolean(QStringLiteral("CanBash"));
    mCanHaveSpikes = row->getBoolean(QStringLiteral("CanHaveSpikes"));
    // A negative index means the column is absent; then, or when the value read is NULL, the
    // shield has no maximum.
    const int maxDex = DRecordRow::FindOptional(row, QStringLiteral("MaxDex"));
    mMaxDex = maxDex >= 0 ? DRecordRow::Int(row, maxDex) : kNoMaxDex;
    // wasNull refers to the Int read just above, so it must come right after it.
    if (maxDex >= 0 && row->wasNull())
        mMaxDex = kNoMaxDex;
}

void DShieldInfo::Serialize(FCArchive& archive)
{
    DArmorShieldBaseInfo::Serialize(archive);
    if (archive.IsStoring()) {
        // Stored after the base data in this order, and loading reads the same order.
        archive << mCanBash << mCanHaveSpikes;
        return;
    }
    archive >> mCanBash >> mCanHaveSpikes;
    // Documents do not store the maximum Dexterity: a copy stored whole (a resized shield) takes
    // it from the rules' shield of its GUID.
    const DShieldInfo* rules = DDatabase::GetShieldInfo(GetItemGuid());
    mMaxDex = rules != nullptr ? rules->GetMaxDex() : kNoMaxDex;
}
