#pragma once

#include "editor/editor_export.h"
#include "editor/table/TableWindowFrameBase.h"

class DTable;
class QListWidgetItem;
class QTimer;
#include "editor/table/TableEditorFrame.h"

// The table window's content: the table's roll, the page list and the four pages. It holds
// one reference to the table; the pages only point at it.
class VALTOR_EDITOR_EXPORT TableWindowFrame : public TableWindowFrameBase
{
    Q_OBJECT

public:
    enum Page : int { kRulesPage = 0, kSpecificationPage = 1, kNotesPage = 2, kStatBlockPage = 3, kPageCount = 4 };

    explicit TableWindowFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~TableWindowFrame() override;

    void SetTable(DTable* table);
    DTable* GetTable() const { return mTable; }
    // Fills the die list and the roll line from the table and shows the "Rules" page.
    void Setup();
    // An index outside the pages hides the page on show and shows none.
    void ShowPage(int page);
    TableEditorFrame* GetPage(int page) const { return page >= 0 && page < kPageCount ? mPages[page] : nullptr; }
    int GetCurrentPage() const { return mCurrentPage; }
    // Writes the roll line and the widgets of every page already filled into the table.
    void CommitPages();
    void ResizePages();

    // UIDocFrame.
    QString getDefaultExtension() override;
    QString getDefaultFilter() override;
    QString getDefaultDirectory() override;
    QString getDocumentName() override;
    QStringList getDocumentFolders() override;
    void print(QPrinter* printer) override;
    void print_preview(QPrinter* printer) override;
    // Writes only the XML or the HTML: no table file goes under the export's name.
    void exportAs(int kind) override;
    bool loadFromFile(const QString& path) override;
    bool saveToFile(const QString& path) override;

public slots:
    void CategorySelected(QListWidgetItem* item);
    void DisplayHelp();
    void FrameDataChanged();
    void TableRollCountChanged(int value);
    void TableRollDieChanged(int index);
    void TableRollModifierChanged(int value);
    void timerDone();

signals:
    void dataChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The style sheet chosen for the table folder; empty when the dialog was refused.

    DTable* mTable = nullptr;
    TableEditorFrame* mPages[kPageCount] = {};
    int mCurrentPage = -1;
    int mCategoryListWidth = 0;
    QTimer* mTimer = nullptr;
};
