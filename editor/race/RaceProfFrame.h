/*
 * Declares the proficiency page's form, whose public widget pointers the page class uses directly.
 * It also declares the page class itself, which turns list actions and checkbox toggles into
 * changes of the current race through private fill and update helpers.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceFrame.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the race's proficiency page.
class VALTOR_EDITOR_EXPORT RaceProfFrameBase : public RaceFrame
{
    Q_OBJECT

public:
    RaceProfFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QLabel* lblAvailableWeaponProfs;
    QTreeWidget* mFromList;
    QLabel* lblSelectedWeaponProfs;
    QTreeWidget* mToList;
    QLabel* lblOptionalWeaponProfs;
    QTreeWidget* mOptionalToList;
    QGroupBox* GroupBox1;
    QCheckBox* mLightArmorProf;
    QCheckBox* mMediumArmorProf;
    QCheckBox* mHeavyArmorProf;
    QCheckBox* mShieldProf;
    QButtonGroup* mActionButtonGroup;
    QGroupBox* mActionButtonBox;
    QPushButton* mAddButton;
    QPushButton* mRemoveButton;
    QPushButton* mClearButton;
    QButtonGroup* mOptionalActionButtonGroup;
    QGroupBox* mOptionalActionButtonBox;
    QPushButton* mAddOptionalButton;
    QPushButton* mRemoveOptionalButton;
};

// The weapons, armour and shields every member of the race is proficient with, and the
// weapons its family may take as optional proficiencies (shown only).
class VALTOR_EDITOR_EXPORT RaceProfFrame : public RaceProfFrameBase
{
    Q_OBJECT

public:
    // Race flag bits of the armour and shield proficiencies.
    static constexpr unsigned kLightArmorProf = 0x800000;
    static constexpr unsigned kMediumArmorProf = 0x1000000;
    static constexpr unsigned kHeavyArmorProf = 0x2000000;
    static constexpr unsigned kShieldProf = 0x4000000;

    RaceProfFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;

public slots:
    // Both selection slots only refresh the buttons; the item passed in is ignored.
    void FromItemSelected(QTreeWidgetItem* item);
    // Receives 0 to add the selected available weapon, 1 to remove the selected automatic one and
    // 2 to clear all automatic weapons.
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void LightArmorProfToggled(bool on);
    void MediumArmorProfToggled(bool on);
    void HeavyArmorProfToggled(bool on);
    void ShieldProfToggled(bool on);

private:
    void FillAvailableWeapons();
    // Recomputes every available row's state from the race and refreshes the view.
    void UpdateAvailableWeapons();
    void FillAutomaticWeapons();
    // Adds a row for the GUID even when the rules hold no weapon by it.
    void AddWeaponItem(const QUuid& weapon);
    void UpdateButtons();
    void FillArmorChecks();
    // Shared by the four toggled slots.
    void SetArmorFlag(unsigned flag, bool on);
};
