#pragma once

#include "editor/editor_export.h"
#include "System/FCContainers.h"
#include "editor/character/CharRollDialogBase.h"

#include <array>
#include <vector>

class DCharacter;

// Sets a character's base ability scores by dice, point buy, the standard array or free
// entry, rolls its hit points and records earned increases and inherent bonuses. New scores
// and hit points are written through the rules engine on OK; Cancel puts back what the
// dialog wrote on the way.
class VALTOR_EDITOR_EXPORT CharRollDialog : public CharRollDialogBase
{
    Q_OBJECT

public:
    CharRollDialog(QWidget* parent, const char* name, bool modal, int flags, int style);

    void SetCharacter(DCharacter* character);

    int GetRollMethod() const { return mRollMethod; }
    int GetPointBudget() const { return mPointBudget; }
    int GetPointsSpent() const { return mPointsSpent; }
    bool IsAssigned() const { return mAssigned; }
    int GetNewBase(int ability) const { return ability >= 0 && ability < 6 ? mNewBase[size_t(ability)] : -1; }
    int GetRoll(int index) const { return index >= 0 && index < 6 ? mRolls[size_t(index)] : 0; }
    const FCArray<int>& GetRollDice(int index) const { return mRollDice[size_t(index)]; }
    // Puts a roll's value and dice, as a roll would (for a seeded test of the dice steps).
    void SetRoll(int index, int value, const FCArray<int>& dice);
    // Shows mRolls again and runs the steps that follow new rolls' display.
    void ShowRollsAgain();

public slots:
    void RollMethodChanged(int index);
    void CampaignComboChanged(int index);
    void UserChanged(int value);
    void Assign0Changed(int index);
    void Assign1Changed(int index);
    void Assign2Changed(int index);
    void Assign3Changed(int index);
    void Assign4Changed(int index);
    void Assign5Changed(int index);
    void AddChanged(int value);
    void RerollToggled(bool on);
    void SwitchToggled(bool on);
    void Roll();
    void Assign();
    void Reroll();
    void Switch();
    void RollHP();
    void SetMaxHP();
    void EarnedChanged(int index);
    void InherentChanged(int index);
    void AddEarned();
    void AddInherent();
    void ClearBonusList();
    void accept() override;
    void reject() override;

private:
    struct HistorySave
    {
        int hitPoints;
        FCArray<int> rolls;
    };

    void ChooseMethod(int id);
    // The frame area as wide as the widest frames a method shows, so the dialog keeps its width.
    void ReserveFrameWidth();
    void AssignChanged(int combo, int index);
    void EmptyBonusLists();
    void ClearNewBase();
    void Unassign();
    void AssignInOrder();
    void ShowRolls();
    void ResetAdds();
    void ResetRerollBoxes();
    void ResetSwitchBoxes();
    void ShowModeFrames();
    void UpdateAssignButton();
    void UpdateRerollButton();
    void UpdateRollCaption();
    void UpdateSwitchButton();
    void UpdateOkButton();
    void RecomputePointBuy();
    void RefreshAbilityTable();
    void RefreshBonusGroup();
    void RollHitPoints(bool maximum);
    void WriteHitPoints();
    bool Lacks(int ability) const;
    // The earned or inherent list change for one ability, from the list saved at opening (or
    // none, when new base scores were written) to the current one. True for a hit-point change.
    bool ApplyListChange(int ability, const FCArray<int>& before, const FCArray<int>& now);

    DCharacter* mCharacter = nullptr;
    int mRollMethod = 0;
    std::array<int, 6> mRolls{};
    std::array<FCArray<int>, 6> mRollDice;
    bool mRollMode = false;
    bool mAssignMode = false;
    bool mRerollMode = false;
    bool mSwitchMode = false;
    bool mLowRollCheck = false;
    bool mHasRolls = false;
    bool mRerollUsed = false;
    bool mSwitchUsed = false;
    bool mAssigned = false;
    std::array<int, 6> mNewBase{};
    std::array<int, 6> mShownTotal{};
    int mPointBudget = 25;
    int mPointsSpent = 0;
    int mRolledHitPoints = 0;
    int mUserHitPointsAtOpen = 0;
    bool mHitPointsRolled = false;
    FCArray<int> mSavedEarned;
    FCArray<int> mSavedInherent;
    bool mBonusListChanged = false;
    // What Cancel puts back of what a hit-point roll and Assign wrote at once.
    std::vector<HistorySave> mSavedHistory;
    int mSavedBaseHitPoints = 0;
    int mSavedHitPoints = 0;
};
