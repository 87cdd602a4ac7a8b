#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFeatFrame.h"

class DChosenFeat;
class FeatItem;

// The feats with a race requirement that this race offers its members; the feats page's
// form without its prerequisite box and feat points.
class VALTOR_EDITOR_EXPORT RaceAvailableFeatFrame : public RaceFeatFrame
{
    Q_OBJECT

public:
    RaceAvailableFeatFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;

public slots:
    void PerformAction(int id);

protected:
    void FillFromList();
    void UpdateFromListStates();
    void FillToList();
    void HandleAction(int id);
    void AddSelection(bool bonus);
    void AddAvailableFeat(FeatItem* row, bool bonus);
    void RemoveSelection();
    int PageTopic() const override { return 30; }
};
