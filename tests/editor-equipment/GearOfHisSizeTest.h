#pragma once

#include <QObject>

// A Small character's gear bought on the Purchase page and wielded on the Equip page, the
// Purchase page's lists (their order, their columns, barding, Clear All), and what a paladin's
// armour and class features amount to on the Stats and Features pages, driven by clicks in the
// real character window on the bundled rules.
class GearOfHisSizeTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "pictures")

private slots:
    void init();

    void halflingRogueBuysWieldsAndFinessesHisGear();
    void sizeBoxShowsTheCharacterSizeUntilOverridden();
    void listsSortByNameAndByTheClickedHeading();
    void bardingOnlyForABodyThatIsNotHumanoid();
    void clearAllAsksBeforeSellingEverything();
    void clearAllNamesTheSumAfterEveryPage();
    void goodsReadWithTheirApostrophes();
    void headersAndNamesReadWhole();
    void paladinPagesShowHisArmorClassAndFeatureNumbers();

    // Only with VALTOR_SCREENSHOT_DIR set: the halfling's Purchase and Equip pages.
    void pictures();
};
