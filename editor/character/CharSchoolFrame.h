#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharSchoolFrameBase.h"

#include <QUuid>

// The Schools and Disciplines page: a wizard's specialist school, the number of schools given
// up and the prohibited schools; a psion's discipline. Disabled for any other active class.
class VALTOR_EDITOR_EXPORT CharSchoolFrame : public CharSchoolFrameBase
{
    Q_OBJECT

public:
    CharSchoolFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    // The window calls this when the active class changed.
    void ActiveClassChanged() override { RefreshPage(); }
    int GetHelpId() override;
    // The help of the chosen school or discipline; none when no row is chosen.
    void ClearHelpText() override;

    void RefreshPage();

public slots:
    void PerformAction(int id) override;
    void PerformAction2(int id) override;
    void FromItemSelected(QTreeWidgetItem* item) override;
    void ToItemSelected(QTreeWidgetItem* item) override;
    void ItemHelp(QTreeWidgetItem* item) override;
    void FromItem2Selected(QTreeWidgetItem* item) override;
    void ToItem2Selected(QTreeWidgetItem* item) override;
    // The user's choice of how many schools are given up.
    void NumProhibitedChanged(int index) override;

private:
    bool IsWizard() const;
    bool IsPsion() const;
    void FillChoiceList(int table);
    void UpdateChoiceStates();
    void FillChosenList();
    void UpdateChoiceButtons();
    void AddChoice();
    void RemoveChoice();
    void AddChoiceRow(const QUuid& guid);
    void FillNumProhibitedCombo();
    void FillProhibitedList();
    void UpdateProhibitedStates();
    void UpdateProhibitedHint(bool full);
    // The greyed specialist schools: each row's reason, and the number of prohibited schools
    // that would let them be chosen.
    void UpdateSchoolHint();
    void FillProhibitedChosenList();
    void UpdateProhibitedButtons();
    void AddProhibited();
    void RemoveProhibited();
    void AddProhibitedRow(const QUuid& guid);
    void UpdateAllStates();
};
