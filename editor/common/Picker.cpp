/*
 * Fills and runs a dialog for picking one target, listing what the pick type chooses. That is
 * designated foes read from a database table, a wondrous item's sub items, caster classes, or the
 * weapons a character's deity allows. SetupForPickType fills the list, builds the target record
 * the dialog edits, and selects the row matching the current target, or the first row. It returns
 * the row count. Each selected row writes its guids and text into that record, except that a deity
 * weapon pick sets only mPickedGuid. Caster class and deity weapon picks hide the cancel button
 * and ignore reject, so they close only by accepting.
 */
#include "editor/common/Picker.h"

#include "System/FCGuid.h"
#include "System/Style.h"
#include "core/character/DCharacter.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCustomMagicItemInfo.h"
#include "core/records/DMagicSpecialAbility.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTargetData.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {

constexpr int kTableDesignatedFoe = 65;
constexpr int kTableGodDomainFeat = 138;
constexpr int kSkillMartial = 1;

// Runs a SELECT and hands each row on; a failure is reported and the rows read stay.
template <class ReadRow> void PickerRunQuery(const QString& sql, ReadRow&& read)
{
    // With no database connection, nothing is listed.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return;
    try {
        // The statement is released when the function leaves, whether normally or by an exception.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        while (rows->next())
            read(rows);
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
}

TargetDataItem* AddRow(QTreeWidget* view, const QString& text, const QUuid& guid)
{
    auto* row = new TargetDataItem(view);
    row->setText(0, text);
    row->SetGuid(guid);
    row->SetTargetGuid(guid);
    return row;
}

} // namespace

Picker::Picker(QWidget* parent, const char* name, bool modal, int flags, int style) : PickerBase(parent, name, modal, flags)
{
    if (QStyle* skin = GetStyle(style))
        setStyle(skin);
}

Picker::~Picker() = default;

void Picker::SetTargetData(DTargetData* target) { mTargetData.reset(target); }

int Picker::SetupForPickType(DPickTargetValues& values)
{
    // The pick type is stored first, since the fill methods, SelectCurrentTarget and ItemSelected
    // all branch on it.
    mPickType = values.pickType;
    switch (mPickType) {
    case picktype::kDesignatedFoe:
    case picktype::kAbilityFoe: FillListWithDesignatedFoes(values); break;
    case picktype::kOneWondrousTarget: {
        auto* item = dynamic_cast<DWondrousInfo*>(values.item);
        Util::FillListWithWondrousSubItems(mPickList, item != nullptr ? item->GetItemGuid() : QUuid());
        BuildCurrentWondrousTarget(item);
        break;
    }
    case picktype::kBonusCasterClass:
        mCancelButton->hide();
        FillListWithCasterClasses(values);
        break;
    case picktype::kDeityWeapon:
        mCancelButton->hide();
        FillListWithDeityWeapons(values.character);
        break;
    default: break;
    }
    // Any other pick type selects no row.
    switch (mPickType) {
    case picktype::kDesignatedFoe:
    case picktype::kAbilityFoe:
    case picktype::kOneWondrousTarget:
    case picktype::kBonusCasterClass:
    case picktype::kDeityWeapon: SelectCurrentTarget(); break;
    default: break;
    }
    // The caller learns how many rows there are to pick from, 0 when there are none.
    return mPickList->topLevelItemCount();
}

void Picker::FillListWithDesignatedFoes(DPickTargetValues& values)
{
    DTargetData* current = nullptr;
    // A designated foe takes its current target from a custom magic item and an ability foe from
    // the special ability. When either is missing, a blank DTargetData is used.
    if (mPickType == picktype::kDesignatedFoe) {
        if (auto* item = dynamic_cast<DCustomMagicItemInfo*>(values.item))
            current = item->GetTargetData();
    } else if (values.specialAbility != nullptr) {
        current = values.specialAbility->GetTargetData();
    }
    SetTargetData(current != nullptr ? static_cast<DTargetData*>(current->Clone()) : new DTargetData);
    PickerRunQuery(QStringLiteral("SELECT * FROM %1").arg(DDatabase::GetTableName(kTableDesignatedFoe)),
                   [this](odbc::ResultSet* rows) {
                       const QUuid id = rows->getGUID(QStringLiteral("Id"));
                       const int alignment = rows->getInt(QStringLiteral("AlignId"));
                       TargetDataItem* row = AddRow(mPickList, DHandBook::BuildFoeString(id, alignment), id);
                       // Only a positive alignment is kept as the row's sub value; 0 or below
                       // leaves it unset.
                       if (alignment > 0)
                           row->SetTargetSubLong(alignment);
                   });
}

void Picker::BuildCurrentWondrousTarget(DWondrousInfo* item)
{
    DWondrousInfo::TargetArray* targets = item != nullptr ? item->GetTargetDataArray() : nullptr;
    // Only the first of the item's targets is worked on; with no targets, a blank record is used.
    DTargetData* first = targets != nullptr && targets->GetSize() > 0 ? targets->GetAt(0) : nullptr;
    SetTargetData(first != nullptr ? static_cast<DTargetData*>(first->Clone()) : new DTargetData);
}

void Picker::FillListWithCasterClasses(DPickTargetValues& values)
{
    SetTargetData(new DTargetData);
    // With no guids given, the character's spell casting classes are gathered into values.guids,
    // so the caller's values hold them afterwards.
    if (values.guids.isEmpty() && values.character != nullptr) {
        FCArray<QUuid> casters;
        DHandBook::BuildSpellCasterListFromHistory(values.character, casters, nullptr);
        for (int i = 0; i < casters.GetSize(); ++i)
            values.guids.append(casters.GetAt(i));
    }
    // A guid without class info gets no row.
    for (const QUuid& guid : std::as_const(values.guids))
        if (const DClassInfo* info = Class::getInfo(guid))
            AddRow(mPickList, info->GetClassFullName(), guid);
}

void Picker::FillListWithDeityWeapons(DCharacter* character)
{
    // The title is set even when there is no character and the list stays empty.
    setWindowTitle(tr("Select Deity Weapon"));
    if (character == nullptr)
        return;
    // Rows for the character's god under the war domain and the weapon focus feat name the weapons
    // allowed.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([GodId]=%2) AND ([DomainId]=%3) AND ([FeatId]=%4)")
                            .arg(DDatabase::GetTableName(kTableGodDomainFeat), toODBCString(character->GetGod()),
                                 toODBCString(kDomainWar), toODBCString(kFeatWeaponFocus));
    PickerRunQuery(sql, [this](odbc::ResultSet* rows) {
        const QUuid weapon = rows->getGUID(QStringLiteral("WeaponId"));
        // A row without a weapon id lists every weapon whose skill type equals kSkillMartial and
        // that acts as no other weapon.
        if (weapon.isNull()) {
            DDatabase::InitializeListOfType(DDatabase::kListWeapons);
            FCObject* object = nullptr;
            while (DDatabase::NextObjectInList(DDatabase::kListWeapons, &object)) {
                auto* info = dynamic_cast<DWeaponInfo*>(object);
                if (info != nullptr && info->GetSkillType() == kSkillMartial && info->GetActsAsWeaponId().isNull())
                    AddRow(mPickList, info->GetItemName(), info->GetItemGuid());
            }
        } else if (DWeaponInfo* info = DDatabase::GetWeaponInfo(weapon)) {
            AddRow(mPickList, info->GetItemName(), info->GetItemGuid());
        }
    });
}

void Picker::SelectCurrentTarget()
{
    QTreeWidgetItem* row = nullptr;
    if (mTargetData != nullptr) {
        // A wondrous target is found by its target long value and the other types by target guid.
        // A deity weapon always starts on the first row.
        if (mPickType == picktype::kOneWondrousTarget)
            row = Util::GetItemWithData(mPickList, mTargetData->GetTargetLong());
        else if (mPickType != picktype::kDeityWeapon)
            row = Util::GetItemWithGuid(mPickList, mTargetData->GetTargetGuid());
    }
    if (row == nullptr)
        row = mPickList->topLevelItem(0);
    if (row == nullptr)
        return;
    mPickList->setCurrentItem(row);
    mPickList->scrollToItem(row);
    // Setting the current row already selected it; a row that was current before is taken too.
    ItemSelected(row);
}

void Picker::ItemSelected(QTreeWidgetItem* item)
{
    // Rows that are not TargetDataItem rows are ignored.
    auto* row = dynamic_cast<TargetDataItem*>(item);
    if (row == nullptr)
        return;
    switch (mPickType) {
    case picktype::kDesignatedFoe:
    case picktype::kAbilityFoe:
    case picktype::kOneWondrousTarget:
    case picktype::kBonusCasterClass:
        if (mTargetData != nullptr) {
            // The record takes the row's target guid, sub guid and column 0 text.
            mTargetData->SetTargetGuid(row->GetTargetGuid());
            mTargetData->SetTargetSubGuid(row->GetTargetSubGuid());
            mTargetData->SetTargetString(FCString(row->text(0)));
        }
        break;
    case picktype::kDeityWeapon: mPickedGuid = row->GetTargetGuid(); break;
    default: break;
    }
}

void Picker::accept()
{
    setFocus();
    QDialog::accept();
}

void Picker::reject()
{
    // These two picks cannot be cancelled: with the cancel button hidden, pressing Escape or
    // closing the window leaves the dialog open.
    if (mPickType == picktype::kBonusCasterClass || mPickType == picktype::kDeityWeapon)
        return;
    QDialog::reject();
}
