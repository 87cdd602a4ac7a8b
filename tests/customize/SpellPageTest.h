#pragma once

#include <QObject>

// The spell page with its level tab: rows the joins hide, marking, New, Accept and Remove read
// back by SQL, the choices of class, domain and discipline with and without revised psionics,
// adding and removing levels, and on the bundled rules the window's spell kind and a user
// spell reaching the spell picker.
class SpellPageTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshot")

private slots:
    void init();
    void cleanup();
    void formNamesAndFocusChain();
    void joinsHideRowsAndRowsAreMarked();
    void reopenedPageShowsSpellsWrittenSince();
    void componentsText_data();
    void componentsText();
    void newSpellIsStoredAsTyped();
    void acceptWritesOnlyChangedFields();
    void removalTakesTheLevels_data();
    void removalTakesTheLevels();
    void levelChoicesClearEachOther_data();
    void levelChoicesClearEachOther();
    void levelsAreAddedAndRemoved();
    void revisedPsionLevelKeepsBothNames();
    void noLevelWithoutASpell();
    void bundledSpellsReachThePicker();
    void rowsShowTheTextOnOneLine();
    void screenshot();
};
