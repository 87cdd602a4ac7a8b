/*
 * Runs the dialog for an item's magic bonuses. The constructor fills the boxes from lookup tables.
 * slot_type enables only the target box that the chosen modify type uses. MakeBonus reads the
 * current boxes into a new DMagicBonus. InsertOf and RowTexts turn such a bonus into a bound
 * INSERT and into the list's four column texts. MakeBonus depends on slot_type having run, because
 * it takes a target only from an enabled box; the constructor calls slot_type once so the enabled
 * state matches the first modify type.
 */
#include "Customize/EquipmentBonus.h"

#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/records/DMagicBonus.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>

#include <limits>

namespace {

// Upper id bound for every table-filled box: the largest int, so no id is left out for being too
// high.
constexpr int kEquipmentBonusMaxId = std::numeric_limits<int>::max();
// Modify types with a fixed meaning here.
constexpr int kModifySkill = 0;
constexpr int kModifyAbility = 2;
// Offered nowhere: the constructor removes this entry from the modify type box.
constexpr int kModifyAllSaves = 4;
constexpr int kModifySkillsOfAbility = 6;
constexpr int kModifyWeaponEnhancement = 10;
constexpr int kModifyVariable = 16;
// A weapon's enhancement is an enhancement bonus.
constexpr int kBonusTypeEnhancement = 6;

// True for the modify types whose target is a number (an ability or a variable) kept in
// TargetData; a skill target is a GUID instead.
bool TargetsNumber(int modifyType)
{
    return modifyType == kModifyAbility || modifyType == kModifySkillsOfAbility || modifyType == kModifyVariable;
}

} // namespace

EquipmentBonus::EquipmentBonus(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : EquipmentBonusBase(parent, name, modal, flags)
{
    const FCString byName("Name");
    Util::FillComboBoxWithTable(mBonusType, kTableLookupMagicBonusType, 0, kEquipmentBonusMaxId, byName);
    Util::FillComboBoxWithTable(mModifyType, kTableLookupMagicModifyType, 0, kEquipmentBonusMaxId, byName);
    Util::FillComboBoxWithTable(mAbilityType, kTableTypesAbilities, 0, kEquipmentBonusMaxId, byName);
    Util::FillComboBoxWithGuidTable(mSkillId, kTableInfoSkill, true);
    Util::FillComboBoxWithGuidTable(mClass, kTableInfoClass, true);
    Util::FillComboBoxWithTable(mVariable, kTableInfoVariableNames, 0, kEquipmentBonusMaxId, byName);
    // Saves as a whole are given as three bonuses of their own.
    const int allSaves = Util::GetIndexOfItemWithData(mModifyType, kModifyAllSaves);
    // takeItem hands the item over, so it is deleted here; a box without the entry is left as it
    // is.
    if (allSaves >= 0)
        delete Util::ListBox(mModifyType)->takeItem(allSaves);
    // A null GUID heads the class list so a bonus can have no required class; MakeBonus then
    // stores that null GUID as ClassId.
    auto* none = new UIListBoxGuidItem(tr("None"));
    none->SetGuid(QUuid());
    Util::ListBox(mClass)->insertItem(0, none);
    // Every box starts on its first entry, or on none when its table gave nothing.
    for (QComboBox* combo : {mBonusType, mModifyType, mAbilityType, mSkillId, mClass, mVariable})
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    ConnectShared();
    connect(mModifyType, qOverload<int>(&QComboBox::activated), this, &EquipmentBonus::slot_type);
    // Sets the enabled boxes for the first modify type before the user picks one; the index
    // argument is not read.
    slot_type(-1);
}

EquipmentBonus::~EquipmentBonus() = default;

int EquipmentBonus::Edit(QWidget* page, const QUuid& item, const QString& name, bool editable)
{
    // Modal; WA_DeleteOnClose frees the dialog when it closes, so it is not deleted here.
    auto* dialog = new EquipmentBonus(page, "Bonus Edit", true, OpenerFlags());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->LoadBonuses(item, FCString(name), editable);
    return dialog->exec();
}

DMagicBonus* EquipmentBonus::GetMagicBonusAt(int index) const { return dynamic_cast<DMagicBonus*>(GetBonusAt(index)); }

int EquipmentBonus::BonusTable() const { return kTableInfoEquipmentBonuses; }

void EquipmentBonus::slot_type(int)
{
    // Resets first: the bonus type is unlocked and every target caption and box is disabled, then
    // only the one the type uses is enabled. For kModifyAbility and kModifySkillsOfAbility that is
    // the ability box; a type not in the switch leaves no target enabled.
    const int type = Util::GetCurrentItemData(mModifyType);
    lblBonusType->setEnabled(true);
    mBonusType->setEnabled(true);
    for (QWidget* widget :
         {static_cast<QWidget*>(lblSkill), static_cast<QWidget*>(mSkillId), static_cast<QWidget*>(lblAbility),
          static_cast<QWidget*>(mAbilityType), static_cast<QWidget*>(lblVariable), static_cast<QWidget*>(mVariable)})
        widget->setEnabled(false);
    switch (type) {
    case kModifySkill:
        lblSkill->setEnabled(true);
        mSkillId->setEnabled(true);
        break;
    case kModifyAbility:
    case kModifySkillsOfAbility:
        lblAbility->setEnabled(true);
        mAbilityType->setEnabled(true);
        break;
    case kModifyVariable:
        lblVariable->setEnabled(true);
        mVariable->setEnabled(true);
        break;
    // Weapon enhancement forces the bonus type to enhancement and locks the box, so MakeBonus
    // reads kBonusTypeEnhancement.
    case kModifyWeaponEnhancement:
        Util::SetCurrentItemWithData(mBonusType, kBonusTypeEnhancement);
        lblBonusType->setEnabled(false);
        mBonusType->setEnabled(false);
        break;
    default: break;
    }
}

FCObject* EquipmentBonus::ReadBonus(odbc::ResultSet* row) const
{
    auto* bonus = new DMagicBonus;
    bonus->SetData(row);
    return bonus;
}

FCObject* EquipmentBonus::MakeBonus() const
{
    auto* bonus = new DMagicBonus;
    bonus->SetBonus(mBonusSpin->value());
    bonus->SetBonusType(Util::GetCurrentItemData(mBonusType));
    bonus->SetModifyType(Util::GetCurrentItemData(mModifyType));
    // The ability box wins when both are enabled; slot_type enables at most one, so the target is
    // whichever box it left on. With none enabled, neither TargetData nor the target GUID is set.
    if (mAbilityType->isEnabled())
        bonus->SetTargetData(Util::GetCurrentItemData(mAbilityType));
    else if (mVariable->isEnabled())
        bonus->SetTargetData(Util::GetCurrentItemData(mVariable));
    if (mSkillId->isEnabled())
        bonus->SetTargetGuid(Util::GetCurrentItemGuid(mSkillId));
    bonus->SetClassGuid(Util::GetCurrentItemGuid(mClass));
    return bonus;
}

bool EquipmentBonus::InsertOf(const FCObject* object, DB_Records::Sql& sql) const
{
    const auto* bonus = dynamic_cast<const DMagicBonus*>(object);
    if (bonus == nullptr)
        return false;
    const int modifyType = bonus->GetModifyType();
    // AbilityType is stored as -1 unless the type targets a number, and SkillId is null unless the
    // type targets a skill, whatever the object holds; a variable target also goes into
    // AbilityType.
    const int abilityType = TargetsNumber(modifyType) ? bonus->GetTargetData() : -1;
    const QUuid skill = modifyType == kModifySkill ? bonus->GetTargetGuid() : QUuid();
    sql.text =
        QStringLiteral("INSERT INTO %1 ([Id],BonusType,Bonus,ModifyType,AbilityType,SkillId,ClassId) VALUES(?,?,?,?,?,?,?)")
            .arg(DDatabase::GetTableName(kTableInfoEquipmentBonuses));
    // Bound in the order of the markers, with mGuid first as [Id].
    sql.values = {mGuid, bonus->GetBonusType(), bonus->GetBonus(), modifyType, abilityType, skill, bonus->GetClassGuid()};
    return true;
}

bool EquipmentBonus::RowTexts(const FCObject* object, QStringList& texts) const
{
    const auto* bonus = dynamic_cast<const DMagicBonus*>(object);
    if (bonus == nullptr)
        return false;
    const int typeIndex = Util::GetIndexOfItemWithData(mBonusType, bonus->GetBonusType());
    // A bonus whose type is not in the box gives no texts and returns false.
    if (typeIndex < 0)
        return false;
    const int modifyType = bonus->GetModifyType();
    const int modifyIndex = Util::GetIndexOfItemWithData(mModifyType, modifyType);
    QString modifies = modifyIndex >= 0 ? mModifyType->itemText(modifyIndex) : QStringLiteral("???");
    int targetIndex = -1;
    QComboBox* targets = nullptr;
    if (modifyType == kModifySkill) {
        targets = mSkillId;
        targetIndex = Util::GetIndexOfItemWithGuid(mSkillId, bonus->GetTargetGuid());
    } else if (modifyType == kModifyAbility || modifyType == kModifySkillsOfAbility) {
        targets = mAbilityType;
        targetIndex = Util::GetIndexOfItemWithData(mAbilityType, bonus->GetTargetData());
    } else if (modifyType == kModifyVariable) {
        targets = mVariable;
        targetIndex = Util::GetIndexOfItemWithData(mVariable, bonus->GetTargetData());
    }
    if (targets != nullptr && targetIndex >= 0)
        modifies += QLatin1Char(':') + targets->itemText(targetIndex);
    // Columns Modifies, Bonus, Type and Restriction, matching the list's headers.
    texts = {modifies, QString::number(bonus->GetBonus()), mBonusType->itemText(typeIndex),
             TextWithGuid(mClass, bonus->GetClassGuid())};
    return true;
}
