// Util: editing an item the caller holds, through the magic and the mundane item dialogs.

#include "editor/common/Util.h"

#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/ItemPickers.h"
#include "editor/common/MagicItemGenerator.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DItem.h"
#include "core/records/DOffenseInfo.h"

#include <QDialog>

// Works on a clone, so the caller's item is never changed. It returns the edited clone when the
// dialog is accepted, and nullptr on cancel or for a null item.
DItem* Util::EditMagicItem(DItem* item, QWidget* parent, int style)
{
    if (item == nullptr)
        return nullptr;
    MagicItemGenerator dialog(parent, "MagicItemGen", true, DialogFlags::kCloseButtonOnly, style);
    DItemGeneratorValues values;
    values.mItem = static_cast<DItem*>(item->Clone());
    // The magic flag starts true and is recomputed only for custom magic items below.
    values.mItemType = kItemMagic;
    values.mIsMagic = true;
    // For a catalogued magic item the magic type is preselected.
    if (auto* record = dynamic_cast<DMagicItemInfo*>(values.mItem->GetItemInfo()))
        values.mMagicId = record->GetMagicType();
    if (auto* custom = dynamic_cast<DCustomMagicItemInfo*>(values.mItem->GetItemInfo())) {
        if (auto* weapon = dynamic_cast<DOffenseInfo*>(custom->GetItemInfo());
            weapon != nullptr && weapon->GetItemType() == kItemWeapon)
            values.mRangeId = weapon->GetRangeType();
        // Masterwork and special-material arms are not magic: no curse, no bonus.
        values.mIsMagic = custom->GetEnhanceBonus(0) != 0 || custom->GetSpecialAbilityArray().GetSize() > 0 ||
                          custom->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific) || custom->GetCursedData() != nullptr ||
                          custom->GetIntelligentData() != nullptr;
    }
    dialog.Setup(&values);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // mItem is read after exec, so whatever item the dialog left in values is the one taken. It is
    // released to the caller only on acceptance.
    FCRef<DItem> edited(values.mItem);
    return accepted ? edited.release() : nullptr;
}

// Edits a clone of the item in the mundane dialog. It returns that clone on acceptance, and
// nullptr on cancel or for a null item.
DItem* Util::EditMundaneItem(DItem* item, QWidget* parent, int style)
{
    if (item == nullptr)
        return nullptr;
    ItemEditMundane dialog(parent, "EditMundane", true, DialogFlags::kCloseButtonOnly, style);
    // The clone is held by the FCRef until it is released on acceptance.
    FCRef<DItem> copy(static_cast<DItem*>(item->Clone()));
    DItem* edited = copy.get();
    dialog.Setup(&edited);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return copy.release();
}
