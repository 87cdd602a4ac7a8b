// A day of prepared spells: the spells a class may prepare in a slot of a level, and a day
// filled with them, as the character generator gives its characters.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using handbook::kHighestSpellLevel;

constexpr quint32 kExtraSlotFlags = DChosenSpell::kFlagDomain | DChosenSpell::kFlagSpecialist;

// A spell a slot may take: its name orders the choice, a domain spell's domain comes first by
// the domain's place among the character's.
struct Candidate
{
    QUuid spell;
    QString name;
    QUuid school;
    int domain = 0;
};

// The spells of a class's list (or of a domain) of one level with their names and schools, by
// name; rows of sets not loaded left out. A stat block asks the same lists row after row: kept
// while a lookup scope lives.
QList<Candidate> ListedSpells(bool domain, const QUuid& owner, int level)
{
    static LookupKept<QString, QList<Candidate>> kept;
    const QString spells = handbook::TableName(kTableInfoSpell);
    const QString levels = handbook::TableName(kTableInfoSpellLevel);
    const QString sql = QStringLiteral("SELECT %1.[Guid], %1.[Name], %1.[SchoolId] FROM %1 INNER JOIN %2 ON %1.[Guid] = "
                                       "%2.[Id] WHERE (%2.[%3] = ?) AND (%2.[Level] = ?)%4 ORDER BY %1.[Name]")
                            .arg(spells, levels, domain ? QStringLiteral("DomainId") : QStringLiteral("ClassId"),
                                 QString(DDatabase::MakeSourceFilter(kTableInfoSpell, false, FCString(spells))));
    const QString key = sql + QLatin1Char('\n') + owner.toString() + QLatin1Char('\n') + QString::number(level);
    return kept
        .get(key,
             [&]() -> std::optional<QList<Candidate>> {
                 QList<Candidate> read;
                 const bool ok = handbook::ForEachRow(
                     sql,
                     [&](odbc::PreparedStatement& statement) {
                         statement.setGUID(1, owner);
                         statement.setInt(2, level);
                     },
                     [&read](odbc::ResultSet* row) {
                         read.append({row->getGUID(1), row->getString(2), row->getGUID(3), 0});
                         return true;
                     });
                 if (!ok)
                     return std::nullopt;
                 return read;
             })
        .value_or(QList<Candidate>());
}

DCharacterClass* PreparingCaster(DCharacter* character, const QUuid& classGuid)
{
    DCharacterClass* caster = character != nullptr ? character->GetClassPointer(classGuid) : nullptr;
    if (caster == nullptr || !caster->HasCasterFlag(DSpellCaster::kCasterCasts) ||
        !caster->HasCasterFlag(DSpellCaster::kCasterPrepares))
        return nullptr;
    return caster;
}

// An ex-druid or ex-paladin casts none of the class's spells.
bool HasFallen(const DCharacterClass* caster)
{
    return caster->GetIsExClass() && (caster->GetClassGuid() == kClassDruid || caster->GetClassGuid() == kClassPaladin);
}

// The spells the class may prepare in a slot of the level, whether or not he has one: the class
// list (a wizard's spellbook and every cantrip) or, for an extra slot, his domains' spells (the
// spells of his school); none barred by alignment or of a school he has given up.
QList<Candidate> Preparable(DCharacter* character, const DCharacterClass* caster, int level, bool extraSlot)
{
    const QUuid classGuid = caster->GetClassGuid();
    const bool wizard = classGuid == kClassWizard;
    QList<Candidate> found;
    if (wizard) {
        if (extraSlot && !character->HasPickedSchool())
            return found;
        // Every cantrip is in his spellbook; the other spells are those he has learned.
        if (level == 0)
            found = ListedSpells(false, classGuid, 0);
        QSet<QUuid> listed;
        for (const Candidate& spell : std::as_const(found))
            listed.insert(spell.spell);
        for (const FCRef<DChosenSpell>& known : handbook::HeldElements(character->GetKnownSpellSet())) {
            if (known->GetCasterClassGuid() != classGuid || known->GetSpellLevel() != level ||
                known->HasSpellFlag(DChosenSpell::kFlagMarked) || listed.contains(known->GetSpellGuid()))
                continue;
            FCString name;
            DRecordNames::ByGuid(kTableInfoSpell, known->GetSpellGuid(), name);
            listed.insert(known->GetSpellGuid());
            found.append({known->GetSpellGuid(), name, QUuid(), 0});
        }
        // The schools are read only where a school decides.
        if (character->HasPickedSchool() || character->GetProhibitedSchoolCount() > 0) {
            for (Candidate& spell : found)
                if (spell.school.isNull())
                    spell.school = DDatabase::GetSpellSchool(spell.spell);
            found.removeIf([&](const Candidate& spell) {
                return character->IsSchoolProhibited(spell.school) || (extraSlot && spell.school != character->GetSchool());
            });
        }
    } else if (extraSlot) {
        if (character->GetAvailableDomainCount(classGuid) <= 0)
            return found;
        for (int i = 0; i < character->GetNumDomains(); ++i) {
            for (Candidate spell : ListedSpells(true, character->GetDomain(i), level)) {
                spell.domain = i;
                found.append(spell);
            }
        }
    } else {
        found = ListedSpells(false, classGuid, level);
    }
    const int barred = DHandBook::GetBarredSpellAlignments(character, classGuid);
    if (barred != 0)
        found.removeIf([barred](const Candidate& spell) { return (DHandBook::GetSpellAlignment(spell.spell) & barred) != 0; });
    return found;
}

// Slots of the level and those taken, of the regular or the extra kind.
int Slots(const DSpellCaster* caster, int level, bool extraSlot)
{
    return std::max(0, extraSlot ? caster->GetExtraClassSpellsPerDay(level) : caster->GetSpellsPerDay(level));
}

int Taken(const DSpellCaster* caster, int level, bool extraSlot)
{
    return extraSlot ? caster->GetExtraClassSpellsPrepared(level) : caster->GetSpellsPrepared(level);
}

// The class's prepared spells in a fixed order (slot level, name, GUID): the prepared set is
// ordered by GUID, which tells nothing a user would follow.
std::vector<FCRef<DChosenSpell>> PreparedOf(DCharacter* character, const QUuid& classGuid)
{
    std::vector<FCRef<DChosenSpell>> prepared;
    QHash<const DChosenSpell*, QString> names;
    for (FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetPreparedSpellSet())) {
        if (spell->GetCasterClassGuid() != classGuid || spell->HasSpellFlag(DChosenSpell::kFlagMarked))
            continue;
        FCString name;
        DRecordNames::ByGuid(kTableInfoSpell, spell->GetSpellGuid(), name);
        names.insert(spell.get(), name);
        prepared.push_back(std::move(spell));
    }
    std::stable_sort(prepared.begin(), prepared.end(), [&names](const FCRef<DChosenSpell>& a, const FCRef<DChosenSpell>& b) {
        if (a->GetPreparedLevel() != b->GetPreparedLevel())
            return a->GetPreparedLevel() < b->GetPreparedLevel();
        const int byName = QString::compare(names.value(a.get()), names.value(b.get()));
        if (byName != 0)
            return byName < 0;
        return a->GetSpellGuid().toString() < b->GetSpellGuid().toString();
    });
    return prepared;
}

// One copy of the spell less; the spell goes with its last copy.
void TakeOneCopy(DCharacter* character, DChosenSpell* spell)
{
    if (spell->GetPreparedCount() <= 1) {
        DHandBook::RemoveSpellPrepared(character, spell);
        return;
    }
    spell->AdjustPreparedCount(-1);
    DHandBook::RemoveSpellCostPrepared(character, spell, -1);
    character->AddChangeFlag(DCharacter::kChangePreparedSpells);
}

} // namespace

QList<QUuid> DHandBook::GetSpellsCanPrepare(DCharacter* character, const QUuid& classGuid, int level, bool extraSlot)
{
    QList<QUuid> spells;
    const DCharacterClass* caster = PreparingCaster(character, classGuid);
    if (caster == nullptr || HasFallen(caster) || level < 0 || level > kHighestSpellLevel || Slots(caster, level, extraSlot) <= 0)
        return spells;
    QList<Candidate> found = Preparable(character, caster, level, extraSlot);
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
    for (const Candidate& spell : std::as_const(found))
        if (!spells.contains(spell.spell))
            spells.append(spell.spell);
    return spells;
}

void DHandBook::PrepareSpellsForDay(DCharacter* character, const QUuid& classGuid, const QList<QUuid>& picks)
{
    DCharacterClass* caster = PreparingCaster(character, classGuid);
    if (caster == nullptr)
        return;
    const bool fallen = HasFallen(caster);
    // What he may not prepare now goes: a spell no longer his to prepare at its own level (a
    // metamagic spell's raised level names no list, so only its alignment and school are asked).
    QHash<QPair<int, bool>, QSet<QUuid>> allowed;
    const auto mayPrepare = [&](const DChosenSpell* spell) {
        const bool extraSlot = (spell->GetSpellFlags() & kExtraSlotFlags) != 0;
        if (spell->GetMetamagicFeatCount() > 0) {
            if (IsSpellBarredByAlignment(character, classGuid, spell->GetSpellGuid()))
                return false;
            return classGuid != kClassWizard || !character->IsSchoolProhibited(DDatabase::GetSpellSchool(spell->GetSpellGuid()));
        }
        const QPair<int, bool> key(spell->GetSpellLevel(), extraSlot);
        auto it = allowed.find(key);
        if (it == allowed.end()) {
            QSet<QUuid> guids;
            for (const Candidate& candidate : Preparable(character, caster, key.first, extraSlot))
                guids.insert(candidate.spell);
            it = allowed.insert(key, guids);
        }
        return it->contains(spell->GetSpellGuid());
    };
    for (const FCRef<DChosenSpell>& spell : PreparedOf(character, classGuid))
        if (fallen || !mayPrepare(spell.get()))
            RemoveSpellPrepared(character, spell.get());
    if (fallen)
        return;

    // No more than the slots of each level: the copies of the spells prepared most often go
    // first, the last by name among those.
    for (int level = 0; level <= kHighestSpellLevel; ++level) {
        for (const bool extraSlot : {true, false}) {
            while (Taken(caster, level, extraSlot) > Slots(caster, level, extraSlot)) {
                DChosenSpell* most = nullptr;
                for (const FCRef<DChosenSpell>& spell : PreparedOf(character, classGuid))
                    if (spell->GetPreparedLevel() == level && ((spell->GetSpellFlags() & kExtraSlotFlags) != 0) == extraSlot &&
                        (most == nullptr || spell->GetPreparedCount() >= most->GetPreparedCount()))
                        most = spell.get();
                if (most == nullptr)
                    break;
                TakeOneCopy(character, most);
            }
        }
    }

    // Each free slot, the domain or school slot before the others: the picks in their order,
    // then his domains in their order and the spells by name; a spell prepared at the level
    // already comes again only once every other one is.
    const FCArray<QUuid> noMetamagic;
    for (int level = 0; level <= kHighestSpellLevel; ++level) {
        for (const bool extraSlot : {true, false}) {
            int free = Slots(caster, level, extraSlot) - Taken(caster, level, extraSlot);
            if (free <= 0)
                continue;
            QList<Candidate> candidates = Preparable(character, caster, level, extraSlot);
            if (candidates.isEmpty())
                continue;
            std::stable_sort(candidates.begin(), candidates.end(), [&picks](const Candidate& a, const Candidate& b) {
                const qsizetype first = picks.indexOf(a.spell);
                const qsizetype second = picks.indexOf(b.spell);
                if ((first >= 0) != (second >= 0))
                    return first >= 0;
                if (first != second)
                    return first < second;
                if (a.domain != b.domain)
                    return a.domain < b.domain;
                return a.name < b.name;
            });
            QSet<QUuid> atLevel;
            for (const FCRef<DChosenSpell>& spell : PreparedOf(character, classGuid))
                if (spell->GetPreparedLevel() == level)
                    atLevel.insert(spell->GetSpellGuid());
            const quint32 flags =
                !extraSlot ? 0u : (classGuid == kClassWizard ? DChosenSpell::kFlagSpecialist : DChosenSpell::kFlagDomain);
            for (const Candidate& spell : std::as_const(candidates)) {
                if (free <= 0)
                    break;
                if (atLevel.contains(spell.spell))
                    continue;
                atLevel.insert(spell.spell);
                if (AddSpellPrepared(character, spell.spell, classGuid, level, level, flags, noMetamagic) != nullptr)
                    --free;
            }
            // More slots than spells: round the list again.
            for (qsizetype next = 0; free > 0; next = (next + 1) % candidates.size()) {
                if (AddSpellPrepared(character, candidates.at(next).spell, classGuid, level, level, flags, noMetamagic) ==
                    nullptr)
                    break;
                --free;
            }
        }
    }
}
