#pragma once

#include "core/records/DRulesTypes.h"

#include <QUuid>

class DCharacter;
class DItem;
class QTextBrowser;

// The item whose help text a gear page (Purchase, Equip) shows in the window's help pane: a
// record of the rules or an item the character owns, or none.
class ItemPageHelp
{
public:
    // The page's own topic: the monster's page for a creature of monster classes only.
    static int Topic(const DCharacter* character, int characterPage, int monsterPage);

    // Shows the help of the item of that kind and GUID.
    void Show(QTextBrowser* pane, DItemType type, const QUuid& guid);
    // Shows an owned item as the rules name it (its record, or the custom item's base).
    void ShowOwned(QTextBrowser* pane, DItem* item);
    void ShowNone(QTextBrowser* pane) { Show(pane, DItemType(0), QUuid()); }
    // Shows the item again, after the pane showed something else.
    void Refresh(QTextBrowser* pane) const;

private:
    DItemType mType = DItemType(0);
    QUuid mGuid;
};
