#include "System/UIFileDialog.h"

#include "System/DOptions.h"
#include "System/FCReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QRegularExpression>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTreeView>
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

// A folder of the side bar by its name, with whose it is: the user's and the shipped folders
// of a kind have the same names.
QString PlaceName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return path;
    if (DOptions::IsInstallationPath(path))
        return QCoreApplication::translate("UIFileDialog", "%1 (shipped)").arg(name);
    const QString user = QDir::cleanPath(QString(DOptions::GetUserPath()));
    if (!user.isEmpty() && (path == user || path.startsWith(user + QLatin1Char('/'))))
        return QCoreApplication::translate("UIFileDialog", "%1 (yours)").arg(name);
    return name;
}

// Files of the program's kinds by the kind's name ("Character"), as the dialog's filter names
// them ("Character (*.chr);;Monster (*.mon)"): the desktop's file types know none of them.
class KindNames : public QObject, public QFileIconProvider
{
public:
    KindNames(QObject* owner, const QString& filter) : QObject(owner)
    {
        static const QRegularExpression entry(QStringLiteral("([^;(]+)\\(([^)]*)\\)"));
        static const QRegularExpression pattern(QStringLiteral("^\\*\\.(\\w+)$"));
        for (auto it = entry.globalMatch(filter); it.hasNext();) {
            const QRegularExpressionMatch kind = it.next();
            for (const QString& glob : kind.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (const QRegularExpressionMatch suffix = pattern.match(glob); suffix.hasMatch())
                    mNames.insert(suffix.captured(1).toLower(), kind.captured(1).trimmed());
        }
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isDir())
            if (const auto it = mNames.constFind(info.suffix().toLower()); it != mNames.constEnd())
                return it.value();
        return QFileIconProvider::type(info);
    }

private:
    QHash<QString, QString> mNames;
};

// The dialog of the program (the same on every desktop) with its places in the side bar,
// each named whole, and the file list's columns as wide as their texts.
void Arrange(QFileDialog& dialog, const QString& directory, const QStringList& places, const QString& filter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(new KindNames(&dialog, filter));
    // Without places of its own, the dialog keeps the desktop's beside its start folder; the
    // user's and the shipped folders are marked as in every other dialog.
    QStringList shown = places;
    if (shown.isEmpty())
        for (const QUrl& url : dialog.sidebarUrls())
            if (url.isLocalFile())
                shown.append(url.toLocalFile());
    const QList<QUrl> sidebar = Sidebar(directory, shown);
    if (!sidebar.isEmpty())
        dialog.setSidebarUrls(sidebar);
    auto* side = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    int sideWidth = 0;
    if (side != nullptr && side->model() != nullptr && !sidebar.isEmpty()) {
        QAbstractItemModel* model = side->model();
        // Places of one name (two source sets' folders) are told apart by the folder they are in.
        QHash<QString, QString> names;
        QHash<QString, int> uses;
        for (const QUrl& url : sidebar) {
            const QString path = QDir::cleanPath(url.toLocalFile());
            names.insert(path, PlaceName(path));
            ++uses[names.value(path)];
        }
        for (auto it = names.begin(); it != names.end(); ++it)
            if (uses.value(it.value()) > 1)
                it.value() += QStringLiteral(" \u2013 ") + QFileInfo(QFileInfo(it.key()).path()).fileName();
        // The model names a place again when its folder changes (once the folder is read, a moment
        // after the dialog shows): the names are given again at once, before the list is drawn.
        const auto name = [model, names] {
            for (int row = 0; row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                const QString path = QDir::cleanPath(index.data(Qt::UserRole + 1).toUrl().toLocalFile());
                if (path.isEmpty())
                    continue;
                const QString shown = names.value(path, PlaceName(path));
                if (index.data(Qt::DisplayRole).toString() != shown)
                    model->setData(index, shown, Qt::DisplayRole);
                if (index.data(Qt::ToolTipRole).toString() != path)
                    model->setData(index, path, Qt::ToolTipRole);
            }
        };
        name();
        QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, name, Qt::DirectConnection);
        side->setTextElideMode(Qt::ElideNone);
        const int bar = side->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, side);
        sideWidth = side->sizeHintForColumn(0) + 2 * side->frameWidth() + bar + 8;
        side->setMinimumWidth(sideWidth);
        if (auto* splitter = dialog.findChild<QSplitter*>(QStringLiteral("splitter")))
            splitter->setSizes({sideWidth, qMax(560, dialog.width() - sideWidth)});
    }
    if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Room for the places and for the name, size, kind and date of each file.
    const QSize wanted(sideWidth + 640, 460);
    QSize size = dialog.size().expandedTo(wanted);
    if (const QScreen* screen = dialog.screen())
        size = size.boundedTo(screen->availableGeometry().size());
    dialog.resize(size);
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
    Arrange(dialog, directory, places, filter);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString UIFileDialog::SafeFileName(const QString& name, const QString& extension)
{
    // Bidirectional controls and marks show a name other than the file's: "Mal\u202Egnp.exe.chr"
    // reads "Malrhc.exe.png".
    static constexpr QStringView kBidirectional(u"\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069");
    QString safe;
    safe.reserve(name.size());
    for (const QChar c : name)
        safe += (QStringView(u"/\\\"*?").contains(c) || c.category() == QChar::Other_Control || kBidirectional.contains(c))
                    ? QLatin1Char(' ')
                    : c;
    safe = safe.simplified();
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    safe = safe.trimmed();
    if (safe.isEmpty())
        return safe;
    const QString suffix = extension.isEmpty() ? QString() : QLatin1Char('.') + extension;
    // The system takes names of at most 255 bytes; a longer one is cut between two characters
    // as the user sees them, the extension kept.
    constexpr qsizetype kNameBytes = 255;
    const qsizetype room = kNameBytes - suffix.toUtf8().size();
    if (safe.toUtf8().size() > room) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, safe);
        qsizetype cut = 0;
        qsizetype bytes = 0;
        for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
            bytes += QStringView(safe).sliced(cut, next - cut).toUtf8().size();
            if (bytes > room)
                break;
            cut = next;
        }
        safe = safe.left(cut).trimmed();
        if (safe.isEmpty())
            return safe;
    }
    return safe + suffix;
}

QString UIFileDialog::getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                                      const QStringList& places)
{
    if (currentFileHook())
        return currentFileHook()(Request{false, parent, caption, directory, filter, QString(), QString(), places});
    QFileDialog dialog(parent, caption, directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    Arrange(dialog, directory, places, filter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
