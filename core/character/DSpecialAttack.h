#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>

class DCharacter;
class DSpell;
class QTreeWidget;
class UIListViewItem;

// Kind of special attack: 0 plain, 1 spell-like abilities, 3 spells cast as a class.
using DSpecialAttackType = int;

// A special attack of a race's creature: a row of "[info Race Special Attack]", whose name
// is a format, and three numbers that fill it.
class VALTOR_CORE_EXPORT DSpecialAttack : public FCObject
{
    FC_DECLARE_DYNAMIC(DSpecialAttack)

public:
    static constexpr DSpecialAttackType kAttackPlain = 0;
    static constexpr DSpecialAttackType kAttackSpells = 1;
    static constexpr DSpecialAttackType kAttackSpellCaster = 3;

    DSpecialAttack() = default;
    DSpecialAttack(const DSpecialAttack& other) = default;
    DSpecialAttack& operator=(const DSpecialAttack& other) = default;
    ~DSpecialAttack() override;

    // A real copy, so that copying a list of them never yields bare objects.
    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    virtual DSpecialAttackType GetAttackType() const { return kAttackPlain; }
    // A row showing GetDescription(offset) and carrying this attack (Qt::UserRole of column 0).
    virtual UIListViewItem* AddItemToList(QTreeWidget* view, int offset);
    // The kind's name filled with parameter 0 plus offset, parameter 1 and parameter 2; the
    // kind's GUID as SQL text when the row is missing. A parameter 2 above 0 marks a damage bonus
    // written in the name that is that share (percent) of the Strength modifier: the offset
    // changes that bonus instead.
    virtual FCString GetDescription(int offset) const;
    // The text of stat blocks and lists.
    virtual FCString GetPrintDescription(int offset) const { return GetDescription(offset); }
    // The offset a race's attack is shown with for this character: what its applied templates
    // add and, for a save DC, one for every two racial hit dice it has over the race's own.
    int GetRaceAttackOffset(const DCharacter* character) const;
    // Whether a character of the race has it: spell-like abilities that need a Charisma of at
    // least their number (the gnome's) not below it.
    bool IsHeldBy(const DCharacter* character) const;

    QUuid GetAttackId() const { return mAttackId; }
    void SetAttackId(const QUuid& id) { mAttackId = id; }
    // -1 for an index outside 0 to 2.
    int GetParam(int index) const { return index >= 0 && index < 3 ? mParams[index] : -1; }
    // An index outside 0 to 2 is ignored.
    void SetParam(int index, int value)
    {
        if (index >= 0 && index < 3)
            mParams[index] = value;
    }

private:
    QUuid mAttackId;
    int mParams[3] = {0, 0, 0};
};

// Spell-like abilities: the attack with a list of spells and their uses per day.
class VALTOR_CORE_EXPORT DSpecialAttackSpells : public DSpecialAttack
{
    FC_DECLARE_DYNAMIC(DSpecialAttackSpells)

public:
    DSpecialAttackSpells() = default;
    DSpecialAttackSpells(const DSpecialAttackSpells& other);
    DSpecialAttackSpells& operator=(const DSpecialAttackSpells&) = delete;
    ~DSpecialAttackSpells() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    DSpecialAttackType GetAttackType() const override { return kAttackSpells; }
    // The attack's row with one child row per spell, opened.
    UIListViewItem* AddItemToList(QTreeWidget* view, int offset) override;
    // The attack's text followed by the spells, separated by ", ".
    FCString GetPrintDescription(int offset) const override;
    // The attack's text, ": " and each spell with its uses a day ("Ghost Sound 1/day"), as a
    // stat block names them.
    FCString GetUsesDescription(int offset) const;

    FCPointerArray<DSpell>& GetSpellArray() { return mSpells; }
    // Not when the list has the same spell for the same caster class already.
    void AddSpell(DSpell* spell);
    void RemoveSpell(DSpell* spell) { mSpells.Remove(spell); }
    void RemoveAllSpells() { mSpells.RemoveAll(); }

private:
    FCPointerArray<DSpell> mSpells{kFCCounting};
};

// Spells cast as a member of a class, at a caster level.
class VALTOR_CORE_EXPORT DSpecialAttackSpellCaster : public DSpecialAttack
{
    FC_DECLARE_DYNAMIC(DSpecialAttackSpellCaster)

public:
    DSpecialAttackSpellCaster() = default;
    DSpecialAttackSpellCaster(const DSpecialAttackSpellCaster& other) = default;
    DSpecialAttackSpellCaster& operator=(const DSpecialAttackSpellCaster& other) = default;
    ~DSpecialAttackSpellCaster() override;

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;
    DSpecialAttackType GetAttackType() const override { return kAttackSpellCaster; }
    // The attack's row with one child row for the class and level, opened.
    UIListViewItem* AddItemToList(QTreeWidget* view, int offset) override;
    // The attack's text, the class's name when it is known, and " (Lvl: n)".
    FCString GetPrintDescription(int offset) const override;

    QUuid GetCasterClassGuid() const { return mCasterClassGuid; }
    void SetCasterClassGuid(const QUuid& classGuid) { mCasterClassGuid = classGuid; }
    int GetCasterLevel() const { return mCasterLevel; }
    void SetCasterLevel(int level) { mCasterLevel = level; }

private:
    QUuid mCasterClassGuid;
    int mCasterLevel = -1;
};

// For sorting special attacks by their print texts.
VALTOR_CORE_EXPORT bool CompareSpecialAttackByPrintName(const FCPointer<DSpecialAttack>& a, const FCPointer<DSpecialAttack>& b);
