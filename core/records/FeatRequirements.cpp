/*
 * Decides whether a character or a race may take a feat and, when lines are passed, writes one
 * status line per requirement. isAllowed checks stacking and, for a character, casting for
 * item-creation feats, then areRequirementsMet walks the feat's "[info Feat Requirements]" rows,
 * sending each to testRequirement and addRequirement, and folds class rows, race-family rows and
 * or-groups apart from the plain rows before checking ability needs from "[info Feat Bonuses]".
 * The rows come either from per-feat prepared statements or, while a RowsScope lives, from one
 * read of the whole table kept in the static Scope and checked against the connection's change
 * stamp. The bonus-feat helpers read "[info Class Bonus Feats]" and limit a class to one pick per
 * offered level.
 */
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenFeature.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/database/DDatabase.h"
#include "core/database/FormatRecordText.h"
#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRecordRow.h"
#include "core/records/DRequirementLine.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellBase.h"
#include "core/records/DTemplateEffect.h"
#include "core/records/Feat.h"
#include "core/records/FeatRequirementKinds.h"
#include "core/rules/DHandBook.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <memory>

// Prepared on the first per-feat read and reused after that; RequirementsReady guards it, and
// dropStatements deletes it and clears the flag so the next connection prepares its own.
odbc::PreparedStatement* Feat::Requirements = nullptr;
bool Feat::RequirementsReady = false;
// The rows the outermost RowsScope read. They outlive the scope when the connection gave a stamp;
// requirementRows and abilityNeeds use them only while ScopeDepth is above 0.
std::unique_ptr<Feat::ScopeRows> Feat::Scope;
int Feat::ScopeDepth = 0;

// The columns of a "[info Feat Requirements]" row that the checks and lines read.
struct Feat::RequirementRow
{
    // The Id column: the GUID of the feat the row belongs to. The per-feat query matches on it and
    // the scope read groups by it.
    QUuid id;
    int type = 0;
    // Kept as the full 64-bit values read. The tests take their low 32 bits through
    // FeatRequirementsLow32, while addRequirement prints the full value.
    qint64 ability = 0;
    qint64 data = 0;
    qint64 subData = 0;
    QUuid featId;
    QUuid skillId;
    QUuid classGuid;
    QUuid dataGuid;
    // Rows of one group above 0 are alternatives: the group is met when every row of one of
    // its branches is.
    int orGroup = 0;
    // Both stay 0 when the table lacks the column, and a group of 0 makes the row a plain
    // requirement.
    int orBranch = 0;
    // What a requirement the program cannot test says, or a note to the one it tests.
    QString text;
};

// Where a result's optional columns are: -1 when a table (an older or a hand-made one) has none.
struct Feat::RequirementColumns
{
    // FindOptional gives -1 for a missing column, and readRow then leaves the row's defaults in
    // place.
    int orGroup = -1;
    int orBranch = -1;
    int text = -1;

    explicit RequirementColumns(odbc::ResultSet* rows)
        : orGroup(DRecordRow::FindOptional(rows, QStringLiteral("OrGroup"))),
          orBranch(DRecordRow::FindOptional(rows, QStringLiteral("OrBranch"))),
          text(DRecordRow::FindOptional(rows, QStringLiteral("Text")))
    {
    }
};

// What the scopes read: rows by the lower-case text of their feat's Id, as the per-feat queries
// match it (the Id columns compare without case). Kept from one scope to the next while the
// connection and its stamp stay the same.
struct Feat::ScopeRows
{
    // Empty when the connection gave no stamp. Such rows belong to one scope only and its
    // destructor drops them.
    std::optional<odbc::ChangeStamp> stamp;
    // Each read flag is set before its read is tried, so a failed read is not repeated while this
    // ScopeRows lives; the failed flag sends every lookup back to the per-feat statements.
    bool requirementsRead = false;
    bool requirementsFailed = false;
    QHash<QString, std::vector<RequirementRow>> requirements;
    bool needsRead = false;
    bool needsFailed = false;
    QHash<QString, std::vector<int>> abilityNeeds;
};

namespace {

// The key a per-feat query's "Id=?" matches: the GUID's text without case. A text outside ASCII
// never equals a GUID's under that comparison, so it gets no key.
bool IdKey(const QString& text, QString& key)
{
    // Any character at or above 0x80 rejects the text; otherwise the key is the lower-case text,
    // so "ABC" and "abc" land in one list.
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    key = text.toLower();
    return true;
}


// Proficiency flags of a character.
constexpr unsigned kFeatRequirementsProfMartial = 2;
constexpr unsigned kProfLightArmor = 8;
constexpr unsigned kProfMediumArmor = 16;
// "[info Feat Bonuses]" rows of this type name an ability the feat needs.
constexpr int kBonusNeedsAbility = 8;
// Feat types above this also count the feats of the type this much lower.
constexpr int kFeatTypeCombined = 4100;

// Keeps the low 32 bits and reads them as a signed int: 4294967301 gives 5, and -1 stays -1.
int FeatRequirementsLow32(qint64 value) { return int(quint32(quint64(value))); }

QString FeatRequirementsTable(int index) { return DDatabase::GetTableName(index); }

// The spells a character can cast, for the spell requirements: built per test, dropped after.
class SpellList
{
public:
    // The complete list is built once when the SpellList is made. Each Has walks the result set in
    // full, comparing only the elements that are DSpellBase and skipping the rest, so a test that
    // asks several times should keep one SpellList.
    explicit SpellList(DCharacter* character) { DHandBook::BuildCompleteSpellList(character, mAll, mResult, kSpellCasterNone); }
    bool Has(const QUuid& spell)
    {
        FCPointerSet<FCObject>::Cursor cursor;
        mResult.InitializeIterator(cursor);
        FCObject* element = nullptr;
        while (mResult.NextObject(element, cursor))
            if (const auto* base = dynamic_cast<const DSpellBase*>(element); base != nullptr && base->GetSpellGuid() == spell)
                return true;
        return false;
    }

private:
    FCPointerSet<FCObject> mAll;
    FCPointerSet<FCObject> mResult;
};

// At least count rows of the query name (column) a spell of the list; a failed query ends the
// count where it stands, without a message.
bool CountSpellRows(DCharacter* character, const QString& sql, const QString& column, int count)
{
    // A count below 1 is met with no query and no spell list.
    if (count < 1)
        return true;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    SpellList spells(character);
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        // Reading stops as soon as enough spells have matched. For a count of 2 and rows A, B, C
        // where A and C are on the list, the count reaches 0 at C and the result is true.
        while (count > 0 && rows->next())
            if (spells.Has(rows->getGUID(column)))
                --count;
    } catch (const std::exception&) {
    }
    // After a caught exception the count stands where the loop left it, so the rows matched before
    // the failure still count.
    return count < 1;
}

bool ClassFeatureMet(DCharacter* character, const QUuid& feature, int data)
{
    // Looks through the character's three feature arrays, indices 0 to 2. An entry with Var1 of 0
    // or more takes its value from the character variable Var1 names; otherwise it uses the
    // feature's own data. A data below 1 is met by any entry of the feature. For data 3, an entry
    // worth 2 does not meet it and the search goes on to the next entry.
    for (int array = 0; array < 3; ++array) {
        FCPointerArray<DChosenFeature>& features = character->GetFeatureArray(array);
        for (int i = 0; i < features.GetSize(); ++i) {
            const DChosenFeature* chosen = features.GetAt(i);
            if (chosen == nullptr || chosen->GetFeatureGuid() != feature)
                continue;
            const int value = chosen->GetVar1() >= 0 ? character->GetVariable(chosen->GetVar1()) : chosen->GetFeatureData();
            if (data < 1 || value >= data)
                return true;
        }
    }
    return false;
}

// The highest caster level of the spell-like abilities of a creature, those its templates give
// included: a spell of one without a caster level of its own is cast at the creature's Hit Dice.
// 0 without any.
int SpellLikeCasterLevel(DCharacter* character, DRace* race)
{
    // A character's Hit Dice are its character level, a bare race's are its Hit Die count, and
    // with neither they are 0.
    const int hitDice = character != nullptr ? int(character->GetCharacterLevel())
                        : race != nullptr    ? int(race->GetHitDieCount())
                                             : 0;
    int highest = 0;
    const auto look = [&highest, hitDice](DSpecialAttack* attack) {
        auto* spells = dynamic_cast<DSpecialAttackSpells*>(attack);
        if (spells == nullptr)
            return;
        FCPointerArray<DSpell>& list = spells->GetSpellArray();
        for (int i = 0; i < list.GetSize(); ++i)
            if (const DSpell* spell = list.GetAt(i))
                highest = std::max(highest, spell->GetCasterLevel() > 0 ? spell->GetCasterLevel() : hitDice);
    };
    if (race != nullptr) {
        FCPointerArray<DSpecialAttack>& attacks = race->GetSpecialAttackArray();
        for (int i = 0; i < attacks.GetSize(); ++i)
            look(attacks.GetAt(i));
    }
    if (character != nullptr)
        for (int i = 0; i < character->GetTemplateEffectArray().GetSize(); ++i) {
            // One special attack is made for each template effect index, and look picks out those
            // that carry spells.
            const FCRef<DSpecialAttack> made(character->MakeSpecialAttackFromTemplateEffect(i));
            look(made.get());
        }
    return highest;
}

bool SpellLevelMet(DCharacter* character, int kind, int level)
{
    // Met when the highest spell level the character reaches for the caster type is at least
    // level.
    const auto reaches = [character, level](int type) { return Class::maxSpellLevelForType(character, type) >= level; };
    // kArcaneAndDivine needs both types to reach the level, while kArcaneOrDivine needs either.
    // Any kind outside 0 to 4 fails.
    switch (kind) {
    case featreq::kArcaneOrDivine: return reaches(kSpellCasterArcane) || reaches(kSpellCasterDivine);
    case featreq::kArcane: return reaches(kSpellCasterArcane);
    case featreq::kDivine: return reaches(kSpellCasterDivine);
    case featreq::kArcaneAndDivine: return reaches(kSpellCasterArcane) && reaches(kSpellCasterDivine);
    case featreq::kPsionic: return reaches(kSpellCasterPsionic);
    default: return false;
    }
}

bool CastsHighestMet(DCharacter* character, int kind)
{
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
        if (info == nullptr)
            continue;
        const int type = info->GetSpellCasterType();
        // No case takes kArcaneAndDivine, so a requirement with that kind finds no qualifying
        // class and fails.
        const bool qualifies = (kind == featreq::kArcaneOrDivine && (type == kSpellCasterArcane || type == kSpellCasterDivine)) ||
                               (kind == featreq::kArcane && type == kSpellCasterArcane) ||
                               (kind == featreq::kDivine && type == kSpellCasterDivine) ||
                               (kind == featreq::kPsionic && type == kSpellCasterPsionic);
        if (!qualifies)
            continue;
        // The class must be able to cast some spell level of 1 or more, and the character must
        // have at least one spell per day at that highest level.
        const int highest = DHandBook::GetMaxSpellLevelForClass(entry->GetClassGuid());
        if (highest >= 1 && entry->GetSpellsPerDay(highest) > 0)
            return true;
    }
    return false;
}

// Whether any kind of a skill with kinds ("Perform (Sing)") has the ranks.
bool AnyKindRanks(DCharRaceBase* who, const QUuid& skill, int ranks)
{
    FCPointerSet<DChosenSkill>& skills = who->GetSkillSet();
    FCPointerSet<DChosenSkill>::Cursor cursor;
    skills.InitializeIterator(cursor);
    DChosenSkill* chosen = nullptr;
    while (skills.NextObject(chosen, cursor))
        if (chosen != nullptr && chosen->GetSkillId() == skill && chosen->GetTotalRanks() >= float(ranks))
            return true;
    return false;
}

// The race's special attacks, and for a character those its templates give.
bool HasAnySpecialAttack(DCharacter* character, DRace* race)
{
    if (race != nullptr && race->GetSpecialAttackArray().GetSize() > 0)
        return true;
    if (character == nullptr)
        return false;
    const FCPointerArray<DTemplateEffect>& effects = character->GetTemplateEffectArray();
    for (int i = 0; i < effects.GetSize(); ++i) {
        const DTemplateEffect* effect = effects.GetAt(i);
        // Only applied template effects of the special-attack kind count.
        if (effect != nullptr && effect->GetIsApplied() && effect->GetEffectType() == DTemplateEffect::kEffectSpecialAttack)
            return true;
    }
    return false;
}

float ManifesterLevel(DCharacter* character)
{
    float highest = 0.0f;
    for (int i = 0; i < character->GetClassCount(); ++i) {
        DCharacterClass* entry = character->GetClassAtPosition(i);
        const DClassInfo* info = entry != nullptr ? Class::getInfo(entry->GetClassGuid()) : nullptr;
        // Gives the highest single psionic class level, not the sum over psionic classes.
        if (info != nullptr && info->GetSpellCasterType() == kSpellCasterPsionic && entry->GetLevel() > highest)
            highest = entry->GetLevel();
    }
    return highest;
}

// A feat's ability needs, asked for every feat a list shows: prepared once.
odbc::PreparedStatement* AbilityNeeds = nullptr;

} // namespace

void Feat::dropStatements()
{
    // Both statements were prepared on the closing connection. Deleting them and clearing
    // RequirementsReady and AbilityNeeds makes the next query prepare anew on whatever connection
    // follows.
    delete Requirements;
    Requirements = nullptr;
    RequirementsReady = false;
    delete AbilityNeeds;
    AbilityNeeds = nullptr;
    // The rows read belong to the database being closed.
    forgetRows();
}

void Feat::forgetRows() { Scope.reset(); }

// The post-increment makes only the first live scope the outermost one. Nested scopes touch
// nothing and use the outermost one's rows.
Feat::RowsScope::RowsScope() : mOutermost(ScopeDepth++ == 0)
{
    if (!mOutermost)
        return;
    odbc::Connection* connection = DDatabase::GetConnection();
    const std::optional<odbc::ChangeStamp> stamp = connection != nullptr ? connection->changeStamp() : std::nullopt;
    // With no connection or no stamp there is no way to know later whether the rules changed, so
    // the rows are made fresh for this scope and dropped when it ends.
    if (!stamp) {
        // Without a stamp the rows are read for this scope only.
        Scope = std::make_unique<ScopeRows>();
        return;
    }
    // Kept rows are reused only when they carry the same stamp. With no kept rows or a differing
    // stamp, a fresh ScopeRows starts empty and the next check reads the tables again.
    if (Scope == nullptr || Scope->stamp != stamp) {
        Scope = std::make_unique<ScopeRows>();
        Scope->stamp = stamp;
    }
}

Feat::RowsScope::~RowsScope()
{
    // The depth always drops. Only the outermost scope may drop the rows, and only stampless ones;
    // stamped rows stay for the next scope.
    --ScopeDepth;
    if (mOutermost && Scope != nullptr && !Scope->stamp)
        Scope.reset();
}

QSet<QUuid> Feat::getBonusFeatsOfClass(const QUuid& classGuid)
{
    QSet<QUuid> feats;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return feats;
    try {
        odbc::KeptStatement statement(
            connection,
            QStringLiteral("SELECT FeatId FROM %1 WHERE (ClassId=?)").arg(FeatRequirementsTable(kTableInfoClassBonusFeats)));
        statement->setGUID(1, classGuid);
        odbc::ResultSet* rows = statement->executeQuery();
        while (rows->next())
            feats.insert(rows->getGUID(1));
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    // After a reported failure the caller gets the feats read before it, possibly none.
    return feats;
}

QHash<QUuid, Feat::BonusOffer> Feat::getBonusFeatOffers(const QUuid& classGuid)
{
    QHash<QUuid, BonusOffer> offers;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return offers;
    try {
        odbc::KeptStatement statement(
            connection,
            QStringLiteral("SELECT * FROM %1 WHERE (ClassId=?)").arg(FeatRequirementsTable(kTableInfoClassBonusFeats)));
        statement->setGUID(1, classGuid);
        odbc::ResultSet* rows = statement->executeQuery();
        // Without a Level column every offer is at level 0, meaning every level. Without
        // NoPrerequisites no offer waives the prerequisites.
        const int level = DRecordRow::FindOptional(rows, QStringLiteral("Level"));
        const int free = DRecordRow::FindOptional(rows, QStringLiteral("NoPrerequisites"));
        while (rows->next()) {
            BonusOffer offer;
            offer.level = level >= 0 ? DRecordRow::Int(rows, level) : 0;
            offer.noPrerequisites = free >= 0 && DRecordRow::Int(rows, free) != 0;
            // insert replaces, so when a class lists a feat twice the last row read decides its
            // offer.
            offers.insert(rows->getGUID(QStringLiteral("FeatId")), offer);
        }
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
    }
    return offers;
}

bool Feat::isAllowedByOffer(DCharRaceBase* who, bool isCharacter, DFeatInfo* info, const QUuid& target, const QUuid& subTarget,
                            const BonusOffer& offer, QStringList* lines)
{
    // When the offer waives prerequisites, only the stacking rule applies: the item-creation
    // casting check and the requirement rows are both skipped, and no lines are written.
    if (!offer.noPrerequisites)
        return isAllowed(who, isCharacter, info, target, subTarget, lines);
    if (info == nullptr)
        return false;
    const int stack = info->GetFeatStackType();
    // The same stacking rule as isAllowed: stack type 1 always passes, stack type 2 passes with a
    // null target, and otherwise the feat must not be held with this target and sub-target.
    return stack == 1 || (stack == 2 && target.isNull()) || !who->HasFeat(info->GetFeatGuid(), target, subTarget, QUuid());
}

bool Feat::isBonusFeatOpen(DCharacter* character, const QUuid& classGuid, DFeatInfo* info, const QUuid& target,
                           const QUuid& subTarget, const QHash<QUuid, BonusOffer>& offers)
{
    if (character == nullptr || info == nullptr)
        return false;
    const auto offer = offers.constFind(info->GetFeatGuid());
    const DCharacterClass* own = character->GetClassPointer(classGuid);
    if (offer == offers.constEnd() || own == nullptr)
        return false;
    // Level 0 offers skip both the level check and the one-pick rule.
    if (offer->level > 0) {
        if (int(own->GetLevel()) < offer->level)
            return false;
        // One pick of the level's feats.
        FCPointerSet<DChosenFeat>& feats = character->GetFeatSet();
        FCPointerSet<DChosenFeat>::Cursor cursor;
        feats.InitializeIterator(cursor);
        DChosenFeat* feat = nullptr;
        // Looks for a class bonus feat already chosen for this class whose own offer has the same
        // level. Say the class offers X and Y at level 5 and X was taken as its bonus feat: Y is
        // then closed, and so is X.
        while (feats.NextObject(feat, cursor)) {
            if (feat == nullptr || feat->GetClassGuid() != classGuid || !feat->HasFeatFlag(DChosenFeat::kFlagClassBonus))
                continue;
            const auto taken = offers.constFind(feat->GetFeatGuid());
            if (taken != offers.constEnd() && taken->level == offer->level)
                return false;
        }
    }
    // The character passes as a character, and with no lines no text is built.
    return isAllowedByOffer(character, true, info, target, subTarget, *offer, nullptr);
}

Feat::RequirementRow Feat::readRow(odbc::ResultSet* row, const RequirementColumns& columns)
{
    RequirementRow read;
    read.id = row->getGUID(QStringLiteral("Id"));
    read.type = FeatRequirementsLow32(row->getLong(QStringLiteral("Type")));
    read.ability = row->getLong(QStringLiteral("Ability"));
    read.data = row->getLong(QStringLiteral("Data"));
    read.subData = row->getLong(QStringLiteral("SubData"));
    read.featId = row->getGUID(QStringLiteral("FeatId"));
    read.skillId = row->getGUID(QStringLiteral("SkillId"));
    read.classGuid = row->getGUID(QStringLiteral("Class"));
    read.dataGuid = row->getGUID(QStringLiteral("DataGuid"));
    if (columns.orGroup >= 0)
        read.orGroup = FeatRequirementsLow32(row->getLong(columns.orGroup));
    if (columns.orBranch >= 0)
        read.orBranch = FeatRequirementsLow32(row->getLong(columns.orBranch));
    if (columns.text >= 0)
        read.text = DRecordRow::ShownString(row, columns.text);
    return read;
}

const std::vector<Feat::RequirementRow>& Feat::requirementRows(odbc::Connection* connection, const QUuid& featGuid,
                                                               std::vector<RequirementRow>& own)
{
    // A forgetRows during a live scope leaves Scope null, and the per-feat statement is used then
    // as it is outside any scope.
    ScopeRows* const scope = ScopeDepth > 0 ? Scope.get() : nullptr;
    if (scope != nullptr && !scope->requirementsRead) {
        scope->requirementsRead = true;
        try {
            // In table order, as the per-feat query gives each feat's rows.
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            // Index 2 of the feat table list, "[info Feat Requirements]", read whole so every
            // feat's rows come from one query.
            odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT * FROM %1").arg(getTableName(2)));
            const RequirementColumns columns(rows);
            QString key;
            while (rows->next())
                if (IdKey(rows->getString(QStringLiteral("Id")), key))
                    scope->requirements[key].push_back(readRow(rows, columns));
        } catch (const std::exception&) {
            // Each feat asks for its own rows then, and says so should that fail too.
            scope->requirementsFailed = true;
            scope->requirements.clear();
        }
    }
    if (scope != nullptr && !scope->requirementsFailed) {
        // A feat without rows gets this shared empty vector, so the returned reference outlives
        // the call.
        static const std::vector<RequirementRow> none;
        const auto found = scope->requirements.constFind(toGuidText(featGuid));
        return found != scope->requirements.constEnd() ? found.value() : none;
    }
    // Outside a scope, or after the scope read failed, each feat runs the prepared statement. Its
    // exceptions reach areRequirementsMet, which reports them and fails the feat.
    if (!RequirementsReady) {
        Requirements = connection->prepareStatement(QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(getTableName(2)));
        RequirementsReady = true;
    }
    Requirements->setGUID(1, featGuid);
    std::unique_ptr<odbc::ResultSet> rows(Requirements->executeQuery());
    const RequirementColumns columns(rows.get());
    while (rows->next())
        own.push_back(readRow(rows.get(), columns));
    // The rows go into the caller's own, so the reference lives as long as the caller's vector.
    return own;
}

const std::vector<int>& Feat::abilityNeeds(odbc::Connection* connection, const QUuid& featGuid, std::vector<int>& own)
{
    ScopeRows* const scope = ScopeDepth > 0 ? Scope.get() : nullptr;
    if (scope != nullptr && !scope->needsRead) {
        scope->needsRead = true;
        try {
            odbc::KeptStatement statement(
                connection,
                QStringLiteral("SELECT Id, Target FROM %1 WHERE ([Type]=?)").arg(FeatRequirementsTable(kTableInfoFeatBonuses)));
            statement->setInt(1, kBonusNeedsAbility);
            odbc::ResultSet* rows = statement->executeQuery();
            QString key;
            while (rows->next())
                if (IdKey(rows->getString(1), key))
                    scope->abilityNeeds[key].push_back(FeatRequirementsLow32(rows->getLong(2)));
        } catch (const std::exception&) {
            scope->needsFailed = true;
            scope->abilityNeeds.clear();
        }
    }
    if (scope != nullptr && !scope->needsFailed) {
        static const std::vector<int> none;
        const auto found = scope->abilityNeeds.constFind(toGuidText(featGuid));
        return found != scope->abilityNeeds.constEnd() ? found.value() : none;
    }
    // Prepared once, then reused with new parameters. Any exception propagates to abilitiesMet.
    if (AbilityNeeds == nullptr)
        AbilityNeeds = connection->prepareStatement(
            QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?) AND ([Type]=?)").arg(FeatRequirementsTable(kTableInfoFeatBonuses)));
    AbilityNeeds->setGUID(1, featGuid);
    AbilityNeeds->setInt(2, kBonusNeedsAbility);
    std::unique_ptr<odbc::ResultSet> rows(AbilityNeeds->executeQuery());
    while (rows->next())
        own.push_back(FeatRequirementsLow32(rows->getLong(QStringLiteral("Target"))));
    return own;
}

bool Feat::isAllowed(DCharRaceBase* who, bool isCharacter, DFeatInfo* info, const QUuid& target, const QUuid& subTarget,
                     QStringList* lines)
{
    if (info == nullptr)
        return false;
    bool allowed = true;
    const int stack = info->GetFeatStackType();
    // Stack type 1 may be taken again; stack type 2 again without a target.
    if (!(stack == 1 || (stack == 2 && target.isNull())))
        allowed = !who->HasFeat(info->GetFeatGuid(), target, subTarget, QUuid());
    // Only characters are checked for casting. A race may take an item-creation feat so long as
    // its requirements are met.
    if (allowed && isCharacter && info->GetFeatType() == kFeatTypeItemCreation)
        allowed = static_cast<DCharacter*>(who)->GetCharacterStat(kStatSpellCasterLevel) > 0;
    // The requirements, and so the lines, are reached only when stacking and casting pass; a feat
    // refused earlier writes no lines.
    if (allowed)
        return areRequirementsMet(who, isCharacter, info->GetFeatGuid(), lines);
    return allowed;
}

bool Feat::testRequirement(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid, const RequirementRow& row, int type)
{
    const int data = FeatRequirementsLow32(row.data);
    const int subData = FeatRequirementsLow32(row.subData);
    DCharacter* character = isCharacter ? static_cast<DCharacter*>(who) : nullptr;
    // For a character, race is its own race; for a race, race is who itself.
    DRace* race = isCharacter ? character->GetRace() : static_cast<DRace*>(who);

    // The kinds that a race may meet.
    switch (type) {
    case featreq::kFeat: {
        const QUuid feat = row.featId;
        const QUuid target = row.dataGuid;
        // A race needs the feat itself, with the row's DataGuid as its target.
        if (character == nullptr)
            return who->HasFeat(feat, target, QUuid(), QUuid());
        // Proficiencies the classes give count as the feats.
        if ((feat == kFeatArmorProfLight && character->HasProfFlag(kProfLightArmor)) ||
            (feat == kFeatArmorProfMedium && character->HasProfFlag(kProfMediumArmor)) ||
            (feat == kFeatMartialWeaponProf && character->HasProfFlag(kFeatRequirementsProfMartial)) ||
            (feat == kFeatTwoWeaponFighting && character->IsClass(kClassRanger)))
            return true;
        // A character without a matching class proficiency needs the feat chosen with the row's
        // DataGuid.
        return character->GetFeat(feat, QUuid(), target, QUuid()) != nullptr;
    }
    case featreq::kSkill: {
        // A skill requirement of 0 ranks is met without looking at the skills.
        if (data == 0)
            return true;
        const DChosenSkill* skill = who->GetSkillPointer(row.skillId, row.dataGuid);
        if (skill != nullptr)
            return skill->GetTotalRanks() >= float(data);
        // A skill of several kinds without a kind named: the ranks of any one kind ("any Perform 24").
        return row.dataGuid.isNull() && AnyKindRanks(who, row.skillId, data);
    }
    case featreq::kSpeed: return race != nullptr && race->GetSpeedPointer(data) != nullptr;
    // This tests whether the race offers the feat being checked, featGuid, not a feat named by the
    // row.
    case featreq::kRacialFeat: return race != nullptr && race->HasAvailableFeat(featGuid);
    case featreq::kEffectiveLevel:
        return character != nullptr ? character->GetEffectiveCharacterLevel() >= data
                                    : race->GetEffectiveCharacterLevel() >= data;
    case featreq::kRaceFamily: return race != nullptr && race->GetRaceFamilyId() == data;
    case featreq::kQuality:
        return character != nullptr ? character->HasSpecialQuality(row.dataGuid) : race->HasRacialSpecialQuality(row.dataGuid);
    case featreq::kAttack:
        // No attack named: any special attack.
        if (row.dataGuid.isNull())
            return HasAnySpecialAttack(character, race);
        return character != nullptr ? character->HasSpecialAttack(row.dataGuid) : race->HasSpecialAttack(row.dataGuid);
    case featreq::kNotPsionic:
        // A race has no power points.
        return character == nullptr ||
               DHandBook::GetBasePowerPoints(character, nullptr) + DHandBook::GetBonusPowerPoints(character, nullptr) < 1;
    case featreq::kSizeAtLeast: return race != nullptr && race->GetSizeId() >= data;
    case featreq::kNaturalArmor: return race != nullptr && race->GetNaturalAC() >= data;
    case featreq::kNaturalWeapon: return race != nullptr && race->GetAttackMap().GetSize() > 0;
    case featreq::kLanguages: return who->GetLanguageMap().GetSize() >= data;
    case featreq::kCondition: return true;
    case featreq::kGranted: return false;
    // A data below 1 counts as 1. With data 0, a creature whose highest spell-like caster level is
    // 0, which means none, fails.
    case featreq::kSpellLike: return SpellLikeCasterLevel(character, race) >= std::max(data, 1);
    case featreq::kFeatType: {
        int count = who->GetFeatTypeCount(DFeatType(data));
        // With data 4105 and subData 3, two feats of type 4105 and one of type 5 make 3, which is
        // enough.
        if (data >= kFeatTypeCombined)
            count += who->GetFeatTypeCount(DFeatType(data - kFeatTypeCombined));
        return count >= subData;
    }
    default: break;
    }
    // Every other kind asks about a character.
    if (character == nullptr)
        return false;
    switch (type) {
    case featreq::kBaseAttack: {
        DAttackValues values;
        DHandBook::GetAttackValues(character, 0, values);
        // The epic part adds to the base, so base 20 plus epic 2 meets a data of 22.
        return values.base + values.epic >= data;
    }
    case featreq::kAbility: return character->GetAbilityStat(FeatRequirementsLow32(row.ability)) >= data;
    case featreq::kCasterLevel: return character->GetCharacterStat(kStatSpellCasterLevel) >= data;
    case featreq::kClass: return character->IsClassLevel(row.classGuid, data);
    case featreq::kCharacterLevel: return character->GetCharacterLevel() >= float(data);
    case featreq::kSpell: return SpellList(character).Has(row.dataGuid);
    case featreq::kDomainSpells:
        return CountSpellRows(character,
                              QStringLiteral("SELECT * FROM %1 WHERE (DomainId=%2)")
                                  .arg(FeatRequirementsTable(kTableInfoSpellLevel), toODBCString(row.dataGuid)),
                              QStringLiteral("Id"), data);
    case featreq::kSchoolSpells:
        return CountSpellRows(character,
                              QStringLiteral("SELECT * FROM %1 WHERE (SchoolId=%2) ORDER BY Name")
                                  .arg(FeatRequirementsTable(kTableInfoSpell), toODBCString(row.dataGuid)),
                              QStringLiteral("Guid"), data);
    case featreq::kDomain: return character->WorshipsDomain(row.dataGuid);
    case featreq::kAlignment: return character->GetAlignmentId() == data;
    // Every bit of data must be set in the alignment id. With data 6, an id of 7 passes, while 5
    // fails because 5 & 6 is 4.
    case featreq::kPartialAlignment: return (character->GetAlignmentId() & data) == data;
    case featreq::kClassFeature: return ClassFeatureMet(character, row.dataGuid, data);
    case featreq::kSpellLevel: return SpellLevelMet(character, subData, data);
    case featreq::kCastsHighest: return CastsHighestMet(character, data);
    case featreq::kBasePowerPoints: return DHandBook::GetBasePowerPoints(character, nullptr) >= data;
    case featreq::kBaseFortitude:
    case featreq::kBaseReflex:
    case featreq::kBaseWill: {
        DSavingThrowValues values;
        // Type minus kBaseFortitude gives 0 for Fortitude, 1 for Reflex and 2 for Will, the save
        // index passed to the character.
        character->GetSavingThrowValues(type - featreq::kBaseFortitude, values);
        return values.base + values.epic >= data;
    }
    // SubData names the variable and data is its minimum.
    case featreq::kVariable: return character->GetVariable(subData) >= data;
    case featreq::kPowerPoints:
        return DHandBook::GetBasePowerPoints(character, nullptr) + DHandBook::GetBonusPowerPoints(character, nullptr) >= data;
    case featreq::kManifesterLevel: return ManifesterLevel(character) >= float(data);
    default: return false;
    }
}

bool Feat::abilitiesMet(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection no needs can be read, and the feat passes this check.
    if (connection == nullptr)
        return true;
    try {
        std::vector<int> own;
        const std::vector<int>& needs = abilityNeeds(connection, featGuid, own);
        // A race has no ability scores to test.
        if (!needs.empty() && !isCharacter)
            return false;
        bool met = true;
        // Every need is checked, and a single null ability fails the feat.
        for (const int ability : needs)
            if (static_cast<DCharacter*>(who)->IsNullAbility(ability))
                met = false;
        return met;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        // A feat whose needs could not be read is not allowed.
        return false;
    }
}

bool Feat::areRequirementsMet(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid, QStringList* lines)
{
    // Class rows are alternatives: the first met class row ends the search, and one met class is
    // enough. A feat without class rows leaves classRows false and passes.
    bool allMet = true;
    bool classRows = false;
    bool classMet = false;
    bool familyRows = false;
    bool familyMet = false;
    // The alternatives: per group, per branch, whether every row of the branch is met.
    std::map<int, std::map<int, bool>> branches;
    if (odbc::Connection* connection = DDatabase::GetConnection()) {
        try {
            std::vector<RequirementRow> own;
            for (const RequirementRow& row : requirementRows(connection, featGuid, own)) {
                const int type = row.type;
                // Done before any skipping, so every racial-feat row marks the feat's record, even
                // rows after a failure.
                if (type == featreq::kRacialFeat)
                    if (DFeatInfo* info = getInfo(row.id))
                        info->SetHasRaceRequirement(true);
                // Once a row has failed and no lines are wanted, the rest are not tested, which
                // saves their queries.
                if (!allMet && lines == nullptr)
                    continue;
                // Kinds outside the known range, and weapon proficiency, are neither tested nor
                // shown.
                if (type < featreq::kFeat || type > featreq::kLastKind || type == featreq::kWeaponProficiency)
                    continue;
                // An or-group is met when any of its branches has all its rows met. With group 1
                // holding branch 1 rows A met and B unmet, and branch 2 row C met, branch 1 is
                // false and branch 2 true, so the group passes.
                if (row.orGroup > 0) {
                    const bool met = testRequirement(who, isCharacter, featGuid, row, type);
                    std::map<int, bool>& group = branches[row.orGroup];
                    const bool first = group.find(row.orBranch) == group.end();
                    // A branch after the group's first says it is an alternative.
                    const bool another = first && !group.empty();
                    // A branch starts as true on its first row and is ANDed with each row after.
                    bool& branch = group.try_emplace(row.orBranch, true).first->second;
                    branch = branch && met;
                    // Condition rows cannot be tested, so they show as neutral even though they
                    // count as met.
                    addRequirement(lines, &row, type,
                                   type == featreq::kCondition ? kStatusNeutral
                                   : met                       ? kStatusMet
                                                               : kStatusUnmet,
                                   another ? QStringLiteral("or ") : QString());
                    continue;
                }
                if (type == featreq::kRaceFamily) {
                    // One met race family is enough; the family rows write no line.
                    if (!familyMet) {
                        familyRows = true;
                        familyMet = testRequirement(who, isCharacter, featGuid, row, type);
                    }
                    continue;
                }
                const bool met = testRequirement(who, isCharacter, featGuid, row, type);
                if (type == featreq::kClass) {
                    if (!classMet) {
                        classRows = true;
                        classMet = met;
                    }
                } else {
                    allMet = allMet && met;
                }
                addRequirement(lines, &row, type,
                               type == featreq::kCondition ? kStatusNeutral
                               : met                       ? kStatusMet
                                                           : kStatusUnmet,
                               QString());
            }
            // Class and family rows only fail the feat when such rows exist and none of them
            // matched.
            if ((classRows && !classMet) || (familyRows && !familyMet))
                allMet = false;
            // Every group needs at least one branch whose rows all passed.
            for (const auto& [group, alternatives] : branches) {
                bool any = false;
                for (const auto& [branch, met] : alternatives)
                    any = any || met;
                allMet = allMet && any;
            }
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            // Requirements that could not be read are not met.
            allMet = false;
        }
    }
    // The closing checks run when everything has passed so far or when lines are wanted, so a
    // failed feat still shows its closing line.
    if (allMet || lines != nullptr) {
        // This one feat is tested in code rather than by rows: any skill with 20 or more total
        // ranks meets it, and its line is written through the text-only type -1.
        if (featGuid == kFeatEpicSkillFocus) {
            bool met = false;
            FCPointerSet<DChosenSkill>::Cursor cursor;
            who->GetSkillSet().InitializeIterator(cursor);
            DChosenSkill* skill = nullptr;
            while (!met && who->GetSkillSet().NextObject(skill, cursor))
                met = skill != nullptr && skill->GetTotalRanks() >= 20.0f;
            addRequirement(lines, nullptr, -1, met ? kStatusMet : kStatusUnmet, QStringLiteral("Skill Ranks>=20"));
            allMet = allMet && met;
        } else if (!abilitiesMet(who, isCharacter, featGuid)) {
            allMet = false;
        }
    }
    return allMet;
}

void Feat::addRequirement(QStringList* lines, const RequirementRow* row, int type, reqStatus status, const QString& text)
{
    // Without lines the checks only test, and no name queries are run.
    if (lines == nullptr)
        return;
    QString line;
    QString sql;
    QString column = QStringLiteral("Name");
    QString suffix;
    qint64 value = 0;
    qint64 subValue = 0;
    // The bracketed form quotes the Guid column name. The tables of racial qualities and attacks
    // use it.
    const auto byGuid = [](int table, const QUuid& guid, bool bracketed) {
        return QString::fromLatin1(bracketed ? "SELECT * FROM %1 WHERE ([Guid]=%2)" : "SELECT * FROM %1 WHERE (Guid=%2)")
            .arg(FeatRequirementsTable(table), toODBCString(guid));
    };
    const auto byId = [](int table, qint64 id) {
        return QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(FeatRequirementsTable(table)).arg(id);
    };
    const auto atLeast = [](qint64 value) { return QStringLiteral(" >= ") + QString::number(value); };
    // Each kind sets a label and may set a name query with its column, the values the name may
    // format, and a suffix. The parts are joined at the end.
    switch (type) {
    case -1: line = text; break;
    case featreq::kFeat: {
        line = QStringLiteral("Feat:");
        // With a DataGuid the query joins the weapon table, and the name reads as "FeatName
        // (WeaponName)".
        if (row->dataGuid.isNull()) {
            sql = byGuid(kTableInfoFeat, row->featId, false);
        } else {
            const QString feat = FeatRequirementsTable(kTableInfoFeat);
            const QString weapon = FeatRequirementsTable(kTableInfoWeapons);
            sql = QStringLiteral("SELECT %1.Name || ' (' || %2.Name || ')' AS FeatName FROM %1,%2 WHERE (%1.[Guid]=%3) AND "
                                 "(%2.[Guid]=%4)")
                      .arg(feat, weapon, toODBCString(row->featId), toODBCString(row->dataGuid));
            column = QStringLiteral("FeatName");
        }
        break;
    }
    case featreq::kSkill: {
        line = QStringLiteral("Skill:");
        if (row->dataGuid.isNull()) {
            sql = byGuid(kTableInfoSkill, row->skillId, false);
            // A skill of kinds without its kind named takes the ranks in any kind.
            if (const DSkillInfo* info = DDatabase::GetSkillInfo(row->skillId); info != nullptr && info->GetIsMultiType())
                suffix = QStringLiteral(" (any)");
        } else {
            const QString skill = FeatRequirementsTable(kTableInfoSkill);
            const QString sub = FeatRequirementsTable(kTableInfoSkillSub);
            sql = QStringLiteral("SELECT %1.Name || ' (' || %2.Name || ')' AS SkillName FROM %1,%2 WHERE (%1.[Guid]=%2.[Guid]) "
                                 "AND (%1.[Guid]=%3) AND (SubGuid=%4)")
                      .arg(skill, sub, toODBCString(row->skillId), toODBCString(row->dataGuid));
            column = QStringLiteral("SkillName");
        }
        // Added after any " (any)", giving a line such as "Skill:Name (any) >= 5".
        suffix += atLeast(row->data);
        break;
    }
    case featreq::kBaseAttack: line = QStringLiteral("BAB") + atLeast(row->data); break;
    case featreq::kWeaponProficiency: line = QStringLiteral("Weapon Prof"); break;
    case featreq::kAbility:
        line = QStringLiteral("Ability:");
        value = row->ability;
        sql = byId(kTableTypesAbilities, value);
        suffix = atLeast(row->data);
        break;
    case featreq::kCasterLevel: line = QStringLiteral("Spell Caster") + atLeast(row->data); break;
    case featreq::kClass:
        line = QStringLiteral("Class:");
        sql = byGuid(kTableInfoClass, row->classGuid, false);
        suffix = atLeast(row->data);
        break;
    case featreq::kCharacterLevel: line = QStringLiteral("Character Level") + atLeast(row->data); break;
    case featreq::kSpeed:
        line = QStringLiteral("Speed:");
        value = row->data;
        sql = byId(kTableInfoSpeed, value);
        break;
    case featreq::kRacialFeat: line = QStringLiteral("Racial Feat"); break;
    case featreq::kEffectiveLevel: line = QStringLiteral("ECL") + atLeast(row->data); break;
    case featreq::kRaceFamily:
        line = QStringLiteral("Racial Family:");
        value = row->data;
        sql = byId(kTableTypesRaceFamily, value);
        break;
    case featreq::kQuality:
        line = QStringLiteral("Racial Quality:");
        sql = byGuid(kTableInfoRaceSpecialQuality, row->dataGuid, true);
        break;
    case featreq::kAttack:
        line = QStringLiteral("Racial Attack:");
        if (row->dataGuid.isNull())
            line += QStringLiteral(" any");
        else
            sql = byGuid(kTableInfoRaceSpecialAttack, row->dataGuid, true);
        break;
    case featreq::kFeatType:
        line = QStringLiteral("Feat Type:");
        value = row->data;
        sql = byId(kTableTypesFeat, value);
        suffix = atLeast(row->subData);
        break;
    case featreq::kSpell:
        line = QStringLiteral("Specific Spell:");
        sql = byGuid(kTableInfoSpell, row->dataGuid, false);
        break;
    case featreq::kDomainSpells:
        line = QStringLiteral("Domain Spell:");
        sql = byGuid(kTableInfoDomain, row->dataGuid, false);
        suffix = atLeast(row->data);
        break;
    case featreq::kSchoolSpells:
        line = QStringLiteral("School Spell:");
        sql = byGuid(kTableInfoSpellSchools, row->dataGuid, false);
        suffix = atLeast(row->data);
        break;
    case featreq::kDomain:
        line = QStringLiteral("Specific Domain:");
        sql = byGuid(kTableInfoDomain, row->dataGuid, false);
        break;
    case featreq::kAlignment:
        line = QStringLiteral("Specific Alignment:");
        value = row->data;
        sql = byId(kTableInfoAlignment, value);
        break;
    case featreq::kPartialAlignment:
        line = QStringLiteral("Partial Alignment:");
        value = row->data;
        sql = byId(kTableTypesAlignmentFlags, value);
        break;
    case featreq::kClassFeature:
        line = QStringLiteral("Class Feature:");
        value = row->data;
        subValue = row->subData;
        sql = byGuid(kTableInfoFeatures, row->dataGuid, false);
        break;
    case featreq::kSpellLevel: {
        // SubData picks the kind's words. A kind outside 0 to 4 leaves the line with no kind
        // named.
        static const char* const kinds[] = {"arcane or divine", "arcane", "divine", "arcane and divine", "psionic"};
        const qint64 kind = row->subData;
        // The level goes through BuildLevelString before "-level ".
        line = QStringLiteral("Spellcasting:") + QString(DHandBook::BuildLevelString(FeatRequirementsLow32(row->data))) +
               QStringLiteral("-level ");
        if (kind >= featreq::kArcaneOrDivine && kind <= featreq::kLastCasterKind)
            line += QLatin1String(kinds[kind]);
        break;
    }
    case featreq::kCastsHighest: {
        const qint64 kind = row->data;
        line = QStringLiteral("Spellcasting: max. spell level in a ");
        line += kind == featreq::kArcaneOrDivine ? QStringLiteral("arcane or divine")
                : kind == featreq::kArcane       ? QStringLiteral("arcane")
                : kind == featreq::kDivine       ? QStringLiteral("divine")
                : kind == featreq::kPsionic      ? QStringLiteral("psionic")
                                                 : QStringLiteral("???");
        line += QStringLiteral(" spellcasting class");
        break;
    }
    case featreq::kBasePowerPoints: line = QStringLiteral("Base PP") + atLeast(row->data); break;
    case featreq::kBaseFortitude:
    case featreq::kBaseReflex:
    case featreq::kBaseWill: {
        static const char* const saves[] = {"Fort", "Ref", "Will"};
        // The type offset gives 0, 1 or 2 for the save's short name.
        line = QStringLiteral("Base ") + QLatin1String(saves[type - featreq::kBaseFortitude]) + atLeast(row->data);
        break;
    }
    case featreq::kVariable:
        line = QStringLiteral("Variable:");
        subValue = row->subData;
        sql =
            QStringLiteral("SELECT * FROM %1 WHERE ([Id]=%2)").arg(FeatRequirementsTable(kTableInfoVariableNames)).arg(subValue);
        suffix = atLeast(row->data);
        break;
    case featreq::kPowerPoints: line = QStringLiteral("Total PP") + atLeast(row->data); break;
    case featreq::kManifesterLevel: line = QStringLiteral("Manifester Level") + atLeast(row->data); break;
    case featreq::kNotPsionic: line = QStringLiteral("Not psionic"); break;
    case featreq::kSizeAtLeast: {
        const DSizeInfo* size = DDatabase::GetSizeInfo(DSizeType(FeatRequirementsLow32(row->data)));
        // When the size has no record, the raw number is shown instead.
        line = QStringLiteral("Size >= ") + (size != nullptr ? QString(size->GetSizeName()) : QString::number(row->data));
        break;
    }
    case featreq::kNaturalArmor: line = QStringLiteral("Natural Armor") + atLeast(row->data); break;
    case featreq::kNaturalWeapon: line = QStringLiteral("Natural Weapon"); break;
    case featreq::kLanguages: line = QStringLiteral("Languages") + atLeast(row->data); break;
    case featreq::kCondition:
    // These kinds show only their row's own text.
    case featreq::kGranted: line = row->text; break;
    case featreq::kSpellLike: line = QStringLiteral("Spell-Like Ability: caster level") + atLeast(row->data); break;
    default: break;
    }
    // A note to a tested requirement ("Racial Feat (3 or more hands)").
    if (row != nullptr && !row->text.isEmpty() && type != featreq::kCondition && type != featreq::kGranted)
        suffix += QStringLiteral(" (") + row->text + QLatin1Char(')');
    QString name;
    // Names may carry "%d" for the values; nothing else in them is formatted.
    if (!sql.isEmpty() && DRequirementLine::QueryName(sql, column, &name) == DRequirementLine::kNameFound)
        line += FormatRecordText(name, {value, subValue});
    // A row's line starts with the text given ("or " before an alternative).
    const QString prefix = type != -1 ? text : QString();
    // Status sets how the line is marked, with neutral used for rows that are not tested.
    DRequirementLine::Append(lines, status, prefix + line + suffix);
}
