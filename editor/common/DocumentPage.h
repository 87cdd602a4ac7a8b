#pragma once

#include "editor/editor_export.h"
#include <QFrame>
#include <QPointer>
#include <QTextBrowser>

// The base of a document window's pages: whether the page still has to fill its widgets, the
// frame's help pane, and the signal a change of the user's sends.
class VALTOR_EDITOR_EXPORT DocumentPageBase : public QFrame
{
    Q_OBJECT

public:
    // style: the program's style of the window's kind (GetStyle).
    DocumentPageBase(QWidget* parent, const char* name, Qt::WindowFlags flags, int style);

    // Writes the widgets into the document; nothing here.
    virtual void CommitChanges();
    // The page's help topic; -1 for none.
    virtual int GetHelpId();
    virtual void ClearHelpText();

    bool NeedsUpdate() const { return mNeedsUpdate; }
    void SetNeedsUpdate(bool needsUpdate) { mNeedsUpdate = needsUpdate; }
    void SetHelpBrowser(QTextBrowser* help) { mHelpText = help; }
    QTextBrowser* GetHelpBrowser() const { return mHelpText; }

signals:
    void dataChanged();

protected:
    bool mNeedsUpdate = true;
    // The frame may delete its help pane before its pages.
    QPointer<QTextBrowser> mHelpText;
};

// A page of a window on one kind of document, in that kind's style: the document shown (not
// held: the window's frame holds it).
template <class Document, int Style> class VALTOR_EDITOR_EXPORT DocumentPage : public DocumentPageBase
{
public:
    explicit DocumentPage(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {})
        : DocumentPageBase(parent, name, flags, Style)
    {
    }

    // Stores the pointer and empties the help pane; pages call it first.
    virtual void SetDocument(Document* document)
    {
        mDocument = document;
        DocumentPageBase::ClearHelpText();
    }
    Document* GetDocument() const { return mDocument; }

protected:
    Document* mDocument = nullptr;
};
