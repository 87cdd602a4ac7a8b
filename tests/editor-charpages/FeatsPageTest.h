#pragma once

#include <QObject>

// The Feats page in the character window: points and their warning, the epic buttons, a
// target feat through the picker, the requirements box, the help pane, the change-flag words
// and the feats in the saved document.
class FeatsPageTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshot")

private slots:
    void everyFeatOfTheRulesIsOffered();
    void addingWithPoints_data();
    void addingWithPoints();
    void removingNeverWarns();
    void bonusFeats_data();
    void bonusFeats();
    void monsterBonusLabels();
    void epicButtons_data();
    void epicButtons();
    void targetFeat_data();
    void targetFeat();
    void requirementsBox();
    void changeFlags_data();
    void changeFlags();
    void savedDocumentHoldsTheFeats();
    void clicksChooseTheFeatAndItsFollower();
    void doubleClickAddsTheFeat();
    // Only with VALTOR_SCREENSHOT_DIR set: the Feats page of a 5th-level wizard as a PNG.
    void screenshot();
};
