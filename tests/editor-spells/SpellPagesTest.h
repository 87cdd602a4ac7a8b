#pragma once

#include <QObject>

// The spells known and spells prepared pages in the character window on the bundled rules:
// a wizard who buys, a cleric's domain spells, classic and revised psions, a racial caster;
// preparing with counts, slots, metamagic and extra slots; the change words each page obeys.
class SpellPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void wizardBuysSpellsByLevelFundsOrFree();
    void clickedSpellIsAddedUnderItsOwnName();
    void clickedSpellShowsTheFactsOfItsText();
    void clericOpensOnTheDomainSpellsOfEveryDomain();
    void classicPsionHasCombatModesAndDisciplineAbilities();
    void revisedPsionKeepsToItsDiscipline();
    void aPsionsPowersWriteNothingToTheConsole();
    void bundledPsionicClassesKnowTheirPowersByLevel();
    void racialCasterOnlyStartsOnRaceSpells();
    void preparingCountsAndGivesSlotsBack();
    void addStaysOnForTheSpellStillChosen();
    void levelsAreCentredOnEveryRow();
    void metamagicRaisesTheSlotAndFullLevelsSpillUpwards();
    void extraSlotsOnlyForTheSchoolOrAWorshippedDomain();
    void racialCasterPreparesWithoutSlotChecks();
    void changeWordsRefreshWhatEachPageShows();
    void aFailingQueryWarnsAndKeepsWhatWasRead();
};
