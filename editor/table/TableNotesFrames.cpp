/*
 * Two pages of the table window. The notes editor writes its text into the table on every change
 * and again on commit. The stat block page exports the table to text on each SetDocument and shows
 * it as rich text, with line feeds, carriage returns and tabs removed.
 */
#include "editor/table/TableNotesFrames.h"

#include "core/documents/DOutput.h"
#include "core/documents/DTable.h"
#include "core/rules/DHelp.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBrowser>

TableNotesFrame::TableNotesFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TableNotesFrameBase(parent, name, flags)
{
    mNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(mNotes, &QPlainTextEdit::textChanged, this, &TableNotesFrame::NotesChanged);
}

void TableNotesFrame::SetDocument(DTable* table)
{
    TableEditorFrame::SetDocument(table);
    // Showing the notes again is no change: the editor is only refilled when it differs.
    const QString notes = table != nullptr ? QString(table->Notes()) : QString();
    if (NeedsUpdate() || mNotes->toPlainText() != notes) {
        // Blocking keeps the refill from firing textChanged, which would write the same notes back
        // and emit dataChanged for an edit nobody made.
        const QSignalBlocker blocker(mNotes);
        mNotes->setPlainText(notes);
    }
    SetNeedsUpdate(false);
}

void TableNotesFrame::CommitChanges() { StoreNotes(); }

int TableNotesFrame::GetHelpId() { return DHelp::GetFrameHelpId(24); }

void TableNotesFrame::StoreNotes()
{
    // With no table set, typed text stays only in the editor.
    if (mDocument != nullptr)
        mDocument->setNotes(FCString(mNotes->toPlainText()));
}

void TableNotesFrame::NotesChanged()
{
    StoreNotes();
    emit dataChanged();
}

TableStatblockFrame::TableStatblockFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : TableStatblockFrameBase(parent, name, flags)
{
}

QString TableStatblockFrame::BlockText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // Example: "a\r\nb\tc" becomes "abc"; every other character, markup included, passes
    // unchanged.
    for (const QChar c : text)
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QLatin1Char('\t'))
            result += c;
    return result;
}

void TableStatblockFrame::SetDocument(DTable* table)
{
    TableEditorFrame::SetDocument(table);
    SetNeedsUpdate(false);
    // The text this call produced, never a file another window or run may have written.
    QString text;
    // A missing table or a failed export leaves an empty page rather than a partial text.
    if (table == nullptr || !DOutput::ExportToText(table, text))
        text.clear();
    mStatBlock->setHtml(BlockText(text));
}

int TableStatblockFrame::GetHelpId() { return DHelp::GetFrameHelpId(25); }
