/*
 * Implements the fields that armour and shields share. The row loader first calls the item loader
 * and then reads size, bonuses, penalty, spell failure and magic data. The archive code streams
 * the same fields after the item fields.
 */
#include "core/records/DArmorShieldBaseInfo.h"

#include "System/FCArchive.h"
#include "core/records/DRecordRow.h"

FC_IMPLEMENT_DYNAMIC(DArmorShieldBaseInfo, "DItemInfo", nullptr)

DArmorShieldBaseInfo::~DArmorShieldBaseInfo() = default;

FCObject* DArmorShieldBaseInfo::Clone() const { return new DArmorShieldBaseInfo(*this); }

// The forSkill argument is ignored, so skill checks and every other caller get the same stored
// penalty.
int DArmorShieldBaseInfo::GetArmorCheckPenalty(bool) const { return mCheckPenalty; }

void DArmorShieldBaseInfo::SetData(odbc::ResultSet* row)
{
    DItemInfo::SetData(row);
    mSize = DSizeType(DRecordRow::Int(row, QStringLiteral("SizeId")));
    mArmorBonus = DRecordRow::Int(row, QStringLiteral("ArmorBonus"));
    mCheckPenalty = DRecordRow::Int(row, QStringLiteral("CheckPenalty"));
    mSpellFailure = DRecordRow::Int(row, QStringLiteral("SpellFailure"));
    mIsMagic = row->getBoolean(QStringLiteral("IsMagic"));
    mMagicBonus = DRecordRow::Int(row, QStringLiteral("MagicBonus"));
}

void DArmorShieldBaseInfo::Serialize(FCArchive& archive)
{
    DItemInfo::Serialize(archive);
    if (archive.IsStoring()) {
        archive << int(mSize) << mArmorBonus << mCheckPenalty << mSpellFailure << mIsMagic << mMagicBonus;
        return;
    }
    // Size is archived as a plain int and cast back after reading, so stored values follow the
    // numbering of the enum.
    int size = 0;
    archive >> size >> mArmorBonus >> mCheckPenalty >> mSpellFailure >> mIsMagic >> mMagicBonus;
    mSize = DSizeType(size);
}
