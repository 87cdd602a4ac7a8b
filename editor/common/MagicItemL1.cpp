/*
 * Edits a custom or specific magic weapon, armor, shield or material goods item through a base
 * item list, a base material combo, an enhancement spin box and offered and chosen special ability
 * lists, and writes each choice into a DCustomMagicItemInfo on the generator's item. SetGenerator
 * adopts or creates that record, then runs SetupBonus and SetupBaseMaterials, which fill the lists
 * in that order. Every change of bonus, ability or material recomputes the bonus limits, the
 * unusable rows, the buttons and the price. The price is set on the item before the generator's
 * list is refreshed, and a global hook can replace the built-in foe picker.
 */
#include "editor/common/MagicItemL1.h"
#include "editor/common/FormParts.h"

#include "editor/common/ContentColumns.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/common/DItemGeneratorValues.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/MagicItemGenerator.h"
#include "editor/common/Picker.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/odbc/Odbc.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DExoticMaterialInfo.h"
#include "core/records/DGoodsInfo.h"
#include "core/records/DItem.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace {

// Kinds of base item.
constexpr int kKindWeapon = 0;
constexpr int kKindArmor = 1;
constexpr int kKindShield = 2;
constexpr int kKindGoods = 3;
// The ability that names a designated foe, and the one that makes a melee weapon throwable.
constexpr int kAbilityBane = 1;
constexpr int kMagicItemL1AbilityThrowing = 23;
// The highest enhancement the published limit allows, and the cap of enhancement and
// abilities together under it.
constexpr int kEnforcedMaxBonus = 5;
constexpr int kEnforcedBonusCap = 10;

// Set while the material choice runs: the base item list it refills calls it again.
bool gInMaterialSelection = false;

// Set by SetFoePicker and shared by every instance of the page; null means RunFoePicker shows the
// built-in Picker dialog.
MagicItemL1::FoePicker gFoePicker = nullptr;

// Runs one query and hands its result set to read. With no connection it does nothing, and a
// thrown std::exception is reported instead of propagated, so a list being filled keeps the rows
// read so far.
template <class ReadRow> void MagicItemL1RunQuery(const QString& sql, ReadRow&& read)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        read(rows);
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

// Gives the bonus column text: empty for 0, a gold price for values at or above kFlatPriceFrom,
// otherwise a plus sign, so 2 shows as "+2".
QString BonusText(int bonus)
{
    if (bonus == 0)
        return QString();
    if (bonus >= DMagicSpecialAbility::kFlatPriceFrom)
        return QString::number(bonus) + QStringLiteral(" gp");
    return QStringLiteral("+") + QString::number(bonus);
}

// Maps the specific and custom types of weapons, armor and shields to one kind each, and custom
// material to goods; any other type gives -1.
int KindOfMagicType(int magicType)
{
    switch (magicType) {
    case kMagicWeapon:
    case kMagicCustomWeapon: return kKindWeapon;
    case kMagicArmor:
    case kMagicCustomArmor: return kKindArmor;
    case kMagicShield:
    case kMagicCustomShield: return kKindShield;
    case kMagicCustomMaterial: return kKindGoods;
    default: return -1;
    }
}

// Relies on the specific weapon, armor and shield types being the consecutive values from
// kMagicWeapon to kMagicShield.
bool IsSpecificType(int magicType) { return magicType >= kMagicWeapon && magicType <= kMagicShield; }

// The material property type of "[info Exotic Material Properties]" by magic type; -1 for none.
int MaterialPropertyType(int magicType)
{
    switch (magicType) {
    case kMagicCustomWeapon: return 2;
    case kMagicCustomArmor: return 0;
    case kMagicCustomShield: return 1;
    case kMagicCustomMaterial: return 3;
    default: return -1;
    }
}

int BaseItemTable(int kind)
{
    switch (kind) {
    case kKindWeapon: return kTableInfoWeapons;
    case kKindArmor: return kTableInfoArmor;
    case kKindShield: return kTableInfoShield;
    case kKindGoods: return kTableInfoGoods;
    default: return -1;
    }
}

// Repaints the row only when SetItemState returns true.
void MagicItemL1SetState(QTreeWidget* view, UIListViewItem* row, int state)
{
    if (row->SetItemState(state))
        view->viewport()->update(view->visualItemRect(row));
}

} // namespace

MagicItemL1::MagicItemL1(QWidget* parent, const char* name, Qt::WindowFlags flags, int style)
    : MagicItemL1Base(parent, name, flags), mStyle(style)
{
    mFromList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    mToList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // Whole names (a plain, an improved and a greater resistance told apart by them), the
    // bonuses and prices as wide as their texts, each list as wide as its columns.
    for (QTreeWidget* list : {mItemList, mFromList, mToList})
        ContentColumns::NamesFirstWhole(list);
    mItemList->setSortingEnabled(true);
    mItemList->sortByColumn(0, Qt::AscendingOrder);
    connect(mMasterwork, &QCheckBox::toggled, this, &MagicItemL1::masterworkToggle);
    // A click on the current row selects it without making it current.
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, &MagicItemL1::UpdateButtons);
    // Connected to activated, so only user choices reach BaseMaterialItemSelected; code that
    // changes the combo calls it directly.
    connect(mBaseMaterial, qOverload<int>(&QComboBox::activated), this, &MagicItemL1::BaseMaterialItemSelected);
    {
        const QSignalBlocker blocker(mBaseMaterial);
        Util::FillComboWithGuidTable(mBaseMaterial, kTableInfoExoticMaterial, true, FCString(QStringLiteral("Guid")),
                                     FCString(QStringLiteral("Name")));
        // The "Normal" row is inserted at index 0 with no GUID set; later lookups find it by the
        // null QUuid.
        auto* normal = new UIListBoxGuidItem(tr("Normal"));
        Util::ListBox(mBaseMaterial)->insertItem(0, normal);
        mBaseMaterial->setCurrentIndex(0);
    }
    // Stays hidden until UpdatePickTarget finds a slaying arrow base item.
    mPickTargetButton->hide();
}

MagicItemL1::~MagicItemL1() = default;

void MagicItemL1::SetFoePicker(FoePicker picker) { gFoePicker = picker; }

// Returns a target the caller holds: the hook's result, or a clone of the Picker's target, because
// the local Picker is destroyed on return. Returns null when the dialog is cancelled or nothing
// was picked.
DTargetData* MagicItemL1::RunFoePicker(QWidget* parent, int style, DPickTargetValues& values)
{
    if (gFoePicker != nullptr)
        return gFoePicker(parent, style, values);
    Picker picker(parent, "Picker", true, DialogFlags::kCloseButtonOnly, style);
    picker.SetupForPickType(values);
    if (picker.exec() != QDialog::Accepted || picker.GetTargetData() == nullptr)
        return nullptr;
    return static_cast<DTargetData*>(picker.GetTargetData()->Clone());
}

// ---- Set-up ----

void MagicItemL1::SetGenerator(MagicItemGenerator* generator)
{
    MagicItemLayout::SetGenerator(generator);
    DItemGeneratorValues* values = generator != nullptr ? generator->GetValues() : nullptr;
    if (values == nullptr || values->mItem == nullptr)
        return;
    DItem* item = values->mItem;
    const int magicType = values->mMagicId;
    const bool specific = IsSpecificType(magicType);
    QUuid keptMaterial;
    // An existing record is used only if it is a DCustomMagicItemInfo. Its material GUID is saved
    // before any list is filled, so the combo can start on it.
    if (item->GetItemInfo() != nullptr) {
        mInfo = dynamic_cast<DCustomMagicItemInfo*>(item->GetItemInfo());
        if (mInfo == nullptr) {
            // A record of a kind this page does not build.
            setEnabled(false);
            return;
        }
        keptMaterial = mInfo->GetBaseMaterialGuid();
        if (mInfo->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific)) {
            TextLabel3->hide();
            mBaseMaterial->hide();
            mMasterwork->hide();
        }
    } else {
        // A new item gets a fresh record of the chosen magic type. Specific types get the specific
        // flag and lose the material and masterwork controls, material goods lose only masterwork,
        // and the other custom types start as masterwork on both the record and the item.
        FCRef<DCustomMagicItemInfo> record(new DCustomMagicItemInfo);
        record->SetMagicType(DMagicType(magicType));
        item->SetItemInfo(record.get());
        mInfo = record.get();
        if (specific) {
            mInfo->AddItemFlag(DCustomMagicItemInfo::kFlagSpecific);
            TextLabel3->hide();
            mBaseMaterial->hide();
            mMasterwork->hide();
        } else if (magicType == kMagicCustomMaterial) {
            mMasterwork->hide();
        } else {
            mInfo->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
            item->AddItemFlag(DItem::kFlagMasterwork);
        }
        // A new magic item starts at a +1 enhancement.
        if (values->mIsMagic)
            mInfo->SetEnhanceBonus(0, 1);
    }
    // A magic item is always masterwork, so the box is ticked silently and hidden; the override
    // box is shown only for magic items.
    if (values->mIsMagic) {
        mMasterwork->hide();
        {
            const QSignalBlocker blocker(mMasterwork);
            mMasterwork->setChecked(true);
        }
        mCheckOverride->show();
    } else {
        // Not magic: neither bonus nor abilities, for a new item and an edited one alike.
        for (QWidget* widget :
             {static_cast<QWidget*>(TextLabel1), static_cast<QWidget*>(mBonus), static_cast<QWidget*>(mEffectiveBonusLabel),
              static_cast<QWidget*>(mEffectiveBonus), static_cast<QWidget*>(mFromList), static_cast<QWidget*>(mToList),
              static_cast<QWidget*>(mActionButtonGroupBox), static_cast<QWidget*>(mCheckOverride)})
            widget->hide();
    }
    // An edited item starts on its own material, so choosing the base item keeps it.
    if (!keptMaterial.isNull()) {
        const QSignalBlocker blocker(mBaseMaterial);
        Util::SetCurrentItemWithGuid(mBaseMaterial, keptMaterial);
    }

    // Weapons, armor and shields take their maximum enhancement from the handbook, and goods get
    // 0. Unknown kinds skip SetupBonus, so it fills no list for them.
    const int kind = KindOfMagicType(magicType);
    if (kind >= kKindWeapon && kind <= kKindShield) {
        mMaxAllowedBonus = DHandBook::GetMaxAllowedEnhancementBonus(kind);
        SetupBonus(kind, mInfo->HasItemFlag(DCustomMagicItemInfo::kFlagSpecific));
    } else if (kind == kKindGoods) {
        mMaxAllowedBonus = 0;
        SetupBonus(kKindGoods, false);
    } else {
        mMaxAllowedBonus = 0;
    }
    // Materials are filtered after SetupBonus; EnforceToggled then applies the limits, states,
    // buttons and price to the finished page.
    SetupBaseMaterials();
    EnforceToggled();
}

// The kind and the specific flag are stored before anything below reads them.
void MagicItemL1::SetupBonus(int kind, bool specific)
{
    mKind = kind;
    mSpecific = specific;
    int remembered = 0;
    // A specific item has a fixed bonus per base item, shown in a second Bonus column and not
    // editable. A custom item remembers the record's enhancement before the base item choice
    // overwrites it.
    if (specific) {
        mBonus->setEnabled(false);
        mItemList->setColumnCount(2);
        mItemList->setHeaderLabels({tr("Name"), tr("Bonus")});
        mItemList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    } else {
        remembered = mInfo->GetEnhanceBonus(0);
    }
    BaseMaterialItemSelected(0);
    // An edited item already has its base item, so the material did not fill the list.
    if (mItemList->topLevelItemCount() == 0)
        FillItemList();
    FillAbilityList();
    FillChosenAbilities();
    if (!specific && mBonus->isVisibleTo(this)) {
        // Choosing the base item set the bonus to the row's; an edited item keeps its own.
        mInfo->SetEnhanceBonus(0, remembered);
        // The limits are set before the value is restored, so the spin box range admits the
        // remembered bonus.
        UpdateBonusLimits();
        {
            const QSignalBlocker blocker(mBonus);
            mBonus->setValue(remembered);
        }
        BonusChanged(mBonus->value());
    }
    UpdatePickTarget();
}

void MagicItemL1::SetupBaseMaterials()
{
    // Keeps only the materials that have a property row of this magic type's property type, and
    // skips the Normal row. Rows are walked from the end, so a removal does not shift the rows
    // still to visit.
    const int propertyType = MaterialPropertyType(mGenerator->GetValues()->mMagicId);
    if (propertyType >= 0) {
        const QString table = DDatabase::GetTableName(kTableInfoExoticMaterialProperties);
        const QString filter = DDatabase::MakeSourceFilter(kTableInfoExoticMaterialProperties, false, FCString());
        QListWidget* list = Util::ListBox(mBaseMaterial);
        const QSignalBlocker blocker(mBaseMaterial);
        for (int i = list->count() - 1; i >= 0; --i) {
            const QUuid guid = Util::GetRowGuid(list->item(i));
            if (guid.isNull())
                continue;
            DExoticMaterialInfo material;
            const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2) AND (Type=%3)%4")
                                    .arg(table, toODBCString(guid))
                                    .arg(propertyType)
                                    .arg(filter);
            if (!DDatabase::GetInfo(sql, &material))
                delete list->takeItem(i);
        }
    }
    const bool magic = mGenerator->GetValues()->mIsMagic;
    // Gives the index of the Normal row, or -1 if it is missing.
    int index = Util::GetIndexOfItemWithGuid(mBaseMaterial, QUuid());
    // An edited item keeps its material.
    const int kept = mInfo != nullptr && !mInfo->GetBaseMaterialGuid().isNull()
                         ? Util::GetIndexOfItemWithGuid(mBaseMaterial, mInfo->GetBaseMaterialGuid())
                         : -1;
    // With no Normal row, the page starts on the first material. A magic item keeps Normal and
    // ticks masterwork. A non-magic item drops Normal, so the first special material becomes
    // current.
    if (index < 0) {
        index = 0;
    } else if (magic) {
        const QSignalBlocker blocker(mMasterwork);
        mMasterwork->setChecked(true);
    } else {
        {
            const QSignalBlocker blocker(mMasterwork);
            mMasterwork->setChecked(false);
        }
        // Not magic: the item is always of a special material.
        const QSignalBlocker blocker(mBaseMaterial);
        delete Util::ListBox(mBaseMaterial)->takeItem(index);
        index = 0;
    }
    // The kept material is looked up again because the removal above may have shifted it; for
    // example, a kept index of 3 becomes 2 once Normal at 0 is gone.
    if (kept >= 0)
        index = Util::GetIndexOfItemWithGuid(mBaseMaterial, mInfo->GetBaseMaterialGuid());
    {
        const QSignalBlocker blocker(mBaseMaterial);
        mBaseMaterial->setCurrentIndex(index);
    }
    // Called directly because the combo's signals are blocked, and only activated is connected
    // anyway.
    BaseMaterialItemSelected(index);
}

// ---- Base items ----

void MagicItemL1::FillItemList()
{
    // Needs a record and a known kind.
    if (mInfo == nullptr || mKind < 0)
        return;
    const int magicType = mGenerator->GetValues()->mMagicId;
    QString extraTable;
    QString extraCondition;
    // For custom types with a special material, the query joins the exotic objects table, so only
    // base items of that material are listed.
    if (!IsSpecificType(magicType)) {
        const QUuid material = Util::GetCurrentItemGuid(mBaseMaterial);
        if (!material.isNull()) {
            extraTable = QStringLiteral(",") + DDatabase::GetTableName(kTableInfoExoticObjects);
            extraCondition = QStringLiteral(" AND (Guid=ItemGuid) AND (ExoticGuid=%1)").arg(toODBCString(material));
        }
    }
    mItemList->clear();
    const int table = BaseItemTable(mKind);
    const QString name = DDatabase::GetTableName(table);
    const QString filter = DDatabase::MakeSourceFilter(table, false, FCString());
    QString sql;
    switch (mKind) {
    case kKindWeapon:
        // Weapons are limited to the generator's range id and to rows that can be magic. IsMagic
        // follows the specific flag, so specific items list the ready-made magic rows and custom
        // items the plain ones.
        sql =
            QStringLiteral("SELECT Guid, Name, MagicBonus FROM %1%2 WHERE (RangeId = %3) AND (IsMagic=%4) AND (CanBeMagic=1)%5%6")
                .arg(name, extraTable)
                .arg(mGenerator->GetValues()->mRangeId)
                .arg(mSpecific ? 1 : 0)
                .arg(extraCondition, filter);
        break;
    case kKindArmor:
    case kKindShield:
        sql = QStringLiteral("SELECT Guid, Name, MagicBonus FROM %1%2 WHERE (IsMagic=%3)%4%5")
                  .arg(name, extraTable)
                  .arg(mSpecific ? 1 : 0)
                  .arg(extraCondition, filter);
        break;
    default:
        // For goods, any row with a non-empty name is listed.
        sql = QStringLiteral("SELECT Guid, Name FROM %1%2 WHERE (Name<>'')%3%4").arg(name, extraTable, extraCondition, filter);
        break;
    }
    {
        // Signals are blocked during the fill and the selection, so ItemSelected runs once,
        // explicitly, at the end.
        const QSignalBlocker blocker(mItemList);
        MagicItemL1RunQuery(sql, [&](odbc::ResultSet* rows) {
            const int bonusColumn = mKind == kKindGoods ? -1 : rows->findColumn(QStringLiteral("MagicBonus"));
            while (rows->next()) {
                const QUuid guid = rows->getGUID(QStringLiteral("Guid"));
                if (guid.isNull())
                    continue;
                auto* row = new BonusItem(mItemList);
                row->setText(0, DRecordRow::ShownString(rows, QStringLiteral("Name")));
                row->SetGuid(guid);
                // Custom weapon, armor and shield rows start at bonus 1 and goods at 0. Specific
                // rows take the MagicBonus column and show it with its sign, so 2 shows as "+2"
                // and -1 as "-1".
                int bonus = mKind == kKindGoods ? 0 : 1;
                if (mSpecific && bonusColumn >= 0) {
                    bonus = rows->getInt(bonusColumn);
                    row->setText(1, bonus >= 0 ? QStringLiteral("+") + QString::number(bonus) : QString::number(bonus));
                    row->setTextAlignment(1, Qt::AlignCenter);
                }
                row->SetBonus(bonus);
            }
        });
    }
    QTreeWidgetItem* current = nullptr;
    {
        const QSignalBlocker blocker(mItemList);
        // The record's current base item is reselected if it is listed, else the first row; with
        // an empty list ItemSelected receives null and returns.
        DItemInfo* base = mInfo->GetItemInfo();
        if (base != nullptr)
            current = Util::GetItemWithGuid(mItemList, base->GetItemGuid());
        if (current == nullptr)
            current = mItemList->topLevelItem(0);
        if (current != nullptr) {
            mItemList->setCurrentItem(current);
            current->setSelected(true);
            mItemList->scrollToItem(current);
        }
    }
    ItemSelected(current);
}

// Loads the chosen base item's rules record into the record and pins the enhancement to the row's
// bonus; UpdateBonusLimits, reached through BonusChanged, later widens the range for custom items.
void MagicItemL1::ItemSelected(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<BonusItem*>(item);
    if (row == nullptr || mInfo == nullptr)
        return;
    DItemInfo* base = nullptr;
    switch (mKind) {
    case kKindWeapon: base = DDatabase::GetWeaponInfo(row->GetGuid()); break;
    case kKindArmor: base = DDatabase::GetArmorInfo(row->GetGuid()); break;
    case kKindShield: base = DDatabase::GetShieldInfo(row->GetGuid()); break;
    case kKindGoods: base = DDatabase::GetGoodsInfo(row->GetGuid()); break;
    default: break;
    }
    if (base == nullptr) {
        qDebug("Missing item: %s", qPrintable(toODBCString(row->GetGuid())));
        return;
    }
    // The rules record stays shared while it is unchanged; an edited item's changed copy of
    // the same record is kept.
    DItemInfo* held = mInfo->GetItemInfo();
    if (held == nullptr || held->GetItemGuid() != base->GetItemGuid())
        mInfo->SetItemInfo(base);
    mInfo->SetEnhanceBonus(0, row->GetBonus());
    if (mBonus->isVisibleTo(this)) {
        const QSignalBlocker blocker(mBonus);
        // Sets minimum and maximum to the row's bonus for now.
        mBonus->setRange(row->GetBonus(), row->GetBonus());
        mBonus->setValue(row->GetBonus());
    }
    // For custom types this re-runs the material choice; when this call came from that choice, the
    // guard there returns at once.
    if (!IsSpecificType(mGenerator->GetValues()->mMagicId))
        BaseMaterialItemSelected(mBaseMaterial->currentIndex());
    BonusChanged(mBonus->value());
    UpdatePickTarget();
}

// ---- Material and masterwork ----

void MagicItemL1::BaseMaterialItemSelected(int)
{
    // The guard stops recursion, since FillItemList calls ItemSelected, which calls back here. The
    // Reset destructor clears the guard on every return path.
    if (gInMaterialSelection || mInfo == nullptr)
        return;
    gInMaterialSelection = true;
    struct Reset
    {
        ~Reset() { gInMaterialSelection = false; }
    } reset;
    // A specific type, or a custom record without a base item yet, only fills the item list. The
    // nested call from ItemSelected returns at the guard, so the material is applied on a later
    // call once a base item exists.
    if (IsSpecificType(mGenerator->GetValues()->mMagicId) || mInfo->GetItemInfo() == nullptr) {
        FillItemList();
        return;
    }
    const QUuid chosen = Util::GetCurrentItemGuid(mBaseMaterial);
    const QUuid old = mInfo->GetBaseMaterialGuid();
    mInfo->SetBaseMaterial(chosen);
    // The list is refilled only when the material changed, because base items are filtered by
    // material.
    if (chosen != old) {
        FillItemList();
        // The material's row depends on the base item (its weight or damage), which may have changed.
        mInfo->SetBaseMaterial(chosen);
    }
    // A magic item is masterwork whatever its material.
    if (mGenerator->GetValues()->mIsMagic) {
        masterworkToggle(true);
        return;
    }
    {
        const QSignalBlocker blocker(mMasterwork);
        const DExoticMaterialInfo* material = mInfo->GetBaseMaterialInfo();
        // A material that is itself masterwork, or no material info at all, forces and locks the
        // tick; otherwise the user may choose, starting unticked.
        if (material == nullptr || material->GetMasterwork()) {
            mMasterwork->setEnabled(false);
            mMasterwork->setChecked(true);
        } else {
            mMasterwork->setEnabled(true);
            mMasterwork->setChecked(false);
        }
    }
    masterworkToggle(mMasterwork->isChecked());
}

// Keeps the masterwork flag of the record and of the item in step, then reprices.
void MagicItemL1::masterworkToggle(bool on)
{
    if (mInfo == nullptr)
        return;
    DItem* item = mGenerator->GetValues()->mItem;
    if (on) {
        mInfo->AddItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
        item->AddItemFlag(DItem::kFlagMasterwork);
    } else {
        mInfo->RemoveItemFlag(DCustomMagicItemInfo::kFlagMasterwork);
        item->RemoveItemFlag(DItem::kFlagMasterwork);
    }
    UpdateCost();
}

// ---- Bonus ----

void MagicItemL1::BonusChanged(int value)
{
    // The enhancement is written first, because the limits, row states, buttons and price computed
    // after it all read it.
    if (mInfo == nullptr)
        return;
    mInfo->SetEnhanceBonus(0, value);
    // Shows a "+" for 0 and up; a negative value carries its own minus.
    mBonus->setPrefix(value >= 0 ? QStringLiteral("+") : QString());
    UpdatePageState();
    UpdateAbilityStates();
    UpdateButtons();
    UpdateCost();
}

// Sets mMinBonus, mMaxBonus and mBonusCap, and returns whether the enhancement is positive.
bool MagicItemL1::UpdateBonusLimits()
{
    bool positive = true;
    int limit = 0;
    for (;;) {
        // With mCheckOverride ticked, the enhancement is held to the lower of the handbook maximum
        // and 5, with a cap of 10 for enhancement and abilities together. Unticked, both bounds
        // are the handbook maximum. The minimum is the negative of the limit.
        if (mCheckOverride->isChecked()) {
            limit = std::min(mMaxAllowedBonus, kEnforcedMaxBonus);
            mBonusCap = kEnforcedBonusCap;
        } else {
            limit = mMaxAllowedBonus;
            mBonusCap = limit;
        }
        mMinBonus = -limit;
        positive = true;
        if (mInfo != nullptr) {
            int total = mInfo->GetTotalBonus();
            if (mInfo->GetSpecialBonus() >= DMagicSpecialAbility::kFlatPriceFrom)
                total = 0;
            const int enhancement = mInfo->GetEnhanceBonus(0);
            // Example with override ticked, a maximum of 5, an enhancement of 2 and a total bonus
            // of 5: the limit is min(5, 2 + 10 - 5) = 5. Unticked, it is min(5, 2 + 5 - 5) = 2. A
            // flat-priced special bonus counts the total as 0.
            limit = std::min(limit, enhancement + mBonusCap - total);
            positive = enhancement > 0;
        }
        // No special ability without a positive enhancement.
        if (!positive && mToList->topLevelItemCount() > 0) {
            ClearAbilities();
            // After the clear the loop runs again, so the limits are computed with no abilities;
            // the list is then empty, so the second pass breaks.
            continue;
        }
        break;
    }
    // The maximum never falls below the minimum, so the spin box range stays valid.
    mMaxBonus = std::max(limit, mMinBonus);
    if (mBonus->isVisibleTo(this) && mBonus->isEnabled()) {
        const QSignalBlocker blocker(mBonus);
        mBonus->setRange(mMinBonus, mMaxBonus);
        // A bonus the new range cut is the record's too.
        if (mInfo != nullptr && mBonus->value() != mInfo->GetEnhanceBonus(0) &&
            (mInfo->GetEnhanceBonus(0) < mMinBonus || mInfo->GetEnhanceBonus(0) > mMaxBonus)) {
            mInfo->SetEnhanceBonus(0, mBonus->value());
            mBonus->setPrefix(mBonus->value() >= 0 ? QStringLiteral("+") : QString());
        }
    }
    return positive;
}

// The ability lists and buttons are disabled while the enhancement is not positive.
void MagicItemL1::UpdatePageState()
{
    const bool positive = UpdateBonusLimits();
    UpdateEffectiveBonus();
    mFromList->setEnabled(positive);
    mToList->setEnabled(positive);
    mActionButtonGroupBox->setEnabled(positive);
    UpdateItemRowStates();
}

void MagicItemL1::UpdateEffectiveBonus()
{
    const int total = mInfo != nullptr ? mInfo->GetTotalBonus() : 0;
    // %+d gives "+3" or "-1"; a total of 0 shows nothing.
    mEffectiveBonus->setText(total != 0 ? QString::asprintf("%+d", total) : QString());
}

void MagicItemL1::UpdateItemRowStates()
{
    if (mInfo == nullptr)
        return;
    const int special = mInfo->GetSpecialBonus();
    for (int i = 0; i < mItemList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<BonusItem*>(mItemList->topLevelItem(i));
        if (row == nullptr)
            continue;
        // A base item row is unusable when its bonus plus the special bonus exceeds the cap, or
        // when its bonus is below 1 while abilities are chosen. For example, with a cap of 5 and a
        // special bonus of 2, a +4 row (6) is unusable.
        const bool unusable = row->GetBonus() + special > mBonusCap || (row->GetBonus() < 1 && special > 0);
        MagicItemL1SetState(mItemList, row, unusable ? UIItemBase::StateUnusable : 0);
    }
}

// Runs the same refresh chain as PerformAction, without an action.
void MagicItemL1::EnforceToggled()
{
    UpdatePageState();
    UpdateAbilityStates();
    UpdateButtons();
    UpdateCost();
}

// ---- Special abilities ----

void MagicItemL1::FillAbilityList()
{
    // Weapons take every row with positive Flags, armor takes Flags 1 or 3, and shields and goods
    // take Flags 2 or 3.
    QString sql;
    int table = -1;
    switch (mKind) {
    case kKindWeapon:
        table = kTableTable815And816SpecialAbilities;
        sql = QStringLiteral("SELECT * FROM %1 WHERE (Flags>0)%2");
        break;
    case kKindArmor:
        table = kTableTable86And87SpecialAbilities;
        sql = QStringLiteral("SELECT * FROM %1 WHERE ((Flags=1) OR (Flags=3))%2");
        break;
    case kKindShield:
    case kKindGoods:
        table = kTableTable86And87SpecialAbilities;
        sql = QStringLiteral("SELECT * FROM %1 WHERE ((Flags=2) OR (Flags=3))%2");
        break;
    default: return;
    }
    sql = sql.arg(DDatabase::GetTableName(table), DDatabase::MakeSourceFilter(table, false, FCString()));
    // Each offered row keeps its type as data, so a chosen row can find its offered row by id.
    // Weapon rows also keep the weapon type, flags and opposite category used by
    // UpdateAbilityStates.
    MagicItemL1RunQuery(sql, [&](odbc::ResultSet* rows) {
        const bool weapon = mKind == kKindWeapon;
        while (rows->next()) {
            auto* row = new MagicSpecialAbilityItem(mFromList);
            const int type = rows->getInt(QStringLiteral("Id"));
            const int bonus = rows->getInt(QStringLiteral("Bonus"));
            row->SetAbilityType(type);
            row->SetData(type);
            row->SetAbilityBonus(bonus);
            if (weapon) {
                row->SetAbilityWeaponType(rows->getInt(QStringLiteral("WeaponType")));
                row->SetAbilityFlags(rows->getInt(QStringLiteral("Flags")));
                row->SetAbilityOppostiteCategory(rows->getInt(QStringLiteral("OppositeCategory")));
            } else {
                row->SetAbilityRank(rows->getInt(QStringLiteral("Rank")));
                row->SetAbilityFlags(rows->getInt(QStringLiteral("Flags")));
            }
            row->SetAbilityCategory(rows->getInt(QStringLiteral("Category")));
            row->setText(0, DRecordRow::ShownString(rows, QStringLiteral("Name")));
            row->setText(1, BonusText(bonus));
            row->setTextAlignment(1, Qt::AlignCenter);
        }
    });
}

// Adds one chosen row per ability already on the record, such as an edited item's.
void MagicItemL1::FillChosenAbilities()
{
    if (mInfo == nullptr)
        return;
    const DCustomMagicItemInfo::AbilityArray& abilities = mInfo->GetSpecialAbilityArray();
    for (int i = 0; i < abilities.GetSize(); ++i)
        AddChosenAbilityRow(abilities.GetAt(i));
}

void MagicItemL1::AddChosenAbilityRow(DMagicSpecialAbility* ability)
{
    if (ability == nullptr)
        return;
    auto* row = new UIListViewItem(mToList);
    row->SetData(ability->GetType());
    // The text comes from the record's description of the ability, so a picked target shows up
    // there.
    row->setText(0, mInfo->GetSpecialAbilityDescription(ability));
    row->setText(1, BonusText(ability->GetBonus()));
    row->setTextAlignment(1, Qt::AlignCenter);
}

// Returns true when a chosen row's offered row has this category; category 0 means none and never
// conflicts.
bool MagicItemL1::IsCategoryChosen(int category) const
{
    if (category == 0)
        return false;
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        const auto* chosen = dynamic_cast<UIListViewItem*>(mToList->topLevelItem(i));
        if (chosen == nullptr)
            continue;
        const auto* offered = dynamic_cast<MagicSpecialAbilityItem*>(Util::GetItemWithData(mFromList, chosen->GetData()));
        if (offered != nullptr && offered->GetAbilityCategory() != 0 && offered->GetAbilityCategory() == category)
            return true;
    }
    return false;
}

void MagicItemL1::UpdateAbilityStates()
{
    if (mInfo == nullptr)
        return;
    const int total = mInfo->GetTotalBonus();
    int rangeBits = 0;
    const DWeaponInfo* weapon = mKind == kKindWeapon ? dynamic_cast<DWeaponInfo*>(mInfo->GetItemInfo()) : nullptr;
    if (weapon != nullptr) {
        // Sets the bit of the weapon's range type, plus the value 2 when throwing is chosen; an
        // ability is allowed only if its Flags share one of these bits. For example, range type 0
        // gives 1, and with throwing 1 | 2 = 3.
        rangeBits = 1 << int(weapon->GetRangeType());
        if (mInfo->HasSpecialAbility(kMagicItemL1AbilityThrowing))
            rangeBits |= 2;
    }
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<MagicSpecialAbilityItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        const int bonus = row->GetAbilityBonus();
        bool unusable = false;
        // Rules are checked in order. A per-bonus ability that would push the total past the cap
        // is unusable, while flat-priced abilities skip that check. Then come a type already held,
        // a chosen category or opposite category, and, for weapons, the range and damage-type
        // masks.
        if (bonus < DMagicSpecialAbility::kFlatPriceFrom && total + bonus > mBonusCap)
            unusable = true;
        else if (mInfo->HasSpecialAbility(row->GetAbilityType()))
            unusable = true;
        else if (IsCategoryChosen(row->GetAbilityCategory()) || IsCategoryChosen(row->GetAbilityOppostiteCategory()))
            unusable = true;
        else if (weapon != nullptr)
            unusable = (rangeBits & row->GetAbilityFlags()) == 0 ||
                       (row->GetAbilityWeaponType() != 0 && (row->GetAbilityWeaponType() & weapon->GetDamageType()) == 0);
        MagicItemL1SetState(mFromList, row, unusable ? UIItemBase::StateUnusable : 0);
    }
}

void MagicItemL1::UpdateButtons()
{
    const auto* from = dynamic_cast<MagicSpecialAbilityItem*>(mFromList->selectedItems().value(0));
    // Add needs a usable offered row whose type the record does not hold; Remove needs any
    // selection, whatever its state.
    mAddButton->setEnabled(from != nullptr && (from->GetItemState() & UIItemBase::StateUnusable) == 0 && mInfo != nullptr &&
                           !mInfo->HasSpecialAbility(from->GetAbilityType()));
    mRemoveButton->setEnabled(!mToList->selectedItems().isEmpty());
    mClearButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void MagicItemL1::FromItemSelected(QTreeWidgetItem*) { UpdateButtons(); }

void MagicItemL1::ToItemSelected(QTreeWidgetItem*) { UpdateButtons(); }

// After any action, the limits, ability states, buttons and price are recomputed in that order.
void MagicItemL1::PerformAction(int id)
{
    switch (id) {
    case formparts::kActionAdd: AddSelectedAbility(); break;
    case formparts::kActionRemove: RemoveSelectedAbility(); break;
    case formparts::kActionClear: ClearAbilities(); break;
    default: break;
    }
    UpdatePageState();
    UpdateAbilityStates();
    UpdateButtons();
    UpdateCost();
}

void MagicItemL1::AddSelectedAbility()
{
    auto* from = dynamic_cast<MagicSpecialAbilityItem*>(mFromList->selectedItems().value(0));
    if (from == nullptr || mInfo == nullptr)
        return;
    DMagicSpecialAbility* ability = mInfo->AddSpecialAbility(from->GetAbilityType(), from->GetAbilityCategory(),
                                                             from->GetAbilityRank(), from->GetAbilityBonus());
    AddChosenAbilityRow(ability);
    MagicItemL1SetState(mFromList, from, UIItemBase::StateUnusable);
    // Bane on a weapon opens the foe picker at once for the new last chosen row; a cancel leaves
    // the ability without a target.
    if (mKind == kKindWeapon && from->GetAbilityType() == kAbilityBane)
        PickAbilityTarget(ability, Util::GetLastItem(mToList));
}

void MagicItemL1::RemoveSelectedAbility()
{
    auto* row = dynamic_cast<UIListViewItem*>(mToList->selectedItems().value(0));
    if (row == nullptr || mInfo == nullptr)
        return;
    // Removes by the row's data, which is the ability type.
    mInfo->RemoveSpecialAbility(row->GetData());
    delete row;
}

// Clears both the list and the record; UpdateBonusLimits calls this when the enhancement is not
// positive.
void MagicItemL1::ClearAbilities()
{
    mToList->clear();
    if (mInfo != nullptr)
        mInfo->RemoveAllSpecialAbilities();
}

// Runs the picker with pickType 1 and the ability, stores the target on the ability and refreshes
// the row text.
void MagicItemL1::PickAbilityTarget(DMagicSpecialAbility* ability, UIListViewItem* row)
{
    if (ability == nullptr)
        return;
    DPickTargetValues values;
    values.pickType = 1;
    values.specialAbility = ability;
    FCRef<DTargetData> target(RunFoePicker(this, mStyle, values));
    if (target == nullptr)
        return;
    ability->SetTargetData(target.get());
    if (row != nullptr)
        row->setText(0, mInfo->GetSpecialAbilityDescription(ability));
}

// Only the two slaying arrow base items offer the item target button.
void MagicItemL1::UpdatePickTarget()
{
    const DItemInfo* base = mInfo != nullptr ? mInfo->GetItemInfo() : nullptr;
    if (mKind == kKindWeapon && base != nullptr &&
        (base->GetItemGuid() == kSpecificWeaponSlayingArrow || base->GetItemGuid() == kSpecificWeaponSlayingArrowGreater)) {
        mPickTargetButton->show();
        return;
    }
    // Any other base item drops a target the record held.
    if (mInfo != nullptr && mInfo->GetTargetData() != nullptr)
        mInfo->SetTargetData(nullptr);
    mPickTargetButton->hide();
}

// Runs the picker with pickType 0 for the whole item. A cancel keeps the old target, and the
// generated list is refreshed either way.
void MagicItemL1::PickTarget()
{
    if (mInfo == nullptr)
        return;
    DPickTargetValues values;
    values.pickType = 0;
    values.item = mInfo;
    FCRef<DTargetData> target(RunFoePicker(this, mStyle, values));
    if (target != nullptr)
        mInfo->SetTargetData(target.get());
    mGenerator->UpdateGeneratedList();
}

// ---- Price ----

void MagicItemL1::UpdateCost()
{
    if (mInfo == nullptr || mGenerator == nullptr)
        return;
    // The price is computed only once a base item exists; the generated list is refreshed either
    // way.
    if (mInfo->GetItemInfo() != nullptr) {
        DCurrency price;
        DHandBook::ComputeCustomMagicItemCost(mInfo, kSizeNone, &price);
        mGenerator->GetValues()->mItem->SetMarketCost(price);
    }
    mGenerator->UpdateGeneratedList();
}
