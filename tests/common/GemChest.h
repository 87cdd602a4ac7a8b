#pragma once

// A small treasure document for the tests of what random tables yield: one gem worth gemGold
// gold pieces and gold loose, saved at path and made known to the document sets.

#include "System/FCString.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTreasure.h"
#include "core/records/DItem.h"
#include "core/records/DItemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

inline bool SaveGemChest(const QString& path, const QString& gemName, int gemGold, int gold, const QString& notes = QString())
{
    DTreasure chest;
    FCRef<DSimpleItemInfo> record(new DSimpleItemInfo);
    record->SetSimpleItemType(kItemGem);
    record->SetItemName(FCString(gemName));
    FCRef<DItem> gem(new DItem);
    gem->SetItemInfo(record.get());
    gem->AddMarketCost(gemGold, kCoinGold);
    chest.AddItem(gem.get());
    chest.SetCurrencyAmount(kCoinGold, gold);
    chest.SetNotes(FCString(notes));
    QDir().mkpath(QFileInfo(path).path());
    if (!chest.SaveToFile(FCString(path)))
        return false;
    DObjectManager::HandleTreasureSave(FCString(path));
    return true;
}
