#pragma once

#include <QObject>

// A monk's bonus feats on the bundled rules, chosen on the Feats page by clicks as the rules give
// them (one of each level's two, without prerequisites) and named on the Features page; the
// racial features of a dwarf with their conditions.
class MonkBonusFeatsTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void init();
    void cleanup();

    void eachLevelOffersItsPick_data();
    void eachLevelOffersItsPick();
    void racialFeaturesNameTheirConditions();
    // Only with VALTOR_SCREENSHOT_DIR set: a monk 6's Feats and Features pages as PNGs.
    void pictures();
};
