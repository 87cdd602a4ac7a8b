/*
 * Models a race's special attacks. Each attack is a GUID into the race special attack table plus
 * three parameters that fill the placeholders of that row's name. The base class does the loading,
 * including the move from integer ids and from merged records to current GUIDs. It also builds the
 * display text and works out the per-character offset that GetRaceAttackOffset passes into
 * GetDescription. The spell-like and spell-caster kinds store their own data after the base part
 * in the archive. They add child rows and extra text on top of the base row and text.
 */
#include "core/character/DSpecialAttack.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/character/DRecordNames.h"
#include "core/database/DDatabase.h"
#include "core/database/FormatRecordText.h"
#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpell.h"
#include "core/rules/DHandBook.h"
#include "System/UIListItems.h"

#include <QRegularExpression>
#include <QTreeWidget>

#include <cmath>

FC_IMPLEMENT_DYNAMIC(DSpecialAttack, "FCObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DSpecialAttackSpells, "DSpecialAttack", nullptr)
FC_IMPLEMENT_DYNAMIC(DSpecialAttackSpellCaster, "DSpecialAttack", nullptr)

namespace {

// Special attacks were kept by integer id before object version 18.
constexpr int kFirstGuidVersion = 18;
// The template effect type that modifies a special attack's number.
constexpr int kEffectSpecialAttack = 18;
// Parameter 2 of a damage bonus that follows Strength is a share in percent.
constexpr double kPercent = 100.0;

// Special attacks whose records were merged into another's: a document naming the old record
// reads as naming the one that took its place. The bundled "Paralyis" was a misspelling of
// "Paralysis" (the ghast's).
struct MergedAttack
{
    QUuid old;
    QUuid now;
};

// Returns the GUID that replaced attack in a merge pair, or attack itself when it is in none.
QUuid CurrentAttack(const QUuid& attack)
{
    static const MergedAttack kMerged[] = {
        {QUuid::fromString(QStringLiteral("{7b24cc47-0eb1-58e0-a7f3-7f6e36c71943}")),
         QUuid::fromString(QStringLiteral("{8b9dd984-7744-54d5-95c9-8a0fa06a1d78}"))},
    };
    for (const MergedAttack& merged : kMerged)
        if (merged.old == attack)
            return merged.now;
    return attack;
}

// Appends a one-column child row with text under parent and returns it. It holds the spell and
// caster-class lines.
UIListViewItem* AddChildRow(UIListViewItem* parent, const QString& text)
{
    auto* row = new UIListViewItem(parent);
    row->setText(0, text);
    row->SetData(0);
    return row;
}

} // namespace

DSpecialAttack::~DSpecialAttack() = default;

FCObject* DSpecialAttack::Clone() const { return new DSpecialAttack(*this); }

// Storing always writes the GUID form. Loading branches on the archive's object version.
void DSpecialAttack::Serialize(FCArchive& archive)
{
    if (archive.IsStoring()) {
        archive << mAttackId << mParams[0] << mParams[1] << mParams[2];
        return;
    }
    // Older archives hold only an integer id and no parameters, so the parameters keep the values
    // the object already had.
    if (archive.GetObjectVersion() < kFirstGuidVersion) {
        int oldId = 0;
        archive >> oldId;
        // The lookup runs only after a good read, so a failed read leaves mAttackId as it was.
        if (archive.IsOk())
            mAttackId = DDatabase::GetGuid(kTableInfoRaceSpecialAttack, oldId);
        return;
    }
    archive >> mAttackId >> mParams[0] >> mParams[1] >> mParams[2];
    // Redirected after reading, so later lookups by GUID find the record that took a merged one's
    // place.
    mAttackId = CurrentAttack(mAttackId);
}

UIListViewItem* DSpecialAttack::AddItemToList(QTreeWidget* view, int offset)
{
    auto* row = new UIListViewItem(view);
    row->setText(0, GetDescription(offset));
    // Whoever reads Qt::UserRole of column 0 gets this attack back as a void pointer.
    row->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(this)));
    return row;
}

FCString DSpecialAttack::GetDescription(int offset) const
{
    FCString name;
    // A missing row still gives visible text: the GUID in SQL form.
    if (!DRecordNames::ByGuid(kTableInfoRaceSpecialAttack, mAttackId, name))
        return FCString(toODBCString(mAttackId));
    if (mParams[2] > 0) {
        // The damage bonus of the text follows the creature's Strength: the offset is its change.
        static const QRegularExpression damage(QStringLiteral("(\\d+d\\d+)([+-]\\d+)?(?!.*\\d+d\\d+)"));
        QString text = name;
        const QRegularExpressionMatch match = damage.match(text);
        if (match.hasMatch() && offset != 0) {
            // An absent bonus reads as 0. "2d8+6" with offset -2 becomes "2d8+4", offset -6 gives
            // "2d8", and "1d6" with offset 3 gives "1d6+3".
            const qint64 bonus = match.captured(2).toLongLong() + offset;
            const QString dice = match.captured(1) + (bonus > 0   ? QStringLiteral("+%1").arg(bonus)
                                                      : bonus < 0 ? QString::number(bonus)
                                                                  : QString());
            text.replace(match.capturedStart(), match.capturedLength(), dice);
        }
        // Parameter 2 is the Strength share, not a shown number, so it is passed as 0. Parameter 0
        // is passed without the offset, which has already gone into the dice.
        return FCString(FormatRecordText(text, {mParams[0], mParams[1], 0}));
    }
    // The sum is taken in 64 bits so a large offset cannot overflow int. With parameter 0 = 2 and
    // offset 3, the first placeholder gets 5.
    return FCString(FormatRecordText(name, {qint64(mParams[0]) + offset, mParams[1], mParams[2]}));
}

int DSpecialAttack::GetRaceAttackOffset(const DCharacter* character) const
{
    // An attack whose parameter 0 is negative is never shifted.
    if (character == nullptr || mParams[0] < 0)
        return 0;
    int offset = character->GetTemplateModifier(kEffectSpecialAttack, mAttackId);
    // A damage bonus that is a share of the Strength modifier moves with the Strength the creature
    // has beside its race's (a half-fiend minotaur's powerful charge: 1 1/2 x +6, not x +4).
    if (const DRace* race = character->GetRace();
        race != nullptr && mParams[2] > 0 && !character->IsNullAbility(kAbilityStrength)) {
        // The share is floored, so a modifier of -1 at 150 percent gives -2, not -1.
        const auto share = [this](int score) {
            return int(std::floor(double(mParams[2]) * DHandBook::GetAbilityModifier(score) / kPercent));
        };
        // With a share of 150, a creature modifier of +6 and a race modifier of +4, the shares are
        // 9 and 6, so 3 is added. This path returns at once, so the hit-die DC step below never
        // applies to it.
        return offset + share(character->GetAbilityStat(kAbilityStrength)) - share(race->GetAbility(kAbilityStrength));
    }
    // The race gives the DC at its own hit dice; half of every further racial hit die adds to it.
    FCString name;
    // Only names containing "DC %d", in any case, count as save DCs.
    if (DRecordNames::ByGuid(kTableInfoRaceSpecialAttack, mAttackId, name) &&
        name.contains(QLatin1String("DC %d"), Qt::CaseInsensitive)) {
        const DRace* race = character->GetRace();
        const DCharacterClass* racial = character->GetRaceClassPointer();
        // Each term is halved on its own. Race 2 HD and racial level 7 give 3 - 1 = 2. Race 3 and
        // level 4 give 2 - 1 = 1.
        if (race != nullptr && racial != nullptr && racial->GetLevel() > race->GetHitDieCount())
            offset += int(racial->GetLevel()) / 2 - int(race->GetHitDieCount()) / 2;
    }
    return offset;
}

bool DSpecialAttack::IsHeldBy(const DCharacter* character) const
{
    // No character, or any other attack kind, counts as held.
    if (character == nullptr || mAttackId != kRaceSpecialAttackSpellLikeByCharisma)
        return true;
    // With parameter 0 = 10, a Charisma of 9 or a null Charisma means the attack is not held.
    return !character->IsNullAbility(kAbilityCharisma) && character->GetAbilityStat(kAbilityCharisma) >= mParams[0];
}

DSpecialAttackSpells::DSpecialAttackSpells(const DSpecialAttackSpells& other) : DSpecialAttack(other)
{
    // The spell list is filled through its Copy. Assignment is deleted, so only construction
    // copies one.
    mSpells.Copy(other.mSpells);
}

DSpecialAttackSpells::~DSpecialAttackSpells() = default;

FCObject* DSpecialAttackSpells::Clone() const { return new DSpecialAttackSpells(*this); }

void DSpecialAttackSpells::Serialize(FCArchive& archive)
{
    DSpecialAttack::Serialize(archive);
    // Emptied before loading so spells already held are not mixed with those read.
    if (archive.IsLoading())
        mSpells.RemoveAll();
    mSpells.Serialize(archive);
}

void DSpecialAttackSpells::AddSpell(DSpell* spell)
{
    if (spell == nullptr)
        return;
    // Duplicates are judged by spell GUID and caster class GUID together, so the same spell for
    // another class is still added.
    for (int i = 0; i < mSpells.GetSize(); ++i) {
        const DSpell* held = mSpells.GetAt(i);
        if (held != nullptr && held->GetSpellGuid() == spell->GetSpellGuid() &&
            held->GetCasterClassGuid() == spell->GetCasterClassGuid())
            return;
    }
    mSpells.Add(spell);
}

UIListViewItem* DSpecialAttackSpells::AddItemToList(QTreeWidget* view, int offset)
{
    UIListViewItem* row = DSpecialAttack::AddItemToList(view, offset);
    for (int i = 0; i < mSpells.GetSize(); ++i) {
        const DSpell* spell = mSpells.GetAt(i);
        if (spell == nullptr)
            continue;
        QString text = spell->GetSpellDescription(true) + QLatin1Char(' ') + spell->GetTimesPerDayDescription();
        // " per day" is added only for a nonzero count.
        if (spell->GetTimesPerDay() != 0)
            text += QStringLiteral(" per day");
        AddChildRow(row, text);
    }
    row->setExpanded(true);
    return row;
}

FCString DSpecialAttackSpells::GetPrintDescription(int offset) const
{
    QString text = DSpecialAttack::GetPrintDescription(offset);
    bool first = true;
    // Null entries are skipped, and the first flag keeps ", " only between spells actually
    // written.
    for (int i = 0; i < mSpells.GetSize(); ++i) {
        const DSpell* spell = mSpells.GetAt(i);
        if (spell == nullptr)
            continue;
        if (!first)
            text += QStringLiteral(", ");
        text += spell->GetSpellDescription(true);
        first = false;
    }
    return FCString(text);
}

// Starts from GetDescription, not the print text. With no spells it stays the attack's text
// without ": ".
FCString DSpecialAttackSpells::GetUsesDescription(int offset) const
{
    QString text = DSpecialAttack::GetDescription(offset);
    bool first = true;
    for (int i = 0; i < mSpells.GetSize(); ++i) {
        const DSpell* spell = mSpells.GetAt(i);
        if (spell == nullptr)
            continue;
        text += first ? QStringLiteral(": ") : QStringLiteral(", ");
        text +=
            spell->GetSpellDescription(false) + QLatin1Char(' ') +
            (spell->GetTimesPerDay() != 0 ? QStringLiteral("%1/day").arg(spell->GetTimesPerDay()) : QStringLiteral("at will"));
        first = false;
    }
    return FCString(text);
}

DSpecialAttackSpellCaster::~DSpecialAttackSpellCaster() = default;

FCObject* DSpecialAttackSpellCaster::Clone() const { return new DSpecialAttackSpellCaster(*this); }

void DSpecialAttackSpellCaster::Serialize(FCArchive& archive)
{
    // The base part comes first in the archive, then the class GUID and the level.
    DSpecialAttack::Serialize(archive);
    if (archive.IsStoring())
        archive << mCasterClassGuid << mCasterLevel;
    else
        archive >> mCasterClassGuid >> mCasterLevel;
}

UIListViewItem* DSpecialAttackSpellCaster::AddItemToList(QTreeWidget* view, int offset)
{
    UIListViewItem* row = DSpecialAttack::AddItemToList(view, offset);
    const DClassInfo* classInfo = Class::getInfo(mCasterClassGuid);
    // An unknown class shows as its GUID in SQL form.
    const QString className = classInfo != nullptr ? QString(classInfo->GetClassFullName()) : toODBCString(mCasterClassGuid);
    AddChildRow(row, className + QStringLiteral(" (Lvl: %1)").arg(mCasterLevel));
    row->setExpanded(true);
    return row;
}

FCString DSpecialAttackSpellCaster::GetPrintDescription(int offset) const
{
    QString text = DSpecialAttack::GetPrintDescription(offset);
    // An unknown class is left out of this text, though the list row shows its GUID.
    if (const DClassInfo* classInfo = Class::getInfo(mCasterClassGuid))
        text += QLatin1Char(' ') + classInfo->GetClassFullName();
    return FCString(text + QStringLiteral(" (Lvl: %1)").arg(mCasterLevel));
}

bool CompareSpecialAttackByPrintName(const FCPointer<DSpecialAttack>& a, const FCPointer<DSpecialAttack>& b)
{
    // A null on either side compares as not less.
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    // Compared at offset 0, case-sensitively.
    return QString::compare(a.Get()->GetPrintDescription(0), b.Get()->GetPrintDescription(0), Qt::CaseSensitive) < 0;
}
