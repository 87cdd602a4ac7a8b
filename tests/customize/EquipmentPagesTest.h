#pragma once

#include <QObject>

// The weapon, armor and shield pages on shipped, user, unloaded-set, null-GUID and
// missing-lookup rows: marking, read-only shipped rows, New, Accept, Remove, stored texts
// and weights, and the weapon page's own texts, sort keys and switches.
class EquipmentPagesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void init();
    void cleanup();
    void rowsAreMarkedAndHidden_data();
    void rowsAreMarkedAndHidden();
    void newRecordIsStoredAsTyped_data();
    void newRecordIsStoredAsTyped();
    void acceptWritesOnlyChangedFields_data();
    void acceptWritesOnlyChangedFields();
    void removalAsks_data();
    void removalAsks();
    void emptyJoinedBoxRefusesAccept_data();
    void emptyJoinedBoxRefusesAccept();
    void failedInsertKeepsNewRecordMode_data();
    void failedInsertKeepsNewRecordMode();
    void weaponDamageAndCriticalTexts_data();
    void weaponDamageAndCriticalTexts();
    void weaponActsAs();
    void weaponRangeAndThrowing();
    void weaponDoubleUseAndWield();
    void userArmorWithSkillBonusIsInTheMap();
    void screenshots();
};
