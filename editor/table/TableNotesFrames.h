#pragma once

#include "editor/editor_export.h"
#include "editor/table/TablePageForms.h"

// "Notes": every keystroke writes the text into the table's notes.
class VALTOR_EDITOR_EXPORT TableNotesFrame : public TableNotesFrameBase
{
    Q_OBJECT

public:
    explicit TableNotesFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetDocument(DTable* table) override;
    void CommitChanges() override;
    int GetHelpId() override;
    void StoreNotes();

public slots:
    void NotesChanged();
};

// "Stat Block": made anew from the table on every showing.
class VALTOR_EDITOR_EXPORT TableStatblockFrame : public TableStatblockFrameBase
{
    Q_OBJECT

public:
    explicit TableStatblockFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetDocument(DTable* table) override;
    int GetHelpId() override;

    // Line feeds and tabs dropped: the line breaks come from the markup.
    static QString BlockText(const QString& text);
};
