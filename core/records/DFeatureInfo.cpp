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
    const int uses = DRecordRow::FindOptional(row, QStringLiteral("Uses"));
    mUses = uses >= 0 ? row->getString(uses) : QString();
}

namespace {

// One number in braces: terms joined by + and -, each factors joined by * and /; false when the
// text is no such sum.
bool FigureSum(QStringView text, int level, const int (&modifiers)[6], qint64& value)
{
    static const char* const kAbilities[6] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
    qint64 sum = 0;
    qint64 term = 0;
    QChar termSign = QLatin1Char('+');
    QChar factorSign = QLatin1Char('*');
    bool first = true;
    qsizetype at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && text.at(at).isSpace())
            ++at;
    };
    while (true) {
        skipBlanks();
        qsizetype end = at;
        while (end < text.size() && text.at(end).isLetterOrNumber())
            ++end;
        const QStringView word = text.mid(at, end - at);
        if (word.isEmpty())
            return false;
        qint64 factor = 0;
        bool known = false;
        if (word == QLatin1String("level")) {
            factor = level;
            known = true;
        }
        for (int i = 0; i < 6 && !known; ++i)
            if (word == QLatin1String(kAbilities[i])) {
                factor = modifiers[i];
                known = true;
            }
        if (!known) {
            bool number = false;
            factor = word.toLongLong(&number);
            if (!number || factor > 1000000)
                return false;
        }
        if (first)
            term = factor;
        else if (factorSign == QLatin1Char('*'))
            term *= factor;
        else if (factor == 0)
            return false;
        else
            term /= factor;
        first = false;
        at = end;
        skipBlanks();
        const QChar next = at < text.size() ? text.at(at) : QChar();
        if (next == QLatin1Char('*') || next == QLatin1Char('/')) {
            factorSign = next;
            ++at;
            continue;
        }
        sum += termSign == QLatin1Char('-') ? -term : term;
        if (next.isNull())
            break;
        if (next != QLatin1Char('+') && next != QLatin1Char('-'))
            return false;
        termSign = next;
        factorSign = QLatin1Char('*');
        first = true;
        ++at;
    }
    value = sum;
    return true;
}

} // namespace

QString DFeatureInfo::FigureUses(const QString& uses, int level, const int (&modifiers)[6])
{
    QString text;
    qsizetype at = 0;
    while (at < uses.size()) {
        const qsizetype open = uses.indexOf(QLatin1Char('{'), at);
        const qsizetype close = open < 0 ? -1 : uses.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            text += QStringView(uses).mid(at);
            break;
        }
        text += QStringView(uses).mid(at, open - at);
        QStringView inside = QStringView(uses).mid(open + 1, close - open - 1).trimmed();
        const bool signedNumber = inside.startsWith(QLatin1Char('+'));
        if (signedNumber)
            inside = inside.mid(1);
        qint64 value = 0;
        if (FigureSum(inside, level, modifiers, value)) {
            if (signedNumber)
                text += (value < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(qAbs(value));
            else
                text += QString::number(qMax<qint64>(value, 0));
        } else {
            text += QStringView(uses).mid(open, close - open + 1);
        }
        at = close + 1;
    }
    return text;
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
