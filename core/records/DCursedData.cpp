/*
 * Describes a magic item's curse with a type, a sub type, a further number and free text, archived
 * in that order. The text forms look the type names up in the rules tables and are used to build
 * rows in a tree view.
 */
#include "core/records/DCursedData.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "System/FCArchive.h"
#include "System/UIListItems.h"

FC_IMPLEMENT_DYNAMIC(DCursedData, "FCObject", nullptr)

DCursedData::~DCursedData() = default;

FCObject* DCursedData::Clone() const { return new DCursedData(*this); }

void DCursedData::Serialize(FCArchive& archive)
{
    // Loading must read the fields in exactly the order they are stored.
    if (archive.IsStoring())
        archive << mCurseType << mCurseSubType << mCurseData << mCurseDescription;
    else
        archive >> mCurseType >> mCurseSubType >> mCurseData >> mCurseDescription;
}

FCString DCursedData::GetDescription(bool withPrefix, bool withText) const
{
    FCString text = withPrefix ? FCString("Cursed: ") : FCString();
    DSimpleInfo curse;
    // A type with no row adds no name, but the prefix and free text still appear.
    if (DDatabase::GetInfo(kTableTypesCurses, mCurseType, &curse)) {
        text += curse.GetInfoName();
        DSimpleInfo intermittent;
        // The sub type is looked up only for intermittent curses; other types ignore it.
        if (mCurseType == kCurseIntermittent && DDatabase::GetInfo(kTableTypesCursesIntermittent, mCurseSubType, &intermittent))
            text += QStringLiteral(", ") + intermittent.GetInfoName();
    }
    if (withText && !mCurseDescription.isEmpty())
        text += QStringLiteral(": ") + mCurseDescription;
    return text;
}

UIListViewItem* DCursedData::AddSubItem(QTreeWidgetItem* parent) const
{
    auto* row = new UIListViewItem(parent);
    // The free text is left out here because AddSubItemForDescription gives it a row of its own.
    row->setText(0, GetDescription(true, false));
    row->setExpanded(true);
    return row;
}

UIListViewItem* DCursedData::AddSubItemForDescription(QTreeWidgetItem* parent) const
{
    if (mCurseDescription.isEmpty())
        return nullptr;
    auto* row = new UIListViewItem(parent);
    row->setText(0, mCurseDescription);
    return row;
}
