#pragma once

#include "editor/editor_export.h"

class DItem;

// One item choice: ItemPick fills the kind, the magic item dialog builds or edits mItem.
// The caller owns the record (as a rule on its stack, zero-filled) and releases mItem when
// it takes it.
struct VALTOR_EDITOR_EXPORT DItemGeneratorValues
{
    DItem* mItem = nullptr;
    bool mIsMagic = false;
    // A DItemType; 4 for a magic item.
    int mItemType = 0;
    // A DMagicType.
    int mMagicId = 0;
    // The weapon range type of a weapon kind.
    int mRangeId = 0;
};
