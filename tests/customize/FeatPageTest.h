#pragma once

#include <QObject>

// The feat page on a small rules database: shipped feats read-only, new feats and their
// tabs, class links, removals, the cached feat, and the prerequisite editor over every
// requirement kind.
class FeatPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shippedFeatIsReadOnlyWithReadableTabs();
    void typeAheadFindsTheFeatByName();
    void newFeatOpensItsTabsOnceAccepted();
    void failedInsertKeepsTheNewFeat();
    void changeShowsThroughGetInfoAtOnce();
    void bonusClassesByNameEachOnce();
    void linkingAClassTwiceWritesOnce();
    void removalTakesItsRows();
    void failedRemovalChangesNothing();
    void requirementKinds_data();
    void requirementKinds();
    void requirementTexts_data();
    void requirementTexts();
    void emptyListCannotBeAdded();
    void removingARequirementKeepsTheOthers();
    void comingBackKeepsTheBoxes();
};
