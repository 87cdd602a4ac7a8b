#pragma once

#include "System/system_export.h"
#include <QString>
#include <functional>

class QWidget;

// The one way the libraries ask for a number. The program shows the toolkit's input box;
// tests install a hook that answers, so nothing blocks.
class VALTOR_SYSTEM_EXPORT UIInputDialog
{
public:
    struct Request
    {
        QWidget* parent;
        QString caption;
        QString label;
        int value;
        int minimum;
        int maximum;
        int step;
    };
    // The answer: ok false means the user cancelled.
    struct Answer
    {
        int value = 0;
        bool ok = false;
    };
    using Hook = std::function<Answer(const Request&)>;

    // Replaces the hook; an empty hook restores the toolkit's input box.
    static void SetHook(Hook hook);

    static int getInt(QWidget* parent, const QString& caption, const QString& label, int value, int minimum, int maximum,
                      int step, bool* ok);
};
