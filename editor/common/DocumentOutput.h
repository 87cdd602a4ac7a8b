#pragma once

#include "editor/editor_export.h"
#include "System/FCString.h"
#include "System/FCReport.h"
#include "core/documents/DOutput.h"

#include <QCoreApplication>
#include <QString>
#include <functional>

class QWidget;

// Print, preview and export of a document window's document (character, treasure, table): the
// style sheet chosen from the kind's folder, the export file asked for in the user's folder of
// the kind. Only the export is written under the export name.
namespace DocumentOutput {

// The style sheet of the kind's folder the user chooses; empty when he cancels.
VALTOR_EDITOR_EXPORT QString ChooseStyleSheet(const char* kindFolder);

// The name of owner's document: its file's without the extension, or the document's own
// before it has a file; proposed for exports and printed files.
VALTOR_EDITOR_EXPORT QString DocumentName(QWidget* owner);

// The export file in the user's folder of the kind, ".html" or ".xml" added when it has no
// extension before anyone is asked about replacing a file of that name; empty when the user
// cancels or names the file of owner's own document, which an export never replaces.
VALTOR_EDITOR_EXPORT QString AskExportName(QWidget* owner, const QString& kindDirectory, bool html);

// "Couldn't export to name", with the reason when there is one.
VALTOR_EDITOR_EXPORT void ExportFailed(QWidget* owner, const QString& name, const QString& reason);

// commit: writes the window's pages into the document before it is read (may be empty).
// documentName: proposed for a printed file.
template <class Document>
void Print(Document* document, const char* kindFolder, bool preview, const std::function<void()>& commit,
           const QString& documentName = QString())
{
    const QString style = ChooseStyleSheet(kindFolder);
    if (style.isEmpty() || document == nullptr)
        return;
    if (commit)
        commit();
    DOutput::Print(document, FCString(style), preview, documentName);
}

// kind 1 exports HTML through a chosen style sheet, any other XML naming xmlStyleSheet.
template <class Document>
void Export(QWidget* owner, Document* document, int kind, const char* kindFolder, const QString& kindDirectory,
            const FCString& xmlStyleSheet, const std::function<void()>& commit)
{
    if (document == nullptr)
        return;
    const bool html = kind == 1;
    const QString name = AskExportName(owner, kindDirectory, html);
    if (name.isEmpty())
        return;
    bool written = false;
    QString error;
    if (html) {
        const QString style = ChooseStyleSheet(kindFolder);
        if (style.isEmpty())
            return;
        if (commit)
            commit();
        written = DOutput::ExportToHTML(document, FCString(name), FCString(style), &error);
    } else {
        if (commit)
            commit();
        written = DOutput::ExportToXML(document, FCString(name), xmlStyleSheet, &error);
    }
    if (!written)
        ExportFailed(owner, name, error);
}

} // namespace DocumentOutput
