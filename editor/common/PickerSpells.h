#pragma once

#include "editor/editor_export.h"
#include "System/FCContainers.h"
#include "editor/common/PickerSpellsBase.h"
#include "core/records/DSpell.h"

#include <QUuid>

class DRace;

// "Pick Spells": edits a creature's list of spell-like abilities, each spell with its caster
// class, caster level and uses per day. The spells offered are narrowed by spell level and
// class; a spell already listed cannot be added again.
class VALTOR_EDITOR_EXPORT PickerSpells : public PickerSpellsBase
{
    Q_OBJECT

public:
    PickerSpells(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0, int style = 15,
                 int lowestCasterLevel = 1);
    ~PickerSpells() override;

    // Lists the caller's spells (shared, not copied) and fills the choices; run once.
    void Setup(FCPointerArray<DSpell>& spells);
    // The spells as they now are; the dialog holds one reference to each while it lives.
    FCPointerArray<DSpell>& GetSpellArray() { return mSpells; }

public slots:
    void PerformAction(int id);
    void FromItemSelected(QTreeWidgetItem* item);
    void ToItemSelected(QTreeWidgetItem* item);
    void Combo1Changed(int index);
    void Combo2Changed(int index);

protected:
    void FillToListWithSpells();
    void FillFromListWithSpells();
    void UpdateFromList();
    void SetupSpellCasters();
    void UpdateActionButtons();
    void AddSelection();
    void RemoveSelection();
    void RemoveAll();
    void AddItemForSpell(DSpell* spell);
    bool HasPickedSpell(const QUuid& spell) const;
    void UpdateCasterLevel() {}

private:
    FCPointerArray<DSpell> mSpells{kFCCounting};
};

// "Pick Spell Caster": the class and caster level of a creature that casts spells as a member
// of a class.
class VALTOR_EDITOR_EXPORT PickerSpellCaster : public PickerSpellCasterBase
{
    Q_OBJECT

public:
    PickerSpellCaster(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, int flags = 0, int style = 15);
    ~PickerSpellCaster() override;

    void Setup();
    // As Setup, without the classes the race already casts as; OK is off when none is left.
    void SetupForSpellCasterAttack(DRace* race);
    QUuid GetCasterClassGuid() const;
    int GetCasterLevel() const;

public slots:
    void Combo1Changed(int) {}
};
