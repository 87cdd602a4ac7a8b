/*
 * Declares the skills page over the widgets of RaceSkillFrameBase. It has selection and help slots
 * for both lists, one action slot that takes a button-group id, and one slot for each spin box.
 * Protected helpers fill and refresh the two lists and the action buttons. The page keeps a single
 * chosen skill and one pair of help ids.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceSkillFrameBase.h"

#include <QUuid>

class DChosenSkill;
class QTreeWidgetItem;

// The race's skills (all class skills for it) with their racial bonuses and key-ability
// overrides, and the race's skill points; every change goes into the race at once.
class VALTOR_EDITOR_EXPORT RaceSkillFrame : public RaceSkillFrameBase
{
    Q_OBJECT

public:
    RaceSkillFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;
    void ClearHelpText() override;

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void RacialBonusChanged(int value);
    void BaseSkillPointsChanged(int value);
    void ExtraSkillPointsPerLevelChanged(int value);
    void ExtraSkillPointsFirstLevelChanged(int value);
    void FromItemHelp(QTreeWidgetItem* item);
    void ToItemHelp(QTreeWidgetItem* item);

protected:
    void UpdateSkillPoints();
    void FillFromList();
    void UpdateFromListStates();
    void FillToList();
    void UpdateToListBonuses();
    void AddSkillRow(DChosenSkill* skill);
    void UpdateActionButtons();
    void AddSelection();
    void RemoveSelection();
    void RemoveAll();
    DChosenSkill* GetSelectedSkill();
    void SelectSkill(DChosenSkill* skill);
    void SetHelpSkill(const QUuid& skill, const QUuid& subSkill);

private:
    // Starts null, so any code that reads it must allow for no chosen skill.
    DChosenSkill* mSelectedSkill = nullptr;
    // Both help ids start as null QUuids, and SetHelpSkill takes the same pair.
    QUuid mHelpSkill;
    QUuid mHelpSubSkill;
};
