#pragma once

#include "Customize/customize_export.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QUuid>
#include <QVariantMap>

class QComboBox;
class QWidget;
class UISpinBoxFloat;

// What the item pages of the customisation window share beside the record helpers: combo
// entries carrying an Id, numbers rounded as the columns keep them, and the refusal to
// write a record a lookup box cannot name.
namespace DB_ItemFields {

VALTOR_CUSTOMIZE_EXPORT void AddEntry(QComboBox* combo, const QString& text, int id);
// Appends one entry per row of a query whose first column is the Id and second the text;
// "Query failed" on an error, the entries read so far kept.
VALTOR_CUSTOMIZE_EXPORT void FillCombo(QComboBox* combo, const QString& sql);
// A weight box: 0 to 9,999 pounds in steps of 0.05, starting at 0.
VALTOR_CUSTOMIZE_EXPORT void SetUpWeight(UISpinBoxFloat* weight);
// Stored weights keep two decimals, capacities three.
VALTOR_CUSTOMIZE_EXPORT double Rounded(double value, int decimals);
// False, saying which box is empty, when a box the list joins on has no current entry: a
// record written with -1 there would vanish from the list.
VALTOR_CUSTOMIZE_EXPORT bool CheckBoxes(QWidget* parent, const QList<QPair<QComboBox*, QString>>& boxes);

// Writes the columns whose value differs between before (as shown) and now (as edited) into
// the record of table with that GUID; a value no widget can show survives. Says so, and gives
// false, when the record is gone; false after "Query failed".
VALTOR_CUSTOMIZE_EXPORT bool UpdateChanged(QWidget* parent, int table, const QUuid& guid, const QVariantMap& before,
                                           const QVariantMap& now);

} // namespace DB_ItemFields
