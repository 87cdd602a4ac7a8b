/*
 * Remembers the kind and GUID of the item a gear page last showed, so Refresh can put its help
 * text back after the pane showed something else. Topic picks the page's help id according to
 * whether the character has monster classes only.
 */
#include "editor/character/ItemPageHelp.h"

#include "System/FCString.h"
#include "core/character/DCharacter.h"
#include "core/rules/DHelp.h"

#include <QTextBrowser>

int ItemPageHelp::Topic(const DCharacter* character, int characterPage, int monsterPage)
{
    return DHelp::GetFrameHelpId(character != nullptr && character->IsMonsterClassOnly() ? monsterPage : characterPage);
}

void ItemPageHelp::Show(QTextBrowser* pane, DItemType type, const QUuid& guid)
{
    mType = type;
    mGuid = guid;
    Refresh(pane);
}

void ItemPageHelp::ShowOwned(QTextBrowser* pane, DItem* item)
{
    DItemType type = DItemType(0);
    QUuid guid;
    DHelp::GetItemTypeAndId(item, type, guid);
    Show(pane, type, guid);
}

void ItemPageHelp::Refresh(QTextBrowser* pane) const
{
    // A null pane is ignored, but Show has already stored the item for a later Refresh.
    if (pane == nullptr)
        return;
    FCString text;
    DHelp::GetItemHelpText(mType, mGuid, text);
    pane->setText(text);
}
