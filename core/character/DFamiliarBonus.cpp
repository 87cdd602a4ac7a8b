#include "core/character/DFamiliarBonus.h"

#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/FormatRecordText.h"
#include "System/FCArchive.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSubSkillInfo.h"
#include "core/records/DTargetData.h"

FC_IMPLEMENT_DYNAMIC(DFamiliarBonus, "FCObject", nullptr)

DFamiliarBonus::DFamiliarBonus(const DFamiliarBonus& other) : FCObject(other), mBonusType(other.mBonusType), mBonus(other.mBonus)
{
    if (other.mTarget != nullptr)
        mTarget = static_cast<DTargetData*>(other.mTarget->Clone());
}

DFamiliarBonus::~DFamiliarBonus()
{
    if (mTarget != nullptr)
        mTarget->Release();
}

FCObject* DFamiliarBonus::Clone() const { return new DFamiliarBonus(*this); }

void DFamiliarBonus::SetTargetData(DTargetData* target)
{
    if (target == mTarget)
        return;
    if (target != nullptr)
        target->Retain();
    if (mTarget != nullptr)
        mTarget->Release();
    mTarget = target;
}

void DFamiliarBonus::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mBonusType << mBonus;
        archive.WriteObject(mTarget);
        return;
    }
    archive >> mBonusType >> mBonus;
    FCObject* read = archive.ReadObject(nullptr, DTargetData::GetStaticClassInfo());
    // The object read holds the one reference the bonus keeps.
    if (mTarget != nullptr)
        mTarget->Release();
    mTarget = dynamic_cast<DTargetData*>(read);
    if (mTarget == nullptr && read != nullptr) {
        read->Release();
        archive.SetFailed();
    }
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
        if (!mTarget->GetTargetSubGuid().isNull() &&
            DDatabase::GetInfo(kTableInfoSkillSub, mTarget->GetTargetGuid(), mTarget->GetTargetSubGuid(), &subSkill))
            text += QStringLiteral(": ") + subSkill.GetSubSkillName();
        return FCString(text);
    }
    case kBonusFeature: {
        FCString name;
        if (mTarget == nullptr || !DRecordNames::ByGuid(kTableInfoFeatures, mTarget->GetTargetGuid(), name))
            return FCString();
        return FCString(FormatRecordText(name, {mTarget->GetExtraData()}));
    }
    default: {
        FCString name;
        return DRecordNames::ById(kTableTypesFamiliarBonus, mBonusType, name) ? name : FCString();
    }
    }
}
