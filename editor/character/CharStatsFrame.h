#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharStatsFrameBase.h"

class QTreeWidgetItem;

// The Stats page: initiative, saves, armour class and attacks with their parts, the user's
// adjustments, the speeds, and the breakdown of magic bonuses and variables.
class VALTOR_EDITOR_EXPORT CharStatsFrame : public CharStatsFrameBase
{
    Q_OBJECT

public:
    CharStatsFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    int GetHelpId() override;

    // The Details dialog's removal of a magic bonus row.
    static void RemoveMagicBonusDetail(QWidget* owner, QTreeWidgetItem* row);

public slots:
    void UserInitChanged(int value);
    void UserFortChanged(int value);
    void UserRefChanged(int value);
    void UserWillChanged(int value);
    void UserACChanged(int value);
    void ShowMonkUnarmedToggled(bool on);
    void ShowDetails();

private:
    void UpdateInitiative();
    void UpdateSavingThrows();
    void UpdateArmorClass();
    void UpdateAttacks();
    void UpdateSpeeds();
    void UserValueChanged(int stat, int value);

    int mBonusesRemoved = 0;
};
