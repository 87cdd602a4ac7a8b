#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one way the libraries ask for a file name. The program shows the toolkit's
// dialog; tests install a hook that answers with the next name, so nothing blocks.
class UIFileDialog
{
public:
    struct Request
    {
        bool save;
        QWidget* parent;
        QString caption;
        QString directory;
        QString filter;
        // Added by the dialog to a typed name without extension, before it asks whether to
        // replace an existing file of that name; empty for none.
        QString defaultSuffix;
    };
    using Hook = std::function<QString(const Request&)>;

    // Replaces the hook; an empty hook restores the toolkit's dialog.
    static void SetHook(Hook hook);

    // An empty result means the user cancelled.
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter, const QString& defaultSuffix = QString());
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);
};
