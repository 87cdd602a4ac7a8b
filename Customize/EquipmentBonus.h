#pragma once

#include "Customize/customize_export.h"
#include "Customize/EquipmentBonusBase.h"

class DMagicBonus;

// The bonuses one weapon, armor, shield or magic item grants, rows of "[info Equipment
// Bonuses]" under the item's GUID.
class VALTOR_CUSTOMIZE_EXPORT EquipmentBonus : public EquipmentBonusBase
{
    Q_OBJECT

public:
    EquipmentBonus(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~EquipmentBonus() override;

    // What a page's Bonus button does: the dialog for the record the page shows, modal over
    // the page, deleted when it closes. Returns the dialog's result.
    static int Edit(QWidget* page, const QUuid& item, const QString& name, bool editable);

    DMagicBonus* GetMagicBonusAt(int index) const;

public slots:
    void slot_type(int index);

protected:
    int BonusTable() const override;
    FCObject* ReadBonus(odbc::ResultSet* row) const override;
    FCObject* MakeBonus() const override;
    bool InsertOf(const FCObject* bonus, DB_Records::Sql& sql) const override;
    bool RowTexts(const FCObject* bonus, QStringList& texts) const override;
};
