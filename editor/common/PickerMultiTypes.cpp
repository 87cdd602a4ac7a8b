// PickerMulti: the pick types' lists (favoured enemies, special abilities, proficiencies,
// secrets, class skills, dynamic features, metamagic, item targets).

#include "editor/common/PickerMulti.h"

#include "System/FCGuid.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DRace.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMultiQuery.h"
#include "editor/common/PickerMultiRows.h"
#include "editor/common/Util.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/DWondrousInfo.h"
#include "core/rules/DHandBook.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <algorithm>

using pickermulti::RunQuery;

namespace {

// Gives the name of the database table at the given index. Each list below builds its SQL on this.
QString PickerMultiTypesTable(int index) { return DDatabase::GetTableName(index); }

// A weapon proficiency row: feature type 4 with the weapon as its data GUID.
void AddWeaponFeatureRow(QTreeWidget* list, const QUuid& weaponGuid, const QUuid& feature, int group)
{
    // A null GUID skips the lookup. A GUID with no weapon record adds no row, so a list can have
    // fewer rows than its query returned.
    DWeaponInfo* weapon = weaponGuid.isNull() ? nullptr : DDatabase::GetWeaponInfo(weaponGuid);
    if (weapon == nullptr)
        return;
    // The row's label is the weapon's name. Later checks use the weapon GUID, stored as the
    // feature's data GUID, to test whether the character already has this proficiency.
    auto* row = new FeatureItem(list);
    row->setText(0, weapon->GetItemName());
    row->SetFeatureGuid(feature);
    row->SetFeatureGroup(group);
    row->SetFeatureType(DFeatureInfo::kFeatureWeapon);
    row->SetFeatureDataGuid(weaponGuid);
}

// These three pick types list weapon rows made by AddWeaponFeatureRow. UpdateFromListWithFeatures
// checks them in its default case.
bool IsWeaponPickType(int pickType)
{
    return pickType == picktype::kBardWeapon || pickType == picktype::kCommonerWeapon || pickType == picktype::kRacialWeapon;
}

} // namespace

// Lists each creature kind from the table at index 174 as a favoured-enemy row. The row keeps the
// kind's integer Id as its feature data, not a GUID.
void PickerMulti::FillFromListWithRangerEnemies()
{
    // The source filter from MakeSourceFilter is appended straight after the table name. It
    // therefore carries its own WHERE clause or is empty.
    const QString sql = QStringLiteral("SELECT Id, Name FROM %1%2")
                            .arg(PickerMultiTypesTable(174), DDatabase::MakeSourceFilter(174, true, FCString()));
    // All rows are read before any are added, because the subtype test below needs the whole list
    // of names.
    QList<QPair<int, QString>> kinds;
    RunQuery(sql, [&kinds](odbc::ResultSet* rows) {
        const int id = rows->findColumn(QStringLiteral("Id"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        while (rows->next())
            kinds.append({rows->getInt(id), rows->getString(name)});
    });
    // A type chosen by its subtypes ("Humanoid (Orc)") is no choice of its own: a humanoid or
    // outsider enemy is always of a subtype.
    const auto hasSubtypes = [&kinds](const QString& type) {
        // For example, "Humanoid" is skipped when "Humanoid (Orc)" is present. "Humanoid (Orc)"
        // itself stays unless some name starts with "Humanoid (Orc) (".
        const QString start = type + QStringLiteral(" (");
        return std::any_of(kinds.cbegin(), kinds.cend(), [&start](const auto& kind) { return kind.second.startsWith(start); });
    };
    for (const auto& [id, name] : std::as_const(kinds)) {
        if (hasSubtypes(name))
            continue;
        auto* row = new FeatureItem(mFromList);
        row->setText(0, name);
        row->SetFeatureGuid(kFeatureFavoredEnemy);
        row->SetFeatureGroup(14);
        row->SetFeatureType(DFeatureInfo::kFeatureFavoredEnemy);
        row->SetFeatureData(id);
    }
}

// Lists every feature of group 13 from the table at index 169, with the group and type as stored
// in each row.
void PickerMulti::FillFromListWithRogueSpecials()
{
    // Group is a reserved word: bracketed.
    const QString sql =
        QStringLiteral("SELECT Guid, Name, [Group], Type FROM %1 WHERE ([Group]=%2)").arg(PickerMultiTypesTable(169)).arg(13);
    RunQuery(sql, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int group = rows->findColumn(QStringLiteral("Group"));
        const int type = rows->findColumn(QStringLiteral("Type"));
        while (rows->next()) {
            auto* row = new FeatureItem(mFromList);
            row->setText(0, rows->getString(name));
            row->SetFeatureGuid(rows->getGUID(guid));
            row->SetFeatureGroup(rows->getInt(group));
            row->SetFeatureType(rows->getInt(type));
        }
    });
}

// Each Id in the table at index 175 is a weapon GUID. It becomes a bard weapon-proficiency row in
// group 15.
void PickerMulti::FillFromListWithBardWeaponProfs()
{
    RunQuery(QStringLiteral("SELECT Id FROM %1").arg(PickerMultiTypesTable(175)), [this](odbc::ResultSet* rows) {
        const int id = rows->findColumn(QStringLiteral("Id"));
        while (rows->next())
            AddWeaponFeatureRow(mFromList, rows->getGUID(id), kFeatureBardWeaponProf, 15);
    });
}

// Lists weapons whose SkillId is 0, whose ActsAs is the null GUID and whose own Guid is not null.
// Both the second and third placeholders take the same null-GUID text.
void PickerMulti::FillFromListWithSimpleItems()
{
    const QString none = toODBCString(QUuid());
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (SkillId = 0) AND (ActsAs = %2) AND (Guid <> %3)")
                            .arg(PickerMultiTypesTable(111), none, none);
    RunQuery(sql, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        while (rows->next())
            AddWeaponFeatureRow(mFromList, rows->getGUID(guid), kFeatureCommonerWeaponProf, 26);
    });
}

// Without a character or race the list stays empty. Weapons are looked up first by the race's own
// GUID, then by its family.
void PickerMulti::FillFromListWithRacialWeapons()
{
    DRace* race = mCharacter != nullptr ? mCharacter->GetRace() : nullptr;
    if (race == nullptr)
        return;
    // The flag is shared by both queries through the same reader. The family query runs only when
    // the race query yielded no rows, including when it failed.
    bool anyRow = false;
    const auto read = [this, &anyRow](odbc::ResultSet* rows) {
        const int weapon = rows->findColumn(QStringLiteral("WeaponGuid"));
        while (rows->next()) {
            anyRow = true;
            AddWeaponFeatureRow(mFromList, rows->getGUID(weapon), kFeatureRacialWeaponProf, 27);
        }
    };
    RunQuery(QStringLiteral("SELECT * FROM %1 WHERE (RaceGuid=%2)")
                 .arg(PickerMultiTypesTable(200), toODBCString(race->GetRaceClassGuid())),
             read);
    if (!anyRow)
        RunQuery(QStringLiteral("SELECT * FROM %1 WHERE (RaceFamilyID=%2)")
                     .arg(PickerMultiTypesTable(200))
                     .arg(race->GetRaceFamilyId()),
                 read);
}

// Adds a second column for the secret's level. Each secret row from the table at index 172 is
// joined to its feature in the table at index 169 through FeatureId.
void PickerMulti::FillFromListWithLoremasterSecrets()
{
    mFromList->setColumnCount(2);
    mFromList->setHeaderLabels({tr("Name"), tr("Lvl+Int Mod")});
    mFromList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    mFromList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    const QString secrets = PickerMultiTypesTable(172);
    const QString features = PickerMultiTypesTable(169);
    const QString sql =
        QStringLiteral("SELECT [Level], Data, Guid, Name, [Group], Type FROM %1 INNER JOIN %2 ON %3.FeatureId = %4.Id")
            .arg(secrets, features, secrets, features);
    RunQuery(sql, [this](odbc::ResultSet* rows) {
        const int level = rows->findColumn(QStringLiteral("Level"));
        const int data = rows->findColumn(QStringLiteral("Data"));
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int group = rows->findColumn(QStringLiteral("Group"));
        const int type = rows->findColumn(QStringLiteral("Type"));
        while (rows->next()) {
            auto* row = new FeatureItem(mFromList);
            // The level is both shown in column 1 and kept as the row's data.
            // UpdateFromListWithFeatures compares it with the character's level plus modifier.
            const int secretLevel = rows->getInt(level);
            row->setText(0, rows->getString(name));
            row->setText(1, QString::number(secretLevel));
            row->setTextAlignment(1, Qt::AlignCenter);
            row->SetData(secretLevel);
            row->SetFeatureGuid(rows->getGUID(guid));
            row->SetFeatureGroup(rows->getInt(group));
            row->SetFeatureType(rows->getInt(type));
            row->SetFeatureData(rows->getInt(data));
        }
    });
    // The rows are sorted by the level column only after all have been added.
    mFromList->sortByColumn(1, Qt::AscendingOrder);
}

// Marks each top-level feature row with state 1 when the character cannot take it, and 0
// otherwise. Without a character every row stays at state 0.
void PickerMulti::UpdateFromListWithFeatures()
{
    // Only for the Loremaster pick type, this sums the Loremaster class level and the modifier of
    // ability stat 3. For example, level 3 with a +2 modifier gives 5, so a secret of level 6 is
    // marked unusable.
    int loremaster = 0;
    if (mPickType == picktype::kLoremasterSecrets && mCharacter != nullptr) {
        if (DCharacterClass* lore = mCharacter->GetClassPointer(kClassLoremaster))
            loremaster = int(lore->GetLevel());
        loremaster += DHandBook::GetAbilityModifier(mCharacter->GetAbilityStat(3));
    }
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<FeatureItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        bool unusable = false;
        if (mCharacter != nullptr) {
            switch (mPickType) {
            case picktype::kFavoredEnemies:
                unusable = mCharacter->HasFeature(row->GetFeatureType(), row->GetFeatureData(), 1);
                break;
            case picktype::kRogueSpecials:
                // Feat-point and ability-bonus rows stay usable even when already held. Any other
                // rogue special is unusable once the character has it.
                unusable = row->GetFeatureType() != DFeatureInfo::kFeatureFeatPoint &&
                           row->GetFeatureType() != DFeatureInfo::kFeatureAbilityBonus &&
                           mCharacter->HasFeatureWithId(row->GetFeatureGuid(), 1, QUuid());
                break;
            case picktype::kLoremasterSecrets:
                unusable = mCharacter->HasFeatureWithId(row->GetFeatureGuid(), 1, QUuid()) || loremaster < row->GetData();
                break;
            case picktype::kFeatureGroup: unusable = mCharacter->HasFeatureWithId(row->GetFeatureGuid(), 1, QUuid()); break;
            // Pick types other than the four above and the weapon ones leave every row usable.
            default:
                // A weapon row is taken by that weapon's proficiency alone.
                if (IsWeaponPickType(mPickType))
                    unusable = mCharacter->HasFeatureWithType(row->GetFeatureType(), row->GetFeatureDataGuid(), 1);
                break;
            }
        }
        row->SetItemState(unusable ? 1 : 0);
    }
}

// ---- Class skills ----

void PickerMulti::FillFromListWithSkills()
{
    // Turns on tree decoration so that multi-type skills can show their sub-skills as children.
    mFromList->setRootIsDecorated(true);
    DDatabase::InitializeListOfType(DDatabase::kListSkills);
    FCObject* object = nullptr;
    // Walks every skill object in the database list. Non-skill objects and skills with a null GUID
    // add no row.
    while (DDatabase::NextObjectInList(DDatabase::kListSkills, &object)) {
        auto* skill = dynamic_cast<DSkillInfo*>(object);
        if (skill == nullptr || skill->GetSkillGuid().isNull())
            continue;
        auto* row = new SkillItem(mFromList);
        row->SetSkillGuid(skill->GetSkillGuid());
        row->setText(0, skill->GetSkillName());
        // A plain skill is a single row. A multi-type skill becomes a header whose children come
        // from a query on the table at index 11.
        if (!skill->GetIsMultiType())
            continue;
        row->SetIsMultiSkillHeader(true);
        const QString sql = QStringLiteral("SELECT [Guid],[SubGuid],[Name] FROM %1 WHERE (Guid=%2)%3")
                                .arg(PickerMultiTypesTable(11), toODBCString(skill->GetSkillGuid()),
                                     DDatabase::MakeSourceFilter(11, false, FCString()));
        // The lambda captures the header row, so each sub-skill is added as its child. Each child
        // keeps the parent skill's Guid column and its own SubGuid.
        RunQuery(sql, [row](odbc::ResultSet* rows) {
            const int guid = rows->findColumn(QStringLiteral("Guid"));
            const int sub = rows->findColumn(QStringLiteral("SubGuid"));
            const int name = rows->findColumn(QStringLiteral("Name"));
            while (rows->next()) {
                auto* child = new SkillItem(row);
                child->SetSkillGuid(rows->getGUID(guid));
                child->SetSubSkillGuid(rows->getGUID(sub));
                child->setText(0, rows->getString(name));
            }
        });
    }
}

// Shows, in the target list, the skills the character has as class skills of the current class.
// Without a character or class nothing is added.
void PickerMulti::FillToListWithClassSkills()
{
    if (mCharacter == nullptr || mCharacterClass == nullptr)
        return;
    const QUuid classGuid = mCharacterClass->GetClassGuid();
    QList<DClassSkillType> skills;
    // Its result is unused. It is called before the GetNextSkill loop, and the loop's entries are
    // all collected before any row is added.
    mCharacter->GetClassSkillSet();
    DClassSkillType entry;
    while (mCharacter->GetNextSkill(entry))
        skills.append(entry);
    for (const DClassSkillType& skill : skills) {
        if (skill.mClassGuid == classGuid)
            AddClassSkillToList(skill.mSkillGuid, skill.mSubSkillGuid);
    }
}

// A skill GUID unknown to the database adds no row.
void PickerMulti::AddClassSkillToList(const QUuid& skillGuid, const QUuid& subSkill)
{
    DSkillInfo* skill = DDatabase::GetSkillInfo(skillGuid);
    if (skill == nullptr)
        return;
    auto* row = new SkillItem(mToList);
    row->SetSkillGuid(skillGuid);
    QString text = skill->GetSkillName();
    // Only a multi-type skill keeps a sub-skill and shows it in brackets. When the sub-skill
    // cannot be read from the table at index 11, its GUID text is shown instead.
    if (skill->GetIsMultiType()) {
        row->SetSubSkillGuid(subSkill);
        DSubSkillInfo sub;
        if (DDatabase::GetInfo(11, skillGuid, subSkill, &sub))
            text += QLatin1String(" (") + sub.GetSubSkillName() + QLatin1Char(')');
        else
            text += QLatin1String(" (") + toODBCString(subSkill) + QLatin1Char(')');
    }
    row->setText(0, text);
}

// Only top-level rows, which are whole skills, are checked. They are checked against the class
// with a null sub-skill. The sub-skill children keep their previous state.
void PickerMulti::UpdateFromListWithClassSkills()
{
    const QUuid classGuid = mCharacterClass != nullptr ? mCharacterClass->GetClassGuid() : QUuid();
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<SkillItem*>(mFromList->topLevelItem(i));
        if (row == nullptr)
            continue;
        const bool unusable = mCharacter != nullptr && mCharacter->HasClassSkill(classGuid, row->GetSkillGuid(), QUuid());
        row->SetItemState(unusable ? 1 : 0);
    }
}

// ---- Favoured enemies' extra bonus ----

void PickerMulti::FillToListWithFavoredEnemies()
{
    // The target list is cleared before the character check, so with no character it stays empty.
    mToList->clear();
    if (mCharacter == nullptr)
        return;
    FCPointerArray<DChosenFeature>& features = mCharacter->GetFeatureArray(1);
    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature == nullptr || feature->GetFeatureGuid() != kFeatureFavoredEnemy)
            continue;
        // Each favoured enemy the character has is shown with its bonus in brackets, such as
        // "(4)".
        const int bonus = feature->GetFeatureData2();
        if (ChosenFeatureItem* row = Util::AddClassFeatureToList(feature, mCharacter, mToList, false))
            row->setText(0, row->text(0) + QLatin1String(" (") + QString::number(bonus) + QLatin1Char(')'));
        // Every bonus above 2 uses up points at one per 2 of bonus, with integer division. A bonus
        // of 2 costs 0, 4 costs 1 and 6 costs 2.
        mPointsLeft -= (bonus - 2) / 2;
    }
}

// ---- Dynamic feature groups ----

void PickerMulti::FillFromListWithDynamicGroups()
{
    // Lists the members of the dynamic group mGroupGuid from the table at index 267, using the
    // same source filtering as the other lists.
    const QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE ([GroupId]=%2)%3")
            .arg(PickerMultiTypesTable(267), toODBCString(mGroupGuid), DDatabase::MakeSourceFilter(267, false, FCString()));
    RunQuery(sql, [this](odbc::ResultSet* rows) {
        const int featureId = rows->findColumn(QStringLiteral("FeatureId"));
        const int data = rows->findColumn(QStringLiteral("Data"));
        const int dataGuid = rows->findColumn(QStringLiteral("DataGuid"));
        const int var1 = rows->findColumn(QStringLiteral("Var1"));
        const int var2 = rows->findColumn(QStringLiteral("Var2"));
        while (rows->next()) {
            const QUuid featureGuid = rows->getGUID(featureId);
            DFeatureInfo info;
            // A member whose feature has no record in the table at index 169 is skipped. The type
            // and group come from that record, not from the member row.
            if (!DDatabase::GetInfo(169, featureGuid, &info))
                continue;
            DChosenFeature feature;
            feature.SetFeatureGuid(featureGuid);
            feature.SetFeatureType(info.GetFeatureType());
            feature.SetFeatureGroup(info.GetFeatureGroup());
            feature.SetVar1(rows->getInt(var1));
            feature.SetVar2(rows->getInt(var2));
            const QUuid dataId = rows->getGUID(dataGuid);
            const int dataValue = rows->getInt(data);
            // A member with no data GUID carries integer data. Otherwise the GUID is the data, and
            // a Data value other than -1 fills Var2 only when Var2 is negative.
            if (dataId.isNull()) {
                feature.SetFeatureData(dataValue);
            } else {
                feature.SetFeatureDataGuid(dataId);
                if (feature.GetVar2() < 0 && dataValue != -1)
                    feature.SetVar2(dataValue);
            }
            QString text;
            const int type = feature.GetFeatureType();
            // A member that is itself a dynamic group is labelled with that group's name. When no
            // name is found, the label is "Dynamic Group: " followed by its GUID text.
            if (type == DFeatureInfo::kFeatureDynamicGroup) {
                DSimpleGuidInfo group;
                if (DDatabase::GetInfo(kTableInfoDynamicFeatureGroups, dataId, &group))
                    text = group.GetInfoName();
                else
                    text = QStringLiteral("Dynamic Group: ") + toODBCString(dataId);
            } else {
                text = feature.GetFeatureDescription(mCharacter);
            }
            // Bonus kinds add their data with a sign, such as " (+2)".
            if (DFeatureInfo::IsBonusKind(type))
                text += QLatin1String(" (") + FCString::numberWithSign(feature.GetFeatureData()) + QLatin1Char(')');
            auto* row = new FeatureItem(mFromList);
            // Copies only the DChosenFeatureBase part of the built feature into the row. The row
            // then carries the feature's fields for later steps.
            static_cast<DChosenFeatureBase&>(*row) = static_cast<const DChosenFeatureBase&>(feature);
            row->setText(0, text);
        }
    });
}

// Shows the character's dynamic features that belong to this group. It reads the offered GUIDs
// from the source list, so the source list must be filled before this runs.
void PickerMulti::FillToListWithDynamicGroups()
{
    if (mCharacter == nullptr)
        return;
    const QUuid classGuid = mCharacterClass != nullptr ? mCharacterClass->GetClassGuid() : QUuid();
    QList<QUuid> offered;
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        if (auto* row = dynamic_cast<FeatureItem*>(mFromList->topLevelItem(i)))
            offered.append(row->GetFeatureGuid());
    }
    FCPointerArray<DChosenFeature>& features = mCharacter->GetFeatureArray(1);
    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature == nullptr || !feature->IsDynamic())
            continue;
        if (static_cast<DChosenDynamicFeature*>(feature)->GetOwnerGuid() != mGroupGuid)
            continue;
        // A null class GUID means features of any class are shown.
        if (!classGuid.isNull() && feature->GetClassGuid() != classGuid)
            continue;
        // A chosen feature of this group is hidden when it is not among the features the source
        // list offers.
        if (!offered.contains(feature->GetFeatureGuid()))
            continue;
        auto* row = new ChosenFeatureItem(mToList);
        row->SetChosenFeature(feature);
        QString text = feature->GetFeatureDescription(mCharacter);
        const int type = feature->GetFeatureType();
        if (DFeatureInfo::IsBonusKind(type))
            text += QLatin1String(" (") + FCString::numberWithSign(feature->GetFeatureData()) + QLatin1Char(')');
        row->setText(0, text);
    }
}

// ---- Metamagic ----

void PickerMulti::FillFromListWithMetamagic()
{
    // Joins the table at index 210 with the table at index 268 on Id and Guid. This gives each
    // feat's name and level modifier.
    const QString feats = PickerMultiTypesTable(210);
    const QString levels = PickerMultiTypesTable(268);
    const QString sql =
        QStringLiteral("SELECT %1.[Guid],%1.[Name],%2.[Modifier] FROM %1,%2 WHERE (%2.[Id]=%1.[Guid])").arg(feats, levels);
    RunQuery(sql, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int modifier = rows->findColumn(QStringLiteral("Modifier"));
        while (rows->next()) {
            const QUuid feat = rows->getGUID(guid);
            // Only metamagic feats that the character has are listed. With no character the list
            // stays empty, even though every row is still read.
            if (feat.isNull() || mCharacter == nullptr || !mCharacter->HasFeat(feat, QUuid(), QUuid()))
                continue;
            const int adjustment = rows->getInt(modifier);
            auto* row = new FeatureItem(mFromList);
            row->setText(0, rows->getString(name));
            row->SetFeatureGuid(feat);
            row->SetFeatureData(adjustment);
            // A feat with a modifier of 0 or more is a single row whose data is that modifier.
            if (adjustment >= 0)
                continue;
            // A feat of variable adjustment: one child per level it may add.
            mFromList->setRootIsDecorated(true);
            // Children are added from 9 down to 1, so the tree shows +9 first. Each child has the
            // parent's feat GUID, the level as data and Var1 set to 1.
            for (int n = 9; n >= 1; --n) {
                auto* child = new FeatureItem(row);
                child->setText(0, tr("Spell Level ") + FCString::numberWithSign(n));
                child->SetFeatureGuid(feat);
                child->SetFeatureData(n);
                child->SetVar1(1);
            }
        }
    });
}

// Updates the row states of `first` and of each later sibling under the same parent. A row with
// children is not marked itself; instead, the call recurses from its first child.
void PickerMulti::UpdateFromListWithMetamagic(QTreeWidgetItem* first)
{
    if (first == nullptr)
        return;
    QTreeWidgetItem* parent = first->parent();
    const int start = parent != nullptr ? parent->indexOfChild(first) : mFromList->indexOfTopLevelItem(first);
    const int count = parent != nullptr ? parent->childCount() : mFromList->topLevelItemCount();
    for (int i = start; i < count; ++i) {
        QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : mFromList->topLevelItem(i);
        if (item->childCount() > 0) {
            UpdateFromListWithMetamagic(item->child(0));
            continue;
        }
        auto* row = dynamic_cast<FeatureItem*>(item);
        if (row == nullptr)
            continue;
        // A row is unusable when its feat is already in the target list, or when its level cost
        // exceeds mPointsLeft. For example, with 3 points left a "+4" child is unusable. All
        // children share the feat's GUID, so a feat in the target list marks every one of them
        // unusable.
        const bool unusable = Util::GetItemWithGuid(mToList, row->GetFeatureGuid()) != nullptr ||
                              row->GetFeatureData() > mPointsLeft;
        row->SetItemState(unusable ? 1 : 0);
    }
}

// ---- Item targets ----

void PickerMulti::BuildCurrentWondrousTargetList(DWondrousInfo* item)
{
    // The array is emptied first, so a null item, or one without targets, leaves it empty.
    mTargetDataArray.RemoveAll();
    if (item == nullptr || item->GetTargetDataArray() == nullptr)
        return;
    const FCPointerArray<DTargetData>& targets = *item->GetTargetDataArray();
    for (int i = 0; i < targets.GetSize(); ++i) {
        // Null entries in the item's target array are left out.
        if (DTargetData* target = targets.GetAt(i))
            mTargetDataArray.Add(target);
    }
}

// Builds the target list from mTargetDataArray. BuildCurrentWondrousTargetList must have filled
// that array before this call.
void PickerMulti::FillToListWithTargets()
{
    mToList->clear();
    for (int i = 0; i < mTargetDataArray.GetSize(); ++i)
        AddTarget(mTargetDataArray.GetAt(i));
}
