#pragma once

#include "Customize/customize_export.h"
#include "System/FCString.h"
#include "Customize/FavoredWeaponSelectBase.h"

#include <QUuid>

class QTreeWidgetItem;
class UIListViewGuidItem;

// The favoured weapons of one god: every weapon by kind on the left, the god's on the right.
// A god's favoured weapon is stored as War-domain feat rows (Weapon Focus, and for a martial
// or exotic weapon its proficiency); each move writes or deletes them at once.
class VALTOR_CUSTOMIZE_EXPORT FavoredWeaponSelect : public FavoredWeaponSelectBase
{
    Q_OBJECT

public:
    FavoredWeaponSelect(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~FavoredWeaponSelect() override;

    // Called once, before exec.
    void SetupForGod(const QUuid& god, const FCString& name);

    // The first childless row with that GUID and kind, depth first.
    static UIListViewGuidItem* FindWeaponItem(QTreeWidget* list, const QUuid& guid, int kind);

public slots:
    void slot_selected(QTreeWidgetItem* item);
    void slot_add();
    void slot_remove();
    void FromListDblClick(QTreeWidgetItem* item);
    void ToListDblClick(QTreeWidgetItem* item);

protected:
    // kind: 0 simple, 1 martial, 2 exotic.
    void FillWeapons(QTreeWidgetItem* kindRow, int kind);

    QUuid mGodGuid;
};
