/*
 * Runs the Feats page by joining the CharFrame page life cycle to the shared FeatFrame logic.
 * FeatFrame fills the lists and carries out the actions, while this file supplies the character's
 * remaining points, the help text and the notice that the document changed. The page registers its
 * factory with CharPages during static initialisation. SetCharacter rebuilds the lists only while
 * the page is marked stale, and HandleChanges picks the lightest refresh the change flags allow.
 * PerformAction compares a signature of the chosen feats and the points spent before and after the
 * action, and emits dataChanged only when the two differ.
 */
#include "editor/character/CharFeatFrame.h"
#include "editor/common/FormParts.h"

#include "System/FCReport.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharRequirementsBox.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/RowChosen.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {
CharFrame* MakeFeatsPage(QWidget* parent) { return new CharFeatFrame(parent); }
// Registration happens while the library loads; the constructor's Q_UNUSED keeps this flag
// referenced.
const bool gFeatRegistered = CharPages::Register(CharPages::kFeats, &MakeFeatsPage);

// Joins two counts as "first / second" only when second is nonzero: Counts(3, 1) gives "3 / 1" and
// Counts(3, 0) gives "3", so epic points show only when there are some.
QString Counts(int first, int second)
{
    return second != 0 ? QString::number(first) + QStringLiteral(" / ") + QString::number(second) : QString::number(first);
}
} // namespace

CharFeatFrame::CharFeatFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharFeatFrameBase(parent, name, flags)
{
    Q_UNUSED(gFeatRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &CharFeatFrame::PerformAction);
    ConnectRowChosen(mFromList, this, [this](QTreeWidgetItem* current) { FromItemSelected(current); });
    // Passes the first selected row, or null when the selection is cleared, so ToItemSelected also
    // sees a deselection.
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = mToList->selectedItems();
        ToItemSelected(selected.isEmpty() ? nullptr : selected.first());
    });
    connect(mEnforcePrereq, &QCheckBox::toggled, this, &CharFeatFrame::EnforcePrereqChanged);
    // A click updates the help even on a row that is already current, where no selection change
    // would fire.
    connect(mFromList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { FromItemHelp(item); });
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ToItemHelp(item); });
    connect(mRequirementButton, &QPushButton::clicked, this, &CharFeatFrame::showRequirements);
    // A double-click on a row the list offers adds it, as the Add button would.
    connect(mFromList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int) {
        // Clicking through the button only while it is enabled makes a double-click obey the same
        // point and prerequisite rules as the button does.
        if (mAddButton->isEnabled())
            mAddButton->click();
    });
    // Whole feat names first: the type and set columns take only what their texts need, and
    // each list is as wide as its columns, so no type or set lies beyond its right edge.
    for (QTreeWidget* list : {mFromList, mToList})
        ContentColumns::NamesFirstWhole(list);
}

QAbstractButton* CharFeatFrame::GetAddButton() { return mAddButton; }
QAbstractButton* CharFeatFrame::GetRemoveButton() { return mRemoveButton; }
QAbstractButton* CharFeatFrame::GetAddBonusButton() { return mAddBonusButton; }
QAbstractButton* CharFeatFrame::GetAddEpicButton() { return mAddEpicButton; }
QAbstractButton* CharFeatFrame::GetAddEpicBonusButton() { return mAddEpicBonusButton; }

QUuid CharFeatFrame::GetClassGuid() { return mCharacter != nullptr ? mCharacter->GetActiveClassId() : QUuid(); }

DCharRaceBase* CharFeatFrame::GetCharRaceBase() { return mCharacter; }

void CharFeatFrame::GetFeatPoints(int& normal, int& bonus, int& epic, int& epicBonus)
{
    // All four are zeroed first, so with no character, or no entry for the active class, the
    // caller reads zeros. As an example, 5 feat points with 3 taken leaves normal at 2; epic adds
    // the class and race epic points before subtracting the epic feats taken.
    normal = bonus = epic = epicBonus = 0;
    if (mCharacter == nullptr)
        return;
    normal = mCharacter->GetCharacterStat(kStatFeatPoints) - mCharacter->GetCharacterStat(kStatFeatsTaken);
    epic = mCharacter->GetCharacterStat(kStatEpicClassFeatPoints) + mCharacter->GetCharacterStat(kStatEpicRaceFeatPoints) -
           mCharacter->GetCharacterStat(kStatEpicFeatsTaken);
    if (DCharacterClass* entry = mCharacter->GetClassPointer(mCharacter->GetActiveClassId())) {
        bonus = entry->GetBonusFeatPoints() - entry->GetSpentBonusFeatPoints();
        epicBonus = entry->GetEpicBonusFeatPoints() - entry->GetSpentEpicBonusFeatPoints();
    }
}

void CharFeatFrame::UpdatePoints()
{
    int normal = 0, bonus = 0, epic = 0, epicBonus = 0;
    GetFeatPoints(normal, bonus, epic, epicBonus);
    // The class name and the bonus labels are touched only when the active class has an entry;
    // otherwise they keep their last state.
    if (mCharacter != nullptr && mCharacter->GetClassPointer(mCharacter->GetActiveClassId()) != nullptr) {
        const DClassInfo* info = Class::getInfo(mCharacter->GetActiveClassId());
        mClassLabel->setText(info != nullptr ? QString(info->GetClassFullName()) : QStringLiteral("???"));
        mBonusPoints->setText(Counts(bonus, epicBonus));
        // Any nonzero bonus count shows the labels, including a negative one left by Allow
        // Negative.
        const bool show = bonus != 0 || epicBonus != 0;
        mClassLabel->setVisible(show);
        mBonusPointsLabel->setVisible(show);
        mBonusPoints->setVisible(show);
    }
    mPoints->setText(Counts(normal, epic));
}

void CharFeatFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (mCharacter == nullptr)
        return;
    // If the page is still current, the lists are kept and only the points, buttons and help are
    // refreshed.
    if (!NeedsUpdate()) {
        UpdatePoints();
        UpdateActionButtons();
        ClearHelpText();
        return;
    }
    mEnforcePrereq->setChecked(true);
    FillFeatList();
    UpdateFromListStates(0);
    FillChosenList();
    UpdatePoints();
    UpdateActionButtons();
    // This runs after UpdatePoints, so these labels stay hidden until UpdatePoints next runs.
    if (mCharacter->HasInfoFlag(1)) {
        mBonusPointsLabel->hide();
        mClassLabel->hide();
        mBonusPoints->hide();
    }
    // The epic buttons appear above effective level 20 only; at exactly 20 they stay hidden.
    const bool epic = mCharacter->GetEffectiveCharacterLevel() > 20;
    mAddEpicButton->setVisible(epic);
    mAddEpicBonusButton->setVisible(epic);
    // Clearing the mark makes the next SetCharacter take the short path above.
    SetNeedsUpdate(false);
}

void CharFeatFrame::HandleChanges()
{
    const DCharacter::Changes flags = GetChangeFlags();
    // A change to everything only marks the page stale, and the rebuild waits for the next
    // SetCharacter. Granted feats refresh the chosen list and the states. Changes to feats or
    // skill mods affect only prerequisites, so they matter only while those are enforced. The
    // flags are cleared in every case.
    if (flags.testAnyFlag(DCharacter::kChangeEverything)) {
        SetNeedsUpdate(true);
    } else if (flags.testAnyFlag(DCharacter::kChangeGrantedFeats)) {
        UpdatePoints();
        UpdateFromListStates(0);
        FillChosenList();
        UpdateActionButtons();
    } else {
        if (flags.testAnyFlag(DCharacter::kChangeFeatPoints))
            UpdatePoints();
        if (flags.testAnyFlags(DCharacter::kChangeFeats | DCharacter::kChangeSkillMods) && mEnforcePrereq->isChecked()) {
            UpdateFromListStates(0);
            UpdateActionButtons();
        }
    }
    ClearChangeFlags();
}

// The bonus points come from the active class's entry, so the offered list and the points are
// recomputed for the new class.
void CharFeatFrame::ActiveClassChanged()
{
    FillFeatList();
    UpdateFromListStates(0);
    UpdatePoints();
    UpdateActionButtons();
}

int CharFeatFrame::GetHelpId()
{
    // A feat without a help index of its own (none or -1) has no topic: the page's.
    const int topic = GetFeatHelpId();
    // Help ids above kFeatTopics are the feat's own topic; anything else falls back to the page
    // topic, which differs for a character with only monster classes.
    if (topic > DHelp::kFeatTopics)
        return topic;
    const bool plainMonster = mCharacter != nullptr && mCharacter->IsMonsterClassOnly();
    return DHelp::GetFrameHelpId(plainMonster ? 47 : 5);
}

void CharFeatFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    FCString description;
    // With no help feat, the description stays empty and the browser is cleared.
    if (!GetHelpFeat().isNull())
        Feat::getDescription(GetHelpFeat(), description);
    mHelpBrowser->setText(description);
}

void CharFeatFrame::FromItemSelected(QTreeWidgetItem* item)
{
    FeatFrame::FromItemSelected(item);
    FromItemHelp(item);
}

void CharFeatFrame::ToItemSelected(QTreeWidgetItem* item)
{
    FeatFrame::ToItemSelected(item);
    ToItemHelp(item);
}

void CharFeatFrame::FromItemHelp(QTreeWidgetItem* item)
{
    // A row that is not a feat row, or a feat row without info, sets a null feat and so clears the
    // help.
    const auto* row = dynamic_cast<FeatItem*>(item);
    SetHelpFeat(row != nullptr && row->GetFeatInfo() != nullptr ? row->GetFeatInfo()->GetFeatGuid() : QUuid());
    ClearHelpText();
}

void CharFeatFrame::ToItemHelp(QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<ChosenFeatItem*>(item);
    SetHelpFeat(row != nullptr && row->GetChosenFeat() != nullptr ? row->GetChosenFeat()->GetFeatGuid() : QUuid());
    ClearHelpText();
}

void CharFeatFrame::EnforcePrereqChanged(bool checked)
{
    // While the page is stale, the toggle is ignored: the next SetCharacter rebuilds the lists and
    // checks the box again anyway.
    if (NeedsUpdate())
        return;
    FeatFrame::EnforcePrereqChanged(checked);
}

// Each chosen feat adds its feat, target, sub-target and count, followed by the feats-taken stats
// and each class's spent bonus and epic bonus points. Any add, remove or count change made by an
// action therefore changes the string.
QString CharFeatFrame::FeatSignature() const
{
    QString signature;
    if (mCharacter == nullptr)
        return signature;
    FCPointerSet<DChosenFeat>& feats = mCharacter->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (feats.NextObject(feat, cursor)) {
        if (feat == nullptr)
            continue;
        signature += feat->GetFeatGuid().toString() + feat->GetTargetGuid().toString() + feat->GetTargetSubGuid().toString() +
                     QString::number(feat->GetCount()) + QLatin1Char(';');
    }
    for (int stat : {int(kStatFeatsTaken), int(kStatEpicFeatsTaken)})
        signature += QString::number(mCharacter->GetCharacterStat(stat)) + QLatin1Char(',');
    for (int i = 0; i < mCharacter->GetClassCount(); ++i)
        if (const DCharacterClass* entry = mCharacter->GetClassAtPosition(i))
            signature += QString::number(entry->GetSpentBonusFeatPoints()) + QLatin1Char('/') +
                         QString::number(entry->GetSpentEpicBonusFeatPoints()) + QLatin1Char(',');
    return signature;
}

void CharFeatFrame::PerformAction(int id)
{
    if (mCharacter == nullptr)
        return;
    if (id == formparts::kActionAdd || (id >= kActionAddBonus && id <= kActionAddEpicBonus)) {
        // Points left of the normal, bonus, epic and epic bonus feats.
        int counts[4] = {0, 0, 0, 0};
        GetFeatPoints(counts[0], counts[1], counts[2], counts[3]);
        // The plain Add reads counts[0]; the other ids map by offset from kActionAddBonus, which
        // needs bonus, epic and epic bonus to run consecutively: kActionAddBonus gives 1, the next
        // gives 2, and the last gives 3.
        const int spent = id == formparts::kActionAdd ? counts[0] : counts[id - kActionAddBonus + 1];
        // When nothing is left (zero or below), the add is refused unless Allow Negative is
        // checked.
        if (spent <= 0 && !chkAllowNegative->isChecked()) {
            FCReport::Warning(nullptr, tr("Valtor"), tr("No points remaining"));
            return;
        }
    }
    const QString before = FeatSignature();
    FeatFrame::PerformAction(id);
    // A cancelled target picker or a refused add leaves the document as it was.
    if (FeatSignature() != before)
        emit dataChanged();
}

void CharFeatFrame::showRequirements()
{
    // Works on the current row of the offered list; a row that is not a feat, or has no feat id,
    // shows nothing.
    auto* row = dynamic_cast<FeatItem*>(mFromList->currentItem());
    if (row == nullptr || row->GetFeatInfo() == nullptr)
        return;
    const QUuid featGuid = row->GetFeatInfo()->GetFeatGuid();
    if (featGuid.isNull())
        return;
    QStringList lines;
    // The check fills lines with the requirement texts that the box then shows.
    Feat::areRequirementsMet(mCharacter, true, featGuid, &lines);
    CharRequirementsBox::Show(this, tr("Requirements for feat: ") + row->text(0), CharRequirementsBox::Text(this, lines));
}
