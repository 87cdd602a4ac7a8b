/*
 * Builds the Features page of the character editor: a combo box chooses one kind of list, the tree
 * below it shows that kind, and a row of pickers under it lets the player make class or racial
 * choices. A factory is registered with CharPages when the program starts. SetCharacter and
 * HandleChanges refill the tree through FillFeatureList, which clears it and switches on
 * mFeatureListType. Each feature row points at an object the page holds in mMadeForRows, so
 * ClearList must empty the tree before it lets go of them. Each picker runs a PickerMulti, then
 * refills the tree, updates the pick counts and emits dataChanged.
 */
#include "editor/character/CharFeatureFrame.h"

#include "System/DOptions.h"
#include "System/FCGuid.h"
#include "core/records/DFeatureInfo.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenAnimal.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/Template.h"
#include "core/rules/DHelp.h"

#include <QBitmap>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <climits>

namespace {

// Factory handed to CharPages, which creates the page on demand.
CharFrame* MakeFeaturePage(QWidget* parent) { return new CharFeatureFrame(parent); }
// Runs during static initialisation, so the page is registered before any code asks CharPages for
// it.
const bool gFeatureRegistered = CharPages::Register(CharPages::kFeatures, &MakeFeaturePage);

// Kinds of list ([types Character Features]).
enum : int { kListClasses = 0, kListAttacks = 1, kListQualities = 2, kListRace = 3, kListTemplates = 4, kListCompanion = 5 };
// Feature arrays of the character.
enum : int { kArrayClass = 0, kArrayRace = 1, kArrayCompanion = 2 };
// Data stored on every ChosenFeatureItem row; subtype rows store their subtype id instead.
constexpr int kRowDataFeature = 100;
// Stat read to get how many rogue special abilities have been spent, which is subtracted from the
// character's variable.
constexpr int kStatRogueSpecialsSpent = 69;
// Effect kind passed to GetTemplateModifier for attacks made from template effects.
constexpr int kEffectSpecialAttack = 18;

// Yields null for any row that is not a ChosenFeatureItem, such as class, template and companion
// headings and subtype rows.
ChosenFeatureItem* FeatureRow(QTreeWidgetItem* item) { return dynamic_cast<ChosenFeatureItem*>(item); }

// The feature's data names a record (a domain, an enemy) rather than holding a count in its
// first four bytes.
bool DataNamesRecord(const DChosenFeature* feature)
{
    QUuid data = feature->GetFeatureDataGuid();
    // Only the first 32 bits are cleared, so the result is true exactly when any of the remaining
    // fields is nonzero.
    data.data1 = 0;
    return !data.isNull();
}

// The first feature row among the children (or the top-level rows) with that feature.
ChosenFeatureItem* FindFeatureRow(QTreeWidget* view, QTreeWidgetItem* parent, const QUuid& feature)
{
    // With a null parent the top-level rows are searched; only one level is searched, never
    // grandchildren.
    const int count = parent != nullptr ? parent->childCount() : view->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        ChosenFeatureItem* row = FeatureRow(parent != nullptr ? parent->child(i) : view->topLevelItem(i));
        if (row != nullptr && row->GetChosenFeature() != nullptr && row->GetChosenFeature()->GetFeatureGuid() == feature)
            return row;
    }
    return nullptr;
}

QString Signed(int value) { return FCString::numberWithSign(value); }

void SetCount(QLabel* label, int count) { label->setText(QString::number(count)); }

// Caption, count and button are always enabled or disabled together.
void EnablePicker(QLabel* label, QLabel* count, QPushButton* button, bool enabled)
{
    label->setEnabled(enabled);
    count->setEnabled(enabled);
    button->setEnabled(enabled);
}

} // namespace

CharFeatureFrame::CharFeatureFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFeatureFrameBase(parent, name, flags)
{
    Q_UNUSED(gFeatureRegistered);
    // QComboBox::activated fires only on a user choice, so setting the current entry in
    // SetCharacter does not trigger a refill.
    connect(mFeatureType, &QComboBox::activated, this, &CharFeatureFrame::FeatureTypeChanged);
    connect(mRangerEnemyButton, &QPushButton::clicked, this, &CharFeatureFrame::PickRangerEnemies);
    connect(mRogueSpecialButton, &QPushButton::clicked, this, &CharFeatureFrame::PickRogueSpecials);
    connect(mBardWeaponButton, &QPushButton::clicked, this, &CharFeatureFrame::PickBardWeaponProfs);
    connect(mLoremasterSecretButton, &QPushButton::clicked, this, &CharFeatureFrame::PickLoremasterSecrets);
    connect(mCommonerWeaponButton, &QPushButton::clicked, this, &CharFeatureFrame::PickCommonerWeaponProf);
    connect(mRacialWeaponProfButton, &QPushButton::clicked, this, &CharFeatureFrame::PickRacialWeaponProf);
    // A click may open the group picker; a change of current row (keyboard or mouse) only updates
    // the help text.
    connect(mToList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ItemClicked(item); });
    connect(mToList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { ItemSelected(item); });
    // The base form has one column; column 1 holds the choice mark that AddClassFeatures sets and
    // HandleFeatureItem tests.
    mToList->setColumnCount(2);
    mToList->setHeaderLabels({tr("Heading"), tr("Choice")});
    mToList->headerItem()->setToolTip(1, tr("A mark: the feature has a choice to make; click its row to choose"));
    mToList->setAllColumnsShowFocus(true);
    // Rows stay in the order the feature arrays give them, which is the order the count-down
    // labels of favored enemies depend on.
    mToList->setSortingEnabled(false);
    // The text takes the width; the second column, the choice mark, as wide as its heading.
    mToList->header()->setStretchLastSection(false);
    mToList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    mToList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

// ClearList empties the tree first, so no row outlives the object it points at.
CharFeatureFrame::~CharFeatureFrame() { ClearList(); }

void CharFeatureFrame::ClearList()
{
    // The rows point at these: the rows go first. Emptying the list is no choice of a row.
    const bool blocked = mToList->blockSignals(true);
    mToList->clear();
    mToList->blockSignals(blocked);
    // Released only after the rows that point at these objects are gone.
    mMadeForRows.clear();
}

void CharFeatureFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (NeedsUpdate()) {
        // A character with info flag 1 opens on special attacks; every other character opens on
        // the class tree.
        mFeatureListType = character != nullptr && character->HasInfoFlag(1) ? kListAttacks : kListClasses;
        // The combo box is refilled from the table, and the entry whose data equals
        // mFeatureListType becomes current.
        Util::FillComboWithTable(mFeatureType, kTableTypesCharacterFeatures, mFeatureListType, INT_MAX,
                                 FCString(QStringLiteral("ID")), FCString());
        UpdateFeatureView();
        // Cleared only after the view is filled, so a later SetCharacter with nothing changed
        // skips the rebuild.
        SetNeedsUpdate(false);
    }
    // Runs on every call, even without a rebuild, so the browser shows the help of the last chosen
    // feature.
    ClearHelpText();
}

void CharFeatureFrame::HandleChanges()
{
    // A full change only marks the page; the rebuild waits for the next SetCharacter. A smaller
    // change refills the list and the class counts at once, even when the class pickers are
    // hidden.
    if (GetChangeFlags() & DCharacter::kChangeEverything) {
        SetNeedsUpdate(true);
    } else {
        FillFeatureList();
        UpdateClassPicks();
    }
    // Flags are cleared in both branches, so each change is handled once.
    ClearChangeFlags();
}

int CharFeatureFrame::GetHelpId()
{
    // Monster-only characters get a different help topic for this page.
    return DHelp::GetFrameHelpId(mCharacter != nullptr && mCharacter->IsMonsterClassOnly() ? 45 : 3);
}

void CharFeatureFrame::ClearHelpText()
{
    if (mHelpBrowser == nullptr)
        return;
    FCString text;
    // With no feature chosen the text stays empty, which blanks the browser.
    if (!mHelpFeature.isNull())
        DDatabase::GetHelpText(kTableInfoFeatures, mHelpFeature, text);
    mHelpBrowser->setText(text);
}

void CharFeatureFrame::FeatureTypeChanged(int)
{
    // Reads the list kind from the item's data, not its position, so the index argument is not
    // used.
    mFeatureListType = Util::GetCurrentItemData(mFeatureType);
    UpdateFeatureView();
}

void CharFeatureFrame::UpdateFeatureView()
{
    FillFeatureList();
    // Both pick frames are hidden first; at most one is shown again, and the other list kinds show
    // none.
    mClassPickFrame->hide();
    mRacePickFrame->hide();
    if (mFeatureListType == kListClasses) {
        UpdateClassPicks();
        mClassPickFrame->show();
    } else if (mFeatureListType == kListRace) {
        UpdateRacialPick();
        mRacePickFrame->show();
    }
}

void CharFeatureFrame::FillFeatureList()
{
    // Every list kind starts from an empty tree and a released mMadeForRows.
    ClearList();
    DCharacter* character = mCharacter;
    DRace* race = character != nullptr ? character->GetRace() : nullptr;
    // A template that takes the base creature's special attacks and qualities (a skeleton's)
    // leaves only its own.
    DRace* specialsOf = character != nullptr && character->LosesRaceSpecialAbilities() ? nullptr : race;
    switch (mFeatureListType) {
    case kListAttacks:
        Util::FillListWithSpecialAttacks(specialsOf, mToList, character);
        if (specialsOf == nullptr && race != nullptr) {
            FCPointerArray<DSpecialAttack>& kept = race->GetSpecialAttackArray();
            for (int i = 0; i < kept.GetSize(); ++i)
                if (DSpecialAttack* attack = kept.GetAt(i);
                    attack != nullptr && character->IsRaceSpecialKept(attack->GetAttackId()))
                    attack->AddItemToList(mToList, attack->GetRaceAttackOffset(character));
        }
        if (character != nullptr)
            for (int i = 0; i < character->GetTemplateEffectArray().GetSize(); ++i) {
                DSpecialAttack* attack = character->MakeSpecialAttackFromTemplateEffect(i);
                if (attack == nullptr)
                    continue;
                // The attack is made for this refill only; holding it here keeps it alive for the
                // row until the next ClearList.
                mMadeForRows.emplace_back(attack);
                // An attack whose first parameter is negative takes no template modifier.
                const int modifier =
                    attack->GetParam(0) >= 0 ? character->GetTemplateModifier(kEffectSpecialAttack, attack->GetAttackId()) : 0;
                attack->AddItemToList(mToList, modifier);
            }
        break;
    case kListQualities:
        Util::FillListWithSpecialQualities(specialsOf, mToList, character);
        if (specialsOf == nullptr && race != nullptr) {
            FCPointerArray<DSpecialQuality>& kept = race->GetSpecialQualityArray();
            for (int i = 0; i < kept.GetSize(); ++i)
                if (DSpecialQuality* quality = kept.GetAt(i);
                    quality != nullptr && character->IsRaceSpecialKept(quality->GetQualityId()))
                    Util::AddSpecialQualityToList(quality, mToList, character, 0);
        }
        if (character != nullptr)
            for (int i = 0; i < character->GetTemplateEffectArray().GetSize(); ++i) {
                DSpecialQuality* quality = character->MakeSpecialQualityFromTemplateEffect(i);
                if (quality == nullptr)
                    continue;
                mMadeForRows.emplace_back(quality);
                Util::AddSpecialQualityToList(quality, mToList, character, 0);
            }
        break;
    case kListRace:
        Util::FillListWithRaceFeatures(race, mToList);
        // Race class features are added with no heading, filtered by the race's class guid.
        AddClassFeatures(kArrayRace, race != nullptr ? race->GetRaceClassGuid() : QUuid(), nullptr);
        AddRaceSubtypes();
        break;
    case kListTemplates: FillTemplateEffects(); break;
    case kListCompanion: {
        mToList->setRootIsDecorated(true);
        // The companion list puts everything under one expanded heading, the character's own
        // companion features first, then each animal's.
        auto* heading = new UIListViewItem(mToList);
        heading->setText(0, tr("Companion"));
        heading->setExpanded(true);
        AddClassFeatures(kArrayCompanion, QUuid(), heading);
        AddAnimalFeatures(heading);
        break;
    }
    // Covers kListClasses and any value the combo box data may hold that is not listed above.
    default: FillClassTree(); break;
    }
}

void CharFeatureFrame::FillClassTree()
{
    mToList->setRootIsDecorated(true);
    ClearList();
    if (mCharacter != nullptr) {
        FCPointerArray<DCharacterClass>& classes = mCharacter->GetClassList();
        for (int i = 0; i < classes.GetSize(); ++i) {
            DCharacterClass* entry = classes.GetAt(i);
            const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
            if (info == nullptr)
                continue;
            auto* heading = new UIListViewItem(mToList);
            heading->setText(0, info->GetClassFullName());
            // A class heading gathers both the class array and the race array features tied to
            // that class guid.
            AddClassFeatures(kArrayClass, entry->GetClassGuid(), heading);
            AddClassFeatures(kArrayRace, entry->GetClassGuid(), heading);
            heading->setExpanded(true);
            // A class with nothing to show leaves no empty heading behind.
            if (heading->childCount() == 0)
                delete heading;
        }
    }
    mToList->scrollToTop();
}

void CharFeatureFrame::AddClassFeatures(int array, const QUuid& classGuid, QTreeWidgetItem* parent)
{
    AddClassFeatures(mCharacter, array, classGuid, parent);
}

void CharFeatureFrame::AddAnimalFeatures(QTreeWidgetItem* parent)
{
    if (mCharacter == nullptr)
        return;
    // Each animal's features by its master's level, under its name and kind.
    for (int i = 0; i < mCharacter->GetAnimalCount(); ++i) {
        DChosenAnimal* animal = mCharacter->GetAnimalAtIndex(i);
        DCharacter* creature = animal != nullptr ? animal->GetAnimal() : nullptr;
        // An animal entry that points back at the character is skipped.
        if (creature == nullptr || creature == mCharacter)
            continue;
        auto* heading = new UIListViewItem(parent);
        QString name = creature->GetCharacterName();
        if (name.isEmpty())
            name = creature->GetFileCharacterName();
        DSimpleInfo kind;
        // The kind is added in parentheses only when the companion type is found in the table.
        if (DDatabase::GetInfo(kTableTypesCompanion, int(animal->GetAnimalType()), &kind))
            name += QStringLiteral(" (") + kind.GetInfoName() + QLatin1Char(')');
        heading->setText(0, name);
        AddClassFeatures(creature, kArrayCompanion, QUuid(), heading);
        heading->setExpanded(true);
    }
}

void CharFeatureFrame::AddClassFeatures(DCharacter* creature, int array, const QUuid& classGuid, QTreeWidgetItem* parent)
{
    // Only the three feature arrays are accepted; any other array index adds nothing.
    if (creature == nullptr || array < kArrayClass || array > kArrayCompanion)
        return;
    DCharacter* character = creature;
    FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(array);
    DCharacterClass* enemyClass = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, classGuid);
    // Counts down from the spent bonus features, one per favored enemy row. With 3 spent, the
    // first three rows read (+3), (+2) and (+1) and any later rows get no suffix.
    int enemyCounter = enemyClass != nullptr ? enemyClass->GetSpentBonusFeatures() : 0;
    ChosenFeatureItem* casterLevelRow = nullptr;
    // The pixmap is loaded on first use; if loading fails it stays null and the next call tries
    // again.
    if (mChoicePixmap.isNull()) {
        mChoicePixmap.load(DOptions::GetArtPath() + QStringLiteral("Buttons/BlankButton.bmp"));
        if (!mChoicePixmap.isNull())
            mChoicePixmap.setMask(mChoicePixmap.createHeuristicMask());
    }

    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature == nullptr)
            continue;
        const int type = int(feature->GetFeatureType());
        // Bonus kinds show their count signed, as in (+2), even when it is 1.
        const bool signedCount = DFeatureInfo::IsBonusKind(type);
        bool choice = type == DFeatureInfo::kFeatureDynamicGroup;
        // A special ability kind shows here only when it is dynamic.
        if (DFeatureInfo::IsSpecialAbilityKind(type) && !feature->IsDynamic())
            continue;
        if (!feature->IsShownFor(character))
            continue;
        QTreeWidgetItem* dynamicParent = nullptr;
        // Under a heading, a dynamic feature of this class is nested below its owner's row and
        // loses its own choice mark.
        if (parent != nullptr && feature->GetClassGuid() == classGuid && feature->IsDynamic()) {
            choice = false;
            dynamicParent = FindDynamicParent(feature, parent);
        }
        // Features of other classes are skipped unless they were nested above.
        if (dynamicParent == nullptr && !classGuid.isNull() && feature->GetClassGuid() != classGuid)
            continue;

        ChosenFeatureItem* existing = nullptr;
        // Repeats of a feature merge into one row. With two entries whose data are 1 and 2, the
        // first makes a row with count 1 and the second adds 2, so the row reads (3). Favored
        // enemies, speed, nested features and features whose data names a record always get rows
        // of their own.
        if (dynamicParent == nullptr && feature->GetFeatureGuid() != kFeatureFavoredEnemy &&
            type != DFeatureInfo::kFeatureSpeed && !DataNamesRecord(feature)) {
            existing = FindFeatureRow(mToList, parent, feature->GetFeatureGuid());
            if (existing != nullptr && feature->GetFeatureData() > 0)
                existing->SetCount(existing->GetCount() + feature->GetFeatureData());
        }
        // A variable feature adds to an existing row's count but never makes a row itself.
        if (type == DFeatureInfo::kFeatureVariable)
            continue;

        QString text = feature->GetFeatureDescription(character);
        // A cleric barred from no aligned spells has nothing to show for that feature.
        if (text.isEmpty() && existing == nullptr && feature->GetFeatureGuid() == kFeatureAlignedSpells)
            continue;
        // A domain shows its name when the database has it; otherwise a new row shows the raw data
        // number.
        if (type == DFeatureInfo::kFeatureDomains) {
            DDomainInfo domain;
            if (DDatabase::GetInfo(kTableInfoDomain, feature->GetFeatureDataGuid(), &domain))
                text += QStringLiteral(" (") + domain.GetDomainName() + QLatin1Char(')');
            else if (existing == nullptr)
                text += QStringLiteral(" (") + QString::number(feature->GetFeatureData()) + QLatin1Char(')');
        }
        if (feature->GetFeatureGuid() == kFeatureFavoredEnemy && enemyCounter > 0 &&
            feature->GetFeatureDataGuid().data1 != 0xFFFFFFFFu) {
            // In game style 1 each favored enemy shows its own second data value; otherwise it
            // takes the next value of the count-down.
            if (DDatabase::gameStyle == 1) {
                text += QStringLiteral(" (") + Signed(feature->GetFeatureData2()) + QLatin1Char(')');
            } else {
                text += QStringLiteral(" (") + Signed(enemyCounter) + QLatin1Char(')');
                --enemyCounter;
            }
        }

        ChosenFeatureItem* row = existing;
        // A merged row's text is rebuilt from this entry's description plus the new total count.
        if (existing != nullptr) {
            // The caster level row gets its total from the history after the loop, not from its
            // count.
            if (feature->GetFeatureGuid() == kFeatureBonusCasterLevel)
                casterLevelRow = existing;
            else if (signedCount)
                text += QStringLiteral(" (") + Signed(existing->GetCount()) + QLatin1Char(')');
            else if (existing->GetCount() > 1)
                text += QStringLiteral(" (") + QString::number(existing->GetCount()) + QLatin1Char(')');
            if (type == DFeatureInfo::kFeatureBonusFeats)
                text += DChosenFeature::BonusFeatsChosen(character, feature->GetClassGuid());
            existing->setText(0, text);
        } else {
            if (dynamicParent != nullptr) {
                row = new ChosenFeatureItem(dynamicParent);
                dynamicParent->setExpanded(true);
            } else if (parent != nullptr) {
                row = new ChosenFeatureItem(parent);
            } else {
                row = new ChosenFeatureItem(mToList);
            }
            // A new row's count starts at the feature's data, so later repeats can add to it.
            row->SetCount(feature->GetFeatureData());
            row->SetData(kRowDataFeature);
            // The row keeps its feature alive while it is shown, whatever the pickers do.
            feature->Retain();
            mMadeForRows.emplace_back(feature);
            row->SetChosenFeature(feature);
            if (signedCount)
                text += QStringLiteral(" (") + Signed(row->GetCount()) + QLatin1Char(')');
            if (type == DFeatureInfo::kFeatureBonusFeats)
                text += DChosenFeature::BonusFeatsChosen(character, feature->GetClassGuid());
            row->setText(0, text);
        }
        // The icon marks the rows whose click opens the group picker; for a merged row it is set
        // on the existing row.
        if (choice)
            row->setIcon(1, QIcon(mChoicePixmap));
    }

    if (casterLevelRow != nullptr) {
        int total = 0;
        // Sums the special class count of every history entry of this class, or of all entries
        // when no class guid is given; the direction of the loop does not change the sum.
        for (int i = character->GetHistoryCount() - 1; i >= 0; --i) {
            DCharHistory* entry = character->GetHistoryAtPosition(i);
            if (entry != nullptr && (classGuid.isNull() || entry->GetClassGuid() == classGuid))
                total += entry->GetSpecialClassCount();
        }
        casterLevelRow->setText(0, casterLevelRow->text(0) + QStringLiteral(" (") + QString::number(total) + QLatin1Char(')'));
    }
}

// Searches depth first. A dynamic group row matches when its data guid is the owner; any other row
// matches when its feature guid is the owner.
QTreeWidgetItem* CharFeatureFrame::FindDynamicParent(DChosenFeature* feature, QTreeWidgetItem* row)
{
    auto* dynamic = dynamic_cast<DChosenDynamicFeature*>(feature);
    if (dynamic == nullptr || row == nullptr)
        return nullptr;
    const QUuid owner = dynamic->GetOwnerGuid();
    for (int i = 0; i < row->childCount(); ++i) {
        QTreeWidgetItem* child = row->child(i);
        ChosenFeatureItem* featureRow = FeatureRow(child);
        DChosenFeature* chosen = featureRow != nullptr ? featureRow->GetChosenFeature() : nullptr;
        if (chosen != nullptr) {
            const bool match = chosen->GetFeatureType() == DFeatureInfo::kFeatureDynamicGroup
                                   ? chosen->GetFeatureDataGuid() == owner
                                   : chosen->GetFeatureGuid() == owner;
            if (match)
                return child;
        }
        if (child->childCount() > 0)
            if (QTreeWidgetItem* found = FindDynamicParent(feature, child))
                return found;
    }
    return nullptr;
}

void CharFeatureFrame::AddRaceSubtypes()
{
    DRace* race = mCharacter != nullptr ? mCharacter->GetRace() : nullptr;
    if (race == nullptr)
        return;
    FCArray<int>& subTypes = race->GetSubTypeArray();
    for (int i = 0; i < subTypes.GetSize(); ++i) {
        DSimpleInfo info;
        if (!DDatabase::GetInfo(kTableInfoRaceSubtypes, subTypes.GetAt(i), &info))
            continue;
        // Named as what it is: a subtype of the race's creature type, not a feature of its own.
        auto* row = new UIListViewItem(mToList);
        row->setText(0, tr("Subtype: %1").arg(QString(info.GetInfoName())));
        // These rows are not ChosenFeatureItems, so selecting one clears the help feature.
        row->SetData(subTypes.GetAt(i));
    }
}

void CharFeatureFrame::FillTemplateEffects()
{
    mToList->setRootIsDecorated(true);
    ClearList();
    if (mCharacter == nullptr)
        return;
    FCPointerArray<DTemplateEffect>& effects = mCharacter->GetTemplateEffectArray();
    UIListViewItem* heading = nullptr;
    QUuid previous;
    bool first = true;
    // A heading starts each run of applied effects with the same template. Applied effects of
    // templates A, A, B, A give headings A, B and A; unapplied effects in between do not break a
    // run.
    for (int i = 0; i < effects.GetSize(); ++i) {
        DTemplateEffect* effect = effects.GetAt(i);
        if (effect == nullptr || !effect->GetIsApplied())
            continue;
        if (first || effect->GetTemplateGuid() != previous) {
            first = false;
            previous = effect->GetTemplateGuid();
            heading = new UIListViewItem(mToList);
            const DTemplateInfo* info = Template::getInfo(previous);
            // A template missing from the records is headed by its guid text.
            heading->setText(0, info != nullptr ? QString(info->GetTemplateName()) : toODBCString(previous));
            heading->setExpanded(true);
        }
        DSimpleInfo type;
        // An effect type not in the table shows as Unknown with its number.
        QString text = DDatabase::GetInfo(kTableTypesTemplateEffects, effect->GetEffectType(), &type)
                           ? QString(type.GetInfoName())
                           : QStringLiteral("Unknown (") + QString::number(effect->GetEffectType()) + QLatin1Char(')');
        // The heading is never null here: the first applied effect always makes one.
        auto* row = new UIListViewItem(heading);
        row->setText(0, text + QStringLiteral(": ") + effect->GetDescription());
    }
}

void CharFeatureFrame::UpdateClassPicks()
{
    DCharacter* character = mCharacter;
    if (character == nullptr)
        return;
    {
        DCharacterClass* entry = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid());
        const bool enabled = entry != nullptr && entry->GetBonusFeatures() > 0;
        // Shows what is left to pick. With 3 bonus features and 1 spent the count reads 2; a
        // disabled picker reads 0.
        SetCount(mRangerEnemyCount, enabled ? entry->GetBonusFeatures() - entry->GetSpentBonusFeatures() : 0);
        EnablePicker(mRangerEnemyLabel, mRangerEnemyCount, mRangerEnemyButton, enabled);
    }
    {
        const int variable = character->GetVariable(DCharacter::kVariableRogueSpecialAbilities);
        // Rogue specials come from the character's variable, not from bonus features, and also
        // need a class that carries that variable.
        const bool enabled = variable > 0 &&
                             character->GetFirstClassWithVariable(DCharacter::kVariableRogueSpecialAbilities) != nullptr;
        // The remaining count is shown whenever the variable is positive, even if the picker stays
        // disabled.
        SetCount(mRogueSpecialCount, variable > 0 ? variable - character->GetCharacterStat(kStatRogueSpecialsSpent) : 0);
        EnablePicker(mRogueSpecialLabel, mRogueSpecialCount, mRogueSpecialButton, enabled);
    }
    struct ClassPicker
    {
        // References the class guid constants; the array lives only for this call.
        const QUuid& classGuid;
        QLabel* label;
        QLabel* count;
        QPushButton* button;
    };
    const ClassPicker pickers[] = {
        {kClassBard, mBardWeaponLabel, mBardWeaponCount, mBardWeaponButton},
        {kClassLoremaster, mLoremasterSecretLabel, mLoremasterSecretCount, mLoremasterSecretButton},
        {kClassCommoner, mCommonerWeaponLabel, mCommonerWeaponCount, mCommonerWeaponButton},
    };
    for (const ClassPicker& picker : pickers) {
        DCharacterClass* entry = character->GetClassPointer(picker.classGuid);
        const bool enabled = entry != nullptr && entry->GetBonusFeatures() > 0;
        SetCount(picker.count, enabled ? entry->GetBonusFeatures() - entry->GetSpentBonusFeatures() : 0);
        EnablePicker(picker.label, picker.count, picker.button, enabled);
    }
}

void CharFeatureFrame::UpdateRacialPick()
{
    const int bonus = mCharacter != nullptr ? mCharacter->GetRaceBonusFeatures() : 0;
    const bool enabled = bonus >= 1;
    // mCharacter is not null when enabled is true, since a null character gives a bonus of 0.
    SetCount(mRacialWeaponProfCount, enabled ? bonus - mCharacter->GetSpentRaceBonusFeatures() : 0);
    EnablePicker(mRacialWeaponProfLabel, mRacialWeaponProfCount, mRacialWeaponProfButton, enabled);
}

bool CharFeatureFrame::RunPicker(const QString& caption, int pickType)
{
    PickerMulti picker(this, "Picker", true, DialogFlags::kCloseButtonOnly, 1);
    picker.setWindowTitle(caption);
    DPickTargetValues values;
    values.pickType = pickType;
    values.character = mCharacter;
    picker.SetupForPickType(values, nullptr);
    // QDialog::exec returns 1 (Accepted) when the picker was accepted.
    return picker.exec() == 1;
}

void CharFeatureFrame::AfterPick(bool racial)
{
    FillFeatureList();
    if (racial)
        UpdateRacialPick();
    else
        UpdateClassPicks();
    // Emitted after the list and counts are refreshed, so listeners see the page already updated.
    emit dataChanged();
}

void CharFeatureFrame::PickRangerEnemies()
{
    if (!RunPicker(tr("Select Favored Enemy"), picktype::kFavoredEnemies))
        return;
    DCharacterClass* entry = mCharacter != nullptr ? mCharacter->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid())
                                                   : nullptr;
    // Only in game style 1 with more than one bonus feature does a second picker run; its result
    // is ignored and AfterPick runs whenever the first was accepted.
    if (DDatabase::gameStyle == 1 && entry != nullptr && entry->GetBonusFeatures() > 1)
        RunPicker(tr("Select Favored Enemy for Additional Bonus"), picktype::kEnemyBonus);
    AfterPick(false);
}

void CharFeatureFrame::PickRogueSpecials()
{
    if (RunPicker(tr("Select Rogue-like Special Ability"), picktype::kRogueSpecials))
        AfterPick(false);
}

void CharFeatureFrame::PickBardWeaponProfs()
{
    if (RunPicker(tr("Select Bard Weapon Proficiency"), picktype::kBardWeapon))
        AfterPick(false);
}

void CharFeatureFrame::PickLoremasterSecrets()
{
    if (RunPicker(tr("Select Loremaster Secret"), picktype::kLoremasterSecrets))
        AfterPick(false);
}

void CharFeatureFrame::PickCommonerWeaponProf()
{
    if (RunPicker(tr("Select Commoner Simple Weapon Proficiency"), picktype::kCommonerWeapon))
        AfterPick(false);
}

void CharFeatureFrame::PickRacialWeaponProf()
{
    DRace* race = mCharacter != nullptr ? mCharacter->GetRace() : nullptr;
    QString family = race != nullptr ? QString(Util::GetRacialFamilyName(race->GetRaceFamilyId())) : QString();
    // A race with no family name, or no race, gives a Racial caption.
    if (family.isEmpty())
        family = tr("Racial");
    if (RunPicker(tr("Select ") + family + tr(" Weapon Proficiency"), picktype::kRacialWeapon))
        AfterPick(true);
}

void CharFeatureFrame::ItemSelected(QTreeWidgetItem* item) { HandleFeatureItem(item, false); }

void CharFeatureFrame::ItemClicked(QTreeWidgetItem* item) { HandleFeatureItem(item, true); }

void CharFeatureFrame::SetHelpFeature(const QUuid& feature)
{
    mHelpFeature = feature;
    ClearHelpText();
}

void CharFeatureFrame::HandleFeatureItem(QTreeWidgetItem* item, bool clicked)
{
    ChosenFeatureItem* row = FeatureRow(item);
    DChosenFeature* feature = row != nullptr ? row->GetChosenFeature() : nullptr;
    SetHelpFeature(feature != nullptr ? feature->GetFeatureGuid() : QUuid());
    // Selection, and a click on a row without a choice mark, only update the help text.
    if (!clicked || feature == nullptr || mCharacter == nullptr || row->icon(1).isNull())
        return;
    PickerMulti picker(this, "Picker", true, DialogFlags::kCloseButtonOnly, 1);
    picker.setWindowTitle(tr("Select ") + row->text(0));
    DPickTargetValues values;
    values.pickType = picktype::kFeatureGroup;
    values.character = mCharacter;
    values.guids.append(feature->GetFeatureDataGuid());
    // The number of choices is the character variable named by Var1 when Var1 is not negative,
    // otherwise Var2, and never less than 1. With Var1 at -1 and Var2 at 0 the picker allows one
    // choice.
    const int choices = feature->GetVar1() >= 0 ? mCharacter->GetVariable(feature->GetVar1()) : feature->GetVar2();
    values.count = qMax(1, choices);
    picker.SetupForPickType(values, mCharacter->GetClassPointer(feature->GetClassGuid()));
    // The result is not checked: the list is rebuilt whether the picker was accepted or closed.
    picker.exec();
    // The group's choices show at once; the rows the picker replaced are let go here.
    FillFeatureList();
    UpdateClassPicks();
    // Carries kChangeGrantedFeats, unlike the dataChanged emitted from AfterPick, which carries no
    // change flag.
    emit dataChanged(DCharacter::kChangeGrantedFeats);
}
