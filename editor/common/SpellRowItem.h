#pragma once

#include "editor/editor_export.h"
#include "System/UIListItems.h"

class DSpell;

// A list row that stands for one spell of a list someone else owns (a scroll's spells, the
// spell picker's array); the row neither retains nor releases it.
class VALTOR_EDITOR_EXPORT SpellRowItem : public UIListViewItem
{
public:
    explicit SpellRowItem(QTreeWidget* view) : UIListViewItem(view) {}

    void SetSpell(DSpell* spell) { mSpell = spell; }
    DSpell* GetSpell() const { return mSpell; }

private:
    DSpell* mSpell = nullptr;
};
