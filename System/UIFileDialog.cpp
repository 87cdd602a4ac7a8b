#include "System/UIFileDialog.h"

#include "System/FCReport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {
UIFileDialog::Hook& currentFileHook()
{
    static UIFileDialog::Hook hook;
    return hook;
}

// The start folder first, then the places that exist, each once.
QList<QUrl> Sidebar(const QString& directory, const QStringList& places)
{
    QList<QUrl> urls;
    QStringList seen;
    for (const QString& folder : QStringList(directory) + places) {
        const QString clean = QDir::cleanPath(folder);
        if (clean.isEmpty() || seen.contains(clean) || !QFileInfo(clean).isDir())
            continue;
        seen.append(clean);
        urls.append(QUrl::fromLocalFile(clean));
    }
    return urls;
}

// A save dialog that refuses some names itself, before it asks about replacing a file.
class RefusingDialog : public QFileDialog
{
public:
    RefusingDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                   UIFileDialog::Refusal refuse)
        : QFileDialog(parent, caption, directory, filter), mRefuse(std::move(refuse))
    {
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (mRefuse && !chosen.isEmpty()) {
            const QString reason = mRefuse(chosen.constFirst());
            if (!reason.isEmpty()) {
                FCReport::Warning(this, windowTitle(), reason);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    UIFileDialog::Refusal mRefuse;
};
}

void UIFileDialog::SetHook(Hook hook) { currentFileHook() = std::move(hook); }

QString UIFileDialog::getSaveFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                                      const QString& defaultSuffix, const QString& proposedName, const QStringList& places,
                                      const Refusal& refuse)
{
    if (currentFileHook()) {
        const QString name =
            currentFileHook()(Request{true, parent, caption, directory, filter, defaultSuffix, proposedName, places});
        if (!name.isEmpty() && refuse) {
            if (const QString reason = refuse(name); !reason.isEmpty()) {
                FCReport::Warning(parent, caption, reason);
                return QString();
            }
        }
        return name;
    }
    RefusingDialog dialog(parent, caption, directory, filter, refuse);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog itself adds the extension, so its question about replacing a file is
    // asked for the name that will be written.
    if (!defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(defaultSuffix);
    if (const QList<QUrl> sidebar = Sidebar(directory, places); !places.isEmpty() && !sidebar.isEmpty())
        dialog.setSidebarUrls(sidebar);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString UIFileDialog::SafeFileName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control) ? QLatin1Char(' ') : c;
    safe = safe.simplified();
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe.trimmed();
}

QString UIFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                                      const QStringList& places)
{
    if (currentFileHook())
        return currentFileHook()(Request{false, parent, caption, directory, filter, QString(), QString(), places});
    if (places.isEmpty())
        return QFileDialog::getOpenFileName(parent, caption, directory, filter);
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setSidebarUrls(Sidebar(directory, places));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
