#pragma once

#include "editor/editor_export.h"
#include "System/UIListItems.h"

#include <QUuid>

class DCharacter;
class DSpellCaster;
class QCheckBox;
class QComboBox;

// An entry of the racial-caster box of the spell pages: the character's racial spell caster
// it stands for (owned by the character).
class VALTOR_EDITOR_EXPORT RaceCasterItem : public UIListBoxItem
{
public:
    explicit RaceCasterItem(const QString& text, DSpellCaster* caster) : UIListBoxItem(text), mCaster(caster) {}
    RaceCasterItem(const RaceCasterItem&) = default;
    QListWidgetItem* clone() const override { return new RaceCasterItem(*this); }

    DSpellCaster* GetCaster() const { return mCaster; }

    // Refills the box with the racial casters that have the caster flag, whose class the
    // character does not have as a class of its own and which the rules database knows.
    static void FillCombo(QComboBox* combo, DCharacter* character, unsigned casterFlag);
    // The caster of the box's current entry; null without one.
    static DSpellCaster* CurrentCaster(QComboBox* combo);

    // The spell pages' caster choice: fills the box, enables "Use Race Spells" and its box when
    // there are racial casters, and ticks it for a character with no class caster of the kind.
    static void SetupChoice(QCheckBox* useRace, QComboBox* combo, DCharacter* character, unsigned casterFlag);
    // The racial caster when "Use Race Spells" is ticked and one is chosen, else the active class.
    static DSpellCaster* ChosenCaster(QCheckBox* useRace, QComboBox* combo, DCharacter* character);
    static QUuid ChosenClassGuid(QCheckBox* useRace, QComboBox* combo, DCharacter* character);

private:
    DSpellCaster* mCaster = nullptr;
};
