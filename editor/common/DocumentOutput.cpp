/*
 * Holds the non-template export and print helpers. ChooseStyleSheet gets a style sheet from a
 * modal PrintStyleDialog. DocumentName works out a file-safe name from the owner's document
 * window. AskExportName makes the user's kind folder, proposes that name and hands the save dialog
 * a refusal callback that rejects the document's own file. When the dialog returns a name without
 * an extension, AskExportName adds one and repeats the own-file check and the replace question
 * itself. ExportFailed shows the warning after a write fails.
 */
#include "editor/common/DocumentOutput.h"
#include "System/FCFileManager.h"

#include "System/DOptions.h"
#include "System/UIDocFrame.h"
#include "System/UIDocWindowBase.h"
#include "System/UIFileDialog.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/PrintStyleDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace DocumentOutput {

QString ChooseStyleSheet(const char* kindFolder)
{
    // The dialog is modal and has no parent. Cancelling or closing it returns an empty string,
    // which Print and Export take as the signal to stop.
    PrintStyleDialog dialog(nullptr, nullptr, true, DialogFlags::kCloseButtonOnly);
    dialog.Setup(QString::fromLatin1(kindFolder));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.GetStyleFile();
}

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("DocumentOutput", text); }

// The file of the document window the widget belongs to; empty while it has none.
QString DocumentFile(QWidget* owner)
{
    // The cast is made on the top-level window, so a widget that is not inside a UIDocWindowBase
    // gives null and so an empty name.
    auto* window = owner != nullptr ? dynamic_cast<UIDocWindowBase*>(owner->window()) : nullptr;
    // A window that has never been saved gives an empty own file, so the refusal check never
    // matches it.
    if (window == nullptr || window->getHasNeverBeenSaved())
        return QString();
    return window->getFileName();
}

bool SameFile(const QString& one, const QString& other)
{
    // canonicalFilePath resolves links and "..", and it is empty for a file that does not exist.
    // So a new export name, or an empty own file, never counts as the same file.
    const QString canonical = QFileInfo(one).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
}

} // namespace

QString DocumentName(QWidget* owner)
{
    auto* window = owner != nullptr ? dynamic_cast<UIDocWindowBase*>(owner->window()) : nullptr;
    if (window == nullptr)
        return QString();
    // For a saved window, completeBaseName drops only the last extension: "hero.v2.chr" becomes
    // "hero.v2". An unsaved window uses its frame's document name instead, or gives empty when it
    // has no frame.
    if (!window->getHasNeverBeenSaved())
        return UIFileDialog::SafeFileName(QFileInfo(window->getFileName()).completeBaseName());
    return window->getDocFrame() != nullptr ? UIFileDialog::SafeFileName(window->getDocFrame()->getDocumentName()) : QString();
}

QString AskExportName(QWidget* owner, const QString& kindDirectory, bool html)
{
    const QString folder = DOptions::GetUserDataPath() + QLatin1Char('/') + kindDirectory;
    // The folder is created before the dialog opens in it.
    FCFileManager::MakeUserFolder(folder);
    const QString suffix = html ? QStringLiteral("html") : QStringLiteral("xml");
    const QString own = DocumentFile(owner);
    // Refused before the dialog asks about replacing the file: one question, one answer.
    const auto refuse = [own](const QString& chosen) {
        if (!SameFile(chosen, own))
            return QString();
        return Tr("%1 is this document's own file; an export would replace the document.\n"
                  "Choose another name for the export.")
            .arg(chosen);
    };
    const QString document = DocumentName(owner);
    const QString proposed = UIFileDialog::SafeFileName(document, suffix);
    // The dialog adds the suffix itself, so that it asks about the name that is written.
    QString name = UIFileDialog::getSaveFileName(owner, Tr("Export"), folder,
                                                 html ? QStringLiteral("HTML (*.html)") : QStringLiteral("XML (*.xml)"), suffix,
                                                 proposed, {}, refuse);
    if (name.isEmpty())
        return QString();
    // A name such as "notes" becomes "notes.html". That is a different file from the one the
    // dialog checked, so both checks run again here.
    if (QFileInfo(name).suffix().isEmpty()) {
        name += QLatin1Char('.') + suffix;
        if (const QString reason = refuse(name); !reason.isEmpty()) {
            FCReport::Warning(owner, Tr("Export"), reason);
            return QString();
        }
        // The dialog asked about the name it returned, not about this one.
        if (QFileInfo::exists(name)) {
            // No is the default answer, so pressing Enter keeps the existing file.
            const auto answer = FCReport::Ask(owner, QMessageBox::Warning, Tr("Export"),
                                              Tr("%1 already exists.\nDo you want to replace it?").arg(name),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return QString();
        }
    }
    return name;
}

void ExportFailed(QWidget* owner, const QString& name, const QString& reason)
{
    // For example, with the reason "Disk full" the message is "Couldn't export to /x.html", a
    // blank line, then "Disk full". An empty reason leaves only the first line.
    QString message = Tr("Couldn't export to %1").arg(name);
    if (!reason.isEmpty())
        message += QStringLiteral("\n\n") + reason;
    FCReport::Warning(owner, Tr("Export"), message);
}

} // namespace DocumentOutput
