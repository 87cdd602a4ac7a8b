#pragma once

#include "System/system_export.h"
#include <QFrame>
#include <QString>
#include <QStringList>

class QPrinter;

// The panel that fills a document window and knows the document's content: its file
// type, loading, saving, printing and export. Generator panels use it alone.
class VALTOR_SYSTEM_EXPORT UIDocFrame : public QFrame
{
public:
    explicit UIDocFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Without the point: "chr".
    virtual QString getDefaultExtension();
    // In the file dialog's syntax: "Character (*.chr)".
    virtual QString getDefaultFilter();
    // Relative to the user folder: "Characters".
    virtual QString getDefaultDirectory();
    // The document's own name, proposed to a file dialog for a document without a file;
    // empty for none.
    virtual QString getDocumentName();
    // The folders that hold documents of this kind (the user's and the shipped ones), offered
    // by the file dialogs beside the start folder.
    virtual QStringList getDocumentFolders();
    virtual void print(QPrinter* printer);
    virtual void print_preview(QPrinter* printer);
    virtual void print_preview_page(int page);
    // 0 XML, 1 HTML.
    virtual void exportAs(int kind);
    virtual bool loadFromFile(const QString& path);
    // The document read last differs from its file: reading it took away what no longer
    // holds (records gone from the rules database), so its window opens marked changed.
    virtual bool changedByLoading() const { return false; }
    // A document window passes a scratch file of the same name and replaces the real
    // file with it only once this returned true, so a failed save keeps the old file.
    virtual bool saveToFile(const QString& path);

    void centerInParent();
};

// Centres a widget on its parent, or on the screen without one, never left of or above
// the parent's origin.
VALTOR_SYSTEM_EXPORT void UICenterInParent(QWidget* widget);
