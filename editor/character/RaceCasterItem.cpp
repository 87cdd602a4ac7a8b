#include "character/RaceCasterItem.h"

#include "character/DCharacter.h"
#include "common/Util.h"
#include "records/Class.h"
#include "records/DClassInfo.h"
#include "records/DSpellCaster.h"

#include <QComboBox>
#include <QListWidget>

void RaceCasterItem::FillCombo(QComboBox* combo, DCharacter* character, unsigned casterFlag)
{
    QListWidget* list = Util::ListBox(combo);
    if (list == nullptr)
        return;
    list->clear();
    if (character == nullptr)
        return;
    FCPointerArray<DSpellCaster>& casters = character->GetRaceSpellCasterArray();
    for (int i = 0; i < casters.GetSize(); ++i) {
        DSpellCaster* caster = casters.GetAt(i);
        if (caster == nullptr || character->GetClassPointer(caster->GetClassGuid()) != nullptr ||
            !caster->HasCasterFlag(casterFlag))
            continue;
        const DClassInfo* info = Class::getInfo(caster->GetClassGuid());
        if (info == nullptr)
            continue;
        const QString text = QString(info->GetClassFullName()) + QStringLiteral(" (") +
                             QString::number(double(caster->GetLevel()), 'g', 6) + QLatin1Char(')');
        list->addItem(new RaceCasterItem(text, caster));
    }
}

DSpellCaster* RaceCasterItem::CurrentCaster(QComboBox* combo)
{
    QListWidget* list = Util::ListBox(combo);
    if (list == nullptr || combo->currentIndex() < 0)
        return nullptr;
    auto* item = dynamic_cast<RaceCasterItem*>(list->item(combo->currentIndex()));
    return item != nullptr ? item->GetCaster() : nullptr;
}
