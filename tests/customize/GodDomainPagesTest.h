#pragma once

#include <QObject>

// The god and domain pages: their lists, the links between gods and domains greyed from
// both sides, new records, removals with their link rows and a removal a trigger stops.
class GodDomainPagesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void shippedGodGreysEverything();
    void userGodLinksDomains();
    void newGodWaitsForItsGuid();
    void godRemovalTakesItsRows();
    void removalStoppedByTriggerLeavesEveryRow_data();
    void removalStoppedByTriggerLeavesEveryRow();
    void domainListHidesBrokenRows();
    void domainAbilityKeepsItsBacktick();
    void newDomainIsOfferedAsOpposing();
    void domainRemovalTakesItsRowsAndFreesOpposing();
    void linksShowOnTheOtherPage();
    void favoredWeaponButtonOpensTheDialog();
};
