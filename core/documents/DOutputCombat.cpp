// The character documents' features, combat and skills sections.

#include "core/documents/DOutputCharacterSupport.h"
#include "core/documents/DOutputValues.h"
#include "core/documents/DOutputXML.h"
#include "core/documents/DXMLWriter.h"

#include "System/FCGuid.h"
#include "core/character/DCharHistory.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/character/DSpecialQuality.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DLookupKept.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/Class.h"
#include "core/records/DAttackInfo.h"
#include "core/records/DClassInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DItemInfo.h"
#include "core/records/DOffenseGroup.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/DWeaponInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QHash>
#include <QTextStream>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// The template effect type that WriteFeats treats as a granted feat. Such an effect's first data
// GUID names the feat, and its second GUID is passed on to DChosenFeat with it.
constexpr int kEffectBonusFeat = 17;
// The skill flag bit that writeSkillsXML tests to add a "+" after the key ability's abbreviation.
constexpr unsigned kSkillFlagKeyAbilityChanged = 0x10000;

// Ability abbreviations indexed by ability id, from 0 to kAbilityCount-1. writeSkillsXML checks
// that the id is in this range before indexing.
const char* const kModStringsLower[kAbilityCount] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};

// The data of a feature is a GUID whose first four bytes double as its value: a feature
// without a data GUID holds nothing beyond that value.
bool HasNoDataGuid(const DChosenFeature* feature)
{
    // Copies the feature's data GUID, zeroes its first four bytes and tests whether anything is
    // left. A GUID such as 00000003-0000-0000-0000-000000000000 gives true; any nonzero byte after
    // the first four gives false. WriteClassFeatures merges only features for which this is true.
    QUuid data = feature->GetFeatureDataGuid();
    data.data1 = 0;
    return data.isNull();
}

// Writes one "modifier" entry carrying name and the value in plain decimal, so 3 is written "3"
// and -1 is written "-1".
void WriteModifier(QTextStream& stream, const char* name, int value)
{
    writeXMLNameValue(stream, "modifier", name, QString::number(value));
}

// One addend of a misc modifier. The 64-bit value lets WriteMiscModifier add several int parts
// without overflowing before the total is narrowed back to int.
struct ModifierPart
{
    // Becomes the name of the part's own nested modifier entry.
    const char* name;
    qint64 value;
    // A part written even when it is 0.
    bool always = true;
};

// The "misc" modifier, the sum of its parts, holding them: the modifiers beside it add up to
// the total, and the parts to it.
void WriteMiscModifier(QTextStream& stream, std::initializer_list<ModifierPart> parts)
{
    // The sum runs in 64 bits, and DSaturate brings both the sum and each part back to int for
    // writing. Example: feat 2, magic 0, user 1 gives misc 3, nested over entries feat 2, magic 0
    // and user 1, because each of those parts has always set.
    qint64 sum = 0;
    for (const ModifierPart& part : parts)
        sum += part.value;
    // The misc entry is opened before its parts so that the part entries nest inside it; the
    // endXMLElement after the loop closes it.
    startXMLNameValue(stream, "modifier", "misc", QString::number(DSaturate(sum)));
    // A part is left out only when it is 0 and its always field is false. The total written above
    // already includes every part.
    for (const ModifierPart& part : parts)
        if (part.always || part.value != 0)
            WriteModifier(stream, part.name, DSaturate(part.value));
    endXMLElement(stream, "modifier");
}

// Writes one "special-attack" entry. ofRace is true for an attack from the race's list and false
// for one made from a template effect; it picks where the modifier comes from and whether a shared
// caster level is written.
void WriteSpecialAttack(DCharacter* character, DSpecialAttack* attack, bool ofRace, QTextStream& stream)
{
    // A race attack takes the race's offset for this character. A template attack takes
    // GetTemplateModifier for its attack id only when its parameter 0 is not negative; otherwise
    // the modifier stays 0. The modifier feeds only the name text below.
    int modifier = 0;
    if (ofRace)
        modifier = attack->GetRaceAttackOffset(character);
    else if (attack->GetParam(0) >= 0)
        modifier = character->GetTemplateModifier(18, attack->GetAttackId());
    startXMLElement(stream, "special-attack");
    // Null for any attack that is not a spell-like kind; then the caster branch below is tried
    // instead.
    auto* spells = dynamic_cast<DSpecialAttackSpells*>(attack);
    // Spell-like abilities are named with their spells and uses, as a stat block lists them.
    writeXMLElement(stream, "name",
                    spells != nullptr && spells->GetSpellArray().GetSize() > 0 ? spells->GetUsesDescription(modifier)
                                                                               : attack->GetDescription(modifier));
    // A spell-like attack with an empty spell array still enters here, but it writes neither a
    // caster level nor any spells.
    if (spells != nullptr) {
        FCPointerArray<DSpell>& list = spells->GetSpellArray();
        // A template's spell-like abilities are cast at a level of their own (its hit dice), which
        // the block names after them.
        if (!ofRace && list.GetSize() > 0 && list.GetAt(0) != nullptr)
            writeXMLElement(stream, "caster-level", list.GetAt(0)->GetCasterLevel());
        // Null spells are skipped, so there can be fewer "spell" entries than the array's size.
        for (int s = 0; s < list.GetSize(); ++s) {
            const DSpell* spell = list.GetAt(s);
            if (spell == nullptr)
                continue;
            startXMLElement(stream, "spell");
            writeXMLElement(stream, "name", spell->GetSpellDescription(false));
            writeXMLElement(stream, "caster-level", spell->GetCasterLevel());
            writeXMLElement(stream, "times-per-day", spell->GetTimesPerDayDescription());
            endXMLElement(stream, "spell");
        }
    } else if (auto* caster = dynamic_cast<DSpecialAttackSpellCaster*>(attack)) {
        const DClassInfo* info = Class::getInfo(caster->GetCasterClassGuid());
        writeXMLElement(stream, "class", info != nullptr ? info->GetClassFullName() : FCString("???"));
        writeXMLElement(stream, "level", caster->GetCasterLevel());
    }
    endXMLElement(stream, "special-attack");
}

// The race's special attacks, then those applied templates give.
void WriteSpecialAttacks(DCharacter* character, QTextStream& stream)
{
    // The first attack written opens the container, so a character without special attacks gets no
    // empty "special-attacks" element. The container is closed at the end only if it was opened.
    bool started = false;
    const auto write = [&](DSpecialAttack* attack, bool ofRace) {
        if (attack == nullptr)
            return;
        if (!started) {
            startXMLElement(stream, "special-attacks");
            started = true;
        }
        WriteSpecialAttack(character, attack, ofRace, stream);
    };
    // A template may take the race's special attacks and qualities, keeping some.
    const bool lost = character->LosesRaceSpecialAbilities();
    // Race attacks come first. Each is written only if the character holds it and, when the race's
    // specials are lost, only if its id is among those kept.
    if (DRace* race = character->GetRace()) {
        FCPointerArray<DSpecialAttack>& attacks = race->GetSpecialAttackArray();
        for (int i = 0; i < attacks.GetSize(); ++i)
            if (DSpecialAttack* attack = attacks.GetAt(i); attack != nullptr && attack->IsHeldBy(character) &&
                                                           (!lost || character->IsRaceSpecialKept(attack->GetAttackId())))
                write(attack, true);
    }
    // A template's spell-like abilities, one effect for each, are written as one attack with
    // all its spells.
    std::vector<FCRef<DSpecialAttack>> made;
    // Each index of the template effect array may make an attack or give null.
    for (int i = 0; i < character->GetTemplateEffectArray().GetSize(); ++i) {
        // FCRef holds the made attack. If it is merged into an earlier attack below, it is not
        // added to made, and its reference ends with this pass.
        FCRef<DSpecialAttack> attack(character->MakeSpecialAttackFromTemplateEffect(i));
        auto* spells = dynamic_cast<DSpecialAttackSpells*>(attack.get());
        // An earlier attack matches only when both are spell-like attacks with the same attack id.
        // Any other attack, including a null one, never matches and is kept or dropped alone.
        const auto same = std::find_if(made.begin(), made.end(), [&](const FCRef<DSpecialAttack>& earlier) {
            return spells != nullptr && earlier->GetAttackId() == spells->GetAttackId() &&
                   dynamic_cast<DSpecialAttackSpells*>(earlier.get()) != nullptr;
        });
        // Example: two effects that each give a spell-like attack with id 5 and one spell become a
        // single attack holding both spells. It is written once, at the place of the first effect.
        if (same != made.end()) {
            FCPointerArray<DSpell>& list = spells->GetSpellArray();
            for (int s = 0; s < list.GetSize(); ++s)
                static_cast<DSpecialAttackSpells*>(same->get())->AddSpell(list.GetAt(s));
        } else if (attack != nullptr) {
            made.push_back(std::move(attack));
        }
    }
    // Template attacks are written only after all merging is done, so each merged attack carries
    // all of its spells.
    for (const FCRef<DSpecialAttack>& attack : made)
        write(attack.get(), false);
    if (started)
        endXMLElement(stream, "special-attacks");
}

// Opens its container lazily, as WriteSpecialAttacks does. Race qualities come first, then
// template qualities, each written as its text for this character.
void WriteSpecialQualities(DCharacter* character, QTextStream& stream)
{
    bool started = false;
    const auto write = [&](const DSpecialQuality* quality) {
        if (quality == nullptr)
            return;
        if (!started) {
            startXMLElement(stream, "special-qualities");
            started = true;
        }
        writeXMLElement(stream, "special-quality", quality->GetCharacterDescription(character));
    };
    const bool lost = character->LosesRaceSpecialAbilities();
    if (DRace* race = character->GetRace()) {
        FCPointerArray<DSpecialQuality>& qualities = race->GetSpecialQualityArray();
        // When the race's specials are not lost, every entry goes to write, which skips nulls.
        // When they are lost, only non-null qualities whose id the character keeps are written.
        for (int i = 0; i < qualities.GetSize(); ++i)
            if (const DSpecialQuality* quality = qualities.GetAt(i);
                !lost || (quality != nullptr && character->IsRaceSpecialKept(quality->GetQualityId())))
                write(quality);
    }
    // Each template effect may make a quality. FCRef holds it only while its text is written, and
    // write skips a null one.
    for (int i = 0; i < character->GetTemplateEffectArray().GetSize(); ++i) {
        const FCRef<DSpecialQuality> made(character->MakeSpecialQualityFromTemplateEffect(i));
        write(made.get());
    }
    if (started)
        endXMLElement(stream, "special-qualities");
}

// Writes one "feat" entry. value is the chosen feat's count, or 1 for a feat granted by a template
// (see WriteFeats).
void WriteFeat(QTextStream& stream, DCharacter* character, DChosenFeat& feat, int value)
{
    startXMLElement(stream, "feat");
    writeXMLElement(stream, "name", feat.GetFeatDescription(character));
    writeXMLElement(stream, "value", value);
    // Every row of a stat block describes the same feats: kept while a lookup scope lives. The
    // description says what the feat needs, the benefit what it gives.
    static LookupKept<QUuid, std::pair<QString, QString>> texts;
    // The lambda runs only when the GUID has no kept entry. A nullopt result means neither
    // description nor benefit is written for this feat.
    const std::optional<std::pair<QString, QString>> text =
        texts.get(feat.GetFeatGuid(), [&]() -> std::optional<std::pair<QString, QString>> {
            // Asked for every feat of every export: the statement is kept prepared, the GUID bound.
            odbc::Connection* connection = DDatabase::GetConnection();
            // Without a database connection there are no texts, and the feat keeps only its name
            // and value.
            if (connection == nullptr)
                return std::nullopt;
            try {
                odbc::KeptStatement statement(
                    connection, QStringLiteral("SELECT * FROM %1 WHERE (Guid=?)").arg(DDatabase::GetTableName(kTableInfoFeat)));
                // The GUID is bound as text to the statement's single placeholder, so one prepared
                // statement serves every feat.
                statement->setString(1, toGuidText(feat.GetFeatGuid()));
                odbc::ResultSet* row = statement->executeQuery();
                // A GUID with no row in the feat table gives no texts.
                if (!row->next())
                    return std::nullopt;
                // A feat table without benefits (an older or a hand-made one) gives none.
                const int benefit = DRecordRow::FindOptional(row, QStringLiteral("Benefit"));
                return std::pair(row->getString(QStringLiteral("Description")),
                                 benefit >= 0 ? row->getString(benefit) : QString());
            } catch (const std::exception& error) {
                // A failed query is reported, and the feat is still written without texts rather
                // than ending the export.
                DDatabase::ReportQueryFailed(error);
                return std::nullopt;
            }
        });
    // Each text is written only when non-empty, so a feat can have a description without a
    // benefit, or the reverse.
    if (text && !text->first.isEmpty())
        writeXMLElement(stream, "description", text->first);
    if (text && !text->second.isEmpty())
        writeXMLElement(stream, "benefit", text->second);
    endXMLElement(stream, "feat");
}

// True only for feats the database knows whose type is not DFeatType(-1). Both the chosen and the
// granted loop in WriteFeats leave out all other feats.
bool IsListedFeat(const QUuid& guid)
{
    const DFeatInfo* info = Feat::getInfo(guid);
    return info != nullptr && info->GetFeatType() != DFeatType(-1);
}

void WriteFeats(DCharacter* character, QTextStream& stream)
{
    // The feats container is opened by the first listed feat, so a character with none gets no
    // empty element.
    bool started = false;
    const auto start = [&] {
        if (!started) {
            startXMLElement(stream, "feats");
            started = true;
        }
    };
    // Chosen feats are written in the set's iteration order, each with its own count as its value.
    FCPointerSet<DChosenFeat>& feats = character->GetFeatSet();
    FCPointerSet<DChosenFeat>::Cursor cursor;
    feats.InitializeIterator(cursor);
    DChosenFeat* feat = nullptr;
    while (feats.NextObject(feat, cursor)) {
        if (feat == nullptr || !IsListedFeat(feat->GetFeatGuid()))
            continue;
        start();
        WriteFeat(stream, character, *feat, feat->GetCount());
    }
    // Then come template-granted feats, taken only from applied effects of the bonus-feat type
    // whose feat is listed. Nothing removes duplicates, so a feat both chosen and granted is
    // written once by each loop.
    FCPointerArray<DTemplateEffect>& effects = character->GetTemplateEffectArray();
    for (int i = 0; i < effects.GetSize(); ++i) {
        const DTemplateEffect* effect = effects.GetAt(i);
        if (effect == nullptr || !effect->GetIsApplied() || effect->GetEffectType() != kEffectBonusFeat ||
            !IsListedFeat(effect->GetDataGuid1()))
            continue;
        start();
        // A temporary DChosenFeat is built from the effect's two data GUIDs and two null GUIDs, so
        // that WriteFeat can describe it exactly as it does a chosen feat.
        DChosenFeat granted(effect->GetDataGuid1(), effect->GetDataGuid2(), QUuid(), QUuid());
        WriteFeat(stream, character, granted, 1);
    }
    if (started)
        endXMLElement(stream, "feats");
}

// State that writeFeaturesXML shares with every WriteClassFeatures call. WriteClassFeatures only
// opens elements; the caller clears group before each class and closes both the group and the
// section.
struct FeatureFlags
{
    // Whether "class-features" has been opened. It stays set across all classes and the companion.
    bool section = false;
    // Whether the current class's "class-feature" element, or the companion's "animal-feature"
    // element, has been opened.
    bool group = false;
};

// Writes the features of one feature array: those of class info, or every feature of the array
// under "animal-feature" when info is null. It is called twice per class with the same flags, so
// automatic and picked features share one group.
void WriteClassFeatures(DCharacter* character, int array, const DClassInfo* info, FeatureFlags& flags, QTextStream& stream)
{
    // A countdown for favored enemy bonuses. It starts at the spent bonus features of the first
    // class that has favored enemies and, outside gameStyle 1, drops by one for each favored enemy
    // written.
    int favoredEnemies = 0;
    if (const DCharacterClass* holder = character->GetFirstClassWithFeature(kFeatureFavoredEnemies, QUuid()))
        favoredEnemies = holder->GetSpentBonusFeatures();
    FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(array);
    for (int i = 0; i < features.GetSize(); ++i) {
        DChosenFeature* feature = features.GetAt(i);
        if (feature == nullptr)
            continue;
        const int type = feature->GetFeatureType();
        // Special-ability kinds are not written among class features.
        if (DFeatureInfo::IsSpecialAbilityKind(type))
            continue;
        if (info != nullptr && feature->GetClassGuid() != info->GetClassGuid())
            continue;
        if (!feature->IsShownFor(character))
            continue;
        // Bonus kinds keep their data as it is, even 0 or negative. Every other kind counts at
        // least 1, so a feature whose data is 0 counts as 1.
        const bool ability = DFeatureInfo::IsBonusKind(type);
        qint64 value = feature->GetFeatureData();
        if (!ability && value < 1)
            value = 1;
        bool merged = false;
        bool mergedAway = false;
        // Features with the same feature GUID and class whose data GUID holds nothing else are
        // combined; favored enemies are excluded. A match before i means that earlier entry writes
        // this one, so this entry is skipped. Matches after i are added into this one. Example:
        // three such entries with data 1 are written once, with value 3.
        if (feature->GetFeatureGuid() != kFeatureFavoredEnemy && HasNoDataGuid(feature)) {
            for (int j = 0; j < features.GetSize() && !mergedAway; ++j) {
                const DChosenFeature* other = features.GetAt(j);
                if (j == i || other == nullptr || !HasNoDataGuid(other) || other->GetClassGuid() != feature->GetClassGuid() ||
                    other->GetFeatureGuid() != feature->GetFeatureGuid())
                    continue;
                if (j < i) {
                    mergedAway = true;
                } else {
                    merged = true;
                    // For non-bonus kinds, a later entry with data 0 or less adds nothing, even
                    // though the first entry was raised to 1. Example: data 0, 0 and 2 give 1 + 2
                    // = 3.
                    if (ability || other->GetFeatureData() > 0)
                        value += other->GetFeatureData();
                }
            }
        }
        if (mergedAway)
            continue;
        // The section opens only once a feature has passed every filter, so a class with nothing
        // to show adds no elements.
        if (!flags.section) {
            startXMLElement(stream, "class-features");
            flags.section = true;
        }
        // The group is opened before the variable-kind check below, so a feature of that kind
        // still opens the group although its own text is never written.
        if (!flags.group) {
            if (info != nullptr) {
                startXMLElement(stream, "class-feature");
                writeXMLElement(stream, "name", info->GetClassFullName());
            } else {
                startXMLElement(stream, "animal-feature");
            }
            flags.group = true;
        }
        if (type == DFeatureInfo::kFeatureVariable)
            continue;
        QString text = feature->GetFeatureDescription(character);
        // A cleric barred from no aligned spells has nothing to show for that feature.
        if (text.isEmpty() && feature->GetFeatureGuid() == kFeatureAlignedSpells)
            continue;
        // A domain feature names the domain found by its data GUID. If no domain is found, an
        // unmerged feature shows its raw data number instead, for example " (2)".
        if (type == DFeatureInfo::kFeatureDomains) {
            DDomainInfo domain;
            if (DDatabase::GetInfo(kTableInfoDomain, feature->GetFeatureDataGuid(), &domain))
                text += QStringLiteral(" (") + domain.GetDomainName() + QLatin1Char(')');
            else if (!merged)
                text += QStringLiteral(" (%1)").arg(feature->GetFeatureData());
        }
        // Under gameStyle 1, each favored enemy shows its own second data value. Otherwise the
        // countdown applies: 3 spent gives +3, +2 and +1 to the first three, and once it reaches 0
        // this branch adds no suffix.
        if (feature->GetFeatureGuid() == kFeatureFavoredEnemy && favoredEnemies >= 1) {
            if (DDatabase::gameStyle == 1) {
                text += QStringLiteral(" (") + FCString::numberWithSign(feature->GetFeatureData2()) + QLatin1Char(')');
            } else {
                text += QStringLiteral(" (") + FCString::numberWithSign(favoredEnemies) + QLatin1Char(')');
                --favoredEnemies;
            }
        } else if (info != nullptr && feature->GetFeatureGuid() == kFeatureBonusCasterLevel) {
            // The bonus caster level replaces its value with the sum of the special class counts
            // over the character's history entries for this class. Example: two entries with
            // counts 1 and 2 give 3.
            value = 0;
            for (int h = 0; h < character->GetHistoryCount(); ++h) {
                const DCharHistory* entry = character->GetHistoryAtPosition(h);
                if (entry != nullptr && entry->GetClassGuid() == info->GetClassGuid())
                    value += entry->GetSpecialClassCount();
            }
        }
        // Bonus kinds get a signed suffix such as " (+2)". A merged entry of another kind gets an
        // unsigned count such as " (3)", and only when that count is above 1.
        const int shown = DSaturate(value);
        // Not twice where the feature's text names its number ("Natural armor increase +2").
        if (ability && !text.endsWith(QLatin1Char(' ') + QString(FCString::numberWithSign(shown))))
            text += QStringLiteral(" (") + FCString::numberWithSign(shown) + QLatin1Char(')');
        else if (merged && shown > 1)
            text += QStringLiteral(" (%1)").arg(shown);
        // The chosen bonus feats are appended after any number suffix.
        if (type == DFeatureInfo::kFeatureBonusFeats)
            text += DChosenFeature::BonusFeatsChosen(character, feature->GetClassGuid());
        writeXMLElement(stream, "feature", text);
    }
}

// Initiative is written as the ability modifier plus a misc sum of the feat, magic and user parts,
// each part written even when it is 0.
void WriteInitiative(DCharacter* character, QTextStream& stream)
{
    DInitiativeValues values;
    DHandBook::GetInitiativeValues(character, values);
    startXMLElement(stream, "initiative");
    startXMLElement(stream, "modifiers");
    WriteModifier(stream, "ability", values.ability);
    WriteMiscModifier(stream, {{"feat", values.feat}, {"magic", values.magic}, {"user", values.user}});
    endXMLElement(stream, "modifiers");
    endXMLElement(stream, "initiative");
}

void WriteSaves(DCharacter* character, QTextStream& stream, int position, DCharacter* owner)
{
    // Parallel arrays indexed by save type, in the order Fortitude, Reflex, Will.
    static const char* const names[] = {"Fortitude", "Reflex", "Will"};
    static const char* const abbrs[] = {"Fort", "Ref", "Will"};
    static const char* const abilities[] = {"Con", "Dex", "Wis"};
    startXMLElement(stream, "saving-throws");
    for (int save = 0; save < kSaveTypeCount; ++save) {
        DSavingThrowValues values;
        character->GetSavingThrowValues(save, values);
        // Position 0 with an owner is the familiar case, the same test writeSkillsXML uses. The
        // familiar bonus is folded into the base: base 2 with familiar 3 becomes base 5 with
        // familiar 0, so the misc total no longer counts it.
        if (position == 0 && owner != nullptr && values.familiar != 0) {
            values.base = DSaturate(qint64(values.base) + values.familiar);
            values.familiar = 0;
        }
        startXMLElement(stream, "saving-throw");
        writeXMLElement(stream, "name", names[save]);
        writeXMLElement(stream, "abbr", abbrs[save]);
        writeXMLElement(stream, "ability", abilities[save]);
        startXMLElement(stream, "modifiers");
        WriteModifier(stream, "base", values.base);
        WriteModifier(stream, "ability", values.ability);
        WriteModifier(stream, "magic", values.magic);
        // Every part is written even when it is 0, except epic, which appears only when nonzero.
        WriteMiscModifier(stream, {{"feat", values.feat},
                                   {"race", values.race},
                                   {"familar", values.familiar},
                                   {"feature", values.feature},
                                   {"user", values.user},
                                   {"epic", values.epic, false}});
        endXMLElement(stream, "modifiers");
        endXMLElement(stream, "saving-throw");
    }
    endXMLElement(stream, "saving-throws");
}

// range 0 writes a "melee" element and any other value a "ranged" one; the same test picks the
// element that is closed at the end.
void WriteAttack(DCharacter* character, QTextStream& stream, int range)
{
    DOutputAttack values;
    DOutputValues::Attack(character, range, values);
    startXMLElement(stream, range == 0 ? "melee" : "ranged");
    // Passes false as the attack string's flag, where WriteAttacks passes true for the summary
    // line.
    writeXMLElement(stream, "attack-string", DOutputValues::AttackString(character, range, false));
    startXMLElement(stream, "modifiers");
    WriteModifier(stream, "base", values.base);
    WriteModifier(stream, "ability", values.ability);
    WriteModifier(stream, "size", values.size);
    WriteMiscModifier(stream, {{"ac-penalty", values.acPenalty}, {"feature", values.feature}, {"epic", values.epic, false}});
    endXMLElement(stream, "modifiers");
    endXMLElement(stream, range == 0 ? "melee" : "ranged");
}

void WriteAttacks(DCharacter* character, QTextStream& stream)
{
    // The summary's base attack comes from the melee values (range 0) and is written signed.
    DOutputAttack melee;
    DOutputValues::Attack(character, 0, melee);
    startXMLElement(stream, "attacks");
    writeXMLElement(stream, "base", FCString::numberWithSign(melee.base));
    writeXMLElement(stream, "attack-string", DOutputValues::AttackString(character, 0, true));
    // A creature without Strength cannot grapple.
    int grapple = 0;
    // When GetGrappleBonus returns false, "-" is written and grapple is not read.
    writeXMLElement(stream, "grapple",
                    DHandBook::GetGrappleBonus(character, grapple) ? QString(FCString::numberWithSign(grapple))
                                                                   : QStringLiteral("-"));
    WriteAttack(character, stream, 0);
    WriteAttack(character, stream, 1);
    endXMLElement(stream, "attacks");
}

void WriteArmor(DCharacter* character, QTextStream& stream)
{
    // Without equipped armour, no "armor" element is written at all.
    DChosenItem* armor = character->GetEquipment(kEquipArmor);
    if (armor == nullptr)
        return;
    DArmorShieldValues values;
    DHandBook::GetArmorShieldValues(armor, values);
    startXMLElement(stream, "armor");
    writeXMLElement(stream, "name", armor->GetItemDescription());
    writeXMLElement(stream, "size", armor->GetSizeDescription());
    int bonus = values.armorBonus;
    if (DDatabase::bArmorAsDR) {
        // Under armour as damage reduction, half the armour bonus, rounded down, becomes the
        // reduction and the rest stays as the bonus. 5 gives reduction 2 and bonus 3; -5 gives
        // reduction -3 and bonus -2.
        const int reduction = values.armorBonus >= 0 ? values.armorBonus / 2 : -((-values.armorBonus + 1) / 2);
        writeXMLElement(stream, "damage-reduction", QString::number(reduction));
        bonus -= reduction;
    }
    // The magic bonus is added in 64 bits, narrowed by DSaturate and written signed.
    writeXMLElement(stream, "bonus", FCString::numberWithSign(int(DSaturate(qint64(bonus) + values.magicBonus))));
    writeXMLElement(stream, "max-dex", QString::number(values.maxDex));
    writeXMLElement(stream, "check-penalty", QString::number(values.checkPenalty));
    writeXMLElement(stream, "spell-failure", QString::number(values.spellFailure));
    // Without an item record, the speed is written as "0" and the weight type as "Unknown".
    if (const DItemInfo* record = armor->GetItemInfo()) {
        writeXMLElement(stream, "speed",
                        QString::number(DHandBook::ComputeBaseArmorSpeed(character, DWeightType(record->GetWeightType()))));
        writeXMLElement(stream, "weight-type", DHandBook::BuildHelperInfoName(6, record->GetWeightType()));
    } else {
        writeXMLElement(stream, "speed", "0");
        writeXMLElement(stream, "weight-type", "Unknown");
    }
    writeXMLElement(stream, "weight", armor->GetWeightDescription());
    writeItemHelpXML(stream, armor);
    endXMLElement(stream, "armor");
}

void WriteShields(DCharacter* character, QTextStream& stream)
{
    // Both shield slots are written, each in its own "shield" element; an empty slot is skipped.
    for (int slot : {kEquipShield, kEquipSecondShield}) {
        DChosenItem* shield = character->GetEquipment(slot);
        if (shield == nullptr)
            continue;
        DArmorShieldValues values;
        DHandBook::GetArmorShieldValues(shield, values);
        startXMLElement(stream, "shield");
        writeXMLElement(stream, "name", shield->GetItemDescription());
        writeXMLElement(stream, "size", shield->GetSizeDescription());
        // The bonus is summed as for armour, but a shield has no damage-reduction split.
        writeXMLElement(stream, "bonus", FCString::numberWithSign(int(DSaturate(qint64(values.armorBonus) + values.magicBonus))));
        // Only a shield that limits the Dexterity bonus has a maximum to print.
        if (values.maxDex >= 0)
            writeXMLElement(stream, "max-dex", QString::number(values.maxDex));
        writeXMLElement(stream, "check-penalty", QString::number(values.checkPenalty));
        writeXMLElement(stream, "spell-failure", QString::number(values.spellFailure));
        writeXMLElement(stream, "weight", shield->GetWeightDescription());
        writeItemHelpXML(stream, shield);
        endXMLElement(stream, "shield");
    }
}

// The protective items with their bonuses.
void WriteProtectiveItems(DCharacter* character, QTextStream& stream)
{
    FCPointerMap<int, DChosenItem>& items = character->GetItemMap();
    items.InitializeIterator();
    DChosenItem* item = nullptr;
    while (items.NextObject(item)) {
        // Only worn magic items that have a base record and a magic type of 2, 3, 5 or 7 are
        // listed; every other item is skipped.
        if (item == nullptr || item->GetItemLocation() != kLocationWorn || !item->GetIsMagicItem())
            continue;
        DItemInfo* base = item->GetBaseItemInfo();
        if (base == nullptr)
            continue;
        const int magicType = item->GetMagicItemType(true);
        if (magicType != 2 && magicType != 3 && magicType != 5 && magicType != 7)
            continue;
        startXMLElement(stream, "protective-item");
        writeXMLElement(stream, "name", item->GetItemDescription());
        FCString help;
        DHelp::GetItemHelpText(item->GetBaseItemType(), base->GetItemGuid(), help);
        writeXMLElement(stream, "special-properties", help);
        writeXMLElement(stream, "weight", item->GetWeightDescription());
        const int baseType = item->GetBaseItemType();
        // Only rings, rods, staffs and wondrous items get a bonus lookup. The query joins the
        // bonus table to the bonus-type lookup by type id and selects by the base item's GUID.
        if (baseType == kItemRing || baseType == kItemRod || baseType == kItemStaff || baseType == kItemWondrous) {
            if (odbc::Connection* connection = DDatabase::GetConnection()) {
                const QString bonuses = DDatabase::GetTableName(kTableInfoEquipmentBonuses);
                const QString types = DDatabase::GetTableName(kTableLookupMagicBonusType);
                bool started = false;
                try {
                    std::unique_ptr<odbc::Statement> statement(connection->createStatement());
                    odbc::ResultSet* row = statement->executeQuery(
                        QStringLiteral("SELECT %1.*,%2.Name FROM %1,%2 WHERE (%1.BonusType=%2.Id) AND (%1.Id=%3)")
                            .arg(bonuses, types, toODBCString(base->GetItemGuid())));
                    // Opened only after the query has run, so a query that throws leaves no
                    // "bonuses" element. An error while reading rows still closes it, because
                    // started is already set. A query with no rows writes an empty element.
                    startXMLElement(stream, "bonuses");
                    started = true;
                    while (row->next()) {
                        const int bonus = row->getInt(QStringLiteral("Bonus"));
                        writeXMLNameValue(stream, "bonus", row->getString(QStringLiteral("Name")),
                                          FCString::numberWithSign(bonus));
                    }
                } catch (const std::exception& error) {
                    DDatabase::ReportQueryFailed(error);
                }
                if (started)
                    endXMLElement(stream, "bonuses");
            }
        }
        endXMLElement(stream, "protective-item");
    }
}

// Writes touch and flat-footed armour class as the rules engine computes them, then the modifiers,
// moving the enhancement of worn armour and shields out of the magic part.
void WriteArmorClass(DCharacter* character, QTextStream& stream)
{
    DACValues values;
    DHandBook::GetArmorClassValues(character, values);
    // The enhancement of the armour and shields worn adds to their own bonuses, which a touch
    // attack ignores; armour the class defence replaces counts neither.
    qint64 armorMagic = 0;
    qint64 shieldMagic = 0;
    DArmorShieldValues worn;
    // When the class defence rule is on and the character has a defense bonus, the armour's
    // enhancement stays in magic; only the shields' enhancement is moved.
    const bool armorReplaced = DDatabase::bClassDefenseBonus && values.defense != 0;
    if (!armorReplaced) {
        DHandBook::GetArmorShieldValues(character->GetEquipment(kEquipArmor), worn);
        armorMagic = worn.magicBonus;
    }
    for (int slot : {kEquipShield, kEquipSecondShield}) {
        DHandBook::GetArmorShieldValues(character->GetEquipment(slot), worn);
        shieldMagic += worn.magicBonus;
    }
    // Example: magic 5 with +2 armour and a +1 shield writes armor as its bonus plus 2, shield as
    // its bonus plus 1, and a misc magic of 2. The total stays the same.
    const qint64 magic = qint64(values.magic) - armorMagic - shieldMagic;
    startXMLElement(stream, "armor-class");
    // The sheets and stat blocks show the rules engine's numbers, never a sum of their own.
    int touch = 0;
    int flatFooted = 0;
    DHandBook::GetTouchAndFlatFootedArmorClass(character, touch, flatFooted);
    writeXMLElement(stream, "touch", touch);
    writeXMLElement(stream, "flat-footed", flatFooted);
    startXMLElement(stream, "modifiers");
    WriteModifier(stream, "base", values.base);
    WriteModifier(stream, "natural", values.natural);
    WriteModifier(stream, "ability", values.ability);
    WriteModifier(stream, "armor", DSaturate(values.armor + armorMagic));
    WriteModifier(stream, "shield", DSaturate(values.shield + shieldMagic));
    WriteModifier(stream, "size", values.size);
    // The class defence bonus is a part only where the rules give it.
    const qint64 defense = DDatabase::bClassDefenseBonus ? values.defense : 0;
    // With the rule off, the defense part is 0 and not marked always, so it is never written. With
    // the rule on, it is written always, even when it is 0.
    WriteMiscModifier(stream, {{"magic", magic},
                               {"feature", values.feature},
                               {"class", values.classBonus},
                               {"user", values.user},
                               {"defense", defense, DDatabase::bClassDefenseBonus}});
    endXMLElement(stream, "modifiers");
    // The damage reduction from the armour class values is written only under the
    // armour-as-damage-reduction rule.
    if (DDatabase::bArmorAsDR)
        writeXMLElement(stream, "damage-reduction", values.damageReduction);
    endXMLElement(stream, "armor-class");
}

void WriteSpeeds(DCharacter* character, QTextStream& stream)
{
    startXMLElement(stream, "speeds");
    FCPointerArray<DChosenSpeed>& speeds = character->GetSpeedArray();
    // One "speed" entry for each non-null speed. For an adjusted speed, the adjusted value is
    // written instead of the base value.
    for (int i = 0; i < speeds.GetSize(); ++i) {
        const DChosenSpeed* speed = speeds.GetAt(i);
        if (speed == nullptr)
            continue;
        const auto* adjusted = dynamic_cast<const DAdjChosenSpeed*>(speed);
        startXMLElement(stream, "speed");
        writeXMLElement(stream, "name", speed->GetSpeedDescriptionBase());
        writeXMLElement(stream, "value",
                        QString::number(adjusted != nullptr ? adjusted->GetAdjSpeedValue() : speed->GetSpeedValue()));
        endXMLElement(stream, "speed");
    }
    endXMLElement(stream, "speeds");
}

// Writes a skill's rank and ability modifier, then a misc total whose nested parts are written
// only when nonzero; the total itself is always written.
void WriteSkillModifiers(QTextStream& stream, const DChosenSkill& skill, int speed)
{
    startXMLElement(stream, "modifiers");
    // Total ranks are written with %g because they may be fractional: 4 is written "4" and 2.5 is
    // written "2.5".
    writeXMLNameValue(stream, "modifier", "rank", QString::asprintf("%g", double(skill.GetTotalRanks())));
    WriteModifier(stream, "ability", skill.GetAbilityMod());
    // Only the parts that are not 0.
    WriteMiscModifier(stream, {{"race", skill.GetRaceMod(), false},
                               {"magic", skill.GetMagicMod(), false},
                               {"feat", skill.GetFeatMod(), false},
                               {"synergy", skill.GetSkillMod(), false},
                               {"user", skill.GetUserMod(), false},
                               {"familiar", skill.GetFamiliarMod(), false},
                               {"other", skill.GetMiscMod(), false},
                               {"speed", speed, false}});
    endXMLElement(stream, "modifiers");
}

// Every skill's help text by GUID, as DDatabase::GetHelpText reads it, and (through the
// lookup scope) every skill's name: two queries rather than two for each skill. False after
// a failed query, when each is read alone.
bool ReadAllSkillTexts(QHash<QUuid, QString>& help)
{
    // Without a connection the read fails, and writeSkillsXML falls back to reading each skill's
    // help alone.
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    const QString table = DDatabase::GetTableName(kTableInfoSkill);
    try {
        // Asked by every export: the statements are kept prepared.
        {
            // Help texts are keyed by the GUID in column 1, with the text in column 2. The first
            // row for a GUID wins, and later duplicates are ignored.
            odbc::KeptStatement statement(connection, QStringLiteral("SELECT [Guid],[HelpText] FROM %1").arg(table));
            odbc::ResultSet* row = statement->executeQuery();
            while (row->next()) {
                const QUuid guid = row->getGUID(1);
                if (!help.contains(guid))
                    help.insert(guid, row->getString(2));
            }
        }
        // The names query applies the skill source filter. Each name goes to DDatabase::KeepName,
        // and nothing from it is returned here.
        odbc::KeptStatement statement(connection,
                                      QStringLiteral("SELECT [Guid],[Name] FROM %1%2")
                                          .arg(table, DDatabase::MakeSourceFilter(kTableInfoSkill, true, FCString())));
        odbc::ResultSet* row = statement->executeQuery();
        while (row->next())
            DDatabase::KeepName(kTableInfoSkill, row->getGUID(1), row->getString(2));
    } catch (const std::exception&) {
        // The partial result is cleared so callers never mix bulk and single reads. The error is
        // not reported here.
        help.clear();
        return false;
    }
    return true;
}

bool ReadSkillTexts(QHash<QUuid, QString>& help)
{
    // Every row of a stat block reads them: read once while a lookup scope lives (the names it
    // keeps live as long).
    static LookupKept<int, QHash<QUuid, QString>> kept;
    // Key 0 makes this a single-entry cache. The lambda runs only when nothing is kept and gives
    // nullopt on failure, which sends the caller to the per-skill fallback.
    std::optional<QHash<QUuid, QString>> texts = kept.get(0, [] {
        QHash<QUuid, QString> read;
        return ReadAllSkillTexts(read) ? std::optional<QHash<QUuid, QString>>(read) : std::nullopt;
    });
    if (!texts)
        return false;
    // The kept hash is copied out into the caller's hash.
    help = *texts;
    return true;
}

} // namespace

// Writes, in order: special attacks, special qualities, race features, feats, then the class
// features of each class, and last the companion's features inside the same "class-features"
// section.
void writeFeaturesXML(DCharacter* character, QTextStream& stream)
{
    startXMLElement(stream, "features");
    WriteSpecialAttacks(character, stream);
    WriteSpecialQualities(character, stream);
    // Race features are written as plain strings; the container appears only if there is at least
    // one.
    if (DRace* race = character->GetRace()) {
        FCArray<FCString>& texts = race->GetRaceFeatureArray();
        if (texts.GetSize() > 0) {
            startXMLElement(stream, "race-features");
            for (int i = 0; i < texts.GetSize(); ++i)
                writeXMLElement(stream, "race-feature", texts.GetAt(i));
            endXMLElement(stream, "race-features");
        }
    }
    WriteFeats(character, stream);
    FeatureFlags flags;
    // Classes whose record is unknown are skipped. For each other class, the automatic and then
    // the picked features go under one "class-feature" element named after the class.
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* characterClass = character->GetClassAtPosition(i);
        const DClassInfo* info = characterClass != nullptr ? Class::getInfo(characterClass->GetClassGuid()) : nullptr;
        if (info == nullptr)
            continue;
        flags.group = false;
        WriteClassFeatures(character, kFeaturesAutomatic, info, flags, stream);
        WriteClassFeatures(character, kFeaturesPicked, info, flags, stream);
        if (flags.group)
            endXMLElement(stream, "class-feature");
    }
    // Companion features are read with null info, so they are not filtered by class, and they go
    // under "animal-feature".
    flags.group = false;
    WriteClassFeatures(character, kFeaturesCompanion, nullptr, flags, stream);
    if (flags.group)
        endXMLElement(stream, "animal-feature");
    // The section is closed only if some class or the companion opened it.
    if (flags.section)
        endXMLElement(stream, "class-features");
    endXMLElement(stream, "features");
}

// Writes an item's description lines. A null item writes nothing.
void writeItemHelpXML(QTextStream& stream, DItem* item)
{
    if (item == nullptr)
        return;
    // A custom magic item lists its sub-item descriptions under "special", which is left out when
    // there are none, and never gets help text.
    if (item->GetItemType() == kItemCustomMagic) {
        if (item->GetSubItemCount() > 0) {
            startXMLElement(stream, "special");
            for (int i = 0; i < item->GetSubItemCount(); ++i)
                writeXMLElement(stream, "property", item->GetSubItemDescription(i));
            endXMLElement(stream, "special");
        }
        return;
    }
    // Any other item gets help text only when it has a base record to look the text up by.
    if (const DItemInfo* base = item->GetBaseItemInfo()) {
        FCString help;
        DHelp::GetItemHelpText(item->GetBaseItemType(), base->GetItemGuid(), help);
        writeXMLElement(stream, "help-text", help);
    }
}

namespace {

// The creature's natural attacks, each counted once however many routines hold it: one alone
// strikes with one and a half times the Strength bonus, even beside a weapon.
int NaturalAttackCount(FCPointerArray<DOffenseGroup>& groups)
{
    // Distinct offense ids of attack type across all groups, found by a linear search of the list.
    QList<int> ids;
    for (int g = 0; g < groups.GetSize(); ++g) {
        DOffenseGroup* group = groups.GetAt(g);
        if (group == nullptr)
            continue;
        FCArray<DOffenseItem>& offense = group->GetOffenseItemArray();
        for (int i = 0; i < offense.GetSize(); ++i)
            if (offense.GetAt(i).GetOffenseType() == DOffenseItem::kOffenseAttack &&
                !ids.contains(offense.GetAt(i).GetOffenseId()))
                ids << offense.GetAt(i).GetOffenseId();
    }
    return int(ids.size());
}

} // namespace

void writeWeaponsXML(DCharacter* character, QTextStream& stream)
{
    FCPointerArray<DOffenseGroup>& groups = character->GetOffenseGroupArray();
    // Counted once over all groups before writing, so the single attack of every entry uses the
    // same count.
    const int naturalAttacks = NaturalAttackCount(groups);
    for (int g = 0; g < groups.GetSize(); ++g) {
        DOffenseGroup* group = groups.GetAt(g);
        if (group == nullptr)
            continue;
        // One "weapons" element per non-null group, written even when the group is empty.
        startXMLElement(stream, "weapons");
        FCArray<DOffenseItem>& offense = group->GetOffenseItemArray();
        for (int i = 0; i < offense.GetSize(); ++i) {
            DOffenseItem entry = offense.GetAt(i);
            startXMLElement(stream, "weapon");
            // The bonus and attack string are those of the entry within its group. The attack
            // string is written only when non-empty.
            writeXMLElement(stream, "bonus", DOutputValues::OffenseBonus(character, entry));
            const FCString attackString = DOutputValues::OffenseAttackString(character, entry);
            if (!attackString.isEmpty())
                writeXMLElement(stream, "attack-string", attackString);
            // The entry as the one attack of an attack action, as a stat block's "Atk" lists it.
            const DOffenseItem alone = DHandBook::SingleAttackEntry(entry, naturalAttacks);
            writeXMLElement(stream, "single-bonus", DOutputValues::OffenseBonus(character, alone));
            writeXMLElement(stream, "single-damage", DOutputValues::OffenseDamage(character, alone));
            // Entries of type 0 are looked up among the character's attacks. If none is found, the
            // weapon entry keeps only its bonus lines.
            if (entry.GetOffenseType() == 0) {
                if (const DAttackInfo* attack = character->GetAttack(entry.GetOffenseId())) {
                    writeXMLElement(stream, "name", attack->GetAttackDescription());
                    writeXMLElement(stream, "type", attack->GetAttackRangeDescription());
                    writeXMLElement(stream, "damage", DOutputValues::OffenseDamage(character, entry));
                }
                endXMLElement(stream, "weapon");
                continue;
            }
            // Other entries are looked up as items. weapon stays null unless the base record is a
            // DWeaponInfo, and an item whose base type is not a weapon keeps only its bonus lines.
            DChosenItem* item = character->GetItem(entry.GetOffenseId());
            DWeaponInfo* weapon = item != nullptr ? dynamic_cast<DWeaponInfo*>(item->GetBaseItemInfo()) : nullptr;
            if (item != nullptr && item->GetBaseItemType() == kItemWeapon) {
                writeXMLElement(stream, "name", item->GetItemDescription());
                writeXMLElement(stream, "type",
                                weapon != nullptr ? DHandBook::BuildHelperInfoName(4, weapon->GetRangeType())
                                                  : FCString("Unknown"));
                writeXMLElement(stream, "damage", DOutputValues::OffenseDamage(character, entry));
                // Offense flag 4 is passed to the critical text; the same flag is what writes
                // "Double" below.
                writeXMLElement(stream, "critical", DOutputValues::WeaponCritical(character, item, entry.HasOffenseFlag(4)));
                writeXMLElement(stream, "range", DOutputValues::WeaponRange(character, weapon));
                // Weight is written with %g followed by " lb.", and is 0 when the item has no
                // record.
                const DItemInfo* record = item->GetItemInfo();
                writeXMLElement(stream, "weight",
                                QString::asprintf("%g", record != nullptr ? double(record->GetWeight()) : 0.0) +
                                    QStringLiteral(" lb."));
                // Flags are tested in the order 1, 4, 2, so the first one set decides. With none
                // set, no use-type is written.
                if (entry.HasOffenseFlag(1))
                    writeXMLElement(stream, "use-type", "One-Handed");
                else if (entry.HasOffenseFlag(4))
                    writeXMLElement(stream, "use-type", "Double");
                else if (entry.HasOffenseFlag(2))
                    writeXMLElement(stream, "use-type", "Two-Handed");
                if (weapon != nullptr) {
                    // size and item-size are written from the same value, chosen by the revised
                    // weapon size rule.
                    writeXMLElement(stream, "size",
                                    DHandBook::BuildSizeTypeString(DDatabase::bUseRevisedWeaponSize ? weapon->GetWielderSize()
                                                                                                    : weapon->GetSizeType()));
                    // Under the revised size rules a weapon is of the size of the wielder it is made
                    // for (a dwarf's waraxe is Medium), whatever size class it held before.
                    writeXMLElement(stream, "item-size",
                                    DHandBook::BuildSizeTypeString(DDatabase::bUseRevisedWeaponSize ? weapon->GetWielderSize()
                                                                                                    : weapon->GetSizeType()));
                    writeXMLElement(stream, "wielder-size", DHandBook::BuildSizeTypeString(weapon->GetWielderSize()));
                    writeXMLElement(stream, "damage-type", DHandBook::BuildHelperInfoName(5, weapon->GetDamageType()));
                } else {
                    // Without weapon info, all four size and type fields are written as "Unknown".
                    for (const char* name : {"size", "item-size", "wielder-size", "damage-type"})
                        writeXMLElement(stream, name, "Unknown");
                }
                writeItemHelpXML(stream, item);
                // 1 only when the character's monk base attack variable is nonzero and the weapon
                // counts as a monk unarmed weapon; otherwise 0.
                writeXMLElement(stream, "monk-weapon",
                                character->GetVariable(DCharacter::kVariableMonkBaseAttack) != 0 && weapon != nullptr &&
                                        weapon->GetIsMonkUnarmed()
                                    ? 1
                                    : 0);
            }
            endXMLElement(stream, "weapon");
        }
        endXMLElement(stream, "weapons");
    }
}

// Writes hit points, initiative, saves and attacks, then weapons, armour, shields and protective
// items inside one container, then armour class and speeds. position and owner reach only the
// saves.
void writeCombatXML(DCharacter* character, QTextStream& stream, int position, DCharacter* owner)
{
    writeXMLElement(stream, "hit-points", QString::number(character->GetCharacterStat(kStatHitPoints)));
    WriteInitiative(character, stream);
    WriteSaves(character, stream, position, owner);
    WriteAttacks(character, stream);
    startXMLElement(stream, "equiped-items");
    writeWeaponsXML(character, stream);
    WriteArmor(character, stream);
    WriteShields(character, stream);
    WriteProtectiveItems(character, stream);
    endXMLElement(stream, "equiped-items");
    WriteArmorClass(character, stream);
    WriteSpeeds(character, stream);
}

void writeSkillsXML(DCharacter* character, QTextStream& stream, int position, DCharacter* owner)
{
    // A familiar's ranks may be its master's.
    FCPointerSet<DChosenSkill> familiarSkills(kFCCounting);
    // For a familiar, its skills are computed from its owner into this local set; otherwise the
    // character's own skill set is used.
    const bool familiar = position == 0 && owner != nullptr;
    if (familiar)
        DHandBook::ComputeFamiliarSkills(owner, character, familiarSkills);
    FCPointerSet<DChosenSkill>& skills = familiar ? familiarSkills : character->GetSkillSet();
    // With no skills at all, no "skills" element is written.
    if (skills.GetSize() == 0)
        return;
    startXMLElement(stream, "skills");
    QHash<QUuid, QString> helpTexts;
    // Texts are read once for all skills. On false, each skill's help is read on its own below.
    const bool textsRead = ReadSkillTexts(helpTexts);
    bool emptyCraftWritten = false;
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* skill = nullptr;
    while (skills.NextObject(skill, cursor)) {
        if (skill == nullptr)
            continue;
        const DSkillInfo* info = DDatabase::GetSkillInfo(skill->GetSkillId());
        // Skipped: skills with no record, and skills with no values that cannot be used untrained.
        if (info == nullptr || (!skill->DoesSkillHaveValues() && !info->GetUseUntrained()))
            continue;
        QString name = skill->GetSkillDescription();
        // A Craft skill with no ranks and no race, magic or feat modifier is written only once,
        // renamed as a blank form; later ones are dropped. User and other modifiers are not
        // checked here.
        if (skill->GetSkillId() == kSkillCraft && skill->GetTotalRanks() == 0 && skill->GetRaceMod() == 0 &&
            skill->GetMagicMod() == 0 && skill->GetFeatMod() == 0) {
            if (emptyCraftWritten)
                continue;
            emptyCraftWritten = true;
            name = QStringLiteral("Craft (__________)");
        }
        startXMLElement(stream, "skill");
        writeXMLElement(stream, "name", name);
        // "armor-check" is written when the armour penalty applies. Otherwise, a nonzero penalty
        // in pounds writes "armor-check" under gameStyle 1 and "weight-check" under any other
        // style.
        if (info->GetDoesACPenaltyApply())
            writeXMLElement(stream, "armor-check", 1);
        else if (info->GetPenaltyPounds() != 0)
            writeXMLElement(stream, DDatabase::gameStyle == 1 ? "armor-check" : "weight-check", 1);
        if (info->GetUseUntrained())
            writeXMLElement(stream, "untrained", 1);
        // The key ability's abbreviation is written only for an id in range, with "+" added when
        // the key-ability-changed flag is set.
        const int ability = skill->GetAbilityModId();
        if (ability >= 0 && ability < kAbilityCount)
            writeXMLElement(stream, "ability",
                            QString::fromLatin1(kModStringsLower[ability]) +
                                (skill->HasSkillFlag(kSkillFlagKeyAbilityChanged) ? QStringLiteral("+") : QString()));
        WriteSkillModifiers(stream, *skill, DHandBook::ComputeSkillSpeedModifier(character, skill->GetSkillId()));
        FCString help;
        // If the bulk read failed, each help text is read on its own. If it succeeded but the GUID
        // is missing, help stays empty and an empty element is still written.
        if (!textsRead)
            DDatabase::GetHelpText(kTableInfoSkill, skill->GetSkillId(), help);
        else if (auto text = helpTexts.constFind(skill->GetSkillId()); text != helpTexts.constEnd())
            help = *text;
        writeXMLElement(stream, "short-description", help);
        endXMLElement(stream, "skill");
    }
    endXMLElement(stream, "skills");
}
