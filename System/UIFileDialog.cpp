#include "UIFileDialog.h"

#include <QFileDialog>

namespace {
UIFileDialog::Hook& currentHook()
{
    static UIFileDialog::Hook hook;
    return hook;
}
}

void UIFileDialog::SetHook(Hook hook) { currentHook() = std::move(hook); }

QString UIFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter)
{
    if (currentHook())
        return currentHook()(Request{true, parent, caption, directory, filter});
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString UIFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                      const QString& filter)
{
    if (currentHook())
        return currentHook()(Request{false, parent, caption, directory, filter});
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}
