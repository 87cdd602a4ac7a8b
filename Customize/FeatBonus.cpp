/*
 * Edits the bonuses a feat grants, using the shared BonusDialog flow. DFeatBonusInfo holds one
 * row. FeatBonus names the table, turns result rows and form values into DFeatBonusInfo objects,
 * and builds each insert and the texts shown in the list. The Bonus Type combo decides which
 * target combo is active: slot_type and slot_skill enable the matching one, and MakeBonus reads
 * only the enabled one. Edit is the entry point from the feat page.
 */
#include "Customize/FeatBonus.h"

#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRecordRow.h"
#include "core/records/DSkillInfo.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

#include <limits>

// Registers DFeatBonusInfo under DInfo for dynamic creation.
FC_IMPLEMENT_DYNAMIC(DFeatBonusInfo, "DInfo", nullptr)

namespace {

// Used as the upper id bound for the combo fills, so no id is cut off at the top.
constexpr int kFeatBonusMaxId = std::numeric_limits<int>::max();
// Bonus kinds with a target.
constexpr int kBonusSkill = 6;
constexpr int kBonusAbility = 8;
constexpr int kBonusVariable = 9;

QString FeatBonusT(int table) { return DDatabase::GetTableName(table); }

} // namespace

DFeatBonusInfo::~DFeatBonusInfo() = default;

// The copy takes every field.
FCObject* DFeatBonusInfo::Clone() const { return new DFeatBonusInfo(*this); }

void DFeatBonusInfo::SetData(odbc::ResultSet* row)
{
    // The "Id" column holds the feat's GUID, which GetFeatGuid returns.
    mId = row->getGUID(QStringLiteral("Id"));
    mTypeId = DRecordRow::Int(row, QStringLiteral("Type"));
    mTarget = DRecordRow::Int(row, QStringLiteral("Target"));
    mSkillGuid = row->getGUID(QStringLiteral("SkillId"));
    mBonus = DRecordRow::Int(row, QStringLiteral("Data"));
}

FeatBonus::FeatBonus(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : FeatBonusBase(parent, name, modal, flags)
{
    const FCString byName("Name");
    // Kinds 0 and 1 take no bonus of their own.
    Util::FillComboBoxWithTable(mBonusType, kTableLookupFeatBonusType, 2, kFeatBonusMaxId, byName);
    // Ability ids are taken from 0, unlike bonus types, which start at 2.
    Util::FillComboBoxWithTable(mAbilityType, kTableTypesAbilities, 0, kFeatBonusMaxId, byName);
    // The null skill stands for the feat's own target.
    Util::FillComboBoxWithGuidTable(mSkillId, kTableInfoSkill, false);
    Util::FillComboBoxWithTable(mVariable, kTableInfoVariableNames, 0, kFeatBonusMaxId, byName);
    // Each combo starts on its first entry, or on none when it is empty.
    for (QComboBox* combo : {mBonusType, mAbilityType, mSkillId, mVariable})
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    ConnectShared();
    connect(mBonusType, qOverload<int>(&QComboBox::activated), this, &FeatBonus::slot_type);
    connect(mSkillId, qOverload<int>(&QComboBox::activated), this, &FeatBonus::slot_skill);
    // Runs once so the target rows' enabled state matches the initial type. The index argument is
    // ignored.
    slot_type(-1);
}

FeatBonus::~FeatBonus() = default;

int FeatBonus::Edit(QWidget* page, const QUuid& feat, const QString& name, bool editable)
{
    auto* dialog = new FeatBonus(page, "Bonus Edit", true, OpenerFlags());
    // The dialog deletes itself after closing, so it is not used after exec.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->LoadBonuses(feat, FCString(name), editable);
    return dialog->exec();
}

// Gives null when the bonus at that index is not a DFeatBonusInfo.
DFeatBonusInfo* FeatBonus::GetFeatBonusAt(int index) const { return dynamic_cast<DFeatBonusInfo*>(GetBonusAt(index)); }

int FeatBonus::BonusTable() const { return kTableInfoFeatBonuses; }

void FeatBonus::slot_type(int)
{
    // Only the pair matching the type is enabled; type 8, for example, enables the Ability row
    // alone.
    const int type = Util::GetCurrentItemData(mBonusType);
    lblSkill->setEnabled(type == kBonusSkill);
    mSkillId->setEnabled(type == kBonusSkill);
    lblAbility->setEnabled(type == kBonusAbility);
    mAbilityType->setEnabled(type == kBonusAbility);
    lblVariable->setEnabled(type == kBonusVariable);
    mVariable->setEnabled(type == kBonusVariable);
    // The sub-skill row depends on the skill row, so it is re-evaluated after every type change.
    slot_skill(-1);
}

void FeatBonus::slot_skill(int)
{
    bool subSkills = false;
    // While the skill combo is disabled, the sub-skill row stays disabled.
    if (mSkillId->isEnabled()) {
        const QUuid skillGuid = Util::GetCurrentItemGuid(mSkillId);
        DSkillInfo* skill = DDatabase::GetSkillInfo(skillGuid);
        subSkills = skill != nullptr && skill->GetIsMultiType();
        // The sub-skill combo is refilled on each change, from the sub-skill table filtered by the
        // skill GUID and the source filter, ordered by name, with SubGuid as each item's GUID.
        if (subSkills)
            FillWithGuidRows(mSubSkillId,
                             {QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(FeatBonusT(kTableInfoSkillSub)) +
                                  DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()) +
                                  QStringLiteral(" ORDER BY Name"),
                              {skillGuid}},
                             QStringLiteral("Name"), QStringLiteral("SubGuid"), true);
    }
    lblSubSkill->setEnabled(subSkills);
    mSubSkillId->setEnabled(subSkills);
}

FCObject* FeatBonus::ReadBonus(odbc::ResultSet* row) const
{
    auto* bonus = new DFeatBonusInfo;
    bonus->SetData(row);
    return bonus;
}

FCObject* FeatBonus::MakeBonus() const
{
    auto* bonus = new DFeatBonusInfo;
    // The value and type are always taken. Only the enabled target is set, and the others keep
    // their defaults of 0 and a null GUID.
    bonus->SetBonus(mBonusSpin->value());
    bonus->SetType(Util::GetCurrentItemData(mBonusType));
    if (mAbilityType->isEnabled())
        bonus->SetTarget(Util::GetCurrentItemData(mAbilityType));
    else if (mSkillId->isEnabled())
        bonus->SetSkillGuid(mSubSkillId->isEnabled() ? Util::GetCurrentItemGuid(mSubSkillId)
                                                     : Util::GetCurrentItemGuid(mSkillId));
    else if (mVariable->isEnabled())
        bonus->SetTarget(Util::GetCurrentItemData(mVariable));
    return bonus;
}

bool FeatBonus::InsertOf(const FCObject* object, DB_Records::Sql& sql) const
{
    const auto* bonus = dynamic_cast<const DFeatBonusInfo*>(object);
    // A bonus of 0 produces no insert.
    if (bonus == nullptr || bonus->GetBonus() == 0)
        return false;
    sql.text = QStringLiteral("INSERT INTO %1 ([Id],[Type],[Target],[SkillId],[Data]) VALUES(?,?,?,?,?)")
                   .arg(FeatBonusT(kTableInfoFeatBonuses));
    // The values are bound in the column order of the insert.
    sql.values = {mGuid, bonus->GetType(), bonus->GetTarget(), bonus->GetSkillGuid(), bonus->GetBonus()};
    return true;
}

bool FeatBonus::RowTexts(const FCObject* object, QStringList& texts) const
{
    const auto* bonus = dynamic_cast<const DFeatBonusInfo*>(object);
    if (bonus == nullptr)
        return false;
    // A type missing from the combo gives no list row.
    const int typeIndex = Util::GetIndexOfItemWithData(mBonusType, bonus->GetType());
    if (typeIndex < 0)
        return false;
    QString target;
    switch (bonus->GetType()) {
    case kBonusSkill:
        // A null skill GUID means the feat's own target.
        if (bonus->GetSkillGuid().isNull()) {
            target = tr("Target of Feat");
        } else if (Util::GetIndexOfItemWithGuid(mSkillId, bonus->GetSkillGuid()) >= 0) {
            target = TextWithGuid(mSkillId, bonus->GetSkillGuid());
        } else {
            // Not a listed skill: a sub-skill, named with its skill.
            const QString skills = FeatBonusT(kTableInfoSkill);
            const QString subs = FeatBonusT(kTableInfoSkillSub);
            // Joins the sub-skill to its skill, so a skill named Craft with a sub-skill Bowyer
            // shows as "Craft (Bowyer)". If no row is found, the target stays empty.
            DB_Records::Query({QStringLiteral("SELECT %1.[Name] AS SkillName,%2.[Name] AS SubName FROM %1,%2 WHERE "
                                              "(%1.[Guid]=%2.[Guid]) AND (%2.[SubGuid]=?)")
                                   .arg(skills, subs),
                               {bonus->GetSkillGuid()}},
                              [&target](odbc::ResultSet* rows) {
                                  if (rows->next())
                                      target = rows->getString(QStringLiteral("SkillName")) + QStringLiteral(" (") +
                                               rows->getString(QStringLiteral("SubName")) + QLatin1Char(')');
                              });
        }
        break;
    case kBonusAbility: target = TextWithData(mAbilityType, bonus->GetTarget()); break;
    case kBonusVariable: target = TextWithData(mVariable, bonus->GetTarget()); break;
    default: break;
    }
    // The three texts fill the list's Type, Bonus and Target columns.
    texts = {mBonusType->itemText(typeIndex), QString::number(bonus->GetBonus()), target};
    return true;
}
