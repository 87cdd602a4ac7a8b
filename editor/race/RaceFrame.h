#pragma once

#include "editor/editor_export.h"
#include <QFrame>

class DRace;
class QTextBrowser;

// Base of every page of the race window. The window frame drives a page through these
// operations; a page reports the user's edits through dataChanged.
class VALTOR_EDITOR_EXPORT RaceFrame : public QFrame
{
    Q_OBJECT

public:
    RaceFrame(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Called each time the page is shown; a page fills its widgets only the first time.
    virtual void SetRace(DRace* race);
    // Writes back what the page does not write as it changes; called before saving.
    virtual void CommitChanges() {}
    // -1: the page has no help topic.
    virtual int GetHelpId() { return -1; }
    virtual void ClearHelpText();

    // The window frame owns the race; the page only points at it.
    DRace* GetRace() const { return mRace; }
    bool NeedsUpdate() const { return mNeedsUpdate; }
    void SetNeedsUpdate(bool needs) { mNeedsUpdate = needs; }
    void SetHelpBrowser(QTextBrowser* browser) { mHelpBrowser = browser; }
    QTextBrowser* GetHelpBrowser() const { return mHelpBrowser; }

signals:
    void dataChanged();

protected:
    // Emits dataChanged unless the page is still filling itself.
    void Report();

    DRace* mRace = nullptr;
    bool mNeedsUpdate = true;
    QTextBrowser* mHelpBrowser = nullptr;
};
