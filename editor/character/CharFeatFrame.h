#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFeatFrameBase.h"
#include "editor/common/FeatFrame.h"

class QTreeWidgetItem;

// The "Feats" page: the character's feats chosen from every feat of the rules, as normal,
// class-bonus, epic or epic-bonus feats within their points, with each feat's requirements.
class VALTOR_EDITOR_EXPORT CharFeatFrame : public CharFeatFrameBase, public FeatFrame
{
    Q_OBJECT

public:
    CharFeatFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // CharFrame.
    void SetCharacter(DCharacter* character) override;
    void HandleChanges() override;
    void ActiveClassChanged() override;
    int GetHelpId() override;
    void ClearHelpText() override;

    // FeatFrame.
    QWidget* GetWidget() override { return this; }
    QTreeWidget* GetFromList() override { return mFromList; }
    QTreeWidget* GetToList() override { return mToList; }
    QCheckBox* GetEnforcePrereqCheckBox() override { return mEnforcePrereq; }
    QAbstractButton* GetAddButton() override;
    QAbstractButton* GetRemoveButton() override;
    QAbstractButton* GetAddBonusButton() override;
    QAbstractButton* GetAddEpicButton() override;
    QAbstractButton* GetAddEpicBonusButton() override;
    QUuid GetClassGuid() override;
    DCharRaceBase* GetCharRaceBase() override;
    bool IsCharacter() override { return true; }
    void UpdatePoints() override;
    void GetFeatPoints(int& normal, int& bonus, int& epic, int& epicBonus) override;

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void EnforcePrereqChanged(bool checked);
    void FromItemHelp(QTreeWidgetItem* item);
    void ToItemHelp(QTreeWidgetItem* item);
    void showRequirements();

private:
    // What an action may change: the chosen feats with their counts and the points spent.
    QString FeatSignature() const;
};
