/*
 * Declarations only: this header builds no widgets, connects no signals and adds no state beyond
 * the widget pointers it exposes publicly. Each slot is an empty virtual default, so a page built
 * on this form does nothing on a type change, pick or row event until a subclass overrides the
 * matching slot.
 */
#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharFrame.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of the Features page: the kind of list, the list, and the pickers of the class
// features and of the race that ask the player to choose.
class VALTOR_EDITOR_EXPORT CharFeatureFrameBase : public CharFrame
{
    Q_OBJECT

public:
    CharFeatureFrameBase(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Each class picker has a caption label, a count label and a button, and the race picker has
    // the same three; each button pairs with one Pick slot below.
    QComboBox* mFeatureType;
    QTreeWidget* mToList;
    QFrame* Frame49;
    QFrame* mClassPickFrame;
    QLabel* mRangerEnemyLabel;
    QLabel* mRangerEnemyCount;
    QPushButton* mRangerEnemyButton;
    QLabel* mRogueSpecialLabel;
    QLabel* mRogueSpecialCount;
    QPushButton* mRogueSpecialButton;
    QLabel* mBardWeaponLabel;
    QLabel* mBardWeaponCount;
    QPushButton* mBardWeaponButton;
    QLabel* mLoremasterSecretLabel;
    QLabel* mLoremasterSecretCount;
    QPushButton* mLoremasterSecretButton;
    QLabel* mCommonerWeaponLabel;
    QLabel* mCommonerWeaponCount;
    QPushButton* mCommonerWeaponButton;
    QFrame* mRacePickFrame;
    QLabel* mRacialWeaponProfLabel;
    QLabel* mRacialWeaponProfCount;
    QPushButton* mRacialWeaponProfButton;

public slots:
    // Every slot here is a no-op; overriding one changes behaviour only once a subclass also
    // connects it.
    virtual void FeatureTypeChanged(int) {}
    virtual void PickRangerEnemies() {}
    virtual void PickRogueSpecials() {}
    virtual void PickBardWeaponProfs() {}
    virtual void PickLoremasterSecrets() {}
    virtual void PickCommonerWeaponProf() {}
    virtual void PickRacialWeaponProf() {}
    virtual void ItemSelected(QTreeWidgetItem*) {}
    virtual void ItemClicked(QTreeWidgetItem*) {}
};
