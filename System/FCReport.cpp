/*
 * Routes every message box through one place. A hook set by SetHook answers in place of any
 * dialog. Without a hook and without a widget application, the message goes to stderr. Otherwise a
 * QMessageBox is built, dressed by the caller's prepare step, fitted to its title and run modally.
 * Warning, Information and Critical are single-Ok shortcuts over Ask, and FCReport::Ask is the
 * styled Ask with no dressing.
 */
#include "System/FCReport.h"
#include "System/FCReportStyled.h"
#include "System/UITitle.h"

#include <QApplication>
#include <cstdio>

namespace {
FCReport::Hook& currentHook()
{
    // A function-local static exists on first use whatever the order of static initialisation; it
    // is empty until SetHook fills it.
    static FCReport::Hook hook;
    return hook;
}
}

void FCReport::SetHook(Hook hook) { currentHook() = std::move(hook); }

QMessageBox::StandardButton FCReport::Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // A default-constructed Prepare is empty, so the styled path skips the dressing step.
    return FCReportStyled::Ask(parent, icon, title, text, buttons, defaultButton, FCReportStyled::Prepare());
}

QMessageBox::StandardButton FCReportStyled::Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton, const Prepare& prepare)
{
    const FCReport::Message message{icon, title, text, buttons, defaultButton};
    // The hook is checked first, so tests are answered even while a widget application runs.
    if (currentHook())
        return currentHook()(message);
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
        // When no default button is chosen, Ok stands for the answer.
        return defaultButton != QMessageBox::NoButton ? defaultButton : QMessageBox::Ok;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    if (prepare)
        prepare(box);
    // Runs after prepare, so whatever prepare changes on the box is in place before the fitting.
    UIFitMessageBoxToTitle(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void FCReport::Warning(QWidget* parent, const QString& title, const QString& text)
{
    Ask(parent, QMessageBox::Warning, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void FCReport::Information(QWidget* parent, const QString& title, const QString& text)
{
    Ask(parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void FCReport::Critical(QWidget* parent, const QString& title, const QString& text)
{
    Ask(parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}
