#pragma once

#include <QObject>

// The Stats page's armour class, touch and flat-footed armour class, against the facts: every
// protective item of item_effects.csv, and the pre-built characters of the installation, whose
// stat block gives the same numbers.
class ArmorClassPageTest : public QObject
{
    Q_OBJECT

private slots:
    void touchAndFlatFootedOfEveryProtectiveItem_data();
    void touchAndFlatFootedOfEveryProtectiveItem();
    void preBuiltCharacters_data();
    void preBuiltCharacters();
};
