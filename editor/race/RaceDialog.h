#pragma once

#include "editor/editor_export.h"
#include "System/FCObject.h"
#include "editor/race/RaceDialogBase.h"

class DRace;

// Creates a race from its type, hit dice, size and sub types, or (after SetupForEdit) changes
// those of a race the caller owns.
class VALTOR_EDITOR_EXPORT RaceDialog : public RaceDialogBase
{
    Q_OBJECT

public:
    RaceDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~RaceDialog() override;

    // Edit mode: the dialog works on the caller's race and never releases it.
    void SetupForEdit(DRace* race);
    // The race built or edited; a caller keeping a new race retains it.
    DRace* GetRace() const { return mRace; }

public slots:
    void accept() override;
    void FromItemSelected(QTreeWidgetItem* item);
    void ToItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ClassChanged(int index);
    void HitDieChanged(int index);
    void SizeChanged(int index);
    void ToItemDblClick(QTreeWidgetItem* item);
    void FromItemDblClick(QTreeWidgetItem* item);

protected:
    void Setup();
    void FillHitDieType();
    void UpdateActionButtons();
    void UpdateFromList();
    void AddSelection();
    void RemoveSelection();
    void RemoveAll();
    void AddItemInToList(int subType);
    // OK needs a type and its hit die, or the race would have no class.
    void UpdateOkButton();

private:
    DRace* mRace = nullptr;
    // The dialog's own new race; none while it edits the caller's.
    FCRef<DRace> mOwnRace;
    bool mEditing = false;
};
