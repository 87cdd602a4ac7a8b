#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharRKFrameBase.h"

// The game master's page (characters only): temporary ability adjustments, the other user
// adjustments, the sum of the abilities, the inventory's worth, remaining points, roll
// counters, spells gained outside advancement and spell levels over their limits.
class VALTOR_EDITOR_EXPORT CharRKFrame : public CharRKFrameBase
{
    Q_OBJECT

public:
    CharRKFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;

public slots:
    void UserChanged(int) override;

private:
    void ShowCounters();
    void ShowSkillPoints();
    void ShowFeatAndLanguagePoints();
    void ShowUserAdjustments();
    void ShowAbilityTotal();
    void ShowSpells();
    void ShowSpellLimits();

    QSpinBox* mUserBoxes[6] = {};
};
