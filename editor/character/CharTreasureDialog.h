#pragma once

#include "editor/editor_export.h"
#include "editor/character/CharTreasureDialogBase.h"
#include "editor/treasure/TreasureUtil.h"

class DCharacter;

// "Monster Treasure": the treasure amounts of a monster's race, a treasure rolled for that
// race (each roll replaces the last), and items and coins added, edited and removed by hand.
// The caller reads the treasure after OK and gives it to the monster.
class VALTOR_EDITOR_EXPORT CharTreasureDialog : public CharTreasureDialogBase, public TreasureUtil
{
    Q_OBJECT

public:
    CharTreasureDialog(QWidget* parent, const char* name, bool modal, int flags, int style);
    ~CharTreasureDialog() override;

    void SetCharacter(DCharacter* character);

    QTreeWidget* GetGeneratedList() override;
    QPushButton* GetEditButton() override;
    QPushButton* GetRemoveButton() override;
    QLabel* GetTotalGP() override;
    QWidget* GetDialogParent() override;
    void GenerateTreasureSpecific() override;

public slots:
    void GenerateTreasure_Slot() override;
    void RemoveItem_Slot() override;
    void ItemSelected_Slot(QTreeWidgetItem* item) override;
    void AddCustomItem_Slot() override;
    void EditItem_Slot() override;

private:
    // The style of the item dialogs it opens.
    int ItemDialogStyle() const { return mCharacter != nullptr ? 7 : 5; }

    DCharacter* mCharacter = nullptr;
};
