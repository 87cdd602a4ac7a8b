#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharXPFrameBase.h"

// The character's "XP & Level Up" page: experience with the multiclass penalty, the level-up
// dialog once the next level is reached, and the level history with the hit points of each
// level, a die roll entered for one level, all dice rerolled, or the user's adjustment.
class VALTOR_EDITOR_EXPORT CharXPFrame : public CharXPFrameBase
{
    Q_OBJECT

public:
    CharXPFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;

public slots:
    void AdjustXP() override;
    void LevelUp() override;
    void RerollHP() override;
    void UserChanged(int) override;
    void AdjustHP() override;
    void HistoryItemSelected(QTreeWidgetItem* item) override;

protected:
    void FillPage();
    void UpdateExperience();
    void UpdateLevelButtons();
    void UpdateXPPenalty();

private:
    float Multiplier() const;

    int mXPForLevel = 0;
    int mXPForNextLevel = 0;
    int mXPForLevelAfterNext = 0;
};
