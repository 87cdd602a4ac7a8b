/*
 * Runs the skills page of the character editor. It lists every skill from the database, putting
 * the kinds of a multi-type skill under a header row. It then fills in the character's chosen
 * skills, with a child row per class rank entry, and adds, removes or maxes ranks for the active
 * class. The window drives the page through SetCharacter, HandleChanges and ActiveClassChanged.
 * The buttons go through PerformAction to AddRanks or RemoveRanks, and StoreChosenSkill then finds
 * the affected row again by its ids. Each row's data holds its usability, where 0 means unusable
 * and 1 means whole-rank steps. UpdateButtons computes mRankDelta, which the Max action then uses.
 */
#include "editor/character/CharSkillFrame.h"
#include "editor/common/FormParts.h"

#include "System/FCReport.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSkill.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DRulesStrings.h"
#include "core/records/DSkillInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QPair>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

namespace {
// A factory for the page, registered with CharPages under kSkills during static initialisation of
// this file.
CharFrame* MakeSkillsPage(QWidget* parent) { return new CharSkillFrame(parent); }
const bool gSkillRegistered = CharPages::Register(CharPages::kSkills, &MakeSkillsPage);

// The delta of a row that holds no chosen skill yet.
constexpr float kNoSkill = 255.0f;

// Six significant digits in 'g' form drop trailing zeros, so 2.5 prints "2.5" and 4.0 prints "4".
QString SkillNumber(float value) { return QString::number(double(value), 'g', 6); }

QString UsabilityText(int usability)
{
    // Only usabilities 0 to 2 have a text; any other value leaves the column blank.
    return usability >= 0 && usability <= 2 ? QString::fromLatin1(gUsabilityStrings[usability]) : QString();
}

QString SetName(const QUuid& set)
{
    const DSimpleGuidInfo* info = DDatabase::GetSetInfo(set);
    return info != nullptr ? QString(info->GetInfoName()) : QString();
}

// A new row starts with data 0, meaning unusable, until UpdateRowState recomputes its usability.
SkillItem* NewRow(QTreeWidget* list, QTreeWidgetItem* parent)
{
    auto* row = parent != nullptr ? new SkillItem(parent) : new SkillItem(list);
    row->SetData(0);
    return row;
}
} // namespace

CharSkillFrame::CharSkillFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharSkillFrameBase(parent, name, flags)
{
    // The macro marks the registration flag as used, which silences an unused-variable warning.
    Q_UNUSED(gSkillRegistered);
    // Whole skill names; the numbers take only what their texts need, the list as wide as its
    // columns (magic, misc and set in view beside the others).
    ContentColumns::NamesFirstWhole(mList);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharSkillFrame::PerformAction);
    connect(mPickClassSkillsButton, &QPushButton::clicked, this, &CharSkillFrame::PickClassSkills);
    // Choosing a row updates both the buttons and the help. A plain click only updates the help.
    ConnectRowChosen(mList, this, [this](QTreeWidgetItem* current) { ItemSelected(current); });
    connect(mList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ItemHelp(item); });
    // Both checkboxes only change which buttons are enabled, so each of them re-runs
    // UpdateButtons.
    connect(chkAllowOverMax, &QCheckBox::toggled, this, &CharSkillFrame::EnforceMax);
    connect(chkAllowNegative, &QCheckBox::toggled, this, &CharSkillFrame::EnforceMax);
}

// When HandleChanges has flagged a full change, the whole page is rebuilt once here and the flag
// is cleared. Otherwise only the buttons and the help pane are refreshed.
void CharSkillFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (mCharacter == nullptr)
        return;
    if (NeedsUpdate()) {
        ActiveClassChanged();
        SetNeedsUpdate(false);
        return;
    }
    UpdateButtons();
    ClearHelpText();
}

void CharSkillFrame::ActiveClassChanged()
{
    FillSkillList();
    UpdatePoints();
    UpdateClassSkills();
    UpdateButtons();
}

void CharSkillFrame::HandleChanges()
{
    // A change of everything is deferred to the next SetCharacter. Any other change updates the
    // points. Domain changes refill the list and the buttons, and changes to modifiers, abilities
    // or feats refill only the list. The flags are cleared in every case.
    const DCharacter::Changes flags = GetChangeFlags();
    if (flags.testAnyFlag(DCharacter::kChangeEverything)) {
        SetNeedsUpdate(true);
    } else {
        UpdatePoints();
        if (flags.testAnyFlag(DCharacter::kChangeDomains)) {
            FillSkillList();
            UpdateButtons();
        } else if (flags.testAnyFlags(DCharacter::kChangeSkillMods | DCharacter::kChangeAbilities |
                                      DCharacter::kChangeMiscSkillMods | DCharacter::kChangeFeats)) {
            FillSkillList();
        }
    }
    ClearChangeFlags();
}

int CharSkillFrame::GetHelpId()
{
    // A skill without a help index of its own (none or -1) has no topic: the page's.
    const int topic = DHelp::GetSkillHelpId(mHelpSkill);
    // Only topics above kSkillTopics belong to a skill. Anything else falls back to the frame's
    // topic, which differs for a character with only monster classes.
    if (topic > DHelp::kSkillTopics)
        return topic;
    const bool plainMonster = mCharacter != nullptr && mCharacter->IsMonsterClassOnly();
    return DHelp::GetFrameHelpId(plainMonster ? 46 : 4);
}

// With no help skill, the empty text clears the browser. A sub-skill switches the lookup to the
// sub-skill table keyed by both ids.
void CharSkillFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    if (!mHelpSkill.isNull()) {
        if (mHelpSubSkill.isNull())
            DDatabase::GetHelpText(kTableInfoSkill, mHelpSkill, text);
        else
            DDatabase::GetHelpText(kTableInfoSkillSub, mHelpSkill, mHelpSubSkill, text);
    }
    mHelpBrowser->setText(text);
}

void CharSkillFrame::SetHelpSkill(const QUuid& skill, const QUuid& subSkill)
{
    mHelpSkill = skill;
    mHelpSubSkill = subSkill;
    ClearHelpText();
}

// value(0) yields null when nothing is selected, and the cast yields null for an item that is not
// a SkillItem.
SkillItem* CharSkillFrame::SelectedRow() const { return dynamic_cast<SkillItem*>(mList->selectedItems().value(0)); }

// ---- Filling ----

void CharSkillFrame::FillSkillList()
{
    // Refilled quietly: the help skill and the buttons stay as the user left them, and so does
    // the chosen row, which the help describes.
    const QSignalBlocker quiet(mList);
    // The chosen row is remembered by its ids, because clear() below deletes every item.
    const SkillItem* picked = SelectedRow();
    // A class row stands for the skill it is listed under.
    if (picked != nullptr && picked->GetSkillGuid().isNull())
        picked = dynamic_cast<const SkillItem*>(picked->parent());
    const QUuid pickedSkill = picked != nullptr ? picked->GetSkillGuid() : mHelpSkill;
    const QUuid pickedSubSkill = picked != nullptr ? picked->GetSubSkillGuid() : mHelpSubSkill;
    // The branches the user opened (the kinds of Perform, a skill's classes) stay open.
    QSet<QPair<QUuid, QUuid>> open;
    // Class rows have a null skill id and are skipped, so only skill rows and kind headers are
    // remembered as open.
    for (QTreeWidgetItemIterator it(mList); *it != nullptr; ++it) {
        const auto* row = dynamic_cast<const SkillItem*>(*it);
        if (row != nullptr && row->isExpanded() && !row->GetSkillGuid().isNull())
            open.insert({row->GetSkillGuid(), row->GetSubSkillGuid()});
    }
    // The row at the top of the view (a class row stands for its skill).
    const auto* top = dynamic_cast<const SkillItem*>(mList->itemAt(0, 0));
    if (top != nullptr && top->GetSkillGuid().isNull())
        top = dynamic_cast<const SkillItem*>(top->parent());
    const QUuid topSkill = top != nullptr ? top->GetSkillGuid() : QUuid();
    const QUuid topSubSkill = top != nullptr ? top->GetSubSkillGuid() : QUuid();
    mList->clear();
    if (mCharacter == nullptr)
        return;
    // Sorting is off while filling, so rows stay where they were appended while FindSkillItem
    // walks them by index. It is restored afterwards.
    const bool sorting = mList->isSortingEnabled();
    mList->setSortingEnabled(false);
    // The sub-skill query is prepared once, at the first multi-type skill, and reused with the
    // Guid parameter rebound for each header.
    std::unique_ptr<odbc::PreparedStatement> subSkills;
    DDatabase::InitializeListOfType(DDatabase::kListSkills);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(DDatabase::kListSkills, &object)) {
        auto* info = dynamic_cast<DSkillInfo*>(object);
        if (info == nullptr || info->GetSkillGuid().isNull())
            continue;
        SkillItem* row = NewRow(mList, nullptr);
        row->SetSkillGuid(info->GetSkillGuid());
        row->setText(kColSkill, info->GetSkillName());
        row->setText(kColTotal, QStringLiteral("--"));
        const int ability = info->GetAbilityModId();
        // The ability index is range-checked before it indexes gModStrings; an out-of-range index
        // leaves the cell blank.
        if (ability >= 0 && ability < kAbilityCount)
            row->setText(kColAbility, QString::fromLatin1(gModStrings[ability]));
        row->setText(kColUntrained, QString::fromLatin1(gYesNoStrings[info->GetUseUntrained() ? 1 : 0]));
        row->setText(kColSet, SetName(info->GetSetType()));
        if (!info->GetIsMultiType())
            continue;
        row->SetIsMultiSkillHeader(true);
        try {
            if (subSkills == nullptr) {
                odbc::Connection* connection = DDatabase::GetConnection();
                // Without a connection the header stays in the list with no kinds under it.
                if (connection == nullptr)
                    continue;
                const QString sql =
                    QStringLiteral("SELECT Guid,SubGuid,Name,SetType FROM %1 WHERE (Guid=?)%2 ORDER BY Name COLLATE NOCASE")
                        .arg(DDatabase::GetTableName(kTableInfoSkillSub),
                             QString(DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString())));
                subSkills.reset(connection->prepareStatement(sql));
            }
            subSkills->setGUID(1, info->GetSkillGuid());
            odbc::ResultSet* rows = subSkills->executeQuery();
            while (rows != nullptr && rows->next()) {
                SkillItem* sub = NewRow(mList, row);
                sub->SetSkillGuid(rows->getGUID(QStringLiteral("Guid")));
                sub->SetSubSkillGuid(rows->getGUID(QStringLiteral("SubGuid")));
                sub->setText(kColSkill, rows->getString(QStringLiteral("Name")));
                sub->setText(kColTotal, QStringLiteral("--"));
                sub->setText(kColSet, SetName(rows->getGUID(QStringLiteral("SetType"))));
            }
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
        }
    }

    // Second pass: the character's chosen skills are attached to the rows built from the database.
    FCPointerSet<DChosenSkill>& skills = mCharacter->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* chosen = nullptr;
    while (skills.NextObject(chosen, cursor)) {
        if (chosen == nullptr)
            continue;
        const DSkillInfo* info = DDatabase::GetSkillInfo(chosen->GetSkillId());
        // A chosen skill that the database does not know gets a row of its own, with unknown
        // columns and the keep-listed flag removed. It is still looked up below, so its values are
        // filled in.
        if (info == nullptr) {
            SkillItem* missing = NewRow(mList, nullptr);
            missing->SetSkillGuid(chosen->GetSkillId());
            missing->setText(kColSkill, chosen->GetSkillDescriptionSimple());
            for (int column : {int(kColAbility), int(kColUntrained), int(kColSet)})
                missing->setText(column, QStringLiteral("???"));
            chosen->RemoveSkillFlag(DChosenSkill::kFlagKeepListed);
            qDebug().noquote() << QStringLiteral("Skill not found: ") + chosen->GetSkillId().toString();
        } else if (!chosen->DoesSkillHaveValues() && !info->GetUseUntrained()) {
            continue;
        }
        // The search starts at the first top-level row and descends into kind headers, so a
        // sub-skill is found by both ids.
        SkillItem* row = FindSkillItem(mList->topLevelItem(0), chosen->GetSkillId(), chosen->GetSubSkillId());
        if (row == nullptr)
            continue;
        row->SetChosenSkill(chosen);
        row->setText(kColRanks, SkillNumber(chosen->GetTotalRanks()));
        row->setText(kColRacial, QString::number(chosen->GetRaceMod()));
        SetSkillValues(row, chosen);
        AddClassRows(row, chosen);
    }
    // Sorted before a row is chosen: a list without a chosen row chooses its first row shown.
    mList->setSortingEnabled(sorting);
    if (!open.isEmpty())
        for (QTreeWidgetItemIterator it(mList); *it != nullptr; ++it) {
            const auto* row = dynamic_cast<const SkillItem*>(*it);
            if (row != nullptr && row->childCount() > 0 && open.contains({row->GetSkillGuid(), row->GetSubSkillGuid()}))
                (*it)->setExpanded(true);
        }
    // A skill's row, or the header of a skill of kinds.
    const auto rowOf = [this](const QUuid& skill, const QUuid& subSkill) -> SkillItem* {
        SkillItem* row = skill.isNull() ? nullptr : FindRow(skill, subSkill);
        for (int i = 0; row == nullptr && !skill.isNull() && subSkill.isNull() && i < mList->topLevelItemCount(); ++i) {
            auto* header = dynamic_cast<SkillItem*>(mList->topLevelItem(i));
            if (header != nullptr && header->GetSkillGuid() == skill)
                row = header;
        }
        return row;
    };
    SkillItem* again = rowOf(pickedSkill, pickedSubSkill);
    if (again != nullptr) {
        // A row that is not selectable is never made current, so the list falls back to the choice
        // it makes by itself.
        if (again->flags() & Qt::ItemIsSelectable) {
            mList->setCurrentItem(again);
            again->setSelected(true);
        }
    }
    UpdateRowStates(true);
    // The rows stay where the user saw them: the row that was at the top is at the top again.
    if (SkillItem* first = rowOf(topSkill, topSubSkill)) {
        // The earlier top row goes back to the top first. The second scroll moves the view only if
        // the current row is now out of sight.
        mList->scrollToItem(first, QAbstractItemView::PositionAtTop);
        if (QTreeWidgetItem* now = mList->currentItem())
            mList->scrollToItem(now);
    }
    // Whatever row is chosen now, the help describes it; a page refilled behind another leaves
    // the shared pane alone.
    if (const SkillItem* now = SelectedRow();
        now != nullptr && (now->GetSkillGuid() != mHelpSkill || now->GetSubSkillGuid() != mHelpSubSkill)) {
        mHelpSkill = now->GetSkillGuid();
        mHelpSubSkill = now->GetSubSkillGuid();
        // A hidden page keeps its help ids up to date but does not write to the browser that the
        // pages share.
        if (!isHidden())
            ClearHelpText();
    }
}

// Adds one child row per rank entry of the chosen skill, with the class name, the usability in the
// data and the type column, and the ranks shown as bought plus locked. These rows have a null
// skill id, which is why the other methods treat them as standing for their parent skill.
void CharSkillFrame::AddClassRows(SkillItem* row, DChosenSkill* chosen)
{
    const FCArray<DSkillRankInfo>& ranks = chosen->GetRankInfoArray();
    for (int i = 0; i < ranks.GetSize(); ++i) {
        const DSkillRankInfo& rank = ranks.GetAt(i);
        SkillItem* classRow = NewRow(mList, row);
        classRow->SetChosenSkill(chosen);
        classRow->SetClassGuid(rank.mClassGuid);
        if (const DClassInfo* classInfo = rank.mClassGuid.isNull() ? nullptr : Class::getInfo(rank.mClassGuid))
            classRow->setText(kColSkill, classInfo->GetClassFullName());
        classRow->SetData(rank.mUsability);
        classRow->setText(kColRanks, SkillNumber(rank.mRanks + rank.mLockedRanks));
        classRow->setText(kColType, UsabilityText(rank.mUsability));
    }
}

// Scans the siblings from first to the end of its level and recurses into each kind header through
// its first child. A header row is never returned, and a row matches only when both ids are equal.
// For example, a kind of Perform is found as FindSkillItem(header's child 0, Perform, kind).
SkillItem* CharSkillFrame::FindSkillItem(QTreeWidgetItem* first, const QUuid& skill, const QUuid& subSkill) const
{
    if (first == nullptr)
        return nullptr;
    QTreeWidgetItem* parent = first->parent();
    const int count = parent != nullptr ? parent->childCount() : mList->topLevelItemCount();
    const int start = parent != nullptr ? parent->indexOfChild(first) : mList->indexOfTopLevelItem(first);
    for (int i = start; i < count; ++i) {
        QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : mList->topLevelItem(i);
        auto* row = dynamic_cast<SkillItem*>(item);
        if (row == nullptr)
            continue;
        if (row->GetIsMultiSkillHeader()) {
            if (SkillItem* found = FindSkillItem(row->child(0), skill, subSkill))
                return found;
            continue;
        }
        if (row->GetSkillGuid() == skill && row->GetSubSkillGuid() == subSkill)
            return row;
    }
    return nullptr;
}

SkillItem* CharSkillFrame::FindRow(const QUuid& skill, const QUuid& subSkill) const
{
    return FindSkillItem(mList->topLevelItem(0), skill, subSkill);
}

void CharSkillFrame::UpdateRowStates(bool recompute)
{
    for (int i = 0; i < mList->topLevelItemCount(); ++i)
        UpdateRowState(dynamic_cast<SkillItem*>(mList->topLevelItem(i)), recompute);
    // Runs after every row's state is set, so the selection status reflects the final states.
    Util::UpdateSelectionStatus(mList);
}

void CharSkillFrame::UpdateRowState(SkillItem* row, bool recompute)
{
    if (row == nullptr || mCharacter == nullptr)
        return;
    if (recompute) {
        // Usability is computed for the active class. A class row's type text is not overwritten,
        // so it keeps the usability of its own rank entry.
        const int usability = DHandBook::ComputeSkillUsablility(mCharacter, mCharacter->GetActiveClassId(), row->GetSkillGuid(),
                                                                row->GetSubSkillGuid());
        row->SetData(usability);
        if (row->GetClassGuid().isNull())
            row->setText(kColType, UsabilityText(usability));
    }
    // Data 0 makes the row unusable. UpdateButtons enables Add only when the item state is 0.
    row->SetItemState(row->GetData() == 0 ? UIItemBase::StateUnusable : 0);
    if (!row->GetSkillGuid().isNull() && row->GetChosenSkill() != nullptr)
        SetSkillValues(row, row->GetChosenSkill());
    for (int i = 0; i < row->childCount(); ++i)
        UpdateRowState(dynamic_cast<SkillItem*>(row->child(i)), recompute);
}

void CharSkillFrame::SetSkillValues(SkillItem* row, DChosenSkill* chosen)
{
    if (row == nullptr || chosen == nullptr)
        return;
    // The speed modifier is added both to the total and to the misc column. For example, a bonus
    // of 7.5 with a modifier of 4 shows a total of "11.5".
    const int jump = DHandBook::ComputeSkillSpeedModifier(mCharacter, row->GetSkillGuid());
    if (chosen->HasSkillFlag(DChosenSkill::kFlagAbilityOverride)) {
        const int ability = chosen->GetAbilityModId();
        const QString name = ability >= 0 && ability < kAbilityCount ? QString::fromLatin1(gModStrings[ability]) : QString();
        // The trailing '+' marks an ability that was overridden for this skill.
        row->setText(kColAbility, name + QLatin1Char('+'));
    }
    row->setText(kColTotal, SkillNumber(chosen->GetTotalBonus() + float(jump)));
    row->setText(kColMods, QString::number(chosen->GetAbilityMod()));
    row->setText(kColMagic, QString::number(chosen->GetMagicMod()));
    // The first cast makes the whole sum run in 64 bits, so adding five ints cannot overflow.
    const qint64 misc = qint64(chosen->GetFeatMod()) + chosen->GetSkillMod() + chosen->GetMiscMod() + chosen->GetUserMod() + jump;
    row->setText(kColMisc, QString::number(misc));
}

void CharSkillFrame::RefreshSelectedRow()
{
    SkillItem* row = SelectedRow();
    if (row == nullptr)
        return;
    const bool open = row->isExpanded();
    if (!row->GetSkillGuid().isNull()) {
        // The class rows are rebuilt from the chosen skill's current rank entries. The expansion
        // saved above is restored at the end, because taking the children collapses nothing the
        // user would expect to keep.
        qDeleteAll(row->takeChildren());
        if (DChosenSkill* chosen = row->GetChosenSkill()) {
            row->setText(kColRanks, SkillNumber(chosen->GetTotalRanks()));
            SetSkillValues(row, chosen);
            AddClassRows(row, chosen);
        } else {
            // The skill's source set stays: it belongs to the skill, not to the character.
            row->setText(kColTotal, QStringLiteral("--"));
            for (int column : {int(kColRanks), int(kColMods), int(kColRacial), int(kColMagic), int(kColMisc)})
                row->setText(column, QString());
        }
    }
    row->setExpanded(open);
}

// ---- Points and buttons ----

void CharSkillFrame::UpdatePoints()
{
    // Points come from the active class's entry; with no character or no entry they are 0.
    DCharacterClass* entry = mCharacter != nullptr ? mCharacter->GetClassPointer(mCharacter->GetActiveClassId()) : nullptr;
    mRemainingPoints = entry != nullptr ? float(entry->GetRemainingSkillPoints()) : 0.0f;
    mPoints->setText(SkillNumber(mRemainingPoints));
}

void CharSkillFrame::UpdateClassSkills()
{
    DCharacterClass* entry = mCharacter != nullptr ? mCharacter->GetClassPointer(mCharacter->GetActiveClassId()) : nullptr;
    const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
    if (info == nullptr)
        return;
    mHasClassSkillChoice = info->GetNumClassSkills() > 0;
    mPickClassSkillsButton->setVisible(mHasClassSkillChoice);
    mNumClassSkills->setVisible(mHasClassSkillChoice);
    if (!mHasClassSkillChoice)
        return;
    // The count shown is granted minus spent, for example 3 − 1 = 2, and the button is enabled
    // only while picks remain.
    const int left = info->GetNumClassSkills() - entry->GetSpentClassSkills();
    mNumClassSkills->setText(QString::number(left));
    mPickClassSkillsButton->setEnabled(left > 0);
}

void CharSkillFrame::UpdateButtons()
{
    bool add = false, remove = false, max = false;
    SkillItem* row = SelectedRow();
    if (row != nullptr && mCharacter != nullptr) {
        // A kind header cannot take ranks itself, so Add needs a usable row that is not a header.
        add = row->GetItemState() == 0 && !row->GetIsMultiSkillHeader();
        if (DChosenSkill* chosen = row->GetChosenSkill()) {
            const float total = chosen->GetTotalRanks();
            const float maxRank = DHandBook::ComputeMaxSkillRank(mCharacter, chosen->GetSkillId(), chosen->GetSubSkillId());
            max = maxRank != total;
            if (chkAllowOverMax->isChecked() && !(maxRank > total))
                add = false;
            // With negative points not allowed and none left, Add is off. Max then stays on only
            // when the total is above the maximum, which makes Max remove ranks down to it.
            if (!chkAllowNegative->isChecked() && mRemainingPoints <= 0) {
                add = false;
                if (!(total > maxRank))
                    max = false;
            }
            // A positive delta is the room left below the maximum, for example max 4 and total 2.5
            // give 1.5. A negative delta is the excess above it.
            mRankDelta = maxRank - total;
            remove = chosen->GetRanks(mCharacter->GetActiveClassId()) != 0;
        } else {
            // No chosen skill yet: Max follows Add, and the sentinel tells AddRanks to use the
            // full maximum.
            mRankDelta = kNoSkill;
            max = add;
        }
        // Class rows only display ranks, so every button is off for them.
        if (!row->GetClassGuid().isNull())
            add = remove = max = false;
    }
    mAddButton->setEnabled(add);
    mMaxRanksButton->setEnabled(max);
    mRemoveButton->setEnabled(remove);
}

// ---- Actions ----

QString CharSkillFrame::SkillSignature() const
{
    // Concatenates each chosen skill's ids with every class entry's bought and locked ranks.
    // PerformAction compares the string from before and after an action to tell whether anything
    // changed.
    QString signature;
    if (mCharacter == nullptr)
        return signature;
    FCPointerSet<DChosenSkill>& skills = mCharacter->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* chosen = nullptr;
    while (skills.NextObject(chosen, cursor)) {
        if (chosen == nullptr)
            continue;
        signature += chosen->GetSkillId().toString() + chosen->GetSubSkillId().toString();
        const FCArray<DSkillRankInfo>& ranks = chosen->GetRankInfoArray();
        for (int i = 0; i < ranks.GetSize(); ++i)
            signature += ranks.GetAt(i).mClassGuid.toString() + SkillNumber(ranks.GetAt(i).mRanks) + QLatin1Char('/') +
                         SkillNumber(ranks.GetAt(i).mLockedRanks) + QLatin1Char(',');
        signature += QLatin1Char(';');
    }
    return signature;
}

void CharSkillFrame::PerformAction(int id)
{
    if (mCharacter == nullptr)
        return;
    const QString before = SkillSignature();
    switch (id) {
    // These use the selected row and the mRankDelta that the last UpdateButtons computed.
    case formparts::kActionAdd: AddRanks(false); break;
    case formparts::kActionRemove: RemoveRanks(false); break;
    case formparts::kActionClear:
        // A row without the skill yet fills up to the maximum at once, as one with ranks does.
        if (mRankDelta <= 0)
            RemoveRanks(true);
        else
            AddRanks(true);
        break;
    default: break;
    }
    if (mHasClassSkillChoice)
        UpdateClassSkills();
    UpdatePoints();
    UpdateButtons();
    // A refused purchase leaves the document as it was.
    if (SkillSignature() != before)
        emit dataChanged(DCharacter::kChangeSkillMods);
}

// Returns false when the purchase is refused and true when it is made, or when no row is chosen. A
// step is 1 rank for usability 1 and 0.5 otherwise.
bool CharSkillFrame::AddRanks(bool useDelta)
{
    SkillItem* row = SelectedRow();
    if (row == nullptr)
        return true;
    const QUuid skill = row->GetSkillGuid();
    const QUuid subSkill = row->GetSubSkillGuid();
    if (useDelta && mRankDelta == kNoSkill)
        mRankDelta = DHandBook::ComputeMaxSkillRank(mCharacter, skill, subSkill);
    const float step = row->GetData() == 1 ? 1.0f : 0.5f;
    if (!chkAllowNegative->isChecked()) {
        if (mRemainingPoints <= 0) {
            FCReport::Warning(nullptr, tr("Valtor"), tr("No points remaining"));
            return false;
        }
        // The Max amount is capped by the points left: for example 3 points at a half step allow
        // at most 1.5 of a delta of 4.
        if (useDelta && mRemainingPoints * step < mRankDelta)
            mRankDelta = mRemainingPoints * step;
    }
    const float ranks = useDelta ? mRankDelta : step;
    // A zero or negative amount, such as a delta of 0, is refused without calling the rules
    // engine.
    if (ranks <= 0)
        return false;
    // The rules engine may have the window refill this page on the way: the row is found again.
    StoreChosenSkill(skill, subSkill, DHandBook::AddSkill(mCharacter, skill, subSkill, row->GetData(), ranks, true));
    return true;
}

// Removes ranks by the chosen skill's own ids, while the row is found again by the row's ids. A
// negative delta is the excess above the maximum: a total of 5 with a maximum of 4 removes 1.
void CharSkillFrame::RemoveRanks(bool useDelta)
{
    SkillItem* row = SelectedRow();
    if (row == nullptr || row->GetChosenSkill() == nullptr)
        return;
    const QUuid skill = row->GetSkillGuid();
    const QUuid subSkill = row->GetSubSkillGuid();
    const DChosenSkill* chosen = row->GetChosenSkill();
    const QUuid chosenSkill = chosen->GetSkillId();
    const QUuid chosenSubSkill = chosen->GetSubSkillId();
    const float step = row->GetData() == 1 ? 1.0f : 0.5f;
    float ranks = useDelta ? mRankDelta : step;
    if (ranks < 0)
        ranks = -ranks;
    StoreChosenSkill(skill, subSkill,
                     DHandBook::RemoveSkill(mCharacter, chosenSkill, chosenSubSkill, row->GetData(), ranks, true));
}

// Walks every row, children included, and takes the first one that matches both ids. That row
// becomes the current and selected one before RefreshSelectedRow runs, because RefreshSelectedRow
// acts on the selection. A null chosen skill blanks the row's values.
void CharSkillFrame::StoreChosenSkill(const QUuid& skill, const QUuid& subSkill, DChosenSkill* chosen)
{
    for (QTreeWidgetItemIterator it(mList); *it != nullptr; ++it) {
        auto* row = dynamic_cast<SkillItem*>(*it);
        if (row == nullptr || row->GetSkillGuid() != skill || row->GetSubSkillGuid() != subSkill)
            continue;
        row->SetChosenSkill(chosen);
        mList->setCurrentItem(row);
        row->setSelected(true);
        mList->scrollToItem(row);
        RefreshSelectedRow();
        return;
    }
}

void CharSkillFrame::PickClassSkills()
{
    if (mCharacter == nullptr)
        return;
    // The picker is modal. Only an accepted pick recomputes usability, since class skills change
    // which skills are usable, and then the page signals a change.
    PickerMulti picker(this, "Picker", true, 0x1b0, 1);
    DPickTargetValues values;
    values.pickType = picktype::kClassSkills;
    values.character = mCharacter;
    picker.SetupForPickType(values, nullptr);
    if (picker.exec() != QDialog::Accepted)
        return;
    UpdateRowStates(true);
    UpdateClassSkills();
    emit dataChanged();
}

void CharSkillFrame::ItemSelected(QTreeWidgetItem* item)
{
    // The buttons are updated before the help, so both reflect the newly chosen row.
    UpdateButtons();
    ItemHelp(item);
}

void CharSkillFrame::ItemHelp(QTreeWidgetItem* item)
{
    // An item that is not a SkillItem clears the help skill, which empties the pane.
    const auto* row = dynamic_cast<SkillItem*>(item);
    if (row == nullptr)
        SetHelpSkill(QUuid(), QUuid());
    else
        SetHelpSkill(row->GetSkillGuid(), row->GetSubSkillGuid());
}

// The checkbox state itself is read inside UpdateButtons, so the toggled value is ignored.
void CharSkillFrame::EnforceMax(bool) { UpdateButtons(); }
