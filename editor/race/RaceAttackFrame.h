#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceAttackFrameBase.h"

#include <vector>

class AttackItem;
class DOffenseItem;
class QTreeWidgetItem;

// The race's natural attacks in up to eight attack groups, shown as a tree of groups and
// their attacks.
class VALTOR_EDITOR_EXPORT RaceAttackFrame : public RaceAttackFrameBase
{
    Q_OBJECT

public:
    RaceAttackFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

public slots:
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);

protected:
    void FillAttackList();
    AttackItem* GetGroupRow(int group, bool create);
    AttackItem* AddAttackRow(DOffenseItem* entry, AttackItem* groupRow, QTreeWidgetItem* after);
    void UpdateGroupRange();
    void UpdateButtons();

private:
    // One row per group of the race, by group number; as many as the race has groups.
    std::vector<AttackItem*> mGroupRows;
};
