#pragma once

#include <QObject>

// The customisation window: its single instance, the kinds list, pages made once and kept,
// their sizes following the page area, and Tools > Customize of the main window.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void instanceFollowsTheWindow();
    void firstKindByNameIsShown();
    void pageIsKeptAndActivatedAgain();
    void pagesFollowThePageArea();
    void unknownKindHidesThePage();
    void closeButtonClosesTheWindow();
    void escapeClosesTheWindow();
    void escapeAsksBeforeDroppingAFeatNameNotAccepted();
    void escapeAsksOnEveryRecordPageWithATypedNameNotAccepted();
    void escapeAsksOnTheClassPageWithAChangeNotAccepted();
    void toolsCustomizeOpensOrRaisesTheWindow();
};
