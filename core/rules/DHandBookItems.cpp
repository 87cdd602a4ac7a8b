// The item texts and armour values of the rules engine.
#include "rules/DHandBook.h"

#include "database/DDatabase.h"
#include "database/DSimpleInfo.h"
#include "records/DCoinInfo.h"
#include "records/DItem.h"
#include "records/DItemInfo.h"
#include "records/DSizeInfo.h"
#include "records/DWeaponInfo.h"

#include <algorithm>

FCString DHandBook::BuildSizeTypeString(DSizeType size)
{
    const DSizeInfo* info = DDatabase::GetSizeInfo(size);
    return info != nullptr ? info->GetSizeName() : FCString();
}

FCString DHandBook::BuildCoinString(int amount, DCoinType type)
{
    const DCoinInfo* coin = DDatabase::GetCoinInfo(type);
    return FCString(QStringLiteral("%1 %2").arg(amount).arg(coin != nullptr ? QString(coin->GetShortName())
                                                                            : QStringLiteral("Unknown")));
}

FCString DHandBook::BuildHelperInfoName(int helperTable, int id)
{
    const DSimpleInfo* info = DDatabase::GetHelperInfo(helperTable, id);
    return info != nullptr ? info->GetInfoName() : FCString();
}

FCString DHandBook::BuildWeaponDamageString(const DWeaponDamageValues& values, bool bothEnds, int bonus)
{
    const auto head = [&values, bonus](int end) {
        QString text = values.dieId[end] == 1 ? QString::number(values.dieCount[end])
                                              : QString(BuildDieString(float(values.dieCount[end]), values.dieId[end]));
        if (bonus != 0)
            text += FCString::numberWithSign(bonus);
        return text;
    };
    QString text = head(0);
    if (bothEnds && values.dieCount[1] >= 1)
        text += QLatin1Char('/') + head(1);
    return FCString(text);
}

void DHandBook::GetArmorShieldValues(DItem* item, DArmorShieldValues& values)
{
    values = DArmorShieldValues();
    if (item == nullptr)
        return;
    DItemInfo* base = item->GetBaseItemInfo();
    DItemInfo* record = item->GetItemInfo();
    if (base == nullptr || record == nullptr)
        return;
    values.armorBonus = base->GetArmorBonus();
    if (base->GetItemType() == kItemArmor)
        values.maxDex = record->GetMaxDex();
    values.checkPenalty = record->GetArmorCheckPenalty(false);
    if (item->HasItemFlag(DItem::kFlagMasterwork))
        values.checkPenalty = std::min(values.checkPenalty + 1, 0);
    values.spellFailure = record->GetArcaneSpellFailure();
    values.magicBonus = item->GetMagicBonus();
    values.size = record->GetSizeType();
}
