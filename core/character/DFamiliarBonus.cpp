/*
 * Holds a familiar grant's kind, amount and referenced target, copies it with a cloned target,
 * archives kind and amount followed by the target object, and names the grant from the rules
 * database. The target's meaning follows the kind: a skill and optional sub-skill, or a class
 * feature with its extra data, while other kinds are named by their id alone.
 */
#include "core/character/DFamiliarBonus.h"

#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/FormatRecordText.h"
#include "System/FCArchive.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"
#include "core/records/DTargetData.h"

FC_IMPLEMENT_DYNAMIC(DFamiliarBonus, "FCObject", nullptr)

DFamiliarBonus::DFamiliarBonus() = default;

DFamiliarBonus::DFamiliarBonus(const DFamiliarBonus& other) : FCObject(other), mBonusType(other.mBonusType), mBonus(other.mBonus)
{
    // Cloning keeps the copies from sharing one target, so a change to one bonus's target does not
    // reach the other.
    if (other.mTarget != nullptr)
        mTarget.reset(static_cast<DTargetData*>(other.mTarget->Clone()));
}

DFamiliarBonus::~DFamiliarBonus() = default;

FCObject* DFamiliarBonus::Clone() const { return new DFamiliarBonus(*this); }

void DFamiliarBonus::SetTargetData(DTargetData* target)
{
    // Setting the target already held does nothing, leaving its reference as it is.
    if (target != mTarget.get())
        mTarget = FCRetain(target);
}

void DFamiliarBonus::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mBonusType << mBonus;
        archive.WriteObject(mTarget.get());
        return;
    }
    archive >> mBonusType >> mBonus;
    // An object that is not a DTargetData marks the archive failed and leaves no target; a null
    // object also leaves the bonus without one.
    FCRef<FCObject> read(archive.ReadObject(nullptr, DTargetData::GetStaticClassInfo()));
    auto* target = dynamic_cast<DTargetData*>(read.get());
    // The object read holds the one reference the bonus keeps.
    if (target != nullptr)
        read.release();
    else if (read != nullptr)
        archive.SetFailed();
    mTarget.reset(target);
}

FCString DFamiliarBonus::GetDescription() const
{
    switch (mBonusType) {
    case kBonusSkill: {
        if (mTarget == nullptr)
            return FCString();
        const DSkillInfo* skill = DDatabase::GetSkillInfo(mTarget->GetTargetGuid());
        if (skill == nullptr)
            return FCString();
        QString text = skill->GetSkillName();
        DSubSkillInfo subSkill;
        // The sub-skill part is added only when a sub GUID is set and its row is found; otherwise
        // the skill name stands alone.
        if (!mTarget->GetTargetSubGuid().isNull() &&
            DDatabase::GetInfo(kTableInfoSkillSub, mTarget->GetTargetGuid(), mTarget->GetTargetSubGuid(), &subSkill))
            text += QStringLiteral(": ") + subSkill.GetSubSkillName();
        return FCString(text);
    }
    case kBonusFeature: {
        FCString name;
        if (mTarget == nullptr || !DRecordNames::ByGuid(kTableInfoFeatures, mTarget->GetTargetGuid(), name))
            return FCString();
        // The target's extra data is passed to fill the feature's record text.
        return FCString(FormatRecordText(name, {mTarget->GetExtraData()}));
    }
    default: {
        FCString name;
        // Other kinds show their name from the types table, or empty text when the id has no row.
        return DRecordNames::ById(kTableTypesFamiliarBonus, mBonusType, name) ? name : FCString();
    }
    }
}
