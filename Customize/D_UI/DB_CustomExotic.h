#pragma once

#include "Customize/customize_export.h"
#include "Customize/D_UI/DB_CustomExoticBase.h"

class QTreeWidgetItem;

// The special materials page: which weapons, armour, shields and goods can be made of which
// special material. Every link is written at once, each in its own statement.
class VALTOR_CUSTOMIZE_EXPORT DB_CustomExotic : public DB_CustomExoticBase
{
    Q_OBJECT

public:
    explicit DB_CustomExotic(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~DB_CustomExotic() override;

    void ActivatePage() override;

public slots:
    void TypeChanged(int index);
    void ExoticChanged(int index);
    void PerformAction(int id);
    void FromItemSelected(QTreeWidgetItem* item);
    void ToItemSelected(QTreeWidgetItem* item);
    void UpdateActionButtons();

private:
    void FillTypeList();
    void DisableAssignedItems();
    void AddSelectedItems();
    void RemoveSelectedItems();
    // The item table of the chosen kind; -1 for a kind the page has no items for.
    int ItemTable() const;
};
