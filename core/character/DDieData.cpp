/*
 * Fills dice from a database row, rolls them through DDieRoller and archives them as count then
 * sides.
 */
#include "core/character/DDieData.h"

#include "core/character/DDieRoller.h"
#include "System/FCArchive.h"
#include "core/records/DRecordRow.h"

void DDieData::SetData(odbc::ResultSet* row)
{
    mDieCount = DRecordRow::Int(row, QStringLiteral("DieCount"));
    mDieType = DRecordRow::Int(row, QStringLiteral("DieType"));
}

int DDieData::Roll() const
{
    // Taken as unsigned, a negative count would roll for billions of dice.
    if (mDieCount <= 0)
        return 0;
    // Example: 3 dice of 6 sides give a sum from 3 to 18.
    return DDieRoller::RollDiceSum(mDieType, unsigned(mDieCount));
}

FCArchive& operator<<(FCArchive& archive, const DDieData& dice) { return archive << dice.GetDieCount() << dice.GetDieType(); }

FCArchive& operator>>(FCArchive& archive, DDieData& dice)
{
    int count = 0;
    int type = 0;
    // Both values are read before Set, so the dice change in one step.
    archive >> count >> type;
    dice.Set(count, type);
    return archive;
}
