#pragma once

#include "System/FCString.h"
#include "core/records/DRulesTypes.h"
#include "editor/treasure/TreasureUtil.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

class DItem;
class DTreasure;

// Items made by hand, one reference for the caller: a goods, art or gem item of that name
// costing gold, and a cursed wondrous item worth nothing, its curse described as given.
DItem* MakeCursedItem(const QString& name, const QString& description = QString());
DItem* MakeItem(DItemType type, const QString& name, int gold);
// A drawback of the rules' cursed items, longer than a list's column is wide.
inline const QString kLongDrawback =
    QStringLiteral("Character either shrinks 1/2 inch (01-50 on d%) or grows that much taller (51-100). Only happens once.");
// A +bonus longsword made through the magic item dialog, one reference for the caller.
DItem* MakeMagicLongsword(int bonus);

// The rows of a list: "name | cost" per row, children indented by two spaces per level.
QStringList Rows(QTreeWidget* view);
// The row whose column 0 is the text, searched depth first; null when none.
QTreeWidgetItem* FindRow(QTreeWidget* view, const QString& text);
void Select(QTreeWidget* view, QTreeWidgetItem* row);

// A list of its own on the treasure-list logic, with every operation open to the test.
class TestList : public QWidget, public TreasureUtil
{
public:
    TestList();

    QTreeWidget* GetGeneratedList() override { return mList; }
    QPushButton* GetEditButton() override { return mEdit; }
    QPushButton* GetRemoveButton() override { return mRemove; }
    QLabel* GetTotalGP() override { return mTotal; }
    QWidget* GetDialogParent() override { return this; }
    bool GetAppend() override { return mAppend; }
    void GenerateTreasureSpecific() override
    {
        if (mGenerate)
            mGenerate(GetTreasure());
    }

    using TreasureUtil::AddCustomItem;
    using TreasureUtil::AddEditCoins;
    using TreasureUtil::EditItem;
    using TreasureUtil::GenerateTreasure;
    using TreasureUtil::RemoveItem;
    using TreasureUtil::UpdateActionButtons;

    QTreeWidget* mList;
    QLabel* mTotal;
    QPushButton* mEdit;
    QPushButton* mRemove;
    bool mAppend = false;
    std::function<void(DTreasure*)> mGenerate;
};
