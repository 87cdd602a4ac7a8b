#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceStatsFrameBase.h"

// The race's ability scores, missing abilities, armour-class bonuses, saves and favoured
// class with the wizard's favoured school; every change goes into the race at once.
class VALTOR_EDITOR_EXPORT RaceStatsFrame : public RaceStatsFrameBase
{
    Q_OBJECT

public:
    RaceStatsFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

public slots:
    void AbilityModChanged(int value);
    void NonAbilityChanged(bool none);
    void SaveModChanged(int value);
    void ToggleGoodSaves(bool good);
    void FavoredClassChange(int index);
    void FavoredSchoolChange(int index);
    void addAcBonus();
    void removeAcBonus();
    void ACItemSelected(QTreeWidgetItem* item);

protected:
    void UpdateAbilityStates();
    void FillAcBonusList();
};
