#pragma once

#include "editor/editor_export.h"
#include "editor/race/RaceSpecialFrameBase.h"

class DSpecialAttack;
class DSpecialAttackSpellCaster;
class DSpecialAttackSpells;
class QTreeWidgetItem;

// The race's special attacks, special qualities and other features, one kind at a time.
// A record takes as many numbers as its name has "%d"; spell-like attacks get their spells
// from the spell picker, attacks cast as a class their class from the caster picker.
class VALTOR_EDITOR_EXPORT RaceSpecialFrame : public RaceSpecialFrameBase
{
    Q_OBJECT

public:
    enum Kind : int { kSpecialAttacks = 0, kSpecialQualities = 1, kOther = 2 };

    RaceSpecialFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetRace(DRace* race) override;
    int GetHelpId() override;
    int GetShownKind() const { return mShownKind; }
    // The race's special attack a to-list row stands for; null for a spell or class row.
    DSpecialAttack* AttackOfRow(QTreeWidgetItem* row) const;

public slots:
    void FromItemSelected(QTreeWidgetItem* item);
    void PerformAction(int id);
    void ToItemSelected(QTreeWidgetItem* item);
    void SpecialTypeChanged(int index);
    void RaceFeatureChanged(const QString& text);
    void EditSpecialAttack();

protected:
    void FillPage();
    void FillFromList();
    void UpdateFromStates();
    void FillToList();
    void UpdateButtons();
    // True when the user accepted the picker.
    bool EditSpells(DSpecialAttackSpells* attack);
    bool PickSpellCaster(DSpecialAttackSpellCaster* attack);

private:
    void AddSpecialAttack();
    void RemoveSpecialAttack();
    void AddSpecialQuality();
    void RemoveSpecialQuality();
    void AddRaceFeature();
    void RemoveRaceFeature();

    int mShownKind = kSpecialAttacks;
};
