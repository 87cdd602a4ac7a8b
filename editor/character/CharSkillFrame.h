#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharSkillFrameBase.h"

#include <QUuid>

class DChosenSkill;
class SkillItem;
class QTreeWidgetItem;

// The "Skills" page: every skill with the character's values, ranks bought and sold in the
// active class one step or up to the maximum at a time, and the class skills the active
// class lets the character pick.
class VALTOR_EDITOR_EXPORT CharSkillFrame : public CharSkillFrameBase
{
    Q_OBJECT

public:
    CharSkillFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    void ActiveClassChanged() override;
    int GetHelpId() override;
    void ClearHelpText() override;

    // The skill's row (a sub-skill's row under its header); null when not listed.
    SkillItem* FindRow(const QUuid& skill, const QUuid& subSkill) const;

public slots:
    void PerformAction(int id);
    void PickClassSkills();
    void ItemSelected(QTreeWidgetItem* item);
    void ItemHelp(QTreeWidgetItem* item);
    void EnforceMax(bool);

private:
    void FillSkillList();
    SkillItem* FindSkillItem(QTreeWidgetItem* first, const QUuid& skill, const QUuid& subSkill) const;
    void UpdateRowStates(bool recompute);
    void UpdateRowState(SkillItem* row, bool recompute);
    void SetSkillValues(SkillItem* row, DChosenSkill* chosen);
    void AddClassRows(SkillItem* row, DChosenSkill* chosen);
    void RefreshSelectedRow();
    void UpdatePoints();
    void UpdateClassSkills();
    void UpdateButtons();
    bool AddRanks(bool useDelta);
    void RemoveRanks(bool useDelta);
    void StoreChosenSkill(const QUuid& skill, const QUuid& subSkill, DChosenSkill* chosen);
    void SetHelpSkill(const QUuid& skill, const QUuid& subSkill);
    SkillItem* SelectedRow() const;
    // The skills with their ranks per class: what an action may change.
    QString SkillSignature() const;

    QUuid mHelpSkill;
    QUuid mHelpSubSkill;
    bool mHasClassSkillChoice = false;
    float mRankDelta = 0;
    float mRemainingPoints = 0;
};
