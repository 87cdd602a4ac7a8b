#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceSpeedFrameBase.h"

class DChosenSpeed;
class UIListViewItem;

// The race's movement speeds, at most one per type; only flying (type 4) takes a
// manoeuvrability. Every change goes into the race at once.
class VALTOR_EDITOR_EXPORT RaceSpeedFrame : public RaceSpeedFrameBase
{
    Q_OBJECT

public:
    RaceSpeedFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

public slots:
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void SpeedTypeChanged(int index);

protected:
    void FillSpeedList();
    void UpdateSpeedTypeStates();
    void AddSelection();
    void RemoveSelection();
    void RemoveAll();
    UIListViewItem* AddSpeedRow(DChosenSpeed* speed, QTreeWidgetItem* after);
    void UpdateActionButtons();
    void UpdateManeuverState();
};
