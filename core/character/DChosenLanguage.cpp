/*
 * Archives a chosen language's GUID and flags and names it for lists. The name comes from the
 * language table through a lookup kept across calls, and sorting compares those names.
 */
#include "core/character/DChosenLanguage.h"

#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "System/FCArchive.h"
#include "System/FCGuid.h"
#include "core/records/DLanguageInfo.h"

FC_IMPLEMENT_DYNAMIC(DChosenLanguage, "FCObject", nullptr)

DChosenLanguage::~DChosenLanguage() = default;

FCObject* DChosenLanguage::Clone() const { return new DChosenLanguage(*this); }

void DChosenLanguage::Serialize(FCArchive& archive)
{
    if (archive.IsStoring())
        archive << mLanguageGuid << mLanguageFlags;
    else
        archive >> mLanguageGuid >> mLanguageFlags;
}

FCString DChosenLanguage::GetLanguageDescription()
{
    // Every row of a stat block names the same languages: kept while a lookup scope lives.
    static LookupKept<QUuid, QString> names;
    const std::optional<QString> name = names.get(mLanguageGuid, [this]() -> std::optional<QString> {
        DLanguageInfo language;
        if (!DDatabase::GetInfo(kTableInfoLanguage, mLanguageGuid, &language))
            return std::nullopt;
        return QString(language.GetLanguageName());
    });
    if (name)
        return FCString(*name);
    // For a language the table does not know, the fixed flag is cleared so the user can remove it,
    // and its GUID text is shown instead.
    mLanguageFlags &= ~kFlagFixed;
    return FCString(toODBCString(mLanguageGuid));
}

bool CompareChosenLanguageByName(const FCPointer<DChosenLanguage>& a, const FCPointer<DChosenLanguage>& b)
{
    // A null pointer on either side is never less, so a null compares equal to everything.
    if (a.Get() == nullptr || b.Get() == nullptr)
        return false;
    return QString::compare(a.Get()->GetLanguageDescription(), b.Get()->GetLanguageDescription(), Qt::CaseSensitive) < 0;
}
