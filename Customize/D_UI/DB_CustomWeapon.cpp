/*
 * Runs the weapons page: it lists every weapon with the names of its joined lookups, loads the
 * chosen weapon into the editing widgets, and inserts, updates and deletes weapons. FillList also
 * fills the acts-as combo with the weapons that act as no other, and RecordRemoved takes a deleted
 * weapon back out of it. ShowRecord stores the loaded fields in mShown; UpdateRecord then writes
 * only the fields that differ from them and reloads the weapon map. The slots keep the widgets
 * that depend on use, range, throwing, wield type and magic enabled or cleared.
 */
#include "Customize/D_UI/DB_CustomWeapon.h"

#include "Customize/D_UI/DB_ItemFields.h"
#include "Customize/D_UI/DB_Records.h"
#include "Customize/EquipmentBonus.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"
#include "editor/common/ComboRows.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

using namespace DB_Records;

namespace {

// The table name comes back as a reference to a string the database keeps.
const QString& WeaponTable() { return DDatabase::GetTableName(kTableInfoWeapons); }
QString WeaponName(int table) { return DDatabase::GetTableName(table); }

// The range id that lets a weapon be thrown; at any other range the throw box is disabled.
constexpr int kRangeMelee = 0;
// The wield type for which ShowRecord turns off and disables the throw box.
constexpr int kWieldRanged = 3;

// Fixed English text, not passed through translation.
QString WeaponYesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

} // namespace

DB_CustomWeapon::DB_CustomWeapon(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomWeaponBase(parent, name, flags)
{
    // FillList comes first, and with it the acts-as combo; FillCombos then fills the lookup
    // combos.
    FillList();
    FillCombos();
    // The two slots below connect to activated, which Qt emits only for a choice the user makes,
    // not when code sets the index; so ShowRecord calls slot_range itself.
    DB_ItemFields::SetUpWeight(mWeight);
    connect(mBonusButton, &QPushButton::clicked, this, &DB_CustomWeapon::slot_bonus);
    connect(mMagical, &QCheckBox::toggled, this, &DB_CustomWeapon::slot_magical);
    connect(mUse, &QComboBox::activated, this, &DB_CustomWeapon::slot_use);
    connect(mActsAsCheck, &QCheckBox::toggled, this, &DB_CustomWeapon::slot_acts);
    connect(mRange, &QComboBox::activated, this, &DB_CustomWeapon::slot_range);
    connect(mCanBeThrown, &QCheckBox::toggled, this, &DB_CustomWeapon::slot_canBeThrown);
    connect(mWieldType, &QComboBox::activated, this, &DB_CustomWeapon::slot_wieldType);
    // Every widget that depends on a choice starts disabled until a record is shown.
    EnableSecondHead(false);
    EnableActsAs(false);
    EnableMagicBonus(false);
    TextIncr->setEnabled(false);
    mIncr->setEnabled(false);
    Start();
}

DB_CustomWeapon::~DB_CustomWeapon() = default;

// Writes the damage text into column 7 and the critical text into column 8. Sort keys are set only
// when keys is true and the row is a composite item, so other rows just get text. Damage sorts by
// die, then count; critical by the lowest threat, then multiplier. A weapon without dice or
// critical gets -1 in both keys and sorts before the rest in ascending order; for example, 2 dice
// of die id 4 give keys 4 and 2.
void DB_CustomWeapon::SetAttackColumns(QTreeWidgetItem* item, int count1, int die1, int count2, int die2, int critMin, int critX,
                                       int critX2, bool keys)
{
    auto* row = dynamic_cast<UIListViewSuperCompositeItem*>(item);
    item->setText(7, DHandBook::BuildSimpleWeaponDamageString(count1, die1, count2, die2));
    item->setText(8, DHandBook::BuildSimpleWeaponCriticalString(critMin, critX, critX2, true));
    if (row == nullptr || !keys)
        return;
    row->setCompositeColumn(7, 0);
    row->setCompositeKey(count1 != 0 ? die1 : -1, 0, 0);
    row->setCompositeKey(count1 != 0 ? count1 : -1, 0, 1);
    row->setCompositeColumn(8, 1);
    // A critical minimum of 0 sorts as 20; a multiplier of 0 means no critical, so the key becomes
    // -1.
    row->setCompositeKey(critX != 0 ? (critMin != 0 ? critMin : 20) : -1, 1, 0);
    row->setCompositeKey(critX != 0 ? critX : -1, 1, 1);
}

void DB_CustomWeapon::FillList()
{
    const QString W = WeaponTable();
    // One name for each lookup table the query joins, labelled by letter to read the query more
    // easily.
    const QString S = WeaponName(kTableTypesSet), P = WeaponName(kTableTypesWeaponProficiency),
                  R = WeaponName(kTableTypesWeaponRange), Z = WeaponName(kTableInfoSize), C = WeaponName(kTableInfoCoin),
                  D = WeaponName(kTableTypesDice), B = WeaponName(kTableTypesStrengthBonus), T = WeaponName(kTableTypesWeapon),
                  U = WeaponName(kTableTypesWeaponUse);
    // QString::arg takes at most nine strings at once, so %10 and %11 are filled by a second arg
    // call. The dice table is joined twice, the second time as DiceDup for the second damage die.
    // All joins are inner, so a weapon without a match in any lookup is not listed.
    const QString sql =
        QStringLiteral("SELECT %1.[Guid], %1.Name AS weaponName, %1.SetType, SkillId, RangeId, SizeId, CoinCount, CoinType, "
                       "DmgDieCount1, DmgDieId1, DmgDieCount2, DmgDieId2, CriticalMin, CriticalX, CriticalX2, RangeInc, "
                       "Weight, DamageType, WeaponUse, StrBonus, MagicBonus, IsMagic, ActsAs, FamilyId, Masterwork, "
                       "[2HandedMultiplier], HelpText, %2.[Name] AS setName, %3.[Name] AS skillName, %4.[Name] AS rangeName, "
                       "%5.[Name] AS sizeName, %6.[ShortName] AS coinName, %7.[Name] AS die1Name, DiceDup.Name AS die2Name, "
                       "%8.[Name] AS typeName, %9.[Name] AS useName, %10.[Name] AS bonusName FROM (((((((((%1 "
                       "INNER JOIN %2 ON %1.[SetType] = %2.[Guid]) INNER JOIN %3 ON %1.[SkillId] = %3.[Id]) "
                       "INNER JOIN %4 ON %1.[RangeId] = %4.[Id]) INNER JOIN %5 ON %1.[SizeId] = %5.[Id]) "
                       "INNER JOIN %6 ON %1.[CoinType] = %6.[Id]) INNER JOIN %7 ON %1.[DmgDieId1] = %7.[Id]) "
                       "INNER JOIN %10 ON %1.[StrBonus] = %10.[Id]) INNER JOIN %8 ON %1.[DamageType] = %8.[Id]) "
                       "INNER JOIN %9 ON %1.[WeaponUse] = %9.[Id]) INNER JOIN %7 AS DiceDup ON %1.[DmgDieId2] = DiceDup.Id%11")
            .arg(W, S, P, R, Z, C, D, T, U)
            .arg(B, DDatabase::MakeSourceFilter(kTableInfoWeapons, true, FCString()));
    mList->clear();
    // Sorting stays off while the list fills so rows are not sorted again on each insert; it is
    // turned back on at the end.
    mList->setSortingEnabled(false);
    // Weapons that act as no other, as stored name and guid: these become the choices of the
    // acts-as combo.
    std::vector<std::pair<QString, QUuid>> actsAs;
    struct Pending
    {
        QTreeWidgetItem* row;
        QUuid other;
    };
    // Rows of weapons that act as another, paired with the other's guid; they are looked up after
    // the main query has finished.
    std::vector<Pending> pending;
    Query({sql, {}}, [&](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid guid = rows->getGUID(QStringLiteral("Guid"));
            // A row without a guid cannot be shown or edited, so it is skipped.
            if (guid.isNull())
                continue;
            const QString stored = rows->getString(QStringLiteral("weaponName"));
            const QUuid other = rows->getGUID(QStringLiteral("ActsAs"));
            if (other.isNull())
                actsAs.emplace_back(stored, guid);
            const bool magic = rows->getInt(QStringLiteral("IsMagic")) != 0;
            // One text for each of columns 0 to 18. Columns 7 and 8 are left empty here for
            // SetAttackColumns, and column 17 for the pending lookup; the magic bonus appears only
            // for magical weapons.
            QStringList texts{Shown(stored),
                              rows->getString(QStringLiteral("setName")),
                              rows->getString(QStringLiteral("skillName")),
                              rows->getString(QStringLiteral("typeName")),
                              QString::number(rows->getLong(QStringLiteral("CoinCount"))) + QLatin1Char(' ') +
                                  rows->getString(QStringLiteral("coinName")),
                              WeightText(rows->getDouble(QStringLiteral("Weight"))),
                              rows->getString(QStringLiteral("useName")),
                              QString(),
                              QString(),
                              rows->getString(QStringLiteral("sizeName")),
                              rows->getString(QStringLiteral("rangeName")),
                              QString::number(rows->getInt(QStringLiteral("RangeInc"))),
                              rows->getString(QStringLiteral("bonusName")),
                              WeaponYesNo(rows->getDouble(QStringLiteral("2HandedMultiplier")) != 0),
                              WeaponYesNo(rows->getInt(QStringLiteral("Masterwork")) != 0),
                              WeaponYesNo(magic),
                              magic ? QString::number(rows->getInt(QStringLiteral("MagicBonus"))) : QString(),
                              QString(),
                              Shown(rows->getString(QStringLiteral("HelpText")))};
            auto* row = new UIListViewSuperCompositeItem(mList);
            for (int column = 0; column < int(texts.size()); ++column)
                row->setText(column, texts.at(column));
            SetAttackColumns(row, rows->getInt(QStringLiteral("DmgDieCount1")), rows->getInt(QStringLiteral("DmgDieId1")),
                             rows->getInt(QStringLiteral("DmgDieCount2")), rows->getInt(QStringLiteral("DmgDieId2")),
                             rows->getInt(QStringLiteral("CriticalMin")), rows->getInt(QStringLiteral("CriticalX")),
                             rows->getInt(QStringLiteral("CriticalX2")), true);
            row->SetGuid(guid);
            // Any set other than core makes the row a user record; core rows are marked unusable.
            if (rows->getGUID(QStringLiteral("SetType")) != kSetCore)
                row->SetData(DB_Records::kUserRecordRow);
            else
                row->SetItemState(UIItemBase::StateUnusable);
            if (!other.isNull())
                pending.push_back({row, other});
        }
    });
    // A weapon that acts as another shows the other's name, damage and critical.
    for (const Pending& entry : pending) {
        // Overwrites columns 7 and 8 and their sort keys with the other weapon's dice and
        // critical, and sets its name into column 17. If the other weapon is not found, the row
        // keeps its own values.
        Query({QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(W), {entry.other}}, [&](odbc::ResultSet* rows) {
            if (!rows->next())
                return;
            entry.row->setText(17, rows->getString(QStringLiteral("Name")));
            SetAttackColumns(entry.row, rows->getInt(QStringLiteral("DmgDieCount1")), rows->getInt(QStringLiteral("DmgDieId1")),
                             rows->getInt(QStringLiteral("DmgDieCount2")), rows->getInt(QStringLiteral("DmgDieId2")),
                             rows->getInt(QStringLiteral("CriticalMin")), rows->getInt(QStringLiteral("CriticalX")),
                             rows->getInt(QStringLiteral("CriticalX2")), true);
        });
    }
    // Sorted by the stored name, comparing string units one by one, so upper case sorts before
    // lower case.
    std::sort(actsAs.begin(), actsAs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    comborows::Filler box(mActsAs);
    for (const auto& [text, guid] : actsAs)
        box.AddGuid(text, guid);
    box.Finish();
    mList->setSortingEnabled(true);
    // Sorting has just been turned back on, so the first row is taken after the list is sorted.
    MakeFirstRowCurrent(mList);
}

void DB_CustomWeapon::FillCombos()
{
    const FCString id("Id");
    // Each lookup combo takes its entries from its table, keyed by the Id column.
    Util::FillComboWithTable(mSize, kTableInfoSize, 0, 9999, id, FCString());
    Util::FillComboWithTable(mClassification, kTableTypesWeaponProficiency, 0, 9999, id, FCString());
    Util::FillComboWithTable(mDamageDie, kTableTypesDice, 1, 9999, id, FCString());
    Util::FillComboWithTable(mDamageDie2, kTableTypesDice, 1, 9999, id, FCString());
    Util::FillComboWithTable(mStrengthBonus, kTableTypesStrengthBonus, 0, 9999, id, FCString());
    Util::FillComboWithTable(mType, kTableTypesWeapon, 0, 9999, id, FCString());
    Util::FillComboWithTable(mUse, kTableTypesWeaponUse, 0, 9999, id, FCString());
    // Throwing is its own check box here; the old "thrown" use is only read.
    const int thrown = Util::GetIndexOfItemWithData(mUse, DWeaponInfo::kUseThrown);
    if (thrown >= 0)
        mUse->removeItem(thrown);
    Util::FillComboWithTable(mRange, kTableTypesWeaponRange, 0, 9999, id, FCString());
    Util::FillComboWithTable(mWielderSize, kTableInfoSize, 0, 9999, id, FCString());
    Util::FillComboWithTable(mWieldType, kTableTypesWeaponWield, -1, 9999, id, FCString());
    // Coins are filled by their own query so the combo shows the short name, with the Id as data.
    comborows::Filler coins(mCoinType);
    Query({QStringLiteral("SELECT Id, ShortName FROM %1 ").arg(WeaponName(kTableInfoCoin)), {}}, [&coins](odbc::ResultSet* rows) {
        while (rows->next())
            coins.AddData(rows->getString(QStringLiteral("ShortName")), rows->getInt(QStringLiteral("Id")));
    });
    coins.Finish();
}

// Returns false when the weapon is not in the database, and then leaves the widgets as they were.
bool DB_CustomWeapon::ShowRecord(UIListViewItem*)
{
    DWeaponInfo info;
    if (!DDatabase::GetInfo(kTableInfoWeapons, mRecordGuid, &info))
        return false;
    mName->setText(Shown(info.GetItemName()));
    mCoinValue->setValue(info.GetCost());
    Util::SetCurrentItemWithData(mCoinType, int(info.GetCostCoinType()));
    mWeight->setFloatValue(info.GetWeight());
    Util::SetCurrentItemWithData(mSize, int(info.GetSizeType()));
    Util::SetCurrentItemWithData(mWielderSize, int(info.GetWielderSize()));
    {
        // Blocks toggled so slot_range does not run while the range combo still holds the previous
        // weapon's value.
        const QSignalBlocker quiet(mCanBeThrown);
        // A ranged wield type cannot be thrown: the box is cleared and disabled whatever is
        // stored.
        if (info.GetWieldType() == kWieldRanged) {
            mCanBeThrown->setChecked(false);
            mCanBeThrown->setEnabled(false);
        } else {
            mCanBeThrown->setEnabled(true);
            mCanBeThrown->setChecked(info.GetCanBeThrown());
        }
    }
    Util::SetCurrentItemWithData(mWieldType, int(info.GetWieldType()));
    Util::SetCurrentItemWithData(mRange, int(info.GetRangeType()));
    Util::SetCurrentItemWithData(mType, info.GetDamageType());
    Util::SetCurrentItemWithData(mUse, info.GetUseType());
    // The second head's fields are loaded only for a double weapon; otherwise they keep their old
    // values but are disabled, and every write puts placeholders in their place.
    const bool isDouble = info.GetUseType() == DWeaponInfo::kUseDouble;
    EnableSecondHead(isDouble);
    if (isDouble) {
        mDamageCount2->setValue(info.GetDamageDieCount(1));
        Util::SetCurrentItemWithData(mDamageDie2, info.GetDamageDieId(1));
        mCriticalX2->setValue(info.GetCriticalMultiplier(1));
    }
    mDamageCount->setValue(info.GetDamageDieCount(0));
    Util::SetCurrentItemWithData(mDamageDie, info.GetDamageDieId(0));
    mCriticalMin->setValue(info.GetCriticalMin());
    mCriticalX->setValue(info.GetCriticalMultiplier(0));
    Util::SetCurrentItemWithData(mClassification, info.GetSkillType());
    const QUuid other = info.GetActsAsWeaponId();
    // Syncs the acts-as check box without its signal and selects the other weapon only when one is
    // stored.
    EnableActsAs(!other.isNull());
    if (!other.isNull())
        Util::SetCurrentItemWithGuid(mActsAs, other);
    mIncr->setValue(info.GetRangeIncrement());
    Util::SetCurrentItemWithData(mStrengthBonus, info.GetApplyStrModType());
    mTwoHandBonus->setChecked(info.GetApply2HandedMultiplier());
    mMasterwork->setChecked(info.GetMasterWorkType() != 0);
    mMagical->setChecked(info.GetIsMagic());
    mMagicBonus->setValue(info.GetMagicBonus());
    FCString text;
    DDatabase::GetHelpText(kTableInfoWeapons, mRecordGuid, text);
    mText->setPlainText(Shown(text));
    // Recomputes the throw box and range increment from the range just loaded; the -1 argument is
    // not read.
    slot_range(-1);
    // Taken after every widget is set, so mShown holds the values exactly as CurrentFields builds
    // them; for example, RangeInc is 0 when the increment is disabled, both here and later.
    mShown = CurrentFields();
    return true;
}

// The bonus button works only in edit mode 1.
void DB_CustomWeapon::EditModeChanged(int mode) { mBonusButton->setEnabled(mode == 1); }

void DB_CustomWeapon::EnableMagicBonus(bool enabled)
{
    TextMagicBonus->setEnabled(enabled);
    mMagicBonus->setEnabled(enabled);
}

void DB_CustomWeapon::EnableSecondHead(bool enabled)
{
    for (QWidget* widget :
         {static_cast<QWidget*>(TextDamage2), static_cast<QWidget*>(mDamageCount2), static_cast<QWidget*>(mDamageDie2),
          static_cast<QWidget*>(TextCritical2), static_cast<QWidget*>(mCriticalX2)})
        widget->setEnabled(enabled);
}

// The check box is touched only when it disagrees, and its signal is blocked, so slot_acts is not
// called again from here.
void DB_CustomWeapon::EnableActsAs(bool enabled)
{
    mActsAs->setEnabled(enabled);
    if (mActsAsCheck->isChecked() != enabled) {
        const QSignalBlocker quiet(mActsAsCheck);
        mActsAsCheck->setChecked(enabled);
    }
}

void DB_CustomWeapon::ClearForNew() { mName->clear(); }

void DB_CustomWeapon::slot_magical(bool on) { EnableMagicBonus(on); }

// A change of use can add or drop the second head and change whether the range increment applies.
void DB_CustomWeapon::slot_use(int)
{
    EnableSecondHead(IsDouble());
    slot_range(-1);
}

void DB_CustomWeapon::slot_acts(bool on) { EnableActsAs(on); }

// At melee range the increment applies only to a weapon that can be thrown; at any other range it
// always applies and the throw box is disabled. A disabled box keeps its check, which is still
// written.
void DB_CustomWeapon::slot_range(int)
{
    bool increment = true;
    if (Util::GetCurrentItemData(mRange) == kRangeMelee) {
        mCanBeThrown->setEnabled(true);
        increment = mCanBeThrown->isChecked();
    } else {
        mCanBeThrown->setEnabled(false);
    }
    TextIncr->setEnabled(increment);
    mIncr->setEnabled(increment);
}

void DB_CustomWeapon::slot_canBeThrown(bool) { slot_range(-1); }

void DB_CustomWeapon::slot_wieldType(int)
{
    // Wield type 0 or -1 clears the two-handed bonus; no other wield type changes it.
    const int wield = Util::GetCurrentItemData(mWieldType);
    if (wield == 0 || wield == -1)
        mTwoHandBonus->setChecked(false);
}

// The data frame's enabled state goes to the bonus editor along with the weapon's guid and name.
void DB_CustomWeapon::slot_bonus() { EquipmentBonus::Edit(this, mRecordGuid, mName->text(), mDataFrame->isEnabled()); }

bool DB_CustomWeapon::IsDouble() const { return Util::GetCurrentItemData(mUse) == DWeaponInfo::kUseDouble; }

bool DB_CustomWeapon::ChoicesMade()
{
    // Each combo the user must choose from, with its label's text for the check.
    QList<Choice> choices{{mClassification, TextClassification->text()},
                          {mType, TextType->text()},
                          {mCoinType, TextPrice->text()},
                          {mRange, TextRange->text()},
                          {mSize, TextSize->text()},
                          {mUse, TextUse->text()},
                          {mDamageDie, TextDamage->text()},
                          {mStrengthBonus, TextStrengthBonus->text()}};
    // The second die is needed only for a double weapon and is reported with the first damage
    // label.
    if (IsDouble())
        choices.append({mDamageDie2, TextDamage->text()});
    return CheckChoices(this, choices);
}

// Characters read weapons from the map: they see a change at once.
void DB_CustomWeapon::RecordsChanged() { DDatabase::LoadWeaponMap(nullptr); }

// Writes the widgets into a list row with the same columns FillList shows. Its sort keys are not
// set: SetAttackColumns is called with keys false.
void DB_CustomWeapon::SetRowFromWidgets(QTreeWidgetItem* row, bool isNew)
{
    const bool isDouble = IsDouble();
    const bool acts = mActsAsCheck->isChecked();
    const bool magic = mMagical->isChecked();
    row->setText(0, Shown(Stored(mName->text())));
    // Only a new row gets the set text; an existing row keeps the set it was listed with.
    if (isNew)
        row->setText(1, QStringLiteral("User"));
    row->setText(2, mClassification->currentText());
    row->setText(3, mType->currentText());
    row->setText(4, QString::number(mCoinValue->value()) + QLatin1Char(' ') + mCoinType->currentText());
    row->setText(5, WeightText(mWeight->floatValue()));
    row->setText(6, mUse->currentText());
    // A weapon that acts as another leaves damage and critical empty.
    if (acts) {
        row->setText(7, QString());
        row->setText(8, QString());
    } else {
        // A single-headed weapon gets 0 dice, die id 1 and multiplier 0 for the second head, the
        // same values insert and update write.
        SetAttackColumns(row, mDamageCount->value(), Util::GetCurrentItemData(mDamageDie), isDouble ? mDamageCount2->value() : 0,
                         isDouble ? Util::GetCurrentItemData(mDamageDie2) : 1, mCriticalMin->value(), mCriticalX->value(),
                         isDouble ? mCriticalX2->value() : 0, false);
    }
    row->setText(9, mSize->currentText());
    row->setText(10, mRange->currentText());
    row->setText(11, QString::number(mIncr->value()));
    row->setText(12, mStrengthBonus->currentText());
    row->setText(13, WeaponYesNo(mTwoHandBonus->isChecked()));
    row->setText(14, WeaponYesNo(mMasterwork->isChecked()));
    row->setText(15, WeaponYesNo(magic));
    if (magic || isNew)
        row->setText(16, magic ? QString::number(mMagicBonus->value()) : QString());
    row->setText(17, acts ? mActsAs->currentText() : QString());
    row->setText(18, Shown(Stored(mText->toPlainText())));
}

// Returns a null guid when no guid can be created or the insert fails, and then adds no row.
QUuid DB_CustomWeapon::InsertRecord()
{
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    const bool isDouble = IsDouble();
    // Twenty-nine columns and twenty-nine placeholders: the values below must keep this column
    // order.
    const QString sql =
        QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, SkillId,RangeId,SizeId,CoinCount,CoinType,DmgDieCount1,"
                       "DmgDieId1,DmgDieCount2,DmgDieId2,CriticalMin,CriticalX,CriticalX2,RangeInc,Weight,DamageType,"
                       "WeaponUse,StrBonus,ActsAs,IsMagic,MagicBonus,Masterwork,[2HandedMultiplier],HelpText,CanBeThrown,"
                       "UserSizeId,WieldType) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
            .arg(WeaponTable());
    const QVariantList values{guid,
                              Stored(mName->text()),
                              kSetUser,
                              Util::GetCurrentItemData(mClassification),
                              Util::GetCurrentItemData(mRange),
                              Util::GetCurrentItemData(mSize),
                              mCoinValue->value(),
                              Util::GetCurrentItemData(mCoinType),
                              mDamageCount->value(),
                              Util::GetCurrentItemData(mDamageDie),
                              isDouble ? mDamageCount2->value() : 0,
                              isDouble ? Util::GetCurrentItemData(mDamageDie2) : 1,
                              mCriticalMin->value(),
                              mCriticalX->value(),
                              isDouble ? mCriticalX2->value() : 0,
                              mIncr->isEnabled() ? mIncr->value() : 0,
                              Weight(mWeight->floatValue()),
                              Util::GetCurrentItemData(mType),
                              Util::GetCurrentItemData(mUse),
                              Util::GetCurrentItemData(mStrengthBonus),
                              mActsAsCheck->isChecked() ? Util::GetCurrentItemGuid(mActsAs) : QUuid(),
                              mMagical->isChecked(),
                              mMagicBonus->value(),
                              mMasterwork->isChecked(),
                              mTwoHandBonus->isChecked(),
                              Stored(mText->toPlainText()),
                              mCanBeThrown->isChecked(),
                              Util::GetCurrentItemData(mWielderSize),
                              Util::GetCurrentItemData(mWieldType)};
    if (!Execute({sql, values}))
        return QUuid();
    // The row is added only after the insert succeeded and is tagged as a user record.
    auto* row = new UIListViewSuperCompositeItem(mList);
    SetRowFromWidgets(row, true);
    row->SetGuid(guid);
    row->SetData(DB_Records::kUserRecordRow);
    return guid;
}

// Pairs each column name with the value the widgets now hold, using the same placeholders as
// insert for a single head, a disabled increment and an unchecked acts-as; MagicBonus is 0 when
// not magical.
QList<Field> DB_CustomWeapon::CurrentFields() const
{
    const bool isDouble = IsDouble();
    const bool magic = mMagical->isChecked();
    return {
        {QStringLiteral("Name"), Stored(mName->text())},
        {QStringLiteral("SizeId"), Util::GetCurrentItemData(mSize)},
        {QStringLiteral("Weight"), Weight(mWeight->floatValue())},
        {QStringLiteral("CoinCount"), mCoinValue->value()},
        {QStringLiteral("CoinType"), Util::GetCurrentItemData(mCoinType)},
        {QStringLiteral("RangeInc"), mIncr->isEnabled() ? mIncr->value() : 0},
        {QStringLiteral("SkillId"), Util::GetCurrentItemData(mClassification)},
        {QStringLiteral("RangeId"), Util::GetCurrentItemData(mRange)},
        {QStringLiteral("DmgDieCount1"), mDamageCount->value()},
        {QStringLiteral("DmgDieId1"), Util::GetCurrentItemData(mDamageDie)},
        {QStringLiteral("DmgDieCount2"), isDouble ? mDamageCount2->value() : 0},
        {QStringLiteral("DmgDieId2"), isDouble ? Util::GetCurrentItemData(mDamageDie2) : 1},
        {QStringLiteral("CriticalMin"), mCriticalMin->value()},
        {QStringLiteral("CriticalX"), mCriticalX->value()},
        {QStringLiteral("CriticalX2"), isDouble ? mCriticalX2->value() : 0},
        {QStringLiteral("DamageType"), Util::GetCurrentItemData(mType)},
        {QStringLiteral("WeaponUse"), Util::GetCurrentItemData(mUse)},
        {QStringLiteral("StrBonus"), Util::GetCurrentItemData(mStrengthBonus)},
        {QStringLiteral("ActsAs"), QVariant::fromValue(mActsAsCheck->isChecked() ? Util::GetCurrentItemGuid(mActsAs) : QUuid())},
        {QStringLiteral("Masterwork"), mMasterwork->isChecked() ? 1 : 0},
        {QStringLiteral("2HandedMultiplier"), mTwoHandBonus->isChecked()},
        {QStringLiteral("IsMagic"), magic},
        {QStringLiteral("MagicBonus"), magic ? mMagicBonus->value() : 0},
        {QStringLiteral("HelpText"), Stored(mText->toPlainText())},
        {QStringLiteral("CanBeThrown"), mCanBeThrown->isChecked()},
        {QStringLiteral("UserSizeId"), Util::GetCurrentItemData(mWielderSize)},
        {QStringLiteral("WieldType"), Util::GetCurrentItemData(mWieldType)}};
}

// Nothing is reloaded or redrawn when WriteChanged returns false. Otherwise the current row, taken
// as the shown record, is rewritten from the widgets.
void DB_CustomWeapon::UpdateRecord()
{
    if (!WriteChanged(this, WeaponTable(), mRecordGuid, CurrentFields(), mShown))
        return;
    RecordsChanged();
    if (QTreeWidgetItem* current = mList->currentItem())
        SetRowFromWidgets(current, false);
}

QList<Sql> DB_CustomWeapon::DeleteStatements() const
{
    // One statement, keyed by the shown record's guid.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(WeaponTable()), {mRecordGuid}}};
}

void DB_CustomWeapon::RecordRemoved()
{
    // A removed weapon can no longer be what another acts as.
    const int entry = Util::GetIndexOfItemWithGuid(mActsAs, mRecordGuid);
    if (entry >= 0)
        mActsAs->removeItem(entry);
    DB_CustomWeaponBase::RecordRemoved();
}
