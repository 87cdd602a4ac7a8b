#pragma once

#include <QObject>

// The Templates page on the bundled rules: a lycanthrope asks for its animal in a dialog and
// takes the animal's hit dice and numbers; the header shows a lich's alignment at once; the
// Requirements box says which creature types are alternatives and what a template refused for its
// alignments or caster level needs; after an undead or half-dragon template, the templates that
// need a living creature or the one half-dragon are refused with their reason; a zombie's hit dice
// stay and the template with them.
class TemplatesOnBestiaryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lycanthropeAsksForItsAnimal();
    void cancellingTheAnimalAddsNothing();
    void lichShowsItsAlignmentAtOnce();
    void requirementsNameAlternativesAndRefusals();
    void templatesAfterAnUndeadOrHalfDragonSayWhyTheyAreRefused();
    void zombieCannotBeTakenOff();
};
