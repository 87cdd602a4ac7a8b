#pragma once

#include "editor/editor_export.h"
#include "editor/common/FeatFrame.h"
#include "editor/race/RaceFeatFrameBase.h"

class QTreeWidgetItem;

// The feats every member of the race has, and the race's extra feat points; the lists are the
// shared feat-list logic's.
class VALTOR_EDITOR_EXPORT RaceFeatFrame : public RaceFeatFrameBase, public FeatFrame
{
    Q_OBJECT

public:
    RaceFeatFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;
    void ClearHelpText() override;

    // FeatFrame.
    QWidget* GetWidget() override { return this; }
    QTreeWidget* GetFromList() override { return mFromList; }
    QTreeWidget* GetToList() override { return mToList; }
    QCheckBox* GetEnforcePrereqCheckBox() override { return mEnforcePrereq; }
    QAbstractButton* GetAddButton() override;
    QAbstractButton* GetRemoveButton() override;
    QAbstractButton* GetAddBonusButton() override { return nullptr; }
    QAbstractButton* GetAddEpicButton() override { return nullptr; }
    QAbstractButton* GetAddEpicBonusButton() override { return nullptr; }
    QUuid GetClassGuid() override { return QUuid(); }
    DCharRaceBase* GetCharRaceBase() override;
    bool IsCharacter() override { return false; }

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void EnforcePrereqChanged(bool checked);
    void ExtraFeatPointsFirstLevelChanged(int value);
    void ExtraFeatPointsPerLevelChanged(int value);
    void FromItemHelp(QTreeWidgetItem* item);
    void ToItemHelp(QTreeWidgetItem* item);

protected:
    void FillExtraFeatPoints();
    void ShowFeatHelp(const QUuid& feat);
    // The page's topic when no feat was clicked.
    virtual int PageTopic() const { return 29; }

    // The feat whose description the help pane shows; null for none.
    QUuid mShownFeat;
};
