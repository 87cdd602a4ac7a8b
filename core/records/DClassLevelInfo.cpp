#include "core/records/DClassLevelInfo.h"

#include "core/odbc/ResultSet.h"

#include <cstdint>

FC_IMPLEMENT_DYNAMIC(DClassLevelInfo, "DInfo", nullptr)

DClassLevelInfo::~DClassLevelInfo() = default;

FCObject* DClassLevelInfo::Clone() const { return new DClassLevelInfo(*this); }

void DClassLevelInfo::SetData(odbc::ResultSet* row)
{
    // Integer columns are read as 64 bits; the record keeps the low 32.
    mClassLevel = int(std::uint32_t(std::uint64_t(row->getLong(QStringLiteral("ID")))));
    mStartingGold = int(std::uint32_t(std::uint64_t(row->getLong(QStringLiteral("STARTGOLD")))));
}
