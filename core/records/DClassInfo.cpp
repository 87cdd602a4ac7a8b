/*
 * Loads a character class record from a row of the class table and answers whether the class
 * grants bonus feats. SetData finds its columns through a shared cache indexed by the Column enum
 * and narrows every integer column to 32 bits. It then fills names, saves, spellcasting, starting
 * gold, proficiencies and flags. HasBonusFeats answers from the loaded feat-point fields when it
 * can; otherwise it counts matching feature rows with a query on the shared database connection.
 */
#include "core/records/DClassInfo.h"

#include "core/database/DColumnCache.h"
#include "core/database/DDatabase.h"
#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"

#include <cstdint>
#include <memory>

FC_IMPLEMENT_DYNAMIC(DClassInfo, "DInfo", nullptr)

namespace {

// The feature type of a class feature that grants bonus feats.
constexpr int kBonusFeatFeatureType = 18;

// Each enumerator is an index into the Columns() cache, so its position must match the name list
// there; a new column has to go into both at the same position.
enum Column {
    kId,
    kGuid,
    kName,
    kShortName,
    kClassType,
    kDieId,
    kAgeCat,
    kAttackBonusMultiplier,
    kSkillPPL,
    kBonusFP,
    kLevelsForBonusFP,
    kClassSkills,
    kExclusiveClassSkills,
    kCastType,
    kLevelForAnimal,
    kAnimalType,
    kSpAbility,
    kSpPrepares,
    kSpKnows,
    kSpMinLevel,
    kSpLevelMultiplier,
    kHiFort,
    kHiRef,
    kHiWill,
    kGNumDie,
    kGDieId,
    kGMultiply,
    kProSimple,
    kProMartial,
    kProLArmor,
    kProMArmor,
    kProHArmor,
    kProShield
};

// The function-local static is built once, on the first call, and every SetData call shares it
// afterwards.
DColumnCache& Columns()
{
    // In the order of Column.
    static DColumnCache columns{"Id",
                                "Guid",
                                "Name",
                                "ShortName",
                                "ClassType",
                                "DieId",
                                "AgeCat",
                                "AttackBonusMultiplier",
                                "SkillPPL",
                                "BonusFP",
                                "LevelsForBonusFP",
                                "ClassSkills",
                                "ExclusiveClassSkills",
                                "CastType",
                                "LevelForAnimal",
                                "AnimalType",
                                "SpAbility",
                                "SpPrepares",
                                "SpKnows",
                                "SpMinLevel",
                                "SpLevelMultiplier",
                                "HIFORT",
                                "HIREF",
                                "HIWILL",
                                "GNumDie",
                                "GDieId",
                                "GMultiply",
                                "ProSimple",
                                "ProMartial",
                                "ProLArmor",
                                "ProMArmor",
                                "ProHArmor",
                                "ProShield"};
    return columns;
}

// Integer columns are read as 64 bits; the record keeps the low 32.
int ClassInfoLow32(qint64 value) { return int(std::uint32_t(std::uint64_t(value))); }

} // namespace

DClassInfo::~DClassInfo() = default;

// A clone keeps its class: a bare record would lose every field.
FCObject* DClassInfo::Clone() const { return new DClassInfo(*this); }

void DClassInfo::SetData(odbc::ResultSet* row)
{
    DColumnCache& columns = Columns();
    // The cache is updated from this row before any of the lookups below use it.
    columns.Update(row);
    // Every integer goes through ClassInfoLow32, so a 64-bit 0x100000005 becomes 5, and -1 stays
    // -1 because its low 32 bits are all set.
    auto integer = [&](int column) { return ClassInfoLow32(row->getLong(columns[column])); };
    auto flag = [&](int column) { return row->getBoolean(columns[column]); };

    mClassId = integer(kId);
    mClassGuid = row->getGUID(columns[kGuid]);
    mFullName = row->getString(columns[kName]);
    mShortName = row->getString(columns[kShortName]);
    // The cast keeps values that are not in the enum, so the class type can hold ids that no
    // enumerator names.
    mClassType = DCreatureClassType(integer(kClassType));
    mHitDieId = integer(kDieId);
    mAgeCategory = integer(kAgeCat);
    mHighSaves[0] = flag(kHiFort);
    mHighSaves[1] = flag(kHiRef);
    mHighSaves[2] = flag(kHiWill);
    mBaseAttackMultiplier = row->getFloat(columns[kAttackBonusMultiplier]);
    mSkillPointsPerLevel = integer(kSkillPPL);
    mBonusFeatPoints = integer(kBonusFP);
    mLevelsForBonusFeatPoint = integer(kLevelsForBonusFP);
    mClassSkillCount = integer(kClassSkills);
    mMaxExclusiveClassSkills = integer(kExclusiveClassSkills);
    // Starting gold is kept as three raw numbers; nothing here rolls or multiplies them.
    mStartGoldData[0] = integer(kGNumDie);
    mStartGoldData[1] = integer(kGDieId);
    mStartGoldData[2] = integer(kGMultiply);
    mSpellCasterType = integer(kCastType);
    mMinSpellCasterLevel = integer(kSpMinLevel);
    mSpellCasterLevelMultiplier = row->getFloat(columns[kSpLevelMultiplier]);
    mLevelForAnimal = integer(kLevelForAnimal);
    mAnimalType = DAnimalType(integer(kAnimalType));
    mProficiencies[0] = flag(kProSimple);
    mProficiencies[1] = flag(kProMartial);
    mProficiencies[2] = flag(kProLArmor);
    mProficiencies[3] = flag(kProMArmor);
    mProficiencies[4] = flag(kProHArmor);
    mProficiencies[5] = flag(kProShield);
    mSpellBonusAbilityId = integer(kSpAbility);
    // Flags only add up: a flag set before stays set.
    if (flag(kSpPrepares))
        AddInfoFlag(kPreparesSpells);
    if (flag(kSpKnows))
        AddInfoFlag(kKnowsSpells);
    // These two columns are read by name, outside the Column enum, but they are narrowed the same
    // way.
    mMaxLevel = ClassInfoLow32(row->getLong(QStringLiteral("MaxLevel")));
    mMaxEpicLevel = ClassInfoLow32(row->getLong(QStringLiteral("MaxEpicLevel")));
}

bool DClassInfo::HasBonusFeats() const
{
    // Any positive sum answers without a query: BonusFP 0 with LevelsForBonusFP 2 gives true at
    // once.
    if (mBonusFeatPoints + mLevelsForBonusFeatPoint > 0)
        return true;
    odbc::Connection* connection = DDatabase::GetConnection();
    // Without a connection the answer is false, not an error.
    if (connection == nullptr)
        return false;
    try {
        // The query joins class features to features on FeatureId = Guid. It keeps this class's
        // GUID and the bonus-feat feature type, and appends a source filter for each table.
        const QString sql =
            QStringLiteral("SELECT COUNT (*) AS RecordCount FROM %1,%2 WHERE ([ClassId]=%3) AND ([FeatureId]=[Guid]) "
                           "AND ([Type]=%4)%5%6")
                .arg(DDatabase::GetTableName(kTableInfoClassFeatures), DDatabase::GetTableName(kTableInfoFeatures),
                     toODBCString(mClassGuid))
                .arg(kBonusFeatFeatureType)
                .arg(DDatabase::MakeSourceFilter(kTableInfoClassFeatures, false, FCString()),
                     DDatabase::MakeSourceFilter(kTableInfoFeatures, false, FCString()));
        // The unique_ptr frees the statement on every return, including when the query throws.
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(sql);
        // No row and a zero count both give false; any nonzero count gives true.
        return row->next() && row->getLong(QStringLiteral("RecordCount")) != 0;
    } catch (const std::exception&) {
        // A class whose features cannot be read is taken to have none.
        return false;
    }
}
