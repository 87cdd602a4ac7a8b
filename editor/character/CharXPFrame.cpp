/*
 * Drives the experience page. It fills the form from the current character, adjusts experience
 * with an optional XP penalty and opens the level-up dialog. It also lets the user reroll all hit
 * dice, set one level's roll or enter a manual hit-point adjustment. FillPage stores the
 * experience thresholds of the current, next and following level in three fields that
 * UpdateExperience and UpdateLevelButtons then read, so it must run before either. Every edit
 * writes to the character and then emits dataChanged.
 */
#include "editor/character/CharXPFrame.h"

#include "System/UIInputDialog.h"
#include "editor/character/CharDialog.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/common/ContentColumns.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DTemplateEffect.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// Experience is never raised above this cap: UpdateExperience limits the amount spin box so that
// experience plus amount stays within it.
constexpr int kMaxExperience = 99999999;
constexpr int kEffectHitDie = 11;
constexpr int kEffectHitDieSteps = 10;
// Title bar, system menu and normal border.
constexpr int kXPDialogFlags = 432;

CharFrame* MakeXPPage(QWidget* parent) { return new CharXPFrame(parent); }
// Registers the page factory with CharPages under kExperience during static initialisation. The
// constructor names gXPRegistered so the flag stays referenced.
const bool gXPRegistered = CharPages::Register(CharPages::kExperience, &MakeXPPage);

// The first applied template effect of a type.
const DTemplateEffect* AppliedEffect(DCharacter* character, int type)
{
    const FCPointerArray<DTemplateEffect>& effects = character->GetTemplateEffectArray();
    for (int i = 0; i < effects.GetSize(); ++i) {
        const DTemplateEffect* effect = effects.GetAt(i);
        // Null entries and effects not applied are skipped, and the first match in array order
        // wins.
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == type)
            return effect;
    }
    return nullptr;
}

} // namespace

CharXPFrame::CharXPFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharXPFrameBase(parent, name, flags)
{
    Q_UNUSED(gXPRegistered);
    // Sorting stays off so the history rows keep the order in which FillListViewWithHistory
    // inserts them.
    mHistoryList->setSortingEnabled(false);
    // Each level's class with its level ("Mystic Theurge(3)") whole; the last column takes the rest.
    (new ContentColumns(mHistoryList))->SetColumns({0, 1, 2});
    connect(mAdjustXPButton, &QPushButton::clicked, this, &CharXPFrame::AdjustXP);
    connect(mLevelUpButton, &QPushButton::clicked, this, &CharXPFrame::LevelUp);
    connect(mRollHPButton, &QPushButton::clicked, this, &CharXPFrame::RerollHP);
    connect(mUserHP, &QSpinBox::valueChanged, this, &CharXPFrame::UserChanged);
    connect(mAdjustHP, &QPushButton::clicked, this, &CharXPFrame::AdjustHP);
    // Only the first selected row counts. With nothing selected the handler gets null, which
    // leaves Adjust HP disabled.
    connect(mHistoryList, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = mHistoryList->selectedItems();
        HistoryItemSelected(selected.isEmpty() ? nullptr : selected.constFirst());
    });
    // Stays hidden until UpdateXPPenalty finds a multiplier other than 1.
    mApplyXpPenalty->hide();
}

int CharXPFrame::GetHelpId() { return DHelp::GetFrameHelpId(16); }

void CharXPFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    // The page is filled only when NeedsUpdate reports it, and the flag is then cleared, so
    // returning to an up-to-date page does not refill it.
    if (mCharacter != nullptr && NeedsUpdate()) {
        FillPage();
        SetNeedsUpdate(false);
        UpdateXPPenalty();
    }
}

void CharXPFrame::HandleChanges()
{
    if (mCharacter == nullptr)
        return;
    // Refills unconditionally, then clears the change flags and re-evaluates the penalty box.
    FillPage();
    ClearChangeFlags();
    UpdateXPPenalty();
}

void CharXPFrame::FillPage()
{
    // A damaged document may hold any level: it is held within the range of int.
    const int level = DTruncate(mCharacter->GetCharacterLevel() + float(mCharacter->GetLevelAdjustment()));
    mXPForLevel = DHandBook::ComputeNeededExperiencePoints(level);
    // Adding in 64 bits and saturating keeps level + 1 and level + 2 from overflowing when level
    // is already the largest int.
    mXPForNextLevel = DHandBook::ComputeNeededExperiencePoints(DSaturate(qint64(level) + 1));
    mXPForLevelAfterNext = DHandBook::ComputeNeededExperiencePoints(DSaturate(qint64(level) + 2));
    UpdateExperience();
    Util::FillListViewWithHistory(mHistoryList, mCharacter, false);
    {
        // Showing the stored adjustment is no edit of it.
        const QSignalBlocker blocker(mUserHP);
        mUserHP->setValue(mCharacter->GetCharacterStat(kStatUserHitPoints));
    }
    // Adjust HP waits until a history row is selected again.
    mAdjustHP->setEnabled(false);
    UpdateLevelButtons();
}

void CharXPFrame::UpdateExperience()
{
    const int experience = mCharacter->GetCharacterStat(kStatExperience);
    mXP->setText(QString::number(experience));
    // A threshold below 1 is treated as unavailable. With none for the next level the text is
    // "--", and with none for the level after it only the next threshold shows. Otherwise a range
    // shows: thresholds 10000 and 15000 give "10000 - 14999".
    if (mXPForNextLevel < 1)
        mNextLevelXP->setText(QStringLiteral("--"));
    else if (mXPForLevelAfterNext < 1)
        mNextLevelXP->setText(QString::number(mXPForNextLevel));
    else
        mNextLevelXP->setText(QStringLiteral("%1 - %2").arg(mXPForNextLevel).arg(mXPForLevelAfterNext - 1));
    // The lower bound lets experience fall to the start of the current level, but never below
    // -kMaxExperience. The upper bound lets it rise to kMaxExperience. With 12000 XP and the level
    // starting at 10000, the range is -2000 to 99987999.
    const int lower = int(qMax<qint64>(qint64(mXPForLevel) - experience, -kMaxExperience));
    const int upper = int(qint64(kMaxExperience) - experience);
    // At or past the cap nothing can be added. The range becomes the lower bound (clamped to 0 or
    // below) up to 0, and the value resets to 0.
    if (upper < 1) {
        mAmount->setRange(qMin(lower, 0), 0);
        mAmount->setValue(0);
    } else {
        mAmount->setRange(lower, upper);
    }
}

void CharXPFrame::UpdateLevelButtons()
{
    // Level Up needs a usable next threshold and experience at or above it. Reroll HP needs more
    // than one level in the history.
    mLevelUpButton->setEnabled(mXPForNextLevel >= 1 && mCharacter->GetCharacterStat(kStatExperience) >= mXPForNextLevel);
    mRollHPButton->setEnabled(mCharacter->GetHistoryCharacterLevel() > 1);
}

float CharXPFrame::Multiplier() const { return DHandBook::GetXPMultiplier(mCharacter); }

void CharXPFrame::UpdateXPPenalty()
{
    const float multiplier = Multiplier();
    // A multiplier of 0.8 gives 100 - 80 = 20, so the box reads "Apply &XP Penalty (20%)".
    if (multiplier != 1.0f) {
        // A little slack keeps 0.6 from reading as 59.99.
        const int percent = 100 - int(multiplier * 100.0f + 0.001f);
        mApplyXpPenalty->setText(QStringLiteral("%1 (%2%)").arg(tr("Apply &XP Penalty")).arg(percent));
        // The box is checked and shown only when it first turns on. A user who unchecked it keeps
        // that choice across refreshes while the penalty stays.
        if (!mApplyXpPenalty->isEnabled()) {
            mApplyXpPenalty->setEnabled(true);
            mApplyXpPenalty->setChecked(true);
            mApplyXpPenalty->show();
        }
    } else {
        mApplyXpPenalty->setEnabled(false);
        mApplyXpPenalty->hide();
    }
}

void CharXPFrame::AdjustXP()
{
    // Dropping focus and interpreting the text commits a typed but unconfirmed number before value
    // is read.
    mAmount->clearFocus();
    mAmount->interpretText();
    int amount = mAmount->value();
    // The penalty reduces only gains, and only while the box is shown and checked. With a
    // multiplier of 0.8, +1000 adds 800, while losses apply in full.
    if (amount > 0 && !mApplyXpPenalty->isHidden() && mApplyXpPenalty->isChecked())
        amount = int(Multiplier() * float(amount));
    mCharacter->AdjustCharacterStat(kStatExperience, amount);
    // Resets the amount so the next Adjust does not repeat it. The labels and button states are
    // then recomputed from the new experience.
    mAmount->setValue(0);
    UpdateExperience();
    UpdateLevelButtons();
    emit dataChanged();
}

void CharXPFrame::LevelUp()
{
    // The character may go with its window while the dialog is open.
    mCharacter->Retain();
    // The dialog and the follow-up calls use this local reference rather than mCharacter.
    FCRef<DCharacter> character(mCharacter);
    {
        CharDialog dialog(this, "Character", true, kXPDialogFlags);
        dialog.Setup(1, character.get());
        if (dialog.exec() == QDialog::Accepted) {
            // On acceptance the character is flagged as fully changed both before and after
            // CharacterSetup, then HandleHasChanged runs.
            character->AddChangeFlag(DCharacter::kChangeEverything);
            DHandBook::CharacterSetup(character.get(), false);
            character->AddChangeFlag(DCharacter::kChangeEverything);
            character->HandleHasChanged();
            emit dataChanged();
        }
        // Runs whether or not the dialog was accepted, asking the character to show the experience
        // page again.
        character->ActivateSpecificFrame(CharPages::kExperience);
    }
}

void CharXPFrame::UserChanged(int)
{
    // Stores the spin box value as the user's hit-point adjustment and recomputes the total.
    // FillPage sets the value under a signal blocker, so this does not run during a refill.
    mCharacter->SetCharacterStat(kStatUserHitPoints, mUserHP->value());
    DHandBook::SetCharacterHitPoints(mCharacter, DHandBook::ComputeTotalHitPoints(mCharacter), true);
    emit dataChanged();
}

void CharXPFrame::RerollHP()
{
    // Counts one more reroll and clears the running total of hand-entered roll changes from Adjust
    // HP. It then rolls new base hit points and recomputes the total.
    mCharacter->AdjustCharacterRKStat(kRKHitPointRolls, 1);
    mCharacter->SetCharacterRKStat(kRKHitPointAdjustments, 0);
    mCharacter->SetCharacterStat(kStatBaseHitPoints, DHandBook::RollBaseHitPoints(mCharacter, false, true, 0, false));
    DHandBook::SetCharacterHitPoints(mCharacter, DHandBook::ComputeTotalHitPoints(mCharacter), true);
    emit dataChanged();
}

void CharXPFrame::HistoryItemSelected(QTreeWidgetItem* item)
{
    const auto* row = dynamic_cast<const UIItemBase*>(item);
    // Adjust HP is enabled only for a history row whose item state is 0.
    mAdjustHP->setEnabled(row != nullptr && row->GetItemState() == 0);
}

void CharXPFrame::AdjustHP()
{
    const QList<QTreeWidgetItem*> selected = mHistoryList->selectedItems();
    auto* row = selected.isEmpty() ? nullptr : dynamic_cast<CharHistoryItem*>(selected.constFirst());
    if (row == nullptr)
        return;
    // A row with negative data has no roll index to edit, so it is expanded instead.
    if (row->GetData() < 0) {
        row->setExpanded(true);
        return;
    }
    DCharHistory* entry = row->GetHistory();
    const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
    if (info == nullptr)
        return;
    // The upper bound for the roll starts as the class hit die. An applied kEffectHitDie effect
    // replaces it. Otherwise, for the race's own class or an advance class, a kEffectHitDieSteps
    // effect adjusts it by steps and caps it at that effect's second value.
    int die = info->GetHitDieId();
    if (const DTemplateEffect* fixed = AppliedEffect(mCharacter, kEffectHitDie)) {
        die = fixed->GetData1();
    } else if (entry->GetClassGuid() == mCharacter->GetRaceClassGuid(false) || info->GetClassType() == kClassTypeAdvance) {
        if (const DTemplateEffect* steps = AppliedEffect(mCharacter, kEffectHitDieSteps))
            die = qMin(DHandBook::AdjustDieSides(die, steps->GetData1()), steps->GetData2());
    }
    const int index = row->GetData();
    const int current = entry->GetRoll(index);
    bool ok = false;
    // Defaults to the level's current roll and accepts 1 up to the die size, in steps of 1.
    // Cancelling leaves everything unchanged.
    const int roll = UIInputDialog::getInt(this, QStringLiteral("Valtor"), tr("Enter your die roll"), current, 1, die, 1, &ok);
    if (!ok)
        return;
    // The difference is added to the adjustment total before the roll is stored, so changing a
    // roll from 3 to 6 adds 3. Reroll HP clears this total.
    mCharacter->AdjustCharacterRKStat(kRKHitPointAdjustments, roll - current);
    entry->SetRoll(index, roll);
    DHandBook::ComputeAndSetHitPoints(mCharacter, false, false);
    mHistoryList->clearSelection();
    mAdjustHP->setEnabled(false);
    // Reapplies the user adjustment, recomputes total hit points and emits dataChanged.
    UserChanged(mUserHP->value());
}
