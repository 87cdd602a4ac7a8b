#pragma once

#include "core/core_export.h"
#include "System/FCObject.h"
#include "System/FCString.h"

class QTreeWidgetItem;
class UIListViewItem;

// The curse on a magic item: its kind (a row of "[types Curses]"), for intermittent
// curses how they recur (a row of "[types Curses Intermittent]"), a further number and a
// free description.
class VALTOR_CORE_EXPORT DCursedData : public FCObject
{
    FC_DECLARE_DYNAMIC(DCursedData)

public:
    // Curse types, the ids of "[types Curses]". The intermittent one's sub type names how the
    // item works intermittently.
    static constexpr int kCurseDelusion = 1;
    static constexpr int kCurseOppositeEffect = 2;
    static constexpr int kCurseIntermittent = 3;
    static constexpr int kCurseRequirement = 4;
    static constexpr int kCurseDrawback = 5;
    static constexpr int kCurseDifferentEffect = 6;
    static constexpr int kCurseSpecificItem = 7;

    DCursedData() = default;
    DCursedData(const DCursedData& other) = default;
    DCursedData& operator=(const DCursedData& other) = default;
    ~DCursedData() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    int GetCurseType() const { return mCurseType; }
    void SetCurseType(int type) { mCurseType = type; }
    int GetCurseSubType() const { return mCurseSubType; }
    void SetCurseSubType(int subType) { mCurseSubType = subType; }
    int GetCurseData() const { return mCurseData; }
    void SetCurseData(int data) { mCurseData = data; }
    FCString GetCurseDescription() const { return mCurseDescription; }
    void SetCurseDescription(const FCString& text) { mCurseDescription = text; }

    // "Cursed: " when asked, the curse's names, then ": " and the description when asked.
    FCString GetDescription(bool withPrefix, bool withText) const;
    // A row under parent with the prefixed description, opened; the view owns it.
    UIListViewItem* AddSubItem(QTreeWidgetItem* parent) const;
    // A row under parent holding the free description; null (and no row) without one.
    UIListViewItem* AddSubItemForDescription(QTreeWidgetItem* parent) const;

private:
    int mCurseType = kCurseDelusion;
    int mCurseSubType = -1;
    int mCurseData = -1;
    FCString mCurseDescription;
};
