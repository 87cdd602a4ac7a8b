#pragma once

#include "editor/editor_export.h"
#include "core/character/DRace.h"
#include "editor/race/RaceFrame.h"

class DFamiliarBonus;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the race's companion page: three tabs.
class VALTOR_EDITOR_EXPORT RaceFamiliarFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceFamiliarFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTabWidget* mFamiliarFrame;
    // "General".
    QTreeWidget* mAllowedCompanions;
    // "Restrictions".
    QComboBox* mCompanionType;
    QComboBox* mRestrictionType;
    QComboBox* mRestrictionGuid;
    QSpinBox* mRestrictionData;
    QButtonGroup* mActionButtonGroup2;
    QPushButton* mAddRestrictionButton;
    QPushButton* mRemoveRestrictionButton;
    QPushButton* mClearAllRestrictionButton;
    QTreeWidget* mRestrictionList;
    // "Familiar Bonuses".
    QSpinBox* mBonus;
    QComboBox* mBonusType;
    QComboBox* mTargetType;
    QSpinBox* mVar;
    QButtonGroup* mActionButtonGroup;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearAllButton;
    QTreeWidget* mToList;
};

// Which companion kinds the creature can be, what a master must have to take it as one, and
// what it grants its master as a familiar. Every edit goes into the race at once.
class VALTOR_EDITOR_EXPORT RaceFamiliarFrame : public RaceFamiliarFrameBase
{
    Q_OBJECT

public:
    // Tabs of mFamiliarFrame.
    enum { kTabGeneral = 0, kTabRestrictions = 1, kTabBonuses = 2 };
    // Restriction types.
    using enum DRace::CompanionRestrictionKind;

    RaceFamiliarFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

    static QString RestrictionTypeName(int type);

public slots:
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void BonusTypeChanged(int index);
    void CompanionItemSelected(QTreeWidgetItem* item);
    void TargetTypeChanged(int index);
    void RestrictionTypeChanged(int index);
    void PerformAction2(int id);
    void RestrictionSelected(QTreeWidgetItem* item);

private:
    void FillCompanionTypes();
    void FillBonusList();
    void AddBonusItem(DFamiliarBonus* bonus, int index);
    void FillRestrictionList();
    void UpdateBonusButtons();
    void UpdateRestrictionButtons();
    void FillSkillTargets();
    // Kinds 10 and 11 name a target; without a target entry nothing can be added.
    bool CanAddBonus();
};
