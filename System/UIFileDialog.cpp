#include "UIFileDialog.h"

#include <QFileDialog>

namespace {
UIFileDialog::Hook& currentFileHook()
{
    static UIFileDialog::Hook hook;
    return hook;
}
}

void UIFileDialog::SetHook(Hook hook) { currentFileHook() = std::move(hook); }

QString UIFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter, const QString& defaultSuffix)
{
    if (currentFileHook())
        return currentFileHook()(Request{true, parent, caption, directory, filter, defaultSuffix});
    if (defaultSuffix.isEmpty())
        return QFileDialog::getSaveFileName(parent, caption, directory, filter);
    // The dialog itself adds the extension, so its question about replacing a file is
    // asked for the name that will be written.
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString UIFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter)
{
    if (currentFileHook())
        return currentFileHook()(Request{false, parent, caption, directory, filter, QString()});
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}
