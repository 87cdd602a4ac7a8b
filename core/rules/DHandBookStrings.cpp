// The display strings of the rules engine: dice, ordinals, fractions, money, treasure and foes.
#include "core/rules/DHandBook.h"

#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DCurrency.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

struct FractionText
{
    float value;
    const char* text;
};

// Searched in this order. 0.167 and 0.333 are the single-precision numbers themselves, as the
// records store them, not one sixth and one third.
constexpr FractionText kFractionTable[] = {
    {0.0f, "0"}, {0.125f, "1/8"}, {0.167f, "1/6"}, {0.25f, "1/4"}, {0.333f, "1/3"}, {0.5f, "1/2"},
};

// The challenge ratings below 1, from the largest: the denominators of 1/2 to 1/10.
constexpr int kRatingDenominators[] = {2, 3, 4, 6, 8, 10};
// Ratings are stored to three places (a third as 0.333): so close counts as reached.
constexpr double kRatingTolerance = 0.001;

// The treasure types whose text carries a percentage.
constexpr int kTreasurePercentTypes[] = {3, 4};

} // namespace

FCString DHandBook::BuildDieTypeString(int sides) { return FCString(QStringLiteral("d%1").arg(sides)); }

FCString DHandBook::BuildDieString(float count, int sides)
{
    if (count <= 0)
        return FCString();
    const QString suffix = sides == 1 ? QString() : QString(BuildDieTypeString(sides));
    QString number;
    if (count >= 1)
        number = QString::number(qint64(std::min(double(count), 9.0e18)));
    else if (count == 0.5f)
        number = QStringLiteral("1/2");
    else if (count == 0.25f)
        number = QStringLiteral("1/4");
    else
        number = QString::asprintf("%f", double(count));
    return FCString(number + suffix);
}

FCString DHandBook::BuildLevelString(int level)
{
    const char* suffix = "th";
    // Remainders of truncating division: a negative number always takes "th".
    const int lastTwo = level % 100;
    if (lastTwo != 11 && lastTwo != 12 && lastTwo != 13) {
        switch (level % 10) {
        case 1: suffix = "st"; break;
        case 2: suffix = "nd"; break;
        case 3: suffix = "rd"; break;
        case 0: suffix = level == 0 ? "" : "th"; break;
        default: break;
        }
    }
    return FCString(QString::number(level) + QLatin1String(suffix));
}

bool DHandBook::GetFloatText(float value, FCString& text)
{
    for (const FractionText& row : kFractionTable) {
        if (value == row.value) {
            text = FCString(row.text);
            return true;
        }
    }
    return false;
}

FCString DHandBook::BuildFractionString(float value)
{
    // Zero is not a fraction here: it prints as a number.
    for (const FractionText& row : kFractionTable) {
        if (row.value != 0.0f && value == row.value)
            return FCString(row.text);
    }
    return FCString(QString::asprintf("%g", double(value)));
}

float DHandBook::ChallengeRatingValue(float rating)
{
    const double value = double(rating);
    if (!(value > 0.0))
        return 0.0f;
    if (value + kRatingTolerance >= 1.0)
        return float(std::floor(value + kRatingTolerance));
    for (const int denominator : kRatingDenominators)
        if (value + kRatingTolerance >= 1.0 / denominator)
            return float(1.0 / denominator);
    return 0.0f;
}

FCString DHandBook::BuildChallengeRatingString(float rating)
{
    const double value = double(ChallengeRatingValue(rating));
    if (value >= 1.0 || value == 0.0)
        return FCString(QString::number(qint64(std::min(value, 9.0e18))));
    return FCString(QStringLiteral("1/%1").arg(qRound(1.0 / value)));
}

FCString DHandBook::BuildCoinString(DCurrency purse)
{
    QStringList coins;
    for (int type = kCoinPlatinum; type >= kCoinCopper; --type) {
        const int amount = purse.GetAmount(DCoinType(type));
        if (amount != 0)
            coins.append(BuildCoinString(amount, DCoinType(type)));
    }
    return FCString(coins.join(QStringLiteral(", ")));
}

FCString DHandBook::BuildTreasureString(DCreatureTreasureType type, int percent)
{
    DSimpleInfo row;
    if (!DDatabase::GetInfo(kTableTypesCreatureTreasure, type, &row))
        return FCString();
    QString text = row.GetInfoName();
    if (std::find(std::begin(kTreasurePercentTypes), std::end(kTreasurePercentTypes), type) != std::end(kTreasurePercentTypes))
        text += QStringLiteral(" (%1%)").arg(percent);
    return FCString(text);
}

FCString DHandBook::BuildFoeString(const QUuid& classGuid, int alignmentFlag)
{
    QString text;
    if (const DClassInfo* info = Class::getInfo(classGuid))
        text = info->GetClassFullName();
    if (alignmentFlag > 0) {
        DSimpleInfo alignment;
        if (DDatabase::GetInfo(kTableTypesAlignmentFlags, alignmentFlag, &alignment))
            text += QStringLiteral(" (") + alignment.GetInfoName() + QLatin1Char(')');
    }
    return FCString(text);
}
