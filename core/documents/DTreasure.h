#pragma once

#include "core/core_export.h"
#include "System/FCString.h"
#include "core/records/DCurrency.h"
#include "core/records/DItemCollection.h"

// A treasure hoard (.trs document): items, loose coins of every kind and free notes.
class VALTOR_CORE_EXPORT DTreasure : public DItemCollection
{
    FC_DECLARE_DYNAMIC(DTreasure)

public:
    static constexpr int kMagicNumber = 0x02020202;

    DTreasure() = default;
    // Clones of the items, the coins and the notes.
    DTreasure(const DTreasure& other);
    DTreasure& operator=(const DTreasure& other);
    ~DTreasure() override;

    FCObject* Clone() const override;
    // The items, the four coin amounts (copper first) and the notes. A load changes the
    // treasure only when everything was read.
    void Serialize(FCArchive& archive) override;

    // A new treasure with one reference; null when the file does not open, is no treasure,
    // or is damaged or cut short.
    static DTreasure* CreateFromFile(const FCString& path);
    // False, with any old file left as it was, when the file could not be written whole.
    bool SaveToFile(const FCString& path) const;

    int GetCurrencyAmount(DCoinType type) const { return mCoins.GetAmount(type); }
    void SetCurrencyAmount(DCoinType type, int amount) { mCoins.SetAmount(type, amount); }
    // Negative amounts subtract; an amount may go below 0.
    void AdjustCurrencyAmount(DCoinType type, int amount) { mCoins.AdjustAmount(type, amount); }
    void ClearAllCurrency() { mCoins.ClearAll(); }
    DCurrency& GetCurrency() { return mCoins; }
    const DCurrency& GetCurrency() const { return mCoins; }

    const FCString& GetNotes() const { return mNotes; }
    void SetNotes(const FCString& notes) { mNotes = notes; }

    // Adds the market cost of every item and the loose coins to total, coin by coin; total
    // is not cleared first.
    void GetTotalCost(DCurrency& total) const;

    // Adds times copies of what other holds: a clone of each of its items per copy, in its
    // order, and its coins times over (each amount held within int). The notes stay as they
    // are. other may be this treasure.
    void AddContents(const DTreasure& other, int times = 1);

private:
    void CopyFrom(const DTreasure& other);

    DCurrency mCoins;
    FCString mNotes;
};
