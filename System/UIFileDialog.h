#pragma once

#include "System/system_export.h"
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The one way the libraries ask for a file name. The program shows the toolkit's
// dialog; tests install a hook that answers with the next name, so nothing blocks.
class VALTOR_SYSTEM_EXPORT UIFileDialog
{
public:
    // Says why a chosen name cannot be taken; empty when it can.
    using Refusal = std::function<QString(const QString& name)>;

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
        // The name the dialog starts with in `directory`; empty for none.
        QString proposedName;
        // Folders offered beside the start folder (the shipped and the user's folders of a kind).
        QStringList places;
    };
    using Hook = std::function<QString(const Request&)>;

    // Replaces the hook; an empty hook restores the toolkit's dialog.
    static void SetHook(Hook hook);

    // An empty result means the user cancelled. A name `refuse` objects to is refused with
    // its reason before the dialog asks about replacing a file of that name; the dialog stays
    // open for another name (a test hook's name is refused and counts as cancelled).
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                                   const QString& defaultSuffix = QString(), const QString& proposedName = QString(),
                                   const QStringList& places = {}, const Refusal& refuse = {});
    // A document's name made fit to propose as a file name: no folder separators, control
    // characters or bidirectional controls, none of the quotes and wildcards the dialog reads in
    // a typed name (a quoted name is a list of names to it), no leading dots or blanks; with the
    // extension (without its dot) when one is given, the whole cut to the system's 255 bytes
    // without cutting a character or the extension. Empty when nothing of the name is left.
    static QString SafeFileName(const QString& name, const QString& extension = QString());
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                                   const QStringList& places = {});
};
