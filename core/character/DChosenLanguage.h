#pragma once

#include "core/core_export.h"
#include "System/FCContainers.h"
#include "System/FCObject.h"
#include "System/FCString.h"

#include <QUuid>
#include <QtGlobal>

// One language a character, a race or an intelligent item speaks: a row of "[info Language]"
// and flags.
class VALTOR_CORE_EXPORT DChosenLanguage : public FCObject
{
    FC_DECLARE_DYNAMIC(DChosenLanguage)

public:
    // The user may not remove the language (racial, or learned at an earlier level).
    static constexpr quint32 kFlagFixed = 8;

    DChosenLanguage() = default;
    explicit DChosenLanguage(const QUuid& language) : mLanguageGuid(language) {}
    DChosenLanguage(const DChosenLanguage& other) = default;
    DChosenLanguage& operator=(const DChosenLanguage& other) = default;
    ~DChosenLanguage() override;

    QUuid GetLanguageGuid() const { return mLanguageGuid; }
    void SetLanguageGuid(const QUuid& language) { mLanguageGuid = language; }
    quint32 GetLanguageFlags() const { return mLanguageFlags; }
    void SetLanguageFlags(quint32 flags) { mLanguageFlags = flags; }
    void AddLanguageFlag(quint32 flags) { mLanguageFlags |= flags; }
    bool HasLanguageFlag(quint32 flags) const { return (mLanguageFlags & flags) != 0; }

    FCObject* Clone() const override;
    void Serialize(FCArchive& archive) override;

    // The language's name; for a language the database does not know, its GUID as SQL text,
    // and the language becomes removable.
    FCString GetLanguageDescription();

private:
    QUuid mLanguageGuid;
    quint32 mLanguageFlags = 0;
};

// For sorting lists of languages by their names.
VALTOR_CORE_EXPORT bool CompareChosenLanguageByName(const FCPointer<DChosenLanguage>& a, const FCPointer<DChosenLanguage>& b);
