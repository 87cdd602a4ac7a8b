// Deity, domains, specialist and prohibited schools and the psionic discipline of a character.
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DRulesKept.h"
#include "core/odbc/Odbc.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DGodInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSchoolInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <QHash>
#include <QList>

#include <memory>

namespace {

// Granted marks a feat that a deity or domain gave. Chosen-before marks a feat the character had
// already paid for, so taking it back keeps the feat and returns the point. Both grant paths in
// this file set locked together with granted.
constexpr quint32 kFeatFlagLocked = DChosenFeat::kFlagLocked;
constexpr quint32 kFeatFlagGranted = 0x400;
constexpr quint32 kFeatFlagChosenBefore = 0x800;
// The sub-target for every special feat is built from this value. HandleClericSpecialFeats uses
// that one sub-target for lookup, grant and take-back, so a feat granted there is found again when
// it is taken back.
constexpr int kSubTargetWeapon = 1;
using enum handbook::WeaponSkillType;

// One special-feat row of "[info God Domain Feat]".
struct GodDomainFeat
{
    // HandleClericSpecialFeats compares domain with the war domain. Feat and weapon are the feat
    // and its target as stored, and the war-domain rule may replace both.
    QUuid domain;
    QUuid feat;
    QUuid weapon;
};

// The rows of the deity and the domain; empty after a failed query.
QList<GodDomainFeat> SpecialFeatRows(const QUuid& god, const QUuid& domain)
{
    QList<GodDomainFeat> rows;
    handbook::ForEachRow(
        QStringLiteral("SELECT * FROM %1 WHERE (GodId=?) AND (DomainId=?)").arg(handbook::TableName(kTableInfoGodDomainFeat)),
        [&](odbc::PreparedStatement& statement) {
            // The deity binds to the first parameter and the domain to the second, matching the
            // order of the WHERE clause.
            statement.setGUID(1, god);
            statement.setGUID(2, domain);
        },
        [&rows](odbc::ResultSet* row) {
            rows.append({row->getGUID(QStringLiteral("DomainId")), row->getGUID(QStringLiteral("FeatId")),
                         row->getGUID(QStringLiteral("WeaponId"))});
            return true;
        });
    return rows;
}

// The character's domains from the last to the first.
QList<QUuid> DomainsLastFirst(DCharacter* character)
{
    QList<QUuid> domains;
    // Walks from GetNumDomains()-1 down to 0. Domains A, B, C give C, B, A, and with no domains
    // the list is empty.
    for (int i = character->GetNumDomains() - 1; i >= 0; --i)
        domains.append(character->GetDomain(i));
    return domains;
}

// A null GUID gives nullptr without a database lookup, so callers treat an unset school like an
// unknown one.
const DSchoolInfo* School(const QUuid& school) { return school.isNull() ? nullptr : DDatabase::GetSchoolInfo(school); }

// Alignment flags of [types Alignment Flags].
constexpr int kLawful = 1;
constexpr int kChaotic = 2;
constexpr int kNeutral = 4;
constexpr int kGood = 8;
constexpr int kEvil = 16;

// The alignments opposed to one of the nine: the other end of each of its two axes.
int OpposedTo(int alignment)
{
    // Example: lawful good is 1|8 = 9, so lawChaos is 1 and goodEvil is 8, and the result is 2|16
    // = 18, chaotic evil. True neutral (4) counts as one mark on each axis and opposes nothing.
    // Lawful neutral (5) opposes only chaotic (2).
    const int lawChaos = alignment & (kLawful | kChaotic);
    const int goodEvil = alignment & (kGood | kEvil);
    // Exactly one mark on each axis, neutral standing for none: anything else (the "any" choices
    // of monster races) is no alignment a spell can oppose.
    const bool lawChaosOne = lawChaos == kLawful || lawChaos == kChaotic || (lawChaos == 0 && (alignment & kNeutral) != 0);
    const bool goodEvilOne = goodEvil == kGood || goodEvil == kEvil || (goodEvil == 0 && (alignment & kNeutral) != 0);
    // A bit outside the five flags, or both ends of one axis such as 1|2, gives 0.
    if ((alignment & ~(kLawful | kChaotic | kNeutral | kGood | kEvil)) != 0 || !lawChaosOne || !goodEvilOne)
        return 0;
    int opposed = 0;
    if (lawChaos == kLawful)
        opposed |= kChaotic;
    if (lawChaos == kChaotic)
        opposed |= kLawful;
    if (goodEvil == kGood)
        opposed |= kEvil;
    if (goodEvil == kEvil)
        opposed |= kGood;
    return opposed;
}

// The alignment flag of every spell whose descriptor is an alignment, by spell GUID; kept while
// the rules are unchanged, as a spell list asks for each of its rows.
std::shared_ptr<const QHash<QUuid, int>> AlignedSpells()
{
    // Without a connection an empty table is returned and the cache is not touched, so every spell
    // reads as unaligned.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return std::make_shared<const QHash<QUuid, int>>();
    const QString sql = QStringLiteral("SELECT %1.[Guid], %2.[Name] FROM %1 INNER JOIN %2 ON %1.[Descriptors] = %2.[Id]")
                            .arg(handbook::TableName(kTableInfoSpell), handbook::TableName(kTableTypesSpellDescriptors));
    // A single static cache is shared by every call. DRulesKept is handed the connection and the
    // SQL along with the loader that fills it.
    static DRulesKept<QHash<QUuid, int>> kept;
    return kept.Get(connection, sql, [connection, &sql](QHash<QUuid, int>& read) {
        // Descriptor names are matched after trimming and lower-casing, so " Lawful " maps to
        // kLawful. Neutral and every other descriptor map to 0 and are not stored.
        static const QHash<QString, int> flags = {{QStringLiteral("lawful"), kLawful},
                                                  {QStringLiteral("chaotic"), kChaotic},
                                                  {QStringLiteral("good"), kGood},
                                                  {QStringLiteral("evil"), kEvil}};
        try {
            const odbc::KeptStatement statement(connection, sql);
            odbc::ResultSet* rows = statement->executeQuery();
            while (rows->next()) {
                // Column 2 is the descriptor name and column 1 the spell GUID, per the SELECT
                // order. A spell listed twice keeps the flag of its last row, since insert
                // replaces.
                const int flag = flags.value(rows->getString(2).trimmed().toLower());
                if (flag != 0)
                    read.insert(rows->getGUID(1), flag);
            }
            return true;
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            return false;
        }
    });
}

// A domain slot holds a spell of one of his domains at that level: the domains he gives up take
// their spells out of the slots.
void DropStrayDomainSpells(DCharacter* character)
{
    // The SQL is built once per call and reused for every pair of spell and domain.
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE ([Id] = ?) AND ([DomainId] = ?) AND ([Level] = ?)")
                            .arg(handbook::TableName(kTableInfoSpellLevel));
    bool dropped = false;
    for (const FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetPreparedSpellSet())) {
        // Only spells flagged as domain spells are checked. A spell stays if any current non-null
        // domain lists it at its prepared level, e.g. a level 3 spell that domain B lists at level
        // 3 stays even though domain A does not list it.
        if (!spell->HasSpellFlag(DChosenSpell::kFlagDomain))
            continue;
        bool listed = false;
        for (int i = 0; i < character->GetNumDomains() && !listed; ++i) {
            const QUuid domain = character->GetDomain(i);
            if (domain.isNull())
                continue;
            handbook::FirstRow(
                sql,
                [&](odbc::PreparedStatement& statement) {
                    statement.setGUID(1, spell->GetSpellGuid());
                    statement.setGUID(2, domain);
                    statement.setInt(3, spell->GetSpellLevel());
                },
                [&](odbc::ResultSet*) { listed = true; });
        }
        // With no domains left, or only null ones, listed stays false and the spell is removed.
        if (!listed) {
            DHandBook::RemoveSpellPrepared(character, spell.get());
            dropped = true;
        }
    }
    // The change flag and the notification go out once, after the loop, and only if at least one
    // spell was removed.
    if (dropped) {
        character->AddChangeFlag(DCharacter::kChangePreparedSpells);
        character->HandleHasChanged();
    }
}

} // namespace

bool DHandBook::CanWorshipGod(DCharacter* character, const QUuid& god)
{
    if (character == nullptr)
        return false;
    // An unknown deity is refused before the no-devotion check, so kNoDevotionGod is accepted only
    // if it has a row in the god table.
    DGodInfo info;
    if (!DDatabase::GetInfo(kTableInfoGod, god, &info))
        return false;
    if (god == kNoDevotionGod)
        return true;
    // A race-restricted deity needs a race that lists it, so a character without a race cannot
    // worship it.
    if (info.GetIsRestrictedByRace()) {
        const DRace* race = character->GetRace();
        if (race == nullptr || !race->HasAvailableGod(god))
            return false;
    }
    // A deity alignment id of 0 or less means no requirement. Otherwise GetIsOneOffAlignment on
    // the character's alignment must accept the deity's alignment.
    if (info.GetAlignmentId() > 0) {
        const DAlignmentInfo* alignment = DDatabase::GetAlignmentInfo(character->GetAlignmentId());
        if (alignment == nullptr || !alignment->GetIsOneOffAlignment(info.GetAlignmentId()))
            return false;
    }
    // The restricted alignment is compared by equality, so it bars exactly one alignment id.
    if (character->GetAlignmentId() == info.GetRestrictedAlignment())
        return false;
    // Every domain already taken must be one the deity offers, and IsValidGodDomain lets null
    // domains pass.
    for (int i = 0; i < character->GetNumDomains(); ++i)
        if (!IsValidGodDomain(god, character->GetDomain(i)))
            return false;
    return true;
}

int DHandBook::GetOpposedAlignments(DCharacter* character)
{
    if (character == nullptr)
        return 0;
    // The character's opposed alignments are joined with those of a picked deity. Example: a
    // lawful neutral character (5) with a chaotic good deity (10) gives 2 | (1|16) = 19.
    int opposed = OpposedTo(character->GetAlignmentId());
    DGodInfo god;
    if (character->HasPickedGod() && character->GetGod() != kNoDevotionGod &&
        DDatabase::GetInfo(kTableInfoGod, character->GetGod(), &god))
        opposed |= OpposedTo(god.GetAlignmentId());
    return opposed;
}

int DHandBook::GetBarredSpellAlignments(DCharacter* character, const QUuid& classGuid)
{
    // Only a class that has kFeatureAlignedSpells bars spells by alignment. For any other class
    // this gives 0, and IsSpellBarredByAlignment returns false.
    if (character == nullptr || classGuid.isNull() ||
        !character->HasFeatureWithId(kFeatureAlignedSpells, kFeaturesAll, classGuid))
        return 0;
    return GetOpposedAlignments(character);
}

// Dereferencing the shared table and returning it by value gives the caller its own QHash, so
// changing it leaves the cache alone.
QHash<QUuid, int> DHandBook::GetAlignedSpells() { return *AlignedSpells(); }

// A spell without an alignment descriptor, or an unknown GUID, gives 0.
int DHandBook::GetSpellAlignment(const QUuid& spell) { return AlignedSpells()->value(spell); }

bool DHandBook::IsSpellBarredByAlignment(DCharacter* character, const QUuid& classGuid, const QUuid& spell)
{
    const int barred = GetBarredSpellAlignments(character, classGuid);
    // Example: barred 18 (chaotic|evil) and an evil spell (16) give 16 & 18 = 16, which is
    // non-zero, so the spell is barred.
    return barred != 0 && (GetSpellAlignment(spell) & barred) != 0;
}

FCString DHandBook::BuildAlignedSpellsString(int alignments)
{
    QStringList names;
    // Names follow the fixed order Chaotic, Evil, Good, Lawful whatever the bit order, and
    // kNeutral is never named. For example, 18 gives "Chaotic and Evil Spells" and 0 gives an
    // empty string.
    for (const auto& [flag, name] :
         {std::pair{kChaotic, "Chaotic"}, std::pair{kEvil, "Evil"}, std::pair{kGood, "Good"}, std::pair{kLawful, "Lawful"}})
        if ((alignments & flag) != 0)
            names << QLatin1String(name);
    if (names.isEmpty())
        return FCString();
    // The last name is joined with " and " after one other name, or with ", and " after two or
    // more. Example: 1|2|16 gives "Chaotic, Evil, and Lawful Spells".
    QString text = names.takeLast();
    if (!names.isEmpty())
        text = names.join(QStringLiteral(", ")) + (names.size() > 1 ? QStringLiteral(", and ") : QStringLiteral(" and ")) + text;
    return FCString(text + QStringLiteral(" Spells"));
}

bool DHandBook::CanWorshipDomain(DCharacter* character, const QUuid& domain)
{
    if (character == nullptr)
        return false;
    DDomainInfo info;
    if (!DDatabase::GetInfo(kTableInfoDomain, domain, &info))
        return false;
    // The required flag is a bit mask tested against the alignment id itself, so any shared bit
    // passes. For example, flag 8 passes for lawful good (9).
    if (info.GetRequiredAlignmentFlag() > 0 && (info.GetRequiredAlignmentFlag() & character->GetAlignmentId()) == 0)
        return false;
    // The domain must also suit the current deity. No deity, or the no-devotion deity, places no
    // limit.
    if (!IsValidGodDomain(character->GetGod(), domain))
        return false;
    const QUuid opposing = info.GetOpposingDomain();
    // A domain is refused when the character already holds its opposing domain.
    return opposing.isNull() || !character->WorshipsDomain(opposing);
}

bool DHandBook::IsValidGodDomain(const QUuid& god, const QUuid& domain)
{
    // A null deity, kNoDevotionGod or a null domain places no restriction. Otherwise the result is
    // what FirstRow returns for the god-domain lookup, whose row handler does nothing.
    if (god.isNull() || god == kNoDevotionGod || domain.isNull())
        return true;
    return handbook::FirstRow(
        QStringLiteral("SELECT * FROM %1 WHERE (GodId=?) AND (DomainId=?)").arg(handbook::TableName(kTableInfoGodDomain)),
        [&](odbc::PreparedStatement& statement) {
            statement.setGUID(1, god);
            statement.setGUID(2, domain);
        },
        [](odbc::ResultSet*) {});
}

void DHandBook::SetCharacterGod(DCharacter* character, const QUuid& god)
{
    if (character == nullptr)
        return;
    // The old deity's feats are taken back before SetGod and the new deity's are granted after.
    // Setting the same deity again skips the take-back and runs the grant, which passes over feats
    // already granted.
    const QUuid previous = character->GetGod();
    bool changed = false;
    // A new deity takes back what the one before granted, as clearing the deity does.
    if (!previous.isNull() && previous != god)
        changed = HandleClericSpecialFeats(character, previous, false);
    character->SetGod(god);
    if (!god.isNull())
        changed = HandleClericSpecialFeats(character, god, true) || changed;
    // This runs on every call, and it notifies on its own only when it drops a spell.
    DropStrayDomainSpells(character);
    if (changed) {
        character->AddChangeFlag(DCharacter::kChangeGrantedFeats);
        character->HandleHasChanged();
    }
}

void DHandBook::AddCharacterDomain(DCharacter* character, const QUuid& domain)
{
    // Only a domain not yet held is added. SetCharacterDomain does the granting and the
    // notifications.
    if (character == nullptr || character->WorshipsDomain(domain))
        return;
    SetCharacterDomain(character, domain);
}

void DHandBook::RemoveCharacterDomain(DCharacter* character, const QUuid& domain)
{
    if (character == nullptr)
        return;
    // Feats and skills of all current domains are taken back while the domain is still held. The
    // domain is then removed, and SetCharacterDomain with a null GUID grants again only for the
    // domains that remain.
    const QUuid god = character->GetGod();
    if (HandleClericSpecialFeats(character, god, false)) {
        character->AddChangeFlag(DCharacter::kChangeGrantedFeats);
        character->HandleHasChanged();
    }
    HandleClericSpecialSkills(character, god, false);
    character->RemoveDomain(domain);
    SetCharacterDomain(character, QUuid());
}

void DHandBook::SetCharacterDomain(DCharacter* character, const QUuid& domain)
{
    // hadDomain is read before AddDomain, so gaining a first domain, or losing the last through
    // RemoveCharacterDomain, recomputes spells per day.
    const bool hadDomain = character->HasPickedDomain();
    // A null domain adds nothing. RemoveCharacterDomain relies on this to rerun the grants only.
    if (!domain.isNull())
        character->AddDomain(domain, 0);
    const QUuid god = character->GetGod();
    // Grant passes over feats already granted or locked, so rerunning it for all domains adds only
    // what the new domain brings.
    if (HandleClericSpecialFeats(character, god, true)) {
        character->AddChangeFlag(DCharacter::kChangeGrantedFeats);
        character->HandleHasChanged();
    }
    HandleClericSpecialSkills(character, god, true);
    DropStrayDomainSpells(character);
    // The domain change is flagged on every call, even when the domain is null.
    character->AddChangeFlag(DCharacter::kChangeDomains);
    character->HandleHasChanged();
    if (hadDomain != character->HasPickedDomain()) {
        character->AddChangeFlag(DCharacter::kChangeSpellCasting);
        ComputeAndSetSpellsPerDay(character);
        character->HandleHasChanged();
    }
}

bool DHandBook::HandleClericSpecialFeats(DCharacter* character, const QUuid& god, bool grant)
{
    if (character == nullptr)
        return false;
    bool changed = false;
    const QUuid subTarget = DCharRaceBase::MakeTargetGuid(kSubTargetWeapon);
    for (const QUuid& domain : DomainsLastFirst(character)) {
        for (const GodDomainFeat& row : SpecialFeatRows(god, domain)) {
            QUuid feat = row.feat;
            QUuid target = row.weapon;
            const QUuid deityWeapon = character->GetDeityWeapon();
            // War-domain weapon feats take the deity weapon as target. Weapon Focus only changes
            // its target. A proficiency follows the weapon's skill type: a simple weapon skips the
            // row, and martial or exotic switch to the matching proficiency. For example, a
            // Martial Weapon Proficiency row with an exotic deity weapon grants Exotic Weapon
            // Proficiency. An unknown weapon keeps the row's feat.
            if (row.domain == kDomainWar && !deityWeapon.isNull() &&
                (feat == kFeatWeaponFocus || feat == kFeatMartialWeaponProf || feat == kFeatExoticWeaponProf)) {
                // The war domain grants its feats with the weapon the cleric chose for the deity.
                target = deityWeapon;
                if (feat != kFeatWeaponFocus) {
                    if (const DWeaponInfo* weapon = DDatabase::GetWeaponInfo(deityWeapon)) {
                        const int skill = weapon->GetSkillType();
                        if (skill == kSkillSimple)
                            continue;
                        if (skill == kSkillMartial)
                            feat = kFeatMartialWeaponProf;
                        else if (skill == kSkillExotic)
                            feat = kFeatExoticWeaponProf;
                    }
                }
            }
            DChosenFeat* chosen = character->GetFeat(feat, QUuid(), target, subTarget);
            if (grant) {
                // A feat already granted, or locked for another reason, is left alone, which makes
                // repeated grants harmless.
                if (chosen != nullptr && chosen->HasFeatFlag(kFeatFlagGranted | kFeatFlagLocked))
                    continue;
                if (chosen != nullptr) {
                    // The feat the character paid for is granted now: its point comes back.
                    chosen->AddFeatFlag(kFeatFlagChosenBefore | kFeatFlagGranted | kFeatFlagLocked);
                    character->SetCharacterStat(kStatFeatsTaken,
                                                DSaturate(qint64(character->GetCharacterStat(kStatFeatsTaken)) - 1));
                } else {
                    // New feats are credited to kClassCleric. HandleFeatBonuses is called with
                    // false here and with true where a granted feat is removed.
                    const FCRef<DChosenFeat> granted(new DChosenFeat(feat, target, subTarget, kClassCleric));
                    granted->AddFeatFlag(kFeatFlagGranted | kFeatFlagLocked);
                    character->AddFeat(granted.get());
                    HandleFeatBonuses(character, granted.get(), false);
                }
                changed = true;
            } else {
                // Only granted feats are taken back, so a feat the character chose without a grant
                // stays.
                if (chosen == nullptr || !chosen->HasFeatFlag(kFeatFlagGranted))
                    continue;
                // A feat paid for before only loses the three flags and gets its point back. A
                // feat the grant created has its bonuses undone and is removed.
                if (chosen->HasFeatFlag(kFeatFlagChosenBefore)) {
                    chosen->RemoveFeatFlag(kFeatFlagChosenBefore | kFeatFlagGranted | kFeatFlagLocked);
                    character->SetCharacterStat(kStatFeatsTaken,
                                                DSaturate(qint64(character->GetCharacterStat(kStatFeatsTaken)) + 1));
                } else {
                    // hold keeps a reference on chosen until the block ends, so chosen is still
                    // valid while RemoveFeat drops it from the character.
                    const FCRef<DChosenFeat> hold = FCRetain(chosen);
                    HandleFeatBonuses(character, chosen, true);
                    character->RemoveFeat(chosen);
                }
                changed = true;
            }
        }
    }
    return changed;
}

bool DHandBook::TakeBackDeityFeats(DCharacter* character, QStringList* names)
{
    if (character == nullptr)
        return false;
    bool changed = false;
    // Unlike HandleClericSpecialFeats, this takes back every feat flagged granted, whatever deity
    // or domain gave it. When names is given, each description is collected before the feat
    // changes.
    for (const FCRef<DChosenFeat>& chosen : handbook::HeldElements(character->GetFeatSet())) {
        if (!chosen->HasFeatFlag(kFeatFlagGranted))
            continue;
        if (names != nullptr)
            names->append(chosen->GetFeatDescription(character));
        // As HandleClericSpecialFeats takes them back: a feat paid for before keeps its place.
        if (chosen->HasFeatFlag(kFeatFlagChosenBefore)) {
            chosen->RemoveFeatFlag(kFeatFlagChosenBefore | kFeatFlagGranted | kFeatFlagLocked);
            character->SetCharacterStat(kStatFeatsTaken, DSaturate(qint64(character->GetCharacterStat(kStatFeatsTaken)) + 1));
        } else {
            HandleFeatBonuses(character, chosen.get(), true);
            character->RemoveFeat(chosen.get());
        }
        changed = true;
    }
    return changed;
}

bool DHandBook::HandleClericSpecialSkills(DCharacter* character, const QUuid&, bool grant)
{
    if (character == nullptr)
        return false;
    bool result = false;
    // Each domain's skill ids are read in full before any is converted. Each one then goes to
    // ConvertSkillsForUsabilitySwitch for the cleric class, in the grant direction given.
    for (const QUuid& domain : DomainsLastFirst(character)) {
        QList<QUuid> skills;
        handbook::ForEachRow(
            QStringLiteral("SELECT * FROM %1 WHERE (DomainId=?)").arg(handbook::TableName(kTableInfoDomainSkill)),
            [&domain](odbc::PreparedStatement& statement) { statement.setGUID(1, domain); },
            [&skills](odbc::ResultSet* row) {
                skills.append(row->getGUID(QStringLiteral("SkillId")));
                return true;
            });
        for (const QUuid& skill : skills)
            result = ConvertSkillsForUsabilitySwitch(character, kClassCleric, skill, grant);
    }
    return result;
}

bool DHandBook::CanChooseSchool(DCharacter* character, const QUuid& school)
{
    // A prohibited school cannot be the specialist school, and null or unknown schools are
    // refused.
    if (character == nullptr || character->IsSchoolProhibited(school))
        return false;
    const DSchoolInfo* info = School(school);
    if (info == nullptr)
        return false;
    // The category is checked against the number of schools to prohibit. When gameStyle is 1 they
    // must be equal; otherwise the category must be at least that number. For example, with 2
    // required, a category 1 school fails either way.
    const int required = character->GetNumProhibitedSchools();
    const int category = info->GetCategory();
    if (DDatabase::gameStyle == 1 ? category != required : category < required)
        return false;
    // Once a school is prohibited, a first-prohibited category of 1 or 2 narrows the choice. With
    // one required, the category may not exceed it; with two required, it must be exactly one
    // above. For example, a first prohibited school of category 1 with 2 required lets only
    // category 2 pass.
    if (character->GetProhibitedSchoolCount() > 0) {
        const DSchoolInfo* first = School(character->GetProhibitedSchool(0));
        const int prohibited = first != nullptr ? first->GetCategory() : 0;
        if (prohibited == 1 || prohibited == 2) {
            if (required == 1 && category > prohibited)
                return false;
            if (required == 2 && category != prohibited + 1)
                return false;
        }
    }
    return true;
}

bool DHandBook::CanChooseProhibitedSchool(DCharacter* character, const QUuid& school)
{
    if (character == nullptr)
        return false;
    const QUuid specialist = character->GetSchool();
    // A school cannot be both specialist and prohibited, cannot be prohibited twice, and is
    // refused while the character holds Spell Focus in it.
    if (school == specialist || character->IsSchoolProhibited(school))
        return false;
    if (character->GetFeat(kFeatSpellFocus, QUuid(), school, QUuid()) != nullptr)
        return false;
    const DSchoolInfo* info = School(school);
    const int category = info != nullptr ? info->GetCategory() : 0;
    // When gameStyle is 1, only a category of 2 or more matters. Unknown schools count as category
    // 0.
    if (DDatabase::gameStyle == 1)
        return category >= 2;
    const DSchoolInfo* chosen = School(specialist);
    const int required = character->GetNumProhibitedSchools();
    // With one to prohibit, the category must be at least the specialist's. With two, it must be
    // exactly one below the specialist's, or below 3 with no specialist. For example, a specialist
    // of category 3 with 2 required allows only category 2. Any other required count accepts.
    if (required == 1)
        return chosen == nullptr || category >= chosen->GetCategory();
    if (required == 2)
        return chosen != nullptr ? category + 1 == chosen->GetCategory() : category < 3;
    return true;
}

void DHandBook::SetCharacterSchool(DCharacter* character, const QUuid& school)
{
    if (character == nullptr)
        return;
    // Spells per day are recomputed only when the school goes from unpicked to picked or back.
    // Switching between two schools only sets the new one.
    const bool hadSchool = character->HasPickedSchool();
    character->SetSchool(school);
    if (hadSchool != character->HasPickedSchool()) {
        character->AddChangeFlag(DCharacter::kChangeSpellCasting);
        ComputeAndSetSpellsPerDay(character);
        character->HandleHasChanged();
    }
}

void DHandBook::SetCharacterDiscipline(DCharacter* character, const QUuid& discipline)
{
    if (character == nullptr)
        return;
    // Unlike the school, a discipline change always recomputes both spells per day and spells that
    // can be known, and always notifies.
    character->SetDiscipline(discipline);
    character->AddChangeFlag(DCharacter::kChangeSpellCasting);
    ComputeAndSetSpellsPerDay(character);
    ComputeAndSetSpellsCanKnow(character);
    character->HandleHasChanged();
}
