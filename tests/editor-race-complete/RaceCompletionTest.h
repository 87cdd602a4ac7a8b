#pragma once

#include <QObject>

// The race pages Climate & Role, Age, Ht., Wt., Deities, Proficiency, Companion, Notes and
// Portrait, on a rules database and portrait folders of their own.
class RaceCompletionTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesListedInTheirPlaces();
    void climatesAndRoles();
    void agesHeightsAndWeights();
    void unlistedDieTypesKept();
    void deitiesRestrictedByRace();
    void proficiencies();
    void companionKindsAndRestrictions();
    void familiarBonuses();
    void familiarBonusWithoutTarget();
    void notes();
    void portraitFoldersAndFiles();
    void portraitNamesOutsideThePortraits();
    void saveAndReloadTheWholeRace();
    void screenshots();
};
