#pragma once

#include "editor/editor_export.h"
#include "core/character/DCharacter.h"
#include "System/FCString.h"

#include <QFrame>

class QTextBrowser;

// Base of every page of the character window. The window frame drives a page through
// these operations; a page reports its own edits through dataChanged.
class VALTOR_EDITOR_EXPORT CharFrame : public QFrame
{
    Q_OBJECT

public:
    CharFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    virtual void SetCharacter(DCharacter* character);
    virtual void HandleChanges() {}
    virtual void ActiveClassChanged() {}
    virtual void CommitEdits() {}
    // -1: the page has no help topic.
    virtual int GetHelpId() { return -1; }
    virtual void ClearHelpText();
    // The least size the filled page needs whatever the user may show in it (a list of another
    // kind with more columns), the window being sized once for it; empty when it needs no more
    // than its least size now.
    virtual QSize LeastForEveryChoice() { return {}; }

    DCharacter* GetCharacter() const { return mCharacter; }
    bool NeedsUpdate() const { return mNeedsUpdate; }
    void SetNeedsUpdate(bool needs) { mNeedsUpdate = needs; }
    void AddChangeFlags(DCharacter::Changes flags) { mChangeFlags |= flags; }
    void ClearChangeFlags() { mChangeFlags = {}; }
    DCharacter::Changes GetChangeFlags() const { return mChangeFlags; }
    void SetHelpBrowser(QTextBrowser* browser) { mHelpBrowser = browser; }
    QTextBrowser* GetHelpBrowser() const { return mHelpBrowser; }

    // The style of a page: one depth below the nearest window style among its parents, 15
    // without one.
    static int PageStyleFor(QWidget* parent);

signals:
    // An edit of the document, with the character's change flags the other pages are to learn.
    void dataChanged(DCharacter::Changes changeFlags = {});

protected:
    DCharacter* mCharacter = nullptr;
    DCharacter::Changes mChangeFlags;
    QTextBrowser* mHelpBrowser = nullptr;
    bool mNeedsUpdate = true;
};
