/*
 * Runs the skills page. A tree lists skills, and skills flagged IsMulti appear as headers with
 * their sub-skills beneath them; a form shows the chosen record, and a tab lists the classes or
 * psion disciplines that may use the record or are barred from it. mRecordGuid and mSubRecordGuid
 * key every insert, update, delete and usability query; a null sub key means the skill itself, and
 * a non-null one means a sub-skill of that skill. ShowRecord sets both keys from the chosen row.
 * The usability tab writes rows from the classes in mFromList to the table that mToList shows, and
 * UpdateTabButtons works out again after every change which buttons apply.
 */
#include "Customize/D_UI/DB_CustomSkill.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/common/ComboRows.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

using namespace DB_Records;

namespace {

// Turns a table id into its table name for the SQL text built on this page.
QString SkillT(int table) { return DDatabase::GetTableName(table); }

QString SkillYesNo(bool on) { return on ? QObject::tr("Yes") : QObject::tr("No"); }

// True when the query finds a row.
bool Exists(const Sql& sql, bool* failed)
{
    bool found = false;
    // A failed query sets *failed and leaves found false, so a caller must check failed to tell an
    // error from a missing row; only the first row is read.
    if (!Query(sql, [&found](odbc::ResultSet* rows) { found = rows->next(); }))
        *failed = true;
    return found;
}

} // namespace

DB_CustomSkill::DB_CustomSkill(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_CustomSkillBase(parent, name, flags)
{
    FillList();
    FillAbilityBox();
    FillClassList();
    // Both lists share one handler, because a new current row in either list changes which tab
    // buttons apply.
    connect(mToList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { slot_tab_selected(item); });
    connect(mFromList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { slot_tab_selected(item); });
    connect(mTabDeleteButton, &QPushButton::clicked, this, &DB_CustomSkill::slot_tab_delete);
    connect(mTabAddClassButton, &QPushButton::clicked, this, &DB_CustomSkill::slot_tab_class_add);
    connect(mTabAddProhibitedButton, &QPushButton::clicked, this, &DB_CustomSkill::slot_tab_prohibited_add);
    // activated fires only when the user makes a choice, so ShowRecord setting the index in code
    // does not run slot_SubtypeChanged.
    connect(mSubSkill, qOverload<int>(&QComboBox::activated), this, &DB_CustomSkill::slot_SubtypeChanged);
    Start();
}

DB_CustomSkill::~DB_CustomSkill() = default;

void DB_CustomSkill::EditModeChanged(int mode)
{
    // Mode 0 enables the parent box so a new record can become a sub-skill, and disables the tab.
    // Mode 1 enables the tab again, and any other mode changes nothing here.
    if (mode == 0) {
        mSubSkill->setEnabled(true);
        mTab->setEnabled(false);
        // A new record has no class rows yet.
        mToList->clear();
    } else if (mode == 1) {
        mTab->setEnabled(true);
    }
}

// A sub-skill row stores no ability or flags (see InsertRecord), so these fields are turned off
// whenever a sub-skill is shown or a parent is picked.
void DB_CustomSkill::SetSkillFieldsEnabled(bool enabled)
{
    TextAbility->setEnabled(enabled);
    mAbility->setEnabled(enabled);
    mUntrained->setEnabled(enabled);
    mACPenalty->setEnabled(enabled);
    mNPPenalty->setEnabled(enabled);
}

// Shows the ability and flags of the given skill and leaves the name and text alone. If the lookup
// fails, nothing changes.
void DB_CustomSkill::ShowSkillFields(const QUuid& skill)
{
    DSkillInfo info;
    if (!DDatabase::GetInfo(kTableInfoSkill, skill, &info))
        return;
    Util::SetCurrentItemWithData(mAbility, info.GetAbilityModId());
    mUntrained->setChecked(info.GetUseUntrained());
    mACPenalty->setChecked(info.GetDoesACPenaltyApply());
    mNPPenalty->setChecked(info.GetDoesNonProfACPenaltyApply());
}

void DB_CustomSkill::FillAbilityBox()
{
    // Each entry carries the ability's Id as its data. ShowRecord matches that data against
    // GetAbilityModId, and InsertRecord and UpdateRecord store it as StatId.
    Util::FillComboWithTable(mAbility, kTableTypesAbilities, 0, 9999, FCString("Id"), FCString());
}

void DB_CustomSkill::FillList()
{
    // The tree is rebuilt from scratch with sorting off while rows are added, and sorting comes
    // back on once both passes are done.
    mList->clear();
    mList->setSortingEnabled(false);
    mList->setRootIsDecorated(true);
    // The parent box is refilled alongside the tree: "None", under the null GUID, comes first and
    // marks a plain skill, followed by each multi skill.
    comborows::Filler parents(mSubSkill);
    parents.Clear();
    parents.AddGuid(tr("None"), QUuid());

    const QString S = SkillT(kTableInfoSkill);
    const QString A = SkillT(kTableTypesAbilities);
    const QString Z = SkillT(kTableTypesSet);
    // The query joins each skill to its ability and its set to get their names. The placeholders
    // are filled by position, so the eleven names must stay in this order.
    const QString skills =
        QStringLiteral("SELECT %1.[Guid],SetType,Untrain,ACPen,NPACPen,Exclusive,HelpText,IsMulti,%2.Name AS skillName,"
                       "%3.Name AS abilityName,%4.Name AS setName FROM (%5 INNER JOIN %6 ON %7.Id = %8.StatId) "
                       "INNER JOIN %9 ON %10.SetType = %11.Guid")
            .arg(S, S, A, Z, S, A, A, S, Z, S, Z) +
        DDatabase::MakeSourceFilter(kTableInfoSkill, true, FCString());
    // Maps each multi skill's GUID to its tree row, so the second query can place sub-skills under
    // the right header.
    QHash<QUuid, SkillItem*> headers;
    Query({skills, {}}, [&](odbc::ResultSet* rows) {
        // Each column index is looked up by name once, before the loop, rather than on every row.
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int untrained = rows->findColumn(QStringLiteral("Untrain"));
        const int acPenalty = rows->findColumn(QStringLiteral("ACPen"));
        const int npPenalty = rows->findColumn(QStringLiteral("NPACPen"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        const int multi = rows->findColumn(QStringLiteral("IsMulti"));
        const int name = rows->findColumn(QStringLiteral("skillName"));
        const int ability = rows->findColumn(QStringLiteral("abilityName"));
        const int setName = rows->findColumn(QStringLiteral("setName"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            // Rows with a null GUID are skipped, since every later action finds a record by its
            // key.
            if (key.isNull())
                continue;
            auto* row = new SkillItem(mList);
            const QString stored = rows->getString(name);
            row->setText(0, Shown(stored));
            row->setText(1, rows->getString(setName));
            row->setText(2, rows->getString(ability));
            row->setText(3, SkillYesNo(rows->getInt(untrained) != 0));
            row->setText(4, SkillYesNo(rows->getInt(acPenalty) != 0));
            row->setText(5, SkillYesNo(rows->getInt(npPenalty) != 0));
            row->setText(6, Shown(rows->getString(text)));
            row->SetSkillGuid(key);
            // Skills from any set other than core are marked as user rows, while core skills are
            // set unusable.
            if (rows->getGUID(set) != kSetCore)
                row->SetData(DB_Records::kUserRecordRow);
            else
                row->SetItemState(UIItemBase::StateUnusable);
            // Only skills flagged IsMulti become headers and entries in the parent box, so no
            // other skill can receive sub-skills here.
            if (rows->getInt(multi) != 0) {
                row->SetIsMultiSkillHeader(true);
                headers.insert(key, row);
                parents.AddGuid(stored, key);
            }
        }
    });
    parents.Finish();

    const QString SS = SkillT(kTableInfoSkillSub);
    // The second pass reads every sub-skill with its set's name, but keeps only those whose skill
    // became a header above.
    const QString subSkills = QStringLiteral("SELECT %1.*,%2.Name AS setName FROM %3 INNER JOIN %4 ON %5.[SetType] = %6.[Guid]")
                                  .arg(SS, Z, SS, Z, SS, Z) +
                              DDatabase::MakeSourceFilter(kTableInfoSkillSub, true, FCString());
    Query({subSkills, {}}, [&](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int subGuid = rows->findColumn(QStringLiteral("SubGuid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        const int setName = rows->findColumn(QStringLiteral("setName"));
        while (rows->next()) {
            // Only a skill that has sub-skills, and is listed, shows them.
            SkillItem* parent = headers.value(rows->getGUID(guid));
            if (parent == nullptr)
                continue;
            // A sub-skill row carries its skill's GUID plus its own SubGuid, and ShowRecord tells
            // it apart from a skill by that non-null sub key. Every sub-skill row is marked as a
            // user row, whatever its set.
            auto* row = new SkillItem(parent);
            row->setText(0, rows->getString(name));
            row->setText(1, rows->getString(setName));
            row->setText(6, Shown(rows->getString(text)));
            row->SetSkillGuid(parent->GetSkillGuid());
            row->SetSubSkillGuid(rows->getGUID(subGuid));
            row->SetData(DB_Records::kUserRecordRow);
        }
    });
    mList->setSortingEnabled(true);
    MakeFirstRowCurrent(mList);
}

bool DB_CustomSkill::ShowRecord(UIListViewItem* item)
{
    // A row that is not a SkillItem shows nothing and reports not found.
    auto* row = dynamic_cast<SkillItem*>(item);
    if (row == nullptr)
        return false;
    bool loaded = false;
    QString name;
    QString text;
    int parentIndex = 0;
    // The keys are taken from the row before any lookup, so the page stays keyed on the chosen row
    // even when a lookup fails.
    mRecordGuid = row->GetSkillGuid();
    mSubRecordGuid = row->GetSubSkillGuid();
    const bool subSkill = !mSubRecordGuid.isNull();
    if (subSkill) {
        DSubSkillInfo info;
        if (DDatabase::GetInfo(kTableInfoSkillSub, mRecordGuid, mSubRecordGuid, &info)) {
            name = info.GetSubSkillName();
            FCString help;
            DDatabase::GetHelpText(kTableInfoSkillSub, mRecordGuid, mSubRecordGuid, help);
            text = help;
        }
        // Finds where the sub-skill's parent sits in the parent box, so that box can show it.
        parentIndex = Util::GetIndexOfItemWithGuid(mSubSkill, mRecordGuid);
    }
    // The skill row is read for sub-skills too, so a sub-skill shows its parent's ability and
    // flags. loaded depends only on this lookup, so a sub-skill counts as found whenever its
    // parent is found.
    DSkillInfo skill;
    if (DDatabase::GetInfo(kTableInfoSkill, mRecordGuid, &skill)) {
        Util::SetCurrentItemWithData(mAbility, skill.GetAbilityModId());
        mUntrained->setChecked(skill.GetUseUntrained());
        mACPenalty->setChecked(skill.GetDoesACPenaltyApply());
        mNPPenalty->setChecked(skill.GetDoesNonProfACPenaltyApply());
        if (!subSkill) {
            name = skill.GetSkillName();
            FCString help;
            DDatabase::GetHelpText(kTableInfoSkill, mRecordGuid, help);
            text = help;
            // Index 0 is the "None" entry, which marks a plain skill.
            parentIndex = 0;
        }
        loaded = true;
    }
    mName->setText(Shown(name));
    mText->setPlainText(Shown(text));
    // A skill gets editable ability and flags and a locked parent box, while a sub-skill gets the
    // reverse.
    SetSkillFieldsEnabled(!subSkill);
    mSubSkill->setEnabled(subSkill);
    // A parent missing from the box yields an index below 0 and falls back to "None".
    mSubSkill->setCurrentIndex(parentIndex < 0 ? 0 : parentIndex);
    return loaded;
}

void DB_CustomSkill::RecordShown(bool found)
{
    // After a failed show, the usability list and later actions key on the skill alone. The list
    // is refilled either way.
    if (!found)
        mSubRecordGuid = QUuid();
    FillUsabilityList();
}

void DB_CustomSkill::ClearForNew()
{
    // A new record starts as a plain skill unless the user picks a parent.
    mSubRecordGuid = QUuid();
    mName->clear();
}

void DB_CustomSkill::slot_SubtypeChanged(int)
{
    // The int argument is ignored and the box's current GUID is read directly. Picking a parent
    // locks the fields and shows the parent's values, while "None" unlocks them.
    const QUuid parent = Util::GetCurrentItemGuid(mSubSkill);
    SetSkillFieldsEnabled(parent.isNull());
    if (!parent.isNull())
        ShowSkillFields(parent);
}

// Characters take skills from the loaded skills, not the table.
void DB_CustomSkill::RecordsChanged() { DDatabase::LoadSkillMap(nullptr); }

// The keys are saved before FillList and restored after it, so the search below and the page stay
// on the inserted record whatever row the refill made current.
void DB_CustomSkill::ShowInserted(const QUuid&)
{
    // A new sub-skill is shown under its skill.
    const QUuid skill = mRecordGuid;
    const QUuid subSkill = mSubRecordGuid;
    FillList();
    mRecordGuid = skill;
    mSubRecordGuid = subSkill;
    QTreeWidgetItem* found = nullptr;
    // Looks for the skill among the top-level rows and, for a sub-skill, then among that skill's
    // children. If the sub-skill is not found there, found is reset and the search goes on; if
    // nothing matches, nothing is selected.
    for (int i = 0; found == nullptr && i < mList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<SkillItem*>(mList->topLevelItem(i));
        if (row == nullptr || row->GetSkillGuid() != skill)
            continue;
        found = row;
        if (!subSkill.isNull()) {
            found = nullptr;
            for (int j = 0; j < row->childCount(); ++j) {
                auto* child = dynamic_cast<SkillItem*>(row->child(j));
                if (child != nullptr && child->GetSubSkillGuid() == subSkill)
                    found = child;
            }
        }
    }
    if (found != nullptr) {
        found->setSelected(true);
        mList->setCurrentItem(found);
        mList->scrollToItem(found);
    }
}

QUuid DB_CustomSkill::InsertRecord()
{
    QUuid guid;
    // A null GUID returned here tells the caller the insert failed.
    if (!CreateGuid(guid))
        return QUuid();
    const QUuid parent = Util::GetCurrentItemGuid(mSubSkill);
    // With "None" as the parent, a full skill row goes into the skill table. Otherwise a sub-skill
    // row goes in, keyed by the parent's GUID plus the new one, and it carries only name, text and
    // set. Both kinds are saved under kSetUser.
    if (parent.isNull()) {
        const QString sql = QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, StatId, Untrain, ACPen, NPACPen, HelpText) "
                                           "VALUES (?,?,?,?,?,?,?,?)")
                                .arg(SkillT(kTableInfoSkill));
        if (!Execute({sql,
                      {guid, Stored(mName->text()), kSetUser, Util::GetCurrentItemData(mAbility), mUntrained->isChecked(),
                       mACPenalty->isChecked(), mNPPenalty->isChecked(), Stored(mText->toPlainText())}}))
            return QUuid();
        mRecordGuid = guid;
        mSubRecordGuid = QUuid();
    } else {
        const QString sql = QStringLiteral("INSERT INTO %1 ([Guid],[SubGuid],[Name],[HelpText],[SetType]) VALUES(?,?,?,?,?)")
                                .arg(SkillT(kTableInfoSkillSub));
        if (!Execute({sql, {parent, guid, Stored(mName->text()), Stored(mText->toPlainText()), kSetUser}}))
            return QUuid();
        // The page is keyed on the pair (parent, new GUID), while the value returned is the new
        // sub key.
        mRecordGuid = parent;
        mSubRecordGuid = guid;
    }
    return guid;
}

void DB_CustomSkill::UpdateRecord()
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection or a shown record, the method returns without writing anything.
    if (connection == nullptr || mRecordGuid.isNull())
        return;
    const bool subSkill = !mSubRecordGuid.isNull();
    // The row is fetched through an updatable cursor and changed in place. If no row matches,
    // nothing is written and the tree is left alone. A sub-skill gets only its Name and HelpText
    // changed.
    try {
        // The selected keys are the ones the row's update is keyed on.
        std::unique_ptr<odbc::PreparedStatement> statement;
        if (subSkill) {
            statement.reset(connection->prepareStatement(
                QStringLiteral("SELECT [Guid],[SubGuid],[Name],[HelpText] FROM %1 WHERE ([Guid]=?) AND ([SubGuid]=?)")
                    .arg(SkillT(kTableInfoSkillSub)),
                odbc::ResultSet::TYPE_SCROLL_SENSITIVE, odbc::ResultSet::CONCUR_UPDATABLE));
            statement->setGUID(1, mRecordGuid);
            statement->setGUID(2, mSubRecordGuid);
        } else {
            statement.reset(connection->prepareStatement(
                QStringLiteral("SELECT Guid,Name,SetType,StatId,Untrain,ACPen,NPACPen,HelpText FROM %1 WHERE (Guid=?)")
                    .arg(SkillT(kTableInfoSkill)),
                odbc::ResultSet::TYPE_SCROLL_SENSITIVE, odbc::ResultSet::CONCUR_UPDATABLE));
            statement->setGUID(1, mRecordGuid);
        }
        odbc::ResultSet* row = statement->executeQuery();
        if (!row->next())
            return;
        row->updateString(QStringLiteral("Name"), Stored(mName->text()));
        if (!subSkill) {
            row->updateLong(QStringLiteral("StatId"), Util::GetCurrentItemData(mAbility));
            row->updateLong(QStringLiteral("Untrain"), mUntrained->isChecked() ? 1 : 0);
            row->updateLong(QStringLiteral("ACPen"), mACPenalty->isChecked() ? 1 : 0);
            row->updateLong(QStringLiteral("NPACPen"), mNPPenalty->isChecked() ? 1 : 0);
        }
        row->updateString(QStringLiteral("HelpText"), Stored(mText->toPlainText()));
        row->updateRow();
    } catch (const std::exception& error) {
        // On any failure the error is reported, and both the skill map and the tree row are left
        // unchanged.
        DDatabase::ReportQueryFailed(error);
        return;
    }
    // Characters take skills from the loaded skills, not the table.
    DDatabase::LoadSkillMap(nullptr);
    // Instead of rebuilding the whole tree, the current row is updated in place, passing each
    // value through Stored and then Shown so it reads as it would after a reload.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, Shown(Stored(mName->text())));
        if (!subSkill) {
            current->setText(2, mAbility->currentText());
            current->setText(3, SkillYesNo(mUntrained->isChecked()));
            current->setText(4, SkillYesNo(mACPenalty->isChecked()));
            current->setText(5, SkillYesNo(mNPPenalty->isChecked()));
        }
        current->setText(6, Shown(Stored(mText->toPlainText())));
    }
}

QList<Sql> DB_CustomSkill::DeleteStatements() const
{
    // Both cases remove the record's usability rows along with the record itself.
    const QString usability = SkillT(kTableInfoClassSkillUsability);
    if (mSubRecordGuid.isNull()) {
        // The skill goes with its sub-skills and every usability row, or nothing goes.
        return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(SkillT(kTableInfoSkill)), {mRecordGuid}},
                {QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(SkillT(kTableInfoSkillSub)), {mRecordGuid}},
                {QStringLiteral("DELETE FROM %1 WHERE (SkillId=?);").arg(usability), {mRecordGuid}}};
    }
    // A sub-skill's usability rows left behind would bar the whole skill for the class.
    return {
        {QStringLiteral("DELETE FROM %1 WHERE ([Guid]=?) AND ([SubGuid]=?)").arg(SkillT(kTableInfoSkillSub)),
         {mRecordGuid, mSubRecordGuid}},
        {QStringLiteral("DELETE FROM %1 WHERE (SkillId=?) AND (SubSkillId=?);").arg(usability), {mRecordGuid, mSubRecordGuid}}};
}

void DB_CustomSkill::FillClassList()
{
    mFromList->clear();
    mFromList->setSortingEnabled(false);
    // Lists the classes whose ClassType is not 2. Each row holds the class GUID in slot 0 and a
    // null GUID in slot 1, which means the whole class.
    const QString sql = QStringLiteral("SELECT Guid, Name FROM %1 WHERE (ClassType<>?)").arg(SkillT(kTableInfoClass)) +
                        DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString());
    UIListViewDoubleGuidItem* psion = nullptr;
    Query({sql, {2}}, [&](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid guid = rows->getGUID(1);
            if (guid.isNull())
                continue;
            auto* row = new UIListViewDoubleGuidItem(mFromList);
            row->setText(0, rows->getString(2));
            row->setGuid(guid, 0);
            row->setGuid(QUuid(), 1);
            // The psion row is remembered so its disciplines can be added as children once the
            // class query ends.
            if (guid == kClassPsion)
                psion = row;
        }
    });
    if (psion != nullptr) {
        // Each discipline row holds the psion class GUID plus its own discipline GUID, so a
        // usability row can target a single discipline. The branch marks only appear when such
        // children exist.
        mFromList->setRootIsDecorated(true);
        Query({QStringLiteral("SELECT [Guid],[NickName] FROM %1").arg(SkillT(kTableInfoPsionDisciplines)), {}},
              [&](odbc::ResultSet* rows) {
                  while (rows->next()) {
                      const QUuid discipline = rows->getGUID(1);
                      if (discipline.isNull())
                          continue;
                      auto* row = new UIListViewDoubleGuidItem(psion);
                      row->setText(0, rows->getString(2));
                      row->setGuid(kClassPsion, 0);
                      row->setGuid(discipline, 1);
                  }
              });
    }
    mFromList->setSortingEnabled(true);
    Util::UpdateSelectionStatus(mFromList);
    // Run after the refill, since the current row of mFromList may have changed.
    UpdateTabButtons();
}

void DB_CustomSkill::FillUsabilityList()
{
    mToList->clear();
    // The tab is enabled here only in mode 1, so a refill during new-record mode 0 leaves it off.
    if (mEditMode == 1)
        mTab->setEnabled(true);
    const QString U = SkillT(kTableInfoClassSkillUsability);
    const QString C = SkillT(kTableInfoClass);
    const QString K = SkillT(kTableTypesSkillUsability);
    const QString P = SkillT(kTableInfoPsionDisciplines);
    const QString SS = SkillT(kTableInfoSkillSub);
    QString join;
    // For a sub-skill, this join keeps only usability rows whose sub-skill exists in the sub-skill
    // table. For a skill the join is empty, and the null sub key parameter selects the whole-skill
    // rows.
    if (!mSubRecordGuid.isNull())
        join = QStringLiteral(" INNER JOIN %1 ON %2.[SkillId]=%3.[Guid] AND %4.[SubSkillId]=%5.[SubGuid]").arg(SS, U, SS, U, SS);
    const QString sql =
        QStringLiteral(
            "SELECT [ClassId],%1.[SubId],%2.[Name] AS className,%3.[UseSkillDesc] AS skillName,NickName "
            "FROM (((%4 INNER JOIN %5 ON %6.[ClassId] = %7.[Guid]) INNER JOIN %8 ON %9.Usability = %10.UseSkillId)%11) "
            "LEFT OUTER JOIN %12 ON %13.SubId=%14.[Guid] WHERE (SkillId=?) AND (SubSkillId=?)")
            .arg(U, C, K, U, C, U, C, K, U, K, join)
            .arg(P, U, P) +
        DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString());
    mToList->setSortingEnabled(false);
    Query({sql, {mRecordGuid, mSubRecordGuid}}, [this](odbc::ResultSet* rows) {
        const int classId = rows->findColumn(QStringLiteral("ClassId"));
        const int subId = rows->findColumn(QStringLiteral("SubId"));
        const int className = rows->findColumn(QStringLiteral("className"));
        const int usability = rows->findColumn(QStringLiteral("skillName"));
        const int nick = rows->findColumn(QStringLiteral("NickName"));
        while (rows->next()) {
            const QUuid discipline = rows->getGUID(subId);
            QString name = rows->getString(className);
            const QString nickName = rows->getString(nick);
            // The discipline placeholder under the null GUID is no discipline.
            if (!discipline.isNull() && !nickName.isEmpty())
                name += QStringLiteral(" (") + nickName + QLatin1Char(')');
            auto* row = new UIListViewDoubleGuidItem(mToList);
            row->setText(0, name);
            row->setText(1, rows->getString(usability));
            row->setGuid(rows->getGUID(classId), 0);
            row->setGuid(discipline, 1);
        }
    });
    mToList->setSortingEnabled(true);
    MakeFirstRowCurrent(mToList);
    UpdateTabButtons();
}

void DB_CustomSkill::UpdateTabButtons()
{
    // Both add buttons start off unless the page is editable and a record is shown.
    bool classAllowed = mEditable && !mRecordGuid.isNull();
    bool prohibitedAllowed = classAllowed;
    auto* from = dynamic_cast<UIListViewDoubleGuidItem*>(mFromList->currentItem());
    // A row with children, such as the psion class once its disciplines are listed, cannot be
    // targeted; only its disciplines can.
    if (from == nullptr || from->childCount() > 0) {
        classAllowed = false;
        prohibitedAllowed = false;
    } else if (!mRecordGuid.isNull()) {
        const QString U = SkillT(kTableInfoClassSkillUsability);
        const QUuid cls = from->getGuid(0);
        const QUuid discipline = from->getGuid(1);
        bool failed = false;
        // Rows for the whole skill and rows for its sub-skills exclude each other.
        const QString other =
            mSubRecordGuid.isNull()
                ? QStringLiteral("SELECT * FROM %1 WHERE (ClassId=?) AND (SubId=?) AND (SkillId=?) AND (SubSkillId<>?)")
                : QStringLiteral("SELECT * FROM %1 WHERE (ClassId=?) AND (SubId=?) AND (SkillId=?) AND (SubSkillId=?)");
        if (Exists({other.arg(U), {cls, discipline, mRecordGuid, QUuid()}}, &failed)) {
            classAllowed = false;
            prohibitedAllowed = false;
        }
        // When the check above fails, this query is skipped and the buttons keep the values set so
        // far.
        if (!failed) {
            Query({QStringLiteral("SELECT Usability FROM %1 WHERE (ClassId=?) AND (SubId=?) AND (SkillId=?) AND (SubSkillId=?)")
                       .arg(U),
                   {cls, discipline, mRecordGuid, mSubRecordGuid}},
                  [&](odbc::ResultSet* rows) {
                      if (!rows->next())
                          return;
                      // An existing row with Usability 1 turns off Add Class, and any other value
                      // turns off Add Prohibited. For example, a class already allowed can still
                      // be switched to prohibited, and AddUsability replaces its row.
                      if (rows->getInt(1) == 1)
                          classAllowed = false;
                      else
                          prohibitedAllowed = false;
                  });
        }
    }
    mTabAddClassButton->setEnabled(classAllowed);
    mTabAddProhibitedButton->setEnabled(prohibitedAllowed);
    // Delete needs a selected usability row and an editable page.
    mTabDeleteButton->setEnabled(mToList->currentItem() != nullptr && mEditable);
}

void DB_CustomSkill::slot_tab_selected(QTreeWidgetItem*) { UpdateTabButtons(); }

void DB_CustomSkill::slot_tab_class_add() { AddUsability(1); }

void DB_CustomSkill::slot_tab_prohibited_add() { AddUsability(0); }

void DB_CustomSkill::AddUsability(int usability)
{
    auto* from = dynamic_cast<UIListViewDoubleGuidItem*>(mFromList->currentItem());
    if (from == nullptr || mRecordGuid.isNull() || !mEditable)
        return;
    const QString U = SkillT(kTableInfoClassSkillUsability);
    const QUuid cls = from->getGuid(0);
    const QUuid discipline = from->getGuid(1);
    // The class's earlier row is replaced, in one step.
    ExecuteAll({{QStringLiteral("DELETE FROM %1 WHERE (ClassId=?) AND (SubId=?) AND (SkillId=?) AND (SubSkillId=?);").arg(U),
                 {cls, discipline, mRecordGuid, mSubRecordGuid}},
                {QStringLiteral("INSERT INTO %1 (ClassId,SkillId,Usability,SubId,SubSkillId) VALUES (?,?,?,?,?)").arg(U),
                 {cls, mRecordGuid, usability, discipline, mSubRecordGuid}}});
    // The tab is refilled afterwards, so it shows what the table now holds.
    FillUsabilityList();
    Util::UpdateSelectionStatus(mFromList);
    Util::UpdateSelectionStatus(mToList);
    UpdateTabButtons();
}

void DB_CustomSkill::slot_tab_delete()
{
    auto* row = dynamic_cast<UIListViewDoubleGuidItem*>(mToList->currentItem());
    if (row == nullptr || mRecordGuid.isNull() || !mEditable)
        return;
    // The list row is removed only after the database delete succeeds, so on failure the list
    // still matches the table.
    if (Execute({QStringLiteral("DELETE FROM %1 WHERE (ClassId=?) AND (SubId=?) AND (SkillId=?) AND (SubSkillId=?);")
                     .arg(SkillT(kTableInfoClassSkillUsability)),
                 {row->getGuid(0), row->getGuid(1), mRecordGuid, mSubRecordGuid}}))
        delete row;
    Util::UpdateSelectionStatus(mToList);
    Util::UpdateSelectionStatus(mFromList);
    UpdateTabButtons();
}
