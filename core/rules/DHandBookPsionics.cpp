/*
 * Converts older psionic data, applies templates and checks whether a creature may be a
 * character's companion. FixPsionSkills moves skill class references from six older class GUIDs to
 * the psion. DropOldPsionFeats removes ten older feats and gives each back under the same GUID, as
 * a known power on a character or as a spell under the psionics special attack on a race.
 * CompanionAllowed reads the creature race's restrictions for the requested animal type, and
 * addRequirement writes one coloured line per restriction when a list is given.
 */
#include "core/rules/DHandBook.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharRaceBase.h"
#include "core/character/DChosenFeat.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/character/DSpecialAttack.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DFileObject.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpell.h"
#include "core/records/DTargetData.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBookHelpers.h"

#include <QStringList>

#include <functional>

namespace {

// Parses braced GUID text and is used only to build the two tables below.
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

// Returns whether any skill changed. Each skill is checked against all six older GUIDs; putting
// the call first in the || keeps ReplaceClass running after a change is seen.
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
    // The call comes first in the || so all ten feats are processed even after one was found.
    for (const QUuid& feat : kOldPsionFeats)
        found = DropOldPsionFeat(feat, owner, isCharacter) || found;
    return found;
}

bool DHandBook::DropOldPsionFeat(const QUuid& feat, DCharRaceBase* owner, bool isCharacter)
{
    if (owner == nullptr)
        return false;
    // isCharacter must agree with the owner's real type; on a mismatch nothing is removed and the
    // result is false.
    auto* race = dynamic_cast<DRace*>(owner);
    auto* character = dynamic_cast<DCharacter*>(owner);
    if ((isCharacter && character == nullptr) || (!isCharacter && race == nullptr))
        return false;
    DChosenFeat* chosen = owner->GetFeat(feat, QUuid(), QUuid(), QUuid());
    if (chosen == nullptr)
        return false;
    // The feat is removed before its replacement is added, and its GUID is reused as the power's
    // or spell's GUID.
    RemoveFeat(owner, isCharacter, chosen);

    if (isCharacter) {
        // The character knows the power instead.
        const FCRef<DChosenSpell> power(new DChosenSpell(feat, QUuid()));
        power->SetPurchaseType(DChosenSpell::kPurchaseCombatMode);
        AddSpellKnown(character, power);
        return true;
    }
    // A race receives the spell under its psionics special attack; that attack is created and
    // added first when the race lacks it.
    auto* psionics = dynamic_cast<DSpecialAttackSpells*>(race->GetSpecialAttack(kRaceSpecialAttackPsionics_Sp));
    if (psionics == nullptr) {
        const FCRef<DSpecialAttackSpells> added(new DSpecialAttackSpells);
        added->SetAttackId(kRaceSpecialAttackPsionics_Sp);
        race->AddSpecialAttack(added.get());
        psionics = added.get();
    }
    psionics->AddSpell(FCRef<DSpell>(new DSpell(feat, 1)).get());
    return true;
}

bool DHandBook::ApplyTemplate(DCharacter* character, const QUuid& templateGuid)
{
    return character != nullptr && character->AddTemplate(templateGuid);
}

void DHandBook::BuildSubTypeString(DCharacter* character, FCString& text)
{
    if (character != nullptr)
        character->BuildSubTypeString(text);
}

// Returns false for a null character or monster, or when the monster's core object is not a
// character. A creature with no race, or with no restriction rows for this animal type, is
// allowed.
bool DHandBook::CompanionAllowed(DCharacter* character, DAnimalType type, DFileObject* monster, QStringList* lines)
{
    if (character == nullptr || monster == nullptr)
        return false;
    auto* creature = dynamic_cast<DCharacter*>(monster->GetCoreObjectRaw());
    DRace* race = creature != nullptr ? creature->GetRace() : nullptr;
    if (creature == nullptr)
        return false;
    bool allowed = true;
    bool alignmentSeen = false;
    bool alignmentMatched = false;
    if (race == nullptr)
        return allowed;
    FCPointerArray<DTargetData>& restrictions = race->GetCompanionRestrictionArray();
    for (int i = 0; i < restrictions.GetSize(); ++i) {
        DTargetData* row = restrictions.GetAt(i);
        // Rows for other animal types are skipped and are not listed.
        if (row == nullptr || row->GetTargetLong() != int(type))
            continue;
        bool met = false;
        switch (row->GetTargetShort()) {
        case DRace::kRestrictAlignment:
            // Alignment rows are alternatives. After one matches, later ones no longer change the
            // outcome, and if any alignment row applied, at least one must match. With two rows
            // where the character has the second, the first leaves the match unset and the second
            // sets it.
            met = character->GetAlignmentId() == row->GetExtraData();
            // Several alignments are alternatives: one that matches is enough.
            if (!alignmentMatched) {
                alignmentSeen = true;
                alignmentMatched = met;
            }
            break;
        case DRace::kRestrictClassLevel:
            met = GetMasterClassLevel(character, type) >= row->GetExtraData();
            allowed = allowed && met;
            break;
        case DRace::kRestrictFeat:
            // Martial Weapon Proficiency is tested through flag 2, the value the proficiency code
            // uses for martial weapons, rather than through the feat list.
            if (row->GetTargetSubGuid() == kFeatMartialWeaponProf)
                met = character->HasProfFlag(2);
            else
                met = character->HasFeat(row->GetTargetSubGuid(), QUuid(), QUuid());
            allowed = allowed && met;
            break;
        default: break;
        }
        // Every row for this type is listed, met or not; a row of unknown kind leaves met false
        // and is listed as not met.
        addRequirement(lines, row, met ? kReqMet : kReqNotMet, QString());
    }
    if (alignmentSeen)
        allowed = allowed && alignmentMatched;
    return allowed;
}

void DHandBook::addRequirement(QStringList* lines, DTargetData* row, reqStatus status, const QString& unused)
{
    Q_UNUSED(unused);
    if (lines == nullptr || row == nullptr)
        return;
    QString text;
    const auto name = [&](const QString& sql, const std::function<void(odbc::PreparedStatement&)>& bind) {
        QString found;
        const bool any = handbook::FirstRow(
            sql, bind, [&](odbc::ResultSet* result) { found = QString(result->getString(QStringLiteral("Name"))); });
        return any ? found : QStringLiteral("???");
    };
    switch (row->GetTargetShort()) {
    case DRace::kRestrictAlignment:
        text = QStringLiteral("Alignment:") +
               name(QStringLiteral("SELECT * FROM %1 WHERE (Id=?)").arg(handbook::TableName(kTableInfoAlignment)),
                    [&](odbc::PreparedStatement& statement) { statement.setInt(1, row->GetExtraData()); });
        break;
    case DRace::kRestrictClassLevel: text = QStringLiteral("Level >= ") + QString::number(row->GetExtraData()); break;
    case DRace::kRestrictFeat:
        text = QStringLiteral("Feat:") +
               name(QStringLiteral("SELECT * FROM %1 WHERE ([Guid]=?)").arg(QString(Feat::getTableName(0))),
                    [&](odbc::PreparedStatement& statement) { statement.setGUID(1, row->GetTargetSubGuid()); });
        break;
    default: break;
    }
    static const char* const colours[] = {"<1>", "<2>", "<3>"};
    // A status outside kReqNeutral to kReqNotMet falls back to the first colour.
    const int index = status >= kReqNeutral && status <= kReqNotMet ? int(status) : 0;
    lines->append(QStringLiteral("<FONT color=") + QLatin1String(colours[index]) + QLatin1Char('>') + text +
                  QStringLiteral("</FONT>"));
}
