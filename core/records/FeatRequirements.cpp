#include "character/DCharacter.h"
#include "character/DCharacterClass.h"
#include "character/DChosenFeat.h"
#include "character/DChosenFeature.h"
#include "character/DChosenSkill.h"
#include "character/DChosenSpeed.h"
#include "character/DRace.h"
#include "database/DDatabase.h"
#include "database/FormatRecordText.h"
#include "FCGuid.h"
#include "odbc/Connection.h"
#include "odbc/PreparedStatement.h"
#include "odbc/ResultSet.h"
#include "odbc/Statement.h"
#include "records/Class.h"
#include "records/DClassInfo.h"
#include "records/DFeatInfo.h"
#include "records/DRequirementLine.h"
#include "records/DRulesGuids.h"
#include "records/DSpellBase.h"
#include "records/Feat.h"
#include "rules/DHandBook.h"

#include <memory>

odbc::PreparedStatement* Feat::Requirements = nullptr;
bool Feat::RequirementsReady = false;

namespace {

// Requirement kinds ("[types Feat Requirements]").
enum Kind {
    kFeat = 0,
    kSkill = 1,
    kBaseAttack = 2,
    kWeaponProf = 3,
    kAbility = 4,
    kCasterLevel = 5,
    kClass = 6,
    kCharacterLevel = 7,
    kSpeed = 8,
    kRacialFeat = 9,
    kEffectiveLevel = 10,
    kRaceFamily = 11,
    kQuality = 12,
    kAttack = 13,
    kFeatType = 14,
    kSpell = 15,
    kDomainSpells = 16,
    kSchoolSpells = 17,
    kDomain = 18,
    kAlignment = 19,
    kPartialAlignment = 20,
    kClassFeature = 21,
    kSpellLevel = 22,
    kCastsHighest = 23,
    kBasePowerPoints = 24,
    kBaseFortitude = 25,
    kBaseWill = 27,
    kVariable = 28,
    kPowerPoints = 29,
    kManifesterLevel = 30
};

// Proficiency flags of a character.
constexpr unsigned kProfMartial = 2;
constexpr unsigned kProfLightArmor = 8;
constexpr unsigned kProfMediumArmor = 16;
// "[info Feat Bonuses]" rows of this type name an ability the feat needs.
constexpr int kBonusNeedsAbility = 8;
// Feat types above this also count the feats of the type this much lower.
constexpr int kFeatTypeCombined = 4100;

int Low32(qint64 value) { return int(quint32(quint64(value))); }

QString Table(int index) { return DDatabase::GetTableName(index); }

// The spells a character can cast, for the spell requirements: built per test, dropped after.
class SpellList
{
public:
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
    if (count < 1)
        return true;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    SpellList spells(character);
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* rows = statement->executeQuery(sql);
        while (count > 0 && rows->next())
            if (spells.Has(rows->getGUID(column)))
                --count;
    } catch (const std::exception&) {
    }
    return count < 1;
}

bool ClassFeatureMet(DCharacter* character, const QUuid& feature, int data)
{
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

bool SpellLevelMet(DCharacter* character, int kind, int level)
{
    const auto reaches = [character, level](int type) { return Class::maxSpellLevelForType(character, type) >= level; };
    switch (kind) {
    case 0:
        return reaches(kSpellCasterArcane) || reaches(kSpellCasterDivine);
    case 1:
        return reaches(kSpellCasterArcane);
    case 2:
        return reaches(kSpellCasterDivine);
    case 3:
        return reaches(kSpellCasterArcane) && reaches(kSpellCasterDivine);
    case 4:
        return reaches(kSpellCasterPsionic);
    default:
        return false;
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
        const bool qualifies = (kind == 0 && (type == 1 || type == 2)) || (kind == 1 && type == 1) ||
                               (kind == 2 && type == 2) || (kind == 4 && type == 3);
        if (!qualifies)
            continue;
        const int highest = DHandBook::GetMaxSpellLevelForClass(entry->GetClassGuid());
        if (highest >= 1 && entry->GetSpellsPerDay(highest) > 0)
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
    delete Requirements;
    Requirements = nullptr;
    RequirementsReady = false;
    delete AbilityNeeds;
    AbilityNeeds = nullptr;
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
    if (allowed && isCharacter && info->GetFeatType() == kFeatTypeItemCreation)
        allowed = static_cast<DCharacter*>(who)->GetCharacterStat(kStatSpellCasterLevel) > 0;
    if (allowed)
        return areRequirementsMet(who, isCharacter, info->GetFeatGuid(), lines);
    return allowed;
}

bool Feat::testRequirement(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid, odbc::ResultSet* row, int type)
{
    const auto column = [row](const char* name) { return row->getLong(QString::fromLatin1(name)); };
    const auto guid = [row](const char* name) { return row->getGUID(QString::fromLatin1(name)); };
    const int data = Low32(column("Data"));
    const int subData = Low32(column("SubData"));
    DCharacter* character = isCharacter ? static_cast<DCharacter*>(who) : nullptr;
    DRace* race = isCharacter ? character->GetRace() : static_cast<DRace*>(who);

    // The kinds that a race may meet.
    switch (type) {
    case kFeat: {
        const QUuid feat = guid("FeatId");
        const QUuid target = guid("DataGuid");
        if (character == nullptr)
            return who->HasFeat(feat, target, QUuid(), QUuid());
        // Proficiencies the classes give count as the feats.
        if ((feat == kFeatArmorProfLight && character->HasProfFlag(kProfLightArmor)) ||
            (feat == kFeatArmorProfMedium && character->HasProfFlag(kProfMediumArmor)) ||
            (feat == kFeatMartialWeaponProf && character->HasProfFlag(kProfMartial)) ||
            (feat == kFeatTwoWeaponFighting && character->IsClass(kClassRanger)))
            return true;
        return character->GetFeat(feat, QUuid(), target, QUuid()) != nullptr;
    }
    case kSkill: {
        if (data == 0)
            return true;
        const DChosenSkill* skill = who->GetSkillPointer(guid("SkillId"), guid("DataGuid"));
        return skill != nullptr && skill->GetTotalRanks() >= float(data);
    }
    case kSpeed:
        return race != nullptr && race->GetSpeedPointer(data) != nullptr;
    case kRacialFeat:
        return race != nullptr && race->HasAvailableFeat(featGuid);
    case kEffectiveLevel:
        return character != nullptr ? character->GetEffectiveCharacterLevel() >= data
                                    : race->GetEffectiveCharacterLevel() >= data;
    case kRaceFamily:
        return race != nullptr && race->GetRaceFamilyId() == data;
    case kQuality:
        return character != nullptr ? character->HasSpecialQuality(guid("DataGuid"))
                                    : race->HasRacialSpecialQuality(guid("DataGuid"));
    case kAttack:
        return character != nullptr ? character->HasSpecialAttack(guid("DataGuid")) : race->HasSpecialAttack(guid("DataGuid"));
    case kFeatType: {
        int count = who->GetFeatTypeCount(DFeatType(data));
        if (data >= kFeatTypeCombined)
            count += who->GetFeatTypeCount(DFeatType(data - kFeatTypeCombined));
        return count >= subData;
    }
    default:
        break;
    }
    // Every other kind asks about a character.
    if (character == nullptr)
        return false;
    switch (type) {
    case kBaseAttack: {
        DAttackValues values;
        DHandBook::GetAttackValues(character, 0, values);
        return values.base + values.epic >= data;
    }
    case kAbility:
        return character->GetAbilityStat(Low32(column("Ability"))) >= data;
    case kCasterLevel:
        return character->GetCharacterStat(kStatSpellCasterLevel) >= data;
    case kClass:
        return character->IsClassLevel(guid("Class"), data);
    case kCharacterLevel:
        return character->GetCharacterLevel() >= float(data);
    case kSpell:
        return SpellList(character).Has(guid("DataGuid"));
    case kDomainSpells:
        return CountSpellRows(character,
                              QStringLiteral("SELECT * FROM %1 WHERE (DomainId=%2)")
                                  .arg(Table(kTableInfoSpellLevel), toODBCString(guid("DataGuid"))),
                              QStringLiteral("Id"), data);
    case kSchoolSpells:
        return CountSpellRows(character,
                              QStringLiteral("SELECT * FROM %1 WHERE (SchoolId=%2) ORDER BY Name")
                                  .arg(Table(kTableInfoSpell), toODBCString(guid("DataGuid"))),
                              QStringLiteral("Guid"), data);
    case kDomain:
        return character->WorshipsDomain(guid("DataGuid"));
    case kAlignment:
        return character->GetAlignmentId() == data;
    case kPartialAlignment:
        return (character->GetAlignmentId() & data) == data;
    case kClassFeature:
        return ClassFeatureMet(character, guid("DataGuid"), data);
    case kSpellLevel:
        return SpellLevelMet(character, subData, data);
    case kCastsHighest:
        return CastsHighestMet(character, data);
    case kBasePowerPoints:
        return DHandBook::GetBasePowerPoints(character, nullptr) >= data;
    case kBaseFortitude:
    case kBaseFortitude + 1:
    case kBaseWill: {
        DSavingThrowValues values;
        character->GetSavingThrowValues(type - kBaseFortitude, values);
        return values.base + values.epic >= data;
    }
    case kVariable:
        return character->GetVariable(subData) >= data;
    case kPowerPoints:
        return DHandBook::GetBasePowerPoints(character, nullptr) + DHandBook::GetBonusPowerPoints(character, nullptr) >= data;
    case kManifesterLevel:
        return ManifesterLevel(character) >= float(data);
    default:
        return false;
    }
}

bool Feat::abilitiesMet(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid)
{
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return true;
    try {
        if (AbilityNeeds == nullptr)
            AbilityNeeds = connection->prepareStatement(
                QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?) AND ([Type]=?)").arg(Table(kTableInfoFeatBonuses)));
        AbilityNeeds->setGUID(1, featGuid);
        AbilityNeeds->setInt(2, kBonusNeedsAbility);
        std::unique_ptr<odbc::ResultSet> rows(AbilityNeeds->executeQuery());
        bool met = true;
        while (rows->next()) {
            // A race has no ability scores to test.
            if (!isCharacter)
                return false;
            if (static_cast<DCharacter*>(who)->IsNullAbility(Low32(rows->getLong(QStringLiteral("Target")))))
                met = false;
        }
        return met;
    } catch (const std::exception& error) {
        DDatabase::ReportQueryFailed(error);
        // A feat whose needs could not be read is not allowed.
        return false;
    }
}

bool Feat::areRequirementsMet(DCharRaceBase* who, bool isCharacter, const QUuid& featGuid, QStringList* lines)
{
    bool allMet = true;
    bool classRows = false;
    bool classMet = false;
    bool familyRows = false;
    bool familyMet = false;
    if (odbc::Connection* connection = DDatabase::GetConnection()) {
        try {
            if (!RequirementsReady) {
                Requirements = connection->prepareStatement(
                    QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(getTableName(2)));
                RequirementsReady = true;
            }
            Requirements->setGUID(1, featGuid);
            std::unique_ptr<odbc::ResultSet> rows(Requirements->executeQuery());
            while (rows->next()) {
                const int type = Low32(rows->getLong(QStringLiteral("Type")));
                if (type == kRacialFeat)
                    if (DFeatInfo* info = getInfo(rows->getGUID(QStringLiteral("Id"))))
                        info->SetHasRaceRequirement(true);
                if (!allMet && lines == nullptr)
                    continue;
                if (type < kFeat || type > kManifesterLevel || type == kWeaponProf)
                    continue;
                if (type == kRaceFamily) {
                    // One met race family is enough; the family rows write no line.
                    if (!familyMet) {
                        familyRows = true;
                        familyMet = testRequirement(who, isCharacter, featGuid, rows.get(), type);
                    }
                    continue;
                }
                const bool met = testRequirement(who, isCharacter, featGuid, rows.get(), type);
                if (type == kClass) {
                    if (!classMet) {
                        classRows = true;
                        classMet = met;
                    }
                } else {
                    allMet = allMet && met;
                }
                addRequirement(lines, rows.get(), type, met ? kStatusMet : kStatusUnmet, QString());
            }
            if ((classRows && !classMet) || (familyRows && !familyMet))
                allMet = false;
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
            // Requirements that could not be read are not met.
            allMet = false;
        }
    }
    if (allMet || lines != nullptr) {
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

void Feat::addRequirement(QStringList* lines, odbc::ResultSet* row, int type, reqStatus status, const QString& text)
{
    if (lines == nullptr)
        return;
    QString line;
    QString sql;
    QString column = QStringLiteral("Name");
    QString suffix;
    qint64 value = 0;
    qint64 subValue = 0;
    const auto number = [row](const char* name) { return row->getLong(QString::fromLatin1(name)); };
    const auto guid = [row](const char* name) { return row->getGUID(QString::fromLatin1(name)); };
    const auto byGuid = [&guid](int table, const char* name, bool bracketed) {
        return QString::fromLatin1(bracketed ? "SELECT * FROM %1 WHERE ([Guid]=%2)" : "SELECT * FROM %1 WHERE (Guid=%2)")
            .arg(Table(table), toODBCString(guid(name)));
    };
    const auto byId = [](int table, qint64 id) { return QStringLiteral("SELECT * FROM %1 WHERE (Id=%2)").arg(Table(table)).arg(id); };
    const auto atLeast = [&number](const char* name) { return QStringLiteral(" >= ") + QString::number(number(name)); };
    switch (type) {
    case -1:
        line = text;
        break;
    case kFeat: {
        line = QStringLiteral("Feat:");
        if (guid("DataGuid").isNull()) {
            sql = byGuid(kTableInfoFeat, "FeatId", false);
        } else {
            const QString feat = Table(kTableInfoFeat);
            const QString weapon = Table(kTableInfoWeapons);
            sql = QStringLiteral("SELECT %1.Name || ' (' || %2.Name || ')' AS FeatName FROM %1,%2 WHERE (%1.[Guid]=%3) AND "
                                 "(%2.[Guid]=%4)")
                      .arg(feat, weapon, toODBCString(guid("FeatId")), toODBCString(guid("DataGuid")));
            column = QStringLiteral("FeatName");
        }
        break;
    }
    case kSkill: {
        line = QStringLiteral("Skill:");
        if (guid("DataGuid").isNull()) {
            sql = byGuid(kTableInfoSkill, "SkillId", false);
        } else {
            const QString skill = Table(kTableInfoSkill);
            const QString sub = Table(kTableInfoSkillSub);
            sql = QStringLiteral("SELECT %1.Name || ' (' || %2.Name || ')' AS SkillName FROM %1,%2 WHERE (%1.[Guid]=%2.[Guid]) "
                                 "AND (%1.[Guid]=%3) AND (SubGuid=%4)")
                      .arg(skill, sub, toODBCString(guid("SkillId")), toODBCString(guid("DataGuid")));
            column = QStringLiteral("SkillName");
        }
        suffix = atLeast("Data");
        break;
    }
    case kBaseAttack:
        line = QStringLiteral("BAB") + atLeast("Data");
        break;
    case kWeaponProf:
        line = QStringLiteral("Weapon Prof");
        break;
    case kAbility:
        line = QStringLiteral("Ability:");
        value = number("Ability");
        sql = byId(kTableTypesAbilities, value);
        suffix = atLeast("Data");
        break;
    case kCasterLevel:
        line = QStringLiteral("Spell Caster") + atLeast("Data");
        break;
    case kClass:
        line = QStringLiteral("Class:");
        sql = byGuid(kTableInfoClass, "Class", false);
        suffix = atLeast("Data");
        break;
    case kCharacterLevel:
        line = QStringLiteral("Character Level") + atLeast("Data");
        break;
    case kSpeed:
        line = QStringLiteral("Speed:");
        value = number("Data");
        sql = byId(kTableInfoSpeed, value);
        break;
    case kRacialFeat:
        line = QStringLiteral("Racial Feat");
        break;
    case kEffectiveLevel:
        line = QStringLiteral("ECL") + atLeast("Data");
        break;
    case kRaceFamily:
        line = QStringLiteral("Racial Family:");
        value = number("Data");
        sql = byId(kTableTypesRaceFamily, value);
        break;
    case kQuality:
        line = QStringLiteral("Racial Quality:");
        sql = byGuid(kTableInfoRaceSpecialQuality, "DataGuid", true);
        break;
    case kAttack:
        line = QStringLiteral("Racial Attack:");
        sql = byGuid(kTableInfoRaceSpecialAttack, "DataGuid", true);
        break;
    case kFeatType:
        line = QStringLiteral("Feat Type:");
        value = number("Data");
        sql = byId(kTableTypesFeat, value);
        suffix = atLeast("SubData");
        break;
    case kSpell:
        line = QStringLiteral("Specific Spell:");
        sql = byGuid(kTableInfoSpell, "DataGuid", false);
        break;
    case kDomainSpells:
        line = QStringLiteral("Domain Spell:");
        sql = byGuid(kTableInfoDomain, "DataGuid", false);
        suffix = atLeast("Data");
        break;
    case kSchoolSpells:
        line = QStringLiteral("School Spell:");
        sql = byGuid(kTableInfoSpellSchools, "DataGuid", false);
        suffix = atLeast("Data");
        break;
    case kDomain:
        line = QStringLiteral("Specific Domain:");
        sql = byGuid(kTableInfoDomain, "DataGuid", false);
        break;
    case kAlignment:
        line = QStringLiteral("Specific Alignment:");
        value = number("Data");
        sql = byId(kTableInfoAlignment, value);
        break;
    case kPartialAlignment:
        line = QStringLiteral("Partial Alignment:");
        value = number("Data");
        sql = byId(kTableTypesAlignmentFlags, value);
        break;
    case kClassFeature:
        line = QStringLiteral("Class Feature:");
        value = number("Data");
        subValue = number("SubData");
        sql = byGuid(kTableInfoFeatures, "DataGuid", false);
        break;
    case kSpellLevel: {
        static const char* const kinds[] = {"arcane or divine", "arcane", "divine", "arcane and divine", "psionic"};
        const qint64 kind = number("SubData");
        line = QStringLiteral("Spellcasting:") + QString(DHandBook::BuildLevelString(Low32(number("Data")))) +
               QStringLiteral("-level ");
        if (kind >= 0 && kind <= 4)
            line += QLatin1String(kinds[kind]);
        break;
    }
    case kCastsHighest: {
        const qint64 kind = number("Data");
        line = QStringLiteral("Spellcasting: max. spell level in a ");
        line += kind == 0   ? QStringLiteral("arcane or divine")
                : kind == 1 ? QStringLiteral("arcane")
                : kind == 2 ? QStringLiteral("divine")
                : kind == 4 ? QStringLiteral("psionic")
                            : QStringLiteral("???");
        line += QStringLiteral(" spellcasting class");
        break;
    }
    case kBasePowerPoints:
        line = QStringLiteral("Base PP") + atLeast("Data");
        break;
    case kBaseFortitude:
    case kBaseFortitude + 1:
    case kBaseWill: {
        static const char* const saves[] = {"Fort", "Ref", "Will"};
        line = QStringLiteral("Base ") + QLatin1String(saves[type - kBaseFortitude]) + atLeast("Data");
        break;
    }
    case kVariable:
        line = QStringLiteral("Variable:");
        subValue = number("SubData");
        sql = QStringLiteral("SELECT * FROM %1 WHERE ([Id]=%2)").arg(Table(kTableInfoVariableNames)).arg(subValue);
        suffix = atLeast("Data");
        break;
    case kPowerPoints:
        line = QStringLiteral("Total PP") + atLeast("Data");
        break;
    case kManifesterLevel:
        line = QStringLiteral("Manifester Level") + atLeast("Data");
        break;
    default:
        break;
    }
    QString name;
    // Names may carry "%d" for the values; nothing else in them is formatted.
    if (!sql.isEmpty() && DRequirementLine::QueryName(sql, column, &name) == DRequirementLine::kNameFound)
        line += FormatRecordText(name, {value, subValue});
    DRequirementLine::Append(lines, status, line + suffix);
}
