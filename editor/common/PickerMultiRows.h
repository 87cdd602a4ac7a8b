#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "System/UIListItems.h"

class DTargetData;

// A chosen target of an item (the picker's pick type 3): holds a reference to its target.
class VALTOR_EDITOR_EXPORT PickedTargetItem : public UIListViewItem
{
public:
    explicit PickedTargetItem(QTreeWidget* view);
    PickedTargetItem(const PickedTargetItem&) = delete;
    PickedTargetItem& operator=(const PickedTargetItem&) = delete;
    ~PickedTargetItem() override;

    void SetTargetData(DTargetData* target);
    DTargetData* GetTargetData() const { return mTarget.get(); }

private:
    FCRef<DTargetData> mTarget;
};
