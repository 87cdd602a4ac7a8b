#pragma once

// A document window's hold on its document and its pages' filled state. The window holds
// one reference to the document; its pages only point at it, and a page filled once keeps its
// widgets until it is told to refill.

// Makes next the window's document. Pages filled from another document refill from this one
// when next shown, rather than commit their widgets into it; documentOf names a page's.
template <class Document, class Pages, class DocumentOf>
void HoldDocument(Document*& held, Document* next, const Pages& pages, DocumentOf documentOf)
{
    if (next == held)
        return;
    if (next != nullptr)
        next->Retain();
    if (held != nullptr)
        held->Release();
    held = next;
    for (auto* page : pages)
        if (page != nullptr && !page->NeedsUpdate() && documentOf(page) != next)
            page->SetNeedsUpdate(true);
}

// Writes the widgets of every page already filled into the document.
template <class Pages> void CommitFilledPages(const Pages& pages)
{
    for (auto* page : pages)
        if (page != nullptr && !page->NeedsUpdate())
            page->CommitChanges();
}
