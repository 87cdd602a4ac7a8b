/*
 * Lets the user choose a god's favoured weapons. The left tree groups every weapon under Simple,
 * Martial and Exotic rows, and the right list holds the god's chosen weapons. SetupForGod reads
 * the god's War-domain rows into the right list, marks the matching left rows unusable and drops
 * chosen rows that have no match on the left. Add and Remove write or delete the Weapon Focus row,
 * plus the kind's proficiency row, in one ExecuteAll, and change the lists only on success. Each
 * row's data holds its kind (0, 1 or 2) and its GUID holds the weapon; a null GUID with kind 1
 * stands for any martial weapon.
 */
#include "Customize/FavoredWeaponSelect.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

using namespace DB_Records;

namespace {

// Every query and statement below reads or writes this one table of god, domain, feat and weapon
// rows.
QString Table() { return DDatabase::GetTableName(kTableInfoGodDomainFeat); }

// The proficiency a weapon of that kind needs besides Weapon Focus; null for a simple one.
QUuid ProficiencyFeat(int kind)
{
    // Uses the kind numbering of FillWeapons. Kind 0, or any other value, gives a null GUID, so
    // slot_add and slot_remove then handle only the Weapon Focus row.
    if (kind == 1)
        return kFeatMartialWeaponProf;
    if (kind == 2)
        return kFeatExoticWeaponProf;
    return QUuid();
}

// Searches depth first. A row with children is a kind header and is only descended into, never
// matched, so only leaves are returned. For example, the leaf "Any Martial Weapon" has a null GUID
// and data 1, so a search for (QUuid(), 1) finds it.
UIListViewGuidItem* FindIn(QTreeWidgetItem* parent, const QUuid& guid, int kind)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (child->childCount() > 0) {
            if (UIListViewGuidItem* found = FindIn(child, guid, kind))
                return found;
            continue;
        }
        // Leaves that are not UIListViewGuidItem are passed over rather than matched.
        auto* row = dynamic_cast<UIListViewGuidItem*>(child);
        if (row != nullptr && row->GetGuid() == guid && row->GetData() == kind)
            return row;
    }
    return nullptr;
}
} // namespace

FavoredWeaponSelect::FavoredWeaponSelect(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : FavoredWeaponSelectBase(parent, name, modal, flags)
{
    // The style is applied only when GetStyle returns one for 9.
    if (QStyle* skin = GetStyle(9))
        setStyle(skin);
    // A decorated root gives the kind rows their expand arrows.
    mFromList->setRootIsDecorated(true);
    // Left unsorted until the user clicks the header.
    mFromList->setSortingEnabled(false);
    // Because each row is inserted at index 0, the order is reversed on screen: top to bottom the
    // tree shows Martial, Exotic, Simple.
    const struct
    {
        const char* text;
        int kind;
    } kinds[] = {{"Simple", 0}, {"Exotic", 2}, {"Martial", 1}};
    for (const auto& entry : kinds) {
        // The row is made without a tree so that insertTopLevelItem alone decides its place.
        auto* row = new UIListViewGuidItem(static_cast<QTreeWidget*>(nullptr));
        row->setText(0, tr(entry.text));
        // Each kind row goes in first, as rows made on a list view do.
        mFromList->insertTopLevelItem(0, row);
        FillWeapons(row, entry.kind);
        row->setExpanded(true);
    }
    mFromList->header()->setSectionsClickable(true);
    // The first header click turns sorting on, and it stays on for the dialog's life.
    connect(mFromList->header(), &QHeaderView::sectionClicked, this, [this] { mFromList->setSortingEnabled(true); });
    connect(mOkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(mAddButton, &QPushButton::clicked, this, &FavoredWeaponSelect::slot_add);
    connect(mRemoveButton, &QPushButton::clicked, this, &FavoredWeaponSelect::slot_remove);
    // Both lists drive the buttons. itemSelectionChanged also catches a deselection that leaves
    // the current item unchanged.
    for (QTreeWidget* list : {mFromList, mToList}) {
        connect(list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { slot_selected(item); });
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { slot_selected(nullptr); });
    }
    // Double-clicks go through the same slots, so the button checks there still apply.
    connect(mFromList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { FromListDblClick(item); });
    connect(mToList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ToListDblClick(item); });
}

FavoredWeaponSelect::~FavoredWeaponSelect() = default;

void FavoredWeaponSelect::FillWeapons(QTreeWidgetItem* kindRow, int kind)
{
    // Each call restarts the walk over the whole weapons list, so the constructor scans every
    // weapon once per kind.
    DDatabase::InitializeListOfType(DDatabase::kListWeapons);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(DDatabase::kListWeapons, &object)) {
        auto* weapon = dynamic_cast<DWeaponInfo*>(object);
        // Skipped: objects that are not weapon info, weapons that act as another weapon, and
        // weapons with no item GUID.
        if (weapon == nullptr || !weapon->GetActsAsWeaponId().isNull() || weapon->GetItemGuid().isNull())
            continue;
        const QUuid guid = weapon->GetItemGuid();
        // The bastard sword is martial used two-handed, the waraxe under every kind.
        if (weapon->GetSkillType() != kind && !(kind == 1 && guid == kWeaponBastardSword) && guid != kWeaponDwarvenWaraxe)
            continue;
        // The leaf takes the kind row's kind, not the weapon's own skill type, so the waraxe
        // appears three times, with data 0, 1 and 2.
        auto* row = new UIListViewGuidItem(kindRow);
        row->setText(0, weapon->GetItemName());
        row->SetGuid(guid);
        row->SetData(kind);
    }
    if (kind == 1) {
        // This row has a null GUID and data 1, matching the "Any" row that SetupForGod makes for a
        // null WeaponId.
        auto* any = new UIListViewGuidItem(kindRow);
        any->setText(0, tr("Any Martial Weapon"));
        any->SetData(1);
    }
    // Sorts by name, so "Any Martial Weapon" sits among the weapons alphabetically.
    kindRow->sortChildren(0, Qt::AscendingOrder);
}

UIListViewGuidItem* FavoredWeaponSelect::FindWeaponItem(QTreeWidget* list, const QUuid& guid, int kind)
{
    // Starts from the invisible root so that top-level rows are searched as its children. A null
    // list gives null.
    return list != nullptr ? FindIn(list->invisibleRootItem(), guid, kind) : nullptr;
}

void FavoredWeaponSelect::SetupForGod(const QUuid& god, const FCString& name)
{
    // Every later insert and delete is keyed on this GUID.
    mGodGuid = god;
    const QString table = Table();
    // Weapon Focus rows name the weapons; the proficiency rows tell their kind.
    const bool read = Query({QStringLiteral("SELECT * FROM %1 WHERE (GodId=?) AND ([DomainId]=?) AND ([FeatId]=?)").arg(table),
                             {mGodGuid, kDomainWar, kFeatWeaponFocus}},
                            [this](odbc::ResultSet* rows) {
                                const int weaponColumn = rows->findColumn(QStringLiteral("WeaponId"));
                                while (rows->next()) {
                                    const QUuid weaponGuid = rows->getGUID(weaponColumn);
                                    // A null WeaponId becomes a single "Any" row of kind 1,
                                    // however many such rows are read.
                                    if (weaponGuid.isNull()) {
                                        if (FindWeaponItem(mToList, QUuid(), 1) == nullptr) {
                                            auto* any = new UIListViewGuidItem(mToList);
                                            any->setText(0, tr("Any"));
                                            any->SetData(1);
                                        }
                                        continue;
                                    }
                                    DWeaponInfo* weapon = DDatabase::GetWeaponInfo(weaponGuid);
                                    // The duplicate check looks for kind 0, because every row is
                                    // still 0 at this stage.
                                    if (weapon == nullptr || FindWeaponItem(mToList, weaponGuid, 0) != nullptr)
                                        continue;
                                    auto* row = new UIListViewGuidItem(mToList);
                                    row->setText(0, weapon->GetItemName());
                                    row->SetGuid(weaponGuid);
                                    row->SetData(0);
                                }
                            });
    // The proficiency pass runs only when the first read succeeded.
    if (read)
        Query({QStringLiteral("SELECT * FROM %1 WHERE (GodId=?) AND ([DomainId]=?)").arg(table), {mGodGuid, kDomainWar}},
              [this](odbc::ResultSet* rows) {
                  const int featColumn = rows->findColumn(QStringLiteral("FeatId"));
                  const int weaponColumn = rows->findColumn(QStringLiteral("WeaponId"));
                  while (rows->next()) {
                      const QUuid feat = rows->getGUID(featColumn);
                      // Any other feat, Weapon Focus included, maps to -1 and is ignored.
                      const int kind = feat == kFeatExoticWeaponProf ? 2 : feat == kFeatMartialWeaponProf ? 1 : -1;
                      if (kind < 0)
                          continue;
                      // Only kind 0 rows are looked up, so once a row has been raised it is not
                      // found again. The first proficiency row read for a weapon decides its kind.
                      if (UIListViewGuidItem* row = FindWeaponItem(mToList, rows->getGUID(weaponColumn), 0))
                          row->SetData(kind);
                  }
              });
    // A chosen weapon shows only where the left side lists it under its kind.
    for (int i = mToList->topLevelItemCount() - 1; i >= 0; --i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mToList->topLevelItem(i));
        if (row == nullptr)
            continue;
        if (UIListViewGuidItem* available = FindWeaponItem(mFromList, row->GetGuid(), row->GetData()))
            available->SetItemState(UIItemBase::StateUnusable);
        else
            delete row;
    }
    // Appends the name to the base title, which ends in "for ".
    setWindowTitle(windowTitle() + name);
}

// The argument is ignored. Both buttons follow the current selections, and Add is enabled only for
// a leaf that is not already chosen.
void FavoredWeaponSelect::slot_selected(QTreeWidgetItem*)
{
    const QList<QTreeWidgetItem*> from = mFromList->selectedItems();
    auto* available = from.isEmpty() ? nullptr : dynamic_cast<UIListViewGuidItem*>(from.first());
    mAddButton->setEnabled(available != nullptr && available->childCount() == 0 &&
                           available->GetItemState() != UIItemBase::StateUnusable);
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
}

void FavoredWeaponSelect::slot_add()
{
    // A double-click reaches here without the button, so the button's state is checked again.
    if (!mAddButton->isEnabled())
        return;
    const QList<QTreeWidgetItem*> selected = mFromList->selectedItems();
    auto* available = selected.isEmpty() ? nullptr : dynamic_cast<UIListViewGuidItem*>(selected.first());
    // Kind headers have children and cannot be added.
    if (available == nullptr || available->childCount() > 0)
        return;
    const QUuid weapon = available->GetGuid();
    const int kind = available->GetData();
    const QString insert = QStringLiteral("INSERT INTO %1 ([GodId],[DomainId],[FeatId],[WeaponId]) VALUES(?,?,?,?)").arg(Table());
    QList<Sql> statements{{insert, {mGodGuid, kDomainWar, kFeatWeaponFocus, weapon}}};
    // For kind 1 this gives two statements, Weapon Focus and Martial proficiency. For kind 0 only
    // Weapon Focus is written.
    if (!ProficiencyFeat(kind).isNull())
        statements.append({insert, {mGodGuid, kDomainWar, ProficiencyFeat(kind), weapon}});
    // The lists change only once the rows are in.
    if (ExecuteAll(statements)) {
        auto* row = new UIListViewGuidItem(mToList);
        row->setText(0, available->text(0));
        row->SetGuid(weapon);
        row->SetData(kind);
        // Marked unusable so that Add stays disabled for this row, and then deselected and
        // repainted so the new state shows.
        available->SetItemState(UIItemBase::StateUnusable);
        available->setSelected(false);
        RepaintRow(available);
    }
    // The buttons are refreshed whether or not the write succeeded.
    slot_selected(nullptr);
}

void FavoredWeaponSelect::slot_remove()
{
    if (!mRemoveButton->isEnabled())
        return;
    const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
    auto* chosen = selected.isEmpty() ? nullptr : dynamic_cast<UIListViewGuidItem*>(selected.first());
    if (chosen == nullptr)
        return;
    const QUuid weapon = chosen->GetGuid();
    const int kind = chosen->GetData();
    const QString remove =
        QStringLiteral("DELETE FROM %1 WHERE ([GodId]=?) AND ([DomainId]=?) AND ([WeaponId]=?) AND ([FeatId]=?)").arg(Table());
    // The delete is keyed on both weapon and feat, so it removes exactly the rows that slot_add
    // wrote for this kind.
    QList<Sql> statements{{remove, {mGodGuid, kDomainWar, weapon, kFeatWeaponFocus}}};
    if (!ProficiencyFeat(kind).isNull())
        statements.append({remove, {mGodGuid, kDomainWar, weapon, ProficiencyFeat(kind)}});
    // The lists change only once the rows are gone.
    if (ExecuteAll(statements)) {
        // The left row is found by GUID and kind. Setting state 0 makes it addable again.
        if (UIListViewGuidItem* available = FindWeaponItem(mFromList, weapon, kind)) {
            available->SetItemState(0);
            RepaintRow(available);
        }
        // Deleting the item removes it from mToList.
        delete chosen;
    }
    slot_selected(nullptr);
}

// The item is ignored; the current selection decides what moves.
void FavoredWeaponSelect::FromListDblClick(QTreeWidgetItem*) { slot_add(); }

void FavoredWeaponSelect::ToListDblClick(QTreeWidgetItem*) { slot_remove(); }
