/*
 * Fills the game master's page from a character and writes the six temporary ability adjustments
 * back into it. A namespace-scope constant registers the page's factory with CharPages when the
 * library loads. SetCharacter redraws every section and seeds the spin boxes with their signals
 * blocked. HandleChanges redraws only the sections that the pending change flags name, or marks
 * the page as needing an update when everything changed. UserChanged copies spin-box edits into
 * the character, reports each through the handbook, reruns HandleChanges and emits dataChanged
 * only when some value really differed.
 */
#include "editor/character/CharRKFrame.h"

#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpell.h"
#include "editor/common/Util.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCurrency.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

namespace {
// What the user values beside the rules' numbers show.
constexpr DCharacter::Changes kChangeUserValues = DCharacter::kChangeAbilities | DCharacter::kChangeArmorClass |
                                                  DCharacter::kChangeSaves | DCharacter::kChangeHitPoints |
                                                  DCharacter::kChangeInitiative;


QString Number(int value) { return QString::number(value); }

// Appends one row to a limit list: the class's full name, or an empty cell when Class::getInfo has
// no info for the guid, then the spell level and the remaining count, with both numbers centred
// like the header.
void AddLimitRow(QTreeWidget* view, const QUuid& classGuid, int level, int remaining)
{
    const DClassInfo* info = Class::getInfo(classGuid);
    auto* row = new QTreeWidgetItem(view);
    row->setText(0, info != nullptr ? QString(info->GetClassFullName()) : QString());
    row->setText(1, Number(level));
    row->setText(2, Number(remaining));
    row->setTextAlignment(1, Qt::AlignCenter);
    row->setTextAlignment(2, Qt::AlignCenter);
}

CharFrame* MakeRKPage(QWidget* parent) { return new CharRKFrame(parent); }
// Initialising this constant at load time runs Register, which is what lets the page be listed;
// MakeRKPage gives the window a page with the default name and flags.
const bool gRKRegistered = CharPages::Register(CharPages::kRK, &MakeRKPage);
} // namespace

CharRKFrame::CharRKFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharRKFrameBase(parent, name, flags)
{
    // Referencing the constant keeps it from being reported as unused.
    Q_UNUSED(gRKRegistered);
    // Box i edits ability i (0 to 5, STR to CHA in the form's row order), so SetCharacter and
    // UserChanged can loop over abilities and boxes together.
    mUserBoxes[0] = mUser0;
    mUserBoxes[1] = mUser1;
    mUserBoxes[2] = mUser2;
    mUserBoxes[3] = mUser3;
    mUserBoxes[4] = mUser4;
    mUserBoxes[5] = mUser5;
    // Columns 1 and 2 of the limit lists hold level and count, which AddLimitRow centres; columns
    // 2 and 3 of the spell list are centred to match what ShowSpells does to its rows.
    for (QTreeWidget* view : {mCanKnow, mPrepared})
        for (int column : {1, 2})
            view->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    for (int column : {2, 3})
        mSpellList->headerItem()->setTextAlignment(column, Qt::AlignCenter);
    // Every box goes to the same slot, which rereads all six boxes, so the value passed in is not
    // needed.
    for (QSpinBox* box : mUserBoxes)
        connect(box, &QSpinBox::valueChanged, this, &CharRKFrame::UserChanged);
}

int CharRKFrame::GetHelpId() { return DHelp::GetFrameHelpId(17); }

void CharRKFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    // With no character nothing is drawn, yet the update flag is still cleared below.
    if (mCharacter != nullptr) {
        ShowCounters();
        ShowSkillPoints();
        ShowFeatAndLanguagePoints();
        ShowUserAdjustments();
        ShowAbilityTotal();
        ShowSpells();
        ShowSpellLimits();
        mInvValue->setText(QStringLiteral("%1 gp").arg(mCharacter->GetInventoryValue().GetConvertedToGoldAmount()));
        for (int i = 0; i < 6; ++i) {
            // Blocking signals keeps setValue from firing UserChanged, which would write the value
            // back and emit dataChanged as if the user had edited it.
            const QSignalBlocker blocker(mUserBoxes[i]);
            mUserBoxes[i]->setValue(mCharacter->GetAbilityStatUserMod(i));
            mUserBoxes[i]->setEnabled(!mCharacter->IsNullAbility(i));
        }
    }
    SetNeedsUpdate(false);
}

void CharRKFrame::HandleChanges()
{
    const DCharacter::Changes flags = GetChangeFlags();
    // A change of everything only marks the page for an update instead of patching sections;
    // otherwise each flag redraws its own sections, and ShowCounters runs twice when abilities and
    // hit points both changed.
    if (flags.testAnyFlag(DCharacter::kChangeEverything)) {
        SetNeedsUpdate(true);
    } else if (mCharacter != nullptr) {
        if (flags.testAnyFlags(kChangeUserValues))
            ShowUserAdjustments();
        if (flags.testAnyFlag(DCharacter::kChangeAbilities)) {
            ShowAbilityTotal();
            ShowCounters();
        }
        if (flags.testAnyFlag(DCharacter::kChangeHitPoints))
            ShowCounters();
        if (flags.testAnyFlag(DCharacter::kChangeSkillPoints))
            ShowSkillPoints();
        // Feat and language points are refreshed on every partial pass, whatever the flags.
        ShowFeatAndLanguagePoints();
    }
    // Flags are cleared on every path, a null character included, so they never carry into the
    // next call.
    ClearChangeFlags();
}

void CharRKFrame::ShowCounters()
{
    mNumRolls->setText(Number(mCharacter->GetCharacterRKStat(0)));
    mNumHPRolls->setText(Number(mCharacter->GetCharacterRKStat(1)));
    mHPAdjustment->setText(Number(mCharacter->GetCharacterRKStat(2)));
}

void CharRKFrame::ShowSkillPoints() { mSkillPoints->setText(Number(mCharacter->GetRemainingSkillPoints())); }

void CharRKFrame::ShowFeatAndLanguagePoints()
{
    // Remaining feats are points less feats taken: 7 points with 5 taken shows 2, and overspending
    // shows a negative number.
    mFeatPoints->setText(Number(mCharacter->GetCharacterStat(kStatFeatPoints) - mCharacter->GetCharacterStat(kStatFeatsTaken)));
    mLanguagePoints->setText(Number(mCharacter->GetRemainingTotalLanguagePoints()));
}

void CharRKFrame::ShowUserAdjustments()
{
    QLabel* stored[6] = {mUserSTR, mUserDEX, mUserCON, mUserINT, mUserWIS, mUserCHA};
    for (int i = 0; i < 6; ++i)
        stored[i]->setText(Number(mCharacter->GetAbilityStatUserMod(i)));
    mUserInit->setText(Number(mCharacter->GetCharacterStat(kStatUserInitiative)));
    mUserFort->setText(Number(mCharacter->GetCharacterStat(kStatUserFortitude)));
    // Reflex and Will are read as the two stat types after kStatUserFortitude, so those three enum
    // values must stay consecutive.
    mUserRef->setText(Number(mCharacter->GetCharacterStat(DCharStatType(kStatUserFortitude + 1))));
    mUserWill->setText(Number(mCharacter->GetCharacterStat(DCharStatType(kStatUserFortitude + 2))));
    mUserAC->setText(Number(mCharacter->GetCharacterStat(kStatUserArmor)));
    mUserHP->setText(Number(mCharacter->GetCharacterStat(kStatUserHitPoints)));
}

void CharRKFrame::ShowAbilityTotal()
{
    // A missing ability counts as the -1 it reads as.
    int sum = 0;
    // Six scores of 10, 12, 14, 8, 13 and 15 show 72.
    for (int i = 0; i < 6; ++i)
        sum += mCharacter->GetAbilityStat(i);
    mTotalAbilities->setText(Number(sum));
}

void CharRKFrame::ShowSpells()
{
    mSpellList->clear();
    mCharacter->GetKnownSpellSet();
    DChosenSpell* spell = nullptr;
    while (mCharacter->GetNextKnownSpell(&spell)) {
        if (spell == nullptr)
            continue;
        // Only spells bought with funds or gained free are listed; null entries are skipped.
        const int type = spell->GetPurchaseType();
        if (type == DChosenSpell::kPurchaseFunds || type == DChosenSpell::kPurchaseFree)
            Util::AddChosenSpellToList(spell, mSpellList, 1, true);
    }
    for (int i = 0; i < mSpellList->topLevelItemCount(); ++i)
        for (int column : {2, 3})
            mSpellList->topLevelItem(i)->setTextAlignment(column, Qt::AlignCenter);
    mSpellList->scrollToTop();
}

void CharRKFrame::ShowSpellLimits()
{
    mCanKnow->clear();
    mPrepared->clear();
    FCPointerArray<DCharacterClass>& classes = mCharacter->GetClassList();
    // A level is listed only when the class has an allowance there and its remaining count is
    // below zero: a class allowed 3 second-level spells whose remaining count reads -1 gets the
    // row 2, -1.
    for (int c = 0; c < classes.GetSize(); ++c) {
        DCharacterClass* entry = classes.GetAt(c);
        if (entry == nullptr)
            continue;
        if (entry->HasCasterFlag(DSpellCaster::kCasterKnows))
            for (int level = 0; level <= 9; ++level)
                if (entry->GetSpellsCanKnow(level) > 0 && entry->GetRemainingSpellsCanKnow(level) < 0)
                    AddLimitRow(mCanKnow, entry->GetClassGuid(), level, entry->GetRemainingSpellsCanKnow(level));
        if (entry->HasCasterFlag(DSpellCaster::kCasterPrepares)) {
            // Wizards prepare cantrips too.
            const int first = entry->GetClassGuid() == kClassWizard ? 0 : 1;
            for (int level = first; level <= 9; ++level)
                if (entry->GetSpellsPerDay(level) > 0 && entry->GetRemainingSpellsPerDay(level) < 0)
                    AddLimitRow(mPrepared, entry->GetClassGuid(), level, entry->GetRemainingSpellsPerDay(level));
            // Extra class spells per day are checked on their own, so one class and level can
            // appear twice in the prepared list.
            for (int level = first; level <= 9; ++level)
                if (entry->GetExtraClassSpellsPerDay(level) > 0 && entry->GetRemainingExtraClassSpellsPerDay(level) < 0)
                    AddLimitRow(mPrepared, entry->GetClassGuid(), level, entry->GetRemainingExtraClassSpellsPerDay(level));
        }
    }
}

void CharRKFrame::UserChanged(int)
{
    if (mCharacter == nullptr)
        return;
    bool changed = false;
    // Only boxes whose value differs from the stored modifier are applied.
    for (int i = 0; i < 6; ++i) {
        const int value = mUserBoxes[i]->value();
        const int stored = mCharacter->GetAbilityStatUserMod(i);
        if (value == stored)
            continue;
        // The score is read before the new modifier is stored, so the handbook gets the old and
        // new scores: stored 0, box 2 and a score of 14 pass 14 and 16.
        const int old = mCharacter->GetAbilityStat(i);
        // The hit points follow a change of the Constitution modifier.
        if (i == kAbilityConstitution)
            DHandBook::RecomputeAndSetHitPoints(mCharacter, 0, value - stored);
        mCharacter->SetAbilityStatUserMod(i, value);
        mCharacter->AddChangeFlag(DCharacter::kChangeAbilities);
        DHandBook::HandleAbilityStatChange(mCharacter, DAbilityStatType(i), old, old + value - stored, true);
        changed = true;
    }
    // The abilities flag is raised and HandleChanges runs even when nothing changed, so the
    // ability sections redraw after any box signal.
    AddChangeFlags(DCharacter::kChangeAbilities);
    HandleChanges();
    // A temporary adjustment is an edit of the document.
    if (changed)
        emit dataChanged();
}
