/*
 * Stores one level-up step and reads it back from an archive whose layout depends on the object
 * version. Storing always writes the newest layout: the class, level, flags, data, hit and skill
 * points, then the rolls and the list of further classes. Loading reads a single further class
 * before version 20 and the rolls only from version 19. GetClassDescription assembles display text
 * from the class records that the GUIDs resolve to.
 */
#include "core/character/DCharHistory.h"

#include "System/FCArchive.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"

FC_IMPLEMENT_DYNAMIC(DCharHistory, "FCObject", nullptr)

namespace {
// Documents from this object version on hold the rolls, then the list of further classes
// instead of a single one.
constexpr int kRollsVersion = 19;
constexpr int kSpecialClassListVersion = 20;
}

DCharHistory::~DCharHistory() = default;

FCObject* DCharHistory::Clone() const { return new DCharHistory(*this); }

void DCharHistory::SetIsExClass(bool exClass)
{
    if (exClass)
        AddHistoryFlag(kFlagExClass);
    else
        RemoveHistoryFlag(kFlagExClass);
}

void DCharHistory::SetRoll(int index, int value)
{
    // Negative or too-large indexes change nothing, so callers need no bounds check.
    if (index >= 0 && index < mRolls.GetSize())
        mRolls.GetAt(index) = value;
}

void DCharHistory::Serialize(FCArchive& archive)
{
    FCObject::Serialize(archive);
    if (archive.IsStoring()) {
        archive << mClassGuid << mLevel << mHistoryFlags << mCustomData << mHitPoints << mSkillPoints;
        mRolls.Serialize(archive);
        mSpecialClasses.Serialize(archive);
        return;
    }
    // For example, a version 18 document gives one further class and no rolls, version 19 gives
    // one further class and then the rolls, and version 20 or later gives the rolls and then the
    // list.
    const int version = archive.GetObjectVersion();
    archive >> mClassGuid >> mLevel >> mHistoryFlags;
    if (version < kSpecialClassListVersion) {
        QUuid special;
        archive >> special;
        // Reading the single GUID is checked so that a truncated archive does not add an entry to
        // the list.
        if (archive.IsOk())
            mSpecialClasses.Add(special);
    }
    archive >> mCustomData >> mHitPoints >> mSkillPoints;
    if (version >= kRollsVersion)
        mRolls.Serialize(archive);
    if (version >= kSpecialClassListVersion)
        mSpecialClasses.Serialize(archive);
}

FCString DCharHistory::GetClassDescription() const
{
    QString text;
    if (GetIsExClass())
        text = QStringLiteral("Ex-");
    if (const DClassInfo* info = Class::getInfo(mClassGuid))
        text += info->GetClassFullName();
    // Further classes whose record cannot be found are skipped, and the brackets are opened only
    // by the first one found. With the flag set and two of three further classes found, the result
    // is "Ex-<full name> (<short>, <short>)".
    bool first = true;
    for (int i = 0; i < mSpecialClasses.GetSize(); ++i) {
        const DClassInfo* special = Class::getInfo(mSpecialClasses.GetAt(i));
        if (special == nullptr)
            continue;
        text += first ? QStringLiteral(" (") : QStringLiteral(", ");
        text += special->GetClassShortName();
        first = false;
    }
    if (!first)
        text += QLatin1Char(')');
    return FCString(text);
}
