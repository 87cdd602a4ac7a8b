#pragma once

#include "core/core_export.h"
#include "core/records/DItemInfo.h"

class DCursedData;
class DIntelligentData;

// The magic kind of a magic item record. Custom magic items (mundane items made magic) carry
// 12 to 15; holders may ask for 9 to 11 to be reported as 12 to 14.
enum DMagicType : int {
    kMagicNone = 0,
    kMagicPotion = 1,
    kMagicRing = 2,
    kMagicRod = 3,
    kMagicScroll = 4,
    kMagicStaff = 5,
    kMagicWand = 6,
    kMagicWondrous = 7,
    kMagicWeapon = 9,
    kMagicArmor = 10,
    kMagicShield = 11,
    kMagicCustomWeapon = 12,
    kMagicCustomArmor = 13,
    kMagicCustomShield = 14,
    kMagicCustomMaterial = 15
};

// Where a wondrous item is worn: an id of "[types Magic Item Sub]" (14 for nowhere in particular).
enum DMagicSubType : int {
    kMagicSubHead = 0,
    kMagicSubEyes = 1,
    kMagicSubNeck = 2,
    kMagicSubTorso = 3,
    kMagicSubBody = 4,
    kMagicSubWaist = 5,
    kMagicSubShoulders = 6,
    kMagicSubArms = 7,
    kMagicSubHands = 8,
    kMagicSubRing = 9,
    kMagicSubFeet = 10,
    kMagicSubNone = 14
};

// An id of "[types Magic Item Quality]".
enum DMagicQualityType : int { kMagicQualityMinor = 0, kMagicQualityMedium = 1, kMagicQualityMajor = 2 };

// Common base of the magic item records: magic kind, sub kind and quality, and the mind and
// curse that some items have. Copies are deep: a copy never shares mind or curse with its source.
class VALTOR_CORE_EXPORT DMagicItemInfo : public DItemInfo
{
    FC_DECLARE_DYNAMIC(DMagicItemInfo)

public:
    DMagicItemInfo();
    DMagicItemInfo(const DMagicItemInfo& other);
    DMagicItemInfo& operator=(const DMagicItemInfo&) = delete;
    ~DMagicItemInfo() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    using DItemInfo::SetData;
    // Guid, Name, CoinCount, CoinType, Weight, then MagicType, SubType and QualityType.
    void SetData(odbc::ResultSet* row) override;
    DItemType GetItemType() const override { return kItemMagic; }

    // "Intelligent " and "Cursed " as the item has a mind and a curse; the kinds add their text.
    virtual FCString GetDescription(bool withPrefix) const;
    virtual FCString GetPrintName(bool withPrefix) const;
    virtual int GetEgo() const;

    DMagicType GetMagicType() const { return mMagicType; }
    void SetMagicType(DMagicType type) { mMagicType = type; }
    DMagicSubType GetMagicSubType() const { return mMagicSubType; }
    void SetMagicSubType(DMagicSubType type) { mMagicSubType = type; }
    DMagicQualityType GetMagicQuality() const { return mMagicQuality; }
    void SetMagicQuality(DMagicQualityType quality) { mMagicQuality = quality; }

    // The setters release the old object and retain the new one (null allowed).
    DIntelligentData* GetIntelligentData() const { return mIntelligentData.get(); }
    void SetIntelligentData(DIntelligentData* data);
    DCursedData* GetCursedData() const { return mCursedData.get(); }
    void SetCursedData(DCursedData* data);

protected:
    // The name of the row of a kind's table with that GUID; false (and name unchanged) when
    // there is none. The second form gives the empty name for a missing row.
    static bool LookupName(int table, const QUuid& guid, FCString& name);
    static FCString LookupName(int table, const QUuid& guid);

private:
    DMagicType mMagicType = kMagicNone;
    DMagicSubType mMagicSubType = kMagicSubNone;
    DMagicQualityType mMagicQuality = kMagicQualityMedium;
    FCRef<DIntelligentData> mIntelligentData;
    FCRef<DCursedData> mCursedData;
};
