#pragma once

#include "editor/editor_export.h"
#include "editor/table/TablePageForms.h"

class DTableItem;
class QTreeWidgetItem;

// "Specification": the hit dice, level, race, alignment, encounter level or order number of
// each row, by its kind. Only Update writes into the table.
class VALTOR_EDITOR_EXPORT TableSpecFrame : public TableSpecFrameBase
{
    Q_OBJECT

public:
    explicit TableSpecFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~TableSpecFrame() override;

    void SetDocument(DTable* table) override;
    int GetHelpId() override;
    void ClearHelpText() override;

    void FillCombos();
    void FillRaceCombo();
    void FillAlignmentCombo();
    void FillList();

public slots:
    void ItemSelected(QTreeWidgetItem* item);
    void Update();

private:
    // The generate kind's name, or an alignment's name; empty when none (a failed query warns).
    QString LookUpName(int table, int id);
    // The "Extra" summary of a row's details.
    static QString ExtraText(int kind, int level, const QString& race, const QString& alignment);
    void HideFields();

    // The race documents of mRace, by the entries' data.
    QList<class DFileObject*> mRaceFiles;
};
