#pragma once

#include <QObject>

// The Purchase, Funds and Equip pages in the real character window, and Monster Treasure.
class EquipmentTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots itemAndFeatPictures")

private slots:
    void init();

    void buyThenSellRestoresThePurse_data();
    void buyThenSellRestoresThePurse();
    void unaffordableRowsAreGreyed();
    void buyFollowsTheClickedItem();
    void throwingWeaponBringsItsHiddenCopy();
    void monsterTradesForFreeAndSellsItsCoins();
    void carryingMovesTheWeight();
    void magicItemsAndTheirTypes();
    void goodsOfferOnlyKindsThereAreGoodsOf();
    void columnsAsWideAsTheirTexts();
    void twoLineRowsKeepTheirHeight();
    void tableRowsFollowTheRules();
    void staleRowsAreRefilled();
    void unnamedGroupStillGetsItsRow();
    void storedBackticksShowAsApostrophes();

    void fundsExchangeAndLimits();

    void equipArmorAndShields();
    void towerShieldCapsTheDexterityOnTheEquipPage();
    void masterworkToolsArePricedAsMasterwork();
    void equipMagicItemsUpToTheLimit();
    void weaponGroups();
    void weaponInTwoGroupsStaysEquipped();
    void newGroupObeysTheChosenUse();
    void flurryOfBlowsMarksTheDocument();
    void flurryOfBlowsOnTheGroupRow();

    void monsterTreasureGenerateReplaces();
    void monsterTreasureOkAndCancel();

    // Only with VALTOR_SCREENSHOT_DIR set: Purchase on magic items and Monster Treasure.
    void screenshots();
    // Only with VALTOR_SCREENSHOT_DIR set: a tower shield worn, masterwork tools for sale and a
    // fighter's Requirements of Multiweapon Fighting.
    void itemAndFeatPictures();
};
