/*
 * Loads a class feature row and turns its data into display text. SetData reads the fixed columns
 * and takes three columns only when the row has them. FigureUses picks one '|'-separated form of a
 * uses text whose conditions hold for the given values. It then replaces each braced sum in that
 * form with its computed number. GetDescription reads a number from the GUID it is given and adds
 * detail to the name according to the feature type, looking up weapons, favoured enemies and sizes
 * in the database.
 */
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

#include <algorithm>
#include <memory>
#include <optional>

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
    // Any nonzero integer counts as stacking.
    mStacks = stacks >= 0 && DRecordRow::Int(row, stacks) != 0;
    const int second = DRecordRow::FindOptional(row, QStringLiteral("SecondClassFeatureId"));
    mSecondClassFeature = second >= 0 ? row->getGUID(second) : QUuid();
    const int uses = DRecordRow::FindOptional(row, QStringLiteral("Uses"));
    mUses = uses >= 0 ? row->getString(uses) : QString();
}

namespace {

// A reader of one number in braces: a sum of terms joined by + and -, each of factors joined by
// * and /, a factor a whole number, a word or a sum in parentheses.
class UsesSum
{
public:
    // Holds views only: the text and the values must outlive the reader.
    UsesSum(QStringView text, const DFeatureInfo::UsesValues& values) : mText(text), mValues(values) {}

    // False when the text is no such sum.
    bool Read(qint64& value)
    {
        // Succeeds only if the whole text is used up after trailing blanks; "3 + level x" fails,
        // because the sum stops before the "x".
        if (!Sum(value, 0))
            return false;
        SkipBlanks();
        return mAt == mText.size();
    }

    // The value of a word, false for none known.
    static bool Word(QStringView word, const DFeatureInfo::UsesValues& values, qint64& value)
    {
        // Tried in order: the fixed words, then the six ability names, then a decimal number. For
        // example, with hitDice 8 and level 5, "other" gives 3.
        static const char* const kAbilities[6] = {"Str", "Dex", "Con", "Int", "Wis", "Cha"};
        if (word == QLatin1String("level"))
            value = values.level;
        else if (word == QLatin1String("HD"))
            value = values.hitDice;
        else if (word == QLatin1String("other"))
            value = qint64(values.hitDice) - values.level;
        else if (word == QLatin1String("size"))
            value = values.size;
        else {
            for (int i = 0; i < 6; ++i)
                if (word == QLatin1String(kAbilities[i])) {
                    value = values.modifiers[i];
                    return true;
                }
            bool number = false;
            value = word.toLongLong(&number);
            // A number above kLargest fails, which keeps the operands of multiplication bounded.
            return number && value <= kLargest;
        }
        return true;
    }

private:
    static constexpr qint64 kLargest = 1000000;
    // Parentheses nest at most this deep.
    static constexpr int kDeepest = 16;

    void SkipBlanks()
    {
        while (mAt < mText.size() && mText.at(mAt).isSpace())
            ++mAt;
    }

    // Peeks without consuming: skips blanks and returns the next character, or a null QChar at the
    // end.
    QChar Next()
    {
        SkipBlanks();
        return mAt < mText.size() ? mText.at(mAt) : QChar();
    }

    // A factor is a parenthesised sum one level deeper, or the longest run of letters and digits;
    // "2level" is then one word and fails.
    bool Factor(qint64& value, int depth)
    {
        if (Next() == QLatin1Char('(')) {
            ++mAt;
            // Past kDeepest nested parentheses the read fails instead of recursing further.
            if (depth >= kDeepest || !Sum(value, depth + 1) || Next() != QLatin1Char(')'))
                return false;
            ++mAt;
            return true;
        }
        qsizetype end = mAt;
        while (end < mText.size() && mText.at(end).isLetterOrNumber())
            ++end;
        const QStringView word = mText.mid(mAt, end - mAt);
        mAt = end;
        return !word.isEmpty() && Word(word, mValues, value);
    }

    bool Term(qint64& value, int depth)
    {
        if (!Factor(value, depth))
            return false;
        // Operators bind left to right, so "7/2*3" gives 3*3 = 9, because the integer division
        // truncates first.
        for (QChar sign = Next(); sign == QLatin1Char('*') || sign == QLatin1Char('/'); sign = Next()) {
            ++mAt;
            qint64 factor = 0;
            if (!Factor(factor, depth) || (sign == QLatin1Char('/') && factor == 0))
                return false;
            // Products are clamped to plus or minus kLargest squared (10^12), so a chain of
            // bounded factors stays inside qint64. Division truncates toward zero.
            value = sign == QLatin1Char('*') ? std::clamp(value * factor, -kLargest * kLargest, kLargest * kLargest)
                                             : value / factor;
        }
        return true;
    }

    bool Sum(qint64& value, int depth)
    {
        if (!Term(value, depth))
            return false;
        // Sums are built from terms, so * and / bind tighter than + and -; "1 + 2*3" gives 7.
        for (QChar sign = Next(); sign == QLatin1Char('+') || sign == QLatin1Char('-'); sign = Next()) {
            ++mAt;
            qint64 term = 0;
            if (!Term(term, depth))
                return false;
            value += sign == QLatin1Char('+') ? term : -term;
        }
        return true;
    }

    QStringView mText;
    const DFeatureInfo::UsesValues& mValues;
    qsizetype mAt = 0;
};

// Whether every comparison of the form's conditions ("level>=10,size<4") holds; none when the
// text reads as no such conditions.
std::optional<bool> ConditionsHold(QStringView conditions, const DFeatureInfo::UsesValues& values)
{
    // Every condition is evaluated even after one fails, so a malformed later condition still
    // makes the result none.
    bool all = true;
    for (QStringView condition : conditions.split(QLatin1Char(','))) {
        condition = condition.trimmed();
        qsizetype at = 0;
        // The left side is one run of letters and digits: a known word or a number.
        while (at < condition.size() && condition.at(at).isLetterOrNumber())
            ++at;
        qint64 left = 0;
        if (at == 0 || !UsesSum::Word(condition.left(at), values, left))
            return std::nullopt;
        QStringView rest = condition.mid(at).trimmed();
        QStringView op;
        // Two-character operators are tried before their one-character prefixes, so ">=5" is not
        // read as ">" followed by "=5".
        for (const char* known : {">=", "<=", ">", "<", "="})
            if (rest.startsWith(QLatin1String(known))) {
                op = rest.left(qsizetype(qstrlen(known)));
                break;
            }
        qint64 right = 0;
        // The right side must be a single word or number after trimming; "level>=10" compares
        // level with 10.
        if (op.isEmpty() || !UsesSum::Word(rest.mid(op.size()).trimmed(), values, right))
            return std::nullopt;
        const bool holds = op == QLatin1String(">=")   ? left >= right
                           : op == QLatin1String("<=") ? left <= right
                           : op == QLatin1String(">")  ? left > right
                           : op == QLatin1String("<")  ? left < right
                                                       : left == right;
        all = all && holds;
    }
    return all;
}

// The form of the uses that holds for the values: the text after its conditions.
QStringView ChosenForm(QStringView uses, const DFeatureInfo::UsesValues& values)
{
    // Forms are tried left to right and the first whose conditions hold wins. With level 12,
    // "level>=10:{level} times|{level/2} times" yields "{level} times"; with level 4 the second
    // form, which has no colon, is returned whole.
    for (QStringView form : uses.split(QLatin1Char('|'))) {
        // Conditions stand before the first colon outside braces; a form whose text there reads
        // as none has none.
        const qsizetype brace = form.indexOf(QLatin1Char('{'));
        const qsizetype colon = form.indexOf(QLatin1Char(':'));
        // A colon that comes after a brace belongs to the text, not to conditions.
        if (colon < 0 || (brace >= 0 && brace < colon))
            return form;
        const std::optional<bool> holds = ConditionsHold(form.left(colon), values);
        // Conditions that cannot be read make the whole form, colon included, the text.
        if (!holds)
            return form;
        if (*holds)
            return form.mid(colon + 1);
    }
    // When no form holds, the result is empty, and FigureUses then returns an empty string.
    return {};
}

} // namespace

// Copies the chosen form and replaces each braced sum with its value. A leading + gives a signed
// result such as "+1" or "-2"; otherwise a negative value shows as 0.
QString DFeatureInfo::FigureUses(const QString& uses, const UsesValues& values)
{
    const QStringView form = ChosenForm(uses, values);
    QString text;
    qsizetype at = 0;
    while (at < form.size()) {
        const qsizetype open = form.indexOf(QLatin1Char('{'), at);
        const qsizetype close = open < 0 ? -1 : form.indexOf(QLatin1Char('}'), open);
        // An unmatched '{' ends the substitution, and the rest is copied as it is.
        if (close < 0) {
            text += form.mid(at);
            break;
        }
        text += form.mid(at, open - at);
        QStringView inside = form.mid(open + 1, close - open - 1).trimmed();
        const bool signedNumber = inside.startsWith(QLatin1Char('+'));
        if (signedNumber)
            inside = inside.mid(1);
        qint64 value = 0;
        if (UsesSum(inside, values).Read(value)) {
            // With a Str modifier of 1, "{Str-2}" shows "0" while "{+Str-2}" shows "-1".
            if (signedNumber)
                text += (value < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(qAbs(value));
            else
                text += QString::number(qMax<qint64>(value, 0));
        } else {
            // A sum that cannot be read is kept with its braces, so the reader sees the raw text.
            text += form.mid(open, close - open + 1);
        }
        at = close + 1;
    }
    return text;
}

FCString DFeatureInfo::GetDescription(const QUuid& data) const
{
    // The number is the GUID's first field taken as a signed int; -1 means no detail, and only the
    // name is shown.
    const int number = int(data.data1);
    if (number == -1)
        return mName;
    switch (mType) {
    // The number fills the %d after the name, so 2 gives the name followed by " (3 + 2)".
    case kFeatureAbilityBonus: return FCString(mName + FormatRecordText(QStringLiteral(" (3 + %d)"), {number}));
    case kFeatureWeapon: {
        // The whole GUID is looked up as a weapon; an unknown weapon shows the GUID text instead
        // of a name.
        const DWeaponInfo* weapon = DDatabase::GetWeaponInfo(data);
        return FCString(mName + QLatin1Char(' ') + (weapon != nullptr ? QString(weapon->GetItemName()) : toODBCString(data)));
    }
    case kFeatureFavoredEnemy: {
        QString text = mName;
        // Without a connection only the name is returned; a failed query is reported, and the text
        // built so far is kept.
        odbc::Connection* connection = DDatabase::GetConnection();
        if (connection == nullptr)
            return mName;
        try {
            std::unique_ptr<odbc::Statement> statement(connection->createStatement());
            odbc::ResultSet* rows = statement->executeQuery(QStringLiteral("SELECT Id, Name FROM %1 WHERE (Id=%2)")
                                                                .arg(DDatabase::GetTableName(kTableInfoRangerFavoredEnemy))
                                                                .arg(number));
            // Each row with that Id appends ": " and its name; no match leaves the name alone.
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
        // An unknown size shows the number as unsigned, so -2 would print 4294967294.
        return FCString(QString::number(quint32(number)));
    }
    // Other types pass the number into the name itself, used as the format text.
    default: return FCString(FormatRecordText(mName, {number}));
    }
}
