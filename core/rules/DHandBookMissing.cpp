// Documents that name records the rules database no longer holds: what goes with the records,
// so that what followed from them is not left behind.
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenDomain.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenLanguage.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DMissingRecords.h"
#include "core/character/DRace.h"
#include "core/character/DRecordNames.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHandBookHelpers.h"
#include "System/FCGuid.h"

#include <QHash>

namespace {

// Asks the database once per record and reading; a record it could not be asked about counts
// as present, so that nothing is taken away for a failed query.
class Presence
{
public:
    // Finds the records a character or race document names that the rules database no longer
    // holds, undoes what they contributed, and records both the records and plain-language
    // consequences in the document's DMissingRecords. Presence answers each question once per
    // kind, guid and sub-guid, and adds every record it finds missing to that list. A single
    // Presence serves all the checks of one DropMissingRecords call. DropSharedRecords handles the
    // feats, skills and languages both kinds of document hold, and refunds points only when given
    // a character. The character version also handles templates, classes, deity, domains, spells
    // and items, then recomputes derived data when anything changed.
    explicit Presence(DMissingRecords& missing) : mMissing(missing) {}

    // A null guid answers false with no query and no cache entry. mMissing.Add runs on every true
    // answer, cached ones included.
    bool Gone(DRecordKind kind, const QUuid& guid, const QUuid& subGuid = QUuid())
    {
        if (guid.isNull())
            return false;
        const Key key{int(kind), guid, subGuid};
        auto found = mKnown.constFind(key);
        if (found == mKnown.constEnd())
            found = mKnown.insert(key, RecordPresence(kind, guid, subGuid) == DRecordPresence::Missing);
        if (*found)
            mMissing.Add(kind, guid);
        return *found;
    }

    // Has no null-guid check, so the callers in this file test the guid before asking.
    bool GoneItem(int itemType, const QUuid& guid)
    {
        const Key key{int(DRecordKind::Item), guid, QUuid()};
        auto found = mKnown.constFind(key);
        if (found == mKnown.constEnd())
            found = mKnown.insert(key, ItemRecordPresence(itemType, guid) == DRecordPresence::Missing);
        if (*found)
            mMissing.Add(DRecordKind::Item, guid);
        return *found;
    }

private:
    // The sub-guid is part of the key, so two sub-skills of one skill are asked about separately.
    // The hash mixes all three fields, matching ==.
    struct Key
    {
        int kind;
        QUuid guid;
        QUuid subGuid;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.kind, key.guid, key.subGuid); }
    };

    DMissingRecords& mMissing;
    // True when the record was reported missing.
    QHash<Key, bool> mKnown;
};

QString DomainName(const QUuid& domain)
{
    FCString name;
    // Falls back to the guid's text when the domain has no name on record.
    return DRecordNames::ByGuid(kTableInfoDomain, domain, name) ? QString(name) : toGuidText(domain);
}

// Feats, skills and languages a character and a race share; a character pays them back.
void DropSharedRecords(DCharRaceBase* owner, DCharacter* character, Presence& presence, DMissingRecords& missing)
{
    // Set when any chosen or available feat goes, so that both sets share a single consequence
    // line.
    bool feats = false;
    for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(owner->GetFeatSet())) {
        if (!presence.Gone(DRecordKind::Feat, feat->GetFeatGuid()))
            continue;
        DHandBook::RemoveFeat(owner, character != nullptr, feat.get());
        // A feat the set no longer finds by its key goes all the same.
        owner->RemoveFeat(feat.get());
        feats = true;
    }
    // Available feats are only taken out of the set; nothing was granted by them.
    for (const FCRef<DChosenFeat>& feat : handbook::HeldElements(owner->GetAvailableFeatSet()))
        if (presence.Gone(DRecordKind::Feat, feat->GetFeatGuid())) {
            owner->RemoveAvailableFeat(feat.get());
            feats = true;
        }
    if (feats)
        missing.AddConsequence(character != nullptr ? QStringLiteral("The missing feats, their feat points given back.")
                                                    : QStringLiteral("The missing feats."));

    bool skills = false;
    for (const FCRef<DChosenSkill>& skill : handbook::HeldElements(owner->GetSkillSet())) {
        if (!presence.Gone(DRecordKind::Skill, skill->GetSkillId(), skill->GetSubSkillId()))
            continue;
        if (character != nullptr) {
            // The points of ranks bought since the last level go back to their classes; locked
            // ranks were paid at levels now closed.
            const FCArray<DSkillRankInfo>& ranks = skill->GetRankInfoArray();
            for (int i = 0; i < ranks.GetSize(); ++i) {
                const DSkillRankInfo& rank = ranks.GetAt(i);
                // Class-skill ranks refund one point each and cross-class ranks two. For example,
                // 1.5 cross-class ranks return 3 points.
                const qint64 points = rank.mUsability == 1 ? DTruncate(rank.mRanks) : DTruncate(double(rank.mRanks) * 2);
                // Ranks bought in a class the character no longer has are refunded nowhere.
                if (DCharacterClass* characterClass = character->GetClassPointer(rank.mClassGuid))
                    characterClass->AdjustSpentSkillPoints(handbook::Clamp(-points));
            }
        }
        owner->RemoveSkill(skill.get());
        skills = true;
    }
    if (skills)
        missing.AddConsequence(character != nullptr
                                   ? QStringLiteral("The ranks in the missing skills, the points spent on them since the "
                                                    "last level given back.")
                                   : QStringLiteral("The ranks in the missing skills."));

    // Languages are collected while walking the map and removed afterwards, so the map is not
    // changed under its own iterator.
    QList<QUuid> languages;
    {
        FCPointerMap<QUuid, DChosenLanguage>& map = owner->GetLanguageMap();
        map.InitializeIterator();
        QUuid key;
        DChosenLanguage* language = nullptr;
        while (map.NextObject(key, language))
            if (language != nullptr && presence.Gone(DRecordKind::Language, language->GetLanguageGuid()))
                languages.append(language->GetLanguageGuid());
    }
    for (const QUuid& language : languages) {
        const DChosenLanguage* held = owner->GetLanguagePointer(language);
        // A language of the race is no point of the character's.
        if (character != nullptr && held != nullptr && !held->HasLanguageFlag(DChosenLanguage::kFlagFixed))
            DHandBook::RemoveLanguage(character, language);
        else
            owner->RemoveLanguage(language);
    }
    if (!languages.isEmpty())
        missing.AddConsequence(character != nullptr ? QStringLiteral("The missing languages, the points they cost given back.")
                                                    : QStringLiteral("The missing languages."));
}

} // namespace

// Each kind of record adds one consequence line when anything of that kind went. Derived data is
// recomputed only when the document actually changed.
void DHandBook::DropMissingRecords(DCharacter* character)
{
    if (character == nullptr)
        return;
    DMissingRecords& missing = character->GetMissingRecords();
    // Cleared first so that the list names only what this run found.
    missing.Clear();
    // Without a database connection nothing is checked and the list stays empty.
    if (DDatabase::GetConnection() == nullptr)
        return;
    Presence presence(missing);

    // A template's effects are stored with the document, so they can be withdrawn without it.
    const FCArray<QUuid> templates = character->GetAppliedTemplateArray();
    bool templatesGone = false;
    for (int i = 0; i < templates.GetSize(); ++i)
        if (presence.Gone(DRecordKind::Template, templates.GetAt(i))) {
            // When the template cannot be withdrawn, its guid is still dropped from the applied
            // list.
            if (!character->RemoveTemplate(templates.GetAt(i)))
                character->GetAppliedTemplateArray().Remove(templates.GetAt(i));
            templatesGone = true;
        }
    if (templatesGone)
        missing.AddConsequence(QStringLiteral("The missing templates, with everything they changed."));

    // Levels are history (hit points, skill points, feats of each level): kept, named.
    bool classesGone = false;
    for (int i = 0; i < character->GetClassCount(); ++i)
        if (const DCharacterClass* characterClass = character->GetClassAtPosition(i))
            classesGone = presence.Gone(DRecordKind::Class, characterClass->GetClassGuid()) || classesGone;
    if (classesGone)
        missing.AddConsequence(QStringLiteral("Nothing of the levels in a missing class: they are kept, but give nothing "
                                              "of the class."));

    // The deity and the domains: the domains were chosen for the deity, and what the deity
    // granted goes by the mark it left, since the rows that granted it may be gone with it.
    const QUuid god = character->GetGod();
    // The no-devotion value is never looked up.
    const bool godGone = god != kNoDevotionGod && presence.Gone(DRecordKind::God, god);
    QList<QUuid> domainsGone;
    for (int i = 0; i < character->GetNumDomains(); ++i)
        if (presence.Gone(DRecordKind::Domain, character->GetDomain(i)))
            domainsGone.append(character->GetDomain(i));
    if (godGone || !domainsGone.isEmpty()) {
        QStringList feats;
        // Deity feats are taken back whenever the deity or any domain is gone, and their names are
        // collected for the message.
        TakeBackDeityFeats(character, &feats);
        if (godGone) {
            HandleClericSpecialSkills(character, god, false);
            QStringList domains;
            QList<QUuid> chosen;
            // Domains are collected first and removed after the loop. Domains from a feature are
            // kept, and domains that are themselves missing are left for the removal below.
            for (int i = 0; i < character->GetDomainArray().GetSize(); ++i) {
                const DChosenDomain* domain = character->GetDomainArray().GetAt(i);
                if (domain != nullptr && !domain->HasDomainFlag(DChosenDomain::kFlagFromFeature) &&
                    !domainsGone.contains(domain->GetDomainGuid()))
                    chosen.append(domain->GetDomainGuid());
            }
            for (const QUuid& domain : chosen) {
                domains.append(DomainName(domain));
                character->RemoveDomain(domain);
            }
            // The deity and its weapon are cleared together.
            character->SetGod(QUuid());
            character->SetDeityWeapon(QUuid());
            missing.AddConsequence(QStringLiteral("The deity."));
            if (!domains.isEmpty())
                missing.AddConsequence(
                    QStringLiteral("The domains chosen for the missing deity: %1.").arg(domains.join(QStringLiteral(", "))));
        }
        for (const QUuid& domain : domainsGone)
            character->RemoveDomain(domain);
        if (!domainsGone.isEmpty())
            missing.AddConsequence(QStringLiteral("The missing domains."));
        if (!feats.isEmpty())
            missing.AddConsequence(QStringLiteral("The feats the deity granted: %1.").arg(feats.join(QStringLiteral(", "))));
        // The deity still there grants again what the domains left give.
        if (!godGone && !god.isNull())
            HandleClericSpecialFeats(character, god, true);
        // Spells prepared in domain slots have no slot without a domain.
        if (!character->HasPickedDomain())
            for (const FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetPreparedSpellSet()))
                if (spell->HasSpellFlag(DChosenSpell::kFlagDomain))
                    RemoveSpellPrepared(character, spell.get());
        // Marks domains, granted feats and spellcasting as changed, then recounts spells per day.
        character->AddChangeFlag(DCharacter::kChangeDomains | DCharacter::kChangeGrantedFeats | DCharacter::kChangeSpellCasting);
        ComputeAndSetSpellsPerDay(character);
    }

    // The character is passed as both owner and character, so feat, skill and language points are
    // given back.
    DropSharedRecords(character, character, presence, missing);

    bool spells = false;
    for (const FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetKnownSpellSet()))
        if (presence.Gone(DRecordKind::Spell, spell->GetSpellGuid())) {
            // Both the rules-side removal and the removal from the known set run for each missing
            // spell.
            RemoveSpellKnown(character, spell.get());
            character->RemoveKnownSpell(spell.get());
            spells = true;
        }
    for (const FCRef<DChosenSpell>& spell : handbook::HeldElements(character->GetPreparedSpellSet()))
        if (presence.Gone(DRecordKind::Spell, spell->GetSpellGuid())) {
            RemoveSpellPrepared(character, spell.get());
            character->RemovePreparedSpell(spell.get());
            spells = true;
        }
    if (spells)
        missing.AddConsequence(QStringLiteral("The missing spells known and prepared, their slots free again."));

    bool items = false;
    for (const FCRef<DChosenItem>& item : handbook::HeldItems(character))
        if (!item->GetUnresolvedGuid().isNull() && presence.GoneItem(item->GetUnresolvedType(), item->GetUnresolvedGuid())) {
            RemoveItem(character, item.get(), true, true);
            items = true;
        }
    if (items) {
        // Encumbrance and the unarmed attack are recomputed, since removed gear can change weight,
        // armour and weapons.
        ComputeAndSetCharacterEncumberance(character);
        SetupUnarmedAttack(character);
        missing.AddConsequence(QStringLiteral("The missing items, unequipped (their price is not given back)."));
    }
    if (missing.ChangedDocument()) {
        // What reading the document worked out, again without what went.
        ComputeAndSetSkillSkillMods(character, false, QUuid(), QUuid(), 0, 0);
        ComputeAndSetSpellData(character);
    }
}

// Passes no character to DropSharedRecords, so nothing is refunded.
void DHandBook::DropMissingRecords(DRace* race)
{
    if (race == nullptr)
        return;
    DMissingRecords& missing = race->GetMissingRecords();
    missing.Clear();
    if (DDatabase::GetConnection() == nullptr)
        return;
    Presence presence(missing);
    DropSharedRecords(race, nullptr, presence, missing);

    const FCArray<QUuid> gods = race->GetAvailableGodArray();
    bool godsGone = false;
    // Copies are walked while the race's own arrays are changed.
    for (int i = 0; i < gods.GetSize(); ++i)
        if (presence.Gone(DRecordKind::God, gods.GetAt(i))) {
            race->RemoveAvailableGod(gods.GetAt(i));
            godsGone = true;
        }
    if (godsGone)
        missing.AddConsequence(QStringLiteral("The missing deities, no longer offered."));

    const FCArray<QUuid> languages = race->GetAvailableLanguageArray();
    bool languagesGone = false;
    for (int i = 0; i < languages.GetSize(); ++i)
        if (presence.Gone(DRecordKind::Language, languages.GetAt(i))) {
            race->RemoveAvailableLanguage(languages.GetAt(i));
            languagesGone = true;
        }
    if (languagesGone)
        missing.AddConsequence(QStringLiteral("The missing languages, no longer offered."));

    const FCArray<QUuid> weapons = race->GetWeaponProfArray();
    bool weaponsGone = false;
    for (int i = 0; i < weapons.GetSize(); ++i)
        if (!weapons.GetAt(i).isNull() && presence.GoneItem(kItemWeapon, weapons.GetAt(i))) {
            race->RemoveWeaponProf(weapons.GetAt(i));
            weaponsGone = true;
        }
    if (weaponsGone)
        missing.AddConsequence(QStringLiteral("The proficiency with the missing weapons."));

    // A race with no favoured class has a null guid, which Gone answers false without a query.
    if (presence.Gone(DRecordKind::Class, race->GetFavoredClass())) {
        race->SetFavoredClass(QUuid());
        missing.AddConsequence(QStringLiteral("The missing favoured class."));
    }
}
