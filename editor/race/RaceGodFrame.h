#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

#include <QUuid>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the race's deities page.
class VALTOR_EDITOR_EXPORT RaceGodFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceGodFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* TextLabel1;
    QTreeWidget* mFromList;
    QTreeWidget* mToList;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
};

// The race's primary deities, chosen among the deities restricted by race; a deity clicked
// in either list shows its help text.
class VALTOR_EDITOR_EXPORT RaceGodFrame : public RaceGodFrameBase
{
    Q_OBJECT

public:
    RaceGodFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;
    void ClearHelpText() override;
    QUuid GetHelpGod() const { return mHelpGod; }

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void ItemHelp(QTreeWidgetItem* item);

private:
    void FillAvailableGods();
    void UpdateAvailableGods();
    void FillRaceGods();
    void AddGodItem(const QUuid& god);
    void UpdateButtons();
    void ShowGodHelp(const QUuid& god);

    QUuid mHelpGod;
};
