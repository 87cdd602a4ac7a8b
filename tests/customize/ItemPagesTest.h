#pragma once

#include <QObject>

// The magic item, goods, art, gem and special material pages on copies of the bundled rules:
// the five magic kinds in one list, the goods' number texts, the treasure categories of art
// and gems, and the links of special materials as the magic item dialog then reads them and
// as an upgrade of the rules database keeps them.
class ItemPagesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void init();
    void cleanup();
    void magicItemsListFiveKinds();
    void failingKindLeavesTheOthers();
    void newMagicItemPerKind_data();
    void newMagicItemPerKind();
    void onlyAWondrousItemShowsASubtype();
    void magicItemDeletedOnYesOnly();
    void magicItemRowsAsHighAsTheirTexts_data();
    void magicItemRowsAsHighAsTheirTexts();
    void goodsTextsAndRounding();
    void goodsRefusesAnEmptyLookup();
    void weightTextsAsTwoDecimalsWriteThem();
    void artAndGemCategories_data();
    void artAndGemCategories();
    void userGemTurnsUpInTreasure();
    void materialLinks();
    void failingLinkLeavesTheOthers();
    void linkedItemOfferedByMagicItemDialog();
    void materialLinksSurviveAnUpgrade();
    void screenshots();
};
