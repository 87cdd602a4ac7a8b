#pragma once

#include <QObject>

// The Languages page in the character window: what may be learned with and without Speak
// Language, the two kinds of points and their warning, removing and clearing, locked
// languages, help, the change-flag words and the saved document.
class LanguagesPageTest : public QObject
{
    Q_OBJECT

private slots:
    void offeredLanguages_data();
    void offeredLanguages();
    void bonusPoints_data();
    void bonusPoints();
    void skillPointsAndRemoval();
    void lockedLanguagesStay();
    void changeFlags_data();
    void changeFlags();
    void savedDocumentHoldsTheLanguages();
};
