#pragma once

#include "editor/editor_export.h"
#include "editor/treasure/TreasurePageForms.h"

#include <memory>

class QTreeWidgetItem;

// "Treasure": the item list of the treasure-list logic on this page's widgets; every dialog
// opens with style 5. The list is filled on the page's first showing; after that the page's
// own edits refill it.
class VALTOR_EDITOR_EXPORT TreasureMainFrame : public TreasureMainFrameBase
{
    Q_OBJECT

public:
    explicit TreasureMainFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~TreasureMainFrame() override;

    void SetDocument(DTreasure* treasure) override;
    int GetHelpId() override;
    void FillList();

public slots:
    // Each emits dataChanged() only when the treasure changed.
    void slotAddItem();
    void slotEditItem();
    void slotRemoveItem();
    void slotItemSelected(QTreeWidgetItem* item);
    void FromItemHelp(QTreeWidgetItem* item);

private:
    class List;
    std::unique_ptr<List> mListLogic;
};

// "Notes": every keystroke writes the text into the treasure's notes.
class VALTOR_EDITOR_EXPORT TreasureNotesFrame : public TreasureNotesFrameBase
{
    Q_OBJECT

public:
    explicit TreasureNotesFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetDocument(DTreasure* treasure) override;
    void CommitChanges() override;
    int GetHelpId() override;
    void StoreNotes();

public slots:
    void NotesChanged();
};

// "Stat Block": made anew from the treasure on every showing.
class VALTOR_EDITOR_EXPORT TreasureStatblockFrame : public TreasureStatblockFrameBase
{
    Q_OBJECT

public:
    explicit TreasureStatblockFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetDocument(DTreasure* treasure) override;
    int GetHelpId() override;

    // Line feeds and tabs dropped (line breaks come from the markup), an at sign a line break.
    static QString BlockText(const QString& text);
};
