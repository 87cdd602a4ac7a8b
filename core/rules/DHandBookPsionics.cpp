#include "rules/DHandBook.h"

#include "character/DCharRaceBase.h"
#include "character/DChosenSkill.h"
#include "character/DRace.h"
#include "character/DSpecialAttack.h"
#include "records/DRulesGuids.h"
#include "records/DSpell.h"

namespace {

QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// The psionic classes of the older rules, all of them the psion now.
const QUuid kOldPsionClasses[] = {
    Guid("{06F7B3B3-B2AD-40DA-80D7-147367284411}"), Guid("{5B8ECC93-AB3A-4104-ADBC-75907CF08719}"),
    Guid("{0753B0E6-B06F-4190-A726-01DAC21DDC39}"), Guid("{EF4A67F3-01C5-4692-801A-CA0AECA0403F}"),
    Guid("{8C9CB4E7-7F3D-4BDD-924E-2B3EED09685D}"), Guid("{53D6750B-3EE6-42C3-91E5-55752DCB82C6}"),
};

// Feats of the older rules that are psionic powers of the same GUID now, in this order.
const QUuid kOldPsionFeats[] = {
    Guid("{DEAD69AE-4763-40C5-849F-F4A550F34773}"), Guid("{626C8387-8574-40F4-9FB9-2C5DD3ABE214}"),
    Guid("{D44283C0-A55F-4697-9A5A-89E506A73BC4}"), Guid("{F5A16240-C009-456C-89A7-490CA688360F}"),
    Guid("{60ED2B72-75EA-4E2C-8A23-F27FE15F2647}"), Guid("{D697F69B-7D27-4E05-B7F0-1DBB888D479D}"),
    Guid("{4478F53D-CF6F-410D-B2EF-5DBCFE5AAF97}"), Guid("{E124C601-7B43-4A23-9840-C5653B6E5B04}"),
    Guid("{C070D0F4-73DB-4A2D-BC44-D5D4DFE8E35A}"), Guid("{5FF241F6-0192-45FD-BAC8-C2E563425AA7}"),
};

} // namespace

bool DHandBook::FixPsionSkills(DCharRaceBase* owner)
{
    if (owner == nullptr)
        return false;
    bool changed = false;
    DCharRaceBase::SetCursor cursor;
    owner->InitializeIterator(DCharRaceBase::kIterateSkills, cursor);
    FCObject* object = nullptr;
    while (owner->NextObject(DCharRaceBase::kIterateSkills, &object, cursor)) {
        auto* skill = static_cast<DChosenSkill*>(object);
        for (const QUuid& old : kOldPsionClasses)
            changed = skill->ReplaceClass(old, kClassPsion) || changed;
    }
    return changed;
}

bool DHandBook::DropOldPsionFeats(DCharRaceBase* owner, bool isCharacter)
{
    bool found = false;
    for (const QUuid& feat : kOldPsionFeats)
        found = DropOldPsionFeat(feat, owner, isCharacter) || found;
    return found;
}

bool DHandBook::DropOldPsionFeat(const QUuid& feat, DCharRaceBase* owner, bool isCharacter)
{
    // A character learns the power instead; that needs its spell list, so it keeps the feat.
    auto* race = dynamic_cast<DRace*>(owner);
    if (isCharacter || race == nullptr)
        return false;
    DChosenFeat* chosen = race->GetFeat(feat, QUuid(), QUuid(), QUuid());
    if (chosen == nullptr)
        return false;
    race->RemoveFeat(chosen);

    auto* psionics = dynamic_cast<DSpecialAttackSpells*>(race->GetSpecialAttack(kRaceSpecialAttackPsionics_Sp));
    if (psionics == nullptr) {
        psionics = new DSpecialAttackSpells;
        psionics->SetAttackId(kRaceSpecialAttackPsionics_Sp);
        race->AddSpecialAttack(psionics);
        psionics->Release();
    }
    auto* power = new DSpell(feat, 1);
    psionics->AddSpell(power);
    power->Release();
    return true;
}
