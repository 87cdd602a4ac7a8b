/*
 * Shows the editors' help, either in one shared text browser or through a hook installed in its
 * place. ShowTopic drops negative topics, hands the rest to a non-empty hook if there is one, and
 * otherwise builds the window on first use and loads the page that TopicPath derives from the help
 * file. If that page is not a file, the window shows a plain-text notice that names the topic and
 * the path. SetHelpIcon gives a help button the art folder's icon, or the text "?" when that icon
 * cannot be loaded.
 */
#include "editor/help/EditorHelp.h"

#include "System/DOptions.h"
#include "System/Style.h"
#include "System/UIPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBitmap>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace {
// A function-local static, built on first use and shared by every call, so SetHook and ShowTopic
// always see the same hook.
EditorHelp::Hook& CurrentHook()
{
    static EditorHelp::Hook hook;
    return hook;
}

// One help window for the whole program, reused for every topic.
QPointer<QTextBrowser>& HelpWindow()
{
    static QPointer<QTextBrowser> window;
    return window;
}
} // namespace

void EditorHelp::SetHook(Hook hook) { CurrentHook() = std::move(hook); }

// completeBaseName drops only the last extension. For example "dir/mode.hlp" with topic 12 gives
// "dir/mode/12.html", and "a.b.hlp" keeps "a.b" as the folder name.
QString EditorHelp::TopicPath(const QString& helpFile, int topic)
{
    const QFileInfo file(helpFile);
    return file.path() + QLatin1Char('/') + file.completeBaseName() + QLatin1Char('/') + QString::number(topic) +
           QStringLiteral(".html");
}

void EditorHelp::ShowTopic(const QString& helpFile, int topic)
{
    if (topic < 0)
        return;
    // Once a non-empty hook is set, no window is created or shown.
    if (CurrentHook()) {
        CurrentHook()(helpFile, topic);
        return;
    }
    QPointer<QTextBrowser>& window = HelpWindow();
    // WA_DeleteOnClose deletes the window when it closes, and the QPointer then reads null, so the
    // next topic builds a new window.
    if (window.isNull()) {
        window = new QTextBrowser;
        window->setObjectName(QStringLiteral("mHelpWindow"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setOpenExternalLinks(false);
        window->resize(640, 480);
        // Beside the window that asked, not in the screen's corner.
        UIPlaceBeside(window, {QApplication::activeWindow()});
    }
    // The title is set on every call, not only when the window is created.
    window->setWindowTitle(QCoreApplication::translate("EditorHelp", "Help"));
    const QString page = TopicPath(helpFile, topic);
    if (QFileInfo(page).isFile()) {
        window->setSource(QUrl::fromLocalFile(page));
    } else {
        window->setPlainText(
            QCoreApplication::translate("EditorHelp", "There is no help page for topic %1.\n\n%2").arg(topic).arg(page));
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void EditorHelp::SetHelpIcon(QAbstractButton* button)
{
    QPixmap icon = FCPixmap(DOptions::GetArtPath() + QStringLiteral("Buttons/Icon_Help.bmp"));
    if (!icon.isNull()) {
        // The heuristic mask takes a colour from one of the bitmap's corners and makes it
        // transparent, since a bmp carries no alpha.
        icon.setMask(icon.createHeuristicMask());
        button->setIcon(QIcon(icon));
        button->setIconSize(icon.size());
    } else {
        button->setText(QStringLiteral("?"));
    }
}
