/*
 * Helpers for the spell pages' choice between a racial spell caster and the character's active
 * class. FillCombo fills the list box behind the combo with entries pointing at the character's
 * racial casters. CurrentCaster reads the chosen entry back, and SetupChoice enables and ticks the
 * controls. ChosenCaster and ChosenClassGuid fall back to the active class whenever no racial
 * entry is in effect. Entries hold raw caster pointers, valid only while the character keeps those
 * casters.
 */
#include "editor/character/RaceCasterItem.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "editor/common/Util.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DSpellCaster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

void RaceCasterItem::FillCombo(QComboBox* combo, DCharacter* character, unsigned casterFlag)
{
    // Without a list box behind the combo there is nothing to fill, and the box is left as it is.
    QListWidget* list = Util::ListBox(combo);
    if (list == nullptr)
        return;
    list->clear();
    if (character == nullptr)
        return;
    FCPointerArray<DSpellCaster>& casters = character->GetRaceSpellCasterArray();
    for (int i = 0; i < casters.GetSize(); ++i) {
        DSpellCaster* caster = casters.GetAt(i);
        // Skipped: casters of a class the character has as one of its own, and casters lacking the
        // requested flag.
        if (caster == nullptr || character->GetClassPointer(caster->GetClassGuid()) != nullptr ||
            !caster->HasCasterFlag(casterFlag))
            continue;
        const DClassInfo* info = Class::getInfo(caster->GetClassGuid());
        if (info == nullptr)
            continue;
        // The level uses up to six significant digits, so level 3 shows "(3)" and 2.5 shows
        // "(2.5)".
        const QString text = QString(info->GetClassFullName()) + QStringLiteral(" (") +
                             QString::number(double(caster->GetLevel()), 'g', 6) + QLatin1Char(')');
        list->addItem(new RaceCasterItem(text, caster));
    }
}

DSpellCaster* RaceCasterItem::CurrentCaster(QComboBox* combo)
{
    QListWidget* list = Util::ListBox(combo);
    if (list == nullptr || combo->currentIndex() < 0)
        return nullptr;
    // The combo's current index is the row in its list box.
    auto* item = dynamic_cast<RaceCasterItem*>(list->item(combo->currentIndex()));
    return item != nullptr ? item->GetCaster() : nullptr;
}

void RaceCasterItem::SetupChoice(QCheckBox* useRace, QComboBox* combo, DCharacter* character, unsigned casterFlag)
{
    bool available = false;
    if (character != nullptr && character->HasRaceSpellCasters()) {
        FillCombo(combo, character, casterFlag);
        available = combo->count() > 0;
        // Ticked only when a racial entry exists and no class of the character's own has the flag.
        // Signals are blocked so no slot reacts to this automatic tick.
        if (available && !character->HasClassWithCasterFlag(casterFlag)) {
            const QSignalBlocker blocker(useRace);
            useRace->setChecked(true);
        }
    }
    useRace->setEnabled(available);
    combo->setEnabled(available);
    // Unticking an unavailable choice makes ChosenCaster and ChosenClassGuid fall back to the
    // active class.
    if (!available && useRace->isChecked())
        useRace->setChecked(false);
}

DSpellCaster* RaceCasterItem::ChosenCaster(QCheckBox* useRace, QComboBox* combo, DCharacter* character)
{
    if (character == nullptr)
        return nullptr;
    // A tick with no current entry also falls back to the active class.
    if (useRace->isChecked())
        if (DSpellCaster* caster = CurrentCaster(combo))
            return caster;
    return character->GetActiveClassPointer();
}

QUuid RaceCasterItem::ChosenClassGuid(QCheckBox* useRace, QComboBox* combo, DCharacter* character)
{
    if (character == nullptr)
        return QUuid();
    if (useRace->isChecked())
        if (DSpellCaster* caster = CurrentCaster(combo))
            return caster->GetClassGuid();
    return character->GetActiveClassId();
}
