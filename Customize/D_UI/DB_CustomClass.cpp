/*
 * Runs the class page. It lists the classes of the loaded sets, loads the current one into the
 * form, and writes the user's own class back through an updatable result set. Besides the class
 * fields it handles three tables keyed by the class GUID: requirements, whose kinds are described
 * by a table of ReqKindPage entries; bonus feats, moved between two lists; and alignment
 * restrictions, shown as check boxes. Selecting a row and accepting both end in LoadRecord, which
 * refills every part of the form and takes the snapshot that HasUnacceptedChange compares against.
 * Known spells, spells per day and class features are edited in modal dialogs.
 */
#include "Customize/D_UI/DB_CustomClass.h"

#include "Customize/ClassFeature.h"
#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "Customize/SpellTable.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/FormatRecordText.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/ClassRequirementKinds.h"
#include "core/records/DClassInfo.h"
#include "core/records/DLanguageInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <limits>
#include <memory>

using namespace DB_Records;

namespace {

// The largest int, used as the upper Id bound when a whole table fills a box.
constexpr int kMaxId = std::numeric_limits<int>::max();
// The last requirement kind this page can add; the later ones (a spell he can cast, spontaneous
// casting, a class feature, a caster level, feats of a type) come with the bundled classes and
// are shown only.
constexpr int kLastAddedRequirement = classreq::kSpellcasting;

// A caster kind's name ("Arcane") or "???".
QString CasterKindName(int kind)
{
    DSimpleInfo info;
    return DDatabase::GetInfo(kTableTypesSpellCaster, kind, &info) ? QString(info.GetInfoName()) : QStringLiteral("???");
}
// The class dialogs: title, system menu, maximise and close; the page owns them while they run.
const Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

QString ClassT(int table) { return DDatabase::GetTableName(table); }

// Sorts the box's rows, then selects the first one, or nothing when the box is empty.
void SortCombo(QComboBox* combo)
{
    Util::SortRows(combo);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// The attack progression a stored multiplier falls in: 0 poor, 1 medium, 2 good.
int AttackIndex(float multiplier)
{
    // Stored multipliers of 0.5, 0.75 and 1.0 map to 0, 1 and 2. The bounds sit just above 0.5 and
    // 0.75, so a 0.75 read back as 0.7500001 still gives 1, and anything above 0.76 gives 2.
    if (multiplier <= 0.51f)
        return 0;
    if (multiplier <= 0.76f)
        return 1;
    return 2;
}

// ---- The requirement kinds the page edits and shows ----

// A stored requirement row, with the names joined to it.
struct ReqRow
{
    // The names come from the joins in FillRequirementList. Columns a kind does not use hold 0 or
    // a null GUID, as InsertRequirement writes them.
    int type, raceId, alignmentId, data;
    QUuid feat, skill, school, dataGuid;
    QString reqName, raceName, featName, schoolName;
};

// What fills the data box of a kind.
enum class ReqSource {
    kNone, // no list
    kIds, // the table's rows by Id, lowId to highId
    kGuids, // the table's rows by GUID
    kSkills // the skills; a skill of several kinds switches the row to its sub-skill kind
};

// The columns of "[info Class Requirements]" the page writes and matches.
enum class ReqColumn { kNone, kRaceId, kFeatId, kSkillId, kAlignmentId, kSchool, kData, kDataGuid };

// One entry per requirement kind. It says how the page fills its boxes for the kind, which column
// the chosen value goes to, how the kind's list row is keyed and labelled, and which columns
// DeleteRequirement matches.
struct ReqKindPage
{
    int kind;
    ReqSource source;
    int table;
    int lowId;
    int highId;
    bool sorted; // the data box's rows by name
    bool dropNone; // the row of Id 0 is left out
    bool number; // the number box is on and written to Data
    ReqColumn listColumn; // where the data box's value goes (a sub-skill: the second box's)
    // The list row: the column its GUID holds (kAlignmentId: that Id as a GUID's first field, so that
    // Remove finds the row again), the column of its number, and which of the two Remove matches.
    ReqColumn rowGuid;
    ReqColumn rowValue;
    bool removeByGuid;
    bool removeByValue;
    bool plus; // the kind's name shows "+": any one row of it is enough
    QString (*text)(const ReqRow&);
};

// Shows Data alone as the row's text.
QString ReqNumber(const ReqRow& row) { return QString::number(row.data); }
QString NameOr(bool found, const QString& name, const QString& otherwise) { return found ? name : otherwise; }

// Finds the sub-skill by its SubGuid, joined to its parent skill, and names it as the skill
// followed by the sub-skill in brackets. If the lookup fails, the GUID text stands in. Data is
// added in both cases.
QString SubSkillText(const ReqRow& row)
{
    const QString S = ClassT(kTableInfoSkillSub);
    const QString K = ClassT(kTableInfoSkill);
    DSimpleGuidInfo sub;
    const QString query = QStringLiteral("SELECT %1.[SubGuid] AS [Guid],%2.[Name] || ' (' || %1.[Name] || ')' AS Name "
                                         "FROM %1,%2 WHERE (%1.[SubGuid]=%3) AND (%2.[Guid]=%1.[Guid])")
                              .arg(S, K, toODBCString(row.skill));
    return WithNumber(DDatabase::GetInfo(query, &sub) ? QString(sub.GetInfoName()) : toODBCString(row.skill), row.data);
}

// A spell or a class feature by name (a feature's "%d" takes Data when there is one), or the GUID.
QString RecordText(const ReqRow& row)
{
    // Looks the GUID up in the spell table for kCanCast and in the features table for any other
    // kind.
    FCString name;
    if (!DRecordNames::ByGuid(row.type == classreq::kCanCast ? kTableInfoSpell : kTableInfoFeatures, row.dataGuid, name))
        name = toODBCString(row.dataGuid);
    // A feature's name is formatted with Data only when Data is above 0; with a Data of 0 the name
    // shows as stored.
    return row.type == classreq::kClassFeature && row.data > 0 ? FormatRecordText(name, {row.data, 0, 0}) : QString(name);
}

// A kind the page offers with only a number, or shows (kinds it cannot add) by its Data.
constexpr ReqKindPage ReqNumberOnly(int kind)
{
    // A number-only kind has no data box and writes its number to Data. Its row is keyed by Data,
    // removed by Data alone, and labelled with that number.
    return {
        kind,  ReqSource::kNone, 0, 0, 0, false, false, true, ReqColumn::kNone, ReqColumn::kNone, ReqColumn::kData, false, true,
        false, ReqNumber};
}
// A kind that comes with the bundled classes only: shown, removed by its Data.
constexpr ReqKindPage ReqShown(int kind, ReqColumn rowGuid, QString (*text)(const ReqRow&))
{
    // A shown-only kind takes its row GUID from rowGuid, but removal matches Data only, not that
    // column.
    return {kind,    ReqSource::kNone, 0,     0,    0,     false, false, true, ReqColumn::kNone,
            rowGuid, ReqColumn::kData, false, true, false, text};
}

// clang-format off
constexpr ReqKindPage kReqKindPages[] = {
    {classreq::kRace, ReqSource::kIds, kTableTypesRaceFamily, 0, kMaxId, false, true, false, ReqColumn::kRaceId,
     ReqColumn::kNone, ReqColumn::kRaceId, false, true, true, [](const ReqRow& row) { return row.raceName; }},
    ReqNumberOnly(classreq::kBaseAttack),
    {classreq::kFeat, ReqSource::kGuids, kTableInfoFeat, 0, 0, true, false, false, ReqColumn::kFeatId,
     ReqColumn::kFeatId, ReqColumn::kData, true, false, false, [](const ReqRow& row) { return row.featName; }},
    {classreq::kSkill, ReqSource::kSkills, kTableInfoSkill, 0, 0, true, false, true, ReqColumn::kSkillId,
     ReqColumn::kSkillId, ReqColumn::kData, true, true, false, [](const ReqRow& row) {
         DSkillInfo* skill = DDatabase::GetSkillInfo(row.skill);
         return WithNumber(skill != nullptr ? QString(skill->GetSkillName()) : QStringLiteral("???"), row.data);
     }},
    {classreq::kAlignment, ReqSource::kIds, kTableInfoAlignment, 1, 20, false, false, false, ReqColumn::kAlignmentId,
     ReqColumn::kNone, ReqColumn::kAlignmentId, false, true, true, [](const ReqRow& row) {
         DSimpleInfo alignment;
         const bool found = DDatabase::GetInfo(kTableInfoAlignment, row.alignmentId, &alignment);
         return NameOr(found, QString(alignment.GetInfoName()), QStringLiteral("???"));
     }},
    {classreq::kSchoolLevel, ReqSource::kGuids, kTableInfoSpellSchools, 0, 0, false, false, true, ReqColumn::kSchool,
     ReqColumn::kSchool, ReqColumn::kData, true, true, true, [](const ReqRow& row) { return WithNumber(row.schoolName, row.data); }},
    {classreq::kSchoolNumber, ReqSource::kGuids, kTableInfoSpellSchools, 0, 0, false, false, true, ReqColumn::kSchool,
     ReqColumn::kSchool, ReqColumn::kData, true, true, true, [](const ReqRow& row) { return WithNumber(row.schoolName, row.data); }},
    ReqNumberOnly(classreq::kEffectiveLevel),
    ReqNumberOnly(classreq::kBasePowerPoints),
    ReqNumberOnly(classreq::kBaseFortitude),
    ReqNumberOnly(classreq::kBaseReflex),
    ReqNumberOnly(classreq::kBaseWill),
    {classreq::kSubSkill, ReqSource::kSkills, kTableInfoSkill, 0, 0, true, false, true, ReqColumn::kSkillId,
     ReqColumn::kSkillId, ReqColumn::kData, true, true, false, SubSkillText},
    {classreq::kVariable, ReqSource::kIds, kTableInfoVariableNames, 0, kMaxId, false, false, true, ReqColumn::kAlignmentId,
     ReqColumn::kAlignmentId, ReqColumn::kData, true, true, false, [](const ReqRow& row) {
         DSimpleInfo variable;
         // A variable that is not found gives an empty text. A found one shows its name followed
         // by Data in brackets, so a Data of 3 adds " (3)".
         if (!DDatabase::GetInfo(kTableInfoVariableNames, row.alignmentId, &variable))
             return QString();
         return QString(variable.GetInfoName()) + QStringLiteral(" (%1)").arg(row.data);
     }},
    {classreq::kLanguage, ReqSource::kGuids, kTableInfoLanguage, 0, 0, true, false, false, ReqColumn::kDataGuid,
     ReqColumn::kDataGuid, ReqColumn::kData, true, false, false, [](const ReqRow& row) {
         // A language is looked up by DataGuid; one that is not found shows the GUID text instead.
         DLanguageInfo language;
         const bool found = DDatabase::GetInfo(kTableInfoLanguage, row.dataGuid, &language);
         return NameOr(found, QString(language.GetLanguageName()), toODBCString(row.dataGuid));
     }},
    // Arcane, divine or psionic, and the spell level.
    {classreq::kSpellcasting, ReqSource::kIds, kTableTypesSpellCaster, 1, kMaxId, false, false, true, ReqColumn::kAlignmentId,
     ReqColumn::kAlignmentId, ReqColumn::kData, true, true, false, [](const ReqRow& row) {
         // The caster kind is stored in the AlignmentId column, as the variable kind's Id is. The
         // data box offers Ids from 1 up, so the row with Id 0 is never offered.
         DSimpleInfo kind;
         const bool found = DDatabase::GetInfo(kTableTypesSpellCaster, row.alignmentId, &kind);
         return WithNumber(NameOr(found, QString(kind.GetInfoName()), QStringLiteral("???")), row.data);
     }},
    ReqShown(classreq::kCanCast, ReqColumn::kDataGuid, RecordText),
    ReqShown(classreq::kSpontaneous, ReqColumn::kAlignmentId, [](const ReqRow& row) { return CasterKindName(row.alignmentId); }),
    ReqShown(classreq::kClassFeature, ReqColumn::kDataGuid, RecordText),
    ReqShown(classreq::kCasterLevel, ReqColumn::kAlignmentId,
             [](const ReqRow& row) { return WithNumber(CasterKindName(row.alignmentId), row.data); }),
    ReqShown(classreq::kFeatType, ReqColumn::kAlignmentId, [](const ReqRow& row) {
        DSimpleInfo type;
        const bool found = DDatabase::GetInfo(kTableTypesFeat, row.alignmentId, &type);
        return WithNumber(NameOr(found, QString(type.GetInfoName()), QStringLiteral("???")), row.data);
    }),
};
// clang-format on

const ReqKindPage& ReqPageOf(int kind)
{
    // A kind not in the table falls back to a number-only entry, so any stored row still gets a
    // text (its Data) and can be removed by Data.
    static constexpr ReqKindPage unknown = ReqNumberOnly(-1);
    for (const ReqKindPage& page : kReqKindPages)
        if (page.kind == kind)
            return page;
    return unknown;
}

// kNone maps to an empty name. Each kind in the table that sets a remove flag names a real column
// for it.
QString ReqColumnName(ReqColumn column)
{
    switch (column) {
    case ReqColumn::kRaceId: return QStringLiteral("RaceId");
    case ReqColumn::kFeatId: return QStringLiteral("FeatId");
    case ReqColumn::kSkillId: return QStringLiteral("SkillId");
    case ReqColumn::kAlignmentId: return QStringLiteral("AlignmentId");
    case ReqColumn::kSchool: return QStringLiteral("School");
    case ReqColumn::kData: return QStringLiteral("Data");
    case ReqColumn::kDataGuid: return QStringLiteral("DataGuid");
    case ReqColumn::kNone: break;
    }
    return QString();
}

} // namespace

DB_CustomClass::DB_CustomClass(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_CustomClassBase(parent, name, flags)
{
    // The page starts with no record and read-only; LoadRecord, called at the end, sets both from
    // the first row.
    mRecordGuid = QUuid();
    mEditMode = 1;
    mEditable = false;
    // The list and boxes are filled before the signals are connected and before LoadRecord, which
    // selects entries in those boxes by their data.
    FillList();
    FillCombos();
    // Both list signals reload the form from the current row.
    connect(mList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { slot_selected(item); });
    connect(mList, &QTreeWidget::itemSelectionChanged, this, [this] { slot_selected(mList->currentItem()); });
    connect(mAcceptButton, &QPushButton::clicked, this, &DB_CustomClass::slot_accept);
    connect(mReqList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { reqRecordSelected(item); });
    connect(mReqList, &QTreeWidget::itemSelectionChanged, this, [this] { reqRecordSelected(mReqList->currentItem()); });
    // activated fires only on a user's choice, so the entries LoadRecord and reqDataChanged select
    // in code do not call these slots again.
    connect(mReqType, qOverload<int>(&QComboBox::activated), this, &DB_CustomClass::reqTypeChanged);
    connect(mReqDataCombo, qOverload<int>(&QComboBox::activated), this, &DB_CustomClass::reqDataChanged);
    // A sub-skill choice changes only whether Add is enabled.
    connect(mReqDataCombo2, qOverload<int>(&QComboBox::activated), this, [this](int) { UpdateRequirementButtons(); });
    connect(mReqDeleteButton, &QPushButton::clicked, this, &DB_CustomClass::deleteReq);
    connect(mReqAddButton, &QPushButton::clicked, this, &DB_CustomClass::acceptReq);
    connect(mBonusFeatAdd, &QPushButton::clicked, this, &DB_CustomClass::addBonusFeat);
    connect(mBonusFeatRemove, &QPushButton::clicked, this, &DB_CustomClass::removeBonusFeat);
    // The From list updates the two buttons on current, selection and click changes; the To list
    // does so on selection and click.
    connect(mFromBonusFeatList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { FromBonusFeatItemSelected(item); });
    connect(mFromBonusFeatList, &QTreeWidget::itemSelectionChanged, this,
            [this] { FromBonusFeatItemSelected(mFromBonusFeatList->currentItem()); });
    connect(mFromBonusFeatList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { FromBonusFeatItemSelected(item); });
    connect(mToBonusFeatList, &QTreeWidget::itemSelectionChanged, this,
            [this] { ToBonusFeatItemSelected(mToBonusFeatList->currentItem()); });
    connect(mToBonusFeatList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ToBonusFeatItemSelected(item); });
    // A double-click moves a feat between the lists, but only when the matching button would allow
    // it.
    connect(mFromBonusFeatList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ClickAddBonusFeatItem(item); });
    connect(mToBonusFeatList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ClickRemoveBonusFeatItem(item); });
    connect(mSpellType, qOverload<int>(&QComboBox::activated), this, &DB_CustomClass::spellTypeChanged);
    connect(mClassFeatures, &QPushButton::clicked, this, &DB_CustomClass::editClassFeatures);
    connect(mKnowsSpellsButton, &QPushButton::clicked, this, &DB_CustomClass::editKnownSpells);
    connect(mPreparesSpellsButton, &QPushButton::clicked, this, &DB_CustomClass::editSpellsPerDay);
    // Shows the first row's class, or leaves the form disabled when there is no row.
    LoadRecord();
}

DB_CustomClass::~DB_CustomClass() = default;

void DB_CustomClass::ActivatePage() {}

void DB_CustomClass::FillList()
{
    const QString C = ClassT(kTableInfoClass);
    const QString S = ClassT(kTableTypesSet);
    const QString K = ClassT(kTableLookupCreatureClassType);
    // Each class is joined to its set and its creature class type, so a class whose set or type
    // has no matching row is not listed.
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS SetName,%3.[Name] AS TypeName FROM %1,%2,%3 "
                                       "WHERE (%1.[SetType]=%2.[Guid]) AND (%1.[ClassType]=%3.[Id])%4")
                            .arg(C, S, K, DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString()));
    mList->clear();
    mList->setSortingEnabled(false);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        // The column positions are looked up by name once, before the loop, and every row is then
        // read by position.
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        const int typeName = rows->findColumn(QStringLiteral("TypeName"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            // Rows with a null GUID are left out, because LoadRecord finds the record by that
            // GUID.
            if (key.isNull())
                continue;
            AddRecordRow(mList, key, rows->getGUID(set),
                         {Shown(rows->getString(name)), rows->getString(setName), rows->getString(typeName),
                          Shown(rows->getString(text))});
        }
    });
    mList->setSortingEnabled(true);
    // Making the first row current drives slot_selected only after the signals are connected. At
    // construction, FillList runs before that, so the constructor calls LoadRecord itself.
    MakeFirstRowCurrent(mList);
}

void DB_CustomClass::FillCombos()
{
    // The hit die and gold die boxes list every dice Id.
    Util::FillComboWithTable(mType, kTableLookupCreatureClassType, 0, kMaxId, FCString("Id"), FCString("Name"));
    Util::FillComboWithTable(mHitDieSize, kTableTypesDice, 0, kMaxId, FCString("ID"), FCString());
    Util::FillComboWithTable(mGoldDieSize, kTableTypesDice, 0, kMaxId, FCString("ID"), FCString());
    // The alignment boxes take the database's names; the type box is only borrowed for them.
    Util::FillComboWithTable(mReqType, kTableInfoAlignment, 1, 20, FCString("ID"), FCString());
    // Each box is paired with the alignment Id whose database name it takes. An Id that is not in
    // the box leaves that box's text unchanged.
    const std::pair<QCheckBox*, int> boxes[] = {{mAlignment4, 4},   {mAlignment5, 5},   {mAlignment6, 6},
                                                {mAlignment9, 9},   {mAlignment10, 10}, {mAlignment12, 12},
                                                {mAlignment17, 17}, {mAlignment18, 18}, {mAlignment20, 20}};
    for (const auto& [box, id] : boxes)
        if (const int index = Util::GetIndexOfItemWithData(mReqType, id); index >= 0)
            box->setText(mReqType->itemText(index));
    // The type box then takes its own rows: requirement kinds from 0 to kLastAddedRequirement, so
    // kinds that are only shown are never offered.
    Util::FillComboWithTable(mReqType, kTableTypesClassRequirements, 0, kLastAddedRequirement, FCString("Id"), FCString("Name"));
    // The From list holds every feat; FillBonusFeatLists later marks the ones the class already
    // has.
    Util::FillListViewWithGuidTable(mFromBonusFeatList, kTableInfoFeat, FCString("GUID"));
    Util::FillComboWithTable(mSpellType, kTableTypesSpellCaster, 0, kMaxId, FCString("ID"), FCString());
    Util::FillComboWithTable(mSpellAbility, kTableTypesAbilities, 0, kMaxId, FCString("ID"), FCString());
}

void DB_CustomClass::LoadRecord()
{
    // The record stays read-only until it is found and its list row is a user row.
    mEditable = false;
    bool found = false;
    // Only GUID rows can be loaded. Any other row, or no current row, ends with no record loaded.
    auto* row = dynamic_cast<UIListViewGuidItem*>(mList->currentItem());
    if (row != nullptr) {
        mRecordGuid = row->GetGuid();
        DClassInfo info;
        Query({QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(ClassT(kTableInfoClass)), {mRecordGuid}},
              [&](odbc::ResultSet* rows) {
                  if (rows->next()) {
                      info.SetData(rows);
                      found = true;
                  }
              });
        if (found) {
            mName->setText(Shown(info.GetClassFullName()));
            Util::SetCurrentItemWithData(mType, int(info.GetClassType()));
            Util::SetCurrentItemWithData(mHitDieSize, info.GetHitDieId());
            mMaxLevel->setValue(info.GetMaxLevel());
            mMaxEpicLevel->setValue(info.GetMaxEpicLevel());
            mFortSave->setChecked(info.GetHasHighSaves(0));
            mRefSave->setChecked(info.GetHasHighSaves(1));
            mWillSave->setChecked(info.GetHasHighSaves(2));
            mGoldDieCount->setValue(info.GetStartGoldData(0));
            Util::SetCurrentItemWithData(mGoldDieSize, info.GetStartGoldData(1));
            mGoldDieMult->setValue(info.GetStartGoldData(2));
            // The age category is applied only when it is a valid index of the box; otherwise the
            // box keeps its previous choice.
            if (info.GetAgeCategory() >= 0 && info.GetAgeCategory() < mStartAge->count())
                mStartAge->setCurrentIndex(info.GetAgeCategory());
            // For example, a stored multiplier of 0.75 selects index 1.
            mAttackProgression->setCurrentIndex(AttackIndex(info.GetBaseAttackMultiplier()));
            FCString text;
            DDatabase::GetHelpText(kTableInfoClass, mRecordGuid, text);
            mText->setPlainText(Shown(text));

            // The order matters. Requirements are listed first, and mEditable is set before
            // reqTypeChanged, because that method and the button update it leads to enable the
            // requirement widgets by it. Restrictions and bonus feats follow.
            FillRequirementList();
            mEditable = DB_Records::IsUserRecordRow(row);
            reqTypeChanged(-1);
            LoadRestrictions();
            FillBonusFeatLists();
            Util::SetCurrentItemWithData(mSpellType, info.GetSpellCasterType());
            Util::SetCurrentItemWithData(mSpellAbility, info.GetSpellBonusAbilityId());
            mSkillPtsPerLevel->setValue(info.GetSkillPointsPerLevel());
            mKnowsSpells->setChecked(info.HasInfoFlag(2));
            mPreparesSpells->setChecked(info.HasInfoFlag(1));
            mCasterMinLevel->setValue(info.GetMinSpellCasterLevel());
            // Checked for any multiplier other than 1.0; UpdateRecord writes 0.5 when the box is
            // checked and 1.0 when it is not.
            mSpellMultiplier->setChecked(info.GetSpellCasterLevelMultiplier() != 1.0f);
            // Called in code because activated does not fire for a choice made in code, so the
            // spell frame is enabled to match the loaded caster type.
            spellTypeChanged(-1);
        }
    }
    // A failed load clears the GUID, and UpdateRecord, which returns on a null GUID, then writes
    // nothing.
    if (!found)
        mRecordGuid = QUuid();
    SetEditEnabled(found && mEditable);
    // The snapshot is taken last, after every widget is set, so an untouched form compares equal
    // to it.
    mShownValues = FieldValues(AcceptedFields());
}

bool DB_CustomClass::HasUnacceptedChange() const
{
    // A change counts only on an editable record with Accept enabled and with values that differ
    // from the snapshot.
    return mEditable && mAcceptButton->isEnabled() && FieldValues(AcceptedFields()) != mShownValues;
}

QString DB_CustomClass::UnacceptedRecordName() const { return mName->text().trimmed(); }

bool DB_CustomClass::AcceptChange()
{
    // Writes and reloads, then reports success when the form no longer differs from its snapshot.
    slot_accept();
    return !HasUnacceptedChange();
}

void DB_CustomClass::SetEditEnabled(bool enabled)
{
    // Accept and the whole value frame are enabled and disabled together.
    mAcceptButton->setEnabled(enabled);
    mDataFrame->setEnabled(enabled);
}

void DB_CustomClass::slot_selected(QTreeWidgetItem*) { LoadRecord(); }

void DB_CustomClass::slot_accept()
{
    // Reloads after writing, so the form and the snapshot show what the database now holds.
    UpdateRecord();
    LoadRecord();
}

void DB_CustomClass::UpdateRecord()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // There is nothing to write without a connection or a loaded record.
    if (connection == nullptr || mRecordGuid.isNull())
        return;
    // The wait cursor is restored on both paths, after an error and after a normal write.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool written = false;
    try {
        // A scrollable, updatable result set: the row is changed in place and written by
        // updateRow.
        std::unique_ptr<odbc::PreparedStatement> statement(
            connection->prepareStatement(QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(ClassT(kTableInfoClass)),
                                         odbc::ResultSet::TYPE_SCROLL_SENSITIVE, odbc::ResultSet::CONCUR_UPDATABLE));
        statement->setGUID(1, mRecordGuid);
        odbc::ResultSet* row = statement->executeQuery();
        if (row->next()) {
            // Attack progression indexes 0, 1 and 2 write 0.5, 0.75 and 1.0, the values
            // AttackIndex maps back to the same index.
            static const float kAttack[] = {0.5f, 0.75f, 1.0f};
            row->updateString(QStringLiteral("Name"), Stored(mName->text()));
            row->updateLong(QStringLiteral("ClassType"), Util::GetCurrentItemData(mType));
            row->updateLong(QStringLiteral("DieId"), Util::GetCurrentItemData(mHitDieSize));
            row->updateLong(QStringLiteral("MaxLevel"), mMaxLevel->value());
            row->updateLong(QStringLiteral("MaxEpicLevel"), mMaxEpicLevel->value());
            row->updateLong(QStringLiteral("HiFort"), mFortSave->isChecked() ? 1 : 0);
            row->updateLong(QStringLiteral("HiRef"), mRefSave->isChecked() ? 1 : 0);
            row->updateLong(QStringLiteral("HiWill"), mWillSave->isChecked() ? 1 : 0);
            row->updateLong(QStringLiteral("GNumDie"), mGoldDieCount->value());
            row->updateLong(QStringLiteral("GDieId"), Util::GetCurrentItemData(mGoldDieSize));
            row->updateLong(QStringLiteral("GMultiply"), mGoldDieMult->value());
            // The age category is stored as the box index, which LoadRecord sets back directly.
            row->updateLong(QStringLiteral("AgeCat"), mStartAge->currentIndex());
            // qBound keeps a box with no choice (-1) at index 0, so it writes 0.5.
            row->updateFloat(QStringLiteral("AttackBonusMultiplier"), kAttack[qBound(0, mAttackProgression->currentIndex(), 2)]);
            row->updateString(QStringLiteral("HelpText"), Stored(mText->toPlainText()));
            row->updateLong(QStringLiteral("CastType"), Util::GetCurrentItemData(mSpellType));
            row->updateLong(QStringLiteral("SpAbility"), Util::GetCurrentItemData(mSpellAbility));
            row->updateLong(QStringLiteral("SkillPPL"), mSkillPtsPerLevel->value());
            row->updateLong(QStringLiteral("SpKnows"), mKnowsSpells->isChecked() ? 1 : 0);
            row->updateLong(QStringLiteral("SpPrepares"), mPreparesSpells->isChecked() ? 1 : 0);
            row->updateLong(QStringLiteral("SpMinLevel"), mCasterMinLevel->value());
            row->updateFloat(QStringLiteral("SpLevelMultiplier"), mSpellMultiplier->isChecked() ? 0.5f : 1.0f);
            row->updateRow();
            written = true;
        }
    } catch (const std::exception& error) {
        // On an error the cursor is restored and the failure reported; the list row and the class
        // map are left as they were.
        QApplication::restoreOverrideCursor();
        DDatabase::ReportQueryFailed(error);
        return;
    }
    // Only after a write does the list row take the new name, type and text, and the Class map is
    // reloaded and then preloaded.
    if (written) {
        if (QTreeWidgetItem* current = mList->currentItem()) {
            current->setText(0, Shown(Stored(mName->text())));
            current->setText(2, mType->currentText());
            current->setText(3, Shown(Stored(mText->toPlainText())));
        }
        Class::reloadMap();
        Class::preloadMap();
    }
    QApplication::restoreOverrideCursor();
}

// ---- Requirements ----

void DB_CustomClass::FillRequirementList()
{
    mReqList->clear();
    const QString CLS = ClassT(kTableInfoClass);
    const QString TYP = ClassT(kTableTypesClassRequirements);
    const QString FAM = ClassT(kTableTypesRaceFamily);
    const QString FEAT = ClassT(kTableInfoFeat);
    const QString SCH = ClassT(kTableInfoSpellSchools);
    const QString REQ = ClassT(kTableInfoClassRequirements);
    // Gets the requirements of this class, joined to the class, the kind's name, the race family,
    // the feat and the school. A row is listed only when each of those joins finds a match. The
    // source filters of the feat and school tables are appended.
    const QString sql =
        QStringLiteral("SELECT %1.[Name] AS ClassName,%2.[Name] AS ReqName,%3.[Name] AS RaceName,%4.[Name] AS FeatName,"
                       "%5.[Name] AS SchoolName,%6.* FROM %6,%1,%2,%3,%4,%5 WHERE (%1.[Guid]=%6.[Id]) AND (%2.[Id]=%6.[Type])"
                       " AND (%3.[Id]=%6.[RaceId]) AND (%4.[Guid]=%6.[FeatId]) AND (%5.[Guid]=%6.[School]) AND (%6.[Id]=?)%7%8")
            .arg(CLS, TYP, FAM, FEAT, SCH, REQ, DDatabase::MakeSourceFilter(kTableInfoFeat, false, FCString()),
                 DDatabase::MakeSourceFilter(kTableInfoSpellSchools, false, FCString()));
    // The query's rows are collected first; the list rows are built after the query ends, and
    // their text functions run lookups of their own.
    QList<ReqRow> rows;
    Query({sql, {mRecordGuid}}, [&](odbc::ResultSet* r) {
        while (r->next()) {
            ReqRow row;
            row.type = r->getInt(QStringLiteral("Type"));
            row.raceId = r->getInt(QStringLiteral("RaceId"));
            row.alignmentId = r->getInt(QStringLiteral("AlignmentId"));
            row.data = r->getInt(QStringLiteral("Data"));
            row.feat = r->getGUID(QStringLiteral("FeatId"));
            row.skill = r->getGUID(QStringLiteral("SkillId"));
            row.school = r->getGUID(QStringLiteral("School"));
            row.dataGuid = r->getGUID(QStringLiteral("DataGuid"));
            row.reqName = r->getString(QStringLiteral("ReqName"));
            row.raceName = r->getString(QStringLiteral("RaceName"));
            row.featName = r->getString(QStringLiteral("FeatName"));
            row.schoolName = r->getString(QStringLiteral("SchoolName"));
            rows.append(row);
        }
    });
    for (const ReqRow& r : rows) {
        const ReqKindPage& page = ReqPageOf(r.type);
        QUuid guid;
        // The row's GUID comes from the kind's rowGuid column. An AlignmentId is packed into the
        // first field of a GUID: 9 becomes a GUID with data1 9 and every other field zero, which
        // DeleteRequirement reads back.
        switch (page.rowGuid) {
        case ReqColumn::kFeatId: guid = r.feat; break;
        case ReqColumn::kSkillId: guid = r.skill; break;
        case ReqColumn::kSchool: guid = r.school; break;
        case ReqColumn::kDataGuid: guid = r.dataGuid; break;
        case ReqColumn::kAlignmentId: guid = QUuid(uint(r.alignmentId), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); break;
        default: break;
        }
        // rowValue picks RaceId, AlignmentId or, for any other column, Data.
        const int value = page.rowValue == ReqColumn::kRaceId        ? r.raceId
                          : page.rowValue == ReqColumn::kAlignmentId ? r.alignmentId
                                                                     : r.data;
        UIListViewGuidItem* item =
            AddGuidRow(mReqList, guid, {r.reqName + (page.plus ? QStringLiteral("+") : QString()), page.text(r)});
        // Kind and value share one int: kind 3 with value 12 gives 30012, which DeleteRequirement
        // splits back with / 10000 and % 10000. This works while the value stays between 0 and
        // 9999.
        item->SetData(r.type * 10000 + value);
    }
    Util::UpdateSelectionStatus(mReqList);
}

void DB_CustomClass::UpdateRequirementButtons()
{
    // A type whose value comes from an empty box has nothing to add.
    bool valueReady = true;
    const int type = Util::GetCurrentItemData(mReqType);
    // A sub-skill needs a choice in the second box; any other kind that uses the data box needs a
    // choice there.
    if (type == classreq::kSubSkill)
        valueReady = mReqDataCombo2->currentIndex() >= 0;
    else if (mReqComboUsed)
        valueReady = mReqDataCombo->currentIndex() >= 0;
    // Add needs an editable record, a chosen kind and a ready value.
    mReqAddButton->setEnabled(mEditable && mReqType->currentIndex() >= 0 && valueReady);
    // Delete needs an editable record and a selected requirement row.
    mReqDeleteButton->setEnabled(mEditable && SelectedRow(mReqList) != nullptr);
}

void DB_CustomClass::reqTypeChanged(int)
{
    // The type box is enabled only for an editable record.
    mReqType->setEnabled(mEditable);
    // The current kind's entry decides how the data box is filled. LoadRecord calls this with -1
    // to set up the boxes for the kind already chosen.
    const ReqKindPage& page = ReqPageOf(Util::GetCurrentItemData(mReqType));
    const bool combo = page.source != ReqSource::kNone;
    const bool number = page.number;
    switch (page.source) {
    case ReqSource::kNone: break;
    case ReqSource::kIds:
        Util::FillComboWithTable(mReqDataCombo, page.table, page.lowId, page.highId, FCString("Id"), FCString("Name"));
        break;
    case ReqSource::kGuids: Util::FillComboBoxWithGuidTable(mReqDataCombo, page.table, true); break;
    case ReqSource::kSkills: Util::FillComboWithGuidTable(mReqDataCombo, page.table, true, FCString("GUID"), FCString()); break;
    }
    // Drops the row with data 0 and selects the first remaining row. In the table, only the race
    // kind sets this.
    if (page.dropNone) {
        const int none = Util::GetIndexOfItemWithData(mReqDataCombo, 0);
        if (none >= 0)
            mReqDataCombo->removeItem(none);
        mReqDataCombo->setCurrentIndex(mReqDataCombo->count() > 0 ? 0 : -1);
    }
    if (page.sorted)
        SortCombo(mReqDataCombo);
    // A kind without a number writes 0 to Data: the spin box is reset, and InsertRequirement reads
    // it only while it is enabled.
    if (!number)
        mReqDataSpin->setValue(0);
    // The second box is emptied for every kind; reqDataChanged fills it again when a skill with
    // sub-skills is chosen.
    Util::ClearRows(mReqDataCombo2);
    mReqDataCombo2->setCurrentIndex(-1);
    if (!combo) {
        Util::ClearRows(mReqDataCombo);
        mReqDataCombo->setCurrentIndex(-1);
    }
    // mReqComboUsed tells UpdateRequirementButtons whether the data box must have a choice.
    mReqComboUsed = combo;
    mReqDataCombo->setEnabled(mEditable && combo);
    mReqDataCombo2->setEnabled(false);
    mReqDataSpin->setEnabled(mEditable && number);
    // Runs the data step on the new box contents, which sets up the sub-skill box and the buttons.
    reqDataChanged(-1);
}

void DB_CustomClass::reqDataChanged(int)
{
    const int type = Util::GetCurrentItemData(mReqType);
    // Only the kinds filled from skills, skill and sub-skill, can lead to the second box.
    if (ReqPageOf(type).source == ReqSource::kSkills) {
        const QUuid skillGuid = Util::GetCurrentItemGuid(mReqDataCombo);
        DSkillInfo skill;
        // A skill with several kinds fills the second box with its sub-skills, sorted by name, and
        // selects the first one.
        if (!skillGuid.isNull() && DDatabase::GetInfo(kTableInfoSkill, skillGuid, &skill) && skill.GetIsMultiType()) {
            const QString query = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)%3 ORDER BY Name")
                                      .arg(ClassT(kTableInfoSkillSub), toODBCString(skillGuid),
                                           DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()));
            Util::FillComboBoxWithGuidQuery(mReqDataCombo2, FCString(query), true, FCString("Name"), FCString("SubGuid"));
            mReqDataCombo2->setCurrentIndex(mReqDataCombo2->count() > 0 ? 0 : -1);
            // Skill and sub-skill both fill the data box from the skill table, so only the type
            // box switches and the data box keeps its choice.
            if (type == classreq::kSkill) {
                const QSignalBlocker blocker(mReqDataCombo);
                Util::SetCurrentItemWithData(mReqType, classreq::kSubSkill);
            }
            mReqDataCombo2->setEnabled(mEditable);
            UpdateRequirementButtons();
            return;
        }
        // A plain skill chosen while the type is sub-skill switches the type back to skill.
        if (type == classreq::kSubSkill) {
            const QSignalBlocker blocker(mReqDataCombo);
            Util::SetCurrentItemWithData(mReqType, classreq::kSkill);
        }
    }
    // In every other case the second box is cleared and disabled, if it was enabled.
    if (mReqDataCombo2->isEnabled()) {
        Util::ClearRows(mReqDataCombo2);
        mReqDataCombo2->setCurrentIndex(-1);
        mReqDataCombo2->setEnabled(false);
    }
    UpdateRequirementButtons();
}

void DB_CustomClass::acceptReq()
{
    // Inserts, then rebuilds the list from the database and refreshes the buttons.
    InsertRequirement();
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomClass::InsertRequirement()
{
    // Every column the kind does not use is written as 0 or as a null GUID.
    int raceId = 0;
    int alignmentId = 0;
    int data = 0;
    QUuid feat, skill, school, dataGuid;
    const int type = Util::GetCurrentItemData(mReqType);
    const ReqKindPage& page = ReqPageOf(type);
    // A sub-skill is the second box's choice.
    QComboBox* list = type == classreq::kSubSkill ? mReqDataCombo2 : mReqDataCombo;
    // For example, a race writes its box's data to RaceId and a feat writes its GUID to FeatId;
    // alignment, variable and spellcasting all write to AlignmentId.
    switch (page.listColumn) {
    case ReqColumn::kRaceId: raceId = Util::GetCurrentItemData(list); break;
    case ReqColumn::kFeatId: feat = Util::GetCurrentItemGuid(list); break;
    case ReqColumn::kSkillId: skill = Util::GetCurrentItemGuid(list); break;
    case ReqColumn::kAlignmentId: alignmentId = Util::GetCurrentItemData(list); break;
    case ReqColumn::kSchool: school = Util::GetCurrentItemGuid(list); break;
    case ReqColumn::kDataGuid: dataGuid = Util::GetCurrentItemGuid(list); break;
    case ReqColumn::kData:
    case ReqColumn::kNone: break;
    }
    // Data is taken from the spin box only while the spin box is enabled for the kind.
    if (mReqDataSpin->isEnabled())
        data = mReqDataSpin->value();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Id],[Type],[RaceId],[FeatId],[SkillId],[AlignmentId],[School],[Data],"
                                       "[DataGuid])\nVALUES (?,?,?,?,?,?,?,?,?)")
                            .arg(ClassT(kTableInfoClassRequirements));
    // A failed insert is only logged with its SQL; the list refill that follows shows the database
    // as it is.
    if (!Execute({sql, {mRecordGuid, type, raceId, feat, skill, alignmentId, school, data, dataGuid}}))
        qDebug().noquote() << "The requirement was not written:" << sql;
}

void DB_CustomClass::deleteReq()
{
    DeleteRequirement();
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomClass::DeleteRequirement()
{
    UIListViewGuidItem* row = SelectedRow(mReqList);
    if (row == nullptr)
        return;
    // Splits the row's data back into kind and value, so 30012 gives kind 3 and value 12.
    const int value = row->GetData() % 10000;
    const int type = row->GetData() / 10000;
    const QUuid guid = row->GetGuid();
    // The statement always matches the class and the kind, and the kind's flags add the columns
    // that pick out the row: a feat adds FeatId, a race adds RaceId, a number-only kind adds Data.
    // Every stored row that matches all of these is deleted.
    QString sql = QStringLiteral("DELETE FROM %1 WHERE ([Id]=?) AND ([Type]=?)").arg(ClassT(kTableInfoClassRequirements));
    QVariantList values{mRecordGuid, type};
    const ReqKindPage& page = ReqPageOf(type);
    if (page.removeByGuid) {
        sql += QStringLiteral(" AND ([%1]=?)").arg(ReqColumnName(page.rowGuid));
        // AlignmentId is compared as an int, read back from the first field of the row's GUID.
        if (page.rowGuid == ReqColumn::kAlignmentId)
            values << int(guid.data1);
        else
            values << guid;
    }
    if (page.removeByValue) {
        sql += QStringLiteral(" AND ([%1]=?)").arg(ReqColumnName(page.rowValue));
        values << value;
    }
    Execute({sql, values});
}

void DB_CustomClass::reqRecordSelected(QTreeWidgetItem*) { UpdateRequirementButtons(); }

// ---- Bonus feats and restrictions ----

void DB_CustomClass::FillBonusFeatLists()
{
    const QString F = ClassT(kTableInfoFeat);
    const QString B = ClassT(kTableInfoClassBonusFeats);
    // Gets the class's bonus feats from the link table, joined to the feat table and filtered by
    // source.
    const QString query =
        QStringLiteral("SELECT %1.* FROM %1,%2 WHERE (%2.[ClassId]=%3) AND (%2.[FeatId]=%1.Guid)%4")
            .arg(F, B, toODBCString(mRecordGuid), DDatabase::MakeSourceFilter(kTableInfoFeat, false, FCString()));
    Util::FillListViewWithGuidQuery(mToBonusFeatList, FCString(query), true, FCString("Name"));
    // Data 0 marks a From row that is already chosen and -1 one that is free to add. This loop
    // first makes every chosen row usable and free again.
    for (int i = 0; i < mFromBonusFeatList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mFromBonusFeatList->topLevelItem(i));
        if (row != nullptr && row->GetData() == 0) {
            row->SetItemState(0);
            RepaintRow(row);
            row->SetData(-1);
        }
    }
    // Then each feat in the To list marks its From row as chosen and unusable; a feat without a
    // From row is left alone.
    for (int i = 0; i < mToBonusFeatList->topLevelItemCount(); ++i) {
        auto* chosen = dynamic_cast<UIListViewGuidItem*>(mToBonusFeatList->topLevelItem(i));
        if (chosen == nullptr)
            continue;
        if (auto* row = dynamic_cast<UIListViewGuidItem*>(Util::GetItemWithGuid(mFromBonusFeatList, chosen->GetGuid()))) {
            row->SetData(0);
            row->SetItemState(UIItemBase::StateUnusable);
            RepaintRow(row);
        }
    }
    UpdateBonusFeatButtons();
}

void DB_CustomClass::UpdateBonusFeatButtons()
{
    // Add needs at least one selected From row in state 0, the usable state; Remove needs any
    // selection in the To list.
    bool usable = false;
    for (QTreeWidgetItem* item : mFromBonusFeatList->selectedItems())
        if (auto* row = dynamic_cast<UIListViewGuidItem*>(item); row != nullptr && row->GetItemState() == 0)
            usable = true;
    mBonusFeatAdd->setEnabled(usable);
    mBonusFeatRemove->setEnabled(!mToBonusFeatList->selectedItems().isEmpty());
}

namespace {
// Selected rows in the order the list shows them.
QList<UIListViewGuidItem*> SelectedInOrder(QTreeWidget* view)
{
    // Walks the top-level rows, so feats are handled from top to bottom rather than in the order
    // they were clicked.
    QList<UIListViewGuidItem*> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (auto* row = dynamic_cast<UIListViewGuidItem*>(view->topLevelItem(i)); row != nullptr && row->isSelected())
            rows.append(row);
    return rows;
}
} // namespace

void DB_CustomClass::addBonusFeat()
{
    const QString sql = QStringLiteral("INSERT INTO %1 ([ClassId],[FeatId]) VALUES(?,?)").arg(ClassT(kTableInfoClassBonusFeats));
    for (UIListViewGuidItem* row : SelectedInOrder(mFromBonusFeatList)) {
        // Selected feats that are already chosen are skipped.
        if (row->GetItemState() != 0)
            continue;
        // The lists follow the database: a refused row stays where it was.
        if (!Execute({sql, {mRecordGuid, row->GetGuid()}}))
            continue;
        // A written feat is marked chosen, deselected and made unusable, then added to the To list
        // under the same name.
        row->SetData(0);
        row->setSelected(false);
        row->SetItemState(UIItemBase::StateUnusable);
        RepaintRow(row);
        AddGuidRow(mToBonusFeatList, row->GetGuid(), {row->text(0)});
    }
    // The From list is repainted once, after the loop.
    mFromBonusFeatList->viewport()->update();
    UpdateBonusFeatButtons();
}

void DB_CustomClass::removeBonusFeat()
{
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE ([ClassId]=?) AND ([FeatId]=?)").arg(ClassT(kTableInfoClassBonusFeats));
    for (UIListViewGuidItem* chosen : SelectedInOrder(mToBonusFeatList)) {
        // The From row can be null when the feat is not in the From list.
        auto* row = dynamic_cast<UIListViewGuidItem*>(Util::GetItemWithGuid(mFromBonusFeatList, chosen->GetGuid()));
        // A feat of a set no longer loaded is still removed from the class.
        if (!Execute({sql, {mRecordGuid, chosen->GetGuid()}}))
            continue;
        // A From row that exists is made usable and free again.
        if (row != nullptr) {
            row->SetItemState(0);
            RepaintRow(row);
            row->SetData(-1);
        }
        // Deleting the item also takes it out of the To list.
        delete chosen;
    }
    UpdateBonusFeatButtons();
}

void DB_CustomClass::FromBonusFeatItemSelected(QTreeWidgetItem*) { UpdateBonusFeatButtons(); }
void DB_CustomClass::ToBonusFeatItemSelected(QTreeWidgetItem*) { UpdateBonusFeatButtons(); }

void DB_CustomClass::ClickAddBonusFeatItem(QTreeWidgetItem*)
{
    // A double-click does only what the button would allow.
    if (mBonusFeatAdd->isEnabled())
        addBonusFeat();
}

void DB_CustomClass::ClickRemoveBonusFeatItem(QTreeWidgetItem*)
{
    if (mBonusFeatRemove->isEnabled())
        removeBonusFeat();
}

void DB_CustomClass::LoadRestrictions()
{
    // A checked box means the alignment is allowed. Every box starts checked, and each restriction
    // row of the class with the queried type clears the box of its AlignmentId. Ids with no box
    // are ignored.
    const std::pair<QCheckBox*, int> boxes[] = {{mAlignment4, 4},   {mAlignment5, 5},   {mAlignment6, 6},
                                                {mAlignment9, 9},   {mAlignment10, 10}, {mAlignment12, 12},
                                                {mAlignment17, 17}, {mAlignment18, 18}, {mAlignment20, 20}};
    for (const auto& [box, id] : boxes)
        box->setChecked(true);
    Query({QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?) AND ([Type]=?)").arg(ClassT(kTableInfoClassRestrictions)),
           {mRecordGuid, 4}},
          [&](odbc::ResultSet* rows) {
              while (rows->next()) {
                  const int alignment = rows->getInt(QStringLiteral("AlignmentId"));
                  for (const auto& [box, id] : boxes)
                      if (id == alignment)
                          box->setChecked(false);
              }
          });
}

// ---- Misc. ----

void DB_CustomClass::spellTypeChanged(int) { mSpellFrame->setEnabled(Util::GetCurrentItemData(mSpellType) != 0); }

SpellTable* DB_CustomClass::CreateSpellTable(bool known)
{
    // One dialog type edits either known spells or spells per day, chosen by the table it is set
    // up for. It allows edits only when the class is editable, and the caller owns the dialog.
    auto* dialog = new SpellTable(this, known ? "Edit Known" : "Edit Per Day", true, kDialogFlags);
    dialog->setWindowTitle((known ? tr("Enter Known Spells for Class: ") : tr("Enter Spells Per Day Class: ")) + mName->text());
    dialog->SetupForClass(mRecordGuid, known ? kTableInfoSpellsCanKnow : kTableInfoSpellsPerDay, mEditable);
    return dialog;
}

ClassFeature* DB_CustomClass::CreateClassFeature()
{
    // Set up for the current class and allows edits only when the class is editable; the caller
    // owns the dialog.
    auto* dialog = new ClassFeature(this, "Edit Features", true, kDialogFlags);
    dialog->SetupForClass(mRecordGuid, mEditable);
    return dialog;
}

void DB_CustomClass::editKnownSpells()
{
    // The dialog is deleted when exec returns.
    std::unique_ptr<SpellTable> dialog(CreateSpellTable(true));
    dialog->exec();
}

void DB_CustomClass::editSpellsPerDay()
{
    std::unique_ptr<SpellTable> dialog(CreateSpellTable(false));
    dialog->exec();
}

void DB_CustomClass::editClassFeatures()
{
    std::unique_ptr<ClassFeature> dialog(CreateClassFeature());
    dialog->exec();
}
