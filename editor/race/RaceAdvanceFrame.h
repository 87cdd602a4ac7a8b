#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceAdvanceFrameBase.h"

class QTreeWidgetItem;

// How a monster race advances by hit dice: rows of hit-dice ranges with their sizes, kept
// without gaps, and the class it advances in.
class VALTOR_EDITOR_EXPORT RaceAdvanceFrame : public RaceAdvanceFrameBase
{
    Q_OBJECT

public:
    RaceAdvanceFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

public slots:
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void AdvanceClassChanged(int index);

protected:
    void UpdateButtons();
    // Closes the gaps between the rows, refills the list and prepares the next row.
    void UpdateAdvanceList();
    void SetNextFrom(int highest);
    void FillAdvanceClasses();
};
