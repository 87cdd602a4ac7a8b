#pragma once

#include <QObject>

// The bundled ranger's favoured enemies on the Features page: as many choices as the class
// levels give, made in the pre-built rangers, chosen through the page's own pickers and kept in
// the saved character; the epic feats that need five of them.
class RangerEnemiesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void init();
    void cleanup();

    void choicesFollowTheClassLevels_data();
    void choicesFollowTheClassLevels();
    void pickedEnemyIsStored();
    void pickerOffersHumanoidsByTheirSubtypes();
    void fifthLevelRaisesOneEnemy();
    void epicFeatsNeedFiveEnemies();
    void pictures();
};
