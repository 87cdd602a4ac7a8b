/*
 * One page class edits both armor and shields: the shield flag picks the table, the list query,
 * the list columns and the map reloaded, and mType and mMaxDex are checked for null wherever used.
 * The constructor fills the record list and the combos before Start. ShowRecord loads one record
 * into the editor and keeps its fields in mShown, the baseline UpdateRecord compares against;
 * InsertRecord adds a user record and its row, and DeleteStatements removes the record by Guid.
 * FillList builds rows from the database and RowTexts from the editor, and both must give the same
 * columns in the same order.
 */
#include "Customize/D_UI/DB_CustomArmor.h"

#include "Customize/D_UI/DB_ItemFields.h"
#include "Customize/EquipmentBonus.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"
#include "editor/common/ComboRows.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DShieldInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

using namespace DB_Records;

namespace {

// The masterwork price kind a new armor or shield gets when it can be masterwork.
constexpr int kMasterworkArmor = 5;

// Shorthand for a table index's name, used to build every SQL statement here.
QString Name(int table) { return DDatabase::GetTableName(table); }
QString YesNo(bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

} // namespace

// A plain armor page is the shared constructor with the shield flag off.
DB_CustomArmor::DB_CustomArmor(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomArmor(parent, name, flags, false)
{
}

DB_CustomArmor::DB_CustomArmor(QWidget* parent, const char* name, Qt::WindowFlags flags, bool shield)
    : DB_CustomArmorBase(parent, name, flags, shield), mShield(shield)
{
    // The list and combos are filled before Start, and the magic bonus starts disabled until the
    // Magical box turns on and its toggled signal enables it.
    FillList();
    FillCombos();
    DB_ItemFields::SetUpWeight(mWeight);
    connect(mMagical, &QCheckBox::toggled, this, &DB_CustomArmor::slot_magical);
    connect(mBonusButton, &QPushButton::clicked, this, &DB_CustomArmor::slot_bonus);
    EnableMagicBonus(false);
    Start();
}

DB_CustomArmor::~DB_CustomArmor() = default;

DB_CustomShield::DB_CustomShield(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomArmor(parent, name, flags, true)
{
}

DB_CustomShield::~DB_CustomShield() = default;

// Armor and shields live in separate tables; every query, write and help text lookup goes through
// this choice.
int DB_CustomArmor::TableIndex() const { return mShield ? kTableInfoShield : kTableInfoArmor; }

// Characters read armor and shields from the map: they see a change at once.
void DB_CustomArmor::RecordsChanged()
{
    if (mShield)
        DDatabase::LoadShieldMap(nullptr);
    else
        DDatabase::LoadArmorMap(nullptr);
}

void DB_CustomArmor::FillList()
{
    // Table names for the record, size, coin, set and weight type; the weight type table joins
    // only the armor query.
    const QString A = Name(TableIndex()), Z = Name(kTableInfoSize), C = Name(kTableInfoCoin), S = Name(kTableTypesSet),
                  T = Name(kTableTypesWeight);
    // The source filter is appended after the joins, as %5 for shields and %6 for armor.
    const QString filter = DDatabase::MakeSourceFilter(TableIndex(), true, FCString());
    QString sql;
    // Shields have no MaxDex or WeightType and no weight type join, so their rows have two columns
    // fewer; both queries alias the name as shieldName so one read serves both.
    if (mShield)
        sql = QStringLiteral("SELECT %1.[Guid], %1.[Name] AS shieldName, SetType, HelpText, ArmorBonus, CheckPenalty, "
                             "SpellFailure, CoinCount, Weight, Masterwork, IsMagic, MagicBonus, %2.[Name] AS sizeName, "
                             "%3.[ShortName] AS coinName, %4.[Name] AS setName FROM ((%1 INNER JOIN %2 ON %1.[SizeId]=%2.[Id]) "
                             "INNER JOIN %3 ON %1.[CoinType]=%3.[Id]) INNER JOIN %4 ON %1.[SetType] = %4.[Guid]%5")
                  .arg(A, Z, C, S, filter);
    else
        sql = QStringLiteral("SELECT %1.[Guid], %1.[Name] AS shieldName, [SetType], [HelpText], [ArmorBonus], [MaxDex], "
                             "[CheckPenalty], [SpellFailure], [CoinCount], [Weight], [WeightType], [Masterwork], [IsMagic], "
                             "[MagicBonus], %5.[Name] as weightName, %2.[Name] AS sizeName, %3.[ShortName] AS coinName, "
                             "%4.[Name] AS setName FROM (((%1 INNER JOIN %2 ON %1.[SizeId]=%2.[Id]) INNER JOIN %5 ON "
                             "%1.[WeightType]=%5.[Id]) INNER JOIN %3 ON %1.[CoinType]=%3.[Id]) INNER JOIN %4 ON "
                             "%1.[SetType]=%4.[Guid]%6")
                  .arg(A, Z, C, S, T, filter);
    // Sorting is off while rows go in, so each is appended in query order; it is turned on again
    // once all are added.
    mList->clear();
    mList->setSortingEnabled(false);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid guid = rows->getGUID(QStringLiteral("Guid"));
            // Rows with a null Guid are skipped and get no list row.
            if (guid.isNull())
                continue;
            const bool magic = rows->getInt(QStringLiteral("IsMagic")) != 0;
            // Column order: name, set, size, weight, weight type, price, bonus, max dex, penalty,
            // failure, masterwork, magic, magic bonus, help; weight type and max dex are armor
            // only.
            QStringList texts{Shown(rows->getString(QStringLiteral("shieldName"))), rows->getString(QStringLiteral("setName")),
                              rows->getString(QStringLiteral("sizeName")), WeightText(rows->getDouble(QStringLiteral("Weight")))};
            if (!mShield)
                texts.append(rows->getString(QStringLiteral("weightName")));
            texts.append(QString::number(rows->getLong(QStringLiteral("CoinCount"))) + QLatin1Char(' ') +
                         rows->getString(QStringLiteral("coinName")));
            texts.append(QString::number(rows->getInt(QStringLiteral("ArmorBonus"))));
            if (!mShield)
                texts.append(QString::number(rows->getInt(QStringLiteral("MaxDex"))));
            texts.append(QString::number(rows->getInt(QStringLiteral("CheckPenalty"))));
            texts.append(QString::number(rows->getInt(QStringLiteral("SpellFailure"))));
            texts.append(YesNo(rows->getInt(QStringLiteral("Masterwork")) != 0));
            texts.append(YesNo(magic));
            // A record that is not magical shows an empty bonus cell whatever MagicBonus holds.
            texts.append(magic ? QString::number(rows->getInt(QStringLiteral("MagicBonus"))) : QString());
            texts.append(Shown(rows->getString(QStringLiteral("HelpText"))));
            // The set's Guid is kept with the row, apart from the set name shown in column 1.
            AddRecordRow(mList, guid, rows->getGUID(QStringLiteral("SetType")), texts);
        }
    });
    mList->setSortingEnabled(true);
    MakeFirstRowCurrent(mList);
}

void DB_CustomArmor::FillCombos()
{
    const FCString id("Id");
    // Coins are filled by a query of their own, showing ShortName with Id as each entry's data.
    Util::FillComboWithTable(mSize, kTableInfoSize, 1, 9999, id, FCString());
    if (mType != nullptr)
        Util::FillComboWithTable(mType, kTableTypesWeight, 0, 9999, id, FCString());
    comborows::Filler coins(mCoinType);
    Query({QStringLiteral("SELECT Id, ShortName FROM %1 ").arg(Name(kTableInfoCoin)), {}}, [&coins](odbc::ResultSet* rows) {
        while (rows->next())
            coins.AddData(rows->getString(QStringLiteral("ShortName")), rows->getInt(QStringLiteral("Id")));
    });
    coins.Finish();
}

bool DB_CustomArmor::ShowRecord(UIListViewItem*)
{
    bool found = false;
    // A pointer of the shared base type lets the same getters below read either kind of record.
    std::unique_ptr<DArmorShieldBaseInfo> info;
    if (mShield)
        info = std::make_unique<DShieldInfo>();
    else
        info = std::make_unique<DArmorInfo>();
    Query({QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(Name(TableIndex())), {mRecordGuid}}, [&](odbc::ResultSet* rows) {
        // Only the first matching row is read; with none, the editor is left as it was and false
        // is returned.
        if (rows->next()) {
            info->SetData(rows);
            found = true;
        }
    });
    if (!found)
        return false;
    mName->setText(Shown(info->GetItemName()));
    mCoinValue->setValue(info->GetCost());
    Util::SetCurrentItemWithData(mCoinType, int(info->GetCostCoinType()));
    if (mType != nullptr)
        Util::SetCurrentItemWithData(mType, info->GetWeightType());
    mWeight->setFloatValue(info->GetWeight());
    Util::SetCurrentItemWithData(mSize, int(info->GetSizeType()));
    mBonus->setValue(info->GetArmorBonus());
    if (mMaxDex != nullptr)
        mMaxDex->setValue(info->GetMaxDex());
    mCheckPenalty->setValue(info->GetArmorCheckPenalty(false));
    mSpellFailure->setValue(info->GetArcaneSpellFailure());
    // Any nonzero masterwork kind shows as ticked, and CurrentFields turns ticked into
    // kMasterworkArmor, so mShown holds 5 rather than the stored kind.
    mMasterwork->setChecked(info->GetMasterWorkType() != 0);
    mMagical->setChecked(info->GetIsMagic());
    mMagicBonus->setValue(info->GetMagicBonus());
    FCString text;
    DDatabase::GetHelpText(TableIndex(), mRecordGuid, text);
    mText->setPlainText(Shown(text));
    // The fields as shown become the baseline UpdateRecord compares the edited fields with.
    mShown = CurrentFields();
    return true;
}

// The bonus button is usable only in edit mode 1.
void DB_CustomArmor::EditModeChanged(int mode) { mBonusButton->setEnabled(mode == 1); }

void DB_CustomArmor::EnableMagicBonus(bool enabled)
{
    TextMagicBonus->setEnabled(enabled);
    mMagicBonus->setEnabled(enabled);
}

void DB_CustomArmor::ClearForNew() { mName->clear(); }

void DB_CustomArmor::slot_magical(bool on) { EnableMagicBonus(on); }

// The bonus editor gets the record's Guid, the name as typed and whether the data frame is
// enabled.
void DB_CustomArmor::slot_bonus() { EquipmentBonus::Edit(this, mRecordGuid, mName->text(), mDataFrame->isEnabled()); }

bool DB_CustomArmor::ChoicesMade()
{
    // Size and price, plus type where the form has it, must each have a choice; each caption's
    // text goes with its combo to CheckChoices.
    QList<Choice> choices{{mSize, TextSize->text()}, {mCoinType, TextPrice->text()}};
    if (mType != nullptr)
        choices.append({mType, TextType->text()});
    return CheckChoices(this, choices);
}

QList<Field> DB_CustomArmor::CurrentFields() const
{
    const bool magic = mMagical->isChecked();
    // Name comes first; InsertRecord skips it because it adds Name with the Guid and set itself.
    QList<Field> fields{{QStringLiteral("Name"), Stored(mName->text())},
                        {QStringLiteral("SizeId"), Util::GetCurrentItemData(mSize)},
                        {QStringLiteral("Weight"), Weight(mWeight->floatValue())}};
    if (mType != nullptr)
        fields.append({QStringLiteral("WeightType"), Util::GetCurrentItemData(mType)});
    fields.append({QStringLiteral("CoinCount"), mCoinValue->value()});
    fields.append({QStringLiteral("CoinType"), Util::GetCurrentItemData(mCoinType)});
    fields.append({QStringLiteral("ArmorBonus"), mBonus->value()});
    if (mMaxDex != nullptr)
        fields.append({QStringLiteral("MaxDex"), mMaxDex->value()});
    fields.append({QStringLiteral("CheckPenalty"), mCheckPenalty->value()});
    fields.append({QStringLiteral("SpellFailure"), mSpellFailure->value()});
    // A ticked box stores kMasterworkArmor, 5; an unticked one stores 0.
    fields.append({QStringLiteral("Masterwork"), mMasterwork->isChecked() ? kMasterworkArmor : 0});
    fields.append({QStringLiteral("IsMagic"), magic ? 1 : 0});
    // A record that is not magical stores a magic bonus of 0 on update.
    fields.append({QStringLiteral("MagicBonus"), magic ? mMagicBonus->value() : 0});
    fields.append({QStringLiteral("HelpText"), Stored(mText->toPlainText())});
    return fields;
}

QStringList DB_CustomArmor::RowTexts(const QString& setName) const
{
    // The editor's values in FillList's column order; Stored then Shown makes the name and help
    // look as they would after a reload.
    const bool magic = mMagical->isChecked();
    QStringList texts{Shown(Stored(mName->text())), setName, mSize->currentText(), WeightText(mWeight->floatValue())};
    if (mType != nullptr)
        texts.append(mType->currentText());
    texts.append(QString::number(mCoinValue->value()) + QLatin1Char(' ') + mCoinType->currentText());
    texts.append(QString::number(mBonus->value()));
    if (mMaxDex != nullptr)
        texts.append(QString::number(mMaxDex->value()));
    texts.append(QString::number(mCheckPenalty->value()));
    texts.append(QString::number(mSpellFailure->value()));
    texts.append(YesNo(mMasterwork->isChecked()));
    texts.append(YesNo(magic));
    texts.append(magic ? QString::number(mMagicBonus->value()) : QString());
    texts.append(Shown(Stored(mText->toPlainText())));
    return texts;
}

QUuid DB_CustomArmor::InsertRecord()
{
    // An empty Guid comes back when no Guid can be made or the insert fails, and the list is then
    // left unchanged.
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    QStringList columns{QStringLiteral("[Guid]"), QStringLiteral("Name"), QStringLiteral("SetType")};
    // A new record always belongs to the user set.
    QVariantList values{guid, Stored(mName->text()), kSetUser};
    // New records store the magic bonus whether or not the record is magical.
    for (const Field& field : CurrentFields()) {
        if (field.column == QLatin1String("Name"))
            continue;
        columns.append(field.column);
        // Armor that is not magical with a bonus of 2 stores MagicBonus 2 here, where UpdateRecord
        // would store 0.
        values.append(field.column == QLatin1String("MagicBonus") ? QVariant(mMagicBonus->value()) : field.value);
    }
    QStringList markers;
    // One marker per value: armor with every field has Guid, Name, SetType and 13 more columns, so
    // 16 markers.
    for (int i = 0; i < int(values.size()); ++i)
        markers.append(QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Name(TableIndex()), columns.join(QStringLiteral(", ")), markers.join(QLatin1Char(',')));
    if (!Execute({sql, values}))
        return QUuid();
    // The new row's set column reads User.
    auto* row = AddGuidRow(mList, guid, RowTexts(QStringLiteral("User")));
    row->SetData(DB_Records::kUserRecordRow);
    return guid;
}

void DB_CustomArmor::UpdateRecord()
{
    // When WriteChanged returns false, neither the map nor the list row is touched.
    if (!WriteChanged(this, Name(TableIndex()), mRecordGuid, CurrentFields(), mShown))
        return;
    RecordsChanged();
    // The current row is rewritten in place, keeping the set name it already shows in column 1.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        const QStringList texts = RowTexts(current->text(1));
        for (int column = 0; column < int(texts.size()); ++column)
            current->setText(column, texts.at(column));
    }
}

QList<Sql> DB_CustomArmor::DeleteStatements() const
{
    // A single statement that deletes the record by its Guid from the armor or shield table.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(Name(TableIndex())), {mRecordGuid}}};
}
