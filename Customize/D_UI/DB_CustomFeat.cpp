/*
 * Edits feats: a list of feats, the fields of the chosen feat, and an auxiliary tab with the
 * feat's prerequisites and the classes that grant it as a bonus feat. The overrides ShowRecord,
 * InsertRecord, UpdateRecord and DeleteStatements read from the cached feat map and write the feat
 * tables, and RecordShown refreshes the auxiliary tab. Prerequisite kinds are described by the
 * kKindPages table: what fills the data box, how the number box behaves, which column each value
 * is written to, and how a stored row is shown. A kind change runs FillDataBox, then
 * reqDataChanged, then UpdateRequirementButtons. Adding or deleting a prerequisite writes one row
 * and then refills the list from the database.
 */
#include "Customize/D_UI/DB_CustomFeat.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "Customize/FeatBonus.h"
#include "System/UIListItems.h"
#include "editor/common/ComboRows.h"
#include "editor/common/EntryWidths.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/database/FormatRecordText.h"
#include "core/odbc/Odbc.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/Feat.h"
#include "core/records/FeatRequirementKinds.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <limits>

using namespace DB_Records;

namespace {

// Used as the upper Id bound when filling combos, so every Id from the lower bound upward is
// taken.
constexpr int kFeatMaxId = std::numeric_limits<int>::max();

QString FeatT(int table) { return DDatabase::GetTableName(table); }
// As the statements below show, F(0) is written with the feat's own columns and F(2) with the
// prerequisite columns.
QString F(int index) { return Feat::getTableName(index); }

// The name of the row of an Id-keyed table; empty when there is none.
QString NameById(int table, int id)
{
    DSimpleInfo info;
    return DDatabase::GetInfo(table, id, &info) ? QString(info.GetInfoName()) : QString();
}

// Does the same as NameById for GUID-keyed tables, and returns an empty string when no row is
// found.
QString NameByGuid(int table, const QUuid& guid)
{
    DSimpleGuidInfo info;
    return DDatabase::GetInfo(table, guid, &info) ? QString(info.GetInfoName()) : QString();
}

// For example, 5 becomes " (5)", with a leading space.
QString InParentheses(int number) { return QStringLiteral(" (%1)").arg(number); }

void Sort(QComboBox* combo)
{
    Util::SortRows(combo);
    // After sorting, the first entry is selected, or none when the box is empty.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void RemoveData(QComboBox* combo, int data)
{
    // Only the first row carrying that data is removed, and nothing happens when there is none.
    const int index = Util::GetIndexOfItemWithData(combo, data);
    if (index >= 0)
        combo->removeItem(index);
}

void FirstCurrent(QComboBox* combo) { combo->setCurrentIndex(combo->count() > 0 ? 0 : -1); }

// ---- The requirement kinds the page edits ----

// What fills the data box of a kind.
enum class Source {
    kNone, // no list: the box is emptied and off
    kGuids, // the table's rows by GUID, the null row left out
    kGuidsWithNull, // the table's rows by GUID, the null row too
    kSkills, // the skills; a skill of several kinds offers its kinds in the second box
    kIds, // the table's rows by Id
    kVariables, // the character variables, by name
    kMagicKinds // arcane or divine, arcane, divine, psionic: offered whether or not the feat may change
};

// What the number box does for a kind.
enum class Number {
    kOff, // set to 0 and off
    // On when the feat can be edited, and its value is kept.
    kOn,
    // Reset to 0 each time the kind is chosen, then behaves like kOn.
    kOnFromZero,
    kWhenFeatureTakesOne, // on when the chosen feature's name holds "%d"
    kShownOff // off, its value kept
};

// The column of "[info Feat Requirements]" that a box's value is written to.
enum class Column { kNone, kAbility, kFeatId, kSkillId, kClass, kData, kDataGuid, kSubData };

// What a row's Data column shows: the row's Data (n), SubData (s), the names joined to it and
// its DataGuid.
struct RowValues
{
    int n;
    int s;
    // These are references, so a RowValues must not outlive the strings it was built from;
    // RequirementText builds one that lives only for the call.
    const QString& skillName;
    const QString& featName;
    const QString& statName;
    const QString& className;
    const QUuid& dataGuid;
};

// One row of the kind table. PageOf finds it by kind, and the page fills, enables and writes its
// boxes from it.
struct KindPage
{
    int kind;
    Source source;
    int table; // of the data box (kGuids, kGuidsWithNull, kIds)
    bool sorted; // the data box's rows by name; else as read
    bool dropNone; // the row of Id 0 is left out
    // The column that the data box's value is written to.
    Column listColumn;
    Number number;
    Column numberColumn; // written when the number box is on
    // Builds the Data column of the prerequisite list from a stored row.
    QString (*text)(const RowValues&);
};

QString MagicKindOrUnknown(int kind)
{
    return kind >= featreq::kArcaneOrDivine && kind <= featreq::kLastCasterKind ? DB_CustomFeat::MagicKindName(kind)
                                                                                : QStringLiteral("???");
}
QString JustTheNumber(const RowValues& row) { return QString::number(row.n); }
QString Nothing(const RowValues&) { return QString(); }

QString SkillText(const RowValues& row)
{
    // Shows the skill name, followed by the sub-skill name in parentheses when the row has a
    // DataGuid that matches a sub-skill.
    QString text = row.skillName;
    if (!row.dataGuid.isNull()) {
        QString subName;
        Query({QStringLiteral("SELECT * FROM %1 WHERE (SubGuid=?)").arg(FeatT(kTableInfoSkillSub)) +
                   DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()),
               {row.dataGuid}},
              [&subName](odbc::ResultSet* rows) {
                  // Only the first matching sub-skill row is read.
                  if (rows->next())
                      subName = rows->getString(QStringLiteral("Name"));
              });
        // subName stays null when no row matched, and then no parentheses are added.
        if (!subName.isNull())
            text += QStringLiteral(" (") + subName + QLatin1Char(')');
    }
    return WithNumber(text, row.n);
}

QString FeatureText(const RowValues& row)
{
    DSimpleGuidInfo feature;
    // A feature that is missing gives an empty text.
    if (!DDatabase::GetInfo(kTableInfoFeatures, row.dataGuid, &feature))
        return QString();
    // A feature's name may hold "%d" for the number; nothing else in it is read as a format.
    return FormatRecordText(feature.GetInfoName(), {row.n, row.s});
}

QString VariableText(const RowValues& row)
{
    DSimpleInfo variable;
    // The variable is looked up by SubData, and the number shown is Data; for example, Data 10
    // appears as "Name (10)".
    if (!DDatabase::GetInfo(kTableInfoVariableNames, row.s, &variable))
        return QString();
    return QString(variable.GetInfoName()) + InParentheses(row.n);
}

// A kind that takes only a number (levels, bonuses, points), as a kind the page does not know.
constexpr KindPage NumberOnly(int kind)
{
    // The number is written to Data and shown alone, and there is no data box. PageOf also returns
    // this page for unknown kinds.
    return {kind, Source::kNone, 0, false, false, Column::kNone, Number::kOn, Column::kData, JustTheNumber};
}

// clang-format off
constexpr KindPage kKindPages[] = {
    {featreq::kFeat, Source::kGuids, kTableInfoFeat, true, false, Column::kFeatId, Number::kOff, Column::kNone,
     [](const RowValues& row) { return row.featName; }},
    {featreq::kSkill, Source::kSkills, kTableInfoSkill, true, false, Column::kSkillId, Number::kOn, Column::kData, SkillText},
    NumberOnly(featreq::kBaseAttack),
    {featreq::kWeaponProficiency, Source::kNone, 0, false, false, Column::kNone, Number::kOff, Column::kNone, Nothing},
    {featreq::kAbility, Source::kIds, kTableTypesAbilities, false, false, Column::kAbility, Number::kOn, Column::kData,
     [](const RowValues& row) { return row.statName + InParentheses(row.n); }},
    NumberOnly(featreq::kCasterLevel),
    {featreq::kClass, Source::kGuids, kTableInfoClass, true, false, Column::kClass, Number::kOn, Column::kData,
     [](const RowValues& row) { return WithNumber(row.className, row.n); }},
    NumberOnly(featreq::kCharacterLevel),
    {featreq::kSpeed, Source::kIds, kTableInfoSpeed, false, false, Column::kData, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameById(kTableInfoSpeed, row.n); }},
    {featreq::kRacialFeat, Source::kNone, 0, false, false, Column::kNone, Number::kOff, Column::kNone, Nothing},
    NumberOnly(featreq::kEffectiveLevel),
    {featreq::kRaceFamily, Source::kIds, kTableTypesRaceFamily, true, true, Column::kData, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameById(kTableTypesRaceFamily, row.n); }},
    {featreq::kQuality, Source::kGuidsWithNull, kTableInfoRaceSpecialQuality, false, false, Column::kDataGuid, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameByGuid(kTableInfoRaceSpecialQuality, row.dataGuid); }},
    {featreq::kAttack, Source::kGuidsWithNull, kTableInfoRaceSpecialAttack, false, false, Column::kDataGuid, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameByGuid(kTableInfoRaceSpecialAttack, row.dataGuid); }},
    {featreq::kFeatType, Source::kIds, kTableTypesFeat, false, false, Column::kData, Number::kOn, Column::kSubData,
     [](const RowValues& row) { return WithNumber(NameById(kTableTypesFeat, row.n), row.s); }},
    {featreq::kSpell, Source::kGuids, kTableInfoSpell, false, false, Column::kDataGuid, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameByGuid(kTableInfoSpell, row.dataGuid); }},
    {featreq::kDomainSpells, Source::kGuids, kTableInfoDomain, false, false, Column::kDataGuid, Number::kOn, Column::kData,
     [](const RowValues& row) { return WithNumber(NameByGuid(kTableInfoDomain, row.dataGuid), row.n); }},
    {featreq::kSchoolSpells, Source::kGuids, kTableInfoSpellSchools, false, false, Column::kDataGuid, Number::kOn, Column::kData,
     [](const RowValues& row) { return WithNumber(NameByGuid(kTableInfoSpellSchools, row.dataGuid), row.n); }},
    {featreq::kDomain, Source::kGuids, kTableInfoDomain, false, false, Column::kDataGuid, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameByGuid(kTableInfoDomain, row.dataGuid); }},
    {featreq::kAlignment, Source::kIds, kTableInfoAlignment, true, true, Column::kData, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameById(kTableInfoAlignment, row.n); }},
    {featreq::kPartialAlignment, Source::kIds, kTableTypesAlignmentFlags, true, true, Column::kData, Number::kOff, Column::kNone,
     [](const RowValues& row) { return NameById(kTableTypesAlignmentFlags, row.n); }},
    {featreq::kClassFeature, Source::kGuids, kTableInfoFeatures, false, false, Column::kDataGuid, Number::kWhenFeatureTakesOne, Column::kData,
     FeatureText},
    {featreq::kSpellLevel, Source::kMagicKinds, 0, false, false, Column::kSubData, Number::kOn, Column::kData,
     [](const RowValues& row) { return MagicKindOrUnknown(row.s) + InParentheses(row.n); }},
    {featreq::kCastsHighest, Source::kMagicKinds, 0, false, false, Column::kData, Number::kShownOff, Column::kNone,
     [](const RowValues& row) { return MagicKindOrUnknown(row.n); }},
    NumberOnly(featreq::kBasePowerPoints),
    NumberOnly(featreq::kBaseFortitude),
    NumberOnly(featreq::kBaseReflex),
    NumberOnly(featreq::kBaseWill),
    {featreq::kVariable, Source::kVariables, kTableInfoVariableNames, false, false, Column::kSubData, Number::kOnFromZero, Column::kData,
     VariableText},
    NumberOnly(featreq::kPowerPoints),
    NumberOnly(featreq::kManifesterLevel),
};
// clang-format on

const KindPage& PageOf(int kind)
{
    // The scan is linear and the first matching kind wins; an unlisted kind falls back to a
    // number-only page, so the number box is on and its value goes to Data.
    static constexpr KindPage unknown = NumberOnly(-1);
    for (const KindPage& page : kKindPages)
        if (page.kind == kind)
            return page;
    return unknown;
}

bool TakesListValue(int kind) { return PageOf(kind).source != Source::kNone; }

void FillDataBox(QComboBox* combo, const KindPage& page)
{
    switch (page.source) {
    // The function returns here, so dropNone and sorting are never applied to an empty box.
    case Source::kNone: Util::ClearRows(combo); return;
    case Source::kGuids: Util::FillComboBoxWithGuidTable(combo, page.table, true); break;
    case Source::kGuidsWithNull: Util::FillComboBoxWithGuidTable(combo, page.table, false); break;
    case Source::kSkills: Util::FillComboWithGuidTable(combo, page.table, true, FCString("GUID"), FCString()); break;
    // Rows with Ids from 0 to kFeatMaxId, keyed by the "ID" column.
    case Source::kIds: Util::FillComboWithTable(combo, page.table, 0, kFeatMaxId, FCString("ID"), FCString()); break;
    // Variable rows with Ids from 0 to 999999, keyed by Id and shown by Name.
    case Source::kVariables: Util::FillComboWithTable(combo, page.table, 0, 999999, FCString("Id"), FCString("Name")); break;
    case Source::kMagicKinds: {
        // Each fixed entry carries its featreq value as data, so InsertRequirement writes it
        // unchanged.
        comborows::Filler items(combo);
        items.Clear();
        for (int magic : {featreq::kArcaneOrDivine, featreq::kArcane, featreq::kDivine, featreq::kPsionic})
            items.AddData(DB_CustomFeat::MagicKindName(magic), magic);
        items.Finish();
        break;
    }
    }
    // The Id 0 row is removed before sorting, so the entry selected afterwards is never that row.
    if (page.dropNone)
        RemoveData(combo, 0);
    if (page.sorted)
        Sort(combo);
    else
        FirstCurrent(combo);
}

} // namespace

DB_CustomFeat::DB_CustomFeat(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_CustomFeatBase(parent, name, flags)
{
    // A prerequisite's kind and data show whole, the longest feat's name too.
    KeepWidthToEntries(mReqType, mReqType->minimumWidth());
    KeepWidthToEntries(mReqDataCombo, mReqDataCombo->minimumWidth());
    KeepWidthToEntries(mReqDataCombo2, mReqDataCombo2->minimumWidth());
    // The three fills run before the signals are connected, so filling emits nothing into these
    // slots.
    FillList();
    FillTypeCombos();
    FillBonusClassCombo();
    connect(mReqDeleteButton, &QPushButton::clicked, this, &DB_CustomFeat::deleteReq);
    connect(mReqAddButton, &QPushButton::clicked, this, &DB_CustomFeat::acceptReq);
    // The previous-item argument is dropped; both signals only refresh the buttons.
    connect(mReqList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { reqRecordSelected(item); });
    connect(mReqList, &QTreeWidget::itemSelectionChanged, this, [this] { reqRecordSelected(mReqList->currentItem()); });
    // qOverload<int> selects the int overload of activated.
    connect(mReqType, qOverload<int>(&QComboBox::activated), this, &DB_CustomFeat::reqTypeChanged);
    connect(mReqDataCombo, qOverload<int>(&QComboBox::activated), this, &DB_CustomFeat::reqDataChanged);
    connect(mBonusAddButton, &QPushButton::clicked, this, &DB_CustomFeat::addBonusClass);
    connect(mBonusDeleteButton, &QPushButton::clicked, this, &DB_CustomFeat::deleteBonusClass);
    connect(mBonusList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { bonusClassRecordSelected(item); });
    connect(mBonusList, &QTreeWidget::itemSelectionChanged, this,
            [this] { bonusClassRecordSelected(mBonusList->currentItem()); });
    connect(mBonusButton, &QPushButton::clicked, this, &DB_CustomFeat::slot_bonus);
    Start();
}

DB_CustomFeat::~DB_CustomFeat() = default;

void DB_CustomFeat::ActivatePage()
{
    // Refilled boxes keep showing the entries they showed.
    const int type = Util::GetCurrentItemData(mFeatType);
    const int stack = Util::GetCurrentItemData(mFeatStackType);
    const int target = Util::GetCurrentItemData(mFeatTargetType);
    const int kind = Util::GetCurrentItemData(mReqType);
    FillTypeCombos();
    // The entries are restored by item data rather than by index, because refilling and sorting
    // mReqType can move them.
    Util::SetCurrentItemWithData(mFeatType, type);
    Util::SetCurrentItemWithData(mFeatStackType, stack);
    Util::SetCurrentItemWithData(mFeatTargetType, target);
    Util::SetCurrentItemWithData(mReqType, kind);
    // The bonus class combo is refilled and reset to its first row, not restored.
    FillBonusClassCombo();
}

// The auxiliary tab is enabled only in mode 1.
void DB_CustomFeat::EditModeChanged(int mode) { mAuxTab->setEnabled(mode == 1); }

void DB_CustomFeat::FillTypeCombos()
{
    // Feat types are read from Id -1, and the other tables from Id 0.
    Util::FillComboBoxWithTable(mFeatType, kTableTypesFeat, -1, kFeatMaxId, FCString("Name"));
    Util::FillComboBoxWithTable(mFeatStackType, kTableTypesFeatStacking, 0, kFeatMaxId, FCString("Name"));
    Util::FillComboBoxWithTable(mFeatTargetType, kTableTypesFeatTargets, 0, kFeatMaxId, FCString("Name"));
    Util::FillComboBoxWithTable(mReqType, kTableTypesFeatRequirements, 0, kFeatMaxId, FCString("Name"));
    // Only the prerequisite kinds are sorted by name; the other boxes keep the order of the table.
    Util::SortRows(mReqType);
}

void DB_CustomFeat::FillList()
{
    // The placeholders are f for the feat table, s for sets, t for types, k for stacking and g for
    // targets.
    const QString f = F(0);
    const QString s = FeatT(kTableTypesSet);
    const QString t = FeatT(kTableTypesFeat);
    const QString k = FeatT(kTableTypesFeatStacking);
    const QString g = FeatT(kTableTypesFeatTargets);
    // The joins are inner joins, so a feat whose SetType, Type, StackType or Target has no
    // matching row is not listed.
    const QString sql =
        QStringLiteral(
            "SELECT %1.[Guid] AS Guid, %1.[SetType] AS SetType, Description, %1.Name As FeatName, %2.Name as SetName, %3.Name as TypeName, "
            "%4.Name AS StackName, %5.Name AS TargetName FROM %2 INNER JOIN (%3 INNER JOIN (%5 INNER JOIN (%4 "
            "INNER JOIN %1 ON %4.Id = %1.StackType) ON %5.Id = %1.Target) ON %3.Id = %1.Type) ON %2.Guid = %1.SetType")
            .arg(f, s, t, k, g) +
        DDatabase::MakeSourceFilter(kTableInfoFeat, true, FCString());
    // The read transaction lasts until the function returns, so it covers both the query and the
    // choice of the first row.
    const odbc::ReadTransaction reading(DDatabase::GetConnection());
    {
        // Emptying the list loads no record; the first row of the new list is loaded below.
        const QSignalBlocker blocker(mFeatList);
        mFeatList->clear();
    }
    // Rows go through the batch and appear only after Finish, which must come after Query.
    RowBatch batch(mFeatList);
    Query({sql, {}}, [&batch](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int text = rows->findColumn(QStringLiteral("Description"));
        const int name = rows->findColumn(QStringLiteral("FeatName"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        const int type = rows->findColumn(QStringLiteral("TypeName"));
        const int stack = rows->findColumn(QStringLiteral("StackName"));
        const int target = rows->findColumn(QStringLiteral("TargetName"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            if (key.isNull())
                continue;
            // The columns are name, set, type, stack, target and description; UpdateRecord writes
            // indexes 0 and 2 to 5 in this same order.
            batch.AddRecord(key, rows->getGUID(set),
                            {Shown(rows->getString(name)), rows->getString(setName), rows->getString(type),
                             rows->getString(stack), rows->getString(target), Shown(rows->getString(text))});
        }
    });
    batch.Finish();
    // With no rows, no current-row change happens, so LoadRecord is called directly.
    if (mFeatList->topLevelItemCount() > 0)
        MakeFirstRowCurrent(mFeatList);
    else
        LoadRecord();
}

bool DB_CustomFeat::ShowRecord(UIListViewItem*)
{
    // The fields are read from the cached feat map, not from the table, so a GUID missing from the
    // map shows nothing and returns false.
    DFeatInfo* feat = Feat::getInfo(mRecordGuid);
    if (feat == nullptr)
        return false;
    mFeatName->setText(Shown(feat->GetFeatName()));
    Util::SetCurrentItemWithData(mFeatType, feat->GetFeatType());
    Util::SetCurrentItemWithData(mFeatStackType, feat->GetFeatStackType());
    Util::SetCurrentItemWithData(mFeatTargetType, feat->GetFeatTargetType());
    FCString text;
    // The description is not part of DFeatInfo and is fetched separately.
    Feat::getDescription(mRecordGuid, text);
    mFeatHelpText->setPlainText(Shown(text));
    return true;
}

void DB_CustomFeat::RecordShown(bool) { UpdateAuxTab(); }

void DB_CustomFeat::UpdateAuxTab()
{
    // A new or missing record has a null GUID, and the tab is then disabled.
    const bool shown = !mRecordGuid.isNull();
    // The prerequisite list is cleared in both branches; the bonus list is cleared only in the
    // else branch, because FillBonusClassList clears it itself.
    mReqList->clear();
    if (shown) {
        FillRequirementList();
        FillBonusClassList();
        mBonusClass->setEnabled(mEditable);
        mBonusAddButton->setEnabled(mEditable);
    } else {
        mBonusList->clear();
        UpdateBonusClassButtons();
    }
    mAuxTab->setEnabled(shown);
    SetRequirementEditEnabled(shown && mEditable);
    // Calling reqTypeChanged reapplies the current kind's box states for the new record and edit
    // state; the argument is unused.
    reqTypeChanged(-1);
    UpdateRequirementButtons();
}

void DB_CustomFeat::ClearForNew()
{
    mFeatName->clear();
    UpdateAuxTab();
}

// Every new feat gets a fresh GUID and the set kSetUser. A null GUID is returned when creating the
// GUID or writing the row fails.
QUuid DB_CustomFeat::InsertRecord()
{
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, Type, StackType, Target, Description) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(F(0));
    if (!Execute({sql,
                  {guid, Stored(mFeatName->text()), kSetUser, Util::GetCurrentItemData(mFeatType),
                   Util::GetCurrentItemData(mFeatStackType), Util::GetCurrentItemData(mFeatTargetType),
                   Stored(mFeatHelpText->toPlainText())}}))
        return QUuid();
    return guid;
}

void DB_CustomFeat::UpdateRecord()
{
    if (mRecordGuid.isNull())
        return;
    const int type = Util::GetCurrentItemData(mFeatType);
    const int stack = Util::GetCurrentItemData(mFeatStackType);
    const int target = Util::GetCurrentItemData(mFeatTargetType);
    // Nothing follows a record that is gone or could not be written.
    if (UpdateChanged(F(0), mRecordGuid,
                      {{QStringLiteral("Name"), Stored(mFeatName->text())},
                       {QStringLiteral("Type"), type},
                       {QStringLiteral("StackType"), stack},
                       {QStringLiteral("Target"), target},
                       {QStringLiteral("Description"), Stored(mFeatHelpText->toPlainText())}}) != UpdateResult::Written)
        return;
    // The cached feat follows at once; the map is not read again.
    if (DFeatInfo* feat = Feat::getInfo(mRecordGuid)) {
        feat->SetFeatName(FCString(Stored(mFeatName->text())));
        feat->SetFeatType(DFeatType(type));
        feat->SetFeatStackType(stack);
        feat->SetFeatTargetType(target);
    }
    // Column 1, the set name, is not touched because the set is not edited here.
    if (QTreeWidgetItem* current = mFeatList->currentItem()) {
        // Shown(Stored(...)) makes the list show the text as it will read back from the table.
        current->setText(0, Shown(Stored(mFeatName->text())));
        current->setText(2, mFeatType->currentText());
        current->setText(3, mFeatStackType->currentText());
        current->setText(4, mFeatTargetType->currentText());
        current->setText(5, Shown(Stored(mFeatHelpText->toPlainText())));
    }
}

// The statements delete the feat row by Guid, its prerequisites by Id, and its class links by
// FeatId, all with the same GUID.
QList<Sql> DB_CustomFeat::DeleteStatements() const
{
    // The feat goes with its requirements and class links, or nothing goes.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(F(0)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE (Id=?);").arg(F(2)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE (FeatId=?);").arg(FeatT(kTableInfoClassBonusFeats)), {mRecordGuid}}};
}

// Characters read feats from the map.
void DB_CustomFeat::RecordsChanged() { Feat::reloadMap(); }

// ---- Class/Bonus tab ----

void DB_CustomFeat::FillBonusClassCombo()
{
    // The combo is cleared, then filled from the query rows, then finished.
    comborows::Filler classes(mBonusClass);
    classes.Clear();
    const QString a = FeatT(kTableInfoClass);
    const QString cf = FeatT(kTableInfoClassFeatures);
    const QString fe = FeatT(kTableInfoFeatures);
    // A compound SELECT orders by a column of its result.
    const QString sql = QStringLiteral("SELECT [Guid],[Name] FROM %1 WHERE ((BonusFP>0) OR (LevelsForBonusFP>0))").arg(a) +
                        DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString()) +
                        QStringLiteral(" UNION SELECT DISTINCT %1.[Guid],%1.[Name] FROM %1,%2,%3 WHERE (%2.[ClassId]=%1.[Guid]) "
                                       "AND (%2.[FeatureId]=%3.[Guid]) AND (%3.[Type]=?)")
                            .arg(a, cf, fe) +
                        DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString()) +
                        DDatabase::MakeSourceFilter(kTableInfoClassFeatures, false, FCString()) +
                        DDatabase::MakeSourceFilter(kTableInfoFeatures, false, FCString()) + QStringLiteral(" ORDER BY [Name]");
    // Columns are read by position in the SELECT's order: 1 is Guid and 2 is Name.
    Query({sql, {18}}, [&classes](odbc::ResultSet* rows) {
        while (rows->next())
            classes.AddGuid(rows->getString(2), rows->getGUID(1));
    });
    classes.Finish();
    FirstCurrent(mBonusClass);
}

void DB_CustomFeat::FillBonusClassList()
{
    mBonusList->clear();
    const QString b = FeatT(kTableInfoClassBonusFeats);
    const QString a = FeatT(kTableInfoClass);
    const QString sql =
        QStringLiteral("SELECT %1.ClassId, %2.Name AS ClassName FROM %1 INNER JOIN %2 ON %1.ClassId=%2.Guid WHERE (FeatId=?)")
            .arg(b, a) +
        DDatabase::MakeSourceFilter(kTableInfoClassBonusFeats, false, FCString());
    // Sorting is off while rows are added and is turned back on afterwards, which sorts the list
    // once instead of after every insert.
    mBonusList->setSortingEnabled(false);
    Query({sql, {mRecordGuid}}, [this](odbc::ResultSet* rows) {
        while (rows->next())
            AddGuidRow(mBonusList, rows->getGUID(1), {rows->getString(2)});
    });
    mBonusList->setSortingEnabled(true);
    Util::UpdateSelectionStatus(mBonusList);
    UpdateBonusClassButtons();
}

// Delete needs a selected row and an editable page.
void DB_CustomFeat::UpdateBonusClassButtons() { mBonusDeleteButton->setEnabled(SelectedRow(mBonusList) != nullptr && mEditable); }

void DB_CustomFeat::bonusClassRecordSelected(QTreeWidgetItem*) { UpdateBonusClassButtons(); }

void DB_CustomFeat::addBonusClass()
{
    const QUuid cls = Util::GetCurrentItemGuid(mBonusClass);
    if (cls.isNull() || mRecordGuid.isNull() || !mEditable)
        return;
    // A class that already grants this feat is skipped, so no duplicate link row is written.
    if (DHandBook::IsFeatBonusForClass(mRecordGuid, cls))
        return;
    // The list is refilled only when the insert succeeds.
    if (Execute({QStringLiteral("INSERT INTO %1 (ClassId, FeatId) VALUES (?, ?)").arg(FeatT(kTableInfoClassBonusFeats)),
                 {cls, mRecordGuid}}))
        FillBonusClassList();
}

void DB_CustomFeat::deleteBonusClass()
{
    UIListViewGuidItem* row = SelectedRow(mBonusList);
    if (row == nullptr || mRecordGuid.isNull() || !mEditable)
        return;
    // The link is deleted by the class and feat pair, and the list is refilled only on success.
    if (Execute({QStringLiteral("DELETE FROM %1 WHERE (ClassId=?) AND (FeatId=?);").arg(FeatT(kTableInfoClassBonusFeats)),
                 {row->GetGuid(), mRecordGuid}}))
        FillBonusClassList();
}

void DB_CustomFeat::slot_bonus()
{
    // A feat being entered has no GUID yet: the dialog opens read-only.
    FeatBonus::Edit(this, mRecordGuid, mFeatName->text(), mDataFrame->isEnabled());
}

// ---- Prerequisite tab ----

QString DB_CustomFeat::MagicKindName(int kind)
{
    // Any other value gives an empty string.
    switch (kind) {
    case featreq::kArcaneOrDivine: return tr("arcane or divine");
    case featreq::kArcane: return tr("arcane");
    case featreq::kDivine: return tr("divine");
    case featreq::kPsionic: return tr("psionic");
    default: return QString();
    }
}

QString DB_CustomFeat::RequirementText(int kind, int n, int s, const QString& skillName, const QString& featName,
                                       const QString& statName, const QString& className, const QUuid& dataGuid)
{
    // Dispatches through the kind table; an unknown kind with n = 3 shows just "3".
    return PageOf(kind).text({n, s, skillName, featName, statName, className, dataGuid});
}

void DB_CustomFeat::FillRequirementList()
{
    mReqList->clear();
    // Every join is an inner join, so a row is listed only when its SkillId, FeatId, Ability,
    // Type, Id and Class each match a row. FeatDup joins the feat table a second time to get the
    // required feat's name, and both feat aliases get their own source filter.
    const QString sql =
        QStringLiteral(
            "SELECT %1.[Guid],%1.Type,%1.Data,%2.Name AS SkillName,FeatDup.Name AS Feat2Name,%5.Name AS ReqTypeName,"
            "%4.Name AS StatName,%6.Name AS ClassName,%1.SubData,%1.DataGuid FROM ((((((%1 INNER JOIN %2 ON %1.SkillId = "
            "%2.Guid) INNER JOIN %3 AS FeatDup ON %1.FeatId = FeatDup.Guid) INNER JOIN %4 ON %1.Ability = %4.Id) "
            "INNER JOIN %5 ON %1.Type = %5.Id) INNER JOIN %3 ON %1.Id = %3.Guid) INNER JOIN %6 ON %1.Class = %6.Guid) "
            "WHERE (%1.[Id]=?)\n")
            .arg(F(2), FeatT(kTableInfoSkill), F(0), FeatT(kTableTypesAbilities), FeatT(kTableTypesFeatRequirements),
                 FeatT(kTableInfoClass)) +
        DDatabase::MakeSourceFilter(kTableInfoFeat, false, FCString()) + QLatin1Char('\n') +
        DDatabase::MakeSourceFilter(kTableInfoFeat, false, FCString("FeatDup")) + QLatin1Char('\n') +
        DDatabase::MakeSourceFilter(kTableInfoFeatRequirements, false, FCString());
    // Sorting is off while filling and is turned back on afterwards, as in the bonus list.
    mReqList->setSortingEnabled(false);
    Query({sql, {mRecordGuid}}, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int type = rows->findColumn(QStringLiteral("Type"));
        const int data = rows->findColumn(QStringLiteral("Data"));
        const int skill = rows->findColumn(QStringLiteral("SkillName"));
        const int feat = rows->findColumn(QStringLiteral("Feat2Name"));
        const int kindName = rows->findColumn(QStringLiteral("ReqTypeName"));
        const int stat = rows->findColumn(QStringLiteral("StatName"));
        const int cls = rows->findColumn(QStringLiteral("ClassName"));
        const int subData = rows->findColumn(QStringLiteral("SubData"));
        const int dataGuid = rows->findColumn(QStringLiteral("DataGuid"));
        while (rows->next()) {
            const QString text = RequirementText(rows->getInt(type), rows->getInt(data), rows->getInt(subData),
                                                 rows->getString(skill), rows->getString(feat), rows->getString(stat),
                                                 rows->getString(cls), rows->getGUID(dataGuid));
            // Each row shows the kind name and the text derived from the kind table, keyed by the
            // prerequisite row's own GUID.
            AddGuidRow(mReqList, rows->getGUID(guid), {rows->getString(kindName), text});
        }
    });
    mReqList->setSortingEnabled(true);
    Util::UpdateSelectionStatus(mReqList);
}

void DB_CustomFeat::SetRequirementEditEnabled(bool enabled)
{
    mReqType->setEnabled(enabled);
    mReqDataCombo->setEnabled(enabled);
    mReqDataSpin->setEnabled(enabled);
    mReqList->setEnabled(enabled);
}

int DB_CustomFeat::RequirementKind() const { return Util::GetCurrentItemData(mReqType); }

void DB_CustomFeat::UpdateRequirementButtons()
{
    const bool editable = mEditable && !mRecordGuid.isNull();
    // A value taken from an empty list would make a row that names nothing.
    const int kind = RequirementKind();
    // A kind below 0 means no kind is chosen. For example, a kIds kind whose data box is empty has
    // currentIndex -1, so Add stays off.
    const bool complete = kind >= 0 && (!TakesListValue(kind) || mReqDataCombo->currentIndex() >= 0);
    mReqAddButton->setEnabled(editable && complete);
    // Delete needs an editable record with a GUID and a selected prerequisite.
    mReqDeleteButton->setEnabled(editable && SelectedRow(mReqList) != nullptr);
}

void DB_CustomFeat::reqRecordSelected(QTreeWidgetItem*) { UpdateRequirementButtons(); }

void DB_CustomFeat::reqTypeChanged(int)
{
    // The page comes from the current kind, and the kind box is enabled only for an editable
    // record that has a GUID.
    const KindPage& page = PageOf(RequirementKind());
    const bool editable = mEditable && !mRecordGuid.isNull();
    mReqType->setEnabled(editable);
    FillDataBox(mReqDataCombo, page);
    // Other kinds that have a list need an editable record; the magic kind box is enabled in every
    // case.
    mReqDataCombo->setEnabled(page.source == Source::kMagicKinds || (page.source != Source::kNone && editable));
    switch (page.number) {
    case Number::kOff:
        mReqDataSpin->setValue(0);
        mReqDataSpin->setEnabled(false);
        break;
    // The fallthrough is deliberate: the value is reset, then the box is enabled as for kOn.
    case Number::kOnFromZero: mReqDataSpin->setValue(0); [[fallthrough]];
    case Number::kOn: mReqDataSpin->setEnabled(editable); break;
    case Number::kShownOff: mReqDataSpin->setEnabled(false); break;
    case Number::kWhenFeatureTakesOne: break; // set by the chosen feature, below
    }
    // reqDataChanged is called with -1 so the second box and the number box follow the data entry
    // just selected.
    reqDataChanged(-1);
}

void DB_CustomFeat::reqDataChanged(int)
{
    const KindPage& page = PageOf(RequirementKind());
    // For a skill with several kinds, the second box lists its sub-skills keyed by SubGuid; the
    // skill GUID is written into the SQL text rather than bound.
    if (page.source == Source::kSkills) {
        const QUuid skill = Util::GetCurrentItemGuid(mReqDataCombo);
        DSkillInfo info;
        if (!skill.isNull() && DDatabase::GetInfo(kTableInfoSkill, skill, &info) && info.GetIsMultiType()) {
            Util::FillComboBoxWithGuidQuery(
                mReqDataCombo2,
                FCString(QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)").arg(FeatT(kTableInfoSkillSub), toODBCString(skill)) +
                         DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()) + QStringLiteral(" ORDER BY Name")),
                true, FCString("Name"), FCString("SubGuid"));
            FirstCurrent(mReqDataCombo2);
            mReqDataCombo2->setEnabled(true);
            UpdateRequirementButtons();
            // Returning here keeps the second box filled; every path that falls through clears it.
            return;
        }
    } else if (page.number == Number::kWhenFeatureTakesOne) {
        // The number box turns on only when the chosen feature's shown name contains "%d" and the
        // record is editable.
        const bool number = mReqDataCombo->currentIndex() >= 0 && mReqDataCombo->currentText().contains(QStringLiteral("%d"));
        mReqDataSpin->setEnabled(number && mEditable && !mRecordGuid.isNull());
        UpdateRequirementButtons();
        return;
    }
    // The box is cleared only when it is enabled, which is the state it is left in after a
    // multi-kind skill filled it.
    if (mReqDataCombo2->isEnabled()) {
        Util::ClearRows(mReqDataCombo2);
        mReqDataCombo2->setEnabled(false);
    }
    UpdateRequirementButtons();
}

void DB_CustomFeat::acceptReq()
{
    // The list and the buttons are refreshed whether or not the insert was made.
    InsertRequirement();
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomFeat::deleteReq()
{
    DeleteRequirement();
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomFeat::InsertRequirement()
{
    const int kind = RequirementKind();
    if (mRecordGuid.isNull() || !mEditable || kind < 0)
        return;
    const KindPage& page = PageOf(kind);
    // A kind that takes a list value is not written while its data box is empty.
    if (page.source != Source::kNone && mReqDataCombo->currentIndex() < 0)
        return;
    // Columns a kind does not use keep these defaults: -1 for Ability, 0 for the numbers and null
    // for the GUIDs.
    int ability = -1;
    QUuid featId;
    QUuid skillId;
    QUuid classId;
    int data = 0;
    QUuid dataGuid;
    int subData = 0;
    // Routes one value to the column named by the kind table. GUID columns take the GUID, number
    // columns take the number, and kNone drops the value.
    auto write = [&](Column column, const QUuid& guid, int number) {
        switch (column) {
        case Column::kNone: break;
        case Column::kAbility: ability = number; break;
        case Column::kFeatId: featId = guid; break;
        case Column::kSkillId: skillId = guid; break;
        case Column::kClass: classId = guid; break;
        case Column::kData: data = number; break;
        case Column::kDataGuid: dataGuid = guid; break;
        case Column::kSubData: subData = number; break;
        }
    };
    // The list value is passed both as a GUID and as data, and write keeps the one its column
    // takes. For example, kAbility writes an ability Id to Ability, and kFeat writes a feat GUID
    // to FeatId.
    if (page.source != Source::kNone)
        write(page.listColumn, Util::GetCurrentItemGuid(mReqDataCombo), Util::GetCurrentItemData(mReqDataCombo));
    // The sub-skill GUID goes to DataGuid, and it is null when the second box is empty.
    if (page.source == Source::kSkills)
        dataGuid = Util::GetCurrentItemGuid(mReqDataCombo2);
    // The number is written only when the spin box is enabled. For example, kSpellLevel writes the
    // magic kind to SubData and the number to Data, while a feature without "%d" leaves Data at 0.
    if (mReqDataSpin->isEnabled())
        write(page.numberColumn, QUuid(), mReqDataSpin->value());
    // The row's own Guid is the table's default.
    Execute({QStringLiteral("INSERT INTO %1 ([Id],[Type],[Ability],[FeatId],[SkillId],[Class],[Data],[DataGuid],[SubData]) "
                            "VALUES (?,?,?,?,?,?,?,?,?)")
                 .arg(F(2)),
             {mRecordGuid, kind, ability, featId, skillId, classId, data, dataGuid, subData}});
}

void DB_CustomFeat::DeleteRequirement()
{
    UIListViewGuidItem* row = SelectedRow(mReqList);
    if (row == nullptr || mRecordGuid.isNull() || !mEditable)
        return;
    // The prerequisite is deleted by the row's own GUID, not by the feat's.
    Execute({QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(F(2)), {row->GetGuid()}});
}
