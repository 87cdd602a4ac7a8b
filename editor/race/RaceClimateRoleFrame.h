#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the race's climate and role page: for each, every row of its table, the
// buttons, and the race's own rows.
class VALTOR_EDITOR_EXPORT RaceClimateRoleFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceClimateRoleFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTreeWidget* mFromListClimate;
    QButtonGroup* mActionButtonGroupClimate;
    QPushButton* mAddButtonClimate;
    QPushButton* mRemoveButtonClimate;
    QPushButton* mClearButtonClimate;
    QTreeWidget* mToListClimate;
    QTreeWidget* mFromListRole;
    QButtonGroup* mActionButtonGroupRole;
    QPushButton* mAddButtonRole;
    QPushButton* mRemoveButtonRole;
    QPushButton* mClearButtonRole;
    QTreeWidget* mToListRole;
};

// The climates the race lives in and the roles it takes; two halves that work alike.
class VALTOR_EDITOR_EXPORT RaceClimateRoleFrame : public RaceClimateRoleFrameBase
{
    Q_OBJECT

public:
    RaceClimateRoleFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

public slots:
    void Climate_FromItemSelected(QTreeWidgetItem* item);
    void Climate_PerformAction(int id);
    void Climate_ToItemSelected(QTreeWidgetItem* item);
    void Role_FromItemSelected(QTreeWidgetItem* item);
    void Role_PerformAction(int id);
    void Role_ToItemSelected(QTreeWidgetItem* item);

protected:
    // One half of the page: its table, its lists and buttons.
    struct Half
    {
        int table;
        QTreeWidget* from;
        QTreeWidget* to;
        QPushButton* add;
        QPushButton* remove;
        QPushButton* clear;
    };
    Half Climates() const;
    Half Roles() const;

    void FillToList(const Half& half);
    void UpdateFromStates(const Half& half);
    void UpdateButtons(const Half& half);
    void AddToItem(const Half& half, int id);
    void PerformAction(const Half& half, int id);

private:
    bool Has(const Half& half, int id) const;
};
