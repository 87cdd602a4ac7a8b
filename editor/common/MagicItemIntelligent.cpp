// The "Intelligent" tab of the magic item dialog: the item's mind, attached to the record only
// while "Item is Intelligent" is ticked.

#include "editor/common/MagicItemGenerator.h"
#include "editor/common/FormParts.h"

#include "System/UIListItems.h"
#include "core/character/DChosenLanguage.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DIntelligentData.h"
#include "core/records/DIntelligentPower.h"
#include "core/records/DItem.h"
#include "core/records/DMagicItemInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Ids of "[types Intelligent Categories]".
enum IntelCategory {
    kCategoryAbilities = 1,
    kCategoryPowers = 2,
    // Purpose is the one single-choice category: the mind stores one purpose id, with -1 meaning
    // none.
    kCategoryPurpose = 3,
    kCategoryPurposePowers = 4,
    kCategoryLanguages = 5,
    kCategoryCommunication = 6
};
// The language every intelligent item speaks; it cannot be taken away.
constexpr quint32 kLanguageAutomatic = 8;
// Powers of this frequency are taken once; others may be taken again.
constexpr int kFrequencyTakenOnce = 2;

// Maps a category to the table listing its choices, or -1 for any other id, which makes
// Intel_CategoryChanged leave both lists untouched; only Languages comes from a GUID-keyed table.
int CategoryTable(int category)
{
    switch (category) {
    case kCategoryAbilities: return kTableTypesIntelligentItemAbilities;
    case kCategoryPowers: return kTableTypesIntelligentItemExtraordinaryPowers;
    case kCategoryPurpose: return kTableTypesIntelligentItemPurposes;
    case kCategoryPurposePowers: return kTableTypesIntelligentItemSpecialPurposePowers;
    case kCategoryLanguages: return kTableInfoLanguage;
    case kCategoryCommunication: return kTableTypesIntelligentCommunication;
    default: return -1;
    }
}

// Gives the lowest id read from a category's table and is passed as the lower bound of
// FillListViewWithTable: the two purpose tables are read from id 0, all others from 1.
int CategoryLowestId(int category) { return category == kCategoryPurpose || category == kCategoryPurposePowers ? 0 : 1; }

// Changes a row's state and repaints just that row's rectangle, only when SetItemState returns
// true; rows that are not UIListViewItem are left alone.
void SetState(QTreeWidget* view, QTreeWidgetItem* item, int state)
{
    auto* row = dynamic_cast<UIListViewItem*>(item);
    if (row != nullptr && row->SetItemState(state))
        view->viewport()->update(view->visualItemRect(row));
}

// Returns 0 for a row of any other type, so the Add and Remove checks treat such a row as usable.
int StateOf(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<UIListViewItem*>(item);
    return row != nullptr ? row->GetItemState() : 0;
}

// Gives the integer id on a row, or -1 for a row that is not a UIListViewItem.
int DataOf(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<UIListViewItem*>(item);
    return row != nullptr ? row->GetData() : -1;
}

// Gives a null QUuid for a row that is not a UIListViewGuidItem.
QUuid GuidOf(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<UIListViewGuidItem*>(item);
    return row != nullptr ? row->GetGuid() : QUuid();
}

// The languages of the mind, without moving the map's own cursor.
template <class Visit> void ForEachLanguage(DIntelligentData* data, Visit visit)
{
    // Walks a copy of the map so the mind's own map keeps its iterator. Unless the copy counts
    // references, it is made non-owning, so it does not take ownership of the entries it shares
    // with the mind.
    DIntelligentData::LanguageMap walk;
    walk = data->GetLanguageMap();
    if (walk.GetOwnershipMode() != kFCCounting)
        walk.SetOwnershipMode(kFCNotOwning);
    walk.InitializeIterator();
    QUuid key;
    DChosenLanguage* language = nullptr;
    // Null entries are skipped, so a visitor never receives a null language.
    while (walk.NextObject(key, language))
        if (language != nullptr)
            visit(key, language);
}

// The count includes the automatic Common language, and Intel_UpdatePoints subtracts it from the
// allowance.
int LanguageCount(DIntelligentData* data)
{
    int count = 0;
    ForEachLanguage(data, [&count](const QUuid&, DChosenLanguage*) { ++count; });
    return count;
}

} // namespace

// Returns the id stored on the current category row; it is compared against the IntelCategory
// values.
int MagicItemGenerator::Intel_Category() const { return Util::GetCurrentItemData(mIntelCategory); }

// Builds the tab from the existing mind, or creates a default mind when there is none. It must run
// before the slots are used, since they return early on a null mind.
void MagicItemGenerator::Intel_Setup()
{
    bool on = false;
    // An existing mind means the item is already intelligent. The box is ticked with its signal
    // blocked, so Intel_StatusChanged does not run before the scores and combos are filled;
    // Intel_SetStatus(on) below applies the state once.
    if (mIntelligentData != nullptr) {
        const QSignalBlocker blocker(mIntelStatus);
        mIntelStatus->setChecked(true);
        on = true;
    } else {
        // The default mind (scores of 8, alignment id 4, no purpose, Common as its automatic
        // language) is kept ready but stays off the record until the box is ticked.
        mIntelligentData.reset(new DIntelligentData);
        mIntelligentData->SetAbilityStat(kAbilityIntelligence, 8);
        mIntelligentData->SetAbilityStat(kAbilityWisdom, 8);
        mIntelligentData->SetAbilityStat(kAbilityCharisma, 8);
        mIntelligentData->SetAlignmentId(4);
        mIntelligentData->SetPurposeId(-1);
        FCRef<DChosenLanguage> common(new DChosenLanguage(kLanguageCommon));
        common->SetLanguageFlags(kLanguageAutomatic);
        mIntelligentData->AddLanguage(common.get());
        // Without values, or when the magic type cannot be intelligent, the box is disabled so the
        // item cannot gain a mind; an existing mind leaves the box enabled.
        if (mValues == nullptr || !DHandBook::CanMagicItemTypeBeIntelligent(DMagicType(mValues->mMagicId)))
            mIntelStatus->setEnabled(false);
    }
    mIntel_INT->setValue(mIntelligentData->GetAbilityStat(kAbilityIntelligence));
    mIntel_WIS->setValue(mIntelligentData->GetAbilityStat(kAbilityWisdom));
    mIntel_CHA->setValue(mIntelligentData->GetAbilityStat(kAbilityCharisma));
    // The change slots run only on a change; the labels must show the first scores too.
    mIntel_INTMod->setText(QString::number(DHandBook::GetAbilityModifier(mIntel_INT->value())));
    mIntel_WISMod->setText(QString::number(DHandBook::GetAbilityModifier(mIntel_WIS->value())));
    mIntel_CHAMod->setText(QString::number(DHandBook::GetAbilityModifier(mIntel_CHA->value())));
    {
        const QSignalBlocker blocker(mIntelAlignment);
        // Filled and set to the stored id with signals blocked, so Intel_AlignmentChanged does not
        // write back into the mind; 2147483647 is INT_MAX, so no upper id bound applies.
        Util::FillComboWithTable(mIntelAlignment, kTableInfoAlignment, 1, 2147483647, FCString(QStringLiteral("Id")),
                                 FCString(QStringLiteral("SortNum")));
        Util::SetCurrentItemWithData(mIntelAlignment, mIntelligentData->GetAlignmentId());
    }
    {
        const QSignalBlocker blocker(mIntelCategory);
        // The category signal is blocked while filling; Intel_CategoryChanged(0) is called once at
        // the end instead.
        Util::FillComboWithTable(mIntelCategory, kTableTypesIntelligentCategories, 0, 2147483647, FCString(QStringLiteral("ID")),
                                 FCString());
    }
    mIntelReadLanguages->setChecked(mIntelligentData->GetCanReadLanguages());
    mIntelReadMagic->setChecked(mIntelligentData->GetCanReadMagic());
    // Status comes first and decides visibility and ego; the category change then fills both lists
    // from the now complete mind.
    Intel_SetStatus(on);
    Intel_CategoryChanged(0);
}

// Attaches the mind to the record when on and detaches it when off. The mind stays in
// mIntelligentData either way, so its choices survive unticking and ticking again.
void MagicItemGenerator::Intel_SetStatus(bool on)
{
    if (DMagicItemInfo* record = Record())
        record->SetIntelligentData(on ? mIntelligentData.get() : nullptr);
    // Each of these is shown or hidden with the box. The points pair is left to
    // Intel_UpdatePoints, which shows it only on the Languages category.
    const QList<QWidget*> widgets = {mIntelActionButtonGroupBox,
                                     mIntelCategory,
                                     mIntelFromList,
                                     mIntelToList,
                                     mIntel_INT,
                                     mIntel_WIS,
                                     mIntel_CHA,
                                     Intel_IntLabel,
                                     Intel_WisLabel,
                                     Intel_ChaLabel,
                                     Intel_AlignLabel,
                                     Intel_EgoLabel,
                                     mIntelAlignment,
                                     mIntelReadLanguages,
                                     mIntelReadMagic,
                                     mIntel_INTMod,
                                     mIntel_WISMod,
                                     mIntel_CHAMod,
                                     mIntelEgo};
    for (QWidget* widget : widgets)
        widget->setVisible(on);
    if (on) {
        Intel_UpdatePoints();
    } else {
        LabelIntelPts->hide();
        mIntelPoints->hide();
    }
    // Runs in both states, so the ego label and the generated list follow the attach or detach.
    UpdateEgo();
}

// Prefers the record's ego and falls back to the mind's when there is no record. It then refreshes
// the generated list, so each caller that changes the mind gets it redrawn.
void MagicItemGenerator::UpdateEgo()
{
    int ego = 0;
    if (DMagicItemInfo* record = Record())
        ego = record->GetEgo();
    else if (mIntelligentData != nullptr)
        ego = mIntelligentData->GetEgo();
    mIntelEgo->setText(QString::number(ego));
    UpdateGeneratedList();
}

void MagicItemGenerator::Intel_UpdatePoints()
{
    // The allowance shows only while a mind exists, the Languages category is current and the box
    // is ticked.
    if (mIntelligentData == nullptr || Intel_Category() != kCategoryLanguages || !mIntelStatus->isChecked()) {
        LabelIntelPts->hide();
        mIntelPoints->hide();
        return;
    }
    const int modifier = DHandBook::GetAbilityModifier(mIntelligentData->GetAbilityStat(kAbilityIntelligence));
    // Only informs: Add is not limited by it.
    const int points = std::max(modifier, 0) + 1 - LanguageCount(mIntelligentData.get());
    mIntelPoints->setText(QString::number(points));
    LabelIntelPts->show();
    mIntelPoints->show();
}

// ---- Scores, alignment, reading ----

void MagicItemGenerator::Intel_StatusChanged(bool on) { Intel_SetStatus(on); }

// Only the Intelligence change refreshes the points, because the language allowance is taken from
// Intelligence alone.
void MagicItemGenerator::Intel_INTChanged(int value)
{
    if (mIntelligentData == nullptr)
        return;
    mIntelligentData->SetAbilityStat(kAbilityIntelligence, value);
    mIntel_INTMod->setText(QString::number(DHandBook::GetAbilityModifier(value)));
    UpdateEgo();
    Intel_UpdatePoints();
}

void MagicItemGenerator::Intel_WISChanged(int value)
{
    if (mIntelligentData == nullptr)
        return;
    mIntelligentData->SetAbilityStat(kAbilityWisdom, value);
    mIntel_WISMod->setText(QString::number(DHandBook::GetAbilityModifier(value)));
    UpdateEgo();
}

void MagicItemGenerator::Intel_CHAChanged(int value)
{
    if (mIntelligentData == nullptr)
        return;
    mIntelligentData->SetAbilityStat(kAbilityCharisma, value);
    mIntel_CHAMod->setText(QString::number(DHandBook::GetAbilityModifier(value)));
    UpdateEgo();
}

// Only the generated list is refreshed here, not the ego label.
void MagicItemGenerator::Intel_AlignmentChanged(int)
{
    if (mIntelligentData == nullptr)
        return;
    mIntelligentData->SetAlignmentId(Util::GetCurrentItemData(mIntelAlignment));
    UpdateGeneratedList();
}

void MagicItemGenerator::Intel_ToggleReadLanguages(bool on)
{
    if (mIntelligentData == nullptr)
        return;
    mIntelligentData->SetCanReadLanguages(on);
    UpdateEgo();
}

void MagicItemGenerator::Intel_ToggleReadMagic(bool on)
{
    if (mIntelligentData == nullptr)
        return;
    mIntelligentData->SetCanReadMagic(on);
    UpdateEgo();
}

// ---- The lists ----

void MagicItemGenerator::Intel_CategoryChanged(int)
{
    // An unknown category or a missing mind leaves both lists as they are.
    const int category = Intel_Category();
    const int table = CategoryTable(category);
    if (table < 0 || mIntelligentData == nullptr)
        return;
    // Languages are listed by GUID; every other category is listed by integer id from its lowest
    // id upward.
    if (category == kCategoryLanguages)
        Util::FillListViewWithGuidTable(mIntelFromList, table, FCString(QStringLiteral("GUID")));
    else
        Util::FillListViewWithTable(mIntelFromList, table, CategoryLowestId(category), 2147483647,
                                    FCString(QStringLiteral("ID")));
    mIntelFromList->scrollToTop();
    // The order matters: the from-list is refilled, then marked by what the mind holds, then the
    // to-list is rebuilt, and only then are the buttons judged from both.
    Intel_UpdateFromStates();
    Intel_FillToList();
    Intel_UpdateButtons();
    Intel_UpdatePoints();
}

// Returns true when the mind already has the row's choice, so the row may not be added again.
bool MagicItemGenerator::Intel_Holds(QTreeWidgetItem* row) const
{
    if (mIntelligentData == nullptr || row == nullptr)
        return false;
    const int id = DataOf(row);
    switch (Intel_Category()) {
    case kCategoryAbilities: return mIntelligentData->HasAbility(id);
    case kCategoryPowers: {
        const DIntelligentPower* power = mIntelligentData->GetPower(id);
        // A held power blocks its row only when it has the taken-once frequency; other powers stay
        // addable so their count can rise.
        return power != nullptr && power->GetFrequencyType() == kFrequencyTakenOnce;
    }
    // Any chosen purpose blocks every purpose row, whatever the row's id.
    case kCategoryPurpose: return mIntelligentData->GetPurposeId() >= 0;
    case kCategoryPurposePowers: return mIntelligentData->HasPurposePower(id);
    case kCategoryLanguages: return mIntelligentData->GetLanguagePointer(GuidOf(row)) != nullptr;
    case kCategoryCommunication: return mIntelligentData->HasCommunication(id);
    default: return false;
    }
}

void MagicItemGenerator::Intel_UpdateFromStates()
{
    for (int i = 0; i < mIntelFromList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = mIntelFromList->topLevelItem(i);
        SetState(mIntelFromList, row, Intel_Holds(row) ? UIItemBase::StateUnusable : 0);
    }
}

// Rebuilds the chosen list from the mind for the current category. Names come from the category's
// table, and an id the table lacks is left out of the list while staying in the mind.
void MagicItemGenerator::Intel_FillToList()
{
    mIntelToList->clear();
    if (mIntelligentData == nullptr)
        return;
    const int category = Intel_Category();
    const int table = CategoryTable(category);
    const auto addNamed = [&](int id, bool withId) {
        DSimpleInfo info;
        if (!DDatabase::GetInfo(table, id, &info))
            return;
        auto* row = new UIListViewItem(mIntelToList);
        row->setText(0, info.GetInfoName());
        // The purpose row carries no id; Intel_RemoveSelected clears the purpose whichever row is
        // removed.
        if (withId)
            row->SetData(id);
    };
    const auto addIds = [&](FCArray<int>& ids) {
        for (int i = 0; i < ids.GetSize(); ++i)
            addNamed(ids.GetAt(i), true);
    };
    switch (category) {
    case kCategoryAbilities: addIds(mIntelligentData->GetAbilityArray()); break;
    case kCategoryPurpose:
        if (mIntelligentData->GetPurposeId() >= 0)
            addNamed(mIntelligentData->GetPurposeId(), false);
        break;
    case kCategoryPurposePowers: addIds(mIntelligentData->GetPurposePowerArray()); break;
    case kCategoryCommunication: addIds(mIntelligentData->GetCommunicationArray()); break;
    case kCategoryPowers: {
        DIntelligentData::PowerArray& powers = mIntelligentData->GetPowerArray();
        for (int i = 0; i < powers.GetSize(); ++i) {
            DIntelligentPower* power = powers.GetAt(i);
            DSimpleInfo info;
            // The table lookup only drops powers whose id the table lacks; the row shows the
            // power's own description, not the table name.
            if (power == nullptr || !DDatabase::GetInfo(table, power->GetId(), &info))
                continue;
            auto* row = new UIListViewItem(mIntelToList);
            row->setText(0, power->GetDescription());
            row->SetData(power->GetId());
        }
        break;
    }
    case kCategoryLanguages:
        ForEachLanguage(mIntelligentData.get(), [this](const QUuid& key, DChosenLanguage* language) {
            auto* row = new UIListViewGuidItem(mIntelToList);
            row->SetGuid(key);
            row->setText(0, language->GetLanguageDescription());
            // Common's row is marked unusable, so the Remove button stays disabled for it.
            if (language->HasLanguageFlag(kLanguageAutomatic))
                row->SetItemState(UIItemBase::StateUnusable);
        });
        break;
    default: break;
    }
    mIntelToList->scrollToTop();
}

void MagicItemGenerator::Intel_UpdateButtons()
{
    // Only the first selected row counts; value(0) yields null on an empty selection.
    QTreeWidgetItem* from = mIntelFromList->selectedItems().value(0);
    QTreeWidgetItem* to = mIntelToList->selectedItems().value(0);
    // Add and Remove each need a selected row not marked unusable, which keeps held choices and
    // the automatic language in place; Clear needs only a non-empty chosen list.
    mIntelAddButton->setEnabled(from != nullptr && StateOf(from) != UIItemBase::StateUnusable);
    mIntelRemoveButton->setEnabled(to != nullptr && StateOf(to) != UIItemBase::StateUnusable);
    mIntelClearButton->setEnabled(mIntelToList->topLevelItemCount() > 0);
}

void MagicItemGenerator::Intel_FromListSelected(QTreeWidgetItem*) { Intel_UpdateButtons(); }

void MagicItemGenerator::Intel_ToListSelected(QTreeWidgetItem*) { Intel_UpdateButtons(); }

// Double-clicks go through the same enabled checks as the buttons, so an unusable row does
// nothing.
void MagicItemGenerator::Intel_FromListDblClick(QTreeWidgetItem*)
{
    if (mIntelAddButton->isEnabled())
        Intel_PerformAction(formparts::kActionAdd);
}

void MagicItemGenerator::Intel_ToListDblClick(QTreeWidgetItem*)
{
    if (mIntelRemoveButton->isEnabled())
        Intel_PerformAction(formparts::kActionRemove);
}

// The buttons and the ego are refreshed after every action, including an unknown id.
void MagicItemGenerator::Intel_PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: Intel_AddSelected(); break;
    case formparts::kActionRemove: Intel_RemoveSelected(); break;
    case formparts::kActionClear: Intel_ClearAll(); break;
    default: break;
    }
    Intel_UpdateButtons();
    UpdateEgo();
}

// Copies the id and text of an offered row into a new chosen row; the mind must already hold that
// id.
void MagicItemGenerator::Intel_CopyToToList(QTreeWidgetItem* from)
{
    auto* row = new UIListViewItem(mIntelToList);
    row->SetData(DataOf(from));
    row->setText(0, from->text(0));
}

void MagicItemGenerator::Intel_AddSelected()
{
    QTreeWidgetItem* from = mIntelFromList->selectedItems().value(0);
    if (from == nullptr || mIntelligentData == nullptr)
        return;
    const int id = DataOf(from);
    switch (Intel_Category()) {
    case kCategoryAbilities:
        mIntelligentData->AddAbility(id);
        SetState(mIntelFromList, from, UIItemBase::StateUnusable);
        Intel_CopyToToList(from);
        break;
    case kCategoryPowers: {
        // The table row is read into a DIntelligentPower for its frequency and data value; an id
        // the table lacks adds nothing.
        DIntelligentPower row;
        if (!DDatabase::GetInfo(kTableTypesIntelligentItemExtraordinaryPowers, id, &row))
            break;
        // Each repeat take adds 1 to the count and the row's data to the stored data; for example,
        // data 2 taken three times stores 2 + 2 + 2 = 6.
        if (DIntelligentPower* held = mIntelligentData->GetPower(id)) {
            held->SetCount(held->GetCount() + 1);
            held->SetData(held->GetData() + row.GetData());
        } else {
            mIntelligentData->AddPower(row.GetId(), row.GetFrequencyType(), row.GetData());
        }
        if (row.GetFrequencyType() == kFrequencyTakenOnce)
            SetState(mIntelFromList, from, UIItemBase::StateUnusable);
        // The to-list is rebuilt rather than appended to, so a repeat take does not add a second
        // row.
        Intel_FillToList();
        break;
    }
    case kCategoryPurpose:
        // A purpose replaces any earlier one, and every purpose row becomes unusable, so no second
        // purpose can be added.
        mIntelligentData->SetPurposeId(id);
        for (int i = 0; i < mIntelFromList->topLevelItemCount(); ++i)
            SetState(mIntelFromList, mIntelFromList->topLevelItem(i), UIItemBase::StateUnusable);
        Intel_CopyToToList(from);
        break;
    case kCategoryPurposePowers:
        mIntelligentData->AddPurposePower(id);
        SetState(mIntelFromList, from, UIItemBase::StateUnusable);
        Intel_CopyToToList(from);
        break;
    case kCategoryLanguages: {
        const QUuid guid = GuidOf(from);
        // A null GUID or a language already held adds nothing, so no language is held twice.
        if (guid.isNull() || mIntelligentData->GetLanguagePointer(guid) != nullptr)
            break;
        FCRef<DChosenLanguage> language(new DChosenLanguage(guid));
        mIntelligentData->AddLanguage(language.get());
        SetState(mIntelFromList, from, UIItemBase::StateUnusable);
        auto* row = new UIListViewGuidItem(mIntelToList);
        row->SetGuid(guid);
        row->setText(0, from->text(0));
        Intel_UpdatePoints();
        break;
    }
    case kCategoryCommunication:
        mIntelligentData->AddCommunication(id);
        SetState(mIntelFromList, from, UIItemBase::StateUnusable);
        Intel_CopyToToList(from);
        break;
    default: break;
    }
}

void MagicItemGenerator::Intel_RemoveSelected()
{
    QTreeWidgetItem* to = mIntelToList->selectedItems().value(0);
    if (to == nullptr || mIntelligentData == nullptr)
        return;
    // Both keys are read before the row is deleted; for a given category only one of them carries
    // the choice.
    const int id = DataOf(to);
    const QUuid guid = GuidOf(to);
    switch (Intel_Category()) {
    case kCategoryAbilities: mIntelligentData->RemoveAbility(id); break;
    case kCategoryPowers: mIntelligentData->RemovePower(id); break;
    case kCategoryPurpose:
        mIntelligentData->SetPurposeId(-1);
        for (int i = 0; i < mIntelFromList->topLevelItemCount(); ++i)
            SetState(mIntelFromList, mIntelFromList->topLevelItem(i), 0);
        break;
    case kCategoryPurposePowers: mIntelligentData->RemovePurposePower(id); break;
    case kCategoryLanguages:
        // Common stays: its row cannot be removed.
        if (DChosenLanguage* language = mIntelligentData->GetLanguagePointer(guid);
            language != nullptr && language->HasLanguageFlag(kLanguageAutomatic))
            return;
        mIntelligentData->RemoveLanguage(guid);
        Intel_UpdatePoints();
        break;
    case kCategoryCommunication: mIntelligentData->RemoveCommunication(id); break;
    // For an unknown category nothing is removed and the row stays.
    default: return;
    }
    // The row is deleted only after the mind changed. The matching offered row is then found by
    // GUID first, else by id, and made addable again.
    delete to;
    QTreeWidgetItem* from = !guid.isNull() ? Util::GetItemWithGuid(mIntelFromList, guid) : nullptr;
    if (from == nullptr && id >= 0)
        from = Util::GetItemWithData(mIntelFromList, id);
    if (from != nullptr)
        SetState(mIntelFromList, from, 0);
}

// Empties the current category only; the other categories keep their choices.
void MagicItemGenerator::Intel_ClearAll()
{
    if (mIntelligentData == nullptr)
        return;
    const int category = Intel_Category();
    switch (category) {
    case kCategoryAbilities: mIntelligentData->RemoveAllAbilities(); break;
    case kCategoryPowers: mIntelligentData->RemoveAllPowers(); break;
    case kCategoryPurpose: mIntelligentData->SetPurposeId(-1); break;
    case kCategoryPurposePowers: mIntelligentData->RemoveAllPurposePowers(); break;
    case kCategoryCommunication: mIntelligentData->RemoveAllCommunication(); break;
    case kCategoryLanguages: {
        // Keys are gathered first and removed after the walk, so the map is not changed while it
        // is iterated; the automatic language is kept.
        QList<QUuid> chosen;
        ForEachLanguage(mIntelligentData.get(), [&chosen](const QUuid& key, DChosenLanguage* language) {
            if (!language->HasLanguageFlag(kLanguageAutomatic))
                chosen.append(key);
        });
        for (const QUuid& key : chosen)
            mIntelligentData->RemoveLanguage(key);
        Intel_UpdatePoints();
        Intel_UpdateFromStates();
        // Languages rebuild both lists instead of clearing them, because Common's row must remain.
        Intel_FillToList();
        return;
    }
    default: return;
    }
    // For the other categories the chosen list empties and every offered row becomes addable
    // again.
    mIntelToList->clear();
    for (int i = 0; i < mIntelFromList->topLevelItemCount(); ++i)
        SetState(mIntelFromList, mIntelFromList->topLevelItem(i), 0);
}
