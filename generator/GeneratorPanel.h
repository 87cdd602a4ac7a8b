#pragma once

#include "generator/generator_export.h"
#include <QString>

class QPushButton;
class QTextBrowser;
class UIDocWindow;
class UIWindowManager;

// What the generator panels share: the stat-block text, printing it, and dressing the
// editor window a Jump opens.
class VALTOR_GENERATOR_EXPORT GeneratorPanel
{
public:
    GeneratorPanel() = delete;

    // The host that lists document windows; the windows a Jump opens are handed to it.
    static void SetWindowManager(UIWindowManager* manager);
    static UIWindowManager* GetWindowManager();

    // Tabs and line feeds dropped: line breaks of a block come from its markup alone.
    static QString BlockText(const QString& text);
    // Shows the text as rich text; Print is enabled exactly when there is text.
    static void ShowBlock(QTextBrowser* block, QPushButton* printButton, const QString& text);
    // The text ShowBlock last put into the block.
    static QString BlockOf(QTextBrowser* block);
    // The block's print preview; kindFolder "Character", "Monster" ...
    static void PrintBlock(QTextBrowser* block, const char* kindFolder);

    // Document name, caption, icon (a picture of the art folder's "Buttons/") and document
    // mode of a window opened by Jump; it saves as a new document.
    static void DecorateJumpWindow(UIDocWindow* window, const QString& name, const QString& icon);
    // Lists the window in the host's Window menu, when there is a host.
    static void ReportJumpWindow(UIDocWindow* window);
};
