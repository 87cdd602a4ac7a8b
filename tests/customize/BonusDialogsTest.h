#pragma once

#include <QObject>

// The item and feat bonus dialogs: stored rows in the list (unknown modify type, hidden bonus
// type, skill and sub-skill targets), what Add, Remove, OK and Cancel write, read-only
// records, a refused write, the feat page's Bonus button, and lists wide enough for every
// column.
class BonusDialogsTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void cleanup();
    void itemRowsShowAndAreWrittenBack();
    void weaponEnhancementTakesEnhancementType();
    void okCancelAndNoChange_data();
    void okCancelAndNoChange();
    void readOnly_data();
    void readOnly();
    void featRowsShowAndZeroIsDropped();
    void featSubSkillTarget();
    void refusedInsertKeepsOldRows_data();
    void refusedInsertKeepsOldRows();
    void featPageBonusOpensDialog_data();
    void featPageBonusOpensDialog();
    void everyColumnShows_data();
    void everyColumnShows();
    void screenshots();
};
