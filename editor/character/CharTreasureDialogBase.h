/*
 * Declares the treasure dialog form as a QDialog whose child widgets are public pointers, so
 * outside code can fill them and connect to them. Its slots have empty bodies that a subclass
 * overrides to generate, add, edit, remove or select items. The form's own code makes no
 * connections to them.
 */
#pragma once

#include "editor/editor_export.h"
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The form of "Monster Treasure": the race's treasure amounts, the generated list with its
// item buttons, the total and OK and Cancel.
class VALTOR_EDITOR_EXPORT CharTreasureDialogBase : public QDialog
{
    Q_OBJECT

public:
    CharTreasureDialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~CharTreasureDialogBase() override;

    QLabel* TextLabelCoins;
    QLabel* mCoins;
    QLabel* TextLabelGoods;
    QLabel* mGoods;
    QLabel* TextLabelItems;
    QLabel* mItems;
    QFrame* Line1;
    QPushButton* mGenerateButton;
    QTreeWidget* mGeneratedList;
    QPushButton* mAddCustomButton;
    QPushButton* mEditButton;
    QPushButton* mRemoveButton;
    QLabel* TextLabelTotal;
    QLabel* mTotalGP;
    QPushButton* mOkButton;
    QPushButton* mCancelButton;

public slots:
    // Each slot does nothing here, so the form alone reacts to no button.
    virtual void GenerateTreasure_Slot() {}
    virtual void RemoveItem_Slot() {}
    virtual void ItemSelected_Slot(QTreeWidgetItem*) {}
    virtual void AddCustomItem_Slot() {}
    virtual void EditItem_Slot() {}

protected:
    virtual void languageChange();
};
