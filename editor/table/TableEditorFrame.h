#pragma once

#include "editor/editor_export.h"
#include <QFrame>
#include <QPointer>
#include <QTextBrowser>

class DTable;

// The base of the table window's pages: the table shown (not held: the window's frame holds
// it), whether the page still has to fill its widgets, and the frame's help pane.
class VALTOR_EDITOR_EXPORT TableEditorFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TableEditorFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Stores the pointer and empties the help pane; pages call it first.
    virtual void SetTable(DTable* table);
    // Writes the widgets into the table; nothing here.
    virtual void CommitChanges();
    // The page's help topic; -1 for none.
    virtual int GetHelpId();
    virtual void ClearHelpText();

    DTable* GetTable() const { return mTable; }
    bool NeedsUpdate() const { return mNeedsUpdate; }
    void SetNeedsUpdate(bool needsUpdate) { mNeedsUpdate = needsUpdate; }
    void SetHelpBrowser(QTextBrowser* help) { mHelpText = help; }
    QTextBrowser* GetHelpBrowser() const { return mHelpText; }

signals:
    void dataChanged();

protected:
    DTable* mTable = nullptr;
    bool mNeedsUpdate = true;
    // The frame may delete its help pane before its pages.
    QPointer<QTextBrowser> mHelpText;
};
