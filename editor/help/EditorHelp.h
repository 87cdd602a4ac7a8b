#pragma once

#include "editor/editor_export.h"
#include <QString>
#include <functional>

class QAbstractButton;

// The editors' help: a window on a topic's page of the game mode's help. The help file's
// name without its extension names the folder of the pages, one "<topic>.html" each. Tests
// install a hook that records the topic instead of opening a window.
class VALTOR_EDITOR_EXPORT EditorHelp
{
public:
    EditorHelp() = delete;

    using Hook = std::function<void(const QString& helpFile, int topic)>;
    // Replaces the hook; an empty hook restores the help window.
    static void SetHook(Hook hook);

    // Does nothing for a negative topic.
    static void ShowTopic(const QString& helpFile, int topic);
    // The page of a topic: "<folder>/<topic>.html".
    static QString TopicPath(const QString& helpFile, int topic);
    // A window's help button shows the help icon of the art folder, or "?" without it.
    static void SetHelpIcon(QAbstractButton* button);
};
