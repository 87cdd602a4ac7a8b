#pragma once

#include "Customize/customize_export.h"
#include "System/UIDocWindow.h"

class DB_WindowFrame;

// The one customisation window, in which the user edits his own records of the rules
// database. The host makes it, shows it and then calls PostShowSetup.
class VALTOR_CUSTOMIZE_EXPORT DB_Window : public UIDocWindow
{
    Q_OBJECT

public:
    DB_Window(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~DB_Window() override;

    // The window that exists, or null.
    static DB_Window* Instance() { return mInstance; }
    // Sizes the pages made so far to the page area, once the window is shown.
    void PostShowSetup();
    DB_WindowFrame* GetFrame() const { return mFrame; }

    // A page with a change not accepted yet asks first, as a changed document does: Yes
    // accepts it, No drops it, Cancel keeps the window open.
    FCResult closeWindow() override;

private:
    static DB_Window* mInstance;
    DB_WindowFrame* mFrame = nullptr;
};
