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

constexpr int kMaxId = std::numeric_limits<int>::max();
// The last requirement kind this page can add; the later ones (a spell he can cast, spontaneous
// casting, a class feature, a caster level, feats of a type) come with the bundled classes and
// are shown only.
constexpr int kLastAddedRequirement = 15;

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

void SortCombo(QComboBox* combo)
{
    Util::SortRows(combo);
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// The attack progression a stored multiplier falls in: 0 poor, 1 medium, 2 good.
int AttackIndex(float multiplier)
{
    if (multiplier <= 0.51f)
        return 0;
    if (multiplier <= 0.76f)
        return 1;
    return 2;
}

QString WithNumber(const QString& text, int number) { return number != 0 ? text + QStringLiteral(" (%1)").arg(number) : text; }

} // namespace

DB_CustomClass::DB_CustomClass(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_CustomClassBase(parent, name, flags)
{
    mRecordGuid = QUuid();
    mEditMode = 1;
    mEditable = false;
    FillList();
    FillCombos();
    connect(mList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { slot_selected(item); });
    connect(mList, &QTreeWidget::itemSelectionChanged, this, [this] { slot_selected(mList->currentItem()); });
    connect(mAcceptButton, &QPushButton::clicked, this, &DB_CustomClass::slot_accept);
    connect(mReqList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { reqRecordSelected(item); });
    connect(mReqList, &QTreeWidget::itemSelectionChanged, this, [this] { reqRecordSelected(mReqList->currentItem()); });
    connect(mReqType, qOverload<int>(&QComboBox::activated), this, &DB_CustomClass::reqTypeChanged);
    connect(mReqDataCombo, qOverload<int>(&QComboBox::activated), this, &DB_CustomClass::reqDataChanged);
    connect(mReqDataCombo2, qOverload<int>(&QComboBox::activated), this, [this](int) { UpdateRequirementButtons(); });
    connect(mReqDeleteButton, &QPushButton::clicked, this, &DB_CustomClass::deleteReq);
    connect(mReqAddButton, &QPushButton::clicked, this, &DB_CustomClass::acceptReq);
    connect(mBonusFeatAdd, &QPushButton::clicked, this, &DB_CustomClass::addBonusFeat);
    connect(mBonusFeatRemove, &QPushButton::clicked, this, &DB_CustomClass::removeBonusFeat);
    connect(mFromBonusFeatList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { FromBonusFeatItemSelected(item); });
    connect(mFromBonusFeatList, &QTreeWidget::itemSelectionChanged, this,
            [this] { FromBonusFeatItemSelected(mFromBonusFeatList->currentItem()); });
    connect(mFromBonusFeatList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { FromBonusFeatItemSelected(item); });
    connect(mToBonusFeatList, &QTreeWidget::itemSelectionChanged, this,
            [this] { ToBonusFeatItemSelected(mToBonusFeatList->currentItem()); });
    connect(mToBonusFeatList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { ToBonusFeatItemSelected(item); });
    connect(mFromBonusFeatList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ClickAddBonusFeatItem(item); });
    connect(mToBonusFeatList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ClickRemoveBonusFeatItem(item); });
    connect(mSpellType, qOverload<int>(&QComboBox::activated), this, &DB_CustomClass::spellTypeChanged);
    connect(mClassFeatures, &QPushButton::clicked, this, &DB_CustomClass::editClassFeatures);
    connect(mKnowsSpellsButton, &QPushButton::clicked, this, &DB_CustomClass::editKnownSpells);
    connect(mPreparesSpellsButton, &QPushButton::clicked, this, &DB_CustomClass::editSpellsPerDay);
    LoadRecord();
}

DB_CustomClass::~DB_CustomClass() = default;

void DB_CustomClass::ActivatePage() {}

void DB_CustomClass::FillList()
{
    const QString C = ClassT(kTableInfoClass);
    const QString S = ClassT(kTableTypesSet);
    const QString K = ClassT(kTableLookupCreatureClassType);
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS SetName,%3.[Name] AS TypeName FROM %1,%2,%3 "
                                       "WHERE (%1.[SetType]=%2.[Guid]) AND (%1.[ClassType]=%3.[Id])%4")
                            .arg(C, S, K, DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString()));
    mList->clear();
    mList->setSortingEnabled(false);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        const int typeName = rows->findColumn(QStringLiteral("TypeName"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            if (key.isNull())
                continue;
            AddRecordRow(mList, key, rows->getGUID(set),
                         {Shown(rows->getString(name)), rows->getString(setName), rows->getString(typeName),
                          Shown(rows->getString(text))});
        }
    });
    mList->setSortingEnabled(true);
    MakeFirstRowCurrent(mList);
}

void DB_CustomClass::FillCombos()
{
    Util::FillComboWithTable(mType, kTableLookupCreatureClassType, 0, kMaxId, FCString("Id"), FCString("Name"));
    Util::FillComboWithTable(mHitDieSize, kTableTypesDice, 0, kMaxId, FCString("ID"), FCString());
    Util::FillComboWithTable(mGoldDieSize, kTableTypesDice, 0, kMaxId, FCString("ID"), FCString());
    // The alignment boxes take the database's names; the type box is only borrowed for them.
    Util::FillComboWithTable(mReqType, kTableInfoAlignment, 1, 20, FCString("ID"), FCString());
    const std::pair<QCheckBox*, int> boxes[] = {{mAlignment4, 4},   {mAlignment5, 5},   {mAlignment6, 6},
                                                {mAlignment9, 9},   {mAlignment10, 10}, {mAlignment12, 12},
                                                {mAlignment17, 17}, {mAlignment18, 18}, {mAlignment20, 20}};
    for (const auto& [box, id] : boxes)
        if (const int index = Util::GetIndexOfItemWithData(mReqType, id); index >= 0)
            box->setText(mReqType->itemText(index));
    Util::FillComboWithTable(mReqType, kTableTypesClassRequirements, 0, kLastAddedRequirement, FCString("Id"), FCString("Name"));
    Util::FillListViewWithGuidTable(mFromBonusFeatList, kTableInfoFeat, FCString("GUID"));
    Util::FillComboWithTable(mSpellType, kTableTypesSpellCaster, 0, kMaxId, FCString("ID"), FCString());
    Util::FillComboWithTable(mSpellAbility, kTableTypesAbilities, 0, kMaxId, FCString("ID"), FCString());
}

void DB_CustomClass::LoadRecord()
{
    mEditable = false;
    bool found = false;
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
            if (info.GetAgeCategory() >= 0 && info.GetAgeCategory() < mStartAge->count())
                mStartAge->setCurrentIndex(info.GetAgeCategory());
            mAttackProgression->setCurrentIndex(AttackIndex(info.GetBaseAttackMultiplier()));
            FCString text;
            DDatabase::GetHelpText(kTableInfoClass, mRecordGuid, text);
            mText->setPlainText(Shown(text));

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
            mSpellMultiplier->setChecked(info.GetSpellCasterLevelMultiplier() != 1.0f);
            spellTypeChanged(-1);
        }
    }
    if (!found)
        mRecordGuid = QUuid();
    SetEditEnabled(found && mEditable);
}

void DB_CustomClass::SetEditEnabled(bool enabled)
{
    mAcceptButton->setEnabled(enabled);
    mDataFrame->setEnabled(enabled);
}

void DB_CustomClass::slot_selected(QTreeWidgetItem*) { LoadRecord(); }

void DB_CustomClass::slot_accept()
{
    UpdateRecord();
    LoadRecord();
}

void DB_CustomClass::UpdateRecord()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr || mRecordGuid.isNull())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool written = false;
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(
            connection->prepareStatement(QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(ClassT(kTableInfoClass)),
                                         odbc::ResultSet::TYPE_SCROLL_SENSITIVE, odbc::ResultSet::CONCUR_UPDATABLE));
        statement->setGUID(1, mRecordGuid);
        odbc::ResultSet* row = statement->executeQuery();
        if (row->next()) {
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
            row->updateLong(QStringLiteral("AgeCat"), mStartAge->currentIndex());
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
        QApplication::restoreOverrideCursor();
        DDatabase::ReportQueryFailed(error);
        return;
    }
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
    const QString sql =
        QStringLiteral("SELECT %1.[Name] AS ClassName,%2.[Name] AS ReqName,%3.[Name] AS RaceName,%4.[Name] AS FeatName,"
                       "%5.[Name] AS SchoolName,%6.* FROM %6,%1,%2,%3,%4,%5 WHERE (%1.[Guid]=%6.[Id]) AND (%2.[Id]=%6.[Type])"
                       " AND (%3.[Id]=%6.[RaceId]) AND (%4.[Guid]=%6.[FeatId]) AND (%5.[Guid]=%6.[School]) AND (%6.[Id]=?)%7%8")
            .arg(CLS, TYP, FAM, FEAT, SCH, REQ, DDatabase::MakeSourceFilter(kTableInfoFeat, false, FCString()),
                 DDatabase::MakeSourceFilter(kTableInfoSpellSchools, false, FCString()));
    struct Row
    {
        int type, raceId, alignmentId, data;
        QUuid feat, skill, school, dataGuid;
        QString reqName, raceName, featName, schoolName;
    };
    QList<Row> rows;
    Query({sql, {mRecordGuid}}, [&](odbc::ResultSet* r) {
        while (r->next()) {
            Row row;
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
    for (const Row& r : rows) {
        int value = r.data;
        QUuid guid;
        QString text;
        switch (r.type) {
        case 0:
            value = r.raceId;
            text = r.raceName;
            break;
        case 2:
            guid = r.feat;
            text = r.featName;
            break;
        case 3: {
            guid = r.skill;
            DSkillInfo* skill = DDatabase::GetSkillInfo(guid);
            text = WithNumber(skill != nullptr ? QString(skill->GetSkillName()) : QStringLiteral("???"), r.data);
            break;
        }
        case 4: {
            value = r.alignmentId;
            DSimpleInfo alignment;
            text = DDatabase::GetInfo(kTableInfoAlignment, value, &alignment) ? QString(alignment.GetInfoName())
                                                                              : QStringLiteral("???");
            break;
        }
        case 5:
        case 6:
            guid = r.school;
            text = WithNumber(r.schoolName, r.data);
            break;
        case 12: {
            guid = r.skill;
            const QString S = ClassT(kTableInfoSkillSub);
            const QString K = ClassT(kTableInfoSkill);
            DSimpleGuidInfo sub;
            const QString query = QStringLiteral("SELECT %1.[SubGuid] AS [Guid],%2.[Name] || ' (' || %1.[Name] || ')' AS Name "
                                                 "FROM %1,%2 WHERE (%1.[SubGuid]=%3) AND (%2.[Guid]=%1.[Guid])")
                                      .arg(S, K, toODBCString(guid));
            text = WithNumber(DDatabase::GetInfo(query, &sub) ? QString(sub.GetInfoName()) : toODBCString(guid), r.data);
            break;
        }
        case 13: {
            // The variable id rides in the row's GUID so that Remove finds the row again.
            guid = QUuid(uint(r.alignmentId), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            DSimpleInfo variable;
            if (DDatabase::GetInfo(kTableInfoVariableNames, r.alignmentId, &variable))
                text = QString(variable.GetInfoName()) + QStringLiteral(" (%1)").arg(r.data);
            break;
        }
        case 15: {
            // The caster kind rides in the row's GUID, as a variable's does, so that Remove finds the row.
            guid = QUuid(uint(r.alignmentId), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            DSimpleInfo kind;
            text = WithNumber(DDatabase::GetInfo(kTableTypesSpellCaster, r.alignmentId, &kind) ? QString(kind.GetInfoName())
                                                                                               : QStringLiteral("???"),
                              r.data);
            break;
        }
        case 14: {
            guid = r.dataGuid;
            DLanguageInfo language;
            text = DDatabase::GetInfo(kTableInfoLanguage, guid, &language) ? QString(language.GetLanguageName())
                                                                           : toODBCString(guid);
            break;
        }
        case 16:
        case 18: {
            guid = r.dataGuid;
            FCString name;
            if (!DRecordNames::ByGuid(r.type == 16 ? kTableInfoSpell : kTableInfoFeatures, guid, name))
                name = toODBCString(guid);
            text = r.type == 18 && r.data > 0 ? FormatRecordText(name, {r.data, 0, 0}) : QString(name);
            break;
        }
        case 17:
        case 19:
            guid = QUuid(uint(r.alignmentId), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            text = r.type == 17 ? CasterKindName(r.alignmentId) : WithNumber(CasterKindName(r.alignmentId), r.data);
            break;
        case 20: {
            guid = QUuid(uint(r.alignmentId), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            DSimpleInfo type;
            text = WithNumber(DDatabase::GetInfo(kTableTypesFeat, r.alignmentId, &type) ? QString(type.GetInfoName())
                                                                                        : QStringLiteral("???"),
                              r.data);
            break;
        }
        default: text = QString::number(r.data); break;
        }
        const bool plus = r.type == 0 || r.type == 4 || r.type == 5 || r.type == 6;
        UIListViewGuidItem* item = AddGuidRow(mReqList, guid, {r.reqName + (plus ? QStringLiteral("+") : QString()), text});
        item->SetData(r.type * 10000 + value);
    }
    Util::UpdateSelectionStatus(mReqList);
}

void DB_CustomClass::UpdateRequirementButtons()
{
    // A type whose value comes from an empty box has nothing to add.
    bool valueReady = true;
    const int type = Util::GetCurrentItemData(mReqType);
    if (type == 12)
        valueReady = mReqDataCombo2->currentIndex() >= 0;
    else if (mReqComboUsed)
        valueReady = mReqDataCombo->currentIndex() >= 0;
    mReqAddButton->setEnabled(mEditable && mReqType->currentIndex() >= 0 && valueReady);
    mReqDeleteButton->setEnabled(mEditable && SelectedRow(mReqList) != nullptr);
}

void DB_CustomClass::reqTypeChanged(int)
{
    mReqType->setEnabled(mEditable);
    const int type = Util::GetCurrentItemData(mReqType);
    bool combo = false;
    bool number = false;
    switch (type) {
    case 0: {
        Util::FillComboWithTable(mReqDataCombo, kTableTypesRaceFamily, 0, kMaxId, FCString("Id"), FCString("Name"));
        const int none = Util::GetIndexOfItemWithData(mReqDataCombo, 0);
        if (none >= 0)
            mReqDataCombo->removeItem(none);
        mReqDataCombo->setCurrentIndex(mReqDataCombo->count() > 0 ? 0 : -1);
        combo = true;
        break;
    }
    case 2:
        Util::FillComboBoxWithGuidTable(mReqDataCombo, kTableInfoFeat, true);
        SortCombo(mReqDataCombo);
        combo = true;
        break;
    case 3:
    case 12:
        Util::FillComboWithGuidTable(mReqDataCombo, kTableInfoSkill, true, FCString("GUID"), FCString());
        SortCombo(mReqDataCombo);
        combo = number = true;
        break;
    case 4:
        Util::FillComboWithTable(mReqDataCombo, kTableInfoAlignment, 1, 20, FCString("Id"), FCString("Name"));
        combo = true;
        break;
    case 5:
    case 6:
        Util::FillComboBoxWithGuidTable(mReqDataCombo, kTableInfoSpellSchools, true);
        combo = number = true;
        break;
    case 13:
        Util::FillComboWithTable(mReqDataCombo, kTableInfoVariableNames, 0, kMaxId, FCString("Id"), FCString("Name"));
        combo = number = true;
        break;
    case 15:
        // Arcane, divine or psionic, and the spell level.
        Util::FillComboWithTable(mReqDataCombo, kTableTypesSpellCaster, 1, kMaxId, FCString("Id"), FCString("Name"));
        combo = number = true;
        break;
    case 14:
        Util::FillComboBoxWithGuidTable(mReqDataCombo, kTableInfoLanguage, true);
        SortCombo(mReqDataCombo);
        combo = true;
        break;
    default: number = true; break;
    }
    if (!number)
        mReqDataSpin->setValue(0);
    Util::ClearRows(mReqDataCombo2);
    mReqDataCombo2->setCurrentIndex(-1);
    if (!combo) {
        Util::ClearRows(mReqDataCombo);
        mReqDataCombo->setCurrentIndex(-1);
    }
    mReqComboUsed = combo;
    mReqDataCombo->setEnabled(mEditable && combo);
    mReqDataCombo2->setEnabled(false);
    mReqDataSpin->setEnabled(mEditable && number);
    reqDataChanged(-1);
}

void DB_CustomClass::reqDataChanged(int)
{
    const int type = Util::GetCurrentItemData(mReqType);
    if (type == 3 || type == 12) {
        const QUuid skillGuid = Util::GetCurrentItemGuid(mReqDataCombo);
        DSkillInfo skill;
        if (!skillGuid.isNull() && DDatabase::GetInfo(kTableInfoSkill, skillGuid, &skill) && skill.GetIsMultiType()) {
            const QString query = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)%3 ORDER BY Name")
                                      .arg(ClassT(kTableInfoSkillSub), toODBCString(skillGuid),
                                           DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()));
            Util::FillComboBoxWithGuidQuery(mReqDataCombo2, FCString(query), true, FCString("Name"), FCString("SubGuid"));
            mReqDataCombo2->setCurrentIndex(mReqDataCombo2->count() > 0 ? 0 : -1);
            if (type == 3) {
                const QSignalBlocker blocker(mReqDataCombo);
                Util::SetCurrentItemWithData(mReqType, 12);
            }
            mReqDataCombo2->setEnabled(mEditable);
            UpdateRequirementButtons();
            return;
        }
        if (type == 12) {
            const QSignalBlocker blocker(mReqDataCombo);
            Util::SetCurrentItemWithData(mReqType, 3);
        }
    }
    if (mReqDataCombo2->isEnabled()) {
        Util::ClearRows(mReqDataCombo2);
        mReqDataCombo2->setCurrentIndex(-1);
        mReqDataCombo2->setEnabled(false);
    }
    UpdateRequirementButtons();
}

void DB_CustomClass::acceptReq()
{
    InsertRequirement();
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomClass::InsertRequirement()
{
    int raceId = 0;
    int alignmentId = 0;
    int data = 0;
    QUuid feat, skill, school, dataGuid;
    const int type = Util::GetCurrentItemData(mReqType);
    switch (type) {
    case 0: raceId = Util::GetCurrentItemData(mReqDataCombo); break;
    case 2: feat = Util::GetCurrentItemGuid(mReqDataCombo); break;
    case 3:
        skill = Util::GetCurrentItemGuid(mReqDataCombo);
        data = mReqDataSpin->value();
        break;
    case 4: alignmentId = Util::GetCurrentItemData(mReqDataCombo); break;
    case 5:
    case 6:
        school = Util::GetCurrentItemGuid(mReqDataCombo);
        data = mReqDataSpin->value();
        break;
    case 12:
        skill = Util::GetCurrentItemGuid(mReqDataCombo2);
        data = mReqDataSpin->value();
        break;
    case 13:
    case 15:
        alignmentId = Util::GetCurrentItemData(mReqDataCombo);
        data = mReqDataSpin->value();
        break;
    case 14: dataGuid = Util::GetCurrentItemGuid(mReqDataCombo); break;
    default:
        if (mReqDataSpin->isEnabled())
            data = mReqDataSpin->value();
        break;
    }
    const QString sql = QStringLiteral("INSERT INTO %1 ([Id],[Type],[RaceId],[FeatId],[SkillId],[AlignmentId],[School],[Data],"
                                       "[DataGuid])\nVALUES (?,?,?,?,?,?,?,?,?)")
                            .arg(ClassT(kTableInfoClassRequirements));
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
    const int value = row->GetData() % 10000;
    const int type = row->GetData() / 10000;
    const QUuid guid = row->GetGuid();
    QString sql = QStringLiteral("DELETE FROM %1 WHERE ([Id]=?) AND ([Type]=?)").arg(ClassT(kTableInfoClassRequirements));
    QVariantList values{mRecordGuid, type};
    switch (type) {
    case 0:
        sql += QStringLiteral(" AND ([RaceId]=?)");
        values << value;
        break;
    case 2:
        sql += QStringLiteral(" AND ([FeatId]=?)");
        values << guid;
        break;
    case 3:
    case 12:
        sql += QStringLiteral(" AND ([SkillId]=?) AND ([Data]=?)");
        values << guid << value;
        break;
    case 4:
        sql += QStringLiteral(" AND ([AlignmentId]=?)");
        values << value;
        break;
    case 5:
    case 6:
        sql += QStringLiteral(" AND ([School]=?) AND ([Data]=?)");
        values << guid << value;
        break;
    case 13:
    case 15:
        sql += QStringLiteral(" AND ([AlignmentId]=?) AND ([Data]=?)");
        values << int(guid.data1) << value;
        break;
    case 14:
        sql += QStringLiteral(" AND ([DataGuid]=?)");
        values << guid;
        break;
    default:
        sql += QStringLiteral(" AND ([Data]=?)");
        values << value;
        break;
    }
    Execute({sql, values});
}

void DB_CustomClass::reqRecordSelected(QTreeWidgetItem*) { UpdateRequirementButtons(); }

// ---- Bonus feats and restrictions ----

void DB_CustomClass::FillBonusFeatLists()
{
    const QString F = ClassT(kTableInfoFeat);
    const QString B = ClassT(kTableInfoClassBonusFeats);
    const QString query =
        QStringLiteral("SELECT %1.* FROM %1,%2 WHERE (%2.[ClassId]=%3) AND (%2.[FeatId]=%1.Guid)%4")
            .arg(F, B, toODBCString(mRecordGuid), DDatabase::MakeSourceFilter(kTableInfoFeat, false, FCString()));
    Util::FillListViewWithGuidQuery(mToBonusFeatList, FCString(query), true, FCString("Name"));
    for (int i = 0; i < mFromBonusFeatList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(mFromBonusFeatList->topLevelItem(i));
        if (row != nullptr && row->GetData() == 0) {
            row->SetItemState(0);
            RepaintRow(row);
            row->SetData(-1);
        }
    }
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
        if (row->GetItemState() != 0)
            continue;
        // The lists follow the database: a refused row stays where it was.
        if (!Execute({sql, {mRecordGuid, row->GetGuid()}}))
            continue;
        row->SetData(0);
        row->setSelected(false);
        row->SetItemState(UIItemBase::StateUnusable);
        RepaintRow(row);
        AddGuidRow(mToBonusFeatList, row->GetGuid(), {row->text(0)});
    }
    mFromBonusFeatList->viewport()->update();
    UpdateBonusFeatButtons();
}

void DB_CustomClass::removeBonusFeat()
{
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE ([ClassId]=?) AND ([FeatId]=?)").arg(ClassT(kTableInfoClassBonusFeats));
    for (UIListViewGuidItem* chosen : SelectedInOrder(mToBonusFeatList)) {
        auto* row = dynamic_cast<UIListViewGuidItem*>(Util::GetItemWithGuid(mFromBonusFeatList, chosen->GetGuid()));
        // A feat of a set no longer loaded is still removed from the class.
        if (!Execute({sql, {mRecordGuid, chosen->GetGuid()}}))
            continue;
        if (row != nullptr) {
            row->SetItemState(0);
            RepaintRow(row);
            row->SetData(-1);
        }
        delete chosen;
    }
    UpdateBonusFeatButtons();
}

void DB_CustomClass::FromBonusFeatItemSelected(QTreeWidgetItem*) { UpdateBonusFeatButtons(); }
void DB_CustomClass::ToBonusFeatItemSelected(QTreeWidgetItem*) { UpdateBonusFeatButtons(); }

void DB_CustomClass::ClickAddBonusFeatItem(QTreeWidgetItem*)
{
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
    auto* dialog = new SpellTable(this, known ? "Edit Known" : "Edit Per Day", true, kDialogFlags);
    dialog->setWindowTitle((known ? tr("Enter Known Spells for Class: ") : tr("Enter Spells Per Day Class: ")) + mName->text());
    dialog->SetupForClass(mRecordGuid, known ? kTableInfoSpellsCanKnow : kTableInfoSpellsPerDay, mEditable);
    return dialog;
}

ClassFeature* DB_CustomClass::CreateClassFeature()
{
    auto* dialog = new ClassFeature(this, "Edit Features", true, kDialogFlags);
    dialog->SetupForClass(mRecordGuid, mEditable);
    return dialog;
}

void DB_CustomClass::editKnownSpells()
{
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
