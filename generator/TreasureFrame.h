#pragma once

#include "generator/generator_export.h"
#include "generator/TreasureFrameBase.h"
#include "editor/treasure/TreasureUtil.h"

class QTreeWidgetItem;

// Random treasure by encounter level, listed by the treasure-list logic; Append adds each roll
// to the treasure already there. Jump opens a copy in a treasure window.
class VALTOR_GENERATOR_EXPORT TreasureFrame : public TreasureFrameBase, public TreasureUtil
{
    Q_OBJECT

public:
    explicit TreasureFrame(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~TreasureFrame() override;

    QObject* qObject() { return this; }
    void UpdateStatblock();

    // TreasureUtil.
    void SetTreasure(DTreasure* treasure) override;
    QTreeWidget* GetGeneratedList() override { return mList; }
    QPushButton* GetEditButton() override { return nullptr; }
    QPushButton* GetRemoveButton() override { return nullptr; }
    QLabel* GetTotalGP() override { return mValue; }
    QWidget* GetDialogParent() override { return this; }
    bool GetAppend() override;
    bool doButtonUpdate() override { return false; }
    void GenerateTreasureSpecific() override;

public slots:
    void GenerateTreasure_Slot();
    void ItemSelected_Slot(QTreeWidgetItem* item);
    void Jump();
    void tabSelected(QWidget* page);
    void slotPrintButton();
};
