/*
 * Models one special quality of a race: a GUID into the race special quality table and three
 * parameters that fill its name. It is archived without version branches. GetCharacterDescription
 * adds the character's template modifier to parameter 0. The spell-resistance-by-level quality
 * gets its own text, which adds the character's class levels.
 */
#include "core/character/DSpecialQuality.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRecordNames.h"
#include "core/records/DRulesGuids.h"
#include "core/database/FormatRecordText.h"
#include "System/FCArchive.h"

FC_IMPLEMENT_DYNAMIC(DSpecialQuality, "FCObject", nullptr)

namespace {

// Template effects that change special qualities.
constexpr int kEffectSpecialQuality = 19;

// The levels of the character's classes other than his race's hit dice.
int ClassLevels(const DCharacter* character)
{
    int levels = 0;
    // Entries whose GUID matches the race class are skipped. Racial hit dice 3 plus fighter 2 and
    // wizard 1 give 3.
    const QUuid raceClass = character->GetRaceClassGuid(true);
    for (int i = 0; i < character->GetClassCount(); ++i) {
        const DCharacterClass* entry = character->GetClassAtPosition(i);
        if (entry != nullptr && entry->GetClassGuid() != raceClass)
            levels += int(entry->GetLevel());
    }
    return levels;
}

} // namespace

DSpecialQuality::~DSpecialQuality() = default;

FCObject* DSpecialQuality::Clone() const { return new DSpecialQuality(*this); }

void DSpecialQuality::Serialize(FCArchive& archive)
{
    // The fields go in one fixed order, the same for storing and loading.
    if (archive.IsStoring())
        archive << mQualityId << mParams[0] << mParams[1] << mParams[2];
    else
        archive >> mQualityId >> mParams[0] >> mParams[1] >> mParams[2];
}

FCString DSpecialQuality::GetDescription(int offset) const
{
    FCString name;
    // A missing row gives empty text, not the GUID as attacks do.
    if (!DRecordNames::ByGuid(kTableInfoRaceSpecialQuality, mQualityId, name))
        return FCString();
    return FCString(FormatRecordText(name, {qint64(mParams[0]) + offset, mParams[1], mParams[2]}));
}

FCString DSpecialQuality::GetCharacterDescription(const DCharacter* character) const
{
    if (character == nullptr)
        return GetDescription(0);
    // Parameter 0 negative means no template modifier.
    const int modifier = mParams[0] >= 0 ? character->GetTemplateModifier(kEffectSpecialQuality, mQualityId) : 0;
    if (mQualityId == kSpecialQualitySpellResistanceByLevel)
        return FCString(QStringLiteral("Spell Resistance %1").arg(qint64(mParams[0]) + modifier + ClassLevels(character)));
    return GetDescription(modifier);
}
