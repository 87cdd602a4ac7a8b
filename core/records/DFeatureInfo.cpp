#include "core/records/DFeatureInfo.h"

#include "core/database/DDatabase.h"
#include "core/database/FormatRecordText.h"
#include "System/FCGuid.h"
#include "core/odbc/Connection.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/DRecordRow.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"

#include <memory>

FC_IMPLEMENT_DYNAMIC(DFeatureInfo, "DInfo", nullptr)

DFeatureInfo::~DFeatureInfo() = default;

FCObject* DFeatureInfo::Clone() const { return new DFeatureInfo(*this); }

void DFeatureInfo::SetData(odbc::ResultSet* row)
{
    mFeatureGuid = row->getGUID(QStringLiteral("Guid"));
    mName = row->getString(QStringLiteral("Name"));
    mGroup = DRecordRow::Int(row, QStringLiteral("Group"));
    mType = DRecordRow::Int(row, QStringLiteral("Type"));
    // Rules databases made before these columns do without them.
    const int stacks = DRecordRow::FindOptional(row, QStringLiteral("Stacks"));
    mStacks = stacks >= 0 && DRecordRow::Int(row, stacks) != 0;
    const int second = DRecordRow::FindOptional(row, QStringLiteral("SecondClassFeatureId"));
    mSecondClassFeature = second >= 0 ? row->getGUID(second) : QUuid();
}

FCString DFeatureInfo::GetDescription(const QUuid& data) const
{
    const int number = int(data.data1);
    if (number == -1)
        return mName;
    switch (mType) {
    case kFeatureAbilityBonus: return FCString(mName + FormatRecordText(QStringLiteral(" (3 + %d)"), {number}));
    case kFeatureWeapon: {
        const DWeaponInfo* weapon = DDatabase::GetWeaponInfo(data);
        return FCString(mName + QLatin1Char(' ') + (weapon != nullptr ? QString(weapon->GetItemName()) : toODBCString(data)));
    }
    case kFeatureFavoredEnemy: {
        QString text = mName;
        odbc::Connection* connection = DDatabase::GetConnection();
        if (connection == nullptr)
            return mName;
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Id, Name FROM %1 WHERE (Id=%2)")
                                                                .arg(DDatabase::GetTableName(kTableInfoRangerFavoredEnemy))
                                                                .arg(number));
            while (rows->next())
                text += QStringLiteral(": ") + rows->getString(QStringLiteral("Name"));
        } catch (const std::exception& error) {
            DDatabase::ReportQueryFailed(error);
        }
        return FCString(text);
    }
    case kFeatureSize: {
        if (const DSizeInfo* size = DDatabase::GetSizeInfo(number))
            return size->GetSizeName();
        return FCString(QString::number(quint32(number)));
    }
    default: return FCString(FormatRecordText(mName, {number}));
    }
}
