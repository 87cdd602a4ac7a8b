#pragma once

#include <QObject>

// The Bio page with its portrait chooser, the Notes, Stat Block and RK pages.
class CharPagesTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void bioHeights_data();
    void bioHeights();
    void bioMonsterAlignment_data();
    void bioMonsterAlignment();
    void bioEditsMarkTheDocument();
    void portraitsOnFoldersAndPack();
    void notesKeepTextAndMonsterNotesStayRead();
    void statBlocksOfBothKinds();
    void rkPageFigures();
    void rkSpellLimits();
    void rkChangeBits_data();
    void rkChangeBits();
    void rkTemporaryAdjustments();
    // Only with VALTOR_SCREENSHOT_DIR set: the Bio page with a portrait and the RK page as PNGs.
    void screenshots();
};
