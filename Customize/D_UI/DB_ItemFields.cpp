/*
 * Provides helpers shared by the item pages. It fills combo boxes from single rows or SQL results,
 * sets up weight spin boxes, rounds values, and checks that required combos have a choice.
 * UpdateChanged writes only the columns whose values moved. It first confirms the record still
 * exists, then builds one UPDATE from a before and after map of column values. Failure returns
 * false, with a warning shown when the record is missing or a combo has no choice.
 */
#include "Customize/D_UI/DB_ItemFields.h"

#include "Customize/D_UI/DB_Records.h"
#include "editor/common/ComboRows.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"

#include <QComboBox>
#include "System/FCReport.h"
#include "System/UISpinBoxFloat.h"

#include <cmath>

namespace DB_ItemFields {

void AddEntry(QComboBox* combo, const QString& text, int id)
{
    // A single row goes through the same Filler path as a full query, ending with Finish.
    comborows::Filler rows(combo);
    rows.AddData(text, id);
    rows.Finish();
}

void FillCombo(QComboBox* combo, const QString& sql)
{
    comborows::Filler filler(combo);
    // Result column 1 is the id stored as item data and column 2 is the shown text. Finish runs
    // whether or not the query succeeded, keeping whatever rows were added.
    DB_Records::Query({sql, {}}, [&filler](odbc::ResultSet* rows) {
        while (rows->next())
            filler.AddData(rows->getString(2), rows->getInt(1));
    });
    filler.Finish();
}

void SetUpWeight(UISpinBoxFloat* weight)
{
    weight->setFloatRange(0.0f, 9999.0f);
    weight->setFloatLineStep(0.05f);
    weight->setFloatValue(0.0f);
}

// Rounds half away from zero at the given decimals. For example, 2.345678 with decimals 2 scales
// by 100 to 234.5678, rounds to 235 and returns 2.35.
double Rounded(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

bool CheckBoxes(QWidget* parent, const QList<QPair<QComboBox*, QString>>& boxes)
{
    for (const auto& box : boxes) {
        // Data -1 means no choice. The first box without one names its label in the warning and
        // stops the check.
        if (Util::GetCurrentItemData(box.first) != -1)
            continue;
        FCReport::Warning(parent, QObject::tr("Record not saved"),
                          QObject::tr("Choose a %1 first: the list has none to offer.").arg(box.second));
        return false;
    }
    return true;
}

bool UpdateChanged(QWidget* parent, int table, const QUuid& guid, const QVariantMap& before, const QVariantMap& now)
{
    const QString name = DDatabase::GetTableName(table);
    int present = 0;
    // A failed query returns false without a warning from here; a count of zero means the record
    // was deleted meanwhile.
    if (!DB_Records::Query({QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (Guid=?)").arg(name), {guid}},
                           [&present](odbc::ResultSet* rows) {
                               if (rows->next())
                                   present = rows->getInt(1);
                           }))
        return false;
    if (present == 0) {
        FCReport::Warning(parent, QObject::tr("Record not saved"), QObject::tr("This record is no longer in the database."));
        return false;
    }
    QStringList columns;
    QVariantList values;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        // A key missing from before compares as a changed value and is written. For example,
        // before {Weight:5} and now {Weight:6} give "[Weight]=?" with the value 6.
        if (before.value(it.key()) == it.value())
            continue;
        // Column names come from the page's own code, never from the user.
        columns << QStringLiteral("[%1]=?").arg(it.key());
        values << it.value();
    }
    // Nothing changed, so no statement runs and the call counts as success.
    if (columns.isEmpty())
        return true;
    // The guid goes last to match the WHERE placeholder, which follows every SET placeholder.
    values << guid;
    return DB_Records::Execute(
        {QStringLiteral("UPDATE %1 SET %2 WHERE (Guid=?)").arg(name, columns.join(QLatin1Char(','))), values});
}

} // namespace DB_ItemFields
