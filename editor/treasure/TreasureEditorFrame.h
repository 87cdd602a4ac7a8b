#pragma once

#include "editor/editor_export.h"
#include <QFrame>
#include <QPointer>
#include <QTextBrowser>

class DTreasure;

// The base of the treasure window's pages: the treasure shown (not held: the window's frame
// holds it), whether the page still has to fill its widgets, and the frame's help pane.
class VALTOR_EDITOR_EXPORT TreasureEditorFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TreasureEditorFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Stores the pointer and empties the help pane; pages call it first.
    virtual void SetTreasure(DTreasure* treasure);
    // Writes the widgets into the treasure; nothing here.
    virtual void CommitChanges();
    // The page's help topic; -1 for none.
    virtual int GetHelpId();
    virtual void ClearHelpText();

    DTreasure* GetTreasure() const { return mTreasure; }
    bool NeedsUpdate() const { return mNeedsUpdate; }
    void SetNeedsUpdate(bool needsUpdate) { mNeedsUpdate = needsUpdate; }
    void SetHelpBrowser(QTextBrowser* help) { mHelpText = help; }
    QTextBrowser* GetHelpBrowser() const { return mHelpText; }

signals:
    void dataChanged();

protected:
    DTreasure* mTreasure = nullptr;
    bool mNeedsUpdate = true;
    // The frame may delete its help pane before its pages.
    QPointer<QTextBrowser> mHelpText;
};
