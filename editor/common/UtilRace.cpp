// Util: the contents of a race (special attacks and qualities, features, advancement rows)
// and a character's class features as list-view rows.

#include "editor/common/Util.h"

#include "core/character/DCharacter.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DRace.h"
#include "core/character/DRaceAdvance.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "editor/common/EditorListItems.h"
#include "core/database/DDatabase.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DTemplateEffect.h"

#include <QTreeWidget>

namespace {

// Template effects that change special qualities.
constexpr int kEffectSpecialQuality = 19;

} // namespace

QString Util::GetCreatureTypeName(const QUuid& raceClass)
{
    // A null guid skips the lookup. An unknown class shows the literal "Unknown", which is not
    // translated.
    const DClassInfo* info = raceClass.isNull() ? nullptr : Class::getInfo(raceClass);
    return info != nullptr ? QString(info->GetClassFullName()) : QStringLiteral("Unknown");
}

void Util::FillListWithSpecialAttacks(DRace* race, QTreeWidget* view, DCharacter* character)
{
    if (view == nullptr)
        return;
    view->clear();
    // Unlike the quality and feature lists, this view turns root decoration on before filling.
    view->setRootIsDecorated(true);
    if (race != nullptr) {
        FCPointerArray<DSpecialAttack>& attacks = race->GetSpecialAttackArray();
        for (int i = 0; i < attacks.GetSize(); ++i) {
            DSpecialAttack* attack = attacks.GetAt(i);
            // Attacks the character does not hold are left out. Each attack adds its own row
            // through AddItemToList, with an offset computed for this character.
            if (attack == nullptr || !attack->IsHeldBy(character))
                continue;
            attack->AddItemToList(view, attack->GetRaceAttackOffset(character));
        }
    }
    view->scrollToTop();
}

void Util::FillListWithSpecialQualities(DRace* race, QTreeWidget* view, DCharacter* character)
{
    if (view == nullptr)
        return;
    view->setRootIsDecorated(false);
    view->clear();
    if (race != nullptr) {
        FCPointerArray<DSpecialQuality>& qualities = race->GetSpecialQualityArray();
        for (int i = 0; i < qualities.GetSize(); ++i)
            AddSpecialQualityToList(qualities.GetAt(i), view, character, 0);
    }
    view->scrollToTop();
}

void Util::FillListWithRaceFeatures(DRace* race, QTreeWidget* view)
{
    if (view == nullptr)
        return;
    view->setRootIsDecorated(false);
    view->clear();
    if (race != nullptr) {
        FCArray<FCString>& features = race->GetRaceFeatureArray();
        for (int i = 0; i < features.GetSize(); ++i)
            AddRaceFeatureToList(features.GetAt(i), view);
    }
    view->scrollToTop();
}

// Each row carries the quality's first parameter as data and its id as guid. With a character and
// modifier 0 the text is the character description. Otherwise it is GetDescription(modifier),
// where the character's template modifier for special qualities is added when the first parameter
// is not negative. Example: modifier 2 with a template modifier of 1 gives GetDescription(3).
void Util::AddSpecialQualityToList(DSpecialQuality* quality, QTreeWidget* view, DCharacter* character, int modifier)
{
    if (quality == nullptr || view == nullptr)
        return;
    auto* row = new UIListViewGuidItem(view);
    row->SetData(quality->GetParam(0));
    row->SetGuid(quality->GetQualityId());
    if (character != nullptr && modifier == 0) {
        row->setText(0, quality->GetCharacterDescription(character));
        return;
    }
    if (character != nullptr && quality->GetParam(0) >= 0)
        modifier += character->GetTemplateModifier(kEffectSpecialQuality, quality->GetQualityId());
    row->setText(0, quality->GetDescription(modifier));
}

void Util::AddRaceFeatureToList(const FCString& text, QTreeWidget* view)
{
    if (view == nullptr)
        return;
    auto* row = new UIListViewItem(view);
    row->setText(0, text);
}

// Returns the new row, or nullptr for a null feature or view. Column 1 gets the class name only
// when withClass is set and the class record is found.
ChosenFeatureItem* Util::AddClassFeatureToList(DChosenFeature* feature, DCharacter* character, QTreeWidget* view, bool withClass)
{
    if (feature == nullptr || view == nullptr)
        return nullptr;
    auto* row = new ChosenFeatureItem(view);
    row->SetChosenFeature(feature);
    row->setText(0, feature->GetFeatureDescription(character));
    if (withClass) {
        if (DClassInfo* info = Class::getInfo(feature->GetClassGuid()))
            row->setText(1, info->GetClassFullName());
    }
    return row;
}

void Util::FillAdvancementList(DRace* race, QTreeWidget* view)
{
    if (view == nullptr)
        return;
    view->clear();
    if (race == nullptr)
        return;
    // One size record for every row: a row whose size has no record shows the last one read.
    DSizeInfo size;
    QTreeWidgetItem* previous = nullptr;
    FCPointerArray<DRaceAdvance>& rows = race->GetAdvanceArray();
    for (int i = 0; i < rows.GetSize(); ++i) {
        DRaceAdvance* advance = rows.GetAt(i);
        if (advance == nullptr)
            continue;
        // Passing the previous row keeps the advancement rows in their array order.
        auto* row = previous != nullptr ? new UIListViewItem(view, previous) : new UIListViewItem(view);
        previous = row;
        // Columns 0 and 1 hold the row's hit die range, and column 2 holds its size name.
        row->setText(0, QString::number(advance->GetMinHitDie()));
        row->setText(1, QString::number(advance->GetMaxHitDie()));
        DDatabase::GetInfo(7, advance->GetSizeId(), &size);
        row->setText(2, size.GetSizeName());
    }
}
