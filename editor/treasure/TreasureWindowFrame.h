#pragma once

#include "editor/editor_export.h"
#include "editor/treasure/TreasureWindowFrameBase.h"

class DTreasure;
class QListWidgetItem;
#include "editor/treasure/TreasureEditorFrame.h"

// The treasure window's content: the page list and the three pages. It holds one reference
// to the treasure; the pages only point at it.
class VALTOR_EDITOR_EXPORT TreasureWindowFrame : public TreasureWindowFrameBase
{
    Q_OBJECT

public:
    enum Page : int { kTreasurePage = 0, kNotesPage = 1, kStatBlockPage = 2, kPageCount = 3 };

    explicit TreasureWindowFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~TreasureWindowFrame() override;

    void SetTreasure(DTreasure* treasure);
    DTreasure* GetTreasure() const { return mTreasure; }
    // Shows the first page.
    void Setup();
    // An index outside the pages hides the page on show and shows none.
    void ShowPage(int page);
    TreasureEditorFrame* GetPage(int page) const { return page >= 0 && page < kPageCount ? mPages[page] : nullptr; }
    int GetCurrentPage() const { return mCurrentPage; }
    // Writes the widgets of every page already filled into the treasure.
    void CommitPages();

    // UIDocFrame.
    QString getDefaultExtension() override;
    QString getDefaultFilter() override;
    QString getDefaultDirectory() override;
    QString getDocumentName() override;
    QStringList getDocumentFolders() override;
    void print(QPrinter* printer) override;
    void print_preview(QPrinter* printer) override;
    // Writes only the XML or the HTML: no treasure file goes under the export's name.
    void exportAs(int kind) override;
    bool loadFromFile(const QString& path) override;
    bool saveToFile(const QString& path) override;

public slots:
    void CategorySelected(QListWidgetItem* item);
    void DisplayHelp();
    void FrameDataChanged();

signals:
    void dataChanged();

private:
    // The style sheet chosen for the treasure's folder; empty when the dialog was refused.

    DTreasure* mTreasure = nullptr;
    TreasureEditorFrame* mPages[kPageCount] = {};
    int mCurrentPage = -1;
};
