/*
 * Fills a material record from a database row and moves the same fields through an archive in one
 * fixed order. Clone copies every field into a new record of this class, so a copy holds its own
 * values.
 */
#include "core/records/DExoticMaterialInfo.h"

#include "System/FCArchive.h"
#include "core/records/DCoinData.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DExoticMaterialInfo, "DInfo", nullptr)

DExoticMaterialInfo::~DExoticMaterialInfo() = default;

FCObject* DExoticMaterialInfo::Clone() const { return new DExoticMaterialInfo(*this); }

void DExoticMaterialInfo::SetData(odbc::ResultSet* row)
{
    using DRecordRow::Int;
    mGuid = row->getGUID(QStringLiteral("Guid"));
    mType = Int(row, QStringLiteral("Type"));
    mWeightType = Int(row, QStringLiteral("WeightType"));
    mDamageDice = Int(row, QStringLiteral("DamageDice"));
    mCoinCount = Int(row, QStringLiteral("CoinCount"));
    // The raw id goes through CheckedCoinType with kCoinGold given as its default.
    mCoinType = CheckedCoinType(Int(row, QStringLiteral("CoinType")), kCoinGold);
    mWeightCostMultiple = Int(row, QStringLiteral("WeightCostMultiple"));
    mNewWeightType = Int(row, QStringLiteral("NewWeightType"));
    mMagicEnhancement = Int(row, QStringLiteral("MagicEnhancement"));
    mWeightMultiple = row->getDouble(QStringLiteral("WeightMultiple"));
    mAcCheck = Int(row, QStringLiteral("AcCheck"));
    mMaxDex = Int(row, QStringLiteral("MaxDex"));
    mSpellFail = Int(row, QStringLiteral("SpellFail"));
    mIsMasterwork = row->getBoolean(QStringLiteral("IsMasterwork"));
}

void DExoticMaterialInfo::Serialize(FCArchive& archive)
{
    // Base fields come first, and loading must read every field in exactly the order storing wrote
    // them.
    DInfo::Serialize(archive);
    // The weight multiple is stored before the three armour changes.
    if (archive.IsStoring()) {
        // The coin type is written as a plain int, so loading reads it into a local int before
        // converting it.
        archive << mGuid << mType << mWeightType << mDamageDice << mCoinCount << int(mCoinType) << mWeightCostMultiple
                << mNewWeightType << mMagicEnhancement << mWeightMultiple << mAcCheck << mMaxDex << mSpellFail << mIsMasterwork;
        return;
    }
    int coinType = 0;
    archive >> mGuid >> mType >> mWeightType >> mDamageDice >> mCoinCount >> coinType >> mWeightCostMultiple >> mNewWeightType >>
        mMagicEnhancement >> mWeightMultiple >> mAcCheck >> mMaxDex >> mSpellFail >> mIsMasterwork;
    // A loaded coin id is checked the same way as a row's, so archives and rows yield coin types
    // by one rule.
    mCoinType = CheckedCoinType(coinType, kCoinGold);
}
