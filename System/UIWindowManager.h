#pragma once

#include "System/system_export.h"

class UIDocWindowBase;

// What the host does about its document windows; the host implements it and hands it
// to each window. The libraries call the first three and saveFailed.
class VALTOR_SYSTEM_EXPORT UIWindowManager
{
public:
    virtual void windowMinimized(UIDocWindowBase* window) = 0;
    // The window has closed, or its exec loop has returned.
    virtual void windowClosed(UIDocWindowBase* window) = 0;
    // A load or a Save As gave the window a new file name.
    virtual void documentFileChanged(UIDocWindowBase* window) = 0;
    // The host's own: a window it opened, and one it brings to the front.
    virtual void windowOpened(UIDocWindowBase* window) = 0;
    virtual void windowActivated(UIDocWindowBase* window) = 0;
    // A save failed and its warning is about to show; the result is the host's.
    virtual int saveFailed() = 0;

protected:
    virtual ~UIWindowManager() = default;
};
