#pragma once

#include <QObject>

// The template page on the bundled rules: the template record, its effects by type and its
// requirements, and a template made on the page applied to creatures.
class TemplatePageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void coreTemplateIsReadOnly();
    void textsAreStoredAsTyped();
    void typedTextWrapsAndShowsWhole();
    void acceptWritesChangesOnlyAndKeepsARefusedNewTemplate();
    void effectTypesStoreTheirRows_data();
    void effectTypesStoreTheirRows();
    void dependentBoxesFollowTheChoice();
    void spellLikeAttackStoresOneRowPerSpell();
    void requirementTypesStoreTheirRows_data();
    void requirementTypesStoreTheirRows();
    void clickedEffectKindShowsItsBoxes_data();
    void clickedEffectKindShowsItsBoxes();
    void clickedRequirementKindShowsItsBoxes_data();
    void clickedRequirementKindShowsItsBoxes();
    void clickedNewerEffectKindStoresItsRow_data();
    void clickedNewerEffectKindStoresItsRow();
    void addStoresNothingItCannotFill();
    void newerKindsChangeABundledCreatureAsTheRulesSay();
    void removalTakesEffectsAndRequirementsOrNothing();
    void madeTemplateAppliesToCreatures();
    void windowOpensThePage();
};
