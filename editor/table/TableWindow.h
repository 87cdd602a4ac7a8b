#pragma once

#include "editor/editor_export.h"
#include "System/UIDocWindow.h"

class DTable;
class TableWindowFrame;

// The document window of a random table (.tbl), style 13.
class VALTOR_EDITOR_EXPORT TableWindow : public UIDocWindow
{
    Q_OBJECT

public:
    // The File menu saves, prints and exports; a modal window only prints and exports.
    TableWindow(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);

    // The frame retains the table; the caller keeps its own reference. Call Setup after.
    void SetTable(DTable* table);
    void setTable(DTable* table) { SetTable(table); }
    DTable* GetTable() const;
    TableWindowFrame* GetFrame() const { return mFrame; }
    // Fills the roll line and shows the "Rules" page.
    void Setup();

public slots:
    void TableDataChanged();

protected:
    // The document sets hear of a save once the file is in place, and only then.
    bool saveToFile(const QString& path) override;

private:
    TableWindowFrame* mFrame = nullptr;
};
