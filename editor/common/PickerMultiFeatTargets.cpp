// PickerMulti: the targets of one feat (pick type 10).

#include "editor/common/PickerMulti.h"

#include "System/FCGuid.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/database/DDatabaseTables.h"
#include "core/records/DRulesTypes.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/PickerMultiQuery.h"
#include "editor/common/Util.h"
#include "core/records/Class.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include <QTreeWidget>

using pickermulti::RunQuery;

namespace {

// Maps a table index to its database table name, for the SQL built below.
QString Table(int index) { return DDatabase::GetTableName(index); }

// The weapons of the cached list that act as no other weapon, in list order.
template <class Take> void ForEachStandardWeapon(Take&& take)
{
    // Resets the cached weapon list before walking it; NextObjectInList hands back one object per
    // call until it returns false.
    DDatabase::InitializeListOfType(DDatabase::kListWeapons);
    FCObject* object = nullptr;
    while (DDatabase::NextObjectInList(DDatabase::kListWeapons, &object)) {
        auto* weapon = dynamic_cast<DWeaponInfo*>(object);
        // Objects that are not DWeaponInfo are skipped, and so are weapons with a non-null acts-as
        // id.
        if (weapon != nullptr && weapon->GetActsAsWeaponId().isNull())
            take(weapon);
    }
}

// Puts an int into the first 32 bits of an otherwise null QUuid. The spell-level rows use it as
// their sub GUID: level 3 gives data1 = 3, and -1 gives data1 = 0xFFFFFFFF.
QUuid SubLong(int value)
{
    QUuid sub;
    sub.data1 = uint(value);
    return sub;
}

} // namespace

DCharacter* PickerMulti::FeatCharacter() const
{
    // charRace is cast down only when the values say the owner is a character. For any other owner
    // this returns null, and every picker below that needs class, spell or proficiency data then
    // adds nothing.
    return mFeatTargetValues.isCharacter ? static_cast<DCharacter*>(mFeatTargetValues.charRace) : nullptr;
}

void PickerMulti::SetupForPickFeatTarget(DPickFeatTargetValues& values)
{
    DFeatInfo* feat = values.feat;
    setWindowTitle(tr("Select Targets for ") + (feat != nullptr ? QString(feat->GetFeatName()) : QString()));
    // Stored before the fill, because every helper below reads the feat, the owner and
    // enforcePrereqs from mFeatTargetValues.
    mFeatTargetValues = values;
    mPickType = values.pickType;
    // Both lists are emptied and the from list is reset to one sorted flat column. This undoes
    // what an earlier run's spell-level fill changed (tree rows, no sorting), since a closed
    // dialog may be run again.
    mFromList->clear();
    mToList->clear();
    mFromList->setColumnCount(1);
    mFromList->setRootIsDecorated(false);
    mFromList->setSortingEnabled(true);
    // A null feat counts as no target type; it falls to the default case and leaves the from list
    // empty.
    switch (feat != nullptr ? feat->GetFeatTargetType() : DFeatInfo::kTargetNone) {
    case DFeatInfo::kTargetWeapon: AddFeatTargetOffense(); break;
    case DFeatInfo::kTargetSkill: AddFeatTargetSkills(); break;
    case DFeatInfo::kTargetSchool: AddFeatTargetSchools(); break;
    case DFeatInfo::kTargetDiscipline: AddFeatTargetDisciplines(); break;
    case DFeatInfo::kTargetSpell: AddFeatTargetKnownSpells(); break;
    // Feat targets are limited to item-creation feats that the owner already has.
    case DFeatInfo::kTargetFeat: AddFeatTargetFeatType(kFeatTypeItemCreation, true); break;
    case DFeatInfo::kTargetSpellLevel: AddFeatTargetMaxSpellLevel(QUuid()); break;
    // An offset of -1 lists levels up to one below the highest known level.
    case DFeatInfo::kTargetKnownSpellLevel: AddFeatTargetMaxSpellLevelKnown(-1); break;
    case DFeatInfo::kTargetEnergy: AddFeatTargetsFromTable(kTableInfoEnergyTypes); break;
    case DFeatInfo::kTargetItemKind:
        // Item kinds mix magic item sub types that have a positive Limit, stored by their id, with
        // the ring and armor item types, stored by their negated id (multiplier -1). For example,
        // an id of 5 becomes data1 = uint(-5).
        AddFeatTargetsFromTable(kTableTypesMagicItemSub, FCString("([Limit]>0)"), 1);
        AddFeatTargetsFromTable(kTableTypesItem, FCString(QStringLiteral("([Id]=%1)").arg(kItemRing)), -1);
        AddFeatTargetsFromTable(kTableTypesItem, FCString(QStringLiteral("([Id]=%1)").arg(kItemArmor)), -1);
        break;
    case DFeatInfo::kTargetCasterClass: AddFeatTargetCasterClass(); break;
    default: break;
    }
    // The shared updates run after the fill so that they see the new rows.
    UpdateFromList();
    UpdatePoints();
    UpdateActionButtons();
}

FeatItem* PickerMulti::CreateFeatItem(QTreeWidget* list, DFeatInfo* feat, const QUuid& target, const QUuid& targetSub,
                                      const FCString& text)
{
    // Each row carries the feat, the target and the sub GUID that together name one feat choice;
    // the text is for display only.
    auto* row = new FeatItem(list);
    row->SetFeatInfo(feat);
    row->SetTargetGuid(target);
    row->SetSubGuid(targetSub);
    row->setText(0, text);
    return row;
}

FeatItem* PickerMulti::CreateFeatItem(QTreeWidgetItem* parent, DFeatInfo* feat, const QUuid& target, const QUuid& targetSub,
                                      const FCString& text)
{
    // Same as the list overload, but the row is made as a child of a header row.
    auto* row = new FeatItem(parent);
    row->SetFeatInfo(feat);
    row->SetTargetGuid(target);
    row->SetSubGuid(targetSub);
    row->setText(0, text);
    return row;
}

// ---- Weapons and attacks ----

void PickerMulti::AddWeaponRow(DWeaponInfo* weapon)
{
    // Weapon rows carry WeaponSubTarget as their sub GUID, which sets them apart from attack rows,
    // whose sub GUID is null.
    CreateFeatItem(mFromList, mFeatTargetValues.feat, weapon->GetItemGuid(), WeaponSubTarget(), weapon->GetItemName());
}

void PickerMulti::AddFeatTargetOffense()
{
    // Weapon Focus, Improved Critical and any feat not listed offer proficient weapons plus
    // attacks. Weapon Finesse offers only weapons that can be finessed. The two proficiency feats
    // offer weapons not yet usable. The follow-up feats offer only targets of a held Weapon Focus,
    // with up to two more feats required on that same target.
    const QUuid feat = mFeatTargetValues.feat->GetFeatGuid();
    if (feat == kFeatWeaponFocus)
        AddProfWeaponsAndAttacks(false);
    else if (feat == kFeatMartialWeaponProf)
        AddWeapons(1);
    else if (feat == kFeatExoticWeaponProf)
        AddWeapons(2);
    else if (feat == kFeatImprovedCritical)
        AddProfWeaponsAndAttacks(false);
    else if (feat == kFeatWeaponFinesse)
        AddProfWeaponsAndAttacks(true);
    else if (feat == kFeatWeaponSpecialization || feat == kFeatEpicWeaponFocus || feat == kFeatMonkeyGrip ||
             feat == kFeatGreaterWeaponFocus)
        AddWeaponFeatItems(kFeatWeaponFocus, QUuid(), QUuid());
    else if (feat == kFeatGreaterWeaponSpecialization)
        AddWeaponFeatItems(kFeatWeaponFocus, kFeatGreaterWeaponFocus, kFeatWeaponSpecialization);
    else if (feat == kFeatOverwhelmingCritical)
        AddWeaponFeatItems(kFeatWeaponFocus, kFeatImprovedCritical, QUuid());
    else if (feat == kFeatDevastatingCritical)
        AddWeaponFeatItems(kFeatWeaponFocus, kFeatImprovedCritical, kFeatOverwhelmingCritical);
    else if (feat == kFeatEpicWeaponSpecialization)
        AddWeaponFeatItems(kFeatWeaponFocus, kFeatWeaponSpecialization, kFeatEpicWeaponFocus);
    else
        AddProfWeaponsAndAttacks(false);
}

void PickerMulti::AddStandardWeaponFeatTargets()
{
    ForEachStandardWeapon([this](DWeaponInfo* weapon) { AddWeaponRow(weapon); });
}

void PickerMulti::AddAttackFeatTargets()
{
    // Attacks come from the owner whatever kind it is; with no owner, nothing is added.
    DCharRaceBase* owner = mFeatTargetValues.charRace;
    if (owner == nullptr)
        return;
    owner->GetAttackMap();
    FCObject* object = nullptr;
    while (owner->GetNextAttack(&object)) {
        // Attack rows get a null sub GUID.
        if (auto* attack = dynamic_cast<DAttackInfo*>(object))
            CreateFeatItem(mFromList, mFeatTargetValues.feat, attack->GetItemGuid(), QUuid(), attack->GetAttackDescription());
    }
}

void PickerMulti::BuildProfWeaponArray()
{
    DCharacter* character = FeatCharacter();
    // With prerequisites off or no character, the array is left as it is.
    if (!mFeatTargetValues.enforcePrereqs || character == nullptr)
        return;
    // Emptied on each build so that a second run does not list a weapon twice.
    mProfWeaponArray.RemoveAll();
    ForEachStandardWeapon([this, character](DWeaponInfo* weapon) {
        // A weapon counts if either call, with the third argument true or false, reports
        // proficiency.
        if (DHandBook::IsCharacterProfWithWeapon(character, weapon, true, true) ||
            DHandBook::IsCharacterProfWithWeapon(character, weapon, false, true))
            mProfWeaponArray.Add(weapon);
    });
}

void PickerMulti::AddProfWeaponsAndAttacks(bool finesseOnly)
{
    DCharacter* character = FeatCharacter();
    // For an owner that is not a character, the array is not rebuilt here.
    if (character != nullptr)
        BuildProfWeaponArray();
    // With prerequisites enforced, only weapons in the proficiency array are offered; without
    // them, every standard weapon is.
    if (mFeatTargetValues.enforcePrereqs) {
        for (int i = 0; i < mProfWeaponArray.GetSize(); ++i) {
            DWeaponInfo* weapon = mProfWeaponArray.GetAt(i);
            // In finesse mode, the unarmed strike always passes; any other weapon needs a
            // character that can finesse it.
            if (finesseOnly && weapon->GetItemGuid() != kWeaponUnarmed &&
                (character == nullptr || !DHandBook::CanFinesseWeapon(character, weapon)))
                continue;
            AddWeaponRow(weapon);
        }
    } else {
        AddStandardWeaponFeatTargets();
    }
    // Attacks are offered in both branches.
    AddAttackFeatTargets();
}

void PickerMulti::AddWeapons(int skillType)
{
    DCharacter* character = FeatCharacter();
    // Without a character, nothing is listed.
    if (character == nullptr)
        return;
    ForEachStandardWeapon([this, character, skillType](DWeaponInfo* weapon) {
        // Only weapons of the requested skill type that the character cannot use yet are offered.
        // The proficiency test's third argument is true only for skill type 1.
        if (weapon->GetSkillType() != skillType)
            return;
        if (DHandBook::IsCharacterProfWithWeapon(character, weapon, skillType == 1, false))
            return;
        AddWeaponRow(weapon);
    });
    // Skill type 1 also offers the bastard sword and the dwarven waraxe by GUID, plus the urgrosh
    // when gameStyle is 1 and the race family id is 2, each only if not yet usable.
    if (skillType != 1)
        return;
    const auto offer = [this, character](const QUuid& guid) {
        DWeaponInfo* weapon = DDatabase::GetWeaponInfo(guid);
        if (weapon != nullptr && !DHandBook::IsCharacterProfWithWeapon(character, weapon, true, false))
            AddWeaponRow(weapon);
    };
    offer(kWeaponBastardSword);
    offer(kWeaponDwarvenWaraxe);
    if (DDatabase::gameStyle == 1 && character->GetRace() != nullptr && character->GetRace()->GetRaceFamilyId() == 2)
        offer(kWeaponDwarvenUrgrosh);
}

void PickerMulti::AddWeaponFeatItems(const QUuid& baseFeat, const QUuid& required1, const QUuid& required2)
{
    DCharacter* character = FeatCharacter();
    if (character == nullptr)
        return;
    // Without prerequisites, every standard weapon and attack is offered, as for Weapon Focus.
    if (!mFeatTargetValues.enforcePrereqs) {
        AddStandardWeaponFeatTargets();
        AddAttackFeatTargets();
        return;
    }
    // Otherwise, each held baseFeat choice becomes a row with the same target and sub GUID, but
    // only if every non-null required feat is also held on that target. Example: Greater Weapon
    // Specialization lists a Weapon Focus target only when Greater Weapon Focus and Weapon
    // Specialization are held on it too.
    FCPointerSet<DChosenFeat>& feats = character->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* chosen = nullptr;
    while (feats.NextObject(chosen, cursor)) {
        if (chosen == nullptr || chosen->GetFeatGuid() != baseFeat)
            continue;
        const QUuid target = chosen->GetTargetGuid();
        if (!required1.isNull() && !character->HasFeat(required1, QUuid(), target))
            continue;
        if (!required2.isNull() && !character->HasFeat(required2, QUuid(), target))
            continue;
        FCString text;
        // A nonzero sub long marks a weapon target, named from the weapon table; otherwise the
        // target is looked for among the character's attacks. If neither lookup finds it, the row
        // has empty text.
        if (chosen->GetTargetSubLong() != 0) {
            if (DWeaponInfo* weapon = DDatabase::GetWeaponInfo(target))
                text = weapon->GetItemName();
        } else {
            character->GetAttackMap();
            FCObject* object = nullptr;
            while (character->GetNextAttack(&object)) {
                auto* attack = dynamic_cast<DAttackInfo*>(object);
                if (attack != nullptr && attack->GetItemGuid() == target) {
                    text = attack->GetAttackDescription();
                    break;
                }
            }
        }
        CreateFeatItem(mFromList, mFeatTargetValues.feat, target, chosen->GetTargetSubGuid(), text);
    }
}

// ---- Skills, schools, disciplines ----

void PickerMulti::AddFeatTargetSkills()
{
    mFromList->setRootIsDecorated(true);
    DCharRaceBase* owner = mFeatTargetValues.charRace;
    DFeatInfo* feat = mFeatTargetValues.feat;
    // Epic Skill Focus with an owner lists only the owner's skills with 20 or more total ranks,
    // using the skill as target and the sub skill as sub GUID. Every other case takes the list
    // from Util::AddSkillItems.
    if (owner != nullptr && feat->GetFeatGuid() == kFeatEpicSkillFocus) {
        FCPointerSet<DChosenSkill>& skills = owner->GetSkillSet();
        FCPointerSet<DChosenSkill>::Cursor cursor;
        skills.InitializeIterator(cursor);
        DChosenSkill* skill = nullptr;
        while (skills.NextObject(skill, cursor)) {
            if (skill != nullptr && skill->GetTotalRanks() >= 20.0f)
                CreateFeatItem(mFromList, feat, skill->GetSkillId(), skill->GetSubSkillId(), skill->GetSkillDescription());
        }
        return;
    }
    Util::AddSkillItems(mFromList, feat, 0);
}

void PickerMulti::AddSchoolLikeTargets(int table, const char* columns, const QUuid& required)
{
    DCharRaceBase* owner = mFeatTargetValues.charRace;
    // columns goes straight into the SELECT, so each caller passes its own column list.
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columns), Table(table));
    RunQuery(sql, [this, owner, &required](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        while (rows->next()) {
            const QUuid school = rows->getGUID(guid);
            // Rows whose Guid is null are skipped.
            if (school.isNull())
                continue;
            // With a required feat and an owner, a school passes only if the owner holds that feat
            // with the school as target. For example, Greater Spell Focus offers only schools that
            // already carry Spell Focus. Without an owner, no school is filtered out.
            if (!required.isNull() && owner != nullptr && !owner->HasFeat(required, school, QUuid(), QUuid()))
                continue;
            CreateFeatItem(mFromList, mFeatTargetValues.feat, school, QUuid(), rows->getString(name));
        }
    });
}

void PickerMulti::AddFeatTargetSchools()
{
    const QUuid feat = mFeatTargetValues.feat->GetFeatGuid();
    QUuid required;
    // Spell Focus and any other feat have no requirement, so they see every school.
    if (feat == kFeatGreaterSpellFocus)
        required = kFeatSpellFocus;
    else if (feat == kFeatEpicSpellFocus)
        required = kFeatGreaterSpellFocus;
    AddSchoolLikeTargets(139, "Guid, Name", required);
}

void PickerMulti::AddFeatTargetDisciplines()
{
    // Greater Psionic Focus requires Psionic Focus on the same discipline; any other feat sees
    // every discipline.
    const QUuid required = mFeatTargetValues.feat->GetFeatGuid() == kFeatGreaterPsionicFocus ? kFeatPsionicFocus : QUuid();
    AddSchoolLikeTargets(219, "Guid,Name", required);
}

// ---- Spells, feats, spell levels, classes ----

void PickerMulti::AddFeatTargetKnownSpells()
{
    DCharacter* character = FeatCharacter();
    if (character == nullptr)
        return;
    const QUuid feat = mFeatTargetValues.feat->GetFeatGuid();
    // Trigger Power takes only caster type 3 spells of levels 0 to 3. Every other feat excludes
    // caster type 3 and allows levels 0 to 9, or 0 to 8 for the two Familiar Spell feats. Spells
    // with a negative level are always dropped.
    int highest = 9;
    int required = -1;
    int excluded = -1;
    if (feat == kFeatTriggerPower) {
        required = 3;
        highest = 3;
    } else {
        excluded = 3;
        if (feat == kFeatFamiliarSpell_INT || feat == kFeatFamiliarSpell_CHA)
            highest = 8;
    }
    FCPointerSet<DChosenSpell>& spells = character->GetKnownSpellSet();
    FCPointerSet<DChosenSpell>::Cursor cursor;
    spells.InitializeIterator(cursor);
    DChosenSpell* spell = nullptr;
    while (spells.NextObject(spell, cursor)) {
        if (spell == nullptr || spell->GetSpellLevel() < 0 || spell->GetSpellLevel() > highest)
            continue;
        // One of required and excluded is always set above, so every spell needs class info for
        // its caster class; a spell whose class has none is dropped.
        if (required >= 0 || excluded >= 0) {
            DClassInfo* info = Class::getInfo(spell->GetCasterClassGuid());
            if (info == nullptr)
                continue;
            const int casterType = info->GetSpellCasterType();
            if ((required >= 0 && casterType != required) || (excluded >= 0 && casterType == excluded))
                continue;
        }
        CreateFeatItem(mFromList, mFeatTargetValues.feat, spell->GetSpellGuid(), QUuid(), spell->GetSpellDescription());
    }
}

void PickerMulti::AddFeatTargetFeatType(DFeatType type, bool fromCharacter)
{
    DCharRaceBase* owner = mFeatTargetValues.charRace;
    // With fromCharacter and an owner, the list holds the owner's feats of the given type, named
    // from their feat info and with a null sub GUID.
    if (fromCharacter && owner != nullptr) {
        FCPointerSet<DChosenFeat>& feats = owner->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor cursor;
        feats.InitializeIterator(cursor);
        DChosenFeat* chosen = nullptr;
        while (feats.NextObject(chosen, cursor)) {
            DFeatInfo* info = chosen != nullptr ? Feat::getInfo(chosen->GetFeatGuid()) : nullptr;
            if (info != nullptr && info->GetFeatType() == type)
                CreateFeatItem(mFromList, mFeatTargetValues.feat, chosen->GetFeatGuid(), QUuid(), info->GetFeatName());
        }
        return;
    }
    // Otherwise it holds every feat of that type from the database, in name order and under the
    // source filter.
    const QString sql = QStringLiteral("SELECT [Guid],[Name] FROM %1 WHERE ([Type]=%2)%3 ORDER BY [Name]")
                            .arg(Table(210))
                            .arg(int(type))
                            .arg(DDatabase::MakeSourceFilter(210, false, FCString()));
    RunQuery(sql, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        while (rows->next())
            CreateFeatItem(mFromList, mFeatTargetValues.feat, rows->getGUID(guid), QUuid(), rows->getString(name));
    });
}

void PickerMulti::AddFeatTargetMaxSpellLevel(const QUuid&)
{
    DCharacter* character = FeatCharacter();
    if (character == nullptr)
        return;
    mFromList->setRootIsDecorated(true);
    // Sorting is off so that class headers keep the character's class order and their levels count
    // down.
    mFromList->setSortingEnabled(false);
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* characterClass = character->GetClassAtPosition(i);
        if (characterClass == nullptr)
            continue;
        // A class counts only if it has a castable spell level and a positive spells per day at
        // that level.
        const int castable = DHandBook::GetMaxSpellLevelForClass(characterClass->GetClassGuid());
        if (castable < 0 || characterClass->GetSpellsPerDay(castable) <= 0)
            continue;
        // Levels run from one above the higher of the castable level and the highest spell info
        // level, down to 0. For example, castable 3 and info level 4 give rows for 5 down to 0.
        const int top = qMax(castable, characterClass->GetMaxSpellInfoLevel()) + 1;
        // The header row has SubLong(-1) as its sub GUID and is marked as a header. Each child has
        // the class as its target and its level in the first 32 bits of the sub GUID.
        FeatItem* header = CreateFeatItem(mFromList, mFeatTargetValues.feat, characterClass->GetClassGuid(), SubLong(-1),
                                          characterClass->GetClassDescription(false));
        header->SetHeader(true);
        for (int level = top; level >= 0; --level)
            CreateFeatItem(header, mFeatTargetValues.feat, characterClass->GetClassGuid(), SubLong(level),
                           DHandBook::BuildLevelString(level));
        header->setExpanded(true);
    }
}

void PickerMulti::AddFeatTargetMaxSpellLevelKnown(int offset)
{
    DCharacter* character = FeatCharacter();
    if (character == nullptr)
        return;
    mFromList->setRootIsDecorated(true);
    mFromList->setSortingEnabled(false);
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* characterClass = character->GetClassAtPosition(i);
        if (characterClass == nullptr)
            continue;
        int known = characterClass->GetMaxSpellInfoLevel();
        // Walks down from the highest spell info level past every level whose spells per day is
        // negative; a class with no level left is skipped.
        while (known >= 0 && characterClass->GetSpellsPerDay(known) < 0)
            --known;
        if (known < 0)
            continue;
        // top is known plus offset, floored at -1, so a negative result makes no level rows.
        // Example: known 4 with offset -1 gives rows for 3 down to 0; known 0 gives top -1 and
        // only the header.
        const int top = qMax(known + offset, -1);
        FeatItem* header = CreateFeatItem(mFromList, mFeatTargetValues.feat, characterClass->GetClassGuid(), SubLong(-1),
                                          characterClass->GetClassDescription(false));
        header->SetHeader(true);
        for (int level = top; level >= 0; --level)
            CreateFeatItem(header, mFeatTargetValues.feat, characterClass->GetClassGuid(), SubLong(level),
                           DHandBook::BuildLevelString(level));
        header->setExpanded(true);
    }
}

void PickerMulti::AddFeatTargetsFromTable(int table)
{
    const QString sql =
        QStringLiteral("SELECT * FROM %1%2").arg(Table(table), DDatabase::MakeSourceFilter(table, true, FCString()));
    // Every table row that passes the source filter becomes a target unless its Guid is null.
    RunQuery(sql, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        while (rows->next()) {
            const QUuid target = rows->getGUID(guid);
            if (!target.isNull())
                CreateFeatItem(mFromList, mFeatTargetValues.feat, target, QUuid(), rows->getString(name));
        }
    });
}

void PickerMulti::AddFeatTargetsFromTable(int table, const FCString& condition, int multiplier)
{
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2%3")
                            .arg(Table(table), condition, DDatabase::MakeSourceFilter(table, false, FCString()));
    RunQuery(sql, [this, multiplier](odbc::ResultSet* rows) {
        const int id = rows->findColumn(QStringLiteral("Id"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        while (rows->next()) {
            QUuid target;
            // The integer id, times multiplier, becomes the first 32 bits of the target GUID. For
            // example, id 7 with multiplier -1 gives data1 = uint(-7).
            target.data1 = uint(rows->getInt(id) * multiplier);
            CreateFeatItem(mFromList, mFeatTargetValues.feat, target, QUuid(), rows->getString(name));
        }
    });
}

void PickerMulti::AddFeatTargetCasterClass()
{
    DCharacter* character = FeatCharacter();
    if (character == nullptr)
        return;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* characterClass = character->GetClassAtPosition(i);
        if (characterClass == nullptr)
            continue;
        DClassInfo* info = Class::getInfo(characterClass->GetClassGuid());
        // Only classes whose class info marks them as spellcasters are offered.
        if (info != nullptr && info->GetIsSpellCaster())
            CreateFeatItem(mFromList, mFeatTargetValues.feat, characterClass->GetClassGuid(), QUuid(),
                           characterClass->GetClassDescription(false));
    }
}

// ---- Choosing ----

void PickerMulti::AddFeatTargetToList(FeatItem* item)
{
    if (item == nullptr)
        return;
    QString text = item->text(0);
    // A child row with a non-null sub GUID is shown in the to list as its header's text followed
    // by its own text in brackets, so level rows name their class.
    if (!item->GetSubGuid().isNull() && item->parent() != nullptr)
        text = item->parent()->text(0) + QLatin1String(" (") + item->text(0) + QLatin1Char(')');
    // The to list copy keeps the same feat, target and sub GUID that HasFeatItem compares.
    CreateFeatItem(mToList, item->GetFeatInfo(), item->GetTargetGuid(), item->GetSubGuid(), text);
}

bool PickerMulti::HasFeatItem(const QUuid& feat, const QUuid& target, const QUuid& targetSub) const
{
    // Only top-level to list rows are compared; rows without feat info are skipped.
    for (int i = 0; i < mToList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<FeatItem*>(mToList->topLevelItem(i));
        if (row == nullptr || row->GetFeatInfo() == nullptr)
            continue;
        if (row->GetFeatInfo()->GetFeatGuid() == feat && row->GetTargetGuid() == target && row->GetSubGuid() == targetSub)
            return true;
    }
    return false;
}

void PickerMulti::UpdateFromListWithFeatTargets()
{
    DCharRaceBase* owner = mFeatTargetValues.charRace;
    DCharacter* character = FeatCharacter();
    // Only top-level from list rows are checked.
    for (int i = 0; i < mFromList->topLevelItemCount(); ++i) {
        auto* row = dynamic_cast<FeatItem*>(mFromList->topLevelItem(i));
        if (row == nullptr || row->GetFeatInfo() == nullptr)
            continue;
        const QUuid feat = row->GetFeatInfo()->GetFeatGuid();
        const QUuid target = row->GetTargetGuid();
        bool unusable = false;
        // A row is unusable (state 1) if the owner holds the feat with that target and sub GUID,
        // if the to list already has it, or, for Exotic Weapon Proficiency on the bastard sword or
        // dwarven waraxe, if the character's ability stat 0 is below 13. Otherwise it is set back
        // to 0, so a choice removed from the to list becomes usable again.
        if (owner != nullptr && owner->HasFeat(feat, target, row->GetSubGuid(), QUuid()))
            unusable = true;
        else if (HasFeatItem(feat, target, row->GetSubGuid()))
            unusable = true;
        else if (feat == kFeatExoticWeaponProf && (target == kWeaponBastardSword || target == kWeaponDwarvenWaraxe) &&
                 character != nullptr && character->GetAbilityStat(0) < 13)
            unusable = true;
        row->SetItemState(unusable ? 1 : 0);
    }
}
