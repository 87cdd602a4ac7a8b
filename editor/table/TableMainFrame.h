#pragma once

#include "editor/editor_export.h"
#include "editor/table/TablePageForms.h"

class DTableItem;
class DTableListItem;
class QTreeWidgetItem;

// "Rules": the rows of the table. Every Add, Update and Remove goes straight into the table.
class VALTOR_EDITOR_EXPORT TableMainFrame : public TableMainFrameBase
{
    Q_OBJECT

public:
    explicit TableMainFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~TableMainFrame() override;

    void SetDocument(DTable* table) override;
    int GetHelpId() override;
    void ClearHelpText() override;

    void FillCombos();
    void FillList();
    void UpdateResultFields();
    void UpdateCountFields();
    void UpdateGenerateFields();
    void FillDocumentList(int setId);
    // Places a document name in the tree, one level per comma-separated part; the new leaf.
    QTreeWidgetItem* InsertDocumentName(const QString& name);

    // The "Result" and "Count" columns of a row. An empty die text shows "d" and the die;
    // rolls sort by die x dieWeight + number of dice.
    static void SetResultColumn(DTableListItem* row, const DTableItem* item);
    static void SetCountColumn(DTableListItem* row, const DTableItem* item, const QString& dieText, int dieWeight);
    // The set of documents a generate kind lists; -1 for text.
    static int SetIdForKind(int kind);

public slots:
    void ItemSelected(QTreeWidgetItem* item);
    void GenerateItemSelected(QTreeWidgetItem* item);
    void Add();
    void Remove();
    void Update();
    void ResultChanged(int index);
    void CountChanged(int index);
    void GenerateChanged(int index);
    void NumberChanged(int value);
    void CountNumberChanged(int value);

private:
    // Writes the editing fields into the row and its list row; false, with nothing written,
    // when a document kind has no document selected.
    bool WriteRow(DTableItem* item, DTableListItem* row);
    // The document of the selected entry of the document list; null for a name part.
    class DFileObject* SelectedDocument() const;
};
