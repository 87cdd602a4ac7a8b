#pragma once

#include "System/system_export.h"
#include <QMessageBox>
#include <QString>
#include <functional>

class QWidget;

// The one way the libraries raise a message box. The program shows a QMessageBox;
// tests install a hook that records the message and answers it, so nothing blocks.
class VALTOR_SYSTEM_EXPORT FCReport
{
public:
    struct Message
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    using Hook = std::function<QMessageBox::StandardButton(const Message&)>;

    // Replaces the hook; an empty hook restores the default (a message box when a
    // widget application runs, otherwise stderr and the default button).
    static void SetHook(Hook hook);

    static QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
    static void Warning(QWidget* parent, const QString& title, const QString& text);
    static void Information(QWidget* parent, const QString& title, const QString& text);
    static void Critical(QWidget* parent, const QString& title, const QString& text);
};
