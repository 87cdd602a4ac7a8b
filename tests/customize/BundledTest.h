#pragma once

#include <QObject>

// The bundled rules database: the kinds of the customisation window, domains the domain
// page can list, shipped records read-only, the monk's features naming their variables; and the
// pictures of the god page.
class BundledTest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("ScreenshotWriters", "screenshots")

private slots:
    void init();
    void cleanup();
    void kindsAreListed();
    void everyShippedDomainIsListedReadOnly();
    void shippedLanguagesAreReadOnly();
    void godListStartsWithTheUsersOwn();
    void monksFeaturesNameTheirVariables();
    void defaultSizeShowsEveryCaptionWhole();
    void smallestWindowCutsAndOverlapsNoControl();
    void screenshots();
};
