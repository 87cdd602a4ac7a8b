/*
 * Implements the bonus record. SetData fills it from one bonus row and picks where the target goes
 * by modify type. Serialize stores it in documents and reads the class GUID only from object
 * versions that carry it.
 */
#include "core/records/DMagicBonus.h"

#include "System/FCArchive.h"
#include "core/odbc/SQLException.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DMagicBonus, "FCObject", nullptr)

namespace {

// The object version from which documents store the bonus's class.
constexpr int kClassGuidVersion = 15;

// The modify types whose target is an ability id rather than a record GUID.
bool ModifiesAbility(DMagicModifyType type) { return type == 2 || type == 6 || type == 16; }

} // namespace

DMagicBonus::DMagicBonus(DMagicBonusType bonusType, int bonus, DMagicModifyType modifyType)
    : mBonusType(bonusType), mBonus(bonus), mModifyType(modifyType)
{
    // Sets every bit of data1, so GetTargetData reads -1, the no-target id.
    mTarget.data1 = 0xFFFFFFFFu;
}

DMagicBonus::~DMagicBonus() = default;

FCObject* DMagicBonus::Clone() const { return new DMagicBonus(*this); }

void DMagicBonus::SetData(odbc::ResultSet* row)
{
    mBonusType = DRecordRow::Int(row, QStringLiteral("BonusType"));
    mBonus = DRecordRow::Int(row, QStringLiteral("Bonus"));
    mModifyType = DRecordRow::Int(row, QStringLiteral("ModifyType"));
    // A skill's target is a whole GUID, while an ability's id sits in data1 alone. Other modify
    // types leave the target as it was.
    if (mModifyType == 0)
        mTarget = row->getGUID(QStringLiteral("SkillId"));
    else if (ModifiesAbility(mModifyType))
        mTarget.data1 = uint(DRecordRow::Int(row, QStringLiteral("AbilityType")));
    // Not every bonus table ties its bonuses to a class.
    const int classColumn = DRecordRow::FindOptional(row, QStringLiteral("ClassId"));
    if (classColumn >= 1)
        mClassGuid = row->getGUID(classColumn);
}

bool DMagicBonus::operator==(const DMagicBonus& other) const
{
    return mBonusType == other.mBonusType && mBonus == other.mBonus && mModifyType == other.mModifyType &&
           mTarget == other.mTarget;
}

void DMagicBonus::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mBonusType << mBonus << mModifyType << mTarget << mClassGuid << int(mSourceItemType) << mApplied;
        return;
    }
    int source = 0;
    archive >> mBonusType >> mBonus >> mModifyType >> mTarget;
    // Older documents lack the field, so the class is cleared rather than kept from an earlier
    // state.
    if (archive.GetObjectVersion() >= kClassGuidVersion)
        archive >> mClassGuid;
    else
        mClassGuid = QUuid();
    archive >> source >> mApplied;
    // Kept as stored: holders put racial and character-variable sources here as well.
    mSourceItemType = DItemType(source);
}
